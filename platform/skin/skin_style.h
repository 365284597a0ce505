#pragma once
// The skin: one Qt style for every window of a program and a style sheet per skin, read from
// the program folder's "skins/<name>.qss". A missing sheet leaves the plain style.

#include <QString>

class QApplication;

namespace skin {

// Applies the skin named name (e.g. "dark") from skinsDir; returns false when no sheet was found.
bool applySkin(QApplication& app, const QString& skinsDir, const QString& name);

} // namespace skin

#pragma once
// Whether a font family is installed: an exact family name, compared without regard to case.
// ("Arial" does not stand for "Arial Black", and an empty name is never installed.) The
// settings reader and the list-file reader check fonts through this one helper.

#include <QString>
#include <QStringList>

namespace project {

// True when families holds family (exact, case-insensitive; blanks around family ignored).
bool fontFamilyListed(const QString& family, const QStringList& families);

// fontFamilyListed() against the fonts of the system. Needs a QGuiApplication.
bool fontInstalled(const QString& family);

} // namespace project

#pragma once
// The folder dialog of the output and snapshot folders, shared by the main window and the
// settings window: a folder on an optical disc or one that is gone is refused with its box.
//
// Main thread only.

#include <QString>

class QWidget;

namespace queue {

// The chosen folder with a trailing '/'; empty when the dialog was cancelled or the folder
// refused (the refusal's box has been shown then). The dialog goes through askFolder(), so
// tests answer it.
QString chooseWritableFolder(QWidget* parent, const QString& title, const QString& start);

} // namespace queue

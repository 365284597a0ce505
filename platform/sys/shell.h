#pragma once
// Shell "open" of web pages, folders and files through the desktop's URL handler
// (QDesktopServices). Nothing here builds or runs a command string.
//
// Main thread only (QDesktopServices needs the GUI application).

#include "platform/core/result.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace sys {

// Opens an http or https address in the user's browser. Any other scheme (file, javascript,
// data, a bare path ...), an address without a host or an unparsable text is refused with an
// error and nothing is opened.
core::Status openUrl(const QString& address);

// Opens a folder in the file manager; fails when it is not an existing folder.
core::Status openFolder(const QString& path);

// Opens an existing file with the desktop's default application; fails when it is not a file.
core::Status openFile(const QString& path);

// Opens a page shipped in the program folder (a local HTML file, e.g. a program's help) in the
// user's browser. Missing: there is no such file and nothing was asked of the desktop; the
// program's "help not found" message is for this case only. DesktopFailed: the file is there
// but the desktop's handler did not open it (logged as a warning).
enum class PageOpen { Opened, Missing, DesktopFailed };
PageOpen openShippedPage(const QString& path);

// Replaces the desktop handler for every open above (tests record what would be opened).
// The handler returns whether the open succeeded. An empty function restores the desktop.
using UrlOpener = std::function<bool(const QUrl&)>;
void setUrlOpenerForTesting(UrlOpener opener);

} // namespace sys

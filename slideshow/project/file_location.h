#pragma once
// "Open file location": shows a file selected in the file manager. The path travels as an
// argument of the file manager's D-Bus call (org.freedesktop.FileManager1.ShowItems), never in
// a command string; without that service the file's folder is opened.
//
// Main thread only.

#include "platform/core/result.h"

#include <QString>

namespace project {

core::Status showFileLocation(const QString& file);

// The cache folder of the output folder text: text + "/temp/", the separator added when the
// text lacks it (so "out" gives "out/temp/", never "outtemp/").
QString cacheFolder(const QString& outputFolderText);

} // namespace project

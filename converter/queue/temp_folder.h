#pragma once
// The converter's temporary folder and the clean-up of its left-overs.
//
// The folder is private to the user (mode 0700, owned by us, not a link), so no other user can
// read our scripts and subtitle copies or plant files that the converter would read or delete.
// Clean-ups delete only the converter's own kinds of files in that folder.

#include "platform/core/result.h"

#include <QString>

namespace queue {

// Makes sure folder exists as a private folder of ours: creates it (with parents) with mode
// 0700, or, when it exists, checks that it is a real folder owned by us and sets its mode to
// 0700. Fails when the path is a link, not a folder, belongs to someone else or cannot be made
// private.
core::Status makePrivateFolder(const QString& folder);

// The converter's temporary folder, with a trailing '/': "Temp/transvia/" in the suite's data
// folder when that can be made private, else a fresh private folder under the system's temporary
// location. Created on the first call of a run of the program and kept afterwards.
core::Result<QString> converterTempDir();

// Deletes every "*.avs", "*.srt" and "*.ssa" file directly in folder, and for each of them the
// file of the same name with ".style" appended. Only regular files are deleted; anything that
// cannot be deleted is skipped. Returns how many files were deleted.
int deleteTempFiles(const QString& folder);

// Deletes the subtitle copies ("*.srt", "*.ssa" and their ".style" files) an earlier run left.
int deleteLeftOverSubtitles(const QString& folder);

} // namespace queue

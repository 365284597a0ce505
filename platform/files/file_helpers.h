#pragma once
// File helpers shared by Fotavia and Transvia: listing and deleting by wildcard mask, comparing
// contents, choosing a free copy name and copying safely.
//
// Paths use '/' as separator. Masks follow the wildcard rules of the file dialogs users know:
// '*' is any run of characters, '?' exactly one, letters compare case-insensitively, and a
// mask ending in ".*" also matches names without a dot (so "*.*" matches every name).
//
// All functions are stateless and may run on any thread.

#include "platform/core/result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace files {

// True when name (a file name without folder) matches mask.
bool matchesMask(const QString& name, const QString& mask);

// Appends to list the full paths of the entries of folder that are not folders (hidden files
// included; links to files count as files) and whose names match mask, in case-insensitive
// name order. folder may carry blanks around it and may or may not end in '/'.
// When folder does not exist, list is cleared and nothing is added; otherwise earlier entries
// of list are kept. With recurse, the files of folder come first, then each sub-folder whose
// own name matches mask is listed the same way, in name order; links to folders are never
// entered, so a link cycle cannot loop.
void findFilesByMask(QStringList& list, const QString& folder, const QString& mask,
                     bool recurse = false);

// Deletes every file of folder (not of its sub-folders) that matches mask; files that cannot
// be deleted are skipped. Returns how many were deleted.
int deleteFilesByMask(const QString& folder, const QString& mask);

// 64 MiB: the block size of content comparisons when none is given.
inline constexpr qint64 kDefaultCompareBlockBytes = 64 * 1024 * 1024;

// True when both files exist, have the same size and the same bytes. Two empty files count as
// different (an empty file never stands in for another). bufferBytes is the block size of the
// comparison; 0 or less means kDefaultCompareBlockBytes.
bool sameFileContent(const QString& fileA, const QString& fileB, qint64 bufferBytes = 0);

// Asks whether something (a file, a folder, a link, a name claimed otherwise) stands at path.
using PathTaken = std::function<bool(const QString& path)>;

// The first of path, "<folder>/<stem>_1<ext>", "<folder>/<stem>_2<ext>", ... at which taken()
// is false. <ext> is the last '.' of the file name and what follows it; a name without a dot, or
// whose only dot is its first character (".profile"), has none. Only the file name changes.
QString uniqueName(const QString& path, const PathTaken& taken);

// The path under which source is to be stored when it is copied to destination:
// - destination itself when no file of that name exists;
// - source itself when destination exists and has the same content (the caller compares the
//   result with source and skips the copy);
// - otherwise the first free "<folder>/<name>_<N><ext>" for N = 1, 2, ...
QString uniqueCopyName(const QString& source, const QString& destination);

// Copies source over destination (replacing it) through a temporary file in the destination's
// folder that is renamed into place, so destination is either the old file or the complete
// copy, never half of one. The modification time of source is kept. Up to `tries` attempts
// (at least one), retryDelayMs apart. Fails with a message naming source when every attempt
// failed; the caller reports it and must not go on as if the copy existed.
core::Status copyFileRetry(const QString& source, const QString& destination, int tries = 3,
                           int retryDelayMs = 100);

// One copy attempt. copyFileRetryWith() runs attempt in place of the real copy, for tests that
// simulate a copy failing a few times.
using CopyAttempt = std::function<core::Status(const QString& source, const QString& destination)>;
core::Status copyFileRetryWith(const QString& source, const QString& destination,
                               const CopyAttempt& attempt, int tries = 3, int retryDelayMs = 100);

// The real attempt that copyFileRetry() uses.
core::Status copyFileOnce(const QString& source, const QString& destination);

} // namespace files

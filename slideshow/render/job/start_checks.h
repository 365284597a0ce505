#pragma once
// The checks of the start command before anything is built: the disk room of the output
// folder, the files of the lists that have gone, and the removal of the old list files of the
// automatic save.
//
// Main thread; the queries are parameters so tests give their own.

#include "platform/core/result.h"
#include "slideshow/storyboard/my_rec.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <span>

namespace job {

// Free MiB of the disk that holds the folder, -1 when it cannot be told.
using FreeSpaceQuery = std::function<int64_t(const QString& folder)>;
FreeSpaceQuery defaultFreeSpaceQuery();

// The room check: enough when the free space is at least the need. The failure's text names
// the folder as it is (no case change) and both figures, in the form of textFormat with %1
// folder, %2 free MiB, %3 needed MiB. A folder whose space cannot be told passes.
core::Status checkDiskRoom(const QString& outputFolder, int64_t needMb,
                           const FreeSpaceQuery& freeMb, const QString& textFormat);
QString defaultDiskRoomText();

// The items whose file (ImageFileName) no longer exists, in list order.
QStringList missingFiles(std::span<const storyboard::MyRec> records);

// Removes a file or a symbolic link (never what a link points to, never a folder's content).
// A path that does not exist is fine; a folder, or a removal that fails, is an error naming it.
core::Status removeFileOrLink(const QString& path);

} // namespace job

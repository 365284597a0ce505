#pragma once
// Snapshots of the main preview: the next file name in the snapshot folder, and writing the
// picture in the format the settings name (0 BMP, 1 JPEG, 2 GIF, 3 PNG, 4 TIFF, 5 HD Photo).
//
// Any thread.

#include "converter/queue/my_rec.h"
#include "platform/core/result.h"
#include "platform/files/file_helpers.h"

#include <QImage>
#include <QString>

namespace queue {

// ".bmp", ".jpg", ".gif", ".png", ".tiff" or ".hdp"; ".bmp" for any other format.
QString snapshotExtension(int format);

// GetSaveImageFile: folder (with a trailing '/') + the name of the record's input file
// without its extension when that file exists, else + its caption (DVD titles, chapters and
// merge groups: "Title1_Chapter2"); the first free of that name, then with "_1", "_2", ...
QString snapshotPath(const QString& folder, const MyRec& rec, int format,
                     const files::PathTaken& taken);

// Writes frame to path in format. A null frame writes nothing and succeeds (there was no
// picture to keep); a failed write names the file.
core::Status writeSnapshot(const QImage& frame, const QString& path, int format);

} // namespace queue

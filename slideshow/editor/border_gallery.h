#pragma once
// The border page's rules: the border galleries read from their folders, their thumbnails
// made in memory, importing the user's own borders into the imported gallery's folder and
// deleting them again. No widgets; the page shows what these return.
//
// Folders end in '/'. The shipped galleries lie in the program folder (read only); imported
// borders lie in the suite's writable data folder and are stored by their full path.

#include "platform/files/file_helpers.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace editor {

inline constexpr const char* kRimFolder = "pictures/rim/";
inline constexpr const char* kRim1Folder = "pictures/rim1/"; // never shown, never filled
inline constexpr const char* kImportedRimFolder = "pictures/rim2/";
inline constexpr const char* kNoBorderCaption = "なし";
inline constexpr int kBorderThumbWidth = 96;
inline constexpr int kBorderThumbHeight = 72;

struct BorderItem {
    QString caption; // the file name without ".png"
    QString path;    // folder + caption + ".png": what the slide stores
    QImage thumbnail;
};

// The "*.png" files directly in folder (any case of the extension), in name order, with
// their 96 x 72 thumbnails; an empty list when the folder is missing.
std::vector<BorderItem> readBorderGallery(const QString& folder);
// A 96 x 72 thumbnail of file, the picture stretched over it; null when it cannot be read.
QImage borderThumbnail(const QString& file);

// What one import did.
struct BorderImport {
    QStringList added;      // paths of the new files in the imported folder
    QString alreadyThere;   // caption of a border that was imported before (the last one)
    QStringList copyErrors; // "Save file Error: " + source, one per failed copy
    QStringList unreadable; // sources that are not readable pictures: refused, not copied
};
// Imports each chosen ".png" (any case) into folder, created when missing, under its name
// with a lower-case ".png": a free name as it is, the same content already there is not
// copied again, another file of that name becomes name_1.png, name_2.png, ... Each copy goes
// through a temporary file that is renamed into place, so a failed copy leaves nothing
// behind. copy stands for the copy attempt (tests make it fail).
BorderImport importBorders(const QStringList& sources, const QString& folder,
                           const files::CopyAttempt& copy = files::copyFileOnce);

// Deletes folder + caption + ".png"; false when it could not be removed.
bool deleteImportedBorder(const QString& folder, const QString& caption);
// The slide's border after the file deleted was removed: cleared only when it was that file.
QString borderAfterDelete(const QString& current, const QString& deleted);

} // namespace editor

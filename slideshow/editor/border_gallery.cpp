/*
 * Turns a folder of border files into captioned items with thumbnails, and brings chosen files
 * into such a folder. The caption ties the steps together: folder + caption + ".png" must give
 * back the file's path, because deleting rebuilds the path that way. borderThumbnail() serves both
 * the gallery and the import, where a null result marks a source as unreadable.
 */
#include "slideshow/editor/border_gallery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace editor {

namespace {

bool isPng(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
}

} // namespace

QImage borderThumbnail(const QString& file) {
    QImageReader reader(file);
    // Pixels are taken as stored; any orientation noted in the file is ignored.
    reader.setAutoTransform(false);
    const QImage picture = reader.read();
    if (picture.isNull())
        return {};
    return picture
        .scaled(kBorderThumbWidth, kBorderThumbHeight, Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

std::vector<BorderItem> readBorderGallery(const QString& folder) {
    QStringList found;
    files::findFilesByMask(found, folder, QStringLiteral("*.png"));
    std::vector<BorderItem> items;
    for (const QString& path : found) {
        const QFileInfo info(path);
        // The stored path names the file as caption + ".png"; a file spelt otherwise would
        // store a path that names nothing on a case-sensitive disk.
        if (info.suffix() != QLatin1String("png"))
            continue;
        // completeBaseName() drops only the last suffix, so "a.b.png" has the caption "a.b". A
        // file that cannot be decoded is still listed, with a null thumbnail.
        items.push_back({info.completeBaseName(), path, borderThumbnail(path)});
    }
    return items;
}

BorderImport importBorders(const QStringList& sources, const QString& folder,
                           const files::CopyAttempt& copy) {
    BorderImport result;
    QDir().mkpath(folder);
    for (const QString& source : sources) {
        if (!isPng(source))
            continue;
        // Decoding comes before the copy, so an unreadable source never reaches the folder.
        if (borderThumbnail(source).isNull()) {
            result.unreadable << source;
            continue;
        }
        // The suffix is rewritten in lower case, as readBorderGallery() skips other spellings:
        // "Rim.PNG" is wanted as "Rim.png".
        const QString wanted = folder + QFileInfo(source).completeBaseName() + ".png";
        const QString destination = files::uniqueCopyName(source, wanted);
        // Getting the source path back means there is nothing to copy.
        if (destination == source) {
            result.alreadyThere = QFileInfo(wanted).completeBaseName();
            continue;
        }
        // A failed copy is recorded and the remaining sources are still tried.
        if (const core::Status copied = files::copyFileRetryWith(source, destination, copy);
            !copied) {
            result.copyErrors << copied.errorText();
            continue;
        }
        result.added << destination;
    }
    return result;
}

bool deleteImportedBorder(const QString& folder, const QString& caption) {
    return QFile::remove(folder + caption + ".png");
}

QString borderAfterDelete(const QString& current, const QString& deleted) {
    // The paths are compared as exact text, case included.
    return current == deleted ? QString() : current;
}

} // namespace editor

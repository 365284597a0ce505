/*
 * Turns a format number into a file extension, a free file name and a written picture. GIF and HD
 * Photo go to the media writers, the other formats through QImageWriter.
 */
#include "converter/queue/snapshot.h"

#include "platform/media/still_pictures.h"

#include <QFileInfo>
#include <QImageWriter>

namespace queue {

QString snapshotExtension(int format) {
    static const char* const kExtensions[] = {".bmp", ".jpg", ".gif", ".png", ".tiff", ".hdp"};
    // The fallback to 0 matches the one in writeSnapshot(), so name and content stay BMP together.
    if (format < 0 || format > 5)
        format = 0;
    return QString::fromLatin1(kExtensions[format]);
}

QString snapshotPath(const QString& folder, const MyRec& rec, int format,
                     const files::PathTaken& taken) {
    const QFileInfo input(rec.InputFileName);
    // completeBaseName() cuts just the last extension: "a.b.mkv" gives "a.b".
    const QString base = input.isFile() ? input.completeBaseName() : rec.Caption;
    return files::uniqueName(folder + base + snapshotExtension(format), taken);
}

core::Status writeSnapshot(const QImage& frame, const QString& path, int format) {
    if (frame.isNull())
        return core::Status();
    switch (format) {
    case 2:
        return media::writeGifPicture(frame, path);
    case 5:
        return media::writeHdPhoto(frame, path);
    default:
        break;
    }
    static const char* const kQtFormats[] = {"bmp", "jpeg", "gif", "png", "tiff", "bmp"};
    // Entries 2 and 5 merely hold their places, since both formats have returned above.
    QImageWriter writer(path, kQtFormats[format >= 0 && format <= 4 ? format : 0]);
    if (!writer.write(frame.convertToFormat(QImage::Format_RGB32)))
        return core::Status::fail(path + QStringLiteral(": ") + writer.errorString());
    return core::Status();
}

} // namespace queue

// documents-bench save PICTURES WORK DOCUMENT [SECONDS] [MUSIC MUSIC_SECONDS]: what the
//   complete-document save does with the pictures of a folder (the list file with copies into
//   WORK, then WORK packed into DOCUMENT); each picture is shown SECONDS (3 unless given) with a
//   one-second transition and its own size recorded, as adding it in the window gives (a size
//   of 0 x 0 would make the render start take it for a picture smaller than the output); with
//   MUSIC, that sound file (MUSIC_SECONDS long) is the music list.
// documents-bench unpack DOCUMENT FOLDER: the open's unpack.
#include "slideshow/documents/compound_document.h"
#include "slideshow/documents/list_file.h"
#include "slideshow/documents/media_folder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>

#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 5 && args.size() <= 8 && args[1] == QLatin1String("save")) {
        // SECONDS is there when the count of the optional arguments is odd.
        const bool hasSeconds = args.size() == 6 || args.size() == 8;
        const int musicAt = hasSeconds ? 6 : 5;
        const bool hasMusic = args.size() >= musicAt + 2;
        const std::int64_t shownUs = hasSeconds ? args[5].toLongLong() * 1000000 : 3'000'000;
        std::vector<storyboard::MyRec> items;
        const QDir pictures(args[2]);
        for (const QString& name : pictures.entryList(QDir::Files, QDir::Name)) {
            storyboard::MyRec rec;
            rec.Id = QStringLiteral("Pictrues1");
            rec.OriginalImageFileName = pictures.filePath(name);
            rec.ImageFileName = rec.OriginalImageFileName;
            rec.Text = name;
            rec.CutImageMode = -1;
            const QSize size = QImageReader(rec.OriginalImageFileName).size();
            rec.ImageSizeW = size.width();
            rec.ImageSizeH = size.height();
            rec.PictureDelay = shownUs;
            rec.TransitionDelay = shownUs > 0 ? 1'000'000 : 0;
            items.push_back(rec);
        }
        std::vector<storyboard::MyRec> music;
        if (hasMusic) {
            storyboard::MyRec rec;
            rec.ValueType = storyboard::MyValueType::vtButton;
            rec.Id = QStringLiteral("Musics1");
            rec.OriginalImageFileName = QFileInfo(args[musicAt]).absoluteFilePath();
            rec.ImageFileName = rec.OriginalImageFileName;
            rec.Text = QFileInfo(args[musicAt]).fileName();
            rec.ImageIndex = 1;
            rec.MusicDuration = qint64(args[musicAt + 1].toDouble() * 1e6);
            music.push_back(rec);
        }
        QDir().mkpath(args[3]);
        documents::MediaFolder media(args[3]);
        const auto query = documents::FileQuery::system([](const QString&) { return true; });
        // One list file into WORK; false after telling why.
        const auto writeList = [&](const std::vector<storyboard::MyRec>& list,
                                   documents::ListKind kind, const QString& fileName) {
            const auto written = documents::writeListFile(
                list, kind, nullptr, documents::SaveMode::Complete, &media, query);
            if (!written.ok()) {
                std::fprintf(stderr, "%s\n", qPrintable(written.errorText()));
                return false;
            }
            QFile file(QDir(args[3]).filePath(fileName));
            return file.open(QIODevice::WriteOnly) && file.write(written.value().bytes) >= 0;
        };
        if (!writeList(items, documents::ListKind::Pictures, QStringLiteral("image.lif")))
            return 1;
        if (!music.empty() &&
            !writeList(music, documents::ListKind::Music, QStringLiteral("music.lif")))
            return 1;
        const core::Status packed = documents::packFolderToDocument(args[3], args[4]);
        if (!packed.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(packed.errorText()));
            return 1;
        }
        return 0;
    }
    if (args.size() == 4 && args[1] == QLatin1String("unpack")) {
        const core::Status unpacked = documents::unpackDocumentToFolder(args[2], args[3]);
        if (!unpacked.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(unpacked.errorText()));
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: documents-bench save PICTURES WORK DOCUMENT [SECONDS] [MUSIC "
                         "MUSIC_SECONDS] | unpack DOCUMENT FOLDER\n");
    return 2;
}

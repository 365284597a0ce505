// documents-bench save PICTURES WORK DOCUMENT [SECONDS]: what the complete-document save does with
//   the pictures of a folder (the list file with copies into WORK, then WORK packed into
//   DOCUMENT); with SECONDS each picture is shown that long and has a one-second transition.
// documents-bench unpack DOCUMENT FOLDER: the open's unpack.
#include "slideshow/documents/compound_document.h"
#include "slideshow/documents/list_file.h"
#include "slideshow/documents/media_folder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if ((args.size() == 5 || args.size() == 6) && args[1] == QLatin1String("save")) {
        const std::int64_t shownUs = args.size() == 6 ? args[5].toLongLong() * 1000000 : 0;
        std::vector<storyboard::MyRec> items;
        const QDir pictures(args[2]);
        for (const QString& name : pictures.entryList(QDir::Files, QDir::Name)) {
            storyboard::MyRec rec;
            rec.Id = QStringLiteral("Pictrues1");
            rec.OriginalImageFileName = pictures.filePath(name);
            rec.ImageFileName = rec.OriginalImageFileName;
            rec.Text = name;
            rec.CutImageMode = -1;
            rec.PictureDelay = shownUs;
            rec.TransitionDelay = shownUs > 0 ? 1000000 : 0;
            items.push_back(rec);
        }
        QDir().mkpath(args[3]);
        documents::MediaFolder media(args[3]);
        const auto written = documents::writeListFile(
            items, documents::ListKind::Pictures, nullptr, documents::SaveMode::Complete, &media,
            documents::FileQuery::system([](const QString&) { return true; }));
        if (!written.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(written.errorText()));
            return 1;
        }
        QFile list(QDir(args[3]).filePath(QStringLiteral("image.lif")));
        if (!list.open(QIODevice::WriteOnly) || list.write(written.value().bytes) < 0)
            return 1;
        list.close();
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
    std::fprintf(stderr, "usage: documents-bench save PICTURES WORK DOCUMENT [SECONDS] | unpack "
                         "DOCUMENT FOLDER\n");
    return 2;
}

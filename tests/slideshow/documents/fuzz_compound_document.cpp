// Any bytes as a project document: unpacking must not crash and must write nothing outside
// its folder.
#include "slideshow/documents/compound_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

// Stores the input as in.pad in a fresh temporary folder, unpacks it into out beside it, and
// aborts if anything else appears there or if out contains a folder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTemporaryDir dir;
    if (!dir.isValid())
        return 0;
    const QString document = dir.filePath(QStringLiteral("in.pad"));
    QFile file(document);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    const QString folder = dir.filePath(QStringLiteral("out"));
    (void)documents::unpackDocumentToFolder(document, folder);
    // Hidden and system entries are listed too, so a stray dot file is noticed.
    const QStringList top =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& name : top) {
        if (name != QLatin1String("in.pad") && name != QLatin1String("out"))
            std::abort();
    }
    // Unpacking yields a flat set of files, so no stream name may create a folder.
    const QStringList inside = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (!inside.isEmpty())
        std::abort();
    return 0;
}

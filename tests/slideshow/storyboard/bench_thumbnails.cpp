// Benchmark driver of bench/thumbnails.sh: adds every JPEG of a folder to a storyboard as the
// add-pictures command does and reports, on one line, the seconds until the last thumbnail
// arrived, the longest stall of the main thread's event loop (a 2 ms timer's longest gap) and
// the peak resident memory.
//
// Usage: bench_thumbnails <folder>

#include "slideshow/storyboard/storyboard.h"
#include "tests/support/peak_memory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_thumbnails <folder>\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    QStringList files;
    for (const QString& name : dir.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    if (files.isEmpty())
        return 1;

    storyboard::Storyboard sb(nullptr);
    QElapsedTimer clock;
    qint64 lastThumbnailMs = 0;
    qint64 lastTickMs = 0;
    qint64 longestStallMs = 0;
    QTimer ticker;
    ticker.setInterval(2);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestStallMs = std::max(longestStallMs, now - lastTickMs);
        lastTickMs = now;
    });
    QObject::connect(&sb.board(), &storyboard::ThumbnailBoard::cellLoaded,
                     [&](int) { lastThumbnailMs = clock.elapsed(); });
    QObject::connect(&sb, &storyboard::Storyboard::itemsChanged, [&] {
        if (!sb.opening() && !sb.board().loading())
            app.quit();
    });
    clock.start();
    ticker.start();
    QTimer::singleShot(0, [&] {
        lastTickMs = clock.elapsed();
        sb.addPictureFiles(files);
    });
    app.exec();

    int thumbnails = 0;
    for (int i = 0; i < sb.board().count(); ++i)
        thumbnails += sb.board().cell(i).thumbnail.size() == QSize(96, 96) ? 1 : 0;
    if (sb.pictures().count() != files.size() || thumbnails != files.size()) {
        std::fprintf(stderr, "only %d items, %d thumbnails of %d files\n",
                     int(sb.pictures().count()), thumbnails, int(files.size()));
        return 1;
    }
    std::printf("ours: %.2f s %lld ms %.0f MB\n", lastThumbnailMs / 1000.0,
                static_cast<long long>(longestStallMs), testsupport::peakResidentKb() / 1024.0);
    return 0;
}

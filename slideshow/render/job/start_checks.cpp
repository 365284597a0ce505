/*
 * Small independent helpers around the file system that keep no state between calls. The room
 * check and the removal answer with a status, empty for success, while the search for missing
 * files returns a plain list.
 */
#include "slideshow/render/job/start_checks.h"

#include "platform/sys/disk_space.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace job {

FreeSpaceQuery defaultFreeSpaceQuery() {
    return [](const QString& folder) -> int64_t {
        const auto bytes = sys::freeDiskBytes(folder);
        // Whole MiB, rounded down: 1572864 bytes give 1. No reading becomes -1, which
        // checkDiskRoom() lets pass.
        return bytes ? *bytes / (1024 * 1024) : -1;
    };
}

QString defaultDiskRoomText() {
    // The markers are numbered by value, not by position, since chained arg() calls fill the
    // lowest number first.
    return QStringLiteral("Only %2 MB are free on the disk of the output folder %1, and the "
                          "video needs about %3 MB. Choose an output folder on a disk with "
                          "more room.");
}

core::Status checkDiskRoom(const QString& outputFolder, int64_t needMb,
                           const FreeSpaceQuery& freeMb, const QString& textFormat) {
    // An empty query counts as unknown space. Needing 700 with 700 free passes; with 699 free it
    // fails.
    const int64_t free = freeMb ? freeMb(outputFolder) : -1;
    if (free < 0 || needMb <= free)
        return {};
    return core::fail(textFormat.arg(outputFolder).arg(free).arg(needMb));
}

QStringList missingFiles(std::span<const storyboard::MyRec> records) {
    QStringList out;
    for (const storyboard::MyRec& r : records)
        if (!QFileInfo::exists(r.ImageFileName))
            out << r.ImageFileName;
    return out;
}

core::Status removeFileOrLink(const QString& path) {
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to have
    // that link removed too.
    if (!info.exists() && !info.isSymLink())
        return {};
    // isDir() is also true for a link to a folder; the second test lets such a link through to
    // unlink().
    if (info.isDir() && !info.isSymLink())
        return core::fail(QStringLiteral("%1 is a folder and was not removed.").arg(path));
    // unlink() removes a link itself, never its target, and never recurses.
    const QByteArray native = QFile::encodeName(path);
    if (::unlink(native.constData()) != 0)
        return core::fail(QStringLiteral("%1 could not be removed: %2")
                              .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    return {};
}

} // namespace job

#include "platform/sys/disk_space.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/statfs.h>

namespace sys {

namespace {

// The nearest existing folder of path: path itself when it is a folder, the folder of an
// existing file, else the nearest existing parent. Empty when nothing of path exists.
QString nearestExistingFolder(const QString& path) {
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return {};
    QString probe = QFileInfo(trimmed).absoluteFilePath();
    while (!QFileInfo(probe).exists()) {
        const QString parent = QFileInfo(probe).path();
        if (parent == probe)
            return {};
        probe = parent;
    }
    return QFileInfo(probe).isDir() ? probe : QFileInfo(probe).path();
}

} // namespace

core::Result<qint64> freeDiskBytes(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        return core::fail(QStringLiteral("No such folder: %1").arg(folder));
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady())
        return core::fail(QStringLiteral("Cannot query the volume of %1").arg(folder));
    return storage.bytesAvailable();
}

qint64 bytesToRoundedMB(qint64 bytes) {
    if (bytes <= 0)
        return 0;
    constexpr qint64 kMiB = 1048576;
    const qint64 whole = bytes / kMiB;
    const qint64 rest = bytes % kMiB;
    if (rest * 2 > kMiB || (rest * 2 == kMiB && (whole % 2) == 1))
        return whole + 1;
    return whole;
}

qint64 freeDiskMB(const QString& path) {
    const QString folder = nearestExistingFolder(path);
    if (folder.isEmpty())
        return 0;
    const auto bytes = freeDiskBytes(folder);
    return bytes ? bytesToRoundedMB(*bytes) : 0;
}

bool isOpticalMedium(const QString& path) {
    struct statfs fs {};
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0)
        return false;
    constexpr long kIso9660 = 0x9660;
    constexpr long kUdf = 0x15013346;
    return long(fs.f_type) == kIso9660 || long(fs.f_type) == kUdf;
}

QStringList dvdSources(const DriveSeam& seam) {
    QStringList out;
    const QStringList devices = seam.devices ? seam.devices() : [] {
        QStringList list;
        const QDir dev(QStringLiteral("/dev"));
        for (const QString& name :
             dev.entryList({QStringLiteral("sr*")}, QDir::System | QDir::AllEntries, QDir::Name))
            list << dev.filePath(name);
        return list;
    }();
    out += devices;
    QByteArray table = seam.mountTable ? seam.mountTable() : QByteArray();
    if (!seam.mountTable) {
        QFile mounts(QStringLiteral("/proc/self/mounts"));
        if (mounts.open(QIODevice::ReadOnly))
            table = mounts.readAll();
    }
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2)
            continue;
        // The table writes a space in a path as \040 (and a few other characters alike).
        QByteArray point = fields[1];
        point.replace("\\040", " ").replace("\\011", "\t").replace("\\134", "\\");
        QString folder = QFile::decodeName(point);
        if (!folder.endsWith(u'/'))
            folder += u'/';
        const bool video = QFileInfo(folder + QStringLiteral("VIDEO_TS")).isDir() ||
                           QFileInfo(folder + QStringLiteral("video_ts")).isDir();
        if (video && !out.contains(folder))
            out << folder;
    }
    return out;
}

} // namespace sys

/*
 * Answers questions about volumes from Qt's storage query, statfs and the text of the mount table.
 * freeDiskMB() climbs from a path to its nearest existing folder, asks freeDiskBytes() there and
 * rounds the result. isOpticalMedium() climbs the same way but wants the path itself to exist,
 * then tries statfs before the mount table. dvdSources() reads the table separately and looks for
 * a DVD folder under each mount point.
 */
#include "platform/sys/disk_space.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <optional>

#include <sys/statfs.h>

namespace sys {

namespace {

// The nearest existing folder of path: path itself when it is a folder, the folder of an
// existing file, else the nearest existing parent. Empty when nothing of path exists.
QString nearestExistingFolder(const QString& path) {
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Made absolute so that the climb ends at the root, whose parent is itself. For
    // /data/new/a.avi with only /data present, the probe goes to /data/new and then to /data.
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
    // Compares in whole numbers, without floating point. 1572864 bytes are 1 MiB and exactly half,
    // and 1 is odd, so the result is 2; 2621440 bytes are 2.5 MiB and stay at 2.
    if (rest * 2 > kMiB || (rest * 2 == kMiB && (whole % 2) == 1))
        return whole + 1;
    return whole;
}

qint64 freeDiskMB(const QString& path) {
    const QString folder = nearestExistingFolder(path);
    if (folder.isEmpty())
        return 0;
    const auto bytes = freeDiskBytes(folder);
    // A failed query gives 0 too, so callers cannot tell it from a full volume.
    return bytes ? bytesToRoundedMB(*bytes) : 0;
}

namespace {

QString& mountTableOverride() {
    static QString path;
    return path;
}

// The mount table's text: every line "device mount-point type options dump pass", with blanks
// in names written as \040.
struct MountEntry {
    QString device, point, type;
    QStringList options;
};

QString unescapeMountField(const QString& field) {
    QString out = field;
    out.replace(QLatin1String("\\040"), QLatin1String(" "));
    out.replace(QLatin1String("\\011"), QLatin1String("\t"));
    return out;
}

std::optional<MountEntry> mountOf(const QString& path) {
    const QString table =
        mountTableOverride().isEmpty() ? QStringLiteral("/proc/self/mounts") : mountTableOverride();
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<MountEntry> best;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QStringList f = QString::fromUtf8(raw).split(u' ', Qt::SkipEmptyParts);
        // Also drops the empty piece after the table's last newline.
        if (f.size() < 4)
            continue;
        // Unescaping follows the split; done earlier, a blank in a mount point would break it into
        // two fields.
        MountEntry e{unescapeMountField(f[0]), unescapeMountField(f[1]), f[2], f[3].split(u',')};
        // The closing slash on both sides keeps /mnt/dvd from matching /mnt/dvd2, yet lets a mount
        // point match itself.
        const QString point = e.point.endsWith(u'/') ? e.point : e.point + u'/';
        if (!(path + u'/').startsWith(point))
            continue;
        // For /mnt/dvd/film the entry /mnt/dvd beats /. On equal length the later line wins, as a
        // later mount on the same point covers the earlier one.
        if (!best || e.point.size() >= best->point.size())
            best = e;
    }
    return best;
}

} // namespace

void setMountTableForTesting(const QString& mountsFile) {
    mountTableOverride() = mountsFile;
}

bool isOpticalMedium(const QString& path) {
    const QString folder = nearestExistingFolder(path);
    if (folder.isEmpty() || !QFileInfo::exists(path.trimmed()))
        return false;
    // statfs asks the real system, which would bypass a table set for tests. A failure or another
    // type here decides nothing; the mount table is asked next.
    if (mountTableOverride().isEmpty()) {
        struct statfs fs {};
        if (::statfs(QFile::encodeName(folder).constData(), &fs) == 0) {
            constexpr long kIso9660 = 0x9660;
            constexpr long kUdf = 0x15013346;
            if (long(fs.f_type) == kIso9660 || long(fs.f_type) == kUdf)
                return true;
        }
    }
    // The canonical path has its symbolic links resolved, so it can be compared with the mount
    // points in the table.
    const auto mount = mountOf(QFileInfo(folder).canonicalFilePath());
    if (!mount)
        return false;
    // The options were split at commas, so only a whole "ro" counts, not the end of
    // "errors=remount-ro".
    return mount->type == QLatin1String("iso9660") || mount->type == QLatin1String("udf") ||
           mount->device.startsWith(QLatin1String("/dev/sr")) ||
           mount->device == QLatin1String("/dev/cdrom") ||
           mount->options.contains(QLatin1String("ro"));
}

QStringList dvdSources(const DriveSeam& seam) {
    QStringList out;
    // The fallback lambda runs at once. QDir::System is needed because device nodes are neither
    // regular files nor folders and would otherwise be left out.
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
    // Tests whether the function is set, not whether its text is empty, so a seam can stand for a
    // system without mounts.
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
        // \134 is undone last: a backslash followed by 040 in a name is written \134040, and
        // undoing \134 first would leave \040, which would then become a blank.
        point.replace("\\040", " ").replace("\\011", "\t").replace("\\134", "\\");
        QString folder = QFile::decodeName(point);
        if (!folder.endsWith(u'/'))
            folder += u'/';
        // File names are usually case-sensitive here, so both spellings are tried.
        const bool video = QFileInfo(folder + QStringLiteral("VIDEO_TS")).isDir() ||
                           QFileInfo(folder + QStringLiteral("video_ts")).isDir();
        if (video && !out.contains(folder))
            out << folder;
    }
    return out;
}

} // namespace sys

/*
 * Picks the converter's temporary folder and clears its script and subtitle files. The folder
 * under the data path is taken if it can be made private to the user; otherwise a fresh one is
 * created in the system's temporary location. The choice is remembered for the process.
 */
#include "converter/queue/temp_folder.h"

#include "platform/files/file_helpers.h"
#include "platform/sys/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace queue {

namespace {

int deleteByMasks(const QString& folder, std::initializer_list<const char*> masks) {
    QStringList found;
    for (const char* mask : masks) {
        QStringList list;
        files::findFilesByMask(list, folder, QString::fromLatin1(mask));
        found += list;
    }
    int deleted = 0;
    for (const QString& path : found) {
        // A match takes its companion along: "a.srt" also removes "a.srt.style", counting 2. A
        // ".style" file without its partner stays.
        for (const QString& candidate : {path, path + QStringLiteral(".style")}) {
            struct stat st {};
            const QByteArray native = QFile::encodeName(candidate);
            // lstat does not follow links, so symbolic links and folders are skipped.
            if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            if (::unlink(native.constData()) == 0)
                ++deleted;
        }
    }
    return deleted;
}

} // namespace

core::Status makePrivateFolder(const QString& folder) {
    // cleanPath drops a trailing slash; with it, lstat would follow a symbolic link and the link
    // check below would miss it.
    const QByteArray native = QFile::encodeName(QDir::cleanPath(folder));
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        if (errno != ENOENT)
            return core::fail(QStringLiteral("Cannot use the folder %1: %2")
                                  .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
        QDir().mkpath(QFileInfo(QDir::cleanPath(folder)).absolutePath());
        // EEXIST means someone else created it since the first lstat; the second lstat lets the
        // checks below judge what is there now.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return core::fail(QStringLiteral("Cannot create the folder %1: %2")
                                  .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
        if (::lstat(native.constData(), &st) != 0)
            return core::fail(QStringLiteral("Cannot create the folder %1").arg(folder));
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode))
        return core::fail(QStringLiteral("%1 is not a folder of its own").arg(folder));
    if (st.st_uid != ::getuid())
        return core::fail(QStringLiteral("The folder %1 belongs to another user").arg(folder));
    // Runs after the owner check. The mask includes the special bits, so both 0755 and 01700 are
    // reset to 0700.
    if ((st.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return core::fail(QStringLiteral("Cannot make the folder %1 private").arg(folder));
    return {};
}

core::Result<QString> converterTempDir() {
    static QString chosen;
    // Checked on each call, so a folder deleted meanwhile is replaced.
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir())
        return chosen;
    // A folder of the converter's own inside the suite's "Temp/", which the other programs
    // share: the clean-ups then never meet their files.
    const QString preferred = sys::dataPath(QStringLiteral("Temp/transvia/"));
    if (makePrivateFolder(preferred).ok()) {
        chosen = preferred;
        return chosen;
    }
    QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (base.isEmpty())
        base = QStringLiteral("/tmp");
    QByteArray templ = QFile::encodeName(base + QStringLiteral("/transvia-XXXXXX"));
    // mkdtemp writes the unique name over the X's in templ and creates the folder with mode 0700.
    if (!::mkdtemp(templ.data()))
        return core::fail(QStringLiteral("Cannot create a temporary folder in %1").arg(base));
    chosen = QFile::decodeName(templ) + u'/';
    return chosen;
}

int deleteTempFiles(const QString& folder) {
    return deleteByMasks(folder, {"*.avs", "*.srt", "*.ssa"});
}

// Unlike deleteTempFiles, leaves the .avs scripts in place.
int deleteLeftOverSubtitles(const QString& folder) {
    return deleteByMasks(folder, {"*.srt", "*.ssa"});
}

} // namespace queue

/*
 * Works out the program's folders and creates the private work folder, which privateWorkFolder()
 * accepts after isPrivateFolder() has checked it.
 */
#include "slideshow/project/app_paths.h"

#include "platform/sys/paths.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace project {

namespace {

// lstat() looks at a link itself, not at its target, so a link fails S_ISDIR. The mask refuses any
// right for group or others: mode 0700 passes, 0750 does not.
bool isPrivateFolder(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

} // namespace

core::Result<QString> privateWorkFolder(const QString& folder) {
    QString wanted = folder;
    // A trailing slash would make lstat() follow a link, which the check must refuse.
    while (wanted.endsWith(QLatin1Char('/')))
        wanted.chop(1);
    const QByteArray encoded = QFile::encodeName(wanted);
    // mkdir() makes one level, so the parent must exist. A folder already there goes on to the
    // check.
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return core::fail(QStringLiteral("cannot create %1: %2")
                              .arg(wanted, QString::fromLocal8Bit(std::strerror(errno))));
    if (!isPrivateFolder(encoded))
        return core::fail(QStringLiteral("%1 is not a private folder of this user").arg(wanted));
    return wanted + QLatin1Char('/');
}

AppPaths AppPaths::forProgram() {
    AppPaths paths;
    paths.programDir = sys::appDir();
    paths.dataDir = sys::dataDir();
    // In the data folder: restored sessions point into it, so it must outlive reboots.
    const QString userTemp = paths.dataDir + QStringLiteral("UserTemp/");
    const core::Result<QString> folder = privateWorkFolder(userTemp);
    if (!folder.ok())
        qWarning("fotavia: %s", qUtf8Printable(folder.errorText()));
    paths.userTempFolder = userTemp;
    return paths;
}

} // namespace project

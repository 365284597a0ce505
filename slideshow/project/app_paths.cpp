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

bool isPrivateFolder(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

} // namespace

core::Result<QString> privateTempFolder(const QString& systemTemp) {
    QString base = systemTemp;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString wanted = base + QStringLiteral("fotavia-") + QString::number(::getuid());
    const QByteArray encoded = QFile::encodeName(wanted);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return core::fail(QStringLiteral("cannot create %1: %2")
                              .arg(wanted, QString::fromLocal8Bit(std::strerror(errno))));
    if (isPrivateFolder(encoded))
        return wanted + QLatin1Char('/');
    // Someone else owns or can reach that name: take a fresh private folder instead.
    QByteArray pattern = QFile::encodeName(wanted + QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return core::fail(QStringLiteral("cannot create a private folder in %1").arg(base));
    return QFile::decodeName(pattern) + QLatin1Char('/');
}

AppPaths AppPaths::forProgram() {
    AppPaths paths;
    paths.programDir = sys::appDir();
    paths.dataDir = sys::dataDir();
    paths.userTempFolder = privateTempFolder(QDir::tempPath()).valueOr(paths.dataDir + "Temp/");
    return paths;
}

} // namespace project

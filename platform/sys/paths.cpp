#include "platform/sys/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace sys {

namespace {

QString withSlash(QString path) {
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// The executable's folder without needing a QCoreApplication (programs resolve their folders
// before the application object exists).
QString executableDir() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return self.canonicalFilePath().isEmpty() ? QDir::currentPath()
                                              : QFileInfo(self.canonicalFilePath()).absolutePath();
}

} // namespace

QString appDir() {
    return withSlash(executableDir());
}

QString chooseDataDir(const QString& programDir, const QString& genericDataDir) {
    const QByteArray native = QFile::encodeName(programDir);
    // access() asks the kernel with our real credentials, so read-only mounts and folders of
    // other users count as not writable.
    if (!programDir.isEmpty() && QFileInfo(programDir).isDir() &&
        ::access(native.constData(), W_OK | X_OK) == 0)
        return withSlash(QDir::cleanPath(programDir));
    return withSlash(
        QDir::cleanPath(genericDataDir + QLatin1Char('/') + QLatin1String(kDataFolderName)));
}

QString dataDir() {
    QString dir;
    const QString overridden = qEnvironmentVariable(kDataDirEnv);
    if (!overridden.isEmpty()) {
        dir = withSlash(QDir::cleanPath(QDir(overridden).absolutePath()));
    } else {
        QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (generic.isEmpty())
            generic = QDir::homePath() + QStringLiteral("/.local/share");
        dir = chooseDataDir(executableDir(), generic);
    }
    if (!QFileInfo(dir).isDir())
        QDir().mkpath(dir);
    return dir;
}

QString dataPath(const QString& relative) {
    return dataDir() + relative;
}

} // namespace sys

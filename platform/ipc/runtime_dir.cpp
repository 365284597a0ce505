/*
 * Finds or creates the private per-user folder and builds the socket file names inside it.
 * Programs meet only if they arrive at the same folder, so the choice depends on nothing but the
 * environment and the user id.
 */
#include "platform/ipc/runtime_dir.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace ipc {

namespace {

constexpr const char* kFolderName = "brenvik-suite";

// Makes `path` a folder that only this user can enter, or says why it cannot be one.
core::Result<QString> privateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    // An existing folder is accepted here and has to pass the checks below.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return core::fail(QStringLiteral("Cannot create %1: %2")
                              .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st {};
    // lstat() does not follow a symbolic link, so a link fails the folder test even when it points
    // to a folder.
    if (::lstat(native.constData(), &st) != 0)
        return core::fail(QStringLiteral("Cannot examine %1").arg(path));
    if (!S_ISDIR(st.st_mode))
        return core::fail(QStringLiteral("%1 is not a folder").arg(path));
    if (st.st_uid != ::getuid())
        return core::fail(QStringLiteral("%1 belongs to another user").arg(path));
    // Any group or other bit refuses the folder: 0750 & 077 leaves 050.
    if ((st.st_mode & 077) != 0)
        return core::fail(QStringLiteral("%1 is open to other users").arg(path));
    return path + QLatin1Char('/');
}

} // namespace

core::Result<QString> runtimeDir() {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A relative value is ignored, as it would mean a different folder in each working directory.
    if (!xdg.isEmpty() && xdg.startsWith(QLatin1Char('/'))) {
        struct stat st {};
        // Only a missing base folder leads to /tmp; if the private folder inside it is refused,
        // that error is returned.
        if (::stat(QFile::encodeName(xdg).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return privateFolder(xdg + QLatin1Char('/') + QLatin1String(kFolderName));
    }
    return privateFolder(QStringLiteral("/tmp/%1-%2")
                             .arg(QLatin1String(kFolderName))
                             .arg(static_cast<qulonglong>(::getuid())));
}

// '%' is escaped as well, so a literal "%2F" becomes "%252F" and stays distinct from "/", which
// becomes "%2F". The name ".." becomes "%2E.".
QString safeFileName(const QString& windowClass) {
    const QByteArray utf8 = windowClass.toUtf8();
    QString out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                           (u >= '0' && u <= '9') || u == '_' || u == '-' || u == '.';
        // A leading '.' would hide the file and ".." would name the parent: escape dots there.
        if (plain && !(u == '.' && out.isEmpty()))
            out += QLatin1Char(c);
        else
            out += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    }
    if (out.isEmpty())
        out = QStringLiteral("%00");
    return out;
}

// The prefixes keep a class named "42" apart from process 42: class-42.sock and id-42.sock.
QString classEndpointPath(const QString& dir, const QString& windowClass) {
    return dir + QStringLiteral("class-") + safeFileName(windowClass) + QStringLiteral(".sock");
}

QString idEndpointPath(const QString& dir, qint64 id) {
    return dir + QStringLiteral("id-") + QString::number(id) + QStringLiteral(".sock");
}

} // namespace ipc

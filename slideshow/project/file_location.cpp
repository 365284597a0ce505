/*
 * Shows a file in the desktop's file manager over D-Bus, falling back to opening its folder, and
 * derives the cache folder from the output folder text.
 */
#include "slideshow/project/file_location.h"

#include "platform/sys/shell.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QUrl>

namespace project {

core::Status showFileLocation(const QString& file) {
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists())
        return core::fail(QStringLiteral("no such file: %1").arg(file));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
        // The call blocks for up to three seconds; an error reply or a timeout does not end the
        // function but falls through to opening the folder.
        const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return {};
    }
    return sys::openFolder(info.absolutePath());
}

QString cacheFolder(const QString& outputFolderText) {
    QString folder = outputFolderText.trimmed();
    // An empty text gets no separator, so the result is the relative "temp/" and not "/temp/" at
    // the file system's root.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("temp/");
}

} // namespace project

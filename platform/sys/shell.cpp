#include "platform/sys/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMutex>

#include <utility>

namespace sys {

namespace {

QMutex& openerMutex() {
    static QMutex mutex;
    return mutex;
}

UrlOpener& testOpener() {
    static UrlOpener opener;
    return opener;
}

core::Status open(const QUrl& url) {
    UrlOpener opener;
    {
        QMutexLocker lock(&openerMutex());
        opener = testOpener();
    }
    const bool ok = opener ? opener(url) : QDesktopServices::openUrl(url);
    if (!ok)
        return core::fail(QStringLiteral("The desktop could not open %1").arg(url.toString()));
    return {};
}

} // namespace

core::Status openUrl(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return core::fail(QStringLiteral("Not a web address: %1").arg(address));
    return open(url);
}

core::Status openFolder(const QString& path) {
    const QFileInfo info(path);
    if (!info.isDir())
        return core::fail(QStringLiteral("No such folder: %1").arg(path));
    return open(QUrl::fromLocalFile(info.absoluteFilePath()));
}

core::Status openFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return core::fail(QStringLiteral("No such file: %1").arg(path));
    return open(QUrl::fromLocalFile(info.absoluteFilePath()));
}

PageOpen openShippedPage(const QString& path) {
    if (!QFileInfo(path).isFile())
        return PageOpen::Missing;
    const core::Status opened = openFile(path);
    if (opened.ok())
        return PageOpen::Opened;
    qWarning("%s", qUtf8Printable(opened.errorText()));
    return PageOpen::DesktopFailed;
}

void setUrlOpenerForTesting(UrlOpener opener) {
    QMutexLocker lock(&openerMutex());
    testOpener() = std::move(opener);
}

} // namespace sys

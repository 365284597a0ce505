/*
 * Answers small questions about the system through Qt and offers a wait that keeps events running.
 * readProxySettings() picks one environment value and hands it to parseProxySetting(), which
 * returns a switched-off ProxySettings for text it cannot use. No state is kept between calls, so
 * a changed environment shows at the next call.
 */
#include "slideshow/project/os_helpers.h"

#include <QDir>
#include <QEventLoop>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace project {

int processorCount() {
    return std::max(1, QThread::idealThreadCount());
}

ProxySettings parseProxySetting(const QString& setting) {
    ProxySettings proxy;
    QString text = setting.trimmed();
    if (text.isEmpty())
        return proxy;
    // Without a scheme QUrl would take the host of "proxy:8080" for the scheme; with the prefix it
    // yields host "proxy" and port 8080.
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return proxy;
    proxy.host = url.host();
    // QUrl::port() is -1 when the text names no port, which becomes an empty string here.
    proxy.port = url.port() > 0 ? QString::number(url.port()) : QString();
    proxy.enabled = true;
    return proxy;
}

ProxySettings readProxySettings(const std::function<QString(const char*)>& getenv) {
    const auto read = [&](const char* name) {
        return getenv ? getenv(name) : qEnvironmentVariable(name);
    };
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"}) {
        const QString value = read(name);
        // A blank variable is passed over, but the first non-blank one decides, even when it
        // parses to no proxy.
        if (!value.trimmed().isEmpty())
            return parseProxySetting(value);
    }
    return {};
}

QString specialFolder(SpecialFolder folder) {
    QStandardPaths::StandardLocation location = QStandardPaths::HomeLocation;
    switch (folder) {
    case SpecialFolder::Documents:
        location = QStandardPaths::DocumentsLocation;
        break;
    case SpecialFolder::Pictures:
        location = QStandardPaths::PicturesLocation;
        break;
    case SpecialFolder::Music:
        location = QStandardPaths::MusicLocation;
        break;
    case SpecialFolder::Videos:
        location = QStandardPaths::MoviesLocation;
        break;
    case SpecialFolder::Desktop:
        location = QStandardPaths::DesktopLocation;
        break;
    case SpecialFolder::Home:
        break;
    }
    QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        path = QDir::homePath();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

void waitWithMessages(int amount, int unit) {
    if (amount <= 0 || (unit != 1 && unit != 2))
        return;
    const int ms = unit == 1 ? amount : amount * 1000;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace project

#include "platform/http/http_client.h"

#include "platform/ini/ini_file.h"
#include "platform/ini/registry_file.h"

#include <QFile>
#include <QHostAddress>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace http {

namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString headerValue(const QByteArray& line, const char* name) {
    const QByteArray prefix = QByteArray(name) + ':';
    if (!line.toLower().startsWith(prefix.toLower()))
        return {};
    return QString::fromLatin1(line.mid(prefix.size()).trimmed());
}

} // namespace

QString readProxySettings(const QString& registryFile) {
    const ini::IniFile file(registryFile, ini::Encoding::Utf8);
    const QString section =
        ini::registrySection(u"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
    if (file.readInt(section, QStringLiteral("ProxyEnable"), 0) != 1)
        return {};
    const QString server = file.readString(section, QStringLiteral("ProxyServer"));
    const qsizetype colon = server.indexOf(u':');
    const QString host = (colon < 0 ? server : server.left(colon)).trimmed();
    if (host.isEmpty())
        return {};
    return colon < 0 ? host : host + u':' + server.mid(colon + 1).trimmed();
}

bool isWebAddress(const QString& url) {
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !u.host().isEmpty();
}

bool isLoopback(const QString& url) {
    const QString host = QUrl(url).host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The state of one call: where the body goes and what the answer's headers said.
struct Client::Transfer {
    QByteArray* memory = nullptr;
    int64_t maxBytes = 0;
    QFile* file = nullptr;
    int64_t written = 0;
    bool tooLarge = false;
    bool fileError = false;
    int status = 0;
    QString etag, lastModified, contentRange;
    int64_t contentLength = -1;
    QByteArray rangeHeader; // "first-last", empty for none
    QString ifRange;
    const ClientOptions* options = nullptr;

    bool redirecting() const { return status >= 300 && status < 400; }

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        if (t->redirecting() || (t->status != 200 && t->status != 206))
            return bytes; // a redirect's or an error's body is not kept
        if (t->memory) {
            if (t->written + int64_t(bytes) > t->maxBytes) {
                t->tooLarge = true;
                return 0;
            }
            t->memory->append(data, qsizetype(bytes));
        } else if (t->file) {
            if (t->file->write(data, qint64(bytes)) != qint64(bytes)) {
                t->fileError = true;
                return 0;
            }
        }
        t->written += int64_t(bytes);
        return bytes;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const QByteArray line(data, qsizetype(size * count));
        if (line.startsWith("HTTP/")) {
            // A new answer (after a redirect or a 100 Continue): forget the last one's headers.
            const QList<QByteArray> parts = line.split(' ');
            t->status = parts.size() > 1 ? parts[1].toInt() : 0;
            t->etag.clear();
            t->lastModified.clear();
            t->contentRange.clear();
            t->contentLength = -1;
        } else if (QString v = headerValue(line, "etag"); !v.isEmpty()) {
            t->etag = v;
        } else if (QString m = headerValue(line, "last-modified"); !m.isEmpty()) {
            t->lastModified = m;
        } else if (QString r = headerValue(line, "content-range"); !r.isEmpty()) {
            t->contentRange = r;
        } else if (QString l = headerValue(line, "content-length"); !l.isEmpty()) {
            t->contentLength = l.toLongLong();
        }
        return size * count;
    }

    static int onProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(self);
        if (t->options->cancel && t->options->cancel->load())
            return 1;
        if (t->options->progress && !t->redirecting())
            t->options->progress(int64_t(now), int64_t(total));
        return 0;
    }
};

Client::Client(ClientOptions options) : m_options(std::move(options)) {
    globalInit();
    m_curl = curl_easy_init();
}

Client::~Client() {
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
}

core::Result<Response> Client::perform(const QString& startUrl, Transfer& t) {
    auto* curl = static_cast<CURL*>(m_curl);
    if (!curl)
        return core::fail(QStringLiteral("The HTTP client cannot be made"), kNetwork);
    QString url = startUrl;
    if (!isWebAddress(url))
        return core::fail(QStringLiteral("Not a web address: %1").arg(url), kRefused);
    t.options = &m_options;
    const int64_t fileStart = t.file ? t.file->pos() : 0;
    for (int hop = 0;; ++hop) {
        curl_easy_reset(curl);
        const QByteArray u = url.toUtf8();
        curl_easy_setopt(curl, CURLOPT_URL, u.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L); // followed here, scheme checked
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        const QByteArray ca = m_options.caFile.toLocal8Bit();
        if (!ca.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
        const QByteArray proxy = isLoopback(url) ? QByteArray() : m_options.proxy.toLocal8Bit();
        // Only the configured proxy, never the environment's.
        curl_easy_setopt(curl, CURLOPT_PROXY, proxy.constData());
        if (proxy.isEmpty())
            curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
        const QByteArray agent = m_options.userAgent.toUtf8();
        if (!agent.isEmpty())
            curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.constData());
        const QByteArray referrer = m_options.referrer.toUtf8();
        if (!referrer.isEmpty())
            curl_easy_setopt(curl, CURLOPT_REFERER, referrer.constData());
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(m_options.timeoutMs));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(m_options.connectTimeoutMs));
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        if (!t.rangeHeader.isEmpty())
            curl_easy_setopt(curl, CURLOPT_RANGE, t.rangeHeader.constData());
        curl_slist* headers = nullptr;
        const QByteArray ifRange = "If-Range: " + t.ifRange.toLatin1();
        if (!t.ifRange.isEmpty())
            headers = curl_slist_append(headers, ifRange.constData());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

        const CURLcode code = curl_easy_perform(curl);
        curl_slist_free_all(headers);
        if (t.tooLarge)
            return core::fail(QStringLiteral("The answer of %1 is too large").arg(url), kTooLarge);
        if (t.fileError)
            return core::fail(QStringLiteral("The download cannot be written"), kFile);
        if (code == CURLE_ABORTED_BY_CALLBACK)
            return core::fail(QStringLiteral("Cancelled"), kCancelled);
        if (code != CURLE_OK)
            return core::fail(QString::fromUtf8(curl_easy_strerror(code)), kNetwork);
        if (t.redirecting()) {
            char* next = nullptr;
            curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next);
            const QString to = next ? QString::fromUtf8(next) : QString();
            if (!isWebAddress(to))
                return core::fail(QStringLiteral("Redirect refused: %1").arg(to), kRefused);
            if (QUrl(url).scheme().toLower() == QLatin1String("https") &&
                QUrl(to).scheme().toLower() != QLatin1String("https"))
                return core::fail(QStringLiteral("Redirect from https to http refused: %1").arg(to),
                                  kRefused);
            if (hop >= m_options.maxRedirects)
                return core::fail(QStringLiteral("Too many redirects"), kRefused);
            url = to;
            if (t.file)
                t.file->seek(fileStart);
            continue;
        }
        Response r;
        r.status = t.status;
        r.finalUrl = url;
        r.etag = t.etag;
        r.lastModified = t.lastModified;
        r.contentLength = t.contentLength;
        return r;
    }
}

core::Result<Response> Client::get(const QString& url, int64_t maxBytes) {
    QByteArray body;
    Transfer t;
    t.memory = &body;
    t.maxBytes = maxBytes;
    auto r = perform(url, t);
    if (!r)
        return r;
    if (r->status != 200)
        return core::fail(QStringLiteral("HTTP status %1 from %2").arg(r->status).arg(url),
                          kStatus);
    r->body = std::move(body);
    return r;
}

core::Result<Response> Client::getToFile(const QString& url, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return core::fail(QStringLiteral("Cannot write %1").arg(path), kFile);
    Transfer t;
    t.file = &file;
    auto r = perform(url, t);
    if (r && r->status != 200)
        r = core::fail(QStringLiteral("HTTP status %1 from %2").arg(r->status).arg(url), kStatus);
    if (!r) {
        file.close();
        file.remove();
    }
    return r;
}

core::Result<Response> Client::getRange(const QString& url, const Range& range, const QString& path,
                                        const QString& ifRange) {
    if (range.first < 0 || range.last < range.first)
        return core::fail(QStringLiteral("Not a byte range"), kRefused);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return core::fail(QStringLiteral("Cannot write %1").arg(path), kFile);
    const qint64 before = file.size();
    file.seek(before);
    Transfer t;
    t.file = &file;
    t.rangeHeader = QByteArray::number(qlonglong(range.first)) + '-' +
                    QByteArray::number(qlonglong(range.last));
    t.ifRange = ifRange;
    auto r = perform(url, t);
    // Only the asked range, whole, counts: a 200 (the server ignored the range, or If-Range
    // did not match), a 416 or another range leaves the file as it was.
    const QString expected = QStringLiteral("bytes %1-%2/").arg(range.first).arg(range.last);
    if (r &&
        (r->status != 206 || !t.contentRange.startsWith(expected) || t.written != range.length()))
        r = core::fail(QStringLiteral("Not the asked range %1 (status %2, %3, %4 bytes)")
                           .arg(QString::fromLatin1(t.rangeHeader))
                           .arg(r->status)
                           .arg(t.contentRange)
                           .arg(t.written),
                       kStatus);
    file.flush();
    if (!r)
        file.resize(before);
    return r;
}

} // namespace http

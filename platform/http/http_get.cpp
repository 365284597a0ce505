#include "platform/http/http_get.h"

#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace http {

namespace {

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    QByteArray body;
    qint64 maxBytes = 0;
    bool tooLarge = false;
    std::atomic<bool>* cancel = nullptr;
};

size_t writeBody(char* data, size_t size, size_t count, void* opaque) {
    auto* t = static_cast<Transfer*>(opaque);
    const size_t n = size * count;
    if (t->body.size() + qint64(n) > t->maxBytes) {
        t->tooLarge = true;
        return 0; // makes the transfer fail
    }
    t->body.append(data, qsizetype(n));
    return n;
}

int progress(void* opaque, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(opaque);
    return t->cancel && t->cancel->load() ? 1 : 0;
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

} // namespace

bool isWebAddress(const QString& url) {
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !u.host().isEmpty();
}

core::Result<Reply> get(const QString& url, const GetOptions& options) {
    if (!isWebAddress(url))
        return core::fail(QStringLiteral("%1: not an http or https address").arg(url),
                          kNotWebAddress);
    initialiseOnce();
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl)
        return core::fail(QStringLiteral("%1: cannot start a transfer").arg(url), kTransfer);
    CURL* c = curl.get();
    Transfer t;
    t.maxBytes = options.maxBytes;
    t.cancel = options.cancel.get();
    const QByteArray address = QUrl(url).toEncoded();
    const bool secure = QUrl(url).scheme().toLower() == QLatin1String("https");
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects stay on web addresses, and an https request never falls back to http.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME,
                     long(std::max(1, (options.readTimeoutMs + 999) / 1000)));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    // Only the proxy given here, never one from the environment; none for this machine.
    QByteArray proxy;
    if (!options.proxy.host.isEmpty() && options.proxy.port > 0)
        proxy =
            QStringLiteral("http://%1:%2").arg(options.proxy.host).arg(options.proxy.port).toUtf8();
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData());
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    const QByteArray caFile = options.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    const CURLcode code = curl_easy_perform(c);
    if (t.tooLarge)
        return core::fail(
            QStringLiteral("%1: the reply is larger than %2 bytes").arg(url).arg(options.maxBytes),
            kTooLarge);
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return core::fail(QStringLiteral("%1: cancelled").arg(url), kCancelled);
    if (code != CURLE_OK)
        return core::fail(
            QStringLiteral("%1: %2").arg(url, QString::fromUtf8(curl_easy_strerror(code))),
            kTransfer);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200)
        return core::fail(QStringLiteral("%1: status %2").arg(url).arg(status), kStatus);
    char* effective = nullptr;
    curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &effective);
    Reply reply;
    reply.body = std::move(t.body);
    reply.finalUrl = effective ? QString::fromUtf8(effective) : url;
    return reply;
}

} // namespace http

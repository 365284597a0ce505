#include "platform/http/http_get.h"

#include <algorithm>

namespace http {

core::Result<Reply> get(const QString& url, const GetOptions& options) {
    if (!isWebAddress(url))
        return core::fail(QStringLiteral("Not a web address: %1").arg(url), kNotWebAddress);
    ClientOptions co;
    co.caFile = options.caFile;
    if (!options.proxy.host.isEmpty())
        co.proxy = QStringLiteral("%1:%2").arg(options.proxy.host).arg(options.proxy.port);
    co.connectTimeoutMs = options.connectTimeoutMs;
    co.timeoutMs = std::max(1000, options.readTimeoutMs);
    // The flag stays alive for the call through this copy of the shared pointer.
    const std::shared_ptr<std::atomic<bool>> cancel = options.cancel;
    co.cancel = cancel.get();
    Client client(std::move(co));
    auto answer = client.get(url, options.maxBytes);
    if (!answer) {
        // A refused redirect is a failure of the transfer: only the given address is "not a
        // web address".
        const int code = answer.error().code == kRefused ? kTransfer : answer.error().code;
        return core::fail(answer.errorText(), code);
    }
    return Reply{answer->body, answer->finalUrl};
}

} // namespace http

#pragma once
// One HTTP GET, for the programs' update checks, over the shared Client (http_client.h): only http
// and https addresses are opened or followed, a redirect never goes from https to http,
// certificates are always checked, and only status 200 is a success. A given proxy is used for
// every host but the local machine.
//
// Threads: get() blocks until the reply is in, an error or a time-out; call it on a worker
// thread, never on a thread with windows. Any number of calls may run at once.

#include "platform/core/result.h"
#include "platform/http/http_client.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>

namespace http {

struct Proxy {
    QString host; // empty: no proxy
    int port = 0;
};

struct GetOptions {
    int connectTimeoutMs = 15000;
    // The reply fails when it has not come whole in this long (at least one second).
    int readTimeoutMs = 30000;
    // Larger bodies fail rather than fill memory.
    qint64 maxBytes = 1024 * 1024;
    Proxy proxy;
    // A PEM file of the authorities trusted instead of the system's (a private service's own);
    // certificates are checked either way.
    QString caFile;
    // When set and made true by another thread, the request ends soon with a failure.
    std::shared_ptr<std::atomic<bool>> cancel;
};

struct Reply {
    QByteArray body;
    QString finalUrl; // after redirects
};

// Error codes of a failed get(), beside the text: the client's codes, where an address that is
// not a web address is refused and every failure of the transfer itself (a refused redirect
// included) is kTransfer.
inline constexpr int kNotWebAddress = kRefused;
inline constexpr int kTransfer = kNetwork;

// Fetches url. A failure names what failed: the address, the status ("status 404"), the size,
// or the transfer's own error (refused, time-out, certificate).
core::Result<Reply> get(const QString& url, const GetOptions& options = {});

} // namespace http

#pragma once
// HTTP GET over libcurl: into memory (bounded) or into a file, one byte range of a file with
// the answer checked, redirects kept to http and https (never from https down to http),
// certificates always verified (a CA file may be named: tests point it at their own CA), the
// user's proxy for everything but the loopback address, progress and cancel.
//
// Every call is synchronous and blocks the calling thread; a Client may be used by one thread
// at a time (give each worker thread its own). No libcurl type leaves this layer.

#include "platform/core/result.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

namespace http {

struct ClientOptions {
    QString userAgent;
    QString referrer;
    QString caFile;        // PEM bundle of trusted authorities; empty: the system's
    QString proxy;         // "host:port"; empty: none. Never used for 127.0.0.1 / localhost.
    int timeoutMs = 30000; // the whole transfer
    int connectTimeoutMs = 10000;
    int maxRedirects = 5;
    // Called during a transfer with the bytes received so far and the total (0 when unknown),
    // on the calling thread.
    std::function<void(int64_t received, int64_t total)> progress;
    // Set from any thread to end a transfer; it then fails with kCancelled.
    std::atomic<bool>* cancel = nullptr;
};

// Codes of the failures below (core::Error::code).
inline constexpr int kRefused = 1; // the address or a redirect is not http/https, or https→http
inline constexpr int kNetwork = 2; // no answer, TLS failure, time-out
inline constexpr int kStatus =
    3; // an answer other than the one asked for (404, 416, 200 to a range)
inline constexpr int kTooLarge = 4; // more bytes than allowed
inline constexpr int kFile = 5;     // the target file cannot be written
inline constexpr int kCancelled = 6;

struct Response {
    int status = 0;
    QByteArray body;  // empty for a GET into a file
    QString finalUrl; // after redirects
    QString etag;     // the validator of the answer, empty when none
    QString lastModified;
    int64_t contentLength = -1;
};

// One byte range first..last (inclusive) of a resource.
struct Range {
    int64_t first = 0;
    int64_t last = 0;
    int64_t length() const { return last - first + 1; }
};

// The user's proxy as "host:port", empty when none is on: the registry values ProxyEnable (1
// on) and ProxyServer ("host:port") of "Software\Microsoft\Windows\CurrentVersion\Internet
// Settings" in the per-user registry file (platform/ini/registry_file.h). An empty host means
// none. Clients never use it for the loopback address.
QString readProxySettings(const QString& registryFile);

// True for an http:// or https:// address with a host.
bool isWebAddress(const QString& url);
// True when the address names the loopback host (127.0.0.0/8, ::1 or localhost).
bool isLoopback(const QString& url);

class Client {
public:
    explicit Client(ClientOptions options = {});
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    ClientOptions& options() { return m_options; }

    // A 200 answer's body, at most maxBytes of it (a longer one fails with kTooLarge).
    core::Result<Response> get(const QString& url, int64_t maxBytes = 2 * 1024 * 1024);
    // A 200 answer written to path (created or truncated).
    core::Result<Response> getToFile(const QString& url, const QString& path);
    // The range appended to the file at path (created when missing): only a 206 answer whose
    // Content-Range names exactly the asked range and whose body has its length counts; else
    // the file is cut back to its size before the call and kStatus is returned. ifRange, when
    // not empty, is sent as If-Range (an ETag or a Last-Modified date).
    core::Result<Response> getRange(const QString& url, const Range& range, const QString& path,
                                    const QString& ifRange = {});

private:
    struct Transfer;
    core::Result<Response> perform(const QString& url, Transfer& transfer);

    ClientOptions m_options;
    void* m_curl = nullptr; // the easy handle, reused between calls
};

} // namespace http

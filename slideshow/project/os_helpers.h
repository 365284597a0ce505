#pragma once
// The operating-system facts the slideshow maker asks for: processor count, the proxy the
// user's environment names, special folders, and waiting while the event loop runs.

#include <QString>

#include <functional>

namespace project {

// Processors available to this process; at least 1.
int processorCount();

struct ProxySettings {
    bool enabled = false;
    QString host;
    QString port; // decimal text; empty when the setting names none
};

// Reads the proxy from https_proxy, then http_proxy (also in capitals); getenv replaces the
// process environment in tests. Forms: "host:port", "http://host:port/", "http://user@host:port"
// (user names and passwords are not kept). An empty host (for example ":8080") switches the
// proxy off.
ProxySettings readProxySettings(const std::function<QString(const char*)>& getenv = {});
ProxySettings parseProxySetting(const QString& setting);

enum class SpecialFolder { Documents, Pictures, Music, Videos, Desktop, Home };
// The folder, with a trailing '/'; the home folder when the desktop names none.
QString specialFolder(SpecialFolder folder);

// Waits amount milliseconds (unit 1) or seconds (unit 2) while the event loop handles events.
// Other units return at once. Main thread only.
void waitWithMessages(int amount, int unit);

} // namespace project

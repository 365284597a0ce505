#pragma once
// Start-up steps of the launcher that do not need a window.

#include <QString>

#include <cstdint>

namespace ipc {
struct Message;
}

namespace launcher {

class HomeWindow;

// "/ReLoad" waits for the old instance to go, polling every 500 ms, but not for ever: after this
// long the new instance carries on and, when the old one is still there, acts as a second
// instance.
inline constexpr int kReloadWaitLimitMs = 60000;

// Polls until no instance of windowClass holds its lock or limitMs has passed; true when the
// old instance is gone.
bool waitForOldInstance(const QString& windowClass, int limitMs, int pollMs = 500);

// The home window's answer to one message from the process senderPid: the window rectangle for
// the rectangle query, 1 for an accepted message, 0 for a refused one.
qint64 answerMessage(HomeWindow& home, const ipc::Message& message, qint64 senderPid);

} // namespace launcher

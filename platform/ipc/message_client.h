#pragma once
// Sending a message to another program's main window and waiting for its answer, in place of
// SendMessage. The send blocks the calling thread until the receiver has handled the message
// and replied, or until the timeout: a hung or vanished peer never blocks the sender for longer.
//
// Do not send to an endpoint of the calling process from the thread that runs its
// MessageServer: the handler could not run until the send gave up.

#include "platform/core/result.h"
#include "platform/ipc/messages.h"

#include <QRect>
#include <QString>

namespace ipc {

// Where a message goes: the main window of a window class, or the endpoint with a decimal id
// (the launcher's id from a child's command line). A null target reaches nothing.
class Target {
public:
    Target() = default;
    static Target windowClass(const QString& windowClass);
    static Target id(qint64 id);
    // The first command-line argument of a program the launcher started: a positive decimal
    // number gives that id; anything else (absent, 0, not a number) gives a null target.
    static Target fromCommandLine(const QString& argument);

    bool isNull() const { return m_id <= 0 && m_windowClass.isEmpty(); }
    qint64 idValue() const { return m_id; }
    const QString& windowClassValue() const { return m_windowClass; }

private:
    qint64 m_id = 0;
    QString m_windowClass;
};

inline constexpr int kDefaultSendTimeoutMs = 5000;

// Sends and waits for the receiver's result. Fails when the target is null or not there, the
// receiver belongs to another user, the connection breaks, the reply is malformed, the text is
// too long or no reply came within timeoutMs.
core::Result<qint64> sendMessage(const Target& target, const Message& message,
                                 int timeoutMs = kDefaultSendTimeoutMs);

// Asks the target (the launcher) for its window rectangle with kMsgWindowRectQuery. A null
// rectangle at (0, 0) when there is no target, no answer in time or an empty answer.
QRect queryWindowRect(const Target& target, int timeoutMs = 2000);

} // namespace ipc

/*
 * Sends one message to a receiver's Unix socket and waits for its numeric reply. sendMessage()
 * encodes the request, turns the target into an endpoint path, connects, checks the peer's user,
 * sends the frame and collects the reply. Connecting, sending and receiving share one deadline,
 * and each failure comes back as an error result. queryWindowRect() is built on the same exchange.
 */
#include "platform/ipc/message_client.h"

#include "platform/ipc/message_codec.h"
#include "platform/ipc/runtime_dir.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ipc {

namespace {

using Clock = std::chrono::steady_clock;

// Sole owner of a descriptor, so that every early return in sendMessage() closes the socket.
// Copying is deleted because two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Never negative, because poll() takes a negative timeout as waiting forever. The cap of 1 << 30
// ms, about 12 days, keeps the cast within int.
int remainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

// Waits until fd is ready for `events` or the deadline passes. False on timeout or error.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        // The remaining time is computed anew on each pass, so signals that interrupt poll()
        // cannot stretch the wait.
        const int n = ::poll(&p, 1, remainingMs(deadline));
        // A hang-up or socket error also counts as ready: the caller's next send() or recv() then
        // reports what happened.
        if (n > 0)
            return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        if (n == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

// Reads errno, so call it before anything else can overwrite the failed call's value.
QString systemText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

Target Target::windowClass(const QString& windowClass) {
    Target t;
    t.m_windowClass = windowClass;
    return t;
}

Target Target::id(qint64 id) {
    Target t;
    // Zero stands for no id; sendMessage() uses the id path only for values above 0.
    t.m_id = id > 0 ? id : 0;
    return t;
}

Target Target::fromCommandLine(const QString& argument) {
    bool ok = false;
    const qint64 value = argument.toLongLong(&ok, 10);
    // The whole argument must be a positive decimal number: "12" gives a target, while "12abc",
    // "0x1F" and "-5" give a default one.
    return ok && value > 0 ? id(value) : Target();
}

core::Result<qint64> sendMessage(const Target& target, const Message& message, int timeoutMs) {
    if (target.isNull())
        return core::fail(QStringLiteral("No receiver for message %1").arg(message.number));
    const QByteArray frame = encodeRequest(message);
    if (frame.isEmpty())
        return core::fail(QStringLiteral("The text of message %1 is too long").arg(message.number));
    auto dir = runtimeDir();
    if (!dir)
        return dir.error();
    // An id takes precedence over a window class.
    const QString path = target.idValue() > 0 ? idEndpointPath(*dir, target.idValue())
                                              : classEndpointPath(*dir, target.windowClassValue());
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that exactly fills sun_path is refused too, which leaves room for the terminating
    // zero that the zeroed address supplies.
    if (native.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
        return core::fail(QStringLiteral("Endpoint path too long: %1").arg(path));
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));

    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Non-blocking, so that waiting happens in waitFor() under the deadline; close-on-exec keeps
    // the descriptor out of programs started meanwhile.
    Fd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return core::fail(QStringLiteral("Cannot create a socket: %1").arg(systemText()));

    // A local connect either completes at once or, with a full backlog, says EAGAIN; the
    // latter is worth retrying until the deadline.
    for (;;) {
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) ==
            0)
            break;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN && remainingMs(deadline) > 0) {
            // EAGAIN from a Unix socket leaves no connection in progress that poll() could wait
            // for, hence the short sleep between attempts.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if (errno == EAGAIN)
            return core::fail(QStringLiteral("Timed out connecting to %1").arg(path));
        return core::fail(QStringLiteral("No receiver at %1: %2").arg(path, systemText()));
    }

    ucred cred{};
    socklen_t length = sizeof(cred);
    // Must come before the first send(), so that no part of the message reaches another user's
    // process.
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 ||
        cred.uid != ::getuid())
        return core::fail(QStringLiteral("The receiver at %1 is not this user's").arg(path));

    qsizetype sent = 0;
    while (sent < frame.size()) {
        // send() may take only part of the frame, so each pass continues at sent. MSG_NOSIGNAL
        // turns a closed peer into an EPIPE error instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(socket.get(), frame.constData() + sent,
                                 static_cast<std::size_t>(frame.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(socket.get(), POLLOUT, deadline))
                return core::fail(
                    QStringLiteral("Timed out sending message %1").arg(message.number));
            continue;
        }
        return core::fail(
            QStringLiteral("Sending message %1 failed: %2").arg(message.number).arg(systemText()));
    }

    char reply[kReplyFrameBytes];
    qsizetype received = 0;
    for (;;) {
        const ssize_t n = ::recv(socket.get(), reply + received,
                                 static_cast<std::size_t>(kReplyFrameBytes - received), 0);
        if (n > 0) {
            received += n;
            qint64 result = 0;
            qsizetype consumed = 0;
            // Decoding starts again from the first byte after every read, so a reply arriving in
            // pieces is handled; any status other than Ok or Malformed reads on.
            const DecodeStatus status = decodeReply(reply, received, result, consumed);
            if (status == DecodeStatus::Ok)
                return result;
            if (status == DecodeStatus::Malformed)
                return core::fail(
                    QStringLiteral("Malformed reply to message %1").arg(message.number));
            continue;
        }
        if (n == 0)
            return core::fail(QStringLiteral("The receiver closed before answering message %1")
                                  .arg(message.number));
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // The request has been sent in full by now, so after this timeout the receiver may
            // still act on it, and sending again can deliver it twice.
            if (!waitFor(socket.get(), POLLIN, deadline))
                return core::fail(QStringLiteral("No answer to message %1 in %2 ms")
                                      .arg(message.number)
                                      .arg(timeoutMs));
            continue;
        }
        return core::fail(QStringLiteral("Receiving the answer to message %1 failed: %2")
                              .arg(message.number)
                              .arg(systemText()));
    }
}

QRect queryWindowRect(const Target& target, int timeoutMs) {
    if (target.isNull())
        return QRect();
    const auto result = sendMessage(target, Message{kMsgWindowRectQuery, 0, 0, {}}, timeoutMs);
    // A failed exchange gives the same null rectangle as a null target; the error text is dropped.
    return result ? unpackRect(*result) : QRect();
}

} // namespace ipc

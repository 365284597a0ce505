/*
 * Accepts local connections on two sockets and answers each request frame with the handler's
 * result. A new connection is vetted first, then its bytes gather in a per-connection buffer from
 * which frames are decoded, handled and answered one at a time, in order. Everything runs on one
 * thread, but a handler may spin a nested event loop, so signals can arrive in the middle of a
 * request. The busy and dead flags make those late calls harmless, and every refusal or hang-up
 * ends in the same drop routine.
 */
#include "platform/ipc/message_server.h"

#include "platform/ipc/message_codec.h"
#include "platform/ipc/runtime_dir.h"
#include "platform/ipc/single_instance.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ipc {

namespace {

// A peer may queue a few frames while one is handled; more than this unread is abuse.
constexpr qsizetype kMaxBufferedBytes = 2 * kMaxRequestFrameBytes;

// Asks the kernel who is at the other end, so the answer does not depend on anything the peer
// sends. On failure peer is left untouched.
bool peerCredentials(qintptr fd, Peer& peer) {
    ucred cred{};
    socklen_t length = sizeof(cred);
    if (fd < 0 ||
        ::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 ||
        length != sizeof(cred))
        return false;
    peer.pid = cred.pid;
    peer.uid = cred.uid;
    return true;
}

// Measures the encoded bytes, not the characters. The strict comparison leaves room for the
// closing NUL: with Linux's 108-byte sun_path, 107 bytes fit and 108 do not.
bool fitsSocketPath(const QString& path) {
    return QFile::encodeName(path).size() < static_cast<qsizetype>(sizeof(sockaddr_un::sun_path));
}

} // namespace

// One accepted connection. Owned by the server as a QObject child; deleted only through
// deleteLater(), because it may be dropped from inside its socket's own signal or while a handler
// for it runs a nested event loop.
struct MessageServer::Connection : QObject {
    explicit Connection(QObject* parent) : QObject(parent) {}
    QLocalSocket* socket = nullptr; // child of this
    QTimer stallTimer;
    // Bytes received but not yet decoded; it starts at a frame boundary, since whole frames are
    // cut off its front.
    QByteArray buffer;
    Peer peer;
    bool busy = false; // a handler for this connection is running
    // Set once the connection is given up. The object lives on until its deferred deletion, so
    // code reached later tests this first.
    bool dead = false;
};

MessageServer::MessageServer(QObject* parent) : QObject(parent) {}

MessageServer::~MessageServer() {
    // Sockets still open are closed by the QObject tear-down below; they must not call back into
    // this half-destroyed server.
    for (Connection* connection : m_connections) {
        // With dead set, onReadyRead() and dropConnection() return at once for this connection.
        connection->dead = true;
        connection->socket->disconnect(this);
    }
    if (m_classServer)
        m_classServer->close();
    if (m_idServer)
        m_idServer->close();
}

void MessageServer::setHandler(MessageHandler handler) {
    m_handler = std::move(handler);
}

qint64 MessageServer::id() {
    return static_cast<qint64>(::getpid());
}

// Both sockets must be up; one alone does not count.
bool MessageServer::isListening() const {
    return m_classServer && m_classServer->isListening() && m_idServer && m_idServer->isListening();
}

core::Status MessageServer::listen(const SingleInstance& instance) {
    if (!instance.isHeld())
        return core::fail(
            QStringLiteral("The instance lock of %1 is not held").arg(instance.windowClass()));
    if (isListening())
        return {};
    auto dir = runtimeDir();
    if (!dir)
        return dir.error();

    const QString classPath = classEndpointPath(*dir, instance.windowClass());
    const QString idPath = idEndpointPath(*dir, id());
    // Tested before anything is opened, so that an over-long path gets its own error text.
    if (!fitsSocketPath(classPath) || !fitsSocketPath(idPath))
        return core::fail(QStringLiteral("The runtime folder %1 has too long a path").arg(*dir));

    auto open = [this](const QString& path) -> std::unique_ptr<QLocalServer> {
        // Whatever is there was left by a dead process: the instance lock for the class, and
        // our own pid for the id (a pid is not reused while its process lives).
        QLocalServer::removeServer(path);
        auto server = std::make_unique<QLocalServer>();
        // The limit is read here and again at each accept, so set it before listen() for both to
        // agree.
        server->setMaxPendingConnections(m_maxConnections);
        QLocalServer* raw = server.get();
        connect(raw, &QLocalServer::newConnection, this, [this, raw] { onNewConnection(raw); });
        if (!server->listen(path))
            return nullptr;
        return server;
    };
    auto classServer = open(classPath);
    if (!classServer)
        return core::fail(QStringLiteral("Cannot listen on %1").arg(classPath));
    auto idServer = open(idPath);
    if (!idServer)
        return core::fail(QStringLiteral("Cannot listen on %1").arg(idPath));
    // The members are set only when both sockets are open. If the second fails, the local owner of
    // the first closes it and the server keeps no half-open state.
    m_classServer = std::move(classServer);
    m_idServer = std::move(idServer);
    return {};
}

void MessageServer::onNewConnection(QLocalServer* server) {
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        auto* connection = new Connection(this);
        socket->setParent(connection);
        connection->socket = socket;
        // Listed before the checks so that a refused connection leaves through dropConnection()
        // like any other.
        m_connections.push_back(connection);

        // The count includes the newcomer: with a limit of 32, the 33rd is dropped.
        if (static_cast<int>(m_connections.size()) > m_maxConnections) {
            dropConnection(connection, QStringLiteral("too many connections"));
            continue;
        }
        if (!peerCredentials(socket->socketDescriptor(), connection->peer)) {
            dropConnection(connection, QStringLiteral("peer credentials unavailable"));
            continue;
        }
        if (connection->peer.uid != ::getuid()) {
            dropConnection(connection, QStringLiteral("peer of another user"));
            continue;
        }

        connection->stallTimer.setSingleShot(true);
        connection->stallTimer.setInterval(m_stallTimeoutMs);
        // An idle connection with an empty buffer is dropped here too, but without a reason, so
        // peerRejected stays silent for it.
        connect(&connection->stallTimer, &QTimer::timeout, connection, [this, connection] {
            if (!connection->busy)
                dropConnection(connection,
                               connection->buffer.isEmpty()
                                   ? QString()
                                   : QStringLiteral("stalled in the middle of a frame"));
        });
        connect(socket, &QLocalSocket::readyRead, connection,
                [this, connection] { onReadyRead(connection); });
        // While a handler runs, the hang-up is left to the loop in onReadyRead(), which still
        // needs the connection.
        connect(socket, &QLocalSocket::disconnected, connection, [this, connection] {
            if (!connection->busy)
                dropConnection(connection, QString());
        });
        connection->stallTimer.start();
        // Bytes that came before readyRead was connected may bring no further signal, so they are
        // read now.
        if (socket->bytesAvailable() > 0)
            onReadyRead(connection);
    }
}

void MessageServer::onReadyRead(Connection* connection) {
    if (connection->busy || connection->dead)
        return; // the running handler's loop below reads on when it returns
    // The connection is a child of the server, so a handler that destroys the server destroys it
    // too; this pointer then turns null.
    QPointer<Connection> alive(connection);
    for (;;) {
        connection->buffer += connection->socket->readAll();
        // The limit is two full frames, 2 * 65568 = 131136 bytes. It is tested before decoding, so
        // even complete frames beyond it cost the peer its connection.
        if (connection->buffer.size() > kMaxBufferedBytes) {
            dropConnection(connection, QStringLiteral("too much unread data"));
            return;
        }
        Message message;
        qsizetype consumed = 0;
        const DecodeStatus status = decodeRequest(connection->buffer.constData(),
                                                  connection->buffer.size(), message, consumed);
        if (status == DecodeStatus::Malformed) {
            dropConnection(connection, QStringLiteral("malformed frame"));
            return;
        }
        if (status == DecodeStatus::NeedMore) {
            // A timer already running is not restarted, so a peer cannot stretch the time by
            // sending a frame byte by byte.
            if (!connection->buffer.isEmpty() && !connection->stallTimer.isActive())
                connection->stallTimer.start();
            // The peer has gone and nothing is left to read, so the frame can never be completed.
            // A hang-up during a handler is noticed here.
            if (connection->socket->state() != QLocalSocket::ConnectedState &&
                connection->socket->bytesAvailable() == 0)
                dropConnection(connection, QString());
            return;
        }
        // Cut off before the handler runs, so the buffer already starts at the next frame. The
        // timer stops as well: the handler's time is not the peer's stall.
        connection->buffer.remove(0, consumed);
        connection->stallTimer.stop();

        connection->busy = true;
        const qint64 result = m_handler ? m_handler(message, connection->peer) : 0;
        // Neither the connection nor this server may be touched after this test fails.
        if (!alive)
            return;
        connection->busy = false;
        if (connection->dead)
            return;
        // A sender that timed out may have hung up meanwhile; its result is then discarded.
        if (connection->socket->state() == QLocalSocket::ConnectedState) {
            connection->socket->write(encodeReply(result));
            connection->socket->flush();
        }
        // Gives the peer a fresh interval for its next frame, then loops, because more frames may
        // already be waiting.
        connection->stallTimer.start();
    }
}

void MessageServer::dropConnection(Connection* connection, const QString& reason) {
    if (connection->dead)
        return;
    // Must come before abort(), which can emit disconnected at once and lead back into this
    // function.
    connection->dead = true;
    connection->stallTimer.stop();
    m_connections.erase(std::remove(m_connections.begin(), m_connections.end(), connection),
                        m_connections.end());
    connection->socket->abort();
    connection->deleteLater();
    // Emitted last, when the connection is already off the list and closed.
    if (!reason.isEmpty())
        Q_EMIT peerRejected(reason);
}

} // namespace ipc

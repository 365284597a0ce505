#pragma once
// The message endpoint of a main window, in place of a window that receives SendMessage.
//
// A MessageServer listens on two local sockets in the per-user runtime folder:
//   "<class>.sock"  found by window class (a second instance finds the first this way), and
//   "<pid>.sock"    found by the decimal id that the launcher writes on its children's command
//                   lines; the id is this process's id (id()).
// Only peers of the same user are served (checked with SO_PEERCRED). Each request runs the
// handler on the server's thread (the main thread) and the reply, the handler's result, is sent
// after the handler returned. Malformed or over-long frames, too many connections and peers that
// stall in the middle of a frame get their connection dropped; nothing a peer sends can crash
// the server.

#include "platform/core/result.h"
#include "platform/ipc/messages.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace ipc {

class SingleInstance;

// Who sent a message, as the kernel reports it for the connection.
struct Peer {
    qint64 pid = 0;
    quint32 uid = 0;
};

// Runs on the server's thread for each message; returns the message's result.
using MessageHandler = std::function<qint64(const Message& message, const Peer& peer)>;

class MessageServer : public QObject {
    Q_OBJECT
public:
    explicit MessageServer(QObject* parent = nullptr);
    ~MessageServer() override; // stops listening and removes both socket files

    // Without a handler every message is answered with 0.
    void setHandler(MessageHandler handler);

    // Starts listening for the instance's window class and for id(). The instance must hold its
    // lock: that proves no live process owns socket files of that class, so stale ones left by a
    // crashed instance are removed first. Fails when the lock is not held, the runtime folder is
    // unusable or a socket cannot be created.
    core::Status listen(const SingleInstance& instance);

    bool isListening() const;

    // The decimal id other programs use to reach this endpoint: this process's id.
    static qint64 id();

    // A connection with half a frame that stays silent this long is dropped (default 10000 ms).
    void setStallTimeoutMs(int ms) { m_stallTimeoutMs = ms; }

    // Connections served at once; more are refused (default 32).
    void setMaxConnections(int count) { m_maxConnections = count; }

Q_SIGNALS:
    // A connection was dropped because of a malformed frame, a stalled frame or a foreign user.
    // For logs and tests.
    void peerRejected(const QString& reason);

private:
    struct Connection;
    void onNewConnection(QLocalServer* server);
    void onReadyRead(Connection* connection);
    void dropConnection(Connection* connection, const QString& reason);

    MessageHandler m_handler;
    std::unique_ptr<QLocalServer> m_classServer;
    std::unique_ptr<QLocalServer> m_idServer;
    std::vector<Connection*> m_connections; // children of this object, deleted later
    int m_stallTimeoutMs = 10000;
    int m_maxConnections = 32;
};

} // namespace ipc

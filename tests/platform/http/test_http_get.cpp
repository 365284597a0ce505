// HTTP GET against scripted servers on 127.0.0.1: the request as sent, status and size rules,
// redirects kept to web addresses, time-outs, refused connections, the proxy (not for this
// machine) and cancelling.

#include "platform/http/http_get.h"
#include "test_support.h"

#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <future>

using namespace http;

namespace {

// Answers each request with what reply() gives for its request line ("GET /path HTTP/1.1");
// an empty answer keeps the connection open and silent.
class ScriptedServer : public QObject {
public:
    // tls: the server's certificate and key; plain http without.
    explicit ScriptedServer(std::function<QByteArray(const QByteArray&)> reply,
                            const QSslConfiguration* tls = nullptr)
        : m_reply(std::move(reply)) {
        // QSslServer derives from QTcpServer, so the rest of the class handles both kinds through
        // m_server. Either one is a child of this object and is destroyed with it.
        if (tls) {
            auto* secure = new QSslServer(this);
            secure->setSslConfiguration(*tls);
            m_server = secure;
        } else {
            m_server = new QTcpServer(this);
        }
        m_scheme = tls ? QStringLiteral("https") : QStringLiteral("http");
        // Without a port argument the system picks a free one, so several servers can run side by
        // side in one test; port() and url() give the chosen number.
        m_server->listen(QHostAddress::LocalHost);
        // A TLS server queues a connection only once its handshake is done, so the sockets taken
        // here already carry decrypted data. The loop empties the queue, as more than one
        // connection may be waiting.
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* s = m_server->nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    // A request may arrive in several pieces, so they are gathered per socket
                    // until the blank line that ends the headers. Until then nothing is recorded
                    // or answered.
                    m_pending[s] += s->readAll();
                    if (!m_pending[s].contains("\r\n\r\n"))
                        return;
                    const QByteArray line = m_pending[s].left(m_pending[s].indexOf("\r\n"));
                    // Recorded before the reply is chosen, so a request that gets no answer is
                    // counted too.
                    requests << line;
                    m_pending.remove(s);
                    const QByteArray answer = m_reply(line);
                    if (answer.isEmpty())
                        return;
                    s->write(answer);
                    // Closes only after the written answer has gone out, so a body is not cut
                    // short.
                    s->disconnectFromHost();
                });
            }
        });
    }
    int port() const { return m_server->serverPort(); }
    QString url(const QString& path) const {
        return QStringLiteral("%1://127.0.0.1:%2%3").arg(m_scheme).arg(port()).arg(path);
    }
    // The request lines in order of arrival. Filled by the event loop of the thread that owns the
    // server, which is also the thread the tests read it on, so it needs no lock.
    QList<QByteArray> requests;

private:
    QTcpServer* m_server = nullptr;
    QString m_scheme;
    std::function<QByteArray(const QByteArray&)> m_reply;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

// Builds a whole answer: response(200, "direct") announces Content-Length: 6. Each header line in
// extra must end with its own \r\n, because the blank line before the body is added straight after
// it.
QByteArray response(int status, const QByteArray& body, const QByteArray& extra = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) +
           " X\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

// Runs get() on a worker thread while this thread's event loop serves.
core::Result<Reply> fetch(const QString& url, const GetOptions& options = {}) {
    // get() blocks, so on this thread it would keep the server from ever answering. The lambda
    // copies url and options; a cancel flag in options is still shared, being held by a
    // shared_ptr.
    auto future = std::async(std::launch::async, [=] { return get(url, options); });
    const bool done = QTest::qWaitFor(
        [&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        20000);
    // Returning would not help: the destructor of a future from std::async waits for its thread,
    // so a get() that hangs would hang the test as well. Aborting ends the run.
    if (!done)
        qFatal("get() did not return");
    return future.get();
}

} // namespace

class TestHttpGet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void webAddresses_data();
    void webAddresses();
    void replies_data();
    void replies();
    void redirectsStayOnWebAddresses();
    void closedPortAndSilentServerFail();
    void proxyServesOtherHostsOnly();
    void cancelEndsARequest();
    void httpsChecksCertificatesAndNeverFallsBackToHttp();
};

void TestHttpGet::webAddresses_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("web");
    QTest::newRow("http") << "http://example.com/a?b=1" << true;
    QTest::newRow("https upper case") << "HTTPS://example.com/" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("ftp") << "ftp://example.com/x" << false;
    QTest::newRow("no host") << "http:///x" << false;
    QTest::newRow("text") << "hello" << false;
}

void TestHttpGet::webAddresses() {
    QFETCH(QString, url);
    QFETCH(bool, web);
    QCOMPARE(isWebAddress(url), web);
    // A refused address needs no server, so get() can be called directly on this thread.
    if (!web) {
        auto r = get(url);
        QVERIFY(!r.ok());
        QCOMPARE(r.error().code, int(kNotWebAddress));
    }
}

void TestHttpGet::replies_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("bodyBytes");
    QTest::addColumn<int>("error"); // 0: success
    QTest::newRow("200") << 200 << 20 << 0;
    QTest::newRow("404") << 404 << 20 << int(kStatus);
    QTest::newRow("500") << 500 << 0 << int(kStatus);
    QTest::newRow("204 is no success") << 204 << 0 << int(kStatus);
    // The limit is inclusive: with maxBytes at 4096, a body of 4096 bytes passes and one of 4097
    // fails.
    QTest::newRow("at the size limit") << 200 << 4096 << 0;
    QTest::newRow("over the size limit") << 200 << 4097 << int(kTooLarge);
}

void TestHttpGet::replies() {
    QFETCH(int, status);
    QFETCH(int, bodyBytes);
    QFETCH(int, error);
    const QByteArray body(bodyBytes, 'x');
    ScriptedServer server([&](const QByteArray&) { return response(status, body); });
    GetOptions options;
    options.maxBytes = 4096;
    auto r = fetch(server.url("/update/newver.php?machine=a&ver=b%20c"), options);
    // Exactly one request, with the query as given: %20 is neither decoded nor encoded a second
    // time.
    QCOMPARE(server.requests,
             QList<QByteArray>{"GET /update/newver.php?machine=a&ver=b%20c HTTP/1.1"});
    if (error == 0) {
        QVERIFY2(r.ok(), qPrintable(r.errorText()));
        QCOMPARE(r->body, body);
    } else {
        QVERIFY(!r.ok());
        QCOMPARE(r.error().code, error);
        if (error == kStatus)
            QVERIFY(r.errorText().contains(QString::number(status)));
    }
}

void TestHttpGet::redirectsStayOnWebAddresses() {
    ScriptedServer server([](const QByteArray& line) {
        if (line.startsWith("GET /to-file"))
            return response(302, {}, "Location: file:///etc/passwd\r\n");
        if (line.startsWith("GET /to-ftp"))
            return response(302, {}, "Location: ftp://127.0.0.1/x\r\n");
        if (line.startsWith("GET /moved"))
            return response(301, {}, "Location: /here\r\n");
        return response(200, "here|END|");
    });
    auto moved = fetch(server.url("/moved"));
    QVERIFY2(moved.ok(), qPrintable(moved.errorText()));
    QCOMPARE(moved->body, QByteArray("here|END|"));
    QCOMPARE(moved->finalUrl, server.url("/here"));
    for (const char* path : {"/to-file", "/to-ftp"}) {
        auto r = fetch(server.url(path));
        QVERIFY(!r.ok());
        QCOMPARE(r.error().code, int(kTransfer));
    }
    // /moved, /here, /to-file and /to-ftp make the four.
    QCOMPARE(server.requests.size(), 4); // nothing but the two web addresses was fetched
}

void TestHttpGet::closedPortAndSilentServerFail() {
    // Listening and closing again yields a port number on which nothing is listening any more.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const int port = closed.serverPort();
    closed.close();
    auto refused = fetch(QStringLiteral("http://127.0.0.1:%1/x").arg(port));
    QVERIFY(!refused.ok());
    QCOMPARE(refused.error().code, int(kTransfer));

    ScriptedServer silent([](const QByteArray&) { return QByteArray(); });
    GetOptions options;
    // Far below the 20 seconds fetch() allows, so the time-out of get() ends the wait and not the
    // qFatal there.
    options.readTimeoutMs = 1000;
    auto r = fetch(silent.url("/x"), options);
    QVERIFY(!r.ok());
    QCOMPARE(r.error().code, int(kTransfer));
    // The time-out did not lead to a second attempt.
    QCOMPARE(silent.requests.size(), 1);
}

void TestHttpGet::proxyServesOtherHostsOnly() {
    ScriptedServer proxy([](const QByteArray&) { return response(200, "from the proxy"); });
    ScriptedServer direct([](const QByteArray&) { return response(200, "direct"); });
    GetOptions options;
    options.proxy = Proxy{QStringLiteral("127.0.0.1"), proxy.port()};
    auto local = fetch(direct.url("/a"), options);
    QVERIFY2(local.ok(), qPrintable(local.errorText()));
    QCOMPARE(local->body, QByteArray("direct"));
    QVERIFY(proxy.requests.isEmpty());
    // Another host goes through the proxy, named in full in the request line.
    auto remote = fetch(QStringLiteral("http://update.example.invalid/newver.php?x=1"), options);
    // Names under .invalid never resolve, so this can succeed only if the proxy was given the name
    // and no direct connection was tried.
    QVERIFY2(remote.ok(), qPrintable(remote.errorText()));
    QCOMPARE(remote->body, QByteArray("from the proxy"));
    QCOMPARE(proxy.requests,
             QList<QByteArray>{"GET http://update.example.invalid/newver.php?x=1 HTTP/1.1"});
}

void TestHttpGet::cancelEndsARequest() {
    ScriptedServer silent([](const QByteArray&) { return QByteArray(); });
    GetOptions options;
    options.cancel = std::make_shared<std::atomic<bool>>(false);
    // fetch() would block until the end, but this thread has to raise the flag midway. Capturing
    // by reference works because future is declared last: it is destroyed first, and its
    // destructor waits for the thread.
    auto future = std::async(std::launch::async, [&] { return get(silent.url("/x"), options); });
    // Once the server has seen the request, get() is waiting for an answer, so the flag hits a
    // transfer under way and not one yet to start.
    QVERIFY(QTest::qWaitFor([&] { return silent.requests.size() == 1; }, 5000));
    *options.cancel = true;
    QVERIFY(QTest::qWaitFor(
        [&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        5000));
    auto r = future.get();
    QVERIFY(!r.ok());
    QCOMPARE(r.error().code, int(kCancelled));
}

void TestHttpGet::httpsChecksCertificatesAndNeverFallsBackToHttp() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString cert = dir.filePath("cert.pem");
    const QString key = dir.filePath("key.pem");
    // A self-signed certificate whose subjectAltName holds the IP address, since the URLs name the
    // host as 127.0.0.1. With -nodes the key has no passphrase, so QSslKey can read it as it is.
    const auto made = testsupport::runTool(
        QStringLiteral("openssl"),
        {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days",
         "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    QVERIFY2(made.ok(), made.err.constData());
    QFile certFile(cert), keyFile(key);
    QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(certFile.readAll()));
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    // Declared before secure, whose reply uses its URL.
    ScriptedServer plain([](const QByteArray&) { return response(200, "plain"); });
    ScriptedServer secure(
        [&](const QByteArray& line) {
            if (line.startsWith("GET /down"))
                return response(302, {}, "Location: " + plain.url("/x").toUtf8() + "\r\n");
            return response(200, "secure");
        },
        &tls);
    // Its own certificate is not one the system trusts.
    auto untrusted = fetch(secure.url("/a"));
    QVERIFY(!untrusted.ok());
    QCOMPARE(untrusted.error().code, int(kTransfer));
    GetOptions options;
    // Being self-signed, the certificate serves as its own CA.
    options.caFile = cert;
    auto trusted = fetch(secure.url("/a"), options);
    QVERIFY2(trusted.ok(), qPrintable(trusted.errorText()));
    QCOMPARE(trusted->body, QByteArray("secure"));
    auto down = fetch(secure.url("/down"), options);
    QVERIFY(!down.ok());
    // The redirect fails although the certificate is trusted here, and the plain server saw no
    // request: the https answer was not followed down to http.
    QVERIFY(plain.requests.isEmpty());
}

// Creates a QCoreApplication without a GUI, which gives the servers' sockets the event loop they
// depend on.
QTEST_GUILESS_MAIN(TestHttpGet)
#include "test_http_get.moc"

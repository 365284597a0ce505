// The HTTP client against a small server on 127.0.0.1 that the test starts: bodies, files,
// ranges checked (a server that ignores ranges, a range past the end, If-Range), redirects
// kept to the web, status errors, the size limit, progress and cancel; over https with a test
// CA, which must be named (certificates are always checked), and no way down to plain http.

#include "local_http_server.h"
#include "platform/http/http_client.h"
#include "platform/ini/ini_file.h"

#include <memory>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace http;

namespace {

QByteArray served() {
    QByteArray b(100000, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = char((i * 7 + 3) % 256);
    return b;
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestHttp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<testsupport::LocalHttpServer>(m_dir.filePath("requests.log"));
        m_base = m_server->base();
        QVERIFY(!m_base.isEmpty());
    }
    void cleanupTestCase() { m_server.reset(); }

    // A test CA signs the server's certificate for 127.0.0.1.
    void https() {
        QVERIFY(testsupport::makeTestCertificates(m_dir.path()));
        const QString ca = m_dir.filePath("ca.pem");
        const QString cert = m_dir.filePath("server.pem"), key = m_dir.filePath("server.key");
        testsupport::LocalHttpServer server(m_dir.filePath("tls.log"),
                                            {cert, key, m_base + "/file"}, "https");
        const QString base = server.base();
        QVERIFY(!base.isEmpty());

        Client trusting({.caFile = ca});
        auto r = trusting.get(base + "/file");
        QVERIFY2(r.ok(), qPrintable(r.errorText()));
        QCOMPARE(r->body, served());
        QVERIFY(trusting.getRange(base + "/file", {5, 14}, m_dir.filePath("tls.tmp")).ok());
        QCOMPARE(readBytes(m_dir.filePath("tls.tmp")), served().mid(5, 10));
        // From https down to http is refused.
        QCOMPARE(trusting.get(base + "/to-plain").error().code, kRefused);
        // Without the CA the certificate is not trusted.
        Client plain;
        QCOMPARE(plain.get(base + "/file").error().code, kNetwork);
    }

    void addresses_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("web");
        QTest::addColumn<bool>("loopback");
        QTest::newRow("https") << "https://example.com/a" << true << false;
        QTest::newRow("http") << "http://127.0.0.1:8/x" << true << true;
        QTest::newRow("localhost") << "http://localhost/" << true << true;
        QTest::newRow("ipv6") << "http://[::1]/" << true << true;
        QTest::newRow("file") << "file:///x" << false << false;
        QTest::newRow("ftp") << "ftp://example.com/" << false << false;
        QTest::newRow("no host") << "http:///x" << false << false;
    }
    void addresses() {
        QFETCH(QString, url);
        QFETCH(bool, web);
        QFETCH(bool, loopback);
        QCOMPARE(isWebAddress(url), web);
        QCOMPARE(isLoopback(url), loopback);
    }

    void proxySettings_data() {
        QTest::addColumn<QString>("enable");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("proxy");
        QTest::newRow("on") << "1"
                            << " proxy.lan :8080"
                            << "proxy.lan:8080";
        QTest::newRow("off") << "0"
                             << "proxy.lan:8080"
                             << "";
        QTest::newRow("no host") << "1"
                                 << ":8080"
                                 << "";
        QTest::newRow("no port") << "1"
                                 << "proxy.lan"
                                 << "proxy.lan";
    }
    void proxySettings() {
        QFETCH(QString, enable);
        QFETCH(QString, server);
        QFETCH(QString, proxy);
        const QString file = m_dir.filePath("registry.ini");
        QFile::remove(file);
        ini::IniFile registry(file, ini::Encoding::Utf8);
        const QString section = "Software/Microsoft/Windows/CurrentVersion/Internet Settings";
        QVERIFY(registry.writeString(section, "ProxyEnable", enable).ok());
        QVERIFY(registry.writeString(section, "ProxyServer", server).ok());
        QCOMPARE(readProxySettings(file), proxy);
        // Never for loopback: a proxy that does not exist does not stop a local request.
        Client c({.proxy = "192.0.2.1:9", .connectTimeoutMs = 2000});
        QVERIFY(c.get(m_base + "/file").ok());
    }

    void bodiesAndFiles() {
        Client c({.userAgent = "test agent"});
        auto r = c.get(m_base + "/file");
        QVERIFY2(r.ok(), qPrintable(r.errorText()));
        QCOMPARE(r->status, 200);
        QCOMPARE(r->body, served());
        QCOMPARE(r->etag, QString("\"v1\""));
        // Followed within the web; the final address is reported.
        r = c.get(m_base + "/to-file");
        QVERIFY(r.ok());
        QCOMPARE(r->finalUrl, m_base + "/file");
        QCOMPARE(r->body.size(), served().size());
        // Too large, not found, redirected off the web, not a web address at all.
        QCOMPARE(c.get(m_base + "/file", 1000).error().code, kTooLarge);
        QCOMPARE(c.get(m_base + "/missing").error().code, kStatus);
        QCOMPARE(c.get(m_base + "/to-local").error().code, kRefused);
        QCOMPARE(c.get("file:///etc/passwd").error().code, kRefused);

        const QString file = m_dir.filePath("whole.bin");
        QVERIFY(c.getToFile(m_base + "/file", file).ok());
        QCOMPARE(readBytes(file), served());
        QCOMPARE(c.getToFile(m_base + "/missing", file).error().code, kStatus);
        QVERIFY(!QFile::exists(file));
    }

    // Pieces appended range by range give the served file; the server sees exactly the asked
    // ranges. A range-ignoring answer, a range past the end and a changed validator leave the
    // piece as it was.
    void ranges() {
        Client c;
        const QString piece = m_dir.filePath("piece.tmp");
        for (const Range range : {Range{0, 33332}, Range{33333, 66665}, Range{66666, 99999}}) {
            auto r = c.getRange(m_base + "/file", range, piece, "\"v1\"");
            QVERIFY2(r.ok(), qPrintable(r.errorText()));
            QCOMPARE(r->status, 206);
        }
        QCOMPARE(readBytes(piece), served());
        const QByteArray log = readBytes(m_dir.filePath("requests.log"));
        QVERIFY(log.contains("/file bytes=0-33332\n/file bytes=33333-66665\n"
                             "/file bytes=66666-99999\n"));

        const QString other = m_dir.filePath("other.tmp");
        QVERIFY(c.getRange(m_base + "/file", {0, 9}, other).ok());
        QCOMPARE(c.getRange(m_base + "/norange", {10, 19}, other).error().code, kStatus);
        QCOMPARE(c.getRange(m_base + "/file", {100000, 100009}, other).error().code, kStatus);
        QCOMPARE(c.getRange(m_base + "/file", {10, 19}, other, "\"v2\"").error().code, kStatus);
        // A range that the server cuts short is not the asked one.
        QCOMPARE(c.getRange(m_base + "/file", {99990, 100009}, other).error().code, kStatus);
        QCOMPARE(readBytes(other), served().left(10));
    }

    void progressAndCancel() {
        std::atomic<bool> cancel{false};
        int64_t seen = 0;
        Client c({.progress = [&](int64_t now, int64_t) { seen = now; }, .cancel = &cancel});
        QVERIFY(c.get(m_base + "/file").ok());
        QCOMPARE(seen, int64_t(100000));
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            cancel = true;
        });
        auto r = c.get(m_base + "/slow");
        stopper.join();
        QCOMPARE(r.error().code, kCancelled);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<testsupport::LocalHttpServer> m_server;
    QString m_base;
};

QTEST_GUILESS_MAIN(TestHttp)
#include "test_http.moc"

#pragma once
// The tests' HTTP server (tests/platform/http/range_server.py) on 127.0.0.1: started on a free
// port, its requests logged one per line ("path range") into logFile, ended with the object.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// The bytes the server sends as /setup.exe: 100 000 bytes beginning with "MZ".
inline QByteArray servedSetupBytes() {
    QByteArray b(100000, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = char((i * 7 + 3) % 256);
    b[0] = 'M';
    b[1] = 'Z';
    return b;
}

// A test CA ("ca.pem") and a server certificate for 127.0.0.1 signed by it ("server.pem",
// "server.key") made in dir with the openssl command; false when that failed.
inline bool makeTestCertificates(const QString& dir) {
    const QDir d(dir);
    auto run = [](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("openssl"), args);
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    };
    QFile ext(d.filePath(QStringLiteral("ext.cnf")));
    if (!ext.open(QIODevice::WriteOnly) || ext.write("subjectAltName=IP:127.0.0.1\n") < 0)
        return false;
    ext.close();
    const QString ca = d.filePath(QStringLiteral("ca.pem"));
    const QString caKey = d.filePath(QStringLiteral("ca.key"));
    const QString csr = d.filePath(QStringLiteral("server.csr"));
    return run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                "/CN=Test CA", "-keyout", caKey, "-out", ca}) &&
           run({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
                d.filePath(QStringLiteral("server.key")), "-out", csr}) &&
           run({"x509", "-req", "-in", csr, "-CA", ca, "-CAkey", caKey, "-CAcreateserial", "-days",
                "2", "-extfile", ext.fileName(), "-out", d.filePath(QStringLiteral("server.pem"))});
}

class LocalHttpServer {
public:
    // extra: certificate and key for https, then the address /to-plain redirects to.
    LocalHttpServer(const QString& logFile, const QStringList& extra = {},
                    const QString& scheme = QStringLiteral("http")) {
        m_process.setProgram(QStringLiteral("python3"));
        m_process.setArguments(
            QStringList{QStringLiteral(SUITE_SOURCE_DIR "/tests/platform/http/range_server.py"),
                        logFile} +
            extra);
        m_process.start();
        if (!m_process.waitForStarted(10000) || !m_process.waitForReadyRead(10000))
            return;
        const int port = m_process.readLine().trimmed().toInt();
        if (port > 0)
            m_base = QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(port);
    }
    ~LocalHttpServer() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    // "http://127.0.0.1:port"; empty when the server did not come up.
    const QString& base() const { return m_base; }

private:
    QProcess m_process;
    QString m_base;
};

} // namespace testsupport

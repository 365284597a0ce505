// The update download against a local range-capable server: three pieces with the asked
// ranges merged into the served installer (mode 0644, size-checked only over http), resuming
// cut pieces from their first byte + file size − 1, a complete earlier download kept only with
// its manifest, and the refusals: no "MZ", a server that ignores ranges, a validator that
// changed, a size above the free space, a digest that does not match.

#include "converter/queue/update_download.h"
#include "local_http_server.h"
#include "update_refusal_rows.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using namespace queue;

namespace {

QByteArray setupBytes() {
    return testsupport::servedSetupBytes();
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TestUpdateDownload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_log = m_dir->filePath("requests.log");
        m_server = std::make_unique<testsupport::LocalHttpServer>(m_log);
        QVERIFY(!m_server->base().isEmpty());
        m_folder = m_dir->filePath("update/");
    }
    void cleanup() {
        m_server.reset();
        m_dir.reset();
    }

    void threePiecesMergedAndKept() {
        UpdateDownloader d(m_folder, {});
        const UpdateReply reply{20180101, m_server->base() + "/setup.exe", 100000, 3, false, {}};
        int64_t last = 0;
        const UpdateOutcome o = d.run(reply, nullptr, [&](int64_t b) { last = std::max(last, b); });
        QVERIFY2(o.done, qPrintable(o.error));
        QVERIFY(!o.digestChecked);
        QCOMPARE(readBytes(o.file), setupBytes());
        QCOMPARE(last, int64_t(100000));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(o.file).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), 0644);
        const QByteArray log = readBytes(m_log);
        for (const char* range : {"bytes=0-33332", "bytes=33333-66665", "bytes=66666-99999"})
            QVERIFY2(log.contains(range), log.constData());
        QCOMPARE(QDir(m_folder).entryList({"*.tmp"}, QDir::Files).size(), 0);

        // Taken as it is the next time: the manifest marks it complete.
        writeBytes(m_log, {});
        const UpdateOutcome again = d.run(reply);
        QVERIFY(again.done && again.reused);
        QVERIFY(readBytes(m_log).isEmpty());
    }

    // Pieces cut short are asked for again from their first byte + file size − 1.
    void resumeFromCutPieces() {
        UpdateDownloader d(m_folder, {});
        const UpdateReply reply{20180101, m_server->base() + "/setup.exe", 100000, 3, false, {}};
        QDir().mkpath(m_folder);
        const QByteArray all = setupBytes();
        writeBytes(updatePieceFileName(m_folder, 100000, 1), all.left(33333));
        writeBytes(updatePieceFileName(m_folder, 100000, 2), all.mid(33333, 1000));
        writeBytes(d.manifestPath(),
                   UpdateManifest{reply.url, 100000, 3, "\"v1\"", false}.toText().toUtf8());
        const UpdateOutcome o = d.run(reply);
        QVERIFY2(o.done, qPrintable(o.error));
        QVERIFY(o.resumed);
        QCOMPARE(readBytes(o.file), all);
        const QByteArray log = readBytes(m_log);
        QVERIFY2(!log.contains("bytes=0-"), log.constData());
        QVERIFY2(log.contains("bytes=34332-66665"), log.constData());
        QVERIFY2(log.contains("bytes=66666-99999"), log.constData());
    }

    // An installer of the announced size without a complete manifest is fetched again.
    void existingFileWithoutManifestIsFetched() {
        UpdateDownloader d(m_folder, {});
        QDir().mkpath(m_folder);
        writeBytes(d.installerPath(), QByteArray(100000, 'x'));
        const UpdateReply reply{20180101, m_server->base() + "/setup.exe", 100000, 5, false, {}};
        const UpdateOutcome o = d.run(reply);
        QVERIFY(o.done && !o.reused);
        QCOMPARE(readBytes(o.file), setupBytes());
        QCOMPARE(readBytes(m_log).count("/setup.exe"), 5);
    }

    void refusals_data() { testsupport::addUpdateRefusalRows(); }
    void refusals() {
        QFETCH(QString, path);
        QFETCH(qint64, size);
        QFETCH(QString, validator);
        QFETCH(bool, piecesKept);
        UpdateDownloader d(m_folder, {});
        const UpdateReply reply{20180101, m_server->base() + path, size, 3, false, {}};
        if (!validator.isEmpty()) {
            QDir().mkpath(m_folder);
            writeBytes(updatePieceFileName(m_folder, size, 1), setupBytes().left(10));
            writeBytes(d.manifestPath(),
                       UpdateManifest{reply.url, size, 3, validator, false}.toText().toUtf8());
        }
        const UpdateOutcome o = d.run(reply);
        QVERIFY(!o.done);
        QVERIFY(!o.error.isEmpty());
        QVERIFY(!QFile::exists(d.installerPath()));
        QCOMPARE(!QDir(m_folder).entryList({"*.tmp"}, QDir::Files).isEmpty(), piecesKept);
        if (size > 100000)
            QVERIFY(readBytes(m_log).isEmpty()); // refused before any piece
    }

    // Over https a digest the reply names is checked: a match is reported, a mismatch (one
    // flipped byte) deletes the file. A digest over plain http proves nothing and is not used.
    void digests() {
        QVERIFY(testsupport::makeTestCertificates(m_dir->path()));
        testsupport::LocalHttpServer tls(
            m_dir->filePath("tls.log"),
            {m_dir->filePath("server.pem"), m_dir->filePath("server.key")}, "https");
        QVERIFY(!tls.base().isEmpty());
        QByteArray flipped = setupBytes();
        flipped[500] = char(flipped[500] ^ 1);
        const QString good =
            QCryptographicHash::hash(setupBytes(), QCryptographicHash::Sha256).toHex();
        const QString bad = QCryptographicHash::hash(flipped, QCryptographicHash::Sha256).toHex();
        UpdateDownloader d(m_folder, {.caFile = m_dir->filePath("ca.pem")});
        UpdateOutcome o = d.run({20180101, tls.base() + "/setup.exe", 100000, 3, false, good});
        QVERIFY2(o.done, qPrintable(o.error));
        QVERIFY(o.digestChecked);
        QFile::remove(d.manifestPath());
        o = d.run({20180101, tls.base() + "/setup.exe", 100000, 3, false, bad});
        QVERIFY(!o.done);
        QVERIFY(!QFile::exists(d.installerPath()));
        o = d.run({20180101, m_server->base() + "/setup.exe", 100000, 3, false, bad});
        QVERIFY(o.done);
        QVERIFY(!o.digestChecked);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<testsupport::LocalHttpServer> m_server;
    QString m_log, m_folder;
};

QTEST_GUILESS_MAIN(TestUpdateDownload)
#include "test_update_download.moc"

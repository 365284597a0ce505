// Transvia started by the launcher's home window: the converter covers the home window, the
// home window hides at the converter's first activation and, when the converter closes, comes
// back where the converter's window was. The home window runs in this process; Transvia is
// the real program of the assembled program folder.

#include "launcher/home_window.h"
#include "launcher/launcher_entry.h"
#include "platform/ipc/message_server.h"
#include "platform/ipc/messages.h"
#include "platform/ipc/single_instance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The process id of our child running the named program, 0 when there is none.
qint64 childNamed(const QByteArray& name) {
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (line.mid(open + 1, close - open - 1) == name && rest.size() > 1 &&
            rest[1].toLongLong() == qint64(::getpid()))
            return pid;
    }
    return 0;
}

} // namespace

class TestTransviaWithLauncher : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_runtime;
    QTemporaryDir m_data;

private Q_SLOTS:
    void initTestCase() {
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        qputenv("SUITE_DATA_DIR", m_data.path().toUtf8());
        qputenv("HOME", m_data.path().toUtf8());
        QVERIFY(QFile::exists(SUITE_DIST_DIR "/transvia"));
    }

    void coversHidesAndComesBack() {
        ipc::SingleInstance lock(QString::fromLatin1(ipc::kPortelloWindowClass));
        QVERIFY(lock.tryAcquire().valueOr(false));
        launcher::HomeWindow home(SUITE_DIST_DIR "/", m_data.filePath("Options.bvs"));
        ipc::MessageServer server;
        server.setHandler([&home](const ipc::Message& m, const ipc::Peer& peer) -> qint64 {
            return launcher::answerMessage(home, m, peer.pid);
        });
        QVERIFY(server.listen(lock).ok());
        const QPoint spot(150, 90);
        home.move(spot);
        home.show();
        QVERIFY(QTest::qWaitForWindowExposed(&home));

        QVERIFY(home.startSuiteProgram("transvia"));
        QTRY_VERIFY_WITH_TIMEOUT(!home.isVisible(), 20000);
        const qint64 converter = childNamed("transvia");
        QVERIFY(converter > 0);

        ::kill(pid_t(converter), SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(home.isVisible(), 20000);
        // The converter sat on the home window's corner, so the home window is back on it.
        QCOMPARE(home.frameGeometry().topLeft(), spot);
        QTRY_COMPARE_WITH_TIMEOUT(childNamed("transvia"), qint64(0), 10000);
    }
};

QTEST_MAIN(TestTransviaWithLauncher)
#include "test_transvia_with_launcher.moc"

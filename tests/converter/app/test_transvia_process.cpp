// Transvia as a real process: the launcher hand-shake (placement, hide, where to reappear), a
// second start that brings the first to the front, and a reload start that waits for the old
// instance. The test stands in for the launcher with a message endpoint of its own. Every run
// gets private runtime and data folders, so it meets no other instance.

#include "platform/ipc/message_server.h"
#include "platform/ipc/messages.h"
#include "platform/ipc/single_instance.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

const QString kProgram = QStringLiteral(SUITE_DIST_DIR "/transvia");

} // namespace

class TestTransviaProcess : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_runtime;
    QTemporaryDir m_data;
    std::vector<ipc::Message> m_received;

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        env.insert("SUITE_DATA_DIR", m_data.path());
        env.insert("HOME", m_data.path()); // default output folders go under Documents
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }
    void start(QProcess& p, const QStringList& args) {
        p.setProcessEnvironment(environment());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(kProgram, args);
        QVERIFY(p.waitForStarted());
    }
    const ipc::Message* received(quint32 number) const {
        for (const ipc::Message& m : m_received)
            if (m.number == number)
                return &m;
        return nullptr;
    }
    // Waits for the process to end while the event loop (and the stand-in launcher) runs.
    static bool finishes(QProcess& p, int ms) {
        QElapsedTimer clock;
        clock.start();
        while (p.state() != QProcess::NotRunning && clock.elapsed() < ms)
            QTest::qWait(50);
        return p.state() == QProcess::NotRunning;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(QFile::exists(kProgram));
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    }

    void launcherHandshakeAndSecondStart() {
        ipc::SingleInstance lock(QStringLiteral("TransviaTestLauncher"));
        QVERIFY(lock.tryAcquire().valueOr(false));
        ipc::MessageServer launcher;
        const QRect home(120, 80, 786, 480);
        launcher.setHandler([&](const ipc::Message& m, const ipc::Peer&) -> qint64 {
            m_received.push_back(m);
            return m.number == ipc::kMsgWindowRectQuery ? ipc::packRect(home) : 1;
        });
        QVERIFY(launcher.listen(lock).ok());

        QProcess first;
        start(first, {QString::number(ipc::MessageServer::id()), "/ADE"});
        QTRY_VERIFY_WITH_TIMEOUT(received(ipc::kMsgLauncherHide) != nullptr, 20000);
        QVERIFY(received(ipc::kMsgWindowRectQuery) != nullptr);

        // A second start reaches the first and ends at once; the first keeps running.
        QProcess second;
        start(second, {});
        QVERIFY(finishes(second, 10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        // Closing tells the launcher to reappear where the converter was: on its own spot.
        first.terminate();
        QVERIFY(finishes(first, 15000));
        QCOMPARE(first.exitCode(), 0);
        const ipc::Message* moved = received(ipc::kMsgLauncherMove);
        QVERIFY(moved != nullptr);
        QCOMPARE(moved->wParam, qint64(home.left()));
        QCOMPARE(moved->lParam, qint64(home.top()));
        QVERIFY(QFile::exists(m_data.filePath("Converter.Log")));
        QVERIFY(QFile::exists(m_data.filePath("Options.bvs")));
    }

    void reloadWaitsForTheOldInstance() {
        QProcess old;
        start(old, {});
        QTRY_VERIFY_WITH_TIMEOUT(ipc::SingleInstance::isHeldByOther("Brenvik_Kard_Class"), 20000);
        QProcess reload;
        start(reload, {"0", "/ReLoad"});
        QTest::qWait(1500);
        QCOMPARE(reload.state(), QProcess::Running); // waiting, not handed over
        old.terminate();
        QVERIFY(finishes(old, 15000));
        // The new instance takes over and runs on its own.
        QTRY_VERIFY_WITH_TIMEOUT(ipc::SingleInstance::isHeldByOther("Brenvik_Kard_Class"), 20000);
        QCOMPARE(reload.state(), QProcess::Running);
        reload.terminate();
        QVERIFY(finishes(reload, 15000));
        QCOMPARE(reload.exitCode(), 0);
    }
};

QTEST_MAIN(TestTransviaProcess)
#include "test_transvia_process.moc"

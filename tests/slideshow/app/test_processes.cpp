// Fotavia as real processes under the offscreen platform: placement over a launcher that this
// test plays, the hide and move messages, and a second start handing its document to the
// first.

#include "platform/ipc/message_server.h"
#include "platform/ipc/messages.h"
#include "platform/ipc/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// SUITE_DIST_DIR must be a string literal supplied by the build, since it is joined to "/fotavia"
// at compile time.
QString fotaviaProgram() {
    return QStringLiteral(SUITE_DIST_DIR "/fotavia");
}

} // namespace

// Qt Test calls initTestCase() first, then the other slots in the order declared. If it fails,
// they are not run.
class ProcessesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void placedOverLauncherAndReportsBack();
    void secondStartHandsOverDocument();

private:
    QProcessEnvironment childEnvironment() const;
    // Both folders last as long as the test object, so the two tests share them, and they are
    // removed with it.
    QTemporaryDir m_runtime;
    QTemporaryDir m_data;
};

void ProcessesTest::initTestCase() {
    QVERIFY(QFile::exists(fotaviaProgram()));
    QVERIFY(m_runtime.isValid() && m_data.isValid());
    // Owner-only access, as is expected of an XDG runtime folder.
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // This process and its children meet in one private runtime folder.
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
}

// Starts from the inherited environment, then points the runtime, data and home folders at
// temporary ones, so a child does not pick up the user's own. Without the session bus address a
// child is not led to the desktop's bus either.
QProcessEnvironment ProcessesTest::childEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", m_runtime.path());
    env.insert("SUITE_DATA_DIR", m_data.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", m_data.path());
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    return env;
}

void ProcessesTest::placedOverLauncherAndReportsBack() {
    // The process id keeps the name distinct between test runs going on at once.
    ipc::SingleInstance launcherInstance("Test_Launcher_" +
                                         QString::number(QCoreApplication::applicationPid()));
    // An error and an instance already held elsewhere both end up as false and stop the test here.
    QVERIFY(launcherInstance.tryAcquire().valueOr(false));
    ipc::MessageServer launcher;
    QList<ipc::Message> received;
    // The rectangle query is answered but not recorded, so received holds only the other messages
    // and its size can be checked exactly.
    launcher.setHandler([&](const ipc::Message& m, const ipc::Peer&) -> qint64 {
        if (m.number == ipc::kMsgWindowRectQuery)
            return ipc::packRect(QRect(100, 100, 800, 600));
        received << m;
        return 1;
    });
    QVERIFY(launcher.listen(launcherInstance).ok());

    QProcess fotavia;
    fotavia.setProcessEnvironment(childEnvironment());
    // The launcher's endpoint id is the only argument; the second test passes a document path in
    // the same position.
    fotavia.start(fotaviaProgram(), {QString::number(ipc::MessageServer::id())});
    QVERIFY(fotavia.waitForStarted());
    QByteArray err;
    // Each read drains the pipe, so the output is gathered in err; a line split across two reads
    // is still found.
    QTRY_VERIFY_WITH_TIMEOUT((err += fotavia.readAllStandardError()).contains("main window at"),
                             10000);
    // The launcher covers 100,100 to 900,700. The window starts 28 right and 11 down from its
    // corner, and ends at 871,689, inside it.
    QVERIFY2(err.contains("main window at 128,111 size 743x578"), err.constData());
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 10000);
    QCOMPARE(received[0], (ipc::Message{ipc::kMsgLauncherHide, 1, 1, {}}));

    ::kill(pid_t(fotavia.processId()), SIGTERM);
    // Waiting this way keeps the event loop of this process running while the child shuts down.
    QTRY_VERIFY_WITH_TIMEOUT(fotavia.state() == QProcess::NotRunning, 10000);
    // An unhandled SIGTERM would be reported as CrashExit, so this also proves that the child
    // catches the signal and leaves in order.
    QCOMPARE(fotavia.exitStatus(), QProcess::NormalExit);
    QCOMPARE(fotavia.exitCode(), 0);
    // Checked without waiting: the move message must have arrived by the time the exit is seen.
    QCOMPARE(received.size(), 2);
    // The position sent is the launcher's corner, 100,100, not the window's own 128,111.
    QCOMPARE(received[1], (ipc::Message{ipc::kMsgLauncherMove, 100, 100, {}}));
}

void ProcessesTest::secondStartHandsOverDocument() {
    QTemporaryDir docs;
    // Spaces and Japanese characters in both folder and file name check that the path survives the
    // handover unchanged.
    const QString document = docs.path() + "/夏の 思い出/旅行 アルバム.padx";
    QVERIFY(QDir().mkpath(QFileInfo(document).path()));
    QFile f(document);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QString missing = docs.path() + "/ない ファイル.padx";

    QProcess first;
    first.setProcessEnvironment(childEnvironment());
    first.start(fotaviaProgram(), {});
    QVERIFY(first.waitForStarted());
    QByteArray firstErr;
    QTRY_VERIFY_WITH_TIMEOUT((firstErr += first.readAllStandardError()).contains("main window at"),
                             10000);
    // No launcher: the window lands at (0, 0).
    QVERIFY2(firstErr.contains("main window at 0,0 "), firstErr.constData());

    const auto secondStart = [&](const QString& argument) {
        QProcess second;
        second.setProcessEnvironment(childEnvironment());
        // Relative arguments are resolved against this folder, which differs from the first
        // instance's.
        second.setWorkingDirectory(docs.path());
        second.start(fotaviaProgram(), {argument});
        const bool done = second.waitForFinished(10000);
        const QByteArray err = second.readAllStandardError();
        return std::tuple{done, second.exitCode(), err};
    };
    // The first instance's endpoint opens right after its window: retry until it answers.
    const auto missingHandedOver = [&] {
        // A start that shows its own window has not handed over, so it counts as a failed try.
        auto [done, code, err] = secondStart(missing);
        return done && code == 0 && !err.contains("main window");
    };
    QTRY_VERIFY_WITH_TIMEOUT(missingHandedOver(), 10000);
    // A relative path is sent as an absolute one.
    auto [done, code, err] = secondStart(QDir(docs.path()).relativeFilePath(document));
    QVERIFY(done);
    QCOMPARE(code, 0);
    QVERIFY2(!err.contains("main window"), err.constData());
    QTRY_VERIFY_WITH_TIMEOUT((firstErr += first.readAllStandardError())
                                 .contains("document from a second instance: " + document.toUtf8()),
                             10000);
    // No wait is needed: this path was handed over before the other one, and firstErr keeps all
    // earlier output.
    QVERIFY(firstErr.contains("document from a second instance: " + missing.toUtf8()));
    // The program cannot read documents yet: nothing was opened, and nothing says so.
    QVERIFY2(!firstErr.contains("opened document"), firstErr.constData());

    ::kill(pid_t(first.processId()), SIGTERM);
    QVERIFY(first.waitForFinished(10000));
    QCOMPARE(first.exitCode(), 0);
}

// The test itself needs no GUI application, only an event loop; the windows belong to the
// children.
QTEST_GUILESS_MAIN(ProcessesTest)
#include "test_processes.moc"

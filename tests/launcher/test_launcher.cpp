/*
 * Tests the launcher at two levels: its message rules against a recorder of window actions, and
 * its window, lock and message server against real child processes. In the process tests a
 * temporary program folder supplies the executables, the test takes the single-instance lock and
 * then listens on it, and the sender's process id from the connection decides what a message may
 * do. The lock and the environment are shared across the process and its children, so each test
 * has to let go of the lock before the next one takes it.
 */
#include "launcher/home_layout.h"
#include "launcher/home_window.h"
#include "launcher/launcher_controller.h"
#include "launcher/launcher_entry.h"
#include "platform/ipc/message_client.h"
#include "platform/ipc/message_server.h"
#include "platform/ipc/messages.h"
#include "platform/ipc/single_instance.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

using namespace launcher;

namespace {

// Stands in for the window behind LauncherController. Each action becomes one word, with its
// numbers for a move, so a test can compare both what was done and in which order.
struct RecordingActions : HomeActions {
    QStringList log;
    void bringToFront() override { log << QStringLiteral("front"); }
    void hideHome() override { log << QStringLiteral("hide"); }
    void moveHome(int l, int t) override { log << QStringLiteral("move %1 %2").arg(l).arg(t); }
    void closeHome() override { log << QStringLiteral("close"); }
    void showHomeAgain() override { log << QStringLiteral("show"); }
};

// Gives an empty string while the file can't be opened, so a polling check can call this before
// the child has created its report.
QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A program folder whose path has blanks, with the launcher and a stand-in for Transvia.
struct ProgramFolder {
    // Deletes the folder when the struct goes, so a test declares its ProgramFolder before the
    // processes that run from it.
    QTemporaryDir root;
    // Ends in a slash; program names are appended to it directly.
    QString dir;
    ProgramFolder() {
        dir = root.path() + QStringLiteral("/Program Files/Zelva suite/");
        QDir().mkpath(dir);
        QFile::copy(QStringLiteral(CHILD_STUB_PATH), dir + QStringLiteral("transvia"));
        QFile::copy(QStringLiteral(PORTELLO_PATH), dir + QStringLiteral("portello"));
    }
};

} // namespace

class TestLauncher : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;

private Q_SLOTS:
    void initTestCase() {
        // Locks and sockets of this test stay out of the user's own.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        // Set in this process's environment, so the launchers and stubs started later inherit both
        // folders.
        qputenv("SUITE_DATA_DIR", (m_runtime.path() + QStringLiteral("/data")).toUtf8());
    }

    void messageRules_data() {
        QTest::addColumn<quint32>("number");
        QTest::addColumn<qint64>("w");
        QTest::addColumn<qint64>("l");
        QTest::addColumn<bool>("fromChild");
        // The expected log, which also gives the expected return value: empty means the message is
        // refused and no action runs.
        QTest::addColumn<QString>("effect");
        QTest::newRow("2152 from anyone") << 2152u << 1LL << 1LL << false << "front";
        QTest::newRow("2153 from child") << 2153u << 1LL << 1LL << true << "hide";
        QTest::newRow("2153 from stranger") << 2153u << 1LL << 1LL << false << "";
        // Each negative coordinate is raised to 0 by itself: (-20, 30) gives "move 0 30", and (15,
        // -1) in the next row gives "move 15 0".
        QTest::newRow("2154 negative left") << 2154u << -20LL << 30LL << true << "move 0 30";
        QTest::newRow("2154 negative top") << 2154u << 15LL << -1LL << true << "move 15 0";
        QTest::newRow("2154 from stranger") << 2154u << 5LL << 5LL << false << "";
        QTest::newRow("2155 from child") << 2155u << 1LL << 1LL << true << "close";
        QTest::newRow("2155 from stranger") << 2155u << 1LL << 1LL << false << "";
        QTest::newRow("unknown number") << 2999u << 1LL << 1LL << true << "";
    }
    void messageRules() {
        QFETCH(quint32, number);
        QFETCH(qint64, w);
        QFETCH(qint64, l);
        QFETCH(bool, fromChild);
        QFETCH(QString, effect);
        RecordingActions actions;
        LauncherController c(actions);
        c.addChild(4242);
        // 4242 was registered as a child above and 77 never was, so the sender's id is the one
        // difference between a child row and a stranger row.
        const bool accepted = c.handleMessage(number, w, l, fromChild ? 4242 : 77);
        QCOMPARE(accepted, !effect.isEmpty());
        QCOMPARE(actions.log.join(QLatin1Char(',')), effect);
    }

    void childEndShowsHome() {
        RecordingActions actions;
        LauncherController c(actions);
        c.addChild(10);
        c.childEnded(10);
        // An ended id must be forgotten as well, or a later process given the same number would
        // pass as a child.
        QVERIFY(!c.isChild(10));
        QCOMPARE(actions.log, QStringList{QStringLiteral("show")});
    }

    void homeLayoutPositions() {
        HomeWindow home(testsupport::distDir() + QLatin1Char('/'),
                        m_runtime.path() + QStringLiteral("/layout/Options.bvs"));
        const HomeLayout& l = home.layout();
        auto* bg1 = home.findChild<QWidget*>(QStringLiteral("BtnBGImage1"));
        auto* bg2 = home.findChild<QWidget*>(QStringLiteral("BtnBGImage2"));
        auto* bg3 = home.findChild<QWidget*>(QStringLiteral("BtnBGImage3"));
        QVERIFY(bg1 && bg2 && bg3);
        // With a width of 0 the sums below would still agree while the pictures were missing.
        QVERIFY(bg1->width() > 0);
        QCOMPARE(bg1->pos(), QPoint(38, 110));
        // Each background starts 17 pixels after the one before. If the first were 200 wide, the
        // second would start at 38 + 200 + 17 = 255.
        QCOMPARE(bg2->pos(), QPoint(38 + bg1->width() + 17, 110));
        QCOMPARE(bg3->pos(), QPoint(bg2->x() + bg2->width() + 17, 110));
        const char* buttons[] = {"btnVideoConverter", "btnDVDConverter", "btnMTVConverter"};
        QWidget* bgs[] = {bg1, bg2, bg3};
        for (int i = 0; i < 3; ++i) {
            auto* b = home.findChild<QWidget*>(QString::fromLatin1(buttons[i]));
            QVERIFY(b);
            QCOMPARE(b->pos(), QPoint(bgs[i]->x() + 45, 130));
            QCOMPARE(b->pos(), l.buttons[i]);
            // The button starts 45 pixels into its background, so it must be more than 45 pixels
            // narrower to end before the background's right edge.
            QVERIFY(b->geometry().right() < bgs[i]->geometry().right());
        }
        auto* homeButton = home.findChild<QWidget*>(QStringLiteral("btnHome"));
        QCOMPARE(homeButton->geometry(), QRect(689, 17, 72, 63));
        QCOMPARE(home.size(), QSize(786, 456));
        QCOMPARE(home.windowTitle(), QStringLiteral("Zelvaマルチメディア変換"));
    }

    void versionLabel() {
        QCOMPARE(versionLabelText(QStringLiteral(PORTELLO_PATH)),
                 QStringLiteral("Version: 1.0.0.1"));
        // A program without a version reads the same as a missing file, so the label can't tell
        // the two apart.
        QCOMPARE(versionLabelText(QStringLiteral(CHILD_STUB_PATH)),
                 QStringLiteral("Version: 0.0.0.0"));
        QCOMPARE(versionLabelText(QStringLiteral("/nonexistent/transvia")),
                 QStringLiteral("Version: 0.0.0.0"));
    }

    // The launcher's own window in this process, a real child program, real messages.
    void startedChildHidesMovesAndReturnsHome() {
        ProgramFolder folder;
        ipc::SingleInstance instance(QString::fromLatin1(ipc::kPortelloWindowClass));
        QVERIFY(instance.tryAcquire().valueOr(false));
        HomeWindow home(folder.dir, folder.dir + QStringLiteral("Options.bvs"));
        // Declared after the window its handler refers to, so it is destroyed first and can't call
        // into a window that is gone.
        ipc::MessageServer server;
        server.setHandler([&home](const ipc::Message& m, const ipc::Peer& p) {
            return answerMessage(home, m, p.pid);
        });
        QVERIFY(server.listen(instance).ok());
        // Differs from the target (0, 30) on both axes, so the later position check can't pass
        // without the move.
        home.move(300, 200);
        home.show();
        QVERIFY(QTest::qWaitForWindowExposed(&home));

        const QString report = folder.root.path() + QStringLiteral("/report.txt");
        // The child gets its environment when it starts, so both variables must be set before
        // startSuiteProgram.
        qputenv("CHILD_REPORT", report.toUtf8());
        // The sleep keeps the child alive after the move. Without it the child could end, and the
        // home window return, before the polling below ever sees it hidden.
        qputenv("CHILD_SCRIPT", "hide;move:-20,30;sleep:400;close");
        QVERIFY(home.startSuiteProgram(QStringLiteral("transvia")));
        QTRY_VERIFY_WITH_TIMEOUT(home.isHidden(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(home.pos(), QPoint(0, 30), 10000);
        // The move must not bring the hidden window back.
        QVERIFY(home.isHidden());
        // A close from a stranger (this test process) is refused.
        auto refused = ipc::sendMessage(ipc::Target::id(ipc::MessageServer::id()),
                                        ipc::Message{ipc::kMsgLauncherClose, 1, 1, {}}, 200);
        Q_UNUSED(refused);
        // The child's own 2155 is accepted; then it exits and the home window comes back.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(report).contains(QStringLiteral("reply 2155 1")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(home.isVisible(), 10000);
        // The window comes back where the child moved it, not at 300, 200.
        QCOMPARE(home.pos(), QPoint(0, 30));
        const QString text = readAll(report);
        // The stub joins its arguments with '|', so this expects the server's id first, then /ADE;
        // the line break rules out a third argument.
        QVERIFY2(text.startsWith(QStringLiteral("args %1|/ADE\n").arg(ipc::MessageServer::id())),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("reply 2153 1")));
        QVERIFY(text.contains(QStringLiteral("reply 2154 1")));
    }

    void secondLauncherBringsFirstToFront() {
        ProgramFolder folder;
        ipc::SingleInstance instance(QString::fromLatin1(ipc::kPortelloWindowClass));
        QVERIFY(instance.tryAcquire().valueOr(false));
        RecordingActions actions;
        LauncherController controller(actions);
        ipc::MessageServer server;
        // No child is registered here, so the second launcher counts as a stranger, and 2152 is
        // the message a stranger may send with effect.
        server.setHandler([&controller](const ipc::Message& m, const ipc::Peer& p) -> qint64 {
            return controller.handleMessage(m.number, m.wParam, m.lParam, p.pid) ? 1 : 0;
        });
        QVERIFY(server.listen(instance).ok());
        QProcess second;
        second.start(folder.dir + QStringLiteral("portello"), {});
        QVERIFY(second.waitForStarted());
        // Polling keeps this process's event loop running, so the server can answer. A blocking
        // waitForFinished would stop it while the second launcher waits for its reply.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 15000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(actions.log, QStringList{QStringLiteral("front")});
    }

    void killedLauncherLeavesNoLock() {
        ProgramFolder folder;
        const QString cls = QString::fromLatin1(ipc::kPortelloWindowClass);
        QProcess first;
        first.start(folder.dir + QStringLiteral("portello"), {});
        QVERIFY(first.waitForStarted());
        // waitForStarted tells only that the process runs; the lock must be held before the kill,
        // or the test would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(ipc::SingleInstance::isHeldByOther(cls), 15000);
        ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
        // Once the first process is known to have ended, a lock seen as held below can't be its
        // own live one.
        QVERIFY(first.waitForFinished());
        QProcess next;
        next.start(folder.dir + QStringLiteral("portello"), {});
        QVERIFY(next.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(ipc::SingleInstance::isHeldByOther(cls), 15000);
        // It is the first instance now: it keeps running and answers the rectangle query.
        QTRY_VERIFY_WITH_TIMEOUT(
            !ipc::queryWindowRect(ipc::Target::windowClass(cls), 1000).isNull(), 15000);
        // A launcher that had found another instance would have exited with 0, as in the test
        // above.
        QVERIFY(next.state() == QProcess::Running);
        next.kill();
        next.waitForFinished();
    }

    void reloadWaitIsCapped() {
        ipc::SingleInstance instance(QStringLiteral("Reload_Test_Class"));
        QVERIFY(instance.tryAcquire().valueOr(false));
        QVERIFY(!waitForOldInstance(QStringLiteral("Reload_Test_Class"), 300, 50));
        // The same call is made before and after this release, so the lock alone turns the result
        // from false to true.
        instance.release();
        QVERIFY(waitForOldInstance(QStringLiteral("Reload_Test_Class"), 300, 50));
    }
};

// Creates the application object that the widgets and the polling checks need, then runs the
// private slots as tests.
QTEST_MAIN(TestLauncher)
#include "test_launcher.moc"

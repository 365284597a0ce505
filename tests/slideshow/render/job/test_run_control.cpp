// The run's rules without a window: time texts, the elapsed clock, the gauge, pause and stop
// with the question, the low-disk pause, and the after-done actions.

#include "platform/sys/power_actions.h"
#include "slideshow/render/job/after_done.h"
#include "slideshow/render/job/progress_clock.h"
#include "slideshow/render/job/render_run.h"

#include <QTest>

using namespace job;

namespace {

// Stands in for the encoder side of a run. The three commands are logged in call order, so a test
// can compare the exact sequence; isPaused() is a query and leaves no entry. pause() and resume()
// also change the flag, so the code under test gets a truthful answer in between.
class FakeControl : public RunControl {
public:
    void pause() override {
        paused = true;
        calls << "pause";
    }
    void resume() override {
        paused = false;
        calls << "resume";
    }
    bool isPaused() const override { return paused; }
    void stop() override { calls << "stop"; }
    bool paused = false;
    QStringList calls;
};

} // namespace

class TestRunControl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timeTexts_data();
    void timeTexts();
    void pauseOfAMinuteCountsOneSecond();
    void gaugeCapsAtHundred();
    void stopQuestion_data();
    void stopQuestion();
    void lowDiskResumesOnlyWhatItPaused_data();
    void lowDiskResumesOnlyWhatItPaused();
    void afterDone_data();
    void afterDone();
    void refusedPowerActionIsShown();
};

// Remaining time is elapsed * (total - done) / done. With 25 of 100 done after 30 s that is 30 *
// 75 / 25 = 90 s, shown as 01:30.
void TestRunControl::timeTexts_data() {
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<QString>("expected");
    // With nothing done there is no rate to extrapolate from, and even the 5 elapsed seconds show
    // as 00:00.
    QTest::newRow("nothing done") << qint64(100) << qint64(0) << qint64(5) << "00:00 / 00:00";
    QTest::newRow("a quarter") << qint64(100) << qint64(25) << qint64(30) << "00:30 / 01:30";
    // 3725 s is 1 h 2 min 5 s, which brings in an hours field without a leading zero. Half is
    // done, so the remaining time equals the elapsed time.
    QTest::newRow("over an hour") << qint64(2) << qint64(1) << qint64(3725) << "1:02:05 / 1:02:05";
    // The formula would give a negative remainder here, 61 * (10 - 20) / 20; the text stops at
    // 00:00.
    QTest::newRow("total passed") << qint64(10) << qint64(20) << qint64(61) << "01:01 / 00:00";
    // Zero elapsed time turns both halves into dashes, although the work itself is complete.
    QTest::newRow("done at once") << qint64(10) << qint64(10) << qint64(0) << "--:-- / --:--";
}

void TestRunControl::timeTexts() {
    QFETCH(qint64, total);
    QFETCH(qint64, done);
    QFETCH(qint64, elapsed);
    QFETCH(QString, expected);
    QCOMPARE(progressTimeText(total, done, elapsed), expected);
}

// The first call only sets the starting point. The gaps after it are 1000, 60000 and 1000 ms; the
// long one counts as 1000, which makes 3000, where a plain difference of the end points would give
// 62000.
void TestRunControl::pauseOfAMinuteCountsOneSecond() {
    ElapsedClock clock;
    clock.onProgress(10000);
    clock.onProgress(11000);
    clock.onProgress(71000); // a minute's pause
    clock.onProgress(72000);
    QCOMPARE(clock.elapsedMs(), int64_t(3000));
}

// 9500000 of 9000000 would be over 105 percent, so both the value and the text must be capped.
// 65000 ms reads 01:05, and 3 * 1048576 bytes read 3.00 MB.
void TestRunControl::gaugeCapsAtHundred() {
    const GaugeState g =
        gaugeState(defaultConvertingFormat(), 9000000, 9500000, 65000, 3 * 1048576);
    QCOMPARE(g.value, 100);
    QCOMPARE(g.text, QStringLiteral("Progress: 100.00% , Duration: 00:09 , Time Elapsed / "
                                    "Remaining: 01:05 / 00:00 , Size: 3.00 MB"));
}

void TestRunControl::stopQuestion_data() {
    QTest::addColumn<bool>("pausedBefore");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("state");
    // The run is paused while the question is open. After "yes" it goes straight to stop, with no
    // resume in between.
    QTest::newRow("running, yes") << false << true << QStringList{"pause", "stop"}
                                  << int(RunState::Stopping);
    QTest::newRow("running, no") << false << false << QStringList{"pause", "resume"}
                                 << int(RunState::Running);
    // A paused run stays paused after "no".
    QTest::newRow("paused, no") << true << false << QStringList{} << int(RunState::Paused);
    // Already paused, so no second pause is sent before the question.
    QTest::newRow("paused, yes") << true << true << QStringList{"stop"} << int(RunState::Stopping);
}

void TestRunControl::stopQuestion() {
    QFETCH(bool, pausedBefore);
    QFETCH(bool, answer);
    QFETCH(QStringList, calls);
    QFETCH(int, state);
    FakeControl control;
    int asked = 0;
    // The callbacks are given by position: first the stop question, then the low-disk warning,
    // which is left empty because this test doesn't call checkDisk().
    RenderRun run(control, {[&] {
                                ++asked;
                                return answer;
                            },
                            {}});
    run.started();
    if (pausedBefore)
        run.togglePause();
    // Drops the entry made by togglePause(), so that the expected list holds just what
    // requestStop() sends.
    control.calls.clear();
    QCOMPARE(run.requestStop(), answer);
    QCOMPARE(asked, 1);
    QCOMPARE(control.calls, calls);
    // Stopping is an intermediate state: requestStop() returns before the run has ended, and
    // finish() below moves it on to Finished.
    QCOMPARE(int(run.state()), state);
    QCOMPARE(run.userStopped(), answer);
    // The run ends on the encoder's event, not by waiting.
    run.finish({media::FinishState::Stopped, {}, {}});
    QCOMPARE(run.state(), RunState::Finished);
}

void TestRunControl::lowDiskResumesOnlyWhatItPaused_data() {
    QTest::addColumn<bool>("pausedBefore");
    QTest::addColumn<qint64>("freeMb");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("warnings");
    // 499 is the highest value that still warns; the "enough room" row shows that 500 passes. The
    // run resumes once the warning callback has returned.
    QTest::newRow("running, low") << false << qint64(499) << QStringList{"pause", "resume"} << 1;
    // The warning is still shown, but the pause belongs to the user, so nothing is sent to the
    // control and the run stays paused.
    QTest::newRow("user paused, low") << true << qint64(10) << QStringList{} << 1;
    QTest::newRow("enough room") << false << qint64(500) << QStringList{} << 0;
}

void TestRunControl::lowDiskResumesOnlyWhatItPaused() {
    QFETCH(bool, pausedBefore);
    QFETCH(qint64, freeMb);
    QFETCH(QStringList, calls);
    QFETCH(int, warnings);
    FakeControl control;
    int warned = 0;
    QString warnedFolder;
    RenderRun run(control, {{}, [&](const QString& folder, int64_t) {
                                ++warned;
                                warnedFolder = folder;
                            }});
    run.started();
    if (pausedBefore)
        run.togglePause();
    control.calls.clear();
    run.checkDisk(QStringLiteral("/media/Videos"), freeMb);
    QCOMPARE(control.calls, calls);
    QCOMPARE(warned, warnings);
    if (warnings)
        QCOMPARE(warnedFolder, QStringLiteral("/media/Videos"));
    QCOMPARE(run.state(), pausedBefore ? RunState::Paused : RunState::Running);
}

void TestRunControl::afterDone_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("userStopped");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("open folder") << 1 << false << QStringList{"finished", "folder"};
    // After a stop by the user the finished message is left out, while the folder is still opened.
    QTest::newRow("open folder after a stop") << 1 << true << QStringList{"folder"};
    QTest::newRow("close") << 2 << false << QStringList{"close"};
    QTest::newRow("shut down") << 3 << false << QStringList{"PowerOff"};
    QTest::newRow("hibernate") << 4 << false << QStringList{"Hibernate"};
    QTest::newRow("stand by") << 5 << false << QStringList{"Suspend"};
    QTest::newRow("nothing") << 0 << false << QStringList{};
    // An index outside the known choices does nothing, just like index 0.
    QTest::newRow("unknown") << 9 << false << QStringList{};
}

void TestRunControl::afterDone() {
    QFETCH(int, index);
    QFETCH(bool, userStopped);
    QFETCH(QStringList, expected);
    QStringList seen;
    // The action is replaced at the power layer, as the program's own tests do.
    sys::setPowerActionRunner([&](sys::PowerAction a) {
        seen << sys::powerActionMethod(a);
        return core::Status();
    });
    AfterDoneHooks hooks;
    hooks.showFinished = [&] { seen << "finished"; };
    hooks.openFolder = [&] { seen << "folder"; };
    hooks.closeProgram = [&] { seen << "close"; };
    hooks.showError = [&](const QString& e) { seen << "error " + e; };
    runAfterDone(index, userStopped, hooks);
    // Reset before the comparison: a failing QCOMPARE returns from the function at once and would
    // leave a runner that refers to a dead local.
    sys::setPowerActionRunner({});
    QCOMPARE(seen, expected);
}

void TestRunControl::refusedPowerActionIsShown() {
    QString shown;
    AfterDoneHooks hooks;
    // Here the action is replaced through the hook rather than the power layer, and it reports a
    // failure. The reason must reach showError with its text intact enough for the user to see
    // what blocked the shutdown.
    hooks.power = [](sys::PowerAction) {
        return core::Status(core::fail(QStringLiteral("Operation inhibited by \"editor\"")));
    };
    hooks.showError = [&](const QString& e) { shown = e; };
    runAfterDone(int(AfterDone::ShutDown), false, hooks);
    QVERIFY(shown.contains("inhibited"));
}

QTEST_GUILESS_MAIN(TestRunControl)
#include "test_run_control.moc"

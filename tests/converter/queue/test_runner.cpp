// The run's state machine under fake encoders: a table of runs (failures in preparation and in
// encoding, stops, the H.264 limit, one and several encoders) driven event by event, ending
// every time with every task accounted for and no encoder left running.

#include "converter/queue/conversion_runner.h"
#include "fake_encoder.h"
#include "option_cases.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <mutex>

using namespace queue;

// Lets Qt carry the enum in a QVariant or a queued signal. The macro has to stand outside every
// namespace and name the type in full; initTestCase adds the registration at run time.
Q_DECLARE_METATYPE(queue::TaskOutcome)

namespace {

const QString kMpeg4 = optioncases::mpeg4AviProfile();
const QString kH264 = optioncases::h264Mp4Profile();
using FakeFactory = testsupport::FakeEncoderFactory;

// What happens to one task once it encodes: its end state.
enum class Plan { Done, Fail, UserStop };

// Holds the folder, the queue and the counters that a run needs. Tests declare it before their
// runner, so the runner is destroyed first and the queue it works on outlives it.
struct Fixture {
    QTemporaryDir dir;
    TaskQueue queue;
    NodeCounters counters;

    // The queue owns the returned node. Tests hold on to such pointers while adding more tasks, so
    // appending must not move the nodes already there.
    QueueNode* add(const QString& name, bool h264, bool prepFails = false, bool script = false) {
        MyRec rec = optioncases::fileTask(QDir(dir.path()), name, h264 ? kH264 : kMpeg4,
                                          h264 ? ".mp4" : ".avi", counters);
        rec.IsH264 = h264;
        // An invalid forced format makes the option builder refuse the task.
        if (prepFails)
            rec.OutFileSet->IFP_ForceFormat = QStringLiteral("-bad format");
        // In runs() this is enough to make the preparation fail; that test sets no script folders.
        rec.OutFileSet->SubtitleEnabled = script;
        return queue.append(std::move(rec));
    }
    // The script folders stay unset here; tests whose tasks must really go through a script fill
    // them in themselves.
    ConversionRunner::StartOptions options(int encoders) {
        ConversionRunner::StartOptions o;
        o.encoders = encoders;
        o.options.outputFolder = dir.path() + '/';
        return o;
    }
};

// The fake encoder currently working on the task, waiting for the worker when needed.
testsupport::FakeEncoder* encoderOf(ConversionRunner& runner, int taskId) {
    // qWait runs the event loop between looks, so results from the worker can be delivered. After
    // about five seconds of waiting the function gives up and returns null, which callers check
    // with QVERIFY.
    for (int waited = 0; !runner.encoderOfTask(taskId) && waited < 5000; waited += 5)
        QTest::qWait(5);
    // The cast holds because the factories used in this file make nothing but fake encoders.
    return static_cast<testsupport::FakeEncoder*>(runner.encoderOfTask(taskId));
}

} // namespace

// Drives whole conversion runs by hand. A test fills a Fixture, starts a ConversionRunner on its
// queue, waits with encoderOf() until a task has its fake encoder, and then sends the progress and
// end events that a real engine would produce. Preparation happens on worker threads while the
// runner's answers arrive through the event loop, so the tests have to keep that loop turning.
// After the end they compare outcomes, error lines and the Progress value of the rows.
class TestRunner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<queue::TaskOutcome>(); }

    // Each row: encoders, the tasks ("m" mpeg4, "h" H.264, "p" preparation fails, "s" needs a
    // script), what each encoding task does, and the outcomes expected.
    void runs_data() {
        QTest::addColumn<int>("encoders");
        QTest::addColumn<QString>("tasks");
        QTest::addColumn<QString>("plans"); // per task that encodes, in queue order: d f u
        QTest::addColumn<QString>(
            "outcomes"); // per task: D done, P prep failed, F failed, S stopped
        QTest::newRow("one encoder, all done") << 1 << "mmm"
                                               << "ddd"
                                               << "DDD";
        // There are two plan letters for three tasks, because the first one never reaches an
        // encoder and uses none.
        QTest::newRow("one encoder, bad file first goes on") << 1 << "pmm"
                                                             << "dd"
                                                             << "PDD";
        QTest::newRow("script task fails its preparation") << 1 << "sm"
                                                           << "d"
                                                           << "PD";
        QTest::newRow("encode failure marked, run goes on") << 1 << "mmm"
                                                            << "dfd"
                                                            << "DFD";
        QTest::newRow("user stop of one task") << 2 << "mmm"
                                               << "udd"
                                               << "SDD";
        QTest::newRow("two encoders mixed") << 2 << "mpmpm"
                                            << "ddd"
                                            << "DPDPD";
        QTest::newRow("h264 one at a time") << 2 << "hhm"
                                            << "ddd"
                                            << "DDD";
        // If the failed encode did not give back the H.264 place, the second task could never
        // start and the run would not end.
        QTest::newRow("h264 failed keeps the limit going") << 2 << "hh"
                                                           << "fd"
                                                           << "FD";
        // The letters show three plain H.264 tasks; runs() recognises this row by the start of its
        // name and spoils the middle one, so the name must keep beginning with "h264 prep".
        QTest::newRow("h264 prep failure releases the limit") << 2 << "hhh"
                                                              << "dd"
                                                              << "DPD";
        // Skipping the third task, the letters fall on the others as d, f, d and d, which gives
        // DFPDD.
        QTest::newRow("three encoders, failures") << 3 << "mmpmm"
                                                  << "dfdd"
                                                  << "DFPDD";
    }
    void runs() {
        QFETCH(int, encoders);
        QFETCH(QString, tasks);
        QFETCH(QString, plans);
        QFETCH(QString, outcomes);
        Fixture fx;
        FakeFactory fakes;
        std::vector<int> ids;
        int i = 0;
        for (QChar c : tasks)
            ids.push_back(
                fx.add(QStringLiteral("t%1").arg(i++), c == 'h', c == 'p', c == 's')->rec.TaskID);
        // The "h264 prep failure" row: its middle task fails preparation.
        if (QByteArray(QTest::currentDataTag()).startsWith("h264 prep"))
            fx.queue.findTask(ids[1])->rec.OutFileSet->IFP_ForceFormat = "-bad";
        // Each task that reaches an encoder takes the next plan letter in queue order, whichever
        // encoder's preparation happens to finish first.
        QHash<int, QChar> planOf;
        // p moves on only for tasks that will encode. For "mpmpm" with "ddd" the letters go to
        // tasks 0, 2 and 4.
        for (int t = 0, p = 0; t < int(ids.size()); ++t) {
            // Repeats the failure rules used when the tasks were added; if the two differ, the
            // letters land on the wrong tasks.
            const bool prepFails =
                tasks[t] == 'p' || tasks[t] == 's' ||
                (t == 1 && QByteArray(QTest::currentDataTag()).startsWith("h264 prep"));
            if (!prepFails && p < plans.size())
                planOf.insert(ids[size_t(t)], plans[p++]);
        }
        ConversionRunner runner(fx.queue, fakes.factory());
        // Attached before the start, so that the end of the run cannot be missed.
        QSignalSpy finished(&runner, &ConversionRunner::runFinished);
        QVERIFY(runner.start(fx.options(encoders)));
        // Both states are right, since the first preparation may or may not be over by now.
        QVERIFY(runner.state() == RunState::Preparing || runner.state() == RunState::Running);

        int planIndex = 0;
        QSet<int> ended;
        while (finished.isEmpty()) {
            // The H.264 limit holds at every step.
            QVERIFY(runner.runningH264() <= 1);
            int h264Encoding = 0;
            int next = -1;
            // Counts the H.264 tasks that have an encoder and picks the first task in queue order
            // that has not been ended yet.
            for (int id : ids) {
                if (runner.encoderOfTask(id)) {
                    h264Encoding += fx.queue.findTask(id)->rec.IsH264 ? 1 : 0;
                    // A task may still have its encoder just after its end was sent; without this
                    // check it would be ended twice and use up another plan.
                    if (next < 0 && !ended.contains(id))
                        next = id;
                }
            }
            QVERIFY(h264Encoding <= 1);
            if (next < 0) {
                // Nothing is ready yet. Waiting through the event loop, and not with a plain
                // sleep, is what lets finished preparations come in.
                QTest::qWait(5);
                continue;
            }
            testsupport::FakeEncoder* enc = encoderOf(runner, next);
            QVERIFY(enc);
            QVERIFY(enc->calls.contains("start"));
            QVERIFY(planIndex < plans.size());
            QVERIFY(planOf.contains(next));
            const QChar plan = planOf.value(next);
            ++planIndex;
            // One of two million microseconds is done, so the row must show 50. It is read
            // straight after, which means that the runner handles progress within the call.
            enc->sendProgress(media::Progress{10, 1000000, 2000000, 1000, 1.0});
            QCOMPARE(fx.queue.findTask(next)->rec.Progress, 50.0);
            ended.insert(next);
            if (plan == 'd') {
                enc->sendFinished(media::FinishState::Done);
            } else if (plan == 'f') {
                enc->sendFinished(media::FinishState::Failed, "Invalid data found");
            } else {
                // stopTask() only asks the encoder to stop; the task ends when the Stopped event
                // arrives, and the fake needs that sent by hand.
                QVERIFY(runner.stopTask(next));
                QVERIFY(enc->calls.contains("stop"));
                enc->sendFinished(media::FinishState::Stopped);
            }
            QCoreApplication::processEvents();
        }
        // Prints the reasons for failed preparations first, as the comparison below would show
        // nothing but two numbers.
        if (planIndex != int(plans.size()))
            qWarning() << runner.prepareErrors();
        QCOMPARE(planIndex, int(plans.size()));
        QCOMPARE(runner.state(), RunState::Finished);
        QCOMPARE(runner.encodingCount(), 0);
        QCOMPARE(runner.runningH264(), 0);
        // The place of a letter is the number of the outcome in its enum, so reordering the enum
        // means changing this string and its twin in cutShortInputIsAFailure.
        const QString letters = "?DPFS";
        QString got;
        for (int id : ids)
            got += letters[int(runner.outcomeOf(id))];
        QCOMPARE(got, outcomes);
        // Failures of preparation are error lines; failed and stopped encodes are finished lines.
        QCOMPARE(int(runner.prepareErrors().size()), int(outcomes.count('P')));
        QCOMPARE(int(runner.finishedLines().size()),
                 int(outcomes.count('F') + outcomes.count('S')));
        for (const QString& line : runner.finishedLines())
            QVERIFY(line.contains("Invalid data found") || line.contains("Users to stop"));
        // The runner has to go from Finished through AfterDone to Idle, and reset() makes it ready
        // for another run.
        runner.enterAfterDone();
        QCOMPARE(runner.state(), RunState::AfterDone);
        runner.reset();
        QCOMPARE(runner.state(), RunState::Idle);
    }

    // An input that breaks off ends the engine's job as if it were done; a short output after
    // the engine's warning is a failure with that warning, a whole one is not.
    void cutShortInputIsAFailure_data() {
        QTest::addColumn<bool>("warned");
        QTest::addColumn<int>("doneMs");
        QTest::addColumn<QString>("outcome");
        // The input lasts 8000 ms, so 2600 is about a third of it. Only the warning and the short
        // output together make a failure; the other two rows have one of them each.
        QTest::newRow("warned and short") << true << 2600 << "F";
        QTest::newRow("warned but whole") << true << 8000 << "D";
        QTest::newRow("short without warning") << false << 2600 << "D";
    }
    void cutShortInputIsAFailure() {
        QFETCH(bool, warned);
        QFETCH(int, doneMs);
        QFETCH(QString, outcome);
        Fixture fx;
        FakeFactory fakes;
        const int id = fx.add("cut", false)->rec.TaskID;
        ConversionRunner runner(fx.queue, fakes.factory());
        QSignalSpy finished(&runner, &ConversionRunner::runFinished);
        QVERIFY(runner.start(fx.options(1)));
        auto* enc = encoderOf(runner, id);
        QVERIFY(enc);
        // Warnings have to pass the encoder's log level, or the runner would never learn of the
        // one this test sends.
        QCOMPARE(enc->logLevel, media::LogLevel::Warning);
        const QString warning = "cut.mkv: stream #1: undecodable data skipped (Invalid data)";
        if (warned)
            Q_EMIT enc->logLine(int(media::LogLevel::Warning), warning);
        enc->sendProgress(media::Progress{65, int64_t(doneMs) * 1000, 8000000, 1000, 1.0});
        // The engine reports success in all three rows, so a failure can come only from the
        // runner's own judgement.
        enc->sendFinished(media::FinishState::Done);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(QString("?DPFS")[int(runner.outcomeOf(id))], outcome[0]);
        if (outcome == "F") {
            // The line is made of the task's number, its name and the warning that was held back
            // until the end.
            QCOMPARE(runner.finishedLines(), QStringList{"1. cut -- " + warning});
            // A negative Progress is a mark and not a percentage; -4 is the one left by this
            // failure.
            QCOMPARE(fx.queue.findTask(id)->rec.Progress, -4.0);
        } else {
            QVERIFY(runner.finishedLines().isEmpty());
        }
    }

    // Each encoder has its own preparation worker, and preparations never overlap: they read
    // and claim output names.
    void preparationsRunOneAtATime() {
        Fixture fx;
        // Atomic because the factory is called from several workers: callers inside now, the
        // highest number seen, and encoders made.
        std::atomic<int> inside{0}, most{0}, made{0};
        std::vector<int> ids;
        for (int i = 0; i < 6; ++i)
            ids.push_back(fx.add(QStringLiteral("p%1").arg(i), false)->rec.TaskID);
        // Making the encoder is part of a preparation, so two callers in here at once would mean
        // two preparations overlapping.
        ConversionRunner runner(fx.queue, [&]() -> std::unique_ptr<media::Encoder> {
            most = std::max(most.load(), ++inside);
            // Keeps each caller inside long enough for an overlap to show.
            QThread::msleep(20);
            --inside;
            ++made;
            return std::make_unique<testsupport::FakeEncoder>();
        });
        QSignalSpy finished(&runner, &ConversionRunner::runFinished);
        QVERIFY(runner.start(fx.options(3)));
        // Ending the tasks in queue order frees an encoder each time, so the last three can be
        // prepared too.
        for (int id : ids) {
            auto* enc = encoderOf(runner, id);
            QVERIFY(enc);
            enc->sendFinished(media::FinishState::Done);
        }
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(made.load(), 6);
        QCOMPARE(most.load(), 1);
    }

    void stopAllEndsEverything() {
        Fixture fx;
        FakeFactory fakes;
        std::vector<int> ids;
        // Four tasks for two encoders, so the last two are still waiting when the run is stopped.
        for (int i = 0; i < 4; ++i)
            ids.push_back(fx.add(QStringLiteral("s%1").arg(i), false)->rec.TaskID);
        ConversionRunner runner(fx.queue, fakes.factory());
        QSignalSpy finished(&runner, &ConversionRunner::runFinished);
        QVERIFY(runner.start(fx.options(2)));
        auto* a = encoderOf(runner, ids[0]);
        auto* b = encoderOf(runner, ids[1]);
        runner.pauseAll();
        QCOMPARE(runner.state(), RunState::Paused);
        QVERIFY(a->isPaused() && b->isPaused());
        runner.stopAll();
        QVERIFY(a->calls.contains("stop") && b->calls.contains("stop"));
        QVERIFY(finished.isEmpty()); // the ends come from the encoders' events
        a->sendFinished(media::FinishState::Stopped);
        b->sendFinished(media::FinishState::Stopped);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(runner.outcomeOf(ids[0]), TaskOutcome::Stopped);
        QCOMPARE(runner.outcomeOf(ids[2]), TaskOutcome::NotTaken);
        // Stopping the whole run leaves no line for its tasks, unlike the stop of a single task,
        // which adds "Users to stop".
        QVERIFY(runner.finishedLines().isEmpty());
        QVERIFY(runner.userStoppedAll());
        // The mark goes back to -1, so the row is ready to be taken by a new run.
        QCOMPARE(fx.queue.findTask(ids[2])->rec.Progress, -1.0);
        // The queue is usable again: a new run starts.
        runner.reset();
        QVERIFY(runner.start(fx.options(1)));
        QVERIFY(encoderOf(runner, ids[0]));
        // The second run still has tasks left when the function returns, so the runner is also
        // destroyed in the middle of a run here.
        encoderOf(runner, ids[0])->sendFinished(media::FinishState::Done);
    }

    // Nothing is written while the run is paused: preparations that end meanwhile are held
    // unstarted until the run resumes; a stop of the paused run stops its encoders without
    // resuming them first, and drops held ones unstarted.
    void pausedRunWritesNothing_data() {
        QTest::addColumn<bool>("stopWhileHeld");
        QTest::newRow("resume starts the held tasks") << false;
        QTest::newRow("stop drops the held tasks") << true;
    }
    void pausedRunWritesNothing() {
        QFETCH(bool, stopWhileHeld);
        Fixture fx;
        FakeFactory fakes;
        std::vector<int> ids;
        for (int i = 0; i < 3; ++i)
            ids.push_back(fx.add(QStringLiteral("h%1").arg(i), false)->rec.TaskID);
        ConversionRunner runner(fx.queue, fakes.factory());
        QSignalSpy finished(&runner, &ConversionRunner::runFinished);
        QVERIFY(runner.start(fx.options(2)));
        // No event loop runs between the start and this call, so no result can have been delivered
        // yet, however fast the workers are.
        runner.pauseAll(); // before either preparation has come back
        // One held task for each of the two encoders; the third task is not taken while both
        // places are in use.
        QTRY_COMPARE(runner.heldCount(), 2);
        QCOMPARE(runner.state(), RunState::Paused);
        QCOMPARE(runner.encodingCount(), 0);
        for (auto* e : fakes.made)
            QCOMPARE(e->calls, QStringList{"prepare"});
        if (stopWhileHeld) {
            runner.stopAll();
            // Compared without waiting, so stopAll() has to report the end of the run before it
            // returns.
            QCOMPARE(finished.size(), 1); // nothing was started, nothing to wait for
            for (auto* e : fakes.made)
                QCOMPARE(e->calls, QStringList{"prepare"});
            // A held task was already taken and counts as Stopped, while the third was not and
            // stays NotTaken. All three rows show -1 again.
            QCOMPARE(runner.outcomeOf(ids[0]), TaskOutcome::Stopped);
            QCOMPARE(runner.outcomeOf(ids[1]), TaskOutcome::Stopped);
            QCOMPARE(runner.outcomeOf(ids[2]), TaskOutcome::NotTaken);
            for (int id : ids)
                QCOMPARE(fx.queue.findTask(id)->rec.Progress, -1.0);
            return;
        }
        runner.resumeAll();
        QCOMPARE(runner.state(), RunState::Running);
        auto* a = encoderOf(runner, ids[0]);
        auto* b = encoderOf(runner, ids[1]);
        QVERIFY(a && b);
        // The held encoder is started as it is; a second "prepare" here would mean that the work
        // was done twice.
        QCOMPARE(a->calls, (QStringList{"prepare", "start"}));
        // Paused again and stopped: the encoders stop where they stand.
        runner.pauseAll();
        runner.stopAll();
        // No "resume" may stand between "pause" and "stop", as that would let the encoder write
        // again for a moment.
        QCOMPARE(a->calls, (QStringList{"prepare", "start", "pause", "stop"}));
        QCOMPARE(b->calls, (QStringList{"prepare", "start", "pause", "stop"}));
        a->sendFinished(media::FinishState::Stopped);
        b->sendFinished(media::FinishState::Stopped);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(runner.outcomeOf(ids[0]), TaskOutcome::Stopped);
        QCOMPARE(runner.outcomeOf(ids[2]), TaskOutcome::NotTaken);
    }

    // A Matroska file with subtitles of its own is read through a script unless they are
    // hidden; hidden, the file itself is the input.
    void ownSubtitlesNeedAScriptUnlessHidden_data() {
        QTest::addColumn<bool>("hide");
        QTest::newRow("shown") << false;
        QTest::newRow("hidden") << true;
    }
    void ownSubtitlesNeedAScriptUnlessHidden() {
        QFETCH(bool, hide);
        Fixture fx;
        FakeFactory fakes;
        QueueNode* n = fx.add("own", false);
        // The facts that probing a file would yield are set by hand, so no real Matroska file is
        // needed.
        n->rec.OutFileSet->IFP_IsMKVVideo = true;
        n->rec.OutFileSet->AVSFile.SubTitleCount = 2;
        ConversionRunner runner(fx.queue, fakes.factory());
        QSignalSpy finished(&runner, &ConversionRunner::runFinished);
        ConversionRunner::StartOptions o = fx.options(1);
        o.hideOwnSubtitles = hide;
        o.scripts.programFolder = fx.dir.path() + '/';
        o.scripts.tempFolder = fx.dir.path() + "/tmp/";
        QVERIFY(runner.start(o));
        auto* enc = encoderOf(runner, n->rec.TaskID);
        QVERIFY2(enc, qPrintable(runner.prepareErrors().join('\n')));
        const QString input = enc->job.inputs.value(0).name;
        // A script is written into the temporary folder and becomes the input in place of the
        // file; with hiding on, the source name has to arrive unchanged.
        QCOMPARE(input.contains("/tmp/~temp"), !hide);
        QCOMPARE(input == n->rec.OutFileSet->FileName, hide);
        enc->sendFinished(media::FinishState::Done);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(runner.outcomeOf(n->rec.TaskID), TaskOutcome::Done);
    }

    // A task's indexing runs before the run-wide preparation lock (another task prepares and
    // encodes meanwhile) and shows its progress on the task's row; stopping the task ends its
    // indexing.
    void indexingRunsOutsideThePreparationLock_data() {
        QTest::addColumn<bool>("stopTask");
        QTest::newRow("indexing ends") << false;
        QTest::newRow("task stopped while indexing") << true;
    }
    void indexingRunsOutsideThePreparationLock() {
        QFETCH(bool, stopTask);
        Fixture fx;
        FakeFactory fakes;
        QueueNode* a = fx.add("a", false);
        a->rec.OutFileSet->AutoPadBlackBarOrCropLeftRight = kAutoFitBlackBars; // a script task
        QueueNode* b = fx.add("b", false);
        std::atomic<bool> release{false};
        std::atomic<int> calls{0};
        // The indexing callback runs on a worker thread, so its writes to the list are guarded.
        std::mutex seenLock;
        QStringList seen;
        ConversionRunner runner(fx.queue, fakes.factory());
        QSignalSpy finished(&runner, &ConversionRunner::runFinished);
        ConversionRunner::StartOptions o = fx.options(2);
        o.scripts.programFolder = fx.dir.path() + '/';
        o.scripts.tempFolder = fx.dir.path() + "/tmp/";
        // Stands in for the real indexer: it records its arguments, reports 45 percent and then
        // stays busy until the test releases it or the runner sets the stop flag.
        o.indexFile = [&](const QString& file, const QString& cacheFile,
                          const std::function<void(int)>& progress,
                          const std::atomic<bool>& stop) -> core::Status {
            ++calls;
            {
                std::lock_guard g(seenLock);
                seen << file << cacheFile;
            }
            progress(45);
            while (!release && !stop)
                QThread::msleep(2);
            // Leaving through the stop flag must return an error, because an empty status would
            // count as a finished index.
            if (stop)
                return core::fail("indexing was stopped");
            return {};
        };
        QVERIFY(runner.start(o));
        QTRY_VERIFY(fx.queue.columnText(*a, int(QueueColumn::Progress)).endsWith(" 45%"));
        // This is the proof: the first task is still inside its callback, as release has not been
        // set, yet the second one gets prepared and starts. If indexing held the lock, the wait
        // would run out and give null.
        auto* encB = encoderOf(runner, b->rec.TaskID);
        QVERIFY(encB);
        if (stopTask) {
            // Nothing releases the callback in this row, so it can end only through the stop flag
            // that stopTask() raises.
            QVERIFY(runner.stopTask(a->rec.TaskID));
        } else {
            release = true;
            auto* encA = encoderOf(runner, a->rec.TaskID);
            QVERIFY(encA);
            QVERIFY(encA->job.inputs.value(0).name.contains("/tmp/~temp"));
            encA->sendFinished(media::FinishState::Done);
        }
        encB->sendFinished(media::FinishState::Done);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(runner.outcomeOf(a->rec.TaskID),
                 stopTask ? TaskOutcome::Stopped : TaskOutcome::Done);
        QCOMPARE(runner.outcomeOf(b->rec.TaskID), TaskOutcome::Done);
        QCOMPARE(calls.load(), 1);
        // Read without the lock, since the run is over. The cache is named after the source file
        // with .ffindex added and lies in the temporary folder.
        QCOMPARE(seen,
                 QStringList({a->rec.OutFileSet->FileName,
                              fx.dir.path() + "/tmp/" +
                                  QFileInfo(a->rec.OutFileSet->FileName).fileName() + ".ffindex"}));
        // The task stopped on its own leaves one line; the run that ends normally leaves none.
        QCOMPARE(runner.finishedLines().size(), stopTask ? 1 : 0);
    }

    void outputNamesAreSafe() {
        Fixture fx;
        FakeFactory fakes;
        QueueNode* a = fx.add("a", false);
        QueueNode* b = fx.add("b", false);
        QueueNode* c = fx.add("c", false);
        // b's output would overwrite a's; c's output is b's input.
        b->rec.OutFileSet->OutputFileName = a->rec.OutFileSet->OutputFileName;
        c->rec.OutFileSet->OutputFileName = b->rec.OutFileSet->FileName;
        ConversionRunner runner(fx.queue, fakes.factory());
        QSignalSpy finished(&runner, &ConversionRunner::runFinished);
        QVERIFY(runner.start(fx.options(1)));
        // The third task is left out because it fails its preparation and never gets an encoder to
        // wait for.
        for (QueueNode* n : {a, b}) {
            auto* e = encoderOf(runner, n->rec.TaskID);
            e->sendFinished(media::FinishState::Done);
        }
        QTRY_COMPARE(finished.size(), 1);
        // The record holds the name really used, apart from the wanted name in its OutFileSet. The
        // second task wanted a.avi too and moves on to a_1.avi.
        QCOMPARE(a->rec.OutputFileName, fx.dir.filePath("a.avi"));
        QCOMPARE(b->rec.OutputFileName, fx.dir.filePath("a_1.avi"));
        QCOMPARE(runner.outcomeOf(c->rec.TaskID), TaskOutcome::PrepareFailed);
        // A clash with an input is refused and not solved by a new name, so the source of the
        // second task is still there afterwards.
        QVERIFY(runner.prepareErrors().value(0).contains("also an input"));
        QVERIFY(QFile::exists(b->rec.OutFileSet->FileName));
    }

    void afterDoneDecisions_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("finishedList");
        QTest::addColumn<bool>("userStop");
        QTest::addColumn<bool>("completion");
        QTest::addColumn<int>("action");
        // Opening the folder is the one action that survives a stop by the user, though without
        // the completion notice. Exit and shut down turn into 0 then, and entries in the finished
        // list suppress the shut down as well.
        QTest::newRow("open folder") << 1 << false << false << true << 1;
        QTest::newRow("no action") << 0 << false << false << false << 0;
        QTest::newRow("finished list suppresses") << 3 << true << false << false << 0;
        QTest::newRow("stopped shut down") << 3 << false << true << false << 0;
        QTest::newRow("stopped open folder") << 1 << false << true << false << 1;
        QTest::newRow("stand by") << 5 << false << false << false << 5;
        QTest::newRow("hibernate") << 4 << false << false << false << 4;
        QTest::newRow("exit") << 2 << false << false << false << 2;
        QTest::newRow("stopped exit") << 2 << false << true << false << 0;
    }
    void afterDoneDecisions() {
        QFETCH(int, mode);
        QFETCH(bool, finishedList);
        QFETCH(bool, userStop);
        QFETCH(bool, completion);
        QFETCH(int, action);
        const AfterDoneDecision d = decideAfterDone(mode, finishedList, userStop);
        QCOMPARE(d.showCompletion, completion);
        QCOMPARE(d.action, action);
        // Only shut down, hibernate and stand by ask the login manager.
        const auto power = sys::afterDonePowerAction(d.action);
        // Actions 3, 4 and 5 must map to a power request and lower ones to none, so nothing is
        // asked of the system for opening a folder or leaving the program.
        QCOMPARE(power.has_value(), d.action >= 3);
        if (d.action == 5)
            QCOMPARE(*power, sys::PowerAction::Suspend);
    }
};

// Creates a QCoreApplication without a GUI; the waits and the events from the workers need its
// event loop.
QTEST_GUILESS_MAIN(TestRunner)
#include "test_runner.moc"

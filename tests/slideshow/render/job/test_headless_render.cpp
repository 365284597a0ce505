// A render with no window and no widget library: RenderController runs the start sequence, owns
// the run and starts the encoder, with a fake progress view or with none at all. Pause, resume,
// the low-disk pause and the stop (with its question) go through the controller, as the progress
// window forwards them.

#include "render_fixture.h"
#include "slideshow/render/job/render_controller.h"
#include "test_support.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace job;

namespace {

// Records what the controller tells it; answers the stop question with stopAnswer.
class FakeView : public ProgressView {
public:
    media::PreviewSink previewSink() override {
        events << QStringLiteral("preview sink");
        return {};
    }
    void present() override { events << QStringLiteral("present"); }
    void runStarted() override { events << QStringLiteral("started"); }
    // Only the latest gauge is kept, and it stays out of events: the tests compare that list
    // exactly, and the number of gauge reports is not something they fix.
    void showGauge(const GaugeState& gauge) override { lastGauge = gauge; }
    void showPaused(bool paused) override {
        events << (paused ? QStringLiteral("paused") : QStringLiteral("going on"));
    }
    // Answers at once from stopAnswer, where a real view would wait for the user; false must let
    // the run go on.
    bool askStop() override {
        events << QStringLiteral("asked stop");
        return stopAnswer;
    }
    void warnLowDisk(const QString&, int64_t freeMb) override {
        events << QStringLiteral("low disk %1").arg(freeMb);
    }
    void runEnded() override { events << QStringLiteral("ended"); }

    QStringList events;
    GaugeState lastGauge;
    bool stopAnswer = true;
    // Filled in by FakeUi::makeProgressView, so null until the controller has asked for its view.
    // The tests press the view's buttons through it.
    ProgressRequests* requests = nullptr;
};

// Hands the controller a view and collects its notices. The tests give this object to the
// controller in a unique_ptr and keep a raw pointer to look inside, which is good only while the
// controller lives.
class FakeUi : public RenderUi {
public:
    void notify(NoticeKind, const QString& text, const QString&) override { notices << text; }
    // The view is a member, so the caller gets a pointer it must not delete.
    ProgressView* makeProgressView(const RenderPlan&, const ProgressTexts&,
                                   ProgressRequests& requests) override {
        view.requests = &requests;
        return &view;
    }
    FakeView view;
    QStringList notices;
};

} // namespace

class TestHeadlessRender : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void runsToTheEnd_data();
    void runsToTheEnd();
    void pauseAndStopThroughTheController();
    void showOfNoLengthIsRefused_data();
    void showOfNoLengthIsRefused();

private:
    StartInputs inputs(int64_t pictureUs, bool music) const;
    StartHooks hooks(const QString& output);
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestHeadlessRender::initTestCase() {
    QVERIFY(m_dir.isValid());
    for (int i = 0; i < 2; ++i) {
        QImage img(320, 180, QImage::Format_RGB32);
        img.fill(i ? Qt::darkBlue : Qt::darkGreen);
        QVERIFY(img.save(path(QStringLiteral("p%1.png").arg(i))));
    }
    QVERIFY(testsupport::makeTone(path("tone.wav"), 4.0));
}

// Two slides of pictureUs plus a half-second transition: at 1.5 s their delays add up to 4 s,
// which is also the stated and real length of the tone.
StartInputs TestHeadlessRender::inputs(int64_t pictureUs, bool music) const {
    StartInputs in;
    for (int i = 0; i < 2; ++i) {
        storyboard::MyRec r;
        r.ImageFileName = r.OriginalImageFileName = path(QStringLiteral("p%1.png").arg(i));
        r.PictureDelay = pictureUs;
        r.TransitionDelay = 500000;
        r.TransitionID = 5;
        r.ImageSizeW = 320;
        r.ImageSizeH = 180;
        in.pictures.push_back(r);
    }
    if (music)
        in.music.push_back(jobtest::musicRec(path("tone.wav"), 4000000));
    in.afterDoneIndex = int(AfterDone::Nothing);
    return in;
}

StartHooks TestHeadlessRender::hooks(const QString& output) {
    StartHooks h;
    // Stands in for the output dialog. The name is captured by value because the hook is called
    // after this function has returned.
    h.askOutput = [this, output](const auto&, const auto&) {
        return OutputChoice{1, path(output),
                            QStringLiteral("MP4 320||mp4&mp4@320*180&H264&25&AAC&0+")};
    };
    return h;
}

void TestHeadlessRender::runsToTheEnd_data() {
    QTest::addColumn<bool>("withView");
    QTest::newRow("fake progress view") << true;
    QTest::newRow("no view at all") << false;
}

void TestHeadlessRender::runsToTheEnd() {
    QFETCH(bool, withView);
    // The rows share one directory, so each writes its own file and cannot pass on the other's
    // output.
    const QString output = withView ? QStringLiteral("view.mp4") : QStringLiteral("bare.mp4");
    // Without a view the controller gets a null RenderUi, and ui must not be touched; hence the
    // withView checks below.
    FakeUi* ui = withView ? new FakeUi : nullptr;
    RenderController controller{std::unique_ptr<RenderUi>(ui)};
    jobtest::FinishWatch finish(controller);
    StartHooks h = hooks(output);
    QStringList running;
    h.setRunning = [&](bool on) { running << (on ? "running" : "idle"); };
    QList<int> percents;
    h.percentChanged = [&](int percent) { percents << percent; };

    QVERIFY(controller.start(inputs(1500000, true), h));
    QVERIFY(controller.isConverting());
    // The planned length, held against the duration of the finished file at the end.
    const int64_t lengthUs = controller.job()->plan().timeLengthUs;
    QVERIFY(lengthUs > 0);
    if (withView) {
        // Nothing runs before the view reports its first show; later reports start nothing.
        QCOMPARE(controller.startCount(), 0);
        QCOMPARE(ui->view.events, (QStringList{"preview sink", "present"}));
        ui->view.requests->viewShown();
        ui->view.requests->viewShown();
    }
    // With a view, two reports of its showing gave one start; without one, start() has already
    // started the encoder by the time it returns.
    QCOMPARE(controller.startCount(), 1);
    // The wait keeps the event loop running, so signals that need it can still arrive.
    QTRY_VERIFY_WITH_TIMEOUT(finish.done, 60000);
    QVERIFY2(finish.info.state == media::FinishState::Done, qPrintable(finish.info.errorText));
    QVERIFY(!finish.userStopped);
    QCOMPARE(controller.startCount(), 1);
    QVERIFY(!controller.isConverting());
    QCOMPARE(running, (QStringList{"running", "idle"}));
    QVERIFY(!percents.isEmpty());
    // The last report need not be exactly 100.
    QVERIFY(percents.last() >= 95);
    if (withView) {
        // The single "going on" comes from the start itself, not from a resume.
        QCOMPARE(ui->view.events,
                 (QStringList{"preview sink", "present", "started", "going on", "ended"}));
        QCOMPARE(ui->view.lastGauge.value, percents.last());
        QVERIFY(ui->notices.isEmpty());
    }

    const QJsonObject probe = testsupport::probe(path(output));
    const QJsonObject video = testsupport::streamOf(probe, "video");
    QCOMPARE(video.value("codec_name").toString(), QStringLiteral("h264"));
    QCOMPARE(video.value("width").toInt(), 320);
    QCOMPARE(video.value("height").toInt(), 180);
    QCOMPARE(testsupport::streamCount(probe, "audio"), 1);
    const double seconds = testsupport::number(probe.value("format").toObject(), "duration");
    // The container's duration may differ a little from the plan: for a plan of 4 s, anything
    // between 3.8 s and 4.2 s passes.
    QVERIFY2(qAbs(seconds - lengthUs / 1e6) < 0.2, qPrintable(QString::number(seconds)));
}

void TestHeadlessRender::pauseAndStopThroughTheController() {
    auto* ui = new FakeUi;
    RenderController controller{std::unique_ptr<RenderUi>(ui)};
    jobtest::FinishWatch finish(controller);
    // Made before the start so that it also catches the report the start sends.
    QSignalSpy paused(&controller, &RenderController::pausedChanged);
    // Pictures of a minute each keep the run from ending by itself while the steps below are
    // tried.
    QVERIFY(controller.start(inputs(60000000, false), hooks("stopped.mp4")));
    ui->view.requests->viewShown();
    // Frames must be flowing before the first pause, so that it holds a run that is really under
    // way.
    QTRY_VERIFY_WITH_TIMEOUT(controller.job()->lastFrameUs() > 200000, 30000);

    // The view's pause button, forwarded; the main window's resume, pause and resume.
    ui->view.requests->pauseRequested();
    QVERIFY(controller.job()->isPaused());
    QCOMPARE(controller.renderRun()->state(), RunState::Paused);
    controller.resume();
    QVERIFY(!controller.job()->isPaused());
    controller.pause();
    controller.pause(); // already paused: nothing
    QVERIFY(controller.job()->isPaused());
    // The view has one request for both directions: it paused a running job above and resumes a
    // paused one here.
    ui->view.requests->pauseRequested();
    QVERIFY(!controller.job()->isPaused());
    QCOMPARE(controller.renderRun()->state(), RunState::Running);
    // The start itself reports "going on" first.
    QCOMPARE(paused.size(), 5);
    // The five reports are false, true, false, true, false; the repeated pause() added none. Index
    // 1 is the first pause and index 4 the last resume.
    QCOMPARE(paused.at(1).at(0).toBool(), true);
    QCOMPARE(paused.at(4).at(0).toBool(), false);

    // Low disk: the run is held for the warning and goes on after it.
    controller.setFreeSpaceQuery([](const QString&) { return int64_t(10); });
    // The query reports 10 MB for any path. The fake's warning returns at once, so the hold is
    // already over when this call returns.
    controller.checkDiskNow();
    QVERIFY(!controller.job()->isPaused());
    // Skips "preview sink" and "present", which came before the first show. The nine events from
    // here on take up indexes 2 to 10.
    QCOMPARE(ui->view.events.mid(2),
             (QStringList{"started", "going on", "paused", "going on", "paused", "going on",
                          "paused", "low disk 10", "going on"}));

    // No to the stop question: the run goes on. Yes: it ends stopped, with a playable file.
    ui->view.stopAnswer = false;
    ui->view.requests->stopRequested();
    QVERIFY(!controller.job()->isPaused());
    QCOMPARE(controller.renderRun()->state(), RunState::Running);
    ui->view.stopAnswer = true;
    // This time the stop comes from the controller's side instead of the view's; it asks the same
    // question.
    controller.requestStop();
    QTRY_VERIFY_WITH_TIMEOUT(finish.done, 30000);
    QVERIFY(finish.userStopped);
    QVERIFY(finish.info.state == media::FinishState::Stopped);
    // Starts at 11, right after the nine events checked above. Both stops asked, and the refused
    // one left no pause or resume behind.
    QCOMPARE(ui->view.events.mid(11), (QStringList{"asked stop", "asked stop", "ended"}));
    const QJsonObject probe = testsupport::probe(path("stopped.mp4"));
    QCOMPARE(testsupport::streamOf(probe, "video").value("codec_name").toString(),
             QStringLiteral("h264"));
}

void TestHeadlessRender::showOfNoLengthIsRefused_data() {
    QTest::addColumn<int>("mode");
    // QTest checks column types strictly, so the values in the rows are written as int64_t and
    // fetched as the same type.
    QTest::addColumn<int64_t>("pictureUs");
    QTest::addColumn<bool>("music");
    QTest::addColumn<int64_t>("musicUs");
    QTest::newRow("slides of 0 s, no music") << 1 << int64_t(0) << false << int64_t(0);
    QTest::newRow("slides of 0 s, music loops to the pictures")
        << 1 << int64_t(0) << true << int64_t(4000000);
    QTest::newRow("slides of 1 us, music loops to the pictures")
        << 1 << int64_t(1) << true << int64_t(4000000);
    // Here the pictures do have a length; mode 2 lets the music decide, and its stated length is
    // 0.
    QTest::newRow("music of 0 s ends the pictures") << 2 << int64_t(1500000) << true << int64_t(0);
}

// A show shorter than one frame would make a file without a picture (a failure that looked
// like success; with music that loops to the pictures, a run that never ended): the start
// refuses it with its reason and makes no file.
void TestHeadlessRender::showOfNoLengthIsRefused() {
    QFETCH(int, mode);
    QFETCH(int64_t, pictureUs);
    QFETCH(bool, music);
    QFETCH(int64_t, musicUs);
    auto* ui = new FakeUi;
    RenderController controller{std::unique_ptr<RenderUi>(ui)};
    StartInputs in = inputs(pictureUs, music);
    // The half-second transitions alone would give the two slides 1 s, so they go too. In mode 2
    // they stay, as the refusal must come from the music.
    if (mode != 2)
        for (storyboard::MyRec& r : in.pictures)
            r.TransitionDelay = 0;
    // Only the stated length changes; the tone file still holds its 4 s. Without music the list is
    // empty and front() would be undefined.
    if (music)
        in.music.front().MusicDuration = musicUs;
    const QString output = QStringLiteral("empty%1%2.mp4").arg(mode).arg(music);
    StartHooks h = hooks(output);
    // Replaces the answer from hooks(), which is fixed to mode 1.
    h.askOutput = [this, output, mode](const auto&, const auto&) {
        return OutputChoice{mode, path(output),
                            QStringLiteral("MP4 320||mp4&mp4@320*180&H264&25&AAC&0+")};
    };
    bool ran = false;
    // Any call counts, even one with false: a refused start must not touch the running state at
    // all.
    h.setRunning = [&](bool) { ran = true; };
    QVERIFY(!controller.start(in, h));
    QVERIFY(!controller.isConverting());
    QVERIFY(!ran);
    // Exactly one notice, so the reason is neither lost nor shown twice.
    QCOMPARE(ui->notices, QStringList{QStringLiteral("Error : ") + emptyShowText()});
    QVERIFY(!QFileInfo::exists(path(output)));
}

QTEST_MAIN(TestHeadlessRender)
#include "test_headless_render.moc"

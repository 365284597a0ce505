// The start command from the press of the button to the after-done action, with the main
// window's part given as hooks: gone files before the start, a picture that vanishes before
// the encoder starts, the dialog's cancel, the disk room, and the open-folder action.

#include "platform/skin/message_box.h"
#include "render_fixture.h"
#include "slideshow/render/job/window_render_controller.h"
#include "test_support.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace job;

namespace {

// Each slide takes 2 s of picture and 1 s of transition. Its size equals both the saved test
// pictures and the output frame in hooks().
storyboard::MyRec pictureRec(const QString& file) {
    storyboard::MyRec r;
    r.ImageFileName = r.OriginalImageFileName = file;
    r.PictureDelay = 2000000;
    r.TransitionDelay = 1000000;
    r.TransitionID = 5;
    r.ImageSizeW = 640;
    r.ImageSizeH = 360;
    return r;
}

} // namespace

// Each test passes inputs() and hooks() to a controller's start(). The hooks do no real work: they
// write their names into m_events, and the message responder writes box texts into m_boxes, so a
// test can check what was called and in which order.
class TestRenderController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup() { skin::setMessageResponder({}); }
    void vanishedPictureIsToldAfterTheRunAndTheFolderOpens();
    void goneFilesAreToldAndRemovedBeforeTheDialog();
    void cancelledDialogStartsNothing();
    void shortDiskStopsBeforeTheDialog();
    void smallPicturesQuestion();
    void frameSizeQuestionAnsweredNoStops();

private:
    StartInputs inputs(const QStringList& files) const;
    StartHooks hooks(const QString& output);
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    // The text of each message box raised during the current test, in order.
    QStringList m_boxes;
    // Hook calls in the order they came. Tests compare either the whole list or single entries, so
    // the exact wording matters.
    QStringList m_events;
    // The number of pictures that reached the output dialog; -1 means the dialog was not called,
    // which differs from an empty list of 0.
    int m_dialogPictures = -1;
};

// Saves c1.png in red, c2.png in green and c3.png in blue, plus a five second tone for the music
// record.
void TestRenderController::initTestCase() {
    QVERIFY(m_dir.isValid());
    const QColor colours[3] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        QImage img(640, 360, QImage::Format_RGB32);
        img.fill(colours[i]);
        QVERIFY(img.save(path(QStringLiteral("c%1.png").arg(i + 1))));
    }
    QVERIFY(testsupport::makeTone(path("tone.wav"), 5.0));
}

// Clears the records before each test, since all tests share one object and would otherwise see
// the events of the test before.
void TestRenderController::init() {
    m_boxes.clear();
    m_events.clear();
    m_dialogPictures = -1;
    // Answers each box with Ok at once, so no test waits for a user.
    skin::setMessageResponder([this](const skin::MessageRequest& r) {
        m_boxes << r.text;
        return skin::Button::Ok;
    });
}

// Names are turned into paths without checking that the files exist, which lets a test pass in a
// missing one.
StartInputs TestRenderController::inputs(const QStringList& files) const {
    StartInputs in;
    for (const QString& f : files)
        in.pictures.push_back(pictureRec(path(f)));
    in.music.push_back(jobtest::musicRec(path("tone.wav"), 5000000));
    // With this index the run ends in the openFolder hook, as the event list of the first test
    // shows.
    in.afterDoneIndex = 1;
    return in;
}

// Gives a full set of hooks for a start that succeeds; tests then replace single hooks to turn the
// start down at one point.
StartHooks TestRenderController::hooks(const QString& output) {
    StartHooks h;
    h.outputFolder = [this] { return m_dir.path(); };
    // Need and free space are fixed at 10 and 100000, so the disk check passes unless a test
    // lowers the second figure.
    h.neededMb = [](const std::vector<storyboard::MyRec>&) { return int64_t(10); };
    h.freeMb = [](const QString&) { return int64_t(100000); };
    // Logs missing pictures first, then missing music, each joined by commas. With no music
    // missing the entry ends in a space, which the expected texts have to include.
    h.removeMissing = [this](const QStringList& p, const QStringList& m) {
        m_events << QStringLiteral("remove %1 %2").arg(p.join(',')).arg(m.join(','));
    };
    // The output name is captured by value, because the hook is called after this function has
    // returned.
    h.askOutput = [this, output](const std::vector<storyboard::MyRec>& p,
                                 const std::vector<storyboard::MyRec>&) {
        m_dialogPictures = int(p.size());
        m_events << QStringLiteral("dialog");
        // The leading 1 accepts the dialog; the cancel test returns 0 in its place.
        return OutputChoice{1, path(output),
                            QStringLiteral("MP4 640||mp4&mp4@640*360&H264&25&AAC&0+")};
    };
    h.saveLists = [this] { m_events << QStringLiteral("save lists"); };
    h.setRunning = [this](bool on) { m_events << (on ? "running" : "idle"); };
    h.afterDone.showFinished = [this] { m_events << QStringLiteral("finished box"); };
    h.afterDone.openFolder = [this] { m_events << QStringLiteral("open folder"); };
    return h;
}

void TestRenderController::vanishedPictureIsToldAfterTheRunAndTheFolderOpens() {
    // A copy is removed later, so c3.png stays for the other tests.
    QVERIFY(QFile::copy(path("c3.png"), path("vanishing.png")));
    QWidget mainWindow;
    WindowRenderController controller(&mainWindow);
    StartHooks h = hooks("vanished.mp4");
    // After the file check, before the encoder starts.
    h.beforeEncoder = [this] { QVERIFY(QFile::remove(path("vanishing.png"))); };
    bool done = false;
    media::FinishInfo info;
    // Connected before start(), so the result is caught however quickly the run ends.
    connect(&controller, &RenderController::runFinished, this,
            [&](const media::FinishInfo& i, bool) {
                info = i;
                done = true;
            });
    QVERIFY(controller.start(inputs({"c1.png", "c2.png", "vanishing.png"}), h));
    QVERIFY(controller.isConverting());
    QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
    QVERIFY2(info.state == media::FinishState::Done, qPrintable(info.errorText));
    // The after-done action may follow the finish signal, so it gets its own wait.
    QTRY_VERIFY(m_events.contains("open folder"));
    QVERIFY(!controller.isConverting());
    const QString gone = path("vanishing.png");
    // Comparing the whole list fixes the order: lists are saved before the run is marked as
    // running, and it is marked idle before the missing file is removed and the folder opened. The
    // empty end of the remove entry is the music list.
    QCOMPARE(m_events, (QStringList{"dialog", "save lists", "running", "idle",
                                    "remove " + gone + " ", "finished box", "open folder"}));
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY(m_boxes[0].contains(gone));
    const QJsonObject probe = testsupport::probe(path("vanished.mp4"));
    // One video and one audio stream: losing a picture doesn't cost the music.
    QCOMPARE(probe.value("streams").toArray().size(), 2);
}

void TestRenderController::goneFilesAreToldAndRemovedBeforeTheDialog() {
    QWidget mainWindow;
    WindowRenderController controller(&mainWindow);
    bool done = false;
    connect(&controller, &RenderController::runFinished, this, [&] { done = true; });
    // One missing picture out of three doesn't refuse the start; it goes on with the other two.
    QVERIFY(controller.start(inputs({"c1.png", "nothere.png", "c3.png"}), hooks("gone.mp4")));
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY(m_boxes[0].contains("nothere.png"));
    // Being the first event shows that the removal came before the dialog, which then received two
    // pictures.
    QCOMPARE(m_events.first(), "remove " + path("nothere.png") + " ");
    QCOMPARE(m_dialogPictures, 2);
    // Lets the run end before the controller and the main window go out of scope.
    QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
}

void TestRenderController::cancelledDialogStartsNothing() {
    QWidget mainWindow;
    WindowRenderController controller(&mainWindow);
    StartHooks h = hooks("never.mp4");
    // A first value of 0 means cancelled. This hook logs nothing, so the event list must stay
    // empty: no lists saved and no change of the running state.
    h.askOutput = [](const auto&, const auto&) { return OutputChoice{0, {}}; };
    QVERIFY(!controller.start(inputs({"c1.png"}), h));
    QVERIFY(!controller.isConverting());
    QVERIFY(m_events.isEmpty());
    QVERIFY(!QFileInfo::exists(path("never.mp4")));
}

void TestRenderController::shortDiskStopsBeforeTheDialog() {
    QWidget mainWindow;
    WindowRenderController controller(&mainWindow);
    StartHooks h = hooks("never.mp4");
    // One less than the 10 that neededMb asks for, the closest case that has to fail.
    h.freeMb = [](const QString&) { return int64_t(9); };
    h.onDiskShort = [this] { m_events << QStringLiteral("options"); };
    QVERIFY(!controller.start(inputs({"c1.png"}), h));
    // The options hook is the only event, so the dialog was not reached. The one box names the
    // output folder, so the user knows which disk is meant.
    QCOMPARE(m_events, QStringList{"options"});
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY(m_boxes[0].contains(m_dir.path()));
}

void TestRenderController::smallPicturesQuestion() {
    // Asked with the output frame; cancelling stops the start before anything runs.
    QWidget mainWindow;
    WindowRenderController controller(&mainWindow);
    StartHooks h = hooks("never.mp4");
    QSize askedFor;
    // The hook has three possible answers: true, false, or an empty optional, which cancels the
    // start.
    h.askSmallPictures = [&](QSize frame, const std::vector<storyboard::MyRec>& pictures) {
        askedFor = frame;
        m_events << QStringLiteral("asked %1").arg(pictures.size());
        return std::optional<bool>();
    };
    QVERIFY(!controller.start(inputs({"c1.png", "c2.png"}), h));
    // The frame comes from the 640*360 in the profile that askOutput returned, so the question can
    // only follow the dialog.
    QCOMPARE(askedFor, QSize(640, 360));
    QVERIFY(m_events.contains("asked 2"));
    QVERIFY(!m_events.contains("running"));
    QVERIFY(!controller.isConverting());
    QVERIFY(!QFileInfo::exists(path("never.mp4")));
}

void TestRenderController::frameSizeQuestionAnsweredNoStops() {
    // Asked with the run's frame and the lists, after the dialog; No starts nothing.
    QWidget mainWindow;
    WindowRenderController controller(&mainWindow);
    StartHooks h = hooks("never.mp4");
    QSize askedFor;
    // Unlike the question about small pictures, this one is a plain yes or no, and it is given the
    // music list too.
    h.confirmFrameSize = [&](QSize frame, const std::vector<storyboard::MyRec>& pictures,
                             const std::vector<storyboard::MyRec>&) {
        askedFor = frame;
        m_events << QStringLiteral("size asked %1").arg(pictures.size());
        return false;
    };
    QVERIFY(!controller.start(inputs({"c1.png", "c2.png"}), h));
    QCOMPARE(askedFor, QSize(640, 360));
    QVERIFY(m_events.contains("size asked 2"));
    // Only the running entry is ruled out, because the dialog has already logged its own event by
    // this point.
    QVERIFY(!m_events.contains("running"));
    QVERIFY(!QFileInfo::exists(path("never.mp4")));
}

QTEST_MAIN(TestRenderController)
#include "test_render_controller.moc"

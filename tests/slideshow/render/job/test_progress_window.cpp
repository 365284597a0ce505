// The progress window over a real render run by its controller: the encoder starts once on the
// window's first show, the preview page appears, the stop question (no, then yes) ends with a
// playable file.

#include "platform/preview/previewer.h"
#include "platform/skin/message_box.h"
#include "render_fixture.h"
#include "slideshow/render/job/window_render_controller.h"
#include "test_support.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace job;

namespace {

// Builds a slide record whose times are in microseconds: the shown time comes from the caller, the
// transition is fixed at 1000000, one second. The stated size, 800 by 600, must match the pictures
// that initTestCase() saves.
storyboard::MyRec pictureRec(const QString& file, int64_t pictureUs) {
    storyboard::MyRec r;
    r.ImageFileName = r.OriginalImageFileName = file;
    r.PictureDelay = pictureUs;
    r.TransitionDelay = 1000000;
    r.TransitionID = 119;
    r.PushPullLen = 2;
    r.ImageSizeW = 800;
    r.ImageSizeH = 600;
    return r;
}

} // namespace

// Qt Test runs the private slots in the order they are declared: initTestCase() once at the start,
// cleanup() after each test, and previewArea() once for each row of previewArea_data().
class TestProgressWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // The stop test installs a responder that refers to its own local variables, so it has to be
    // taken out before another test can raise a message box.
    void cleanup() { skin::setMessageResponder({}); }
    void previewArea_data();
    void previewArea();
    void runsToTheEndWithItsPreviewPage();
    void stopAsksAndLeavesAPlayableFile();

private:
    std::unique_ptr<RenderJob> makeJob(const QString& output, int64_t pictureUs);
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Holds the pictures and the rendered files; the directory goes away with the test object.
    QTemporaryDir m_dir;
};

// Saves p0.jpg in dark yellow and p1.jpg in dark cyan, the two names makeJob() relies on.
void TestProgressWindow::initTestCase() {
    QVERIFY(m_dir.isValid());
    for (int i = 0; i < 2; ++i) {
        QImage img(800, 600, QImage::Format_RGB32);
        img.fill(i ? Qt::darkCyan : Qt::darkYellow);
        QVERIFY(img.save(path(QStringLiteral("p%1.jpg").arg(i))));
    }
}

// Plans and prepares a silent show of two pictures and hands the job over ready to run. A null
// result means that planning or preparing failed, so callers check it before they move it into a
// controller.
std::unique_ptr<RenderJob> TestProgressWindow::makeJob(const QString& output, int64_t pictureUs) {
    RenderRequest r;
    r.pictures = {pictureRec(path("p0.jpg"), pictureUs), pictureRec(path("p1.jpg"), pictureUs)};
    r.profile = QStringLiteral("MP4||mp4&mp4@640*360&H264&25&AAC&0+");
    r.outputFile = path(output);
    r.threads = 1;
    auto plan = planRender(r);
    if (!plan)
        return nullptr;
    auto job = std::make_unique<RenderJob>(*plan);
    if (!job->prepare())
        return nullptr;
    return job;
}

void TestProgressWindow::previewArea_data() {
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("area");
    // Scaled to the height of 360, a 1280 by 720 frame is 360 * 1280 / 720 = 640 wide and fills
    // the area exactly.
    QTest::newRow("16:9 fills") << QSize(1280, 720) << QSize(640, 360);
    // By its shape alone this frame would be 480 wide at a height of 360, yet the full 640 by 360
    // is expected.
    QTest::newRow("4:3 keeps the design size") << QSize(640, 480) << QSize(640, 360);
    // 360 * 720 / 480 gives 540, already an even number.
    QTest::newRow("3:2 gets an even width") << QSize(720, 480) << QSize(540, 360);
    // Here the width is the limit: 640 * 1080 / 2560 gives a height of 270.
    QTest::newRow("wider than the area") << QSize(2560, 1080) << QSize(640, 270);
}

void TestProgressWindow::previewArea() {
    QFETCH(QSize, frame);
    QFETCH(QSize, area);
    QCOMPARE(previewAreaSize(frame.width(), frame.height()), area);
}

void TestProgressWindow::runsToTheEndWithItsPreviewPage() {
    auto job = makeJob("window.mp4", 6000000);
    QVERIFY(job);
    WindowRenderController controller(nullptr);
    // Set up before the job is handed over, so that the end of the run can't be missed.
    jobtest::FinishWatch finish(controller);
    // The controller takes the job; from here on it is reached through controller.job().
    QVERIFY(controller.runJob(std::move(job)));
    ProgressWindow& window = *controller.progressWindow();
    QVERIFY(window.gaugeText().contains("00:00 / 00:00"));
    QStringList captions;
    // Captions are collected during the run because the page is gone by the end, when the tab
    // widget is expected to be empty.
    connect(window.previewPages(), &QTabWidget::currentChanged, this,
            [&](int i) { captions << window.previewPages()->tabText(i); });
    window.show();
    // The start isn't immediate on show(), so the event loop has to turn before the count reaches
    // 1.
    QTRY_COMPARE(window.startCount(), 1);
    // Activating the window again must not start a second encoder, which the count after the run
    // confirms.
    window.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(finish.done, 60000);
    QCOMPARE(window.startCount(), 1);
    QVERIFY2(finish.info.state == media::FinishState::Done, qPrintable(finish.info.errorText));
    QVERIFY(window.gaugeValue() >= 95);
    // The whole caption is compared, including its leading space.
    QVERIFY(captions.contains(QStringLiteral(" 1")));
    QCOMPARE(preview::Previewer::pagesMade(window.previewPages()), 1);
    QCOMPARE(window.previewPages()->count(), 0);
    const QJsonObject probe = testsupport::probe(path("window.mp4"));
    QVERIFY(!probe.value("streams").toArray().isEmpty());
}

void TestProgressWindow::stopAsksAndLeavesAPlayableFile() {
    // Each picture stands for 60 seconds, so the run is still going when the questions are asked.
    auto job = makeJob("stop.mp4", 60000000);
    QVERIFY(job);
    WindowRenderController controller(nullptr);
    QVERIFY(controller.runJob(std::move(job)));
    ProgressWindow& window = *controller.progressWindow();
    QStringList asked;
    // The responder captures this by reference, so changing it later changes the reply to the next
    // question.
    skin::Button answer = skin::Button::No;
    skin::setMessageResponder([&](const skin::MessageRequest& r) {
        asked << r.text;
        return answer;
    });
    jobtest::FinishWatch finish(controller);
    window.show();
    // Waits until several frames are through, 200000 us being five frames at 25 per second, so
    // that the stopped file has content.
    QTRY_VERIFY(controller.job()->lastFrameUs() > 200000);
    // No: the run goes on.
    window.stopButton()->click();
    // The responder answers within the click itself, so the count can be checked without waiting.
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked[0].contains("stop it"));
    QVERIFY(!controller.job()->isPaused());
    QCOMPARE(controller.renderRun()->state(), RunState::Running);
    // Pause and resume through the button.
    window.pauseButton()->click();
    QVERIFY(controller.job()->isPaused());
    QCOMPARE(window.pauseButton()->text(), QStringLiteral("Resume"));
    window.pauseButton()->click();
    QVERIFY(!controller.job()->isPaused());
    // Closing asks too; yes stops, and the window goes on the encoder's end.
    answer = skin::Button::Yes;
    window.close();
    // Two questions in all: pausing and resuming in between asked nothing.
    QCOMPARE(asked.size(), 2);
    // Agreeing to stop only begins the end; the encoder still has to close its file, so the test
    // waits for the finish before it checks the window and the file.
    QTRY_VERIFY_WITH_TIMEOUT(finish.done, 30000);
    QVERIFY(finish.userStopped);
    QVERIFY(finish.info.state == media::FinishState::Stopped);
    QVERIFY(!window.isVisible());
    const QJsonObject probe = testsupport::probe(path("stop.mp4"));
    QVERIFY(!probe.value("streams").toArray().isEmpty());
}

// Supplies main() with an application object, which the widgets need. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestProgressWindow)
#include "test_progress_window.moc"

// What the frame source draws around and instead of a slide: a background picture around a
// letterboxed or moving slide (the work pictures are transparent where the slide does not
// reach), a template's background video around the photo slot at half the output rate and
// looping, and the previous picture for a slide that exists but cannot be decoded; and the
// frames the source serves as 4:2:0 planes against those it serves as canvases.

#include "platform/media/yuv_convert.h"
#include "slideshow/render/job/frame_composer.h"
#include "slideshow/render/job/frame_source.h"
#include "test_support.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace job;

namespace {

const QRgb kRed = qRgb(220, 30, 30), kGreen = qRgb(30, 200, 40), kBlue = qRgb(40, 60, 220);

bool near(QRgb a, QRgb b, int tolerance = 30) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QString rgbText(QRgb c) {
    return QStringLiteral("%1,%2,%3").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

SlideEntry entry(const QString& file, int pushPull = 0) {
    SlideEntry e;
    e.fileName = file;
    e.transitionId = 5;
    e.pictureDelayUs = 1000000;
    e.transitionDelayUs = 400000;
    e.pushPullLen = pushPull;
    return e;
}

} // namespace

class TestFrameComposer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void backgroundShowsAroundALetterboxedSlide_data();
    void backgroundShowsAroundALetterboxedSlide();
    void backgroundVideoPlaysAroundTheSlot();
    void undecodablePictureShowsThePreviousOneAndIsKept();
    void planesAreTheDrawnFramesConverted();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestFrameComposer::initTestCase() {
    QVERIFY(m_dir.isValid());
    const std::pair<const char*, QRgb> pictures[] = {
        {"red.png", kRed}, {"green.png", kGreen}, {"blue.png", kBlue}};
    for (const auto& [name, colour] : pictures) {
        QImage img(40, 40, QImage::Format_RGB32);
        img.fill(colour);
        QVERIFY(img.save(path(name)));
    }
    // 10 frames of red, then 10 of blue, at 25 frames a second.
    QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i", "color=c=0xdc1e1e:s=64x36:r=25:d=0.4", "-f",
                                 "lavfi", "-i", "color=c=0x283cdc:s=64x36:r=25:d=0.4",
                                 "-filter_complex", "[0:v][1:v]concat=n=2:v=1", "-c:v", "libx264",
                                 "-pix_fmt", "yuv420p", path("bg.mp4")}));
}

void TestFrameComposer::backgroundShowsAroundALetterboxedSlide_data() {
    QTest::addColumn<int>("pushPull");
    QTest::newRow("still") << 0;
    QTest::newRow("zoom in") << 2;
    QTest::newRow("pan") << 3;
}

void TestFrameComposer::backgroundShowsAroundALetterboxedSlide() {
    QFETCH(int, pushPull);
    ScheduleInput in;
    in.slides = {entry(path("red.png"), pushPull)};
    in.timeLengthUs = 1400000;
    const FrameSchedule schedule(in);
    ComposerConfig config;
    config.frame = QSize(64, 36);
    config.backgroundPicture = QImage(64, 36, QImage::Format_ARGB32_Premultiplied);
    config.backgroundPicture.fill(kGreen);
    FrameComposer probe(config, schedule, {});
    const slide::FrameLayout layout = probe.slideLayout();
    FrameComposer composer(config, schedule,
                           [&](int s) { return loadSlidePicture(in.slides[size_t(s)], layout); });
    QImage canvas;
    composer.compose(schedule.at(15), canvas);
    QVERIFY2(near(canvas.pixel(32, 18), kRed), qPrintable(rgbText(canvas.pixel(32, 18))));
    // The square picture is fitted 36 x 36 in the middle; the bars show the background.
    QVERIFY2(near(canvas.pixel(3, 18), kGreen), qPrintable(rgbText(canvas.pixel(3, 18))));
    QVERIFY2(near(canvas.pixel(60, 18), kGreen), qPrintable(rgbText(canvas.pixel(60, 18))));
    QCOMPARE(qAlpha(canvas.pixel(3, 18)), 255);
}

void TestFrameComposer::backgroundVideoPlaysAroundTheSlot() {
    ScheduleInput in;
    in.slides = {entry(path("green.png")), entry(path("green.png"))};
    in.slides[0].pictureDelayUs = 3000000;
    in.timeLengthUs = 4000000;
    in.templateOn = true;
    const FrameSchedule schedule(in);
    ComposerConfig config;
    config.frame = QSize(64, 36);
    config.fill = true;
    config.slot = slide::TemplateSlot{16, 8, 32, 20};
    config.backgroundVideo = path("bg.mp4");
    FrameComposer probe(config, schedule, {});
    const slide::FrameLayout layout = probe.slideLayout();
    FrameComposer composer(config, schedule,
                           [&](int s) { return loadSlidePicture(in.slides[size_t(s)], layout); });
    // Frame f shows the video's frame (f + 1) div 2 of its 20 (modulo 20): red up to frame 18,
    // blue from 19 to 38, then red and blue again as the clip starts over.
    const std::pair<int64_t, QRgb> expected[] = {{0, kRed},  {18, kRed}, {20, kBlue}, {38, kBlue},
                                                 {41, kRed}, {58, kRed}, {60, kBlue}};
    QImage canvas;
    int64_t next = 0;
    for (const auto& [frame, colour] : expected) {
        for (; next <= frame; ++next)
            composer.compose(schedule.at(next), canvas);
        QVERIFY2(
            near(canvas.pixel(2, 2), colour),
            qPrintable(QStringLiteral("frame %1: %2").arg(frame).arg(rgbText(canvas.pixel(2, 2)))));
        QVERIFY(near(canvas.pixel(32, 18), kGreen)); // the slide in its slot
    }
}

void TestFrameComposer::undecodablePictureShowsThePreviousOneAndIsKept() {
    QVERIFY(QFile::copy(path("blue.png"), path("spoilt.png")));
    QVERIFY(QFile::copy(path("blue.png"), path("gone.png")));
    ScheduleInput in;
    in.slides = {entry(path("red.png")), entry(path("spoilt.png")), entry(path("green.png")),
                 entry(path("gone.png"))};
    in.timeLengthUs = 5600000;
    in.frameRate = 25;
    ComposerConfig config;
    config.frame = QSize(64, 36);
    SlideFrameSource source{FrameSchedule(in), config};
    // After the start checks: one file becomes random bytes, another goes.
    QFile spoilt(path("spoilt.png"));
    QVERIFY(spoilt.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray noise(4096, '\0');
    for (char& c : noise)
        c = char(QRandomGenerator::global()->bounded(256));
    spoilt.write(noise);
    spoilt.close();
    QVERIFY(QFile::remove(path("gone.png")));

    QList<QImage> frames;
    for (int64_t f = 0;; ++f) {
        QImage canvas;
        media::FrameRequest request;
        request.frameNumber = f;
        if (source.readFrame(request, canvas) != media::FrameAnswer::Frame)
            break;
        frames << canvas;
    }
    QCOMPARE(frames.size(), 140);
    QVERIFY(near(frames[20].pixel(32, 18), kRed));
    // The undecodable second slide shows the first one's picture in its frames.
    QVERIFY2(near(frames[55].pixel(32, 18), kRed), qPrintable(rgbText(frames[55].pixel(32, 18))));
    QVERIFY(near(frames[90].pixel(32, 18), kGreen));
    QCOMPARE(source.unreadableFiles(), QStringList{path("spoilt.png")});
    // Only the vanished one is missing (and so removed from the list after the run).
    QCOMPARE(source.missingFiles(), QStringList{path("gone.png")});
}

// A source asked for planes converts the frames it would have drawn on canvases, frame for
// frame: moving slides, transitions, still slides whose repeated frames are not drawn again,
// and the fade at the end; written into the engine's planes at their own strides.
void TestFrameComposer::planesAreTheDrawnFramesConverted() {
    ScheduleInput in;
    in.slides = {entry(path("red.png"), 1), entry(path("green.png")), entry(path("blue.png"), 3)};
    in.slides[2].lenDirection = 2;
    in.timeLengthUs = 4200000;
    in.frameRate = 25;
    ComposerConfig config;
    config.frame = QSize(64, 36);
    SlideFrameSource canvases{FrameSchedule(in), config};
    SlideFrameSource planes{FrameSchedule(in), config};
    // Padded rows, as the engine's are; the padding must stay as it was.
    const int w = 64, h = 36, stride = 80, chromaStride = 48;
    auto planesIn = [&](std::vector<uint8_t>& bytes) {
        bytes.assign(size_t(stride * h + 2 * chromaStride * h / 2), 0xee);
        uint8_t* u = bytes.data() + stride * h;
        return media::YuvPlanes{bytes.data(), u,           u + chromaStride * h / 2, stride,
                                chromaStride, chromaStride};
    };
    std::vector<uint8_t> got, want;
    const media::YuvPlanes out = planesIn(got);
    const media::YuvPlanes ref = planesIn(want);
    int64_t f = 0;
    for (;; ++f) {
        media::FrameRequest request;
        request.frameNumber = f;
        request.width = w;
        request.height = h;
        QImage canvas;
        const media::FrameAnswer a = canvases.readFrame(request, canvas);
        QCOMPARE(planes.readYuvFrame(request, out), a);
        if (a != media::FrameAnswer::Frame)
            break;
        media::bgraToYuv420(canvas.constBits(), int(canvas.bytesPerLine()), w, h, ref);
        QVERIFY2(got == want, qPrintable(QStringLiteral("frame %1").arg(f)));
    }
    QCOMPARE(f, 105);
    QVERIFY(planes.framesDrawn() < f); // the still slide's repeats were not drawn again
    QCOMPARE(planes.framesDrawn(), canvases.framesDrawn());
}

QTEST_MAIN(TestFrameComposer)
#include "test_frame_composer.moc"

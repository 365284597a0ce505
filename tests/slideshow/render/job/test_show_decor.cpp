// The show-wide decorations through a whole headless render: the start inputs carry the
// show-wide settings, the start composes them at the chosen profile's frame size, and the
// decoded output shows a picture header with its caption, the background colour around a
// pillarboxed slide, the album frame over the slides, a video trailer, a background picture,
// and a decoration template's slot, background and edge (which hide the user's album frame).

#include "decode_pcm.h"
#include "platform/media/decoder.h"
#include "render_fixture.h"
#include "slideshow/render/job/render_controller.h"
#include "slideshow/render/slide/stored_colour.h"
#include "test_support.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace job;

namespace {

const QRgb kSlide = qRgb(40, 190, 60);
const QRgb kColour = qRgb(200, 40, 40);
const QRgb kFrame = qRgb(40, 60, 220);
const QRgb kTrailer = qRgb(0xe0, 0xc0, 0x20);
const QRgb kBackground = qRgb(30, 200, 200);
const QRgb kEdge = qRgb(220, 40, 220);
const QRgb kHeader = qRgb(110, 110, 110);
const QString kTitle =
    QStringLiteral("|%|1&TITLE|&|10&10&Tahoma&60&0&16777215&16777215&1&0&100&0&0&0&0&4&50");

QString rgbText(QRgb c) {
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

#define EXPECT_NEAR_RGB(actual, expected)                                                          \
    QVERIFY2(jobtest::nearRgb((actual), (expected)),                                               \
             qPrintable(rgbText(actual) + QStringLiteral(" against ") + rgbText(expected)))

// A 320 x 180 frame picture: opaque colour in a band of border pixels, transparent inside.
QImage framePicture(QRgb colour, int border) {
    QImage img(320, 180, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(QRect(0, 0, 320, 180), QColor(colour));
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(QRect(border, border, 320 - 2 * border, 180 - 2 * border), Qt::transparent);
    return img;
}

} // namespace

class TestShowDecor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void headerColourAlbumFrameAndTrailer();
    void backgroundPicture();
    void templateSlotBackgroundAndEdge();
    void missingHeaderIsLeftOut();
    void musicStartsWithAPictureHeader_data();
    void musicStartsWithAPictureHeader();

private:
    QList<QImage> render(const ShowDecorInput& show, const QString& output,
                         QStringList* notices = nullptr, bool music = false);
    ShowDecorInput showOf(const storyboard::ShowSettings& settings) const;
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestShowDecor::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Narrower than the frame: the slide is pillarboxed between x 100 and 220.
    QVERIFY(jobtest::solid(QSize(120, 180), kSlide).save(path("slide.png")));
    QVERIFY(jobtest::solid(QSize(64, 36), kHeader).save(path("header.png")));
    QVERIFY(jobtest::solid(QSize(32, 32), kBackground).save(path("bg.png")));
    QVERIFY(framePicture(kFrame, 10).save(path("frame.png")));
    QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i", "color=c=0xe0c020:s=320x180:r=25:d=2", "-c:v",
                                 "libx264", "-pix_fmt", "yuv420p", path("trailer.mp4")}));
    QVERIFY(testsupport::makeTone(path("tone.wav"), 8.0));
    // A program folder with one decoration template: a 160 x 90 slot in the middle, a
    // background picture and an edge over the whole frame.
    QDir dir(m_dir.path());
    for (const char* sub : {"prog/Gjmb/Opt", "prog/Gjmb/wt", "prog/Gjmb/jttp"})
        QVERIFY(dir.mkpath(QString::fromLatin1(sub)));
    QFile ini(path("prog/Gjmb/Opt/t.zvt"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Opt]\nScreenW=320\nScreenH=180\nEdgeMode=0\nX1=80\nY1=45\nW1=160\nH1=90\nR=0\n"
              "Shape=0\n[File]\nBgMode=1\nBgFile2=bg.png\nEdgeFile=edge.png\n");
    ini.close();
    QVERIFY(framePicture(kEdge, 6).save(path("prog/Gjmb/wt/edge.png")));
    QVERIFY(jobtest::solid(QSize(40, 40), kBackground).save(path("prog/Gjmb/jttp/bg.png")));
}

ShowDecorInput TestShowDecor::showOf(const storyboard::ShowSettings& settings) const {
    ShowDecorInput in;
    in.show = settings;
    in.programFolder = path("prog");
    in.templateName = QString::fromLatin1(storyboard::kDefaultTemplateName);
    return in;
}

QList<QImage> TestShowDecor::render(const ShowDecorInput& show, const QString& output,
                                    QStringList* notices, bool music) {
    StartInputs in = jobtest::stillShow(path("slide.png"), 2, QSize(120, 180));
    in.show = show;
    if (music)
        in.music.push_back(jobtest::musicRec(path("tone.wav"), 8000000));
    RenderController controller;
    jobtest::FinishWatch finish(controller);
    StartHooks h;
    h.askOutput = [&](const auto&, const auto&) {
        return OutputChoice{1, path(output),
                            QStringLiteral("MP4 320||mp4&mp4@320*180&H264&25&AAC&0+")};
    };
    QtMessageHandler previous = nullptr;
    static QStringList* sink = nullptr;
    sink = notices;
    if (notices)
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type == QtWarningMsg && sink)
                    *sink << text;
            });
    const bool started = controller.start(std::move(in), h);
    if (notices)
        qInstallMessageHandler(previous);
    if (!started)
        return {};
    if (!QTest::qWaitFor([&] { return finish.done; }, 120000))
        return {};
    if (finish.info.state != media::FinishState::Done)
        return {};
    QList<QImage> frames;
    media::Decoder dec;
    if (!dec.open(path(output)))
        return {};
    while (auto f = dec.nextVideoFrame())
        frames << f->image;
    return frames;
}

void TestShowDecor::headerColourAlbumFrameAndTrailer() {
    storyboard::ShowSettings s;
    s.Header.Add = true;
    s.Header.File = path("header.png");
    s.Header.DurationUs = 2000000;
    s.Header.Texts = kTitle;
    s.Trailer.Add = true;
    s.Trailer.Mode = 1;
    s.Trailer.File = path("trailer.mp4");
    s.Trailer.DurationUs = 2000000;
    s.Trailer.Mute = true;
    s.BGColor = slide::storedColourValue(QColor(kColour));
    s.AddVideoFrame = true;
    s.VideoFrameFile = path("frame.png");
    const QList<QImage> frames = render(showOf(s), "decorated.mp4");
    // Header 2 s, slides 2 x 2 s, trailer 2 s at 25 frames per second.
    QVERIFY2(frames.size() >= 150, qPrintable(QString::number(frames.size())));

    // The header: its picture over the whole frame, its caption drawn in white, no album frame.
    const QImage& header = frames[10];
    EXPECT_NEAR_RGB(header.pixel(300, 160), kHeader);
    EXPECT_NEAR_RGB(header.pixel(3, 90), kHeader);
    int bright = 0;
    for (int y = 10; y < 80; ++y)
        for (int x = 10; x < 220; ++x)
            bright += qGray(header.pixel(x, y)) > 220;
    QVERIFY2(bright > 100, qPrintable(QString::number(bright)));

    // A slide: the picture in the middle, the colour beside it, the album frame over all.
    const QImage& slide = frames[50 + 75];
    EXPECT_NEAR_RGB(slide.pixel(160, 90), kSlide);
    EXPECT_NEAR_RGB(slide.pixel(50, 90), kColour);
    EXPECT_NEAR_RGB(slide.pixel(270, 90), kColour);
    EXPECT_NEAR_RGB(slide.pixel(3, 90), kFrame);
    EXPECT_NEAR_RGB(slide.pixel(160, 3), kFrame);

    // The trailer's video at the end, without the album frame.
    EXPECT_NEAR_RGB(frames.last().pixel(160, 90), kTrailer);
    EXPECT_NEAR_RGB(frames.last().pixel(3, 90), kTrailer);
}

void TestShowDecor::backgroundPicture() {
    storyboard::ShowSettings s;
    s.AddBGImage = true;
    s.BGImageFile = path("bg.png");
    s.BGColor = slide::storedColourValue(QColor(kColour));
    const QList<QImage> frames = render(showOf(s), "background.mp4");
    QVERIFY(frames.size() >= 90);
    // The picture is stretched over the whole frame, over the colour, under the slide.
    EXPECT_NEAR_RGB(frames[40].pixel(50, 90), kBackground);
    EXPECT_NEAR_RGB(frames[40].pixel(3, 3), kBackground);
    EXPECT_NEAR_RGB(frames[40].pixel(160, 90), kSlide);
}

void TestShowDecor::templateSlotBackgroundAndEdge() {
    storyboard::ShowSettings s;
    s.AddVideoFrame = true; // a template brings its own edge: the album frame is not drawn
    s.VideoFrameFile = path("frame.png");
    ShowDecorInput in = showOf(s);
    in.templateName = QStringLiteral("t.zvt");
    const QList<QImage> frames = render(in, "template.mp4");
    QVERIFY(frames.size() >= 90);
    const QImage& f = frames[40];
    EXPECT_NEAR_RGB(f.pixel(2, 90), kEdge);
    EXPECT_NEAR_RGB(f.pixel(160, 2), kEdge);
    EXPECT_NEAR_RGB(f.pixel(12, 90), kBackground); // inside the edge, outside the slot
    EXPECT_NEAR_RGB(f.pixel(40, 90), kBackground);
    EXPECT_NEAR_RGB(f.pixel(160, 90), kSlide); // the slot, filled by the slide
    EXPECT_NEAR_RGB(f.pixel(90, 90), kSlide);
}

void TestShowDecor::missingHeaderIsLeftOut() {
    storyboard::ShowSettings s;
    s.Header.Add = true;
    s.Header.File = path("gone.png");
    s.Header.DurationUs = 2000000;
    QStringList notices;
    const QList<QImage> frames = render(showOf(s), "noheader.mp4", &notices);
    // Only the slides (2 x 2 s and the last one's fade, 5 s): the header is reported and left
    // out.
    QVERIFY2(frames.size() >= 120 && frames.size() <= 130,
             qPrintable(QString::number(frames.size())));
    QVERIFY2(notices.join('\n').contains(QStringLiteral("gone.png")),
             qPrintable(notices.join('\n')));
    EXPECT_NEAR_RGB(frames[5].pixel(160, 90), kSlide);
}

void TestShowDecor::musicStartsWithAPictureHeader_data() {
    QTest::addColumn<bool>("fromHeader");
    QTest::newRow("music from the header") << true;
    QTest::newRow("music after the header") << false;
}

void TestShowDecor::musicStartsWithAPictureHeader() {
    QFETCH(bool, fromHeader);
    storyboard::ShowSettings s;
    s.Header.Add = true;
    s.Header.File = path("header.png");
    s.Header.DurationUs = 2000000;
    s.Header.Mute = fromHeader;
    s.HeaderMusicShift = s.musicShiftFor();
    QCOMPARE(s.HeaderMusicShift, fromHeader ? int64_t(-2000000) : int64_t(0));
    const QString output = fromHeader ? QStringLiteral("from.mp4") : QStringLiteral("after.mp4");
    QVERIFY(!render(showOf(s), output, nullptr, true).isEmpty());
    // The header's second half: the tone plays there only when the music starts with it.
    const QByteArray pcm = decodePcm(path(output));
    const auto* samples = reinterpret_cast<const int16_t*>(pcm.constData());
    int loud = 0;
    for (int64_t i = 44100; i < 2 * 44100 - 4410 && i * 4 < pcm.size(); ++i)
        loud += std::abs(samples[2 * i]) > 1000;
    QVERIFY2(fromHeader ? loud > 10000 : loud == 0, qPrintable(QString::number(loud)));
}

QTEST_MAIN(TestShowDecor)
#include "test_show_decor.moc"

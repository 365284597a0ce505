// Overlays and the channel choice during conversion: the blend and the channel silencing as
// tables over their edge cases and sample formats, then real runs of the conversion runner on
// generated clips, the outputs decoded again with the ffmpeg command line.

#include "converter/queue/add_files.h"
#include "converter/queue/conversion_runner.h"
#include "converter/queue/overlays.h"
#include "option_cases.h"
#include "test_support.h"

#include <QDir>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <vector>

using namespace queue;

namespace {

// The QImage constructor leaves the pixels uninitialised, so the fill is needed for a known
// background. With alpha 255 the premultiplied colour equals the plain one.
QImage filled(int w, int h, QRgb color) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(color);
    return img;
}

// Blue, green and red bytes of a pixel and its fourth byte, as stored.
QByteArray bytesAt(const QImage& img, int x, int y) {
    // The format keeps each pixel as one 32-bit value in host order, which on a little-endian
    // machine lies in memory as blue, green, red, alpha. The result is a copy, not a view into the
    // image.
    return QByteArray(reinterpret_cast<const char*>(img.constScanLine(y)) + x * 4, 4);
}

// Every decoded frame of a video as 8-bit grey, frame after frame.
std::vector<QByteArray> greyFrames(const QString& file, int w, int h) {
    const auto run = testsupport::runTool(
        "ffmpeg", {"-v", "error", "-i", file, "-f", "rawvideo", "-pix_fmt", "gray", "-"});
    std::vector<QByteArray> frames;
    // Grey output has one byte per pixel, so a 320x240 frame takes 76800 bytes. Widening w first
    // makes the product a qsizetype.
    const qsizetype size = qsizetype(w) * h;
    // A failed tool run gives an empty list, and an incomplete frame at the end is dropped.
    // Callers must therefore check the frame count before they rely on an index.
    for (qsizetype at = 0; run.ok() && at + size <= run.out.size(); at += size)
        frames.push_back(run.out.mid(at, size));
    return frames;
}

// Root mean square of each of the two channels of a file's decoded sound.
QList<double> channelLevels(const QString& file) {
    // Forcing two channels of 16-bit samples at 44100 Hz gives one fixed layout to read, whatever
    // the file holds: left, right, left, right.
    const auto run = testsupport::runTool(
        "ffmpeg", {"-v", "error", "-i", file, "-f", "s16le", "-ac", "2", "-ar", "44100", "-"});
    double sum[2] = {0, 0};
    const auto* s = reinterpret_cast<const int16_t*>(run.out.constData());
    const qsizetype pairs = run.out.size() / 4;
    // No sound gives an empty list, which also avoids dividing by zero below. The caller has to
    // check the size before it reads a level.
    if (!run.ok() || pairs == 0)
        return {};
    // The cast makes each square and the sum doubles. In 32-bit integers two full-scale squares,
    // about 1.07e9 each, would already come near the limit, and three seconds hold 132300 samples
    // per channel.
    for (qsizetype i = 0; i < pairs; ++i)
        for (int c = 0; c < 2; ++c)
            sum[c] += double(s[2 * i + c]) * s[2 * i + c];
    return {std::sqrt(sum[0] / double(pairs)), std::sqrt(sum[1] / double(pairs))};
}

QJsonObject videoStreamOf(const QJsonObject& probe) {
    // The first video stream wins. Without one the result is an empty object, whose values read as
    // empty strings and so fail the caller's comparisons.
    for (const auto& s : probe.value("streams").toArray())
        if (s.toObject().value("codec_type").toString() == "video")
            return s.toObject();
    return {};
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. Most tests work on images and buffers in memory; conversionRun is the one that writes media
// files, all under m_dir.
class TestOverlays : public QObject {
    Q_OBJECT
private:
    // One folder serves the whole class and is deleted with its contents when the test object
    // goes, so the outputs must be decoded before then.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // Qt Test runs this once before the other slots. Registration lets values of these types
    // travel in queued signals and be recorded by a signal spy; a failed check here stops the
    // remaining tests.
    void initTestCase() {
        qRegisterMetaType<media::FinishInfo>();
        qRegisterMetaType<queue::TaskOutcome>();
        QVERIFY(m_dir.isValid());
    }

    // Each row: where a 4x4 picture (white, its top-left pixel in the transparent colour) goes
    // on an 8x8 black frame, the alpha, and the bytes expected at a few frame pixels.
    void blend_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<QPoint>("probe");
        QTest::addColumn<int>("expected"); // blue, green and red all equal this
        QTest::newRow("opaque copy") << QPoint(2, 2) << 255 << QPoint(3, 3) << 255;
        // White over black at alpha 128 is 255 * 128 / 255 = 128 exactly. Dividing by 256 and
        // truncating would give 127 and fail this row.
        QTest::newRow("alpha 128 gives 128") << QPoint(2, 2) << 128 << QPoint(4, 4) << 128;
        QTest::newRow("alpha 0 leaves the frame") << QPoint(2, 2) << 0 << QPoint(3, 3) << 0;
        // With the picture at (2,2), the probed frame pixel (2,2) is the picture's own (0,0), the
        // one pixel in the transparent colour.
        QTest::newRow("transparent colour skipped") << QPoint(2, 2) << 255 << QPoint(2, 2) << 0;
        QTest::newRow("outside the picture") << QPoint(2, 2) << 255 << QPoint(6, 6) << 0;
        // The picture would cover columns 6 to 9, but the frame ends at 7. The probe at (7,2) sees
        // the picture's pixel (1,1), so the part inside must still be drawn.
        QTest::newRow("cut at the right edge") << QPoint(6, 1) << 255 << QPoint(7, 2) << 255;
        QTest::newRow("cut at the bottom edge") << QPoint(1, 6) << 255 << QPoint(2, 7) << 255;
        // A negative position skips the picture's first two rows and columns: frame pixel (1,1)
        // shows picture pixel (3,3).
        QTest::newRow("hanging over the top left") << QPoint(-2, -2) << 255 << QPoint(1, 1) << 255;
        QTest::newRow("wholly outside draws nothing") << QPoint(8, 0) << 255 << QPoint(7, 0) << 0;
        QTest::newRow("wholly below draws nothing") << QPoint(0, 9) << 255 << QPoint(0, 7) << 0;
    }
    void blend() {
        QFETCH(QPoint, at);
        QFETCH(int, alpha);
        QFETCH(QPoint, probe);
        QFETCH(int, expected);
        // On a black frame the result is the picture's share alone, so one expected number per row
        // is enough.
        QImage frame = filled(8, 8, qRgba(0, 0, 0, 255));
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(qRgb(255, 255, 255));
        // Three different components make the byte order matter: red 0x10, green 0x20 and blue
        // 0x30 become 0x302010 with blue on top. Reading the value as 0xRRGGBB would not match
        // this pixel.
        picture.setPixel(0, 0, qRgb(0x10, 0x20, 0x30));
        const quint32 transparent = 0x302010; // 0x00BBGGRR
        // The two coordinates are not neighbours in the argument list: left comes third and top
        // comes last.
        alphaBlendBitmap(frame, picture, at.x(), transparent, alpha, at.y());
        const QByteArray b = bytesAt(frame, probe.x(), probe.y());
        for (int c = 0; c < 3; ++c)
            QCOMPARE(int(uchar(b[c])), expected);
        QCOMPARE(int(uchar(b[3])), 255); // the fourth byte is never changed
    }

    // Frames at the start or end time get nothing; the picture goes on before the text.
    void timeWindows() {
        OverlayPlan plan;
        plan.imageEnabled = true;
        plan.image = QImage(4, 4, QImage::Format_ARGB32);
        plan.image.fill(qRgb(255, 0, 0));
        plan.alpha = 255;
        // This value differs from the picture's red, so no pixel is skipped as transparent and the
        // probe below depends on time alone.
        plan.transparentColor = 0x01010101;
        plan.imageStartUs = 1000000;
        plan.imageEndUs = 2000000;
        // Both ends of the window are exclusive, tested one microsecond to each side.
        for (const auto& [t, drawn] : std::vector<std::pair<int64_t, bool>>{{999999, false},
                                                                            {1000000, false},
                                                                            {1000001, true},
                                                                            {1999999, true},
                                                                            {2000000, false}}) {
            QImage frame = filled(8, 8, qRgba(0, 0, 0, 255));
            drawOverlays(frame, t, plan);
            // The activity query and the drawing must agree at every time, because a frame that
            // the query rules out would otherwise miss its overlay.
            QCOMPARE(overlaysActiveAt(plan, t), drawn);
            // The plan's position stays at its default, which has to let the 4x4 picture cover
            // (1,1). Byte 2 is the red one.
            QCOMPARE(uchar(bytesAt(frame, 1, 1)[2]) == 255, drawn);
        }
    }

    void text() {
        OutputOptions o;
        o.VideoInputHook = true;
        o.AddTxetEnabled = true;
        o.AddTxet = "WWW";
        o.AddTextLeft = 40;
        o.AddTextTop = 30;
        o.AddTextFont.size = 20;
        // Colours in the options carry red in the lowest byte, the reverse of QRgb, where 0x0000FF
        // would be blue.
        o.AddTextFont.color = 0x0000FF; // red
        o.AddTextStartTime = 0;
        o.AddTextEndTime = 5000000;
        const OverlayPlan plan = overlayPlanOf(o);
        QImage frame = filled(200, 100, qRgba(0, 0, 0, 255));
        drawOverlays(frame, 1000000, plan);
        // Red pixels only right of and below the text's corner, none elsewhere.
        int inside = 0, outside = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const QRgb p = frame.pixel(x, y);
                // Smoothed glyph edges blend into the black and may be dim, so only clearly red
                // pixels are judged.
                if (qRed(p) < 128)
                    continue;
                QVERIFY(qGreen(p) < 60 && qBlue(p) < 60);
                (x >= 40 && y >= 30 && y < 70 ? inside : outside)++;
            }
        // A low minimum shows that glyphs were drawn without tying the test to the exact shapes of
        // the installed font.
        QVERIFY2(inside > 40, qPrintable(QString::number(inside)));
        QCOMPARE(outside, 0);
    }

    // Each row: sample type, planar, channels, choice; the silenced channel (-1 none).
    void channelChoice_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("planar");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("silenced");
        using media::SampleType;
        const std::pair<const char*, SampleType> types[] = {
            {"u8", SampleType::U8},   {"s16", SampleType::S16},     {"s32", SampleType::S32},
            {"s64", SampleType::S64}, {"float", SampleType::Float}, {"double", SampleType::Double}};
        // Six types, two layouts and two choices make 24 rows, with names such as "s16p left
        // only".
        for (const auto& [name, type] : types)
            for (bool planar : {false, true}) {
                const QByteArray tag = QByteArray(name) + (planar ? "p" : "");
                // Choice 1 keeps channel 0 and silences channel 1; choice 2 does the opposite.
                QTest::newRow(tag + " left only") << int(type) << planar << 2 << 1 << 1;
                QTest::newRow(tag + " right only") << int(type) << planar << 2 << 2 << 0;
            }
        // These rows expect no change at all: choice 0 asks for nothing, and a choice applies to
        // two-channel sound only.
        QTest::newRow("no choice") << int(SampleType::Float) << true << 2 << 0 << -1;
        QTest::newRow("mono unchanged") << int(SampleType::S16) << false << 1 << 1 << -1;
        QTest::newRow("six channels unchanged") << int(SampleType::Float) << true << 6 << 1 << -1;
    }
    void channelChoice() {
        QFETCH(int, type);
        QFETCH(bool, planar);
        QFETCH(int, channels);
        QFETCH(int, choice);
        QFETCH(int, silenced);
        const auto t = media::SampleType(type);
        // Bytes per sample of one channel; the types not named here, s64 and double, take 8.
        const int width = t == media::SampleType::U8                                     ? 1
                          : t == media::SampleType::S16                                  ? 2
                          : t == media::SampleType::S32 || t == media::SampleType::Float ? 4
                                                                                         : 8;
        const int frames = 7;
        // Every byte 0x11 in channel 0 and 0x22 in channel 1 and so on: a sound that is not
        // silence in any of the formats.
        std::vector<QByteArray> planes(planar ? size_t(channels) : 1);
        // Planar sound has one plane per channel, interleaved sound a single plane for all. For
        // s16 stereo that is two planes of 14 bytes or one of 28.
        for (size_t p = 0; p < planes.size(); ++p)
            planes[p] = QByteArray(frames * width * (planar ? 1 : channels), 0);
        auto byteOf = [&](int channel) { return char(0x11 * (channel + 1)); };
        // Finds a sample in either layout. In interleaved s16 stereo, channel 1 of frame 3 starts
        // at byte (3 * 2 + 1) * 2 = 14.
        auto sampleAt = [&](int channel, int i) -> char* {
            return planar ? planes[size_t(channel)].data() + i * width
                          : planes[0].data() + (i * channels + channel) * width;
        };
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i)
                std::memset(sampleAt(c, i), byteOf(c), size_t(width));
        // The pointers are taken once the planes have their final size, since resizing a plane
        // afterwards would leave them dangling. The buffer is changed in place, so sampleAt reads
        // the result through the same planes.
        std::vector<uint8_t*> pointers;
        for (QByteArray& p : planes)
            pointers.push_back(reinterpret_cast<uint8_t*>(p.data()));
        media::AudioBuffer b;
        b.planes = pointers.data();
        b.planar = planar;
        b.type = t;
        b.frameCount = frames;
        b.channels = channels;
        b.sampleRate = 44100;
        applyChannelChoice(b, quint8(choice));

        // Zero bytes are silence for the signed and floating-point types. Unsigned 8-bit sound
        // swings around 0x80, so there a zero would be the lowest peak.
        QByteArray silence(width, 0);
        if (t == media::SampleType::U8)
            silence[0] = char(0x80);
        // With silenced at -1 no channel matches, so every sample must still hold its own pattern.
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i) {
                const QByteArray got(sampleAt(c, i), width);
                QCOMPARE(got, c == silenced ? silence : QByteArray(width, byteOf(c)));
            }
    }

    void hooksOnlyWhenAsked() {
        OutputOptions o;
        // Default options must leave the hooks as empty functions.
        media::Hooks none = overlayHooks(o);
        QVERIFY(!none.inputFrame && !none.audioBuffer && !none.audio);
        o.AudioHook = true;
        o.AudioFilterChennls = 1;
        o.VideoInputHook = true;
        o.AddTxetEnabled = true;
        o.AddTxet = "x";
        o.AddTextStartTime = 10;
        o.AddTextEndTime = 20;
        const media::Hooks both = overlayHooks(o);
        QVERIFY(both.inputFrame && both.audioBuffer);
        // The frame filter follows the same exclusive window: time 10 is the start and is refused,
        // 15 lies inside 10 to 20.
        QVERIFY(both.inputFrameWanted && !both.inputFrameWanted(10) && both.inputFrameWanted(15));
    }

    // Real runs: a text and a picture overlay on an H.264 baseline output, and each
    // channel choice on sound decoded as planar float (AAC) and as interleaved s16 (PCM).
    void conversionRun() {
        using testsupport::ffmpeg;
        // Three seconds at 25 frames per second give 75 frames, all black, so anything bright in
        // the output comes from an overlay.
        const QString black = "color=c=black:size=320x240:rate=25:duration=3";
        // Each side has its own tone at half amplitude. As 16-bit samples that is a root mean
        // square of about 0.5 * 32767 / 1.414 = 11585, well above the 5000 asked for at the end.
        const QString tone = "aevalsrc=0.5*sin(2*PI*440*t)|0.5*sin(2*PI*660*t):s=44100:d=3";
        QVERIFY(
            ffmpeg({"-f", "lavfi", "-i", black, "-f", "lavfi", "-i", tone, "-pix_fmt", "yuv420p",
                    "-c:v", "libx264", "-c:a", "aac", "-shortest", path("aac.mp4")}));
        QVERIFY(ffmpeg({"-f", "lavfi", "-i", black, "-f", "lavfi", "-i", tone, "-pix_fmt",
                        "yuv420p", "-c:v", "mpeg4", "-q:v", "2", "-c:a", "pcm_s16le", "-shortest",
                        path("pcm.mkv")}));
        QDir().mkpath(path("out"));

        TaskQueue queue;
        NodeCounters counters;
        AddContext ctx;
        ctx.outputFolder = path("out") + '/';
        ctx.options.outputFolder = ctx.outputFolder;
        ctx.options.cpuThreadsCount = 2;
        ctx.counters = &counters;
        // iPod's H.264 profile is the baseline one.
        ctx.profile = optioncases::profile("ipod", "MP4", "320*240", "H264", "25", "800", "44100",
                                           "aac", "2", "128");
        const AddOutcome text = addFileToList(queue, path("aac.mp4"), ctx);
        QVERIFY2(text.node, qPrintable(text.message));
        // The reference points into the queued node's own settings, so these edits have to be made
        // before the runner starts.
        OutFileSet& t = *text.node->rec.OutFileSet;
        t.chkAddTextChecked = true;
        t.edtAddTextText = "OVERLAY";
        t.sEdAddTextLeftValue = 20;
        t.sEdAddTextTopValue = 40;
        t.TextFontDalog.size = 28;
        t.TextFontDalog.color = 0xFFFFFF;
        t.AddTextStartTimeValue = 1000000;
        t.AddTextEndTimeValue = 2000000;
        // A white picture at half strength from 0.5 s to 2.5 s, away from the text.
        t.chkAddImageChecked = true;
        t.AddBitmap = QImage(40, 40, QImage::Format_RGB32);
        t.AddBitmap.fill(Qt::white);
        // The picture covers columns 260 to 299 and rows 180 to 219, inside the 320x240 frame and
        // below the 170 rows searched for text.
        t.sEdAddImageLeftValue = 260;
        t.sEdAddImageTopValue = 180;
        t.edtAlphaBlendValue = 128;
        // Pure green does not occur in the white picture, so no part of it is left out.
        t.btnTransparentColorColorValue = 0x00FF00;
        t.AddImgStartTimeValue = 500000;
        t.AddImgEndTimeValue = 2500000;

        // The changed profile applies to the files added from here on; the overlay task above was
        // added with the iPod one, and its codec is checked after the run.
        ctx.profile = optioncases::profile("avi", "AVI", "320*240", "mpeg4", "25", "800", "44100",
                                           "mp3", "2", "128");
        // Ties a queued task to its choice so that its output can be found after the run. The node
        // belongs to the queue and is only pointed to here.
        struct Sound {
            QString input;
            int choice;
            QueueNode* node = nullptr;
        };
        // Each input is queued twice, so the output path has to be read from each node's record
        // rather than built from the input name.
        std::vector<Sound> sounds{{"aac.mp4", 1}, {"aac.mp4", 2}, {"pcm.mkv", 1}, {"pcm.mkv", 2}};
        for (Sound& s : sounds) {
            const AddOutcome added = addFileToList(queue, path(s.input), ctx);
            QVERIFY2(added.node, qPrintable(added.message));
            added.node->rec.OutFileSet->AudioFilterChennls = quint8(s.choice);
            s.node = added.node;
        }

        ConversionRunner runner(queue, [] { return media::createEncoder(); });
        // The spy is connected before the start so that it cannot miss the signal. Its wait runs
        // the event loop, for at most 50 seconds.
        QSignalSpy finished(&runner, &ConversionRunner::runFinished);
        ConversionRunner::StartOptions start;
        start.encoders = 2;
        start.options = ctx.options;
        QVERIFY(runner.start(start));
        QVERIFY(finished.wait(50000));
        // A finished run does not prove that its tasks succeeded, so both lists must be empty;
        // their lines become the failure message.
        QVERIFY2(runner.finishedLines().isEmpty(), qPrintable(runner.finishedLines().join('\n')));
        QVERIFY2(runner.prepareErrors().isEmpty(), qPrintable(runner.prepareErrors().join('\n')));

        // The overlays: white text in frames 26 to 49 (1.04 s to 1.96 s) only, the grey
        // picture in frames 13 to 62 (0.52 s to 2.48 s) only.
        const QString textOut = text.node->rec.OutputFileName;
        const QJsonObject video = videoStreamOf(testsupport::probe(textOut));
        QCOMPARE(video.value("codec_name").toString(), QString("h264"));
        // A substring is matched because ffprobe may report the profile as "Constrained Baseline".
        QVERIFY2(video.value("profile").toString().contains("Baseline"),
                 qPrintable(video.value("profile").toString()));
        QCOMPARE(video.value("pix_fmt").toString(), QString("yuv420p"));
        const std::vector<QByteArray> frames = greyFrames(textOut, 320, 240);
        // The exact count keeps frame i at i / 25 seconds, which the frame limits below rely on.
        QCOMPARE(int(frames.size()), 75);
        for (int i = 0; i < int(frames.size()); ++i) {
            const QByteArray& f = frames[size_t(i)];
            int bright = 0;
            for (int y = 0; y < 170; ++y) // above the picture
                for (int x = 0; x < 320; ++x)
                    bright += uchar(f[y * 320 + x]) > 160 ? 1 : 0;
            // Frame 25 falls exactly on the start at 1.00 s and frame 50 on the end at 2.00 s;
            // both are excluded.
            const bool text = i > 25 && i < 50;
            QVERIFY2(text ? bright > 200 : bright == 0,
                     qPrintable(QStringLiteral("frame %1: %2 bright pixels").arg(i).arg(bright)));
            // Row 200, column 280 lies 20 pixels in from the picture's top left corner, away from
            // edges that compression may smear.
            const int grey = uchar(f[200 * 320 + 280]); // the picture's middle
            // The limits fall between frames here: frame 12 is at 0.48 s and 13 at 0.52 s, 62 at
            // 2.48 s and 63 at 2.52 s.
            const bool picture = i > 12 && i < 63;
            // Half-strength white on black is about 128; the tolerances leave room for lossy
            // coding.
            QVERIFY2(picture ? std::abs(grey - 128) < 20 : grey < 30,
                     qPrintable(QStringLiteral("frame %1: grey %2").arg(i).arg(grey)));
        }

        // The channel choices: the other side is silent, the chosen one keeps its tone.
        for (const Sound& s : sounds) {
            const QList<double> levels = channelLevels(s.node->rec.OutputFileName);
            QCOMPARE(levels.size(), 2);
            // Choice 1 keeps the left level, index 0, and choice 2 the right one. The dropped side
            // may reach 30 instead of exact zero, as the sound has been encoded again.
            const double kept = levels[s.choice == 1 ? 0 : 1];
            const double dropped = levels[s.choice == 1 ? 1 : 0];
            QVERIFY2(kept > 5000 && dropped < 30, qPrintable(QStringLiteral("%1 choice %2: %3 %4")
                                                                 .arg(s.input)
                                                                 .arg(s.choice)
                                                                 .arg(levels[0])
                                                                 .arg(levels[1])));
        }
    }
};

// Rendering text with Qt fonts needs a GUI application object, which the guiless variant of this
// macro would not create.
QTEST_MAIN(TestOverlays)
#include "test_overlays.moc"

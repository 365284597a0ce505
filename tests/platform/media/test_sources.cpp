// Program-fed inputs: frames drawn on request and PCM filled on request, as the render job
// uses them; and the hooks and preview of a running job.

#include "media_test_util.h"

#include <QPainter>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <cstring>

using namespace media;
using namespace mediatest;

namespace {

const QString kFrameInput =
    QStringLiteral("-f frameinput -input_type canvas -pix_fmt bgra -r 25.000000/1 -s 320*240 -re");
const QString kWaveInput = QStringLiteral("-f waveinput -ar 44100 -ac 2 -sample_fmt s16 -re");
// The options are joined as plain text, so anything passed as `extra` needs its own leading space.
// keptCanvasIsNotWrittenByFilters replaces the scale filter by its exact wording, so a change to
// it here has to be made there too.
const QString kRenderOutput = QStringLiteral(
    " -q:v 0 -c:v libx264 -profile:v high -pix_fmt yuv420p -r 25/1 -vf \"scale=320:240\" "
    "-c:a aac -astrict experimental -b:a 128k -ac 2 -ar 44100 -aspect 4:3 -threads 4 -crf 23");

// Frames of one colour for the first second and another after it; ends after `count`.
class ColourFrames : public FrameSource {
public:
    explicit ColourFrames(int count) : m_count(count) {}
    FrameAnswer readFrame(const FrameRequest& r, QImage& canvas) override {
        // Frames must be asked for in order, without gaps or repeats. The counter moves on every
        // call, including the one answered with Ended, so after 60 frames it stands at 61.
        if (r.frameNumber != m_next++)
            m_orderBroken = true;
        if (r.frameNumber >= m_count)
            return FrameAnswer::Ended;
        if (m_stopAt >= 0 && r.frameNumber == m_stopAt)
            return FrameAnswer::Stop;
        // Stops the job from inside its own read and then still hands out the frame, unlike
        // m_stopAt, which gives no picture.
        if (m_encoderToStop && r.frameNumber == m_stopFromThreadAt)
            m_encoderToStop->stop();
        // At 25 fps frame 24 (0.96 s) is the last in the first colour, and frame 25 (1.00 s) the
        // first in the second.
        canvas.fill(r.timeUs < 1000000 ? QColor(200, 30, 40) : QColor(20, 180, 60));
        m_lastTimeUs = r.timeUs;
        return FrameAnswer::Frame;
    }
    void inputClosed() override { ++m_closed; }

    int m_count;
    int64_t m_next = 0;
    int64_t m_stopAt = -1;
    // Not owned; the test keeps the encoder alive until the run is over.
    Encoder* m_encoderToStop = nullptr;
    int64_t m_stopFromThreadAt = -1;
    bool m_orderBroken = false;
    int64_t m_lastTimeUs = -1;
    std::atomic<int> m_closed{0};
};

// A stereo tone that answers with short reads now and then and ends after `samples`.
class TonePcm : public PcmSource {
public:
    explicit TonePcm(int64_t samples) : m_samples(samples) {}
    int readPcm(const PcmRequest& r, uint8_t* data) override {
        // The request's time must match the frames delivered so far, short reads included: after
        // 441 frames it is 10000 us. One microsecond is allowed for rounding.
        if (std::abs(r.timeUs - int64_t(std::llround(m_done * 1e6 / 44100))) > 1)
            m_timeBroken = true;
        if (m_done >= m_samples)
            return -1;
        // One frame is four bytes: two channels of 16 bits.
        int frames = r.bytesWanted / 4;
        // A request for 4096 bytes is 1024 frames; on every third call just 341 of them are
        // filled. The engine has to carry on from there instead of taking a short read for the
        // end.
        if (++m_calls % 3 == 0)
            frames /= 3; // a short read
        frames = int(std::min<int64_t>(frames, m_samples - m_done));
        auto* s = reinterpret_cast<int16_t*>(data);
        for (int i = 0; i < frames; ++i) {
            // The phase comes from the absolute position, so the tone runs on without a click
            // across reads of uneven length.
            const auto v = int16_t(8000 * std::sin(2 * M_PI * 440 * double(m_done + i) / 44100));
            s[2 * i] = v;
            s[2 * i + 1] = v;
        }
        m_done += frames;
        return frames * 4;
    }
    void inputClosed() override { ++m_closed; }

    int64_t m_samples;
    int64_t m_done = 0;
    int m_calls = 0;
    bool m_timeBroken = false;
    std::atomic<int> m_closed{0};
};

// Builds a job from the fixed option texts and then attaches the sources, which option text cannot
// carry. A null `pcm` leaves the wave input out, for a job without sound. The parse results are
// dereferenced unchecked, so both input texts must stay parseable.
JobDescription renderJob(const QString& output, std::shared_ptr<FrameSource> frames,
                         std::shared_ptr<PcmSource> pcm, const QString& extra = {}) {
    JobDescription job;
    auto in = parseInputOptions(QStringLiteral("1"), kFrameInput);
    in->frameSource = std::move(frames);
    job.inputs << *in;
    if (pcm) {
        auto wave = parseInputOptions(QStringLiteral("2"), kWaveInput);
        wave->pcmSource = std::move(pcm);
        job.inputs << *wave;
    }
    job.output = *parseOutputOptions(output, kRenderOutput + extra);
    return job;
}

// A resolved input whose frames are YUV 4:2:0 already (as the script reader's are): one
// colour, served as planes when the engine asks for them so, else drawn on the BGRA canvas.
class YuvColourFrames : public FrameSource {
public:
    bool servesYuv420() const override { return true; }
    FrameAnswer readYuvFrame(const FrameRequest& r, const YuvPlanes& planes) override {
        if (r.frameNumber >= 25)
            return FrameAnswer::Ended;
        ++m_yuvCalls;
        // Filled row by row because a stride may be larger than the width. The values 87, 107 and
        // 202 decode to about 201, 31, 40 in RGB, the colour readFrame draws.
        for (int y = 0; y < r.height; ++y)
            std::memset(planes.y + ptrdiff_t(y) * planes.yStride, 87, size_t(r.width));
        // The chroma planes have half the width and half the height: 160 x 120 for a 320 x 240
        // frame.
        for (int y = 0; y < r.height / 2; ++y) {
            std::memset(planes.u + ptrdiff_t(y) * planes.uStride, 107, size_t(r.width / 2));
            std::memset(planes.v + ptrdiff_t(y) * planes.vStride, 202, size_t(r.width / 2));
        }
        return FrameAnswer::Frame;
    }
    FrameAnswer readFrame(const FrameRequest& r, QImage& canvas) override {
        if (r.frameNumber >= 25)
            return FrameAnswer::Ended;
        ++m_bgraCalls;
        canvas.fill(QColor(200, 30, 40)); // the same colour (BT.601, limited range)
        return FrameAnswer::Frame;
    }
    // The two counters tell which way the frames were read; they are atomic because the job may
    // count on another thread than the test's.
    std::atomic<int> m_yuvCalls{0};
    std::atomic<int> m_bgraCalls{0};
};

class YuvResolver : public InputResolver {
public:
    std::optional<core::Result<ResolvedInput>> resolve(const QString& name) override {
        // No value means the name is not this resolver's, which is different from a failed Result.
        if (name != QLatin1String("colour.avs"))
            return std::nullopt;
        ResolvedInput r;
        // Shared rather than handed over, so the test can read the counters once the job is done.
        r.frames = m_frames;
        r.width = 320;
        r.height = 240;
        r.frameRate = Rational{25, 1};
        // Agrees with the source, which ends after 25 frames at 25 fps.
        r.durationUs = 1000000;
        return core::Result<ResolvedInput>(std::move(r));
    }
    std::shared_ptr<YuvColourFrames> m_frames = std::make_shared<YuvColourFrames>();
};

} // namespace

class TestSources : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void framesAndPcmMakeAnH264AacFile();
    void lengthLimitAndSoundOnly_data();
    void lengthLimitAndSoundOnly();
    void stopAnswersEndTheJob_data();
    void stopAnswersEndTheJob();
    void inputHookDrawsOnlyInsideItsWindow();
    void audioHookSilencesOneChannelOfFloatAudio();
    void outputHookSeesEveryFrame();
    void previewIsPacedAndStopsWhenClosed();
    void keptCanvasIsNotWrittenByFilters();
    void yuvFramesSkipTheCanvas_data();
    void yuvFramesSkipTheCanvas();
    void hookedFramesOfAnOddWidthKeepTheirPixels();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestSources::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Two seconds at 25 fps make 50 frames; the hook tests base their counts on this.
    QVERIFY(
        testsupport::ffmpeg({"-f", "lavfi", "-i", "color=c=black:size=320x240:rate=25:duration=2",
                             "-pix_fmt", "yuv420p", "-c:v", "libx264", path("black.mp4")}));
    // Stereo AAC (decoded as planar float) with the tone on both sides.
    QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i",
                                 "sine=frequency=440:duration=2,aformat=channel_layouts=stereo",
                                 "-c:a", "aac", path("stereo.m4a")}));
}

void TestSources::framesAndPcmMakeAnH264AacFile() {
    auto frames = std::make_shared<ColourFrames>(60); // 2.4 s at 25 fps
    auto pcm = std::make_shared<TonePcm>(44100 * 2);  // 2.0 s: audio ends before the picture
    auto enc = createEncoder();
    auto st = enc->prepare(renderJob(path("render.mp4"), frames, pcm));
    QVERIFY2(st.ok(), qPrintable(st.errorText()));
    QCOMPARE(enc->inputInfo().size(), 2);
    QCOMPARE(enc->inputInfo()[0].formatName, QStringLiteral("frameinput"));
    auto r = runToEnd(*enc);
    QVERIFY2(r.info.state == FinishState::Done, qPrintable(r.info.errorText));
    QVERIFY(!frames->m_orderBroken);
    QVERIFY(!pcm->m_timeBroken);
    // Each source hears of the end of its input exactly once.
    QCOMPARE(frames->m_closed.load(), 1);
    QCOMPARE(pcm->m_closed.load(), 1);

    const QJsonObject probe = testsupport::probe(path("render.mp4"));
    const QJsonObject v = streamOf(probe, "video");
    const QJsonObject a = streamOf(probe, "audio");
    QCOMPARE(v.value("codec_name").toString(), QStringLiteral("h264"));
    QCOMPARE(v.value("profile").toString(), QStringLiteral("High"));
    QCOMPARE(v.value("width").toInt(), 320);
    QCOMPARE(v.value("display_aspect_ratio").toString(), QStringLiteral("4:3"));
    QCOMPARE(a.value("codec_name").toString(), QStringLiteral("aac"));
    QCOMPARE(a.value("channels").toInt(), 2);
    // All 60 frames are there, so the picture was not cut when the sound ran out at 2.0 s.
    QCOMPARE(countVideoFrames(path("render.mp4")), 60);
    QVERIFY(std::abs(number(v, "duration") - 2.4) <= 0.04);
    // An AAC frame of 1024 samples lasts about 23 ms at 44100 Hz, so the length can be off by
    // roughly one such frame.
    QVERIFY2(std::abs(number(a, "duration") - 2.0) <= 0.03,
             qPrintable(QString::number(number(a, "duration"))));
    // The colours drawn come out (within codec tolerance).
    const QByteArray early = rgbFrameAt(path("render.mp4"), 0.5, 8, 8);
    const QByteArray late = rgbFrameAt(path("render.mp4"), 1.5, 8, 8);
    QCOMPARE(early.size(), 8 * 8 * 3);
    // The casts matter: QByteArray holds char, and where that is signed a red of 200 would read as
    // -56.
    QVERIFY(std::abs(uint8_t(early[0]) - 200) < 12 && std::abs(uint8_t(early[1]) - 30) < 12 &&
            std::abs(uint8_t(early[2]) - 40) < 12);
    QVERIFY(std::abs(uint8_t(late[0]) - 20) < 12 && std::abs(uint8_t(late[1]) - 180) < 12 &&
            std::abs(uint8_t(late[2]) - 60) < 12);
}

void TestSources::lengthLimitAndSoundOnly_data() {
    QTest::addColumn<bool>("withFrames");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("frames");
    QTest::addColumn<double>("audioSec");
    // Both sources could give more (1000 frames and 3 s of tone), so only the limit can produce 25
    // frames and 1.0 s.
    QTest::newRow("-t cuts both streams") << true << "cut.mp4"
                                          << " -t 00:00:01.000" << 25 << 1.0;
    QTest::newRow("wave input alone") << false << "sound.m4a"
                                      << "" << 0 << 3.0;
}

void TestSources::lengthLimitAndSoundOnly() {
    QFETCH(bool, withFrames);
    QFETCH(QString, output);
    QFETCH(QString, extra);
    QFETCH(int, frames);
    QFETCH(double, audioSec);
    JobDescription job;
    auto frameSource = std::make_shared<ColourFrames>(1000);
    if (withFrames) {
        job = renderJob(path(output), frameSource, std::make_shared<TonePcm>(44100 * 3), extra);
    } else {
        // Without a picture the render options do not fit, so this row has its own short audio
        // options and takes no `extra`.
        auto wave = parseInputOptions(QStringLiteral("2"), kWaveInput);
        wave->pcmSource = std::make_shared<TonePcm>(44100 * 3);
        job.inputs << *wave;
        job.output = *parseOutputOptions(path(output), QStringLiteral("-c:a aac -b:a 96k"));
    }
    auto enc = createEncoder();
    auto st = enc->prepare(job);
    QVERIFY2(st.ok(), qPrintable(st.errorText()));
    auto r = runToEnd(*enc);
    QVERIFY2(r.info.state == FinishState::Done, qPrintable(r.info.errorText));
    const QJsonObject probe = testsupport::probe(path(output));
    QCOMPARE(streamCount(probe, "video"), frames ? 1 : 0);
    if (frames) {
        QCOMPARE(countVideoFrames(path(output)), frames);
        // m_next counts the reads: with 25 frames wanted, up to 31 are accepted to allow for some
        // reading ahead, out of the 1000 on offer.
        QVERIFY(frameSource->m_next <= frames + 6); // the source is not drawn on after the end
    }
    const double audio = number(streamOf(probe, "audio"), "duration");
    QVERIFY2(std::abs(audio - audioSec) < 0.03, qPrintable(QString::number(audio)));
}

void TestSources::stopAnswersEndTheJob_data() {
    QTest::addColumn<bool>("fromThread");
    QTest::newRow("the source answers stop") << false;
    QTest::newRow("the source calls stop on the job's thread") << true;
}

void TestSources::stopAnswersEndTheJob() {
    QFETCH(bool, fromThread);
    auto frames = std::make_shared<ColourFrames>(1000);
    auto enc = createEncoder();
    if (fromThread) {
        // The encoder has to exist before the source can point to it, and both are set before the
        // job starts reading.
        frames->m_encoderToStop = enc.get();
        frames->m_stopFromThreadAt = 30;
    } else {
        frames->m_stopAt = 30;
    }
    // 1 << 30 frames are more than six hours of tone, so the sound cannot be what ends the job.
    QVERIFY(enc->prepare(renderJob(path("stopped.mp4"), frames, std::make_shared<TonePcm>(1 << 30)))
                .ok());
    auto r = runToEnd(*enc);
    QVERIFY(!r.timedOut);
    QCOMPARE(r.info.state, FinishState::Stopped);
    const int count = countVideoFrames(path("stopped.mp4"));
    // Frames 0 to 29 come before the stop, so at least 30 must be in the file. Calling stop()
    // still delivers frame 30 and may let a few more through, hence the upper bound of 34.
    // Counting them also shows that a stopped job leaves a readable file.
    QVERIFY2(count >= 30 && count <= 34, qPrintable(QString::number(count)));
}

void TestSources::inputHookDrawsOnlyInsideItsWindow() {
    const int64_t start = 480000, end = 1000000; // frames at 0.48 s and 1.00 s stay clean
    std::atomic<int> calls{0};
    Hooks hooks;
    // Called for each of the 50 frames; the window is checked here, in the hook itself. Both
    // comparisons are strict, so frames 13 (0.52 s) to 24 (0.96 s) get the square.
    hooks.inputFrame = [&](QImage& frame, int64_t t) {
        ++calls;
        // Inside a lambda a failed QCOMPARE records the failure and returns from the lambda only;
        // the job goes on.
        QCOMPARE(frame.format(), QImage::Format_ARGB32_Premultiplied);
        if (start < t && t < end) {
            QPainter p(&frame);
            p.fillRect(40, 40, 80, 80, Qt::white);
        }
    };
    auto enc = createEncoder();
    enc->setHooks(hooks);
    // The task's own filter runs after the hook: the square is mirrored to the right side.
    auto job =
        fileJob(path("black.mp4"), "", path("square.mkv"), "-c:v mpeg4 -q:v 2 -g 1 -vf hflip");
    QVERIFY(enc->prepare(job).ok());
    auto r = runToEnd(*enc);
    QVERIFY2(r.info.state == FinishState::Done, qPrintable(r.info.errorText));
    QCOMPARE(calls.load(), 50);
    // Asks for a moment 2 ms before the frame's own time, such as 0.518 s for frame 13 at 0.520 s,
    // so that rounding cannot skip past it. The checks below count on rgbFrameAt giving the next
    // frame from there, not the one still showing.
    auto squareAt = [&](int frame) {
        const QByteArray rgb =
            rgbFrameAt(path("square.mkv"), std::max(0.0, frame * 0.04 - 0.002), 320, 240);
        // The square covers x 40 to 119, which hflip turns into 200 to 279, so its middle is at
        // 240. Had the hook run after the filter, this point would be black.
        const int x = 320 - 80, y = 80; // the middle of the mirrored square
        return uint8_t(rgb[(y * 320 + x) * 3]) > 200;
    };
    QVERIFY(!squareAt(12)); // 0.48 s: the start itself is outside
    QVERIFY(squareAt(13));
    QVERIFY(squareAt(24));  // 0.96 s
    QVERIFY(!squareAt(25)); // 1.00 s: the end itself is outside
    QVERIFY(!squareAt(40));
}

void TestSources::audioHookSilencesOneChannelOfFloatAudio() {
    Hooks hooks;
    std::atomic<bool> sawStereo{false};
    // The samples arrive as interleaved 16-bit values although the file decodes to planar float,
    // so the silence has to survive the conversion in both directions.
    hooks.audio = [&](int16_t* s, int frames, int channels, int, int64_t) {
        if (channels != 2)
            return;
        sawStereo = true;
        for (int i = 0; i < frames; ++i)
            s[2 * i] = 0; // the left channel
    };
    auto enc = createEncoder();
    enc->setHooks(hooks);
    QVERIFY(enc->prepare(fileJob(path("stereo.m4a"), "", path("right.m4a"), "-c:a aac")).ok());
    auto r = runToEnd(*enc);
    QVERIFY2(r.info.state == FinishState::Done, qPrintable(r.info.errorText));
    // Without this a hook that was never given two channels would go unnoticed as the cause of a
    // wrong level.
    QVERIFY(sawStereo);
    const QList<double> levels = channelLevels(path("right.m4a"), 2);
    QCOMPARE(levels.size(), 2);
    // AAC is lossy, so the silenced side is held to a low level instead of an exact zero, while
    // the other side must keep its tone.
    QVERIFY2(levels[0] < 30 && levels[1] > 1000,
             qPrintable(QStringLiteral("%1 %2").arg(levels[0]).arg(levels[1])));
}

void TestSources::outputHookSeesEveryFrame() {
    QList<int64_t> times;
    int withPixels = 0;
    Hooks hooks;
    // Asks for the picture along with the times; withPixels below depends on it.
    hooks.outputFramePixels = true;
    hooks.outputFrame = [&](int64_t t, int64_t, const QImage& pixels) {
        times << t; // one job thread calls this; no lock needed
        // This is the output size, not the source's 320 x 240, so the hook must see frames after
        // scaling.
        if (pixels.width() == 160 && pixels.height() == 120)
            ++withPixels;
    };
    auto enc = createEncoder();
    enc->setHooks(hooks);
    QVERIFY(enc->prepare(fileJob(path("black.mp4"), "", path("hooked.mp4"),
                                 "-c:v libx264 -s 160x120 -r 10"))
                .ok());
    QVERIFY(runToEnd(*enc).info.state == FinishState::Done);
    // Two seconds at 10 fps give 20 frames, down from the 50 of the source, with frame 3 at 300000
    // us.
    QCOMPARE(times.size(), 20);
    QCOMPARE(withPixels, 20);
    for (int i = 0; i < times.size(); ++i)
        QCOMPARE(times[i], int64_t(i) * 100000);
}

void TestSources::previewIsPacedAndStopsWhenClosed() {
    // Shared with the preview callback, which may run on another thread, so every access after the
    // start takes the mutex. The callback holds its own reference; `wall` is captured by reference
    // and is declared before the encoder so that it outlives it.
    struct Seen {
        std::mutex mutex;
        QList<qint64> wallMs;
        QList<int64_t> frameNumbers;
        bool afterClosed = false;
        bool closed = false;
    };
    auto seen = std::make_shared<Seen>();
    QElapsedTimer wall;
    wall.start();
    // Frames drawn slowly enough for the job to last about 1.5 s of wall time.
    class SlowFrames : public ColourFrames {
    public:
        // 75 frames of at least 20 ms each: at one preview per 100 ms there would be time for
        // about 15, so stopping at five can only come from the callback's answer.
        SlowFrames() : ColourFrames(75) {}
        FrameAnswer readFrame(const FrameRequest& r, QImage& canvas) override {
            QThread::msleep(20);
            return ColourFrames::readFrame(r, canvas);
        }
    };
    auto enc = createEncoder();
    // Returning false closes the preview, while the job itself must run on to Done. The last
    // argument is the least time between two previews, 100000 us.
    enc->setPreview(
        [seen, &wall](const QImage& frame, int64_t number, int64_t) {
            std::lock_guard lock(seen->mutex);
            // Reached again after the fifth frame only if the encoder ignored the false answer.
            if (seen->closed)
                seen->afterClosed = true;
            // A wrong size closes the preview early, which leaves fewer than five entries and
            // fails the count below.
            if (frame.width() != 320)
                return false;
            seen->wallMs << wall.elapsed();
            seen->frameNumbers << number;
            if (seen->wallMs.size() == 5)
                seen->closed = true; // the preview tab went away
            return !seen->closed;
        },
        100000);
    QVERIFY(
        enc->prepare(renderJob(path("preview.mp4"), std::make_shared<SlowFrames>(), nullptr)).ok());
    QVERIFY(runToEnd(*enc).info.state == FinishState::Done);
    std::lock_guard lock(seen->mutex);
    QCOMPARE(seen->wallMs.size(), 5);
    QVERIFY(!seen->afterClosed);
    QCOMPARE(seen->frameNumbers.first(), int64_t(0)); // the first frame shows at once
    // The gap is held to 80 ms instead of the full 100, to leave slack for timing.
    for (int i = 1; i < seen->wallMs.size(); ++i)
        QVERIFY2(seen->wallMs[i] - seen->wallMs[i - 1] >= 80,
                 qPrintable(QString::number(seen->wallMs[i] - seen->wallMs[i - 1])));
}

// A source that hands out the same picture it keeps (as one that repeats a still frame does):
// the encoder shares its pixels, so a filter that draws in place must not draw into them.
void TestSources::keptCanvasIsNotWrittenByFilters() {
    class KeptFrames : public FrameSource {
    public:
        KeptFrames() : kept(320, 240, QImage::Format_ARGB32_Premultiplied) {
            kept.fill(QColor(20, 40, 200));
        }
        FrameAnswer readFrame(const FrameRequest& r, QImage& canvas) override {
            if (r.frameNumber >= 25)
                return FrameAnswer::Ended;
            // QImage assignment shares the pixels instead of copying them, so canvas and `kept`
            // point at the same memory until one of them is detached.
            canvas = kept;
            return FrameAnswer::Frame;
        }
        QImage kept;
    };
    auto frames = std::make_shared<KeptFrames>();
    auto enc = createEncoder();
    QString output = kRenderOutput;
    // The box fills the left half, x 0 to 159, and is drawn by a filter that works in place, the
    // case that could reach the shared pixels.
    output.replace(QStringLiteral("scale=320:240"),
                   QStringLiteral("drawbox=x=0:y=0:w=160:h=240:color=white:t=fill"));
    JobDescription job = renderJob(path("kept.mp4"), frames, nullptr);
    // Replaces the output renderJob filled in, which still has the scale filter.
    job.output = *parseOutputOptions(path("kept.mp4"), output);
    QVERIFY(enc->prepare(job).ok());
    auto r = runToEnd(*enc);
    QVERIFY2(r.info.state == FinishState::Done, qPrintable(r.info.errorText));
    // This point lies inside the box, so it would be white if the filter had written into the
    // source's picture.
    QCOMPARE(frames->kept.pixelColor(10, 10), QColor(20, 40, 200));
    // True only while no other QImage shares the data. The encoder object still exists here, so it
    // must have dropped its reference when the job ended.
    QVERIFY(frames->kept.isDetached()); // the encoder has let go of it
    const QByteArray rgb = rgbFrameAt(path("kept.mp4"), 0.5, 320, 240);
    // Start of row 120 in packed RGB: 115200 bytes in. Adding x * 3 reaches a pixel's red, and 2
    // more its blue.
    const int y = 120 * 320 * 3;
    QVERIFY(uint8_t(rgb[y + 10 * 3]) > 230);      // the box on the left
    QVERIFY(uint8_t(rgb[y + 300 * 3 + 2]) > 170); // the source's blue on the right
}

// A frame source that serves YUV 4:2:0 (resolved, as the script reader's, or a frame input,
// as the render's) is read as planes (no BGRA canvas) unless a hook draws on the frames;
// either way the colour comes out the same, within rounding (lossless encoding).
void TestSources::yuvFramesSkipTheCanvas_data() {
    QTest::addColumn<bool>("resolved");
    QTest::addColumn<bool>("hook");
    QTest::newRow("resolved, no hook: planes") << true << false;
    QTest::newRow("resolved, an input hook: the canvas") << true << true;
    QTest::newRow("frame input, no hook: planes") << false << false;
    QTest::newRow("frame input, an input hook: the canvas") << false << true;
}

void TestSources::yuvFramesSkipTheCanvas() {
    QFETCH(bool, resolved);
    QFETCH(bool, hook);
    // The test keeps the resolver so that it can reach the frame source's counters, whichever way
    // the source is handed to the job.
    auto resolver = std::make_shared<YuvResolver>();
    auto enc = createEncoder(resolver);
    std::atomic<int> hookCalls{0};
    if (hook) {
        Hooks hooks;
        hooks.inputFrame = [&](QImage&, int64_t) { ++hookCalls; };
        enc->setHooks(hooks);
    }
    const QString out = path(QStringLiteral("yuv-%1-%2.mkv").arg(resolved).arg(hook));
    const QString options = QStringLiteral("-c:v libx264 -crf 0 -pix_fmt yuv420p");
    // No such file is needed: the resolver answers to this name. For the other rows the input is
    // replaced below by a frame input with the same source, so the two routes are compared on
    // identical pictures.
    JobDescription job = fileJob(QStringLiteral("colour.avs"), QString(), out, options);
    if (!resolved) {
        auto in = parseInputOptions(QStringLiteral("1"),
                                    QStringLiteral("-f frameinput -input_type canvas -pix_fmt "
                                                   "bgra -r 25.000000/1 -s 320*240 -re"));
        in->frameSource = resolver->m_frames;
        job.inputs = {*in};
    }
    const auto st = enc->prepare(job);
    QVERIFY2(st.ok(), qPrintable(st.errorText()));
    const auto r = runToEnd(*enc);
    QVERIFY2(r.info.state == FinishState::Done, qPrintable(r.info.errorText));
    // The counts must be all or nothing: 25 reads one way and none the other, so no frame was read
    // twice or by the wrong route.
    QCOMPARE(resolver->m_frames->m_yuvCalls.load(), hook ? 0 : 25);
    QCOMPARE(resolver->m_frames->m_bgraCalls.load(), hook ? 25 : 0);
    QCOMPARE(hookCalls.load(), hook ? 25 : 0);
    QCOMPARE(countVideoFrames(out), 25);
    const QByteArray rgb = rgbFrameAt(out, 0.5, 8, 8);
    QCOMPARE(rgb.size(), 8 * 8 * 3);
    // With -crf 0 the encoder adds no loss of its own, so the tolerance of 3 covers just the
    // rounding between YUV and RGB.
    QVERIFY2(std::abs(uint8_t(rgb[0]) - 200) <= 3 && std::abs(uint8_t(rgb[1]) - 30) <= 3 &&
                 std::abs(uint8_t(rgb[2]) - 40) <= 3,
             qPrintable(QStringLiteral("%1 %2 %3")
                            .arg(uint8_t(rgb[0]))
                            .arg(uint8_t(rgb[1]))
                            .arg(uint8_t(rgb[2]))));
}

QTEST_MAIN(TestSources)
#include "test_sources.moc"

void TestSources::hookedFramesOfAnOddWidthKeepTheirPixels() {
    // 344 pixels wide, in greys (no colour the RGB canvas would clip): the width at which a sliced
    // conversion to the hook's canvas garbled the start of some rows, differently in each run.
    QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i",
                                 "testsrc2=size=344x240:rate=25:duration=1,hue=s=0", "-pix_fmt",
                                 "yuv420p", "-c:v", "ffv1", path("odd.mkv")}));
    // Reads the whole file as raw grey, one byte per pixel, with the frames one after another.
    auto luma = [&](const QString& file) {
        return testsupport::runTool(
                   "ffmpeg", {"-v", "error", "-i", file, "-f", "rawvideo", "-pix_fmt", "gray", "-"})
            .out;
    };
    const QByteArray source = luma(path("odd.mkv"));
    // 344 * 240 * 25 is 2064000 bytes; a short result would mean the tool failed or frames are
    // missing.
    QCOMPARE(source.size(), 344 * 240 * 25);
    // Run twice because the damage varied between runs, and one good result would prove less.
    for (const QString out : {"hooked1.mkv", "hooked2.mkv"}) {
        Hooks hooks;
        // Setting the hook is enough to send the frames through the RGB canvas, even though it
        // leaves them alone.
        hooks.inputFrame = [](QImage&, int64_t) {
        }; // draws nothing: the canvas goes back as it came
        auto enc = createEncoder();
        enc->setHooks(hooks);
        // FFV1 is lossless, so any difference found below comes from the conversions and not from
        // the codec.
        QVERIFY(enc->prepare(fileJob(path("odd.mkv"), "", path(out), "-c:v ffv1 -an")).ok());
        QCOMPARE(runToEnd(*enc).info.state, FinishState::Done);
        const QByteArray hooked = luma(path(out));
        // Must hold before the loop, which indexes both arrays by the source's size.
        QCOMPARE(hooked.size(), source.size());
        int worst = 0;
        // The largest single difference counts, not the average: a few garbled pixels among two
        // million would vanish in a mean.
        for (qsizetype i = 0; i < source.size(); ++i)
            worst = std::max(worst, std::abs(int(uint8_t(hooked[i])) - int(uint8_t(source[i]))));
        // The round trip through RGB rounds; it does not move a pixel by more than a few steps.
        QVERIFY2(worst <= 4, qPrintable(QStringLiteral("%1: off by %2").arg(out).arg(worst)));
    }
}

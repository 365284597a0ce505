// The render job from plain records to a video file: option texts, the first video end to
// end (frame count, sound, the transition's columns, the last picture), pause and resume,
// stop, and a picture that vanishes before the encoder starts.

#include "decode_pcm.h"
#include "platform/media/decoder.h"
#include "slideshow/render/job/render_job.h"
#include "test_support.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

using namespace job;

namespace {

using testsupport::number;
using testsupport::streamOf;

// The usual profile of these tests: a 640 by 360 frame, H264 at 25 frames per second and AAC
// sound. Frame numbers further down depend on that rate.
const QString kProfile640 = QStringLiteral("MP4 640||mp4&mp4@640*360&H264&25&AAC&0+");
// The colours of c1.png to c3.png. They lie much further apart than the tolerance of near(), so a
// decoded pixel can match only one of them.
const QRgb kColours[3] = {qRgb(220, 30, 30), qRgb(30, 200, 40), qRgb(40, 60, 220)};

// One slide lasts 2 s plus a 1 s transition, which makes 75 frames at 25 per second. The frame
// numbers in the tests are built on this.
storyboard::MyRec pictureRec(const QString& file, int transition) {
    storyboard::MyRec r;
    r.ImageFileName = r.OriginalImageFileName = file;
    r.PictureDelay = 2000000;
    r.TransitionDelay = 1000000;
    r.TransitionID = transition;
    r.ImageSizeW = 640;
    r.ImageSizeH = 360;
    return r;
}

// The duration is stated by the caller and not read from the file, so it has to agree with the
// tone that was written.
storyboard::MyRec musicRec(const QString& file, int64_t durationUs) {
    storyboard::MyRec r;
    r.ValueType = storyboard::MyValueType::vtButton;
    r.ImageFileName = r.OriginalImageFileName = file;
    r.MusicDuration = durationUs;
    return r;
}

// What came of one run. When timedOut is set, info still holds its default values, because the
// finish signal didn't arrive.
struct Run {
    media::FinishInfo info;
    bool timedOut = false;
};

// Starts the job and turns the event loop until it reports its end, for at most 120 seconds.
// onProgress is called on each progress report, afterStart once between the start and the wait, so
// a test can step in while the job runs.
Run runToEnd(RenderJob& job,
             const std::function<void(RenderJob&, const media::Progress&)>& onProgress = {},
             const std::function<void(RenderJob&)>& afterStart = {}) {
    Run r;
    bool done = false;
    // The connections belong to this object. It is declared after the variables the lambdas write
    // to, so it is destroyed first and no late signal can reach them.
    QObject ctx;
    QObject::connect(&job, &RenderJob::finished, &ctx, [&](const media::FinishInfo& i) {
        r.info = i;
        done = true;
    });
    if (onProgress)
        QObject::connect(&job, &RenderJob::progress, &ctx,
                         [&](const media::Progress& p) { onProgress(job, p); });
    // A job that doesn't start may send no finish signal, so the failure is returned here without
    // waiting.
    if (!job.start()) {
        r.info.state = media::FinishState::Failed;
        return r;
    }
    if (afterStart)
        afterStart(job);
    r.timedOut = !QTest::qWaitFor([&] { return done; }, 120000);
    return r;
}

// Two lists kept in step: times[i] is the time in microseconds of frames[i].
struct Decoded {
    QList<QImage> frames;
    QList<int64_t> times;
};

// Reads the file to its end and keeps every frame in memory, which suits only short clips. A file
// that can't be opened gives empty lists, so callers notice it by the frame count.
Decoded decodeVideo(const QString& file) {
    Decoded d;
    media::Decoder dec;
    if (!dec.open(file))
        return d;
    for (;;) {
        auto f = dec.nextVideoFrame();
        if (!f)
            break;
        d.frames << f->image;
        d.times << f->timeUs;
    }
    return d;
}

// The power of one frequency in interleaved 16-bit stereo PCM (left channel), by Goertzel.
double powerAt(const QByteArray& pcm, int64_t firstSample, int64_t samples, double hz) {
    const auto* s = reinterpret_cast<const int16_t*>(pcm.constData());
    // One stereo sample takes 4 bytes, two channels of 2 bytes each.
    const int64_t available = pcm.size() / 4;
    // The filter is tuned by this factor alone; 44100 is the sample rate the sound must have. For
    // 440 Hz it comes to about 1.996.
    const double k = 2.0 * std::cos(2.0 * M_PI * hz / 44100.0);
    double a = 0, b = 0;
    // The range is cut off at the end of the sound. A range that starts beyond the end adds
    // nothing and gives a power of 0.
    for (int64_t i = firstSample; i < std::min(available, firstSample + samples); ++i) {
        // The index 2 * i picks the left channel, and the division brings samples into -1 to 1.
        // Variables a and b carry the last two filter values.
        const double c = s[2 * i] / 32768.0 + k * a - b;
        b = a;
        a = c;
    }
    // The power grows with the number of samples, so only results over equally long ranges can be
    // compared.
    return a * a + b * b - k * a * b;
}

// Compares channel by channel, since lossy coding shifts colours a little. With the default
// tolerance a red of 220 matches anything from 196 to 244.
bool near(QRgb a, QRgb b, int tolerance = 24) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

// The slots run in the order declared, and some build on earlier ones: the pause test compares
// with the video decoded by firstVideoEndToEnd(), and the last test names the header clip that the
// one before it writes.
class TestRenderJob : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void optionTexts_data();
    void optionTexts();
    void planRefusesWhatCannotRun_data();
    void planRefusesWhatCannotRun();
    void firstVideoEndToEnd();
    void pauseAndResumeGiveTheSameFrames();
    void stopLeavesAPlayableFile();
    void vanishedPictureIsReportedAndTheVideoCompletes();
    void headerSoundBackgroundVideoAndFinalFade();
    void partSoundsWithoutMusicGetAnAudioInput();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    RenderRequest showRequest(const QString& output) const;
    QTemporaryDir m_dir;
    // The decoded frames and times of the end-to-end run. Empty until that test has passed its
    // decoding step.
    Decoded m_reference;
};

// Saves the three colours as c1.png to c3.png and a five second tone. PNG keeps the colours exact,
// so differences come only from the video coding.
void TestRenderJob::initTestCase() {
    QVERIFY(m_dir.isValid());
    for (int i = 0; i < 3; ++i) {
        QImage img(640, 360, QImage::Format_RGB32);
        img.fill(kColours[i]);
        QVERIFY(img.save(path(QStringLiteral("c%1.png").arg(i + 1))));
    }
    QVERIFY(testsupport::makeTone(path("tone.wav"), 5.0));
}

// The common show of three slides, 3 * (2 + 1) = 9 seconds, with a tone that is shorter than the
// show. Tests change single fields of the returned copy.
RenderRequest TestRenderJob::showRequest(const QString& output) const {
    RenderRequest r;
    r.pictures = {pictureRec(path("c1.png"), 11), pictureRec(path("c2.png"), 5),
                  pictureRec(path("c3.png"), 5)};
    r.music = {musicRec(path("tone.wav"), 5000000)};
    r.profile = kProfile640;
    r.outputFile = path(output);
    r.outputMode = 1;
    r.threads = 2;
    return r;
}

void TestRenderJob::optionTexts_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("withMusic");
    // Each text in this column has to appear in the output options as written, spaces included;
    // those in the next column must not appear.
    QTest::addColumn<QStringList>("contains");
    QTest::addColumn<QStringList>("lacks");

    // The length 00:00:09.000 is that of the whole show, not of the five second tone, and 16:9
    // follows from 1280 by 720.
    QTest::newRow("720p h264")
        << "HD||mp4&mp4@1280*720&H264&25&AAC&0+" << true
        << QStringList{" -q:v 0 -c:v libx264 -profile:v high -pix_fmt yuv420p -r 25/1 ",
                       "-vf \"scale=1280:720\"",
                       "-c:a aac -astrict experimental -b:a 128k -ac 2 "
                       "-ar 44100 -t 00:00:09.000 -aspect 16:9",
                       "-threads 2 -crf 23"}
        << QStringList{"-f mp4"};
    // The pal-vcd target stands in for separate format and codec options, so neither a format
    // switch nor a crf value may appear, and the rate is written as 25 instead of 25/1.
    QTest::newRow("pal vcd") << "VCD||pvcd&mpg@352*288&MPEG1VIDEO&25&MP2&0+" << true
                             << QStringList{" -target pal-vcd -r 25 -q:v 0"}
                             << QStringList{"-f ", "-r 25/1", "-crf"};
    // The 640 by 480 frame gives an aspect of 4:3, and this container asks for the baseline
    // profile where the mp4 row gets high.
    QTest::newRow("ipod") << "iPod||ipod&mp4@640*480&H264&30&AAC&3+" << true
                          << QStringList{"-c:v libx264 -profile:v baseline -pix_fmt yuv420p",
                                         "-aspect 4:3", "-crf 25", "-r 30/1"}
                          << QStringList{"-profile:v high"};
    // Without music the sound codec is still named, but no length limit is given.
    QTest::newRow("no music") << "HD||mp4&mp4@1280*720&H264&25&AAC&0+" << false
                              << QStringList{"-c:a aac"} << QStringList{"-t "};
}

void TestRenderJob::optionTexts() {
    QFETCH(QString, profile);
    QFETCH(bool, withMusic);
    QFETCH(QStringList, contains);
    QFETCH(QStringList, lacks);

    RenderRequest r = showRequest("x.mp4");
    r.profile = profile;
    if (!withMusic)
        r.music.clear();
    auto plan = planRender(r);
    QVERIFY2(plan.ok(), qPrintable(plan.errorText()));
    for (const QString& c : contains)
        QVERIFY2(plan->options.output.contains(c), qPrintable(plan->options.output));
    for (const QString& c : lacks)
        QVERIFY2(!plan->options.output.contains(c), qPrintable(plan->options.output));
    // There is a sound input exactly when there is music; this show has no header or trailer that
    // could bring its own.
    QCOMPARE(plan->options.waveInput.isEmpty(), !withMusic);
    // The request asked for mode 1; planning replaces it with 5 when there is nothing to play.
    if (!withMusic)
        QCOMPARE(plan->outputMode, 5);
    QVERIFY(
        plan->options.frameInput.startsWith("-f frameinput -input_type canvas -pix_fmt bgra -r "));
    QVERIFY(plan->options.frameInput.endsWith(" -re"));
}

// Each row breaks one thing and leaves the rest of the request valid, so a refusal can be put down
// to that one cause.
void TestRenderJob::planRefusesWhatCannotRun_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("pictures");
    QTest::newRow("no pictures") << kProfile640 << false;
    QTest::newRow("unknown codec") << "X||mp4&mp4@640*360&NOPE&25&AAC&0+" << true;
}

void TestRenderJob::planRefusesWhatCannotRun() {
    QFETCH(QString, profile);
    QFETCH(bool, pictures);
    RenderRequest r = showRequest("x.mp4");
    r.profile = profile;
    if (!pictures)
        r.pictures.clear();
    QVERIFY(!planRender(r).ok());
}

// Runs the common show through plan, prepare and run, then checks the file twice: its stream data
// first, then single pixels of the decoded frames.
void TestRenderJob::firstVideoEndToEnd() {
    auto plan = planRender(showRequest("first.mp4"));
    QVERIFY2(plan.ok(), qPrintable(plan.errorText()));
    QCOMPARE(plan->timeLengthUs, int64_t(9000000));
    RenderJob job(*plan);
    const core::Status st = job.prepare();
    QVERIFY2(st.ok(), qPrintable(st.errorText()));
    const Run r = runToEnd(job);
    QVERIFY(!r.timedOut);
    QVERIFY2(r.info.state == media::FinishState::Done, qPrintable(r.info.errorText));

    const QJsonObject probe = testsupport::probe(path("first.mp4"));
    const QJsonObject video = streamOf(probe, "video");
    const QJsonObject audio = streamOf(probe, "audio");
    QCOMPARE(video.value("codec_name").toString(), QStringLiteral("h264"));
    QCOMPARE(int(number(video, "width")), 640);
    QCOMPARE(int(number(video, "height")), 360);
    // 9 seconds at 25 frames per second.
    QCOMPARE(int(number(video, "nb_frames")), 225);
    QCOMPARE(audio.value("codec_name").toString(), QStringLiteral("aac"));
    QCOMPARE(int(number(audio, "channels")), 2);
    QCOMPARE(int(number(audio, "sample_rate")), 44100);
    // The sound lasts as long as the show although the tone is only five seconds. The small margin
    // is there because AAC is stored in blocks of 1024 samples, about 23 ms each.
    QVERIFY2(std::abs(number(audio, "duration") - 9.0) < 0.05,
             qPrintable(audio.value("duration").toString()));

    // Kept in the member because the pause test uses this decoding as its reference.
    m_reference = decodeVideo(path("first.mp4"));
    QCOMPARE(m_reference.frames.size(), 225);
    // Slide 2 comes in by transition 5 from frame 75: at step k the columns left of
    // MulDiv(640, k * 100 div 25, 100) show colour 2, those right of it still colour 1.
    for (int k = 1; k < 25; ++k) {
        // Frame 75 is step 0, where nothing has come in yet, so the checks begin one frame later.
        const QImage& f = m_reference.frames[75 + k];
        // Whole-number arithmetic that rounds to the nearest column. For k = 7 the percentage is
        // 700 / 25 = 28, and (640 * 28 + 50) / 100 gives column 179.
        const int x = (640 * (k * 100 / 25) + 50) / 100;
        // The pixel is read ten columns away from the edge, where coding could blend both colours.
        // The limits here and below keep x - 10 and x + 10 inside the picture; over the loop x
        // runs from 26 to 614.
        if (x > 12)
            QVERIFY2(near(f.pixel(x - 10, 180), kColours[1]), qPrintable(QString::number(k)));
        if (x < 628)
            QVERIFY2(near(f.pixel(x + 10, 180), kColours[0]), qPrintable(QString::number(k)));
    }
    // The last frame before the transition still shows the first colour, and frame 110 lies past
    // its end at frame 100.
    QVERIFY(near(m_reference.frames[74].pixel(320, 180), kColours[0]));
    QVERIFY(near(m_reference.frames[110].pixel(320, 180), kColours[1]));
    // The show ends with its fade: the last 25 frames go from the third picture to black.
    QVERIFY(near(m_reference.frames[199].pixel(320, 180), kColours[2]));
    // The target is pure black, with a tighter tolerance than elsewhere, so a fade that stops
    // early is noticed.
    QVERIFY(near(m_reference.frames.last().pixel(320, 180), qRgb(0, 0, 0), 16));
    QVERIFY(job.missingFiles().isEmpty());
}

// Pausing must neither drop nor repeat frames. The check compares the frame times with the
// reference run, not the pictures.
void TestRenderJob::pauseAndResumeGiveTheSameFrames() {
    // Without a reference there is nothing to compare with, so the test is skipped instead of
    // failing a second time for the same cause.
    if (m_reference.frames.isEmpty())
        QSKIP("needs the end-to-end run");
    auto plan = planRender(showRequest("paused.mp4"));
    QVERIFY(plan.ok());
    RenderJob job(*plan);
    QVERIFY(job.prepare().ok());
    bool stoodStill = false;
    const Run r = runToEnd(job, {}, [&](RenderJob& j) {
        QTest::qWait(150);
        j.pause();
        QVERIFY(j.isPaused());
        // Gives frames already on their way time to arrive before the position is read; otherwise
        // a working pause could look like movement.
        QTest::qWait(100);
        const int64_t before = j.lastFrameUs();
        QTest::qWait(300);
        // The position has to be unchanged over 300 ms. The result is kept in a variable and
        // checked after the run, so the job is resumed either way.
        stoodStill = j.lastFrameUs() == before;
        j.resume();
    });
    QVERIFY(stoodStill);
    QVERIFY(!r.timedOut);
    QVERIFY(r.info.state == media::FinishState::Done);
    const Decoded d = decodeVideo(path("paused.mp4"));
    QCOMPARE(d.times, m_reference.times);
}

void TestRenderJob::stopLeavesAPlayableFile() {
    RenderRequest req = showRequest("stopped.mp4");
    // A long show, so the stop comes well before the end.
    for (auto& p : req.pictures)
        p.PictureDelay = 20000000;
    req.outputMode = 5;
    auto plan = planRender(req);
    QVERIFY(plan.ok());
    RenderJob job(*plan);
    QVERIFY(job.prepare().ok());
    // Stopping from inside a progress report. The condition stays true for later reports, so
    // stop() may be called more than once.
    const Run r = runToEnd(job, [](RenderJob& j, const media::Progress& p) {
        if (p.frames > 10)
            j.stop();
    });
    QVERIFY(!r.timedOut);
    QVERIFY(r.info.state == media::FinishState::Stopped);
    const QJsonObject probe = testsupport::probe(path("stopped.mp4"));
    const int frames = int(number(streamOf(probe, "video"), "nb_frames"));
    QVERIFY(frames > 0);
    // The full show would be 3 * (20 + 1) = 63 seconds, or 1575 frames, so fewer than 1500 means
    // that it was cut short.
    QVERIFY(frames < 1500);
}

void TestRenderJob::vanishedPictureIsReportedAndTheVideoCompletes() {
    QVERIFY(QFile::copy(path("c3.png"), path("gone.png")));
    RenderRequest req = showRequest("vanished.mp4");
    // Only ImageFileName is changed; the original name still points to c3.png. The missing file is
    // reported by the changed name.
    req.pictures[2].ImageFileName = path("gone.png");
    auto plan = planRender(req);
    QVERIFY(plan.ok());
    RenderJob job(*plan);
    // Preparing has to come while the copy still exists, since the case under test is a file lost
    // after that point.
    QVERIFY(job.prepare().ok());
    // After the file check, before the encoder starts.
    QVERIFY(QFile::remove(path("gone.png")));
    const Run r = runToEnd(job);
    QVERIFY(r.info.state == media::FinishState::Done);
    QCOMPARE(job.missingFiles(), QStringList{path("gone.png")});
    const Decoded d = decodeVideo(path("vanished.mp4"));
    // The length doesn't change: the missing slide keeps its 75 frames.
    QCOMPARE(d.frames.size(), 225);
    // The missing third picture shows the one before it.
    QVERIFY(near(d.frames[199].pixel(320, 180), kColours[1]));
}

void TestRenderJob::headerSoundBackgroundVideoAndFinalFade() {
    // A 2 s header video with a 1500 Hz tone, music at 440 Hz, three slides in a template
    // whose background video is a green clip; output mode 1.
    QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i", "testsrc=s=320x240:r=25:d=2", "-f", "lavfi",
                                 "-i", "sine=frequency=1500:sample_rate=44100:d=2", "-pix_fmt",
                                 "yuv420p", "-shortest", path("header.mp4")}));
    // The clip lasts one second and is far shorter than the show, yet its green is expected up to
    // the last frame.
    QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i", "color=c=0x20c030:s=160x90:r=25:d=1", "-c:v",
                                 "libx264", "-pix_fmt", "yuv420p", path("bgv.mp4")}));
    RenderRequest req = showRequest("decorated.mp4");
    // Has to match the two seconds of the clip made above.
    req.headerDurationUs = 2000000;
    req.decor.header.videoFile = path("header.mp4");
    // Leaves a border around the slide, so pixel (40, 40) shows the background and (320, 180) the
    // slide.
    req.decor.slot = slide::TemplateSlot{160, 90, 320, 180};
    req.decor.backgroundVideo = path("bgv.mp4");
    auto plan = planRender(req);
    QVERIFY2(plan.ok(), qPrintable(plan.errorText()));
    // Two seconds of header and nine of slides. At 25 frames per second that gives the 275 frames
    // checked below, with the slides starting at frame 50.
    QCOMPARE(plan->timeLengthUs, int64_t(11000000));
    RenderJob job(*plan);
    QVERIFY(job.prepare().ok());
    const Run r = runToEnd(job);
    QVERIFY(!r.timedOut);
    QVERIFY2(r.info.state == media::FinishState::Done, qPrintable(r.info.errorText));

    // The output is as long as the table says.
    const QJsonObject probe = testsupport::probe(path("decorated.mp4"));
    QCOMPARE(int(number(streamOf(probe, "video"), "nb_frames")), 275);
    QVERIFY(std::abs(number(streamOf(probe, "audio"), "duration") - 11.0) < 0.05);

    // The header's tone during the header, the music after it.
    const QByteArray pcm = decodePcm(path("decorated.mp4"));
    // Starts at sample 22050, half a second in, and covers one second, so the range from 0.5 to
    // 1.5 s stays clear of both ends of the header.
    const double headerTone = powerAt(pcm, 22050, 44100, 1500);
    const double headerMusic = powerAt(pcm, 22050, 44100, 440);
    // A factor of 100 in power leaves room for coding noise but not for both sounds being mixed.
    QVERIFY2(headerTone > 100 * headerMusic,
             qPrintable(QStringLiteral("%1 %2").arg(headerTone).arg(headerMusic)));
    // Seconds 5 to 6 lie well after the header, so the relation has to be reversed.
    const double laterTone = powerAt(pcm, 5 * 44100, 44100, 1500);
    const double laterMusic = powerAt(pcm, 5 * 44100, 44100, 440);
    QVERIFY(laterMusic > 100 * laterTone);

    // The background video around the slot, the slide inside it; the last 25 frames fade the
    // slot to black.
    const Decoded d = decodeVideo(path("decorated.mp4"));
    QCOMPARE(d.frames.size(), 275);
    // Less the 50 header frames this is frame 101 of the slides: the second one started at 75 and
    // its transition ended at 100, so it stands alone.
    const QImage& middle = d.frames[51 + 100];
    QVERIFY(near(middle.pixel(40, 40), qRgb(0x20, 0xc0, 0x30)));
    QVERIFY(near(middle.pixel(320, 180), kColours[1]));
    // Frame 199 of the slides, the last one before the fade, moved on by the 50 header frames.
    QVERIFY(near(d.frames[249].pixel(320, 180), kColours[2]));
    QVERIFY(near(d.frames.last().pixel(320, 180), qRgb(0, 0, 0), 16));
    // The fade is limited to the slot; the background keeps its colour to the end.
    QVERIFY(near(d.frames.last().pixel(40, 40), qRgb(0x20, 0xc0, 0x30)));
}

// Checks the plan only and renders nothing: the sound of a header or trailer needs a sound input
// even when the music list is empty.
void TestRenderJob::partSoundsWithoutMusicGetAnAudioInput() {
    RenderRequest req = showRequest("silent.mp4");
    req.music.clear();
    req.headerDurationUs = 1000000;
    req.trailerDurationUs = 1000000;
    req.decor.header.videoFile = path("header.mp4");
    req.decor.trailer.videoFile = path("header.mp4");
    // Header and trailer use the same clip, but the trailer's sound is switched off, so only one
    // part sound may be planned.
    req.decor.trailer.keepSound = false;
    auto plan = planRender(req);
    QVERIFY(plan.ok());
    QVERIFY(!plan->options.waveInput.isEmpty());
    QCOMPARE(plan->mixer.partSounds.size(), size_t(1));
    QCOMPARE(plan->mixer.partSounds[0].file, path("header.mp4"));
    // The window begins with the show and ends at 1040000, the one second header plus 40000 us,
    // which is one frame at 25 per second.
    QCOMPARE(plan->mixer.partSounds[0].window, (TimeWindow{0, 1040000}));
    // A picture header has no sound: no audio input.
    req.decor.header = {};
    // Set on a header that was just emptied, so the video file from the first half is gone. The
    // muted trailer is still there and must not call for a sound input either.
    req.decor.header.pictureFile = path("c1.png");
    auto still = planRender(req);
    QVERIFY(still.ok());
    QVERIFY(still->options.waveInput.isEmpty());
}

QTEST_MAIN(TestRenderJob)
#include "test_render_job.moc"

// Encoder jobs from files: conversions checked with ffprobe, run control, several jobs at once,
// stream choice and volume, joins and broken inputs.

#include "fake_encoder.h"
#include "media_test_util.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

using namespace media;
using namespace mediatest;

// Runs media encoder jobs on real files and checks the results from outside, mostly by reading the
// outputs back with ffprobe and ffmpeg. initTestCase() generates the source clips once in a shared
// temporary directory, so the expected sizes, rates and frame counts in later tests depend on how
// those clips are made. A typical test describes a job with fileJob(), calls prepare(), then runs
// it with runToEnd(), or with start() when it has to act midway. Tests that act midway connect to
// the signals before start() and wait inside Qt's event loop, where the reports arrive. The last
// test replaces the engine with a fake that only records calls.
class TestEncoder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void convert_data();
    void convert();
    void pauseAndResumeKeepTheOutputWhole();
    void stopMidwayLeavesAPlayableFile_data();
    void stopMidwayLeavesAPlayableFile();
    void destroyingARunningJobStopsIt();
    void twoJobsRunAtOnce();
    void lowerPriorityRaisesTheNiceValue();
    void mapChoosesTheAudioTrackAndVolumeScales();
    void joinKeepsTheGoodParts();
    void badInput_data();
    void badInput();
    void missingEncoderFailsWhenBuilt();
    void resolverTurnsNamesIntoInputs();
    void displayShapeSurvivesScaling();
    void sameVideoAsTheCommandLine_data();
    void sameVideoAsTheCommandLine();
    void encoderNames();
    void fakeEncoderStandsIn();

private:
    // Names must be relative: QTemporaryDir::filePath() gives an empty string for an absolute one.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Shared by all tests and removed with the test object, so a test that reuses another's output
    // name would overwrite its file.
    QTemporaryDir m_dir;
};

// Qt Test calls this once before the other tests and runs none of them if a check here fails, so
// they can take the clips for granted.
void TestEncoder::initTestCase() {
    QVERIFY(m_dir.isValid());
    // The default clip is what the rows below expect: 2 s of 320x240 video at 25 fps, which is 50
    // frames, with mono sound.
    QVERIFY(testsupport::makeClip(path("clip.mp4")));
    // 12 s at 25 fps is 300 frames, long enough for a slow preset to be still running when a test
    // pauses, stops or destroys the job.
    QVERIFY(testsupport::makeClip(path("long.mp4"), 12.0));
    // 30 fps on purpose, unlike the 25 fps of the other clips, so that rate conversion and joining
    // have something to change.
    QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=30:duration=2",
                                 "-f", "lavfi", "-i", "sine=frequency=300:duration=2", "-c:v",
                                 "mpeg4", "-c:a", "libmp3lame", "-shortest", path("clip.avi")}));
    QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=352x288:rate=25:duration=2",
                                 "-f", "lavfi", "-i", "sine=frequency=500:duration=2", "-c:v",
                                 "mpeg2video", "-c:a", "mp2", "-f", "mpeg", path("clip.mpg")}));
    QVERIFY(testsupport::makeTone(path("tone.wav")));
    QVERIFY(testsupport::ffmpeg(
        {"-f", "lavfi", "-i", "testsrc=size=200x100", "-frames:v", "1", path("picture.png")}));
    // Two audio tracks: a quiet one and a loud one.
    QVERIFY(testsupport::ffmpeg(
        {"-f",   "lavfi", "-i",        "testsrc=size=160x120:rate=25:duration=2",
         "-f",   "lavfi", "-i",        "sine=frequency=440:duration=2,volume=0.05",
         "-f",   "lavfi", "-i",        "sine=frequency=660:duration=2,volume=0.5",
         "-map", "0",     "-map",      "1",
         "-map", "2",     "-c:v",      "libx264",
         "-c:a", "aac",   "-shortest", path("tracks.mkv")}));
}

// Each row gives the job's option strings and what ffprobe must report afterwards. An empty codec
// name means the stream must be absent, and its size, rate or channel columns are then unused.
void TestEncoder::convert_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("inputOptions");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("outputOptions");
    QTest::addColumn<QString>("videoCodec"); // empty: no video expected
    QTest::addColumn<QString>("audioCodec");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Compared as text with ffprobe's r_frame_rate, so it has to be spelled as a fraction, such as
    // 25/1.
    QTest::addColumn<QString>("frameRate");
    // Also gives the expected frame count: 2.0 s at 25/1 is 50 frames.
    QTest::addColumn<double>("durationSec");
    QTest::addColumn<int>("channels");

    QTest::newRow("mp4 to mp4 h264/aac scaled")
        << "clip.mp4"
        << ""
        << "out1.mp4"
        << "-c:v libx264 -preset veryfast -crf 23 -c:a aac -b:a 128k -s 160x120"
        << "h264"
        << "aac" << 160 << 120 << "25/1" << 2.0 << 1;
    // The source has 60 frames in 2 s; at -r 25 the output must have about 50 and keep its length.
    QTest::newRow("avi mpeg4/mp3 to mkv, frame rate changed")
        << "clip.avi"
        << ""
        << "out2.mkv"
        << "-c:v libx264 -c:a libmp3lame -r 25 -ac 1"
        << "h264"
        << "mp3" << 320 << 240 << "25/1" << 2.0 << 1;
    // The input -ss leaves 1.5 s of the 2 s clip, and the output -t then cuts that to 1.0 s, or 25
    // frames.
    QTest::newRow("mpeg-ps forced format, clipped start and length")
        << "clip.mpg"
        << "-f mpeg -ss 00:00:00.500"
        << "out3.mp4"
        << "-c:v mpeg4 -q:v 3 -c:a aac -t 00:00:01.000 -filter:v yadif"
        << "mpeg4"
        << "aac" << 352 << 288 << "25/1" << 1.0 << 1;
    // convert() swaps the output name for an .m4a one. Asking for libfaac must still give a stream
    // that ffprobe calls aac.
    QTest::newRow("wav to mp3, audio only") << "tone.wav"
                                            << ""
                                            << "out4.mp3"
                                            << "-c:a libfaac -ar 22050"
                                            << ""
                                            << "aac" << 0 << 0 << "" << 2.0 << 1;
    // The crop takes 300x220 out of the 320x240 picture, starting 10 pixels in from the left and
    // the top. The quotes keep the filter chain, with its comma, as one option value.
    QTest::newRow("video only to avi with filters")
        << "clip.mp4"
        << ""
        << "out5.avi"
        << "-an -c:v mpeg4 -tag:v DIVX -vstrict unofficial -g 300 -mbd rd "
           "-vf \"crop=300:220:10:10,nativeeq=10:10\" -b:v 500k"
        << "mpeg4"
        << "" << 300 << 220 << "25/1" << 2.0 << 0;
    // A single picture at 25 fps lasts 1/25 s, hence 0.04 and one expected frame.
    QTest::newRow("picture through image2") << "picture.png"
                                            << "-f image2"
                                            << "out7.mkv"
                                            << "-c:v mpeg4 -r 25"
                                            << "mpeg4"
                                            << "" << 200 << 100 << "25/1" << 0.04 << 0;
    // AMR-NB is an 8 kHz mono codec, so the row sets both the sample rate and the channel count.
    QTest::newRow("3gp with AMR-NB") << "clip.mp4"
                                     << ""
                                     << "out8.3gp"
                                     << "-c:v mpeg4 -s 176x144 -c:a libopencore_amrnb -ar 8000 "
                                        "-ac 1 -b:a 12.2k"
                                     << "mpeg4"
                                     << "amr_nb" << 176 << 144 << "25/1" << 2.0 << 1;
    // 15000/1001 is about 14.985 fps, so 2 s should hold 29.97 frames; the one-frame tolerance in
    // convert() absorbs the fraction.
    QTest::newRow("psp-like h264 options")
        << "clip.mp4"
        << ""
        << "out9.mp4"
        << "-c:v libx264 -subq 6 -trellis 0 -bf 0 -refs 1 -vprofile main -level 30 -c:a libfaac "
           "-ar 24000 -r 15000/1001 -s 320x240"
        << "h264"
        << "aac" << 320 << 240 << "15000/1001" << 2.0 << 1;
    // As an output option, -ss drops the first 1.2 s of the result, which leaves 0.8 s, or 20
    // frames.
    QTest::newRow("output start offset") << "clip.mp4"
                                         << ""
                                         << "out12.mkv"
                                         << "-c:v mpeg4 -c:a libmp3lame -ss 00:00:01.200"
                                         << "mpeg4"
                                         << "mp3" << 320 << 240 << "25/1" << 0.8 << 1;
    // Here -t belongs to the input and limits what is read. The reported total must follow it too:
    // about 600000 us, not the clip's 2 s.
    QTest::newRow("input read length") << "clip.mp4"
                                       << "-t 0.6"
                                       << "out13.mkv"
                                       << "-c:v mpeg4 -c:a libmp3lame"
                                       << "mpeg4"
                                       << "mp3" << 320 << 240 << "25/1" << 0.6 << 1;
    // The target name alone has to set the codecs, the picture size and the sound layout; the mono
    // source must come out as stereo.
    QTest::newRow("dv target") << "clip.mp4"
                               << ""
                               << "out10.dv"
                               << "-target pal-dv"
                               << "dvvideo"
                               << "pcm_s16le" << 720 << 576 << "25/1" << 2.0 << 2;
    QTest::newRow("vcd target") << "clip.mp4"
                                << ""
                                << "out6.mpg"
                                << "-target pal-vcd"
                                << "mpeg1video"
                                << "mp2" << 352 << 288 << "25/1" << 2.0 << 2;
}

// Runs one row from prepare() to the end, then checks three things in turn: the job's own reports,
// the streams in the file, and the length of the whole container.
void TestEncoder::convert() {
    QFETCH(QString, input);
    QFETCH(QString, inputOptions);
    QFETCH(QString, output);
    QFETCH(QString, outputOptions);
    QFETCH(QString, videoCodec);
    QFETCH(QString, audioCodec);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, frameRate);
    QFETCH(double, durationSec);
    QFETCH(int, channels);
    if (output.endsWith(".mp3")) // AAC does not go into MP3; an .m4a is the sound-only case
        output = QStringLiteral("out4.m4a");

    auto enc = createEncoder();
    auto st = enc->prepare(fileJob(path(input), inputOptions, path(output), outputOptions));
    QVERIFY2(st.ok(), qPrintable(st.errorText()));
    QCOMPARE(enc->inputInfo().size(), 1);
    QVERIFY(!enc->inputInfo()[0].formatName.isEmpty());
    // The picture row forces its format, and the report must name exactly that one.
    if (input.endsWith(".png"))
        QCOMPARE(enc->inputInfo()[0].formatName, QStringLiteral("image2"));
    auto r = runToEnd(*enc);
    QVERIFY(!r.timedOut);
    QVERIFY2(r.info.state == FinishState::Done, qPrintable(r.info.errorText));
    // Must come before last(), which may not be called on an empty list.
    QVERIFY(!r.progress.isEmpty());
    const Progress& last = r.progress.last();
    QVERIFY(last.bytesWritten > 0);
    QCOMPARE(last.bytesWritten, QFileInfo(path(output)).size()); // the last event is the end
    // The trailing space in the search matters: without it -target, -tag:v and -trellis would
    // match as well. With -t the total must be exact, 1000000 us for 1.0 s; otherwise it may be
    // 0.1 s off, since source lengths are not round. The picture row is left out.
    if (outputOptions.contains("-t ")) // the total is the clip length, else the input's
        QCOMPARE(last.totalUs, int64_t(durationSec * 1e6));
    else if (!input.endsWith(".png"))
        QVERIFY2(std::abs(last.totalUs - durationSec * 1e6) < 1e5,
                 qPrintable(QString::number(last.totalUs)));

    const QJsonObject probe = testsupport::probe(path(output));
    QVERIFY2(!probe.isEmpty(), "ffprobe cannot read the output");
    // Length of one frame in seconds, from the fraction's two halves: 25/1 gives 0.04 and
    // 15000/1001 about 0.0667. Sound-only rows have no rate and use 0.05, which then only widens
    // the duration tolerance.
    const double frameSec = frameRate.isEmpty() ? 0.05
                                                : 1.0 / (frameRate.section('/', 0, 0).toDouble() /
                                                         frameRate.section('/', 1, 1).toDouble());
    if (videoCodec.isEmpty()) {
        QCOMPARE(streamCount(probe, "video"), 0);
    } else {
        const QJsonObject v = streamOf(probe, "video");
        QCOMPARE(v.value("codec_name").toString(), videoCodec);
        QCOMPARE(v.value("width").toInt(), width);
        QCOMPARE(v.value("height").toInt(), height);
        QCOMPARE(v.value("r_frame_rate").toString(), frameRate);
        if (outputOptions.contains("-tag:v DIVX"))
            QCOMPARE(v.value("codec_tag_string").toString(), QStringLiteral("DIVX"));
        const int frames = countVideoFrames(path(output));
        // 1.0 s at 0.04 s per frame expects 25, so 24 to 26 pass.
        QVERIFY2(std::abs(frames - durationSec / frameSec) <= 1.0,
                 qPrintable(QStringLiteral("%1 frames").arg(frames)));
    }
    if (audioCodec.isEmpty()) {
        QCOMPARE(streamCount(probe, "audio"), 0);
    } else {
        const QJsonObject a = streamOf(probe, "audio");
        QCOMPARE(a.value("codec_name").toString(), audioCodec);
        QCOMPARE(a.value("channels").toInt(), channels);
    }
    const double duration = number(probe.value("format").toObject(), "duration");
    // The container may be off by one frame plus 0.07 s, which is 0.11 s at 25 fps, because sound
    // and picture rarely end at the same instant.
    QVERIFY2(std::abs(duration - durationSec) <= frameSec + 0.07,
             qPrintable(QStringLiteral("duration %1").arg(duration)));
}

// Pauses the job after its first report, waits until its position stands still, then resumes and
// checks that no frame was lost or added.
void TestEncoder::pauseAndResumeKeepTheOutputWhole() {
    auto enc = createEncoder();
    enc->setProgressInterval(50);
    QVERIFY(enc->prepare(fileJob(path("long.mp4"), "", path("paused.mp4"),
                                 "-c:v libx264 -preset slow -c:a aac"))
                .ok());
    bool done = false;
    FinishInfo info;
    QList<Progress> seen;
    connect(enc.get(), &Encoder::finished, this, [&](const FinishInfo& i) {
        info = i;
        done = true;
    });
    connect(enc.get(), &Encoder::progress, this, [&](const Progress& p) { seen << p; });
    QVERIFY(enc->start().ok());
    // Waiting for done as well ends the wait at once if the job finishes early, so the next check
    // fails with its own message instead of after the full timeout.
    QVERIFY(QTest::qWaitFor([&] { return !seen.isEmpty() || done; }, 20000));
    QVERIFY2(!done, "the job ended before it could be paused");
    enc->pause();
    QVERIFY(enc->isPaused());
    // Frames already inside the pipeline still get written; then nothing moves.
    int64_t before = -1;
    // Each round stores the position and lets events run for 400 ms; the loop ends when a round
    // brings no change. Starting from -1 makes the first round run, and 20 rounds limit the
    // settling time to about 8 s.
    for (int i = 0; i < 20 && seen.last().doneUs != before; ++i) {
        before = seen.last().doneUs;
        QTest::qWait(400);
    }
    // Fails if the position was still moving in the last round, so a pause that does nothing is
    // caught here.
    QCOMPARE(seen.last().doneUs, before);
    QVERIFY(!done);
    enc->resume();
    QVERIFY(!enc->isPaused());
    QVERIFY(QTest::qWaitFor([&] { return done; }, 60000));
    QCOMPARE(info.state, FinishState::Done);
    // The full 12 s at 25 fps. A frame dropped or repeated around the pause would change this
    // count.
    QCOMPARE(countVideoFrames(path("paused.mp4")), 300);
    const double duration =
        number(testsupport::probe(path("paused.mp4")).value("format").toObject(), "duration");
    QVERIFY(std::abs(duration - 12.0) < 0.1);
}

void TestEncoder::stopMidwayLeavesAPlayableFile_data() {
    QTest::addColumn<bool>("paused");
    QTest::newRow("running") << false;
    QTest::newRow("paused") << true;
}

// Stops a job after some frames are written, while running or while paused, and expects a readable
// file that holds only part of the clip.
void TestEncoder::stopMidwayLeavesAPlayableFile() {
    QFETCH(bool, paused);
    auto enc = createEncoder();
    enc->setProgressInterval(50);
    QVERIFY(enc->prepare(fileJob(path("long.mp4"), "", path("stopped.mp4"),
                                 "-c:v libx264 -preset slow -c:a aac"))
                .ok());
    bool done = false;
    bool progressed = false;
    FinishInfo info;
    connect(enc.get(), &Encoder::finished, this, [&](const FinishInfo& i) {
        info = i;
        done = true;
    });
    // Midway: once packets are in the file (x264's look-ahead holds the first frames back, and
    // on a loaded machine the first progress reports can come before any of them).
    connect(enc.get(), &Encoder::progress, this,
            [&](const Progress& p) { progressed = progressed || p.frames > 0; });
    QVERIFY(enc->start().ok());
    QVERIFY(QTest::qWaitFor([&] { return progressed || done; }, 20000));
    QVERIFY2(!done, "the job ended before it could be stopped");
    // A paused job must still be able to finish its file and report; if stop() left it waiting for
    // a resume, the wait below would time out.
    if (paused)
        enc->pause();
    enc->stop();
    // The result is taken from the finished signal, which arrives while events run, and not from
    // stop() returning.
    QVERIFY(QTest::qWaitFor([&] { return done; }, 20000));
    QCOMPARE(info.state, FinishState::Stopped);
    QVERIFY(!enc->isRunning());
    const QJsonObject probe = testsupport::probe(path("stopped.mp4"));
    QVERIFY2(!probe.isEmpty(), "the stopped output does not play");
    const int frames = countVideoFrames(path("stopped.mp4"));
    // The whole clip has 300 frames, so fewer shows that the stop came midway, and at least one
    // shows that there is something to play.
    QVERIFY2(frames > 0 && frames < 300, qPrintable(QString::number(frames)));
}

// Checks that deleting an encoder in mid-run still leaves an output that ffprobe can read, without
// any call to stop() or wait for finished.
void TestEncoder::destroyingARunningJobStopsIt() {
    auto enc = createEncoder();
    QVERIFY(enc->prepare(fileJob(path("long.mp4"), "", path("dropped.mp4"),
                                 "-c:v libx264 -preset slow -c:a aac"))
                .ok());
    QVERIFY(enc->start().ok());
    // Gives the job time to get going, so that the reset below meets live threads.
    QTest::qWait(200);
    enc.reset(); // stops and waits for the job's threads
    // The file is probed straight after the reset, so it must be complete by the time the
    // destructor returns.
    QVERIFY(!testsupport::probe(path("dropped.mp4")).isEmpty());
}

// Runs two encoders side by side on the same source and checks that neither disturbs the other's
// output.
void TestEncoder::twoJobsRunAtOnce() {
    auto a = createEncoder();
    auto b = createEncoder();
    QVERIFY(a->prepare(
                 fileJob(path("long.mp4"), "", path("twoA.mp4"), "-c:v libx264 -preset slow -t 4"))
                .ok());
    QVERIFY(b->prepare(fileJob(path("long.mp4"), "", path("twoB.mkv"), "-c:v mpeg4 -t 4")).ok());
    int finished = 0;
    bool overlapped = false;
    for (Encoder* e : {a.get(), b.get()})
        connect(e, &Encoder::finished, this, [&](const FinishInfo& i) {
            // A failed comparison returns from the lambda before the count goes up, so a job that
            // does not end as Done also makes the wait below time out.
            QCOMPARE(i.state, FinishState::Done);
            ++finished;
        });
    QVERIFY(a->start().ok());
    QVERIFY(b->start().ok());
    // The wait calls this again and again while it runs events, so it also serves to sample
    // whether both jobs are running at the same moment.
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (a->isRunning() && b->isRunning())
                overlapped = true;
            return finished == 2;
        },
        60000));
    QVERIFY(overlapped);
    // 4 s at 25 fps is 100 frames for each job.
    QCOMPARE(countVideoFrames(path("twoA.mp4")), 100);
    QCOMPARE(countVideoFrames(path("twoB.mkv")), 100);
}

namespace {

// The nice value of every thread of this process, from /proc/self/task/*/stat.
QList<int> threadNiceValues() {
    QList<int> values;
    for (const QString& tid :
         QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f("/proc/self/task/" + tid + "/stat");
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The command name stands in parentheses and may itself hold spaces or parentheses, so the
        // split starts after the last one, skipping it and the space that follows.
        const QByteArray stat = f.readAll();
        // Fields after the command's closing parenthesis start with the third, the state; the
        // nice value is the nineteenth.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        // With the third field at index 0, the nineteenth is at index 16. The size check skips a
        // short or empty read.
        if (fields.size() > 16)
            values << fields[16].toInt();
    }
    return values;
}

} // namespace

// Counts the threads of this process whose nice value went up, which works because Linux keeps a
// nice value for each thread.
void TestEncoder::lowerPriorityRaisesTheNiceValue() {
    // With 0 as the id, Linux answers for the calling thread, here the one that runs the tests.
    const int base = ::getpriority(PRIO_PROCESS, 0);
    // The expected step is 5, with 19 as the highest nice value Linux allows: a base of 0 gives 5,
    // a base of 17 gives 19.
    const int lowered = std::min(base + 5, 19);
    auto enc = createEncoder();
    QVERIFY(enc->prepare(fileJob(path("long.mp4"), "", path("nice.mp4"),
                                 "-c:v libx264 -preset slow -threads 1 -an"))
                .ok());
    enc->setThreadPriority(QThread::LowPriority);
    QVERIFY(enc->start().ok());
    // The job, convert and write threads.
    QVERIFY(QTest::qWaitFor([&] { return threadNiceValues().count(lowered) >= 3; }, 60000));
    QCOMPARE(::getpriority(PRIO_PROCESS, 0), base); // the calling thread keeps its own
    // Ends the job here, as the test needs only its threads and not the finished file.
    enc.reset();
}

// Encodes the two-track file four ways and tells the tracks apart by measured loudness, since both
// come out with the same codec.
void TestEncoder::mapChoosesTheAudioTrackAndVolumeScales() {
    struct Case {
        const char* out;
        const char* options;
    };
    auto run = [&](const char* out, const char* options) {
        auto enc = createEncoder();
        auto st = enc->prepare(fileJob(path("tracks.mkv"), "", path(out), options));
        QVERIFY2(st.ok(), qPrintable(st.errorText()));
        auto r = runToEnd(*enc);
        QVERIFY2(r.info.state == FinishState::Done, qPrintable(r.info.errorText));
    };
    // Without -map a single audio track is used, and the level check below requires it to be the
    // quiet first one.
    run("first.mp4", "-c:v libx264 -c:a aac");
    // Stream numbers count from zero, so 0:a:1 is the second, loud track.
    run("second.mp4", "-c:v libx264 -c:a aac -map 0:v -map 0:a:1");
    // In ffmpeg's -vol scale 256 leaves the sound unchanged, so 128 should halve it.
    run("second_half.mp4", "-c:v libx264 -c:a aac -map 0:v -map 0:a:1 -vol 128");
    run("all.mkv", "-c:v libx264 -c:a aac -map 0");
    const double first = channelLevels(path("first.mp4"), 1).value(0);
    const double second = channelLevels(path("second.mp4"), 1).value(0);
    const double half = channelLevels(path("second_half.mp4"), 1).value(0);
    // The sources differ by a factor of ten; asking for five leaves room for what encoding does to
    // the levels.
    QVERIFY2(second > first * 5, qPrintable(QStringLiteral("%1 %2").arg(first).arg(second)));
    QVERIFY2(std::abs(half / second - 0.5) < 0.05, qPrintable(QString::number(half / second)));
    const QJsonObject all = testsupport::probe(path("all.mkv"));
    QCOMPARE(streamCount(all, "audio"), 2);
    QCOMPARE(streamCount(testsupport::probe(path("second.mp4")), "audio"), 1);
}

// Joins a good clip, a missing file and a second good clip. The missing part must be reported and
// left out, not fail the job.
void TestEncoder::joinKeepsTheGoodParts() {
    JobDescription job = fileJob(path("clip.mp4"), "", path("joined.mp4"), "-c:v libx264 -c:a aac");
    job.inputs << *parseInputOptions(path("missing.mp4"), QString());
    job.inputs << *parseInputOptions(path("clip.avi"), QString());
    job.join = true;
    auto enc = createEncoder();
    QStringList log;
    // Connected before prepare() because the line about the missing part is expected from that
    // call.
    connect(enc.get(), &Encoder::logLine, this, [&](int, const QString& l) { log << l; });
    auto st = enc->prepare(job);
    QVERIFY2(st.ok(), qPrintable(st.errorText()));
    QVERIFY(log.join('\n').contains("missing.mp4"));
    auto r = runToEnd(*enc);
    QVERIFY2(r.info.state == FinishState::Done, qPrintable(r.info.errorText));
    const QJsonObject probe = testsupport::probe(path("joined.mp4"));
    const double duration = number(probe.value("format").toObject(), "duration");
    auto videoSeconds = [&](const char* name) {
        return number(streamOf(testsupport::probe(path(name)), "video"), "duration");
    };
    // The expected length is measured from the sources' video streams, which may differ slightly
    // from a nominal 2 s each.
    const double parts = videoSeconds("clip.mp4") + videoSeconds("clip.avi");
    QVERIFY2(std::abs(duration - parts) < 0.1, qPrintable(QString::number(duration)));
    const int frames = countVideoFrames(path("joined.mp4"));
    // About 4 s at 25 fps makes 100 frames. Had the second part kept its 30 fps there would be 50
    // + 60 = 110, well outside the tolerance.
    QVERIFY2(std::abs(frames - parts * 25) <= 1.0, qPrintable(QString::number(frames)));
    // The second part (a 320x240 avi at 30 fps) is adapted to the first one's size and rate.
    QCOMPARE(streamOf(probe, "video").value("width").toInt(), 320);
}

void TestEncoder::badInput_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("content"); // written first unless null
    QTest::addColumn<QString>("outputOptions");
    // An empty array is not a null one: this row writes a file of zero bytes, while QByteArray()
    // in the rows below writes nothing.
    QTest::newRow("empty file") << "empty.mp4" << QByteArray("") << "-c:v libx264";
    QTest::newRow("text named mp4")
        << "text.mp4" << QByteArray("this is not a movie\n") << "-c:v libx264";
    QTest::newRow("missing file") << "nothing-here.mp4" << QByteArray() << "-c:v libx264";
    // tone.wav already exists from initTestCase() and is left as it is. With sound switched off,
    // the job has nothing to encode.
    QTest::newRow("no video, video only asked") << "tone.wav" << QByteArray() << "-an -c:v libx264";
    // The content is a marker that badInput() recognises, not text to be written.
    QTest::newRow("truncated file") << "truncated.mp4" << QByteArray("truncate") << "-c:v libx264";
}

// Accepts a refusal from prepare() or a failure during the run, but either way wants an error text
// and no output file left.
void TestEncoder::badInput() {
    QFETCH(QString, input);
    QFETCH(QByteArray, content);
    QFETCH(QString, outputOptions);
    if (content == "truncate") {
        QFile src(path("clip.mp4"));
        QVERIFY(src.open(QIODevice::ReadOnly));
        QFile dst(path(input));
        QVERIFY(dst.open(QIODevice::WriteOnly));
        // Keeps the first third of the clip. Both files close at the end of this block, which
        // flushes the copy before the encoder opens it.
        dst.write(src.read(src.size() / 3));
    } else if (!content.isNull()) {
        QFile f(path(input));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QString out = path("bad_" + input + ".mkv");
    auto enc = createEncoder();
    auto st = enc->prepare(fileJob(path(input), "", out, outputOptions));
    if (st.ok()) {
        // Some damage shows only while reading: then the run ends, cleanly, on its own.
        auto r = runToEnd(*enc, 20000);
        QVERIFY(!r.timedOut);
        // Only the truncated clip may end as Done, with whatever could be read. Its output must
        // then be readable, and the return skips the check that no output exists.
        if (r.info.state == FinishState::Done) {
            QVERIFY2(content == "truncate", "a broken input was converted as if whole");
            QVERIFY(!testsupport::probe(out).isEmpty());
            return;
        }
        QVERIFY(!r.info.errorText.isEmpty());
    } else {
        QVERIFY(!st.errorText().isEmpty());
        // The message has to name the file, so that a user with several inputs can tell which one
        // is at fault.
        QVERIFY2(st.errorText().contains(QFileInfo(input).fileName()), qPrintable(st.errorText()));
    }
    QVERIFY2(!QFileInfo::exists(out), "a failed job left its output behind");
}

// Wrong encoder names and options must be refused by prepare(), before any output is created, with
// a message that names the culprit.
void TestEncoder::missingEncoderFailsWhenBuilt() {
    auto enc = createEncoder();
    auto st = enc->prepare(fileJob(path("clip.mp4"), "", path("never.mp4"), "-c:v libfrobnicate"));
    QVERIFY(!st.ok());
    QVERIFY2(st.errorText().contains("libfrobnicate"), qPrintable(st.errorText()));
    QVERIFY2(st.errorText().contains("clip.mp4"), qPrintable(st.errorText()));
    QVERIFY(!QFileInfo::exists(path("never.mp4")));
    auto opt = createEncoder();
    // The encoder exists here, but -preset is not an option of mpeg4, so the option itself must be
    // reported and not silently dropped.
    st = opt->prepare(fileJob(path("clip.mp4"), "", path("never2.mp4"), "-c:v mpeg4 -preset slow"));
    QVERIFY(!st.ok());
    QVERIFY2(st.errorText().contains("preset"), qPrintable(st.errorText()));
}

void TestEncoder::resolverTurnsNamesIntoInputs() {
    // Stand-ins for the DVD and script readers. A title name becomes a file, or the file's
    // bytes through the engine's byte-stream reader; a script name becomes program-fed frames
    // and sound. Other names are opened as files.
    class FileBytes : public ByteSource {
    public:
        explicit FileBytes(const QString& path) : m_file(path) { m_file.open(QIODevice::ReadOnly); }
        // Passes on QFile's own answer: the bytes read, 0 at the end of the file or -1 on an
        // error.
        int read(uint8_t* data, int size) override {
            return int(m_file.read(reinterpret_cast<char*>(data), size));
        }
        // Answers with the new position, or -1 when the file cannot be moved there.
        int64_t seek(int64_t position) override { return m_file.seek(position) ? position : -1; }
        int64_t size() const override { return m_file.size(); }
        QFile m_file;
    };
    class GreyFrames : public FrameSource {
    public:
        FrameAnswer readFrame(const FrameRequest& r, QImage& canvas) override {
            // Frames count from 0, so 0 to 19 are delivered: 20 frames, or 2 s at the resolver's
            // 10 fps, matching the duration it declares.
            if (r.frameNumber >= 20)
                return FrameAnswer::Ended;
            canvas.fill(QColor(128, 128, 128));
            return FrameAnswer::Frame;
        }
    };
    class Silence : public PcmSource {
    public:
        int readPcm(const PcmRequest& r, uint8_t* data) override {
            if (m_done >= 22050) // 0.5 s
                return -1;
            // One sample frame is 4 bytes, 2 for each of the two channels. A request for 8192
            // bytes yields 2048 frames; after ten of those only 22050 - 20480 = 1570 are left, so
            // the next answer is 6280 bytes.
            const int frames = std::min(r.bytesWanted / 4, 22050 - m_done);
            memset(data, 0, size_t(frames) * 4);
            m_done += frames;
            return frames * 4;
        }
        int m_done = 0;
    };
    class Resolver : public InputResolver {
    public:
        explicit Resolver(QString file) : m_file(std::move(file)) {}
        // Has three answers: an input, an error for a name it knows to be wrong, and nullopt for a
        // name that is not its business and should be opened as a file.
        std::optional<core::Result<ResolvedInput>> resolve(const QString& name) override {
            ResolvedInput r;
            if (name == QLatin1String("opendvd:disc|Title=1")) {
                r.url = m_file;
                r.format = QStringLiteral("mov");
            } else if (name == QLatin1String("opendvd:disc|Title=2")) {
                // No format is set for the byte stream, so it has to be recognised from its
                // content; the test expects the same format name as for the file.
                r.bytes = std::make_shared<FileBytes>(m_file);
            } else if (name.endsWith(QLatin1String(".avs"))) {
                r.frames = std::make_shared<GreyFrames>();
                r.width = 160;
                r.height = 120;
                r.frameRate = Rational{10, 1};
                r.pcm = std::make_shared<Silence>();
                r.sampleRate = 44100;
                r.channels = 2;
                r.formatName = QStringLiteral("script");
                r.durationUs = 2000000;
            } else if (name.startsWith(QLatin1String("opendvd:"))) {
                return core::Result<ResolvedInput>::fail(QStringLiteral("no such title"));
            } else {
                return std::nullopt;
            }
            return core::Result<ResolvedInput>(r);
        }
        QString m_file;
    };
    auto resolver = std::make_shared<Resolver>(path("clip.mp4"));
    for (const char* title : {"opendvd:disc|Title=1", "opendvd:disc|Title=2"}) {
        auto enc = createEncoder(resolver);
        // Character 19 of the title is its final digit, which gives dvd1.mkv and dvd2.mkv.
        const QString out = path(QStringLiteral("dvd%1.mkv").arg(title[19]));
        auto st = enc->prepare(fileJob(title, "", out, "-c:v mpeg4 -c:a aac"));
        QVERIFY2(st.ok(), qPrintable(st.errorText()));
        QCOMPARE(enc->inputInfo()[0].formatName, QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2"));
        QCOMPARE(runToEnd(*enc).info.state, FinishState::Done);
        QCOMPARE(countVideoFrames(out), 50);
        QCOMPARE(streamCount(testsupport::probe(out), "audio"), 1);
    }

    auto script = createEncoder(resolver);
    // merge.avs is never created: the resolver answers for the name, so no such file has to exist.
    QVERIFY(
        script->prepare(fileJob(path("merge.avs"), "", path("script.mp4"), "-c:v libx264 -c:a aac"))
            .ok());
    QCOMPARE(script->inputInfo()[0].formatName, QStringLiteral("script"));
    auto r = runToEnd(*script);
    QCOMPARE(r.info.state, FinishState::Done);
    // The total comes from the duration the resolver declared, as generated frames have no file to
    // measure.
    QCOMPARE(r.progress.last().totalUs, int64_t(2000000));
    QCOMPARE(countVideoFrames(path("script.mp4")), 20);
    const QJsonObject a = streamOf(testsupport::probe(path("script.mp4")), "audio");
    // The sound source ends after 0.5 s while the picture runs for 2 s. Neither may be cut or
    // stretched to fit the other.
    QVERIFY(std::abs(number(a, "duration") - 0.5) < 0.05);

    auto bad = createEncoder(resolver);
    auto st = bad->prepare(fileJob("opendvd:disc|Title=9", "", path("dvd9.mkv"), "-c:v mpeg4"));
    QVERIFY(!st.ok());
    // The message must carry both the requested name and the resolver's own reason.
    QVERIFY2(st.errorText().contains("opendvd:disc|Title=9") &&
                 st.errorText().contains("no such title"),
             qPrintable(st.errorText()));
    // The resolver returns nullopt for this name, so it must be opened as an ordinary file.
    auto plain = createEncoder(resolver);
    QVERIFY(plain->prepare(fileJob(path("clip.avi"), "", path("plain.mkv"), "-c:v mpeg4")).ok());
}

void TestEncoder::displayShapeSurvivesScaling() {
    // setsar marks the pixels as 16:15 wide, so the picture shows as 720 x 16 to 576 x 15, which
    // is 11520 to 8640, or 4:3.
    QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=720x576:rate=25:duration=1",
                                 "-vf", "setsar=16/15", "-c:v", "mpeg2video", path("wide.mpg")}));
    auto enc = createEncoder();
    QVERIFY(enc->prepare(fileJob(path("wide.mpg"), "", path("wide.mp4"), "-c:v libx264 -s 360x288"))
                .ok());
    QCOMPARE(runToEnd(*enc).info.state, FinishState::Done);
    const QJsonObject v = streamOf(testsupport::probe(path("wide.mp4")), "video");
    // 720x576 with 16:15 pixels shows as 4:3; scaled to 360x288 (5:4 in square pixels) it
    // still does.
    QCOMPARE(v.value("display_aspect_ratio").toString(), QStringLiteral("4:3"));
    // -aspect decides when given.
    auto forced = createEncoder();
    QVERIFY(forced
                ->prepare(fileJob(path("wide.mpg"), "", path("forced.mp4"),
                                  "-c:v libx264 -s 360x288 -aspect 16:9"))
                .ok());
    QCOMPARE(runToEnd(*forced).info.state, FinishState::Done);
    QCOMPARE(streamOf(testsupport::probe(path("forced.mp4")), "video")
                 .value("display_aspect_ratio")
                 .toString(),
             QStringLiteral("16:9"));
}

void TestEncoder::sameVideoAsTheCommandLine_data() {
    QTest::addColumn<QString>("options");
    // Without -threads the command line lets each encoder pick its count from the cores, which
    // for a slicing encoder changes the stream: the job must do the same.
    QTest::newRow("mpeg4 without -threads, deinterlaced and scaled")
        << "-b:v 1000k -g 300 -mbd rd -s 160x120 -filter:v yadif -c:v mpeg4 -an";
    QTest::newRow("mpeg4 with -threads 1") << "-b:v 1000k -c:v mpeg4 -threads 1 -an";
}

// Encodes the same clip with the same options through the job and through ffmpeg itself, then
// compares checksums of the video packets.
void TestEncoder::sameVideoAsTheCommandLine() {
    QFETCH(QString, options);
    auto enc = createEncoder();
    QVERIFY(enc->prepare(fileJob(path("clip.mp4"), "", path("ours.mp4"), options)).ok());
    QCOMPARE(runToEnd(*enc).info.state, FinishState::Done);
    // The options are split at plain spaces, with no regard for quotes, so a row must not contain
    // a value with a space in it.
    QVERIFY(testsupport::ffmpeg(QStringList{"-i", path("clip.mp4")} +
                                options.split(' ', Qt::SkipEmptyParts) +
                                QStringList{path("theirs.mp4")}));
    // The video packets' bytes, whatever the containers around them say.
    auto packets = [](const QString& file) {
        return testsupport::runTool("ffmpeg", {"-v", "error", "-i", file, "-map", "0:v", "-c",
                                               "copy", "-f", "md5", "-"})
            .out;
    };
    const QByteArray ours = packets(path("ours.mp4"));
    // Without this check two failed tool runs would both give empty output and pass as equal.
    QVERIFY(ours.startsWith("MD5="));
    QCOMPARE(ours, packets(path("theirs.mp4")));
}

void TestEncoder::encoderNames() {
    QVERIFY(encoderExists("libx264"));
    QVERIFY(encoderExists("libfaac")); // the native aac stands in
    QVERIFY(encoderExists("libopencore_amrnb"));
    QVERIFY(!encoderExists("libfrobnicate"));
}

void TestEncoder::fakeEncoderStandsIn() {
    // Code that drives an Encoder works the same with the fake that its own tests use.
    testsupport::FakeEncoder fake;
    // Calls go through the base class from here on, as they do in code that knows only Encoder.
    Encoder& enc = fake;
    // No in.mp4 exists; the fake has to accept the job without touching any file.
    QVERIFY(enc.prepare(fileJob("in.mp4", "", "out.mp4", "-c:v libx264")).ok());
    QSignalSpy finished(&enc, &Encoder::finished);
    QVERIFY(enc.start().ok());
    enc.pause();
    QVERIFY(enc.isPaused());
    // The signal is expected during this call, since the spy is checked right after it without
    // running events.
    fake.sendFinished(FinishState::Stopped);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].value<FinishInfo>().outputFile, QStringLiteral("out.mp4"));
    // Shows the order as well as the names; isPaused() is not among the recorded calls.
    QCOMPARE(fake.calls, (QStringList{"prepare", "start", "pause"}));
}

// Creates a QCoreApplication, so the tests get an event loop for their signals and waits but need
// no display.
QTEST_GUILESS_MAIN(TestEncoder)
#include "test_encoder.moc"

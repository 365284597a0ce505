// The audio mixer over generated tones: looping, advancing through files, pauses, the end on
// the exact sample, and the errors that end the audio early.

#include "decode_pcm.h"
#include "slideshow/render/job/audio_mixer.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QTest>

using job::AudioMixer;
using job::MixerPlan;
using job::TimeWindow;

namespace {

constexpr int kRate = 44100;
constexpr int kFrameBytes = 4; // s16 stereo

struct Drained {
    QByteArray pcm;
    bool wholeFrames = true;
    int calls = 0;
};

// Reads until -1 with requests of an awkward size (not a multiple of the blocks).
Drained drain(AudioMixer& mixer, int bytesPerCall = 4096 + 4 * 37) {
    Drained d;
    QByteArray buf(bytesPerCall, 0);
    for (;;) {
        media::PcmRequest req;
        req.bytesWanted = bytesPerCall;
        req.sampleRate = kRate;
        req.channels = 2;
        req.timeUs = d.pcm.size() / kFrameBytes * 1000000LL / kRate;
        const int got = mixer.readPcm(req, reinterpret_cast<uint8_t*>(buf.data()));
        if (got < 0 || ++d.calls > 1000000)
            break;
        if (got % kFrameBytes != 0)
            d.wholeFrames = false;
        d.pcm.append(buf.constData(), got);
    }
    return d;
}

int64_t samplesAt(int64_t us) {
    return (us * kRate + 999999) / 1000000;
}

QByteArray slice(const QByteArray& pcm, int64_t fromSample, int64_t toSample) {
    return pcm.mid(int(fromSample * kFrameBytes), int((toSample - fromSample) * kFrameBytes));
}

bool isSilent(const QByteArray& pcm) {
    return std::all_of(pcm.begin(), pcm.end(), [](char c) { return c == 0; });
}

} // namespace

class TestAudioMixer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void musicLoopsAndEndsOnTheExactSample_data();
    void musicLoopsAndEndsOnTheExactSample();
    void pauseWindowIsSilentAndMusicResumesWhereItStopped();
    void withoutMusicSilenceUntilTheEnd();
    void unreadableNextFileEndsTheAudioWithAnError();
    void missingFirstFileFailsToOpen();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    QByteArray m_one;   // 1 s at 440 Hz
    QByteArray m_other; // 0.6 s at 660 Hz
};

void TestAudioMixer::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(testsupport::ffmpeg(
        {"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-ac", "2", path("one.wav")}));
    QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=660:duration=0.6", "-ac", "2",
                                 "-ar", "22050", path("other.mp3")}));
    m_one = decodePcm(path("one.wav"));
    m_other = decodePcm(path("other.mp3"));
    QCOMPARE(m_one.size(), kRate * kFrameBytes);
    QVERIFY(m_other.size() > kRate * kFrameBytes / 2);
}

void TestAudioMixer::musicLoopsAndEndsOnTheExactSample_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<qint64>("endUs");
    QTest::addColumn<QString>("expected"); // pieces: o = one, t = other, h = half of one

    // One file of 1 s, 2.5 s of pictures, music loops: restarts at 1 s and 2 s, ends at 2.5 s.
    QTest::newRow("loop one file") << QStringList{"one.wav"} << true << qint64(2500000) << "ooh";
    // Music longer than the pictures: ends with the pictures (the end is the output length).
    QTest::newRow("music longer") << QStringList{"one.wav"} << false << qint64(500000) << "h";
    // Two files without looping and a longer picture part: the audio ends after the second.
    QTest::newRow("two files, no loop")
        << QStringList{"one.wav", "other.mp3"} << false << qint64(5000000) << "ot";
    // Two files looping: one, other, one, other, cut at the end time.
    QTest::newRow("two files loop")
        << QStringList{"one.wav", "other.mp3"} << true << qint64(3100000) << "otot";
    // Length 0 with music: the music itself decides.
    QTest::newRow("music decides") << QStringList{"one.wav"} << false << qint64(0) << "o";
}

void TestAudioMixer::musicLoopsAndEndsOnTheExactSample() {
    QFETCH(QStringList, files);
    QFETCH(bool, loop);
    QFETCH(qint64, endUs);
    QFETCH(QString, expected);

    MixerPlan plan;
    for (const QString& f : files)
        plan.musicFiles << path(f);
    plan.loopMusic = loop;
    plan.endUs = endUs;
    AudioMixer mixer(plan);
    QVERIFY(mixer.open().ok());
    const Drained d = drain(mixer);
    QVERIFY(d.wholeFrames);
    QVERIFY(mixer.ended());
    QVERIFY(mixer.errorText().isEmpty());

    QByteArray want;
    for (QChar c : expected) {
        if (c == 'o')
            want += m_one;
        else if (c == 't')
            want += m_other;
        else
            want += m_one.left(m_one.size() / 2);
    }
    if (endUs > 0)
        want = want.left(int(samplesAt(endUs) * kFrameBytes));
    QCOMPARE(d.pcm.size(), want.size());
    QVERIFY(d.pcm == want);
}

void TestAudioMixer::pauseWindowIsSilentAndMusicResumesWhereItStopped() {
    MixerPlan plan;
    plan.musicFiles << path("one.wav");
    plan.endUs = 1500000;
    // A slide pauses the music from 0.3 s to 0.7 s; a picture trailer from 1.2 s is silent too.
    plan.silentWindows = {TimeWindow{300000, 700000}, TimeWindow{1200000, 1500000}};
    AudioMixer mixer(plan);
    QVERIFY(mixer.open().ok());
    const Drained d = drain(mixer);
    const int64_t s03 = samplesAt(300000), s07 = samplesAt(700000), s12 = samplesAt(1200000),
                  s15 = samplesAt(1500000);
    QCOMPARE(int64_t(d.pcm.size()), s15 * kFrameBytes);
    QVERIFY(slice(d.pcm, 0, s03) == slice(m_one, 0, s03));
    QVERIFY(isSilent(slice(d.pcm, s03, s07)));
    // After the window the music goes on from the point it had reached at 0.3 s.
    QVERIFY(slice(d.pcm, s07, s12) == slice(m_one, s03, s03 + (s12 - s07)));
    QVERIFY(isSilent(slice(d.pcm, s12, s15)));
}

void TestAudioMixer::withoutMusicSilenceUntilTheEnd() {
    MixerPlan plan;
    plan.endUs = 1234567;
    AudioMixer mixer(plan);
    QVERIFY(mixer.open().ok());
    const Drained d = drain(mixer, 1000);
    QCOMPARE(int64_t(d.pcm.size()), samplesAt(1234567) * kFrameBytes);
    QVERIFY(isSilent(d.pcm));
    QVERIFY(d.wholeFrames);
}

void TestAudioMixer::unreadableNextFileEndsTheAudioWithAnError() {
    QFile junk(path("junk.mp3"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(5000, 'x'));
    junk.close();
    MixerPlan plan;
    plan.musicFiles << path("one.wav") << path("junk.mp3");
    plan.endUs = 5000000;
    AudioMixer mixer(plan);
    QVERIFY(mixer.open().ok());
    const Drained d = drain(mixer);
    QVERIFY(d.pcm == m_one);
    QVERIFY(mixer.ended());
    QVERIFY(mixer.errorText().contains("junk.mp3"));
}

void TestAudioMixer::missingFirstFileFailsToOpen() {
    MixerPlan plan;
    plan.musicFiles << path("gone.mp3");
    AudioMixer mixer(plan);
    const core::Status st = mixer.open();
    QVERIFY(!st.ok());
    QVERIFY(st.errorText().contains("gone.mp3"));
}

QTEST_GUILESS_MAIN(TestAudioMixer)
#include "test_audio_mixer.moc"

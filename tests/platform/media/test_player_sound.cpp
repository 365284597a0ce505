// The player's sound as it leaves SDL, through SDL's disk driver (every device buffer written
// to a file): program-fed PCM unchanged, the audio hook, switching the sound track while
// playing, and mute.

#include "platform/media/player.h"
#include "player_test_util.h"
#include "sound_samples.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace media;
using namespace playertest;
using testsupport::frequencyOf;
using testsupport::readSamples;
using testsupport::rmsOf;
using testsupport::soundingFrames;

namespace {

// A counter pattern, a different one per channel, for one second at 44100 Hz stereo.
class PatternSound : public PcmSource {
public:
    // Values run from -10000 to 10010 and the sequence repeats after 20011 samples. Interleaved,
    // the even numbers go to the left channel and the odd ones to the right, so swapped, dropped
    // or scaled samples show up as a mismatch.
    static int16_t sampleAt(int64_t i) { return int16_t((i * 37) % 20011 - 10000); }
    int readPcm(const PcmRequest& request, uint8_t* data) override {
        const int64_t total = 44100 * 2;
        // The end is reported on a call of its own: the last read may be short, and only the next
        // one, with nothing left, answers -1.
        if (m_next >= total)
            return -1;
        auto* out = reinterpret_cast<int16_t*>(data);
        // Counted in 16-bit samples rather than bytes or frames, and capped so that the pattern
        // stops after exactly 88200 of them.
        const int n = int(std::min<int64_t>(request.bytesWanted / 2, total - m_next));
        for (int i = 0; i < n; ++i)
            out[i] = sampleAt(m_next++);
        return n * 2;
    }

private:
    int64_t m_next = 0;
};

} // namespace

class TestPlayerSound : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void programSoundReachesTheDeviceUnchanged();
    void audioHookSilencesTheLeftChannel();
    void soundTrackSwitchesWhilePlaying();
    void muteSilences();

private:
    // Plays to the end into a fresh output file and returns its samples.
    QVector<int16_t> playToEnd(Player& player, const PlayerInput& input, const QString& out,
                               std::function<void()> midway = {});
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestPlayerSound::initTestCase() {
    // Read when SDL's audio starts, which is once per process: before any player.
    qputenv("SDL_AUDIODRIVER", "disk");
    QVERIFY(m_dir.isValid());
    QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:d=2",
                                 "-ac", "2", "-c:a", "pcm_s16le", path("stereo.wav")}));
    // Three seconds leave room for a switch about one second in, with enough of each tone on
    // either side to measure.
    QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:d=3",
                                 "-f", "lavfi", "-i", "sine=frequency=880:sample_rate=44100:d=3",
                                 "-map", "0", "-map", "1", "-c:a", "aac", path("tracks.mkv")}));
}

QVector<int16_t> TestPlayerSound::playToEnd(Player& player, const PlayerInput& input,
                                            const QString& out, std::function<void()> midway) {
    // The disk driver takes the file name when the device is opened, so this has to come before
    // open().
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(out));
    QList<PlayState> states;
    // Destroyed before `states`, which cuts the connection: the player outlives this call and must
    // not reach the local list through the lambda.
    QObject ctx;
    QObject::connect(&player, &Player::stateChanged, &ctx, [&](PlayState s) { states << s; });
    // Failures give an empty list, which the size check in each of the tests turns into a failure.
    if (!player.open(input, nullptr).ok()) {
        qWarning("open failed: %s", qPrintable(player.lastError()));
        return {};
    }
    if (midway) {
        // Waits with the event loop running, so state changes still arrive while the sound plays.
        QTest::qWait(1000);
        midway();
    }
    if (!waitForState(states, PlayState::End, 20000))
        return {};
    player.stop(); // closes the device, which closes the file
    return readSamples(out);
}

void TestPlayerSound::programSoundReachesTheDeviceUnchanged() {
    Player player;
    const QVector<int16_t> s = playToEnd(
        player, PlayerInput::sound(std::make_shared<PatternSound>(), 1000000), path("pattern.raw"));
    QVERIFY(!s.isEmpty());
    qsizetype start = -1;
    // The device may write silence before the first sample, so the pattern is located by its
    // opening pair, -10000 and -9963.
    for (qsizetype i = 0; i + 1 < s.size(); ++i)
        if (s[i] == PatternSound::sampleAt(0) && s[i + 1] == PatternSound::sampleAt(1)) {
            start = i;
            break;
        }
    QVERIFY(start >= 0);
    // Keeps the comparison below within the list, and fails if the tail of the sound was lost.
    QVERIFY(s.size() - start >= 44100 * 2);
    for (int64_t i = 0; i < 44100 * 2; ++i)
        if (s[start + i] != PatternSound::sampleAt(i))
            QFAIL(qPrintable(QStringLiteral("sample %1 differs").arg(i)));
}

void TestPlayerSound::audioHookSilencesTheLeftChannel() {
    Player player;
    PlayerHooks hooks;
    hooks.video.audio = [](int16_t* samples, int frames, int channels, int rate, int64_t) {
        QCOMPARE(channels, 2);
        QCOMPARE(rate, 44100);
        for (int i = 0; i < frames; ++i)
            samples[i * channels] = 0;
    };
    player.setHooks(hooks);
    const QVector<int16_t> s =
        playToEnd(player, PlayerInput::file(path("stereo.wav")), path("hooked.raw"));
    QVERIFY(s.size() > 44100 * 2);
    // An exact zero needs every left sample to be zero; a buffer that missed the hook would show
    // here.
    QCOMPARE(rmsOf(s, 2, 0), 0.0);
    QVERIFY(rmsOf(s, 2, 1) > 1000);
    const auto [first, last] = soundingFrames(s, 2);
    QVERIFY(std::abs(frequencyOf(s, 2, 1, first, last, 44100) - 440) <= 5);
}

void TestPlayerSound::soundTrackSwitchesWhilePlaying() {
    Player player;
    // The file holds nothing but audio, so index 0 is the 440 Hz track and 1 the 880 Hz one.
    player.setAudioStreamIndex(0);
    const QVector<int16_t> s =
        playToEnd(player, PlayerInput::file(path("tracks.mkv")), path("tracks.raw"), [&] {
            QCOMPARE(player.audioStreamIndex(), 0);
            player.setAudioStreamIndex(1);
        });
    QCOMPARE(player.audioStreamIndex(), 1); // kept for the next open
    QVERIFY(!s.isEmpty());
    const int channels = 1;
    const auto [first, last] = soundingFrames(s, channels);
    // Each window is half a second long (22050 frames) and stays 0.1 s away from the edge of the
    // sound. This one covers 0.1 to 0.6 s, ahead of the switch at about 1 s.
    const double before = frequencyOf(s, channels, 0, first + 4410, first + 26460, 44100);
    const double after = frequencyOf(s, channels, 0, last - 26460, last - 4410, 44100);
    QVERIFY2(std::abs(before - 440) <= 5, qPrintable(QString::number(before)));
    QVERIFY2(std::abs(after - 880) <= 5, qPrintable(QString::number(after)));
}

void TestPlayerSound::muteSilences() {
    Player player;
    player.setMuted(true);
    const QVector<int16_t> s =
        playToEnd(player, PlayerInput::file(path("stereo.wav")), path("muted.raw"));
    // Muting must still feed the device: with no samples written, the zero level below would prove
    // nothing.
    QVERIFY(s.size() > 44100);
    QCOMPARE(rmsOf(s, 2, 0) + rmsOf(s, 2, 1), 0.0);
}

QTEST_GUILESS_MAIN(TestPlayerSound)
#include "test_player_sound.moc"

// The player on generated clips (SDL's dummy sound driver): open facts, play to the end and
// replay, pause, seek, stop, the clock, filters and live adjustments, hooks, geometry, resolved
// and program-fed inputs, broken inputs and open/stop cycles.

#include "platform/media/player.h"
#include "player_test_util.h"
#include "test_support.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace media;
using namespace playertest;

namespace {

// Records the player's events and the threads they came on.
struct Events {
    // Each test declares its Events after the Player, so it is destroyed first. The connections
    // end with ctx, and nothing the player emits while it is being destroyed reaches these lists.
    explicit Events(Player& player) {
        QObject::connect(&player, &Player::stateChanged, &ctx, [this](PlayState s) {
            states << s;
            offMain |= QThread::currentThread() != QCoreApplication::instance()->thread();
        });
        QObject::connect(&player, &Player::positionChanged, &ctx, [this](int64_t us) {
            positions << us;
            offMain |= QThread::currentThread() != QCoreApplication::instance()->thread();
        });
        QObject::connect(&player, &Player::fileOpened, &ctx,
                         [this](const OpenInfo& info) { opened << info; });
    }
    // Lets a test count just the events that follow a certain step, such as a stop or a seek.
    void clear() {
        states.clear();
        positions.clear();
        opened.clear();
    }
    // The context object of all the connections. It lets lambdas be disconnected automatically
    // without making Events a QObject itself.
    QObject ctx;
    QList<PlayState> states;
    QList<int64_t> positions;
    QList<OpenInfo> opened;
    bool offMain = false;
};

// Program-fed pictures of the grey code (frame n at luma 16 + 4n, as BGRA grey) for 2 s.
class GreyFrames : public FrameSource {
public:
    FrameAnswer readFrame(const FrameRequest& request, QImage& canvas) override {
        // 50 frames at 25 per second make the 2 s, so the last picture is number 49, as in the
        // grey clip.
        if (request.frameNumber >= 50)
            return FrameAnswer::Ended;
        // Full-range grey g becomes luma 16 + g * 219 / 255, and this is the inverse. Frame 25
        // gives 100 * 255 / 219, rounded to 116, which turns back into a luma of about 116, the
        // code for 25. The highest value, at frame 49, is 228 and so fits a byte.
        const int grey = int(std::lround(4 * request.frameNumber * 255.0 / 219.0));
        canvas.fill(QColor(grey, grey, grey));
        return FrameAnswer::Frame;
    }
};

// A 440 Hz tone that stalls (short reads of nothing) for stallMs after its first 0.4 s.
class StallingTone : public PcmSource {
public:
    // A stallMs of 0 switches the stall off and leaves a plain 2 s tone.
    explicit StallingTone(int stallMs) : m_stallMs(stallMs) {}
    // Returns the number of bytes written, 0 when there is nothing to give yet, or -1 at the end.
    // Start of the stall and end of the tone both go by the time asked for, not by the number of
    // calls.
    int readPcm(const PcmRequest& request, uint8_t* data) override {
        if (request.timeUs >= 2000000)
            return -1;
        if (request.timeUs >= 400000 && m_stallMs > 0) {
            // The timer starts at the first request from 0.4 s on, so the stall has its full
            // length however late the player gets there.
            if (!m_stallStarted.isValid())
                m_stallStarted.start();
            if (m_stallStarted.elapsed() < m_stallMs) {
                // Keeps a caller that asks again right after a 0 from spinning a processor core.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return 0;
            }
        }
        auto* out = reinterpret_cast<int16_t*>(data);
        // One frame is two channels of 16 bits, so 4 bytes. The layout is fixed and has to match
        // the 44100 Hz and 2 channels that the resolver announces.
        const int frames = request.bytesWanted / 4;
        for (int i = 0; i < frames; ++i) {
            // The phase comes from a running sample count, so the tone goes on without a click
            // from one buffer to the next and across the stall.
            const double t = double(m_sample++) / 44100;
            const auto v = int16_t(8000 * std::sin(2 * M_PI * 440 * t));
            out[2 * i] = out[2 * i + 1] = v;
        }
        // Whole frames only: a request for 10 bytes yields 2 frames and returns 8.
        return frames * 4;
    }

private:
    int m_stallMs;
    QElapsedTimer m_stallStarted;
    int64_t m_sample = 0;
};

// Knows "opendvd:" (a clip read as bytes), "alias:" (a clip's address for the demuxer) and
// ".avs" (program-fed frames and sound); records every name asked.
class FakeResolver : public InputResolver {
public:
    explicit FakeResolver(QString clip) : m_clip(std::move(clip)) {}
    // An empty optional says that the name is not one of these and differs from a Result, which is
    // an answer for the name. Each kind of answer fills different fields: bytes, an address with
    // its format, or sources.
    std::optional<core::Result<ResolvedInput>> resolve(const QString& name) override {
        asked << name;
        if (name.startsWith(QLatin1String("opendvd:"))) {
            ResolvedInput r;
            r.bytes = std::make_shared<FileBytes>(m_clip);
            return core::Result<ResolvedInput>(r);
        }
        if (name.startsWith(QLatin1String("alias:"))) {
            ResolvedInput r;
            r.url = m_clip;
            r.format = QStringLiteral("mp4");
            return core::Result<ResolvedInput>(r);
        }
        if (name.endsWith(QLatin1String(".avs"))) {
            ResolvedInput r;
            r.frames = std::make_shared<GreyFrames>();
            // There is no file to probe here, so size, rates and duration have to be stated. They
            // match the two sources: 50 frames at 25 per second and 2 s of sound.
            r.width = 320;
            r.height = 240;
            r.frameRate = Rational{25, 1};
            // Read at the moment of resolving, so a test has to set stallMs before it calls open.
            r.pcm = std::make_shared<StallingTone>(stallMs);
            r.sampleRate = 44100;
            r.channels = 2;
            r.durationUs = 2000000;
            r.formatName = QStringLiteral("script");
            return core::Result<ResolvedInput>(r);
        }
        return std::nullopt;
    }
    QStringList asked;
    int stallMs = 0;

private:
    class FileBytes : public ByteSource {
    public:
        explicit FileBytes(const QString& path) : m_file(path) { m_file.open(QIODevice::ReadOnly); }
        int read(uint8_t* data, int size) override {
            return int(m_file.read(reinterpret_cast<char*>(data), size));
        }
        // Answers with the new position, or -1 if the file cannot be moved there.
        int64_t seek(int64_t position) override { return m_file.seek(position) ? position : -1; }
        int64_t size() const override { return m_file.size(); }

    private:
        QFile m_file;
    };
    QString m_clip;
};

double meanOf(const QList<double>& values) {
    double sum = 0;
    for (double v : values)
        sum += v;
    // An empty list gives 0 instead of a division by zero.
    return values.isEmpty() ? 0 : sum / values.size();
}

} // namespace

// The clips are made once in initTestCase, which Qt Test runs before the other slots, and the
// tests then only read them. Each test has its own Player and sink, so no playback state passes
// from one to the next.
class TestPlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void openReportsDurationAndSize();
    void playsToTheEndOnceThenReplays();
    void pauseHoldsThePosition();
    void openPausedShowsFrameZeroAndSeekShowsItsFrame();
    void stopReportsOnceAndNothingAfter_data();
    void stopReportsOnceAndNothingAfter();
    void stallingSoundHoldsThePictures();
    void resolvedNamesPlay_data();
    void resolvedNamesPlay();
    void brightnessRisesWithoutReopening();
    void saturationDownGivesGrey();
    void transposeTurnsTheFrame();
    void verticalFlipAndDeinterlace();
    void aspectRatioPlacesTheDisplayRect();
    void videoHookDrawsOpaque();
    void brokenInputs_data();
    void brokenInputs();
    void truncatedClipPlaysToItsCut();
    void openStopCyclesAndStopDuringHooks();
    void idleCallsDoNothing();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Deletes the directory and the generated clips when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestPlayer::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(makeGreyClip(path("grey.mp4"), 2.0));
    QVERIFY(makeGreyClip(path("silent.mp4"), 2.0, false));
    QVERIFY(testsupport::makeClip(path("colour.mp4"), 2.0));
    // The index first, so a cut file still opens.
    QVERIFY(testsupport::ffmpeg(
        {"-i", path("grey.mp4"), "-c", "copy", "-movflags", "+faststart", path("fast.mp4")}));
    QFile clip(path("fast.mp4"));
    QVERIFY(clip.open(QIODevice::ReadOnly));
    const QByteArray bytes = clip.readAll();
    QFile cut(path("cut.mp4"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // Keeps the first 60 percent of the bytes, so 100000 bytes would become 60000. With the index
    // at the front, the loss falls on the media data at the end.
    cut.write(bytes.left(bytes.size() * 6 / 10));
    QFile empty(path("empty.mp4"));
    // Opening for writing creates the file, and nothing is written, so it stays at zero bytes. All
    // these files are closed when the function returns, before any test opens them.
    QVERIFY(empty.open(QIODevice::WriteOnly));
    QFile text(path("text.mp4"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("this is not a video\n");
}

void TestPlayer::openReportsDurationAndSize() {
    Player player;
    Events events(player);
    RecordingSink sink;
    // The open event's handler may choose the display size.
    connect(&player, &Player::fileOpened, this, [&] { player.setDisplaySize(QSize(160, 120)); });
    QVERIFY2(player.open(PlayerInput::file(path("grey.mp4")), &sink).ok(),
             qPrintable(player.lastError()));
    QCOMPARE(events.opened.size(), 1);
    // 40000 microseconds are one frame at 25 per second, which allows for a container that rounds
    // its duration.
    QVERIFY(std::abs(events.opened[0].durationUs - 2000000) <= 40000);
    QCOMPARE(events.opened[0].frameSize, QSize(320, 240));
    // Checked without a wait, so open must have delivered its events by the time it returns.
    // Starting to play gives one Play and no other state.
    QCOMPARE(events.states, QList<PlayState>{PlayState::Play});
    QVERIFY(QTest::qWaitFor([&] { return events.positions.size() >= 2; }, 5000));
    // Already the first picture has the size chosen in the handler, so fileOpened has to be
    // delivered before anything is shown.
    QCOMPARE(sink.shown().first().rect, QRect(0, 0, 160, 120));
    player.stop();
}

void TestPlayer::playsToTheEndOnceThenReplays() {
    Player player;
    Events events(player);
    RecordingSink sink;
    // Atomic because the hook is expected to run on one of the player's own threads while the test
    // reads these values on the main thread.
    std::atomic<bool> hookOnMain{false};
    std::atomic<int> hooked{0};
    PlayerHooks hooks;
    hooks.lumaFrame = [&](const LumaPlane&, int64_t) {
        hookOnMain =
            hookOnMain || QThread::currentThread() == QCoreApplication::instance()->thread();
        ++hooked;
    };
    player.setHooks(hooks);
    QVERIFY(player.open(PlayerInput::file(path("grey.mp4")), &sink).ok());
    QVERIFY(waitForState(events.states, PlayState::End));
    // Gives a second End time to arrive before the count is checked.
    QTest::qWait(200);
    QCOMPARE(events.states.count(PlayState::End), 1);
    QVERIFY(!events.offMain);
    QVERIFY(!hookOnMain);
    QVERIFY(!sink.presentedOnMainThread());
    // Most of the 50 frames must pass the hook; the margin allows for frames dropped on a busy
    // machine.
    QVERIFY(hooked > 40);
    // The pictures came in order with their times, and nearly all of them.
    const QList<Shown> shown = sink.shown();
    QVERIFY2(shown.size() >= 45, qPrintable(QString::number(shown.size())));
    for (int i = 1; i < shown.size(); ++i) {
        QVERIFY(shown[i].timeUs > shown[i - 1].timeUs);
        QVERIFY(shown[i].number > shown[i - 1].number);
        // Frame n is due at n * 40000 microseconds, so frame 25 at 1000000. The 1 ms of slack
        // covers the rounding of container times.
        QVERIFY(std::abs(shown[i].timeUs - shown[i].number * 40000) <= 1000);
    }
    QCOMPARE(shown.first().number, 0);
    // The last picture must be shown before End ends the playback, so number 49 may not be
    // dropped.
    QCOMPARE(shown.last().number, 49);
    // Positions rose while it played.
    QVERIFY(events.positions.size() >= 5);
    QVERIFY(events.positions.last() > 1500000);
    // The input stays open: a seek and a pause toggle play it again.
    events.clear();
    player.seek(0, SeekBackward | SeekAnyFrame);
    player.togglePause();
    // The list shown is a copy taken before the replay, so its size is also the index of the first
    // new picture.
    QVERIFY(QTest::qWaitFor([&] { return sink.count() > shown.size(); }, 3000));
    // The first picture after the seek must be frame 0. A leftover from the end of the first run
    // would appear here as a higher number.
    QCOMPARE(sink.shown()[shown.size()].number, 0);
    player.togglePause();
    // The list was cleared before the seek, so a position past 0.5 s belongs to the replay.
    QVERIFY(QTest::qWaitFor(
        [&] { return !events.positions.isEmpty() && events.positions.last() > 500000; }, 5000));
    QVERIFY(events.states.contains(PlayState::Resume));
    player.stop();
}

void TestPlayer::pauseHoldsThePosition() {
    Player player;
    Events events(player);
    RecordingSink sink;
    QVERIFY(player.open(PlayerInput::file(path("grey.mp4")), &sink).ok());
    QVERIFY(QTest::qWaitFor([&] { return player.positionUs() > 400000; }, 5000));
    player.togglePause();
    QCOMPARE(events.states.last(), PlayState::Pause);
    // A picture or position already on its way may still arrive after the pause, so the reference
    // values are taken a little later.
    QTest::qWait(50);
    const int64_t at = player.positionUs();
    const int frames = sink.count();
    const int positions = int(events.positions.size());
    QTest::qWait(300);
    // Compared for equality, because a paused clock has to stand still and not merely run slowly.
    QCOMPARE(player.positionUs(), at);
    QCOMPARE(sink.count(), frames);
    QCOMPARE(int(events.positions.size()), positions);
    player.togglePause();
    QCOMPARE(events.states.last(), PlayState::Resume);
    // Resume exists as an event, but the state it leads to is Play.
    QCOMPARE(player.state(), PlayState::Play);
    // Counted from the paused position, so the clock has to go on from there and may not jump back
    // to the start.
    QVERIFY(QTest::qWaitFor([&] { return player.positionUs() > at + 200000; }, 3000));
    QVERIFY(sink.count() > frames);
    player.stop();
}

void TestPlayer::openPausedShowsFrameZeroAndSeekShowsItsFrame() {
    Player player;
    Events events(player);
    RecordingSink sink;
    QVERIFY(player.open(PlayerInput::file(path("grey.mp4")), &sink, true).ok());
    QCOMPARE(events.states, QList<PlayState>{PlayState::Pause});
    QVERIFY(QTest::qWaitFor([&] { return sink.count() == 1; }, 3000));
    // A player opened paused shows a single picture. The wait would reveal a second one if
    // playback ran on.
    QTest::qWait(200);
    QCOMPARE(sink.count(), 1);
    QCOMPARE(sink.shown()[0].number, 0);
    QCOMPARE(greyFrameNumber(player.currentFrame()), 0);
    events.clear();
    player.seek(1000000);
    QVERIFY(QTest::qWaitFor([&] { return sink.count() == 2; }, 3000));
    // 1000000 / 40000 is frame 25. A neighbour is allowed, since the seek may land on either side
    // of the exact time.
    QVERIFY(std::abs(sink.shown()[1].number - 25) <= 1);
    QVERIFY(QTest::qWaitFor([&] { return !events.positions.isEmpty(); }, 3000));
    // A seek reports its new position while paused too, so a slider can follow without playback.
    QVERIFY(std::abs(events.positions.last() - 1000000) <= 40000);
    QVERIFY(std::abs(greyFrameNumber(player.currentFrame()) - 25) <= 1);
    // Showing the new picture must not start playback.
    QCOMPARE(player.state(), PlayState::Pause);
    player.stop();
}

// Covers a stop that waits for the playback to finish, one that does not, and one followed at once
// by another open, where the two playbacks may overlap.
void TestPlayer::stopReportsOnceAndNothingAfter_data() {
    QTest::addColumn<bool>("wait");
    QTest::addColumn<bool>("reopen");
    QTest::newRow("waiting") << true << false;
    QTest::newRow("not waiting") << false << false;
    QTest::newRow("not waiting, open at once") << false << true;
}

void TestPlayer::stopReportsOnceAndNothingAfter() {
    QFETCH(bool, wait);
    QFETCH(bool, reopen);
    Player player;
    Events events(player);
    RecordingSink sink;
    QVERIFY(player.open(PlayerInput::file(path("grey.mp4")), &sink).ok());
    QVERIFY(QTest::qWaitFor([&] { return sink.count() > 3; }, 3000));
    events.clear();
    player.stop(wait);
    // Checked right after the call, so Stop is reported and the sink cleared before stop returns,
    // even when it was told not to wait.
    QCOMPARE(events.states, QList<PlayState>{PlayState::Stop});
    QCOMPARE(sink.cleared(), 1);
    const int frames = sink.count();
    if (reopen) {
        RecordingSink other;
        // Uses a second sink, so a late picture of the first playback would raise the count of the
        // old one and be noticed.
        QVERIFY(player.open(PlayerInput::file(path("silent.mp4")), &other).ok());
        QTest::qWait(300);
        QCOMPARE(sink.count(), frames);
        // Of the new playback only: an open and a play state, its own positions.
        QCOMPARE(events.states, (QList<PlayState>{PlayState::Stop, PlayState::Play}));
        QVERIFY(other.count() > 0);
        player.stop();
        return;
    }
    // Time enough for several frames at 40 ms each, had the playback not really ended.
    QTest::qWait(300);
    QCOMPARE(events.states, QList<PlayState>{PlayState::Stop});
    QVERIFY(events.positions.isEmpty());
    QCOMPARE(sink.count(), frames);
    QVERIFY(!player.isOpen());
}

void TestPlayer::stallingSoundHoldsThePictures() {
    // Program-fed pictures and sound; the sound stalls for 1.5 s after 0.4 s. On the sound's
    // clock the picture at 1.0 s waits for it; on a wall clock it would show at about 1.0 s.
    auto resolver = std::make_shared<FakeResolver>(path("grey.mp4"));
    // Must come before open, which is when the resolver hands the value to its tone.
    resolver->stallMs = 1500;
    Player player(resolver);
    Events events(player);
    RecordingSink sink;
    QElapsedTimer wall;
    wall.start();
    QVERIFY2(player.open(PlayerInput::file(QStringLiteral("show.avs")), &sink).ok(),
             qPrintable(player.lastError()));
    qint64 shownAtMs = -1;
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (const Shown& s : sink.shown())
                if (s.number >= 25) {
                    shownAtMs = wall.elapsed();
                    return true;
                }
            return false;
        },
        10000));
    // If the sound is read ahead, the stall starts almost at once and ends at about 1.5 s. The 0.6
    // s of sound left up to the picture then puts it near 2.1 s. The limit of 1.8 s is below that
    // and well above the 1.0 s of a wall clock.
    QVERIFY2(shownAtMs > 1800, qPrintable(QString::number(shownAtMs)));
    player.stop();
}

// One row for each way a resolver can answer: a stream of bytes, the address of a real file, and
// program-fed pictures and sound.
void TestPlayer::resolvedNamesPlay_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("opendvd") << QStringLiteral("opendvd:/dev/sr0|Title=1");
    QTest::newRow("address") << QStringLiteral("alias:grey");
    QTest::newRow("script") << QStringLiteral("merge.avs");
}

void TestPlayer::resolvedNamesPlay() {
    QFETCH(QString, name);
    auto resolver = std::make_shared<FakeResolver>(path("grey.mp4"));
    Player player(resolver);
    Events events(player);
    RecordingSink sink;
    QVERIFY2(player.open(PlayerInput::file(name), &sink).ok(), qPrintable(player.lastError()));
    // The name has to arrive once and unchanged, including the part after the bar.
    QCOMPARE(resolver->asked, QStringList{name});
    QCOMPARE(events.opened.size(), 1);
    QCOMPARE(events.opened[0].frameSize, QSize(320, 240));
    QVERIFY(waitForState(events.states, PlayState::End));
    const QList<Shown> shown = sink.shown();
    QVERIFY(shown.size() >= 45);
    // The clip and the program-fed pictures carry the same grey code, so one check fits all rows.
    QCOMPARE(shown.last().number, 49);
}

void TestPlayer::brightnessRisesWithoutReopening() {
    Player player;
    Events events(player);
    RecordingSink sink;
    // The hook appends to means while the test thread reads its size during playback, so each
    // access to the list takes this lock.
    std::mutex lock;
    QList<QPair<int64_t, double>> means;
    PlayerHooks hooks;
    hooks.lumaFrame = [&](const LumaPlane& p, int64_t timeUs) {
        double sum = 0;
        // Every eighth pixel of every eighth row is enough for a mean. At 320 x 240 that is 40 *
        // 30 = 1200 samples, the same count that the division below uses.
        for (int y = 0; y < p.height; y += 8)
            for (int x = 0; x < p.width; x += 8)
                sum += p.data[y * p.bytesPerLine + x];
        std::lock_guard g(lock);
        means << qMakePair(timeUs, sum / ((p.height / 8) * (p.width / 8)));
    };
    player.setHooks(hooks);
    // The test pattern's mean luma varies little from frame to frame; +50 adds about 127.
    QVERIFY(player.open(PlayerInput::file(path("colour.mp4")), &sink).ok());
    QVERIFY(QTest::qWaitFor([&] { return player.positionUs() > 500000; }, 5000));
    int before;
    {
        std::lock_guard g(lock);
        // Marks where the list stood at the change: entries before this index were measured
        // without the added brightness.
        before = int(means.size());
    }
    const int64_t positionAtChange = events.positions.isEmpty() ? 0 : events.positions.last();
    player.adjustments().setBrightness(50);
    QVERIFY(QTest::qWaitFor([&] { return player.positionUs() > 1300000; }, 5000));
    player.stop();
    // A single open event and a position that went on rising show that the new value took effect
    // inside the running playback.
    QCOMPARE(events.opened.size(), 1);
    QVERIFY(events.positions.last() > positionAtChange);
    QList<double> early, late;
    {
        std::lock_guard g(lock);
        for (int i = 0; i < means.size(); ++i)
            (i < before ? early : late) << means[i].second;
    }
    QVERIFY(early.size() >= 5 && late.size() >= 5);
    // One frame may already be in the filters when the value changes.
    late.removeFirst();
    // The limit is less than half of the 127 that +50 adds, because bright pixels stop at the top
    // of the luma range and pull the rise down.
    QVERIFY2(meanOf(late) > meanOf(early) + 60,
             qPrintable(QStringLiteral("%1 -> %2").arg(meanOf(early)).arg(meanOf(late))));
}

void TestPlayer::saturationDownGivesGrey() {
    Player player;
    RecordingSink sink(QSize(320, 240), true);
    // Set before open, so it must already act on the first picture, the one that a paused open
    // shows.
    player.adjustments().setSaturation(-100);
    QVERIFY(player.open(PlayerInput::file(path("colour.mp4")), &sink, true).ok());
    QVERIFY(QTest::qWaitFor([&] { return sink.count() == 1; }, 3000));
    const QImage picture = sink.shown()[0].picture;
    int worst = 0;
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7) {
            const QRgb c = picture.pixel(x, y);
            // Takes the largest gap between any two channels over the sampled pixels. Pure grey
            // has a gap of 0, and 2 leaves room for rounding in the colour conversion.
            worst = std::max({worst, std::abs(qRed(c) - qGreen(c)), std::abs(qGreen(c) - qBlue(c)),
                              std::abs(qRed(c) - qBlue(c))});
        }
    QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
    player.stop();
}

void TestPlayer::transposeTurnsTheFrame() {
    Player player;
    Events events(player);
    RecordingSink sink(QSize(667, 300));
    player.setVideoFilters(QStringLiteral("transpose=1"));
    QVERIFY2(player.open(PlayerInput::file(path("grey.mp4")), &sink, true).ok(),
             qPrintable(player.lastError()));
    // The size reported on opening is that of the filtered picture. A quarter turn makes 240 x 320
    // out of 320 x 240.
    QCOMPARE(events.opened[0].frameSize, QSize(240, 320));
    QVERIFY(QTest::qWaitFor([&] { return sink.count() == 1; }, 3000));
    QCOMPARE(player.currentFrame().size(), QSize(240, 320));
    // Upright 3:4 in 667 x 300: 225 x 300, centred.
    QCOMPARE(sink.shown()[0].rect, QRect(221, 0, 225, 300));
    player.stop();
    // A filter text that does not parse fails the open with a text.
    player.setVideoFilters(QStringLiteral("nosuchfilter=1"));
    QVERIFY(!player.open(PlayerInput::file(path("grey.mp4")), &sink).ok());
    QVERIFY(!player.lastError().isEmpty());
}

void TestPlayer::verticalFlipAndDeinterlace() {
    // Opening paused gives the same first frame on each call, so the pictures can be compared
    // pixel by pixel. A failure returns a null image, which the comparisons below do not accept.
    auto firstFrame = [&](bool flip, bool deinterlace) {
        Player player;
        RecordingSink sink;
        player.setVerticalFlip(flip);
        player.setDeinterlace(deinterlace);
        if (!player.open(PlayerInput::file(path("colour.mp4")), &sink, true).ok() ||
            !QTest::qWaitFor([&] { return sink.count() == 1; }, 3000))
            return QImage();
        return player.currentFrame();
    };
    const QImage plain = firstFrame(false, false);
    const QImage flipped = firstFrame(true, false);
    QCOMPARE(plain.size(), QSize(320, 240));
    // Makes sure that the picture is not symmetric from top to bottom; otherwise the next check
    // would pass without any flip.
    QVERIFY(plain != plain.mirrored(false, true));
    QCOMPARE(flipped, plain.mirrored(false, true));
    // Progressive frames pass the deinterlacer unchanged.
    QCOMPARE(firstFrame(false, true), plain);
}

void TestPlayer::aspectRatioPlacesTheDisplayRect() {
    Player player;
    RecordingSink sink(QSize(667, 300));
    player.setAspectRatio(4.0 / 3.0);
    QVERIFY(player.open(PlayerInput::file(path("grey.mp4")), &sink, true).ok());
    QVERIFY(QTest::qWaitFor([&] { return sink.count() == 1; }, 3000));
    // 300 * 4 / 3 is 400 wide, and the remaining 267 pixels leave 133 on the left, rounded down.
    QCOMPARE(player.displayRect(), QRect(133, 0, 400, 300));
    QCOMPARE(sink.shown()[0].rect, QRect(133, 0, 400, 300));
    QCOMPARE(player.displayToActualRect(player.displayRect()), QRect(0, 0, 320, 240));
    // Display to picture is a factor of 320 / 400 = 0.8, applied after the offset of 133 is taken
    // off: 100 becomes 80, 150 becomes 120 and 200 becomes 160.
    QCOMPARE(player.displayToActualRect(QRect(133 + 100, 150, 200, 150)), QRect(80, 120, 160, 120));
    // 16:9 fills the width of a taller area; the file's own ratio again with 0.
    player.setDisplaySize(QSize(320, 400));
    player.setAspectRatio(16.0 / 9.0);
    // Read with no wait, so the rectangle follows the new size and ratio at once, even while
    // paused. 320 * 9 / 16 is 180, and (400 - 180) / 2 is 110.
    QCOMPARE(player.displayRect(), QRect(0, 110, 320, 180));
    player.setAspectRatio(0);
    QCOMPARE(player.displayRect(), QRect(0, 80, 320, 240));
    player.stop();
}

void TestPlayer::videoHookDrawsOpaque() {
    // The hook draws a red square and zeroes every fourth byte: the square shows in the
    // picture and in currentFrame, and the zeroed bytes change no pixel.
    auto firstPicture = [&](bool hooked) {
        Player player;
        RecordingSink sink(QSize(640, 480), true);
        if (hooked) {
            PlayerHooks hooks;
            hooks.video.inputFrame = [](QImage& frame, int64_t) {
                for (int y = 0; y < frame.height(); ++y) {
                    auto* row = reinterpret_cast<uint32_t*>(frame.scanLine(y));
                    for (int x = 0; x < frame.width(); ++x) {
                        // The square covers 20 to 59 in the 320 x 240 frame. The sink is twice as
                        // large, so there it covers 40 to 119, and the point (80, 80) checked
                        // below lies well inside.
                        if (x >= 20 && x < 60 && y >= 20 && y < 60)
                            row[x] = 0xffff0000u;
                        // The top byte of each 32-bit pixel is its alpha. Clearing it imitates a
                        // hook that writes colours without caring for alpha; if the player kept
                        // the zeros, the picture would come out transparent.
                        row[x] &= 0x00ffffffu;
                    }
                }
            };
            player.setHooks(hooks);
        }
        if (!player.open(PlayerInput::file(path("grey.mp4")), &sink, true).ok())
            return qMakePair(QImage(), QImage());
        if (!QTest::qWaitFor([&] { return sink.count() == 1; }, 3000))
            return qMakePair(QImage(), QImage());
        // Fetched before stop, while the playback that holds the frame is still open.
        const QImage current = player.currentFrame();
        player.stop();
        return qMakePair(sink.count() ? sink.shown()[0].picture : QImage(), current);
    };
    const auto [plain, plainCurrent] = firstPicture(false);
    const auto [drawn, drawnCurrent] = firstPicture(true);
    QCOMPARE(drawn.size(), QSize(640, 480));
    QCOMPARE(drawnCurrent.size(), QSize(320, 240));
    QCOMPARE(drawnCurrent.pixel(40, 40), qRgb(255, 0, 0));
    const QRgb inSquare = drawn.pixel(80, 80);
    // Not compared exactly, because scaling and colour conversion may shift a channel slightly.
    QVERIFY(qRed(inSquare) > 240 && qGreen(inSquare) < 15 && qBlue(inSquare) < 15);
    // Away from the square the picture is the plain one, opaque.
    for (const QPoint p : {QPoint(300, 300), QPoint(600, 20), QPoint(10, 470)}) {
        QCOMPARE(qAlpha(drawn.pixel(p)), 255);
        // The clip is grey, so one channel is enough for the comparison.
        QVERIFY(std::abs(qGreen(drawn.pixel(p)) - qGreen(plain.pixel(p))) <= 1);
    }
    QCOMPARE(qAlpha(drawnCurrent.pixel(200, 200)), 255);
    QVERIFY(std::abs(qGreen(drawnCurrent.pixel(200, 200)) - qGreen(plainCurrent.pixel(200, 200))) <=
            1);
}

void TestPlayer::brokenInputs_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << QStringLiteral("missing.mp4");
    QTest::newRow("empty") << QStringLiteral("empty.mp4");
    QTest::newRow("text as .mp4") << QStringLiteral("text.mp4");
}

// A failed open must leave an error text and a closed player and report no state, so a listener
// does not see a playback that was never there.
void TestPlayer::brokenInputs() {
    QFETCH(QString, name);
    Player player;
    Events events(player);
    RecordingSink sink;
    QVERIFY(!player.open(PlayerInput::file(path(name)), &sink).ok());
    QVERIFY(!player.lastError().isEmpty());
    QVERIFY(events.states.isEmpty());
    QVERIFY(!player.isOpen());
}

void TestPlayer::truncatedClipPlaysToItsCut() {
    Player player;
    Events events(player);
    RecordingSink sink;
    QVERIFY2(player.open(PlayerInput::file(path("cut.mp4")), &sink).ok(),
             qPrintable(player.lastError()));
    // The missing data has to end in a normal End, not in a hang or an error state, hence the
    // generous limit.
    QVERIFY(waitForState(events.states, PlayState::End, 15000));
    QVERIFY(sink.count() > 5);
    // A last picture before 49 proves that the cut really removed frames, and the check above
    // proves that the rest still played.
    QVERIFY(sink.shown().last().number < 49);
}

void TestPlayer::openStopCyclesAndStopDuringHooks() {
    Player player;
    RecordingSink sink;
    // The remainders by 2, 3 and 5 mix clip and waiting, paused opens, and a short playback before
    // the stop. Their pattern repeats after 30 rounds, so 50 rounds cover every mix.
    for (int i = 0; i < 50; ++i) {
        QVERIFY(
            player
                .open(PlayerInput::file(path(i % 2 ? "grey.mp4" : "silent.mp4")), &sink, i % 3 == 0)
                .ok());
        if (i % 5 == 0)
            QTest::qWait(20);
        // Odd rounds do not wait, so the next open can come while the last playback is still
        // shutting down.
        player.stop(i % 2 == 0);
    }
    // A stop while a hook runs waits for it, and the hook is not called again.
    std::atomic<int> inHook{0};
    std::atomic<int> calls{0};
    PlayerHooks hooks;
    hooks.video.inputFrame = [&](QImage&, int64_t) {
        ++calls;
        inHook = 1;
        // Long enough for the main thread to see inHook at 1 and call stop while the hook is still
        // running.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        inHook = 0;
    };
    hooks.video.audio = [&](int16_t*, int, int, int, int64_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    player.setHooks(hooks);
    QVERIFY(player.open(PlayerInput::file(path("grey.mp4")), &sink).ok());
    QVERIFY(QTest::qWaitFor([&] { return inHook.load() == 1; }, 3000));
    player.stop();
    // A value of 1 here would mean that stop returned in the middle of a hook, whose captured
    // variables the caller may be about to destroy.
    QCOMPARE(inHook.load(), 0);
    const int after = calls.load();
    // Twice the length of one hook call, so a further call would show in the count.
    QTest::qWait(200);
    QCOMPARE(calls.load(), after);
}

// Before any open, the controls must be harmless and report no state, not even a Stop. The getters
// give their empty values: position 0, a null picture and stream index -1.
void TestPlayer::idleCallsDoNothing() {
    Player player;
    Events events(player);
    player.seek(1000000);
    player.togglePause();
    player.stop();
    QVERIFY(events.states.isEmpty());
    QCOMPARE(player.positionUs(), 0);
    QVERIFY(player.currentFrame().isNull());
    QCOMPARE(player.subtitleStreamIndex(), -1);
    QVERIFY(!player.hijackCursor());
}

// A QCoreApplication is enough here, since the sink records pictures as QImage and opens no
// window. Its event loop runs during the qWait and qWaitFor calls.
QTEST_GUILESS_MAIN(TestPlayer)
#include "test_player.moc"

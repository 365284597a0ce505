// The main preview's rules driven by a fake player: the state table, the slider and its label,
// play/pause/resume on one button, the end standing paused at the start, a moved focus, the
// reopen of a changed input, and snapshot names and files.

#include "converter/queue/main_preview.h"
#include "converter/queue/snapshot.h"
#include "platform/media/still_pictures.h"
#include "texts/texts.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace queue;
using media::PlayState;

namespace {

// Records what the rules ask and reports states as a player does, during the calls.
class FakePlayer : public PreviewPlayer {
public:
    // Null until Rig's constructor sets it. A successful open() and every report() dereference it.
    MainPreview* preview = nullptr;
    // When false, open() still records the call but returns before reporting a duration or a
    // state.
    bool opens = true;
    int64_t durationUs = 3600LL * 1000000;
    PlayState current = PlayState::Stop;
    // Changed by seek() or directly by a test. Position events sent to the preview do not touch
    // it.
    int64_t at = 0;
    // Kept in call order. Tests clear it after their setup so that they compare only the calls of
    // the step under test.
    QStringList calls;

    // The duration reaches the preview before the first state does, and both arrive before open()
    // returns, so the preview has to cope with callbacks inside its own call.
    bool open(const QString& input, bool paused) override {
        calls << QStringLiteral("open %1%2").arg(input, paused ? " paused" : "");
        if (!opens)
            return false;
        preview->fileOpened(durationUs);
        report(paused ? PlayState::Pause : PlayState::Play);
        return true;
    }
    void stop(bool wait) override {
        calls << QStringLiteral("stop%1").arg(wait ? "" : " nowait");
        report(PlayState::Stop);
    }
    // Only Pause turns into Resume; any other state, Resume included, turns into Pause.
    void togglePause() override {
        calls << "toggle";
        report(current == PlayState::Pause ? PlayState::Resume : PlayState::Pause);
    }
    // A seek from End makes the player run again, so it reports Play before returning. From any
    // other state it moves the position silently.
    void seek(int64_t timeUs, int flags) override {
        calls << QStringLiteral("seek %1 %2").arg(timeUs).arg(flags);
        at = timeUs;
        if (current == PlayState::End)
            report(PlayState::Play);
    }
    PlayState state() const override { return current; }
    int64_t positionUs() const override { return at; }
    void setDeinterlace(bool on) override { calls << QStringLiteral("deinterlace %1").arg(on); }

    // The state is stored before the preview is told, because the preview may call back into the
    // player from stateChanged(), and those nested calls read the current state.
    void report(PlayState s) {
        current = s;
        preview->stateChanged(s);
    }
};

// The preview is declared last because members are built in declaration order and it is
// constructed from the player. Its callback reads the focus anew each time, so a test can change
// r.focus midway. The callback holds this, so a Rig must stay where it was built.
struct Rig {
    FakePlayer player;
    // Starts on entry "A", playable and not converting, which matches the id the tests pass to
    // play().
    PreviewFocus focus{true, "A", true, false};
    MainPreview preview{player, [this] { return focus; }};
    Rig() { player.preview = &preview; }
    const PreviewControls& c() const { return preview.controls(); }
};

} // namespace

class TestMainPreview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void playPauseResumeStop() {
        Rig r;
        QVERIFY(r.preview.play("A", "/in.mp4", false));
        // The deinterlace setting is sent before the open.
        QCOMPARE(r.player.calls, (QStringList{"deinterlace 1", "open /in.mp4"}));
        QVERIFY(r.c().playEnabled && !r.c().coverShown && r.c().stopEnabled);
        QCOMPARE(r.c().playImage, 1);
        QCOMPARE(r.c().playHint, texts::tx("Hint", "PausePreHint"));
        QVERIFY(r.c().snapshotEnabled);

        // The same button pauses and resumes without opening again.
        r.player.calls.clear();
        // play() returns true only when it opened the input, so a press that merely pauses or
        // resumes returns false.
        QVERIFY(!r.preview.play("A", "/in.mp4", false));
        QCOMPARE(r.player.current, PlayState::Pause);
        QCOMPARE(r.c().playImage, 0);
        QCOMPARE(r.c().playHint, texts::tx("Hint", "PlayHint"));
        QVERIFY(r.c().stopEnabled);
        QVERIFY(!r.preview.play("A", "/in.mp4", false));
        QCOMPARE(r.player.current, PlayState::Resume);
        // Each press sends the deinterlace setting again ahead of the toggle, and no second open
        // appears.
        QCOMPARE(r.player.calls,
                 (QStringList{"deinterlace 1", "toggle", "deinterlace 1", "toggle"}));

        r.preview.stopPreview();
        QVERIFY(r.c().coverShown && !r.c().stopEnabled && !r.c().snapshotEnabled);
        QCOMPARE(r.c().label, QStringLiteral("00:00 / 00:00"));
        QCOMPARE(r.c().sliderValue, 0);
        QCOMPARE(r.c().playImage, 0);
        QVERIFY(r.c().playEnabled);
    }

    // Position events move the slider and the label, never the player.
    void positionMovesSliderWithoutSeeking_data() {
        QTest::addColumn<int64_t>("duration");
        QTest::addColumn<int64_t>("position");
        QTest::addColumn<int>("slider");
        QTest::addColumn<QString>("label");
        const int64_t s = 1000000;
        // The slider runs from 0 to 190: 1800 s of 3600 s is half, which gives 95. Hours appear in
        // the label only when there are any, so 1800 s reads "30:00" while 3600 s reads "1:00:00".
        QTest::newRow("half an hour of one") << 3600 * s << 1800 * s << 95 << "30:00 / 1:00:00";
        QTest::newRow("start") << 3600 * s << int64_t(0) << 0 << "00:00 / 1:00:00";
        QTest::newRow("end") << 12 * 60 * s << 12 * 60 * s << 190 << "12:00 / 12:00";
        // A zero duration cannot be divided by, so the slider stays at 0 while the label still
        // counts the position.
        QTest::newRow("unknown duration") << int64_t(0) << 5 * s << 0 << "00:05 / 00:00";
    }
    void positionMovesSliderWithoutSeeking() {
        QFETCH(int64_t, duration);
        QFETCH(int64_t, position);
        Rig r;
        // Must be set before play(), because open() hands the duration to the preview.
        r.player.durationUs = duration;
        r.preview.play("A", "/in.mp4", false);
        r.player.calls.clear();
        r.preview.position(position);
        QTEST(r.c().sliderValue, "slider");
        QTEST(r.c().label, "label");
        QVERIFY(r.player.calls.isEmpty());
    }

    void sliderSeeksOnlyUnderTheUsersHand() {
        Rig r;
        r.preview.play("A", "/in.mp4", false);
        r.player.calls.clear();
        r.preview.sliderPressed();
        // Moving already seeks, before the release: 38 of 190 is a fifth of 3600 s, so 720 s.
        r.preview.sliderMoved(38);
        // While the hand holds the slider the position events leave it where it is.
        r.preview.position(1000000);
        QCOMPARE(r.c().sliderValue, 38);
        // The release seeks to its own value, 95 for 1800 s, and lets position events move the
        // slider again. One second of an hour then rounds down to 0.
        r.preview.sliderReleased(95);
        r.preview.position(1000000);
        QCOMPARE(r.c().sliderValue, 0);
        // A click seeks by itself, with no press or release around it: 19 of 190 is a tenth, so
        // 360 s.
        r.preview.sliderClicked(19);
        QCOMPARE(r.player.calls,
                 (QStringList{"seek 720000000 0", "seek 1800000000 0", "seek 360000000 0"}));
    }

    // At the end the preview returns to the start and stands paused there.
    void endStandsPausedAtTheStart() {
        Rig r;
        r.preview.play("A", "/in.mp4", false);
        // Moves the slider and label away from zero, so that their return to the start can be
        // seen.
        r.preview.position(3000LL * 1000000);
        QStringList labels;
        // Collects the label at every change notice, to show that the first notice after the end
        // already carries the reset label.
        r.preview.setChangedHandler([&] { labels << r.c().label; });
        r.player.calls.clear();
        r.player.report(PlayState::End);
        QCOMPARE(labels.value(0), QStringLiteral("00:00 / 00:00"));
        // The seek makes the fake report Play from inside the call, and the toggle then turns Play
        // into Pause. In the opposite order the preview would end up playing. The flags are 3
        // here, against 0 for the user's own seeks.
        QCOMPARE(r.player.calls, (QStringList{"seek 0 3", "toggle"}));
        QCOMPARE(r.player.current, PlayState::Pause);
        QCOMPARE(r.c().sliderValue, 0);
        QCOMPARE(r.c().playImage, 0);
        QVERIFY(r.c().playEnabled && r.c().stopEnabled && !r.c().coverShown);
    }

    // The state table's play button under the play condition.
    void stopStateFollowsThePlayCondition_data() {
        QTest::addColumn<bool>("playable");
        QTest::addColumn<bool>("converting");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("playable") << true << false << true;
        QTest::newRow("disc or still picture") << false << false << false;
        // A running conversion disables the button even for a playable entry.
        QTest::newRow("converting") << true << true << false;
    }
    void stopStateFollowsThePlayCondition() {
        QFETCH(bool, playable);
        QFETCH(bool, converting);
        Rig r;
        r.preview.play("A", "/in.mp4", false);
        // Changed after play() has succeeded, so the condition has to be read when the Stop state
        // arrives, not remembered from the start.
        r.focus.playable = playable;
        r.focus.converting = converting;
        r.player.report(PlayState::Stop);
        QTEST(r.c().playEnabled, "enabled");
        QVERIFY(!r.c().stopEnabled && !r.c().snapshotEnabled);
        QCOMPARE(r.c().label, QStringLiteral("00:00 / 00:00"));
    }

    // Another entry focused while playing: the next position event stops the preview.
    void movedFocusStopsAtTheNextPosition() {
        Rig r;
        r.preview.play("A", "/in.mp4", false);
        // Changing the focus alone notifies nobody; the preview compares the ids when the next
        // position comes in.
        r.focus.id = "B";
        r.player.calls.clear();
        r.preview.position(1000);
        QCOMPARE(r.player.calls, (QStringList{"stop"}));
        QVERIFY(r.c().coverShown);
        // No focus at all: the state event disables the preview's buttons.
        r.preview.play("B", "/b.mp4", false);
        // Unlike a plain stop on a playable entry, losing the focus disables the play button too.
        r.focus.focused = false;
        r.player.report(PlayState::Pause);
        QVERIFY(!r.c().playEnabled && !r.c().stopEnabled && !r.c().snapshotEnabled);
        QVERIFY(r.c().coverShown);
    }

    // A failed open keeps the button disabled until the focus moves.
    void failedOpenWaitsForTheFocus() {
        Rig r;
        r.player.opens = false;
        QVERIFY(!r.preview.play("A", "/broken", false));
        // After the failure the preview still counts as opening, and only focusChanged() clears
        // that together with the waiting flag.
        QVERIFY(!r.c().playEnabled && r.c().waiting && r.preview.isOpening());
        r.preview.focusChanged();
        QVERIFY(r.c().playEnabled && !r.c().waiting && !r.preview.isOpening());
        // A still picture opens nothing.
        r.player.calls.clear();
        // The last argument marks a still picture. The deinterlace setting is still sent, but no
        // open follows.
        QVERIFY(!r.preview.play("A", "/p.png", true));
        QCOMPARE(r.player.calls, (QStringList{"deinterlace 1"}));
    }

    // A changed input name reopens a playing or paused preview at its position; a stopped
    // one is left alone.
    void changedInputReopensAtThePosition_data() {
        QTest::addColumn<bool>("pause");
        QTest::addColumn<QStringList>("calls");
        // The old input is stopped without waiting, then the new one is opened, and only then is
        // the position restored, since opening starts a new file.
        QTest::newRow("playing") << false
                                 << QStringList{"stop nowait", "open opendvd:/d/|Deinterlace=0",
                                                "seek 7000000 0"};
        // The input is opened already paused, so no toggle is needed and the picture does not
        // start to play.
        QTest::newRow("paused") << true
                                << QStringList{"stop nowait",
                                               "open opendvd:/d/|Deinterlace=0 paused",
                                               "seek 7000000 0"};
    }
    void changedInputReopensAtThePosition() {
        QFETCH(bool, pause);
        Rig r;
        r.preview.play("A", "opendvd:/d/|Deinterlace=1", false);
        if (pause)
            r.player.togglePause();
        // No position event is sent, so the 7 s in the expected seek can only come from the
        // player's positionUs().
        r.player.at = 7000000;
        r.player.calls.clear();
        r.preview.inputChanged("opendvd:/d/|Deinterlace=0");
        QTEST(r.player.calls, "calls");
        QCOMPARE(r.player.current, pause ? PlayState::Pause : PlayState::Play);
        QVERIFY(r.c().stopEnabled);
        r.preview.stopPreview();
        r.player.calls.clear();
        // The same kind of change after a stop must not start the player again.
        r.preview.inputChanged("opendvd:/d/|Deinterlace=1");
        QVERIFY(r.player.calls.isEmpty());
    }

    void snapshotNames() {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        QFile input(dir.filePath("clip.one.mp4"));
        QVERIFY(input.open(QIODevice::WriteOnly));
        input.close();
        MyRec file;
        file.InputFileName = input.fileName();
        file.Caption = "ignored";
        // Stands for the check whether a name is in use; here it asks the real folder.
        auto taken = [](const QString& p) { return QFileInfo::exists(p); };
        const QString first = snapshotPath(folder, file, 3, taken);
        // Only the last ending is dropped, so "clip.one.mp4" gives "clip.one", and the caption
        // plays no part for a file.
        QCOMPARE(first, folder + "clip.one.png");
        // The pixels are left unset, since only the existence of the file matters: it makes the
        // next name take the suffix "_1".
        QVERIFY(writeSnapshot(QImage(8, 6, QImage::Format_RGB32), first, 3).ok());
        QCOMPARE(snapshotPath(folder, file, 3, taken), folder + "clip.one_1.png");
        MyRec chapter;
        chapter.InputFileName = "opendvd:/disc/|Title=1,FromChapter=1,ToChapter=1";
        chapter.Caption = "Title1_Chapter1";
        // A DVD input has no file name to use, so the caption names the picture.
        QCOMPARE(snapshotPath(folder, chapter, 1, taken), folder + "Title1_Chapter1.jpg");
        // A format number outside the known 0 to 5 falls back to the bitmap ending.
        QCOMPARE(snapshotExtension(9), QStringLiteral(".bmp"));
    }

    // Every format reads back at the frame's size, close to the frame's colours.
    void snapshotFormatsReadBack_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("bmp") << 0 << 0;
        // The tolerance is the largest difference allowed in one colour channel. JPEG is lossy and
        // gets the widest margin, while bmp, png and tiff must match exactly.
        QTest::newRow("jpeg") << 1 << 40;
        QTest::newRow("gif") << 2 << 8;
        QTest::newRow("png") << 3 << 0;
        QTest::newRow("tiff") << 4 << 0;
        QTest::newRow("hd photo") << 5 << 8;
    }
    void snapshotFormatsReadBack() {
        QFETCH(int, format);
        QFETCH(int, tolerance);
        QImage frame(37, 21, QImage::Format_RGB32);
        // Two flat halves that meet at x = 18. The points compared below, x = 4 and x = 32, lie
        // well away from that edge, where lossy formats blur the colours.
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                frame.setPixel(x, y, x < 18 ? qRgb(200, 30, 40) : qRgb(20, 60, 220));
        QTemporaryDir dir;
        const QString path = dir.filePath("shot" + snapshotExtension(format));
        const core::Status written = writeSnapshot(frame, path, format);
        QVERIFY2(written.ok(), qPrintable(written.errorText()));
        QImage back;
        // HD Photo is read back through the media library's own reader, the other formats through
        // Qt's.
        if (format == 5) {
            auto read = media::readHdPhoto(path);
            QVERIFY2(read.ok(), qPrintable(read.errorText()));
            back = read.value();
        } else {
            QImageReader reader(path);
            back = reader.read();
            QVERIFY2(!back.isNull(), qPrintable(reader.errorString()));
        }
        QCOMPARE(back.size(), frame.size());
        for (const QPoint p : {QPoint(4, 10), QPoint(32, 10)}) {
            const QRgb a = frame.pixel(p);
            const QRgb b = back.pixel(p);
            // Takes the worst of the three channels, so one that is far off cannot be hidden by
            // two good ones.
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            QVERIFY2(d <= tolerance, qPrintable(QStringLiteral("difference %1").arg(d)));
        }
        // Nothing is left beside the picture.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
        // A file that cannot be written is reported, naming it.
        const QString lost = dir.filePath("gone/shot" + snapshotExtension(format));
        const core::Status failed = writeSnapshot(frame, lost, format);
        QVERIFY(!failed.ok());
        QVERIFY2(failed.errorText().contains("gone"), qPrintable(failed.errorText()));
    }
};

// Unlike the guiless variant, this main creates a GUI or widgets application when the test is
// built with those Qt modules.
QTEST_MAIN(TestMainPreview)
#include "test_main_preview.moc"

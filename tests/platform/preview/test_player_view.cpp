// The player's widget, offscreen: it paints the player's picture at the display rectangle on
// black, follows its size, goes full screen and back (Esc too), and destroying it mid-play
// stops the player.

#include "platform/preview/player_view.h"
#include "player_test_util.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace media;
using namespace playertest;

namespace {
// A 667 x 300 view at (10, 20) in a shown window.
struct Framed {
    // 667 is odd on purpose for the sums: a 4:3 picture 300 high is 400 wide and leaves 267
    // columns, so its left edge is at 133.
    Framed() {
        window.resize(700, 340);
        view.setGeometry(10, 20, 667, 300);
        window.show();
    }
    // Must stay declared before the view, which takes its address. Members are destroyed in
    // reverse order, so the view leaves its parent before the window goes; otherwise the window
    // would delete a child that is not on the heap.
    QWidget window;
    preview::PlayerView view{&window};
};
} // namespace

// The slots share one grey clip whose frames can be told apart by greyFrameNumber, so a grabbed
// picture shows which moment was painted.
class TestPlayerView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void paintsThePictureAtTheDisplayRect();
    void fullScreenAndBack();
    void destroyingTheViewStopsThePlayer();

private:
    QString clip() const { return m_dir.filePath("grey.mp4"); }
    QTemporaryDir m_dir;
};

void TestPlayerView::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(makeGreyClip(clip(), 2.0));
}

void TestPlayerView::paintsThePictureAtTheDisplayRect() {
    Framed framed;
    preview::PlayerView& view = framed.view;
    Player player;
    player.setAspectRatio(4.0 / 3.0);
    QVERIFY(player.open(PlayerInput::file(clip()), &view, true).ok());
    player.seek(1000000);
    // At 40000 µs a frame, 1 s is frame 25 and 960000 µs is frame 24; the check on the grabbed
    // picture allows the same one frame of slack.
    QVERIFY(QTest::qWaitFor([&] { return view.shownTimeUs() >= 960000; }, 5000));
    QCOMPARE(view.shownRect(), QRect(133, 0, 400, 300));
    QTest::qWait(50);
    const QImage grab = view.grab().toImage();
    // A grab is measured in device pixels, so this size and the coordinates below hold at a device
    // pixel ratio of 1.
    QCOMPARE(grab.size(), QSize(667, 300));
    // The picture covers columns 133 to 532, so column 60 lies in the left bar and column 600 in
    // the right one.
    QCOMPARE(grab.pixel(60, 150), qRgb(0, 0, 0));
    QCOMPARE(grab.pixel(600, 150), qRgb(0, 0, 0));
    QVERIFY(std::abs(greyFrameNumber(grab.copy(133, 0, 400, 300)) - 25) <= 1);
    // A new size is followed at once: the picture is fitted anew.
    view.resize(400, 400);
    QCOMPARE(player.displayRect(), QRect(0, 50, 400, 300));
    player.stop();
    QVERIFY(QTest::qWaitFor([&] { return view.shownPicture().isNull(); }, 1000));
}

void TestPlayerView::fullScreenAndBack() {
    Framed framed;
    preview::PlayerView& view = framed.view;
    QWidget& window = framed.window;
    Player player;
    QVERIFY(player.open(PlayerInput::file(clip()), &view, true).ok());
    // Taken while the view is still a child, before it becomes a window of its own.
    const QRect screen = view.screen()->geometry();
    view.setFullScreen(true);
    QVERIFY(view.isWindow());
    QVERIFY(view.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(view.geometry().size(), screen.size());
    QCOMPARE(view.cursor().shape(), Qt::BlankCursor);
    QCOMPARE(player.displayRect(), fitDisplayRect(4.0 / 3.0, screen.size()));
    QTest::keyClick(&view, Qt::Key_Escape);
    QVERIFY(!view.isFullScreenShown());
    // Leaving full screen has to restore the parent as well as the position, since the view was a
    // top-level window in between.
    QCOMPARE(view.parentWidget(), &window);
    QCOMPARE(view.geometry(), QRect(10, 20, 667, 300));
    QVERIFY(view.cursor().shape() != Qt::BlankCursor);
    QCOMPARE(player.displayRect(), QRect(133, 0, 400, 300));
    player.stop();
}

void TestPlayerView::destroyingTheViewStopsThePlayer() {
    Player player;
    QList<PlayState> states;
    connect(&player, &Player::stateChanged, this, [&](PlayState s) { states << s; });
    auto* view = new preview::PlayerView;
    view->resize(320, 240);
    view->show();
    QVERIFY(player.open(PlayerInput::file(clip()), view).ok());
    // Waits until playback is past 200 ms, so the view is deleted while frames are arriving.
    QVERIFY(QTest::qWaitFor([&] { return view->shownTimeUs() > 200000; }, 5000));
    delete view;
    // No event loop runs between the delete and this check, so the stop must be reported before
    // the destructor returns.
    QCOMPARE(states.last(), PlayState::Stop);
    QVERIFY(!player.isOpen());
    // Gives late events time to arrive; a second Stop would show in the count.
    QTest::qWait(100);
    QCOMPARE(states.count(PlayState::Stop), 1);
}

QTEST_MAIN(TestPlayerView)
#include "test_player_view.moc"

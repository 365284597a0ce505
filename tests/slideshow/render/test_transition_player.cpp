// The picture-transition widget: the progress sequence forwards and in reverse, the frames it
// shows, stopping, restarting from a progress handler (what the splash does at 100).

#include "coord_picture.h"
#include "slideshow/render/transitions/drawing.h"
#include "slideshow/render/transitions/transition_player.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using transitions::TransitionPlayer;

class TransitionPlayerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plays_data();
    void plays();
    void framesMatchTheTable();
    void stopEndsARun();
    void turnsRoundFromAHandler();
    void styleByName();
    void paintsFittedFrame();
    void exactTimingFollowsTheClock();
    void fittingModesPlaceTheFrame_data();
    void fittingModesPlaceTheFrame();
    void backdropFrameAndClicks();
};

namespace {

// A spy is a list of argument lists, one per emission, and progressChanged carries the progress as
// its first argument.
QList<int> progressOf(const QSignalSpy& spy) {
    QList<int> out;
    for (const auto& args : spy)
        out << args.at(0).toInt();
    return out;
}

} // namespace

// The starting value is not reported, and the last step is cut at the end of the range. By 30 the
// run gives 90 and then 100 instead of 120; in reverse by 40 it goes from 100 to 60 and 20 and
// then to 0 instead of -20.
void TransitionPlayerTest::plays_data() {
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<int>("step");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("forwards by 25") << false << 25 << QList<int>{25, 50, 75, 100};
    QTest::newRow("forwards by 30") << false << 30 << QList<int>{30, 60, 90, 100};
    QTest::newRow("reverse by 40") << true << 40 << QList<int>{60, 20, 0};
    QTest::newRow("one step") << false << 100 << QList<int>{100};
}

void TransitionPlayerTest::plays() {
    QFETCH(bool, reverse);
    QFETCH(int, step);
    QFETCH(QList<int>, expected);
    TransitionPlayer player;
    const QImage back = testsupport::coordPicture(16, 12, 0);
    const QImage pic = testsupport::coordPicture(16, 12, 1);
    player.setBackground(back);
    player.setPicture(pic);
    player.setStyle(5);
    player.setDelayMs(1);
    player.setStep(step);
    player.setReverse(reverse);
    // The spies have to exist before start(), because started() is expected to have been emitted
    // by the time start() returns.
    QSignalSpy started(&player, &TransitionPlayer::started);
    QSignalSpy progress(&player, &TransitionPlayer::progressChanged);
    QSignalSpy stopped(&player, &TransitionPlayer::stopped);
    player.start();
    QCOMPARE(started.count(), 1);
    QVERIFY(player.isBusy());
    // wait() runs the event loop that drives the steps, and gives up after 5 seconds. It needs a
    // signal that arrives while it waits, so the run must not finish inside start().
    QVERIFY(stopped.wait(5000));
    QCOMPARE(progressOf(progress), expected);
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!player.isBusy());
    // The last frame is the picture the run ends on.
    QCOMPARE(player.currentFrame(), reverse ? back : pic);
}

void TransitionPlayerTest::framesMatchTheTable() {
    // Each frame the widget shows is the table's frame for that progress.
    TransitionPlayer player;
    const QImage back = testsupport::coordPicture(20, 10, 0);
    const QImage pic = testsupport::coordPicture(20, 10, 1);
    player.setBackground(back);
    player.setPicture(pic);
    player.setStyle(130);
    player.setDelayMs(1);
    player.setStep(33);
    QList<QImage> frames;
    // copy() detaches the frame from the player's image, so later steps cannot alter what was
    // collected. The handler also relies on the new frame being in place before progressChanged is
    // emitted.
    connect(&player, &TransitionPlayer::progressChanged, this,
            [&](int) { frames << player.currentFrame().copy(); });
    QSignalSpy stopped(&player, &TransitionPlayer::stopped);
    player.start();
    QVERIFY(stopped.wait(5000));
    // Steps of 33 give 33, 66, 99 and the shortened last step, 100. The first three are compared
    // with the table; what a run ends on is covered by plays().
    QCOMPARE(frames.size(), 4);
    const draw::Bitmap image(pic);
    draw::Random random(1);
    transitions::EffectContext ctx{&random, 0};
    const int steps[] = {33, 66, 99};
    for (int i = 0; i < 3; ++i) {
        // Every step is drawn onto a fresh copy of the background, not onto the frame before it.
        draw::Bitmap display(back);
        transitions::runTransition(130, display, image, steps[i], ctx);
        QCOMPARE(frames[i], display.image());
    }
}

void TransitionPlayerTest::stopEndsARun() {
    TransitionPlayer player;
    player.setPicture(testsupport::coordPicture(8, 8, 1));
    player.setStyle(119);
    player.setDelayMs(20);
    // 100 steps of 20 ms take about two seconds, so the 50 ms wait below ends well inside the run
    // but leaves time for a first step.
    player.setStep(1);
    QSignalSpy stopped(&player, &TransitionPlayer::stopped);
    player.stop(); // idle: nothing
    QCOMPARE(stopped.count(), 0);
    player.start();
    QTest::qWait(50);
    player.stop();
    // No event loop runs between stop() and this check, so stopped() has to be emitted by stop()
    // itself.
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!player.isBusy());
    const int at = player.progress();
    QVERIFY(at > 0 && at < 100);
    QTest::qWait(50);
    // Another 50 ms would be enough for further steps if the timer were still running.
    QCOMPARE(player.progress(), at);
}

void TransitionPlayerTest::turnsRoundFromAHandler() {
    // At 100 a handler switches to reverse and starts again; the run goes back to 0 and only
    // the second run reports stopped().
    TransitionPlayer player;
    player.setBackground(testsupport::coordPicture(8, 6, 0));
    player.setPicture(testsupport::coordPicture(8, 6, 1));
    player.setStyle(52);
    player.setDelayMs(1);
    player.setStep(50);
    // Runs inside the emission for 100 and is connected before the spy, so the spy records 100
    // only after start() has returned. The expected order 50, 100, 50, 0 therefore also requires
    // that start() does not step at once. The isReverse() test keeps the handler from starting a
    // run more than once.
    connect(&player, &TransitionPlayer::progressChanged, &player, [&](int p) {
        if (p == 100 && !player.isReverse()) {
            player.setReverse(true);
            player.start();
        }
    });
    QSignalSpy progress(&player, &TransitionPlayer::progressChanged);
    QSignalSpy started(&player, &TransitionPlayer::started);
    QSignalSpy stopped(&player, &TransitionPlayer::stopped);
    player.start();
    QVERIFY(stopped.wait(5000));
    QCOMPARE(progressOf(progress), (QList<int>{50, 100, 50, 0}));
    QCOMPARE(started.count(), 2);
    QCOMPARE(stopped.count(), 1);
}

void TransitionPlayerTest::styleByName() {
    TransitionPlayer player;
    // Names match without regard to case. A name that is not found returns false and keeps the
    // style set before, as the next checks show.
    QVERIFY(player.setStyleName(QStringLiteral("expand FROM bottom")));
    QCOMPARE(player.style(), 18);
    QVERIFY(!player.setStyleName(QStringLiteral("no such effect")));
    QCOMPARE(player.style(), 18);
    player.setStyle(0);
    QCOMPARE(player.style(), 177);
}

void TransitionPlayerTest::paintsFittedFrame() {
    // The frame is scaled to fit the widget, centred, on black.
    TransitionPlayer player;
    QImage back(20, 10, QImage::Format_ARGB32_Premultiplied);
    back.fill(0xFFFF0000u);
    QImage pic(20, 10, QImage::Format_ARGB32_Premultiplied);
    pic.fill(0xFF0000FFu);
    player.setBackground(back);
    player.setPicture(pic);
    // A 20 x 10 frame fits into 60 x 20 at twice its size, 40 x 20, and so covers columns 10 to
    // 49. Columns 5 and 55 lie in the bars beside it and column 30 lies inside.
    player.resize(60, 20);
    QImage shot = player.grab().toImage();
    QCOMPARE(shot.pixel(5, 10), 0xFF000000u);
    QCOMPARE(shot.pixel(30, 10), 0xFFFF0000u); // before a run: the background
    QCOMPARE(shot.pixel(55, 10), 0xFF000000u);
    player.setStyle(177);
    player.setDelayMs(1);
    player.setStep(100);
    QSignalSpy stopped(&player, &TransitionPlayer::stopped);
    player.start();
    QVERIFY(stopped.wait(5000));
    shot = player.grab().toImage();
    QCOMPARE(shot.pixel(30, 10), 0xFF0000FFu);
}

void TransitionPlayerTest::exactTimingFollowsTheClock() {
    // With exact timing a tick may take several steps at once when the clock says so: the
    // progress still only grows, ends at 100, and never needs more ticks than plain stepping.
    TransitionPlayer player;
    player.setPicture(testsupport::coordPicture(64, 48, 1));
    player.setStyle(119);
    player.setDelayMs(2);
    player.setStep(1);
    player.setExactTiming(true);
    QSignalSpy progress(&player, &TransitionPlayer::progressChanged);
    QSignalSpy stopped(&player, &TransitionPlayer::stopped);
    player.start();
    QVERIFY(stopped.wait(10000));
    const QList<int> seen = progressOf(progress);
    // With a step of 1 a plain run takes exactly 100 ticks, so that is the upper limit. The lower
    // one stays open, because the number of ticks depends on how busy the machine is.
    QVERIFY(!seen.isEmpty() && seen.size() <= 100);
    QCOMPARE(seen.last(), 100);
    for (int i = 1; i < seen.size(); ++i)
        QVERIFY(seen[i] > seen[i - 1]);
}

// Worked out for 100 x 50: a 20 x 20 picture can grow by 2.5 to 50 x 50, which leaves 25 on either
// side. A 400 x 100 picture shrinks to 100 x 25 even without stretch, and its top is 25 / 2 = 12,
// rounded down.
void TransitionPlayerTest::fittingModesPlaceTheFrame_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("center");
    QTest::addColumn<bool>("proportional");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QRect>("expected");
    // The widget is 100 x 50.
    QTest::newRow("small, stretched proportionally, centred")
        << QSize(20, 20) << true << true << true << QRect(25, 0, 50, 50);
    QTest::newRow("small, stretched over all")
        << QSize(20, 20) << true << false << true << QRect(0, 0, 100, 50);
    QTest::newRow("small, own size, centred")
        << QSize(20, 20) << true << true << false << QRect(40, 15, 20, 20);
    QTest::newRow("small, own size, top left")
        << QSize(20, 20) << false << true << false << QRect(0, 0, 20, 20);
    QTest::newRow("large, reduced proportionally")
        << QSize(400, 100) << true << true << false << QRect(0, 12, 100, 25);
    QTest::newRow("large, cut at the widget")
        << QSize(400, 100) << false << false << false << QRect(0, 0, 100, 50);
}

void TransitionPlayerTest::fittingModesPlaceTheFrame() {
    QFETCH(QSize, picture);
    QFETCH(bool, center);
    QFETCH(bool, proportional);
    QFETCH(bool, stretch);
    QFETCH(QRect, expected);
    TransitionPlayer player;
    player.resize(100, 50);
    player.setCenter(center);
    player.setProportional(proportional);
    player.setStretch(stretch);
    QImage pic(picture, QImage::Format_ARGB32_Premultiplied);
    pic.fill(0xFF0000FFu);
    player.setPicture(pic);
    // The place is known as soon as the picture and the modes are set; no run and no visible
    // window is needed.
    QCOMPARE(player.pictureRect(), expected);
    // Before a run the frame is the (black) background; after a cut, the picture, painted
    // exactly there over the widget's colour.
    player.setColor(Qt::green);
    player.setStyle(177);
    player.setDelayMs(1);
    player.setStep(100);
    QSignalSpy stopped(&player, &TransitionPlayer::stopped);
    player.start();
    QVERIFY(stopped.wait(5000));
    const QImage shot = player.grab().toImage();
    // QRect::contains() includes the edges, so QRect(40, 15, 20, 20) covers columns 40 to 59 and
    // rows 15 to 34. Checking the whole widget also catches painting outside the rectangle.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            if (shot.pixel(x, y) != (expected.contains(x, y) ? 0xFF0000FFu : 0xFF00FF00u))
                QFAIL(qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
}

void TransitionPlayerTest::backdropFrameAndClicks() {
    TransitionPlayer player;
    player.resize(40, 20);
    player.setStretch(false);
    QImage tile(10, 10, QImage::Format_RGB32);
    tile.fill(Qt::red);
    // One green pixel in the red tile marks where each tile begins, so a shifted tiling shows up.
    tile.setPixel(0, 0, qRgb(0, 255, 0));
    player.setBackdrop(tile);
    player.setBackdropMode(TransitionPlayer::BackdropMode::Tiled);
    QImage pic(10, 10, QImage::Format_ARGB32_Premultiplied);
    pic.fill(0xFF0000FFu);
    player.setPicture(pic);
    player.setFrame(Qt::gray, 1);
    QImage shot = player.grab().toImage();
    // Tiles repeat every 10 pixels around the frame's place (15, 5, 10 x 10), which has a
    // grey edge.
    QCOMPARE(shot.pixel(0, 0), qRgb(0, 255, 0));
    // Column 30 and row 10 are both multiples of 10, so a tile begins here; 35, 15 is in the
    // middle of that tile and red.
    QCOMPARE(shot.pixel(30, 10), qRgb(0, 255, 0));
    QCOMPARE(shot.pixel(35, 15), qRgb(255, 0, 0));
    QCOMPARE(QColor(shot.pixel(15, 5)), QColor(Qt::gray));
    // The last pixel of the place, 15 + 9 and 5 + 9: the edge is drawn inside the picture's
    // rectangle, not around it.
    QCOMPARE(QColor(shot.pixel(24, 14)), QColor(Qt::gray));
    player.setBackdropMode(TransitionPlayer::BackdropMode::None);
    QCOMPARE(player.grab().toImage().pixel(30, 10), qRgb(0, 0, 0));

    QSignalSpy clicked(&player, &TransitionPlayer::clicked);
    QSignalSpy doubleClicked(&player, &TransitionPlayer::doubleClicked);
    QTest::mouseClick(&player, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(&player, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseDClick(&player, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(doubleClicked.count(), 1);
    // Only a lower bound: it leaves open whether the right button and the presses of the double
    // click count as clicks as well.
    QVERIFY(clicked.count() >= 1);
}

// Widgets need a full QApplication, so this test cannot use the guiless main.
QTEST_MAIN(TransitionPlayerTest)
#include "test_transition_player.moc"

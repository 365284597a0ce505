// The frame schedule as a table: frame number in, what the frame shows out.

#include "slideshow/render/job/frame_schedule.h"

#include <QTest>

#include <limits>

using namespace job;

namespace {

SlideEntry slide(int transition, int64_t pictureUs, int64_t transitionUs, int pushPull = 0,
                 bool paused = false) {
    SlideEntry s;
    s.fileName = QStringLiteral("p%1.png").arg(transition);
    s.transitionId = transition;
    s.pictureDelayUs = pictureUs;
    s.transitionDelayUs = transitionUs;
    s.pushPullLen = pushPull;
    s.audioPaused = paused;
    return s;
}

// Three slides of 2 s + 1 s; the second comes in by transition 5.
ScheduleInput threeSlides(int64_t lengthUs = 9000000) {
    ScheduleInput in;
    in.slides = {slide(11, 2000000, 1000000, 2), slide(5, 2000000, 1000000, 3),
                 slide(7, 2000000, 1000000)};
    in.frameRate = 25;
    in.timeLengthUs = lengthUs;
    return in;
}

// A compact text of a plan: part, slide, transition and progress, pan position, outgoing.
QString describe(const FramePlan& p) {
    switch (p.part) {
    case FramePart::End:
        return QStringLiteral("end");
    case FramePart::Header:
        return QStringLiteral("header %1").arg(p.partFrame);
    case FramePart::Trailer:
        return QStringLiteral("trailer %1").arg(p.partFrame);
    case FramePart::Slide:
        break;
    }
    QString t = p.finalFade ? QStringLiteral("fade") : QStringLiteral("s%1").arg(p.slide);
    if (p.inTransition) {
        t += QStringLiteral(" t%1@%2").arg(p.transitionNumber).arg(p.progress);
        if (p.outgoingIsHeader)
            t += QStringLiteral(" from header");
        else if (p.outgoing >= 0)
            t += QStringLiteral(" from s%1@%2/%3")
                     .arg(p.outgoing)
                     .arg(p.outgoingPanPosition)
                     .arg(p.outgoingPanTotal);
    }
    if (!p.finalFade)
        t += QStringLiteral(" pan %1/%2").arg(p.panPosition).arg(p.panTotal);
    return t;
}

} // namespace

class TestFrameSchedule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frames_data();
    void frames();
    void panPositionRunsOnAcrossBothWindows();
    void musicPausesCoverTheSlidesWindows();
};

void TestFrameSchedule::frames_data() {
    QTest::addColumn<int>("input");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("frame");
    QTest::addColumn<QString>("expected");

    // 0: three slides, 9 s at 25 fps.
    QTest::newRow("first slide at once") << 0 << qint64(225) << qint64(0) << "s0 t177@0 pan 0/75";
    QTest::newRow("first slide showing") << 0 << qint64(225) << qint64(30) << "s0 pan 30/75";
    QTest::newRow("second transition starts")
        << 0 << qint64(225) << qint64(75) << "s1 t5@0 from s0@74/75 pan 0/75";
    QTest::newRow("second transition step 10")
        << 0 << qint64(225) << qint64(85) << "s1 t5@40 from s0@74/75 pan 10/75";
    QTest::newRow("second transition last step")
        << 0 << qint64(225) << qint64(99) << "s1 t5@96 from s0@74/75 pan 24/75";
    QTest::newRow("second showing") << 0 << qint64(225) << qint64(100) << "s1 pan 25/75";
    // The show ends with its fade: the last slide's transition length, taking the last frames
    // of the picture part, with the slide moving on under it.
    QTest::newRow("before the fade") << 0 << qint64(225) << qint64(199) << "s2 pan 49/75";
    QTest::newRow("fade within the show")
        << 0 << qint64(225) << qint64(200) << "fade t119@0 from s2@50/75";
    QTest::newRow("last frame") << 0 << qint64(225) << qint64(224) << "fade t119@96 from s2@74/75";
    QTest::newRow("past the end") << 0 << qint64(225) << qint64(225) << "end";
    // 1: the same with 10.5 s, cut where the music ends: the fade follows the last slide,
    // then the end picture holds.
    QTest::newRow("fade starts") << 1 << qint64(263) << qint64(225) << "fade t119@0 from s2@74/75";
    QTest::newRow("fade runs") << 1 << qint64(263) << qint64(249) << "fade t119@96 from s2@74/75";
    QTest::newRow("end picture holds") << 1 << qint64(263) << qint64(262) << "fade";
    // 2: delays shorter than one frame still give one frame each.
    QTest::newRow("tiny first") << 2 << qint64(3) << qint64(0) << "s0 t177@0 pan 0/2";
    QTest::newRow("tiny shows") << 2 << qint64(3) << qint64(1) << "s0 pan 1/2";
    QTest::newRow("tiny second") << 2 << qint64(3) << qint64(2) << "s1 t5@0 from s0@1/2 pan 0/2";
    // 3: a 1 s header (t <= 1 s: 26 frames): the first slide comes in by its own transition.
    QTest::newRow("header") << 3 << qint64(250) << qint64(25) << "header 25";
    QTest::newRow("first after header")
        << 3 << qint64(250) << qint64(26) << "s0 t11@0 from header pan 0/75";
    // 4: header with a template: the first slide comes in at once.
    QTest::newRow("header and template")
        << 4 << qint64(250) << qint64(27) << "s0 t177@4 from header pan 1/75";
    // 5: 10 s with a 1 s trailer: frames from 9 s on are the trailer's.
    QTest::newRow("fade before trailer")
        << 5 << qint64(250) << qint64(224) << "fade t119@96 from s2@74/75";
    QTest::newRow("trailer") << 5 << qint64(250) << qint64(226) << "trailer 1";
    // 6: the list played twice: the first slide's second round has its own transition.
    QTest::newRow("second round") << 6 << qint64(450) << qint64(225)
                                  << "s0 t11@0 from s2@74/75 pan 0/75";
    // 7: 10.5 s ending with the last slide: it holds until the fade ends the picture part.
    QTest::newRow("last slide holds") << 7 << qint64(263) << qint64(230) << "s2 pan 75/75";
    QTest::newRow("late fade") << 7 << qint64(263) << qint64(238) << "fade t119@0 from s2@75/75";
    QTest::newRow("late fade ends")
        << 7 << qint64(263) << qint64(262) << "fade t119@96 from s2@75/75";
    // 8: a last slide shown for less than its transition: the fade lasts the showing time.
    QTest::newRow("short last slide")
        << 8 << qint64(185) << qint64(174) << "s2 t7@96 from s1@74/75 pan 24/35";
    QTest::newRow("short fade") << 8 << qint64(185) << qint64(175) << "fade t119@0 from s2@25/35";
    QTest::newRow("short fade runs")
        << 8 << qint64(185) << qint64(180) << "fade t119@50 from s2@30/35";
    // 9: a crafted duration far beyond any frame count is clamped, not overflowed.
    QTest::newRow("huge delay") << 9 << qint64(50) << qint64(0) << "s0 t177@0 pan 0/268435481";
}

void TestFrameSchedule::frames() {
    QFETCH(int, input);
    QFETCH(qint64, count);
    QFETCH(qint64, frame);
    QFETCH(QString, expected);

    ScheduleInput in = threeSlides();
    switch (input) {
    case 1:
        in.timeLengthUs = 10500000;
        in.fadeAtEnd = false;
        break;
    case 7:
        in.timeLengthUs = 10500000;
        break;
    case 8:
        in.slides[2].pictureDelayUs = 400000;
        in.timeLengthUs = 7400000;
        break;
    case 9:
        in.slides[0].pictureDelayUs = std::numeric_limits<int64_t>::max() / 2;
        in.timeLengthUs = 2000000;
        break;
    case 2:
        in.slides = {slide(3, 10000, 10000), slide(5, 30000, 1000)};
        in.timeLengthUs = 120000;
        break;
    case 3:
    case 4:
        in.headerDurationUs = 1000000;
        in.timeLengthUs = 10000000;
        in.templateOn = input == 4;
        break;
    case 5:
        in.trailerDurationUs = 1000000;
        in.timeLengthUs = 10000000;
        break;
    case 6:
        in.vrTimes = 2;
        in.timeLengthUs = 18000000;
        break;
    default:
        break;
    }
    const FrameSchedule schedule(in);
    QCOMPARE(schedule.frameCount(), count);
    QCOMPARE(describe(schedule.at(frame)), expected);
    QCOMPARE(schedule.at(frame).timeUs, frame * 40000);
}

void TestFrameSchedule::panPositionRunsOnAcrossBothWindows() {
    // The old position jumped back when the showing window began; it now counts on.
    const FrameSchedule schedule(threeSlides());
    int last = -1;
    for (int64_t f = 75; f < 150; ++f) {
        const FramePlan p = schedule.at(f);
        QCOMPARE(p.slide, 1);
        QCOMPARE(p.panPosition, last + 1);
        last = p.panPosition;
    }
    QCOMPARE(last, 74);
}

void TestFrameSchedule::musicPausesCoverTheSlidesWindows() {
    ScheduleInput in = threeSlides();
    in.slides[1].audioPaused = true;
    in.headerDurationUs = 1000000;
    in.timeLengthUs = 10000000;
    const auto pauses = FrameSchedule(in).musicPauses();
    QCOMPARE(pauses.size(), size_t(1));
    // The header's 26 frames plus the first slide's 75.
    QCOMPARE(pauses[0].beginUs, int64_t(101 * 40000));
    QCOMPARE(pauses[0].endUs, int64_t(101 * 40000 + 3000000));
}

QTEST_GUILESS_MAIN(TestFrameSchedule)
#include "test_frame_schedule.moc"

// The per-file options window's rules without a window: value forms of its controls, the trim
// markers and typed times, the clip list, the crop view drawn into the luma plane, the hooks
// over a published snapshot, and the page blocks of Save as default.

#include "converter/options/option_defaults.h"
#include "converter/options/option_fields.h"
#include "converter/options/option_preview.h"
#include "converter/options/option_trim.h"
#include "platform/ini/ini_document.h"

#include <QSet>
#include <QTest>

#include <vector>

using namespace options;

namespace {

// A plane of one luma value with guard bytes all round, to see any write outside it.
struct GuardedPlane {
    // Guard width in bytes on each side. A 320 x 240 plane gets a stride of 448 and 368 rows, so a
    // write up to 64 pixels outside lands in memory the test owns and can inspect.
    static constexpr int kGuard = 64;
    // Declared before bytes because members are initialised in declaration order and the size of
    // bytes is computed from stride.
    int width, height, stride;
    std::vector<uint8_t> bytes;
    GuardedPlane(int w, int h, uint8_t value)
        : width(w), height(h), stride(w + 2 * kGuard), bytes(size_t(stride) * (h + 2 * kGuard), 7) {
        for (int y = 0; y < h; ++y)
            std::fill_n(row(y), w, value);
    }
    // Steps over the guard rows above and the guard bytes on the left, so row(0) is the plane's
    // first pixel. Rows from -64 to height + 63 stay within the buffer.
    uint8_t* row(int y) { return bytes.data() + size_t(y + kGuard) * stride + kGuard; }
    uint8_t at(int x, int y) { return row(y)[x]; }
    // Points into bytes, so the view is valid only while this object lives. The stride is wider
    // than the width: code that treats the rows as contiguous would run into the guards.
    media::LumaPlane plane() { return {row(0), stride, width, height}; }
    bool guardsIntact() {
        // Walks the whole buffer in plane coordinates, from -64 on both axes, and skips the plane
        // itself. The remaining bytes must still hold the 7 they were filled with.
        for (int y = -kGuard; y < height + kGuard; ++y)
            for (int x = -kGuard; x < width + kGuard; ++x) {
                const bool inside = x >= 0 && x < width && y >= 0 && y < height;
                if (!inside && bytes[size_t(y + kGuard) * stride + size_t(x + kGuard)] != 7)
                    return false;
            }
        return true;
    }
};

} // namespace

// Qt Test runs the private slots as test functions. A slot named like another with _data appended
// fills that test's table first, and the test then runs once per row, so the two names must stay
// in step.
class TestOptionRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // 256 stands for 100 %, so 150 gives 150 * 256 / 100 = 384 and 50 gives 128. The percent sign
    // is optional. Text without a number falls back to 256, while a typed zero remains 0.
    void volumeText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::newRow("percent") << "150%" << 384;
        QTest::newRow("no sign") << "50" << 128;
        QTest::newRow("letters") << "abc" << 256;
        QTest::newRow("empty") << "" << 256;
        QTest::newRow("zero") << "0%" << 0;
    }
    void volumeText() {
        QFETCH(QString, typed);
        QFETCH(int, value);
        QCOMPARE(volumeFromText(typed), value);
    }

    // The stored field holds the raw value and not the percentage: "300" reads back as 300, and an
    // unreadable field gives the neutral 256.
    void volumeField() {
        QCOMPARE(volumePercentText(384), QString("150%"));
        QCOMPARE(volumePercentText(256), QString("100%"));
        QCOMPARE(volumeOfField("x"), 256);
        QCOMPARE(volumeOfField("300"), 300);
    }

    void canonicalTime_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("canonical");
        // Each part is read as a number and padded on the left, so "4  " after the point means 4
        // milliseconds and becomes .004, not .400.
        QTest::newRow("blanks in the mask") << " 1:02: 3.4  "
                                            << "01:02:03.004";
        QTest::newRow("already canonical") << "00:01:05.250"
                                           << "00:01:05.250";
        // Two digits are a minimum for the hours, not a limit; a third digit must not be cut off.
        QTest::newRow("three-digit hours") << "100:00:00.000"
                                           << "100:00:00.000";
        QTest::newRow("no milliseconds") << "00:00:07."
                                         << "00:00:07.000";
        // Text that is not a time comes back unchanged instead of turning into zeros.
        QTest::newRow("letters stay") << "ab:00:00.000"
                                      << "ab:00:00.000";
    }
    void canonicalTime() {
        QFETCH(QString, text);
        QFETCH(QString, canonical);
        QCOMPARE(canonicalTimeText(text), canonical);
    }

    // characterSetItem() maps a stored value to its position in the table, the last being 19 for
    // 20 entries. A value that is not in the table gives -1, which callers must not use as an
    // index.
    void characterSetTable() {
        QCOMPARE(characterSets().size(), size_t(20));
        QCOMPARE(characterSets()[0].value, quint8(100)); // AUTO
        QCOMPARE(characterSetItem(128), 4);
        QCOMPARE(characterSetItem(186), 19);
        QCOMPARE(characterSetItem(99), -1);
    }

    void fontField() {
        queue::OverlayFont f;
        f.name = "DejaVu Serif";
        f.size = 40;
        f.color = 0x00FF00;
        f.bold = true;
        f.italic = true;
        // The field form is name, size, colour and style set, separated by bars. The colour is
        // written in decimal: 0x00FF00 becomes 65280.
        const QString text = fontFieldText(f);
        QCOMPARE(text, QString("DejaVu Serif|40|65280|[fsBold,fsItalic]"));
        queue::OverlayFont back;
        applyFontFieldText(back, text);
        QCOMPARE(back, f);
        // Text that does not parse must leave the font as it was, so back still equals f from the
        // round trip before.
        applyFontFieldText(back, "garbage");
        QCOMPARE(back, f);
    }

    void fieldTableNamesAreUnique() {
        QSet<QString> names;
        // The comma expression adds the name only if it was not there yet and then yields true, so
        // a second row with the same control fails and is named in the message. optionField()
        // looks rows up by this name.
        for (const OptionField& f : optionFields())
            QVERIFY2(!names.contains(f.control) && (names << f.control, true), f.control);
        // Fields flagged atOnce reach the task as soon as the control changes and so survive
        // Cancel; the others wait for saveOptions().
        QVERIFY(optionField("cbxEncoding")->atOnce);
        QVERIFY(!optionField("trbBrightness")->atOnce);
    }

    // The slider counts whole seconds, rounded down: 59.9 s gives 59. The result is at least 1,
    // for very short clips and for an unknown duration of 0 alike.
    void sliderMaximum_data() {
        QTest::addColumn<qint64>("durationUs");
        QTest::addColumn<int>("maximum");
        QTest::newRow("2 s") << qint64(2000000) << 2;
        QTest::newRow("59.9 s") << qint64(59900000) << 59;
        QTest::newRow("0.5 s") << qint64(500000) << 1;
        QTest::newRow("unknown") << qint64(0) << 1;
    }
    void sliderMaximum() {
        QFETCH(qint64, durationUs);
        QFETCH(int, maximum);
        // The qualifier is needed: inside this class the plain name finds the test slot, which
        // hides the function under test.
        QCOMPARE(options::sliderMaximum(durationUs), maximum);
    }

    // One drag step of each marker at the track's ends and against the other marker.
    void dragTrim_data() {
        QTest::addColumn<int>("marker");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("startLeft");
        QTest::addColumn<int>("endLeft");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("thumb");
        QTest::addColumn<qint64>("timeUs");
        // The markers travel through the table as ints and are cast back to TrimMarker in
        // dragTrim().
        const int S = int(TrimMarker::Start), E = int(TrimMarker::End), T = int(TrimMarker::Thumb);
        // 10-s clip, slider maximum 10.
        QTest::newRow("start before the track") << S << 2 << 100 << 467 << -1 << 3 << qint64(0);
        // The start marker at -1 holds the end marker off by 9 pixels, hence 8 and not the track's
        // own end. The thumb follows at 8 - 4 = 4, which is still second 0.
        QTest::newRow("end before the track") << E << 2 << -1 << 300 << 8 << 4 << qint64(0);
        // The start marker stops 9 pixels left of the end marker, at 200 - 9 = 191, and the thumb
        // sits 4 to its right at 195. The time is the whole second there: (195 - 3) / 459 * 10 is
        // about 4.18, so 4 s.
        QTest::newRow("start past the end marker")
            << S << 472 << -1 << 200 << 191 << 195 << qint64(4000000);
        // The mirror case: 100 + 9 = 109 for the end marker, the thumb 4 to its left at 105, and
        // (105 - 3) / 459 * 10 is about 2.2, so 2 s.
        QTest::newRow("end before the start marker")
            << E << 50 << 100 << 467 << 109 << 105 << qint64(2000000);
        QTest::newRow("end past the track")
            << E << 500 << -1 << 300 << 467 << 463 << qint64(10000000);
        // The thumb's track runs from 3 to 462, the 459 pixels that the time is scaled over, so
        // 462 is exactly the full 10 s.
        QTest::newRow("thumb past the track")
            << T << 480 << -1 << 467 << 462 << 462 << qint64(10000000);
    }
    void dragTrim() {
        QFETCH(int, marker);
        QFETCH(int, x);
        QFETCH(int, startLeft);
        QFETCH(int, endLeft);
        QFETCH(int, left);
        QFETCH(int, thumb);
        QFETCH(qint64, timeUs);
        MarkerLefts lefts;
        lefts.start = startLeft;
        lefts.end = endLeft;
        // Nothing is moved in place: the step returns the new marker positions together with the
        // time to show.
        const DragStep s = dragTrimAction(TrimMarker(marker), x, 0, lefts, 10, 10000000);
        const int moved = marker == int(TrimMarker::Start) ? s.lefts.start
                          : marker == int(TrimMarker::End) ? s.lefts.end
                                                           : s.lefts.thumb;
        QCOMPARE(moved, left);
        QCOMPARE(s.lefts.thumb, thumb);
        QCOMPARE(s.timeUs, timeUs);
    }

    // Both functions take start, end and duration in that order, in microseconds, and return the
    // corrected value of the one that was typed.
    void typedTimes() {
        const int64_t s = 1000000;
        // End typed before the start: one second after it.
        QCOMPARE(typedEnd(10 * s, 5 * s, 20 * s), 11 * s);
        // Start typed after the end: one second before it.
        QCOMPARE(typedStart(10 * s, 5 * s, 20 * s), 4 * s);
        // ... but never before 0 or past the duration.
        QCOMPARE(typedStart(s / 2, s / 4, 20 * s), int64_t(0));
        // One second after the start would be 21 s, so the duration caps it at 20 s.
        QCOMPARE(typedEnd(20 * s, 3 * s, 20 * s), 20 * s);
        QCOMPARE(typedEnd(0, 7 * s, 0), 7 * s); // unknown duration: no upper bound
    }

    void markersUseWholeSeconds() {
        // The fraction is dropped before scaling, so 2.9 s and 2 s share one pixel position.
        QCOMPARE(startLeftFor(2900000, 10), startLeftFor(2000000, 10));
        QCOMPARE(startLeftFor(2000000, 10), 91); // round(2 / 10 * 459 + 3) - 4
        QCOMPARE(endLeftFor(10000000, 10), kEndHomeLeft);
    }

    void clipList() {
        ClipList clips;
        const QString a = "00:00:01.000", b = "00:00:02.000";
        clips.add(a, b);
        QVERIFY(!clips.mergeEnabled());
        // Clips are kept as given: an end before the start and a clip of zero length are both
        // accepted here. Each add() selects the new clip, so index 2 is selected after three.
        clips.add(b, a);
        clips.add(a, a);
        QVERIFY(clips.mergeEnabled());
        QCOMPARE(clips.selected(), 2);
        QCOMPARE(ClipList::endTextOf(clips.captions()[0]), b);
        // Deleting the last selects the new last.
        clips.remove();
        QCOMPARE(clips.selected(), 1);
        // Deleting the first: the rest are numbered 1 and 2 again.
        clips.select(0);
        // Of the three clips only the second is left, the one from b to a, which is why its start
        // text is b. With a single clip there is nothing to merge.
        clips.remove();
        QCOMPARE(clips.count(), 1);
        QCOMPARE(clips.selected(), 0);
        QCOMPARE(clips.title(0), QString("Clip 1"));
        QCOMPARE(ClipList::startTextOf(clips.captions()[0]), b);
        QVERIFY(!clips.mergeEnabled());
    }

    void handleSizes_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("size");
        QTest::newRow("1280") << 1280 << 10;
        QTest::newRow("800") << 800 << 8;
        QTest::newRow("720") << 720 << 6;
        QTest::newRow("600") << 600 << 4;
    }
    void handleSizes() {
        QFETCH(int, width);
        QFETCH(int, size);
        QCOMPARE(handleSize(width), size);
    }

    // The crop view's three zones on a luma-16 frame, and clamping at 255 on a bright one.
    void cropZones() {
        GuardedPlane p(320, 240, 16);
        // The kept area covers columns 40 to 239 and rows 30 to 179, both ends included; the
        // points probed below are chosen from these bounds.
        const QRect keep(40, 30, 200, 150);
        lightenCropZones(p.plane(), keep);
        // Outside, the luma rises by 76, from 16 to 92. The border rises by 152 to 168 and the
        // handles by 178 to 194.
        QCOMPARE(p.at(5, 5), uint8_t(92));         // outside
        QCOMPARE(p.at(300, 100), uint8_t(92));     // right of the kept area
        QCOMPARE(p.at(100, 200), uint8_t(92));     // below it
        QCOMPARE(p.at(41, 100), uint8_t(168));     // the left border
        QCOMPARE(p.at(100, 179), uint8_t(168));    // the bottom border
        QCOMPARE(p.at(44, 34), uint8_t(194));      // the top-left handle
        QCOMPARE(p.at(237 - 3, 34), uint8_t(194)); // the top-right handle
        QCOMPARE(p.at(120, 100), uint8_t(16));     // inside, untouched
        QVERIFY(p.guardsIntact());
        GuardedPlane bright(320, 240, 230);
        lightenCropZones(bright.plane(), keep);
        // 230 + 76 is 306, which would wrap round to 50 in a byte if it were not held at 255.
        QCOMPARE(bright.at(5, 5), uint8_t(255));
        QCOMPARE(bright.at(120, 100), uint8_t(230));
    }

    // Crop values far beyond the frame never write outside the plane.
    void cropBeyondTheFrame() {
        GuardedPlane p(320, 240, 16);
        // The margins on opposite sides add up to far more than the frame, so no area is left and
        // the rectangle must come out empty.
        const QRect screen =
            cropRectOnScreen(2000, 2000, 2000, 2000, QSize(320, 240), QRect(0, 0, 400, 300));
        QVERIFY(screen.isEmpty());
        // The four cases: larger than the frame on all sides, wholly beyond it, running out at the
        // bottom right, and hanging over the left edge. The plane is reused, since only the guards
        // matter here.
        for (const QRect r : {QRect(-500, -500, 3000, 3000), QRect(2000, 2000, 2000, 2000),
                              QRect(300, 230, 2000, 2000), QRect(-40, 10, 100, 100)}) {
            lightenCropZones(p.plane(), r);
            QVERIFY(p.guardsIntact());
        }
    }

    // Grips are numbered clockwise from the top-left corner, 1 to 8, with 9 for the inside and 0
    // for outside. Corners win over edges, and a point just past the last row, such as y = 80 on a
    // height of 80, still takes the corner.
    void cropGrips_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("grip");
        QTest::newRow("top-left") << QPoint(2, 3) << 1;
        QTest::newRow("top") << QPoint(50, 6) << 2;
        QTest::newRow("top-right") << QPoint(98, 0) << 3;
        QTest::newRow("right") << QPoint(95, 40) << 4;
        QTest::newRow("bottom-right") << QPoint(99, 79) << 5;
        QTest::newRow("bottom") << QPoint(50, 75) << 6;
        QTest::newRow("bottom-left") << QPoint(0, 80) << 7;
        QTest::newRow("left") << QPoint(4, 40) << 8;
        QTest::newRow("inside") << QPoint(50, 40) << 9;
        QTest::newRow("outside") << QPoint(150, 40) << 0;
    }
    void cropGrips() {
        QFETCH(QPoint, point);
        QFETCH(int, grip);
        QCOMPARE(cropGrip(point, QSize(100, 80)), grip);
    }

    void frameGeometry() {
        // The task's probed size wins; an unprobed one (0) takes the player's; none: nothing.
        QCOMPARE(frameSizeFor(1280, 720, QSize(640, 360)), QSize(1280, 720));
        QCOMPARE(frameSizeFor(0, 0, QSize(720, 576)), QSize(720, 576));
        QVERIFY(frameSizeFor(0, 0, QSize()).isEmpty());
        // 100 * 1280 / 533 is about 240.2, so 240. A display extent of 0, before anything is
        // shown, gives 0 instead of a division by zero.
        QCOMPARE(screenToFrame(100, 1280, 533), 240);
        QCOMPARE(screenToFrame(100, 1280, 0), 0);
        // The vertical margins come first, then the horizontal ones. The scale is 400 / 320 =
        // 1.25, so 24 becomes 30 and 32 becomes 40. That puts the left at 10 + 40 = 50, the width
        // at 400 - 80 = 320 and the height at 300 - 60 = 240.
        QCOMPARE(cropRectOnScreen(24, 24, 32, 32, QSize(320, 240), QRect(10, 0, 400, 300)),
                 QRect(50, 30, 320, 240));
    }

    void mirrorAndNegateBytes() {
        QImage f(4, 1, QImage::Format_ARGB32_Premultiplied);
        for (int x = 0; x < 4; ++x)
            f.setPixel(x, 0, qRgba(x * 10, 100, 200, 255));
        QImage m = f;
        mirrorAndNegate(m, true, false);
        QCOMPARE(m.pixel(0, 0), f.pixel(3, 0));
        // The copy shares its pixels with f until it is written to. The comparison below relies on
        // the change detaching it, as f must keep the old bytes.
        QImage n = f;
        mirrorAndNegate(n, false, true);
        const uchar* before = f.constBits();
        const uchar* after = n.constBits();
        for (int i = 0; i < 16; ++i) // all four bytes, the fourth included
            QCOMPARE(int(after[i]), 255 - before[i]);
    }

    // The hooks read the published snapshot: the channel choice, the mirror and the crop.
    void hooksFollowTheSnapshot() {
        PreviewHookState state;
        PreviewSnapshot s;
        s.channel = queue::kKeepRightChannel;
        s.mirror = true;
        state.publish(s);
        // Taken once and used across both publish() calls: the hooks look up the current snapshot
        // on each call and must not keep the one they were made with.
        const media::PlayerHooks h = state.hooks(nullptr);
        int16_t samples[] = {1000, 2000, -1000, -2000};
        // Two frames of two interleaved channels. Keeping the right channel zeroes the left sample
        // of each pair and leaves the right one in its place.
        h.video.audio(samples, 2, 2, 44100, 0);
        QCOMPARE(samples[0], int16_t(0));
        QCOMPARE(samples[1], int16_t(2000));
        QCOMPARE(samples[2], int16_t(0));
        QCOMPARE(samples[3], int16_t(-2000));
        // The mirror needs the converted picture, so the frame is asked for. With only the crop
        // set, further down, it is not, because the crop view is drawn into the luma plane
        // instead.
        QVERIFY(h.video.inputFrameWanted(0));
        s = {};
        s.crop = true;
        s.mouseCropping = true;
        s.displayRect = QRect(0, 0, 320, 240);
        s.cropScreen = QRect(40, 30, 200, 150);
        state.publish(s);
        QVERIFY(!h.video.inputFrameWanted(0));
        QRect measured;
        GuardedPlane p(320, 240, 16);
        // The callback receives the kept area in frame pixels. The display rectangle is as large
        // as the plane, so the scale is 1 and the rectangle comes back unchanged.
        state.hooks([&](QRect r) { measured = r; }).lumaFrame(p.plane(), 0);
        QCOMPARE(measured, QRect(40, 30, 200, 150));
        QCOMPARE(p.at(5, 5), uint8_t(92));
    }

    // Save as default on the Filter page changes only that page's block.
    void filterPageBlock() {
        queue::TaskDefaults before;
        // Created from the same defaults, so the values differ from them only in the fields set
        // below, and the final comparison shows exactly which ones were taken over.
        queue::OutFileSet values = queue::OutFileSet::create(before);
        values.chkVertFlipChecked = true;
        values.trbBrightnessPosition = 40;
        values.edtScaleText = "640:480";
        values.chkCropChecked = true; // another page's value
        values.edtAddTextText = "not this page";
        queue::TaskDefaults d = before;
        QVERIFY(takePageDefaults(OptionPage::Filter, values, d));
        queue::TaskDefaults expected = before;
        expected.chkVertFlipChecked = true;
        expected.trbBrightnessPosition = 40;
        expected.edtScaleText = "640:480";
        QCOMPARE(d, expected);
        // The Trim page has no defaults to save: the call reports false and must leave d as it
        // was.
        QVERIFY(!takePageDefaults(OptionPage::Trim, values, d));
        QCOMPARE(d, expected);
    }

    void subtitleDefaultsRoundTrip() {
        queue::OutFileSet values;
        values.SubtitleFontSize = 40;
        values.SubMarginV = 33;
        values.btnPrimaryColourValue = 0x00FF00;
        values.btnOutlineColourValue = 0x123456;
        values.SubtitleEncoding = 100;
        queue::TaskDefaults d;
        // Set to something other than the 100 in values, as is the 0 in back below, so that a copy
        // or a read that skips the encoding shows up.
        d.SubtitleEncoding = 128;
        takeSubtitleDefaults(values, d);
        ini::IniDocument doc;
        writeSubtitleDefaults(doc, d);
        queue::TaskDefaults back;
        back.SubtitleEncoding = 0;
        queue::readSubtitleDefaults(doc, back);
        QCOMPARE(back.SubtitleFontSize, 40);
        QCOMPARE(back.SubMarginV, 33);
        QCOMPARE(back.btnPrimaryColourValue, quint32(0x00FF00));
        QCOMPARE(back.btnOutlineColourValue, quint32(0x123456));
        QCOMPARE(back.SubtitleEncoding, quint8(100));
    }
};

// Creates no GUI application. That suffices for QImage, but a test added here that needs widgets
// or QPixmap would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestOptionRules)
#include "test_option_rules.moc"

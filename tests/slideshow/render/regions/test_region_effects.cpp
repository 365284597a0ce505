// The clip-region and clip-shape transitions: the region builders at their limits, reveals
// covering exactly the rectangles they are defined by, seeded and turning effects, mended
// endless loops, and every effect of both families over all progress values at tiny sizes.
//
// Pictures encode their own position: pixel (x, y) of the display is 0xff000000 | x << 12 | y
// and the image's has bit 23 set as well, so after an effect every pixel must be either the
// display's own or the image's pixel of the same place; which one gives the coverage.

#include "slideshow/render/transitions/drawing.h"
#include "slideshow/render/transitions/effects.h"
#include "slideshow/render/transitions/effects_regions_builders.h"

#include <QTest>

#include <functional>
#include <vector>

using namespace transitions;
using draw::RegionRect;

namespace {

// Checks each transition by running it on two pictures made by picture() and reducing the result
// to a Coverage, a map of which pixels now come from the image. Tests compare that map with
// rectangles worked out separately, with the map of another progress value, or with single points.
// Builder tests skip the effects and look at the regions themselves. Randomness enters through an
// EffectContext, so the state of its generator before a call decides whether a run can be
// repeated. Bit 23 stays free for the marker only while x is below 2048.
constexpr uint32_t kImageBit = 1u << 23;

// x sits in bits 12 and up, y in the low 12 bits, so places stay distinct while y is below 4096.
// Pixel (5, 3) is 0xff005003 on the display and 0xff805003 in the image.
uint32_t code(int x, int y) {
    return 0xff000000u | uint32_t(x) << 12 | uint32_t(y);
}

draw::Bitmap picture(int w, int h, bool incoming) {
    draw::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, code(x, y) | (incoming ? kImageBit : 0));
    return b;
}

// Which pixels show the incoming picture; fails when a pixel is neither picture's own.
struct Coverage {
    int w = 0, h = 0;
    // Row by row, one char per pixel, 1 where the image shows. count() looks for exactly 1, so
    // other non-zero values must not be stored.
    std::vector<char> bits;
    // No bounds check: x and y must lie inside the w by h frame.
    bool at(int x, int y) const { return bits[size_t(y * w + x)]; }
    int64_t count() const { return std::count(bits.begin(), bits.end(), 1); }
    // Compares the size as well as the bits, so coverages of different frames are never equal.
    bool operator==(const Coverage&) const = default;
    // True when each pixel set in o is set here too. Both must have the same size, since o is
    // indexed up to this coverage's length; a default-constructed Coverage has no bits and cannot
    // be passed against a filled one.
    bool contains(const Coverage& o) const {
        for (size_t i = 0; i < bits.size(); ++i)
            if (o.bits[i] && !bits[i])
                return false;
        return true;
    }
};

// Returns false at the first pixel that belongs to neither picture, leaving out filled only up to
// that point. A pixel copied from the wrong place counts as foreign too: the image's (6, 3) found
// at (5, 3) matches neither expected value.
bool coverageOf(const draw::Bitmap& display, Coverage& out) {
    out.w = display.width();
    out.h = display.height();
    out.bits.assign(size_t(out.w * out.h), 0);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            const uint32_t p = display.pixel(x, y);
            if (p == (code(x, y) | kImageBit))
                out.bits[size_t(y * out.w + x)] = 1;
            else if (p != code(x, y))
                return false;
        }
    return true;
}

// Right and bottom edges are exclusive. Rectangles are clipped to the frame here, so callers may
// let strips run past its edges; overlaps set the same bit once, and an empty or reversed
// rectangle adds nothing.
Coverage coverageOfRects(int w, int h, const std::vector<RegionRect>& rects) {
    Coverage c{w, h, std::vector<char>(size_t(w * h), 0)};
    for (const RegionRect& r : rects)
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, h); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, w); ++x)
                c.bits[size_t(y * w + x)] = 1;
    return c;
}

// An absent region gives a coverage with nothing set, so it compares equal to an empty list of
// rectangles.
Coverage coverageOfRegion(int w, int h, const std::optional<draw::Region>& region) {
    Coverage c{w, h, std::vector<char>(size_t(w * h), 0)};
    if (region)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                c.bits[size_t(y * w + x)] = region->contains(x, y);
    return c;
}

// When clean is false the coverage was abandoned part way, so check clean before drawing
// conclusions from coverage.
struct Run {
    Coverage coverage;
    bool clean = false;
};

// Runs one effect on fresh pictures with the extents the frame source would give it.
Run runEffect(EffectProc proc, int w, int h, int progress, EffectContext& ctx) {
    draw::Bitmap display = picture(w, h, false);
    const draw::Bitmap image = picture(w, h, true);
    // Extents follow from the progress here; runEffectAt is the way to pass pairs that do not.
    const Extent e = scaledExtent(w, h, progress);
    proc(display, image, w, h, e.x, e.y, progress, ctx);
    Run run;
    run.clean = coverageOf(display, run.coverage);
    return run;
}

// Builds a new generator with the same seed on each call, so two calls with equal arguments start
// from equal state. Tests that need the state to carry over from one run to the next must use the
// overload taking a context.
Run runEffect(EffectProc proc, int w, int h, int progress, int pictureIndex = 0) {
    draw::Random random(12345);
    EffectContext ctx{&random, pictureIndex};
    return runEffect(proc, w, h, progress, ctx);
}

// Runs one effect with explicit extents.
Run runEffectAt(EffectProc proc, int w, int h, int x, int y, int progress) {
    // The extents are taken as given, which allows combinations such as a zero x at progress 50 or
    // the full frame size at progress 99.
    draw::Random random(1);
    EffectContext ctx{&random, 0};
    draw::Bitmap display = picture(w, h, false);
    const draw::Bitmap image = picture(w, h, true);
    proc(display, image, w, h, x, y, progress, ctx);
    Run run;
    run.clean = coverageOf(display, run.coverage);
    return run;
}

struct Entry {
    int number;
    EffectProc proc;
};

// The numbers have gaps: 118 is followed by 124 and 128 by 137. Tests that walk the whole family
// use this table, so a new effect is covered by them once it is added here.
const Entry kEntries[] = {
    {58, effect058},  {59, effect059},  {60, effect060},  {61, effect061},  {62, effect062},
    {63, effect063},  {64, effect064},  {65, effect065},  {66, effect066},  {67, effect067},
    {68, effect068},  {69, effect069},  {70, effect070},  {71, effect071},  {72, effect072},
    {73, effect073},  {74, effect074},  {75, effect075},  {76, effect076},  {77, effect077},
    {78, effect078},  {79, effect079},  {80, effect080},  {81, effect081},  {82, effect082},
    {83, effect083},  {84, effect084},  {85, effect085},  {86, effect086},  {87, effect087},
    {88, effect088},  {89, effect089},  {90, effect090},  {91, effect091},  {92, effect092},
    {93, effect093},  {94, effect094},  {95, effect095},  {96, effect096},  {97, effect097},
    {98, effect098},  {99, effect099},  {100, effect100}, {101, effect101}, {102, effect102},
    {103, effect103}, {104, effect104}, {105, effect105}, {106, effect106}, {107, effect107},
    {108, effect108}, {109, effect109}, {110, effect110}, {111, effect111}, {112, effect112},
    {113, effect113}, {114, effect114}, {115, effect115}, {116, effect116}, {117, effect117},
    {118, effect118}, {124, effect124}, {125, effect125}, {126, effect126}, {127, effect127},
    {128, effect128}, {137, effect137}, {138, effect138}, {139, effect139}, {140, effect140},
    {141, effect141}, {142, effect142}, {143, effect143}, {144, effect144}, {145, effect145},
    {146, effect146}, {147, effect147}, {148, effect148}, {149, effect149}, {150, effect150},
    {151, effect151}, {152, effect152}, {153, effect153}, {154, effect154}, {155, effect155},
    {156, effect156}, {157, effect157}, {158, effect158}, {159, effect159}, {160, effect160},
    {161, effect161}, {162, effect162}, {163, effect163}, {164, effect164}, {165, effect165},
    {166, effect166}, {167, effect167},
};

// Gives null for a number that is not in the table, and runEffect calls the result unchecked, so
// data rows may name listed numbers only.
EffectProc procOf(int number) {
    for (const Entry& e : kEntries)
        if (e.number == number)
            return e.proc;
    return nullptr;
}

// The rectangles some members are defined by, for a frame and progress (written from their
// definitions, independently of the effect code).
std::vector<RegionRect> expectedRects(int number, int w, int h, int progress) {
    // For the members that step by x or y, the frame and progress must give a non-zero extent, or
    // the loops below would not end. Zero extents are tested separately, without this function.
    const Extent e = scaledExtent(w, h, progress);
    const int x = e.x, y = e.y;
    std::vector<RegionRect> r;
    switch (number) {
    case 60: {
        // First phase (2x <= w): rows 0, 2a, 4a, ... grow from the right. Second phase: those
        // are full and rows a, 3a, ... grow from the right.
        const int a = std::min(w, h) / 50 + 1;
        // The phases meet without a jump: at 2x = w the first set of bars has reached the left
        // edge, and the second set, starting at 2w - 2x = w, still has no width.
        if (2 * x <= w) {
            for (int b = 0; b < h + a; b += 2 * a)
                r.push_back({w - 2 * x, b, w, b + a});
        } else {
            // Runs to h + a, not h, because each step also adds the full bar above b. With h = 61
            // and a = 2 the last step is b = 62, which supplies row 60; stopping at h would lose
            // it.
            for (int b = a; b < h + a; b += 2 * a) {
                r.push_back({2 * w - 2 * x, b, w, b + a});
                r.push_back({0, b - a, w, b});
            }
        }
        break;
    }
    case 137: {
        // Strips of pitch 2n open from their middle to both sides. At full progress half would
        // equal n and neighbours would touch.
        const int n = w / 40 + 1, half = mulDiv(n, progress, 100);
        for (int s = 0; s < w; s += 2 * n)
            r.push_back({s + n - half, 0, s + n + half, h});
        break;
    }
    case 139:
        // Here x is the pitch and progress the filled share of each strip. Both change from frame
        // to frame, so the strips move and a later frame need not contain an earlier one.
        for (int left = 0; left < w; left += x)
            r.push_back({left, 0, left + mulDiv(x, progress, 100), h});
        break;
    case 140:
        // Strips are counted from the right edge, so a pitch that does not divide w leaves the cut
        // strip at the left.
        for (int right = w; right > 0; right -= x)
            r.push_back({right - mulDiv(x, progress, 100), 0, right, h});
        break;
    case 142:
        for (int bottom = h; bottom > 0; bottom -= y)
            r.push_back({0, bottom - mulDiv(y, progress, 100), w, bottom});
        break;
    case 143: {
        // Squares grow from the centres of cells 2a wide. On an 83 x 61 frame a is 61 / 10 + 1 =
        // 7, so the centres lie at 7, 21, 35 and so on in both directions.
        const int a = std::min(w, h) / 10 + 1, half = mulDiv(a, progress, 100);
        for (int s = 0; s < w; s += 2 * a)
            for (int t = 0; t < h; t += 2 * a)
                r.push_back({s + a - half, t + a - half, s + a + half, t + a + half});
        break;
    }
    case 147: {
        const int n = h / 20, a = mulDiv(n, progress, 100);
        for (int b = -n; b < h; b += 3 * n)
            r.push_back({0, b - a, w, b + a});
        for (int right = w; right > 0; right -= x)
            r.push_back({right - mulDiv(x, progress, 100), 0, right, h});
        break;
    }
    case 148: {
        // With w = 83 and progress 50, n is 4 and a is 2, so the first visible strips are columns
        // 6 to 9 and 18 to 21. The one about -4 lies outside the frame. The second set grows down
        // from lines y apart.
        const int n = w / 20, a = mulDiv(n, progress, 100);
        for (int b = -n; b < w; b += 3 * n)
            r.push_back({b - a, 0, b + a, h});
        for (int top = 0; top < h; top += y)
            r.push_back({0, top, w, top + mulDiv(y, progress, 100)});
        break;
    }
    default:
        break;
    }
    return r;
}

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data, so the two must be renamed together.
class TestRegionEffects : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- builders ----

    void barsCoverEverythingAtTheEndOfTheSecondPhase_data() {
        QTest::addColumn<int>("hMode");
        QTest::addColumn<int>("vMode");
        // Mode 3 is left out because it fills the frame in a single phase; it has its own test
        // below.
        for (int m : {1, 2, 4, 5}) {
            QTest::addRow("rows %d", m) << m << 0;
            QTest::addRow("columns %d", m) << 0 << m;
        }
    }
    void barsCoverEverythingAtTheEndOfTheSecondPhase() {
        QFETCH(int, hMode);
        QFETCH(int, vMode);
        const int w = 120, h = 70;
        // One axis is tested at a time: a mode of 0 goes with an extent of 0. Twice the frame size
        // is the end of the second phase.
        const auto r = createBarRgn(hMode ? 2 * w : 0, vMode ? 2 * h : 0, w, h, hMode, vMode);
        QVERIFY(r.has_value());
        QCOMPARE(r->area(), int64_t(w * h));
    }

    void barsAtTheFrameSizeCompleteOnlyTheFirstPhase_data() {
        QTest::addColumn<int>("mode");
        for (int m : {1, 2, 4, 5})
            QTest::addRow("mode %d", m) << m;
    }
    void barsAtTheFrameSizeCompleteOnlyTheFirstPhase() {
        QFETCH(int, mode);
        // a is 70 / 50 + 1 = 2, so the expected rows are 0, 1, 4, 5 and so on up to 68, 69: 36 of
        // the 70. The result is the same for the four modes, as the side a bar grew from no longer
        // shows once it is full.
        const int w = 120, h = 70, a = std::min(w, h) / 50 + 1;
        std::vector<RegionRect> rows;
        for (int b = 0; b < h; b += 2 * a)
            rows.push_back({0, b, w, b + a});
        QCOMPARE(coverageOfRegion(w, h, createBarRgn(w, 0, w, h, mode, 0)),
                 coverageOfRects(w, h, rows));
        std::vector<RegionRect> columns;
        for (int c = 0; c < w; c += 2 * a)
            columns.push_back({c, 0, c + a, h});
        QCOMPARE(coverageOfRegion(w, h, createBarRgn(0, h, w, h, 0, mode)),
                 coverageOfRects(w, h, columns));
    }

    // The extent needed here is the frame size, half of what the other modes take. The bound for
    // the half-way frame is 120 * 70 / 2 + 120 = 4320 pixels.
    void barsFromBothSidesAreCompleteInOnePhase() {
        const int w = 120, h = 70;
        QCOMPARE(createBarRgn(w, 0, w, h, 3, 0)->area(), int64_t(w * h));
        QCOMPARE(createBarRgn(0, h, w, h, 0, 3)->area(), int64_t(w * h));
        // Half way, half of every row pair is shown: never more than the half of the frame
        // plus the bars' rounding.
        QVERIFY(createBarRgn(w / 2, 0, w, h, 3, 0)->area() <= int64_t(w * h / 2 + w));
    }

    void shredsJitterWithinATenthAndDrawFromTheCallersGenerator() {
        // f is 20, so a row's right edge may fall from 70 up to and including 109.
        const int w = 200, h = 100, xp = 90, f = w / 10;
        draw::Random random(777);
        const auto a = createShredRgn(xp, 0, w, h, 2, 0, random);
        // Read before the generator is used again below, so that it shows the effect of this one
        // call.
        const uint32_t after = random.seed();
        QVERIFY(after != 777u); // advanced, not reseeded
        bool ragged = false;
        for (int y = 0; y < h; ++y) {
            const auto spans = a->rowSpans(y);
            // Must come before spans[0] is read: a failed QCOMPARE leaves the test, so an empty
            // row is never indexed.
            QCOMPARE(spans.size(), size_t(1));
            QCOMPARE(spans[0].left, 0);
            QVERIFY(spans[0].right >= xp - f && spans[0].right < xp + f);
            ragged = ragged || spans[0].right != a->rowSpans(0)[0].right;
        }
        QVERIFY(ragged);
        // The next frame's edge differs; the same generator state repeats it.
        QVERIFY(!(*createShredRgn(xp, 0, w, h, 2, 0, random) == *a));
        // A second generator is needed because the first has moved on; starting from 777 again
        // must give the same region row for row.
        draw::Random again(777);
        QCOMPARE(*createShredRgn(xp, 0, w, h, 2, 0, again), *a);
    }

    // If edges still jittered at the end of the extent, some rows would stop short and the area
    // would fall below 200 * 100. The generator runs on through the three calls, so the result
    // must not depend on its state.
    void shredsAtTheFrameSizeHaveNoJitter() {
        const int w = 200, h = 100;
        draw::Random random(5);
        QCOMPARE(createShredRgn(w, 0, w, h, 2, 0, random)->area(), int64_t(w * h));
        QCOMPARE(createShredRgn(w, 0, w, h, 1, 0, random)->area(), int64_t(w * h));
        QCOMPARE(createShredRgn(0, h, w, h, 0, 2, random)->area(), int64_t(w * h));
    }

    void specklesHugTheSolidEdge() {
        // From the left: the solid part 0..xp-1 and the speckle right next to it (k = 1, always
        // drawn) are shown on every row; nothing lies beyond n speckles.
        const int w = 400, h = 60, xp = 150;
        // c is 40, d is 2 and n is 20: columns 0 to 151 must be set on each row, and columns from
        // 190 on must be clear.
        const int c = w / 10, d = std::max(c / 20, 2), n = c / d;
        draw::Random random(99);
        const auto r = createSpeckleRgn(xp, 0, w, h, 2, 0, random);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < xp + d; ++x)
                QVERIFY(r->contains(x, y));
            for (int x = xp + n * d; x < w; ++x)
                QVERIFY(!r->contains(x, y));
        }
        QVERIFY(r->area() > int64_t((xp + d) * h)); // some loose speckles beyond the first
    }

    // ---- reveals ----

    void revealCoversExactlyItsRectangles_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("progress");
        // 83 and 61 are prime, so repeating strips rarely end flush with the frame and the
        // clipping at the far edge is tested as well.
        for (int number : {60, 137, 139, 140, 142, 143, 147, 148})
            for (int p : {1, 23, 50, 77, 99})
                QTest::addRow("%d at %d", number, p) << number << 83 << 61 << p;
        QTest::newRow("60 at 49, tall") << 60 << 50 << 90 << 49;
        QTest::newRow("139 tall") << 139 << 40 << 90 << 60;
        QTest::newRow("142 tall") << 142 << 40 << 90 << 60;
    }
    void revealCoversExactlyItsRectangles() {
        QFETCH(int, number);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, progress);
        const Run run = runEffect(procOf(number), w, h, progress);
        QVERIFY(run.clean);
        // Equality works both ways: a missing pixel fails as much as an extra one.
        QCOMPARE(run.coverage, coverageOfRects(w, h, expectedRects(number, w, h, progress)));
    }

    void effectsOnlyCopyTheIncomingPicture_data() {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < std::size(kEntries); ++i)
            QTest::addRow("%d", kEntries[i].number) << int(i);
    }
    void effectsOnlyCopyTheIncomingPicture() {
        QFETCH(int, index);
        const Entry& e = kEntries[index];
        // Summed over the five progress values, since an effect may rightly show nothing at one of
        // them, as 144 and 145 do at progress 1.
        int64_t shown = 0;
        for (int p : {1, 25, 50, 75, 99}) {
            const Run run = runEffect(e.proc, 96, 64, p);
            QVERIFY2(run.clean, qPrintable(QStringLiteral("progress %1").arg(p)));
            shown += run.coverage.count();
        }
        QVERIFY(shown > 0); // every effect shows something of the incoming picture
    }

    void deterministicRevealsGrowWithProgress_data() {
        QTest::addColumn<int>("number");
        for (int n : {58,  59,  60,  64,  69,  75,  80,  83,  84,  86,  93,  98,  110,
                      113, 116, 118, 137, 143, 144, 145, 153, 154, 160, 164, 165, 167})
            QTest::addRow("%d", n) << n;
    }
    void deterministicRevealsGrowWithProgress() {
        QFETCH(int, number);
        Coverage previous;
        // The steps are 1, 8, 15 and so on, ending exactly at 99.
        for (int p = 1; p <= 99; p += 7) {
            const Run run = runEffect(procOf(number), 90, 70, p);
            QVERIFY(run.clean);
            // On the first pass previous is still empty and has no bits to index.
            if (p > 1)
                QVERIFY2(run.coverage.contains(previous),
                         qPrintable(QStringLiteral("progress %1").arg(p)));
            // Both runs start from the same seed, so a difference would mean that something
            // outside the arguments affects the picture.
            QCOMPARE(runEffect(procOf(number), 90, 70, p).coverage, run.coverage);
            previous = run.coverage;
        }
    }

    void closingShapesShrinkTheOutgoingPicture_data() {
        QTest::addColumn<int>("number");
        for (int n : {85, 161, 166})
            QTest::addRow("%d", n) << n;
    }
    void closingShapesShrinkTheOutgoingPicture() {
        QFETCH(int, number);
        const Run early = runEffect(procOf(number), 90, 70, 10);
        const Run late = runEffect(procOf(number), 90, 70, 90);
        QVERIFY(early.clean && late.clean);
        QVERIFY(late.coverage.contains(early.coverage));
        QVERIFY(late.coverage.count() > early.coverage.count());
        // The outgoing picture has to withdraw from the corners; two opposite ones are checked.
        QVERIFY(late.coverage.at(0, 0) && late.coverage.at(89, 69));
    }

    // ---- seeded and turning members ----

    void randomSquaresRepeatForAPictureAndOnlyGrow() {
        draw::Random caller(4242);
        EffectContext ctx{&caller, 7};
        Coverage previous;
        for (int p = 1; p <= 99; ++p) {
            // Gives the generator a different state for each frame. The squares may depend on the
            // picture index alone, or a square already shown could vanish in the next frame.
            caller.setSeed(uint32_t(p) * 7919u); // the caller's state does not matter
            const Run run = runEffect(effect128, 100, 60, p, ctx);
            QVERIFY(run.clean);
            QCOMPARE(caller.seed(), uint32_t(p) * 7919u); // and it is not touched
            if (p > 1)
                QVERIFY(run.coverage.contains(previous));
            previous = run.coverage;
        }
        // At progress 99 more than 5400 of the 6000 pixels must show the image.
        QVERIFY(previous.count() > 100 * 60 * 9 / 10);
        QCOMPARE(runEffect(effect128, 100, 60, 50, 7).coverage,
                 runEffect(effect128, 100, 60, 50, 7).coverage);
        // A neighbouring index must give another pattern, which shows that the index really
        // selects it.
        QVERIFY(!(runEffect(effect128, 100, 60, 50, 8).coverage ==
                  runEffect(effect128, 100, 60, 50, 7).coverage));
    }

    void shredsAndSpecklesChangeFromFrameToFrame_data() {
        QTest::addColumn<int>("number");
        for (int n : {65, 76, 100, 109, 124, 127})
            QTest::addRow("%d", n) << n;
    }
    void shredsAndSpecklesChangeFromFrameToFrame() {
        QFETCH(int, number);
        draw::Random caller(31337);
        // One context serves both runs, so the second continues where the first left the
        // generator. The overload with its own fixed seed would make the two frames identical.
        EffectContext ctx{&caller, 0};
        const Run first = runEffect(procOf(number), 120, 80, 40, ctx);
        QVERIFY(caller.seed() != 31337u);
        const Run second = runEffect(procOf(number), 120, 80, 40, ctx);
        QVERIFY(first.clean && second.clean);
        QVERIFY(!(first.coverage == second.coverage));
        // Rewinding the generator must bring the first frame back, so the changes come from its
        // state and nothing else.
        caller.setSeed(31337u);
        QCOMPARE(runEffect(procOf(number), 120, 80, 40, ctx).coverage, first.coverage);
    }

    void turningRectangleDirectionFollowsPictureParity_data() {
        // At progress 10 on 200 x 100 the rectangle (+-10, +-5 about the centre (100, 50)) has
        // turned 36 degrees. On a y-down display a clockwise turn lowers its right end.
        QTest::addColumn<int>("number");
        // Turning (7, 3) back by 36 degrees puts it about 1.7 from the long axis after a clockwise
        // turn, within the half height of 5, but about 6.5 after an anticlockwise one. Changing
        // the frame size or progress means working out these points again.
        QTest::addColumn<QPoint>("clockwiseOnly");
        QTest::addColumn<QPoint>("anticlockwiseOnly");
        // About its own centre: (7, 3) from the centre is inside after a clockwise turn only,
        // (7, -4) after an anticlockwise one.
        QTest::newRow("150") << 150 << QPoint(107, 53) << QPoint(107, 46);
        // About (x, y) = (20, 10): the centre swings down to (61, 89) clockwise, up past the
        // top edge anticlockwise, leaving only a corner near (104, 2) in the frame.
        QTest::newRow("152") << 152 << QPoint(61, 89) << QPoint(104, 2);
    }
    void turningRectangleDirectionFollowsPictureParity() {
        QFETCH(int, number);
        QFETCH(QPoint, clockwiseOnly);
        QFETCH(QPoint, anticlockwiseOnly);
        // Index 2 stands for even pictures, which turn clockwise, and 3 for odd ones. Each run is
        // checked for its own point and against the other's, so a rectangle covering both would
        // fail.
        const Run even = runEffect(procOf(number), 200, 100, 10, 2);
        const Run odd = runEffect(procOf(number), 200, 100, 10, 3);
        QVERIFY(even.clean && odd.clean);
        QVERIFY(even.coverage.at(clockwiseOnly.x(), clockwiseOnly.y()));
        QVERIFY(!even.coverage.at(anticlockwiseOnly.x(), anticlockwiseOnly.y()));
        QVERIFY(odd.coverage.at(anticlockwiseOnly.x(), anticlockwiseOnly.y()));
        QVERIFY(!odd.coverage.at(clockwiseOnly.x(), clockwiseOnly.y()));
    }

    // ---- limits ----

    void sweepsShowNothingAtTheFirstStep() {
        QCOMPARE(runEffect(effect144, 90, 70, 1).coverage.count(), int64_t(0));
        QCOMPARE(runEffect(effect145, 90, 70, 1).coverage.count(), int64_t(0));
        // One step short of the full turn at the end.
        const int64_t late = runEffect(effect144, 90, 70, 99).coverage.count();
        // Of 6300 pixels, between 5986 and 6299 must be shown: nearly all, but not the whole
        // frame.
        QVERIFY(late > 90 * 70 * 95 / 100 && late < 90 * 70);
    }

    void diamondAtFullExtentReachesTheCorners() {
        // The extents equal the frame size although progress is 99. A diamond that reached only
        // the middles of the sides would miss these corners.
        const Run run = runEffectAt(effect165, 80, 60, 80, 60, 99);
        QVERIFY(run.clean);
        QVERIFY(run.coverage.at(0, 0) && run.coverage.at(79, 0));
        QVERIFY(run.coverage.at(0, 59) && run.coverage.at(79, 59));
    }

    void diagonalCrossOutAtZeroExtentShowsNothing() {
        const Run run = runEffectAt(effect161, 80, 60, 0, 0, 1);
        QVERIFY(run.clean);
        QCOMPARE(run.coverage.count(), int64_t(0));
    }

    void zeroPitchMembersDrawNothing_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        // The extent that serves as pitch is zero while the other stays at 5, so the blank result
        // must come from the pitch.
        for (int n : {139, 140, 146, 147})
            QTest::addRow("%d at x 0", n) << n << 40 << 40 << 0 << 5;
        for (int n : {141, 142, 148, 149})
            QTest::addRow("%d at y 0", n) << n << 40 << 40 << 5 << 0;
        // 19 / 20 is 0 in whole numbers, so the spacing of the opening rows vanishes although x is
        // a usable 10. The other set of strips must then stay away too.
        QTest::newRow("147 under 20 rows") << 147 << 40 << 19 << 10 << 5;
        QTest::newRow("149 under 20 columns") << 149 << 19 << 40 << 5 << 10;
    }
    void zeroPitchMembersDrawNothing() {
        QFETCH(int, number);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, x);
        QFETCH(int, y);
        // Returning at all is part of the test, since a loop advancing by a zero pitch would never
        // end.
        const Run run = runEffectAt(procOf(number), w, h, x, y, 50);
        QVERIFY(run.clean);
        QCOMPARE(run.coverage.count(), int64_t(0));
    }

    void tinyFramesRunCleanAtEveryProgress_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("1x1") << 1 << 1;
        QTest::newRow("2x3") << 2 << 3;
        QTest::newRow("7x5") << 7 << 5;
        QTest::newRow("3x40") << 3 << 40;
    }
    void tinyFramesRunCleanAtEveryProgress() {
        QFETCH(int, w);
        QFETCH(int, h);
        // Progress is also passed as the picture index, so odd and even pictures alternate. Only
        // clean is checked: at these sizes many spacings round down to zero and a blank frame is
        // acceptable.
        for (const Entry& e : kEntries)
            for (int p = 1; p <= 99; ++p)
                QVERIFY2(runEffect(e.proc, w, h, p, p).clean,
                         qPrintable(QStringLiteral("effect %1 progress %2").arg(e.number).arg(p)));
    }
};

// Starts the tests with a core application and no GUI. The .moc include after it is needed because
// the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestRegionEffects)
#include "test_region_effects.moc"

// The rectangle family: which picture and which source pixel every output pixel shows for
// the wipes, slides, pushes and slide-outs; the roll width of the unroll effects; the zooms at
// their two ends; the squeezes and smears.

#include "effect_fixture.h"

#include <QTest>

using effecttest::isIncoming;
using effecttest::runEntry;
using effecttest::runEntryAt;
using testsupport::coordPixel;
using testsupport::coordTag;
using testsupport::coordX;
using testsupport::coordY;

namespace {

// Where an output pixel comes from: picture (0 outgoing, 1 incoming) and source pixel.
struct Source {
    // The tag goes straight into coordPixel() together with x and y, so a pixel from the right
    // place in the wrong picture still counts as a mismatch.
    int tag;
    int x;
    int y;
};

// The frame's size w, h and the extents x, y the effect was run with; the expectations are
// computed from these four numbers alone. The halves round down, so x = 7 gives hx() = 3, and an
// effect that works from two sides then covers 6 columns, not 7.
struct Geometry {
    int w, h, x, y;
    int hx() const { return x / 2; }
    int hy() const { return y / 2; }
    int hw() const { return w / 2; }
    int hh() const { return h / 2; }
};

// The right and bottom edges are exclusive: l = 14 and w = 6 holds columns 14 to 19. A width or
// height of zero holds no pixel, so a wipe whose extent is still 0 is expected to leave the
// outgoing picture whole.
bool in(int px, int py, int l, int t, int w, int h) {
    return px >= l && px < l + w && py >= t && py < t + h;
}

using Expect = Source (*)(const Geometry& g, int px, int py);

// The incoming pixel where `covered`, the outgoing one elsewhere: the wipes.
#define REVEAL(cond)                                                                               \
    [](const Geometry& g, int px, int py) -> Source {                                              \
        (void)g;                                                                                   \
        return (cond) ? Source{1, px, py} : Source{0, px, py};                                     \
    }

// The expectation is a plain function pointer, so the lambdas in the table must not capture
// anything; whatever they need has to come in through Geometry.
struct Case {
    int entry;
    Expect expect;
};

// Entry number against expected picture. Centred rectangles start at the rounded-down half of the
// free space: with w = 13 and x = 4 the left edge is (13 - 4) / 2 = 4, which leaves 4 outgoing
// columns on the left and 5 on the right. An effect that rounds the other way fails at the odd
// size.
const Case kCases[] = {
    {5, REVEAL(in(px, py, 0, 0, g.x, g.h))},
    {6, REVEAL(in(px, py, g.w - g.x, 0, g.x, g.h))},
    {11, REVEAL(in(px, py, (g.w - g.x) / 2, 0, g.x, g.h))},
    {12, REVEAL(in(px, py, 0, 0, g.hx(), g.h) || in(px, py, g.w - g.hx(), 0, g.hx(), g.h))},
    {22, REVEAL(in(px, py, 0, 0, g.w, g.y))},
    {23, REVEAL(in(px, py, 0, g.h - g.y, g.w, g.y))},
    {28, REVEAL(in(px, py, 0, (g.h - g.y) / 2, g.w, g.y))},
    {29, REVEAL(in(px, py, 0, 0, g.w, g.hy()) || in(px, py, 0, g.h - g.hy(), g.w, g.hy()))},
    {43, REVEAL(in(px, py, 0, 0, g.x, g.y))},
    {44, REVEAL(in(px, py, 0, g.h - g.y, g.x, g.y))},
    {45, REVEAL(in(px, py, g.w - g.x, g.h - g.y, g.x, g.y))},
    {46, REVEAL(in(px, py, g.w - g.x, 0, g.x, g.y))},
    {53, REVEAL(in(px, py, (g.w - g.x) / 2, (g.h - g.y) / 2, g.x, g.y))},
    {54, REVEAL(!in(px, py, g.hx(), g.hy(), g.w - 2 * g.hx(), g.h - 2 * g.hy()))},
    {55, REVEAL(in(px, py, 0, 0, g.hx(), g.hy()) || in(px, py, 0, g.h - g.hy(), g.hx(), g.hy()) ||
                in(px, py, g.w - g.hx(), g.h - g.hy(), g.hx(), g.hy()) ||
                in(px, py, g.w - g.hx(), 0, g.hx(), g.hy()))},
    {177, REVEAL(true)},
    // Slides at full size: the smooth stretch is one to one, so the pixels are exact.
    {3,
     [](const Geometry& g, int px, int py) -> Source {
         // The incoming picture enters from the right with its left edge first. With w = 20 and x
         // = 6, output column 14 shows source column 0 and column 19 shows source column 5.
         return px >= g.w - g.x ? Source{1, px - (g.w - g.x), py} : Source{0, px, py};
     }},
    {4,
     [](const Geometry& g, int px, int py) -> Source {
         // Mirror case: the right edge leads. With w = 20 and x = 6, output column 0 shows source
         // column 14 and column 5 shows source column 19.
         return px < g.x ? Source{1, px + g.w - g.x, py} : Source{0, px, py};
     }},
    {20,
     [](const Geometry& g, int px, int py) -> Source {
         // Enters from below with the top row leading, so the source row counts from the moving
         // edge g.h - g.y.
         return py >= g.h - g.y ? Source{1, px, py - (g.h - g.y)} : Source{0, px, py};
     }},
    {21,
     [](const Geometry& g, int px, int py) -> Source {
         return py < g.y ? Source{1, px, py + g.h - g.y} : Source{0, px, py};
     }},
    {39,
     [](const Geometry& g, int px, int py) -> Source {
         // The corner slides need both conditions at once; a pixel inside just one of the two
         // bands still shows the outgoing picture. Here the source's top left corner sits at the
         // moving corner.
         return px >= g.w - g.x && py >= g.h - g.y ? Source{1, px - g.w + g.x, py - g.h + g.y}
                                                   : Source{0, px, py};
     }},
    {40,
     [](const Geometry& g, int px, int py) -> Source {
         return px >= g.w - g.x && py < g.y ? Source{1, px - g.w + g.x, py + g.h - g.y}
                                            : Source{0, px, py};
     }},
    {41,
     [](const Geometry& g, int px, int py) -> Source {
         // The source's bottom right corner leads: at the last covered pixel, x - 1 and y - 1, the
         // source is w - 1 and h - 1.
         return px < g.x && py < g.y ? Source{1, px + g.w - g.x, py + g.h - g.y}
                                     : Source{0, px, py};
     }},
    {42,
     [](const Geometry& g, int px, int py) -> Source {
         return px < g.x && py >= g.h - g.y ? Source{1, px + g.w - g.x, py - g.h + g.y}
                                            : Source{0, px, py};
     }},
    // Quarters sliding in, each from its own side.
    {57,
     [](const Geometry& g, int px, int py) -> Source {
         // The four destination quarters cannot overlap while x <= w and y <= h, so the order of
         // the tests below does not matter. Halves round down here too: with h = 17 a quarter is 8
         // rows high.
         const int hw = g.hw(), hh = g.hh(), hx = g.hx(), hy = g.hy();
         // The bottom left quarter rises from below. Its rectangle keeps the full height hh and
         // runs past the bottom of the frame until the slide is complete, and the frame's own
         // limit cuts it. With h = 12 and hy = 2, row 10 shows source row 6 and row 11 shows row
         // 7.
         if (in(px, py, 0, g.h - hy, hw, hh))
             return {1, px, hh + py - (g.h - hy)};
         if (in(px, py, g.w - hx, hh, hw, hh))
             return {1, hw + px - (g.w - hx), py};
         // The top right quarter comes down from above. hy - hh is zero or negative, so the first
         // visible row shows source row hh - hy and not row 0.
         if (in(px, py, hw, hy - hh, hw, hh))
             return {1, px, py - (hy - hh)};
         if (in(px, py, hx - hw, 0, hw, hh))
             return {1, px - (hx - hw), py};
         return {0, px, py};
     }},
    // Pushes: the outgoing picture moves, the incoming one follows.
    {129,
     [](const Geometry& g, int px, int py) -> Source {
         // Both pictures move as one strip with the incoming one on the left. With w = 20 and x =
         // 6, column 6 shows outgoing column 0 and its neighbour, column 5, shows incoming column
         // 19.
         return px >= g.x ? Source{0, px - g.x, py} : Source{1, px + g.w - g.x, py};
     }},
    {130,
     [](const Geometry& g, int px, int py) -> Source {
         return px < g.w - g.x ? Source{0, px + g.x, py} : Source{1, px - (g.w - g.x), py};
     }},
    {133,
     [](const Geometry& g, int px, int py) -> Source {
         return py >= g.y ? Source{0, px, py - g.y} : Source{1, px, py + g.h - g.y};
     }},
    {134,
     [](const Geometry& g, int px, int py) -> Source {
         return py < g.h - g.y ? Source{0, px, py + g.y} : Source{1, px, py - (g.h - g.y)};
     }},
    // Slide-outs: the outgoing picture moves away and uncovers the incoming one in place.
    {173,
     [](const Geometry& g, int px, int py) -> Source {
         // The outgoing half equals that of the matching push; the difference is that the incoming
         // pixel keeps its own px, py instead of moving along.
         return px >= g.x ? Source{0, px - g.x, py} : Source{1, px, py};
     }},
    {174,
     [](const Geometry& g, int px, int py) -> Source {
         return px < g.w - g.x ? Source{0, px + g.x, py} : Source{1, px, py};
     }},
    {175,
     [](const Geometry& g, int px, int py) -> Source {
         return py >= g.y ? Source{0, px, py - g.y} : Source{1, px, py};
     }},
    {176,
     [](const Geometry& g, int px, int py) -> Source {
         return py < g.h - g.y ? Source{0, px, py + g.y} : Source{1, px, py};
     }},
};

// The smoothly scaled members: the rectangle the incoming picture is scaled into.
using Covered = bool (*)(const Geometry& g, int px, int py);
// The functions here tell just whether a pixel belongs to the incoming picture, not which source
// pixel it shows, because smooth scaling blends neighbours and gives no single source pixel to
// name.
const struct {
    int entry;
    Covered covered;
} kScaled[] = {
    {1, [](const Geometry& g, int px, int py) { return in(px, py, g.w - g.x, 0, g.x, g.h); }},
    {2, [](const Geometry& g, int px, int py) { return in(px, py, 0, 0, g.x, g.h); }},
    {10,
     [](const Geometry& g, int px, int py) { return in(px, py, (g.w - g.x) / 2, 0, g.x, g.h); }},
    {18, [](const Geometry& g, int px, int py) { return in(px, py, 0, g.h - g.y, g.w, g.y); }},
    {19, [](const Geometry& g, int px, int py) { return in(px, py, 0, 0, g.w, g.y); }},
    {27,
     [](const Geometry& g, int px, int py) { return in(px, py, 0, (g.h - g.y) / 2, g.w, g.y); }},
    {35,
     [](const Geometry& g, int px, int py) { return in(px, py, g.w - g.x, g.h - g.y, g.x, g.y); }},
    {36, [](const Geometry& g, int px, int py) { return in(px, py, g.w - g.x, 0, g.x, g.y); }},
    {37, [](const Geometry& g, int px, int py) { return in(px, py, 0, 0, g.x, g.y); }},
    {38, [](const Geometry& g, int px, int py) { return in(px, py, 0, g.h - g.y, g.x, g.y); }},
    {52, [](const Geometry& g, int px,
            int py) { return in(px, py, (g.w - g.x) / 2, (g.h - g.y) / 2, g.x, g.y); }},
    {13,
     [](const Geometry& g, int px, int py) {
         // Two strips of hx() columns at the outer edges. An odd x loses one column: x = 9 gives
         // two strips of 4 and leaves w - 8 columns outgoing.
         return in(px, py, 0, 0, g.hx(), g.h) || in(px, py, g.w - g.hx(), 0, g.hx(), g.h);
     }},
    {30,
     [](const Geometry& g, int px, int py) {
         return in(px, py, 0, 0, g.w, g.hy()) || in(px, py, 0, g.h - g.hy(), g.w, g.hy());
     }},
    {56,
     [](const Geometry& g, int px, int py) {
         // One block of hx by hy in each corner; the cross between them stays outgoing.
         const int hx = g.hx(), hy = g.hy();
         return in(px, py, 0, 0, hx, hy) || in(px, py, 0, g.h - hy, hx, hy) ||
                in(px, py, g.w - hx, g.h - hy, hx, hy) || in(px, py, g.w - hx, 0, hx, hy);
     }},
};

// Finds the row again by entry number, since the test data carries the number and not the
// function. The first match wins, so an entry listed twice would be checked twice against its
// first expectation. A number without a row gives nullptr.
Expect expectationOf(int entry) {
    for (const Case& c : kCases)
        if (c.entry == entry)
            return c.expect;
    return nullptr;
}

} // namespace

// Qt Test runs the private slots as test functions and calls the slot with the suffix _data first
// to fill the rows. The names must therefore stay paired: renaming one of the two separates a test
// from its data.
class EffectsRectsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pixelSources_data();
    void pixelSources();
    void scaledCoverage_data();
    void scaledCoverage();
    void unrollRoll_data();
    void unrollRoll();
    void endsOneToOne_data();
    void endsOneToOne();
    void zoomStartsFromOnePixel();
    void squeezes_data();
    void squeezes();
    void buildUpSmears_data();
    void buildUpSmears();
};

// 13 x 17 is odd on both sides and brings out the rounding of halves and centring, which 20 x 12
// can hide. The steps 1, 2 and 99 give extents near the two ends. The entry number in the row name
// identifies the effect when a row fails.
void EffectsRectsTest::pixelSources_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("progress");
    for (const Case& c : kCases)
        for (const QSize s : {QSize(20, 12), QSize(13, 17)})
            for (int p : {1, 2, 33, 50, 77, 99})
                QTest::addRow("%d %dx%d @%d", c.entry, s.width(), s.height(), p)
                    << c.entry << s << p;
}

void EffectsRectsTest::pixelSources() {
    QFETCH(int, entry);
    QFETCH(QSize, size);
    QFETCH(int, progress);
    const auto run = runEntry(entry, size.width(), size.height(), progress);
    // The extents come from the library's own scaledExtent(), so this test fixes where pixels go
    // for a given X and Y, not how progress is turned into X and Y.
    const auto e = transitions::scaledExtent(size.width(), size.height(), progress);
    const Geometry g{size.width(), size.height(), e.x, e.y};
    const Expect expect = expectationOf(entry);
    for (int py = 0; py < g.h; ++py) {
        for (int px = 0; px < g.w; ++px) {
            const Source s = expect(g, px, py);
            // Compared by hand instead of with QCOMPARE so that the message can decode the pixel
            // into picture, column and row. QFAIL leaves the function, so one wrong pixel gives
            // one report per row of data.
            const uint32_t got = run.display.pixel(px, py);
            if (got != coordPixel(s.x, s.y, s.tag))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 (X %3, Y %4): got %5 %6,%7, "
                                                "expected %8 %9,%10")
                                     .arg(px)
                                     .arg(py)
                                     .arg(g.x)
                                     .arg(g.y)
                                     .arg(coordTag(got))
                                     .arg(coordX(got))
                                     .arg(coordY(got))
                                     .arg(s.tag)
                                     .arg(s.x)
                                     .arg(s.y)));
        }
    }
}

// Rows carry the index into kScaled, while their names show the entry number. An index stays valid
// only within one build of the table, so it is of no use outside this run.
void EffectsRectsTest::scaledCoverage_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("progress");
    for (int i = 0; i < static_cast<int>(std::size(kScaled)); ++i)
        for (const QSize s : {QSize(64, 40), QSize(27, 45)})
            for (int p : {1, 10, 50, 73, 99})
                QTest::addRow("%d %dx%d @%d", kScaled[i].entry, s.width(), s.height(), p)
                    << i << s << p;
}

void EffectsRectsTest::scaledCoverage() {
    // On flat pictures the scaled incoming picture covers exactly its rectangle.
    QFETCH(int, index);
    QFETCH(QSize, size);
    QFETCH(int, progress);
    const int w = size.width(), h = size.height();
    // The display starts out as the outgoing picture and the effect draws over it; pixels it
    // leaves alone must keep that colour. Blending a flat colour with itself changes nothing, so a
    // mixed colour at the edge means that the scaling took in pixels from outside the incoming
    // picture.
    draw::Bitmap display(w, h), image(w, h);
    display.fill(0xFF102030u);
    image.fill(0xFFC0B0A0u);
    draw::Random random(1);
    transitions::EffectContext ctx{&random, 0};
    const auto e = transitions::scaledExtent(w, h, progress);
    // Calls the effect's function directly with its extents, without going through
    // runTransition().
    transitions::TransitionTable::byNumber(kScaled[index].entry)
        .proc(display, image, w, h, e.x, e.y, progress, ctx);
    const Geometry g{w, h, e.x, e.y};
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            QCOMPARE(display.pixel(px, py),
                     kScaled[index].covered(g, px, py) ? 0xFFC0B0A0u : 0xFF102030u);
}

// The expected widths fit the smallest of three numbers: the extent, a tenth of the side, and half
// of what is still covered, rounded down. Extent 4 gives 4, extent 50 gives 10, extent 85 leaves
// 15 and gives 7, and extent 99 leaves 1 and gives 0.
void EffectsRectsTest::unrollRoll_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("extent"); // X for the horizontal rolls, Y for the vertical ones
    QTest::addColumn<int>("roll");   // expected roll width
    // Side 100: a tenth is 10.
    QTest::newRow("left, roll as wide as the unrolled part") << 14 << 4 << 4;
    QTest::newRow("left, full roll") << 14 << 50 << 10;
    QTest::newRow("left, narrowing near the end") << 14 << 85 << 7;
    QTest::newRow("left, last column") << 14 << 99 << 0;
    QTest::newRow("right, small") << 15 << 6 << 6;
    QTest::newRow("right, full") << 15 << 40 << 10;
    QTest::newRow("right, narrowing") << 15 << 88 << 6;
    QTest::newRow("top, small") << 31 << 3 << 3;
    QTest::newRow("top, narrowing") << 31 << 90 << 5;
    QTest::newRow("bottom, full") << 32 << 20 << 10;
    QTest::newRow("bottom, narrowing") << 32 << 95 << 2;
}

void EffectsRectsTest::unrollRoll() {
    QFETCH(int, entry);
    QFETCH(int, extent);
    QFETCH(int, roll);
    const bool vertical = entry == 31 || entry == 32;
    const bool fromEnd = entry == 15 || entry == 32;
    // The side along the roll is 100 so that a tenth is a round number; the other side is kept
    // small, because a single line at offset 2 is read.
    const int w = vertical ? 6 : 100, h = vertical ? 100 : 6;
    const auto run =
        vertical ? runEntryAt(entry, w, h, 0, extent) : runEntryAt(entry, w, h, extent, 0);
    // Along the roll's axis: unrolled part, roll, untouched part.
    const int side = 100;
    // A roll from the end lies before the unrolled part. Entry 15 with extent 40 and roll 10
    // starts at 100 - 40 - 10 = 50: columns 50 to 59 are roll and 60 to 99 are unrolled.
    const int rollStart = fromEnd ? side - extent - roll : extent;
    for (int i = 0; i < side; ++i) {
        const int px = vertical ? 2 : i, py = vertical ? i : 2;
        const uint32_t p = run.display.pixel(px, py);
        const bool unrolled = fromEnd ? i >= side - extent : i < extent;
        const bool inRoll = i >= rollStart && i < rollStart + roll;
        // The roll's own pixels are checked just for not being the untouched outgoing ones, so its
        // shading may change freely while its width may not. With a width of 0 the untouched part
        // follows the unrolled part directly.
        if (unrolled)
            QCOMPARE(p, coordPixel(px, py, 1));
        else if (inRoll)
            QVERIFY2(p != coordPixel(px, py, 0), qPrintable(QString::number(i)));
        else
            QCOMPARE(p, coordPixel(px, py, 0));
    }
    // The roll never passes the far edge.
    QVERIFY(rollStart >= 0 && rollStart + roll <= side);
}

void EffectsRectsTest::endsOneToOne_data() {
    QTest::addColumn<int>("entry");
    for (int e : {1,  2,  3,  4,  7,  8,  9,  10, 13, 18, 19, 20, 21, 24, 25, 26, 27,
                  30, 35, 36, 37, 38, 39, 40, 41, 42, 47, 48, 49, 50, 51, 52, 56, 57})
        QTest::addRow("%d", e) << e;
}

void EffectsRectsTest::endsOneToOne() {
    // With X = W and Y = H the scaled and zooming members show the incoming picture exactly.
    QFETCH(int, entry);
    // The extents are passed by hand, which allows the full size together with a progress of 99,
    // so the effect itself has to reach the exact picture. An even size such as 20 x 12 is needed
    // for the entries that halve it: with an odd side two halves do not add up to the whole.
    const auto run = runEntryAt(entry, 20, 12, 20, 12, 99);
    QCOMPARE(run.display.image(), run.image.image());
}

void EffectsRectsTest::zoomStartsFromOnePixel() {
    // At X = Y = 1 the corner zooms blow one pixel of the incoming picture over the frame.
    const struct {
        // The source pixel is the corner the zoom grows from. In a 20 x 12 picture the last column
        // is 19 and the last row is 11, so 49 starts from the bottom right corner.
        int entry;
        int sx, sy;
    } cases[] = {{47, 0, 0}, {48, 0, 11}, {49, 19, 11}, {50, 19, 0}};
    for (const auto& c : cases) {
        const auto run = runEntryAt(c.entry, 20, 12, 1, 1, 1);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x)
                QCOMPARE(run.display.pixel(x, y), coordPixel(c.sx, c.sy, 1));
    }
}

void EffectsRectsTest::squeezes_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("progress");
    for (int e : {131, 132, 135, 136})
        for (int p : {1, 30, 71, 99})
            QTest::addRow("%d @%d", e, p) << e << p;
}

void EffectsRectsTest::squeezes() {
    // The whole outgoing picture squeezed into what is left, the incoming picture one to one
    // in the rest.
    QFETCH(int, entry);
    QFETCH(int, progress);
    const int w = 24, h = 18;
    const auto run = runEntry(entry, w, h, progress);
    const auto e = transitions::scaledExtent(w, h, progress);
    // Holds for the four entries in the data; a further entry needs this line and the next one
    // checked.
    const bool vertical = entry >= 135;
    const bool towardsEnd = entry == 131 || entry == 135; // outgoing part at the far side
    const int side = vertical ? h : w;
    const int ext = vertical ? e.y : e.x;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const int i = vertical ? py : px;
            const uint32_t p = run.display.pixel(px, py);
            const bool outgoingPart = towardsEnd ? i >= ext : i < side - ext;
            if (outgoingPart) {
                const int k = towardsEnd ? i - ext : i;
                // Samples at pixel centres, rounded down. With side = 24 and ext = 8, 16 columns
                // remain: k = 0 reads 24 / 32 = 0, k = 1 reads 72 / 32 = 2 and k = 15 reads 744 /
                // 32 = 23, the last column. This branch is entered only when side - ext is at
                // least 1, so the divisor is never zero.
                const int src = static_cast<int>((2LL * k + 1) * side / (2LL * (side - ext)));
                QCOMPARE(p, vertical ? coordPixel(px, src, 0) : coordPixel(src, py, 0));
            } else {
                // The incoming picture moves in unscaled. With side = 24 and ext = 8 it shows its
                // last columns, 16 to 23, when the outgoing part lies at the far side, and its
                // first, 0 to 7, otherwise.
                const int src = towardsEnd ? i + side - ext : i - (side - ext);
                QCOMPARE(p, vertical ? coordPixel(px, src, 1) : coordPixel(src, py, 1));
            }
        }
    }
}

void EffectsRectsTest::buildUpSmears_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("progress");
    for (int e : {16, 17, 33, 34})
        for (int p : {1, 50, 95})
            QTest::addRow("%d @%d", e, p) << e << p;
}

void EffectsRectsTest::buildUpSmears() {
    // The revealed part is exact; the rest is the next strip (at most a tenth of the side) of
    // the incoming picture smeared over it.
    QFETCH(int, entry);
    QFETCH(int, progress);
    const int w = 40, h = 30;
    const auto run = runEntry(entry, w, h, progress);
    const auto e = transitions::scaledExtent(w, h, progress);
    const bool vertical = entry == 33 || entry == 34;
    const bool fromStart = entry == 16 || entry == 33;
    const int side = vertical ? h : w;
    const int ext = vertical ? e.y : e.x;
    const int tenth = side / 10;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const int i = vertical ? py : px;
            const uint32_t p = run.display.pixel(px, py);
            QVERIFY(isIncoming(p));
            // The smear runs along one axis, so the coordinate across it must stay the pixel's
            // own.
            QCOMPARE(vertical ? coordX(p) : coordY(p), vertical ? px : py);
            const int src = vertical ? coordY(p) : coordX(p);
            const bool revealed = fromStart ? i < ext : i >= side - ext;
            if (revealed) {
                QCOMPARE(src, i);
            } else if (fromStart) {
                // The strip begins right at the edge of the revealed part and shortens near the
                // end. With side = 40, ext = 20 allows source columns 20 to 23, and ext = 38
                // allows just 38 and 39.
                QVERIFY(src >= ext && src < ext + std::max(1, std::min(side - ext, tenth)));
            } else {
                // The same strip on the other side of the edge: ext = 20 allows 16 to 19. With ext
                // = 38 the lower bound would be -2 and is held at 0.
                QVERIFY(src >= std::max(0, side - ext - tenth) && src < side - ext);
            }
        }
    }
}

// The effects draw into images in memory, so a QCoreApplication without a display is enough. The
// moc file has to be included because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(EffectsRectsTest)
#include "test_effects_rects.moc"

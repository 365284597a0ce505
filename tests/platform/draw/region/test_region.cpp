// Region layer: the rectangle collector, region building from many rectangles, set operations,
// polygon / ellipse / rounded-rectangle rasterisation and the masked copy. Results are checked
// against a plain per-pixel mask computed independently in the test.

#include "platform/draw/region.h"

#include <QTest>

#include <climits>
#include <cmath>
#include <functional>
#include <random>

using draw::ComplexRegion;
using draw::Region;
using draw::RegionBuilder;
using draw::RegionOp;
using draw::RegionRect;

// QTest stores table values through the meta-type system, and combine_data uses RegionOp as a
// column type.
Q_DECLARE_METATYPE(RegionOp)

namespace {

// The origin has to stay at (0, 0): Mask sizes and indexes its pixels by right and bottom alone,
// so a shifted clip would break the index.
constexpr RegionRect kClip{0, 0, 40, 30};

// One bool per pixel of kClip.
struct Mask {
    // Row by row, 40 * 30 = 1200 entries. The element is char because std::vector<bool> could not
    // hand out the plain reference that at() returns. at() checks no range, so callers must stay
    // inside kClip.
    std::vector<char> bits = std::vector<char>(size_t(kClip.right * kClip.bottom), 0);
    char& at(int x, int y) { return bits[size_t(y * kClip.right + x)]; }
    char at(int x, int y) const { return bits[size_t(y * kClip.right + x)]; }
    // Cuts the rectangle to kClip. An inverted or empty one runs neither loop to a pixel, which is
    // the same "covers nothing" rule the regions are held to.
    void addRect(const RegionRect& r) {
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, kClip.bottom); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, kClip.right); ++x)
                at(x, y) = 1;
    }
};

// Fails the test when the region is not exactly the mask, or not in canonical form.
void expectEqual(const Region& region, const Mask& mask) {
    // Rows and columns start two pixels before the clip and end two after it, so a region that
    // spills over the clip is caught too. The QTest macros return from this helper only; the
    // calling test records the failure and runs on.
    for (int y = kClip.top - 2; y < kClip.bottom + 2; ++y) {
        int lastRight = INT_MIN;
        for (const draw::RegionSpan& s : region.rowSpans(y)) {
            QVERIFY2(s.left < s.right, "empty span");
            // Strictly greater, so spans that merely meet, such as 0..5 and 5..9, also fail: they
            // should have been merged. INT_MIN lets the first span of a row pass.
            QVERIFY2(s.left > lastRight, "spans unsorted or touching");
            lastRight = s.right;
        }
        for (int x = kClip.left - 2; x < kClip.right + 2; ++x) {
            const bool inside = x >= 0 && y >= 0 && x < kClip.right && y < kClip.bottom;
            // The order matters: inside is tested first, so the mask is not read for the border
            // pixels it has no entry for.
            const bool want = inside && mask.at(x, y);
            if (region.contains(x, y) != want)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): region %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(region.contains(x, y))
                                     .arg(want)));
        }
    }
}

std::vector<RegionRect> randomRects(uint32_t seed, int count) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> coord(-10, 50);
    std::vector<RegionRect> rects;
    // The range -10 to 50 passes the clip on every side. Values in a braced list are drawn from
    // left to right, so a seed gives the same rectangles on each run with one standard library.
    for (int i = 0; i < count; ++i)
        rects.push_back({coord(gen), coord(gen), coord(gen), coord(gen)}); // some inverted
    return rects;
}

// Feeds the same rectangles to the builder and to the mask, so the two can be compared afterwards.
// Pass a null mask when only the region is wanted.
Region regionOf(const std::vector<RegionRect>& rects, Mask* mask) {
    RegionBuilder b(kClip);
    for (const RegionRect& r : rects) {
        b.addRect(r);
        if (mask)
            mask->addRect(r);
    }
    return b.build();
}

} // namespace

// QTest runs each private slot as a test; a slot ending in _data first fills the table for the
// slot of the same name, which then runs once per row.
class TestRegion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void complexRegionWithoutBlockYieldsNoRegion() {
        ComplexRegion cr;
        QVERIFY(!cr.hasBlock());
        QCOMPARE(cr.count(), 0);
        QCOMPARE(cr.capacity(), 0);
        // The starting bounds are inverted to the extreme, so a minimum and maximum taken with the
        // first rectangle give exactly its edges.
        QCOMPARE(cr.bounds(), (RegionRect{INT_MAX, INT_MAX, -INT_MAX, -INT_MAX}));
        QVERIFY(!cr.createRegion(kClip).has_value());

        // Even an empty rectangle counts as an entry. From here on createRegion returns a region
        // that holds no pixels, which is a different answer from returning no region.
        cr.addRect(0, 0, 0, 0);
        QCOMPARE(cr.bounds(), (RegionRect{0, 0, 0, 0}));
        std::optional<Region> r = cr.createRegion(kClip);
        QVERIFY(r.has_value());
        QVERIFY(r->isEmpty());

        cr.clear();
        QVERIFY(!cr.hasBlock());
        QCOMPARE(cr.count(), 0);
        QVERIFY(!cr.createRegion(kClip).has_value());
    }

    void complexRegionGrowsInBlocksAndKeepsOrder() {
        ComplexRegion cr;
        Mask mask;
        // 501 is one more than the first block holds, so the last addRect has to enlarge the
        // storage. Rectangles are one row high and one to three columns wide.
        for (int i = 0; i < 501; ++i) {
            const RegionRect r{i % 40, i % 30, i % 40 + 1 + i % 3, i % 30 + 1};
            cr.addRect(r.left, r.top, r.right, r.bottom);
            mask.addRect(r);
            if (i == 0)
                QCOMPARE(cr.capacity(), 500);
            if (i == 499)
                QCOMPARE(cr.capacity(), 500);
        }
        QCOMPARE(cr.capacity(), 1000);
        QCOMPARE(cr.count(), 501);
        // Growing must keep the earlier entries, unchanged and in the order they were added.
        for (int i = 0; i < 501; ++i)
            QCOMPARE(cr.rects()[size_t(i)],
                     (RegionRect{i % 40, i % 30, i % 40 + 1 + i % 3, i % 30 + 1}));
        // The right edge 42 lies past the clip's 40: bounds cover the rectangles as given, and
        // only createRegion cuts to the clip.
        QCOMPARE(cr.bounds(), (RegionRect{0, 0, 42, 30})); // i = 119 reaches 39 + 1 + 2
        expectEqual(*cr.createRegion(kClip), mask);
    }

    void complexRegionKeepsInvertedRectsButTheyCoverNothing() {
        ComplexRegion cr;
        cr.addRect(10, 10, 5, 20);
        cr.addRect(2, 3, 4, 5);
        QCOMPARE(cr.rects()[0], (RegionRect{10, 10, 5, 20}));
        // Each edge is taken on its own, without swapping the inverted pair: left min(10, 2) = 2,
        // top min(10, 3) = 3, right max(5, 4) = 5, bottom max(20, 5) = 20.
        QCOMPARE(cr.bounds(), (RegionRect{2, 3, 5, 20}));
        Mask mask;
        mask.addRect({2, 3, 4, 5});
        expectEqual(*cr.createRegion(kClip), mask);
    }

    void builderMakesTheUnion_data() {
        QTest::addColumn<uint32_t>("seed");
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1u << 1;
        QTest::newRow("few") << 2u << 5;
        QTest::newRow("many overlapping") << 3u << 200;
        QTest::newRow("thousands") << 4u << 3000;
    }
    void builderMakesTheUnion() {
        QFETCH(uint32_t, seed);
        QFETCH(int, count);
        Mask mask;
        const Region region = regionOf(randomRects(seed, count), &mask);
        expectEqual(region, mask);
    }

    void touchingRectsMergeIntoOneSpan() {
        // The first two rectangles meet at 5 and become 0..9, the fourth lies wholly inside that,
        // and 20..22 stays apart. The area is therefore 9 + 2 = 11, with the overlap counted once.
        RegionBuilder b(kClip);
        b.addRect(0, 0, 5, 1);
        b.addRect(5, 0, 9, 1);
        b.addRect(20, 0, 22, 1);
        b.addRect(1, 0, 3, 1);
        const Region r = b.build();
        QCOMPARE(r.rowSpans(0).size(), size_t(2));
        QCOMPARE(r.rowSpans(0)[0], (draw::RegionSpan{0, 9}));
        QCOMPARE(r.bounds(), (RegionRect{0, 0, 22, 1}));
        QCOMPARE(r.area(), int64_t(11));
    }

    void combine_data() {
        QTest::addColumn<RegionOp>("op");
        QTest::addColumn<uint32_t>("seed");
        const std::pair<const char*, RegionOp> ops[] = {{"or", RegionOp::Or},
                                                        {"and", RegionOp::And},
                                                        {"xor", RegionOp::Xor},
                                                        {"diff", RegionOp::Diff}};
        for (const auto& [name, op] : ops)
            for (uint32_t seed : {10u, 11u, 12u})
                QTest::addRow("%s %u", name, seed) << op << seed;
    }
    void combine() {
        QFETCH(RegionOp, op);
        QFETCH(uint32_t, seed);
        Mask ma, mb;
        const Region a = regionOf(randomRects(seed, 8), &ma);
        // The offset gives b its own sequence, so the two operands are not the same shape.
        const Region b = regionOf(randomRects(seed + 100, 8), &mb);
        Mask want;
        for (int y = 0; y < kClip.bottom; ++y)
            for (int x = 0; x < kClip.right; ++x) {
                const bool pa = ma.at(x, y), pb = mb.at(x, y);
                bool v = false;
                switch (op) {
                case RegionOp::Or:
                    v = pa || pb;
                    break;
                case RegionOp::And:
                    v = pa && pb;
                    break;
                case RegionOp::Xor:
                    v = pa != pb;
                    break;
                case RegionOp::Diff:
                    v = pa && !pb;
                    break;
                }
                want.at(x, y) = v;
            }
        expectEqual(Region::combine(a, b, op), want);
        // A builder fed with whole regions must reach the same union as combine with Or.
        if (op == RegionOp::Or) {
            RegionBuilder builder(kClip);
            builder.addRegion(a);
            builder.addRegion(b);
            expectEqual(builder.build(), want);
        }
        // With the empty region on either side.
        expectEqual(Region::combine(a, Region(), RegionOp::Or), ma);
        // No pixel can be in both operands when one of them is empty, whatever b holds.
        QVERIFY(Region::combine(Region(), b, RegionOp::And).isEmpty());
    }

    void xorWithItselfIsEmptyAndFullXorClosesAShape() {
        Mask mask;
        const Region a = regionOf(randomRects(7, 6), &mask);
        QVERIFY(a.xored(a).isEmpty());
        const Region full = Region::rect(kClip, kClip);
        Mask inverse;
        for (int y = 0; y < kClip.bottom; ++y)
            for (int x = 0; x < kClip.right; ++x)
                inverse.at(x, y) = !mask.at(x, y);
        // Xor with the full clip flips every pixel, and a second xor with the same region flips
        // them back, so the next line must end at the full clip again.
        expectEqual(full.xored(a), inverse);
        QCOMPARE(full.xored(a).xored(a), full);
    }

    void polygon_data() {
        // Points as a flat list: x0, y0, x1, y1 and so on.
        QTest::addColumn<QList<int>>("coords");
        QTest::addColumn<RegionRect>("rectEquivalent"); // empty: compare with insideTest
        QTest::newRow("axis rectangle clockwise")
            << QList<int>{3, 4, 20, 4, 20, 9, 3, 9} << RegionRect{3, 4, 20, 9};
        QTest::newRow("axis rectangle anticlockwise")
            << QList<int>{3, 4, 3, 9, 20, 9, 20, 4} << RegionRect{3, 4, 20, 9};
        QTest::newRow("full clip") << QList<int>{0, 0, 40, 0, 40, 30, 0, 30} << kClip;
        QTest::newRow("beyond the clip")
            << QList<int>{-100, -100, 400, -100, 400, 300, -100, 300} << kClip;
        // The ninth value has no y to pair with, so the shape stays the four-point rectangle.
        QTest::newRow("trailing odd value ignored")
            << QList<int>{3, 4, 20, 4, 20, 9, 3, 9, 77} << RegionRect{3, 4, 20, 9};
        QTest::newRow("two points") << QList<int>{0, 0, 30, 20} << RegionRect{};
        QTest::newRow("collinear") << QList<int>{0, 0, 10, 10, 20, 20} << RegionRect{};
        QTest::newRow("zero height") << QList<int>{0, 5, 10, 5, 30, 5} << RegionRect{};
    }
    void polygon() {
        QFETCH(QList<int>, coords);
        QFETCH(RegionRect, rectEquivalent);
        const Region r =
            draw::createPolyRgn(std::span<const int>(coords.data(), coords.size()), kClip);
        Mask mask;
        // An empty rectEquivalent leaves the mask blank, so the degenerate outlines must give a
        // region without pixels.
        mask.addRect(rectEquivalent);
        expectEqual(r, mask);
    }

    void triangleHoldsThePixelsWhoseCentresAreInside() {
        // Right triangle (0,0), (40,0), (0,30): pixel (x, y) is inside when its centre satisfies
        // (x + 0.5) / 40 + (y + 0.5) / 30 < 1.
        const int coords[] = {0, 0, 40, 0, 0, 30};
        const Region r = draw::createPolyRgn(coords, kClip);
        Mask mask;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                mask.at(x, y) = (x + 0.5) * 30 + (y + 0.5) * 40 < 1200;
        expectEqual(r, mask);
    }

    void windingRuleFillsTheCentreOfAStar() {
        // A pentagram drawn in one stroke: its centre has winding number 2 (a hole under the
        // even-odd rule, filled under the winding rule).
        std::vector<QPoint> pts;
        for (int i = 0; i < 5; ++i) {
            // Steps of 144 degrees join every second corner of a pentagon, which makes the stroke
            // cross itself. Since y grows downward, -90 degrees is the top, so the first point is
            // (20, 1).
            const double a = -M_PI / 2 + i * 4 * M_PI / 5;
            pts.emplace_back(int(std::lround(20 + 14 * std::cos(a))),
                             int(std::lround(15 + 14 * std::sin(a))));
        }
        const Region r = Region::polygon(pts, kClip);
        QVERIFY(r.contains(20, 15));
        QVERIFY(r.contains(20, 3));   // top tip
        QVERIFY(!r.contains(5, 2));   // outside the star
        QVERIFY(!r.contains(20, 27)); // between the two lower tips
        // Reversing the stroke only changes the sign of the winding number, and any non-zero
        // number is filled, so the region must stay equal.
        std::reverse(pts.begin(), pts.end());
        QCOMPARE(Region::polygon(pts, kClip), r);
    }

    void ellipseIsSymmetricAndInscribed_data() {
        QTest::addColumn<RegionRect>("box");
        QTest::newRow("odd box") << RegionRect{3, 2, 30, 25};
        QTest::newRow("even box") << RegionRect{4, 4, 36, 26};
        QTest::newRow("thin") << RegionRect{0, 10, 40, 13};
        // The half axes are 40 and 30 about (20, 15), so even the clip's corner pixels have d near
        // 0.47 and the whole clip must be filled.
        QTest::newRow("larger than clip") << RegionRect{-20, -15, 60, 45};
    }
    void ellipseIsSymmetricAndInscribed() {
        QFETCH(RegionRect, box);
        const Region r = Region::ellipse(box, kClip);
        // Dividing by 2.0 keeps half pixels: the box 3..30 has its centre at 16.5.
        const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
        const double a = (box.right - box.left) / 2.0, b = (box.bottom - box.top) / 2.0;
        for (int y = 0; y < kClip.bottom; ++y)
            for (int x = 0; x < kClip.right; ++x) {
                // Scales the pixel's centre so that the ellipse becomes the unit circle; d is 1 on
                // its edge.
                const double u = (x + 0.5 - cx) / a, v = (y + 0.5 - cy) / b;
                const double d = u * u + v * v;
                // Exact edge pixels are left to rounding; well inside and well outside are not.
                if (d < 0.9)
                    QVERIFY2(r.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                if (d > 1.1)
                    QVERIFY2(!r.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                // The mirrored pixel. The -1 is there because right and bottom are exclusive: in
                // the box 3..30, x = 3 maps to 29. Partners outside the clip are skipped, as the
                // region is cut there.
                const int mx = box.left + box.right - 1 - x, my = box.top + box.bottom - 1 - y;
                if (mx >= 0 && mx < kClip.right && my >= 0 && my < kClip.bottom)
                    QCOMPARE(r.contains(mx, my), r.contains(x, y));
            }
    }

    void roundRectCorners() {
        const RegionRect box{2, 3, 30, 25};
        QCOMPARE(Region::roundRect(box, 0, 0, kClip), Region::rect(box, kClip));
        // A corner one pixel wide rounds nothing off, however tall it is.
        QCOMPARE(Region::roundRect(box, 1, 50, kClip), Region::rect(box, kClip));
        // Corner extents beyond the box are cut to it: the shape becomes the ellipse.
        QCOMPARE(Region::roundRect(box, 500, 500, kClip), Region::ellipse(box, kClip));
        // An inverted box is the same box.
        QCOMPARE(Region::roundRect({30, 25, 2, 3}, 10, 8, kClip),
                 Region::roundRect(box, 10, 8, kClip));
        const Region r = Region::roundRect(box, 10, 8, kClip);
        QVERIFY(!r.contains(2, 3)); // the corner is cut
        // The probes use the box's middle row, (3 + 25) / 2 = 14, and middle column, (2 + 30) / 2
        // = 16, as far from the rounded corners as possible.
        QVERIFY(r.contains(2, 14)); // the straight left side is full
        QVERIFY(r.contains(16, 3)); // the straight top side is full
        QVERIFY(r.contains(29, 14));
        QVERIFY(!r.contains(30, 14)); // right edge exclusive
        // Left equals right, so the box has no columns although it is 15 rows high.
        QVERIFY(Region::roundRect({5, 5, 5, 20}, 4, 4, kClip).isEmpty());
    }

    void copyThroughRegionCopiesExactlyTheRegion() {
        draw::Bitmap dst(kClip.right - 5, kClip.bottom - 4), src(kClip.right - 5, kClip.bottom - 4);
        for (int y = 0; y < dst.height(); ++y)
            for (int x = 0; x < dst.width(); ++x) {
                // Each pixel carries its own position, x in the second byte and y in the lowest,
                // and the source differs by one bit in the third. A copy from the wrong place
                // shows up as well as a missing one.
                dst.setPixel(x, y, 0xff000000u | uint32_t(x << 8 | y));
                src.setPixel(x, y, 0xff800000u | uint32_t(x << 8 | y));
            }
        // Reaches beyond the bitmaps on the right and bottom.
        Mask mask;
        const Region r = regionOf(randomRects(21, 12), &mask);
        // The region was built for 40 by 30 pixels but the bitmaps are 35 by 26, so the copy has
        // to cut it to them.
        draw::copyThroughRegion(dst, src, r);
        for (int y = 0; y < dst.height(); ++y)
            for (int x = 0; x < dst.width(); ++x)
                QCOMPARE(dst.pixel(x, y),
                         (mask.at(x, y) ? 0xff800000u : 0xff000000u) | uint32_t(x << 8 | y));
    }
};

// The tests need no window system, so the guiless main is enough. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestRegion)
#include "test_region.moc"

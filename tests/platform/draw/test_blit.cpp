// Pixel routines of platform/draw: rounding helpers, copies, stretches, blends, darken
// profiles, rotation and the generator's lane jumps.

#include "coord_picture.h"
#include "platform/draw/blit.h"
#include "platform/draw/random.h"

#include <QSet>
#include <QTest>

#include <cmath>
#include <numbers>

using draw::Bitmap;
using testsupport::coordPicture;
using testsupport::coordPixel;
using testsupport::coordX;
using testsupport::coordY;

namespace {

Bitmap coords(int w, int h, int tag = 0) {
    return Bitmap(coordPicture(w, h, tag));
}

Bitmap flat(int w, int h, uint32_t p) {
    Bitmap b(w, h);
    b.fill(p);
    return b;
}

uint32_t bgr(int b, int g, int r) {
    return 0xFF000000u | static_cast<uint32_t>(b) | (static_cast<uint32_t>(g) << 8) |
           (static_cast<uint32_t>(r) << 16);
}

int channel(uint32_t p, int i) {
    return static_cast<int>((p >> (8 * i)) & 0xFF);
}

} // namespace

class BlitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mulDivRounds_data();
    void mulDivRounds();
    void roundHalfEven_data();
    void roundHalfEven();
    void copyRectClipsAndOverlaps_data();
    void copyRectClipsAndOverlaps();
    void stretchNearestMaps_data();
    void stretchNearestMaps();
    void stretchNearestVisiblePartOnly();
    void stretchNearestOver();
    void stretchNearestFromItself();
    void stretchSmooth();
    void compositeOver();
    void blendRect_data();
    void blendRect();
    void darkenColumns();
    void darkenRows();
    void rotateAtZero();
    void rotateQuarterTurn();
    void rotateMatchesFormula_data();
    void rotateMatchesFormula();
    void rotatePoints();
    void randomJump();
};

void BlitTest::mulDivRounds_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("expected");
    QTest::newRow("exact") << 1920 << 50 << 100 << 960;
    QTest::newRow("half up") << 10 << 5 << 100 << 1;
    QTest::newRow("half away from zero, negative") << -10 << 5 << 100 << -1;
    QTest::newRow("2.5 -> 3") << 25 << 1 << 10 << 3;
    QTest::newRow("-2.5 -> -3") << 25 << -1 << 10 << -3;
    QTest::newRow("below half") << 14 << 1 << 10 << 1;
    QTest::newRow("negative divisor") << 25 << 1 << -10 << -3;
    QTest::newRow("64-bit product") << 2000000000 << 3 << 4 << 1500000000;
    QTest::newRow("zero divisor") << 7 << 3 << 0 << -1;
    QTest::newRow("overflow") << 2000000000 << 4 << 2 << -1;
}

void BlitTest::mulDivRounds() {
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, expected);
    QCOMPARE(draw::mulDiv(a, b, c), expected);
}

void BlitTest::roundHalfEven_data() {
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("expected");
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("3.5") << 3.5 << 4;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("-3.5") << -3.5 << -4;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("2.4999") << 2.4999 << 2;
    QTest::newRow("2.5001") << 2.5001 << 3;
    QTest::newRow("-7.6") << -7.6 << -8;
}

void BlitTest::roundHalfEven() {
    QFETCH(double, v);
    QFETCH(int, expected);
    QCOMPARE(draw::roundHalfEven(v), expected);
}

void BlitTest::copyRectClipsAndOverlaps_data() {
    QTest::addColumn<bool>("self");
    QTest::addColumn<QRect>("dst"); // (dx, dy, w, h)
    QTest::addColumn<QPoint>("src");
    QTest::newRow("other, inside") << false << QRect(2, 1, 4, 3) << QPoint(5, 4);
    QTest::newRow("other, clipped at negative") << false << QRect(-3, -2, 8, 6) << QPoint(1, 1);
    QTest::newRow("other, source negative") << false << QRect(1, 1, 8, 6) << QPoint(-2, -3);
    QTest::newRow("other, past the edges") << false << QRect(7, 5, 20, 20) << QPoint(0, 0);
    QTest::newRow("self, right and down") << true << QRect(3, 2, 9, 7) << QPoint(0, 0);
    QTest::newRow("self, left and up") << true << QRect(0, 0, 9, 7) << QPoint(3, 2);
    QTest::newRow("self, down only") << true << QRect(0, 1, 12, 8) << QPoint(0, 0);
    QTest::newRow("self, right only") << true << QRect(1, 0, 11, 9) << QPoint(0, 0);
}

void BlitTest::copyRectClipsAndOverlaps() {
    QFETCH(bool, self);
    QFETCH(QRect, dst);
    QFETCH(QPoint, src);
    const int w = 12, h = 9;
    Bitmap source = coords(w, h, 1);
    Bitmap target = self ? coords(w, h, 1) : coords(w, h, 0);
    const Bitmap before = self ? coords(w, h, 1) : coords(w, h, 0);
    if (self)
        draw::copyRect(target, dst.x(), dst.y(), dst.width(), dst.height(), target, src.x(),
                       src.y());
    else
        draw::copyRect(target, dst.x(), dst.y(), dst.width(), dst.height(), source, src.x(),
                       src.y());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sx = x - dst.x() + src.x();
            const int sy = y - dst.y() + src.y();
            const bool inside = dst.contains(x, y) && sx >= 0 && sy >= 0 && sx < w && sy < h;
            const uint32_t expected = inside ? source.pixel(sx, sy) : before.pixel(x, y);
            if (target.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void BlitTest::stretchNearestMaps_data() {
    QTest::addColumn<QRect>("d"); // dx, dy, dw, dh (extents may be negative)
    QTest::addColumn<QRect>("s");
    QTest::addColumn<QList<int>>("cols"); // expected source column of each destination column
    // Source columns come from the pixel under each destination pixel's centre.
    QTest::newRow("one to one") << QRect(0, 0, 4, 1) << QRect(2, 0, 4, 1)
                                << QList<int>{2, 3, 4, 5, -1, -1, -1, -1};
    QTest::newRow("double") << QRect(0, 0, 8, 1) << QRect(1, 0, 4, 1)
                            << QList<int>{1, 1, 2, 2, 3, 3, 4, 4};
    QTest::newRow("halve") << QRect(2, 0, 3, 1) << QRect(0, 0, 6, 1)
                           << QList<int>{-1, -1, 1, 3, 5, -1, -1, -1};
    // Negative width: starts at column 5 and runs left, first source column at 5.
    QTest::newRow("mirror") << QRect(5, 0, -3, 1) << QRect(6, 0, 3, 1)
                            << QList<int>{-1, -1, -1, 8, 7, 6, -1, -1};
    QTest::newRow("source outside")
        << QRect(0, 0, 4, 1) << QRect(-2, 0, 4, 1) << QList<int>{-1, -1, 0, 1, -1, -1, -1, -1};
    QTest::newRow("empty source") << QRect(0, 0, 4, 1) << QRect(0, 0, 0, 1)
                                  << QList<int>{-1, -1, -1, -1, -1, -1, -1, -1};
}

void BlitTest::stretchNearestMaps() {
    QFETCH(QRect, d);
    QFETCH(QRect, s);
    QFETCH(QList<int>, cols);
    // QRect stores right = left + width - 1; read the extents back from the raw corners.
    const int dw = d.right() - d.left() + 1, sw = s.right() - s.left() + 1;
    Bitmap src = coords(10, 3, 1);
    Bitmap dst = coords(8, 3, 0);
    draw::stretchNearest(dst, d.left(), 1, dw, 1, src, s.left(), 2, sw, 1);
    for (int x = 0; x < 8; ++x) {
        const uint32_t p = dst.pixel(x, 1);
        if (cols[x] < 0)
            QCOMPARE(p, coordPixel(x, 1, 0));
        else
            QCOMPARE(p, coordPixel(cols[x], 2, 1));
        QCOMPARE(dst.pixel(x, 0), coordPixel(x, 0, 0));
    }
}

void BlitTest::stretchNearestVisiblePartOnly() {
    // A zoom 2000 times larger than the frame: only the visible pixels are computed, and they
    // show the one source pixel under them.
    Bitmap src = coords(20, 10, 1);
    Bitmap dst = coords(20, 10, 0);
    draw::stretchNearest(dst, -20000, -10000, 40000, 20000, src, 9, 4, 2, 2);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            QCOMPARE(dst.pixel(x, y), coordPixel(10, 5, 1));
    // Mirrored on both axes: the picture turned half round.
    Bitmap turned = coords(20, 10, 0);
    draw::stretchNearest(turned, 19, 9, -20, -10, src, 0, 0, 20, 10);
    QCOMPARE(turned.pixel(0, 0), coordPixel(19, 9, 1));
    QCOMPARE(turned.pixel(19, 9), coordPixel(0, 0, 1));
    QCOMPARE(turned.pixel(4, 7), coordPixel(15, 2, 1));
}

void BlitTest::stretchNearestOver() {
    // Over composites what a transparent layer would: half-transparent black darkens by half,
    // zero pixels leave the destination.
    Bitmap src(2, 1);
    src.setPixel(0, 0, 0x80000000u);
    src.setPixel(1, 0, 0);
    Bitmap dst = flat(4, 1, bgr(100, 100, 100));
    draw::stretchNearest(dst, 0, 0, 4, 1, src, 0, 0, 2, 1, draw::Compose::Over);
    QCOMPARE(dst.pixel(0, 0), bgr(50, 50, 50));
    QCOMPARE(dst.pixel(1, 0), bgr(50, 50, 50));
    QCOMPARE(dst.pixel(2, 0), bgr(100, 100, 100));
}

void BlitTest::stretchNearestFromItself() {
    // The display squeezed into its right part reads the picture as it was before the call.
    Bitmap self = coords(16, 4, 0);
    Bitmap expected = coords(16, 4, 1);
    const Bitmap original = coords(16, 4, 0);
    draw::stretchNearest(self, 4, 0, 12, 4, self, 0, 0, 16, 4);
    draw::stretchNearest(expected, 4, 0, 12, 4, original, 0, 0, 16, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 16; ++x)
            QCOMPARE(self.pixel(x, y), expected.pixel(x, y));
    QCOMPARE(self.pixel(3, 2), coordPixel(3, 2, 0));
}

void BlitTest::stretchSmooth() {
    // Equal sizes: a plain copy.
    Bitmap src = coords(12, 8, 1);
    Bitmap dst = coords(12, 8, 0);
    draw::stretchSmooth(dst, 3, 2, 5, 4, src, 1, 1, 5, 4);
    QCOMPARE(dst.pixel(3, 2), coordPixel(1, 1, 1));
    QCOMPARE(dst.pixel(7, 5), coordPixel(5, 4, 1));
    QCOMPARE(dst.pixel(8, 5), coordPixel(8, 5, 0));

    // A flat picture stays exactly flat at any scale; outside the rectangle nothing changes.
    const uint32_t colour = bgr(10, 200, 77);
    const Bitmap flatSrc = flat(37, 23, colour);
    for (const QRect& r : {QRect(1, 2, 5, 3), QRect(-30, -10, 100, 60), QRect(0, 0, 1, 1)}) {
        Bitmap out = coords(20, 12, 0);
        draw::stretchSmooth(out, r.x(), r.y(), r.width(), r.height(), flatSrc, 0, 0, 37, 23);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x)
                QCOMPARE(out.pixel(x, y), r.contains(x, y) ? colour : coordPixel(x, y, 0));
    }

    // Halving averages pairs of pixels.
    Bitmap stripes(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            stripes.setPixel(x, y, x % 2 ? bgr(200, 100, 0) : bgr(0, 50, 254));
    Bitmap half(2, 1);
    draw::stretchSmooth(half, 0, 0, 2, 1, stripes, 0, 0, 4, 2);
    QCOMPARE(half.pixel(0, 0), bgr(100, 75, 127));
    QCOMPARE(half.pixel(1, 0), bgr(100, 75, 127));

    // Enlarging keeps the corners and is monotone between them.
    Bitmap ramp(2, 1);
    ramp.setPixel(0, 0, bgr(0, 0, 0));
    ramp.setPixel(1, 0, bgr(200, 200, 200));
    Bitmap wide(8, 1);
    draw::stretchSmooth(wide, 0, 0, 8, 1, ramp, 0, 0, 2, 1);
    QCOMPARE(wide.pixel(0, 0), bgr(0, 0, 0));
    QCOMPARE(wide.pixel(7, 0), bgr(200, 200, 200));
    for (int x = 1; x < 8; ++x)
        QVERIFY(channel(wide.pixel(x, 0), 0) >= channel(wide.pixel(x - 1, 0), 0));
    // Doubling: the bilinear weights a quarter and three quarters between the two pixels,
    // in both directions (pixel centres at 0.25 and 0.75 of the way).
    Bitmap four(4, 4);
    draw::stretchSmooth(four, 0, 0, 4, 1, ramp, 0, 0, 2, 1);
    const int across[] = {0, 50, 150, 200};
    for (int x = 0; x < 4; ++x)
        QCOMPARE(four.pixel(x, 0), bgr(across[x], across[x], across[x]));
    Bitmap column(1, 2);
    column.setPixel(0, 0, bgr(0, 0, 0));
    column.setPixel(0, 1, bgr(200, 100, 40));
    draw::stretchSmooth(four, 0, 0, 4, 4, column, 0, 0, 1, 2);
    const int down[] = {0, 50, 150, 200};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            QCOMPARE(channel(four.pixel(x, y), 0), down[y]);
    QCOMPARE(channel(four.pixel(3, 2), 1), 75);
}

void BlitTest::compositeOver() {
    Bitmap dst = flat(3, 1, bgr(100, 100, 100));
    Bitmap layer(3, 1);
    layer.setPixel(1, 0, bgr(1, 2, 3));
    layer.setPixel(2, 0, 0x80000000u); // half-transparent black, premultiplied
    draw::compositeOver(dst, layer);
    QCOMPARE(dst.pixel(0, 0), bgr(100, 100, 100));
    QCOMPARE(dst.pixel(1, 0), bgr(1, 2, 3));
    QCOMPARE(dst.pixel(2, 0), 0xFF000000u | (50u << 16) | (50u << 8) | 50u);

    // With an offset the layer's corner lands there; the parts outside are dropped.
    Bitmap at = flat(3, 2, bgr(9, 9, 9));
    Bitmap small = flat(2, 2, bgr(1, 1, 1));
    draw::compositeOver(at, small, 2, 1);
    QCOMPARE(at.pixel(2, 1), bgr(1, 1, 1));
    QCOMPARE(at.pixel(1, 1), bgr(9, 9, 9));
    QCOMPARE(at.pixel(2, 0), bgr(9, 9, 9));
}

void BlitTest::blendRect_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("expected");
    QTest::newRow("100% is the source") << 100 << 17 << 240 << 240;
    QTest::newRow("100% downward") << 100 << 240 << 17 << 17;
    QTest::newRow("0% keeps") << 0 << 99 << 3 << 99;
    QTest::newRow("50% up, rounded down") << 50 << 0 << 255 << 127;
    QTest::newRow("50% down, floor goes further down") << 50 << 1 << 0 << 0;
    QTest::newRow("50% down by 3") << 50 << 3 << 0 << 1;
    QTest::newRow("33% (k 84)") << 33 << 200 << 10 << 137;
}

void BlitTest::blendRect() {
    QFETCH(int, percent);
    QFETCH(int, d);
    QFETCH(int, s);
    QFETCH(int, expected);
    Bitmap dst = flat(4, 3, 0x40000000u | static_cast<uint32_t>(d) << 8 | static_cast<uint32_t>(d));
    const Bitmap src = flat(4, 3, bgr(s, s, 0));
    draw::blendRect(dst, src, percent, 1, 1, 2, 5);
    const uint32_t p = dst.pixel(1, 1);
    QCOMPARE(channel(p, 0), expected);
    QCOMPARE(channel(p, 1), expected);
    QCOMPARE(channel(p, 3), 255); // alpha becomes opaque whatever the percentage
    QCOMPARE(dst.pixel(2, 2), p);
    QCOMPARE(dst.pixel(0, 1) >> 24, 0x40u); // outside the rectangle: untouched
    QCOMPARE(dst.pixel(3, 1) >> 24, 0x40u);
    QCOMPARE(dst.pixel(1, 0) >> 24, 0x40u);
}

void BlitTest::darkenColumns() {
    // Two columns at depth 64: both darkened by 64 (the turn repeats the edge level).
    Bitmap b = flat(6, 2, bgr(100, 150, 30));
    draw::darkenColumns(b, 64, 2, 2);
    QCOMPARE(b.pixel(2, 1), bgr(36, 86, 0));
    QCOMPARE(b.pixel(3, 0), bgr(36, 86, 0));
    QCOMPARE(b.pixel(1, 0), bgr(100, 150, 30));
    QCOMPARE(b.pixel(4, 0), bgr(100, 150, 30));

    // One column, or depth 0: nothing.
    Bitmap same = flat(3, 1, bgr(100, 100, 100));
    draw::darkenColumns(same, 64, 1, 1);
    draw::darkenColumns(same, 0, 0, 3);
    QCOMPARE(same.pixel(1, 0), bgr(100, 100, 100));

    // Ten columns: steps of 64 / 5 down from -64 to the middle, repeated, and back.
    Bitmap band = flat(10, 1, bgr(200, 200, 200));
    draw::darkenColumns(band, 64, 0, 10);
    const int expected[10] = {-64, -52, -40, -28, -16, -16, -28, -40, -52, -64};
    for (int x = 0; x < 10; ++x)
        QCOMPARE(channel(band.pixel(x, 0), 0), 200 + expected[x]);

    // A band reaching past the right edge is cut there.
    Bitmap edge = flat(4, 1, bgr(200, 200, 200));
    draw::darkenColumns(edge, 64, 2, 10);
    QCOMPARE(channel(edge.pixel(3, 0), 0), 200 - 52);
}

void BlitTest::darkenRows() {
    // Rows are walked upward from the band's last row; the edge row is deepest.
    Bitmap b = flat(2, 12, bgr(200, 200, 200));
    draw::darkenRows(b, 64, 1, 10);
    QCOMPARE(channel(b.pixel(0, 10), 0), 200 - 64);
    QCOMPARE(channel(b.pixel(0, 9), 0), 200 - 52);
    QCOMPARE(channel(b.pixel(0, 6), 0), 200 - 16);
    QCOMPARE(channel(b.pixel(0, 5), 0), 200 - 28);
    QCOMPARE(channel(b.pixel(0, 1), 0), 200 - 76);
    QCOMPARE(b.pixel(1, 0), bgr(200, 200, 200));
    QCOMPARE(b.pixel(1, 11), bgr(200, 200, 200));
    Bitmap same = flat(1, 3, bgr(100, 100, 100));
    draw::darkenRows(same, 64, 0, 1);
    QCOMPARE(same.pixel(0, 0), bgr(100, 100, 100));
}

void BlitTest::rotateAtZero() {
    // Angle 0 takes each pixel from one column to the right and one row above (rows counted
    // upward), leaving the last column and the top row untouched.
    const Bitmap src = coords(6, 5, 1);
    Bitmap dst = coords(6, 5, 0);
    draw::rotateBitmapAbout(dst, src, 2, 3, 0.0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            if (x == 5 || y == 0)
                QCOMPARE(dst.pixel(x, y), coordPixel(x, y, 0));
            else
                QCOMPARE(dst.pixel(x, y), coordPixel(x + 1, y - 1, 1));
        }
    }
}

void BlitTest::rotateQuarterTurn() {
    // A quarter turn about the centre of a square maps the picture onto itself turned; every
    // destination pixel is set and comes from a distinct source pixel.
    const int n = 9;
    const Bitmap src = coords(n, n, 1);
    Bitmap dst = coords(n, n, 0);
    draw::rotateBitmapAbout(dst, src, 4, 4, std::numbers::pi / 2);
    QSet<uint32_t> seen;
    int turned = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const uint32_t p = dst.pixel(x, y);
            if (testsupport::coordTag(p) == 1) {
                ++turned;
                seen.insert(p);
            }
        }
    QVERIFY(turned >= (n - 1) * (n - 1));
    QCOMPARE(seen.size(), turned);
    // With the Over mode an opaque source replaces exactly as Copy does.
    Bitmap over = coords(n, n, 0);
    draw::rotateBitmapAbout(over, src, 4, 4, std::numbers::pi / 2, draw::Compose::Over);
    QCOMPARE(over.image(), dst.image());
}

void BlitTest::rotateMatchesFormula_data() {
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPoint>("centre");
    QTest::newRow("pivot start") << std::numbers::pi / 2 * 0.99 << QPoint(-1, -1);
    QTest::newRow("negative, far corner") << -1.2 << QPoint(23, 17);
    QTest::newRow("obtuse, inside") << 2.5 << QPoint(7, 4);
    QTest::newRow("tiny") << 0.004 << QPoint(-1, 17);
    QTest::newRow("half turn") << std::numbers::pi << QPoint(11, 8);
    QTest::newRow("-quarter") << -std::numbers::pi / 2 << QPoint(23, -1);
}

void BlitTest::rotateMatchesFormula() {
    // Against the formula itself, pixel by pixel, including which pixels stay untouched.
    QFETCH(double, angle);
    QFETCH(QPoint, centre);
    const int w = 23, h = 17;
    const Bitmap src = coords(w, h, 1);
    Bitmap dst = coords(w, h, 0);
    draw::rotateBitmapAbout(dst, src, centre.x(), centre.y(), angle);
    const int64_t c = static_cast<int64_t>(std::trunc(std::cos(-angle) * 65536.0));
    const int64_t s = static_cast<int64_t>(std::trunc(std::sin(-angle) * 65536.0));
    for (int r = 0; r < h; ++r) {
        for (int x = 0; x < w; ++x) {
            const int64_t u = x + 1 - centre.x(), v = r + 1 - centre.y();
            const int64_t sx =
                centre.x() + static_cast<int64_t>(std::floor((c * u - s * v) / 65536.0));
            const int64_t sr =
                centre.y() + static_cast<int64_t>(std::floor((c * v + s * u) / 65536.0));
            const int y = h - 1 - r;
            const uint32_t expected =
                (sx >= 0 && sx < w && sr >= 0 && sr < h)
                    ? coordPixel(static_cast<int>(sx), h - 1 - static_cast<int>(sr), 1)
                    : coordPixel(x, y, 0);
            QCOMPARE(dst.pixel(x, y), expected);
        }
    }
}

void BlitTest::rotatePoints() {
    QPoint pts[] = {QPoint(12, 5), QPoint(10, 5), QPoint(10, 8)};
    draw::rotatePoints(pts, 10, 5, std::numbers::pi / 2);
    // A quarter turn on a y-down display: right becomes down, down becomes left.
    QCOMPARE(pts[0], QPoint(10, 7));
    QCOMPARE(pts[1], QPoint(10, 5));
    QCOMPARE(pts[2], QPoint(7, 5));
    QPoint back[] = {QPoint(3, 0)};
    draw::rotatePoints(back, 1, 0, std::numbers::pi);
    QCOMPARE(back[0], QPoint(-1, 0));
}

void BlitTest::randomJump() {
    draw::Random a(12345);
    draw::Random b(12345);
    for (int i = 0; i < 37; ++i)
        a.nextBelow(10);
    b.skip(37);
    QCOMPARE(b.seed(), a.seed());
    // Range 1 always gives 0, range 0 gives 0 and still advances.
    draw::Random c(99);
    QCOMPARE(c.nextBelow(1), 0);
    const uint32_t s = c.seed();
    QCOMPARE(c.nextBelow(0), 0);
    QVERIFY(c.seed() != s);
    QCOMPARE(draw::Random::drawOf(0x80000000u, 100), 50);
}

QTEST_GUILESS_MAIN(BlitTest)
#include "test_blit.moc"

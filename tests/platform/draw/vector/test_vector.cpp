// The vector half of platform/draw: colour matrices, inset pens, clips, gradients and text
// as paths (with the CJK fallback and upright vertical text).

#include "platform/draw/colour_matrix.h"
#include "platform/draw/path.h"
#include "platform/draw/text_path.h"
#include "platform/draw/vector_canvas.h"

#include <QGuiApplication>
#include <QtTest>

using draw::Bitmap;

namespace {

uint32_t argb(int a, int r, int g, int b) {
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

Bitmap flat(int w, int h, uint32_t p) {
    Bitmap b(w, h);
    b.fill(p);
    return b;
}

int channel(uint32_t p, int shift) {
    return int((p >> shift) & 0xFF);
}

} // namespace

class TestVector : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void colourMatrix_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<float>("value");
        QTest::addColumn<uint32_t>("input");
        QTest::addColumn<uint32_t>("expected");
        QTest::newRow("identity") << 0 << 0 << 1.0f << argb(255, 10, 20, 30)
                                  << argb(255, 10, 20, 30);
        QTest::newRow("red into blue")
            << 0 << 2 << 1.0f << argb(255, 100, 0, 0) << argb(255, 100, 0, 100);
        QTest::newRow("alpha row offset")
            << 3 << 1 << 0.5f << argb(255, 0, 0, 0) << argb(255, 0, 128, 0);
        QTest::newRow("constant row, clamped")
            << 4 << 0 << 2.0f << argb(255, 0, 0, 0) << argb(255, 255, 0, 0);
        // Premultiplied input: the matrix works on straight colour.
        QTest::newRow("half alpha keeps its colour")
            << 0 << 0 << 1.0f << argb(128, 64, 0, 0) << argb(128, 64, 0, 0);
    }
    void colourMatrix() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(float, value);
        QFETCH(uint32_t, input);
        QFETCH(uint32_t, expected);
        draw::ColourMatrix m = draw::ColourMatrix::identity();
        m.m[size_t(row)][size_t(column)] = value;
        Bitmap src = flat(3, 2, input);
        Bitmap out;
        draw::applyColourMatrix(out, src, m);
        QCOMPARE(out.width(), 3);
        for (int s : {0, 8, 16, 24})
            QVERIFY2(std::abs(channel(out.pixel(2, 1), s) - channel(expected, s)) <= 1,
                     qPrintable(QString::number(out.pixel(2, 1), 16)));
    }

    // An inset pen strokes only inside the path; a centred one spills outside by half.
    void insetPen() {
        const QRectF square(20, 20, 40, 40);
        for (auto align : {draw::PenAlignment::Inset, draw::PenAlignment::Centre}) {
            Bitmap b = flat(80, 80, argb(255, 0, 0, 0));
            {
                draw::Canvas c(b);
                c.strokePath(draw::rectPath(square), {Qt::white, 6.0, align, Qt::MiterJoin});
            }
            const bool inset = align == draw::PenAlignment::Inset;
            // Just outside the square's left edge.
            QCOMPARE(channel(b.pixel(18, 40), 16) > 128, !inset);
            // Inside, within the pen width.
            QVERIFY(channel(b.pixel(22, 40), 16) > 200);
            QCOMPARE(channel(b.pixel(24, 40), 16) > 128, inset);
            // The middle stays untouched.
            QCOMPARE(b.pixel(40, 40), argb(255, 0, 0, 0));
        }
    }

    // An inset stroke of a ring (a shape cut out of a large rectangle) lies just outside the
    // shape: the outline of an added picture.
    void insetRingOutlinesOutside() {
        Bitmap b = flat(100, 100, argb(255, 0, 0, 0));
        {
            draw::Canvas c(b);
            draw::Path ring = draw::ellipsePath(QRectF(30, 30, 40, 40));
            ring.addRect(QRectF(-1000, -1000, 2100, 2100));
            ring.setFillRule(Qt::OddEvenFill);
            c.strokePath(ring, {Qt::white, 5.0, draw::PenAlignment::Inset, Qt::MiterJoin});
        }
        QVERIFY(channel(b.pixel(27, 50), 16) > 200);   // 3 px outside the circle
        QCOMPARE(b.pixel(50, 50), argb(255, 0, 0, 0)); // inside stays
        QCOMPARE(b.pixel(20, 50), argb(255, 0, 0, 0)); // beyond the pen
        QCOMPARE(b.pixel(1, 1), argb(255, 0, 0, 0));   // far rectangle edge is off-canvas
    }

    void clipAndTransform() {
        Bitmap b = flat(60, 60, argb(255, 0, 0, 0));
        {
            draw::Canvas c(b);
            c.setClip(draw::ellipsePath(QRectF(10, 10, 40, 40)));
            c.fillPath(draw::rectPath(QRectF(0, 0, 60, 60)), QBrush(Qt::white));
            c.resetClip();
            c.rotateAt(90, QPointF(30, 30));
            // A bar along the top turns to the right side.
            c.fillPath(draw::rectPath(QRectF(20, 0, 20, 5)), QBrush(Qt::red));
        }
        QCOMPARE(b.pixel(30, 30), argb(255, 255, 255, 255));
        QCOMPARE(b.pixel(12, 12), argb(255, 0, 0, 0)); // corner outside the ellipse
        QCOMPARE(b.pixel(57, 30), argb(255, 255, 0, 0));
        QCOMPARE(b.pixel(30, 2), argb(255, 0, 0, 0));
    }

    // Many stacked strokes are drawn from distances to the outline; the result matches
    // stroking them one by one.
    void stackedStrokesMatchExactStrokes_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<bool>("text");
        QTest::newRow("12 faint strokes of a disc") << 12 << 40 << false;
        QTest::newRow("30 strokes of text") << 30 << 20 << true;
        // 62 is the densest outline a caption draws (alpha 100 %).
        QTest::newRow("9 dense strokes of text") << 9 << 62 << true;
    }
    void stackedStrokesMatchExactStrokes() {
        QFETCH(int, count);
        QFETCH(int, alpha);
        QFETCH(bool, text);
        const draw::Path path =
            text ? draw::textPath(QStringLiteral("Ag字"),
                                  {QStringLiteral("Noto Sans CJK JP"), 60, 1}, false)
                       .translated(40, 30)
                 : draw::ellipsePath(QRectF(60, 40, 80, 60));
        const QColor colour(0, 2, 2, alpha);
        Bitmap exact = flat(260, 160, argb(255, 255, 255, 255));
        Bitmap fast = exact;
        fast.image().detach();
        {
            draw::Canvas c(exact);
            for (int i = 1; i <= count; ++i)
                c.strokePath(path, {colour, double(i), draw::PenAlignment::Centre, Qt::RoundJoin});
        }
        {
            draw::Canvas c(fast);
            c.drawStackedStrokes(path, colour, count);
        }
        // Compared outside the filled shape, which the caption's fill covers: inside it the
        // one-by-one strokes also trace the glyphs' overlapping contours. Mean difference
        // below 1 level, and hardly a pixel (corners of the outline) off by more than 24.
        double sum = 0;
        int compared = 0, off = 0;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 260; ++x) {
                if (path.contains(QPointF(x + 0.5, y + 0.5)))
                    continue;
                const int d =
                    std::abs(channel(exact.pixel(x, y), 16) - channel(fast.pixel(x, y), 16));
                sum += d;
                off += d > 24;
                ++compared;
            }
        const double mean = sum / compared;
        QVERIFY2(mean < 1.0 && off <= compared / 500,
                 qPrintable(QString("mean %1, %2 pixels off").arg(mean).arg(off)));
    }

    void gradient() {
        Bitmap b = flat(101, 10, 0);
        {
            draw::Canvas c(b);
            c.fillPath(draw::rectPath(QRectF(0, 0, 101, 10)),
                       draw::linearGradientBrush({0, 0}, {101, 0}, Qt::black, Qt::white));
        }
        QVERIFY(channel(b.pixel(0, 5), 8) < 5);
        QVERIFY(std::abs(channel(b.pixel(50, 5), 8) - 128) <= 4);
        QVERIFY(channel(b.pixel(100, 5), 8) > 250);
    }

    void integerBounds() {
        QCOMPARE(draw::integerBounds(draw::rectPath(QRectF(1.5, 2.25, 3.0, 4.0))),
                 QRect(1, 2, 4, 5));
        QCOMPARE(draw::integerBounds(draw::Path()), QRect());
    }

    // A family this machine lacks falls back to a CJK font, so Japanese text has ink.
    void japaneseWithMissingFont() {
        QVERIFY(!draw::resolveFontFamily(QStringLiteral("Tahoma-NotInstalled")).isEmpty());
        QVERIFY(draw::resolveFontFamily(QStringLiteral("Tahoma-NotInstalled"))
                    .contains(QLatin1String("CJK")));
        const draw::Path p = draw::textPath(QStringLiteral("日本語"),
                                            {QStringLiteral("Tahoma-NotInstalled"), 40, 0}, false);
        const QRect b = draw::integerBounds(p);
        QVERIFY(b.width() > 90); // three full-width glyphs of a 40 px em
        QVERIFY(b.height() > 25 && b.height() <= 44);
    }

    // Vertical text: characters stacked top to bottom, each upright (a horizontal stroke
    // like the one of 一 stays wide and flat).
    void verticalTextUpright() {
        const draw::FontDescription font{QStringLiteral("Noto Sans CJK JP"), 40, 0};
        const QRect h = draw::integerBounds(draw::textPath(QStringLiteral("一二三"), font, false));
        const QRect v = draw::integerBounds(draw::textPath(QStringLiteral("一二三"), font, true));
        QVERIFY(h.width() > h.height());
        QVERIFY(v.height() > v.width());
        const QRect one = draw::integerBounds(draw::textPath(QStringLiteral("一"), font, true));
        QVERIFY(one.width() > 4 * one.height());
        // Each glyph is centred in a column one em wide.
        QVERIFY(std::abs(one.center().x() - 20) <= 2);
    }
};

QTEST_MAIN(TestVector)
#include "test_vector.moc"

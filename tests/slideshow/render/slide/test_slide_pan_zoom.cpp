// Pan-and-zoom: source rectangles at the start, middle and end of every movement, the fit
// without fill, the prepared picture's scale, and smoothness (a one-pixel dot follows a
// straight path across a pan to within 0.1 pixel).

#include "slideshow/render/slide/pan_zoom.h"

#include <QGuiApplication>
#include <QtTest>

#include <cmath>

using slide::FrameLayout;

namespace {

const QSize kPicture(4000, 3000);
const FrameLayout kFill{QSize(1920, 1080), true, false};

bool near(const QRectF& a, const QRectF& b) {
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6 &&
           std::abs(a.width() - b.width()) < 1e-6 && std::abs(a.height() - b.height()) < 1e-6;
}

QByteArray text(const QRectF& r) {
    return QByteArray::number(r.x()) + "," + QByteArray::number(r.y()) + " " +
           QByteArray::number(r.width()) + "x" + QByteArray::number(r.height());
}

} // namespace

class TestSlidePanZoom : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void crop() {
        // 4:3 into 16:9: full width, 2250 rows centred.
        QCOMPARE(slide::fillCrop(kPicture, QSize(1920, 1080)), QRectF(0, 375, 4000, 2250));
        // 16:9 into 4:3: full height, even width centred.
        QCOMPARE(slide::fillCrop(QSize(1920, 1080), QSize(640, 480)), QRectF(240, 0, 1440, 1080));
    }

    // Zoom in over 100 frames of a 4000 x 3000 picture, filling 1920 x 1080: the source is
    // the whole crop size at 0, 95 % at 50, 90 % at 100, placed by direction with e of the
    // whole picture.
    void zoomIn_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QPointF>("atHalf");
        QTest::addColumn<QPointF>("atEnd");
        QTest::newRow("0 top left") << 0 << QPointF(0, 0) << QPointF(0, 0);
        QTest::newRow("1") << 1 << QPointF(0, 150) << QPointF(0, 300);
        QTest::newRow("2") << 2 << QPointF(200, 150) << QPointF(400, 300);
        QTest::newRow("3") << 3 << QPointF(200, 0) << QPointF(400, 0);
        QTest::newRow("4") << 4 << QPointF(100, 75) << QPointF(200, 150);
        QTest::newRow("5") << 5 << QPointF(0, 75) << QPointF(0, 150);
        QTest::newRow("6") << 6 << QPointF(100, 150) << QPointF(200, 300);
        QTest::newRow("7") << 7 << QPointF(200, 75) << QPointF(400, 150);
        QTest::newRow("8") << 8 << QPointF(100, 0) << QPointF(200, 0);
        QTest::newRow("other keeps the crop's centring") << 9 << QPointF(0, 375) << QPointF(0, 375);
    }
    void zoomIn() {
        QFETCH(int, direction);
        QFETCH(QPointF, atHalf);
        QFETCH(QPointF, atEnd);
        const QPointF atStart = direction == 9 ? QPointF(0, 375) : QPointF(0, 0);
        const struct {
            double position;
            QPointF corner;
            QSizeF size;
        } cases[] = {
            {0, atStart, {4000, 2250}}, {50, atHalf, {3800, 2137.5}}, {100, atEnd, {3600, 2025}}};
        for (const auto& c : cases) {
            const auto in = slide::zoomView(true, kPicture, kFill, direction, 100, c.position);
            QVERIFY2(near(in.source, QRectF(c.corner, c.size)), text(in.source));
            QCOMPARE(in.dest, QRectF(0, 0, 1920, 1080));
            // Zooming out runs the same rectangles backwards.
            const auto out =
                slide::zoomView(false, kPicture, kFill, direction, 100, 100 - c.position);
            QVERIFY2(near(out.source, in.source), text(out.source));
        }
        // No frames: 90 % of the crop.
        QCOMPARE(slide::zoomView(false, kPicture, kFill, direction, 0, 0).source.size(),
                 QSizeF(3600, 2025));
    }

    // Pans move a 90 % window; the corner of the window at 0, 1/2 and 1 (crop at y 375).
    void pan_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QPointF>("atStart");
        QTest::addColumn<QPointF>("atHalf");
        QTest::addColumn<QPointF>("atEnd");
        QTest::newRow("1 to bottom right")
            << 1 << QPointF(0, 375) << QPointF(200, 487.5) << QPointF(400, 600);
        QTest::newRow("2 along the bottom")
            << 2 << QPointF(0, 600) << QPointF(200, 600) << QPointF(400, 600);
        // Directions 3 and 7 step horizontally by the crop's height.
        QTest::newRow("3 up right")
            << 3 << QPointF(0, 600) << QPointF(112.5, 487.5) << QPointF(225, 375);
        QTest::newRow("4 up") << 4 << QPointF(200, 600) << QPointF(200, 487.5) << QPointF(200, 375);
        QTest::newRow("5 up left")
            << 5 << QPointF(400, 600) << QPointF(200, 487.5) << QPointF(0, 375);
        QTest::newRow("6 left") << 6 << QPointF(400, 487.5) << QPointF(200, 487.5)
                                << QPointF(0, 487.5);
        QTest::newRow("7 down left")
            << 7 << QPointF(225, 375) << QPointF(112.5, 487.5) << QPointF(0, 600);
        QTest::newRow("8 down") << 8 << QPointF(200, 375) << QPointF(200, 487.5)
                                << QPointF(200, 600);
        QTest::newRow("0 still") << 0 << QPointF(0, 375) << QPointF(0, 375) << QPointF(0, 375);
    }
    void pan() {
        QFETCH(int, direction);
        QFETCH(QPointF, atStart);
        QFETCH(QPointF, atHalf);
        QFETCH(QPointF, atEnd);
        const QSizeF window(3600, 2025);
        QVERIFY(near(slide::panView(kPicture, kFill, direction, 80, 0).source,
                     QRectF(atStart, window)));
        const auto half = slide::panView(kPicture, kFill, direction, 80, 40).source;
        QVERIFY2(near(half, QRectF(atHalf, window)), text(half));
        QVERIFY(
            near(slide::panView(kPicture, kFill, direction, 80, 80).source, QRectF(atEnd, window)));
        // A movement of no frames stands at its start instead of dividing by zero.
        QVERIFY(
            near(slide::panView(kPicture, kFill, direction, 0, 0).source, QRectF(atStart, window)));
    }

    // Without fill the whole picture is fitted (or kept at its own size when small).
    void fitWithoutFill() {
        const FrameLayout fit{QSize(1920, 1080), false, false};
        const auto v = slide::zoomView(true, kPicture, fit, 4, 100, 0);
        QCOMPARE(v.source, QRectF(0, 0, 4000, 3000));
        QCOMPARE(v.dest, QRectF(240, 0, 1440, 1080));
        const auto small = slide::panView(QSize(640, 480), fit, 1, 10, 0);
        QCOMPARE(small.dest, QRectF(640, 300, 640, 480));
        QCOMPARE(slide::stillView(kPicture, fit).dest, QRectF(240, 0, 1440, 1080));
        QCOMPARE(slide::stillView(kPicture, kFill).source, QRectF(0, 375, 4000, 2250));
        const FrameLayout stretch{QSize(1920, 1080), false, true};
        QCOMPARE(slide::panView(QSize(640, 480), stretch, 1, 10, 0).dest,
                 QRectF(240, 0, 1440, 1080));
    }

    // The prepared picture is scaled so that frames shrink it by 0.9 to 1.0 only.
    void prepareScale() {
        draw::Bitmap pic(800, 600);
        pic.fill(0xFF808080u);
        const auto prepared = slide::prepareSlide(pic, FrameLayout{QSize(192, 108), true, false});
        QVERIFY(prepared.scale < 1.0);
        const double smallest = 0.9 * 800 * prepared.scale; // 90 % window, prepared pixels
        QVERIFY(std::abs(smallest - 192) < 1.0);
        // A picture already smaller than needed is kept as it is.
        const auto kept = slide::prepareSlide(pic, FrameLayout{QSize(1920, 1080), true, false});
        QCOMPARE(kept.scale, 1.0);
        QCOMPARE(kept.picture.width(), 800);
    }

    // A one-pixel dot stays on a straight path while the picture pans: the weighted centre of
    // each frame is within 0.1 pixel of the best line through all of them.
    void noJitter_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("zoom");
        QTest::newRow("pan right") << 2 << false;
        QTest::newRow("pan up left") << 5 << false;
        QTest::newRow("pan down") << 8 << false;
    }
    void noJitter() {
        QFETCH(int, direction);
        QFETCH(bool, zoom);
        draw::Bitmap pic(800, 600);
        pic.fill(0xFF000000u);
        pic.setPixel(400, 300, 0xFFFFFFFFu);
        const FrameLayout layout{QSize(320, 180), true, false};
        const auto prepared = slide::prepareSlide(pic, layout);
        const int total = 60;
        std::vector<double> xs, ys;
        draw::Bitmap frame;
        for (int f = 0; f <= total; ++f) {
            if (zoom)
                slide::drawPanZoomFrame(frame, prepared, true, direction, total, f);
            else
                slide::drawPanZoomFrameEx(frame, prepared, total, direction, f);
            double sum = 0, sx = 0, sy = 0;
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x) {
                    const double v = frame.pixel(x, y) & 0xFF;
                    sum += v;
                    sx += v * (x + 0.5);
                    sy += v * (y + 0.5);
                }
            QVERIFY(sum > 0);
            xs.push_back(sx / sum);
            ys.push_back(sy / sum);
            // And where geometry says the dot is, within half a pixel.
            const auto view = slide::panView(QSize(800, 600), layout, direction, total, f);
            const double ex = (400.5 - view.source.x()) * 320 / view.source.width();
            const double ey = (300.5 - view.source.y()) * 180 / view.source.height();
            QVERIFY2(std::abs(xs.back() - ex) < 0.5 && std::abs(ys.back() - ey) < 0.5,
                     qPrintable(QString("frame %1: %2,%3 vs %4,%5")
                                    .arg(f)
                                    .arg(xs.back())
                                    .arg(ys.back())
                                    .arg(ex)
                                    .arg(ey)));
        }
        for (const auto* series : {&xs, &ys}) {
            // Least-squares line through (f, value).
            const int n = int(series->size());
            double sf = 0, sv = 0, sff = 0, sfv = 0;
            for (int f = 0; f < n; ++f) {
                sf += f;
                sv += (*series)[size_t(f)];
                sff += double(f) * f;
                sfv += f * (*series)[size_t(f)];
            }
            const double slope = (n * sfv - sf * sv) / (n * sff - sf * sf);
            const double icpt = (sv - slope * sf) / n;
            for (int f = 0; f < n; ++f) {
                const double off = (*series)[size_t(f)] - (icpt + slope * f);
                QVERIFY2(std::abs(off) < 0.1,
                         qPrintable(QString("frame %1 off by %2").arg(f).arg(off)));
            }
        }
    }

    // Every frame pixel is the bilinear sample of the prepared picture at the point the view
    // maps it to, whichever vector path this machine takes; frame widths that are no
    // multiple of 8 run the tails of those paths too.
    void samplesMatchBilinearReference_data() {
        QTest::addColumn<bool>("fill");
        QTest::addColumn<int>("mode"); // 0 zoom in, 1 zoom out, 2 pan
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("position");
        QTest::newRow("fill, zoom in") << true << 0 << 4 << 13.3;
        QTest::newRow("fill, zoom out") << true << 1 << 2 << 7.75;
        QTest::newRow("fill, pan up left") << true << 2 << 5 << 21.4;
        QTest::newRow("fit, zoom in") << false << 0 << 7 << 3.6;
        QTest::newRow("fit, pan down") << false << 2 << 8 << 29.9;
    }
    void samplesMatchBilinearReference() {
        QFETCH(bool, fill);
        QFETCH(int, mode);
        QFETCH(int, direction);
        QFETCH(double, position);
        // Smooth colours with some noise, so that a pixel taken from the wrong place shows.
        draw::Bitmap pic(300, 200);
        uint32_t seed = 12345;
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int noise = int(seed >> 27);
                pic.setPixel(x, y,
                             0xFF000000u | uint32_t((x * 255 / 299 + noise) & 0xFF) << 16 |
                                 uint32_t((y * 255 / 199) ^ noise) << 8 |
                                 uint32_t(((x + y) * 2 + noise) & 0xFF));
            }
        const FrameLayout layout{QSize(203, 97), fill, true};
        const auto prepared = slide::prepareSlide(pic, layout);
        const int total = 30;
        const auto view =
            mode == 2
                ? slide::panView(QSize(300, 200), layout, direction, total, position)
                : slide::zoomView(mode == 0, QSize(300, 200), layout, direction, total, position);
        draw::Bitmap frame;
        if (mode == 2)
            slide::drawPanZoomFrameEx(frame, prepared, total, direction, position);
        else
            slide::drawPanZoomFrame(frame, prepared, mode == 0, direction, total, position);
        QCOMPARE(frame.width(), 203);
        const draw::Bitmap& src = prepared.picture;
        const double k = prepared.scale;
        auto at = [&](double s, int size) {
            s = std::clamp(s, 0.0, double(size - 1));
            const int i = std::min(int(s), size - 1);
            return std::pair<int, double>(i, s - i);
        };
        const int x0 = std::max(0, int(std::lround(view.dest.left())));
        const int x1 = std::min(203, int(std::lround(view.dest.right()))) - 1;
        const int y0 = std::max(0, int(std::lround(view.dest.top())));
        const int y1 = std::min(97, int(std::lround(view.dest.bottom()))) - 1;
        int worst = 0;
        for (int y = 0; y < 97; ++y)
            for (int x = 0; x < 203; ++x) {
                const uint32_t got = frame.pixel(x, y);
                if (x < x0 || x > x1 || y < y0 || y > y1) {
                    QCOMPARE(got, 0u); // transparent: a background shows there
                    continue;
                }
                const auto [ix, fx] = at(view.source.left() * k +
                                             (x + 0.5 - view.dest.left()) * view.source.width() *
                                                 k / view.dest.width() -
                                             0.5,
                                         src.width());
                const auto [iy, fy] = at(view.source.top() * k +
                                             (y + 0.5 - view.dest.top()) * view.source.height() *
                                                 k / view.dest.height() -
                                             0.5,
                                         src.height());
                const int ix1 = std::min(ix + 1, src.width() - 1);
                const int iy1 = std::min(iy + 1, src.height() - 1);
                for (int shift = 0; shift < 32; shift += 8) {
                    auto c = [&](int px, int py) {
                        return double((src.pixel(px, py) >> shift) & 0xFF);
                    };
                    const double top = c(ix, iy) * (1 - fx) + c(ix1, iy) * fx;
                    const double bottom = c(ix, iy1) * (1 - fx) + c(ix1, iy1) * fx;
                    const double expected = top * (1 - fy) + bottom * fy;
                    const int diff = int(std::lround(std::abs(expected - ((got >> shift) & 0xFF))));
                    worst = std::max(worst, diff);
                }
            }
        // The weights are kept in 1/64 steps: a few levels at the sharpest edges.
        QVERIFY2(worst <= 6, qPrintable(QString::number(worst)));
    }

    void drawsTransparentBlackOutsideTheFit() {
        draw::Bitmap pic(400, 300);
        pic.fill(0xFFFFFFFFu);
        const auto prepared = slide::prepareSlide(pic, FrameLayout{QSize(320, 180), false, true});
        draw::Bitmap frame;
        slide::drawPanZoomFrame(frame, prepared, true, 4, 10, 5);
        QCOMPARE(frame.width(), 320);
        QCOMPARE(frame.pixel(5, 90), 0u);            // left bar
        QCOMPARE(frame.pixel(160, 90), 0xFFFFFFFFu); // picture
        QCOMPARE(frame.pixel(315, 90), 0u);          // right bar
    }
};

QTEST_MAIN(TestSlidePanZoom)
#include "test_slide_pan_zoom.moc"

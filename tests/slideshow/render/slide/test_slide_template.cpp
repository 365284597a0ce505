// The template's photo slot (shapes, turn, opacity), the placing of video frames in the
// output frame with and without a template, and the edge picture.

#include "slideshow/render/slide/template_slot.h"

#include <QGuiApplication>
#include <QtTest>

using draw::Bitmap;

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

Bitmap flat(int w, int h, uint32_t p) {
    Bitmap b(w, h);
    b.fill(p);
    return b;
}

QImage white(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

} // namespace

class TestSlideTemplate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Slot 400 x 300 at the origin: a point inside and one outside each shape.
    void slotShapes_data() {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QPoint>("inside");
        QTest::addColumn<QPoint>("outside");
        QTest::newRow("1 ellipse") << 1 << QPoint(200, 150) << QPoint(5, 5);
        QTest::newRow("2 circle, diameter 300 centred") << 2 << QPoint(55, 150) << QPoint(45, 150);
        QTest::newRow("4 pentagon") << 4 << QPoint(200, 280) << QPoint(20, 20);
        QTest::newRow("5 hexagon") << 5 << QPoint(200, 290) << QPoint(20, 280);
        QTest::newRow("6 diamond") << 6 << QPoint(200, 150) << QPoint(50, 50);
        QTest::newRow("7 trapezoid") << 7 << QPoint(10, 5) << QPoint(10, 295);
        QTest::newRow("8 parallelogram") << 8 << QPoint(10, 295) << QPoint(10, 5);
    }
    void slotShapes() {
        QFETCH(int, shape);
        QFETCH(QPoint, inside);
        QFETCH(QPoint, outside);
        const auto clip = slide::slotClipPath({0, 0, 400, 300, 0, shape});
        QVERIFY(clip.has_value());
        QVERIFY(clip->contains(QPointF(inside)));
        QVERIFY(!clip->contains(QPointF(outside)));
    }
    void slotWithoutClip() {
        for (int shape : {0, 3, 9})
            QVERIFY(!slide::slotClipPath({0, 0, 400, 300, 0, shape}).has_value());
        const slide::TemplateSlot flatSlot{10, 10, 0, 300, 0, 1};
        QVERIFY(!flatSlot.isUsable());
    }

    void rotateImageIntoSlot() {
        Bitmap b = flat(600, 400, kBlack);
        slide::rotateImage(b, white(400, 300), {100, 50, 400, 300, 0, 2}, 50);
        const uint32_t centre = b.pixel(300, 200);
        QVERIFY(std::abs(int(centre & 0xFF) - 128) <= 2); // half opacity
        QCOMPARE(b.pixel(130, 200), kBlack);              // inside the slot, outside the circle
        // Turned 90 degrees about the slot's corner: the picture now lies left of x = 100.
        Bitmap t = flat(600, 400, kBlack);
        slide::rotateImage(t, white(200, 100), {300, 50, 200, 100, 90, 0}, 100);
        QCOMPARE(t.pixel(250, 150), kWhite);
        QCOMPARE(t.pixel(350, 100), kBlack);
    }

    // A video frame without template: fitted with even sizes, or at its own size when small
    // and not stretched.
    void fitVideoFrame_data() {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("1440x1080 anamorphic 16:9")
            << QSize(1440, 1080) << 1.7778 << false << QRect(0, 0, 1280, 720);
        QTest::newRow("640x480 stretched")
            << QSize(640, 480) << 4.0 / 3 << true << QRect(160, 0, 960, 720);
        QTest::newRow("640x480 kept")
            << QSize(640, 480) << 4.0 / 3 << false << QRect(320, 120, 640, 480);
        QTest::newRow("wide 1920x800 into 16:9")
            << QSize(1920, 800) << 2.4 << false << QRect(0, 94, 1280, 532);
    }
    void fitVideoFrame() {
        QFETCH(QSize, frame);
        QFETCH(double, ratio);
        QFETCH(bool, stretch);
        QFETCH(QRect, placed);
        Bitmap canvas = flat(1280, 720, kBlack);
        slide::VideoFrameLayout layout;
        layout.canvas = QSize(1280, 720);
        layout.aspectRatio = ratio;
        layout.stretchSmall = stretch;
        const QRect r =
            slide::composeTemplateFrame(canvas, white(frame.width(), frame.height()), layout);
        QCOMPARE(r, placed);
        QCOMPARE(canvas.pixel(r.center().x(), r.center().y()), kWhite);
        if (r.left() > 2)
            QCOMPARE(canvas.pixel(r.left() - 2, r.center().y()), kBlack);
    }

    // A quarter turn measures the display height on the turned width; with a template the
    // picture fills the slot.
    void videoFrameTurnAndSlot() {
        Bitmap canvas = flat(1280, 720, kBlack);
        slide::VideoFrameLayout layout;
        layout.canvas = QSize(1280, 720);
        layout.aspectRatio = 16.0 / 9;
        layout.rotateMode = 1;
        // 320 x 180 turned: 180 wide, 2 * (Round(180 * 16 / 9) div 2) = 320 high; kept at
        // that size unless small pictures are stretched.
        QCOMPARE(slide::composeTemplateFrame(canvas, white(320, 180), layout),
                 QRect(550, 200, 180, 320));
        layout.stretchSmall = true;
        QCOMPARE(slide::composeTemplateFrame(canvas, white(320, 180), layout),
                 QRect(438, 0, 404, 720));
        layout.rotateMode = 0;
        layout.slot = slide::TemplateSlot{100, 100, 300, 300, 0, 1};
        Bitmap slotted = flat(1280, 720, kBlack);
        QCOMPARE(slide::composeTemplateFrame(slotted, white(320, 180), layout),
                 QRect(100, 100, 300, 300));
        QCOMPARE(slotted.pixel(250, 250), kWhite);
        QCOMPARE(slotted.pixel(105, 105), kBlack); // outside the ellipse
        QCOMPARE(slotted.pixel(600, 250), kBlack);
        // A slot without area is no template.
        layout.slot = slide::TemplateSlot{100, 100, 0, 0, 0, 1};
        QCOMPARE(slide::composeTemplateFrame(slotted, white(320, 180), layout),
                 QRect(0, 0, 1280, 720));
    }

    void templateEdge() {
        Bitmap canvas = flat(40, 40, kBlack);
        Bitmap edge(10, 10); // transparent
        edge.setPixel(0, 0, kWhite);
        edge.setPixel(5, 5, 0x80808080u); // half-transparent grey, premultiplied
        slide::drawTemplateEdge(canvas, edge, 20, 10);
        QCOMPARE(canvas.pixel(20, 10), kWhite);
        QCOMPARE(canvas.pixel(21, 10), kBlack);
        QCOMPARE(canvas.pixel(25, 15), 0xFF808080u);
    }
};

QTEST_MAIN(TestSlideTemplate)
#include "test_slide_template.moc"

// Decorations drawn onto a slide picture: the five filters against their matrices, mirror,
// flip and turns, added pictures (opacity, scale, shapes, outline outside the shape, star
// points), captions (ink box at its stored corner, box grown by 10, frame keeping, progress,
// CJK fallback) and the skipping of entries whose numbers are missing.

#include "coord_picture.h"
#include "slideshow/render/slide/added_pictures.h"
#include "slideshow/render/slide/captions.h"
#include "slideshow/render/slide/picture_ops.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

using draw::Bitmap;
using testsupport::coordX;
using testsupport::coordY;

namespace {

uint32_t rgb(int r, int g, int b) {
    return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

int ch(uint32_t p, int shift) {
    return int((p >> shift) & 0xFF);
}

Bitmap flat(int w, int h, uint32_t p) {
    Bitmap b(w, h);
    b.fill(p);
    return b;
}

// Smallest rectangle of pixels that differ from background.
QRect inkBox(const Bitmap& b, uint32_t background) {
    int l = b.width(), t = b.height(), r = -1, btm = -1;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) != background) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                btm = std::max(btm, y);
            }
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, btm));
}

QString caption(const QString& text, int left, int top, int size, int outline,
                const QString& rest = QStringLiteral("100&0&0&0&0&0&50")) {
    // White to white gradient, regular style, top to bottom.
    return QStringLiteral("|%|1&%1|&|%2&%3&Noto Sans CJK JP&%4&%5&16777215&16777215&0&0&%6")
        .arg(text)
        .arg(left)
        .arg(top)
        .arg(size)
        .arg(outline)
        .arg(rest);
}

} // namespace

class TestSlideDecoration : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString sticker(int w, int h, uint32_t colour) {
        const QString path =
            m_dir.filePath(QStringLiteral("sticker_%1x%2_%3.png").arg(w).arg(h).arg(colour, 0, 16));
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(colour);
        img.save(path);
        return path;
    }

private Q_SLOTS:
    void filters_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<uint32_t>("input");
        QTest::addColumn<uint32_t>("expected");
        QTest::newRow("1 white to light grey (weights sum 0.931)")
            << 1 << rgb(255, 255, 255) << rgb(237, 237, 237);
        QTest::newRow("1 green weighs 0.518") << 1 << rgb(0, 255, 0) << rgb(132, 132, 132);
        QTest::newRow("2 brighten") << 2 << rgb(100, 100, 100) << rgb(151, 151, 151);
        QTest::newRow("3 darken") << 3 << rgb(100, 120, 10) << rgb(49, 69, 0);
        QTest::newRow("4 black to near white") << 4 << rgb(0, 0, 0) << rgb(255, 255, 255);
        QTest::newRow("4 white to black") << 4 << rgb(255, 255, 255) << rgb(0, 0, 0);
        QTest::newRow("4 colour") << 4 << rgb(10, 20, 30) << rgb(245, 235, 225);
        QTest::newRow("5 contrast") << 5 << rgb(100, 200, 0) << rgb(110, 220, 0);
        QTest::newRow("5 clamps") << 5 << rgb(250, 250, 250) << rgb(255, 255, 255);
        QTest::newRow("other numbers copy") << 9 << rgb(1, 2, 3) << rgb(1, 2, 3);
    }
    void filters() {
        QFETCH(int, filter);
        QFETCH(uint32_t, input);
        QFETCH(uint32_t, expected);
        const Bitmap out = slide::applyImageFilter(flat(4, 3, input), filter);
        QCOMPARE(out.width(), 4);
        QCOMPARE(out.height(), 3);
        const uint32_t p = out.pixel(3, 2);
        for (int s : {0, 8, 16, 24})
            QVERIFY2(std::abs(ch(p, s) - ch(expected, s)) <= 1, qPrintable(QString::number(p, 16)));
    }

    void wholePictureTurns_data() {
        QTest::addColumn<int>("op"); // 0 mirror, 1 flip, 2 half, 3 quarter cw, 4 quarter ccw
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("atOrigin"); // source pixel at the result's (0, 0)
        QTest::addColumn<QPoint>("atOneTwo"); // source pixel at the result's (1, 2)
        // Source 5 x 3.
        QTest::newRow("mirror") << 0 << QSize(5, 3) << QPoint(4, 0) << QPoint(3, 2);
        QTest::newRow("flip") << 1 << QSize(5, 3) << QPoint(0, 2) << QPoint(1, 0);
        QTest::newRow("half turn") << 2 << QSize(5, 3) << QPoint(4, 2) << QPoint(3, 0);
        QTest::newRow("quarter clockwise") << 3 << QSize(3, 5) << QPoint(0, 2) << QPoint(2, 1);
        QTest::newRow("quarter counter-clockwise")
            << 4 << QSize(3, 5) << QPoint(4, 0) << QPoint(2, 1);
    }
    void wholePictureTurns() {
        QFETCH(int, op);
        QFETCH(QSize, size);
        QFETCH(QPoint, atOrigin);
        QFETCH(QPoint, atOneTwo);
        const Bitmap src(testsupport::coordPicture(5, 3, 0));
        Bitmap out;
        switch (op) {
        case 0:
            out = slide::mirrorBitmap(src);
            break;
        case 1:
            out = slide::flipBitmap(src);
            break;
        case 2:
            out = slide::rotateBitmap180(src);
            break;
        case 3:
            out = slide::rotateBitmap90(src);
            break;
        default:
            out = slide::rotateBitmap270(src);
            break;
        }
        QCOMPARE(QSize(out.width(), out.height()), size);
        QCOMPARE(QPoint(coordX(out.pixel(0, 0)), coordY(out.pixel(0, 0))), atOrigin);
        QCOMPARE(QPoint(coordX(out.pixel(1, 2)), coordY(out.pixel(1, 2))), atOneTwo);
    }

    // A quarter turn of a 4 x 2 picture: 2 x 4, its top-left is the source's bottom-left.
    void quarterTurnSmall() {
        const Bitmap out = slide::rotateBitmap90(Bitmap(testsupport::coordPicture(4, 2, 0)));
        QCOMPARE(out.width(), 2);
        QCOMPARE(out.height(), 4);
        QCOMPARE(coordX(out.pixel(0, 0)), 0);
        QCOMPARE(coordY(out.pixel(0, 0)), 1);
    }

    void addedPictureHalfOpacity() {
        Bitmap b = flat(100, 80, rgb(0, 0, 200));
        const QString s = sticker(20, 10, 0xFFFFFFFFu);
        const auto report = slide::drawAddImages(
            b, QStringLiteral("|%|1&%1|&|10&20&200&300&50&0&0&0&0&16777215").arg(s));
        QVERIFY(report.problems.empty());
        QCOMPARE(report.drawn.size(), size_t(1));
        // 200 % x 300 % of 20 x 10.
        QCOMPARE(report.drawn[0], QRectF(10, 20, 40, 30));
        const uint32_t mid = b.pixel(30, 35);
        QVERIFY(std::abs(ch(mid, 16) - 128) <= 2);
        QVERIFY(std::abs(ch(mid, 0) - 228) <= 2);
        QCOMPARE(b.pixel(5, 35), rgb(0, 0, 200));
        QCOMPARE(b.pixel(55, 35), rgb(0, 0, 200));
    }

    // The outline lies outside the shape, P pixels wide, in the outline colour.
    void addedPictureOutline() {
        Bitmap b = flat(100, 100, rgb(0, 0, 0));
        const QString s = sticker(40, 40, 0xFFFFFFFFu);
        // Outline 5 in red (Windows colour 255), rectangle.
        slide::drawAddImages(b, QStringLiteral("|%|1&%1|&|30&30&100&100&100&0&0&0&5&255").arg(s));
        QCOMPARE(b.pixel(50, 50), rgb(255, 255, 255));
        QCOMPARE(b.pixel(27, 50), rgb(255, 0, 0)); // 3 px outside the left edge
        QCOMPARE(b.pixel(50, 73), rgb(255, 0, 0)); // 3 px below
        QCOMPARE(b.pixel(22, 50), rgb(0, 0, 0));   // beyond the outline
        QCOMPARE(b.pixel(2, 2), rgb(0, 0, 0));     // the enclosing rectangle stays off-canvas
    }

    // Shape 2 on a 200 x 100 drawn size clips to the circle of diameter 100, centred.
    void addedPictureCircle() {
        Bitmap b = flat(200, 100, rgb(0, 0, 0));
        const QString s = sticker(200, 100, 0xFFFFFFFFu);
        slide::drawAddImages(b, QStringLiteral("|%|1&%1|&|0&0&100&100&100&0&0&2&0&0").arg(s));
        QCOMPARE(b.pixel(100, 50), rgb(255, 255, 255));
        QCOMPARE(b.pixel(55, 50), rgb(255, 255, 255));
        QCOMPARE(b.pixel(45, 50), rgb(0, 0, 0));
        QCOMPARE(b.pixel(100, 3), rgb(255, 255, 255));
        QCOMPARE(b.pixel(60, 10), rgb(0, 0, 0));
    }

    void addedPictureFlipAndTurn() {
        // Left half red, right half green.
        QImage img(20, 10, QImage::Format_ARGB32);
        img.fill(0xFF00FF00u);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                img.setPixel(x, y, 0xFFFF0000u);
        const QString path = m_dir.filePath(QStringLiteral("halves.png"));
        img.save(path);
        Bitmap b = flat(60, 60, rgb(0, 0, 0));
        slide::drawAddImages(b, QStringLiteral("|%|1&%1|&|20&25&100&100&100&0&1&0&0&0").arg(path));
        QCOMPARE(b.pixel(22, 30), rgb(0, 255, 0)); // mirrored: green on the left
        QCOMPARE(b.pixel(37, 30), rgb(255, 0, 0));
        // Turned 90 degrees about its centre (30, 30): the left half goes to the top.
        Bitmap t = flat(60, 60, rgb(0, 0, 0));
        slide::drawAddImages(t, QStringLiteral("|%|1&%1|&|20&25&100&100&100&90&0&0&0&0").arg(path));
        QCOMPARE(t.pixel(30, 22), rgb(255, 0, 0));
        QCOMPARE(t.pixel(30, 37), rgb(0, 255, 0));
        QCOMPARE(t.pixel(22, 30), rgb(0, 0, 0));
    }

    void addedPictureProblems() {
        Bitmap b = flat(40, 40, rgb(0, 0, 0));
        const QString good = sticker(4, 4, 0xFFFFFFFFu);
        const QString text = m_dir.filePath(QStringLiteral("not_a_picture.png"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("text");
        f.close();
        const QString images = QStringLiteral("|%|1&/nowhere/x.png|&|0&0&100&100&100&0&0&0&0&0"
                                              "|%|1&%1|&|0&0&100&100&100&0&0&0&0&0"
                                              "|%|1&%2|&|0&0&big&100"
                                              "|%|0&%2|&|0&0&100&100"
                                              "|%|1&%2|&|10&10&100&100&100&0&0&0&0&0")
                                   .arg(text, good);
        const auto report = slide::drawAddImages(b, images);
        QCOMPARE(report.problems.size(), size_t(3));
        QCOMPARE(report.problems[0].kind, slide::ProblemKind::MissingFile);
        QCOMPARE(report.problems[0].file, QStringLiteral("/nowhere/x.png"));
        QCOMPARE(report.problems[1].kind, slide::ProblemKind::UnreadableFile);
        QCOMPARE(report.problems[2].kind, slide::ProblemKind::BadEntry);
        // The last entry is drawn all the same.
        QCOMPARE(report.drawn.size(), size_t(1));
        QCOMPARE(b.pixel(11, 11), rgb(255, 255, 255));
    }

    // The editor's preview: positions divided by the preview scale, a selected picture outside
    // the frame brought to its middle, the turned bounds reported, and the picture left out
    // while the editor moves it.
    void addedPictureEditorSelection() {
        const QString s = sticker(200, 100, 0xFFFFFFFFu);
        slide::PictureContext ctx;
        ctx.editMode = true;
        ctx.previewScale = 2.0;
        ctx.frame = QSize(800, 600);
        ctx.selectedIndex = 1;
        const QString images = QStringLiteral("|%|1&%1|&|0&0&100&100&100&0&0&0&0&0"
                                              "|%|1&%1|&|900&100&100&100&100&90&0&0&0&0")
                                   .arg(s);
        Bitmap b = flat(400, 300, rgb(0, 0, 0));
        const auto report = slide::drawAddImages(b, images, ctx);
        QCOMPARE(report.selected.index, 1);
        QCOMPARE(report.selected.sourceSize, QSize(200, 100));
        // Stored at 900 >= 800: drawn at 400, i.e. 200 preview pixels.
        QCOMPARE(report.selected.baseRect, QRect(200, 50, 100, 50));
        // Turned a quarter about its centre (250, 75): 50 x 100.
        QCOMPARE(report.selected.rect, QRect(225, 25, 50, 100));
        QCOMPARE(report.selected.size, QSize(50, 100));
        QCOMPARE(b.pixel(250, 30), rgb(255, 255, 255));
        ctx.selectedSizingOrMoving = true;
        Bitmap moving = flat(400, 300, rgb(0, 0, 0));
        slide::drawAddImages(moving, images, ctx);
        QCOMPARE(moving.pixel(250, 30), rgb(0, 0, 0));
        QCOMPARE(moving.pixel(10, 10), rgb(255, 255, 255)); // the other entry still drawn
    }

    void starPoints_data() {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("j");
        QTest::addColumn<QPoint>("point");
        // Wide: R grows by 2 while the lowest point stays inside: R = 54 about (100, 54), the
        // top point on the top edge.
        QTest::newRow("wide top") << QRect(0, 0, 200, 100) << 0 << QPoint(100, 0);
        QTest::newRow("wide 144 degrees") << QRect(0, 0, 200, 100) << 4 << QPoint(131, 97);
        QTest::newRow("wide inner 36 degrees") << QRect(0, 0, 200, 100) << 1 << QPoint(118, 29);
        // Square: R grows to 53 about (50, 50).
        QTest::newRow("square top") << QRect(0, 0, 100, 100) << 0 << QPoint(50, -3);
        QTest::newRow("square 72 degrees") << QRect(0, 0, 100, 100) << 2 << QPoint(100, 34);
        QTest::newRow("square inner 36") << QRect(0, 0, 100, 100) << 1 << QPoint(67, 26);
        QTest::newRow("offset") << QRect(10, 20, 100, 100) << 0 << QPoint(60, 17);
    }
    void starPoints() {
        QFETCH(QRect, rect);
        QFETCH(int, j);
        QFETCH(QPoint, point);
        const auto pts = slide::starPoints(rect.x(), rect.y(), rect.width(), rect.height());
        QCOMPARE(pts[size_t(j)], point);
    }

    // The ink of a caption starts at its stored (left, top); its box is the ink bounds
    // grown by 10 on every side.
    void captionInkAndBox() {
        Bitmap b = flat(400, 200, rgb(0, 0, 0));
        // Box on, blue (Windows 16711680), no border strokes, opaque.
        const auto report = slide::drawAddTexts(
            b, caption(QStringLiteral("Hello"), 50, 40, 60, 0, "100&0&0&1&16711680&0&100"), {});
        QCOMPARE(report.drawn.size(), size_t(1));
        const auto& g = report.drawn[0];
        QVERIFY(std::abs(g.inkBounds.left() - 50) <= 1);
        QVERIFY(std::abs(g.inkBounds.top() - 40) <= 1);
        QCOMPARE(g.boxRect, g.inkBounds.adjusted(-10, -10, 10, 10));
        const QRect ink = inkBox(b, rgb(0, 0, 0));
        QVERIFY2(std::abs(ink.left() - 40) <= 1 && std::abs(ink.top() - 30) <= 1,
                 qPrintable(QString("%1,%2").arg(ink.left()).arg(ink.top())));
        QCOMPARE(b.pixel(int(g.boxRect.left()) + 3, int(g.boxRect.top()) + 3), rgb(0, 0, 255));
        // Without the box the ink itself starts at (50, 40).
        Bitmap plain = flat(400, 200, rgb(0, 0, 0));
        slide::drawAddTexts(plain, caption(QStringLiteral("Hello"), 50, 40, 60, 0), {});
        const QRect textInk = inkBox(plain, rgb(0, 0, 0));
        QVERIFY2(std::abs(textInk.left() - 50) <= 1 && std::abs(textInk.top() - 40) <= 1,
                 qPrintable(QString("%1,%2").arg(textInk.left()).arg(textInk.top())));
    }

    // A font this machine lacks falls back to a CJK font: Japanese still has ink.
    void japaneseCaptionWithMissingFont() {
        Bitmap b = flat(300, 100, rgb(0, 0, 0));
        slide::drawAddTexts(
            b, QStringLiteral("|%|1&桜の季節|&|10&10&Tahoma&40&2&65280&65535&1&0&100&0&0&0&0&4&50"),
            {});
        const QRect ink = inkBox(b, rgb(0, 0, 0));
        QVERIFY(ink.width() > 120);
        QVERIFY(ink.height() > 25);
    }

    void verticalCaption() {
        Bitmap b = flat(100, 300, rgb(0, 0, 0));
        const auto report = slide::drawAddTexts(
            b, caption(QStringLiteral("日本語"), 20, 10, 40, 0, "100&1&0&0&0&0&50"), {});
        QCOMPARE(report.drawn.size(), size_t(1));
        QVERIFY(report.drawn[0].measured.height() > 2 * report.drawn[0].measured.width());
    }

    // Positions at or beyond the frame: static captions go to the middle, timed ones to
    // 20 pixels inside the edge.
    void keptOnFrame_data() {
        QTest::addColumn<bool>("dynamic");
        QTest::addColumn<QPoint>("corner");
        QTest::newRow("static") << false << QPoint(200, 100);
        QTest::newRow("timed") << true << QPoint(380, 180);
    }
    void keptOnFrame() {
        QFETCH(bool, dynamic);
        QFETCH(QPoint, corner);
        Bitmap b = flat(400, 200, rgb(0, 0, 0));
        slide::CaptionContext ctx;
        ctx.frame = QSize(400, 200);
        const QString text = caption(QStringLiteral("X"), 400, 250, 10, 0);
        const auto report = dynamic ? slide::drawDynamicTexts(b, text, ctx, false, 0)
                                    : slide::drawAddTexts(b, text, ctx);
        QCOMPARE(report.drawn.at(0).textRect.topLeft(), corner);
        // Without a frame size the stored position stands.
        const auto unframed = slide::drawAddTexts(b, text, {});
        QCOMPARE(unframed.drawn.at(0).textRect.topLeft(), QPoint(400, 250));
    }

    // Opacity: alpha per cent to bytes rounding down, scaled by the progress of timed
    // captions when animated.
    void captionOpacity_data() {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<bool>("animate");
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("fill");
        QTest::newRow("opaque") << 100 << false << 0 << 255;
        QTest::newRow("half") << 50 << false << 0 << 127;
        QTest::newRow("progress ignored unless animated") << 100 << false << 30 << 255;
        QTest::newRow("animated half way") << 100 << true << 50 << 127;
    }
    void captionOpacity() {
        QFETCH(int, alpha);
        QFETCH(bool, animate);
        QFETCH(int, progress);
        QFETCH(int, fill);
        Bitmap b = flat(200, 200, rgb(0, 0, 0));
        // A solid square glyph, white.
        const auto report =
            slide::drawDynamicTexts(b,
                                    caption(QStringLiteral("■"), 20, 20, 150, 0,
                                            QStringLiteral("%1&0&0&0&0&0&50").arg(alpha)),
                                    {}, animate, progress);
        const QPoint c = report.drawn.at(0).inkBounds.center().toPoint();
        QVERIFY2(std::abs(ch(b.pixel(c.x(), c.y()), 16) - fill) <= 2,
                 qPrintable(QString::number(b.pixel(c.x(), c.y()), 16)));
    }

    void captionScaleAndIndex() {
        Bitmap b = flat(400, 200, rgb(0, 0, 0));
        slide::CaptionContext ctx;
        ctx.scale = 2.0;
        ctx.selectedIndex = 1;
        const QString texts =
            caption("A", 10, 10, 41, 0) + QStringLiteral("|%|0&off|&|0&0&T&9&0&0&0&0&0") +
            QStringLiteral("|%|1&bad|&|x&0&T&9&0&0&0&0&0") + caption("B", 101, 60, 41, 0);
        const auto report = slide::drawAddTexts(b, texts, ctx);
        // The disabled entry is not counted; the broken one is counted, skipped, reported.
        QCOMPARE(report.problems.size(), size_t(1));
        QCOMPARE(report.drawn.size(), size_t(2));
        QCOMPARE(report.selected.index, -1);
        ctx.selectedIndex = 2;
        const auto again = slide::drawAddTexts(b, texts, ctx);
        QCOMPARE(again.selected.index, 2);
        // Halved and rounded half up: (101, 60) -> (51, 30).
        QCOMPARE(again.selected.textRect.topLeft(), QPoint(51, 30));
        // The editor hides the caption it is moving.
        ctx.hideSelected = true;
        QCOMPARE(slide::drawAddTexts(b, texts, ctx).drawn.size(), size_t(1));
    }

    // Rounding half up holds for negative positions too: -5 stays -5, -5 at scale 2 is -2.
    void negativePositions() {
        Bitmap b = flat(100, 100, rgb(0, 0, 0));
        QCOMPARE(
            slide::drawAddTexts(b, caption("A", -5, -7, 20, 0), {}).drawn.at(0).textRect.topLeft(),
            QPoint(-5, -7));
        slide::CaptionContext half;
        half.scale = 2.0;
        QCOMPARE(slide::drawAddTexts(b, caption("A", -5, -7, 20, 0), half)
                     .drawn.at(0)
                     .textRect.topLeft(),
                 QPoint(-2, -3));
    }

    void turnedSize() {
        QCOMPARE(slide::turnedSize(100, 20, 90), QSize(20, 100));
        QCOMPARE(slide::turnedSize(100, 20, 180), QSize(100, 20));
        QCOMPARE(slide::turnedSize(100, 100, 45), QSize(141, 141));
    }
};

QTEST_MAIN(TestSlideDecoration)
#include "test_slide_decoration.moc"

// The preview's arithmetic: fitting, offsets, handles and hit squares, every resize row, size
// percentages and the clamps of a drop.

#include "slideshow/editor/preview_geometry.h"

#include <QtTest>

using namespace editor;

// Qt's test tables hold their cells as QVariant, so Edges must be a registered meta type before
// resize_data adds a column of it. The macro belongs at global scope, hence the qualified name.
Q_DECLARE_METATYPE(editor::Edges)

class PreviewGeometryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs the slots by name: fit_data fills the table and fit then runs once for each
    // row. Renaming one without the other breaks the pair.
    void fit_data();
    void fit();
    void controlAndOffset();
    void handles();
    void resize_data();
    void resize();
    void percentsAndDrops();
    void cutOffBands_data();
    void cutOffBands();
};

void PreviewGeometryTest::fit_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("fitted");
    QTest::addColumn<double>("rate");
    // The rate is picture pixels per shown pixel, 2000 / 690 = 2.899. The exact height would be
    // 345, but 344 is expected, so rounding to nearest in the fit would fail this row.
    QTest::newRow("wide") << QSize(2000, 1000) << QSize(690, 345) << QSize(690, 344)
                          << 2000.0 / 690;
    QTest::newRow("small stays") << QSize(400, 300) << QSize(690, 420) << QSize(400, 300) << 1.0;
    // The side that needs the stronger reduction decides: 2000 / 420 = 4.76 beats 1000 / 690 =
    // 1.45, and 1000 / 4.76 gives the width 210.
    QTest::newRow("tall") << QSize(1000, 2000) << QSize(690, 420) << QSize(210, 420)
                          << 2000.0 / 420;
    QTest::newRow("1x1") << QSize(1, 1) << QSize(690, 420) << QSize(1, 0) << 1.0;
    // An empty picture or box gives the invalid QSize(), which is -1 by -1 and does not equal
    // QSize(0, 0). The rate stays 1.0, so a caller can still divide by it.
    QTest::newRow("empty") << QSize(0, 0) << QSize(690, 420) << QSize() << 1.0;
    QTest::newRow("no box") << QSize(400, 300) << QSize(0, 0) << QSize() << 1.0;
}

void PreviewGeometryTest::fit() {
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    const Fit f = fitBitmapToBox(picture, box);
    // QTEST compares with the named column of the current row. The value must have exactly the
    // column's type; doubles are compared with Qt's small relative tolerance.
    QTEST(f.size, "fitted");
    QTEST(f.rate, "rate");
}

void PreviewGeometryTest::controlAndOffset() {
    // The control is the fitted size centred in the box, with halves cut down: (420 - 345) / 2 =
    // 37.5 gives y 37.
    QCOMPARE(previewControlRect(QSize(2000, 1000), QSize(690, 420)), QRect(0, 37, 690, 345));
    QCOMPARE(previewControlRect(QSize(400, 300), QSize(690, 420)), QRect(145, 60, 400, 300));
    QCOMPARE(previewControlRect(QSize(1000, 2000), QSize(690, 420)), QRect(240, 0, 210, 420));
    // With no picture to fit, the control takes the whole box.
    QCOMPARE(previewControlRect(QSize(0, 0), QSize(690, 420)), QRect(0, 0, 690, 420));
    // The spare pixel of height, 345 - 344, halves to 0, so the picture stays at the top.
    QCOMPARE(pictureOffset(QSize(690, 345), QSize(690, 344)), QPoint(0, 0));
    QCOMPARE(pictureOffset(QSize(690, 420), QSize(600, 420)), QPoint(45, 0));
}

void PreviewGeometryTest::handles() {
    const auto p = grabPoints(10, 20, 31, 41);
    // The handles run from the top left corner down the left side and on round the frame. The
    // middles are cut down: (10 + 31) / 2 = 20 and (20 + 41) / 2 = 30. These indexes are the
    // handle numbers the resize rows use, so the order must not change.
    const std::array<QPoint, 8> expected{QPoint(10, 20), QPoint(10, 30), QPoint(10, 41),
                                         QPoint(20, 41), QPoint(31, 41), QPoint(31, 30),
                                         QPoint(31, 20), QPoint(20, 20)};
    QCOMPARE(p, expected);
    // The hit square of a handle runs from point - 3 for six pixels.
    QCOMPARE(hitHandle(p, QPoint(7, 17)), std::optional<int>(0));
    QCOMPARE(hitHandle(p, QPoint(12, 22)), std::optional<int>(0));
    // Handle 0 at x 10 covers x 7 to 12, so 13 is the first column outside on the right and 6 the
    // first on the left.
    QCOMPARE(hitHandle(p, QPoint(13, 22)), std::nullopt);
    QCOMPARE(hitHandle(p, QPoint(6, 20)), std::nullopt);
    QCOMPARE(hitHandle(p, QPoint(33, 43)), std::optional<int>(4));
    QCOMPARE(hitHandle(p, QPoint(20, 18)), std::optional<int>(7));
    // The dashed sides: left upper half, left lower, bottom left, bottom right, right lower,
    // right upper, top right, top left.
    const std::array<QRect, 8> lines{QRect(10, 25, 1, 2), QRect(10, 35, 1, 3), QRect(15, 41, 2, 1),
                                     QRect(25, 41, 3, 1), QRect(31, 35, 1, 3), QRect(31, 25, 1, 2),
                                     QRect(25, 20, 3, 1), QRect(15, 20, 2, 1)};
    // Each dash starts 5 pixels after one handle and stops 3 before the next, so its length is the
    // gap less 8: 30 - 20 leaves 2, 41 - 30 leaves 3. In the 10 by 10 frame below the gaps are 5,
    // which leaves nothing to draw.
    QCOMPARE(frameLines(p), lines);
    // Too small a frame has handles only.
    for (const QRect& line : frameLines(grabPoints(0, 0, 10, 10)))
        QVERIFY(line.isEmpty());
    // The body includes its left and top edges and excludes the right and bottom ones, so x 31 and
    // y 41 already miss. The first four arguments are edges, not a width and height.
    QVERIFY(hitBody(10, 20, 31, 41, QPoint(10, 20)));
    QVERIFY(!hitBody(10, 20, 31, 41, QPoint(31, 30)));
    QVERIFY(!hitBody(10, 20, 31, 41, QPoint(20, 41)));
}

void PreviewGeometryTest::resize_data() {
    QTest::addColumn<int>("handle");
    QTest::addColumn<bool>("proportional");
    QTest::addColumn<Edges>("expected");
    // From (100, 100, 200, 150), moved by (10, 20), k = 0.5.
    QTest::newRow("0 free") << 0 << false << Edges{110, 120, 200, 150};
    QTest::newRow("1 free") << 1 << false << Edges{110, 100, 200, 150};
    QTest::newRow("2 free") << 2 << false << Edges{110, 100, 200, 170};
    QTest::newRow("3 free") << 3 << false << Edges{100, 100, 200, 170};
    QTest::newRow("4 free") << 4 << false << Edges{100, 100, 210, 170};
    QTest::newRow("5 free") << 5 << false << Edges{100, 100, 210, 150};
    QTest::newRow("6 free") << 6 << false << Edges{100, 120, 210, 150};
    QTest::newRow("7 free") << 7 << false << Edges{100, 120, 200, 150};
    // Here k is height over width, 50 / 100. Handle 0 follows the horizontal move: width 90 gives
    // height 45, and the top becomes 150 - 45 = 105 while the bottom right corner stays put. The
    // vertical move of 20 is ignored.
    QTest::newRow("0 prop") << 0 << true << Edges{110, 105, 200, 150};
    QTest::newRow("1 prop") << 1 << true << Edges{110, 100, 200, 145};
    QTest::newRow("2 prop") << 2 << true << Edges{110, 100, 200, 145};
    // The bottom handle follows the vertical move instead: height 70 / 0.5 gives width 140, so the
    // right edge goes to 240.
    QTest::newRow("3 prop") << 3 << true << Edges{100, 100, 240, 170};
    QTest::newRow("4 prop") << 4 << true << Edges{100, 100, 210, 155};
    QTest::newRow("5 prop") << 5 << true << Edges{100, 100, 210, 155};
    // The top right corner follows the vertical move, unlike the other corners: height 30 gives
    // width 60 and the right edge 160. The horizontal move is ignored.
    QTest::newRow("6 prop") << 6 << true << Edges{100, 120, 160, 150};
    QTest::newRow("7 prop") << 7 << true << Edges{100, 120, 160, 150};
}

void PreviewGeometryTest::resize() {
    QFETCH(int, handle);
    QFETCH(bool, proportional);
    QTEST(resizeStep(Edges{100, 100, 200, 150}, handle, 10, 20, proportional, 0.5), "expected");
    // An empty picture (k 0) never divides: proportional rows act free.
    QCOMPARE(resizeStep(Edges{100, 100, 200, 150}, handle, 10, 20, proportional, 0.0),
             resizeStep(Edges{100, 100, 200, 150}, handle, 10, 20, false, 0.5));
}

void PreviewGeometryTest::percentsAndDrops() {
    QCOMPARE(sizePercent(50, 100, 1.0), 50);
    // The percentage is of the shown size: 100 at rate 2.0 shows as 50, so an item of 50 is 100
    // percent.
    QCOMPARE(sizePercent(50, 100, 2.0), 100);
    QCOMPARE(sizePercent(33, 200, 3.0), 50); // 33 * 100 / 66.67 = 49.5 -> 50
    // A natural size of 0 gives 0 instead of a division by zero.
    QCOMPARE(sizePercent(10, 0, 1.0), 0);
    QCOMPARE(droppedPosition(90, 40, 1.0), 90);
    QCOMPARE(droppedPosition(-39, 40, 1.0), -39); // still overlaps: kept
    QCOMPARE(droppedPosition(-40, 40, 1.0), 0);   // wholly off: back to the edge
    QCOMPARE(droppedPosition(-25, 20, 2.0), 0);
    // The drop is scaled back to picture pixels and rounded: 15 * 2.9 = 43.5 gives 44, where
    // cutting down would give 43.
    QCOMPARE(droppedPosition(15, 20, 2.9), 44);
}

void PreviewGeometryTest::cutOffBands_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<QRect>("first");
    QTest::addColumn<QRect>("second");
    // Wider than the output: left and right go; the odd pixel goes to the second band.
    QTest::newRow("wide") << QSize(690, 345) << 16.0 / 9 << QRect(0, 0, 38, 345)
                          << QRect(651, 0, 39, 345);
    QTest::newRow("square output")
        << QSize(400, 300) << 1.0 << QRect(0, 0, 50, 300) << QRect(350, 0, 50, 300);
    // Taller than the output: top and bottom go.
    QTest::newRow("tall") << QSize(400, 300) << 16.0 / 9 << QRect(0, 0, 400, 37)
                          << QRect(0, 262, 400, 38);
    // No cut means two default rectangles. The comparison is exact, so an empty band placed
    // elsewhere would fail.
    QTest::newRow("same aspect") << QSize(1280, 720) << 16.0 / 9 << QRect() << QRect();
    QTest::newRow("no aspect") << QSize(400, 300) << 0.0 << QRect() << QRect();
    QTest::newRow("empty picture") << QSize(0, 0) << 16.0 / 9 << QRect() << QRect();
    // The height to keep is 9 / 16 of a pixel; the remainder of 0.44 is too little for a band.
    QTest::newRow("one pixel") << QSize(1, 1) << 16.0 / 9 << QRect() << QRect();
}

void PreviewGeometryTest::cutOffBands() {
    QFETCH(QSize, picture);
    QFETCH(double, aspect);
    // The qualification is needed: inside this slot the plain name finds the slot itself and hides
    // the function under test.
    const std::array<QRect, 2> bands = editor::cutOffBands(picture, aspect);
    QTEST(bands[0], "first");
    QTEST(bands[1], "second");
}

// This main creates only a QCoreApplication, so tests added here cannot use widgets or pixmaps.
QTEST_GUILESS_MAIN(PreviewGeometryTest)
#include "test_preview_geometry.moc"

// Picture loading: the reduction of large pictures, the layouts of output mode and crops
// (turned crops included), the fit and fill of drawImageToBitmap, and the failures.

#include "coord_picture.h"
#include "slideshow/render/slide/draw_problem.h"
#include "slideshow/render/slide/picture_loader.h"
#include "test_support.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

using draw::Bitmap;

namespace {

// Only the colour bytes count, so a transparent zero pixel is black too. The second test decides:
// it keeps each channel below 16, which 0x00001000 fails although it passes the first.
bool isBlack(uint32_t p) {
    return (p & 0x00FFFFFFu) < 0x00101010u && (p & 0x00F0F0F0u) == 0;
}

} // namespace

// QtTest runs the slots on a single object, so files that one slot leaves in m_dir are still there
// for later ones.
class TestSlideLoading : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The name alone decides whether a file is reused: a second call with the same name but
    // another size or colour returns the first picture.
    QString picture(const QString& name, int w, int h, const QString& colour = "red") {
        const QString path = m_dir.filePath(name);
        if (!QFile::exists(path)) {
            const bool ok =
                testsupport::ffmpeg({"-f", "lavfi", "-i",
                                     QStringLiteral("color=c=%1:s=%2x%3").arg(colour).arg(w).arg(h),
                                     "-frames:v", "1", "-update", "1", path});
            if (!ok)
                qWarning() << "ffmpeg failed for" << path;
        }
        return path;
    }

    // PNG is lossless, so the coordinates held in the pixels' colours come back exact; the size is
    // part of the name, so each size has its own file.
    QString coordFile(int w, int h) {
        const QString path = m_dir.filePath(QStringLiteral("coord_%1x%2.png").arg(w).arg(h));
        if (!QFile::exists(path))
            testsupport::coordPicture(w, h, 0).convertToFormat(QImage::Format_RGB32).save(path);
        return path;
    }

private Q_SLOTS:
    void reduction_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("working");
        // The factor falls in steps of one percent until the width is within 4000: 0.67 gives
        // 4020, 0.66 gives 3960 x 2640.
        QTest::newRow("6000x4000, 34 steps") << QSize(6000, 4000) << QSize(3960, 2640);
        QTest::newRow("4001x3000, one step") << QSize(4001, 3000) << QSize(3960, 2970);
        // A portrait is measured by its height against 3000: 0.67 gives 3015, 0.66 gives 2970 and
        // a width of 1980.
        QTest::newRow("portrait 3000x4500") << QSize(3000, 4500) << QSize(1980, 2970);
        QTest::newRow("square stays") << QSize(5000, 5000) << QSize(5000, 5000);
        QTest::newRow("8000x6000") << QSize(8000, 6000) << QSize(4000, 3000);
        // Sides are cut to the even number below, 321 to 320 and 243 to 242, except that a side of
        // 1 rises to 2 as in the last two rows.
        QTest::newRow("small odd sizes become even") << QSize(321, 243) << QSize(320, 242);
        QTest::newRow("4000 wide is not reduced") << QSize(4000, 3000) << QSize(4000, 3000);
        QTest::newRow("1x1 works at 2x2") << QSize(1, 1) << QSize(2, 2);
        QTest::newRow("one pixel high") << QSize(300, 1) << QSize(300, 2);
    }
    void reduction() {
        QFETCH(QSize, picture);
        QFETCH(QSize, working);
        const auto r = slide::reductionFor(picture.width(), picture.height());
        QCOMPARE(QSize(r.width, r.height), working);
    }

    // Qt refuses whole pictures above its allocation limit; the loader decodes reduced.
    void largeJpegLoadsReduced() {
        const QString path = picture(QStringLiteral("big.jpg"), 8000, 6000, "blue");
        QElapsedTimer t;
        t.start();
        auto bmp = slide::getBitmap(path, {});
        QVERIFY2(bmp.ok(), qPrintable(bmp.errorText()));
        QCOMPARE(bmp->width(), 4000);
        QCOMPARE(bmp->height(), 3000);
        // Blue is the low byte and red the third, so swapped channels would fail here. The bounds
        // leave room for JPEG's loss.
        const uint32_t p = bmp->pixel(2000, 1500);
        QVERIFY((p & 0xFF) > 200 && ((p >> 16) & 0xFF) < 40);
    }

    // A 4:3 picture in a 16:9 frame: black bars of equal width left and right.
    void outputModeFitsWithEqualBars() {
        const QString path = picture(QStringLiteral("w640.png"), 640, 480, "white");
        slide::LoadOptions o;
        o.outputMode = true;
        o.frameSize = QSize(1280, 720);
        auto bmp = slide::getBitmap(path, o);
        QVERIFY(bmp.ok());
        QCOMPARE(bmp->width(), 1280);
        QCOMPARE(bmp->height(), 720);
        // The picture covers 960 columns from 160.
        QVERIFY(isBlack(bmp->pixel(158, 360)));
        // 640 x 480 grows by 1.5 to 960 x 720, which leaves (1280 - 960) / 2 = 160 columns on each
        // side. The probes keep about two pixels from the edges, where scaling may blend white
        // with black.
        QVERIFY(!isBlack(bmp->pixel(162, 360)));
        QVERIFY(!isBlack(bmp->pixel(1117, 360)));
        QVERIFY(isBlack(bmp->pixel(1121, 360)));
        // Output mode with crop fills the frame.
        o.crop = true;
        auto filled = slide::getBitmap(path, o);
        QVERIFY(!isBlack(filled->pixel(2, 2)));
        QVERIFY(!isBlack(filled->pixel(1277, 717)));
    }

    // Crop rectangles, plain and given after a turn: the result shows the right source pixels.
    void crops_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("rotated");
        QTest::addColumn<QRectF>("cut");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("firstSource"); // source pixel at the result's (0, 0)
        // Picture 200 x 100.
        QTest::newRow("plain") << 0 << 0 << QRectF(10, 20, 50, 30) << QSize(50, 30)
                               << QPoint(10, 20);
        // In the turned rows cut is measured on the turned picture, but the result is not turned.
        // A quarter clockwise puts source row y at column 100 - y: columns 10 to 40 are source
        // rows 60 to 90, and rows 20 to 70 are source columns 20 to 70.
        QTest::newRow("after 90") << 1 << 90 << QRectF(10, 20, 30, 50) << QSize(50, 30)
                                  << QPoint(20, 100 - 10 - 30);
        QTest::newRow("after 180") << 1 << 180 << QRectF(10, 20, 50, 30) << QSize(50, 30)
                                   << QPoint(200 - 50 - 10, 100 - 30 - 20);
        // Here source column x lies at row 200 - x, so rows 20 to 70 of the turned picture are
        // source columns 130 to 180.
        QTest::newRow("after 270")
            << 1 << 270 << QRectF(10, 20, 30, 50) << QSize(50, 30) << QPoint(200 - 20 - 50, 10);
    }
    void crops() {
        QFETCH(int, mode);
        QFETCH(int, rotated);
        QFETCH(QRectF, cut);
        QFETCH(QSize, size);
        QFETCH(QPoint, firstSource);
        slide::LoadOptions o;
        o.crop = true;
        o.cropRotateMode = mode;
        o.rotated = rotated;
        o.cropRect = cut;
        auto bmp = slide::getBitmap(coordFile(200, 100), o);
        QVERIFY(bmp.ok());
        QCOMPARE(QSize(bmp->width(), bmp->height()), size);
        // One pixel in from the corner, each coordinate has to grow by exactly 1; a result
        // mirrored across its 50 columns would show firstSource.x() + 48 instead.
        const uint32_t p = bmp->pixel(1, 1);
        QCOMPARE(testsupport::coordX(p), firstSource.x() + 1);
        QCOMPARE(testsupport::coordY(p), firstSource.y() + 1);
    }

    void failures_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("code");
        QTest::newRow("missing") << QString() << slide::kErrorMissingFile;
        QTest::newRow("not a picture") << QStringLiteral("hello") << slide::kErrorUnreadableFile;
        QTest::newRow("empty file") << QStringLiteral("") << slide::kErrorUnreadableFile;
    }
    void failures() {
        QFETCH(QString, content);
        QFETCH(int, code);
        // The content's length goes after the suffix, so the two unreadable rows get separate
        // files, the one with hello ending in .jpg5. The folder makes the path differ from the
        // bare file name checked at the end.
        const QString path = m_dir.filePath(QStringLiteral("sub/broken_%1.jpg").arg(code) +
                                            QString::number(content.size()));
        // isNull tells the row without a file from one whose file has no bytes; isEmpty would
        // treat them alike.
        if (!content.isNull()) {
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // f is closed at the end of this block, which writes out its buffer before getBitmap
            // opens the file.
            f.write(content.toUtf8());
        }
        auto bmp = slide::getBitmap(path, {});
        QVERIFY(!bmp.ok());
        QCOMPARE(bmp.error().code, code);
        // The message names the file without its folder.
        QCOMPARE(bmp.errorText(), QFileInfo(path).fileName());
    }

    void drawImageToBitmapFitAndFill() {
        QImage wide(400, 100, QImage::Format_RGB32);
        wide.fill(Qt::white);
        Bitmap b(200, 200);
        slide::drawImageToBitmap(b, wide, false, false);
        // Fitted: 200 x 50 centred, bars above and below.
        QVERIFY(isBlack(b.pixel(100, 70)));
        QVERIFY(!isBlack(b.pixel(100, 100)));
        slide::drawImageToBitmap(b, wide, true, false);
        QVERIFY(!isBlack(b.pixel(100, 2)));
        // A small picture keeps its size unless small pictures are stretched.
        QImage small(20, 10, QImage::Format_RGB32);
        small.fill(Qt::white);
        // At its own size the picture takes columns 90 to 109 and rows 95 to 104. Black at row 110
        // also shows that the white of the previous call is cleared.
        slide::drawImageToBitmap(b, small, false, false);
        QVERIFY(!isBlack(b.pixel(100, 100)));
        QVERIFY(isBlack(b.pixel(100, 110)));
        slide::drawImageToBitmap(b, small, false, true);
        QVERIFY(!isBlack(b.pixel(100, 140)));
        QVERIFY(!isBlack(b.pixel(2, 100)));
    }

    // A 1 x 1 picture is drawn like any small picture: with fill or stretched small pictures
    // it covers the frame in its colour (it used to come out black).
    void onePixelPictureFillsTheFrame_data() {
        QTest::addColumn<bool>("fill");
        QTest::addColumn<bool>("stretchSmall");
        QTest::newRow("fill") << true << false;
        QTest::newRow("stretch small pictures") << false << true;
    }
    void onePixelPictureFillsTheFrame() {
        QFETCH(bool, fill);
        QFETCH(bool, stretchSmall);
        const QString file = m_dir.filePath(QStringLiteral("dot.png"));
        QImage dot(1, 1, QImage::Format_RGB32);
        dot.fill(qRgb(200, 40, 90));
        QVERIFY(dot.save(file));
        auto loaded = slide::getBitmap(file, {});
        QVERIFY(loaded.ok());
        QCOMPARE(loaded->width(), 2);
        // A square frame: a fitted square picture covers it whole.
        Bitmap frame(48, 48);
        slide::drawImageToBitmap(frame, loaded->image(), fill, stretchSmall);
        for (const QPoint p : {QPoint(0, 0), QPoint(24, 24), QPoint(47, 47), QPoint(0, 47)})
            QCOMPARE(QColor::fromRgba(frame.pixel(p.x(), p.y())).rgb(), qRgb(200, 40, 90));
    }

    void smallPictureQuery() {
        const QSize sizes[] = {{1920, 1080}, {800, 1200}, {640, 480}};
        QVERIFY(slide::hasPictureSmallerThan(sizes, 1280, 720));
        // 640 x 480 is lower than 720 but not narrower than 640, so an equal width does not count
        // and a smaller height alone is not enough.
        QVERIFY(!slide::hasPictureSmallerThan(sizes, 640, 720));
        QVERIFY(!slide::hasPictureSmallerThan({}, 1280, 720));
    }
};

QTEST_MAIN(TestSlideLoading)
#include "test_slide_loading.moc"

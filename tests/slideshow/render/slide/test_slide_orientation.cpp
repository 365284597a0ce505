// Photos upright: a JPEG's EXIF orientation is applied once when it is decoded, in the slide
// loader (also under reduced decoding), the render's reader and the thumbnails, and every size
// kept is the upright one; the conversion of stored list and document fields round-trips and
// decorates the same picture.

#include "slideshow/render/job/frame_composer.h"
#include "slideshow/render/slide/picture_loader.h"
#include "slideshow/render/slide/slide_picture.h"
#include "slideshow/render/slide/stored_orientation.h"
#include "slideshow/storyboard/thumbnail_board.h"
#include "slideshow/storyboard/upright_reader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The stored picture's quadrants: top left, top right, bottom left, bottom right.
const QRgb kRed = qRgb(230, 20, 20), kGreen = qRgb(20, 200, 30), kBlue = qRgb(20, 40, 230),
           kYellow = qRgb(240, 230, 20);

// Four different colours give each of the eight orientations its own order of quadrants, so a
// wrong turn or mirroring shows.
QImage fourColours(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y,
                         y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kYellow));
    return img;
}

// A JPEG of picture with an EXIF block that holds only the orientation tag.
bool writeExifJpeg(const QString& path, const QImage& picture, int orientation) {
    // The JPEG is encoded in memory first so that the segment can go in before anything reaches
    // the disk. The result is false when encoding, opening or writing fails.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPG", 95))
        return false;
    // These literals hold zero bytes, so each length is given; without it QByteArray would stop at
    // the first zero.
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("MM\0\x2a\0\0\0\x08", 8);       // big-endian TIFF, first IFD at 8
    exif += QByteArray("\0\x01", 2);                   // one entry
    exif += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // orientation, SHORT, count 1
    // A SHORT fills only the first two of the value field's four bytes, high byte first, so the
    // orientation comes second and padding follows.
    exif += char(0);
    exif += char(orientation);
    exif += QByteArray(2, '\0'); // value padding
    exif += QByteArray(4, '\0'); // no next IFD
    QByteArray app1("\xff\xe1", 2);
    // The segment length counts its own two bytes but not the marker: exif has 32 bytes, so 34 is
    // stored as 0x00 0x22.
    const int length = int(exif.size()) + 2;
    app1 += char(length >> 8);
    app1 += char(length & 0xff);
    app1 += exif;
    jpeg.insert(2, app1); // after the start-of-image marker
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(jpeg) == jpeg.size();
}

// The tolerance absorbs what JPEG and scaling change, while two different quadrant colours are at
// least 200 apart in some channel.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 40 && std::abs(qGreen(a) - qGreen(b)) <= 40 &&
           std::abs(qBlue(a) - qBlue(b)) <= 40;
}

// The quadrant colours of an image, sampled at the quadrants' centres.
QList<QRgb> corners(const QImage& img) {
    // The quarter points lie far from the borders between quadrants, where JPEG and scaling blend
    // the colours. For 48 x 32 they are (12, 8), (36, 8), (12, 24) and (36, 24).
    const int w = img.width(), h = img.height();
    return {img.pixel(w / 4, h / 4), img.pixel(3 * w / 4, h / 4), img.pixel(w / 4, 3 * h / 4),
            img.pixel(3 * w / 4, 3 * h / 4)};
}

QString describe(const QList<QRgb>& c) {
    QStringList out;
    for (QRgb v : c)
        out << QStringLiteral("%1,%2,%3").arg(qRed(v)).arg(qGreen(v)).arg(qBlue(v));
    return out.join(QLatin1Char(' '));
}

bool cornersAre(const QList<QRgb>& got, const QList<QRgb>& want) {
    for (int i = 0; i < 4; ++i)
        if (!near(got[i], want[i]))
            return false;
    return true;
}

using Fields = slide::OrientedFields;

// Crop values pass through a scaling, so they get a tolerance; all else has to match exactly.
bool sameFields(const Fields& a, const Fields& b) {
    auto close = [](double x, double y) { return std::abs(x - y) < 1e-6; };
    return a.size == b.size && a.crop == b.crop && a.cropRotateMode == b.cropRotateMode &&
           a.rotate == b.rotate && a.flipHorizontal == b.flipHorizontal &&
           a.flipVertical == b.flipVertical && close(a.cropRect.x(), b.cropRect.x()) &&
           close(a.cropRect.y(), b.cropRect.y()) && close(a.cropRect.width(), b.cropRect.width()) &&
           close(a.cropRect.height(), b.cropRect.height());
}

} // namespace

class TestSlideOrientation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this first; when it fails no other slot runs, so none writes to a folder that
    // does not exist.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void uprightEverywhere_data();
    void uprightEverywhere();
    void reducedDecodingStaysUpright();
    void storedFieldsRoundTrip_data();
    void storedFieldsRoundTrip();
    void convertedCropGoesWithThePicture_data();
    void convertedCropGoesWithThePicture();
    void convertedFieldsDecorateTheSamePicture_data();
    void convertedFieldsDecorateTheSamePicture();

private:
    // The orientation and size are in the name, so tests share a file when they ask for the same
    // one. A failed write gives an empty string, which the callers check before use.
    QString exifFile(int orientation, int w, int h) {
        const QString p =
            m_dir.filePath(QStringLiteral("o%1_%2x%3.jpg").arg(orientation).arg(w).arg(h));
        if (!QFile::exists(p) && !writeExifJpeg(p, fourColours(w, h), orientation))
            return {};
        return p;
    }
    QTemporaryDir m_dir;
};

void TestSlideOrientation::uprightEverywhere_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("upright");
    QTest::addColumn<QList<QRgb>>("quadrants");
    QTest::newRow("1 as stored") << 1 << QSize(48, 32) << QList<QRgb>{kRed, kGreen, kBlue, kYellow};
    QTest::newRow("3 half turn") << 3 << QSize(48, 32) << QList<QRgb>{kYellow, kBlue, kGreen, kRed};
    // Orientation 6 needs a quarter clockwise: the stored left column, red over blue, becomes the
    // top row as blue, red, and 48 x 32 becomes 32 x 48.
    QTest::newRow("6 quarter clockwise")
        << 6 << QSize(32, 48) << QList<QRgb>{kBlue, kRed, kYellow, kGreen};
    QTest::newRow("8 quarter anticlockwise")
        << 8 << QSize(32, 48) << QList<QRgb>{kGreen, kYellow, kRed, kBlue};
}

void TestSlideOrientation::uprightEverywhere() {
    QFETCH(int, orientation);
    QFETCH(QSize, upright);
    QFETCH(QList<QRgb>, quadrants);
    const QString file = exifFile(orientation, 48, 32);
    QVERIFY(!file.isEmpty());
    {
        QImageReader reader(file);
        // The tag itself is checked first, so a badly built EXIF block shows up here and not as
        // wrong pixels further on.
        QCOMPARE(storyboard::exifOrientation(reader), orientation);
    }
    // The slide loader: size and pixels upright.
    auto loaded = slide::getBitmap(file, {});
    QVERIFY(loaded.ok());
    QCOMPARE(QSize(loaded->width(), loaded->height()), upright);
    QVERIFY2(cornersAre(corners(loaded->image()), quadrants),
             qPrintable(describe(corners(loaded->image()))));
    // The plain reader (backgrounds, stickers).
    auto plain = slide::readPicture(file);
    QVERIFY(plain.ok());
    QCOMPARE(plain->size(), upright);
    QVERIFY(cornersAre(corners(*plain), quadrants));
    // The thumbnail and the size text the item keeps.
    auto thumb = storyboard::makePictureThumbnail(file);
    QVERIFY(thumb.ok());
    QCOMPARE(thumb->sizeText, QStringLiteral("%1*%2").arg(upright.width()).arg(upright.height()));
    QVERIFY2(cornersAre(corners(thumb->image), quadrants),
             qPrintable(describe(corners(thumb->image))));
    // The render's reader, decoding at a reduced size for a frame half the picture's size.
    job::SlideEntry entry;
    entry.fileName = file;
    slide::FrameLayout layout;
    // The frame has the upright picture's shape, so filling cuts nothing off and the four
    // quadrants stay at their places; orientation 6 gives 16 x 24.
    layout.frame = upright / 2;
    layout.fill = true;
    const job::SlidePicturePtr pic = job::loadSlidePicture(entry, layout);
    QVERIFY(!pic->failed);
    QCOMPARE(pic->still.image().size(), upright / 2);
    QVERIFY2(cornersAre(corners(pic->still.image()), quadrants),
             qPrintable(describe(corners(pic->still.image()))));
}

void TestSlideOrientation::reducedDecodingStaysUpright() {
    // 4400 x 2000 stored, 2000 x 4400 upright: reduced as a portrait (to 3000 high, m = 0.68),
    // not as the stored landscape.
    const QString file = exifFile(6, 4400, 2000);
    QVERIFY(!file.isEmpty());
    auto loaded = slide::getBitmap(file, {});
    QVERIFY(loaded.ok());
    // One step less, 0.69, would give 3036 rows and exceed 3000. Measured as the stored landscape
    // against 4000 columns, the factor would be 0.90, for 1800 x 3960 upright.
    QCOMPARE(QSize(loaded->width(), loaded->height()), QSize(1360, 2992));
    QVERIFY(cornersAre(corners(loaded->image()), {kBlue, kRed, kYellow, kGreen}));
}

void TestSlideOrientation::storedFieldsRoundTrip_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("cropRotateMode");
    for (int o = 1; o <= 8; ++o)
        for (int mode : {0, 1})
            QTest::addRow("orientation %d, crop mode %d", o, mode) << o << mode;
}

void TestSlideOrientation::storedFieldsRoundTrip() {
    QFETCH(int, orientation);
    QFETCH(int, cropRotateMode);
    // A reduced picture (6000 x 4000 stored), so the crop also changes scale on the way.
    for (int rotate : {0, 90, 180, 270})
        for (int flips = 0; flips < 4; ++flips) {
            Fields stored;
            stored.size = QSize(6000, 4000);
            stored.crop = true;
            stored.cropRotateMode = cropRotateMode;
            // In mode 1 the crop is measured on the turned picture, whose sides swap at 90 and 270
            // degrees, so the rectangle is taller than wide there. The unequal offsets 250 and 100
            // make swapped axes show.
            stored.cropRect = rotate % 180 && cropRotateMode == 1 ? QRectF(100, 250, 900, 1300)
                                                                  : QRectF(250, 100, 1300, 900);
            stored.rotate = rotate;
            // Bit 0 is the horizontal flip and bit 1 the vertical one, so 0 to 3 covers the four
            // combinations.
            stored.flipHorizontal = flips & 1;
            stored.flipVertical = flips & 2;
            const Fields upright = slide::storedToUpright(stored, orientation);
            QCOMPARE(upright.size, orientation >= 5 ? stored.size.transposed() : stored.size);
            // The horizontal flip stays as it was. Four turns times two vertical flips still
            // express the eight orientations, and since each result then has just one form, the
            // way back can restore the same fields.
            QCOMPARE(upright.flipHorizontal, stored.flipHorizontal);
            QCOMPARE(upright.cropRotateMode, stored.cropRotateMode);
            const Fields back = slide::uprightToStored(upright, orientation);
            QVERIFY2(sameFields(back, stored),
                     qPrintable(QStringLiteral("rotate %1 flips %2").arg(rotate).arg(flips)));
        }
}

void TestSlideOrientation::convertedCropGoesWithThePicture_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QRectF>("upright");
    // The stored top-left 10 x 5 of a 40 x 20 picture (not reduced).
    QTest::newRow("1") << 1 << QRectF(0, 0, 10, 5);
    QTest::newRow("3: bottom right") << 3 << QRectF(30, 15, 10, 5);
    // A quarter clockwise makes 20 x 40; the stored row y lies at column 20 - y, so rows 0 to 5
    // become columns 15 to 20.
    QTest::newRow("6: top right") << 6 << QRectF(15, 0, 5, 10);
    QTest::newRow("8: bottom left") << 8 << QRectF(0, 30, 5, 10);
}

void TestSlideOrientation::convertedCropGoesWithThePicture() {
    QFETCH(int, orientation);
    QFETCH(QRectF, upright);
    Fields stored;
    stored.size = QSize(40, 20);
    stored.crop = true;
    stored.cropRect = QRectF(0, 0, 10, 5);
    const Fields got = slide::storedToUpright(stored, orientation);
    QCOMPARE(got.cropRect, upright);
}

void TestSlideOrientation::convertedFieldsDecorateTheSamePicture_data() {
    QTest::addColumn<int>("orientation");
    // The mirrored orientations count here too, which uprightEverywhere leaves out: its rows are
    // 1, 3, 6 and 8.
    for (int o = 1; o <= 8; ++o)
        QTest::addRow("orientation %d", o) << o;
}

void TestSlideOrientation::convertedFieldsDecorateTheSamePicture() {
    // The stored pixels decorated with the stored fields give the same picture as the upright
    // pixels decorated with the converted fields.
    QFETCH(int, orientation);
    const QString file = exifFile(orientation, 48, 32);
    QVERIFY(!file.isEmpty());
    QImageReader raw(file);
    // Keeps the pixels as stored. With the transform on, both bitmaps would be upright and the
    // stored fields would be applied to the wrong one.
    raw.setAutoTransform(false);
    const draw::Bitmap stored(raw.read().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    QImageReader up(file);
    storyboard::prepareUpright(up);
    const draw::Bitmap upright(up.read().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    for (int rotate : {0, 90, 180, 270})
        for (int flips = 0; flips < 4; ++flips) {
            Fields f;
            f.size = QSize(48, 32);
            f.rotate = rotate;
            f.flipHorizontal = flips & 1;
            f.flipVertical = flips & 2;
            // The converted fields have to undo the turn already in the upright pixels: for
            // orientation 6 without turn or flips, upright lies a quarter clockwise from stored,
            // so b must turn it a quarter back.
            const Fields g = slide::storedToUpright(f, orientation);
            slide::SlideDecoration a, b;
            a.rotate = f.rotate;
            a.flipHorizontal = f.flipHorizontal;
            a.flipVertical = f.flipVertical;
            b.rotate = g.rotate;
            b.flipHorizontal = g.flipHorizontal;
            b.flipVertical = g.flipVertical;
            const QImage pa = slide::decorateSlide(stored, a).picture.image();
            const QImage pb = slide::decorateSlide(upright, b).picture.image();
            const QString what = QStringLiteral("rotate %1 flips %2").arg(rotate).arg(flips);
            // A missed quarter turn swaps 48 x 32 and shows in the size, before the quadrant
            // colours settle turns and mirrorings of equal size.
            QCOMPARE(pa.size(), pb.size());
            QVERIFY2(cornersAre(corners(pb), corners(pa)), qPrintable(what));
        }
}

QTEST_MAIN(TestSlideOrientation)
#include "test_slide_orientation.moc"

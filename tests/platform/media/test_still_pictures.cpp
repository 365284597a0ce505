// The still-picture writers Qt lacks, read back: GIF through Qt's reader, HD Photo through
// libjxr's. A picture of many colours keeps its shapes in GIF's palette; HD Photo is lossless.

#include "platform/media/still_pictures.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A gradient over red and green with a blue square: far more than 256 colours.
QImage gradient() {
    QImage img(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 4, y * 5, 0));
    for (int y = 10; y < 20; ++y)
        for (int x = 40; x < 50; ++x)
            img.setPixel(x, y, qRgb(0, 0, 255));
    return img;
}

int largestDifference(const QImage& a, const QImage& b) {
    int d = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            d = std::max({d, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
        }
    return d;
}

} // namespace

class TestStillPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gifKeepsSizeAndShapes() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.gif");
        const QImage img = gradient();
        QVERIFY(media::writeGifPicture(img, path).ok());
        QImageReader reader(path);
        QCOMPARE(QByteArray(reader.format()), QByteArray("gif"));
        const QImage back = reader.read();
        QCOMPARE(back.size(), img.size());
        QVERIFY(largestDifference(back, img) <= 24);
        QCOMPARE(back.pixel(45, 15), qRgb(0, 0, 255));
    }

    void hdPhotoIsLossless() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.hdp");
        const QImage img = gradient();
        QVERIFY(media::writeHdPhoto(img, path).ok());
        auto back = media::readHdPhoto(path);
        QVERIFY2(back.ok(), qPrintable(back.errorText()));
        QCOMPARE(back.value().size(), img.size());
        QCOMPARE(largestDifference(back.value(), img), 0);
    }

    // Nothing to write, a folder that is not there, a file that is not HD Photo.
    void refusals() {
        QTemporaryDir dir;
        const QString missing = dir.filePath("no/such/folder/");
        QVERIFY(!media::writeGifPicture(QImage(), dir.filePath("n.gif")).ok());
        QVERIFY(!media::writeHdPhoto(QImage(), dir.filePath("n.hdp")).ok());
        QVERIFY(!media::writeGifPicture(gradient(), missing + "a.gif").ok());
        QVERIFY(!media::writeHdPhoto(gradient(), missing + "a.hdp").ok());
        QFile junk(dir.filePath("junk.hdp"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(100, 'x'));
        junk.close();
        QVERIFY(!media::readHdPhoto(junk.fileName()).ok());
        QVERIFY(!media::readHdPhoto(dir.filePath("none.hdp")).ok());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"junk.hdp"});
    }
};

QTEST_MAIN(TestStillPictures)
#include "test_still_pictures.moc"

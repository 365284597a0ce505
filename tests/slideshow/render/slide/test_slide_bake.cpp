// The decorated slide picture and its bake: which items are baked, what the baked file holds,
// the safe write (a failed write leaves the item on its own file and says so), zero-size
// pictures, the show-wide loaders, and a decorated slide against a golden image.
//
// Golden update (only after looking at the new picture): SUITE_UPDATE_GOLDEN=1 runs write
// golden/decorated_slide.png instead of comparing (never in CI).

#include "golden.h"
#include "slideshow/render/slide/slide_picture.h"
#include "test_support.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A photo-like picture drawn by code, so it is the same on every machine.
QImage scenery(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(40, 90, 180));
    sky.setColorAt(1, QColor(230, 200, 150));
    p.fillRect(img.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 120, 50));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(-w * 0.2, h * 0.6, w * 0.9, h * 0.8));
    p.setBrush(QColor(250, 240, 120));
    p.drawEllipse(QRectF(w * 0.75, h * 0.1, h * 0.2, h * 0.2));
    return img;
}

} // namespace

class TestSlideBake : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_photo;
    QString m_sticker;
    QString m_border;

    QString temp() const { return m_dir.filePath(QStringLiteral("Temp")); }

    slide::SlideDecoration item(const QString& id) const {
        slide::SlideDecoration d;
        d.id = id;
        d.text = id;
        d.originalImageFileName = m_photo;
        return d;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_photo = m_dir.filePath(QStringLiteral("photo.png"));
        QVERIFY(scenery(320, 180).save(m_photo));
        // A sticker: a red disc on transparency.
        QImage sticker(60, 60, QImage::Format_ARGB32);
        sticker.fill(Qt::transparent);
        {
            QPainter p(&sticker);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(QColor(220, 30, 60));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(5, 5, 50, 50));
        }
        m_sticker = m_dir.filePath(QStringLiteral("sticker.png"));
        QVERIFY(sticker.save(m_sticker));
        // A border: a gold frame 8 pixels wide, transparent inside.
        QImage border(100, 100, QImage::Format_ARGB32);
        border.fill(QColor(200, 160, 40));
        {
            QPainter p(&border);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(QRect(8, 8, 84, 84), Qt::transparent);
        }
        m_border = m_dir.filePath(QStringLiteral("border.png"));
        QVERIFY(border.save(m_border));
    }

    // Which items bake: any decoration, a crop of a picture; not a crop of a video, a
    // disabled caption, or a turn that is no quarter turn.
    void bakeDecision_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("baked");
        QTest::addColumn<QSize>("size");
        QTest::newRow("nothing") << 0 << false << QSize(320, 180);
        QTest::newRow("disabled caption only") << 1 << false << QSize(320, 180);
        QTest::newRow("video with a crop only") << 2 << false << QSize(100, 50);
        QTest::newRow("turn of 45 degrees") << 3 << false << QSize(320, 180);
        QTest::newRow("picture with a crop") << 4 << true << QSize(100, 50);
        QTest::newRow("quarter turn") << 5 << true << QSize(180, 320);
        QTest::newRow("filter") << 6 << true << QSize(320, 180);
        QTest::newRow("border") << 7 << true << QSize(320, 180);
        QTest::newRow("enabled caption") << 8 << true << QSize(320, 180);
    }
    void bakeDecision() {
        QFETCH(int, kind);
        QFETCH(bool, baked);
        QFETCH(QSize, size);
        slide::SlideDecoration d = item(QStringLiteral("Pictrues%1").arg(kind));
        const QString caption =
            QStringLiteral("|%|%1&Hi|&|10&10&Tahoma&20&1&65280&65535&1&0&100&0&0&0&0&4&50");
        switch (kind) {
        case 1:
            d.addTexts = caption.arg(0);
            break;
        case 2:
            d.isVideo = true;
            d.cutImageMode = 0;
            d.cut = QRectF(10, 10, 100, 50);
            break;
        case 3:
            d.rotate = 45;
            break;
        case 4:
            d.cutImageMode = 0;
            d.cut = QRectF(10, 10, 100, 50);
            break;
        case 5:
            d.rotate = 90;
            break;
        case 6:
            d.imageEffect = 1;
            break;
        case 7:
            d.addEdgeImage = m_border;
            break;
        case 8:
            d.addTexts = caption.arg(1);
            break;
        default:
            break;
        }
        const QString bakedPath = slide::bakedFileName(temp(), d.id);
        // A stale picture of an earlier decoration.
        QDir().mkpath(temp());
        QFile stale(bakedPath);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("old");
        stale.close();

        const auto out = slide::showPreviewPic(d, temp());
        QCOMPARE(out.baked, baked);
        QCOMPARE(out.imageSize, size);
        QVERIFY(out.problems.empty());
        if (!baked) {
            QCOMPARE(out.imageFileName, m_photo);
            QVERIFY(!QFile::exists(bakedPath));
            return;
        }
        QCOMPARE(out.imageFileName, bakedPath);
        const QJsonObject info = testsupport::probe(bakedPath);
        const QJsonObject video = info.value("streams").toArray().at(0).toObject();
        QCOMPARE(video.value("codec_name").toString(), QStringLiteral("mjpeg"));
        QCOMPARE(video.value("width").toInt(), size.width());
        QCOMPARE(video.value("height").toInt(), size.height());
    }

    // A write that cannot happen leaves the item on its own file, reports it, and leaves no
    // half-written or stale picture behind.
    void failedWriteKeepsOwnFile() {
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        slide::SlideDecoration d = item(QStringLiteral("Pictrues99"));
        d.imageEffect = 2;
        const auto out = slide::showPreviewPic(d, blocker + QStringLiteral("/Temp"));
        QVERIFY(!out.baked);
        QCOMPARE(out.imageFileName, m_photo);
        QCOMPARE(out.problems.size(), size_t(1));
        QCOMPARE(out.problems[0].kind, slide::ProblemKind::WriteFailed);
    }

    // A crop of no width gives a 0 x 0 picture: reported, and never written as a JPEG.
    void zeroSizePicture() {
        slide::SlideDecoration d = item(QStringLiteral("Pictrues98"));
        d.cutImageMode = 0;
        d.cut = QRectF(10, 10, 0, 40);
        const auto out = slide::showPreviewPic(d, temp());
        QVERIFY(!out.baked);
        QCOMPARE(out.imageFileName, m_photo);
        QCOMPARE(out.imageSize.width() * out.imageSize.height(), 0);
        QCOMPARE(out.problems.size(), size_t(2));
        QCOMPARE(out.problems[0].kind, slide::ProblemKind::ZeroSize);
        QCOMPARE(out.problems[1].kind, slide::ProblemKind::WriteFailed);
        QVERIFY(!QFile::exists(slide::bakedFileName(temp(), d.id)));
        QVERIFY(!slide::writeJpegAtomically(draw::Bitmap(), m_dir.filePath("x.jpg")).ok());
    }

    void missingPicture() {
        slide::SlideDecoration d = item(QStringLiteral("Pictrues97"));
        d.originalImageFileName = m_dir.filePath(QStringLiteral("gone.jpg"));
        d.imageEffect = 1;
        const auto out = slide::showPreviewPic(d, temp());
        QVERIFY(!out.baked);
        QCOMPARE(out.problems.at(0).kind, slide::ProblemKind::MissingFile);
        // The black picture shown in its place has a size: the frame's, or the item's own.
        QCOMPARE(out.imageSize, QSize(0, 0));
        QCOMPARE(slide::showPreviewPic(d, temp(), nullptr, QSize(320, 180)).imageSize,
                 QSize(320, 180));
        d.imageSize = QSize(640, 480);
        QCOMPARE(slide::showPreviewPic(d, temp()).imageSize, QSize(640, 480));
    }

    // Ids come from documents: one that is no plain name still bakes directly inside the
    // temporary folder, and the same id always gives the same file.
    void bakedFileStaysInTheTemporaryFolder_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("kept");
        QTest::newRow("plain") << QStringLiteral("Pictrues12") << true;
        QTest::newRow("parent folder") << QStringLiteral("../escape") << false;
        QTest::newRow("absolute") << QStringLiteral("/tmp/escape") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("dots only") << QStringLiteral("..") << false;
    }
    void bakedFileStaysInTheTemporaryFolder() {
        QFETCH(QString, id);
        QFETCH(bool, kept);
        const QString name = slide::bakedFileName(temp(), id);
        QCOMPARE(QFileInfo(name).absolutePath(),
                 QFileInfo(temp() + QStringLiteral("/x")).absolutePath());
        QVERIFY(name.endsWith(QStringLiteral(".jpg")));
        QCOMPARE(QFileInfo(name).completeBaseName() == id, kept);
        QCOMPARE(slide::bakedFileName(temp(), id), name);
        slide::SlideDecoration d = item(id);
        d.imageEffect = 3;
        const auto out = slide::showPreviewPic(d, temp());
        QVERIFY(out.baked);
        QCOMPARE(out.imageFileName, name);
        QVERIFY(QFile::exists(name));
        d.imageEffect = 0;
        QVERIFY(!slide::showPreviewPic(d, temp()).baked);
        QVERIFY(!QFile::exists(name));
    }

    // A caption stored beyond the picture is drawn from its middle: without a frame size
    // the bake keeps captions on the picture itself.
    void captionBeyondThePicture() {
        slide::SlideDecoration d = item(QStringLiteral("Pictrues96"));
        d.addTexts =
            QStringLiteral("|%|1&I|&|400&10&Tahoma&40&0&16777215&16777215&1&0&100&0&0&0&0&4&50");
        const QImage plain(m_photo);
        const auto out = slide::showPreviewPic(d, temp());
        QVERIFY(out.baked);
        const QImage baked(out.imageFileName);
        int changed = 0, right = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 320; ++x) {
                const QRgb a = baked.pixel(x, y), b = plain.pixel(x, y);
                if (qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) +
                        qAbs(qBlue(a) - qBlue(b)) >
                    150) {
                    ++changed;
                    right = std::max(right, x);
                }
            }
        QVERIFY(changed > 20);
        QVERIFY2(right >= 160 && right < 200, qPrintable(QString::number(right)));
    }

    void showWidePictures() {
        auto bg = slide::loadBGImage(m_photo, QSize(64, 64));
        QVERIFY(bg.ok());
        QCOMPARE(bg->width(), 64);
        auto edge = slide::loadEdgeImage(m_border, QSize(50, 40));
        QVERIFY(edge.ok());
        QCOMPARE(edge->pixel(25, 20), 0u);       // transparent inside
        QCOMPARE(edge->pixel(1, 1) >> 24, 255u); // the frame is opaque
        QCOMPARE(slide::loadBGImage(m_dir.filePath("none.png"), QSize(8, 8)).error().code,
                 slide::kErrorMissingFile);
        // Header without captions: pictures and border drawn, no text.
        const QString texts =
            QStringLiteral("|%|1&TITLE|&|10&10&Tahoma&60&0&16777215&16777215&1&0&100&0&0&0&0&4&50");
        const auto withText = slide::loadHeaderTrailerImage(m_photo, QSize(320, 180), QString(),
                                                            texts, m_border, true);
        const auto without = slide::loadHeaderTrailerImage(m_photo, QSize(320, 180), QString(),
                                                           texts, m_border, false);
        QVERIFY(withText.problems.empty());
        QVERIFY(withText.picture.image() != without.picture.image());
        QCOMPARE(without.picture.pixel(2, 90), withText.picture.pixel(2, 90)); // border
        const auto missing = slide::loadHeaderTrailerImage(m_dir.filePath("no.png"), QSize(16, 8),
                                                           QString(), texts, QString(), true);
        QCOMPARE(missing.picture.width(), 16);
        QCOMPARE(missing.picture.pixel(3, 3), 0xFF000000u);
        QCOMPARE(missing.problems.at(0).kind, slide::ProblemKind::MissingFile);
    }

    // A decorated slide (filter, border, sticker, Japanese caption with a box and a turned
    // caption) bakes to a JPEG that matches the golden picture: mean difference at most 2
    // per channel, and no more than 0.5 % of the pixels off by more than 40.
    void decoratedSlideGolden() {
        slide::SlideDecoration d = item(QStringLiteral("Pictrues1"));
        d.imageEffect = 5;
        d.addEdgeImage = m_border;
        d.hasAddImage = true;
        d.addImages = QStringLiteral("|%|1&%1|&|220&90&100&100&90&0&0&3&3&16777215").arg(m_sticker);
        d.addTexts = QStringLiteral(
            "|%|1&桜の季節|&|24&20&Noto Sans CJK JP&36&3&65535&255&1&0&100&0&0&1&0&4&40"
            "|%|1&2026|&|30&110&Tahoma&28&2&16777215&65280&1&1&90&0&350&0&0&4&50");
        const auto out = slide::showPreviewPic(d, temp(), nullptr, QSize(320, 180));
        QVERIFY(out.baked);
        QVERIFY(out.problems.empty());
        const QImage baked = QImage(out.imageFileName).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(baked.size(), QSize(320, 180));
        const QString golden = QStringLiteral(SUITE_TEST_SOURCE_DIR "/golden/decorated_slide.png");
        if (testsupport::updatingGoldens()) {
            QByteArray png;
            QBuffer buffer(&png);
            QVERIFY(buffer.open(QIODevice::WriteOnly) && baked.save(&buffer, "PNG"));
            QVERIFY(testsupport::writeGolden(golden, png));
            QSKIP("golden picture written; look at it before committing");
        }
        const QImage expected = QImage(golden).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(expected.size(), baked.size());
        double sum = 0;
        int far = 0;
        for (int y = 0; y < baked.height(); ++y) {
            const auto* a = reinterpret_cast<const uint32_t*>(baked.constScanLine(y));
            const auto* b = reinterpret_cast<const uint32_t*>(expected.constScanLine(y));
            for (int x = 0; x < baked.width(); ++x) {
                int worst = 0;
                for (int s : {0, 8, 16}) {
                    const int diff = std::abs(int((a[x] >> s) & 0xFF) - int((b[x] >> s) & 0xFF));
                    sum += diff;
                    worst = std::max(worst, diff);
                }
                far += worst > 40;
            }
        }
        const double pixels = double(baked.width()) * baked.height();
        QVERIFY2(sum / (3 * pixels) <= 2.0, qPrintable(QString::number(sum / (3 * pixels))));
        QVERIFY2(far <= pixels * 0.005, qPrintable(QString::number(far)));
    }
};

QTEST_MAIN(TestSlideBake)
#include "test_slide_bake.moc"

// Subtitles and overlay text come out in one face: a subtitle styled "Tahoma" (the default
// face, which Linux machines lack) drawn by the subtitle renderer has the shape of the same
// text drawn by the drawing layer for "Tahoma", Latin and CJK text alike, and CJK text has
// glyphs. Runs with the program folder's font configuration, as the programs do.
#include "platform/draw/font_config.h"
#include "platform/draw/text_path.h"
#include "platform/script/picture.h"
#include "platform/script/subtitle_track.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace script;

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 200;

// The box of the bright pixels of a picture.
QRect inkOf(int width, int height, const std::function<int(int, int)>& brightness) {
    QRect box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (brightness(x, y) > 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class TestSubtitleFace : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The ink of `text` as a subtitle in face `face` (no outline, no shadow, one script pixel
    // a picture pixel).
    QRect subtitleInk(const QString& text, const QString& face) {
        const QString srt = m_dir.filePath(QStringLiteral("face.srt"));
        QFile cues(srt);
        if (!cues.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        cues.write("1\r\n00:00:00,000 --> 00:00:05,000\r\n" + text.toUtf8() + "\r\n\r\n");
        cues.close();
        QFile style(srt + QStringLiteral(".style"));
        if (!style.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        style.write(QStringLiteral(
                        "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: %1\r\nPlayResY: %2\r\n"
                        "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, "
                        "SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, "
                        "StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
                        "Alignment, MarginL, MarginR, MarginV, Encoding\r\nStyle: Default,%3,80,"
                        "&H00FFFFFF,&H0000FFFF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,0,0,5,"
                        "0,0,0,1\r\n")
                        .arg(kWidth)
                        .arg(kHeight)
                        .arg(face)
                        .toUtf8());
        style.close();
        std::string error;
        const auto track = SubtitleTrack::load(srt.toStdString(), &error);
        if (!track) {
            qWarning("%s", error.c_str());
            return {};
        }
        Picture p = Picture::black(kWidth, kHeight);
        track->drawOnto(p, 1000);
        return inkOf(kWidth, kHeight,
                     [&p](int x, int y) { return p.y[size_t(y) * size_t(kWidth) + size_t(x)]; });
    }

    // The ink of `text` drawn as overlay text in face `face`.
    static QRect overlayInk(const QString& text, const QString& face) {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(draw::textPath(text, {face, 64.0, 0}, false).translated(20, 20),
                         Qt::white);
        painter.end();
        return inkOf(kWidth, kHeight, [&image](int x, int y) { return qGray(image.pixel(x, y)); });
    }

    static double shape(const QRect& r) { return double(r.width()) / double(r.height()); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY2(!draw::fontConfigFile().isEmpty(), "the program folder has no fonts.conf");
        QVERIFY2(!draw::fallbackFontFamily().isEmpty(), "no CJK family is installed");
    }

    void subtitleAndOverlayShareTheFace_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("Latin") << QStringLiteral("Tahoma Wij gq");
        QTest::newRow("CJK") << QStringLiteral("日本語の字幕テキスト");
    }
    void subtitleAndOverlayShareTheFace() {
        QFETCH(QString, text);
        const QString tahoma = QStringLiteral("Tahoma");
        const QRect subtitle = subtitleInk(text, tahoma);
        const QRect overlay = overlayInk(text, tahoma);
        QVERIFY2(subtitle.width() > 200 && subtitle.height() > 20, "the subtitle has no glyphs");
        QVERIFY2(overlay.width() > 200 && overlay.height() > 20, "the overlay has no glyphs");
        // The face shows in the proportions of the line (sizes differ: the subtitle's size
        // counts the line height, the overlay's the em).
        QVERIFY2(std::abs(shape(subtitle) / shape(overlay) - 1.0) < 0.03,
                 qPrintable(QStringLiteral("subtitle %1, overlay %2")
                                .arg(shape(subtitle))
                                .arg(shape(overlay))));
        // The measure tells faces apart: another face's subtitle has other proportions.
        if (text.startsWith(u'T') && QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")))
            QVERIFY(
                std::abs(shape(subtitleInk(text, QStringLiteral("DejaVu Sans"))) / shape(overlay) -
                         1.0) > 0.06);
    }
};

int main(int argc, char** argv) {
    draw::useShippedFonts(QStringLiteral(SUITE_DIST_DIR));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestSubtitleFace test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_subtitle_face.moc"

// The slideshow preview window, offscreen: the pictures of the table in turn with their
// transition styles, fitted as the preview fits them; a missing picture told once while the
// show goes on; an empty table; the music leaving SDL (disk driver) as the tone it is; the
// hand-over flag off while the window is open.

#include "message_answers.h"
#include "platform/media/player.h"
#include "slideshow/preview/preview_window.h"
#include "slideshow/preview/video_effects_window.h"
#include "slideshow/render/transitions/transition_player.h"
#include "sound_samples.h"
#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using slidepreview::PreviewSetup;
using slidepreview::PreviewWindow;

namespace {

struct Shown {
    int row;
    QImage picture;
    int style;
};

storyboard::MyRec pictureRec(const QString& file, int transition) {
    storyboard::MyRec r;
    r.ImageFileName = file;
    r.TransitionID = transition;
    r.TransitionDelay = 200000; // 0.2 s
    r.PictureDelay = 100000;    // 0.1 s
    return r;
}

PreviewSetup setupOf(std::vector<storyboard::MyRec> pictures, std::vector<storyboard::MyRec> music,
                     bool* accepting) {
    PreviewSetup s;
    std::vector<storyboard::MyRec*> list;
    for (auto& r : pictures)
        list.push_back(&r);
    output::RenderTotals totals;
    s.picCount = output::getPictruePara(list, s.table, totals);
    s.first = output::setPreviewInterval(list, -1);
    s.pictures = std::move(pictures);
    s.music = std::move(music);
    s.appTitle = QStringLiteral("Fotavia");
    s.setAcceptDocuments = [accepting](bool on) { *accepting = on; };
    return s;
}

bool allPixels(const QImage& image, QRect area, QRgb colour, int tolerance = 8) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (std::abs(qRed(c) - qRed(colour)) > tolerance ||
                std::abs(qGreen(c) - qGreen(colour)) > tolerance ||
                std::abs(qBlue(c) - qBlue(colour)) > tolerance)
                return false;
        }
    return true;
}

} // namespace

class TestPreviewWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void playsThePicturesInTurn();
    void emptyTableOpensAndCloses();
    void musicLeavesTheSoundDevice();
    void overlayPicturesBecomeThumbnails();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestPreviewWindow::initTestCase() {
    // Read when SDL's audio starts, once per process: before any player.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(path("sound.raw")));
    QVERIFY(m_dir.isValid());
    const QList<QPair<QSize, QRgb>> pictures{{{200, 150}, qRgb(220, 30, 30)},
                                             {{1000, 500}, qRgb(30, 200, 40)},
                                             {{320, 240}, qRgb(40, 60, 220)}};
    for (int i = 0; i < pictures.size(); ++i) {
        QImage img(pictures[i].first, QImage::Format_RGB32);
        img.fill(pictures[i].second);
        QVERIFY(img.save(path(QStringLiteral("p%1.png").arg(i + 1))));
    }
    QVERIFY(testsupport::makeTone(path("tone.wav"), 3.0));
}

void TestPreviewWindow::playsThePicturesInTurn() {
    testsupport::MessageAnswers boxes;
    bool accepting = true;
    // The fourth picture has gone: told once, shown black, and the show goes on.
    PreviewWindow w(setupOf({pictureRec(path("p1.png"), 5), pictureRec(path("p2.png"), 130),
                             pictureRec(path("p3.png"), 177), pictureRec(path("gone.png"), 52)},
                            {}, &accepting));
    QVERIFY(!accepting);
    QList<Shown> shown;
    // Each slide starts once the one before has played its transition to the end.
    QList<int> progressBefore;
    connect(&w, &PreviewWindow::slideShown, this, [&](int row, const QImage& picture, int style) {
        shown << Shown{row, picture, style};
        progressBefore << w.picShow()->progress();
    });
    w.resize(w.clientSize());
    w.show();
    QCOMPARE(w.size(), QSize(640, 480 + w.statusBar()->sizeHint().height()));
    QCOMPARE(w.picShow()->geometry(), QRect(0, 0, 640, 480));
    QVERIFY(!w.statusBar()->isVisible());
    // No music: no sound device.
    QVERIFY(!w.soundPlayer());
    QTRY_VERIFY_WITH_TIMEOUT(shown.size() >= 9, 20000);
    QList<int> rows, styles;
    for (const Shown& s : shown.mid(0, 9)) {
        rows << s.row;
        styles << s.style;
    }
    QCOMPARE(rows, (QList<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
    QCOMPARE(styles, (QList<int>{5, 130, 177, 52, 5, 130, 177, 52, 5}));
    for (int i = 1; i < 9; ++i)
        QCOMPARE(progressBefore[i], 100);
    // A picture that fits is shown at its own size; a larger one fitted whole on black.
    QCOMPARE(shown[0].picture.size(), QSize(200, 150));
    QVERIFY(allPixels(shown[0].picture, shown[0].picture.rect(), qRgb(220, 30, 30)));
    const QImage wide = shown[1].picture;
    QCOMPARE(wide.size(), QSize(640, 480));
    QVERIFY(allPixels(wide, QRect(0, 0, 640, 80), qRgb(0, 0, 0), 0));
    QVERIFY(allPixels(wide, QRect(0, 400, 640, 80), qRgb(0, 0, 0), 0));
    QVERIFY(allPixels(wide, QRect(0, 81, 640, 318), qRgb(30, 200, 40)));
    QVERIFY(allPixels(shown[3].picture, shown[3].picture.rect(), qRgb(0, 0, 0), 0));
    QCOMPARE(boxes.asked.size(), 1);
    QVERIFY(boxes.asked[0].text.contains(QStringLiteral("gone.png")));
    QVERIFY(boxes.asked[0].text.contains(QString::fromUtf8("見つかりませんでした")));

    // A double click puts the pictures on the whole screen, frameless and without cursor;
    // Esc brings them back.
    QTest::mouseDClick(w.picShow(), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(w.isFullScreenShown());
    QVERIFY(w.picShow()->isWindow());
    QVERIFY(w.picShow()->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(w.picShow()->cursor().shape(), Qt::BlankCursor);
    QCOMPARE(w.picShow()->geometry(), w.screen()->geometry());
    QTest::keyClick(w.picShow(), Qt::Key_Escape);
    QVERIFY(!w.isFullScreenShown());
    QCOMPARE(w.picShow()->parentWidget(), static_cast<QWidget*>(&w));
    QCOMPARE(w.picShow()->geometry(), QRect(0, 0, 640, 480));
    QVERIFY(w.isVisible()); // Esc outside full screen is the dialog's own

    w.reject();
    QVERIFY(accepting);
    // Closed: nothing more is shown.
    const int after = int(shown.size());
    QTest::qWait(400);
    QCOMPARE(int(shown.size()), after);
}

void TestPreviewWindow::emptyTableOpensAndCloses() {
    testsupport::MessageAnswers boxes;
    bool accepting = true;
    PreviewSetup setup = setupOf({}, {}, &accepting);
    QCOMPARE(setup.table.cell(0, 0), QStringLiteral("END"));
    QCOMPARE(setup.table.cell(0, 1), QString());
    PreviewWindow w(std::move(setup));
    QSignalSpy shown(&w, &PreviewWindow::slideShown);
    QTimer::singleShot(300, &w, &QDialog::accept);
    w.exec();
    QCOMPARE(shown.count(), 0);
    QVERIFY(!w.picShow()->isBusy());
    QVERIFY(boxes.asked.isEmpty());
    QVERIFY(accepting);
}

void TestPreviewWindow::musicLeavesTheSoundDevice() {
    testsupport::MessageAnswers boxes;
    bool accepting = true;
    storyboard::MyRec tone;
    tone.ImageFileName = path("tone.wav");
    tone.MusicDuration = 3000000;
    {
        PreviewWindow w(setupOf({pictureRec(path("p1.png"), 5)}, {tone}, &accepting));
        w.show();
        QVERIFY(w.soundPlayer());
        QTRY_COMPARE(w.soundPlayer()->state(), media::PlayState::Play);
        // Long enough for SDL to write well over a second of sound.
        QTest::qWait(1500);
        w.accept();
        QVERIFY(!w.soundPlayer()); // stopped and gone with the window's close
    }
    QVERIFY(boxes.asked.isEmpty());
    const QVector<int16_t> s = testsupport::readSamples(path("sound.raw"));
    const auto [first, last] = testsupport::soundingFrames(s, 2);
    QVERIFY2(last - first > 44100 / 2, qPrintable(QString::number(last - first)));
    for (int channel = 0; channel < 2; ++channel) {
        const double f = testsupport::frequencyOf(s, 2, channel, first, last, 44100);
        QVERIFY2(std::abs(f - 440) <= 5, qPrintable(QString::number(f)));
    }
}

void TestPreviewWindow::overlayPicturesBecomeThumbnails() {
    // Two readable pictures (one small, one to be reduced) and a text posing as a picture.
    const QString folder = path("program/pictures/gif/");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(testsupport::ffmpeg(
        {"-f", "lavfi", "-i", "color=c=0x00ff00:s=64x64:d=0.2", folder + "a.gif"}));
    QVERIFY(testsupport::ffmpeg(
        {"-f", "lavfi", "-i", "color=c=0x0000ff:s=400x200:d=0.2", folder + "b.gif"}));
    QFile bad(folder + "c.gif");
    QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("not a picture") > 0);
    bad.close();
    bool accepting = true;
    slidepreview::VideoEffectsWindow w(setupOf({}, {}, &accepting), path("program/"));
    w.show();
    QCOMPARE(w.size(), QSize(762, 697));
    QCOMPARE(w.pages()->count(), 2);
    QCOMPARE(w.pages()->tabText(0), QString::fromUtf8("点缀特效"));
    const QList<QLabel*> views = w.overlays()->widget()->findChildren<QLabel*>("overlayView");
    QCOMPARE(views.size(), 2);
    QCOMPARE(views[0]->geometry(), QRect(10, 10, 96, 96));
    QCOMPARE(views[1]->geometry(), QRect(110, 10, 96, 96));
    const QRgb colours[2] = {qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int i = 0; i < 2; ++i) {
        const QImage thumb = views[i]->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(thumb.size(), QSize(96, 96));
        // The red edge of alpha 200 (red within rounding of the premultiplied store).
        for (const QPoint edge : {QPoint(0, 0), QPoint(95, 40), QPoint(40, 95)}) {
            const QRgb c = thumb.pixel(edge);
            QCOMPARE(qAlpha(c), 200);
            QVERIFY(qRed(c) >= 250 && qGreen(c) == 0 && qBlue(c) == 0);
        }
        // The middle of the picture (the GIF palette dithers a little).
        QVERIFY(allPixels(thumb, QRect(40, 40, 16, 16), colours[i], 24));
    }
    QVERIFY(!accepting);
    w.reject();
    QVERIFY(accepting);
}

QTEST_MAIN(TestPreviewWindow)
#include "test_preview_window.moc"

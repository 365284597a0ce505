// The start-up picture in a real X server (run under xvfb-run): the screen under the window is
// taken as the picture's first background, so a one-colour window below it shows through.

#include "slideshow/preview/splash_window.h"
#include "slideshow/render/transitions/transition_player.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

using slidepreview::SplashWindow;

class TestSplashXvfb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void desktopUnderTheSplashIsItsFirstBackground();
};

void TestSplashXvfb::desktopUnderTheSplashIsItsFirstBackground() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QRgb colour = qRgb(30, 160, 90);
    QWidget below;
    below.setAutoFillBackground(true);
    QPalette palette = below.palette();
    palette.setColor(QPalette::Window, colour);
    below.setPalette(palette);
    below.setWindowFlags(Qt::FramelessWindowHint);
    below.setGeometry(QGuiApplication::primaryScreen()->geometry());
    below.show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));
    QTest::qWait(300);
    QImage start(SplashWindow::kWidth, SplashWindow::kHeight, QImage::Format_RGB32);
    start.fill(qRgb(250, 160, 40));
    std::unique_ptr<SplashWindow> splash = SplashWindow::execute({}, start, 11);
    QVERIFY(splash);
    const QImage desktop = splash->desktopPicture();
    QCOMPARE(desktop.size(), QSize(469, 250));
    for (int y = 0; y < desktop.height(); y += 11)
        for (int x = 0; x < desktop.width(); x += 11)
            QCOMPARE(desktop.pixel(x, y) | 0xFF000000u, colour | 0xFF000000u);
    QCOMPARE(splash->picShow()->currentFrame().pixel(0, 0) | 0xFF000000u, colour | 0xFF000000u);
}

QTEST_MAIN(TestSplashXvfb)
#include "test_splash_xvfb.moc"

// The start-up picture and the about box, offscreen: the seeded choice among the 45
// transitions, no splash with an argument, the desktop under it (black offscreen), the picture
// coming in, holding and going on a click, and the still, modal about box.

#include "slideshow/preview/splash_window.h"
#include "slideshow/render/transitions/transition_player.h"

#include <QApplication>
#include <QDialog>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using slidepreview::kSplashStyles;
using slidepreview::SplashStyleGenerator;
using slidepreview::SplashWindow;

namespace {

QImage startPicture() {
    QImage img(SplashWindow::kWidth, SplashWindow::kHeight, QImage::Format_RGB32);
    img.fill(qRgb(250, 160, 40));
    return img;
}

} // namespace

class TestSplashWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seedsChooseAmongTheStyles();
    void noSplashWithAnArgument();
    void desktopOffscreenIsBlack();
    void comesInHoldsAndClosesOnAClick();
    void aboutBoxIsStillAndModal();
};

void TestSplashWindow::seedsChooseAmongTheStyles() {
    const QSet<int> table(kSplashStyles.begin(), kSplashStyles.end());
    QCOMPARE(table.size(), 45);
    QSet<int> seen;
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        const int style = SplashStyleGenerator(seed * 2654435761u).style();
        QVERIFY2(table.contains(style), qPrintable(QString::number(style)));
        QCOMPARE(SplashStyleGenerator(seed * 2654435761u).style(), style);
        seen << style;
    }
    QCOMPARE(seen, table);
}

void TestSplashWindow::noSplashWithAnArgument() {
    QVERIFY(!SplashWindow::execute({QStringLiteral("12345")}, startPicture(), 1));
    QVERIFY(!SplashWindow::execute({QStringLiteral("/home/x/show.pad")}, startPicture(), 1));
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

void TestSplashWindow::desktopOffscreenIsBlack() {
    const QImage under = SplashWindow::grabDesktop(QRect(10, 10, 469, 250));
    QCOMPARE(under.size(), QSize(469, 250));
    for (int y = 0; y < under.height(); y += 7)
        for (int x = 0; x < under.width(); x += 7)
            QCOMPARE(under.pixel(x, y), qRgb(0, 0, 0));
}

void TestSplashWindow::comesInHoldsAndClosesOnAClick() {
    QImage desktop(SplashWindow::kWidth, SplashWindow::kHeight, QImage::Format_RGB32);
    desktop.fill(qRgb(20, 90, 200));
    std::unique_ptr<SplashWindow> splash = SplashWindow::execute({}, startPicture(), 7, desktop);
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->size(), QSize(469, 250));
    QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(splash->styleId(), SplashStyleGenerator(7).style());
    QCOMPARE(splash->picShow()->style(), splash->styleId());
    // The first frames come from the desktop under the window.
    QVERIFY(splash->picShow()->isBusy());
    QCOMPARE(splash->picShow()->currentFrame().pixel(0, 0), qRgb(20, 90, 200) | 0xFF000000u);
    // In, then the hold at the full picture, turned round for the way back.
    QTRY_VERIFY_WITH_TIMEOUT(splash->holding(), 10000);
    QCOMPARE(splash->picShow()->progress(), 100);
    QVERIFY(splash->picShow()->isReverse());
    QCOMPARE(splash->picShow()->currentFrame().pixel(200, 100), qRgb(250, 160, 40) | 0xFF000000u);
    QSignalSpy over(splash.get(), &SplashWindow::holdOver);
    // A click during the hold closes it; the caller goes on.
    QTest::mouseClick(splash.get(), Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(!splash->isVisible());
    QCOMPARE(over.count(), 1);
    splash->waitForHold(); // returns at once
}

void TestSplashWindow::aboutBoxIsStillAndModal() {
    bool modal = false, still = false, clicked = false;
    QTimer::singleShot(100, this, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || box->objectName() != QLatin1String("AboutBox"))
            return;
        modal = box->isModal();
        auto* inner = box->findChild<SplashWindow*>();
        still = inner && !inner->picShow()->isVisible() && !inner->picShow()->isBusy();
        QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(50, 50));
        clicked = true;
    });
    // Closes the box should the click not have.
    QTimer::singleShot(5000, this, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            box->reject();
    });
    SplashWindow::showAbout(startPicture(), nullptr);
    QVERIFY(clicked);
    QVERIFY(modal);
    QVERIFY(still);
}

QTEST_MAIN(TestSplashWindow)
#include "test_splash_window.moc"

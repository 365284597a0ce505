// The preview page: the fit rule, numbered and empty captions, frames from another thread,
// and closing.

#include "platform/preview/previewer.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <thread>

using preview::Previewer;

// Feeds frames to Previewer objects and checks the pages they add to a tab widget. The first
// accepted frame brings the page into being, later ones replace its picture, and closing or
// destroying the previewer takes the page away. Each test declares the tab widget before its
// previewers, so they are destroyed first and still find it alive. The placement of the picture is
// checked apart, through fitPreviewRect.
class TestPreviewer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fit_data();
    void fit();
    void pagesAreNumberedPerTabWidget();
    void emptyCaptionForTheConverter();
    void framesFromTheEncoderThreadArePainted();
    void closedPreviewerRefusesFramesAndHidesTheLastPage();
};

// The frame's own shape against 16:9 decides which side fills the page; the page's shape does not.
// For 2560 x 1080 the width fills: 640 * 1080 / 2560 = 270 high, and (360 - 270) / 2 = 45 down.
void TestPreviewer::fit_data() {
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("4:3 on 16:9: full height, centred across")
        << QSize(640, 480) << QSize(640, 360) << QRect(80, 0, 480, 360);
    QTest::newRow("21:9 on 16:9: full width, centred down")
        << QSize(2560, 1080) << QSize(640, 360) << QRect(0, 45, 640, 270);
    // The height fills, giving 400 * 1920 / 1080 = 711 across, wider than the page. The margin
    // (640 - 711) / 2 = -35.5 is cut towards zero to -35.
    QTest::newRow("exactly 16:9 takes the height branch")
        << QSize(1920, 1080) << QSize(640, 400) << QRect(-35, 0, 711, 400);
    // 3 * 3 / 2 = 4.5 becomes 4, where rounding halves up would give 5; the margin is (10 - 4) / 2
    // = 3.
    QTest::newRow("half rounds to even") << QSize(3, 2) << QSize(10, 3) << QRect(3, 0, 4, 3);
    QTest::newRow("narrow page: negative margin centres")
        << QSize(400, 300) << QSize(300, 300) << QRect(-50, 0, 400, 300);
}

void TestPreviewer::fit() {
    QFETCH(QSize, frame);
    QFETCH(QSize, page);
    QFETCH(QRect, expected);
    QCOMPARE(preview::fitPreviewRect(frame, page), expected);
}

void TestPreviewer::pagesAreNumberedPerTabWidget() {
    QTabWidget tabs;
    tabs.resize(640, 400);
    tabs.show();
    QImage frame(320, 180, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::red);
    for (int i = 1; i <= 3; ++i) {
        // Lives for one pass only, so its page is gone before the next is made. The tab count is
        // therefore 1 each time while the number goes on rising: it counts pages made, not pages
        // open.
        Previewer p(&tabs, QStringLiteral("/out/%1.mp4").arg(i), Previewer::Caption::Numbered,
                    QStringLiteral("Preview"));
        QVERIFY(p.paintFrame(frame, 0, 0));
        QCOMPARE(tabs.count(), 1);
        QCOMPARE(tabs.tabText(0), QStringLiteral("Preview %1").arg(i));
        QCOMPARE(tabs.currentWidget(), p.page());
        QCOMPARE(p.page()->toolTip(), QStringLiteral("/out/%1.mp4").arg(i));
    }
    QCOMPARE(Previewer::pagesMade(&tabs), 3);
    QCOMPARE(tabs.count(), 0);
}

void TestPreviewer::emptyCaptionForTheConverter() {
    QTabWidget tabs;
    Previewer p(&tabs, QStringLiteral("a.mp4"), Previewer::Caption::Empty);
    QImage frame(64, 36, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::blue);
    QVERIFY(p.paintFrame(frame, 1, 40000));
    QCOMPARE(tabs.tabText(0), QString());
}

void TestPreviewer::framesFromTheEncoderThreadArePainted() {
    QTabWidget tabs;
    tabs.resize(660, 400);
    tabs.show();
    Previewer p(&tabs, QStringLiteral("a.mp4"), Previewer::Caption::Numbered, QString());
    QImage frame(400, 300, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::green);
    bool accepted = false;
    // The main thread sits in join while these calls run, so paintFrame must not wait for the GUI
    // thread or both would hang.
    std::thread encoder([&] {
        for (int i = 0; i < 50; ++i)
            accepted = p.paintFrame(frame, i, i * 40000);
    });
    encoder.join();
    QVERIFY(accepted);
    // The event loop runs again only here, which lets work queued for the GUI thread be done.
    QTRY_VERIFY(p.page() != nullptr);
    QCOMPARE(p.lastFrameNumber(), int64_t(49));
    // Uses the page's real size, because the tab widget's frame and tab bar take part of the 660 x
    // 400.
    const QRect want = preview::fitPreviewRect(frame.size(), p.page()->size());
    QCOMPARE(p.picture()->geometry(), want);
    QCOMPARE(p.picture()->pixmap().toImage().pixel(10, 10), QColor(Qt::green).rgb());
}

void TestPreviewer::closedPreviewerRefusesFramesAndHidesTheLastPage() {
    QTabWidget tabs;
    tabs.show();
    auto* other = new QWidget;
    Previewer first(&tabs, QStringLiteral("a.mp4"), Previewer::Caption::Numbered, "P");
    Previewer second(&tabs, QStringLiteral("b.mp4"), Previewer::Caption::Numbered, "P");
    QImage frame(64, 36, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    QVERIFY(first.paintFrame(frame, 0, 0));
    QVERIFY(second.paintFrame(frame, 0, 0));
    QCOMPARE(tabs.count(), 2);
    first.close();
    // A closed previewer refuses the frame and must not bring its page back.
    QVERIFY(!first.paintFrame(frame, 1, 40000));
    QCOMPARE(tabs.count(), 1);
    // The tab widget stays visible while another previewer still has a page, and is hidden once
    // the last one closes.
    QVERIFY(tabs.isVisible());
    second.close();
    QCOMPARE(tabs.count(), 0);
    QVERIFY(!tabs.isVisible());
    delete other;
}

QTEST_MAIN(TestPreviewer)
#include "test_previewer.moc"

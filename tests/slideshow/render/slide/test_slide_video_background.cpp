// The background-video picture: the frame at one second, stretched over the requested size;
// a file that is no video fails and leaves the caller's picture alone.

#include "slideshow/render/slide/video_background.h"
#include "test_support.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

class TestSlideVideoBackground : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void frameAtOneSecond() {
        const QString clip = m_dir.filePath(QStringLiteral("bg.mp4"));
        QVERIFY(testsupport::makeClip(clip, 2.0, 320, 240, false));
        auto pic = slide::getVideoBackGroundImage(clip, QSize(160, 90));
        QVERIFY2(pic.ok(), qPrintable(pic.errorText()));
        QCOMPARE(pic->width(), 160);
        QCOMPARE(pic->height(), 90);
        QCOMPARE(pic->pixel(80, 45) >> 24, 255u);
        // A clip shorter than a second gives its first frame.
        const QString shortClip = m_dir.filePath(QStringLiteral("short.mp4"));
        QVERIFY(testsupport::makeClip(shortClip, 0.4, 320, 240, false));
        QVERIFY(slide::getVideoBackGroundImage(shortClip, QSize(16, 9)).ok());
    }

    void notAVideo() {
        const QString text = m_dir.filePath(QStringLiteral("bg.avi"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a video");
        f.close();
        QVERIFY(!slide::getVideoBackGroundImage(text, QSize(16, 9)).ok());
        QVERIFY(!slide::getVideoBackGroundImage(m_dir.filePath("none.mp4"), QSize(16, 9)).ok());
    }
};

QTEST_MAIN(TestSlideVideoBackground)
#include "test_slide_video_background.moc"

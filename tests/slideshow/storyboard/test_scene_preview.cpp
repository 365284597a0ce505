// The template chooser's hidden scene page: a scene template's preview video loops a little
// before its end; a missing video stops the player, tells the user, asks for the home page and
// brings Timer1 back.

#include "message_answers.h"
#include "platform/media/player.h"
#include "slideshow/storyboard/scene_preview.h"
#include "slideshow/storyboard/template_chooser.h"
#include "test_support.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using storyboard::ScenePreview;

// Plays scene previews with a real player on files made once in a temporary folder, and watches
// the page through its signals, its player state and Timer1. initTestCase() writes a template S1
// with its video, which the tests then share; S2 and S3 are never made and serve as the missing
// ones. MessageAnswers collects the error boxes so that tests can count and read them.
class TestScenePreview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void previewVideoLoops();
    void missingVideoAsksForTheHomePage();
    void chooserKeepsTheScenePageHidden();

private:
    // Only joins the name to the folder and does not check that the file exists, so it also serves
    // for missing files.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// QtTest runs this before the other slots and skips them if it fails, so they can count on S1
// being there.
void TestScenePreview::initTestCase() {
    QVERIFY(m_dir.isValid());
    // A 2 s video under the scene template's name with the preview extension.
    QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i", "testsrc=s=160x120:r=25:d=2", "-c:v",
                                 "libx264", "-pix_fmt", "yuv420p", "-f", "mp4", path("S1.avp")}));
    // Template and video share the base name: playing S1.zvt looks for S1.avp beside it.
    QFile zvt(path("S1.zvt"));
    QVERIFY(zvt.open(QIODevice::WriteOnly) && zvt.write("[Template]\n") > 0);
}

void TestScenePreview::previewVideoLoops() {
    testsupport::MessageAnswers boxes;
    ScenePreview page;
    page.setTemplates({path("S1.zvt")}, {QStringLiteral("first scene")});
    page.resize(480, 240);
    page.show();
    QList<int64_t> positions;
    connect(&page.player(), &media::Player::positionChanged, this,
            [&](int64_t us) { positions << us; });
    page.list()->setCurrentRow(0);
    QCOMPARE(page.description()->text(), QStringLiteral("first scene"));
    // Past 1.5 s the position goes back to the start, again and again.
    const auto turns = [&] {
        int n = 0;
        for (int i = 1; i < positions.size(); ++i)
            if (positions[i - 1] > 1500000 && positions[i] < 500000)
                ++n;
        return n;
    };
    QTRY_VERIFY_WITH_TIMEOUT(turns() >= 2, 20000);
    // The video is 2 s long, so staying below 1.9 s shows that the page jumps back itself before
    // the end is reached.
    for (int64_t us : positions)
        QVERIFY(us < 1900000);
    QVERIFY(boxes.asked.isEmpty());
    QVERIFY(page.timer1()->isActive());
}

void TestScenePreview::missingVideoAsksForTheHomePage() {
    testsupport::MessageAnswers boxes;
    ScenePreview page;
    page.show();
    page.playTemplateVideo(path("S1.zvt"));
    // The player must really be running first; otherwise the Stop found later would prove nothing.
    QTRY_COMPARE(page.player().state(), media::PlayState::Play);
    bool timerOffDuringBox = false;
    QSignalSpy home(&page, &ScenePreview::homePageRequested);
    // Samples Timer1 at the moment the home page is asked for. It must be off then and on again
    // once playTemplateVideo() has returned.
    connect(&page, &ScenePreview::homePageRequested, this,
            [&] { timerOffDuringBox = !page.timer1()->isActive(); });
    page.playTemplateVideo(path("S2.zvt"));
    QCOMPARE(page.player().state(), media::PlayState::Stop);
    QCOMPARE(boxes.asked.size(), 1);
    QCOMPARE(boxes.asked[0].text,
             QString::fromUtf8("エラーが発生しました！再度インストールしてからお試しください。"));
    QCOMPARE(home.count(), 1);
    QVERIFY(timerOffDuringBox);
    QVERIFY(page.timer1()->isActive());
}

// The scene page keeps tab 0 although it is hidden, so the first visible tab has index 1. Its home
// page request must still be passed on by the chooser, exactly once.
void TestScenePreview::chooserKeepsTheScenePageHidden() {
    storyboard::TemplateChooser chooser({{QStringLiteral("preset"), 1}}, 1, false, path(""));
    auto* tabs = chooser.findChild<QTabWidget*>();
    QVERIFY(tabs);
    QCOMPARE(tabs->indexOf(chooser.scenePage()), 0);
    QVERIFY(!tabs->isTabVisible(0));
    QCOMPARE(tabs->currentIndex(), 1);
    QSignalSpy home(&chooser, &storyboard::TemplateChooser::homePageRequested);
    testsupport::MessageAnswers boxes;
    chooser.scenePage()->playTemplateVideo(path("S3.zvt"));
    QCOMPARE(home.count(), 1);
}

QTEST_MAIN(TestScenePreview)
#include "test_scene_preview.moc"

// The more-settings window and its rules: OK over header and trailer cases (missing files,
// picture and video parts probed from real clips, the music shift, an emptied field), the
// pages a decoration template hides, Cancel, a path with capitals, the album frame with an
// empty list, and a header and a background changed in the window reaching a rendered frame.

#include "../render/job/render_fixture.h"
#include "platform/media/decoder.h"
#include "platform/skin/message_box.h"
#include "slideshow/project/more_settings.h"
#include "slideshow/project/more_settings_window.h"
#include "slideshow/render/job/render_controller.h"
#include "slideshow/render/slide/stored_colour.h"
#include "test_support.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace project;

namespace {

// Answers the window's file dialog with a given file and counts what it is asked.
struct Dialogs : StoryboardDialogs {
    // While this is empty the dialog behaves as if the user had cancelled it.
    QString answer;
    QStringList filters;
    QStringList openFiles(QWidget*, const QString&, const QString&, const QString& filter,
                          bool) override {
        filters << filter;
        return answer.isEmpty() ? QStringList() : QStringList{answer};
    }
    std::optional<TemplateChoice> chooseTemplate(QWidget*, const std::vector<TemplateEntry>&, int,
                                                 bool, const QString&) override {
        // No value stands for a chooser closed without a choice.
        return std::nullopt;
    }
};

} // namespace

// The test files, the scripted dialog and the list of remembered folders are shared by all tests.
// A test that sets the dialog's answer empties it again, so that the next one starts with a dialog
// that is cancelled.
class TestMoreSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void okWritesTheParts_data();
    void okWritesTheParts();
    void emptiedFieldClearsTheDecorations();
    void frameOfSizeTexts_data();
    void frameOfSizeTexts();
    void templateHidesBackgroundPages();
    void cancelKeepsOnlyTheFolderKeys();
    void albumFrameNeedsAPicture();
    void headerEditKeepsItsResultOnCancel();
    void headerAndBackgroundReachTheVideo();

private:
    // Gives a fresh context each time, so a test can replace single hooks without affecting the
    // others.
    MoreSettingsContext context();
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    Dialogs m_dialogs;
    // Grows from test to test, so it has to be cleared before its content is compared.
    QStringList m_remembered;
    int m_modified = 0;
};

// The three pictures have clearly different colours, which lets the last test tell from a single
// pixel which layer it is looking at. The header picture has capitals and a space in its name to
// catch a path that is lowered or cut on the way.
void TestMoreSettings::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(jobtest::solid(QSize(64, 36), qRgb(200, 40, 40)).save(path("Header Pic.PNG")));
    QVERIFY(jobtest::solid(QSize(32, 32), qRgb(30, 200, 200)).save(path("bg.png")));
    QVERIFY(jobtest::solid(QSize(120, 180), qRgb(40, 190, 60)).save(path("slide.png")));
    // The two clips are alike except for the sound track, so a difference in how they are muted
    // can come from nothing else.
    QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i", "color=c=blue:s=640x360:r=25:d=3", "-c:v",
                                 "libx264", "-pix_fmt", "yuv420p", path("silent.mp4")}));
    QVERIFY(
        testsupport::ffmpeg({"-f", "lavfi", "-i", "color=c=blue:s=640x360:r=25:d=3", "-f", "lavfi",
                             "-i", "sine=frequency=440:sample_rate=44100:d=3", "-c:v", "libx264",
                             "-pix_fmt", "yuv420p", "-shortest", path("sound.mp4")}));
    // A program folder whose decoration template has its edge picture.
    QDir dir(m_dir.path());
    QVERIFY(dir.mkpath("prog/Gjmb/Opt") && dir.mkpath("prog/Gjmb/wt"));
    // A template counts here through this file in the program folder: t.zvt exists, while the
    // F.zvt named by context() is not created, so windows built from the plain context have no
    // template.
    QFile ini(path("prog/Gjmb/Opt/t.zvt"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Opt]\nScreenW=320\nScreenH=180\nX1=80\nY1=45\nW1=160\nH1=90\n[File]\nBgMode=1\n"
              "EdgeFile=edge.png\n");
    // Closing flushes the text to disk, where the code under test will read it.
    ini.close();
    QVERIFY(jobtest::solid(QSize(32, 18), qRgb(1, 2, 3)).save(path("prog/Gjmb/wt/edge.png")));
    // Each message box is answered with OK at once; a real one would wait for a user and stop the
    // run.
    skin::setMessageResponder([](const skin::MessageRequest&) { return skin::Button::Ok; });
}

// The hooks capture this, so the context must not outlive the test object. The size text makes the
// output frame 320 x 180, small enough to render quickly, and the empty folder means that no last
// used folder is known.
MoreSettingsContext TestMoreSettings::context() {
    MoreSettingsContext c;
    c.programFolder = path("prog");
    c.templateName = QStringLiteral("F.zvt");
    c.frameSizeText = QStringLiteral("320*180");
    c.dialogs = &m_dialogs;
    c.folder = [](const QString&) { return QString(); };
    // Records the folder of the chosen file, not the file, under the key the window passes.
    c.rememberFolder = [this](const QString& key, const QString& file) {
        m_remembered << key + "=" + QFileInfo(file).absolutePath();
    };
    c.pictureCount = [] { return 0; };
    c.setDocumentModified = [this] { ++m_modified; };
    return c;
}

// Times are in microseconds. A picture lasts as long as the form says, 5 s giving 5000000, while a
// clip's length is read from the file. Only the picture row with mute ticked moves the music, by
// minus the header's length, so that it begins with the header. A clip without sound ends up muted
// even if the box was not ticked.
void TestMoreSettings::okWritesTheParts_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("mute");
    QTest::addColumn<bool>("added");
    QTest::addColumn<qint64>("durationUs");
    QTest::addColumn<bool>("mutedAfter");
    QTest::addColumn<qint64>("shiftUs");
    QTest::newRow("missing file: off, black picture")
        << "gone.png" << 0 << true << false << false << qint64(0) << false << qint64(0);
    QTest::newRow("unticked: off")
        << "Header Pic.PNG" << 0 << false << false << false << qint64(0) << false << qint64(0);
    QTest::newRow("5 s picture, music from the header")
        << "Header Pic.PNG" << 0 << true << true << true << qint64(5000000) << true
        << qint64(-5000000);
    QTest::newRow("5 s picture, music after it")
        << "Header Pic.PNG" << 0 << true << false << true << qint64(5000000) << false << qint64(0);
    QTest::newRow("3 s video with sound, kept")
        << "sound.mp4" << 1 << true << false << true << qint64(3000000) << false << qint64(0);
    QTest::newRow("3 s video with sound, muted")
        << "sound.mp4" << 1 << true << true << true << qint64(3000000) << true << qint64(0);
    QTest::newRow("3 s video without sound: always muted")
        << "silent.mp4" << 1 << true << false << true << qint64(3000000) << true << qint64(0);
}

// Starts from the form made out of the current settings and changes the header alone, so the
// trailer takes part with its defaults.
void TestMoreSettings::okWritesTheParts() {
    QFETCH(QString, file);
    QFETCH(int, mode);
    QFETCH(bool, checked);
    QFETCH(bool, mute);
    QFETCH(bool, added);
    QFETCH(qint64, durationUs);
    QFETCH(bool, mutedAfter);
    QFETCH(qint64, shiftUs);
    storyboard::ShowSettings show;
    show.Header.Mode = mode;
    MoreSettingsForm form = moreSettingsForm(show);
    form.header.checked = checked;
    form.header.mode = mode;
    form.header.file = path(file);
    form.header.seconds = 5;
    form.header.mute = mute;
    applyMoreSettings(form, show, QSize(320, 180));
    QCOMPARE(show.Header.Add, added);
    // Paths keep their letter case.
    QCOMPARE(show.Header.File, path(file));
    // The allowance of 40000 is one frame at 25 frames per second, since the length probed from a
    // clip can differ slightly from the 3 s asked for.
    QVERIFY2(std::abs(show.Header.DurationUs - durationUs) <= 40000,
             qPrintable(QString::number(show.Header.DurationUs)));
    QCOMPARE(show.Header.Mute, mutedAfter);
    QCOMPARE(show.HeaderMusicShift, shiftUs);
    // A part that is switched off must still have a picture of the frame size, opaque black, so
    // code that draws it does not meet a null image.
    if (!added) {
        QCOMPARE(show.Header.Bitmap.size(), QSize(320, 180));
        QCOMPARE(show.Header.Bitmap.pixel(160, 90), 0xff000000u);
    }
    // The ratio is probed from the clip: 640 / 360 is 1.7778, which lies within 0.001 of the
    // expected 1.778.
    if (mode == 1) {
        // A 640 x 360 clip at 25 frames per second.
        QVERIFY(std::abs(show.Header.AspectRatio - 1.778) <= 0.001);
        QCOMPARE(show.Header.FrameRate, 25.0);
    }
}

// The path is emptied after the form was filled, as a user would do it. On OK that alone has to
// turn the part off and drop its texts, images and edge, even though the settings had it switched
// on.
void TestMoreSettings::emptiedFieldClearsTheDecorations() {
    storyboard::ShowSettings show;
    show.Header.Add = true;
    show.Header.File = path("Header Pic.PNG");
    show.Header.Texts = "|%|1&T|&|1";
    show.Header.Images = "|%|1&x.png|&|1";
    show.Header.EdgeImage = path("edge.png");
    show.Trailer.Texts = "|%|1&kept|&|1";
    MoreSettingsForm form = moreSettingsForm(show);
    QCOMPARE(form.header.file, path("Header Pic.PNG"));
    form.header.file.clear();
    applyMoreSettings(form, show, QSize(320, 180));
    QVERIFY(!show.Header.Add);
    QVERIFY(show.Header.Texts.isEmpty());
    QVERIFY(show.Header.Images.isEmpty());
    QVERIFY(show.Header.EdgeImage.isEmpty());
    // The trailer has no file either; an empty field clears whatever it had.
    QVERIFY(show.Trailer.Texts.isEmpty());
}

// The number after the star is read with its leading spaces: five of them and 480 make 8
// characters, within the 10 that are read. A text without a star and a height of 0 both fall back
// on 1280 x 720, so the result can be divided by.
void TestMoreSettings::frameOfSizeTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("frame");
    QTest::newRow("plain") << "1280*720" << QSize(1280, 720);
    QTest::newRow("height read from 10 characters") << "640*     480" << QSize(640, 480);
    QTest::newRow("no star") << "Auto" << QSize(1280, 720);
    QTest::newRow("zero height") << "1280*0" << QSize(1280, 720);
}

void TestMoreSettings::frameOfSizeTexts() {
    QFETCH(QString, text);
    QFETCH(QSize, frame);
    QCOMPARE(frameOfSizeText(text), frame);
}

// The same settings are opened under two contexts, so the template name is what makes the
// difference. The header page must stay available in both cases, since only the background and
// album frame tabs are hidden.
void TestMoreSettings::templateHidesBackgroundPages() {
    storyboard::ShowSettings show;
    {
        MoreSettingsWindow plain(show, context(), 1);
        QCOMPARE(plain.currentPage(), 1);
        QVERIFY(plain.pageTabVisible(MoreSettingsWindow::BackgroundPage));
        QVERIFY(plain.pageTabVisible(MoreSettingsWindow::AlbumFramePage));
        QVERIFY(!plain.pageTabVisible(MoreSettingsWindow::WatermarkPage));
    }
    MoreSettingsContext c = context();
    c.templateName = QStringLiteral("t.zvt");
    MoreSettingsWindow templated(show, c, 0);
    QCOMPARE(templated.currentPage(), 0);
    QVERIFY(!templated.pageTabVisible(MoreSettingsWindow::BackgroundPage));
    QVERIFY(!templated.pageTabVisible(MoreSettingsWindow::AlbumFramePage));
    QVERIFY(templated.pageTabVisible(MoreSettingsWindow::HeaderPage));
}

void TestMoreSettings::cancelKeepsOnlyTheFolderKeys() {
    storyboard::ShowSettings show;
    m_remembered.clear();
    MoreSettingsWindow window(show, context(), 0);
    m_dialogs.answer = path("Header Pic.PNG");
    m_dialogs.filters.clear();
    // Qt disables the children of a checkable group box while it is unticked, and click() on a
    // disabled button does nothing, so the tick has to come before the browse click.
    window.headerControls().group->setChecked(true);
    window.headerControls().browse->click();
    QCOMPARE(m_dialogs.filters.size(), 1);
    // Both spellings have to be in the filter because file names can be case-sensitive, and the
    // test picture itself ends in .PNG.
    QVERIFY(m_dialogs.filters[0].contains("*.png"));
    QVERIFY(m_dialogs.filters[0].contains("*.PNG"));
    // The field shows the name, keeps the path with its capitals, and finds the file.
    QCOMPARE(window.headerControls().file->text(), QStringLiteral("Header Pic.PNG"));
    QCOMPARE(window.form().header.file, path("Header Pic.PNG"));
    QVERIFY(window.headerControls().edit->isEnabled());
    QVERIFY(window.headerControls().preview->pixmap().toImage().pixel(120, 60) != 0u);
    // The folder is remembered as soon as a file is chosen, so it stays even though the window is
    // cancelled next.
    QCOMPARE(m_remembered, QStringList{"HOD=" + m_dir.path()});
    window.cancelButton()->click();
    QCOMPARE(window.result(), int(QDialog::Rejected));
    // The choice lived in the window's form; the settings are not touched unless OK is pressed.
    QVERIFY(!show.Header.Add);
    QVERIFY(show.Header.File.isEmpty());
    m_dialogs.answer.clear();
}

// The hook reads the local count by reference, so raising it between the two clicks changes the
// answer for a window that is already open. With 0 pictures the click must give a message that
// names the button and start no edit.
void TestMoreSettings::albumFrameNeedsAPicture() {
    storyboard::ShowSettings show;
    QStringList told;
    int edits = 0;
    MoreSettingsContext c = context();
    c.inform = [&](QWidget*, const QString& text) { told << text; };
    int pictures = 0;
    c.pictureCount = [&] { return pictures; };
    c.editAlbumFrame = [&] { ++edits; };
    MoreSettingsWindow window(show, c, MoreSettingsWindow::AlbumFramePage);
    window.albumFrameButton()->click();
    QCOMPARE(edits, 0);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(window.albumFrameButton()->text()), qPrintable(told[0]));
    pictures = 1;
    window.albumFrameButton()->click();
    QCOMPARE(edits, 1);
    QVERIFY(window.albumFrameButton()->isEnabled());
}

void TestMoreSettings::headerEditKeepsItsResultOnCancel() {
    storyboard::ShowSettings show;
    show.Header.Add = true;
    show.Header.File = path("Header Pic.PNG");
    MoreSettingsContext c = context();
    QList<QSize> frames;
    // Plays the editor: it writes to the part it was given by reference and returns a green
    // preview, which the window has to show in place of its own picture.
    c.editPart = [&](storyboard::ShowPart& part, bool header, QSize frame) {
        frames << frame;
        part.Texts = header ? QStringLiteral("|%|1&T|&|1") : QString();
        QImage preview(frame, QImage::Format_RGB32);
        preview.fill(qRgb(0, 255, 0));
        return preview;
    };
    MoreSettingsWindow window(show, c, 0);
    QVERIFY(window.headerControls().edit->isEnabled());
    window.headerControls().edit->click();
    // The frame passed to the editor is taken from the size text of the context, 320*180.
    QCOMPARE(frames, QList<QSize>{QSize(320, 180)});
    QCOMPARE(window.headerControls().preview->pixmap().toImage().pixel(120, 60), qRgb(0, 255, 0));
    window.cancelButton()->click();
    // The edit is written at once: Cancel does not undo it.
    QCOMPARE(show.Header.Texts, QStringLiteral("|%|1&T|&|1"));
}

// Follows the settings the whole way: chosen in the window, written by OK, handed to a render job,
// and then found again as colours in the decoded output.
void TestMoreSettings::headerAndBackgroundReachTheVideo() {
    storyboard::ShowSettings show;
    MoreSettingsContext c = context();
    MoreSettingsWindow window(show, c, 0);
    m_dialogs.answer = path("Header Pic.PNG");
    window.headerControls().group->setChecked(true);
    window.headerControls().browse->click();
    window.headerControls().seconds->setValue(2);
    // Both browse buttons use the same scripted dialog, so the answer has to be changed between
    // the clicks.
    m_dialogs.answer = path("bg.png");
    window.backgroundGroup()->setChecked(true);
    window.backgroundBrowse()->click();
    m_dialogs.answer.clear();
    window.okButton()->click();
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(show.Header.Add);
    QCOMPARE(show.Header.DurationUs, int64_t(2000000));
    QVERIFY(show.AddBGImage);
    QVERIFY(m_modified > 0);

    // The start command's inputs as the main window fills them.
    job::StartInputs in = jobtest::stillShow(path("slide.png"), 2, QSize(120, 180));
    in.show = job::ShowDecorInput{show, c.programFolder, c.templateName};
    job::RenderController controller;
    bool done = false;
    // Starts as a failure, so the later check passes only if the finish signal has really
    // delivered Done.
    media::FinishState state = media::FinishState::Failed;
    connect(&controller, &job::RenderController::runFinished, this,
            [&](const media::FinishInfo& info, bool) {
                state = info.state;
                done = true;
            });
    job::StartHooks h;
    // Replaces the question about the output, so the job starts without a window and writes into
    // the test folder.
    h.askOutput = [&](const auto&, const auto&) {
        return job::OutputChoice{1, path("more.mp4"),
                                 QStringLiteral("MP4 320||mp4&mp4@320*180&H264&25&AAC&0+")};
    };
    QVERIFY(controller.start(std::move(in), h));
    // The job runs on after start returns. This wait keeps processing events, which the finish
    // signal may need to arrive, and gives up after two minutes.
    QTRY_VERIFY_WITH_TIMEOUT(done, 120000);
    QVERIFY(state == media::FinishState::Done);
    media::Decoder dec;
    QVERIFY(dec.open(path("more.mp4")));
    QList<QImage> frames;
    // Reads up to the point where the decoder has no further frame to give, and keeps each picture
    // for the checks by index.
    while (auto f = dec.nextVideoFrame())
        frames << f->image;
    QVERIFY(frames.size() > 100);
    // At 25 frames per second the 2 s header covers frames 0 to 49, so frame 10 is inside it and
    // frame 90 is well into the slide.
    QVERIFY(jobtest::nearRgb(frames[10].pixel(160, 90), qRgb(200, 40, 40))); // the header
    // The 120 x 180 slide fills the frame's height and, centred in a width of 320, covers x from
    // 100 to 219. So x = 40 shows the background beside it, and x = 160 is the middle of the
    // slide.
    QVERIFY(jobtest::nearRgb(frames[90].pixel(40, 90), qRgb(30, 200, 200))); // the background
    QVERIFY(jobtest::nearRgb(frames[90].pixel(160, 90), qRgb(40, 190, 60))); // the slide
}

QTEST_MAIN(TestMoreSettings)
#include "test_more_settings.moc"

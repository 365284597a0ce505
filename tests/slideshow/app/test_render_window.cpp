// Making a video through Fotavia's main window, headless: pictures and music added through the
// window's add commands, the start button, the output dialog answered like a user would, the
// progress window with its preview page, and the video checked with ffprobe and by its frames.
// Every message box is answered by the skin's test responder and the open-folder action is
// recorded instead of run.

#include "platform/ini/ini_file.h"
#include "platform/media/decoder.h"
#include "platform/media/player.h"
#include "platform/skin/attention.h"
#include "platform/skin/message_box.h"
#include "platform/sys/shell.h"
#include "slideshow/editor/edit_window.h"
#include "slideshow/preview/preview_window.h"
#include "slideshow/project/main_window.h"
#include "slideshow/project/more_settings_window.h"
#include "slideshow/project/render_link.h"
#include "slideshow/project/select_prompt.h"
#include "slideshow/project/ui_texts.h"
#include "slideshow/render/dialogs/format_dialog.h"
#include "slideshow/render/dialogs/select_dialog.h"
#include "slideshow/render/job/progress_window.h"
#include "slideshow/render/output/profile_table.h"
#include "slideshow/storyboard/image_list_board.h"
#include "slideshow/storyboard/storyboard.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <map>

using namespace project;

namespace {

using testsupport::number;
using testsupport::streamOf;

const QString kProfile640 = QStringLiteral("MP4 640||mp4&mp4@640*360&H264&25&AAC&0+");
// The second row: another container, codec and size, with codec choices for the format dialog.
const QString kProfileAvi =
    QStringLiteral("AVI 320||avi&avi@320*240&MPEG4&25&MP3&0+&MPEG4|H264&&MP3");
const QRgb kColours[3] = {qRgb(220, 30, 30), qRgb(30, 200, 40), qRgb(40, 60, 220)};

bool near(QRgb a, QRgb b, int tolerance = 24) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QList<QImage> decodeFrames(const QString& file, QList<int64_t>* times = nullptr) {
    QList<QImage> frames;
    media::Decoder dec;
    if (!dec.open(file))
        return frames;
    while (auto f = dec.nextVideoFrame()) {
        frames << f->image;
        if (times)
            *times << f->timeUs;
    }
    return frames;
}

// The file choosers answer with the files the test sets, the folder chooser with its folder;
// the template chooser cancels.
struct Dialogs : StoryboardDialogs {
    QStringList files;
    QString folder;
    QStringList openFiles(QWidget*, const QString&, const QString&, const QString&, bool) override {
        return files;
    }
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return folder; }
    std::optional<TemplateChoice> chooseTemplate(QWidget*, const std::vector<TemplateEntry>&, int,
                                                 bool, const QString&) override {
        return std::nullopt;
    }
};

// Runs answer on the program options dialog whenever it is up, until the timer goes.
std::unique_ptr<QTimer> answerOptions(std::function<void(QDialog&)> answer) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(20);
    QObject::connect(timer.get(), &QTimer::timeout, [answer = std::move(answer)] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d && d->isVisible() && d->objectName() == QLatin1String("frmOptions"))
            answer(*d);
    });
    timer->start();
    return timer;
}

// What a run showed while it went: the progress window's starts and its preview pages.
struct Watch {
    int starts = 0;
    int pages = 0;
    QString pageCaption;
    int dialogs = 0;
    bool taskbarNormal = false; // the taskbar showed progress while the run went
};

} // namespace

class TestRenderWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void firstVideoThroughTheWindow();
    void vanishedPictureIsToldAfterTheRun();
    void stopAsksAndLeavesAPlayableFile();
    void pauseAndResumeFromTheMenu();
    void chosenProfileIsRendered_data();
    void chosenProfileIsRendered();
    void optionsAreSavedAndUsedByTheNextRun();
    void lowDiskOpensTheOptions();
    void runLocksItsCommandsAndFlashesAtItsEnd();
    void goneOutputFolderFallsBackToTheDefaultFolder();
    void decorationBoxesOpenTheirPages();
    void outputDialogPreviewPlaysTheShow();
    void decorationBoxLeavesTheDialogRunning();
    void smallPictureQuestionAfterAnEdit_data();
    void smallPictureQuestionAfterAnEdit();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The one video the run made in folder (named as the dialog proposed).
    QString outputFile(const QString& pattern = QStringLiteral("*.mp4"),
                       const QString& folder = {}) const {
        const QString dir = folder.isEmpty() ? m_out : folder;
        const QStringList files = QDir(dir).entryList({pattern}, QDir::Files);
        return files.size() == 1 ? dir + files.first() : QString();
    }
    std::unique_ptr<MainWindow> makeWindow(std::function<void(Settings&)> adjust = {});
    // Adds the three colours and the tone through the window's add commands.
    void addShow(MainWindow& w, const QStringList& pictures, int64_t pictureDelayUs = 2000000);
    // Presses start, answers the output dialog with mode 1 (after beforeOk had the dialog) and
    // watches the run to its end.
    bool runThroughWindow(MainWindow& w, Watch& watch, std::function<void(MainWindow&)> during = {},
                          std::function<void(dialogs::SelectDialog&)> beforeOk = {});

    // Counts the documents handed over that were opened.
    struct Documents : NullDocumentService {
        int opened = 0;
        bool openDocument(const QString&) override {
            ++opened;
            return true;
        }
    };

    QTemporaryDir m_dir;
    QString m_program;
    QString m_out;
    Dialogs m_dialogs;
    Documents m_documents;
    LauncherLink m_launcher{"", [](const ipc::Target&, const ipc::Message&) {}};
    QList<skin::MessageRequest> m_boxes;
    skin::Button m_answer = skin::Button::Ok;
    QList<QUrl> m_opened;
};

void TestRenderWindow::initTestCase() {
    QVERIFY(m_dir.isValid());
    loadUiTexts(QStringLiteral(SUITE_DIST_DIR "/Languages/Mivo_JPN.lang"));
    // A program folder of our own: the profile list holds the 640*360 MP4 profile alone.
    m_program = path("program/");
    QVERIFY(QDir().mkpath(m_program));
    QVERIFY(output::writeProfileList(m_program + "Fotavia.bvm", {"101", "114"},
                                     {kProfile640, kProfileAvi})
                .ok());
    for (int i = 0; i < 3; ++i) {
        QImage img(640, 360, QImage::Format_RGB32);
        img.fill(kColours[i]);
        QVERIFY(img.save(path(QStringLiteral("c%1.png").arg(i + 1))));
    }
    QVERIFY(testsupport::makeTone(path("tone.wav"), 5.0));
}

void TestRenderWindow::init() {
    m_out = path(QStringLiteral("out-%1-%2/")
                     .arg(QTest::currentTestFunction(), QString(QTest::currentDataTag()))
                     .replace(u' ', u'_'));
    QVERIFY(QDir().mkpath(m_out));
    m_boxes.clear();
    m_opened.clear();
    m_answer = skin::Button::Ok;
    skin::setMessageResponder([this](const skin::MessageRequest& r) {
        m_boxes << r;
        return r.buttons.testFlag(skin::Button::Yes) ? skin::Button::Yes : m_answer;
    });
    sys::setUrlOpenerForTesting([this](const QUrl& url) {
        m_opened << url;
        return true;
    });
}

void TestRenderWindow::cleanup() {
    skin::setMessageResponder({});
    sys::setUrlOpenerForTesting({});
}

std::unique_ptr<MainWindow> TestRenderWindow::makeWindow(std::function<void(Settings&)> adjust) {
    AppPaths paths;
    paths.programDir = m_program;
    paths.dataDir = path(QStringLiteral("data-%1-%2/")
                             .arg(QTest::currentTestFunction(), QString(QTest::currentDataTag()))
                             .replace(u' ', u'_'));
    paths.userTempFolder = path("private/");
    QDir().mkpath(paths.tempDir());
    Settings settings;
    settings.profileIndex = 0;
    settings.outputPath = m_out;
    settings.pictureDelayUs = 2000000;
    settings.transitionDelayUs = 1000000;
    settings.afterDoneIndex = 1;
    settings.tensileId = 100;
    settings.stretchSmallPictures = true;
    settings.myDoc = m_out;
    if (adjust)
        adjust(settings);
    auto w = std::make_unique<MainWindow>(
        paths, settings, m_launcher,
        MainWindow::Services{&m_documents, nullptr, nullptr, nullptr, nullptr, &m_dialogs});
    w->show();
    w->runFirstActivation();
    return w;
}

void TestRenderWindow::addShow(MainWindow& w, const QStringList& pictures, int64_t pictureDelayUs) {
    m_dialogs.files = pictures;
    w.findChild<QToolButton*>("btnAddImageFile")->click();
    QTRY_COMPARE_WITH_TIMEOUT(w.storyboard().pictures().count(), int(pictures.size()), 20000);
    QTRY_VERIFY(!w.storyboard().opening());
    // Two seconds of picture and one of transition each; slide 2 comes in by transition 5.
    storyboard::StoryboardList& list = w.storyboard().pictures();
    for (int i = 0; i < list.count(); ++i) {
        list.at(i).PictureDelay = pictureDelayUs;
        list.at(i).TransitionDelay = 1000000;
        list.at(i).TransitionID = i == 1 ? 5 : 177;
    }
    m_dialogs.files = {path("tone.wav")};
    w.findChild<QToolButton*>("btnAddAudioFile")->click();
    QCOMPARE(w.storyboard().music().count(), 1);
}

bool TestRenderWindow::runThroughWindow(MainWindow& w, Watch& watch,
                                        std::function<void(MainWindow&)> during,
                                        std::function<void(dialogs::SelectDialog&)> beforeOk) {
    QSignalSpy finished(&w.render(), &RenderLink::runFinished);
    // The output dialog: the first mode of the group shown ("music loops") and OK.
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* d = qobject_cast<dialogs::SelectDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        ++watch.dialogs;
        if (beforeOk)
            beforeOk(*d);
        d->findChild<QRadioButton*>("RadioButton1")->setChecked(true);
        d->findChild<QPushButton*>("btnOK")->click();
    });
    answer.start();
    QTimer look;
    look.setInterval(10);
    bool duringDone = false;
    connect(&look, &QTimer::timeout, this, [&] {
        job::ProgressWindow* p = w.render().controller().progressWindow();
        if (!p)
            return;
        watch.starts = std::max(watch.starts, p->startCount());
        if (w.taskbarProgress().state() == sys::TaskbarState::Normal)
            watch.taskbarNormal = true;
        if (QTabWidget* pages = p->previewPages(); pages && pages->count() > 0) {
            watch.pages = std::max(watch.pages, pages->count());
            watch.pageCaption = pages->tabText(0);
        }
        if (during && !duringDone && p->startCount() > 0) {
            duringDone = true;
            during(w);
        }
    });
    look.start();
    w.findChild<QToolButton*>("btnStartConvert")->click();
    return finished.wait(90000) || finished.count() > 0;
}

void TestRenderWindow::firstVideoThroughTheWindow() {
    auto w = makeWindow();
    addShow(*w, {path("c1.png"), path("c2.png"), path("c3.png")});
    // With the lists filled, the main window is the only window (its labels stay inside it).
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            QCOMPARE(top, static_cast<QWidget*>(w.get()));
    // The automatic list save of the start: the old list files go (a link to a folder is
    // removed itself, never the folder), the settings are marked, the saver runs.
    QVERIFY(QDir().mkpath(path("keep/inside")));
    QVERIFY(QFile::link(path("keep"), w->paths().lastImageList()));
    int saved = 0;
    w->render().setListSaver([&saved] { ++saved; });
    Watch watch;
    QVERIFY(runThroughWindow(*w, watch));
    QCOMPARE(saved, 1);
    QVERIFY(!QFileInfo(w->paths().lastImageList()).isSymLink());
    QVERIFY(QFileInfo::exists(path("keep/inside")));
    QCOMPARE(ini::IniFile(w->paths().settingsFile()).readString("Options", "NonNormalExit"),
             QStringLiteral("1"));
    QCOMPARE(watch.dialogs, 1);
    QCOMPARE(watch.starts, 1);
    QVERIFY(watch.pages >= 1);
    QCOMPARE(watch.pageCaption.trimmed().right(1), QStringLiteral("1"));
    QVERIFY(watch.taskbarNormal);
    QVERIFY(!w->render().isConverting());
    QCOMPARE(w->taskbarProgress().state(), sys::TaskbarState::None);

    // The end: the completion box, then the output folder is opened.
    QTRY_COMPARE(m_opened.size(), 1);
    QCOMPARE(QDir(m_opened.first().toLocalFile()).absolutePath(), QDir(m_out).absolutePath());
    QVERIFY(std::any_of(m_boxes.begin(), m_boxes.end(), [](const skin::MessageRequest& r) {
        return r.kind == skin::MessageKind::Information;
    }));
    QCOMPARE(w->findChild<QToolButton*>("btnAddImageFile")->isEnabled(), true);

    const QString file = outputFile();
    const QJsonObject probe = testsupport::probe(file);
    const QJsonObject video = streamOf(probe, "video");
    const QJsonObject audio = streamOf(probe, "audio");
    QCOMPARE(video.value("codec_name").toString(), QStringLiteral("h264"));
    QCOMPARE(int(number(video, "width")), 640);
    QCOMPARE(int(number(video, "height")), 360);
    QCOMPARE(int(number(video, "nb_frames")), 225);
    QCOMPARE(audio.value("codec_name").toString(), QStringLiteral("aac"));
    QCOMPARE(int(number(audio, "channels")), 2);
    QCOMPARE(int(number(audio, "sample_rate")), 44100);
    QVERIFY2(std::abs(number(audio, "duration") - 9.0) < 0.05,
             qPrintable(audio.value("duration").toString()));
    QVERIFY(std::abs(number(probe.value("format").toObject(), "duration") - 9.0) < 0.1);

    const QList<QImage> frames = decodeFrames(file);
    QCOMPARE(frames.size(), 225);
    // Slide 2's transition runs from frame 75: at step k the columns left of
    // MulDiv(640, k * 100 div 25, 100) show colour 2, the rest still colour 1.
    for (int k = 1; k < 25; ++k) {
        const QImage& f = frames[75 + k];
        const int x = (640 * (k * 100 / 25) + 50) / 100;
        if (x > 12)
            QVERIFY2(near(f.pixel(x - 10, 180), kColours[1]), qPrintable(QString::number(k)));
        if (x < 628)
            QVERIFY2(near(f.pixel(x + 10, 180), kColours[0]), qPrintable(QString::number(k)));
    }
    // The show ends with its fade: the last 25 frames go from the third picture to black.
    QVERIFY(near(frames[199].pixel(320, 180), kColours[2]));
    QVERIFY(near(frames.last().pixel(320, 180), qRgb(0, 0, 0), 16));
}

void TestRenderWindow::vanishedPictureIsToldAfterTheRun() {
    QVERIFY(QFile::copy(path("c3.png"), path("vanishing.png")));
    auto w = makeWindow();
    addShow(*w, {path("c1.png"), path("c2.png"), path("vanishing.png")});
    // After the file check and the dialog, before the encoder starts.
    w->render().setBeforeEncoder([this] { QVERIFY(QFile::remove(path("vanishing.png"))); });
    Watch watch;
    QVERIFY(runThroughWindow(*w, watch));
    QTRY_COMPARE(m_opened.size(), 1);
    const QString file = outputFile();
    const QList<QImage> frames = decodeFrames(file);
    QCOMPARE(frames.size(), 225);
    // The third slide shows the picture before it.
    QVERIFY(near(frames[199].pixel(320, 180), kColours[1]));
    // Told once, after the run, and the item is gone from the list.
    int told = 0;
    for (const auto& r : m_boxes)
        told += r.text.contains("vanishing.png") ? 1 : 0;
    QCOMPARE(told, 1);
    QCOMPARE(w->storyboard().pictures().count(), 2);
}

void TestRenderWindow::stopAsksAndLeavesAPlayableFile() {
    auto w = makeWindow();
    // A long show (three minutes), so the stop comes while it is being made.
    addShow(*w, {path("c1.png"), path("c2.png"), path("c3.png")}, 60000000);
    Watch watch;
    bool asked = false;
    // The start button while running asks the stop question; the answer is yes.
    QVERIFY(runThroughWindow(*w, watch, [&](MainWindow& win) {
        // Some frames first, so that the file has a video stream to probe.
        QTRY_VERIFY_WITH_TIMEOUT(win.render().controller().job()->lastFrameUs() > 0, 20000);
        win.findChild<QToolButton*>("btnStartConvert")->click();
        asked = std::any_of(m_boxes.begin(), m_boxes.end(), [](const skin::MessageRequest& r) {
            return r.buttons.testFlag(skin::Button::Yes);
        });
    }));
    QVERIFY(asked);
    const QString file = outputFile();
    const QJsonObject video = streamOf(testsupport::probe(file), "video");
    QCOMPARE(video.value("codec_name").toString(), QStringLiteral("h264"));
    const QList<QImage> frames = decodeFrames(file);
    QVERIFY(!frames.isEmpty());
    QVERIFY2(frames.size() < 183 * 25, qPrintable(QString::number(frames.size())));
    // After a stop the folder opens without the completion box.
    QTRY_COMPARE(m_opened.size(), 1);
    QVERIFY(std::none_of(m_boxes.begin(), m_boxes.end(), [](const skin::MessageRequest& r) {
        return r.kind == skin::MessageKind::Information;
    }));
}

void TestRenderWindow::pauseAndResumeFromTheMenu() {
    auto w = makeWindow();
    addShow(*w, {path("c1.png"), path("c2.png"), path("c3.png")});
    Watch plain;
    QVERIFY(runThroughWindow(*w, plain));
    QList<int64_t> reference;
    QCOMPARE(decodeFrames(outputFile(), &reference).size(), 225);
    QVERIFY(QFile::remove(outputFile()));
    QTRY_COMPARE(m_opened.size(), 1);

    QAction* pause = w->findChild<QAction*>("menuPause");
    QAction* resume = w->findChild<QAction*>("menuResume");
    bool stoodStill = false;
    Watch watch;
    QVERIFY(runThroughWindow(*w, watch, [&](MainWindow& win) {
        pause->trigger();
        job::ProgressWindow* p = win.render().controller().progressWindow();
        QVERIFY(win.render().controller().job()->isPaused());
        QVERIFY(!pause->isEnabled() && resume->isEnabled());
        QCOMPARE(p->pauseButton()->text(), uiText(u"Menu", u"Resume"));
        const int64_t at = win.render().controller().job()->lastFrameUs();
        QTest::qWait(300);
        stoodStill = win.render().controller().job()->lastFrameUs() == at;
        resume->trigger();
        QVERIFY(!win.render().controller().job()->isPaused());
        QVERIFY(pause->isEnabled() && !resume->isEnabled());
    }));
    QVERIFY(stoodStill);
    QList<int64_t> times;
    QCOMPARE(decodeFrames(outputFile(), &times).size(), 225);
    QCOMPARE(times, reference);
    // The run over, both menu entries are off again.
    QVERIFY(!pause->isEnabled() && !resume->isEnabled());
}

void TestRenderWindow::chosenProfileIsRendered_data() {
    QTest::addColumn<bool>("inFormatDialog");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QSize>("size");
    QTest::newRow("picked in the list") << false << "mpeg4" << QSize(320, 240);
    QTest::newRow("edited in the format dialog") << true << "h264" << QSize(480, 270);
}

// The profile the output dialog ends with is the one made, not the stored one (row 0, MP4 at
// 640*360): the AVI row picked in the dialog's list, or picked in the format dialog and given
// another codec and size there.
void TestRenderWindow::chosenProfileIsRendered() {
    QFETCH(bool, inFormatDialog);
    QFETCH(QString, codec);
    QFETCH(QSize, size);
    auto w = makeWindow();
    addShow(*w, {path("c1.png"), path("c2.png"), path("c3.png")});
    QCOMPARE(w->profile(), kProfile640);
    const auto choose = [&](dialogs::SelectDialog& d) {
        if (!inFormatDialog) {
            d.findChild<QComboBox*>("cbxProfile")->setCurrentIndex(1);
            return;
        }
        QTimer format;
        format.setInterval(20);
        connect(&format, &QTimer::timeout, this, [&format] {
            auto* f = qobject_cast<dialogs::FormatDialog*>(QApplication::activeModalWidget());
            if (!f || !f->isVisible())
                return;
            format.stop();
            f->findChild<QComboBox*>("cbxProfile")->setCurrentIndex(1);
            auto* codecs = f->findChild<QComboBox*>("cboVEncoder");
            codecs->setCurrentIndex(codecs->findText("H264"));
            auto* sizes = f->findChild<QComboBox*>("cboFrameSize");
            sizes->setCurrentIndex(sizes->findText("480*270(16:9)"));
            f->findChild<QPushButton*>("btnOK")->click();
        });
        format.start();
        d.findChild<QPushButton*>("btnSettings")->click();
    };
    Watch watch;
    QVERIFY(runThroughWindow(*w, watch, {}, choose));
    QTRY_COMPARE(m_opened.size(), 1);
    const QString file = outputFile("*.avi");
    QVERIFY2(!file.isEmpty(), qPrintable(QDir(m_out).entryList(QDir::Files).join(", ")));
    const QJsonObject probe = testsupport::probe(file);
    QCOMPARE(probe.value("format").toObject().value("format_name").toString(),
             QStringLiteral("avi"));
    const QJsonObject video = streamOf(probe, "video");
    QCOMPARE(video.value("codec_name").toString(), codec);
    QCOMPARE(int(number(video, "width")), size.width());
    QCOMPARE(int(number(video, "height")), size.height());
    QCOMPARE(streamOf(probe, "audio").value("codec_name").toString(), QStringLiteral("mp3"));
    // The main window's profile follows the dialog.
    QCOMPARE(w->findChild<QComboBox*>("cbxProfile")->currentIndex(), 1);
}

// The options button opens the program options; the after-done action and the output folder
// changed there are stored and the next run uses them: the video goes to the new folder, the
// output dialog offers the chosen first mode and the end does nothing (no completion box, no
// folder opened). OK also stores the stretch choice and turns on the cutting of pictures to
// the frame.
void TestRenderWindow::optionsAreSavedAndUsedByTheNextRun() {
    const QString elsewhere = path("elsewhere/");
    QVERIFY(QDir().mkpath(elsewhere));
    auto w = makeWindow();
    addShow(*w, {path("c1.png"), path("c2.png"), path("c3.png")});
    QVERIFY(!w->render().outputState().autoCutImage);
    m_dialogs.folder = elsewhere;
    int shown = 0;
    {
        const auto answer = answerOptions([&shown](QDialog& d) {
            ++shown;
            d.findChild<QComboBox*>("cbAfterDone")->setCurrentIndex(0);
            d.findChild<QComboBox*>("cbPicFirst")->setCurrentIndex(1);
            d.findChild<QCheckBox*>("chkTensile")->setChecked(false);
            d.findChild<QPushButton*>("btnBrowseOutput")->click();
            d.findChild<QPushButton*>("btnOK")->click();
        });
        w->findChild<QToolButton*>("btnOptions")->click();
    }
    QCOMPARE(shown, 1);
    const ini::IniFile stored(w->paths().settingsFile());
    QCOMPARE(stored.readString("Options", "AfterDone"), QStringLiteral("0"));
    QCOMPARE(stored.readString("Options", "OPP"), elsewhere);
    QCOMPARE(stored.readString("Options", "PicFirst"), QStringLiteral("1"));
    QCOMPARE(stored.readString("Options", "TensileID"), QStringLiteral("101"));
    QVERIFY(w->render().outputState().autoCutImage);

    // The music is the shorter: the output dialog offers the second mode of its group first.
    bool secondModeFirst = false;
    Watch watch;
    QVERIFY(runThroughWindow(*w, watch, {}, [&secondModeFirst](dialogs::SelectDialog& d) {
        secondModeFirst = d.findChild<QRadioButton*>("RadioButton2")->isChecked();
    }));
    QVERIFY(secondModeFirst);
    QVERIFY(!outputFile("*.mp4", elsewhere).isEmpty());
    QVERIFY(QDir(m_out).entryList(QDir::Files).isEmpty());
    QTest::qWait(200);
    QVERIFY(m_opened.isEmpty());
    QVERIFY(std::none_of(m_boxes.begin(), m_boxes.end(), [](const skin::MessageRequest& r) {
        return r.kind == skin::MessageKind::Information;
    }));
}

// Too little room on the output folder's disk: the box, then the program options, and no run.
void TestRenderWindow::lowDiskOpensTheOptions() {
    auto w = makeWindow();
    addShow(*w, {path("c1.png"), path("c2.png"), path("c3.png")});
    w->render().setFreeSpaceQuery([](const QString&) { return int64_t(0); });
    int boxesBefore = -1;
    {
        const auto answer = answerOptions([&](QDialog& d) {
            boxesBefore = int(m_boxes.size());
            d.reject();
        });
        w->findChild<QToolButton*>("btnStartConvert")->click();
    }
    QCOMPARE(boxesBefore, 1);
    QCOMPARE(m_boxes.first().kind, skin::MessageKind::Warning);
    QVERIFY(!w->render().isConverting());
}

// While a video is made every command the table locks is off, and no other path turns one on
// again: a batch that ends, the add call itself, the board's context menu. After the run they
// are as they were, and the window has asked once for the user's attention.
void TestRenderWindow::runLocksItsCommandsAndFlashesAtItsEnd() {
    auto w = makeWindow();
    addShow(*w, {path("c1.png"), path("c2.png"), path("c3.png")});
    QList<QWidget*> flashed;
    skin::setAttentionObserverForTesting([&flashed](QWidget* window) { flashed << window; });
    const auto enabledOf = [&w](const CommandRow& row) {
        QList<bool> on;
        if (QToolButton* b = w->button(row.command))
            on << b->isEnabled();
        if (QAction* a = w->menuEntry(row.command))
            on << a->isEnabled();
        return on;
    };
    std::map<Command, QList<bool>> before;
    for (const CommandRow& row : kCommands)
        if (row.lockedByRun)
            before[row.command] = enabledOf(row);
    QVERIFY(before.count(Command::Template) && before.count(Command::RemoveSelectedPictures));

    QStringList onDuring;
    QStringList menuDuring;
    int cellsAfterAdd = -1;
    Watch watch;
    QVERIFY(runThroughWindow(*w, watch, [&](MainWindow& win) {
        storyboard::Storyboard& board = win.storyboard();
        // A batch that ends now, then a new batch asked for.
        board.addImagesToList(board.board().count(), false);
        board.addPictureFiles({path("c1.png")});
        cellsAfterAdd = board.board().count();
        // The board's context menu.
        Q_EMIT win.imageBoard()->contextMenuRequested(QPoint(5, 5));
        auto* popup = win.findChild<QMenu*>("spSkinPopupMenu1");
        for (QAction* a : popup->actions())
            if (a->isEnabled() && !a->isSeparator())
                menuDuring << a->text();
        popup->hide();
        for (const CommandRow& row : kCommands) {
            const QList<bool> on = row.lockedByRun ? enabledOf(row) : QList<bool>{};
            if (on.contains(true))
                onDuring << QString::fromLatin1(row.button ? row.button : row.menuEntry);
        }
        if (win.findChild<QAction*>("menuTemplate0")->isEnabled())
            onDuring << QStringLiteral("menuTemplate0");
    }));
    skin::setAttentionObserverForTesting({});
    QVERIFY2(onDuring.isEmpty(), qPrintable(onDuring.join(", ")));
    QCOMPARE(cellsAfterAdd, 3);
    QVERIFY(!w->storyboard().opening());
    // No entry of the context menu is on: no remove, clear, add or replace (and, with no
    // picture selected, no file location).
    QCOMPARE(menuDuring, QStringList{});
    for (const CommandRow& row : kCommands)
        if (row.lockedByRun)
            QVERIFY2(enabledOf(row) == before[row.command],
                     qPrintable(QString::fromLatin1(row.button ? row.button : row.menuEntry)));
    QVERIFY(w->findChild<QAction*>("menuTemplate0")->isEnabled());
    QCOMPARE(flashed, QList<QWidget*>{w.get()});
}

// A stored output folder that has gone gives way to the default folder (MyDOC), and the video
// is made there.
void TestRenderWindow::goneOutputFolderFallsBackToTheDefaultFolder() {
    const QString gone = path("gone/");
    QVERIFY(QDir().mkpath(gone));
    auto w = makeWindow([&gone](Settings& s) { s.outputPath = gone; });
    addShow(*w, {path("c1.png"), path("c2.png"), path("c3.png")});
    QVERIFY(QDir(gone).removeRecursively());
    QString shown;
    Watch watch;
    QVERIFY(runThroughWindow(*w, watch, {}, [&shown](dialogs::SelectDialog& d) {
        shown = d.findChild<QLineEdit*>("edtOutput")->text();
    }));
    QCOMPARE(shown, m_out);
    QVERIFY(!outputFile().isEmpty());
    QVERIFY(!QFileInfo::exists(gone));
}

void TestRenderWindow::decorationBoxesOpenTheirPages() {
    auto w = makeWindow();
    addShow(*w, {path("c1.png"), path("c2.png")});
    // The more-settings window, whenever it is up: its page is noted; on the header page a
    // 2 s header of the third colour is set and confirmed, any other page is cancelled.
    QList<int> pages;
    QTimer more;
    more.setInterval(20);
    connect(&more, &QTimer::timeout, this, [&] {
        auto* m = qobject_cast<MoreSettingsWindow*>(QApplication::activeModalWidget());
        if (!m || !m->isVisible())
            return;
        pages << m->currentPage();
        if (m->currentPage() != MoreSettingsWindow::HeaderPage) {
            m->cancelButton()->click();
            return;
        }
        m->headerControls().group->setChecked(true);
        m_dialogs.files = {path("c3.png")};
        m->headerControls().browse->click();
        m->headerControls().seconds->setValue(2);
        m->okButton()->click();
    });
    more.start();
    bool headerBoxBefore = true, headerBoxAfter = false, trailerBoxAfter = true;
    const auto press = [](QWidget* box) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &e);
    };
    Watch watch;
    QVERIFY(runThroughWindow(*w, watch, {}, [&](dialogs::SelectDialog& d) {
        auto* header = d.findChild<QCheckBox*>("chkAddHeader");
        auto* trailer = d.findChild<QCheckBox*>("chkAddTrailer");
        headerBoxBefore = header->isChecked();
        press(trailer);
        press(header);
        // Shown again, the boxes show what the window set.
        headerBoxAfter = header->isChecked();
        trailerBoxAfter = trailer->isChecked();
    }));
    QCOMPARE(pages, (QList<int>{1, 0}));
    QVERIFY(!headerBoxBefore);
    QVERIFY(headerBoxAfter);
    QVERIFY(!trailerBoxAfter);
    QVERIFY(w->showSettings().Header.Add);

    // The 2 s header of the third colour comes first, then the two slides.
    const QList<QImage> frames = decodeFrames(outputFile());
    QVERIFY2(frames.size() >= 50 + 150, qPrintable(QString::number(frames.size())));
    QVERIFY(near(frames[10].pixel(320, 180), kColours[2]));
    QVERIFY(near(frames[50 + 40].pixel(320, 180), kColours[0]));
}

void TestRenderWindow::outputDialogPreviewPlaysTheShow() {
    auto w = makeWindow();
    addShow(*w, {path("c1.png"), path("c2.png"), path("c3.png")}, 100000);
    m_documents.opened = 0;
    // The output dialog's preview button opens the preview over it; the preview is watched
    // through four slides and closed, then the dialog is cancelled.
    QList<int> rows;
    QList<int> styles;
    QSize previewSize;
    bool soundPlayed = false;
    int handOverResult = -1;
    int dialogs = 0;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* p = qobject_cast<slidepreview::PreviewWindow*>(modal)) {
            if (rows.isEmpty()) {
                previewSize = p->size();
                connect(p, &slidepreview::PreviewWindow::slideShown, this,
                        [&](int row, const QImage&, int style) {
                            rows << row;
                            styles << style;
                        });
                // A document handed over meanwhile is not opened.
                handOverResult = int(
                    w->handleMessage(ipc::Message{ipc::kMsgOpenDocument, 0, 0, path("c1.png")}));
                rows << -1;
            }
            if (p->soundPlayer() && p->soundPlayer()->state() == media::PlayState::Play)
                soundPlayed = true;
            if (rows.size() >= 5 && soundPlayed) {
                // Under a real X server (the xvfb run) the screen is kept when asked for.
                const QString shots = qEnvironmentVariable("SUITE_SCREENSHOT_DIR");
                if (!shots.isEmpty()) {
                    p->screen()->grabWindow(0).save(shots + "/fotavia-screen.png");
                    p->grab().save(shots + "/fotavia-preview.png");
                    qInfo() << "preview window" << p->geometry() << p->isVisible();
                }
                p->reject();
            }
            return;
        }
        auto* d = qobject_cast<dialogs::SelectDialog*>(modal);
        if (!d || !d->isVisible())
            return;
        if (dialogs++ == 0)
            // Pressed from the event loop: the preview's own loop must see this timer again.
            QTimer::singleShot(0, d->findChild<QPushButton*>("btnPreview"), &QPushButton::click);
        else
            d->reject();
    });
    answer.start();
    w->findChild<QToolButton*>("btnStartConvert")->click();
    QTRY_VERIFY_WITH_TIMEOUT(dialogs >= 2, 30000);
    answer.stop();
    // Watched from its first sight on (-1): the slides follow in list order round and round,
    // each with its own transition (slide 2 by 5, the others cut).
    QVERIFY2(rows.size() >= 5 && rows[0] == -1, qPrintable(QString::number(rows.size())));
    for (int i = 1; i < rows.size(); ++i) {
        if (i > 1)
            QCOMPARE(rows[i], (rows[i - 1] + 1) % 3);
        QCOMPARE(styles[i - 1], rows[i] == 1 ? 5 : 177);
    }
    QCOMPARE(previewSize.width(), 640);
    QVERIFY(previewSize.height() > 480);
    QVERIFY(soundPlayed);
    QCOMPARE(handOverResult, 1);
    QCOMPARE(m_documents.opened, 0);
    QVERIFY(w->session().acceptDocuments);
    // No encoder ran.
    QVERIFY(!w->render().isConverting());
    QVERIFY(w->render().controller().progressWindow() == nullptr);
    QVERIFY(QDir(m_out).entryList(QDir::Files).isEmpty());
}

void TestRenderWindow::decorationBoxLeavesTheDialogRunning() {
    auto w = makeWindow();
    addShow(*w, {path("c1.png"), path("c2.png")});
    int opened = 0;
    QTimer more;
    more.setInterval(20);
    connect(&more, &QTimer::timeout, this, [&] {
        auto* m = qobject_cast<MoreSettingsWindow*>(QApplication::activeModalWidget());
        if (m && m->isVisible()) {
            ++opened;
            m->cancelButton()->click();
        }
    });
    more.start();
    // First the trailer box is pressed; once the settings window is closed the output dialog
    // must be up again, still running: Escape on the box that has the focus then ends it.
    int seen = 0;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* d = qobject_cast<dialogs::SelectDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        auto* trailer = d->findChild<QCheckBox*>("chkAddTrailer");
        ++seen;
        if (seen == 1) {
            QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5),
                          trailer->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
            QApplication::sendEvent(trailer, &e);
        } else if (seen == 2) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(trailer, &esc);
        } else {
            d->findChild<QPushButton*>("btnCancel")->click();
        }
    });
    answer.start();
    // The start returns when the output dialog has ended.
    w->findChild<QToolButton*>("btnStartConvert")->click();
    QCOMPARE(opened, 1);
    QCOMPARE(seen, 2);
    QVERIFY(!w->render().isConverting());
    QVERIFY(outputFile().isEmpty());
}

void TestRenderWindow::smallPictureQuestionAfterAnEdit_data() {
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<bool>("asked");
    QTest::newRow("as large as the output") << QSize(640, 360) << false;
    QTest::newRow("smaller than the output") << QSize(320, 180) << true;
}

// A slide edited in the slide editor is baked at its picture's own size: the start asks how to
// show small pictures only when one is smaller than the output.
void TestRenderWindow::smallPictureQuestionAfterAnEdit() {
    QFETCH(QSize, pictureSize);
    QFETCH(bool, asked);
    const QString picture = path(QStringLiteral("edited-%1.png").arg(pictureSize.width()));
    QImage img(pictureSize, QImage::Format_RGB32);
    img.fill(kColours[1]);
    QVERIFY(img.save(picture));
    auto w = makeWindow([](Settings& s) {
        s.tensileId = 0;
        s.stretchSmallPictures = false;
    });
    addShow(*w, {path("c1.png"), picture});
    w->editImages(1, 0);
    editor::EditWindow* e = w->slideEditor();
    QVERIFY(e);
    e->captionEdit()->setText("edited");
    e->addCaptionButton()->click();
    e->okButton()->click();
    QTRY_VERIFY(!w->slideEditor());
    const storyboard::MyRec& edited = w->storyboard().pictures().at(1);
    QVERIFY(edited.beEdited);
    QCOMPARE(QImage(edited.ImageFileName).size(), pictureSize);
    QCOMPARE(QSize(edited.ImageSizeW, edited.ImageSizeH), pictureSize);

    QStringList questions;
    setSelectChooserForTesting([&questions](const SelectRequest& r) {
        questions << r.key;
        return SelectAnswer{0, false};
    });
    Watch watch;
    const bool ran = runThroughWindow(*w, watch);
    setSelectChooserForTesting({});
    QVERIFY(ran);
    QCOMPARE(questions, asked ? QStringList{QStringLiteral("TensileID")} : QStringList());
    QVERIFY(!outputFile().isEmpty());
}

QTEST_MAIN(TestRenderWindow)
#include "test_render_window.moc"

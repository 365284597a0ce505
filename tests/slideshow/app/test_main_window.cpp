// The main window under the offscreen platform: size and placement, pictures and Japanese
// texts, timers, the small-screen warning, the close sequence through the window and the small
// commands; plus the plain rules behind them (menu enabling, proxy).

#include "platform/ini/ini_file.h"
#include "platform/skin/message_box.h"
#include "platform/sys/shell.h"
#include "slideshow/project/main_window.h"
#include "slideshow/project/menu_rules.h"
#include "slideshow/project/os_helpers.h"
#include "slideshow/project/ui_texts.h"
#include "slideshow/project/web_service.h"
#include "slideshow/storyboard/image_list_board.h"
#include "slideshow/storyboard/storyboard.h"
#include "slideshow/storyboard/storyboard_list.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <QtTest>

using namespace project;

namespace {

struct Board : StoryboardService {
    int pictures = 0;
    QString selected;
    int pictureCount() const override { return pictures; }
    int musicCount() const override { return 0; }
    QString selectedFile() const override { return selected; }
};

// Documents that cannot be saved (as in the program today); opening answers openWorks.
struct Docs : NullDocumentService {
    int progress = 40;
    bool openWorks = false;
    QStringList opened;
    int progressPercent() const override { return progress; }
    bool openDocument(const QString& path) override {
        opened << path;
        return openWorks;
    }
};

struct Profiles : ProfileTableService {
    int rowCount() const override { return 15; }
    QString caption(int row) const override { return QString("profile %1").arg(row); }
    QString profileString(int row) const override { return QString("P%1&mp4@640*480").arg(row); }
};

// The file choosers answer with files (empty: cancelled); the template chooser cancels.
struct Dialogs : StoryboardDialogs {
    QStringList files;
    QStringList titles;
    QStringList openFiles(QWidget*, const QString& title, const QString&, const QString&,
                          bool) override {
        titles << title;
        return files;
    }
    std::optional<TemplateChoice> chooseTemplate(QWidget*, const std::vector<TemplateEntry>&, int,
                                                 bool, const QString&) override {
        return std::nullopt;
    }
};

struct Harness {
    struct Options {
        QString programDir = QStringLiteral(SUITE_DIST_DIR "/");
        int profileIndex = 1;
        // The window's own storyboard answers for the lists (else a fake with a count).
        bool ownBoard = false;
        QString webService = "https://service.brenvik.example";
        QString lastFileName;
    };

    QTemporaryDir dir;
    AppPaths paths;
    Settings settings;
    QList<ipc::Message> sent;
    LauncherLink launcher{"", [this](const ipc::Target&, const ipc::Message& m) { sent << m; }};
    Docs documents;
    Board board;
    NullEncoderService encoder;
    Profiles profileTable;
    Dialogs dialogs;
    std::unique_ptr<MainWindow> window;

    explicit Harness(const QString& programDir = QStringLiteral(SUITE_DIST_DIR "/"),
                     int profileIndex = 1)
        : Harness(Options{.programDir = programDir, .profileIndex = profileIndex}) {}
    explicit Harness(const Options& o) {
        settings.profileIndex = o.profileIndex;
        paths.programDir = o.programDir;
        paths.dataDir = dir.path() + "/data/";
        paths.userTempFolder = dir.path() + "/private/";
        QDir().mkpath(paths.tempDir());
        settings.homePage = "https://www.brenvik.example/fotavia/";
        settings.webService = o.webService;
        settings.lastFileName = o.lastFileName;
        window = std::make_unique<MainWindow>(
            paths, settings, launcher,
            MainWindow::Services{&documents, o.ownBoard ? nullptr : &board, &encoder, nullptr,
                                 &profileTable, &dialogs});
    }
    QAction* action(const char* name) const {
        return window->findChild<QAction*>(QString::fromLatin1(name));
    }
    template <typename T> T* child(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    // Small pictures in the harness's folder, answered by the next file chooser.
    QStringList makePictures(int count, QSize size = QSize(8, 8)) {
        QStringList files;
        for (int i = 0; i < count; ++i) {
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
            files << dir.path() + QString("/picture %1.png").arg(i);
            picture.save(files.last());
        }
        dialogs.files = files;
        return files;
    }
    // Adds the chosen pictures through the add button and waits for the batch to end.
    bool addPictures() {
        QSignalSpy added(&window->storyboard(), &storyboard::Storyboard::batchAdded);
        window->button(Command::AddPictures)->click();
        return added.wait(20000) || !added.isEmpty();
    }
    QString existingDocument() const {
        const QString path = dir.path() + "/album.padx";
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
        return path;
    }
};

struct Boxes {
    QList<skin::MessageRequest> asked;
    skin::Button answer;
    explicit Boxes(skin::Button a = skin::Button::Ok) : answer(a) {
        skin::setMessageResponder([this](const skin::MessageRequest& r) {
            asked << r;
            return answer;
        });
    }
    ~Boxes() { skin::setMessageResponder({}); }
};

// Lines the program logs while a case runs.
QStringList g_logged;
void recordLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_logged << message;
}

// The cases of the window's behaviour table; each one fails without its fix.
void firstThumbnailHidesStartPicture() {
    Harness h({.ownBoard = true});
    h.window->show();
    auto* panelFG = h.child<QWidget>("PanelFG");
    QVERIFY(!panelFG->isHidden());
    // The board tells the window first (it connected first), then this probe looks.
    QList<bool> hiddenAtThumbnail;
    QObject::connect(&h.window->storyboard().board(), &storyboard::ThumbnailBoard::cellLoaded,
                     [&](int) { hiddenAtThumbnail << panelFG->isHidden(); });
    h.makePictures(3);
    QVERIFY(h.addPictures());
    QCOMPARE(hiddenAtThumbnail.size(), 3);
    QVERIFY(hiddenAtThumbnail.first());
    QVERIFY(panelFG->isHidden());
}

void batchScrollsToItsEnd() {
    Harness h({.ownBoard = true});
    h.window->show();
    h.makePictures(40);
    QVERIFY(h.addPictures());
    QCOMPARE(h.window->storyboard().pictures().count(), 40);
    const QScrollBar* bar = h.window->imageBoard()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
}

void taskbarShowsTheBatch() {
    Harness h({.ownBoard = true});
    // Looked at as each item is appended: the gauge counts n loaded files, then n items.
    QList<std::pair<sys::TaskbarState, double>> seen;
    QObject::connect(&h.window->storyboard().pictures(), &QAbstractItemModel::rowsInserted, [&] {
        seen << std::pair{h.window->taskbarProgress().state(),
                          h.window->taskbarProgress().percent()};
    });
    h.makePictures(4);
    QVERIFY(h.addPictures());
    const QList<std::pair<sys::TaskbarState, double>> expected{{sys::TaskbarState::Normal, 62.5},
                                                               {sys::TaskbarState::Normal, 75.0},
                                                               {sys::TaskbarState::Normal, 87.5},
                                                               {sys::TaskbarState::Normal, 100.0}};
    QCOMPARE(seen, expected);
    QCOMPARE(h.window->taskbarProgress().state(), sys::TaskbarState::None);
}

void bannerOpensItsPage() {
    QList<QUrl> opened;
    sys::setUrlOpenerForTesting([&](const QUrl& url) {
        opened << url;
        return true;
    });
    {
        Harness h;
        QTest::mouseClick(h.child<QLabel>("Image2"), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        const QUrl& page = opened[0];
        QCOMPARE(page.scheme(), QString("https"));
        QCOMPARE(page.host(), QString("service.brenvik.example"));
        QCOMPARE(page.path(), QString("/myad/index.php"));
        const QUrlQuery query(page);
        QCOMPARE(query.queryItemValue("ver"), QString::number(kBuildNumber));
        QCOMPARE(query.queryItemValue("machine"), QString::fromLatin1(kMachineText));
        QCOMPARE(query.queryItemValue("m1"), QString::fromLatin1(kMachineText));
        QVERIFY(query.hasQueryItem("os"));
    }
    {
        // A service address that is no web address opens nothing.
        Harness h({.webService = "javascript:alert(1)"});
        opened.clear();
        QTest::mouseClick(h.child<QLabel>("Image2"), Qt::LeftButton);
        QVERIFY(opened.isEmpty());
    }
    sys::setUrlOpenerForTesting({});
}

void presetMarksDocumentModified() {
    Harness h;
    QVERIFY(!h.window->session().documentModified);
    h.action("menuTemplate2")->trigger();
    QVERIFY(h.window->session().documentModified);
}

void musicTimeStaysHidden() {
    Harness h({.ownBoard = true});
    h.window->show();
    h.makePictures(2);
    QVERIFY(h.addPictures());
    QVERIFY(!h.child<QLabel>("lblInputImageTime")->isHidden());
    QVERIFY(h.child<QLabel>("lblInputAudioTime")->isHidden());
}

// A baked slide's cell shows the baked picture and its size but names the user's file.
void bakedCellKeepsTheUsersFile() {
    Harness h({.ownBoard = true});
    const QString file = h.makePictures(1, QSize(40, 20)).first();
    QVERIFY(h.addPictures());
    storyboard::Storyboard& board = h.window->storyboard();
    const QImage before = board.board().cell(0).thumbnail;
    board.flipOrRotate(0, 2, true); // a quarter turn
    QVERIFY(board.pictures().at(0).beEdited);
    const storyboard::BoardCell& cell = board.board().cell(0);
    QCOMPARE(cell.path, file);
    QCOMPARE(cell.sizeText, QString("20*40"));
    QVERIFY(cell.thumbnail != before);
    const QString hint = h.window->imageBoard()->canvas()->cellHint(0);
    QVERIFY2(hint.contains("picture 0.png") && hint.contains("20*40"), qPrintable(hint));
    // "Open file location" shows the selected cell's file.
    board.board().setHighlighted(0, true);
    QCOMPARE(board.selectedPictureFile(), file);
}

void handOverLogsOnlyAnOpen() {
    Harness h;
    const QString doc = h.existingDocument();
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordLog);
    h.window->handleMessage({ipc::kMsgOpenDocument, 0, 0, doc}); // the open fails
    h.documents.openWorks = true;
    const int failedLines = int(g_logged.filter("opened document").size());
    h.window->handleMessage({ipc::kMsgOpenDocument, 0, 0, doc});
    qInstallMessageHandler(previous);
    QCOMPARE(h.documents.opened.size(), 2);
    QCOMPARE(failedLines, 0);
    QCOMPARE(g_logged.filter("opened document").size(), 1);
    QCOMPARE(h.window->session().currentDocument, doc);
}

// Yes to the close question while documents cannot be saved: the save's error shows and the
// window stays; the next close asks again.
void closeSaveFailureIsShown() {
    Harness h;
    h.board.pictures = 2;
    h.window->show();
    Boxes boxes(skin::Button::Yes);
    QVERIFY(!h.window->close());
    QCOMPARE(boxes.asked.size(), 2);
    QCOMPARE(boxes.asked[0].text, QString::fromUtf8(fixed::kSaveAsDocument));
    QCOMPARE(boxes.asked[1].text, QString("ファイルの保存中にエラーが発生しました！"));
    QCOMPARE(boxes.asked[1].kind, skin::MessageKind::Error);
    QVERIFY(h.window->isVisible());
    QVERIFY(!h.window->close());
    QCOMPARE(boxes.asked.size(), 4);
    QCOMPARE(boxes.asked[2].text, boxes.asked[0].text);
}

// The open document is set only by an open that worked; a restored Last.pad belongs to the
// document that was open when it was saved.
void currentDocumentOnlyAfterAnOpen() {
    {
        Harness h;
        h.window->setStartupArgument(h.existingDocument());
        h.window->runFirstActivation();
        QCOMPARE(h.documents.opened.size(), 1);
        QCOMPARE(h.window->session().currentDocument, QString());
    }
    {
        Harness h({.lastFileName = "/docs/旅行.padx"});
        h.documents.openWorks = true;
        QFile pad(h.paths.lastPad());
        QVERIFY(pad.open(QIODevice::WriteOnly));
        pad.close();
        h.window->runFirstActivation();
        QCOMPARE(h.documents.opened, QStringList{h.paths.lastPad()});
        QCOMPARE(h.window->session().currentDocument, QString("/docs/旅行.padx"));
    }
}

// Window events run between the items of a batch; when they empty the lists, the making stops
// with board and list in step.
void addImagesRechecksTheBoard() {
    Harness h({.ownBoard = true});
    storyboard::Storyboard& board = h.window->storyboard();
    bool cleared = false;
    QObject::connect(&board.pictures(), &QAbstractItemModel::rowsInserted, [&] {
        if (cleared)
            return;
        cleared = true;
        QMetaObject::invokeMethod(
            h.window.get(), [&] { board.clearAllLists(false); }, Qt::QueuedConnection);
    });
    h.makePictures(3);
    QVERIFY(h.addPictures());
    QVERIFY(cleared);
    QCOMPARE(board.pictures().count(), 0);
    QCOMPARE(board.board().count(), 0);
}

// A document handed over while a batch is added is opened once the batch is over.
void handOverWaitsForTheBatch() {
    Harness h({.ownBoard = true});
    h.documents.openWorks = true;
    const QString doc = h.existingDocument();
    int openedDuringBatch = -1;
    QObject::connect(&h.window->storyboard().pictures(), &QAbstractItemModel::rowsInserted, [&] {
        if (openedDuringBatch >= 0)
            return;
        QCOMPARE(h.window->handleMessage({ipc::kMsgOpenDocument, 0, 0, doc}), qint64(1));
        openedDuringBatch = int(h.documents.opened.size());
    });
    h.makePictures(3);
    QVERIFY(h.addPictures());
    QCOMPARE(openedDuringBatch, 0);
    QTRY_COMPARE(h.documents.opened, QStringList{doc});
    QCOMPARE(h.window->session().currentDocument, doc);
    QCOMPARE(h.window->storyboard().pictures().count(), 3);
}

// A document handed over while the close sequence asks is opened once the close was refused.
void handOverWaitsForTheClosePrompt() {
    Harness h;
    h.board.pictures = 2;
    h.documents.openWorks = true;
    const QString doc = h.existingDocument();
    h.window->show();
    int openedDuringPrompt = -1;
    skin::setMessageResponder([&](const skin::MessageRequest&) {
        h.window->handleMessage({ipc::kMsgOpenDocument, 0, 0, doc});
        openedDuringPrompt = int(h.documents.opened.size());
        return skin::Button::Cancel;
    });
    QVERIFY(!h.window->close());
    skin::setMessageResponder({});
    QCOMPARE(openedDuringPrompt, 0);
    QTRY_COMPARE(h.documents.opened, QStringList{doc});
}

using Case = void (*)();

} // namespace

Q_DECLARE_METATYPE(Case)

class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sizeAndPictures();
    void japaneseTexts();
    void timers();
    void documentProgressTimer();
    void smallScreen_data();
    void smallScreen();
    void closeThroughWindow();
    void profileCombo();
    void commandsAnnounced();
    void changedPictureIsBaked();
    void unreadablePictureKeepsItsSize();
    void helpAndHomePage();
    void menuRules_data();
    void menuRules();
    void proxy_data();
    void proxy();
    void windowBehaviour_data();
    void windowBehaviour();
};

void MainWindowTest::initTestCase() {
    loadUiTexts(QStringLiteral(SUITE_DIST_DIR "/Languages/Mivo_JPN.lang"));
}

void MainWindowTest::sizeAndPictures() {
    Harness h;
    QCOMPARE(h.window->size(), QSize(743, 578));
    QCOMPARE(h.window->pos(), QPoint(0, 0));
    for (const ToolPicture& tool : kToolPictures) {
        auto* button = h.window->findChild<QToolButton*>(QString::fromLatin1(tool.button));
        QVERIFY2(button, tool.button);
        QVERIFY2(!button->icon().isNull(), tool.picture);
    }
    SkinPictures pictures(QStringLiteral(SUITE_DIST_DIR "/fotavia-ui/"));
    for (const char* name : {"ImageAlphaBg", "HelpImg", "BGimage", "BG1image", "HFLogoimage",
                             "FGimage", "MainADimage", "StartBtn1", "StartBtn2", "Btn1image",
                             "Btn7image", "Menu16x16Model", "Format0", "Format11"})
        QVERIFY2(!pictures.picture(QString::fromLatin1(name)).isNull(), name);
    // Pictures missing from the program folder leave the window usable.
    Harness bare(h.dir.path() + "/empty/");
    QVERIFY(bare.window->findChild<QToolButton*>("btnAddImageFile")->icon().isNull());
}

void MainWindowTest::japaneseTexts() {
    Harness h;
    QCOMPARE(h.window->windowTitle(), QString("Brenvikスライドショー作成"));
    const QList<QAction*> menus = h.window->menuBar()->actions();
    QCOMPARE(menus.first()->text(), uiText(u"Menu", u"File"));
    QVERIFY(menus.first()->text().contains("ファイル"));
    QCOMPARE(h.action("menuOpenDoc")->text(), QString("ドキュメントを開く(&O)..."));
    QCOMPARE(h.action("menuTemplate13")->text(), QString("ランダム表示(動的)"));
    auto* start = h.window->findChild<QToolButton*>("btnStartConvert");
    QCOMPARE(start->text(), uiText(u"ToolBar", u"StartConvert"));
    QVERIFY(start->toolTip().startsWith("<b>"));
    QCOMPARE(h.window->findChild<QToolButton*>("btnShare")->text(), QString("共有"));
    // The fonts can draw every character of the menus.
    const QFontMetrics metrics(h.window->menuBar()->font());
    for (QAction* menu : menus)
        for (const QChar c : menu->text())
            QVERIFY2(metrics.inFont(c), qPrintable(menu->text()));
}

void MainWindowTest::timers() {
    Harness h;
    for (QTimer* timer :
         {h.window->timerWelcome(), h.window->timerTips(), h.window->timerUpdate()}) {
        QVERIFY(!timer->isActive());
        timer->start();
        QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 3000);
    }
    QCOMPARE(h.window->timerWelcome()->interval(), 500);
    QCOMPARE(h.window->timerTips()->interval(), 1000);
    // The first activation starts the welcome timer when nothing was restored.
    h.window->runFirstActivation();
    QVERIFY(h.window->timerWelcome()->isActive());
    h.window->runFirstActivation(); // once only
}

void MainWindowTest::documentProgressTimer() {
    Harness h;
    QTimer* timer = h.window->timerOpenFileProcess();
    QCOMPARE(timer->interval(), 100);
    h.window->beginDocumentProgress();
    auto* label = h.window->findChild<QLabel*>("lblSaving");
    auto* gauge = h.window->findChild<QProgressBar*>("SkinGaugeSaveFile");
    QTRY_VERIFY(gauge->value() == 40);
    h.documents.progress = 75;
    QTRY_VERIFY(gauge->value() == 75); // it keeps ticking
    QCOMPARE(label->text(), QString("ファイルを読み込んでいます、しばらくお待ちください..."));
    h.window->endDocumentProgress();
    QVERIFY(!timer->isActive());
}

void MainWindowTest::smallScreen_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("warned");
    QTest::newRow("719") << 719 << true;
    QTest::newRow("720") << 720 << false;
}

void MainWindowTest::smallScreen() {
    QFETCH(int, height);
    QFETCH(bool, warned);
    Harness h;
    Boxes boxes;
    h.window->checkScreenHeight(height);
    QCOMPARE(boxes.asked.size(), warned ? 1 : 0);
    if (warned) {
        QVERIFY(boxes.asked[0].text.contains("\n\n"));
        QVERIFY(!boxes.asked[0].text.contains("%s"));
        QCOMPARE(boxes.asked[0].caption, QString("Brenvikスライドショー作成"));
    }
}

void MainWindowTest::closeThroughWindow() {
    Harness h;
    h.board.pictures = 2;
    h.window->show();
    {
        Boxes boxes(skin::Button::Cancel);
        QVERIFY(!h.window->close());
        QCOMPARE(boxes.asked.size(), 1);
        QVERIFY(h.sent.isEmpty());
    }
    Boxes boxes(skin::Button::No);
    QSignalSpy closing(h.window.get(), &MainWindow::closing);
    QVERIFY(h.window->close());
    QCOMPARE(closing.size(), 1);
}

void MainWindowTest::profileCombo() {
    Harness h(QStringLiteral(SUITE_DIST_DIR "/"), 3);
    auto* combo = h.window->findChild<QComboBox*>("cbxProfile");
    QCOMPARE(combo->count(), 15);
    QCOMPARE(combo->currentIndex(), 3);
    QCOMPARE(h.window->profile(), QString("P3&mp4@640*480"));
    QVERIFY(!combo->itemIcon(2).isNull());
    combo->setCurrentIndex(7);
    h.window->show();
    QVERIFY(h.window->close());
    QCOMPARE(ini::IniFile(h.paths.settingsFile()).readInt("Options", "ProfileIndex", -1), 7);
}

void MainWindowTest::commandsAnnounced() {
    Harness h;
    QSignalSpy spy(h.window.get(), &MainWindow::commandRequested);
    h.window->findChild<QToolButton*>("btnAddImageFile")->click();
    h.action("menuOpenDoc")->trigger();
    QTest::mouseClick(h.window->findChild<QLabel*>("spSkinStatusPanelTemplate"), Qt::LeftButton);
    QCOMPARE(spy.size(), 3);
    QCOMPARE(spy[0][0].value<Command>(), Command::AddPictures);
    QCOMPARE(h.dialogs.titles.size(), 1);
    QCOMPARE(spy[1][0].value<Command>(), Command::OpenDocument);
    QCOMPARE(spy[2][0].value<Command>(), Command::Template);
    // Choosing a template preset stores it at once.
    h.action("menuTemplate2")->trigger(); // the third preset in menu order, TemplateID 4
    QCOMPARE(ini::IniFile(h.paths.settingsFile()).readInt("options", "Template", -1), 4);
    auto* flip = h.window->findChild<QToolButton*>("btnVertFlip");
    QVERIFY(!flip->icon().isNull());
    QVERIFY(flip->toolTip().contains(uiText(u"Editfrm", u"Vertical")));
}

// A picture whose decoration changes is drawn once with it, baked for rendering, and shown on
// its board cell; without decoration the item draws its own file again.
void MainWindowTest::changedPictureIsBaked() {
    Harness h;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 10; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, y, qRgb(200, 0, 0));
    const QString file = h.dir.path() + "/two halves.png";
    QVERIFY(picture.save(file));
    h.dialogs.files = {file};
    h.window->findChild<QToolButton*>("btnAddImageFile")->click();
    QTRY_COMPARE(h.window->storyboard().pictures().count(), 1);

    storyboard::Storyboard& board = h.window->storyboard();
    board.flipOrRotate(0, 1, true); // upside down
    const storyboard::MyRec& rec = board.pictures().at(0);
    QVERIFY(rec.beEdited);
    QCOMPARE(QFileInfo(rec.ImageFileName).dir().absolutePath(),
             QDir(h.paths.tempDir()).absolutePath());
    const QString bakedPath = rec.ImageFileName;
    const QImage baked(bakedPath);
    QCOMPARE(baked.size(), QSize(40, 20));
    QVERIFY(qRed(baked.pixel(20, 2)) > 150 && qGreen(baked.pixel(20, 2)) < 60);
    QVERIFY(qGreen(baked.pixel(20, 17)) > 200);

    board.flipOrRotate(0, 1, false);
    QVERIFY(!board.pictures().at(0).beEdited);
    QCOMPARE(board.pictures().at(0).ImageFileName, file);
    QVERIFY(!QFileInfo::exists(bakedPath));
}

// A picture that can no longer be read when its decoration changes is shown as a black picture
// of the size the item had: the item keeps that size, not an empty one.
void MainWindowTest::unreadablePictureKeepsItsSize() {
    Harness h;
    Boxes boxes;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString file = h.dir.path() + "/soon broken.png";
    QVERIFY(picture.save(file));
    h.dialogs.files = {file};
    h.window->findChild<QToolButton*>("btnAddImageFile")->click();
    QTRY_COMPARE(h.window->storyboard().pictures().count(), 1);
    QTRY_VERIFY(!h.window->storyboard().opening());
    QFile broken(file);
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write(QByteArray(64, '\x5a'));
    broken.close();

    storyboard::Storyboard& board = h.window->storyboard();
    board.flipOrRotate(0, 1, true);
    const storyboard::MyRec& rec = board.pictures().at(0);
    QVERIFY(!rec.beEdited);
    QCOMPARE(QSize(rec.ImageSizeW, rec.ImageSizeH), QSize(40, 20));
    QCOMPARE(boxes.asked.size(), 1);
}

void MainWindowTest::helpAndHomePage() {
    QList<QUrl> opened;
    sys::setUrlOpenerForTesting([&](const QUrl& url) {
        opened << url;
        return true;
    });
    {
        Harness h(QDir::tempPath() + "/no-such-program-folder/");
        Boxes boxes;
        h.action("menuHelpContent")->trigger();
        QCOMPARE(boxes.asked.size(), 1);
        QCOMPARE(boxes.asked[0].text, uiText(u"Dialog", u"NotFindHelpFile"));
        QCOMPARE(boxes.asked[0].caption, uiText(u"Dialog", u"Error"));
    }
    {
        Harness h;
        Boxes boxes;
        h.action("menuHelpContent")->trigger();
        QVERIFY(boxes.asked.isEmpty());
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened[0].toLocalFile().endsWith("fotavia-ui/help/index.html"));
        opened.clear();
        h.action("menuHomepage")->setStatusTip("JavaScript:alert(1)");
        h.action("menuHomepage")->trigger();
        QVERIFY(opened.isEmpty());
        h.action("menuHomepage")->setStatusTip("");
        h.action("menuHomepage")->trigger();
        QCOMPARE(opened, QList<QUrl>{QUrl("https://www.brenvik.example/fotavia/")});
    }
    {
        // The page is there but the desktop cannot show it: that is no missing help.
        sys::setUrlOpenerForTesting([&](const QUrl& url) {
            opened << url;
            return false;
        });
        Harness h;
        Boxes boxes;
        opened.clear();
        h.action("menuHelpContent")->trigger();
        QCOMPARE(opened.size(), 1);
        QVERIFY(boxes.asked.isEmpty());
    }
    sys::setUrlOpenerForTesting({});
}

void MainWindowTest::menuRules_data() {
    QTest::addColumn<bool>("items");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("saveComplete");
    QTest::newRow("empty") << false << false << "" << false << false;
    QTest::newRow("items") << true << false << "" << true << true;
    QTest::newRow("padx open") << true << true << "/d/x.PADX" << false << true;
    QTest::newRow("pad open") << true << true << "/d/x.pad" << true << true;
}

void MainWindowTest::menuRules() {
    QFETCH(bool, items);
    QFETCH(bool, selection);
    QFETCH(QString, document);
    QFETCH(bool, save);
    QFETCH(bool, saveComplete);
    const MenuState s = menuState(items, selection, document);
    QCOMPARE(s.saveDocument, save);
    QCOMPARE(s.saveCompleteDocument, saveComplete);
    QCOMPARE(s.openFileLocation, selection);
}

void MainWindowTest::proxy_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::newRow("host and port") << "proxy.local:8080" << true << "proxy.local"
                                   << "8080";
    QTest::newRow("url") << "http://user:secret@10.0.0.1:3128/" << true << "10.0.0.1"
                         << "3128";
    QTest::newRow("starts with colon") << ":8080" << false << ""
                                       << "";
    QTest::newRow("blank") << "  " << false << ""
                           << "";
    QTest::newRow("host alone") << " cache " << true << "cache"
                                << "";
}

void MainWindowTest::proxy() {
    QFETCH(QString, setting);
    QFETCH(bool, enabled);
    QFETCH(QString, host);
    QFETCH(QString, port);
    const ProxySettings p = readProxySettings(
        [&](const char* name) { return QByteArray(name) == "http_proxy" ? setting : QString(); });
    QCOMPARE(p.enabled, enabled);
    QCOMPARE(p.host, host);
    QCOMPARE(p.port, port);
}

void MainWindowTest::windowBehaviour_data() {
    QTest::addColumn<Case>("check");
    QTest::newRow("the first thumbnail hides the start-up picture")
        << &firstThumbnailHidesStartPicture;
    QTest::newRow("a batch scrolls the board to its end") << &batchScrollsToItsEnd;
    QTest::newRow("the taskbar shows the batch") << &taskbarShowsTheBatch;
    QTest::newRow("the banner opens its page") << &bannerOpensItsPage;
    QTest::newRow("a template preset modifies the document") << &presetMarksDocumentModified;
    QTest::newRow("the music time stays hidden") << &musicTimeStaysHidden;
    QTest::newRow("a baked cell keeps the user's file") << &bakedCellKeepsTheUsersFile;
    QTest::newRow("a hand-over logs only an open") << &handOverLogsOnlyAnOpen;
    QTest::newRow("a failed close-time save is shown") << &closeSaveFailureIsShown;
    QTest::newRow("the open document only after an open") << &currentDocumentOnlyAfterAnOpen;
    QTest::newRow("adding items looks at the board again") << &addImagesRechecksTheBoard;
    QTest::newRow("a hand-over waits for the batch") << &handOverWaitsForTheBatch;
    QTest::newRow("a hand-over waits for the close prompt") << &handOverWaitsForTheClosePrompt;
}

void MainWindowTest::windowBehaviour() {
    QFETCH(Case, check);
    check();
}

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"

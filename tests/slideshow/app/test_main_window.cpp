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
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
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

struct Docs : NullDocumentService {
    int progress = 40;
    int progressPercent() const override { return progress; }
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
                     int profileIndex = 1) {
        settings.profileIndex = profileIndex;
        paths.programDir = programDir;
        paths.dataDir = dir.path() + "/data/";
        paths.userTempFolder = dir.path() + "/private/";
        QDir().mkpath(paths.tempDir());
        settings.homePage = "https://www.brenvik.example/fotavia/";
        window = std::make_unique<MainWindow>(
            paths, settings, launcher,
            MainWindow::Services{&documents, &board, &encoder, nullptr, &profileTable, &dialogs});
    }
    QAction* action(const char* name) const {
        return window->findChild<QAction*>(QString::fromLatin1(name));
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

} // namespace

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
    QCOMPARE(board.board().cell(0).path, rec.ImageFileName);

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

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"

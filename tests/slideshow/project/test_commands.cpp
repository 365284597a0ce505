// Every command of Fotavia's main window, pressed: each row of the command table, once by its
// tool button and once by its menu entry, in a fresh window built headless with the document,
// storyboard, dialog and render services faked. A command with a handler must show its one
// effect (a dialog asked, a box, a render call, an address opened, ...); a row the table lists
// as inert must give a reason and show no effect, so that a wired command cannot stay listed
// as inert. The table itself is checked against the window: every menu entry and every tool
// button the window builds belongs to a row (or to the template presets), and back.

#include "platform/skin/message_box.h"
#include "platform/sys/shell.h"
#include "slideshow/project/command.h"
#include "slideshow/project/document_store.h"
#include "slideshow/project/main_window.h"
#include "slideshow/project/more_settings_window.h"
#include "slideshow/storyboard/storyboard.h"
#include "slideshow/storyboard/storyboard_list.h"
#include "slideshow/storyboard/template.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <map>

using namespace project;

namespace {

// What pressing a command can be seen to do.
enum class Effect {
    FileDialog,      // a file chooser was asked
    TemplateChooser, // the template chooser was asked
    Render,          // the render service got a call (the detail names it)
    MessageBox,      // a box was shown
    AddressOpened,   // a folder or web address was handed to the desktop
    Closed,          // the window closed
    RemoveMenu,      // the remove menu popped up
    WelcomeTimer,    // the welcome timer started
    ProgramStarted,  // a program of the program folder ran
    OptionsDialog,   // the program options dialog was shown (and cancelled)
    MoreSettings,    // the more-settings window was shown (and cancelled)
    PictureChanged,  // the focused picture item was turned or flipped
    EditorOpened,    // the slide editor was opened (and cancelled)
    AboutBox,        // the about box was shown (and closed)
};

struct Expected {
    Effect effect;
    const char* detail = nullptr; // the render call
};

// The effect of each command with a handler; inert rows are not here.
const std::map<Command, Expected> kExpected = {
    {Command::AddPictures, {Effect::FileDialog}},
    {Command::AddMusic, {Effect::FileDialog}},
    {Command::RemoveMenu, {Effect::RemoveMenu}},
    {Command::Template, {Effect::TemplateChooser}},
    {Command::Options, {Effect::OptionsDialog}},
    {Command::StartPreview, {Effect::MoreSettings}},
    {Command::StartConvert, {Effect::Render, "start"}},
    {Command::Pause, {Effect::Render, "pause"}},
    {Command::Resume, {Effect::Render, "resume"}},
    // The document commands end at their file dialog, which the test cancels.
    {Command::OpenDocument, {Effect::FileDialog}},
    {Command::SaveDocument, {Effect::FileDialog}},
    {Command::SaveCompleteDocument, {Effect::FileDialog}},
    {Command::ClearCache, {Effect::MessageBox}}, // the question, answered No
    {Command::OpenFileLocation, {Effect::AddressOpened}},
    {Command::OpenOutputFolder, {Effect::AddressOpened}},
    {Command::Exit, {Effect::Closed}},
    // Without a selection or with the answer No, the remove and clear commands end at their box.
    {Command::RemoveSelectedPictures, {Effect::MessageBox}},
    {Command::RemoveSelectedMusic, {Effect::MessageBox}},
    {Command::ClearAll, {Effect::MessageBox}},
    {Command::ClearAllPictures, {Effect::MessageBox}},
    {Command::ClearAllMusic, {Effect::MessageBox}},
    {Command::LyricsMaker, {Effect::ProgramStarted}},
    {Command::HelpContents, {Effect::MessageBox}}, // the help file is missing here
    {Command::Tutorial, {Effect::WelcomeTimer}},
    {Command::HomePage, {Effect::AddressOpened}},
    {Command::About, {Effect::AboutBox}},
    // No service address in these settings: the check fails and says so.
    {Command::CheckForUpdates, {Effect::MessageBox}},
    // The slide preview's buttons, on the one focused picture.
    {Command::TurnRight, {Effect::PictureChanged}},
    {Command::TurnLeft, {Effect::PictureChanged}},
    {Command::TurnHalf, {Effect::PictureChanged}},
    {Command::FlipHorizontal, {Effect::PictureChanged}},
    {Command::FlipVertical, {Effect::PictureChanged}},
    {Command::AddCaption, {Effect::EditorOpened}},
    {Command::AddBorder, {Effect::EditorOpened}},
};

bool onFocusedPicture(Command command) {
    return std::find(kPreviewCommands.begin(), kPreviewCommands.end(), command) !=
           kPreviewCommands.end();
}

struct Board : StoryboardService {
    QString selected;
    int pictureCount() const override { return 0; }
    int musicCount() const override { return 0; }
    QString selectedFile() const override { return selected; }
};

struct Profiles : ProfileTableService {
    int rowCount() const override { return 2; }
    QString caption(int row) const override { return QString("profile %1").arg(row); }
    QString profileString(int row) const override { return QString("P%1&mp4@640*480").arg(row); }
};

// The file choosers cancel; the template chooser is cancelled too.
struct Dialogs : StoryboardDialogs {
    int files = 0;
    int templates = 0;
    QStringList openFiles(QWidget*, const QString&, const QString&, const QString&, bool) override {
        ++files;
        return {};
    }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&,
                     const QString&) override {
        ++files;
        return {};
    }
    std::optional<TemplateChoice> chooseTemplate(QWidget*, const std::vector<TemplateEntry>&, int,
                                                 bool, const QString&) override {
        ++templates;
        return std::nullopt;
    }
};

// The slide editor, cancelled as soon as it opens; it records the page requests.
struct Editor : SlideEditor {
    QList<int> requests;
    void open(const EditorSetup& setup, storyboard::MyRec&, bool) override {
        requests << setup.activeRequest;
        closed();
    }
};

struct Render : RenderCommandService {
    QStringList calls;
    void startConverterClick() override { calls << "start"; }
    void pauseClick() override { calls << "pause"; }
    void resumeClick() override { calls << "resume"; }
};

// A window over a program folder of its own: no help file, a lyrics tool that leaves a mark.
struct Harness {
    QTemporaryDir dir;
    AppPaths paths;
    Settings settings;
    LauncherLink launcher{"", [](const ipc::Target&, const ipc::Message&) {}};
    std::unique_ptr<DocumentStore> store;
    Board board;
    NullEncoderService encoder;
    Profiles profiles;
    Dialogs dialogs;
    Render render;
    Editor editor;
    int boxes = 0;
    int addresses = 0;
    int optionsShown = 0;
    int moreShown = 0;
    int aboutShown = 0;
    QList<int> morePages;
    QTimer modalWatch; // cancels the options dialog once it is up
    std::unique_ptr<MainWindow> window;

    Harness() {
        paths.programDir = dir.path() + "/program/";
        paths.dataDir = dir.path() + "/data/";
        paths.userTempFolder = dir.path() + "/private/";
        QDir().mkpath(paths.programDir);
        QDir().mkpath(paths.tempDir());
        settings.outputPath = dir.path() + "/out/";
        QDir().mkpath(settings.outputPath);
        settings.homePage = "https://www.brenvik.example/fotavia/";
        QFile tool(paths.lyricsTool());
        if (tool.open(QIODevice::WriteOnly))
            tool.write("#!/bin/sh\n: > \"$0.ran\"\n");
        tool.close();
        tool.setPermissions(tool.permissions() | QFile::ExeOwner);
        // A picture selected on the board, for the file location.
        QFile picture(dir.path() + "/picture.png");
        if (picture.open(QIODevice::WriteOnly))
            picture.write("x");
        board.selected = picture.fileName();
        skin::setMessageResponder([this](const skin::MessageRequest&) {
            ++boxes;
            return skin::Button::No;
        });
        sys::setUrlOpenerForTesting([this](const QUrl&) {
            ++addresses;
            return true;
        });
        modalWatch.setInterval(10);
        QObject::connect(&modalWatch, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            if (dialog->objectName() == QLatin1String("frmOptions"))
                ++optionsShown;
            if (auto* more = qobject_cast<MoreSettingsWindow*>(dialog)) {
                ++moreShown;
                morePages << more->currentPage();
            }
            if (dialog->objectName() == QLatin1String("AboutBox"))
                ++aboutShown;
            dialog->reject();
        });
        modalWatch.start();
        store = std::make_unique<DocumentStore>(paths);
        window = std::make_unique<MainWindow>(paths, settings, launcher,
                                              MainWindow::Services{store.get(), &board, &encoder,
                                                                   nullptr, &profiles, &dialogs,
                                                                   &render});
        store->attach(*window, &dialogs, {}, {});
    }
    ~Harness() {
        window.reset();
        skin::setMessageResponder({});
        sys::setUrlOpenerForTesting({});
    }
    bool lyricsRan() const { return QFile::exists(paths.lyricsTool() + ".ran"); }

    // One picture item on the board, its cell the one selected: the slide preview shows it.
    void focusPicture() {
        const QString path = dir.path() + "/slide.png";
        QImage picture(32, 24, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(path);
        storyboard::MyRec rec;
        rec.OriginalImageFileName = rec.ImageFileName = path;
        rec.Text = "slide.png";
        rec.ImageSizeW = 32;
        rec.ImageSizeH = 24;
        rec.CutImageMode = -1;
        storyboard::Storyboard& board = window->storyboard();
        board.beginRestore();
        board.appendRestoredItem(rec);
        board.restorePictures({path});
        board.endRestore();
        while (board.board().loading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        board.board().setHighlighted(0, true);
        window->focusChanged();
        window->handoff().setSlideEditor(&editor);
    }
    // The turns and flips of item 0 as one number; -1 without it.
    int pictureState() const {
        const storyboard::StoryboardList& pictures = window->storyboard().pictures();
        if (pictures.count() == 0)
            return -1;
        const storyboard::MyRec& r = pictures.at(0);
        return r.Rotate * 4 + (r.FlipHorizontal ? 2 : 0) + (r.FlipVertical ? 1 : 0);
    }
};

// The effects a harness shows, counted; two snapshots differ in the effects that happened.
struct Snapshot {
    std::map<Effect, int> counts;
    QStringList renderCalls;

    Snapshot(const Harness& h, int closings) {
        const auto* remove = h.window->findChild<QMenu*>("spSkinPopupMenuRemove");
        counts = {{Effect::FileDialog, h.dialogs.files},
                  {Effect::TemplateChooser, h.dialogs.templates},
                  {Effect::Render, int(h.render.calls.size())},
                  {Effect::MessageBox, h.boxes},
                  {Effect::AddressOpened, h.addresses},
                  {Effect::Closed, closings},
                  {Effect::RemoveMenu, remove && remove->isVisible() ? 1 : 0},
                  {Effect::WelcomeTimer, h.window->timerWelcome()->isActive() ? 1 : 0},
                  {Effect::ProgramStarted, h.lyricsRan() ? 1 : 0},
                  {Effect::OptionsDialog, h.optionsShown},
                  {Effect::MoreSettings, h.moreShown},
                  {Effect::PictureChanged, h.pictureState()},
                  {Effect::EditorOpened, int(h.editor.requests.size())},
                  {Effect::AboutBox, h.aboutShown}};
        renderCalls = h.render.calls;
    }
    QList<Effect> changedSince(const Snapshot& before) const {
        QList<Effect> changed;
        for (const auto& [effect, count] : counts)
            if (before.counts.at(effect) != count)
                changed << effect;
        return changed;
    }
};

} // namespace

class CommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableMatchesTheWindow();
    void everyCommandReachesItsHandler_data();
    void everyCommandReachesItsHandler();
};

void CommandsTest::tableMatchesTheWindow() {
    Harness h;
    QSet<QString> rowNames;
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        const CommandRow& row = kCommands[i];
        // commandRow() finds a row by its place.
        QCOMPARE(int(row.command), int(i));
        QVERIFY2(row.button || row.menuEntry, "a command needs a button or a menu entry");
        QCOMPARE(h.window->button(row.command) != nullptr, row.button != nullptr);
        QCOMPARE(h.window->menuEntry(row.command) != nullptr, row.menuEntry != nullptr);
        // A command is handled (the test knows its effect) or inert with a reason, not both.
        const bool handled = kExpected.count(row.command) > 0;
        QVERIFY2(handled != (row.inert != nullptr),
                 qPrintable(QString("row %1: a handled command has no inert reason, an inert one "
                                    "has one")
                                .arg(i)));
        if (row.inert)
            QVERIFY(QByteArray(row.inert).size() > 10);
        for (const char* name : {row.button, row.menuEntry})
            if (name)
                rowNames << QString::fromLatin1(name);
    }
    for (const storyboard::PresetMenuEntry& preset : storyboard::kPresetMenu)
        rowNames << QString::fromLatin1(preset.menuName);
    // Every entry of the menu bar's menus and every tool button of the window's bands.
    for (QAction* menu : h.window->menuBar()->actions()) {
        QVERIFY(menu->menu());
        for (QAction* entry : menu->menu()->actions())
            if (!entry->isSeparator())
                QVERIFY2(rowNames.contains(entry->objectName()), qPrintable(entry->objectName()));
    }
    for (QToolButton* b : h.window->findChildren<QToolButton*>()) {
        // The menu bar's own overflow button is Qt's.
        if (h.window->menuBar()->isAncestorOf(b))
            continue;
        QVERIFY2(rowNames.contains(b->objectName()), qPrintable(b->objectName()));
    }
}

void CommandsTest::everyCommandReachesItsHandler_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("byMenu");
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        const CommandRow& row = kCommands[i];
        if (row.button)
            QTest::addRow("%s", row.button) << int(i) << false;
        if (row.menuEntry)
            QTest::addRow("%s", row.menuEntry) << int(i) << true;
    }
}

void CommandsTest::everyCommandReachesItsHandler() {
    QFETCH(int, row);
    QFETCH(bool, byMenu);
    const CommandRow& command = kCommands[std::size_t(row)];
    Harness h;
    QSignalSpy closing(h.window.get(), &MainWindow::closing);
    QSignalSpy announced(h.window.get(), &MainWindow::commandRequested);
    h.window->show();
    // The first activation's own effects (the welcome timer, a box) come before the press: a
    // command that runs an event loop (a modal dialog) must not show them as its own.
    h.window->runFirstActivation();
    h.window->timerWelcome()->stop();
    if (onFocusedPicture(command.command))
        h.focusPicture();
    const Snapshot before(h, int(closing.size()));
    // Pressed like a user would, also where the window keeps the control off or hidden for now.
    if (byMenu) {
        QAction* entry = h.window->menuEntry(command.command);
        entry->setEnabled(true);
        entry->trigger();
    } else {
        QToolButton* button = h.window->button(command.command);
        button->setEnabled(true);
        button->click();
    }
    QCOMPARE(announced.size(), 1);
    QCOMPARE(announced[0][0].value<Command>(), command.command);

    const auto expected = kExpected.find(command.command);
    if (expected != kExpected.end() && expected->second.effect == Effect::ProgramStarted)
        QTRY_VERIFY(h.lyricsRan());
    const Snapshot after(h, int(closing.size()));
    const QList<Effect> changed = after.changedSince(before);
    if (expected == kExpected.end()) {
        QVERIFY2(changed.isEmpty(), qPrintable(QString("listed as inert (%1) but it did something")
                                                   .arg(QString::fromUtf8(command.inert))));
        return;
    }
    QCOMPARE(changed, QList<Effect>{expected->second.effect});
    // The preview command opens the more settings on their first page (the header's).
    if (command.command == Command::StartPreview)
        QCOMPARE(h.morePages, QList<int>{MoreSettingsWindow::HeaderPage});
    if (expected->second.detail)
        QCOMPARE(after.renderCalls, QStringList{QString::fromLatin1(expected->second.detail)});
    // Add caption and add border open the editor on the caption and the border page.
    if (command.command == Command::AddCaption || command.command == Command::AddBorder)
        QCOMPARE(h.editor.requests,
                 QList<int>{command.command == Command::AddCaption ? kCaptionPageRequest
                                                                   : kBorderPageRequest});
}

QTEST_MAIN(CommandsTest)
#include "test_commands.moc"

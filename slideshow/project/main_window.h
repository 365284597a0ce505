#pragma once
// Fotavia's main window: menus, tool buttons, the tiled backgrounds, the storyboard area, the
// music list and the start buttons. The window binds controls to the plain classes of this
// folder (session and close rules, launcher link, settings, texts); what later work fills in
// (the thumbnail board, the profile table, documents, the encoder) it reaches through the
// service interfaces of services.h.
//
// Every command of its buttons and menu entries is a row of the command table (command.h) and
// runs through runCommand().
//
// The window's pieces are built in main_window.cpp (layout and lifecycle),
// main_window_texts.cpp (interface texts), main_window_commands.cpp (the command dispatch and
// the small commands), main_window_render.cpp (the window's part in a run) and
// main_window_storyboard.cpp (the thumbnail board, the music list, the add, remove and clear
// commands, the template presets and the status bar).
//
// Main thread only.

#include "platform/ipc/messages.h"
#include "platform/sys/taskbar_progress.h"
#include "slideshow/editor/editor_host.h"
#include "slideshow/project/app_paths.h"
#include "slideshow/project/clip_settings_window.h"
#include "slideshow/project/command.h"
#include "slideshow/project/editor_handoff.h"
#include "slideshow/project/launcher_link.h"
#include "slideshow/project/os_helpers.h"
#include "slideshow/project/render_window_actions.h"
#include "slideshow/project/services.h"
#include "slideshow/project/session.h"
#include "slideshow/project/settings.h"
#include "slideshow/project/storyboard_dialogs.h"
#include "slideshow/storyboard/show_settings.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QVector>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QToolButton;
class QTimer;

namespace storyboard {
class AddProgressPanel;
class ImageListBoard;
class Storyboard;
class StoryboardListView;
struct MusicTotals;
struct PictureTotals;
struct StatusTexts;
struct Thumbnail;
} // namespace storyboard
namespace slide {
struct BakeOutcome;
}

namespace draw {
class Bitmap;
}
namespace editor {
class EditWindow;
}

namespace project {

class EditorAdapter;
class RenderLink;
class TiledPanel;
class UpdateCheck;
struct UpdateReply;

// The pictures of the window, loaded from the program folder's "fotavia-ui/" by resource name.
class SkinPictures {
public:
    explicit SkinPictures(QString folder);
    // The picture named name (".png", or ".jpg" for "MainADimage"); a null pixmap when missing.
    QPixmap picture(const QString& name) const;
    const QString& folder() const { return m_folder; }

private:
    QString m_folder;
    mutable QHash<QString, QPixmap> m_cache;
};

// Resource names of the tool buttons' pictures, by button.
struct ToolPicture {
    const char* button;
    const char* picture;
};
extern const std::array<ToolPicture, 7> kToolPictures;
// The slide preview's picture buttons, in their order on the panel (and of their pictures).
inline constexpr std::array<Command, 7> kPreviewCommands{
    Command::TurnRight,    Command::TurnLeft,   Command::TurnHalf, Command::FlipHorizontal,
    Command::FlipVertical, Command::AddCaption, Command::AddBorder};
// The size the slide preview shows the focused picture in.
inline constexpr QSize kPreviewPictureSize{96, 72};

// Format icon of each of the 15 rows of the profile combo.
inline constexpr std::array<int, 15> kProfileFormatIcons{0, 0, 8, 8, 9, 9, 9, 1,
                                                         2, 2, 3, 4, 7, 5, 6};

class MainWindow : public QMainWindow, public RenderWindowActions {
    Q_OBJECT
public:
    struct Services {
        DocumentService* documents = nullptr;
        StoryboardService* storyboard = nullptr;
        // When null, the window's own render (RenderLink) answers.
        EncoderService* encoder = nullptr;
        // When null, the window's own profile combo answers.
        ProfileService* profiles = nullptr;
        // When null, the window's own table (the program folder's profile list) answers.
        ProfileTableService* profileTable = nullptr;
        // When null, the window's own storyboard answers for storyboard, and Qt's dialogs
        // for dialogs.
        StoryboardDialogs* dialogs = nullptr;
        // The start, pause and resume commands; when null, the window's own render answers.
        RenderCommandService* renderCommands = nullptr;
    };

    // settings: as Init read them. launcher: placement was computed already or is done here.
    MainWindow(const AppPaths& paths, Settings settings, LauncherLink& launcher, Services services,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The document named on the command line (already checked to be no launcher id); used at
    // the first activation.
    void setStartupArgument(const QString& argument) { m_startupArgument = argument; }

    // The message endpoint's handler: 2052 and 2053. Returns the message result.
    qint64 handleMessage(const ipc::Message& message);
    // Restores a minimised window, else raises and activates it; while a progress window is
    // set, that one comes to the front above the shown main window.
    void bringToFront();
    // The progress window of the video being made (null when none); not owned.
    void setProgressWindow(QWidget* window) override { m_progressWindow = window; }

    SessionState& session() override { return m_session; }
    // The show-wide decorations (main_window_more.cpp opens their window).
    storyboard::ShowSettings& showSettings() override { return m_show; }
    QString curTemplateName() const override { return m_curTemplateName; }
    void openMoreSettings(int page) override;
    // The hand-off to the slide editor and the clip settings (made on first use).
    EditorHandoff& handoff();
    // The storyboard the board and the music list show (the window's own, always present).
    storyboard::Storyboard& storyboard() override { return *m_storyboard; }
    storyboard::ImageListBoard* imageBoard() const { return m_imageBoard; }
    // The start command and the run of the video being made.
    RenderLink& render() { return *m_render; }
    storyboard::StoryboardListView* musicList() const { return m_musicList; }
    // TemplateID: the transition preset new pictures get and the template menu ticks.
    int templateId() const { return m_templateId; }
    // Read once while the window is made: the processor count and the user's proxy.
    int cpuCount() const { return m_cpuCount; }
    const ProxySettings& proxy() const { return m_proxy; }
    // The profile string of the selected row (Profile); empty without a profile table.
    const QString& profile() const { return m_profile; }
    // Fills the profile combo from the profile table and selects ProfileIndex.
    void fillProfiles();
    const Settings& settings() const { return m_settings; }
    const AppPaths& paths() const { return m_paths; }

    sys::TaskbarProgress& taskbarProgress() { return m_taskbar; }
    // The working picture the preview, the hand-off and the editor share (its key is
    // PreviewPicId).
    const WorkingPicture& workingPicture() const { return m_working; }
    // Workers of the copy to all slides' bakes; 0: min(processors, 4). Benchmarks set it.
    void setCopyWorkers(int workers) { m_copyWorkers = workers; }

    // Copies the interface texts into the controls (GetLanguage).
    void applyTexts();

    // Writes one option into the settings file (SaveOptionsToINI).
    void saveOptionsToIni(const QString& key, const QString& value) override;
    // ShowHintDialog and ShowShareDialog: they show nothing in this program.
    void showHintDialog(const QString&, const QString&, const QString&, const QString&) {}
    void showShareDialog(const QString&, const QString&, const QString&, int) {}

    // Runs the first-activation steps now when they have not run (tests without a window
    // manager call it; a real activation runs it too).
    void runFirstActivation();
    bool firstActivationDone() const { return m_activated; }

    QTimer* timerWelcome() const { return m_timerWelcome; }
    QTimer* timerTips() const { return m_timerTips; }
    QTimer* timerUpdate() const { return m_timerUpdate; }
    // Tests: how long the update check waits for the whole reply.
    void setUpdateReadTimeoutMs(int ms) { m_updateReadTimeoutMs = ms; }
    // An update check is on its way (its command is off meanwhile).
    bool updateChecking() const { return m_updateChecking; }
    QTimer* timerOpenFileProcess() const { return m_timerOpenFileProcess; }
    // Starts TimerOpenFileProcess for a document command and stops it afterwards.
    void beginDocumentProgress();
    void endDocumentProgress();

    // The screen height below which the small-screen warning shows.
    static constexpr int kSmallScreenHeight = 720;
    void checkScreenHeight(int screenHeight);

    // EditImages (main_window_editor.cpp): the board's and the preview panel's way to the
    // slide editor, through the hand-off, on picture item index (page 2: the transition page
    // only; 3 and 4: on the caption or border page; index + 9999999: the item's timed
    // captions). While a batch is being added, a video is being made or an editor is open,
    // nothing opens.
    void editImages(int index, int page);
    // The picture item the slide preview shows: the one highlighted cell when it has a picture
    // item and no video is being made (CanEditImage); -1 otherwise.
    int focusedPicture() const;
    // The focus change: loads the focused item's picture into the working picture when its
    // key (the item's Id) differs, shows it in ImagePreview and sets the seven picture
    // buttons; without a focused picture the preview hides and the key is emptied.
    void focusChanged();
    // The board menu's entry for the timed captions of the focused picture cell.
    void addDescriptionMenuEntry(QMenu* menu);
    // The slide editor while it is open, else null.
    editor::EditWindow* slideEditor() const;

    // Runs command as its button or menu entry does: announces it (commandRequested), then
    // runs the window's handler; an inert row of the table does nothing more.
    void runCommand(Command command);
    // The tool button and the menu entry of command; null when it has none.
    QToolButton* button(Command command) const;
    QAction* menuEntry(Command command) const;

    // RenderWindowActions (main_window_render.cpp)
    QWidget* dialogParent() override { return this; }
    QString chooseFolder(const QString& title, const QString& start) override;
    void lockEditing(bool locked) override;
    void setRunning(bool running) override;
    void setPaused(bool paused) override;
    void setProgress(double value) override;
    void setStatus(const QString& text) override;
    int selectedProfile() const override;
    void selectProfile(int row) override;
    output::ProfileTable* profileTable() override;
    void refreshProfileRow(int row) override;
    void showOutputFolder(const QString& folder) override;
    void showOptions() override;
    void setUpdateTimerEnabled(bool enabled) override;
    void requestAttention() override;
    void showNoMusicHint() override;
    void closeProgram() override;

Q_SIGNALS:
    // The close sequence finished and the window is about to go.
    void closing();
    // A command was chosen (by its button or menu entry; the template status panels choose
    // Command::Template). Emitted before the window runs its own part of the command, so others
    // can follow.
    void commandRequested(project::Command command);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // main_window.cpp
    void buildMenus();
    void buildClient();
    void loadSkinPictures();
    void layoutClient();
    QToolButton* makeToolButton(const char* name, const char* picture);
    QAction* addMenuAction(QMenu* menu, const char* name, const char* picture = nullptr);
    void refreshStatus();
    void refreshMenuState();
    void onOpenFileProcessTick();
    // A document handed over by a second instance waits while a batch is added or the close
    // sequence asks; schedulePendingDocument opens the waiting one once that is over.
    bool handOverWaits() const;
    bool openHandedOver(const QString& path);
    void schedulePendingDocument();

    // main_window_render.cpp: the button and the menu entry of command on or off by the rule
    // of the caller; a command a run locks stays off while the run lasts.
    void setCommandEnabled(Command command, bool enabled);

    // main_window_commands.cpp
    void connectCommands();
    void menuHelpContentClick();
    void menuHomepageClick();
    void popmenuLyricsMakerClick();
    void menuAboutClick();
    void popupOpenFileLocationClick();
    void menuOpenOutputFolderClick();
    void menuClearCacheClick();
    void menuEaseHelpClick();
    void image2Click();

    // main_window_update.cpp
    void timerUpdateTick();
    void menuCheckforupdatesClick();
    void onUpdateReply(const std::optional<UpdateReply>& reply);

    // main_window_storyboard.cpp
    class BoardHost;
    class BoardService;
    void buildStoryboardModel();
    void buildStoryboard();
    void setMusicColumnCaptions(const QStringList& captions);
    void connectStoryboardCommands();
    void layoutStoryboard();
    void addImageFileClick();
    void addAudioFileClick();
    void removeSelectedClick();
    void replaceSelectedClick();
    void showBoardMenu(const QPoint& globalPos);
    void showMusicMenu(const QPoint& globalPos);
    void refreshRemoveMenus();
    void templateClick();
    void menuTemplateClick(int tag);
    void updateTemplateChecked(int tag, bool saved);
    // AskSaveDocument: true when the change that asks may go on (see StoryboardHost).
    bool askSaveDocument();
    // main_window_focus.cpp: a picture button of the slide preview on the focused item.
    void previewButtonClick(Command command);
    // The slide editor is open (it borrows the working picture).
    bool editorOpen() const;
    // main_window_editor.cpp: the editor behind the hand-off, over the storyboard's items.
    void makeEditor();
    // Highlights board cell index alone (theFocusedNode's cell).
    void selectCell(int index);
    // After every close of the editor: a waiting document or close goes on.
    void editorClosed();
    // The timed captions' working picture of rec at the output frame size: on the decoration
    // template when one is on, else cut to the frame as the automatic cutting says; nothing
    // when the picture cannot be read (the hand-off's own loading then decides).
    std::optional<draw::Bitmap> timedCaptionPicture(const storyboard::MyRec& rec,
                                                    QSize frame) const;
    // What the editor shows of the show: album frame, watermark, template, cutting, aspect.
    editor::ShowFacts editorShowFacts() const;
    // main_window_preview.cpp: draws and bakes picture item index after a change; source is
    // the item's loaded picture when the caller has it (the editor's working picture).
    void showPreviewPic(int index, const draw::Bitmap* source = nullptr);
    // showPreviewPic without its boxes: the texts of the problems it would show, one per
    // problem, for a caller that reports them later.
    QStringList bakePreviewPic(int index, const draw::Bitmap* source = nullptr);
    // The write-back half of both: stores a bake's outcome in item index's record and board
    // cell (thumb: the cell's new thumbnail, null when the picture could not be read) and
    // returns the texts of its problems.
    QStringList storeBake(int index, const slide::BakeOutcome& out,
                          const storyboard::Thumbnail* thumb);
    // The copy to all slides' bake of item index: a snapshot of its record baked from its own
    // picture (and its board thumbnail made) on a worker, stored on the main thread into the
    // item with the same Id, wherever it is by then.
    editor::CopyWork copyBake(int index);
    void onListsChanged(bool hasPictures, bool hasMusic, bool opening);
    // The items of a batch are made: position of maximum on the add gauge; position -1 when
    // the making ended.
    void onItemsProgress(int position, int maximum);
    void onStatusChanged(const storyboard::StatusTexts& texts,
                         const storyboard::PictureTotals& pictures,
                         const storyboard::MusicTotals& music);
    StoryboardDialogs& dialogs();
    QString rememberedFolder(const char* key) const;
    void rememberFolder(const char* key, const QString& firstFile);

    class ComboProfiles;

    AppPaths m_paths;
    Settings m_settings;
    QString m_profile;
    int m_cpuCount = 1;
    ProxySettings m_proxy;
    std::unique_ptr<ComboProfiles> m_comboProfiles;
    LauncherLink& m_launcher;
    Services m_services;
    SkinPictures m_pictures;
    SessionState m_session;
    storyboard::ShowSettings m_show;
    WorkingPicture m_working; // SourceBitmap and PreviewPicId
    int m_copyWorkers = 0;
    // The real editor the hand-off opens (slides, their timed captions, the header, trailer
    // and album frame); it goes after the hand-off that points to it.
    std::unique_ptr<EditorAdapter> m_editorAdapter;
    std::unique_ptr<ClipSettingsWindow> m_clipWindow; // the hand-off's clip settings
    std::unique_ptr<EditorHandoff> m_handoff;
    std::unique_ptr<RenderLink> m_render;
    std::unique_ptr<CloseSequence> m_close;
    sys::TaskbarProgress m_taskbar;
    QString m_startupArgument;
    bool m_activated = false;
    QPointer<QWidget> m_progressWindow;
    bool m_closeAccepted = false;
    std::optional<QString> m_pendingDocument; // a 2053 hand-over that waits
    bool m_editingLocked = false;             // a run locks the commands whose row says lockedByRun

    QHash<QString, QAction*> m_actions;     // menu entries by control name
    QHash<QString, QMenu*> m_menus;         // menus by control name
    QHash<QString, QToolButton*> m_buttons; // tool and start buttons by control name
    QVector<QPixmap> m_menuPictures;
    QVector<QPixmap> m_formatPictures;
    QPixmap m_alphaBackground;

    QWidget* m_client = nullptr;
    TiledPanel* m_imageHF = nullptr; // header band
    QLabel* m_imageLogo = nullptr;
    TiledPanel* m_image1 = nullptr; // storyboard background
    QLabel* m_image3 = nullptr;     // start-up picture over the empty storyboard
    QWidget* m_panelShowImage = nullptr;
    QWidget* m_panelFG = nullptr;
    std::unique_ptr<BoardHost> m_boardHost;
    std::unique_ptr<storyboard::Storyboard> m_storyboard;
    std::unique_ptr<BoardService> m_boardService;
    QtStoryboardDialogs m_qtDialogs;
    int m_templateId = 0;
    bool m_applyTemplateTimes = false; // ApplyTemplateTimes: from the chooser's OK to its end
    QString m_curTemplateName;
    QString m_curTemplateCaption;
    QVector<QAction*> m_templateActions; // the template menu's presets in menu order
    storyboard::ImageListBoard* m_imageBoard = nullptr;
    storyboard::AddProgressPanel* m_addProgress = nullptr; // PanelProgress
    QMenu* m_removeMenu = nullptr;                         // spSkinPopupMenuRemove
    QMenu* m_popupMenu = nullptr;                          // spSkinPopupMenu1
    storyboard::StoryboardListView* m_musicList = nullptr; // vsttree1
    QWidget* m_panel2 = nullptr;
    QLabel* m_image2 = nullptr;
    QLabel* m_imageHelp = nullptr;
    QComboBox* m_profileCombo = nullptr; // cbxProfile (hidden)
    QLabel* m_outputFolder = nullptr;    // edtOutput (hidden): the output folder
    QLabel* m_status = nullptr;          // Status1
    QLabel* m_statusTemplate = nullptr;  // spSkinStatusPanelTemplate
    QLabel* m_statusTran = nullptr;      // spSkinStatusPanelTran: the preset's caption
    QLabel* m_statusVideo = nullptr;     // spSkinStatusPanelVideo (hidden: no clips here)
    QLabel* m_statusImage = nullptr;     // spSkinStatusPanelImage
    QLabel* m_statusAudio = nullptr;     // spSkinStatusPanelAudio
    QLabel* m_inputImageTime = nullptr;  // lblInputImageTime
    QLabel* m_inputAudioTime = nullptr;  // lblInputAudioTime
    QWidget* m_imagePreview = nullptr;   // ImagePreview: the focused picture and its buttons
    QLabel* m_previewPicture = nullptr;  // PicShow: the working picture, reduced
    QLabel* m_savingLabel = nullptr;     // lblSaving
    QProgressBar* m_saveGauge = nullptr; // SkinGaugeSaveFile

    QTimer* m_timerWelcome = nullptr;
    QTimer* m_timerTips = nullptr;
    QTimer* m_timerUpdate = nullptr;
    QTimer* m_timerOpenFileProcess = nullptr;
    UpdateCheck* m_updateCheck = nullptr; // made at the first check
    bool m_updateChecking = false;
    bool m_updateAutomatic = false; // TimerUpdate's Tag: the check is the timer's
    bool m_updateRetried = false;   // the one quiet retry of a run was made
    int m_updateReadTimeoutMs = 30000;
    bool m_closeAfterEditor = false; // a close asked while the editor was open
};

} // namespace project

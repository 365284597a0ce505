#pragma once
// Transvia's main window: menus, picture buttons, the two profile choosers, the queue list, the
// output folder and the launcher hand-shake, the adding of files and the conversion run. Its
// rules live in ProgramState, TaskQueue, the enable rules, the profile functions and the
// ConversionRunner; the window binds controls to them. The queue's commands are in
// main_window_queue.cpp, the run's in main_window_run.cpp.
//
// Main thread only.

#include "converter/queue/add_files.h"
#include "converter/queue/conversion_runner.h"
#include "converter/queue/enable_rules.h"
#include "converter/queue/main_preview.h"
#include "converter/queue/merging.h"
#include "converter/queue/program_state.h"
#include "converter/queue/task_queue.h"
#include "platform/core/result.h"
#include "platform/sys/taskbar_progress.h"

#include <QDialog>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QVector>

#include <memory>

class QAction;
class QMimeData;
class QComboBox;
class QLineEdit;
class QMenu;
class QTimer;
class QTreeView;
class QGroupBox;
class QLabel;
class QCheckBox;
class QPushButton;

namespace skin {
class PictureButton;
}

namespace script {
class ScriptInputResolver;
}

namespace queue {

class AddFileWindow;
class FinishedWindow;
class ProgressWindow;
class QueueModel;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(ProgramState state, QWidget* parent = nullptr);
    ~MainWindow() override;

    ProgramState& state() { return m_state; }

    // The client size of the window: the launcher's home window has the same, so placed on
    // the launcher's top-left corner the converter covers it exactly.
    static constexpr int kClientWidth = 786;
    static constexpr int kClientHeight = 456;

    // Message 2052 from a second instance: restore, raise and activate.
    void activateMe();

    // The output folder shown, with a trailing '/'.
    QString outputFolder() const;
    // Shows folder (an existing one) as the output folder and stores it.
    void setOutputFolder(const QString& folder);
    // The pages of the settings window that the window's commands open it on.
    static constexpr int kOptionsPageProcessing = 0;
    static constexpr int kOptionsPageGeneral = 1;
    // True when the output folder exists; else the error box is shown and false returned.
    bool pathExists();

    // Frames of a running conversion are shown when the setting and the window's box agree.
    bool showsRealtimePreview() const;

    int profileGroupIndex() const;
    int profileIndex() const;
    // The choosers refilled from the profile table after it changed, showing group and
    // profile (the last group when group is past the end); no task changes.
    void showProfileChoice(int group, int profile);
    // The output settings window's OK: the choosers show group and profile, and the selected
    // tasks follow their own profiles (the focused one holds the edited values already).
    void applySettingsChoice(int group, int profile);
    // The task of the focused node, null when none has task settings.
    QueueNode* focusedNode() const;
    bool editCommandEnabled() const;
    const QVector<QPixmap>& formatPictures() const { return m_formatPictures; }
    // The action after all conversions (0 to 5), as the settings window sets it.
    void setAfterDone(int mode);
    // Help > Check for updates: its entry, on while no check runs.
    void setUpdatesCommandEnabled(bool enabled);
    bool updatesCommandEnabled() const;
    QAction* updatesAction() const { return m_updatesAction; }
    // Help > Product Page: the maker's product page in the browser.
    void openProductPage();
    // The profile string of the chosen group and profile; empty when none.
    QString currentProfile() const;

    // Takes the local files of dropped data: filesDropped() reports them (other addresses are
    // left out). Returns whether anything was taken.
    bool takeDrop(const QMimeData& data);

    // Re-applies the enable rules after the queue or the run changed.
    void updateEnables(bool e = true);

    // The queue and its view.
    TaskQueue& tasks() { return m_tasks; }
    QueueModel* model() const { return m_model; }
    QTreeView* queueView() const { return m_queue; }
    std::vector<QueueNode*> selectedNodes() const;
    void selectNode(QueueNode* node);

    // Adds files and folders as one batch with the add-files window (the menu commands and
    // drops); folders add their sub-folders' files when subFolders. Ignored during a run.
    void addPaths(const QStringList& paths, bool subFolders = false);
    // The add commands of the menus (hidden in this build): the open-files dialog, and the
    // folder dialog for a folder alone or with its sub-folders. Each starts where the last one
    // ended and stores where it ended.
    void addFilesCommand();
    void addFolderCommand(bool subFolders);
    // The DVD source entries: the drive entry opens its drive, the folder and image entries
    // ask for a DVD folder or an ".iso" file; each adds the source's titles as one disc node
    // (addDvdSource), with an error box when it holds none or cannot be read.
    void addDvdSource(const QString& path);
    void dvdFolderCommand();
    void dvdImageCommand();
    // Rebuilds the drive entry from the drives found (tests give their own).
    void setDvdDrives(const QStringList& drives);
    // The File information command on the first selected entry: a file's window (not modal,
    // returned while open), a DVD title's or chapter's window (modal, through showModal), or
    // nothing. Its menu entries stand as the enable rules set them afterwards.
    void showFileInformation();
    QDialog* fileInformationWindow() const { return m_fileInfoWindow; }
    void removeSelected();
    void clearQueue();
    // The merge commands (main_window_merge.cpp): the selected files, or every file and DVD
    // title, become a merge group; refusals and the DVD information are shown in boxes.
    void mergeSelectedCommand();
    void mergeAllCommand();
    // What a new merge group or trimmed segment takes from the window (profile, output folder).
    MergeContext mergeContext() const;
    // The check-all box as a user click sets it.
    void setAllChecked(bool checked);
    // The audio chooser's item for the selected file tasks and DVD titles and chapters.
    void chooseAudio(int item);
    // The DVD choosers and the deinterlace box for the selected DVD titles and chapters
    // (-1 leaves that choice alone).
    void chooseDvdStreams(int audioItem, int subtitleItem, int deinterlace);
    // Renames the output of the node (the in-place editor of the output column).
    bool renameOutput(QueueNode* node, const QString& newText);
    // The edit command on the selection, and the subtitle menu of the focused file task. Both
    // lead to the per-file options window through editRequested.
    void editSelected();
    bool selectSubtitle(const QString& file);
    void deleteSubtitle();
    void setHideOwnSubtitles(bool hide);
    bool hidesOwnSubtitles() const { return m_hideOwnSubtitles; }
    // The crop-and-pad choice of the focused task (0 none, 1 bars, 2 crop the sides).
    void setCropPad(int mode);

    // The run: the start command with its checks, pause/resume, stop all (with its question;
    // true when stopped), stop selected.
    void startConversion();
    void pauseResume();
    bool stopAll();
    void stopSelected();
    ConversionRunner& runner() { return *m_runner; }
    ProgressWindow* progressWindow() const;
    sys::TaskbarProgress& taskbar() { return m_taskbar; }
    // The encoders of the following runs come from factory (tests); the real one by default.
    void setEncoderFactory(ConversionRunner::EncoderFactory factory);
    // The finished list of the current run, null when none.
    QStringList finishedLinesOfRun() const;

    // The preview of the focused entry (main_preview.cpp): the play button (play, pause,
    // resume), the stop button (StopPreview: also on focus changes, remove, clear, edit and
    // the run's start), snapshots of the current picture and the snapshot folder's menu.
    void playPreview();
    void stopPreview(bool disablePlay = false);
    void takeSnapshot();
    // The snapshot folder the user chose: refused with a box when it does not exist or lies
    // on an optical disc, else kept and stored. True when taken.
    bool setSnapshotFolder(const QString& folder);
    void openSnapshotFolder();
    MainPreview& preview();
    media::Player& previewPlayer();
    // Tests: the folder dialog of the snapshot menu (title, start folder → chosen folder).
    static void setSnapshotFolderDialogForTesting(
        std::function<QString(const QString& title, const QString& start)> dialog);

Q_SIGNALS:
    // Files or folders dropped on the queue, as local paths.
    void filesDropped(const QStringList& paths);
    // The user chose another profile; the selected tasks have taken it.
    void profileChosen(int group, int profile);
    void startRequested();
    // The settings button and the options button (with the page to show); the window that
    // answers is opened by whoever connects (converter/options).
    void settingsRequested();
    void optionsRequested(int page);
    // Help > Check for updates; answered by whoever connects (converter/update), which also
    // disables and re-enables the entry through setUpdatesCommandEnabled while a check runs.
    void updatesRequested();
    // The edit command and "Select Subtitle" (subtitleTag) on node; the per-file options window
    // that answers is opened by whoever connects (converter/options).
    void editRequested(queue::QueueNode* node, bool subtitleTag);
    // The end of a run was handled: after the finished list or the completion text, with the
    // action carried out (0 when none).
    void runEnded(int afterDoneAction);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Files dropped anywhere on the window are added, as on the queue.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void buildMergeCommands();
    void showMergeOutcome(const MergeOutcome& outcome);
    void wirePictureButtons();
    void buildPanels();
    void loadPictures();
    void updateLanguage();
    void fillProfileGroups();
    void profileGroupChanged(int group);
    // A user's choice of group or profile: the selected tasks take the chosen profile (or,
    // after the settings window, follow their own).
    void applyChosenProfile(bool keepTaskProfiles = false);
    // The choosers show the task's own group and profile (the focused node's).
    void showTaskProfile(const QueueNode* node);
    void firstActivation();
    void chooseOutputFolder();
    void openOutputFolder();
    void openHelp();
    void showAbout();
    void buildQueueView(QWidget* central);
    // Column widths from the window's own fonts: every header and the widest texts of each
    // column fit, and the columns together fit the view.
    void fitQueueColumns();
    void focusChanged();
    void showAudioTracks(QueueNode* node);
    void editVideoFileInList(QueueNode* node, bool subtitleTag = false);
    void updateQueueMenu(QueueNode* underMouse);
    QueueFacts queueFacts() const;
    // The run's steps (main_window_run.cpp).
    void buildRun();
    bool confirmStart();
    void runStateChanged(RunState state);
    void runTaskEnded(int taskId, TaskOutcome outcome);
    void runFinished();
    void timerStartConvert();
    void timerFinished();
    void timerAfterDone();
    void updateTaskbar();
    // The pause button, entry and hint (and the progress window's caption) for the state.
    void showPaused(bool paused);
    QVector<QPixmap> pictureRow(std::initializer_list<const char*> names) const;
    // The preview's parts (main_preview.cpp).
    struct PreviewParts;
    struct PreviewPartsDeleter {
        void operator()(PreviewParts* parts) const;
    };
    void buildPreview();
    PreviewFocus previewFocus() const;
    void applyPreviewControls();
    void previewFocusChanged();
    // The focused DVD entry's input name changed while it plays.
    void previewInputChanged();
    // The audio chooser's item for the file playing: its stream, or muted.
    void applyPreviewAudio();
    core::Result<QString> writePreviewMergeScript(QueueNode& group);
    std::unique_ptr<PreviewParts, PreviewPartsDeleter> m_previewParts;

    ProgramState m_state;
    bool m_activatedOnce = false;
    bool m_closing = false;          // the user confirmed closing
    bool m_closeWhenRunEnds = false; // closing waits for the run's encoders to end
    QVector<QPixmap> m_formatPictures;

    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_actionsMenu = nullptr;
    QMenu* m_afterDoneMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QMenu* m_addMenu = nullptr;
    QMenu* m_contextMenu = nullptr;
    QMenu* m_stopMenu = nullptr;        // the stop button's menu
    QList<QAction*> m_addFileActions;   // add files, add folder, add folder with sub-folders
    QList<QAction*> m_dvdActions;       // drive, folder and image entries, shared by the menus
    QMenu* m_dvdDriveMenu = nullptr;    // the drive entry's sub-menu when there are several
    QPointer<QDialog> m_fileInfoWindow; // the open window of a file's information
    bool m_dvdDriveFound = false;
    // What a new task starts from: the window's profile, output folder and defaults.
    AddContext addContext();
    // Fills the choosers and the deinterlace box from a DVD title's or chapter's record.
    void showDvdStreams(QueueNode* node);
    QAction* m_openOutputAction = nullptr;
    QAction* m_fileInfoAction = nullptr;
    QAction* m_exitAction = nullptr;
    QAction* m_editAction = nullptr;
    QAction* m_removeAction = nullptr;
    QAction* m_clearAction = nullptr;
    QAction* m_startAction = nullptr;
    QAction* m_stopAllAction = nullptr;
    QAction* m_stopSelAction = nullptr;
    QAction* m_pauseAction = nullptr;
    QList<QAction*> m_afterDoneActions;
    QAction* m_helpContentAction = nullptr;
    QAction* m_updatesAction = nullptr;
    QAction* m_productPageAction = nullptr;
    QAction* m_aboutAction = nullptr;

    QLabel* m_header = nullptr;
    skin::PictureButton* m_btnAdd = nullptr;
    skin::PictureButton* m_btnAddDown = nullptr;
    skin::PictureButton* m_btnMerge = nullptr;
    skin::PictureButton* m_btnMergeDown = nullptr;
    skin::PictureButton* m_btnRemove = nullptr;
    skin::PictureButton* m_btnEdit = nullptr;
    skin::PictureButton* m_btnOptions = nullptr;
    skin::PictureButton* m_btnStart = nullptr;
    skin::PictureButton* m_btnPauseResume = nullptr;
    skin::PictureButton* m_btnStop = nullptr;
    QTreeView* m_queue = nullptr;
    QCheckBox* m_chkAll = nullptr;
    QPushButton* m_btnAddSubtitle = nullptr;
    QMenu* m_subtitleMenu = nullptr;
    QAction* m_selectSubtitleAction = nullptr;
    QAction* m_deleteSubtitleAction = nullptr;
    QAction* m_hideOwnSubtitleAction = nullptr;
    QMenu* m_cropPadMenu = nullptr;
    QMenu* m_mergeMenu = nullptr;
    QAction* m_mergeSelAction = nullptr;
    QAction* m_mergeAllAction = nullptr;
    int m_mergeCount = 0; // numbers the merge groups' captions; only grows
    QList<QAction*> m_cropPadActions;
    bool m_hideOwnSubtitles = false;
    QLabel* m_emptyQueue = nullptr;
    TaskQueue m_tasks;
    QueueModel* m_model = nullptr;
    std::unique_ptr<ConversionRunner> m_runner;
    std::function<void(ConversionRunner::EncoderFactory)> m_factory; // sets the run's factory
    std::shared_ptr<script::ScriptInputResolver> m_scriptResolver;   // the run's scripts
    QPointer<ProgressWindow> m_progress;
    std::unique_ptr<AddFileWindow> m_runErrors;
    sys::TaskbarProgress m_taskbar{QStringLiteral("transvia.desktop")};
    QTimer* m_timerStartConvert = nullptr;
    QTimer* m_timerFinished = nullptr;
    QTimer* m_timerAfterDone = nullptr;
    bool m_runEndShownFinished = false;
    QLabel* m_profileLabel = nullptr;
    QComboBox* m_cbxProfile1 = nullptr;
    QComboBox* m_cbxProfile2 = nullptr;
    QPushButton* m_btnSettings = nullptr;
    QLabel* m_audioLabel = nullptr;
    QComboBox* m_cbxAudio = nullptr;
    QLabel* m_subtitleLabel = nullptr;
    QComboBox* m_cbxSubtitle = nullptr;
    QCheckBox* m_chkDeinterlace = nullptr;
    QGroupBox* m_previewGroup = nullptr;
    QLabel* m_previewPicture = nullptr;
    QCheckBox* m_chkRealtimePreview = nullptr;
    QLabel* m_realtimePreviewCaption = nullptr;
    QLabel* m_outputLabel = nullptr;
    QLineEdit* m_edOutPath = nullptr;
    QPushButton* m_btnOutPath = nullptr;
    QPushButton* m_btnOpenFolder = nullptr;
};

} // namespace queue

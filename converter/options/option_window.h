#pragma once
// The per-file options window: edits one task of the queue while its preview plays, keeps the
// values for the task (Finish), as the program-wide defaults (Save as default) or for every
// task (Apply to All). One window serves the whole run; each edit is initOptions(), the window
// shown, then Finish (saveOptions) or Cancel.
//
// The window binds controls to the control-to-field table (option_fields.h) and to the plain
// rules beside it; its parts are split by concern: option_window.cpp (pages, filling, saving,
// enable rules, defaults), option_window_preview.cpp (the player, slider, hooks),
// option_window_trim.cpp (markers, times, clips), option_window_screen.cpp (the crop and
// overlay rectangles over the preview).
//
// Main thread only. The player's hooks read only what publishPreview() hands them.

#include "converter/options/option_fields.h"
#include "converter/options/option_preview.h"
#include "converter/options/option_trim.h"
#include "converter/queue/encoder_script.h"
#include "converter/queue/out_file_set.h"
#include "platform/media/player.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace preview {
class PlayerView;
}

namespace options {

class ColourButton;
class FontButton;
class TimeEdit;

// What the window needs of the program.
struct OptionWindowContext {
    queue::TaskDefaults* defaults = nullptr; // the program-wide defaults Save as default changes
    QString optionsFile;                     // the settings file they are written to
    QString programFolder;                   // with a trailing '/'
    QString tempFolder;                      // the private temporary folder, trailing '/'
    bool hideOwnSubtitles = false;
    // Reads the preview scripts (and whatever else the main window's player reads); may be null.
    std::shared_ptr<media::InputResolver> resolver;
    // Apply to All, after saveOptions(), with the edited task.
    std::function<void(queue::OutFileSet& edited)> applyToAll;
    // Shows an error text (the program-wide error box); tests may replace it.
    std::function<void(const QString& text)> showError;
    // Asks for a file (the picture and subtitle browse buttons): title, filter; empty when
    // none was chosen. Tests replace it.
    std::function<QString(const QString& title, const QString& filter)> chooseFile;
};

// One edit as the queue's edit command asks for it.
struct EditRequest {
    QString opFileName;       // the name shown in the input-file edit
    int nodeKind = 4;         // the node's kind (1 DVD title ... 4 file, 6 file cut into clips)
    QStringList clips;        // the node's stored pieces, as clip captions
    bool mergeClips = false;  // "Merge all clips" starts ticked (a trimmed task that joins them)
    bool subtitleTag = false; // opened by "Select Subtitle": the subtitle page after 500 ms
    // The task's input was replaced by something the preview cannot show: no preview, and
    // Finish, Save as default and Apply to All stay off.
    bool inputUsable = true;
};

class OptionWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 723;
    static constexpr int kClientHeight = 614;

    explicit OptionWindow(OptionWindowContext context, QWidget* parent = nullptr);
    ~OptionWindow() override;

    // Binds the window to task (which must outlive the edit) with the request's name, kind,
    // clips and subtitle tag, and fills every control from the task.
    void prepare(const EditRequest& request, queue::OutFileSet& task);
    void initOptions(queue::OutFileSet& task);
    // Writes the controls back into the bound task (Finish, Apply to All).
    void saveOptions();
    // The controls' values as a task (the bound task's other fields as they are).
    queue::OutFileSet controlValues() const;

    // After Finish: the clip list's captions and the "Merge all clips" tick.
    QStringList clips() const { return m_clips.captions(); }
    bool mergeClips() const;

    // The control of a table row's object name; null when none.
    QWidget* control(const char* name) const;
    OptionPage currentPage() const;
    void showPage(OptionPage page);
    bool pageVisible(OptionPage page) const;

    media::Player& player() { return *m_player; }
    preview::PlayerView* screen() const { return m_screen; }
    // How often the preview was opened (tests: live changes must not reopen).
    int previewOpens() const { return m_opens; }
    // The file the preview opened last (the input, or a preview script).
    QString previewFile() const { return m_previewFile; }
    QString videoFilters() const { return m_filters; }
    PreviewHookState& hookState() { return m_hookState; }

    QPushButton* finishButton() const { return m_btnFinish; }
    QPushButton* cancelButton() const { return m_btnCancel; }
    QPushButton* saveDefaultButton() const { return m_btnSaveDefault; }
    QPushButton* applyAllButton() const { return m_btnApplyAll; }
    QPushButton* subtitleSaveButton() const { return m_btnSubtitleSave; }
    QPushButton* playButton() const { return m_btnPlay; }
    QSlider* positionSlider() const { return m_slider; }
    QLabel* positionLabel() const { return m_lblPosition; }
    QWidget* textRect() const { return m_textRect; }
    QWidget* imageRect() const { return m_imageRect; }
    QWidget* cropRect() const { return m_cropRect; }
    QWidget* marker(TrimMarker which) const;
    TimeEdit* startEdit() const { return m_edtStart; }
    TimeEdit* endEdit() const { return m_edtEnd; }
    QPushButton* addClipButton() const { return m_btnAddClip; }
    QPushButton* imageBrowseButton() const { return m_btnImageBrowse; }
    QPushButton* subtitleBrowseButton() const { return m_btnSubtitleBrowse; }
    const ClipList& clipList() const { return m_clips; }
    // The object names of the text table's rows that name no control (a misspelt name).
    QStringList textRowsWithoutControl() const;

    // The trim page's marker drag (x in slider pixels), as the slider's drag handler runs it.
    void dragMarker(TrimMarker which, int x, int grabX = 0);
    // The chosen picture: loaded first; on success picture and name go to the task at once,
    // on failure the error is shown and nothing changes. Returns whether it loaded.
    bool choosePicture(const QString& file);
    // The chosen subtitle file; reopens the preview when it differs from the last one.
    void chooseSubtitle(const QString& file);
    // Reopens the preview at the current position with the current filters and file.
    void rePlay();
    // While the preview stands paused, shows its picture again with the current live values
    // (a paused player decodes nothing new, so a changed value would not show).
    void redrawPausedPicture();
    // The bottom buttons' commands: the current page's block into the defaults, then every
    // default into the settings file; the subtitle page's own save; Apply to All.
    void saveAsDefault();
    void saveSubtitleDefaults();
    void applyToAll();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QWidget* buildPreviewPanel();
    QWidget* buildTrimPage();
    QWidget* buildTextPage();
    QWidget* buildImagePage();
    QWidget* buildFilterPage();
    QWidget* buildAudioPage();
    QWidget* buildCropPage();
    QWidget* buildSubtitlePage();
    QWidget* buildNormPage();
    QWidget* buildOthersPage();
    void bindTable();
    void updateLanguage();
    void updateControlStates();
    void setPreviewReady(bool ready);

    // option_window_preview.cpp
    void startPreview();
    bool openPreview(int64_t seekUs);
    QString previewFileName();
    QString filterText() const;
    void playClicked();
    void fileOpened(const media::OpenInfo& info);
    void positionChanged(int64_t positionUs);
    void stateChanged(media::PlayState state);
    void sliderMoved(int value);
    void publishPreview();
    void updateHooks();
    void resetPicture();
    QSize frameSize() const;

    // option_window_trim.cpp
    void clearFrameView();
    void homeMarkers();
    void placeMarkers();
    void startEdited();
    void endEdited();
    void timesChanged();
    void addClip();
    void modifyClip();
    void deleteClip();
    void pickClip(int item);
    void showClips();
    bool markerMouse(QWidget* marker, QEvent* event);

    // option_window_screen.cpp
    void placeRectangles();
    void placeCropRect();
    void placeOverlayRect(QWidget* rect, int left, int top);
    void updateOverlayRectVisibility();
    bool screenMouse(QWidget* rect, QEvent* event);
    void cropMeasured(QRect frameRect);

    OptionWindowContext m_ctx;
    queue::OutFileSet* m_task = nullptr;
    EditRequest m_request;
    QString m_fileName;   // the task's input, carried through
    QString m_profile;    // the task's profile, carried through
    QString m_extOptions; // the task's MyExtOptions, carried through
    QString m_lastSubtitle;

    // The preview.
    std::unique_ptr<media::Player> m_player;
    preview::PlayerView* m_screen = nullptr;
    QLabel* m_buffering = nullptr;
    QWidget* m_previewPanel = nullptr;
    QPushButton* m_btnPlay = nullptr;
    QPushButton* m_btnStop = nullptr;
    QSlider* m_slider = nullptr;
    QWidget* m_markerStrip = nullptr;
    QLabel* m_thumb = nullptr;
    QLabel* m_startMarker = nullptr;
    QLabel* m_endMarker = nullptr;
    QLabel* m_bar = nullptr;
    QLabel* m_lblPosition = nullptr;
    QIcon m_playIcon, m_pauseIcon, m_clipIcon;
    QTimer* m_timerPlay = nullptr;
    QTimer* m_timerSubtitle = nullptr;
    PreviewHookState m_hookState;
    int m_opens = 0;
    bool m_filling = false;       // initOptions is setting the controls
    bool m_mouseCropping = false; // the crop rectangle is being moved or sized by the mouse
    bool m_playingBefore = false; // the player played when a drag or slider press began
    queue::ScriptCounters m_counters;
    QString m_previewFile;
    QString m_filters;
    QStringList m_scripts; // preview scripts made for this edit, deleted when it ends
    int64_t m_durationUs = 0;
    int64_t m_currentUs = 0;
    bool m_trackChanging = false;
    bool m_rectsPlaced = false;
    QRect m_videoR;
    QSize m_playerFrame;

    // The rectangles over the preview.
    QWidget* m_cropRect = nullptr;
    QWidget* m_textRect = nullptr;
    QWidget* m_imageRect = nullptr;
    QPoint m_old;
    int m_grip = 0;
    bool m_dragging = false;

    // Trim.
    int64_t m_startUs = 0;
    int64_t m_endUs = 0;
    int64_t m_startPositionUs = 0;
    MarkerLefts m_lefts;
    int m_grabX = 0; // where the dragged marker was taken, within itself
    ClipList m_clips;
    TimeEdit* m_edtStart = nullptr;
    TimeEdit* m_edtEnd = nullptr;
    QListWidget* m_lstClips = nullptr;
    QPushButton* m_btnAddClip = nullptr;
    QPushButton* m_btnModifyClip = nullptr;
    QPushButton* m_btnDeleteClip = nullptr;
    QCheckBox* m_chkMergeClips = nullptr;

    QTabWidget* m_pages = nullptr;
    QLineEdit* m_edtInput = nullptr;
    QPushButton* m_btnSaveDefault = nullptr;
    QPushButton* m_btnApplyAll = nullptr;
    QPushButton* m_btnFinish = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnSubtitleSave = nullptr;
    QPushButton* m_btnImageBrowse = nullptr;
    QPushButton* m_btnSubtitleBrowse = nullptr;
    QSlider* m_tbVolume = nullptr;
    QPushButton* m_btnReset = nullptr;
    std::vector<QWidget*> m_pageWidgets;
    mutable QHash<QByteArray, QPointer<QWidget>> m_controls; // control() by object name
};

} // namespace options

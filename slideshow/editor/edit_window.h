#pragma once
// The slide editor window (TfrmEdit): one storyboard record's transition, timing and
// captions on a live preview. The window binds its controls to an EditorState and a
// CaptionList and draws the preview through the render's slide functions; the rules live in
// those plain classes. OK and apply write the focused record through the host, which rebakes
// the slide; Cancel writes nothing.
//
// The window's parts: edit_window.cpp (life, modes, loading, navigation, OK and apply),
// edit_window_transition.cpp (the transition page), edit_window_captions.cpp (the caption
// page), edit_window_preview.cpp (composition and the caption drag) and
// edit_window_pages.cpp (the decoration pages and the copy to all slides, whose bakes run on
// the host's workers through a CopyRun while the window waits disabled).
//
// Main thread only. The host outlives the window.

#include "platform/draw/bitmap.h"
#include "slideshow/editor/caption_list.h"
#include "slideshow/editor/editor_host.h"
#include "slideshow/editor/editor_mode.h"
#include "slideshow/editor/editor_selection.h"
#include "slideshow/editor/editor_state.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace transitions {
class TransitionPlayer;
}

namespace editor {

class ApplyAllButton;
class BorderPage;
class PicturePage;
class RotationPage;
class ThumbnailStrip;

class EditWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 896;
    static constexpr int kMinWidth = 600;
    static constexpr int kMinHeight = 400;

    // Opens on the storyboard item at index (the working picture is already loaded by the
    // host) in kind; transitionOnly for the storyboard's transition button.
    EditWindow(EditorHost& host, EditorKind kind, int index, bool transitionOnly,
               QWidget* parent = nullptr);
    ~EditWindow() override;

    const ModeRules& rules() const { return m_rules; }
    const EditorState& state() const { return m_state; }
    const CaptionList& captions() const { return m_captions; }
    const EditorSelection& selection() const { return m_selection; }
    // The frame size the editor composes on (W x H).
    QSize frameSize() const { return m_frame; }
    double previewRate() const { return m_rate; }
    bool applyEnabled() const;
    // The item now edited; a clip shown after navigation edits nothing.
    int itemIndex() const { return m_index; }
    bool editingClip() const { return m_onClip; }

    // Selects the added picture with index among the enabled entries (-1 none); the picture
    // page then shows its frame and the mouse moves and sizes it on the preview.
    void selectPicture(int index);
    // The eight handle pictures of the selection frame (they take no mouse input).
    const std::array<QLabel*, 8>& handleImages() const { return m_handles; }
    // The eight dashed half sides between them (no mouse input either).
    const std::array<QLabel*, 8>& frameLineImages() const { return m_lines; }

    // Makes which the active page when the mode shows it.
    void activatePage(Page which);
    // Chooses the border (empty: none) as the border page's lists do; in the album-frame mode
    // it is the album frame's picture. Redraws and counts as an edit.
    void setBorderFile(const QString& file);
    // The two bands that shade the parts the output cuts off (hidden when there are none).
    const std::array<QLabel*, 2>& shadingBands() const { return m_shading; }

    // Navigation: asks about unapplied edits, focuses index and loads it. Returns the index
    // focused before.
    int skipToImage(int index);
    // ApplicationToCur: writes the state into the focused record (found by Id).
    void applicationToCur();
    // NotSameSizeHint: the warning the copy of captions or pictures to every item gives first
    // when the items differ in size (an information box under the window's title).
    void notSameSizeHint();

    // What the colour buttons ask: the chosen colour, nothing when cancelled. The window asks
    // Qt's colour dialog; tests answer themselves.
    using ColourChooser = std::function<std::optional<QColor>(QWidget* parent, QColor current)>;
    void setColourChooser(ColourChooser chooser) { m_chooseColour = std::move(chooser); }
    // The caption page's colour buttons: 0 gradient start, 1 gradient end, 2 box.
    QPushButton* colourButton(int which) const { return m_colourButtons[which]; }

    // Controls, for the tests that press them.
    QTabWidget* pages() const { return m_pages; }
    QWidget* page(Page which) const;
    QComboBox* transitionList() const { return m_transitionList; }
    QComboBox* displayList() const { return m_displayList; }
    QDoubleSpinBox* pictureDelay() const { return m_pictureDelay; }
    QDoubleSpinBox* transitionDelay() const { return m_transitionDelay; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* previewButton() const { return m_previewTransition; }
    QPushButton* captionPreviewButton(bool exit) const {
        return exit ? m_captionPreviewExit : m_captionPreviewEnter;
    }
    QLineEdit* captionEdit() const { return m_captionEdit; }
    QPushButton* addCaptionButton() const { return m_addCaption; }
    QPushButton* deleteCaptionButton() const { return m_deleteCaption; }
    QListWidget* captionRows() const { return m_captionRows; }
    QComboBox* fontList() const { return m_fontName; }
    QSpinBox* captionLeft() const { return m_left; }
    QSpinBox* captionTop() const { return m_top; }
    QLabel* preview() const { return m_preview; }
    QLabel* captionOverlay() const { return m_captionOverlay; }
    // The selected added picture while the mouse moves or sizes it (hidden otherwise).
    QLabel* pictureOverlay() const { return m_pictureOverlay; }
    QLabel* resolutionLabel() const { return m_resolution; }
    transitions::TransitionPlayer* player() const { return m_player; }
    // The decoration pages (edit_window_pages.cpp).
    RotationPage* rotationPage() const { return m_rotationPage; }
    PicturePage* picturePage() const { return m_picturePage; }
    BorderPage* borderPage() const { return m_borderPage; }
    ApplyAllButton* applyAllButton() const { return m_applyAll; }
    ThumbnailStrip* strip() const { return m_strip; }
    // The copy to all slides: whether its bakes still run, the wait panel with its gauge, and
    // the run (null before the first copy that bakes).
    bool copyRunning() const;
    QFrame* waitPanel() const { return m_waitPanel; }
    QProgressBar* gauge() const { return m_gauge; }
    CopyRun* copyRun() const { return m_copyRun; }

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // edit_window.cpp
    void buildWindow();
    QString tx(const char* section, const char* key, const char* english) const;
    // edit_window_texts.cpp: the interface texts of every control (ApplyEditorTexts).
    void applyTexts();
    void setPagesForMode();
    void loadItem();
    void markChanged();
    void okClick();
    void cancelClick();
    void moveBy(int step);

    // edit_window_pages.cpp: the rotation, picture and border pages, mounted and loaded.
    void buildDecorationPages();
    void loadDecorationPages();
    // Copies the ticked settings of the record at sourceIndex, just written, to every other
    // picture item and starts their bakes on the host's workers; copyDone() then clears the
    // ticks and tells the problems met.
    void copyToAll(int sourceIndex);
    void showCopyWait(bool on);
    void copyDone(const QStringList& problems);

    // edit_window_transition.cpp
    QWidget* buildTransitionPage();
    void loadTransitionControls();
    void readTransitionControls();
    void previewTransitionClick();

    // edit_window_captions.cpp
    QWidget* buildCaptionPage();
    void loadCaptionControls();
    void fillCaptionRows();
    decoration::CaptionEntry entryFromControls(const decoration::CaptionEntry& base) const;
    void showEntryInControls(const decoration::CaptionEntry& entry);
    void addCaptionClick();
    void captionSettingsChanged();
    void captionTextEdited(const QString& text);
    void captionRowSelected();
    void captionRowChecked(QListWidgetItem* item);
    void deleteCaptionClick();
    void moveCaptionClick(bool up);
    void rebuildCaptions();
    void setPositionLimits();
    bool writersRun() const;
    void captionPreviewClick(bool exit);
    void captionPreviewTick();
    void colourClick(int which);
    void showColours();

    // edit_window_preview.cpp
    void layoutPreview();
    void updatePreview();
    void placeCaptionOverlay();
    void updateShading();
    void captionMouseDown(QPoint pos);
    void captionMouseMove(QPoint pos);
    void captionMouseUp();

    // edit_window_pictures.cpp: the added pictures' frame and mouse handlers.
    void buildHandles();
    void placeHandles();
    void pictureMouseDown(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
    void pictureMouseMove(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
    void pictureMouseUp(QPoint pos, Qt::KeyboardModifiers mods);
    void pictureResizeStep(QPoint pos, bool proportional);
    void showPictureOverlay();
    // sameScale: the vertical percentage takes the horizontal one (Shift, or the picture
    // page's keep-proportions switch).
    void writeSelectedPicture(bool sized, bool sameScale = false);
    bool onPicturePage() const;

    EditorHost& m_host;
    EditorKind m_kind;
    ModeRules m_rules;
    int m_index;
    EditorState m_state;
    CaptionList m_captions;
    EditorSelection m_selection;
    QSize m_frame;
    double m_rate = 1.0;
    QPoint m_offset;        // the picture's top-left inside the preview control
    bool m_loading = false; // isBeingProNexted / isChangeList: writers are held off
    bool m_onClip = false;
    bool m_closing = false;
    QSet<QString> m_reportedBorders; // border problems told once per file per opening
    ShowFacts m_facts;               // as the host knew them when the window opened
    // The working picture turned and fitted into the preview, kept for its angle and box:
    // a keystroke redraws only the layers above it.
    struct FittedPicture {
        int angle = -1;
        QSize box;
        draw::Bitmap picture;
        QSize frame;
        double rate = 1.0;
    } m_fitted;

    QTabWidget* m_pages = nullptr;
    QWidget* m_pageWidgets[6] = {};
    QWidget* m_previewArea = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_captionOverlay = nullptr;
    QLabel* m_pictureOverlay = nullptr;
    QLabel* m_resolution = nullptr;
    QLabel* m_clipNote = nullptr;
    std::array<QLabel*, 8> m_handles{};
    std::array<QLabel*, 8> m_lines{};
    std::array<QLabel*, 2> m_shading{};
    transitions::TransitionPlayer* m_player = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QTimer* m_timerLoaded = nullptr;       // Timer1: the first load is over
    QTimer* m_timerBringToFront = nullptr; // TimerBringToFront
    bool m_haveLoad = false;

    // Transition page.
    QLabel* m_transitionLabel = nullptr;
    QLabel* m_displayLabel = nullptr;
    QComboBox* m_transitionList = nullptr;
    QComboBox* m_displayList = nullptr;
    QDoubleSpinBox* m_pictureDelay = nullptr;
    QDoubleSpinBox* m_transitionDelay = nullptr;
    QLabel* m_pictureDelayLabel = nullptr;
    QLabel* m_transitionDelayLabel = nullptr;
    QPushButton* m_previewTransition = nullptr;
    double m_shownPictureDelay = 0.0; // the boxes' values right after loading
    double m_shownTransitionDelay = 0.0;

    // Caption page.
    QLabel* m_captionLabel = nullptr;
    QLineEdit* m_captionEdit = nullptr;
    QPushButton* m_addCaption = nullptr;
    QPushButton* m_deleteCaption = nullptr;
    QPushButton* m_captionUp = nullptr;
    QPushButton* m_captionDown = nullptr;
    QListWidget* m_captionRows = nullptr;
    QSpinBox* m_left = nullptr;
    QSpinBox* m_top = nullptr;
    QComboBox* m_fontName = nullptr;
    QComboBox* m_fontStyle = nullptr;
    QSpinBox* m_fontSize = nullptr;
    QComboBox* m_gradient = nullptr;
    QSpinBox* m_outline = nullptr;
    QSpinBox* m_alpha = nullptr;
    QComboBox* m_textDirection = nullptr;
    QSpinBox* m_rotation = nullptr;
    QCheckBox* m_box = nullptr;
    QSpinBox* m_boxBorder = nullptr;
    QSpinBox* m_boxAlpha = nullptr;
    QComboBox* m_enterEffect = nullptr;
    QComboBox* m_exitEffect = nullptr;
    QComboBox* m_lineMode = nullptr;
    QPushButton* m_captionPreviewEnter = nullptr; // btnDynamicTextPreview1
    QPushButton* m_captionPreviewExit = nullptr;  // btnDynamicTextPreview2
    QTimer* m_timerCaptionPreview = nullptr;      // TimerPreviewDynamicText
    bool m_captionPreviewReverse = false;
    bool m_captionPlayed = false; // the first tick has drawn and started the animation
    // What the player plays: the transition preview or a caption's animation.
    enum class Playing { Nothing, Transition, CaptionAnimation };
    Playing m_playing = Playing::Nothing;
    QPushButton* m_colourButtons[3] = {};
    QHash<QWidget*, QLabel*> m_labelOf; // the label in front of a settings control
    ColourChooser m_chooseColour;
    std::int64_t m_startColour = 16777215;
    std::int64_t m_endColour = 12810270;
    std::int64_t m_boxColour = 16777215;

    RotationPage* m_rotationPage = nullptr;
    PicturePage* m_picturePage = nullptr;
    BorderPage* m_borderPage = nullptr;
    ApplyAllButton* m_applyAll = nullptr;
    ThumbnailStrip* m_strip = nullptr;
    QFrame* m_waitPanel = nullptr;
    QProgressBar* m_gauge = nullptr;
    CopyRun* m_copyRun = nullptr;
    bool m_closeWhenCopied = false; // OK or a close came while the bakes ran
    QList<QPointer<QWidget>> m_disabledForCopy;
};

// The historic name of the window.
using TfrmEdit = EditWindow;

} // namespace editor

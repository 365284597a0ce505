#pragma once
// The hand-off from the main window to the slide editor and to the clip settings window.
//
// EditorSetup holds every value the editor is opened with (pages, captions, the item's
// transition, movement, delays, crop, flips and rotation, captions and pictures, the border to
// select, the preview geometry); buildEditorSetup() makes it from an item as a pure function.
// EditorHandoff runs editImages(): it loads the shared working picture when its key changes,
// selects the item, disables the board (and, in slide mode, the main window) and opens the
// editor through the SlideEditor interface; clips go to the ClipSettings interface instead.
// It is the one way to the editor: the board, the preview panel's buttons and the
// more-settings window all come here. The editors themselves implement those interfaces (the
// main window registers EditorAdapter, the real slide editor, for every mode); where none is
// set, stand-ins close at once as Cancel does, through the same close path.
//
// Main thread only.

#include "platform/draw/bitmap.h"
#include "slideshow/storyboard/my_rec.h"
#include "slideshow/storyboard/show_settings.h"
#include "slideshow/storyboard/template.h"

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace project {

// Editing modes handed to the editor.
inline constexpr int kSlideMode = 0;
inline constexpr int kHeaderTrailerMode = 1;
inline constexpr int kAlbumFrameMode = 2;
// Item numbers from this one on open the album frame (the first item is the sample picture);
// from kTimedCaptionId on, kTimedCaptionId + n opens the timed captions of item n.
inline constexpr int kAlbumFrameId = 999999;
inline constexpr int kTimedCaptionId = 9999999;
// Page requests: 2 the transition page alone; 3 and 4 (the preview panel's add-caption and
// add-border buttons) the usual pages, which the editor opens at captions or borders.
inline constexpr int kTransitionPageRequest = 2;
inline constexpr int kCaptionPageRequest = 3;
inline constexpr int kBorderPageRequest = 4;

enum class EditorPage { Effect, Cut, RotationFlip, AddText, AddImage, AddEdge, PicInPic };

// The three border lists of the border page: captions (file names without ".png") of
// "pictures/rim/", "pictures/rim1/" and "pictures/rim2/"; entry 0 of each is the no-border
// item. The second list is never filled.
struct BorderLists {
    static constexpr std::array<const char*, 3> kFolders{"pictures/rim/", "pictures/rim1/",
                                                         "pictures/rim2/"};
    std::array<QStringList, 3> captions;
};
BorderLists readBorderLists(const QString& programFolder);
struct BorderChoice {
    int list = -1; // 0, 1 or 2; -1 none
    int entry = -1;
};
// The first entry whose file (programFolder + folder + caption + ".png") equals path without
// regard to case; none for an empty path or one found nowhere.
BorderChoice findBorder(const BorderLists& lists, const QString& programFolder,
                        const QString& path);

// Where the working picture goes in the editor's preview area: the picture's size when it
// fits, else fitted by aspect and centred along the short side.
struct PreviewLayout {
    QSize image;
    QRect panel;
};
PreviewLayout editorPreviewLayout(QSize picture, QSize area);

// The movement list's entry of an item's pan-and-zoom (0 still, 1.. zoom, 19.. pan).
int movementEntry(int pushPullLen, int lenDirection);

struct EditorSetup {
    int mode = kSlideMode;
    int activeRequest = 0; // the page request (aActiveMode)
    int editImageId = 0;
    // Slide mode on the item's timed captions (placed on the picture at output size).
    bool timedCaptions = false;
    int width = 896;
    QString caption;   // empty: the editor's own
    double reRate = 0; // the template slot's aspect; 0 without a template
    QString resolutionLabel;
    PreviewLayout preview;
    bool previousEnabled = true;
    bool nextEnabled = true;
    bool applyToAllEnabled = true;
    bool applyToAllVisible = true;
    bool applyEnabled = false;
    bool addImageChecked = false;
    QStringList transitions; // "%.3d - name", 177 entries
    int transitionIndex = 0;
    int movementIndex = 0;
    double pictureSeconds = 0;
    double transitionSeconds = 0;
    QString originalImageFileName;
    bool enableCutImage = false;
    int cutRotateMode = 0;
    std::optional<QRectF> cutEdits; // filled from the item when it is cropped
    int cutMode = 0;
    bool cutModeEnabled = true;
    bool cutButtonEnabled = false;
    bool cancelCutEnabled = false;
    bool beEdited = false;
    QString addTexts;
    QString addImages;
    QString edgeFileName;
    QString videoFrameFile;
    bool addVideoFrame = false;
    BorderChoice border;
    bool flipHorizontal = false;
    bool flipVertical = false;
    int editorRotation = 0;
    int imageEffect = 0;
    bool turnRight = false;
    std::array<bool, 3> turnAngle{}; // 90, 180, 270 checked
    bool angleBoxesEnabled = false;
    QList<EditorPage> pages; // the tabs shown
    EditorPage activePage = EditorPage::RotationFlip;
    QString activePageCaption; // a caption the page takes; empty keeps its own
};

// What buildEditorSetup() reads besides the item.
struct SetupContext {
    int mode = kSlideMode;
    int activeRequest = 0;
    int editImageId = 0;
    QString frameSizeText;
    storyboard::TemplateState templ;
    QSize workingPicture; // DecorFrameWidth x DecorFrameHeight
    QSize previewArea{690, 420};
    int nodeCount = 0;
    BorderLists borders;
    QString programFolder;
    QString videoFrameFile; // the album frame's file (mode 2)
    // Texts: "Transition effects" (the transition page) and "Album frame".
    QString transitionCaption = QStringLiteral("Transition effects");
    QString albumFrameCaption = QStringLiteral("Album frame");
};
EditorSetup buildEditorSetup(const storyboard::MyRec& item, const SetupContext& context);

// The editor window as the hand-off sees it. open() shows it (modal: returns after it
// closed); the editor calls closed() when it goes, after writing its results into node on OK.
class SlideEditor {
public:
    virtual ~SlideEditor() = default;
    virtual void open(const EditorSetup& setup, storyboard::MyRec& node, bool modal) = 0;
    // The editor's preview of its last result (the header or trailer page shows it); null
    // when it has none.
    virtual QImage previewPicture() const { return {}; }
    void setClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }

protected:
    void closed() {
        if (m_closed)
            m_closed();
    }

private:
    std::function<void()> m_closed;
};

// The clip settings window's fields.
struct ClipSettingsRecord {
    bool audioEnabled = false;
    bool audioChecked = false;
    int volume = 0;
    int volume0 = 0;
    bool showEdge = false;
    bool showLogo = false;
    bool needConvert = false;
    bool variableFrameRate = false;
    int cutMode = 0; // 0 no crop, 1 the output aspect, 2 free
    int rotateMode = 0;
    bool addEffect = false;
    double rRate = 0; // output frame aspect; 0 without a frame height
    QSize display;    // W x H of the clip as shown
    QRect limits;     // most of edtX, edtY, edtW, edtH as x, y, width, height
    QRectF cut;       // edtX, edtY, edtW, edtH
    int tag = 0;      // 1 OK, 0 cancelled
};
ClipSettingsRecord clipSettingsFor(const storyboard::MyRec& clip, const QString& frameSizeText);
// The confirmed values into clip; false (and nothing written) when tag is not 1.
bool applyClipSettings(const ClipSettingsRecord& record, storyboard::MyRec& clip);

class ClipSettings {
public:
    virtual ~ClipSettings() = default;
    // Shows the window modally over record; its OK sets record.tag to 1.
    virtual void exec(ClipSettingsRecord& record) = 0;
};

// Until the editors are built: they close at once, as Cancel does.
class CancellingSlideEditor : public SlideEditor {
public:
    void open(const EditorSetup&, storyboard::MyRec&, bool) override { closed(); }
};
class CancellingClipSettings : public ClipSettings {
public:
    void exec(ClipSettingsRecord& record) override { record.tag = 0; }
};

// The working picture shared by the focus loader, the hand-off and the editor: the loaded
// picture, the key of what it holds (PreviewPicId) and its lock while it is reloaded.
struct WorkingPicture {
    draw::Bitmap picture;
    QString key;
    bool locked = false;
};

// The working picture of an item: slide mode its own picture reduced and cropped (not turned:
// the editor turns it); album-frame mode at output size (a clip's first frame). A picture that
// cannot be read gives black.
draw::Bitmap loadWorkingPicture(const storyboard::MyRec& item, int mode, QSize frame);

// What editImages() needs of the main window.
struct HandoffHost {
    std::function<storyboard::MyRec*(int index)> item; // null when there is none
    std::function<int()> count;
    std::function<QString()> frameSizeText;
    std::function<QString()> programFolder;
    std::function<QString()> templateName;
    std::function<QString()> videoFrameFile;
    // Loads the item's picture for the mode; loadWorkingPicture() when not set.
    std::function<draw::Bitmap(const storyboard::MyRec& item, int mode, QSize frame)> load;
    // The timed captions' picture at frame size, tried before load for them; nothing: load.
    std::function<std::optional<draw::Bitmap>(const storyboard::MyRec& item, QSize frame)>
        timedCaptionPicture;
    std::function<void(int index)> select;
    std::function<void(bool enabled)> setBoardEnabled;
    std::function<void(bool enabled)> setMainEnabled;
    std::function<void()> refreshStatus;
    std::function<void()> setDocumentModified;
    // After every close of the editor, once board and window are enabled again.
    std::function<void()> closed;
};

class EditorHandoff {
public:
    EditorHandoff(HandoffHost host, WorkingPicture& working);
    // The editors; the stand-ins until set. Not owned.
    void setSlideEditor(SlideEditor* editor);
    void setClipSettings(ClipSettings* settings) { m_clip = settings ? settings : &m_noClip; }

    // EditImages: opens the editor for the item at id (the album frame from kAlbumFrameId,
    // the timed captions of item id - kTimedCaptionId from kTimedCaptionId) on the page
    // request. Nothing while an editor opened here is still open.
    void editImages(int id, int activeRequest);
    // Loads item index into the working picture for slide mode (its timed captions when
    // timedCaptions), reading the file only when the key changes; the editor's previous and
    // next come here. False when there is no such item.
    bool loadItemPicture(int index, bool timedCaptions);
    // An editor opened by editImages() or editPart() is open.
    bool editing() const { return m_editing; }
    // The header (header true) or trailer picture's editing: a temporary item that is never in
    // the lists, the picture stretched over frame as the working picture (key "HT"), the
    // editor opened modally; the part's file, captions, pictures and border copied back.
    // Returns the editor's preview (null when it has none).
    QImage editPart(storyboard::ShowPart& part, bool header, QSize frame);
    // EditVideo: the clip settings of clip, written back on OK.
    void editVideo(storyboard::MyRec& clip);

    // The item being edited (theFocusedNode); -1 when none.
    int focusedIndex() const { return m_focused; }
    const EditorSetup& lastSetup() const { return m_setup; }

private:
    void editorClosed();

    HandoffHost m_host;
    WorkingPicture& m_working;
    CancellingSlideEditor m_noEditor;
    CancellingClipSettings m_noClip;
    SlideEditor* m_editor = nullptr;
    ClipSettings* m_clip = &m_noClip;
    EditorSetup m_setup;
    int m_focused = -1;
    int m_mode = kSlideMode;
    bool m_editing = false;
};

} // namespace project

#pragma once
// The slide editor's modes: who opened it, for what, and what that decides (the pages shown,
// the title, which record fields a write-back touches, whether the opener waits). One table,
// read by the window and by the write-back; no widgets.

#include <QString>

#include <cstdint>

namespace editor {

// What the editor was opened on.
enum class EditorKind : std::uint8_t {
    Slide,        // a storyboard picture item (mode 0)
    Header,       // the more-settings window's header record (mode 0, header/trailer flag)
    Trailer,      // the trailer record (mode 0, header/trailer flag)
    Watermark,    // the watermark record (mode 0, watermark flag)
    Other,        // kind 3 of the more-settings window: like the watermark, with the border page
    TimedCaption, // a storyboard picture item's timed captions (mode 1)
    AlbumFrame,   // the album frame of the whole video (mode 2)
};

// The editor's pages, as bits.
enum Page : unsigned {
    kPageTransition = 1u << 0,
    kPageRotation = 1u << 1,
    kPageCaptions = 1u << 2,
    kPagePictures = 1u << 3,
    kPageBorder = 1u << 4,
    kPageCrop = 1u << 5,
};

struct ModeRules {
    int setMode = 0; // 0 slide, 1 timed captions, 2 album frame
    bool headerTrailer = false;
    bool watermark = false;
    unsigned pages = 0; // Page bits shown
    unsigned activePage = 0;
    // Title: an interface text {section, key, English} when titleSection is set, else fixed.
    const char* titleSection = nullptr;
    const char* titleKey = nullptr;
    const char* title = nullptr;            // English default or fixed UTF-8 text
    const char* captionPageTitle = nullptr; // fixed title of the caption page, or null
    const char* picturePageTitle = nullptr; // fixed title of the picture page, or null
    bool modal = false;                     // the opener waits for the window
    bool disablesMainWindow = false;
    bool navigation = false;      // previous, next, apply and apply-to-all exist
    bool showsResolution = false; // the output-resolution label under the preview
    bool captionEffects = false;  // captions carry enter and exit numbers
    bool rebakes = false;         // OK and apply rebuild the slide's baked picture
};

// The rules of kind; transitionOnly is the storyboard's transition button (page request 2),
// meaningful for a slide only.
ModeRules modeRules(EditorKind kind, bool transitionOnly = false);

// The kind the storyboard's index means: index + 9999999 opens the timed captions of item
// index, 999999..9999998 the album frame on item 0, else the slide itself. itemIndex gets the
// storyboard index the editor works on.
EditorKind kindOfEditIndex(int index, int& itemIndex);
inline constexpr int kTimedCaptionOffset = 9999999;
inline constexpr int kAlbumFrameIndex = 999999;

} // namespace editor

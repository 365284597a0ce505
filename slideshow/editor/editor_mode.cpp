/*
 * Turns the way the editor was opened into a kind and a set of rules. kindOfEditIndex() splits the
 * storyboard's index into kind and item, and modeRules() expands a kind into flags, pages and
 * titles. Neither keeps any state; the window's texts and EditorState's load and write-back branch
 * on the resulting ModeRules.
 */
#include "slideshow/editor/editor_mode.h"

namespace editor {

// Each case sets only what differs from the defaults in ModeRules, so a flag not named stays false
// and a title not named stays null. A case that leaves titleSection null gets its title shown as
// fixed text.
ModeRules modeRules(EditorKind kind, bool transitionOnly) {
    ModeRules r;
    switch (kind) {
    case EditorKind::Slide:
        r.disablesMainWindow = true;
        r.navigation = true;
        r.rebakes = true;
        if (transitionOnly) {
            r.pages = kPageTransition;
            r.activePage = kPageTransition;
            r.titleSection = "List";
            r.titleKey = "Columns03";
            r.title = "Transition effects";
        } else {
            r.pages = kPageRotation | kPageCaptions | kPagePictures | kPageBorder;
            r.activePage = kPageCaptions;
            r.titleSection = "Editfrm";
            r.titleKey = "Caption";
            r.title = "Image Editing";
        }
        break;
    case EditorKind::Header:
    case EditorKind::Trailer:
        r.headerTrailer = true;
        r.modal = true;
        r.captionEffects = true;
        r.pages = kPageCaptions | kPagePictures | kPageBorder;
        r.activePage = kPageCaptions;
        r.title = kind == EditorKind::Header ? "オープニング画像を編集" : "エンディング画像を編集";
        break;
    case EditorKind::Watermark:
    case EditorKind::Other:
        r.watermark = kind == EditorKind::Watermark;
        r.modal = true;
        r.pages = kPageCaptions | kPagePictures;
        // Kind 3 also leaves the watermark flag off, so EditorState::load() takes the border from
        // the record, and this page bit lets applyTo() write it back.
        if (kind == EditorKind::Other)
            r.pages |= kPageBorder;
        r.activePage = kPageCaptions;
        r.title = "透かし";
        r.captionPageTitle = "透かし文字";
        r.picturePageTitle = "透かし画像";
        break;
    case EditorKind::TimedCaption:
        r.setMode = 1;
        r.disablesMainWindow = true;
        r.navigation = true;
        r.showsResolution = true;
        r.captionEffects = true;
        r.pages = kPageCaptions;
        r.activePage = kPageCaptions;
        r.titleSection = "Editfrm";
        r.titleKey = "Caption";
        r.title = "Image Editing";
        break;
    case EditorKind::AlbumFrame:
        r.setMode = 2;
        r.modal = true;
        r.showsResolution = true;
        r.pages = kPageBorder;
        r.activePage = kPageBorder;
        r.title = "フレームを設定";
        break;
    }
    return r;
}

// For example, 10000002 gives the timed captions of item 3, 1000000 the album frame with item 0,
// and 5 the slide 5. A negative index passes through unchanged as a slide.
EditorKind kindOfEditIndex(int index, int& itemIndex) {
    // The timed-caption range is tested first: it lies above the album-frame range.
    if (index >= kTimedCaptionOffset) {
        itemIndex = index - kTimedCaptionOffset;
        return EditorKind::TimedCaption;
    }
    if (index >= kAlbumFrameIndex) {
        itemIndex = 0;
        return EditorKind::AlbumFrame;
    }
    itemIndex = index;
    return EditorKind::Slide;
}

} // namespace editor

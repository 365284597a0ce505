/*
 * Carries one record through an edit: load() copies it into plain values, and applyTo() writes
 * back the fields that the mode owns. In between, the helpers convert stored numbers into what the
 * controls use, such as list rows and seconds, and back. load() must come first, because applyTo()
 * compares the durations with the loaded ones.
 */
#include "slideshow/editor/editor_state.h"

#include "slideshow/decoration/decoration_string.h"
#include "slideshow/render/transitions/transition_table.h"

#include <cmath>

namespace editor {

// Rows 1 to 9 and 10 to 18 count directions from 0, rows 19 to 26 from 1. Row 12 gives {1, 2} and
// row 19 gives {3, 1}; displayItemOf() must use the same offsets to lead back to the same row. Row
// 0 and anything outside give {0, 0}.
PanZoom panZoomOfDisplayItem(int item) {
    if (item >= 1 && item <= 9)
        return {2, static_cast<std::uint8_t>(item - 1)};
    if (item >= 10 && item <= 18)
        return {1, static_cast<std::uint8_t>(item - 10)};
    if (item >= 19 && item <= 26)
        return {3, static_cast<std::uint8_t>(item - 18)};
    return {0, 0};
}

int displayItemOf(PanZoom p) {
    int item = 0;
    switch (p.pushPullLen) {
    case 1:
        item = p.lenDirection + 10;
        break;
    case 2:
        item = p.lenDirection + 1;
        break;
    case 3:
        item = p.lenDirection + 18;
        break;
    default:
        return 0;
    }
    // A direction that points past the list falls back to row 0, so the combo box gets a row that
    // exists.
    return item < kDisplayItems ? item : 0;
}

// Row 4 gives "005 - " and the name of transition 5.
QString transitionItemText(int item) {
    const int number = item + 1;
    return QStringLiteral("%1 - %2")
        .arg(number, 3, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(transitions::TransitionTable::byNumber(number).name));
}

double secondsOfUs(std::int64_t us) {
    return static_cast<double>(us) / 1000000.0;
}

// Rounds instead of truncating: a decimal such as 2.3 has no exact double, and cutting off the
// fraction could lose a microsecond.
std::int64_t usOfSeconds(double seconds) {
    return std::llround(seconds * 1000000.0);
}

bool needsSizeHint(std::span<const QSize> itemSizes, const QString& addTexts,
                   const QString& addImages) {
    if (!decoration::hasEnabledEntry(addTexts) && !decoration::hasEnabledEntry(addImages))
        return false;
    // Comparing with the first size is enough to find any difference. An empty span skips the
    // loop, so front() is not called on it, and a single item gives false.
    for (const QSize& size : itemSizes)
        if (size != itemSizes.front())
            return true;
    return false;
}

void EditorState::load(const storyboard::MyRec& rec, const ModeRules& rules,
                       const ShowFacts& facts) {
    id = rec.Id;
    isVideo = rec.isVideo;
    enableCutImage = rec.CutImageMode >= 0;
    cutImageMode = rec.CutImageMode;
    cutRotateMode = rec.CutRotateMode;
    cut = QRectF(rec.CutX, rec.CutY, rec.CutWidth, rec.CutHeight);
    originalImageFileName = rec.OriginalImageFileName;

    // Stored numbers start at 1, rows at 0. A number outside the list, such as 0, selects row 0,
    // and a slide's write-back then stores 1.
    transitionItem =
        rec.TransitionID >= 1 && rec.TransitionID <= kTransitionItems ? rec.TransitionID - 1 : 0;
    displayItem = displayItemOf({rec.PushPullLen, rec.LenDirection});
    // The exact microseconds are kept beside the seconds so that applyTo() can tell whether a
    // duration was changed.
    loadedPictureDelayUs = rec.PictureDelay;
    loadedTransitionDelayUs = rec.TransitionDelay;
    pictureDelaySeconds = secondsOfUs(rec.PictureDelay);
    transitionDelaySeconds = secondsOfUs(rec.TransitionDelay);

    // Holds the record's own captions in every mode, while addTexts switches to the timed ones in
    // mode 1.
    bAddTexts = rec.AddTexts;
    addTexts = rules.setMode == 1 ? rec.VideoAddTexts : rec.AddTexts;
    textTransitionMode = rec.TextTransitionMode;
    hasAddImage = rec.hasAddImage;
    addImages = rec.AddImages;
    // The border comes from the show for the album frame and the watermark, from the record in the
    // other mode 0 kinds, and is empty for timed captions. An active template suppresses it for
    // the watermark.
    if (rules.setMode == 2)
        edgeFileName = facts.albumFramePicture;
    else if (rules.watermark)
        edgeFileName = facts.templateActive ? QString() : facts.albumFramePicture;
    else
        edgeFileName = rules.setMode == 0 ? rec.AddEdgeImage : QString();

    flipHorizontal = rec.FlipHorizontal;
    flipVertical = rec.FlipVertical;
    rotate = rec.Rotate;
    imageEffect = rec.ImageEfect;
}

// Returns false only for a video, which is left untouched; true does not mean that a field was
// written. Each early return ends one mode's share, so a field moved above it reaches more modes.
bool EditorState::applyTo(storyboard::MyRec& rec, const ModeRules& rules) const {
    if (rec.isVideo)
        return false;
    if (rules.setMode == 1) {
        rec.VideoAddTexts = addTexts;
        rec.TextTransitionMode = textTransitionMode;
        return true;
    }
    if (rules.setMode == 2)
        return true; // the album frame belongs to the show, not to the record
    rec.AddTexts = addTexts;
    rec.AddImages = addImages;
    rec.hasAddImage = hasAddImage;
    // The plain watermark has no border page, so the show's frame that load() put in edgeFileName
    // does not end up in its record.
    if (!rules.headerTrailer && !rules.rebakes) {
        // The watermark, and kind 3 which adds the border page.
        if (rules.pages & kPageBorder)
            rec.AddEdgeImage = edgeFileName;
        return true;
    }
    // Transition, display mode, durations and effect keep their values in a header or trailer
    // record.
    if (rules.headerTrailer) {
        rec.AddEdgeImage = edgeFileName;
        rec.FlipHorizontal = flipHorizontal;
        rec.FlipVertical = flipVertical;
        rec.Rotate = rotate;
        return true;
    }
    const int id = transitionItem + 1;
    rec.TransitionID = id;
    const PanZoom p = panZoomOfDisplayItem(displayItem);
    rec.PushPullLen = p.pushPullLen;
    rec.LenDirection = p.lenDirection;
    // A duration the user did not move keeps its stored microseconds exactly.
    if (usOfSeconds(pictureDelaySeconds) != usOfSeconds(secondsOfUs(loadedPictureDelayUs)))
        rec.PictureDelay = usOfSeconds(pictureDelaySeconds);
    // Both sides take the same route through seconds, so rounding cannot pose as a change: 3270000
    // loaded and left alone compares equal, while 3.3 s gives 3300000 and is written.
    if (usOfSeconds(transitionDelaySeconds) != usOfSeconds(secondsOfUs(loadedTransitionDelayUs)))
        rec.TransitionDelay = usOfSeconds(transitionDelaySeconds);
    rec.AddEdgeImage = edgeFileName;
    rec.FlipHorizontal = flipHorizontal;
    rec.FlipVertical = flipVertical;
    rec.Rotate = rotate;
    rec.ImageEfect = static_cast<std::uint8_t>(imageEffect);
    return true;
}

} // namespace editor

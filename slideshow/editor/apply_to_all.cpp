/*
 * Holds the menu's item table and the rules that work on tick masks built from its bits. A page
 * bit goes through applyItemsShown() to choose the visible items; the ticked bits then decide in
 * copyTicked() which fields move from one record to another. The functions keep no state and
 * change nothing but the target record.
 */
#include "slideshow/editor/apply_to_all.h"

#include "slideshow/decoration/decoration_string.h"

#include <algorithm>

namespace editor {

namespace {

constexpr unsigned kTimingItems =
    kApplyTransition | kApplyDisplayMode | kApplyPictureDelay | kApplyTransitionDelay;
// Twelve low bits, 0xFFF: one for each ApplyItem. A new item needs this count, the table's size
// and the button's action array to grow together.
constexpr unsigned kEveryItem = (1u << 12) - 1;

} // namespace

// The all item must stay in row 0, because the button puts its separator after that row. Its page
// mask is 0, since applyItemsShown() adds it without looking at pages.
const std::array<ApplyItemText, 12> kApplyItems{{
    {kApplyAll, "popupAll", "ApplyToAll0", "Apply all parameters to all files", 0},
    {kApplyTransition, "popupTran", "ApplyToAll1", "Apply transition effect to all files",
     kPageTransition},
    {kApplyDisplayMode, "popupShowMode", "ApplyToAll8", "Apply display mode to all files",
     kPageTransition},
    {kApplyPictureDelay, "popMenuPictureDelay", "ApplyToAll9",
     "Apply image display time to all files", kPageTransition},
    {kApplyTransitionDelay, "popMenuTransitionDelay", "ApplyToAll10",
     "Apply transition time to all files", kPageTransition},
    {kApplyCaptions, "popupAddText", "ApplyToAll2", "Add text to all files", kPageCaptions},
    {kApplyPictures, "popupAddImage", "ApplyToAll3", "Add picture(s) to all files", kPagePictures},
    {kApplyBorder, "popAddEdge", "ApplyToAll7", "Add a frame to all files", kPageBorder},
    {kApplyFlipHorizontal, "popupHori", "ApplyToAll4", "Apply horizontal flip to all files",
     kPageRotation},
    {kApplyFlipVertical, "popupVert", "ApplyToAll5", "Apply vertical flip to all files",
     kPageRotation},
    {kApplyRotation, "popupRatate", "ApplyToAll6", "Apply rotation to all files", kPageRotation},
    {kApplyFilter, "popupEffects", nullptr, "すべての画像にフィルター適用", kPageRotation},
}};

unsigned applyItemsShown(unsigned activePage) {
    unsigned shown = kApplyAll;
    for (const ApplyItemText& t : kApplyItems)
        if (t.pages & activePage)
            shown |= t.item;
    // A page that matches no row leaves only the all bit, which means the full menu. With
    // kPageBorder active, the result is kApplyAll | kApplyBorder, 0x81.
    return shown == kApplyAll ? kEveryItem : shown;
}

bool timingOnly(unsigned ticks) {
    // No ticks at all is not timing only. Both delays, 0x18, give true; adding captions, 0x38,
    // gives false, and so does the all bit, which is not a timing item itself.
    return (ticks & kTimingItems) != 0 && (ticks & ~kTimingItems) == 0;
}

bool receivesCopy(const storyboard::MyRec& item, const QString& sourceId) {
    return !item.isVideo && item.Id != sourceId;
}

bool sizeWarningNeeded(unsigned ticks, const QString& addTexts, const QString& addImages,
                       const std::vector<QSize>& sizes) {
    if (!(ticks & (kApplyAll | kApplyCaptions | kApplyPictures)))
        return false;
    if (!decoration::hasEnabledEntry(addTexts) && !decoration::hasEnabledEntry(addImages))
        return false;
    // With an empty list the lambda never runs, so front() is not called and the answer is false.
    // One size alone also gives false.
    return std::any_of(sizes.begin(), sizes.end(),
                       [&](const QSize& s) { return s != sizes.front(); });
}

bool copyTicked(const storyboard::MyRec& source, storyboard::MyRec& target, unsigned ticks,
                int setMode) {
    // This mode returns before the all bit is widened, so no other field of target can change
    // here.
    if (setMode == 1) {
        if (ticks & (kApplyAll | kApplyCaptions)) {
            target.VideoAddTexts = source.VideoAddTexts;
            target.TextTransitionMode = source.TextTransitionMode;
        }
        return false;
    }
    // Widening the mask sets bits outside the timing items, so the return value below is true for
    // the all item.
    if (ticks & kApplyAll)
        ticks = kEveryItem;
    if (ticks & kApplyTransition)
        target.TransitionID = source.TransitionID;
    if (ticks & kApplyDisplayMode) {
        target.PushPullLen = source.PushPullLen;
        target.LenDirection = source.LenDirection;
    }
    if (ticks & kApplyPictureDelay)
        target.PictureDelay = source.PictureDelay;
    if (ticks & kApplyTransitionDelay)
        target.TransitionDelay = source.TransitionDelay;
    if (ticks & kApplyCaptions)
        target.AddTexts = source.AddTexts;
    if (ticks & kApplyPictures) {
        // The flag travels with the string so that target's pair stays as consistent as source's.
        target.AddImages = source.AddImages;
        target.hasAddImage = source.hasAddImage;
    }
    if (ticks & kApplyBorder)
        target.AddEdgeImage = source.AddEdgeImage;
    if (ticks & kApplyFlipHorizontal)
        target.FlipHorizontal = source.FlipHorizontal;
    if (ticks & kApplyFlipVertical)
        target.FlipVertical = source.FlipVertical;
    if (ticks & kApplyRotation)
        target.Rotate = source.Rotate;
    if (ticks & kApplyFilter)
        target.ImageEfect = source.ImageEfect;
    return !timingOnly(ticks);
}

} // namespace editor

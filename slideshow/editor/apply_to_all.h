#pragma once
// Copying the edited item's settings to every other picture item: the menu's items, which of
// them each page shows, and the copy of one record's ticked fields into another. No widgets
// and no threads; the window runs the copy over the storyboard's records.

#include "slideshow/editor/editor_mode.h"
#include "slideshow/storyboard/my_rec.h"

#include <QSize>

#include <array>
#include <vector>

namespace editor {

// The menu's items as bits, in menu order.
enum ApplyItem : unsigned {
    kApplyAll = 1u << 0,
    kApplyTransition = 1u << 1,
    kApplyDisplayMode = 1u << 2,
    kApplyPictureDelay = 1u << 3,
    kApplyTransitionDelay = 1u << 4,
    kApplyCaptions = 1u << 5,
    kApplyPictures = 1u << 6,
    kApplyBorder = 1u << 7,
    kApplyFlipHorizontal = 1u << 8,
    kApplyFlipVertical = 1u << 9,
    kApplyRotation = 1u << 10,
    kApplyFilter = 1u << 11,
};

struct ApplyItemText {
    ApplyItem item;
    const char* name;    // the menu item's object name
    const char* key;     // [Editfrm] key; null: english is a fixed text
    const char* english; // UTF-8
    unsigned pages;      // the pages (Page bits) whose menu shows the item
};
extern const std::array<ApplyItemText, 12> kApplyItems;

// The items the menu shows with page active: the all item and the page's own items; on a page
// that owns none (the crop page, say), every item.
unsigned applyItemsShown(unsigned activePage);

// Any item ticked.
inline bool copyRequested(unsigned ticks) {
    return ticks != 0;
}
// Only timing items ticked: nothing has to be baked again.
bool timingOnly(unsigned ticks);

// Whether item takes the copy of the record with sourceId: every picture item but that one.
bool receivesCopy(const storyboard::MyRec& item, const QString& sourceId);

// Whether a copy warns that captions and pictures may land elsewhere on other pictures: the
// all, caption or picture item is ticked, the edited strings hold an enabled caption or
// picture, and the items' sizes (every storyboard item, in order) are not all the first's.
bool sizeWarningNeeded(unsigned ticks, const QString& addTexts, const QString& addImages,
                       const std::vector<QSize>& sizes);

// Copies the ticked fields of source into target (the all item ticks every item). In the
// timed-caption mode (setMode 1) only the captions copy, as VideoAddTexts and
// TextTransitionMode, and the all item means just that. Returns whether target's baked
// picture has to be made again (never in mode 1 or for timing only).
bool copyTicked(const storyboard::MyRec& source, storyboard::MyRec& target, unsigned ticks,
                int setMode);

} // namespace editor

#pragma once
// The geometry of the editor's thumbnail strip: one column of 96 x 96 thumbnails, 102 pixels
// apart, in a box of 111 pixels (plus a scroll bar from five items on). Pure functions; all
// values in pixels of the strip's content (scroll position 0 = the first item at the top).

#include <QPoint>
#include <QRect>

namespace editor {

inline constexpr int kStripThumb = 96;
inline constexpr int kStripPitch = 102;
inline constexpr int kStripInset = 6;
inline constexpr int kStripWheelStep = 20;

// The strip's width for count items: 111 under five, else 110 plus the scroll bar.
int stripWidth(int count, int scrollBarWidth);
// Item i's thumbnail in content coordinates.
QRect stripThumbRect(int index);
// The item whose thumbnail holds a content point; -1 for none.
int stripItemAt(QPoint content, int count);
// How far the content scrolls: 102 x count - 96, never below 0.
int stripScrollRange(int count);
// The scroll position after notches of the wheel (positive = down), 20 pixels each, kept
// within 0 .. range - box height.
int stripWheel(int position, int notches, int range, int boxHeight);
// The thumbnail's hint: "順  番：" and the item's number from 1.
QString stripHint(int index);

} // namespace editor

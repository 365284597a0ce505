/*
 * Places thumbnails by index and maps points back through the same inset and pitch, so painting
 * and hit tests agree.
 */
#include "slideshow/editor/strip_rules.h"

#include <QString>

#include <algorithm>

namespace editor {

int stripWidth(int count, int scrollBarWidth) {
    return count < 5 ? 111 : 110 + scrollBarWidth;
}

QRect stripThumbRect(int index) {
    return {kStripInset, kStripInset + kStripPitch * index, kStripThumb, kStripThumb};
}

int stripItemAt(QPoint content, int count) {
    if (content.y() < kStripInset || content.x() < kStripInset)
        return -1;
    const int index = (content.y() - kStripInset) / kStripPitch;
    // The division also yields an index in the gap between thumbnails: y 103 gives 0, but the
    // first thumbnail ends at 101.
    return index < count && stripThumbRect(index).contains(content) ? index : -1;
}

int stripScrollRange(int count) {
    return std::max(0, kStripPitch * count - kStripThumb);
}

int stripWheel(int position, int notches, int range, int boxHeight) {
    // Keeps the clamp's upper bound from falling below 0.
    const int last = std::max(0, range - boxHeight);
    return std::clamp(position + notches * kStripWheelStep, 0, last);
}

QString stripHint(int index) {
    return QString::fromUtf8("順  番：") + QString::number(index + 1);
}

} // namespace editor

/*
 * Settles progress at either end itself, and otherwise passes the frame size and its scaled
 * extents to the table's effect.
 */
#include "slideshow/render/transitions/drawing.h"

#include "slideshow/render/transitions/transition_table.h"

namespace transitions {

Extent scaledExtent(int w, int h, int progress) {
    // Keeps a zero side from becoming a divisor below.
    if (w <= 0 || h <= 0)
        return {};
    Extent e;
    if (w >= h) {
        e.x = mulDiv(w, progress, 100);
        // Derived from the whole-number x, not from progress: 1920 x 1080 at 25 gives 480, then
        // 270.
        e.y = mulDiv(e.x, h, w);
    } else {
        e.y = mulDiv(h, progress, 100);
        e.x = mulDiv(e.y, w, h);
    }
    return e;
}

void runTransition(int number, draw::Bitmap& display, const draw::Bitmap& image, int progress,
                   EffectContext& ctx) {
    if (progress <= 0)
        return;
    if (progress >= 100) {
        display.assign(image);
        return;
    }
    const int w = display.width();
    const int h = display.height();
    const Extent e = scaledExtent(w, h, progress);
    // An empty frame still reaches the effect, with x and y both 0.
    TransitionTable::byNumber(number).proc(display, image, w, h, e.x, e.y, progress, ctx);
}

} // namespace transitions

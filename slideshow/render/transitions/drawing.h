#pragma once
// Shared pieces of the transition framework: the progress-scaled extents every effect gets,
// one call that runs a table entry with them, and the names the effect families draw with.
// The pixel routines themselves live in platform/draw/blit.h (namespace draw); this header
// re-exports them so effect files read like their descriptions.

#include "platform/draw/blit.h"
#include "slideshow/render/transitions/effect.h"

namespace transitions {

// The progress-scaled width and height handed to an effect as x and y. They are computed on
// the longer side and carried to the other by the aspect ratio: when w >= h,
// x = mulDiv(w, progress, 100) and y = mulDiv(x, h, w); otherwise y = mulDiv(h, progress, 100)
// and x = mulDiv(y, w, h). Both are 0 for an empty frame.
struct Extent {
    int x = 0;
    int y = 0;
};
Extent scaledExtent(int w, int h, int progress);

// Runs the effect of transition `number` (the table's rule for numbers outside 1..177 applies)
// on display, which holds the outgoing picture, towards image (same size). Progress outside
// 1..99 calls nothing: at <= 0 the display stays, at >= 100 it becomes a copy of image.
// display and image must have the same size.
void runTransition(int number, draw::Bitmap& display, const draw::Bitmap& image, int progress,
                   EffectContext& ctx);

using draw::blendAll;
using draw::blendRect;
using draw::compositeOver;
using draw::copyRect;
using draw::darkenColumns;
using draw::darkenRows;
using draw::fillRect;
using draw::mulDiv;
using draw::rotateBitmapAbout;
using draw::rotatePoints;
using draw::roundHalfEven;
using draw::stretchNearest;
using draw::stretchSmooth;

// The smooth stretch of the effects that scale the whole incoming picture: (0, 0, w, h) of
// image into (dx, dy, dw, dh) of display.
inline void stretchDrawHalftone(draw::Bitmap& display, const draw::Bitmap& image, int dx, int dy,
                                int dw, int dh) {
    draw::stretchSmooth(display, dx, dy, dw, dh, image, 0, 0, image.width(), image.height());
}

// A transparent overlay of the display's size (every pixel zero): effects draw into it and
// composite it onto the display with compositeOver().
inline draw::Bitmap makeLayer(const draw::Bitmap& display) {
    return draw::Bitmap(display.width(), display.height());
}

} // namespace transitions

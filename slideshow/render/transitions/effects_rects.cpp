// Transition effects built from one to four rectangles of a picture: wipes (Reveal), smooth
// scalings (Expand), slides, pushes, zoom-outs (Appear and Contract), the rolled edge
// (Unroll), the smeared edge (Build up) and the quarter effects. Rectangles are
// (left, top, width, height); none of these effects reads progress.

#include "slideshow/render/transitions/drawing.h"
#include "slideshow/render/transitions/effects.h"

#include <algorithm>

namespace transitions {

namespace {

// Rectangle (x, y, w, h) of the incoming picture onto the same place of the display.
void copy(draw::Bitmap& display, const draw::Bitmap& image, int x, int y, int w, int h) {
    copyRect(display, x, y, w, h, image, x, y);
}

// The whole incoming picture smoothly scaled into (x, y, w, h).
void halftone(draw::Bitmap& display, const draw::Bitmap& image, int x, int y, int w, int h) {
    stretchDrawHalftone(display, image, x, y, w, h);
}

// A plain stretch composited as a transparent layer would be: what the zooms do.
void layerStretch(draw::Bitmap& display, const draw::Bitmap& image, int dx, int dy, int dw, int dh,
                  int sx, int sy, int sw, int sh) {
    stretchNearest(display, dx, dy, dw, dh, image, sx, sy, sw, sh, draw::Compose::Over);
}

// The outgoing picture slides away over the incoming one: the part (sx, sy, w, h) of the
// display moves to (dx, dy) over a display that becomes the incoming picture.
void slideOut(draw::Bitmap& display, const draw::Bitmap& image, int dx, int dy, int w, int h,
              int sx, int sy) {
    if (w <= 0 || h <= 0) {
        display.assign(image);
        return;
    }
    draw::Bitmap moving(w, h);
    copyRect(moving, 0, 0, w, h, display, sx, sy);
    display.assign(image);
    compositeOver(display, moving, dx, dy);
}

// Width of the roll of the unroll effects: a tenth of the side, no wider than the part already
// unrolled, and narrowed to half of what is left near the end so it never passes the edge.
int rollWidth(int side, int extent, int remaining) {
    int r = side / 10;
    if (extent < r)
        r = extent;
    else if (remaining < 2 * r)
        r = remaining / 2;
    return r;
}

} // namespace

void effect001(EFFECT_ARGS) {
    EFFECT_UNUSED;
    halftone(display, image, w - x, 0, x, h);
}
void effect002(EFFECT_ARGS) {
    EFFECT_UNUSED;
    halftone(display, image, 0, 0, x, h);
}
void effect003(EFFECT_ARGS) {
    EFFECT_UNUSED;
    halftone(display, image, w - x, 0, w, h);
}
void effect004(EFFECT_ARGS) {
    EFFECT_UNUSED;
    halftone(display, image, x - w, 0, w, h);
}
void effect005(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copy(display, image, 0, 0, x, h);
}
void effect006(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copy(display, image, w - x, 0, x, h);
}
void effect007(EFFECT_ARGS) {
    EFFECT_UNUSED;
    layerStretch(display, image, 0, 0, 2 * w - x, h, 0, 0, x, h);
}
void effect008(EFFECT_ARGS) {
    EFFECT_UNUSED;
    layerStretch(display, image, x - w, 0, 2 * w - x, h, w - x, 0, x, h);
}
void effect009(EFFECT_ARGS) {
    EFFECT_UNUSED;
    stretchNearest(display, x - w, 0, 3 * w - 2 * x, h, image, (w - x) / 2, 0, x, h);
}
void effect010(EFFECT_ARGS) {
    EFFECT_UNUSED;
    halftone(display, image, (w - x) / 2, 0, x, h);
}
void effect011(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copy(display, image, (w - x) / 2, 0, x, h);
}
void effect012(EFFECT_ARGS) {
    EFFECT_UNUSED;
    const int hx = x / 2;
    copy(display, image, 0, 0, hx, h);
    copy(display, image, w - hx, 0, hx, h);
}
void effect013(EFFECT_ARGS) {
    EFFECT_UNUSED;
    const int hx = x / 2, hw = w / 2;
    stretchNearest(display, 0, 0, hx, h, image, 0, 0, hw, h);
    stretchNearest(display, w - hx, 0, hx, h, image, hw, 0, hw, h);
}
void effect014(EFFECT_ARGS) {
    EFFECT_UNUSED;
    const int r = rollWidth(w, x, w - x);
    // The back of the roll: the strip just right of it, mirrored onto columns x..x+r-1.
    stretchNearest(display, x + r - 1, 0, -r, h, image, x + r, 0, r, h);
    copy(display, image, 0, 0, x, h);
    darkenColumns(display, 64, x, r);
}
void effect015(EFFECT_ARGS) {
    EFFECT_UNUSED;
    const int left = w - x;
    const int r = rollWidth(w, x, left);
    stretchNearest(display, left - 1, 0, -r, h, image, left - 2 * r - 1, 0, r, h);
    copy(display, image, left, 0, x, h);
    darkenColumns(display, 64, left - r, r);
}
void effect016(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copy(display, image, 0, 0, x, h);
    stretchNearest(display, x, 0, w - x, h, image, x, 0, std::min(w - x, w / 10), h);
}
void effect017(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copy(display, image, w - x, 0, x, h);
    const int s = std::max(0, w - x - w / 10);
    stretchNearest(display, 0, 0, w - x, h, image, s, 0, w - x - s, h);
}
void effect018(EFFECT_ARGS) {
    EFFECT_UNUSED;
    halftone(display, image, 0, h - y, w, y);
}
void effect019(EFFECT_ARGS) {
    EFFECT_UNUSED;
    halftone(display, image, 0, 0, w, y);
}
void effect020(EFFECT_ARGS) {
    EFFECT_UNUSED;
    halftone(display, image, 0, h - y, w, h);
}
void effect021(EFFECT_ARGS) {
    EFFECT_UNUSED;
    // The bottom of the picture at its own scale comes down from the top.
    stretchSmooth(display, 0, 0, w, y, image, 0, h - y, w, y);
}
void effect022(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copy(display, image, 0, 0, w, y);
}
void effect023(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copy(display, image, 0, h - y, w, y);
}
void effect024(EFFECT_ARGS) {
    EFFECT_UNUSED;
    layerStretch(display, image, 0, 0, w, 2 * h - y, 0, 0, w, y);
}
void effect025(EFFECT_ARGS) {
    EFFECT_UNUSED;
    layerStretch(display, image, 0, y - h, w, 2 * h - y, 0, h - y, w, y);
}
void effect026(EFFECT_ARGS) {
    EFFECT_UNUSED;
    stretchNearest(display, 0, y - h, w, 3 * h - 2 * y, image, 0, (h - y) / 2, w, y);
}
void effect027(EFFECT_ARGS) {
    EFFECT_UNUSED;
    halftone(display, image, 0, (h - y) / 2, w, y);
}
void effect028(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copy(display, image, 0, (h - y) / 2, w, y);
}
void effect029(EFFECT_ARGS) {
    EFFECT_UNUSED;
    const int hy = y / 2;
    copy(display, image, 0, 0, w, hy);
    copy(display, image, 0, h - hy, w, hy);
}
void effect030(EFFECT_ARGS) {
    EFFECT_UNUSED;
    const int hy = y / 2, hh = h / 2;
    stretchNearest(display, 0, 0, w, hy, image, 0, 0, w, hh);
    stretchNearest(display, 0, h - hy, w, hy, image, 0, hh, w, hh);
}
void effect031(EFFECT_ARGS) {
    EFFECT_UNUSED;
    const int r = rollWidth(h, y, h - y);
    stretchNearest(display, 0, y + r - 1, w, -r, image, 0, y + r, w, r);
    copy(display, image, 0, 0, w, y);
    darkenRows(display, 64, y, r);
}
void effect032(EFFECT_ARGS) {
    EFFECT_UNUSED;
    const int top = h - y;
    const int r = rollWidth(h, y, top);
    stretchNearest(display, 0, top - 1, w, -r, image, 0, top - 2 * r - 1, w, r);
    copy(display, image, 0, top, w, y);
    darkenRows(display, 64, top - r, r);
}
void effect033(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copy(display, image, 0, 0, w, y);
    stretchNearest(display, 0, y, w, h - y, image, 0, y, w, std::min(h - y, h / 10));
}
void effect034(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copy(display, image, 0, h - y, w, y);
    const int s = std::max(0, h - y - h / 10);
    stretchNearest(display, 0, 0, w, h - y, image, 0, s, w, h - y - s);
}
void effect035(EFFECT_ARGS) {
    EFFECT_UNUSED;
    halftone(display, image, w - x, h - y, x, y);
}
void effect036(EFFECT_ARGS) {
    EFFECT_UNUSED;
    halftone(display, image, w - x, 0, x, y);
}
void effect037(EFFECT_ARGS) {
    EFFECT_UNUSED;
    halftone(display, image, 0, 0, x, y);
}
void effect038(EFFECT_ARGS) {
    EFFECT_UNUSED;
    halftone(display, image, 0, h - y, x, y);
}
void effect039(EFFECT_ARGS) {
    EFFECT_UNUSED;
    halftone(display, image, w - x, h - y, w, h);
}
void effect040(EFFECT_ARGS) {
    EFFECT_UNUSED;
    halftone(display, image, w - x, y - h, w, h);
}
void effect041(EFFECT_ARGS) {
    EFFECT_UNUSED;
    halftone(display, image, x - w, y - h, w, h);
}
void effect042(EFFECT_ARGS) {
    EFFECT_UNUSED;
    halftone(display, image, x - w, h - y, w, h);
}
void effect043(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copy(display, image, 0, 0, x, y);
}
void effect044(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copy(display, image, 0, h - y, x, y);
}
void effect045(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copy(display, image, w - x, h - y, x, y);
}
void effect046(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copy(display, image, w - x, 0, x, y);
}
void effect047(EFFECT_ARGS) {
    EFFECT_UNUSED;
    layerStretch(display, image, 0, 0, 2 * w - x, 2 * h - y, 0, 0, x, y);
}
void effect048(EFFECT_ARGS) {
    EFFECT_UNUSED;
    layerStretch(display, image, 0, y - h, 2 * w - x, 2 * h - y, 0, h - y, x, y);
}
void effect049(EFFECT_ARGS) {
    EFFECT_UNUSED;
    layerStretch(display, image, x - w, y - h, 2 * w - x, 2 * h - y, w - x, h - y, x, y);
}
void effect050(EFFECT_ARGS) {
    EFFECT_UNUSED;
    layerStretch(display, image, x - w, 0, 2 * w - x, 2 * h - y, w - x, 0, x, y);
}
void effect051(EFFECT_ARGS) {
    EFFECT_UNUSED;
    stretchNearest(display, x - w, y - h, 3 * w - 2 * x, 3 * h - 2 * y, image, (w - x) / 2,
                   (h - y) / 2, x, y);
}
void effect052(EFFECT_ARGS) {
    EFFECT_UNUSED;
    halftone(display, image, (w - x) / 2, (h - y) / 2, x, y);
}
void effect053(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copy(display, image, (w - x) / 2, (h - y) / 2, x, y);
}
void effect054(EFFECT_ARGS) {
    EFFECT_UNUSED;
    // Everything but the rectangle (hx, hy)-(w - hx, h - hy): a frame closing in from the
    // four edges, as four bands.
    const int hx = x / 2, hy = y / 2;
    copy(display, image, 0, 0, w, hy);
    copy(display, image, 0, h - hy, w, hy);
    copy(display, image, 0, hy, hx, h - 2 * hy);
    copy(display, image, w - hx, hy, hx, h - 2 * hy);
}
void effect055(EFFECT_ARGS) {
    EFFECT_UNUSED;
    const int hx = x / 2, hy = y / 2;
    copy(display, image, 0, 0, hx, hy);
    copy(display, image, 0, h - hy, hx, hy);
    copy(display, image, w - hx, h - hy, hx, hy);
    copy(display, image, w - hx, 0, hx, hy);
}
void effect056(EFFECT_ARGS) {
    EFFECT_UNUSED;
    const int hx = x / 2, hy = y / 2, hw = w / 2, hh = h / 2;
    stretchNearest(display, 0, 0, hx, hy, image, 0, 0, hw, hh);
    stretchNearest(display, 0, h - hy, hx, hy, image, 0, hh, hw, hh);
    stretchNearest(display, w - hx, h - hy, hx, hy, image, hw, hh, hw, hh);
    stretchNearest(display, w - hx, 0, hx, hy, image, hw, 0, hw, hh);
}
void effect057(EFFECT_ARGS) {
    EFFECT_UNUSED;
    const int hx = x / 2, hy = y / 2, hw = w / 2, hh = h / 2;
    copyRect(display, hx - hw, 0, hw, hh, image, 0, 0);   // top-left from the left
    copyRect(display, hw, hy - hh, hw, hh, image, hw, 0); // top-right from the top
    copyRect(display, w - hx, hh, hw, hh, image, hw, hh); // bottom-right from the right
    copyRect(display, 0, h - hy, hw, hh, image, 0, hh);   // bottom-left from the bottom
}
void effect129(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copyRect(display, x, 0, w - x, h, display, 0, 0);
    copyRect(display, 0, 0, x, h, image, w - x, 0);
}
void effect130(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copyRect(display, 0, 0, w - x, h, display, x, 0);
    copyRect(display, w - x, 0, x, h, image, 0, 0);
}
void effect131(EFFECT_ARGS) {
    EFFECT_UNUSED;
    stretchNearest(display, x, 0, w - x, h, display, 0, 0, w, h);
    copyRect(display, 0, 0, x, h, image, w - x, 0);
}
void effect132(EFFECT_ARGS) {
    EFFECT_UNUSED;
    stretchNearest(display, 0, 0, w - x, h, display, 0, 0, w, h);
    copyRect(display, w - x, 0, x, h, image, 0, 0);
}
void effect133(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copyRect(display, 0, y, w, h - y, display, 0, 0);
    copyRect(display, 0, 0, w, y, image, 0, h - y);
}
void effect134(EFFECT_ARGS) {
    EFFECT_UNUSED;
    copyRect(display, 0, 0, w, h - y, display, 0, y);
    copyRect(display, 0, h - y, w, y, image, 0, 0);
}
void effect135(EFFECT_ARGS) {
    EFFECT_UNUSED;
    stretchNearest(display, 0, y, w, h - y, display, 0, 0, w, h);
    copyRect(display, 0, 0, w, y, image, 0, h - y);
}
void effect136(EFFECT_ARGS) {
    EFFECT_UNUSED;
    stretchNearest(display, 0, 0, w, h - y, display, 0, 0, w, h);
    copyRect(display, 0, h - y, w, y, image, 0, 0);
}
void effect173(EFFECT_ARGS) {
    EFFECT_UNUSED;
    slideOut(display, image, x, 0, w - x, h, 0, 0);
}
void effect174(EFFECT_ARGS) {
    EFFECT_UNUSED;
    slideOut(display, image, 0, 0, w - x, h, x, 0);
}
void effect175(EFFECT_ARGS) {
    EFFECT_UNUSED;
    slideOut(display, image, 0, y, w, h - y, 0, 0);
}
void effect176(EFFECT_ARGS) {
    EFFECT_UNUSED;
    slideOut(display, image, 0, 0, w, h - y, 0, y);
}

} // namespace transitions

// Transition effects: clip regions built from rectangles (bars, criss-cross patterns, uneven
// shreds, speckles, random squares, blinds and growing rectangles). Each effect gathers its
// rectangles, makes one region of them and copies the whole incoming picture through it.

#include "slideshow/render/transitions/drawing.h"
#include "slideshow/render/transitions/effects.h"
#include "slideshow/render/transitions/effects_regions_builders.h"

#include <algorithm>

namespace transitions {

namespace {

void bars(draw::Bitmap& display, const draw::Bitmap& image, int xp, int yp, int w, int h, int hMode,
          int vMode) {
    revealThrough(display, image, createBarRgn(xp, yp, w, h, hMode, vMode));
}

void shreds(draw::Bitmap& display, const draw::Bitmap& image, int xp, int yp, int w, int h,
            int hMode, int vMode, EffectContext& ctx) {
    revealThrough(display, image, createShredRgn(xp, yp, w, h, hMode, vMode, *ctx.random));
}

void speckles(draw::Bitmap& display, const draw::Bitmap& image, int xp, int yp, int w, int h,
              int hMode, int vMode, EffectContext& ctx) {
    revealThrough(display, image, createSpeckleRgn(xp, yp, w, h, hMode, vMode, *ctx.random));
}

// Column slats of width w at the pitch, from the left (left edges 0, pitch, 2 pitch, ...) or
// from the right (right edges w, w - pitch, ...). A pitch of 0 gives nothing: the walk would
// never advance.
void addColumnSlats(draw::ComplexRegion& cr, int frameW, int frameH, int pitch, int width,
                    bool fromRight) {
    if (pitch <= 0)
        return;
    if (fromRight) {
        for (int right = frameW; right > 0; right -= pitch)
            cr.addRect(right - width, 0, right, frameH);
    } else {
        for (int left = 0; left < frameW; left += pitch)
            cr.addRect(left, 0, left + width, frameH);
    }
}

// Row slats, as addColumnSlats with rows.
void addRowSlats(draw::ComplexRegion& cr, int frameW, int frameH, int pitch, int height,
                 bool fromBottom) {
    if (pitch <= 0)
        return;
    if (fromBottom) {
        for (int bottom = frameH; bottom > 0; bottom -= pitch)
            cr.addRect(0, bottom - height, frameW, bottom);
    } else {
        for (int top = 0; top < frameH; top += pitch)
            cr.addRect(0, top, frameW, top + height);
    }
}

// 139 and 140: slats at a pitch of x, each mulDiv(x, progress, 100) wide.
void unevenBlindColumns(EFFECT_ARGS, bool fromRight) {
    (void)y, (void)ctx;
    if (x == 0)
        return;
    draw::ComplexRegion cr;
    addColumnSlats(cr, w, h, x, mulDiv(x, progress, 100), fromRight);
    revealThrough(display, image, cr.createRegion(frameRect(w, h)));
}

void unevenBlindRows(EFFECT_ARGS, bool fromBottom) {
    (void)x, (void)ctx;
    if (y == 0)
        return;
    draw::ComplexRegion cr;
    addRowSlats(cr, w, h, y, mulDiv(y, progress, 100), fromBottom);
    revealThrough(display, image, cr.createRegion(frameRect(w, h)));
}

// 146 and 147: full-width bands widening about the rows -n, 2n, 5n, ... plus column slats as
// in 139 / 140. Nothing when x is 0 or the frame is under 20 rows (n = 0): both walks would
// never advance.
void bandsAndColumns(EFFECT_ARGS, bool fromRight) {
    (void)y, (void)ctx;
    const int n = h / 20;
    if (x == 0 || n == 0)
        return;
    draw::ComplexRegion cr;
    const int a = mulDiv(n, progress, 100);
    for (int b = -n; b < h; b += 3 * n)
        cr.addRect(0, b - a, w, b + a);
    addColumnSlats(cr, w, h, x, mulDiv(x, progress, 100), fromRight);
    revealThrough(display, image, cr.createRegion(frameRect(w, h)));
}

// 148 and 149: the same turned a quarter.
void bandsAndRows(EFFECT_ARGS, bool fromBottom) {
    (void)x, (void)ctx;
    const int n = w / 20;
    if (y == 0 || n == 0)
        return;
    draw::ComplexRegion cr;
    const int a = mulDiv(n, progress, 100);
    for (int b = -n; b < w; b += 3 * n)
        cr.addRect(b - a, 0, b + a, h);
    addRowSlats(cr, w, h, y, mulDiv(y, progress, 100), fromBottom);
    revealThrough(display, image, cr.createRegion(frameRect(w, h)));
}

} // namespace

// Bars growing across the rows, two phases (x' = 2x) except 64.
void effect060(EFFECT_ARGS) {
    (void)y, (void)progress, (void)ctx;
    bars(display, image, 2 * x, 0, w, h, 1, 0);
}
void effect061(EFFECT_ARGS) {
    (void)y, (void)progress, (void)ctx;
    bars(display, image, 2 * x, 0, w, h, 2, 0);
}
void effect062(EFFECT_ARGS) {
    (void)y, (void)progress, (void)ctx;
    bars(display, image, 2 * x, 0, w, h, 4, 0);
}
void effect063(EFFECT_ARGS) {
    (void)y, (void)progress, (void)ctx;
    bars(display, image, 2 * x, 0, w, h, 5, 0);
}
void effect064(EFFECT_ARGS) {
    (void)y, (void)progress, (void)ctx;
    bars(display, image, x, 0, w, h, 3, 0);
}

// Uneven shreds across the rows.
void effect065(EFFECT_ARGS) {
    (void)y, (void)progress;
    shreds(display, image, x, 0, w, h, 1, 0, ctx);
}
void effect066(EFFECT_ARGS) {
    (void)y, (void)progress;
    shreds(display, image, x, 0, w, h, 2, 0, ctx);
}
void effect067(EFFECT_ARGS) {
    (void)y, (void)progress;
    shreds(display, image, x, 0, w, h, 3, 0, ctx);
}
void effect068(EFFECT_ARGS) {
    (void)y, (void)progress;
    shreds(display, image, x, 0, w, h, 4, 0, ctx);
}

// Bars growing along the columns.
void effect071(EFFECT_ARGS) {
    (void)x, (void)progress, (void)ctx;
    bars(display, image, 0, 2 * y, w, h, 0, 1);
}
void effect072(EFFECT_ARGS) {
    (void)x, (void)progress, (void)ctx;
    bars(display, image, 0, 2 * y, w, h, 0, 2);
}
void effect073(EFFECT_ARGS) {
    (void)x, (void)progress, (void)ctx;
    bars(display, image, 0, 2 * y, w, h, 0, 4);
}
void effect074(EFFECT_ARGS) {
    (void)x, (void)progress, (void)ctx;
    bars(display, image, 0, 2 * y, w, h, 0, 5);
}
void effect075(EFFECT_ARGS) {
    (void)x, (void)progress, (void)ctx;
    bars(display, image, 0, y, w, h, 0, 3);
}

// Uneven shreds along the columns.
void effect076(EFFECT_ARGS) {
    (void)x, (void)progress;
    shreds(display, image, 0, y, w, h, 0, 1, ctx);
}
void effect077(EFFECT_ARGS) {
    (void)x, (void)progress;
    shreds(display, image, 0, y, w, h, 0, 2, ctx);
}
void effect078(EFFECT_ARGS) {
    (void)x, (void)progress;
    shreds(display, image, 0, y, w, h, 0, 3, ctx);
}
void effect079(EFFECT_ARGS) {
    (void)x, (void)progress;
    shreds(display, image, 0, y, w, h, 0, 4, ctx);
}

// Criss-cross: bars both ways, two phases.
void effect086(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    bars(display, image, 2 * x, 2 * y, w, h, 1, 1);
}
void effect087(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    bars(display, image, 2 * x, 2 * y, w, h, 1, 2);
}
void effect088(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    bars(display, image, 2 * x, 2 * y, w, h, 2, 1);
}
void effect089(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    bars(display, image, 2 * x, 2 * y, w, h, 2, 2);
}
void effect090(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    bars(display, image, 2 * x, 2 * y, w, h, 4, 4);
}
void effect091(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    bars(display, image, 2 * x, 2 * y, w, h, 4, 5);
}
void effect092(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    bars(display, image, 2 * x, 2 * y, w, h, 5, 4);
}
void effect093(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    bars(display, image, 2 * x, 2 * y, w, h, 5, 5);
}

// Criss-cross with one phase on at least one side.
void effect094(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    bars(display, image, x, y, w, h, 1, 3);
}
void effect095(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    bars(display, image, x, y, w, h, 2, 3);
}
void effect096(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    bars(display, image, x, y, w, h, 3, 1);
}
void effect097(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    bars(display, image, x, y, w, h, 3, 2);
}
void effect098(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    bars(display, image, x, y, w, h, 3, 3);
}

// Where the bars from the bottom right and those from the top left overlap.
void effect099(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    const std::optional<draw::Region> a = createBarRgn(2 * x, 2 * y, w, h, 1, 1);
    const std::optional<draw::Region> b = createBarRgn(2 * x, 2 * y, w, h, 2, 2);
    if (a && b)
        revealThrough(display, image, a->intersected(*b));
}

// Uneven shreds both ways.
void effect100(EFFECT_ARGS) {
    (void)progress;
    shreds(display, image, x, y, w, h, 1, 1, ctx);
}
void effect101(EFFECT_ARGS) {
    (void)progress;
    shreds(display, image, x, y, w, h, 1, 2, ctx);
}
void effect102(EFFECT_ARGS) {
    (void)progress;
    shreds(display, image, x, y, w, h, 2, 1, ctx);
}
void effect103(EFFECT_ARGS) {
    (void)progress;
    shreds(display, image, x, y, w, h, 2, 2, ctx);
}
void effect104(EFFECT_ARGS) {
    (void)progress;
    shreds(display, image, x, y, w, h, 1, 3, ctx);
}
void effect105(EFFECT_ARGS) {
    (void)progress;
    shreds(display, image, x, y, w, h, 2, 3, ctx);
}
void effect106(EFFECT_ARGS) {
    (void)progress;
    shreds(display, image, x, y, w, h, 3, 1, ctx);
}
void effect107(EFFECT_ARGS) {
    (void)progress;
    shreds(display, image, x, y, w, h, 3, 2, ctx);
}
void effect108(EFFECT_ARGS) {
    (void)progress;
    shreds(display, image, x, y, w, h, 3, 3, ctx);
}
void effect109(EFFECT_ARGS) {
    (void)progress;
    shreds(display, image, x, y, w, h, 4, 4, ctx);
}

// Speckles ahead of a growing edge.
void effect124(EFFECT_ARGS) {
    (void)progress;
    speckles(display, image, x, y, w, h, 1, 0, ctx);
}
void effect125(EFFECT_ARGS) {
    (void)progress;
    speckles(display, image, x, y, w, h, 2, 0, ctx);
}
void effect126(EFFECT_ARGS) {
    (void)progress;
    speckles(display, image, x, y, w, h, 0, 1, ctx);
}
void effect127(EFFECT_ARGS) {
    (void)progress;
    speckles(display, image, x, y, w, h, 0, 2, ctx);
}

// Random squares: a grid of squares of side 2s, each shown once its own draw falls below the
// progress. The generator is local and started at the picture's position, so every frame of
// one transition draws the same numbers and a square once shown stays shown.
void effect128(EFFECT_ARGS) {
    (void)x, (void)y;
    draw::Random random(static_cast<uint32_t>(ctx.pictureIndex));
    const int side = 2 * (std::min(w, h) / 50 + 1);
    draw::ComplexRegion cr;
    for (int left = 0; left < w; left += side)
        for (int top = 0; top < h; top += side)
            if (random.nextBelow(100) < progress)
                cr.addRect(left, top, left + side, top + side);
    revealThrough(display, image, cr.createRegion(frameRect(w, h)));
}

// Blinds: slats widening from their centre lines.
void effect137(EFFECT_ARGS) {
    (void)x, (void)y, (void)ctx;
    const int n = w / 40 + 1, half = mulDiv(n, progress, 100);
    draw::ComplexRegion cr;
    for (int s = 0; s < w; s += 2 * n)
        cr.addRect(s + n - half, 0, s + n + half, h);
    revealThrough(display, image, cr.createRegion(frameRect(w, h)));
}

void effect138(EFFECT_ARGS) {
    (void)x, (void)y, (void)ctx;
    const int n = h / 40 + 1, half = mulDiv(n, progress, 100);
    draw::ComplexRegion cr;
    for (int s = 0; s < h; s += 2 * n)
        cr.addRect(0, s + n - half, w, s + n + half);
    revealThrough(display, image, cr.createRegion(frameRect(w, h)));
}

// Uneven blinds: the pitch itself grows with progress.
void effect139(EFFECT_ARGS) {
    unevenBlindColumns(display, image, w, h, x, y, progress, ctx, false);
}
void effect140(EFFECT_ARGS) {
    unevenBlindColumns(display, image, w, h, x, y, progress, ctx, true);
}
void effect141(EFFECT_ARGS) {
    unevenBlindRows(display, image, w, h, x, y, progress, ctx, false);
}
void effect142(EFFECT_ARGS) {
    unevenBlindRows(display, image, w, h, x, y, progress, ctx, true);
}

// Rectangular shred: squares growing about the centres of a grid of pitch 2a.
void effect143(EFFECT_ARGS) {
    (void)x, (void)y, (void)ctx;
    const int a = std::min(w, h) / 10 + 1, half = mulDiv(a, progress, 100);
    draw::ComplexRegion cr;
    for (int s = 0; s < w; s += 2 * a)
        for (int t = 0; t < h; t += 2 * a)
            cr.addRect(s + a - half, t + a - half, s + a + half, t + a + half);
    revealThrough(display, image, cr.createRegion(frameRect(w, h)));
}

void effect146(EFFECT_ARGS) {
    bandsAndColumns(display, image, w, h, x, y, progress, ctx, false);
}
void effect147(EFFECT_ARGS) {
    bandsAndColumns(display, image, w, h, x, y, progress, ctx, true);
}
void effect148(EFFECT_ARGS) {
    bandsAndRows(display, image, w, h, x, y, progress, ctx, false);
}
void effect149(EFFECT_ARGS) {
    bandsAndRows(display, image, w, h, x, y, progress, ctx, true);
}

} // namespace transitions

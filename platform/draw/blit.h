#pragma once
// Pixel-level drawing between draw::Bitmap objects: copies, stretches, blends, darken
// profiles, rotation and the integer rounding helpers the transition effects are written in.
//
// Coordinates are pixels, y downward, rectangles given as (left, top, width, height) unless a
// function says otherwise. Every routine clips to both bitmaps: pixels that would be written
// outside the destination are skipped (never computed), and pixels whose source lies outside
// the source bitmap leave the destination as it was. A source may be the destination itself;
// the routines that allow it say so and then behave as if the source had been copied first.
//
// All routines are pure functions of their arguments, keep no state and are safe to call
// from any thread on bitmaps that thread owns.

#include "platform/draw/bitmap.h"

#include <QPoint>

#include <cstdint>
#include <span>

namespace draw {

// a * b / c with a 64-bit product, the quotient rounded to the nearest integer and halves
// rounded away from zero. Returns -1 when c is 0 or the quotient does not fit in an int, the
// failure value callers of this kind of routine expect.
int mulDiv(int a, int b, int c);

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int roundHalfEven(double v);

// Copies the w x h block at (sx, sy) of src to (dx, dy) of dst, one to one. dst and src may be
// the same bitmap and the blocks may overlap: the result is that of copying the source block
// aside first.
void copyRect(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy);

// Fills the rectangle with one pixel value (clipped).
void fillRect(Bitmap& dst, int left, int top, int w, int h, uint32_t bgra);

// How a routine puts a source pixel onto the destination: Copy replaces it (all four bytes),
// Over composites the premultiplied source pixel onto it (what drawing into a transparent
// layer and compositing that layer afterwards gives, without the layer).
enum class Compose { Copy, Over };

// Premultiplied "over" of one pixel: s + d * (255 - alpha(s)) / 255 per channel.
inline uint32_t overPixel(uint32_t d, uint32_t s) {
    const uint32_t sa = s >> 24;
    if (sa == 255)
        return s;
    if (s == 0)
        return d;
    const uint32_t inv = 255 - sa;
    uint32_t rb = (d & 0x00FF00FFu) * inv;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((d >> 8) & 0x00FF00FFu) * inv;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
    return s + (rb | ag);
}

// Nearest-pixel stretch of the source rectangle (sx, sy, sw, sh) into the destination
// rectangle (dx, dy, dw, dh). A negative dw (dh) mirrors: the destination then runs from
// column dx leftward over |dw| columns (from row dy upward), so its first source column lands
// on column dx. A negative sw (sh) mirrors the same way on the source side. Destination pixel
// i (0 <= i < |dw|) takes source column sx + floor((2i + 1) * sw / (2 * dw)) on the same
// orientation, i.e. the source pixel under its centre. Only destination pixels inside dst are
// computed, so a huge destination rectangle (a zoom) costs no more than the visible part.
// src may be dst itself (the display read as its own source).
void stretchNearest(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy,
                    int sw, int sh, Compose mode = Compose::Copy);

// Smooth stretch of (sx, sy, sw, sh) of src into (dx, dy, dw, dh) of dst. Shrinking first
// halves the source with 2:1 box averages while it is at least twice the destination's extent
// along an axis, then scales the rest bilinearly (14-bit weights); enlarging is bilinear; equal
// sizes are a plain copy. The result is the same on every machine (integer arithmetic; the
// SSE2 and the plain paths agree bit for bit). Pixels outside the destination rectangle stay
// as they were, and only the visible part of the destination is computed. The source
// rectangle is clipped to src; extents must be positive (nothing is drawn otherwise). src
// must not be dst.
void stretchSmooth(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy,
                   int sw, int sh);

// Composites a premultiplied layer onto dst with its top-left corner at (dx, dy) with the
// "over" operator. Layer pixels that are zero leave dst unchanged; opaque ones replace it.
void compositeOver(Bitmap& dst, const Bitmap& layer, int dx = 0, int dy = 0);

// Moves blue, green and red of every pixel of the rectangle of dst towards the same pixel of
// src: d + floor(k * (s - d) / 256) with k = mulDiv(256, percent, 100); alpha becomes 255.
// dst and src have the same size.
void blendRect(Bitmap& dst, const Bitmap& src, int percent, int left, int top, int w, int h);

// The same blend over the whole bitmap with k given directly in 1/256 steps (0..256).
void blendAll(Bitmap& dst, const Bitmap& src, int k256);

// Darkens the band of count columns from left with a profile that is -depth at both edges of
// the band and rises towards its middle (blue, green and red get the offset added and are
// clamped to 0..255; alpha becomes 255). With n = count / 2: when n < depth the offset steps
// by depth / n per column up to column n, repeats there and steps back down; otherwise it
// moves by 1 every n / depth columns, so a band much wider than 2 x depth rises above 0 (a
// highlight) in its middle. Nothing happens when count <= 1 or depth == 0. Columns outside
// the bitmap are skipped.
void darkenColumns(Bitmap& bmp, int depth, int left, int count);

// The same for a band of count rows from top, walked upward from its last row: the offset
// starts at -depth and changes after every e-th row (e = 1 and steps of depth / c when
// c = count / 2 is below depth, else e = c / depth and steps of 1), rising while fewer than c
// rows are done and falling afterwards.
void darkenRows(Bitmap& bmp, int depth, int top, int count);

// Copies src into dst turned by angle (radians) about (cx, cy), in 16.16 fixed point, with rows
// counted upward from the bottom row (row 0 is the bottom row) in both bitmaps. For each
// destination column x and upward row r: u = x + 1 - cx, v = r + 1 - cy, and the source
// pixel is (cx + floor((C u - S v) / 65536), cy + floor((C v + S u) / 65536)) with
// C = trunc(cos(-angle) * 65536) and S = trunc(sin(-angle) * 65536). Destination pixels whose
// source lies outside src stay as they were. dst must not be src. With Compose::Over the
// source pixel is composited onto the destination instead of replacing it.
void rotateBitmapAbout(Bitmap& dst, const Bitmap& src, int cx, int cy, double angle,
                       Compose mode = Compose::Copy);

// Turns points about (cx, cy) by angle (radians; clockwise on a y-down display for positive
// angles), in place; each coordinate is rounded with roundHalfEven().
void rotatePoints(std::span<QPoint> points, int cx, int cy, double angle);

} // namespace draw

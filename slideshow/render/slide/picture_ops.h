#pragma once
// Whole-picture operations of a slide's decoration: mirror, flip, quarter turns and the five
// colour filters. Each returns a new bitmap; the source is not changed. The mirror, the flip
// and the half turn give opaque results (a picture's transparency does not survive them, as
// a slide picture is opaque anyway); the quarter turns keep every byte.
//
// Pure functions, any thread.

#include "platform/draw/bitmap.h"
#include "platform/draw/colour_matrix.h"

namespace slide {

// Pixel (x, y) of the result is pixel (W - 1 - x, y) of the source.
draw::Bitmap mirrorBitmap(const draw::Bitmap& source);
// Pixel (x, y) is (x, H - 1 - y).
draw::Bitmap flipBitmap(const draw::Bitmap& source);
// Pixel (x, y) is (W - 1 - x, H - 1 - y).
draw::Bitmap rotateBitmap180(const draw::Bitmap& source);
// Clockwise quarter turn: H x W, pixel (x, y) is (y, H - 1 - x).
draw::Bitmap rotateBitmap90(const draw::Bitmap& source);
// Counter-clockwise quarter turn: H x W, pixel (x, y) is (W - 1 - y, x).
draw::Bitmap rotateBitmap270(const draw::Bitmap& source);

// The colour matrix of filter 1 (monochrome), 2 (brighten), 3 (darken), 4 (invert) or
// 5 (high contrast); the identity for any other number.
draw::ColourMatrix filterMatrix(int filter);
// The source drawn through the filter's matrix; other filter numbers give an unchanged copy.
draw::Bitmap applyImageFilter(const draw::Bitmap& source, int filter);

} // namespace slide

#pragma once
// 5 x 5 colour matrices applied to whole bitmaps. A pixel is the row vector
// (red, green, blue, alpha, 1) of straight (not premultiplied) values in 0..1; the result
// is that vector times the matrix, each channel clamped to 0..1. Row 4 holds constant
// offsets; an offset in row 3 is scaled by the pixel's alpha. m[row][column], rows and
// columns ordered red, green, blue, alpha, constant.

#include "platform/draw/bitmap.h"

#include <array>

namespace draw {

struct ColourMatrix {
    std::array<std::array<float, 5>, 5> m{};

    static ColourMatrix identity();
    // Identity with the alpha factor m[3][3] = factor.
    static ColourMatrix opacity(float factor);
};

// dst becomes src (same size) drawn through the matrix. dst may be src.
void applyColourMatrix(Bitmap& dst, const Bitmap& src, const ColourMatrix& matrix);

} // namespace draw

/*
 * Mirrors, flips, turns and colour-filters pictures, each time into a new bitmap that leaves the
 * source untouched. The five geometric functions copy pixel by pixel through opaque, so their
 * results have full alpha. Filters take another path: filterMatrix turns a number into a colour
 * matrix and applyImageFilter runs it over the picture.
 */
#include "slideshow/render/slide/picture_ops.h"

namespace slide {

namespace {

// Dropping the alpha byte of a premultiplied pixel shows it over black.
inline uint32_t opaque(uint32_t p) {
    // Half-transparent red, stored as 0x80800000, becomes 0xFF800000, a red of half brightness.
    return p | 0xFF000000u;
}

} // namespace

draw::Bitmap mirrorBitmap(const draw::Bitmap& src) {
    const int w = src.width(), h = src.height();
    draw::Bitmap out(w, h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* in = src.row(y);
        uint32_t* o = out.row(y);
        for (int x = 0; x < w; ++x)
            o[x] = opaque(in[w - 1 - x]);
    }
    return out;
}

draw::Bitmap flipBitmap(const draw::Bitmap& src) {
    const int w = src.width(), h = src.height();
    draw::Bitmap out(w, h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* in = src.row(h - 1 - y);
        uint32_t* o = out.row(y);
        for (int x = 0; x < w; ++x)
            o[x] = opaque(in[x]);
    }
    return out;
}

draw::Bitmap rotateBitmap180(const draw::Bitmap& src) {
    const int w = src.width(), h = src.height();
    draw::Bitmap out(w, h);
    for (int y = 0; y < h; ++y) {
        // Reading both rows and columns backwards does a mirror and a flip in one pass.
        const uint32_t* in = src.row(h - 1 - y);
        uint32_t* o = out.row(y);
        for (int x = 0; x < w; ++x)
            o[x] = opaque(in[w - 1 - x]);
    }
    return out;
}

// Turns clockwise, so width and height swap. In a 3 x 2 picture the top left pixel goes to column
// 1, row 0, the top right of the 2 x 3 result.
draw::Bitmap rotateBitmap90(const draw::Bitmap& src) {
    const int w = src.width(), h = src.height();
    draw::Bitmap out(h, w);
    // Source row sy becomes result column h - 1 - sy, read top to bottom.
    for (int sy = 0; sy < h; ++sy) {
        const uint32_t* in = src.row(sy);
        const int x = h - 1 - sy;
        for (int sx = 0; sx < w; ++sx)
            out.row(sx)[x] = in[sx];
    }
    return out;
}

draw::Bitmap rotateBitmap270(const draw::Bitmap& src) {
    const int w = src.width(), h = src.height();
    draw::Bitmap out(h, w);
    for (int sy = 0; sy < h; ++sy) {
        const uint32_t* in = src.row(sy);
        // Source row sy becomes column sy, read bottom to top, which exactly undoes rotateBitmap90
        // apart from the lost alpha.
        for (int sx = 0; sx < w; ++sx)
            out.row(w - 1 - sx)[sy] = in[sx];
    }
    return out;
}

draw::ColourMatrix filterMatrix(int filter) {
    // Starting from the identity, a case sets only the entries that differ, and an unknown number
    // changes nothing.
    draw::ColourMatrix c = draw::ColourMatrix::identity();
    auto& m = c.m;
    switch (filter) {
    case 1:
        for (int j = 0; j < 3; ++j) {
            m[0][j] = 0.299f;
            m[1][j] = 0.518f;
            m[2][j] = 0.114f;
        }
        break;
    case 2:
        for (int j = 0; j < 3; ++j)
            m[3][j] = 0.2f;
        break;
    case 3:
        for (int j = 0; j < 3; ++j)
            m[3][j] = -0.2f;
        break;
    case 4:
        // Inverts: on a scale of 0 to 1, an opaque pixel's 0.25 becomes 0.999 - 0.25 = 0.749.
        m[0][0] = m[1][1] = m[2][2] = -1.0f;
        for (int j = 0; j < 3; ++j)
            m[3][j] = 0.999f;
        break;
    case 5:
        m[0][0] = m[1][1] = m[2][2] = 1.1f;
        for (int j = 0; j < 3; ++j)
            m[3][j] = 0.001f;
        break;
    default:
        break;
    }
    return c;
}

draw::Bitmap applyImageFilter(const draw::Bitmap& source, int filter) {
    // This range must match the cases in filterMatrix; a case added there is not reached until the
    // range includes it.
    if (filter < 1 || filter > 5) {
        draw::Bitmap copy;
        copy.assign(source);
        return copy;
    }
    draw::Bitmap out;
    draw::applyColourMatrix(out, source, filterMatrix(filter));
    return out;
}

} // namespace slide

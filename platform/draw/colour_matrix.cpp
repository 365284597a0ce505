/*
 * Runs each pixel through a colour matrix. Pixels are stored premultiplied with alpha in the top
 * byte, so the loop divides colour by alpha, applies the matrix, clamps, and multiplies by the new
 * alpha.
 */
#include "platform/draw/colour_matrix.h"

#include <algorithm>
#include <cmath>

namespace draw {

ColourMatrix ColourMatrix::identity() {
    ColourMatrix c;
    for (int i = 0; i < 5; ++i)
        c.m[i][i] = 1.0f;
    return c;
}

ColourMatrix ColourMatrix::opacity(float factor) {
    ColourMatrix c = identity();
    c.m[3][3] = factor;
    return c;
}

void applyColourMatrix(Bitmap& dst, const Bitmap& src, const ColourMatrix& cm) {
    if (&dst != &src)
        dst = Bitmap(src.width(), src.height());
    const auto& m = cm.m;
    for (int y = 0; y < src.height(); ++y) {
        const uint32_t* in = src.row(y);
        uint32_t* out = dst.row(y);
        for (int x = 0; x < src.width(); ++x) {
            const uint32_t p = in[x];
            const float a = float(p >> 24) / 255.0f;
            float v[4] = {0, 0, 0, a};
            // A fully transparent pixel has no colour to recover, so it stays black instead of
            // dividing by zero; row 4 offsets still apply.
            if (a > 0) {
                v[0] = float((p >> 16) & 0xFF) / 255.0f / a;
                v[1] = float((p >> 8) & 0xFF) / 255.0f / a;
                v[2] = float(p & 0xFF) / 255.0f / a;
            }
            float r[4];
            for (int c = 0; c < 4; ++c) {
                const float s =
                    v[0] * m[0][c] + v[1] * m[1][c] + v[2] * m[2][c] + v[3] * m[3][c] + m[4][c];
                r[c] = std::clamp(s, 0.0f, 1.0f);
            }
            const int oa = int(std::lround(r[3] * 255.0f));
            // Scaling by the rounded alpha keeps colour bytes at or below it: 0x80800000 through
            // opacity(0.5) gives oa 64 and red 1.0 * 64, so 0x40400000.
            auto ch = [&](float value) { return uint32_t(std::lround(value * float(oa))); };
            out[x] = (uint32_t(oa) << 24) | (ch(r[0]) << 16) | (ch(r[1]) << 8) | ch(r[2]);
        }
    }
}

} // namespace draw

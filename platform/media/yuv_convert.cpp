#include "platform/media/yuv_convert.h"

#include <algorithm>
#include <cstddef>

namespace media {

namespace {

// BT.601 limited range in 16-bit fixed point (scaled by 65536 and rounded).
constexpr int kYr = 16829, kYg = 33039, kYb = 6416;
constexpr int kUr = -9714, kUg = -19070, kUb = 28784;
constexpr int kVr = 28784, kVg = -24103, kVb = -4681;

inline uint8_t lumaOf(const uint8_t* p) {
    return uint8_t(16 + ((kYr * p[2] + kYg * p[1] + kYb * p[0] + 32768) >> 16));
}

// Two rows of luma and one of chroma. Written as plain loops over bytes so the compiler
// vectorises them.
void convertPair(const uint8_t* top, const uint8_t* bottom, int width, uint8_t* y0, uint8_t* y1,
                 uint8_t* u, uint8_t* v) {
    for (int x = 0; x < width; ++x) {
        y0[x] = lumaOf(top + 4 * x);
        y1[x] = lumaOf(bottom + 4 * x);
    }
    for (int c = 0; c < width / 2; ++c) {
        const uint8_t* a = top + 8 * c;
        const uint8_t* b = bottom + 8 * c;
        // Sums of four samples (at most 1020 each); the chroma is their mean.
        const int sb = a[0] + a[4] + b[0] + b[4];
        const int sg = a[1] + a[5] + b[1] + b[5];
        const int sr = a[2] + a[6] + b[2] + b[6];
        u[c] = uint8_t(128 + ((kUr * sr + kUg * sg + kUb * sb + (1 << 17)) >> 18));
        v[c] = uint8_t(128 + ((kVr * sr + kVg * sg + kVb * sb + (1 << 17)) >> 18));
    }
}

} // namespace

void bgraToYuv420(const uint8_t* bgra, int bgraStride, int width, int height, const YuvPlanes& out,
                  int firstRow, int endRow) {
    if (endRow < 0 || endRow > height)
        endRow = height;
    firstRow = std::max(0, firstRow & ~1);
    for (int row = firstRow; row < endRow; row += 2) {
        const uint8_t* top = bgra + std::ptrdiff_t(row) * bgraStride;
        uint8_t* y0 = out.y + std::ptrdiff_t(row) * out.yStride;
        convertPair(top, top + bgraStride, width, y0, y0 + out.yStride,
                    out.u + std::ptrdiff_t(row / 2) * out.uStride,
                    out.v + std::ptrdiff_t(row / 2) * out.vStride);
    }
}

} // namespace media

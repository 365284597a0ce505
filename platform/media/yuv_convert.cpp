#include "platform/media/yuv_convert.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace media {

namespace {

// BT.601 limited range in 16-bit fixed point (scaled by 65536 and rounded).
constexpr int kYr = 16829, kYg = 33039, kYb = 6416;
constexpr int kUr = -9714, kUg = -19070, kUb = 28784;
constexpr int kVr = 28784, kVg = -24103, kVb = -4681;

inline uint8_t lumaOf(const uint8_t* p) {
    return uint8_t(16 + ((kYr * p[2] + kYg * p[1] + kYb * p[0] + 32768) >> 16));
}

// Two rows of luma and one of chroma from pixel column `from` on (even), in plain integer
// arithmetic: the reference every faster path must match bit for bit.
void convertPairScalar(const uint8_t* top, const uint8_t* bottom, int from, int width, uint8_t* y0,
                       uint8_t* y1, uint8_t* u, uint8_t* v) {
    for (int x = from; x < width; ++x) {
        y0[x] = lumaOf(top + 4 * x);
        y1[x] = lumaOf(bottom + 4 * x);
    }
    for (int c = from / 2; c < width / 2; ++c) {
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

#if defined(__SSE2__)

// The same sums with SSE2 (every x86-64 processor has it), eight pixels of two rows a step.
// Products go through pmaddwd, whose factors are signed 16-bit: the green luma factor (33039)
// does not fit, so it is applied as (kYg - 65536) * g + (g << 16).
constexpr int kYgLow = kYg - 65536;

// Adds the two 32-bit halves each pixel (or block) left in a and b: a holds items 0 and 1,
// b items 2 and 3, each as (even part, odd part).
inline __m128i addHalves(__m128i a, __m128i b) {
    const __m128 fa = _mm_castsi128_ps(a);
    const __m128 fb = _mm_castsi128_ps(b);
    const __m128i even = _mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(3, 1, 3, 1)));
    return _mm_add_epi32(even, odd);
}

// Luma of four BGRA pixels as four 32-bit values.
inline __m128i luma4(__m128i px) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i coef = _mm_setr_epi16(kYb, kYgLow, kYr, 0, kYb, kYgLow, kYr, 0);
    const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi8(px, zero), coef);
    const __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi8(px, zero), coef);
    const __m128i greenHigh = _mm_slli_epi32(_mm_and_si128(px, _mm_set1_epi32(0xFF00)), 8);
    __m128i sum = _mm_add_epi32(addHalves(lo, hi), greenHigh);
    sum = _mm_add_epi32(sum, _mm_set1_epi32(32768));
    return _mm_add_epi32(_mm_srai_epi32(sum, 16), _mm_set1_epi32(16));
}

inline void storeLuma8(uint8_t* dst, __m128i first4, __m128i next4) {
    const __m128i words = _mm_packs_epi32(luma4(first4), luma4(next4));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(words, words));
}

// Per-channel sums of the two 2 x 2 blocks in four pixels of two rows, as 16-bit
// (b, g, r, a) of block 0 then of block 1.
inline __m128i blockSums(__m128i top, __m128i bottom) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero));
    const __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero));
    return _mm_unpacklo_epi64(_mm_add_epi16(lo, _mm_srli_si128(lo, 8)),
                              _mm_add_epi16(hi, _mm_srli_si128(hi, 8)));
}

inline void storeChroma4(uint8_t* dst, __m128i blocks01, __m128i blocks23, __m128i coef) {
    __m128i sum = addHalves(_mm_madd_epi16(blocks01, coef), _mm_madd_epi16(blocks23, coef));
    sum = _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(1 << 17)), 18);
    sum = _mm_add_epi32(sum, _mm_set1_epi32(128));
    const __m128i words = _mm_packs_epi32(sum, sum);
    const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(dst, &bytes, 4);
}

// Converts whole groups of eight pixels; returns the first column it left.
int convertPairSse2(const uint8_t* top, const uint8_t* bottom, int width, uint8_t* y0, uint8_t* y1,
                    uint8_t* u, uint8_t* v) {
    const __m128i uCoef = _mm_setr_epi16(kUb, kUg, kUr, 0, kUb, kUg, kUr, 0);
    const __m128i vCoef = _mm_setr_epi16(kVb, kVg, kVr, 0, kVb, kVg, kVr, 0);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const auto load = [](const uint8_t* p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        };
        const __m128i t0 = load(top + 4 * x), t1 = load(top + 4 * x + 16);
        const __m128i b0 = load(bottom + 4 * x), b1 = load(bottom + 4 * x + 16);
        storeLuma8(y0 + x, t0, t1);
        storeLuma8(y1 + x, b0, b1);
        const __m128i blocks01 = blockSums(t0, b0);
        const __m128i blocks23 = blockSums(t1, b1);
        storeChroma4(u + x / 2, blocks01, blocks23, uCoef);
        storeChroma4(v + x / 2, blocks01, blocks23, vCoef);
    }
    return x;
}

#endif

void convertPair(const uint8_t* top, const uint8_t* bottom, int width, uint8_t* y0, uint8_t* y1,
                 uint8_t* u, uint8_t* v) {
    int from = 0;
#if defined(__SSE2__)
    from = convertPairSse2(top, bottom, width, y0, y1, u, v);
#endif
    convertPairScalar(top, bottom, from, width, y0, y1, u, v);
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

void copyPackedYuv420(const uint8_t* y, const uint8_t* u, const uint8_t* v, int width, int height,
                      const YuvPlanes& out) {
    const auto plane = [](const uint8_t* from, int w, int rows, uint8_t* to, int stride) {
        for (int r = 0; r < rows; ++r)
            std::memcpy(to + std::ptrdiff_t(r) * stride, from + std::ptrdiff_t(r) * w,
                        std::size_t(w));
    };
    plane(y, width, height, out.y, out.yStride);
    plane(u, width / 2, height / 2, out.u, out.uStride);
    plane(v, width / 2, height / 2, out.v, out.vStride);
}

} // namespace media

#include "platform/draw/blit.h"

#include "platform/draw/simd_lanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace draw {

int mulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const int64_t p = static_cast<int64_t>(a) * b;
    const uint64_t ap = p < 0 ? static_cast<uint64_t>(-p) : static_cast<uint64_t>(p);
    const uint64_t ac = c < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(c)) : c;
    const uint64_t q = (ap * 2 + ac) / (ac * 2);
    const bool negative = (p < 0) != (c < 0);
    if (q > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return -1;
    return negative ? -static_cast<int>(q) : static_cast<int>(q);
}

int roundHalfEven(double v) {
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless a
    // caller changed it; do it by hand so the result does not depend on that state.
    const double f = std::floor(v);
    const double diff = v - f;
    double r = f;
    if (diff > 0.5)
        r = f + 1.0;
    else if (diff == 0.5)
        r = std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
    r = std::clamp(r, static_cast<double>(std::numeric_limits<int>::min()),
                   static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(r);
}

namespace {

// Clips a one-to-one block against both bitmaps; false when nothing is left.
bool clipCopy(int dstW, int dstH, int srcW, int srcH, int& dx, int& dy, int& w, int& h, int& sx,
              int& sy) {
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    w = std::min({w, dstW - dx, srcW - sx});
    h = std::min({h, dstH - dy, srcH - sy});
    return w > 0 && h > 0;
}

} // namespace

void copyRect(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy) {
    if (dst.isNull() || src.isNull())
        return;
    if (!clipCopy(dst.width(), dst.height(), src.width(), src.height(), dx, dy, w, h, sx, sy))
        return;
    const size_t bytes = static_cast<size_t>(w) * 4;
    if (&dst == &src && dy > sy) {
        // Moving down inside one bitmap: walk upward so no source row is overwritten early.
        for (int r = h - 1; r >= 0; --r)
            std::memmove(dst.row(dy + r) + dx, src.row(sy + r) + sx, bytes);
    } else {
        for (int r = 0; r < h; ++r)
            std::memmove(dst.row(dy + r) + dx, src.row(sy + r) + sx, bytes);
    }
}

void fillRect(Bitmap& dst, int left, int top, int w, int h, uint32_t bgra) {
    const int x0 = std::max(left, 0);
    const int y0 = std::max(top, 0);
    const int x1 = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(left) + w, dst.width()));
    const int y1 = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(top) + h, dst.height()));
    for (int y = y0; y < y1; ++y)
        std::fill(dst.row(y) + x0, dst.row(y) + std::max(x0, x1), bgra);
}

namespace {

// For one axis of a nearest stretch: the destination indices inside [0, limit) and, for each,
// the source index inside [0, srcLimit). Returns the first destination index covered and
// fills map (source index per covered destination index, in increasing destination order).
// Destination positions whose source falls outside are left out; because the mapping is
// monotone they only trim the ends.
int nearestAxis(int d, int dn, int s, int sn, int limit, int srcLimit, std::vector<int>& map) {
    map.clear();
    if (dn == 0 || sn == 0 || limit <= 0)
        return 0;
    const int64_t adn = dn < 0 ? -static_cast<int64_t>(dn) : dn;
    const int64_t asn = sn < 0 ? -static_cast<int64_t>(sn) : sn;
    // Destination position of step i is d + i (dn > 0) or d - i (dn < 0); visible steps only.
    int64_t iFirst, iLast; // inclusive
    if (dn > 0) {
        iFirst = std::max<int64_t>(0, -static_cast<int64_t>(d));
        iLast = std::min<int64_t>(adn - 1, static_cast<int64_t>(limit) - 1 - d);
    } else {
        iFirst = std::max<int64_t>(0, static_cast<int64_t>(d) - (limit - 1));
        iLast = std::min<int64_t>(adn - 1, d);
    }
    if (iFirst > iLast)
        return 0;
    // Collect (destination position, source position) pairs in increasing destination order.
    const int64_t count = iLast - iFirst + 1;
    std::vector<int> src(static_cast<size_t>(count));
    for (int64_t k = 0; k < count; ++k) {
        const int64_t i = iFirst + k;
        const int64_t j = ((2 * i + 1) * asn) / (2 * adn);
        const int64_t sp = sn > 0 ? s + j : s - j;
        const int64_t slot = dn > 0 ? k : count - 1 - k; // increasing destination order
        src[static_cast<size_t>(slot)] = (sp >= 0 && sp < srcLimit) ? static_cast<int>(sp) : -1;
    }
    const int first = static_cast<int>(dn > 0 ? d + iFirst : d - iLast);
    // Trim positions without a source at both ends (the valid ones are contiguous).
    size_t lo = 0, hi = src.size();
    while (lo < hi && src[lo] < 0)
        ++lo;
    while (hi > lo && src[hi - 1] < 0)
        --hi;
    map.assign(src.begin() + static_cast<std::ptrdiff_t>(lo),
               src.begin() + static_cast<std::ptrdiff_t>(hi));
    return first + static_cast<int>(lo);
}

} // namespace

void stretchNearest(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy,
                    int sw, int sh, Compose mode) {
    if (dst.isNull() || src.isNull())
        return;
    std::vector<int> cols, rows;
    const int x0 = nearestAxis(dx, dw, sx, sw, dst.width(), src.width(), cols);
    const int y0 = nearestAxis(dy, dh, sy, sh, dst.height(), src.height(), rows);
    if (cols.empty() || rows.empty())
        return;

    // The display read as its own source: take the rows and columns used aside first.
    const Bitmap* from = &src;
    Bitmap copy;
    if (&src == &dst) {
        const auto [cLo, cHi] = std::minmax_element(cols.begin(), cols.end());
        const auto [rLo, rHi] = std::minmax_element(rows.begin(), rows.end());
        const int cMin = *cLo, rMin = *rLo;
        const int cw = *cHi - cMin + 1;
        const int rh = *rHi - rMin + 1;
        copy = Bitmap(cw, rh);
        copyRect(copy, 0, 0, cw, rh, src, cMin, rMin);
        for (int& c : cols)
            c -= cMin;
        for (int& r : rows)
            r -= rMin;
        from = &copy;
    }

    const int n = static_cast<int>(cols.size());
    const int* map = cols.data();
    int lastRow = -1;
    uint32_t* lastOut = nullptr;
    for (size_t r = 0; r < rows.size(); ++r) {
        uint32_t* out = dst.row(y0 + static_cast<int>(r)) + x0;
        const uint32_t* in = from->row(rows[r]);
        if (mode == Compose::Over) {
            for (int i = 0; i < n; ++i)
                out[i] = overPixel(out[i], in[map[i]]);
            continue;
        }
        if (rows[r] == lastRow && lastOut) {
            std::memcpy(out, lastOut, static_cast<size_t>(n) * 4);
            continue;
        }
        for (int i = 0; i < n; ++i)
            out[i] = in[map[i]];
        lastRow = rows[r];
        lastOut = out;
    }
}

namespace {

// The smooth stretch works in two steps: the source is first halved (2:1 box averages) along
// each axis as long as it stays at least twice the destination's extent, then the rest of the
// scaling is bilinear with 14-bit weights. Every source pixel thus contributes when shrinking,
// at a cost close to one read of the source, and enlarging is plain bilinear.

// A block of pixels: a view into a bitmap or into a buffer of its own.
struct Plane {
    const uint32_t* base = nullptr;
    ptrdiff_t stride = 0; // pixels
    int w = 0;
    int h = 0;
    std::vector<uint32_t> own;
    const uint32_t* row(int y) const { return base + y * stride; }
};

// Rounded-up byte average of two pixel words, per byte (what the SSE2 average gives).
inline uint32_t avg2(uint32_t a, uint32_t b) {
    return (a | b) - (((a ^ b) >> 1) & 0x7F7F7F7Fu);
}

void averageRows(const uint32_t* a, const uint32_t* b, int n, uint32_t* out) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_avg_epu8(va, vb));
    }
#endif
    for (; i < n; ++i)
        out[i] = avg2(a[i], b[i]);
}

// out[i] = average of in[2i] and in[2i + 1], for n output pixels.
void averagePairs(const uint32_t* in, int n, uint32_t* out) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        const __m128 lo =
            _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i)));
        const __m128 hi =
            _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i + 4)));
        const __m128i even = _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_avg_epu8(even, odd));
    }
#endif
    for (; i < n; ++i)
        out[i] = avg2(in[2 * i], in[2 * i + 1]);
}

// Halves the plane along the chosen axes (an odd last row or column is dropped).
Plane halve(const Plane& p, bool horizontal, bool vertical) {
    Plane out;
    out.w = horizontal ? p.w / 2 : p.w;
    out.h = vertical ? p.h / 2 : p.h;
    out.stride = out.w;
    out.own.resize(static_cast<size_t>(out.w) * out.h);
    std::vector<uint32_t> tmp(vertical && horizontal ? static_cast<size_t>(p.w) : 0);
    for (int y = 0; y < out.h; ++y) {
        uint32_t* o = out.own.data() + static_cast<size_t>(y) * out.w;
        if (vertical && horizontal) {
            averageRows(p.row(2 * y), p.row(2 * y + 1), p.w, tmp.data());
            averagePairs(tmp.data(), out.w, o);
        } else if (vertical) {
            averageRows(p.row(2 * y), p.row(2 * y + 1), p.w, o);
        } else {
            averagePairs(p.row(y), out.w, o);
        }
    }
    out.base = out.own.data();
    return out;
}

// Bilinear taps of one axis: destination index i (relative to the destination rectangle) of
// a rectangle dn long reads source indices i0 and i0 + 1 of a plane sn long, with weights
// 16384 - w1 and w1.
struct Tap {
    int i0;
    int i1;
    int w1;
};

std::vector<Tap> bilinearTaps(int dn, int first, int last, int sn) {
    std::vector<Tap> taps;
    taps.reserve(static_cast<size_t>(last - first + 1));
    const double scale = static_cast<double>(sn) / dn;
    for (int i = first; i <= last; ++i) {
        const double c = (i + 0.5) * scale - 0.5;
        const double fl = std::floor(c);
        int w1 = static_cast<int>(std::lround((c - fl) * 16384.0));
        int k0 = static_cast<int>(fl);
        if (w1 == 16384) {
            ++k0;
            w1 = 0;
        }
        const int i0 = std::clamp(k0, 0, sn - 1);
        const int i1 = std::clamp(k0 + 1, 0, sn - 1);
        taps.push_back({i0, i1, i0 == i1 ? 0 : w1});
    }
    return taps;
}

// (a * (16384 - w1) + b * w1 + 8192) >> 14 per byte.
inline uint32_t mix(uint32_t a, uint32_t b, int w1) {
    const uint32_t w0 = 16384u - static_cast<uint32_t>(w1);
    const uint32_t u1 = static_cast<uint32_t>(w1);
    uint32_t out = 0;
    for (int c = 0; c < 32; c += 8) {
        const uint32_t v = (((a >> c) & 0xFFu) * w0 + ((b >> c) & 0xFFu) * u1 + 8192u) >> 14;
        out |= v << c;
    }
    return out;
}

#if defined(__SSE2__)
// Two pixels from two pairs: out[k] = mix(a[k], b[k], w1) for k = 0, 1.
inline __m128i mix2(__m128i a, __m128i b, __m128i weights) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i ab = _mm_unpacklo_epi8(a, b); // a0 b0 bytes interleaved, two pixels
    const __m128i lo = _mm_unpacklo_epi8(ab, zero);
    const __m128i hi = _mm_unpackhi_epi8(ab, zero);
    const __m128i round = _mm_set1_epi32(8192);
    const __m128i sLo = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(lo, weights), round), 14);
    const __m128i sHi = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(hi, weights), round), 14);
    const __m128i packed = _mm_packs_epi32(sLo, sHi);
    return _mm_packus_epi16(packed, packed);
}
#endif

// One output row blended from two input rows with one pair of weights.
void mixRows(const uint32_t* a, const uint32_t* b, int n, int w1, uint32_t* out) {
    if (w1 == 0 || a == b) {
        std::memcpy(out, a, static_cast<size_t>(n) * 4);
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    const __m128i weights =
        _mm_set1_epi32(static_cast<int>((static_cast<uint32_t>(w1) << 16) | (16384u - w1)));
    for (; i + 2 <= n; i += 2) {
        const __m128i va = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + i));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), mix2(va, vb, weights));
    }
#endif
    for (; i < n; ++i)
        out[i] = mix(a[i], b[i], w1);
}

} // namespace

void stretchSmooth(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy,
                   int sw, int sh) {
    if (dst.isNull() || src.isNull() || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    // The source rectangle is clipped to the source bitmap.
    const int sx0 = std::max(sx, 0), sy0 = std::max(sy, 0);
    const int sx1 = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(sx) + sw, src.width()));
    const int sy1 =
        static_cast<int>(std::min<int64_t>(static_cast<int64_t>(sy) + sh, src.height()));
    if (sx1 <= sx0 || sy1 <= sy0)
        return;
    sx = sx0;
    sy = sy0;
    sw = sx1 - sx0;
    sh = sy1 - sy0;
    if (dw == sw && dh == sh) {
        copyRect(dst, dx, dy, dw, dh, src, sx, sy);
        return;
    }
    // Covered destination indices, relative to the destination rectangle.
    const int64_t cx0 = std::max<int64_t>(0, -static_cast<int64_t>(dx));
    const int64_t cx1 = std::min<int64_t>(dw, static_cast<int64_t>(dst.width()) - dx) - 1;
    const int64_t cy0 = std::max<int64_t>(0, -static_cast<int64_t>(dy));
    const int64_t cy1 = std::min<int64_t>(dh, static_cast<int64_t>(dst.height()) - dy) - 1;
    if (cx0 > cx1 || cy0 > cy1)
        return;

    Plane plane;
    plane.base = src.row(sy) + sx;
    plane.stride = src.stride();
    plane.w = sw;
    plane.h = sh;
    while (plane.w >= 2 * dw || plane.h >= 2 * dh) {
        const bool hz = plane.w >= 2 * dw, vt = plane.h >= 2 * dh;
        plane = halve(plane, hz, vt);
    }

    const auto tx = bilinearTaps(dw, static_cast<int>(cx0), static_cast<int>(cx1), plane.w);
    const auto ty = bilinearTaps(dh, static_cast<int>(cy0), static_cast<int>(cy1), plane.h);
    const int outW = static_cast<int>(cx1 - cx0 + 1);
    bool identityX = plane.w == dw;
    for (size_t i = 0; identityX && i < tx.size(); ++i)
        identityX = tx[i].w1 == 0 && tx[i].i0 == static_cast<int>(cx0) + static_cast<int>(i);

    // Horizontal pass, only for the plane rows the vertical taps read, each row once.
    const int rowFirst = ty.front().i0;
    const int rowLast = std::max(ty.back().i0, ty.back().i1);
    const int midH = rowLast - rowFirst + 1;
    std::vector<uint32_t> mid(static_cast<size_t>(outW) * midH);
    for (int r = 0; r < midH; ++r) {
        const uint32_t* in = plane.row(rowFirst + r);
        uint32_t* out = mid.data() + static_cast<size_t>(r) * outW;
        if (identityX) {
            std::memcpy(out, in + tx.front().i0, static_cast<size_t>(outW) * 4);
            continue;
        }
        int i = 0;
#if defined(__SSE2__)
        for (; i + 2 <= outW; i += 2) {
            const Tap& t0 = tx[static_cast<size_t>(i)];
            const Tap& t1 = tx[static_cast<size_t>(i + 1)];
            const __m128i a =
                _mm_set_epi32(0, 0, static_cast<int>(in[t1.i0]), static_cast<int>(in[t0.i0]));
            const __m128i b =
                _mm_set_epi32(0, 0, static_cast<int>(in[t1.i1]), static_cast<int>(in[t0.i1]));
            const int p0 = static_cast<int>((static_cast<uint32_t>(t0.w1) << 16) |
                                            (16384u - static_cast<uint32_t>(t0.w1)));
            const int p1 = static_cast<int>((static_cast<uint32_t>(t1.w1) << 16) |
                                            (16384u - static_cast<uint32_t>(t1.w1)));
            // Pixel 0 comes out of the low half of the interleaved pair, pixel 1 of the high.
            const __m128i zero = _mm_setzero_si128();
            const __m128i ab = _mm_unpacklo_epi8(a, b);
            const __m128i lo = _mm_unpacklo_epi8(ab, zero);
            const __m128i hi = _mm_unpackhi_epi8(ab, zero);
            const __m128i round = _mm_set1_epi32(8192);
            const __m128i w0v = _mm_set1_epi32(p0);
            const __m128i w1v = _mm_set1_epi32(p1);
            const __m128i sLo = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(lo, w0v), round), 14);
            const __m128i sHi = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(hi, w1v), round), 14);
            const __m128i packed = _mm_packs_epi32(sLo, sHi);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(packed, packed));
        }
#endif
        for (; i < outW; ++i) {
            const Tap& t = tx[static_cast<size_t>(i)];
            out[i] = mix(in[t.i0], in[t.i1], t.w1);
        }
    }
    // Vertical pass into the display.
    for (size_t j = 0; j < ty.size(); ++j) {
        const Tap& t = ty[j];
        uint32_t* out = dst.row(static_cast<int>(dy + cy0 + static_cast<int64_t>(j))) + (dx + cx0);
        const uint32_t* a = mid.data() + static_cast<size_t>(t.i0 - rowFirst) * outW;
        const uint32_t* b = mid.data() + static_cast<size_t>(t.i1 - rowFirst) * outW;
        mixRows(a, b, outW, t.w1, out);
    }
}

void compositeOver(Bitmap& dst, const Bitmap& layer, int dx, int dy) {
    int w = layer.width(), h = layer.height(), sx = 0, sy = 0;
    if (dst.isNull() || layer.isNull() ||
        !clipCopy(dst.width(), dst.height(), layer.width(), layer.height(), dx, dy, w, h, sx, sy))
        return;
    for (int y = 0; y < h; ++y) {
        uint32_t* d = dst.row(dy + y) + dx;
        const uint32_t* s = layer.row(sy + y) + sx;
        for (int x = 0; x < w; ++x)
            d[x] = overPixel(d[x], s[x]);
    }
}

namespace {

// d + floor(k (s - d) / 256) on blue, green and red (equal to ((256 - k) d + k s) >> 8 since
// 256 d is a whole multiple of 256), alpha 255. k in 0..256.
inline void blendRow(uint32_t* d, const uint32_t* s, int n, uint32_t k) {
    const uint32_t ik = 256 - k;
    int i = 0;
#if defined(__SSE2__)
    const lanes::BlendWeights weights = lanes::blendWeights(k);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i mixed = lanes::blendBytes(lanes::load4(d + i), lanes::load4(s + i), weights);
        lanes::store4(d + i, _mm_or_si128(mixed, alpha));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t dp = d[i];
        const uint32_t sp = s[i];
        const uint32_t rb = (((dp & 0x00FF00FFu) * ik + (sp & 0x00FF00FFu) * k) >> 8) & 0x00FF00FFu;
        const uint32_t g = (((dp & 0x0000FF00u) * ik + (sp & 0x0000FF00u) * k) >> 8) & 0x0000FF00u;
        d[i] = 0xFF000000u | rb | g;
    }
}

} // namespace

void blendRect(Bitmap& dst, const Bitmap& src, int percent, int left, int top, int w, int h) {
    const int k = std::clamp(mulDiv(256, percent, 100), 0, 256);
    int sx = left, sy = top;
    if (!clipCopy(dst.width(), dst.height(), src.width(), src.height(), left, top, w, h, sx, sy))
        return;
    for (int y = top; y < top + h; ++y)
        blendRow(dst.row(y) + left, src.row(y) + left, w, static_cast<uint32_t>(k));
}

void blendAll(Bitmap& dst, const Bitmap& src, int k256) {
    const int w = std::min(dst.width(), src.width());
    const int h = std::min(dst.height(), src.height());
    const uint32_t k = static_cast<uint32_t>(std::clamp(k256, 0, 256));
    for (int y = 0; y < h; ++y)
        blendRow(dst.row(y), src.row(y), w, k);
}

namespace {

inline uint32_t addClamped(uint32_t p, int off) {
    const int b = std::clamp(static_cast<int>(p & 0xFFu) + off, 0, 255);
    const int g = std::clamp(static_cast<int>((p >> 8) & 0xFFu) + off, 0, 255);
    const int r = std::clamp(static_cast<int>((p >> 16) & 0xFFu) + off, 0, 255);
    return 0xFF000000u | static_cast<uint32_t>(b) | (static_cast<uint32_t>(g) << 8) |
           (static_cast<uint32_t>(r) << 16);
}

} // namespace

void darkenColumns(Bitmap& bmp, int depth, int left, int count) {
    if (count <= 1 || depth == 0 || bmp.isNull())
        return;
    const int n = count / 2;
    std::vector<int> offset(static_cast<size_t>(count));
    int v = -depth;
    if (n < depth) {
        // Steep profile: steps of depth / n, the middle column repeated where it turns.
        int c = depth / n;
        for (int i = 1; i <= count; ++i) {
            offset[static_cast<size_t>(i - 1)] = v;
            if (i == n)
                c = -c;
            else
                v += c;
        }
    } else {
        // Shallow profile: one level every n / depth columns, rising then falling.
        const int c = n / depth;
        int next = c;
        for (int i = 1; i <= count; ++i) {
            offset[static_cast<size_t>(i - 1)] = v;
            if (i == next) {
                v += i < n ? 1 : -1;
                next += c;
            }
        }
    }
    const int x0 = std::max(0, left);
    const int x1 = std::min(bmp.width(), left + count);
    for (int y = 0; y < bmp.height(); ++y) {
        uint32_t* row = bmp.row(y);
        for (int x = x0; x < x1; ++x)
            row[x] = addClamped(row[x], offset[static_cast<size_t>(x - left)]);
    }
}

void darkenRows(Bitmap& bmp, int depth, int top, int count) {
    if (count <= 1 || depth == 0 || bmp.isNull())
        return;
    const int c = count / 2;
    int e, d;
    if (c < depth) {
        e = 1;
        d = depth / c;
    } else {
        e = c / depth;
        d = 1;
    }
    int f = -depth;
    int g = e;
    int i = 1;
    for (int y = top + count - 1; y >= top; --y, ++i) {
        if (y >= 0 && y < bmp.height()) {
            uint32_t* row = bmp.row(y);
            for (int x = 0; x < bmp.width(); ++x)
                row[x] = addClamped(row[x], f);
        }
        if (i == g) {
            f += i < c ? d : -d;
            g += e;
        }
    }
}

namespace {

int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The integers x with lo <= a + c x < hi, as the inclusive range [first, last] (empty when
// first > last).
void linearRange(int64_t a, int64_t c, int64_t lo, int64_t hi, int64_t& first, int64_t& last) {
    if (c == 0) {
        const bool all = a >= lo && a < hi;
        first = all ? std::numeric_limits<int32_t>::min() : 1;
        last = all ? std::numeric_limits<int32_t>::max() : 0;
    } else if (c > 0) {
        first = -floorDiv(-(lo - a), c); // ceil((lo - a) / c)
        last = -floorDiv(-(hi - a), c) - 1;
    } else {
        first = floorDiv(hi - a, c) + 1;
        last = floorDiv(lo - a, c);
    }
}

} // namespace

void rotateBitmapAbout(Bitmap& dst, const Bitmap& src, int cx, int cy, double angle, Compose mode) {
    if (dst.isNull() || src.isNull())
        return;
    const int64_t c = static_cast<int64_t>(std::trunc(std::cos(-angle) * 65536.0));
    const int64_t s = static_cast<int64_t>(std::trunc(std::sin(-angle) * 65536.0));
    const int64_t sw = src.width();
    const int64_t sh = src.height();
    const int dw = dst.width();
    const int dh = dst.height();
    // Walked in tiles of kBand rows by kBlock columns, so that the source pixels one tile reads
    // (a turned tile of the source) stay in the cache; the result does not depend on the order.
    constexpr int kBand = 32;
    constexpr int kBlock = 64;
    struct RowSpan {
        int64_t first, last, a0, b0;
    };
    RowSpan spans[kBand];
    // Upward row sr of the source starts at bottom - sr * stride.
    const uint32_t* bottom = src.rowUp(0);
    const int64_t stride = src.stride();
    for (int r0 = 0; r0 < dh; r0 += kBand) {
        const int rows = std::min(kBand, dh - r0);
        for (int k = 0; k < rows; ++k) {
            const int r = r0 + k;
            const int64_t v = static_cast<int64_t>(r) + 1 - cy;
            const int64_t u0 = 1 - static_cast<int64_t>(cx);
            RowSpan& sp = spans[k];
            sp.a0 = c * u0 - s * v; // C u - S v, stepping by C per column
            sp.b0 = c * v + s * u0; // C v + S u, stepping by S per column
            // Columns whose source lies inside: 0 <= cx + floor(a / 65536) < sw and the same
            // for the upward row, solved exactly on the integers.
            int64_t f1, l1, f2, l2;
            linearRange(sp.a0, c, -static_cast<int64_t>(cx) * 65536, (sw - cx) * 65536, f1, l1);
            linearRange(sp.b0, s, -static_cast<int64_t>(cy) * 65536, (sh - cy) * 65536, f2, l2);
            sp.first = std::max<int64_t>({0, f1, f2});
            sp.last = std::min<int64_t>({dw - 1, l1, l2});
        }
        for (int x0 = 0; x0 < dw; x0 += kBlock) {
            const int64_t x1 = std::min(dw, x0 + kBlock) - 1;
            for (int k = 0; k < rows; ++k) {
                const RowSpan& sp = spans[k];
                const int64_t first = std::max<int64_t>(sp.first, x0);
                const int64_t last = std::min<int64_t>(sp.last, x1);
                if (first > last)
                    continue;
                uint32_t* out = dst.rowUp(r0 + k);
                int64_t a = sp.a0 + c * first;
                int64_t b = sp.b0 + s * first;
                if (mode == Compose::Over) {
                    for (int64_t x = first; x <= last; ++x, a += c, b += s)
                        out[x] =
                            overPixel(out[x], bottom[(cx + (a >> 16)) - (cy + (b >> 16)) * stride]);
                } else {
                    for (int64_t x = first; x <= last; ++x, a += c, b += s)
                        out[x] = bottom[(cx + (a >> 16)) - (cy + (b >> 16)) * stride];
                }
            }
        }
    }
}

void rotatePoints(std::span<QPoint> points, int cx, int cy, double angle) {
    const long double c = std::cos(static_cast<long double>(angle));
    const long double s = std::sin(static_cast<long double>(angle));
    for (QPoint& p : points) {
        const long double dx = p.x() - cx;
        const long double dy = p.y() - cy;
        p.setX(roundHalfEven(static_cast<double>(cx + (c * dx - s * dy))));
        p.setY(roundHalfEven(static_cast<double>(cy + (s * dx + c * dy))));
    }
}

} // namespace draw

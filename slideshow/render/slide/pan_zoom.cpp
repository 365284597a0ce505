/*
 * Works out which part of a picture shows at a given position of a movement and resamples it into
 * a frame. prepareSlide() comes first and shrinks a picture that has more pixels than the movement
 * needs. The view functions then give a source rectangle in pixels of the unshrunk picture and a
 * destination in frame pixels, and drawView() applies the slide's scale to read the prepared copy.
 * It blends two rows into one line, then neighbouring columns of that line. The plain, SSSE3 and
 * AVX2 passes use the same integer arithmetic, so they give the same bytes.
 */
#include "slideshow/render/slide/pan_zoom.h"

#include "platform/draw/blit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace slide {

QRectF fillCrop(QSize picture, QSize frame) {
    const double w = picture.width(), h = picture.height();
    const double W = frame.width(), H = frame.height();
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
        return {};
    // A frame wider in proportion than the picture keeps the full width and cuts top and bottom.
    // For 4000 x 3000 in 1920 x 1080 the height is 4000 * 1080 / 1920 = 2250, starting at 375.
    if (W / H > w / h) {
        const double ch = double(draw::roundHalfEven(w * H / W) / 2 * 2);
        return {0.0, (h - ch) / 2.0, w, ch};
    }
    const double cw = double(draw::roundHalfEven(h * W / H) / 2 * 2);
    return {(w - cw) / 2.0, 0.0, cw, h};
}

QRectF fittedRect(QSize picture, QSize frame, bool stretchSmall) {
    const double w = picture.width(), h = picture.height();
    const double W = frame.width(), H = frame.height();
    if (w <= 0 || h <= 0)
        return {};
    // A picture that reaches the frame's size on either axis is always scaled. 800 x 600 in 1920 x
    // 1080 sits at (560, 240) unscaled; with stretchSmall k is 1.8, which gives 1440 x 1080 at x =
    // 240.
    if (!stretchSmall && w < W && h < H)
        return {(W - w) / 2.0, (H - h) / 2.0, w, h};
    const double k = std::min(W / w, H / h);
    return {(W - w * k) / 2.0, (H - h * k) / 2.0, w * k, h * k};
}

namespace {

// cropFor() and destFor() must be given the same layout: filling pairs a cut source with the whole
// frame, fitting pairs the whole picture with a rectangle of its proportions. Mixing them would
// distort the picture.
QRectF cropFor(QSize picture, const FrameLayout& layout) {
    if (layout.fill)
        return fillCrop(picture, layout.frame);
    return {0.0, 0.0, double(picture.width()), double(picture.height())};
}

QRectF destFor(QSize picture, const FrameLayout& layout) {
    if (layout.fill)
        return {0.0, 0.0, double(layout.frame.width()), double(layout.frame.height())};
    return fittedRect(picture, layout.frame, layout.stretchSmall);
}

} // namespace

PanZoomView zoomView(bool zoomIn, QSize picture, const FrameLayout& layout, int direction,
                     int total, double position) {
    const QRectF crop = cropFor(picture, layout);
    const double w = picture.width(), h = picture.height();
    double e = 0.1;
    // e is the share cut from the window, 0 to 0.1 when zooming in and 0.1 to 0 when zooming out.
    // With total = 100 and position = 50 it is 0.05, a window of 95 %. The position is not
    // clamped; past total a zoom in would go below the 90 % that prepareSlide() reckons with.
    if (total > 0)
        e = zoomIn ? position / (10.0 * total) : (total - position) / (10.0 * total);
    const double g = 1.0 - e;
    double x = crop.x(), y = crop.y();
    // The direction picks the point that stays put. When the crop is the whole picture, 0 holds
    // the top left corner, 2 the bottom right one (e * w plus g * w is w) and 4 the centre. An
    // unknown direction leaves the window at the crop's corner.
    switch (direction) {
    case 0:
        x = 0;
        y = 0;
        break;
    case 1:
        x = 0;
        y = e * h;
        break;
    case 2:
        x = e * w;
        y = e * h;
        break;
    case 3:
        x = e * w;
        y = 0;
        break;
    case 4:
        x = e * w / 2;
        y = e * h / 2;
        break;
    case 5:
        x = 0;
        y = e * h / 2;
        break;
    case 6:
        x = e * w / 2;
        y = e * h;
        break;
    case 7:
        x = e * w;
        y = e * h / 2;
        break;
    case 8:
        x = e * w / 2;
        y = 0;
        break;
    default:
        break;
    }
    return {QRectF(x, y, g * crop.width(), g * crop.height()), destFor(picture, layout)};
}

PanZoomView stillView(QSize picture, const FrameLayout& layout) {
    return {cropFor(picture, layout), destFor(picture, layout)};
}

PanZoomView panView(QSize picture, const FrameLayout& layout, int direction, int total,
                    double position) {
    const QRectF crop = cropFor(picture, layout);
    const double cw = crop.width(), ch = crop.height();
    // A movement of no frames stands at its start.
    const double p = total > 0 ? position / (10.0 * total) : 0.0;
    // p climbs from 0 to 0.1 while q falls from 0.1 to 0, so a term in p moves the window right or
    // down and one in q moves it left or up. The window keeps 90 % of the crop and slides within
    // the spare tenth: with cw = 1920, total = 100 and position = 50, p * cw is 96 of at most 192.
    const double q = total > 0 ? (total - position) / (10.0 * total) : 0.1;
    double dx = 0, dy = 0;
    switch (direction) {
    case 1:
        dx = p * cw;
        dy = p * ch;
        break;
    case 2:
        dx = p * cw;
        dy = ch / 10;
        break;
    case 3:
        dx = p * ch;
        dy = ch / 10 - p * ch;
        break;
    case 4:
        // Half of the spare tenth, so the window travels along the middle; ch / 20 does the same
        // for sideways movement.
        dx = cw / 20;
        dy = ch / 10 - p * ch;
        break;
    case 5:
        dx = q * cw;
        dy = ch / 10 - p * ch;
        break;
    case 6:
        dx = q * cw;
        dy = ch / 20;
        break;
    case 7:
        dx = q * ch;
        dy = p * ch;
        break;
    case 8:
        dx = cw / 20;
        dy = p * ch;
        break;
    default:
        break;
    }
    return {QRectF(crop.x() + dx, crop.y() + dy, 0.9 * cw, 0.9 * ch), destFor(picture, layout)};
}

PreparedSlide prepareSlide(const draw::Bitmap& picture, const FrameLayout& layout) {
    PreparedSlide s;
    // The original size is kept even when the pixels are shrunk below, because the views are
    // computed in original pixels and scale translates them.
    s.pictureSize = QSize(picture.width(), picture.height());
    s.layout = layout;
    const QRectF crop = cropFor(s.pictureSize, layout);
    const QRectF dest = destFor(s.pictureSize, layout);
    double k = 1.0;
    if (crop.width() > 0 && crop.height() > 0) {
        // The smallest source window of any movement is 90 % of the crop.
        k = std::max(dest.width() / (0.9 * crop.width()), dest.height() / (0.9 * crop.height()));
    }
    // At k of 1 or more some movement needs all the pixels, and enlarging here would add no
    // detail. An empty crop also ends here, since k then keeps its initial 1.
    if (k >= 1.0 || picture.isNull()) {
        s.picture = picture;
        s.scale = 1.0;
        return s;
    }
    // For 6000 x 4000 filling 1920 x 1080 the crop is 6000 x 3375 and k is 1920 / 5400 = 0.356,
    // giving 2134 x 1423. Shrinking once with a smooth filter also takes in detail that the
    // two-pixel taps of drawView() would step over. The lower limit of 1 keeps a very thin picture
    // from vanishing.
    const int pw = std::max(1, int(std::ceil(picture.width() * k)));
    const int ph = std::max(1, int(std::ceil(picture.height() * k)));
    s.picture = draw::Bitmap(
        picture.image().scaled(pw, ph, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // The exact ratio per axis differs from k by the rounding of the size; the mean is used
    // for both axes (the difference is below one part in a thousand).
    s.scale = 0.5 * (double(pw) / picture.width() + double(ph) / picture.height());
    return s;
}

namespace {

struct Tap {
    int index;  // left (upper) source pixel
    int weight; // weight of the right (lower) pixel, 0..256
};

// Source taps for destination pixels first..last of a destination span starting at dest0 with
// scale srcPerDst, source origin srcOrigin (prepared pixels), clamped to 0..size-1.
std::vector<Tap> taps(int first, int last, double dest0, double srcOrigin, double srcPerDst,
                      int size) {
    std::vector<Tap> out;
    out.reserve(size_t(std::max(0, last - first + 1)));
    for (int i = first; i <= last; ++i) {
        // Pixel centres lie at half positions, hence the + 0.5 before and the - 0.5 after scaling.
        // With dest0 = 0, srcOrigin = 10 and srcPerDst = 0.9, pixel 4 maps to 10 + 4.5 * 0.9 - 0.5
        // = 13.55: index 13, weight 141.
        double s = srcOrigin + (i + 0.5 - dest0) * srcPerDst - 0.5;
        s = std::clamp(s, 0.0, double(size - 1));
        int i0 = int(s);
        int wgt = int((s - i0) * 256.0 + 0.5);
        // A fraction such as 0.999 rounds to 256, which is the next pixel at weight 0; so stored
        // weights stay at 255 or below.
        if (wgt >= 256) {
            ++i0;
            wgt = 0;
        }
        // The last pixel has no neighbour to its right, so its weight must be 0; the passes below
        // rely on that.
        if (i0 >= size - 1) {
            i0 = size - 1;
            wgt = 0;
        }
        out.push_back({i0, wgt});
    }
    return out;
}

// Vertical pass: out[i] = (a[i] * (64 - w) + b[i] * w + 32) / 64 per byte, for n pixels,
// with w = f / 4 (f in 1/256 steps).
void lerpRowsPlain(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, int w) {
    for (int i = 0; i < n; ++i) {
        const uint32_t pa = a[i], pb = b[i];
        uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            // Adding 32 rounds to nearest: 10 and 11 at w = 32 give 704 >> 6 = 11. The largest
            // sum, 255 * 64 + 32, still shifts down to 255, so no channel spills into the next
            // one.
            const uint32_t v = (((pa >> shift) & 0xFF) * uint32_t(64 - w) +
                                ((pb >> shift) & 0xFF) * uint32_t(w) + 32) >>
                               6;
            result |= v << shift;
        }
        out[i] = result;
    }
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("ssse3"))) void lerpRowsSsse3(uint32_t* out, const uint32_t* a,
                                                    const uint32_t* b, int n, int w) {
    // The byte order (64 - w, then w) matches the unpacked order a, b. The multiply-add treats the
    // weights as signed bytes and sums into signed 16 bits; steps of 1/64 keep weights at 64 or
    // less and sums at 16352 or less, whereas 1/256 steps would fit neither.
    const __m128i weights = _mm_set1_epi16(short((64 - w) | (w << 8)));
    const __m128i half = _mm_set1_epi16(32);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        // Unaligned loads are needed because the source rows start at whatever column the view
        // begins with.
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i lo = _mm_srli_epi16(
            _mm_add_epi16(_mm_maddubs_epi16(_mm_unpacklo_epi8(va, vb), weights), half), 6);
        const __m128i hi = _mm_srli_epi16(
            _mm_add_epi16(_mm_maddubs_epi16(_mm_unpackhi_epi8(va, vb), weights), half), 6);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    if (i < n)
        lerpRowsPlain(out + i, a + i, b + i, n - i, w);
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// lerpRowsSsse3() eight pixels a step. The unpacks and the pack work within each 128-bit
// half, so the pack puts the pixels back in their order.
__attribute__((target("avx2"))) void lerpRowsAvx2(uint32_t* out, const uint32_t* a,
                                                  const uint32_t* b, int n, int w) {
    const __m256i weights = _mm256_set1_epi16(short((64 - w) | (w << 8)));
    const __m256i half = _mm256_set1_epi16(32);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        const __m256i lo = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(va, vb), weights), half), 6);
        const __m256i hi = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(va, vb), weights), half), 6);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    }
    // The remainder goes down the chain: of 13 pixels, 8 are done here, 4 by the SSSE3 loop and
    // the last one by the plain loop.
    if (i < n)
        lerpRowsSsse3(out + i, a + i, b + i, n - i, w);
}

bool hasAvx2() {
    // The target attributes compile the AVX2 bodies whatever the build's own settings, so running
    // one on a processor that lacks AVX2 would be an illegal instruction. The answer cannot
    // change, so it is looked up once.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

void lerpRows(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, int f256) {
    // Rounds 1/256 steps to 1/64: 1 becomes 0, 2 becomes 1, and 254 or 255 become 64, so either
    // row can end up with the full weight.
    const int w = (f256 + 2) >> 2;
    if (w == 0 || w == 64) {
        // One row carries the full weight, but out must still be filled because the caller goes on
        // to read it.
        std::copy(w == 0 ? a : b, (w == 0 ? a : b) + n, out);
        return;
    }
#if defined(__x86_64__) || defined(__i386__)
    if (hasAvx2()) {
        lerpRowsAvx2(out, a, b, n, w);
        return;
    }
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) {
        lerpRowsSsse3(out, a, b, n, w);
        return;
    }
#endif
    lerpRowsPlain(out, a, b, n, w);
}

// Column weights of the horizontal pass in 1/64 steps: the byte pair (64 - w, w) four
// times, one pair per colour channel.
uint64_t pairWeights(int weight256) {
    const uint64_t w = uint64_t((weight256 + 2) >> 2);
    const uint64_t pair = (64 - w) | (w << 8);
    // The pair fits in 16 bits, so the multiplication copies it into all four lanes without
    // carries: weight 64 gives w = 16 and the pair 0x1030, repeated four times.
    return pair * 0x0001000100010001ull;
}

using HorizontalPass = void (*)(uint32_t* out, const uint32_t* line, const int* cols,
                                const uint64_t* weights, int n);

// out[i] = line[cols[i]] * (64 - w) + line[cols[i] + 1] * w, rounded, per channel.
void horizontalPlain(uint32_t* out, const uint32_t* line, const int* cols, const uint64_t* weights,
                     int n) {
    for (int i = 0; i < n; ++i) {
        const uint32_t w = uint32_t((weights[i] >> 8) & 0xFF);
        const uint32_t a = line[cols[i]];
        // Besides saving work, this avoids reading the right neighbour where a tap on the last
        // column has none.
        if (w == 0) {
            out[i] = a;
            continue;
        }
        const uint32_t b = line[cols[i] + 1];
        uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t v =
                (((a >> shift) & 0xFF) * (64 - w) + ((b >> shift) & 0xFF) * w + 32) >> 6;
            result |= v << shift;
        }
        out[i] = result;
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Two output pixels, j and j + 1, as 16-bit channels: the two neighbours' channels are
// interleaved by one shuffle and weighted and summed by one multiply-add.
__attribute__((target("ssse3"))) inline __m128i twoPixels(const uint32_t* line, const int* cols,
                                                          const uint64_t* weights, int j) {
    const __m128i interleave = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    // Eight bytes are loaded, the pixel and its right neighbour, even at weight 0. One readable
    // pixel must therefore follow the last column used; drawView() sees to that.
    const __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + cols[j]));
    const __m128i hi = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + cols[j + 1]));
    const __m128i px = _mm_shuffle_epi8(_mm_unpacklo_epi64(lo, hi), interleave);
    // Each 64-bit entry of weights serves one output pixel, so one load covers j and j + 1.
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + j));
    return _mm_srli_epi16(_mm_add_epi16(_mm_maddubs_epi16(px, w), _mm_set1_epi16(32)), 6);
}

// horizontalPlain() with SSSE3, four output pixels a step.
__attribute__((target("ssse3"))) void horizontalSsse3(uint32_t* out, const uint32_t* line,
                                                      const int* cols, const uint64_t* weights,
                                                      int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i a = twoPixels(line, cols, weights, i);
        const __m128i b = twoPixels(line, cols, weights, i + 2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
    }
    if (i < n)
        horizontalPlain(out + i, line, cols + i, weights + i, n - i);
}

// Four output pixels, j to j + 3, as 16-bit channels: pixels j, j + 1 in the low half and
// j + 2, j + 3 in the high half.
__attribute__((target("avx2"))) inline __m256i fourPixels(const uint32_t* line, const int* cols,
                                                          const uint64_t* weights, int j) {
    const __m256i interleave =
        _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6, 3,
                         7, 8, 12, 9, 13, 10, 14, 11, 15);
    auto pair = [&](int k) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + cols[j + k]));
    };
    const __m128i low = _mm_unpacklo_epi64(pair(0), pair(1));
    const __m128i high = _mm_unpacklo_epi64(pair(2), pair(3));
    const __m256i px = _mm256_shuffle_epi8(
        _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1), interleave);
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + j));
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(px, w), _mm256_set1_epi16(32)),
                             6);
}

// horizontalPlain() with AVX2, eight output pixels a step. The pack interleaves the halves
// (j..j+1, j+4..j+5 | j+2..j+3, j+6..j+7); one permute restores the order.
__attribute__((target("avx2"))) void horizontalAvx2(uint32_t* out, const uint32_t* line,
                                                    const int* cols, const uint64_t* weights,
                                                    int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i packed = _mm256_packus_epi16(fourPixels(line, cols, weights, i),
                                                   fourPixels(line, cols, weights, i + 4));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0)));
    }
    if (i < n)
        horizontalSsse3(out + i, line, cols + i, weights + i, n - i);
}
#endif

// Picks the widest pass the processor supports; drawView() asks once per frame and calls the
// result for each row.
HorizontalPass horizontalPass() {
#if defined(__x86_64__) || defined(__i386__)
    if (hasAvx2())
        return horizontalAvx2;
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3)
        return horizontalSsse3;
#endif
    return horizontalPlain;
}

} // namespace

void drawView(draw::Bitmap& out, const PreparedSlide& slide, const PanZoomView& view) {
    const QSize frame = slide.layout.frame;
    // A bitmap that already has the frame's size is reused, so its old content stays until it is
    // cleared or overwritten below.
    if (out.width() != frame.width() || out.height() != frame.height())
        out = draw::Bitmap(frame.width(), frame.height());
    const draw::Bitmap& src = slide.picture;
    const int x0 = std::max(0, int(std::lround(view.dest.left())));
    // x1 and y1 are the last pixels drawn, not one past them: a destination from 240 to 1680 gives
    // x0 = 240, x1 = 1679 and n = 1440. The taps still use the unrounded edges, so fractional
    // positions are not lost.
    const int x1 = std::min(frame.width(), int(std::lround(view.dest.right()))) - 1;
    const int y0 = std::max(0, int(std::lround(view.dest.top())));
    const int y1 = std::min(frame.height(), int(std::lround(view.dest.bottom()))) - 1;
    if (src.isNull() || view.source.width() <= 0 || view.source.height() <= 0 || x0 > x1 ||
        y0 > y1) {
        out.fill(0u);
        return;
    }
    // Transparent black only where the picture does not go, so that a background shows there.
    if (x0 > 0 || y0 > 0 || x1 < frame.width() - 1 || y1 < frame.height() - 1)
        out.fill(0u);
    const double k = slide.scale;
    // The view is in original pixels and src may be shrunk, so origin and step are both multiplied
    // by k: at scale 0.5 a source left of 100 reads from column 50.
    const auto tx = taps(x0, x1, view.dest.left(), view.source.left() * k,
                         view.source.width() * k / view.dest.width(), src.width());
    const auto ty = taps(y0, y1, view.dest.top(), view.source.top() * k,
                         view.source.height() * k / view.dest.height(), src.height());
    // Tap indices never fall from left to right, so the first and last ones bound the columns
    // needed; the extra one is the right neighbour of the last tap. Blending just this span spares
    // the rest of a wide row.
    const int colFirst = tx.front().index;
    const int colLast = std::min(src.width() - 1, tx.back().index + 1);
    const int span = colLast - colFirst + 1;
    // One spare pixel so that the pair read of the last column stays inside the buffer.
    std::vector<uint32_t> blended(size_t(span) + 1);
    const int n = x1 - x0 + 1;
    std::vector<int> cols(static_cast<size_t>(n));
    std::vector<uint64_t> weights(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Relative to colFirst, because the line handed to the horizontal pass starts at that
        // column.
        cols[size_t(i)] = tx[size_t(i)].index - colFirst;
        weights[size_t(i)] = pairWeights(tx[size_t(i)].weight);
    }
    const auto horizontal = horizontalPass();
    for (int y = y0; y <= y1; ++y) {
        const Tap t = ty[size_t(y - y0)];
        const uint32_t* r0 = src.row(t.index) + colFirst;
        const uint32_t* line = r0;
        // A source row can be read directly when no vertical blend is needed and a pixel follows
        // colLast. If the span ends at the picture's edge, the row goes through the buffer even at
        // weight 0, since the pair read would otherwise run past its end.
        if (t.weight != 0 || colLast == src.width() - 1) {
            // On the last row t.index + 1 would lie outside the picture; its weight is 0, so the
            // same row stands in.
            const uint32_t* r1 = src.row(std::min(t.index + 1, src.height() - 1)) + colFirst;
            lerpRows(blended.data(), r0, r1, span, t.weight);
            line = blended.data();
        }
        horizontal(out.row(y) + x0, line, cols.data(), weights.data(), n);
    }
}

void drawPanZoomFrame(draw::Bitmap& out, const PreparedSlide& slide, bool zoomIn, int direction,
                      int total, double position) {
    // The views get the original pictureSize, not the size of the prepared bitmap; drawView()
    // applies the scale itself, and passing the shrunk size would apply it twice.
    drawView(out, slide,
             zoomView(zoomIn, slide.pictureSize, slide.layout, direction, total, position));
}

// total comes before direction here, the reverse of drawPanZoomFrame() and panView(). Both are
// int, so swapped arguments would compile without complaint.
void drawPanZoomFrameEx(draw::Bitmap& out, const PreparedSlide& slide, int total, int direction,
                        double position) {
    drawView(out, slide, panView(slide.pictureSize, slide.layout, direction, total, position));
}

} // namespace slide

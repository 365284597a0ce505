// Transition effects that work on the pixels themselves: the cross-fade, the pivots that turn
// the incoming picture into place about a corner, the pixelating zoom, the seeded dissolve,
// random bars and the channel mix.
//
// "Memory order" below is the bottom row first, each row left to right: the order the seeded
// effects draw their numbers in, so that a seed always gives the same pattern.

#include "platform/draw/simd_lanes.h"
#include "slideshow/render/transitions/drawing.h"
#include "slideshow/render/transitions/effects.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <vector>

namespace transitions {

namespace {

constexpr double kPi = std::numbers::pi;

// The seed of the effects that repeat one pattern on every frame of a transition.
draw::Random seededRandom(const EffectContext& ctx) {
    return draw::Random(static_cast<uint32_t>(ctx.pictureIndex));
}

// Dissolve over one sequence of draws, one per pixel in memory order, walked by kLanes
// generator lanes at once (lane j runs j steps ahead, each lane jumps kLanes steps), which
// draws exactly the numbers a single generator would.
constexpr int kLanes = 8;

class LaneStream {
public:
    explicit LaneStream(uint32_t seed) {
        draw::Random r(seed);
        for (int j = 0; j < kLanes; ++j) {
            r.nextBelow(1);
            m_state[j] = r.seed();
        }
    }

    // Copies image pixels over display pixels where the draw below 100 is under progress.
    void dissolveRow(uint32_t* d, const uint32_t* s, int n, uint32_t progress) {
        int i = 0;
#if defined(__SSE2__)
        if (n >= kLanes) {
            // Four lanes per register: the 32-bit products are taken from the even and odd
            // lanes' 64-bit products, as SSE2 has no 32-bit low multiply.
            __m128i lanes[2] = {
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_state.data())),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_state.data() + 4))};
            const __m128i mul = _mm_set1_epi32(static_cast<int>(kJump.mul));
            const __m128i add = _mm_set1_epi32(static_cast<int>(kJump.add));
            const __m128i hundred = _mm_set1_epi32(100);
            const __m128i limit = _mm_set1_epi32(static_cast<int>(progress));
            for (; i + kLanes <= n; i += kLanes) {
                for (int half = 0; half < 2; ++half) {
                    __m128i& st = lanes[half];
                    const __m128i stOdd = _mm_srli_epi64(st, 32);
                    // Draw below 100: the high word of state * 100.
                    const __m128i pe = _mm_mul_epu32(st, hundred);
                    const __m128i po = _mm_mul_epu32(stOdd, hundred);
                    const __m128i pick =
                        _mm_unpacklo_epi32(_mm_shuffle_epi32(pe, _MM_SHUFFLE(3, 1, 3, 1)),
                                           _mm_shuffle_epi32(po, _MM_SHUFFLE(3, 1, 3, 1)));
                    const __m128i mask = _mm_cmplt_epi32(pick, limit);
                    auto* dp = reinterpret_cast<__m128i*>(d + i + 4 * half);
                    const __m128i sv =
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 4 * half));
                    const __m128i dv = _mm_loadu_si128(dp);
                    _mm_storeu_si128(
                        dp, _mm_or_si128(_mm_and_si128(mask, sv), _mm_andnot_si128(mask, dv)));
                    // Next state of the lane: state * mul + add, low words.
                    const __m128i me = _mm_mul_epu32(st, mul);
                    const __m128i mo = _mm_mul_epu32(stOdd, mul);
                    st = _mm_add_epi32(
                        _mm_unpacklo_epi32(_mm_shuffle_epi32(me, _MM_SHUFFLE(2, 0, 2, 0)),
                                           _mm_shuffle_epi32(mo, _MM_SHUFFLE(2, 0, 2, 0))),
                        add);
                }
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(m_state.data()), lanes[0]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(m_state.data() + 4), lanes[1]);
        }
#endif
        for (; i + kLanes <= n; i += kLanes) {
            for (int j = 0; j < kLanes; ++j) {
                const uint32_t pick =
                    static_cast<uint32_t>((static_cast<uint64_t>(m_state[j]) * 100u) >> 32);
                const uint32_t mask = 0u - static_cast<uint32_t>(pick < progress);
                d[i + j] = (s[i + j] & mask) | (d[i + j] & ~mask);
                m_state[j] = m_state[j] * kJump.mul + kJump.add;
            }
        }
        const int rest = n - i;
        for (int j = 0; j < rest; ++j) {
            const uint32_t pick =
                static_cast<uint32_t>((static_cast<uint64_t>(m_state[j]) * 100u) >> 32);
            if (pick < progress)
                d[i + j] = s[i + j];
        }
        if (rest)
            shift(rest);
    }

private:
    // Drops the first k states (k < kLanes), so that lane 0 again holds the next draw.
    void shift(int k) {
        std::array<uint32_t, kLanes> next{};
        for (int j = 0; j < kLanes; ++j)
            next[j] =
                j + k < kLanes ? m_state[j + k] : m_state[j + k - kLanes] * kJump.mul + kJump.add;
        m_state = next;
    }

    static constexpr draw::Random::Jump kJump = draw::Random::jump(kLanes);
    std::array<uint32_t, kLanes> m_state{};
};

// Pivot: the incoming picture turned about (cx, cy) in the upward-row convention, composited
// over the display as a transparent layer would be.
void pivot(draw::Bitmap& display, const draw::Bitmap& image, int cx, int cy, double angle) {
    rotateBitmapAbout(display, image, cx, cy, angle, draw::Compose::Over);
}

// One channel (byte 0 blue, 1 green, 2 red) of a pixel word.
constexpr uint32_t channelMask(int channel) {
    return 0xFFu << (8 * channel);
}

} // namespace

void effect119(EFFECT_ARGS) {
    EFFECT_UNUSED;
    blendAll(display, image, mulDiv(256, progress, 100));
}

void effect120(EFFECT_ARGS) {
    EFFECT_UNUSED;
    pivot(display, image, -1, -1, (100 - progress) * kPi / 200);
}

void effect121(EFFECT_ARGS) {
    EFFECT_UNUSED;
    pivot(display, image, -1, h, (progress - 100) * kPi / 200);
}

void effect122(EFFECT_ARGS) {
    EFFECT_UNUSED;
    pivot(display, image, w, -1, (progress - 100) * kPi / 200);
}

void effect123(EFFECT_ARGS) {
    EFFECT_UNUSED;
    pivot(display, image, w, h, (100 - progress) * kPi / 200);
}

void effect168(EFFECT_ARGS) {
    EFFECT_UNUSED;
    // The outgoing picture is magnified into its centre until the middle of the transition,
    // then the incoming one comes out of ever smaller blocks; around the middle the two are
    // mixed in the part that is magnified.
    const draw::Bitmap* source = &display;
    int k, mx, my;
    if (progress > 50) {
        source = &image;
        k = mulDiv(progress - 100, 82, 50) + 180;
        mx = w - x;
        my = h - y;
    } else {
        k = 180 - mulDiv(progress, 82, 50);
        mx = x;
        my = y;
    }
    const int xs = mulDiv(mx, k, 100);
    const int ys = mulDiv(my, k, 100);
    int sw = w - 2 * xs;
    int sh = h - 2 * ys;
    if (sw <= 2)
        sw = 2;
    if (sh <= 2)
        sh = 2;
    if (progress > 40 && progress < 60) {
        blendRect(display, image, 5 * progress - 200, xs, ys, sw, sh);
        source = &display;
    }
    stretchNearest(display, -2 * xs, -2 * ys, w + 4 * xs, h + 4 * ys, *source, xs, ys, sw, sh);
}

void effect169(EFFECT_ARGS) {
    EFFECT_UNUSED;
    LaneStream lanes(static_cast<uint32_t>(ctx.pictureIndex));
    const int n = std::min(display.width(), image.width());
    const int rows = std::min(display.height(), image.height());
    for (int r = 0; r < rows; ++r)
        lanes.dissolveRow(display.rowUp(r), image.rowUp(r), n, static_cast<uint32_t>(progress));
}

void effect170(EFFECT_ARGS) {
    EFFECT_UNUSED;
    draw::Random random = seededRandom(ctx);
    const int n = std::min(display.width(), image.width());
    const int rows = std::min(display.height(), image.height());
    for (int r = 0; r < rows; ++r) {
        if (random.nextBelow(100) < progress)
            std::copy_n(image.rowUp(r), n, display.rowUp(r));
    }
}

void effect171(EFFECT_ARGS) {
    EFFECT_UNUSED;
    draw::Random random = seededRandom(ctx);
    const int n = std::min(display.width(), image.width());
    const int rows = std::min(display.height(), image.height());
    // One draw per column, left to right; then every row takes the chosen columns.
    std::vector<uint32_t> mask(static_cast<size_t>(std::max(n, 0)));
    for (int c = 0; c < n; ++c)
        mask[static_cast<size_t>(c)] = random.nextBelow(100) < progress ? 0xFFFFFFFFu : 0u;
    for (int r = 0; r < rows; ++r) {
        uint32_t* d = display.row(r);
        const uint32_t* s = image.row(r);
        for (int c = 0; c < n; ++c)
            d[c] = (s[c] & mask[static_cast<size_t>(c)]) | (d[c] & ~mask[static_cast<size_t>(c)]);
    }
}

void effect172(EFFECT_ARGS) {
    EFFECT_UNUSED;
    draw::Random random = seededRandom(ctx);
    const int first = random.nextBelow(3);
    int second = random.nextBelow(3);
    while (second == first)
        second = random.nextBelow(3);
    const int third = 3 - first - second;

    // Channels already complete take the image's byte; one channel moves by k / 256.
    uint32_t done = 0;
    int moving;
    int k;
    if (progress <= 33) {
        moving = first;
        k = mulDiv(256, progress, 33);
    } else if (progress <= 66) {
        done = channelMask(first);
        moving = second;
        k = mulDiv(256, progress - 33, 33);
    } else {
        done = channelMask(first) | channelMask(second);
        moving = third;
        k = mulDiv(256, progress - 66, 33);
    }
    const uint32_t blend = channelMask(moving);
    const uint32_t keep = ~(done | blend);
    const uint32_t kk = static_cast<uint32_t>(std::clamp(k, 0, 256));
    const uint32_t ik = 256 - kk;
    const int shift = 8 * moving;
    const int n = std::min(display.width(), image.width());
    const int rows = std::min(display.height(), image.height());
    for (int r = 0; r < rows; ++r) {
        uint32_t* d = display.row(r);
        const uint32_t* s = image.row(r);
        int c = 0;
#if defined(__SSE2__)
        // Every byte blended in 16-bit lanes, then the masks pick per channel.
        const draw::lanes::BlendWeights weights = draw::lanes::blendWeights(kk);
        const __m128i mKeep = _mm_set1_epi32(static_cast<int>(keep));
        const __m128i mDone = _mm_set1_epi32(static_cast<int>(done));
        const __m128i mBlend = _mm_set1_epi32(static_cast<int>(blend));
        for (; c + 4 <= n; c += 4) {
            const __m128i vd = draw::lanes::load4(d + c);
            const __m128i vs = draw::lanes::load4(s + c);
            const __m128i mixed = draw::lanes::blendBytes(vd, vs, weights);
            const __m128i out =
                _mm_or_si128(_mm_or_si128(_mm_and_si128(vd, mKeep), _mm_and_si128(vs, mDone)),
                             _mm_and_si128(mixed, mBlend));
            draw::lanes::store4(d + c, out);
        }
#endif
        for (; c < n; ++c) {
            const uint32_t dp = d[c];
            const uint32_t sp = s[c];
            // d + floor(k (s - d) / 256) == ((256 - k) d + k s) >> 8 for bytes d and s.
            const uint32_t dc = (dp >> shift) & 0xFFu;
            const uint32_t sc = (sp >> shift) & 0xFFu;
            const uint32_t mixed = ((dc * ik + sc * kk) >> 8) << shift;
            d[c] = (dp & keep) | (sp & done) | (mixed & blend);
        }
    }
}

} // namespace transitions

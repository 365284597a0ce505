#pragma once
// SSE2 lanes shared by the per-pixel loops of the blits and of the transitions. Private to
// those loops: no public drawing header includes it and nothing outside a row loop should. A
// caller keeps its plain loop for the row's tail and for builds without SSE2, and both give the
// same bytes (the transition hashes and the blit tests hold them to it).

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace draw::lanes {

// Four pixels from p; p needs no alignment.
inline __m128i load4(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store4(uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// k and 256 - k in every 16-bit lane, for blendBytes(). k in 0..256.
struct BlendWeights {
    __m128i k;
    __m128i inverse;
};
inline BlendWeights blendWeights(uint32_t k) {
    return {_mm_set1_epi16(static_cast<short>(k)), _mm_set1_epi16(static_cast<short>(256 - k))};
}

// Every byte of four pixels as ((256 - k) d + k s) >> 8, which is d + floor(k (s - d) / 256);
// eight bytes at a time in 16-bit lanes, where (256 - k) d + k s <= 255 * 256 fits.
inline __m128i blendBytes(__m128i d, __m128i s, const BlendWeights& w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), w.inverse),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), w.k)),
                       8);
    const __m128i hi =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), w.inverse),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), w.k)),
                       8);
    return _mm_packus_epi16(lo, hi);
}

} // namespace draw::lanes

#endif

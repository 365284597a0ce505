/*
 * Turns decimal frame rates into exact fractions and scales 64-bit counts by such fractions, so
 * positions in frames or samples need no floating-point rate.
 */
#include "platform/script/clip_graph.h"

#include <cmath>
#include <numeric>

namespace script {

Rate rateFromDecimal(double fps) {
    for (int64_t n = 24; n <= 120; n += 6) {
        const double ntsc = double(n) * 1000.0 / 1001.0;
        if (std::fabs(fps - ntsc) < 0.0005 || (n == 30 && std::fabs(fps - 29.976) < 0.0005))
            return Rate{n * 1000, 1001};
    }
    const int64_t milli = std::llround(fps * 1000.0);
    if (milli % 1000 == 0)
        return Rate{milli / 1000, 1};
    // 12.5 becomes 12500/1000, which the common divisor 500 reduces to 25/2.
    int64_t num = milli, den = 1000;
    for (int64_t g = std::gcd(num, den); g > 1; g = std::gcd(num, den)) {
        num /= g;
        den /= g;
    }
    return Rate{num, den};
}

int64_t scaleRounded(int64_t value, int64_t num, int64_t den) {
    if (den <= 0)
        return 0;
    __extension__ using Wide = __int128;
    // Adding half the divisor rounds: 5 × 1 / 2 becomes (5 + 1) / 2 = 3.
    const Wide scaled = (Wide(value) * num + den / 2) / den;
    const Wide limit = Wide(INT64_MAX);
    return int64_t(scaled > limit ? limit : (scaled < -limit ? -limit : scaled));
}

} // namespace script

#pragma once
// The pseudo-random generator the effects draw from: a 32-bit linear congruential generator
// (seed = seed * 134775813 + 1) whose nextBelow(n) is the high word of seed * n. One object per
// user (the encoder thread and each on-screen player own one), so no lock is needed.

#include <cstdint>

namespace draw {

class Random {
public:
    explicit Random(uint32_t seed = 0) : m_seed(seed) {}

    uint32_t seed() const { return m_seed; }
    void setSeed(uint32_t seed) { m_seed = seed; }

    // A number in [0, range); 0 when range <= 0.
    int nextBelow(int range) {
        m_seed = m_seed * kMultiplier + kIncrement;
        if (range <= 0)
            return 0;
        return static_cast<int>((static_cast<uint64_t>(m_seed) * static_cast<uint32_t>(range)) >>
                                32);
    }

    // A number in [0, 1).
    double nextUnit() {
        m_seed = m_seed * kMultiplier + kIncrement;
        return static_cast<double>(m_seed) / 4294967296.0;
    }

    // The generator's step as an affine map of the seed: seed -> mul * seed + add.
    struct Jump {
        uint32_t mul;
        uint32_t add;
    };
    static constexpr uint32_t kMultiplier = 134775813u;
    static constexpr uint32_t kIncrement = 1u;

    // The map that n steps amount to, so that several lanes can walk one sequence in
    // parallel (lane j starting j steps ahead and every lane jumping by the lane count) and
    // still draw exactly the numbers one generator would.
    static constexpr Jump jump(uint32_t n) {
        Jump total{1u, 0u};
        Jump step{kMultiplier, kIncrement};
        while (n) {
            if (n & 1u)
                total = {total.mul * step.mul, total.add * step.mul + step.add};
            step = {step.mul * step.mul, step.add * step.mul + step.add};
            n >>= 1;
        }
        return total;
    }

    // Advances the seed by n steps at once.
    void skip(uint32_t n) {
        const Jump j = jump(n);
        m_seed = m_seed * j.mul + j.add;
    }

    // The draw below range that a given state (a seed just after a step) stands for.
    static int drawOf(uint32_t state, uint32_t range) {
        return static_cast<int>((static_cast<uint64_t>(state) * range) >> 32);
    }

private:
    uint32_t m_seed;
};

} // namespace draw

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
        m_seed = m_seed * 134775813u + 1u;
        if (range <= 0)
            return 0;
        return static_cast<int>((static_cast<uint64_t>(m_seed) * static_cast<uint32_t>(range)) >> 32);
    }

    // A number in [0, 1).
    double nextUnit() {
        m_seed = m_seed * 134775813u + 1u;
        return static_cast<double>(m_seed) / 4294967296.0;
    }

private:
    uint32_t m_seed;
};

}  // namespace draw

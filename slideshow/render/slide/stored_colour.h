#pragma once
// Windows colour values as the decoration strings store them: red in the low byte, then
// green and blue; a high byte of 0xFF marks a system colour whose index is the low byte
// (resolved to the usual Windows defaults). Only the low 32 bits of a stored value count.

#include <QColor>

#include <cstdint>

namespace slide {

// The colour with the given alpha byte (0..255).
QColor storedColour(int64_t value, int alpha = 255);
// The inverse: the stored value of an opaque colour (red in the low byte, no system flag).
int64_t storedValue(const QColor& colour);

// Positions further out than this from the picture are drawn as if there: far off the
// picture either way, and pixel arithmetic on them cannot overflow.
inline int clampPosition(int v) {
    constexpr int kFar = 1000000;
    return v < -kFar ? -kFar : (v > kFar ? kFar : v);
}

// Per cent to an alpha byte, rounding down: 100 -> 255, 50 -> 127.
inline int alphaByte(int percent) {
    return percent * 255 / 100;
}

} // namespace slide

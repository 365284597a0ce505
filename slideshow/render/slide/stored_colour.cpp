/*
 * Converts between stored Windows colour values and QColor.
 */
#include "slideshow/render/slide/stored_colour.h"

#include <algorithm>
#include <array>

namespace slide {

namespace {

// RGB of the system colours 0..30 as Windows sets them by default.
constexpr std::array<uint32_t, 31> kSystemColours = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};

} // namespace

// The cast keeps the low 32 bits, so a negative value works: -16777211 is 0xFF000005, system
// colour 5, white. An index of 31 or more gives black. The table holds red in the high byte, plain
// values in the low byte, hence the two shift orders.
QColor storedColour(int64_t value, int alpha) {
    const uint32_t v = static_cast<uint32_t>(value);
    alpha = std::clamp(alpha, 0, 255);
    if ((v >> 24) == 0xFF) {
        const uint32_t index = v & 0xFF;
        const uint32_t rgb = index < kSystemColours.size() ? kSystemColours[index] : 0;
        return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF), alpha);
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), alpha);
}

// toRgb() first, as the colour may be held in another model such as HSV. Alpha is dropped; (255,
// 128, 0) gives 33023.
int64_t storedValue(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return int64_t(rgb.red()) | (int64_t(rgb.green()) << 8) | (int64_t(rgb.blue()) << 16);
}

} // namespace slide

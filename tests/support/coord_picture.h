#pragma once
// Test pictures whose pixels say where they come from: every pixel of coordPicture(w, h, tag)
// is opaque and holds its own x (12 bits), y (11 bits) and a one-bit tag that tells two
// pictures apart, so a test can decode from any output pixel which picture and which source
// pixel it was copied from. Sizes up to 4096 x 2048.

#include <QImage>

#include <cstdint>

namespace testsupport {

constexpr uint32_t coordPixel(int x, int y, int tag) {
    return 0xFF000000u | (static_cast<uint32_t>(tag & 1) << 23) |
           (static_cast<uint32_t>(y & 0x7FF) << 12) | static_cast<uint32_t>(x & 0xFFF);
}
constexpr int coordX(uint32_t p) {
    return static_cast<int>(p & 0xFFF);
}
constexpr int coordY(uint32_t p) {
    return static_cast<int>((p >> 12) & 0x7FF);
}
constexpr int coordTag(uint32_t p) {
    return static_cast<int>((p >> 23) & 1);
}

// A premultiplied ARGB32 picture of coordPixel values.
inline QImage coordPicture(int w, int h, int tag) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = coordPixel(x, y, tag);
    }
    return img;
}

} // namespace testsupport

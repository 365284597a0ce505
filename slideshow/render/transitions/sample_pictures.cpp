#include "slideshow/render/transitions/sample_pictures.h"

#include <algorithm>
#include <cstdint>

namespace transitions {

namespace {

// 5 x 7 glyphs of the two digits, one row per string, '#' set.
constexpr const char* kGlyphs[2][7] = {
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
};

uint32_t rgb(int r, int g, int b) {
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
}

} // namespace

QImage samplePicture(int which, int w, int h) {
    QImage img(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
    w = img.width();
    h = img.height();
    const int side = std::min(w, h);
    // The glyph: 5 x 7 cells in the upper left (picture 0) or lower right (picture 1) third.
    const int cell = std::max(1, side / 12);
    const int gx = which == 0 ? w / 8 : w - w / 8 - 5 * cell;
    const int gy = which == 0 ? h / 8 : h - h / 8 - 7 * cell;
    // A disc off centre, on the other side from the glyph.
    const int cx = which == 0 ? w * 7 / 10 : w * 3 / 10;
    const int cy = which == 0 ? h * 6 / 10 : h * 4 / 10;
    const int r = side * 15 / 100;
    const int grid = std::max(2, w / 8);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            uint32_t p;
            if (which == 0) {
                // Red to yellow across, darker downwards, with a dark grid.
                p = rgb(255 - 60 * y / h, 40 + 200 * x / w, 30);
                if (x % grid == 0 || y % grid == 0)
                    p = rgb(70, 20, 10);
            } else {
                // Blue to teal across with diagonal stripes.
                const bool stripe = ((x + y) / std::max(2, side / 10)) % 2 == 0;
                p = rgb(20, 60 + 150 * x / w, 230 - 90 * y / h - (stripe ? 50 : 0));
            }
            const int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy <= r * r)
                p = which == 0 ? rgb(250, 240, 200) : rgb(240, 210, 40);
            const int lx = x - gx, ly = y - gy;
            if (lx >= 0 && ly >= 0 && lx < 5 * cell && ly < 7 * cell &&
                kGlyphs[which & 1][ly / cell][lx / cell] == '#')
                p = rgb(255, 255, 255);
            row[x] = p;
        }
    }
    return img;
}

} // namespace transitions

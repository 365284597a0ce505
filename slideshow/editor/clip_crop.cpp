/*
 * Computes the kept rectangle of a clip's picture, either fresh for a crop mode or after one of
 * its values was edited. cropForMode() centres the result, while followCropEdit() first fits the
 * edited value into the picture, then derives the other size from the aspect, and clamps once
 * more.
 */
#include "slideshow/editor/clip_crop.h"

#include <algorithm>
#include <cmath>

namespace editor {

namespace {

ClipCrop whole(int w, int h) {
    return {0, 0, std::max(0, w), std::max(0, h)};
}

// Keeps the rectangle's corner and sizes inside 0..W x 0..H.
void clampInside(ClipCrop& c, int w, int h) {
    // Sizes come first, because the corner's upper bounds depend on them.
    c.width = std::clamp(c.width, 0, std::max(0, w));
    c.height = std::clamp(c.height, 0, std::max(0, h));
    c.x = std::clamp(c.x, 0, std::max(0, w - c.width));
    c.y = std::clamp(c.y, 0, std::max(0, h - c.height));
}

} // namespace

ClipCropLimits clipCropLimits(int w, int h) {
    return {std::max(0, w - 100), std::max(0, h - 100), std::max(0, w), std::max(0, h)};
}

int cropRound(double value) {
    return static_cast<int>(std::lround(value));
}

ClipCrop cropForMode(int mode, int rotateMode, int w, int h, double rRate) {
    // Written as !(rRate > 0.0), the test also rejects NaN.
    if (mode != kOutputAspectCrop || w <= 0 || h <= 0 || !(rRate > 0.0))
        return whole(w, h);
    // For 1200 x 900 and rRate 1.5, the width is 900 / 1.5 = 600 and x is 300; turned, 600 x 900
    // becomes 900 x 600.
    if (clipQuarterTurn(rotateMode)) {
        // Turned, the kept width becomes the output's height.
        ClipCrop c{0, 0, cropRound(h / rRate), h};
        // A picture 500 wide and 900 high cannot give 600, so it keeps 500 x 750 with y = 75.
        if (c.width > w) {
            c.width = w;
            c.height = std::min(h, cropRound(w * rRate));
        }
        c.x = (w - c.width) / 2;
        c.y = (h - c.height) / 2;
        return c;
    }
    const double aspect = static_cast<double>(w) / h;
    if (std::abs(aspect - rRate) < 0.01)
        return whole(w, h);
    if (aspect > rRate) {
        const int width = cropRound(h * rRate);
        return {(w - width) / 2, 0, width, h};
    }
    const int height = cropRound(w / rRate);
    return {0, (h - height) / 2, w, height};
}

ClipCrop followCropEdit(ClipCrop c, CropEdit edited, int mode, int rotateMode, int w, int h,
                        double rRate) {
    const ClipCropLimits limits = clipCropLimits(w, h);
    c.x = std::clamp(c.x, 0, limits.maxX);
    c.y = std::clamp(c.y, 0, limits.maxY);
    c.width = std::clamp(c.width, 0, limits.maxWidth);
    c.height = std::clamp(c.height, 0, limits.maxHeight);
    switch (edited) {
    case CropEdit::Width:
        if (c.x + c.width > w)
            c.x = w - c.width;
        break;
    case CropEdit::Height:
        if (c.y + c.height > h)
            c.y = h - c.height;
        break;
    case CropEdit::X:
        if (c.x + c.width > w)
            c.width = w - c.x;
        break;
    case CropEdit::Y:
        if (c.y + c.height > h)
            c.height = h - c.y;
        break;
    }
    if (mode != kOutputAspectCrop || !(rRate > 0.0))
        return c;
    // The kept rectangle's own aspect: the output's, or its inverse when the turn follows.
    const double aspect = clipQuarterTurn(rotateMode) ? 1.0 / rRate : rRate;
    // A moved corner may just have shortened its size, so X leads through the width and Y through
    // the height.
    const bool widthLeads = edited == CropEdit::Width || edited == CropEdit::X;
    if (widthLeads)
        c.height = cropRound(c.width / aspect);
    else
        c.width = cropRound(c.height * aspect);
    // Clamped again, the shrunk size pulls the other along.
    if (c.y + c.height > h) {
        // In 1200 x 900 at y = 200 with aspect 1.5, width 1200 asks for height 800; only 700 fits,
        // so the width drops to 1050.
        c.height = std::max(0, h - c.y);
        c.width = cropRound(c.height * aspect);
    }
    if (c.x + c.width > w) {
        c.width = std::max(0, w - c.x);
        c.height = cropRound(c.width / aspect);
    }
    clampInside(c, w, h);
    return c;
}

} // namespace editor

#include "slideshow/render/transitions/effects_regions_builders.h"

#include <algorithm>

namespace transitions {

std::optional<draw::Region> createBarRgn(int xp, int yp, int w, int h, int hMode, int vMode) {
    draw::ComplexRegion cr;
    const int a = std::min(w, h) / 50 + 1;

    const bool rowsSecond = xp > w;
    for (int b = rowsSecond ? a : 0; b < h + a;) {
        const int t1 = b + a, t2 = t1 + a;
        if (rowsSecond) {
            if (hMode == 1 || hMode == 4)
                cr.addRect(2 * w - xp, b, w, t1);
            if (hMode == 2 || hMode == 5)
                cr.addRect(0, b, xp - w, t1);
            cr.addRect(0, b - a, w, b);
        } else {
            if (hMode == 1 || hMode == 5)
                cr.addRect(w - xp, b, w, t1);
            if (hMode == 2 || hMode == 4)
                cr.addRect(0, b, xp, t1);
            if (hMode == 3) {
                cr.addRect(0, t1, xp, t2);
                cr.addRect(w - xp, b, w, t1);
            }
        }
        b = t2;
    }

    const bool columnsSecond = yp > h;
    for (int c = columnsSecond ? a : 0; c < w + a;) {
        const int r1 = c + a, r2 = r1 + a;
        if (columnsSecond) {
            if (vMode == 1 || vMode == 4)
                cr.addRect(c, 2 * h - yp, r1, h);
            if (vMode == 2 || vMode == 5)
                cr.addRect(c, 0, r1, yp - h);
            cr.addRect(c - a, 0, c, h);
        } else {
            if (vMode == 1 || vMode == 5)
                cr.addRect(c, h - yp, r1, h);
            if (vMode == 2 || vMode == 4)
                cr.addRect(c, 0, r1, yp);
            if (vMode == 3) {
                cr.addRect(c, h - yp, r1, h);
                cr.addRect(r1, 0, r2, yp);
            }
        }
        c = r2;
    }
    return cr.createRegion(frameRect(w, h));
}

std::optional<draw::Region> createShredRgn(int xp, int yp, int w, int h, int hMode, int vMode,
                                           draw::Random& random) {
    draw::ComplexRegion cr;
    const int c = std::min(w, h) / 200 + 1;
    const int hw = w / 2, hh = h / 2;
    const int dr = h % c, dc = w % c;

    if (hMode != 0) {
        const int f = xp < w ? w / 10 : 0;
        for (int top = 0; top < h; top += c) {
            int r = random.nextBelow(2 * f) + xp - f;
            const int bottom = top + c + dr;
            switch (hMode) {
            case 1:
                cr.addRect(w - r, top, w, bottom);
                break;
            case 2:
                cr.addRect(0, top, r, bottom);
                break;
            case 3:
                r /= 2;
                cr.addRect(hw - r, top, hw, bottom);
                cr.addRect(hw, top, hw + r, bottom);
                break;
            case 4:
                r /= 2;
                cr.addRect(w - r, top, w, bottom);
                cr.addRect(0, top, r, bottom);
                break;
            default:
                break;
            }
        }
    }
    if (vMode != 0) {
        const int f = yp < h ? h / 10 : 0;
        for (int left = 0; left < w; left += c) {
            int r = random.nextBelow(2 * f) + yp - f;
            const int right = left + c + dc;
            switch (vMode) {
            case 1:
                cr.addRect(left, h - r, right, h);
                break;
            case 2:
                cr.addRect(left, 0, right, r);
                break;
            case 3:
                r /= 2;
                cr.addRect(left, hh - r, right, hh);
                cr.addRect(left, hh, right, hh + r);
                break;
            case 4:
                r /= 2;
                cr.addRect(left, h - r, right, h);
                cr.addRect(left, 0, right, r);
                break;
            default:
                break;
            }
        }
    }
    return cr.createRegion(frameRect(w, h));
}

namespace {

// The speckle test of distance k (in speckle sizes) from the solid edge: always at k = 1,
// with chance 2 in k up to e, 1 in k beyond.
bool speckleShown(draw::Random& random, int k, int e) {
    return random.nextBelow(k) <= (k <= e ? 1 : 0);
}

} // namespace

std::optional<draw::Region> createSpeckleRgn(int xp, int yp, int w, int h, int hMode, int vMode,
                                             draw::Random& random) {
    draw::ComplexRegion cr;
    if (hMode != 0) {
        const int c = xp < w ? w / 10 : 0;
        const int d = std::max(c / 20, 2);
        const int n = c / d, e = (3 * c) / (4 * d);
        for (int top = 0; top < h; top += d / 2) {
            if (hMode == 1) {
                cr.addRect(w - xp, top, w, top + d);
                for (int k = n; k >= 1; --k)
                    if (speckleShown(random, k, e))
                        cr.addRect(w - xp - d * k, top, w - xp - d * k + d, top + d);
            } else if (hMode == 2) {
                cr.addRect(0, top, xp, top + d);
                for (int k = n; k >= 1; --k)
                    if (speckleShown(random, k, e))
                        cr.addRect(xp + d * k - d, top, xp + d * k, top + d);
            }
        }
    }
    if (vMode != 0) {
        const int c = yp < h ? h / 10 : 0;
        const int d = std::max(c / 20, 2);
        const int n = c / d, e = (3 * c) / (4 * d);
        for (int left = 0; left < w; left += d / 2) {
            if (vMode == 1) {
                cr.addRect(left, h - yp, left + d, h);
                for (int k = n; k >= 1; --k)
                    if (speckleShown(random, k, e))
                        cr.addRect(left, h - yp - d * k, left + d, h - yp - d * k + d);
            } else if (vMode == 2) {
                cr.addRect(left, 0, left + d, yp);
                for (int k = n; k >= 1; --k)
                    if (speckleShown(random, k, e))
                        cr.addRect(left, yp + d * k - d, left + d, yp + d * k);
            }
        }
    }
    return cr.createRegion(frameRect(w, h));
}

void revealThrough(draw::Bitmap& display, const draw::Bitmap& image,
                   const std::optional<draw::Region>& region) {
    if (region)
        draw::copyThroughRegion(display, image, *region);
}

} // namespace transitions

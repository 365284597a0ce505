// Transition effects: the incoming picture revealed through a clip shape (rounded rectangles,
// ellipses, triangles, diamonds, zigzag bands, pie sectors, turning polygons). Several shapes
// of one effect are joined by union; an exclusive or with the whole frame turns a shrinking
// shape into a closing one.

#include "slideshow/render/transitions/drawing.h"
#include "slideshow/render/transitions/effects.h"
#include "slideshow/render/transitions/effects_regions_builders.h"

#include <QPoint>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace transitions {

namespace {

using draw::Region;
using draw::RegionBuilder;
using draw::RegionRect;
using Points = std::initializer_list<QPoint>;

Region polygon(std::span<const QPoint> points, int w, int h) {
    return Region::polygon(points, frameRect(w, h));
}
Region polygon(Points points, int w, int h) {
    return polygon(std::span<const QPoint>(points.begin(), points.size()), w, h);
}

Region roundRect(int left, int top, int right, int bottom, int cw, int ch, int w, int h) {
    return Region::roundRect({left, top, right, bottom}, cw, ch, frameRect(w, h));
}

Region fullXor(const Region& shape, int w, int h) {
    return Region::rect(frameRect(w, h), frameRect(w, h)).xored(shape);
}

// The union of several polygons (each filled on its own, so opposite orientations do not
// cancel), copied through.
void revealPolygons(draw::Bitmap& display, const draw::Bitmap& image, int w, int h,
                    std::initializer_list<Points> polygons) {
    RegionBuilder b(frameRect(w, h));
    for (const Points& p : polygons)
        b.addPolygon(std::span<const QPoint>(p.begin(), p.size()));
    revealThrough(display, image, b.build());
}

void revealPolygon(draw::Bitmap& display, const draw::Bitmap& image, int w, int h, Points p) {
    revealThrough(display, image, polygon(p, w, h));
}

// One turn over the transition, 3.6 degrees per progress step; an odd picture position turns
// the other way, so the direction stays fixed for one transition and varies between pictures.
double turnAngle(int progress, const EffectContext& ctx) {
    const double a = progress * std::numbers::pi / 50.0;
    return (ctx.pictureIndex & 1) ? -a : a;
}

void revealTurned(draw::Bitmap& display, const draw::Bitmap& image, int w, int h,
                  std::span<QPoint> points, int cx, int cy, double angle) {
    rotatePoints(points, cx, cy, angle);
    revealThrough(display, image, polygon(points, w, h));
}

// A pie of radius r about (cx, cy): the centre and `steps` points on the circle from start
// towards end (the last one step short of end), filled with the winding rule.
Region createSweepRgn(int cx, int cy, int r, double start, double end, int steps, int w, int h) {
    std::vector<QPoint> points;
    points.reserve(size_t(std::max(steps, 0)) + 1);
    points.emplace_back(cx, cy);
    for (int k = 0; k < steps; ++k) {
        const double t = start + k * (end - start) / steps;
        points.emplace_back(cx + roundHalfEven(r * std::cos(t)),
                            cy + roundHalfEven(r * std::sin(t)));
    }
    return polygon(points, w, h);
}

void sweep(draw::Bitmap& display, const draw::Bitmap& image, int w, int h, int progress,
           double direction) {
    const int hw = w / 2, hh = h / 2;
    const int r = int(std::ceil(std::hypot(double(hh), double(hw))));
    const double start = -std::numbers::pi / 2;
    const double end = direction * progress * std::numbers::pi / 50.0 - std::numbers::pi / 2;
    revealThrough(display, image, createSweepRgn(hw, hh, r, start, end, progress, w, h));
}

// A zigzag band of 24 points: along the first axis at 0, s, ..., 11s, its two edges at
// mid - c +/- n and mid + c +/- n, alternating; `across` swaps the axes.
void zigzag(draw::Bitmap& display, const draw::Bitmap& image, int w, int h, int s, int n, int c,
            int mid, bool across) {
    std::array<QPoint, 24> points;
    for (int i = 0; i < 12; ++i) {
        const int along = i * s;
        const int swing = (i % 2 == 0) ? n : -n;
        const int upper = mid - c + swing, lower = mid + c + swing;
        points[size_t(i)] = across ? QPoint(upper, along) : QPoint(along, upper);
        points[size_t(23 - i)] = across ? QPoint(lower, along) : QPoint(along, lower);
    }
    revealThrough(display, image, polygon(points, w, h));
}

} // namespace

// Curved reveals: a huge rounded rectangle whose curved edge sweeps across.
void effect058(EFFECT_ARGS) {
    (void)y, (void)progress, (void)ctx;
    revealThrough(display, image, roundRect(-2 * w, 0, 2 * x, h + 1, 2 * w, 2 * w, w, h));
}
void effect059(EFFECT_ARGS) {
    (void)y, (void)progress, (void)ctx;
    revealThrough(display, image, roundRect(w - 2 * x, 0, 3 * w, h + 1, 2 * w, 2 * w, w, h));
}
void effect069(EFFECT_ARGS) {
    (void)x, (void)progress, (void)ctx;
    revealThrough(display, image, roundRect(0, -2 * h, w + 1, 2 * y, 2 * h, 2 * h, w, h));
}
void effect070(EFFECT_ARGS) {
    (void)x, (void)progress, (void)ctx;
    revealThrough(display, image, roundRect(0, h - 2 * y, w + 1, 3 * h, 2 * h, 2 * h, w, h));
}
void effect080(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    revealThrough(display, image, roundRect(-w, -h, (3 * x) / 2, (3 * y) / 2, 2 * w, 2 * h, w, h));
}
void effect081(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    revealThrough(display, image,
                  roundRect(w - (3 * x) / 2, -h, 2 * w, (3 * y) / 2, 2 * w, 2 * h, w, h));
}
void effect082(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    revealThrough(display, image,
                  roundRect(-w, h - (3 * y) / 2, (3 * x) / 2, 2 * h, 2 * w, 2 * h, w, h));
}
void effect083(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    revealThrough(display, image,
                  roundRect(w - (3 * x) / 2, h - (3 * y) / 2, 2 * w, 2 * h, 2 * w, 2 * h, w, h));
}

// Elliptic reveals: a nearly elliptic rounded rectangle growing from, or closing to, the centre.
void effect084(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    const int hw = w / 2, hh = h / 2;
    revealThrough(display, image,
                  roundRect(hw - x, hh - y, hw + x, hh + y, (9 * x) / 5, (9 * y) / 5, w, h));
}
void effect085(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    const int hw = w / 2, hh = h / 2;
    const Region hole = roundRect(x - hw, y - hh, 3 * hw - x, 3 * hh - y, (9 * (w - x)) / 5,
                                  (9 * (h - y)) / 5, w, h);
    revealThrough(display, image, fullXor(hole, w, h));
}

// Diagonal reveals: a right triangle growing from a corner.
void effect110(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    revealPolygon(display, image, w, h, {{0, 0}, {2 * x, 0}, {0, 2 * y}});
}
void effect111(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    revealPolygon(display, image, w, h, {{w, 0}, {w - 2 * x, 0}, {w, 2 * y}});
}
void effect112(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    revealPolygon(display, image, w, h, {{0, h}, {2 * x, h}, {0, h - 2 * y}});
}
void effect113(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    revealPolygon(display, image, w, h, {{w, h}, {w - 2 * x, h}, {w, h - 2 * y}});
}

// Diagonal sweeps: two triangles from opposite corners.
void effect114(EFFECT_ARGS) {
    (void)y, (void)progress, (void)ctx;
    revealPolygons(display, image, w, h, {{{0, h}, {0, 0}, {x, h}}, {{w, h}, {w, 0}, {w - x, 0}}});
}
void effect115(EFFECT_ARGS) {
    (void)x, (void)progress, (void)ctx;
    revealPolygons(display, image, w, h, {{{w, 0}, {0, 0}, {w, y}}, {{w, h}, {0, h}, {0, h - y}}});
}

// Starbursts: four triangles from the centre sweeping along the edges.
void effect116(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    const QPoint c(w / 2, h / 2);
    revealPolygons(display, image, w, h,
                   {{c, {0, 0}, {x, 0}},
                    {c, {0, h}, {0, h - y}},
                    {c, {w, h}, {w - x, h}},
                    {c, {w, 0}, {w, y}}});
}
void effect117(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    const QPoint c(w / 2, h / 2);
    revealPolygons(display, image, w, h,
                   {{c, {0, 0}, {0, y}},
                    {c, {0, h}, {x, h}},
                    {c, {w, h}, {w, h - y}},
                    {c, {w, 0}, {w - x, 0}}});
}

// Triangular shred: a grid of downward triangles growing about their cell centres.
void effect118(EFFECT_ARGS) {
    (void)x, (void)y, (void)ctx;
    const int sx = w / 10 + 1, bx = mulDiv(sx, progress, 50);
    const int sy = h / 10 + 1, by = mulDiv(sy, progress, 50);
    RegionBuilder b(frameRect(w, h));
    for (int cx = sx; cx - sx < w; cx += 2 * sx) {
        for (int t = 0; t < h + sy; t += 2 * sy) {
            const int cy = t + sy;
            const std::array<QPoint, 3> tri{QPoint(cx - bx, cy - by), QPoint(cx, cy + by),
                                            QPoint(cx + bx, cy - by)};
            b.addPolygon(tri);
        }
    }
    revealThrough(display, image, b.build());
}

// Sweeps: a pie from the top, clockwise or anticlockwise.
void effect144(EFFECT_ARGS) {
    (void)x, (void)y, (void)ctx;
    sweep(display, image, w, h, progress, 1.0);
}
void effect145(EFFECT_ARGS) {
    (void)x, (void)y, (void)ctx;
    sweep(display, image, w, h, progress, -1.0);
}

// Turning shapes: a growing rectangle or star turned by one full turn over the transition.
void effect150(EFFECT_ARGS) {
    const int hw = w / 2, hh = h / 2, hx = x / 2, hy = y / 2;
    std::array<QPoint, 4> p{QPoint(hw - hx, hh - hy), QPoint(hw + hx, hh - hy),
                            QPoint(hw + hx, hh + hy), QPoint(hw - hx, hh + hy)};
    revealTurned(display, image, w, h, p, hw, hh, turnAngle(progress, ctx));
}
void effect151(EFFECT_ARGS) {
    const int hw = w / 2, hh = h / 2, hx = x / 2, hy = y / 2;
    std::array<QPoint, 8> p{QPoint(hw - 2 * x, hh), QPoint(hw - hx, hh - hy),
                            QPoint(hw, hh - 2 * y), QPoint(hw + hx, hh - hy),
                            QPoint(hw + 2 * x, hh), QPoint(hw + hx, hh + hy),
                            QPoint(hw, hh + 2 * y), QPoint(hw - hx, hh + hy)};
    revealTurned(display, image, w, h, p, hw, hh, turnAngle(progress, ctx));
}
void effect152(EFFECT_ARGS) {
    const int hw = w / 2, hh = h / 2, hx = x / 2, hy = y / 2;
    std::array<QPoint, 4> p{QPoint(hw - hx, hh - hy), QPoint(hw + hx, hh - hy),
                            QPoint(hw + hx, hh + hy), QPoint(hw - hx, hh + hy)};
    revealTurned(display, image, w, h, p, x, y, turnAngle(progress, ctx));
}

// Circular shred: circles growing about the centres of a grid of pitch 2a until they cover it.
void effect153(EFFECT_ARGS) {
    (void)x, (void)y, (void)ctx;
    const int a = std::min(w, h) / 10 + 1, r = mulDiv(3 * a, progress, 200);
    RegionBuilder b(frameRect(w, h));
    for (int s = 0; s < w; s += 2 * a)
        for (int t = 0; t < h; t += 2 * a)
            b.addEllipse({s + a - r, t + a - r, s + a + r, t + a + r});
    revealThrough(display, image, b.build());
}

// V reveals: a triangle pointing into the picture from the middle of one side.
void effect154(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    const int hh = h / 2;
    revealPolygon(display, image, w, h, {{0, hh - y}, {2 * x, hh}, {0, hh + y}});
}
void effect155(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    const int hh = h / 2;
    revealPolygon(display, image, w, h, {{w, hh - y}, {w - 2 * x, hh}, {w, hh + y}});
}
void effect156(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    const int hw = w / 2;
    revealPolygon(display, image, w, h, {{hw - x, 0}, {hw, 2 * y}, {hw + x, 0}});
}
void effect157(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    const int hw = w / 2;
    revealPolygon(display, image, w, h, {{hw - x, h}, {hw, h - 2 * y}, {hw + x, h}});
}

// Bow ties: two opposite V shapes (the horizontal one's tips reach x, the vertical one's 2y).
void effect158(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    const int hh = h / 2;
    revealPolygons(display, image, w, h,
                   {{{0, hh - y}, {x, hh}, {0, hh + y}}, {{w, hh - y}, {w - x, hh}, {w, hh + y}}});
}
void effect159(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    const int hw = w / 2;
    revealPolygons(
        display, image, w, h,
        {{{hw - x, 0}, {hw, 2 * y}, {hw + x, 0}}, {{hw - x, h}, {hw, h - 2 * y}, {hw + x, h}}});
}

// Diagonal crosses: four V shapes from the middles of the sides, growing in (160) or, as the
// complement of four shrinking ones, opening out (161).
void effect160(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    const int hw = w / 2, hh = h / 2, hx = x / 2, ey = y / 2;
    revealPolygons(display, image, w, h,
                   {{{0, hh - ey}, {hx, hh}, {0, hh + ey}},
                    {{w, hh - ey}, {w - hx, hh}, {w, hh + ey}},
                    {{hw - hx, 0}, {hw, ey}, {hw + hx, 0}},
                    {{hw - hx, h}, {hw, h - ey}, {hw + hx, h}}});
}
void effect161(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    const int hw = w / 2, hh = h / 2, ex = (w - x) / 2, ey = (h - y) / 2;
    Region r = Region::rect(frameRect(w, h), frameRect(w, h));
    r = r.xored(polygon({{0, hh - ey}, {ex, hh}, {0, hh + ey}}, w, h));
    r = r.xored(polygon({{w, hh - ey}, {w - ex, hh}, {w, hh + ey}}, w, h));
    r = r.xored(polygon({{hw - ex, 0}, {hw, ey}, {hw + ex, 0}}, w, h));
    r = r.xored(polygon({{hw - ex, h}, {hw, h - ey}, {hw + ex, h}}, w, h));
    revealThrough(display, image, r);
}

// Zigzag bands thickening from the middle line.
void effect162(EFFECT_ARGS) {
    (void)x, (void)ctx;
    const int n = h / 10;
    zigzag(display, image, w, h, w / 10, n, mulDiv(n, progress, 100) + y / 2, h / 2, false);
}
void effect163(EFFECT_ARGS) {
    (void)y, (void)ctx;
    const int n = w / 10;
    zigzag(display, image, w, h, h / 10, n, mulDiv(n, progress, 100) + x / 2, w / 2, true);
}

// Diamond shred: diamonds growing about the centres of a grid of pitch 2s.
void effect164(EFFECT_ARGS) {
    (void)x, (void)y, (void)ctx;
    const int s = std::min(w, h) / 10 + 1, b = mulDiv(s, progress, 50);
    RegionBuilder builder(frameRect(w, h));
    for (int cx = s; cx - s < w; cx += 2 * s) {
        for (int cy = s; cy - s < h; cy += 2 * s) {
            const std::array<QPoint, 4> d{QPoint(cx - b, cy), QPoint(cx, cy - b),
                                          QPoint(cx + b, cy), QPoint(cx, cy + b)};
            builder.addPolygon(d);
        }
    }
    revealThrough(display, image, builder.build());
}

// Diamond reveals from and to the centre, and the diamond ring through the edge midpoints.
void effect165(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    const int hw = w / 2, hh = h / 2;
    revealPolygon(display, image, w, h, {{hw - x, hh}, {hw, hh - y}, {hw + x, hh}, {hw, hh + y}});
}
void effect166(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    const int hw = w / 2, hh = h / 2;
    const Region hole =
        polygon({{x - hw, hh}, {hw, y - hh}, {3 * hw - x, hh}, {hw, 3 * hh - y}}, w, h);
    revealThrough(display, image, fullXor(hole, w, h));
}
void effect167(EFFECT_ARGS) {
    (void)progress, (void)ctx;
    const int hw = w / 2, hh = h / 2, hx = x / 2, hy = y / 2;
    const Region outer =
        polygon({{-hx, hh}, {hw, -hy}, {2 * hw + hx, hh}, {hw, 2 * hh + hy}}, w, h);
    const Region inner = polygon({{hx, hh}, {hw, hy}, {2 * hw - hx, hh}, {hw, 2 * hh - hy}}, w, h);
    revealThrough(display, image, outer.xored(inner));
}

} // namespace transitions

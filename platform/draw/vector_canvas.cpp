/*
 * Draws paths and pictures through one QPainter that stays open on the target bitmap, so
 * transform, clip and opacity set by one call act on the later ones. Inset strokes and pictures
 * change that state for a moment and put it back. Large stacks of strokes are not stroked at all:
 * the path is rasterised to a mask, a distance transform in two passes measures how far each
 * sample is from the outline, and the resulting layer is drawn in device pixels.
 */
#include "platform/draw/vector_canvas.h"

#include <QLinearGradient>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace draw {

namespace {

// Exact squared Euclidean distance transform of one line (Felzenszwalb and Huttenlocher):
// d[i] = min over j of (i - j)^2 + f[j].
void distanceLine(const float* f, float* d, int n, std::vector<int>& v, std::vector<float>& z) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // v lists the parabolas on the lower envelope and z their borders: parabola v[k] is lowest
    // between z[k] and z[k + 1]. n cells give at most n parabolas, hence n + 1 borders.
    v.resize(size_t(n));
    z.resize(size_t(n) + 1);
    int k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    for (int q = 1; q < n; ++q) {
        // An infinite cell adds no parabola; two of them in the crossing formula would give
        // infinity minus infinity, a NaN.
        if (f[q] == inf)
            continue;
        // Only the initial entry for cell 0 can be infinite here; the first finite cell takes its
        // place.
        if (f[v[size_t(k)]] == inf) {
            v[size_t(k)] = q;
            continue;
        }
        float s = 0;
        for (;;) {
            const int p = v[size_t(k)];
            // Where the parabolas of p and q cross: with f = 0 at p = 0 and q = 4 this is 16 / 8 =
            // 2, midway. A crossing at or before the start of p's stretch means p is nowhere
            // lowest, so it is dropped and q is tried against the one before.
            s = ((f[q] + float(q) * q) - (f[p] + float(p) * p)) / (2.0f * float(q - p));
            if (s > z[size_t(k)] || k == 0)
                break;
            --k;
        }
        if (s <= z[size_t(k)]) {
            v[size_t(k)] = q;
            z[size_t(k) + 1] = inf;
            continue;
        }
        ++k;
        v[size_t(k)] = q;
        z[size_t(k)] = s;
        z[size_t(k) + 1] = inf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        // q only grows, so k never has to go back; the last border is infinite and ends the loop.
        while (z[size_t(k) + 1] < float(q))
            ++k;
        const int p = v[size_t(k)];
        d[q] = f[p] == inf ? inf : float(q - p) * float(q - p) + f[p];
    }
}

// Squared distance of every pixel of a w x h grid to the nearest pixel where seed is true.
std::vector<float> distanceTo(const std::vector<uint8_t>& seed, int w, int h) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::vector<float> grid(size_t(w) * size_t(h));
    for (size_t i = 0; i < grid.size(); ++i)
        grid[i] = seed[i] ? 0.0f : inf;
    std::vector<float> f(size_t(std::max(w, h))), d(size_t(std::max(w, h)));
    std::vector<int> v;
    std::vector<float> z;
    // Columns first, then rows over their results, since a squared distance is the sum of its
    // vertical and horizontal parts. A seed 3 to the side and 4 down gives 16 in its own column
    // and then 9 + 16 = 25. Without any seed the whole grid stays infinite.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            f[size_t(y)] = grid[size_t(y) * size_t(w) + size_t(x)];
        distanceLine(f.data(), d.data(), h, v, z);
        for (int y = 0; y < h; ++y)
            grid[size_t(y) * size_t(w) + size_t(x)] = d[size_t(y)];
    }
    for (int y = 0; y < h; ++y) {
        float* row = grid.data() + size_t(y) * size_t(w);
        // distanceLine() writes its result while it still reads f, so the row is copied out before
        // it is overwritten.
        std::copy(row, row + w, f.begin());
        distanceLine(f.data(), row, w, v, z);
    }
    return grid;
}

} // namespace

QBrush linearGradientBrush(QPointF p1, QPointF p2, const QColor& c1, const QColor& c2) {
    QLinearGradient g(p1, p2);
    g.setColorAt(0.0, c1);
    g.setColorAt(1.0, c2);
    g.setSpread(QGradient::RepeatSpread);
    return QBrush(g);
}

Canvas::Canvas(Bitmap& target) : m_width(target.width()), m_height(target.height()) {
    m_painter.begin(&target.image());
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

Canvas::~Canvas() {
    m_painter.end();
}

void Canvas::rotateAt(double degrees, QPointF centre) {
    QTransform t;
    // The call made last acts on a point first: centre moves to the origin, the turn happens
    // there, and the first translation moves it back.
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    t.translate(-centre.x(), -centre.y());
    m_painter.setTransform(t * m_painter.transform());
}

void Canvas::setTransform(const QTransform& t) {
    m_painter.setTransform(t);
}

void Canvas::resetTransform() {
    m_painter.resetTransform();
}

void Canvas::setClip(const Path& path) {
    m_painter.setClipPath(path, Qt::ReplaceClip);
}

void Canvas::resetClip() {
    m_painter.setClipping(false);
}

void Canvas::fillPath(const Path& path, const QBrush& brush) {
    m_painter.fillPath(path, brush);
}

void Canvas::strokePath(const Path& path, const Pen& pen) {
    // Qt draws a pen of width 0 as a one-pixel line, so no width has to mean no call.
    if (pen.width <= 0.0)
        return;
    QPen qpen(pen.colour);
    qpen.setJoinStyle(pen.join);
    qpen.setCapStyle(Qt::FlatCap);
    if (pen.alignment == PenAlignment::Centre) {
        qpen.setWidthF(pen.width);
        m_painter.strokePath(path, qpen);
        return;
    }
    // Qt's strokes are centred: a stroke twice as wide, kept to the path's own inside,
    // leaves exactly the inner half.
    qpen.setWidthF(2.0 * pen.width);
    m_painter.save();
    // An active clip is narrowed, so the stroke stays inside it as well; with clipping switched
    // off the path alone becomes the clip.
    m_painter.setClipPath(path, m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    m_painter.strokePath(path, qpen);
    m_painter.restore();
}

void Canvas::drawStackedStrokes(const Path& path, const QColor& colour, int count) {
    if (count <= 0 || colour.alpha() == 0)
        return;
    if (count <= kExactStackedStrokes) {
        for (int i = 1; i <= count; ++i)
            strokePath(path, {colour, double(i), PenAlignment::Centre, Qt::RoundJoin});
        return;
    }
    // Work in device pixels: the path as the current transform places it.
    const QTransform t = m_painter.transform();
    const Path device = t.map(path);
    // The widest stroke reaches count / 2 beyond the outline; two more pixels leave room for soft
    // edges.
    const double reach = count / 2.0 + 2.0;
    const QRect area = device.boundingRect()
                           .adjusted(-reach, -reach, reach, reach)
                           .toAlignedRect()
                           .intersected(QRect(0, 0, m_width, m_height));
    if (area.isEmpty())
        return;
    const int w = area.width(), h = area.height();
    // The filled path at twice the resolution, so that distances are good to a quarter pixel.
    constexpr int kSub = 2;
    const int sw = w * kSub, sh = h * kSub;
    QImage mask(sw, sh, QImage::Format_Alpha8);
    mask.fill(0);
    {
        // The inner block ends this painter before the mask's bytes are read.
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::Antialiasing, true);
        mp.scale(kSub, kSub);
        mp.translate(-area.left(), -area.top());
        mp.fillPath(device, QColor(0, 0, 0, 255));
    }
    std::vector<uint8_t> inside(size_t(sw) * size_t(sh)), outside(size_t(sw) * size_t(sh));
    for (int y = 0; y < sh; ++y) {
        const uchar* row = mask.constScanLine(y);
        for (int x = 0; x < sw; ++x) {
            inside[size_t(y) * size_t(sw) + size_t(x)] = row[x] >= 128;
            outside[size_t(y) * size_t(sw) + size_t(x)] = row[x] < 128;
        }
    }
    const std::vector<float> toInside = distanceTo(inside, sw, sh);
    const std::vector<float> toOutside = distanceTo(outside, sw, sh);
    // Distance of a sample to the outline in pixels: to the nearest sample of the other side,
    // less half a sample, refined by the anti-aliased coverage right next to the outline.
    auto sampleDistance = [&](int x, int y) {
        const size_t i = size_t(y) * size_t(sw) + size_t(x);
        const bool in = inside[i] != 0;
        // Neighbouring samples on opposite sides are 1 apart, which gives 0.5 here, below 0.75, so
        // coverage decides: a value near 128 lies on the outline itself. If the mask has no sample
        // of the other side, the distance is infinite and no stroke counts.
        double d = std::sqrt(double(in ? toOutside[i] : toInside[i])) - 0.5;
        if (d < 0.75)
            d = std::abs(mask.constScanLine(y)[x] / 255.0 - 0.5);
        return d / kSub;
    };
    // A pixel d from the outline lies under the strokes of width 2d and more; its coverage
    // is the mean over its samples.
    const double a = colour.alphaF();
    QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(layer.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double alpha = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const double d = sampleDistance(x * kSub + sx, y * kSub + sy);
                    // A stroke of width w covers up to w / 2. With count 20 and d = 3 the widths 7
                    // to 20 cover the sample fully and width 6 has its edge there: 20.5 - 6 = 14.5
                    // strokes.
                    const double strokes = std::clamp(count + 0.5 - 2.0 * d, 0.0, double(count));
                    // n layers of opacity a leave (1 - a)^n of the background: two at 0.5 give
                    // 0.75.
                    alpha += 1.0 - std::pow(1.0 - a, strokes);
                }
            alpha /= kSub * kSub;
            const int A = int(std::lround(alpha * 255.0));
            // The format wants colours already multiplied by alpha, so no channel exceeds A.
            out[x] = (uint32_t(A) << 24) | (uint32_t(std::lround(colour.red() * alpha)) << 16) |
                     (uint32_t(std::lround(colour.green() * alpha)) << 8) |
                     uint32_t(std::lround(colour.blue() * alpha));
        }
    }
    m_painter.save();
    // The layer is already in device pixels; the current transform would apply a second time.
    m_painter.resetTransform();
    m_painter.drawImage(area.topLeft(), layer);
    m_painter.restore();
}

void Canvas::drawPicture(const QRectF& dst, const QImage& picture, const QRectF& src,
                         double opacity) {
    if (opacity <= 0.0)
        return;
    // Opacity is painter state that fills and strokes use too, so the earlier value goes back
    // afterwards.
    const double before = m_painter.opacity();
    m_painter.setOpacity(opacity);
    m_painter.drawImage(dst, picture, src);
    m_painter.setOpacity(before);
}

} // namespace draw

#pragma once
// Outline paths of the drawing layer. A path is a QPainterPath in pixel coordinates, y down;
// these helpers build the shapes the slide decorations use, with the fill rule each needs.

#include <QPainterPath>
#include <QPoint>
#include <QRectF>

#include <span>

namespace draw {

using Path = QPainterPath;

// The rectangle (x, y, w, h) as a closed path.
Path rectPath(const QRectF& r);
// The ellipse inscribed in r.
Path ellipsePath(const QRectF& r);
// A closed polygon; winding (non-zero) fill when winding, else odd-even.
Path polygonPath(std::span<const QPoint> points, bool winding = true);

// Integer bounds of a path: the smallest pixel rectangle holding its fractional bounds.
QRect integerBounds(const Path& path);

} // namespace draw

/*
 * Builds QPainterPath shapes and rounds a path's bounds outwards to whole pixels.
 */
#include "platform/draw/path.h"

#include <QPolygonF>

#include <cmath>

namespace draw {

Path rectPath(const QRectF& r) {
    Path p;
    p.addRect(r);
    return p;
}

Path ellipsePath(const QRectF& r) {
    Path p;
    p.addEllipse(r);
    return p;
}

Path polygonPath(std::span<const QPoint> points, bool winding) {
    Path p;
    QPolygonF poly;
    for (const QPoint& pt : points)
        poly << QPointF(pt);
    p.addPolygon(poly);
    // addPolygon leaves the outline open, so the last point is joined to the first here.
    p.closeSubpath();
    p.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
    return p;
}

QRect integerBounds(const Path& path) {
    const QRectF b = path.boundingRect();
    if (b.isNull())
        return {};
    // Floor and ceil widen the box on both sides, negatives included: x from -0.5 to 2.2 gives
    // left -1, right 3 and width 4.
    const int left = int(std::floor(b.left()));
    const int top = int(std::floor(b.top()));
    const int right = int(std::ceil(b.right()));
    const int bottom = int(std::ceil(b.bottom()));
    return QRect(left, top, right - left, bottom - top);
}

} // namespace draw

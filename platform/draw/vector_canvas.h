#pragma once
// draw::Canvas: vector drawing onto a draw::Bitmap with anti-aliasing and smooth picture
// scaling: paths filled with brushes (solid or linear gradients), paths stroked with pens
// that may be centred on the outline or set inside it, transforms, clips to a path and
// pictures drawn through an opacity.
//
// A Canvas holds a QPainter on the bitmap for its lifetime; the bitmap must outlive it and
// must not be resized meanwhile. One thread at a time.

#include "platform/draw/bitmap.h"
#include "platform/draw/path.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTransform>

namespace draw {

// Where a stroke lies: centred on the outline (half inside, half outside) or wholly inside
// the filled area of the path (for a path with holes, inside the ring between its outlines).
enum class PenAlignment { Centre, Inset };

struct Pen {
    QColor colour;
    double width = 1.0;
    PenAlignment alignment = PenAlignment::Centre;
    Qt::PenJoinStyle join = Qt::MiterJoin;
};

// A linear gradient from p1 (colour c1) to p2 (colour c2) that repeats beyond them.
QBrush linearGradientBrush(QPointF p1, QPointF p2, const QColor& c1, const QColor& c2);

class Canvas {
public:
    explicit Canvas(Bitmap& target);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Turns later drawing by degrees (clockwise on the y-down bitmap) about centre, applied
    // before the current transform.
    void rotateAt(double degrees, QPointF centre);
    void setTransform(const QTransform& t);
    void resetTransform();

    // Limits later drawing to the inside of path (in current coordinates), replacing any clip.
    void setClip(const Path& path);
    void resetClip();

    void fillPath(const Path& path, const QBrush& brush);
    void strokePath(const Path& path, const Pen& pen);
    // The look of count centred strokes of the path with widths 1, 2, ..., count and round
    // joins, each in colour, drawn over one another: a soft edge that is densest on the
    // outline. Up to kExactStackedStrokes strokes are drawn as such; more are drawn from the
    // distance of each pixel to the outline, which gives the same coverage without the cost
    // of stroking ever wider outlines.
    void drawStackedStrokes(const Path& path, const QColor& colour, int count);
    static constexpr int kExactStackedStrokes = 8;
    // Draws the source rectangle of picture into dst (both in pixels) with the given opacity
    // (0..1), composited over what is there.
    void drawPicture(const QRectF& dst, const QImage& picture, const QRectF& src,
                     double opacity = 1.0);
    void drawPicture(const QRectF& dst, const Bitmap& picture, const QRectF& src,
                     double opacity = 1.0) {
        drawPicture(dst, picture.image(), src, opacity);
    }

    QPainter& painter() { return m_painter; }

private:
    QPainter m_painter;
    int m_width = 0;
    int m_height = 0;
};

} // namespace draw

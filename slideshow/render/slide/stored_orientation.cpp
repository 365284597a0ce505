#include "slideshow/render/slide/stored_orientation.h"

#include "slideshow/render/slide/picture_loader.h"

#include <algorithm>
#include <array>

namespace slide {

namespace {

// An element of the eight turns and flips of a picture, as the matrix that moves a point
// (measured from the picture's centre, y down) to where it goes.
struct Turn {
    int a = 1, b = 0, c = 0, d = 1;       // x' = a x + b y, y' = c x + d y
    Turn operator*(const Turn& o) const { // this after o
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
    }
    bool operator==(const Turn&) const = default;
    bool swapsSides() const { return a == 0; }
    Turn inverse() const { return {a, c, b, d}; } // orthogonal
};

constexpr Turn kIdentity{1, 0, 0, 1};
constexpr Turn kQuarter{0, -1, 1, 0}; // clockwise quarter turn
constexpr Turn kMirror{-1, 0, 0, 1};
constexpr Turn kFlip{1, 0, 0, -1};

Turn quarters(int n) {
    Turn t = kIdentity;
    for (int i = 0; i < ((n % 4) + 4) % 4; ++i)
        t = kQuarter * t;
    return t;
}

// What decoding upright does to the stored picture for an EXIF orientation (mirror and flip
// first, then the quarter turn, as the decoder applies them).
Turn uprightTurn(int orientation) {
    switch (orientation) {
    case 2:
        return kMirror;
    case 3:
        return quarters(2);
    case 4:
        return kFlip;
    case 5:
        return kQuarter * kFlip;
    case 6:
        return kQuarter;
    case 7:
        return kQuarter * kMirror;
    case 8:
        return kQuarter * kFlip * kMirror;
    default:
        return kIdentity;
    }
}

// The decoration after the crop: turned, then mirrored, then flipped.
Turn decoration(const OrientedFields& f) {
    Turn t = quarters(f.rotate / 90);
    if (f.flipHorizontal)
        t = kMirror * t;
    if (f.flipVertical)
        t = kFlip * t;
    return t;
}

// Sets the turn and the vertical flip of f (its horizontal flip kept) so that its decoration
// is want; one such pair always exists.
void setDecoration(OrientedFields& f, const Turn& want) {
    for (int q = 0; q < 4; ++q)
        for (bool flip : {false, true}) {
            f.rotate = q * 90;
            f.flipVertical = flip;
            if (decoration(f) == want)
                return;
        }
}

QSize turnedSize(QSize s, const Turn& t) {
    return t.swapsSides() ? s.transposed() : s;
}

// Where rectangle r of a picture of size s lies after t.
QRectF turnRect(const QRectF& r, QSizeF s, const Turn& t) {
    const QSizeF to = t.swapsSides() ? s.transposed() : s;
    auto move = [&](QPointF p) {
        const double x = p.x() - s.width() / 2, y = p.y() - s.height() / 2;
        return QPointF(t.a * x + t.b * y + to.width() / 2, t.c * x + t.d * y + to.height() / 2);
    };
    const QPointF p1 = move(r.topLeft()), p2 = move(r.bottomRight());
    return QRectF(QPointF(std::min(p1.x(), p2.x()), std::min(p1.y(), p2.y())),
                  QPointF(std::max(p1.x(), p2.x()), std::max(p1.y(), p2.y())));
}

QRectF scaled(const QRectF& r, double k) {
    return {r.x() * k, r.y() * k, r.width() * k, r.height() * k};
}

// Moves the fields through the picture's change from → to = e * from (sizes of from given).
OrientedFields convert(const OrientedFields& in, const Turn& e) {
    OrientedFields out = in;
    out.size = turnedSize(in.size, e);
    const Turn before = decoration(in);
    setDecoration(out, before * e.inverse());
    if (!in.crop)
        return out;
    const double mIn = reductionFor(in.size.width(), in.size.height()).factor;
    const double mOut = reductionFor(out.size.width(), out.size.height()).factor;
    const QSizeF fullIn(in.size);
    // The rectangle in full-size pixels of the picture as it is in `in`.
    QRectF r = scaled(in.cropRect, 1.0 / mIn);
    const Turn turnIn = quarters(in.rotate / 90);
    if (in.cropRotateMode == 1)
        r = turnRect(r, turnedSize(in.size, turnIn), turnIn.inverse());
    r = turnRect(r, fullIn, e);
    if (out.cropRotateMode == 1) {
        const Turn turnOut = quarters(out.rotate / 90);
        r = turnRect(r, QSizeF(out.size), turnOut);
    }
    out.cropRect = scaled(r, mOut);
    return out;
}

} // namespace

OrientedFields storedToUpright(const OrientedFields& stored, int orientation) {
    return convert(stored, uprightTurn(orientation));
}

OrientedFields uprightToStored(const OrientedFields& upright, int orientation) {
    return convert(upright, uprightTurn(orientation).inverse());
}

} // namespace slide

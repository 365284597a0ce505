/*
 * Computes the sizes, rectangles and hit tests for showing a picture scaled down and for dragging
 * its selection frame. The handle order set by grabPoints() is shared: the index hitHandle()
 * returns is the one resizeStep() switches on, and frameLines() joins neighbours in that order, so
 * it can only change in all of them together. sizePercent() and droppedPosition() take a rate in
 * the sense of Fit, frame pixels per preview pixel.
 */
#include "slideshow/editor/preview_geometry.h"

#include <algorithm>
#include <cmath>

namespace editor {

int roundHalfAway(double v) {
    return static_cast<int>(std::round(v));
}

namespace {
int even(int v) {
    return v / 2 * 2;
}
} // namespace

Fit fitBitmapToBox(QSize picture, QSize box) {
    const int w = picture.width();
    const int h = picture.height();
    if (w <= 0 || h <= 0 || box.width() <= 0 || box.height() <= 0)
        return {};
    int boxW = box.width();
    int boxH = box.height();
    // Shrinking the box to the picture makes the rate below come out as 1.
    if (w < boxW && h < boxH) {
        boxW = w;
        boxH = h;
    }
    // Tries the full width first. 1920 x 1080 in a 600 x 400 box needs a height of 338, which
    // fits, at rate 3.2. In a 600 x 300 box 338 is too tall, so the height decides: 533 made even
    // gives 532 x 300, at rate 3.6.
    const int fittedH = even(roundHalfAway(static_cast<double>(h) * boxW / w));
    Fit f;
    if (boxH - fittedH >= 0) {
        f.size = QSize(boxW, even(roundHalfAway(static_cast<double>(boxW) * h / w)));
        f.rate = static_cast<double>(w) / boxW;
    } else {
        f.size = QSize(even(roundHalfAway(static_cast<double>(boxH) * w / h)), boxH);
        f.rate = static_cast<double>(h) / boxH;
    }
    return f;
}

QPoint pictureOffset(QSize control, QSize fitted) {
    if (fitted.height() == control.height())
        return {(control.width() - fitted.width()) / 2, 0};
    return {0, (control.height() - fitted.height()) / 2};
}

QRect previewControlRect(QSize frame, QSize area) {
    // Without a usable frame there is no aspect to keep, so the control takes the whole area.
    if (frame.width() <= 0 || frame.height() <= 0 || area.isEmpty())
        return QRect(QPoint(0, 0), area);
    QSize size = frame;
    if (frame.width() > area.width() || frame.height() > area.height()) {
        const double frameRatio = static_cast<double>(frame.width()) / frame.height();
        const double areaRatio = static_cast<double>(area.width()) / area.height();
        // The relatively wider side fills the area. 1920 x 1080 in 800 x 600 has ratio 1.78
        // against 1.33, so it becomes 800 x 450 at y 75.
        if (frameRatio >= areaRatio)
            size = QSize(area.width(), roundHalfAway(area.width() / frameRatio));
        else
            size = QSize(roundHalfAway(area.height() * frameRatio), area.height());
    }
    return QRect(QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2),
                 size);
}

std::array<QPoint, 8> grabPoints(int l, int t, int r, int b) {
    // Halving the distance, not the sum, rounds relative to the top edge, so the midpoint keeps
    // its place in the rectangle at negative coordinates too: -3 to 0 gives -2.
    const int midY = t + (b - t) / 2;
    const int midX = l + (r - l) / 2;
    return {QPoint(l, t), QPoint(l, midY), QPoint(l, b), QPoint(midX, b),
            QPoint(r, b), QPoint(r, midY), QPoint(r, t), QPoint(midX, t)};
}

std::optional<int> hitHandle(const std::array<QPoint, 8>& handles, QPoint p) {
    for (int i = 0; i < 8; ++i) {
        // A handle at x 100 takes 97 to 102.
        const QPoint c = handles[static_cast<std::size_t>(i)] - QPoint(3, 3);
        if (p.x() >= c.x() && p.x() < c.x() + 6 && p.y() >= c.y() && p.y() < c.y() + 6)
            return i;
    }
    return std::nullopt;
}

bool hitBody(int l, int t, int r, int b, QPoint p) {
    return p.x() >= l && p.x() < r && p.y() >= t && p.y() < b;
}

Edges resizeStep(Edges e, int handle, int dx, int dy, bool proportional, double k) {
    // The proportional steps divide by k, so a k of zero or less must not reach them.
    if (proportional && k <= 0.0)
        proportional = false;
    if (!proportional) {
        switch (handle) {
        case 0:
            e.left += dx;
            e.top += dy;
            break;
        case 1:
            e.left += dx;
            break;
        case 2:
            e.left += dx;
            e.bottom += dy;
            break;
        case 3:
            e.bottom += dy;
            break;
        case 4:
            e.right += dx;
            e.bottom += dy;
            break;
        case 5:
            e.right += dx;
            break;
        case 6:
            e.right += dx;
            e.top += dy;
            break;
        case 7:
            e.top += dy;
            break;
        default:
            break;
        }
        return e;
    }
    // One moving side cannot keep the ratio, so handle 1 acts as 2, 5 as 4 and 7 as 6. Handles 3,
    // 6 and 7 follow dy alone, the others dx alone. With k 0.5, handle 4 moved by dx 20 lowers the
    // bottom by 10.
    switch (handle) {
    case 0:
        e.left += dx;
        e.top += roundHalfAway(dx * k);
        break;
    case 1:
    case 2:
        e.left += dx;
        // Moving the left edge right narrows the rectangle, so the bottom has to rise.
        e.bottom -= roundHalfAway(dx * k);
        break;
    case 3:
        e.right += roundHalfAway(dy / k);
        e.bottom += dy;
        break;
    case 4:
    case 5:
        e.right += dx;
        e.bottom += roundHalfAway(dx * k);
        break;
    case 6:
    case 7:
        e.right -= roundHalfAway(dy / k);
        e.top += dy;
        break;
    default:
        break;
    }
    return e;
}

int sizePercent(int drawn, int natural, double rate) {
    if (natural <= 0 || rate <= 0.0)
        return 0;
    // natural / rate is the extent at 100 % in the preview: 1280 at rate 3.2 is 400, so 200 drawn
    // pixels give 50.
    return roundHalfAway(drawn * 100.0 / (natural / rate));
}

int droppedPosition(int previewPos, int previewExtent, double rate) {
    const int stored = roundHalfAway(previewPos * rate);
    // At rate 2 and extent 50, -50 gives -100 and returns to 0, while -49 is kept as -98.
    return stored <= -roundHalfAway(previewExtent * rate) ? 0 : stored;
}

std::array<QRect, 8> frameLines(const std::array<QPoint, 8>& handles) {
    std::array<QRect, 8> lines{};
    for (std::size_t i = 0; i < handles.size(); ++i) {
        const QPoint a = handles[i];
        const QPoint b = handles[(i + 1) % handles.size()];
        const bool vertical = a.x() == b.x();
        // The sides run both ways round the frame, so the line starts from the smaller coordinate.
        // Points at 0 and 100 give a line from 5, 92 long.
        const int from = vertical ? std::min(a.y(), b.y()) : std::min(a.x(), b.x());
        const int length = (vertical ? std::abs(b.y() - a.y()) : std::abs(b.x() - a.x())) - 8;
        if (length <= 0)
            continue;
        lines[i] = vertical ? QRect(a.x(), from + 5, 1, length) : QRect(from + 5, a.y(), length, 1);
    }
    return lines;
}

std::array<QRect, 2> cutOffBands(QSize picture, double aspect) {
    const int w = picture.width();
    const int h = picture.height();
    if (aspect <= 0.0 || w <= 0 || h <= 0)
        return {};
    if (double(w) / h >= aspect) {
        const int kept = std::min(w, roundHalfAway(h * aspect));
        const int band = (w - kept) / 2;
        // Rounding can hide a difference of less than half a pixel; then there is nothing to
        // shade. 1000 x 500 at aspect 1.5 keeps 750 and shades 125 on each side.
        if (kept == w)
            return {};
        return {QRect(0, 0, band, h), QRect(band + kept, 0, w - kept - band, h)};
    }
    const int kept = std::min(h, roundHalfAway(w / aspect));
    const int band = (h - kept) / 2;
    if (kept == h)
        return {};
    return {QRect(0, 0, w, band), QRect(0, band + kept, w, h - kept - band)};
}

} // namespace editor

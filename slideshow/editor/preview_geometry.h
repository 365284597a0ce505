#pragma once
// The arithmetic of the editor's preview: fitting the picture into the preview area, the
// picture's offset in its control, the selection frame's handles, hit tests, the resize steps
// of a dragged handle and the clamps applied when a drag ends. Pure functions; rounding goes
// half away from zero, so a whole preview position at rate 1 is stored as it is on either
// side of the edge.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <optional>

namespace editor {

int roundHalfAway(double v);

// A picture of size into a box: the fitted size (even sides) and the rate, frame pixels per
// preview pixel. A picture smaller than the box both ways is shown at its own size, rate 1.
// An empty picture or box gives an empty size and rate 1.
struct Fit {
    QSize size;
    double rate = 1.0;
};
Fit fitBitmapToBox(QSize picture, QSize box);

// Where a fitted picture's top-left lies in its control: centred on the free axis.
QPoint pictureOffset(QSize control, QSize fitted);

// The preview control for a picture of frame size in an area: the frame itself when it
// fits, else the largest size of the frame's aspect, centred.
QRect previewControlRect(QSize frame, QSize area);

// The eight handle points of a selection rectangle given by its edges (L, T, R, B):
// 0 top left, then counter-clockwise: middle left, bottom left, middle bottom, bottom right,
// middle right, top right, middle top.
std::array<QPoint, 8> grabPoints(int left, int top, int right, int bottom);
// The selection frame's dashed sides between the handles, one per half side from handle i to
// handle i + 1 (the last back to 0), one pixel thick: each starts 5 pixels after the nearer
// handle point and is 8 pixels shorter than the distance between the two points. A half side
// too short for a line gives an empty rectangle.
std::array<QRect, 8> frameLines(const std::array<QPoint, 8>& handles);
// The handle hit at point (picture coordinates): the first whose 6 x 6 square from
// (handle - 3) holds it, right and bottom edges excluded; nothing otherwise.
std::optional<int> hitHandle(const std::array<QPoint, 8>& handles, QPoint point);
// Inside a rectangle given by its edges, right and bottom excluded.
bool hitBody(int left, int top, int right, int bottom, QPoint point);

// A selection rectangle by its edges.
struct Edges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const Edges&, const Edges&) = default;
};
// One resize step of handle by (dx, dy); proportional keeps k = H0 / W0 (the file's aspect).
// A k of 0 (an empty picture) makes the proportional rows free.
Edges resizeStep(Edges rect, int handle, int dx, int dy, bool proportional, double k);

// Size percentage of a drawn extent against the file's natural extent at rate; 0 for an
// empty natural extent.
int sizePercent(int drawnPreviewPixels, int naturalPixels, double rate);

// The stored position of a dropped item: round(previewPos * rate); a value at or below
// -round(previewExtent * rate) (wholly off the left or top edge) comes back to 0.
int droppedPosition(int previewPos, int previewExtent, double rate);

// The two bands that shade what the output cuts off a picture of size shown at aspect
// (output width / height): left and right when the picture is wider, else top and bottom;
// kept = round(h * aspect) or round(w / aspect), each band (extent - kept) / 2 (the second
// takes the odd pixel). Nothing for an aspect of 0 or less, an empty picture, or a picture
// that already has the aspect.
std::array<QRect, 2> cutOffBands(QSize picture, double aspect);

} // namespace editor

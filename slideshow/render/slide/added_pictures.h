#pragma once
// Added pictures and borders of a slide. Each enabled, valid added-picture entry is drawn
// scaled, translucent, turned about its centre, mirrored or flipped, cut to its shape and
// edged with an outline that lies outside the shape. A missing or unreadable file leaves
// that entry out and is reported; the other entries are drawn.
//
// Any thread, one bitmap per thread; no message boxes (see draw_problem.h).

#include "platform/draw/bitmap.h"
#include "platform/draw/path.h"
#include "slideshow/decoration/decoration_string.h"
#include "slideshow/render/slide/draw_problem.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <optional>
#include <vector>

namespace slide {

struct PictureContext {
    // Size of the enclosing rectangle round an outline's shape; negative: ten times the
    // rounded diagonal of the bitmap being drawn.
    int outlineMargin = -1;
    // Editor preview: stored positions and sizes are divided by previewScale.
    bool editMode = false;
    double previewScale = 1.0;
    // The editor's selection: the entry (index among enabled entries) whose geometry is
    // reported; while it is being sized or moved the editor draws it itself, so it is left
    // out here. In editor mode a selected picture outside the frame is brought back to the
    // frame's middle.
    int selectedIndex = -1;
    bool selectedSizingOrMoving = false;
    QSize frame; // output frame size; 0 = unknown
};

struct PictureSelection {
    int index = -1;   // -1: the selected entry was not reached
    QSize size;       // drawn size in picture pixels (preview pixels of the turned box in
                      // editor mode)
    QSize sourceSize; // pixel size of the picture file
    QRect rect;       // editor mode: preview bounds of the picture, turned
    QRect baseRect;   // editor mode: preview rectangle before turning
};

struct PictureReport {
    std::vector<QRectF> drawn; // (left, top, W, H) of each drawn entry before turning
    PictureSelection selected;
    DrawProblems problems;
};

PictureReport drawAddImages(draw::Bitmap& canvas, const QString& images,
                            const PictureContext& context = {});

// The ten points of the five-pointed star for a picture at (x, y) drawn w x h, clockwise
// from the top point.
std::array<QPoint, 10> starPoints(int x, int y, int w, int h);

// The outline and clip of shape 0..8 for the rectangle (x, y, w, h); shape 0 and unknown
// shapes give the plain rectangle. Polygons use the winding rule.
draw::Path pictureShapePath(int shape, int x, int y, int w, int h);

// Draws the picture file (a border with transparency) stretched over the whole bitmap.
// Returns the problem when the file is missing or unreadable.
std::optional<DrawProblem> drawEdgeImage(draw::Bitmap& canvas, const QString& fileName);

} // namespace slide

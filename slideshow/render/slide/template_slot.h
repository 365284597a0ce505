#pragma once
// Drawing into a decoration template: the photo slot (turned, cut to a shape, translucent),
// the placing of a decoded video frame in the output frame, and the template's edge picture.
// The template record itself belongs to the storyboard; these functions take the few fields
// they read as explicit arguments.
//
// Any thread, one canvas per thread.

#include "platform/draw/bitmap.h"
#include "platform/draw/path.h"

#include <QImage>
#include <QRect>

#include <optional>

namespace slide {

struct TemplateSlot {
    int x = 0; // X1, Y1, W1, H1: the photo slot in frame pixels
    int y = 0;
    int width = 0;
    int height = 0;
    int rotate = 0;    // degrees about the slot's top-left corner
    int shapeMode = 0; // 1 ellipse, 2 circle, 4 pentagon, 5 hexagon, 6 diamond, 7 trapezoid,
                       // 8 parallelogram; 0, 3 and others no clip
    // A slot without area is no slot: callers treat it as no template.
    bool isUsable() const { return width > 0 && height > 0; }
};

// The clip of the slot's shape, or nothing for shapes without a clip.
std::optional<draw::Path> slotClipPath(const TemplateSlot& slot);

// Draws img (already sized to the slot) at the slot's corner with opacity alphaPercent,
// turned and clipped as the slot says.
void rotateImage(draw::Bitmap& canvas, const QImage& img, const TemplateSlot& slot,
                 int alphaPercent);

struct VideoFrameLayout {
    QSize canvas;             // output frame
    double aspectRatio = 0.0; // display aspect ratio of the video; <= 0: the frame's own
    bool crop = false;
    QRectF cut;         // crop rectangle on the picture stretched to its display height
    int rotateMode = 0; // 0 none, 1 90 degrees clockwise, 2 270 degrees, 3 180 degrees
    bool stretchSmall = false;
    std::optional<TemplateSlot> slot; // the template's slot when a template is on
};

// Where a w x h picture goes in the canvas without a template (even sizes, centred).
QRect fitVideoFrame(QSize canvas, int w, int h, bool stretchSmall);

// Composes one decoded video frame into the canvas. Without a template it returns the
// covered rectangle of the canvas; with one the rectangle of the slot.
QRect composeTemplateFrame(draw::Bitmap& canvas, const QImage& frame,
                           const VideoFrameLayout& layout);

// Composites the edge picture with its top-left corner at (edgeX, edgeY).
void drawTemplateEdge(draw::Bitmap& canvas, const draw::Bitmap& edge, int edgeX, int edgeY);

} // namespace slide

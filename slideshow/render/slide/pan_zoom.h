#pragma once
// Pan-and-zoom of one slide. A slide's picture is prepared once (scaled down so that every
// frame of the movement samples it at 90 % to 100 % of its size), then each frame samples the
// prepared picture bilinearly at fractional positions, so the movement is smooth: no frame
// snaps to whole source pixels.
//
// Geometry (all in pixels of the picture as loaded, w x h; the frame is W x H):
// - the fill crop is the largest rectangle of the frame's shape inside the picture, centred;
// - zoom (in or out) shows g = 1 - e of the crop, e running 0 -> 0.1 (in) or 0.1 -> 0 (out)
//   over the movement, offset by direction with e taken of the whole picture;
// - a pan moves a window of 90 % of the crop across the remaining 10 %.
// Without fill the whole picture is fitted into the frame (letterboxed; a picture smaller
// than the frame in both directions keeps its own size unless small pictures are
// stretched) and the same source rectangles apply to the whole picture.
//
// Thread: the prepared slide is immutable once made; frames may be drawn from any thread,
// each into its own bitmap.

#include "platform/draw/bitmap.h"

#include <QRectF>
#include <QSize>

namespace slide {

// What one frame shows: the source rectangle (picture pixels, fractional) drawn over the
// destination rectangle (frame pixels).
struct PanZoomView {
    QRectF source;
    QRectF dest;
};

struct FrameLayout {
    QSize frame;               // W x H
    bool fill = false;         // cut to the frame's shape (also with a decoration template)
    bool stretchSmall = false; // fit pictures smaller than the frame instead of centring
};

// The fill crop (x0, y0, cw, ch) of a w x h picture for a W x H frame.
QRectF fillCrop(QSize picture, QSize frame);
// Where the whole picture goes in the frame when not filling.
QRectF fittedRect(QSize picture, QSize frame, bool stretchSmall);

// Zoom in (zoomIn) or out at position frames of total; total 0 shows 90 % of the crop.
PanZoomView zoomView(bool zoomIn, QSize picture, const FrameLayout& layout, int direction,
                     int total, double position);
// Pan in direction 1..8 (0 and others stand still at the crop's origin) at position of total.
PanZoomView panView(QSize picture, const FrameLayout& layout, int direction, int total,
                    double position);

// A slide that does not move: the whole crop (fill) or the whole picture fitted.
PanZoomView stillView(QSize picture, const FrameLayout& layout);

struct PreparedSlide {
    draw::Bitmap picture; // the picture scaled by scale
    double scale = 1.0;   // prepared pixels per picture pixel (at most 1)
    QSize pictureSize;    // size of the picture as loaded
    FrameLayout layout;
};

// Scales the picture once so that frames never shrink it by more than 10 %.
PreparedSlide prepareSlide(const draw::Bitmap& picture, const FrameLayout& layout);

// Fills out (frame size) transparent black and draws the view of the prepared picture, sampled
// bilinearly.
void drawView(draw::Bitmap& out, const PreparedSlide& slide, const PanZoomView& view);

// The frame source's two calls: zoom modes 1 and 2, and the pan (mode 3).
void drawPanZoomFrame(draw::Bitmap& out, const PreparedSlide& slide, bool zoomIn, int direction,
                      int total, double position);
void drawPanZoomFrameEx(draw::Bitmap& out, const PreparedSlide& slide, int total, int direction,
                        double position);

} // namespace slide

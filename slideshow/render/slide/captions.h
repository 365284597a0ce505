#pragma once
// Static and timed captions: each enabled entry of a caption string becomes a text outline
// filled with a two-colour gradient, optionally edged by a soft dark outline, set on a
// coloured box and turned about its centre. Entries are drawn in string order, later ones on
// top; disabled entries and entries with missing required numbers are skipped (the latter
// reported as BadEntry and logged) but still counted in the caption index when enabled.
//
// Positions, sizes and outline widths are stored in picture pixels at scale 1; scale is the
// ratio of stored units to canvas pixels (the editor's preview passes its own). The frame size
// is passed in, so callers on different threads never share it. A font that this machine
// lacks falls back to a CJK-capable family instead of ending the drawing.
//
// Needs a QGuiApplication (fonts). Any thread, one canvas per thread.

#include "platform/draw/bitmap.h"
#include "slideshow/decoration/decoration_string.h"
#include "slideshow/render/slide/draw_problem.h"

#include <QRect>
#include <QSize>

#include <vector>

namespace slide {

struct CaptionContext {
    double scale = 1.0;
    // The output frame size; a caption whose left (top) is at or beyond it is pulled back
    // into the frame. 0 = no frame size known: positions are used as stored.
    QSize frame;
    // The editor's selection: the caption index (among enabled entries) whose geometry is
    // reported, and whether that caption is left out (the editor draws it while it moves).
    int selectedIndex = -1;
    bool hideSelected = false;
};

struct CaptionGeometry {
    int index = -1;   // among enabled entries
    QSize measured;   // W x H of the text's ink at the origin
    QSize turned;     // the bounding size after the rotation
    QRect textRect;   // (left, top, W, H) in canvas pixels
    QRect boundsRect; // turned bounding box about the same centre
    QRectF inkBounds; // fractional bounds of the drawn text path (before rotation)
    QRectF boxRect;   // the box (ink bounds grown by 10), empty without a box
};

struct CaptionReport {
    std::vector<CaptionGeometry> drawn; // one per drawn entry, in order
    CaptionGeometry selected;           // index -1 when the selected caption was not reached
    DrawProblems problems;
};

CaptionReport drawAddTexts(draw::Bitmap& canvas, const QString& texts,
                           const CaptionContext& context);

// Timed captions: as above, except that a caption at or beyond the frame edge is pulled back
// to 20 pixels inside it, and every alpha is scaled by progress (0..100) when animate.
CaptionReport drawDynamicTexts(draw::Bitmap& canvas, const QString& texts,
                               const CaptionContext& context, bool animate, int progress);

// The turned bounding size of a W x H box rotated by degrees.
QSize turnedSize(int w, int h, double degrees);

} // namespace slide

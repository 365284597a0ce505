#pragma once
// List files and documents describe a picture as it is stored: its size, the crop rectangle,
// the turn and the flips as written by programs that ignore a photo's EXIF orientation. This
// program decodes pictures upright, so their readers and writers convert at that boundary:
// the same decorated picture comes out either way. The conversion keeps the horizontal flip
// and the crop's turn mode as they are and moves the difference into the turn and the vertical
// flip, so a round trip gives back exactly what was read.
//
// Pure functions; any thread.

#include <QRectF>
#include <QSize>

namespace slide {

// The orientation-dependent fields of one picture item.
struct OrientedFields {
    QSize size;             // ImageSizeW x ImageSizeH, the picture's full size
    bool crop = false;      // a crop rectangle is set (CutImageMode >= 0)
    int cropRotateMode = 0; // 0: the rectangle is in the picture's orientation; 1: after the turn
    QRectF cropRect;        // in pixels of the reduced picture
    int rotate = 0;         // 0, 90, 180 or 270 clockwise
    bool flipHorizontal = false;
    bool flipVertical = false;
};

// orientation: the EXIF value 1..8 (anything else is taken as 1).
OrientedFields storedToUpright(const OrientedFields& stored, int orientation);
OrientedFields uprightToStored(const OrientedFields& upright, int orientation);

} // namespace slide

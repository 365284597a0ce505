#pragma once
// Two fixed pictures to show transitions on where no slide is at hand: the contact sheet, the
// checked-in output hashes and the benchmark all use them, so they are drawn with integer
// arithmetic only (no fonts, no smoothing) and come out byte for byte the same everywhere.
// Picture 0 is warm with a large "1", picture 1 cool with a large "2"; both are asymmetric
// left to right and top to bottom so that mirroring and turning show.

#include <QImage>

namespace transitions {

// A w x h opaque picture in Format_ARGB32_Premultiplied; which is 0 or 1.
QImage samplePicture(int which, int w, int h);

} // namespace transitions

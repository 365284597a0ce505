#pragma once
// Pictures as they are meant to be seen: a photo's EXIF orientation is applied exactly once,
// while it is decoded (also when it is decoded at a reduced size), so every size a caller
// keeps of it is the upright one. Every picture loader of the program prepares its reader
// here.
//
// Pure functions on the caller's reader; any thread.

#include <QImageReader>
#include <QSize>

namespace storyboard {

// The picture's size once its orientation is applied; invalid when the reader cannot tell.
QSize uprightSize(QImageReader& reader);

// Makes reader decode upright, at uprightScaled (an upright size) when it is valid and differs
// from the picture's own size.
void prepareUpright(QImageReader& reader, QSize uprightScaled = {});

// The picture's EXIF orientation, 1..8 (1 when it has none), for the readers of list files
// and documents, which convert the stored fields with it.
int exifOrientation(QImageReader& reader);

} // namespace storyboard

#pragma once
// Loading a slide's picture: the one loader that turns a picture file or a decoded video
// frame into a bitmap for the board, the preview picture, the editor and the frame source.
//
// Large pictures are reduced while they are decoded (landscape to at most 4000 pixels wide,
// portrait to at most 3000 high, square ones never), to an even width and height. Crop
// rectangles are measured on the reduced picture. The result is opaque: transparent parts of
// a picture come out black.
//
// Pure functions; safe on any thread (each call makes its own decoder and painter).

#include "platform/core/result.h"
#include "platform/draw/bitmap.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <span>

namespace slide {

// The reduction of a w x h picture: factor m (steps of 0.01 below 1) and the working size
// (Round(w*m) div 2)*2 x (Round(h*m) div 2)*2, halves rounded to even, each at least 2 (so a
// 1 x 1 picture is drawn like any small picture).
struct Reduction {
    double factor = 1.0;
    int width = 0;
    int height = 0;
};
Reduction reductionFor(int width, int height);

struct LoadOptions {
    bool crop = false;
    // 0: the crop rectangle is in the picture's own orientation; 1: it is given after a turn
    // of rotated degrees (90, 180 or 270) and is turned back first.
    int cropRotateMode = 0;
    QRectF cropRect; // x, y, width, height in pixels of the reduced picture
    int rotated = 0;
    // Output mode: the bitmap takes the frame size; with crop the picture is cut to the
    // frame's shape, without it is fitted whole with black bars.
    bool outputMode = false;
    QSize frameSize;
};

// Fails with kErrorMissingFile or kErrorUnreadableFile (message: the file name without
// folder), or kErrorUnreadableFile when the picture is too large to hold at all.
core::Result<draw::Bitmap> getBitmap(const QString& fileName, const LoadOptions& options);
// The same for a decoded video frame.
core::Result<draw::Bitmap> getBitmap(const QImage& frame, const LoadOptions& options);

// Reads a picture file at its own size (stickers, borders, backgrounds): no reduction.
core::Result<QImage> readPicture(const QString& fileName);

// Draws picture over the whole of bmp (transparent black first, so that what the picture does
// not cover shows the background it is later laid over). fill: cut to bmp's shape about the
// centre and stretched over it. Otherwise fitted whole, or at its own size centred when it
// is smaller in both directions and stretchSmall is off.
void drawImageToBitmap(draw::Bitmap& bmp, const QImage& picture, bool fill, bool stretchSmall);

// Draws the source rectangle of picture into the destination rectangle of canvas, smoothly
// scaled; withAlpha keeps the picture's transparency, otherwise it is drawn as opaque.
void drawBitmapPart(draw::Bitmap& canvas, const QRectF& dest, const draw::Bitmap& picture,
                    const QRectF& source, bool withAlpha);

// True when some picture is smaller than w x h in both directions.
bool hasPictureSmallerThan(std::span<const QSize> pictureSizes, int w, int h);

} // namespace slide

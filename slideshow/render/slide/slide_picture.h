#pragma once
// The decorated slide picture and the show-wide pictures.
//
// A slide's decorated picture is its loaded, cropped picture turned, filtered, mirrored and
// flipped, with the border, the added pictures and the captions drawn on it, in that order.
// When anything applies, the picture is baked once as a JPEG under the temporary folder, named
// by the item's id, and rendering draws that file; otherwise the item's own file is drawn and
// a stale baked file is removed. The bake writes a temporary file and renames it into place,
// so a half-written picture is never seen, and a failed write leaves the item on its own file
// with the problem reported.
//
// Functions take the item's fields explicitly (no shared state) and may run on any thread
// with a QGuiApplication present (captions need fonts).

#include "platform/core/result.h"
#include "platform/draw/bitmap.h"
#include "slideshow/render/slide/draw_problem.h"

#include <QRectF>
#include <QSize>
#include <QString>

namespace slide {

// The fields of one picture item that its decoration reads.
struct SlideDecoration {
    QString id;   // the item's Id; the baked file is id + ".jpg"
    QString text; // the item's display name (for the zero-size message)
    QString originalImageFileName;
    bool isVideo = false;
    int cutImageMode = -1; // negative: no crop
    int cutRotateMode = 0;
    QRectF cut;          // CutX, CutY, CutWidth, CutHeight
    int rotate = 0;      // 0, 90, 180 or 270; other values do nothing
    int imageEffect = 0; // filter 1..5, 0 none
    bool flipHorizontal = false;
    bool flipVertical = false;
    QString addEdgeImage; // border file, empty for none
    bool hasAddImage = false;
    QString addImages;
    QString addTexts;
    // The size the item had (ImageSizeW x ImageSizeH): a picture that fails to load is shown
    // as a black picture of that size (of the frame when it is not known).
    QSize imageSize;
};

struct DecoratedPicture {
    draw::Bitmap picture;
    bool edited = false; // some decoration (or a crop of a picture) applied
    DrawProblems problems;
};

// Loads the item's own picture with its crop (the source of decorateSlide()).
core::Result<draw::Bitmap> loadSlideSource(const SlideDecoration& item);

// Applies the decoration to a copy of source. frame is the output frame size that keeps
// captions on the picture (0 x 0: none known).
DecoratedPicture decorateSlide(const draw::Bitmap& source, const SlideDecoration& item,
                               QSize frame = {});

struct BakeOutcome {
    QString imageFileName; // what rendering should load for the item
    QSize imageSize;       // ImageSizeW, ImageSizeH
    bool baked = false;
    DrawProblems problems; // those of the decoration plus ZeroSize / WriteFailed
};

// Writes bitmap as a JPEG at quality (0..100) through a temporary file renamed into place.
// Fails for an empty bitmap or when the file cannot be written; the target is then untouched.
core::Status writeJpegAtomically(const draw::Bitmap& bitmap, const QString& path,
                                 int quality = 100);

// The baked file of an item inside tempFolder: id + ".jpg". Ids come from documents, so an
// id that is not a plain name (letters, digits, "_" and "-", at most 100 of them) is
// replaced by "item-" and a digest of it: the file always lies directly in tempFolder.
QString bakedFileName(const QString& tempFolder, const QString& id);

// Decides what the item renders from: bakes the decorated picture into tempFolder (created
// when missing) when edited, else removes a stale baked file and keeps the original.
BakeOutcome bakeSlidePicture(const DecoratedPicture& decorated, const SlideDecoration& item,
                             const QString& tempFolder);

// The whole of showPreviewPic's drawing: load (unless source is given), decorate, bake. An
// empty frame keeps the captions on the loaded picture (its size before any turn).
BakeOutcome showPreviewPic(const SlideDecoration& item, const QString& tempFolder,
                           const draw::Bitmap* source = nullptr, QSize frame = {});

// Show-wide pictures. The loaders fail with kErrorMissingFile or kErrorUnreadableFile (see
// draw_problem.h); the caller then clears the decoration's enable flag, tells the user and
// draws black in its place.
// The background picture stretched over size (the aspect is not kept).
core::Result<draw::Bitmap> loadBGImage(const QString& fileName, QSize size);
// The edge or album-frame picture stretched over a transparent size.width() x size.height().
core::Result<draw::Bitmap> loadEdgeImage(const QString& fileName, QSize size);

struct HeaderTrailerPicture {
    draw::Bitmap picture; // black at the requested size when the file failed
    DrawProblems problems;
};
// The header or trailer picture: fileName stretched over size, then its added pictures, its
// captions (when showText) and its border.
HeaderTrailerPicture loadHeaderTrailerImage(const QString& fileName, QSize size,
                                            const QString& images, const QString& texts,
                                            const QString& edgeImage, bool showText);

} // namespace slide

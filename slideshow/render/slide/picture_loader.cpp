/*
 * Measures, decodes and shrinks pictures, then paints them onto bitmaps. Both getBitmap overloads
 * take one path: reductionFor picks the working size, the decoder or a smooth rescale brings the
 * picture to exactly that size, and layOut paints it on opaque black as the options ask. A file is
 * measured through its reader first, so one known to be too large is refused before its pixels are
 * decoded. Painting goes through drawInto, and nothing is kept between calls.
 */
#include "slideshow/render/slide/picture_loader.h"

#include "platform/draw/blit.h"
#include "slideshow/render/slide/draw_problem.h"
#include "slideshow/storyboard/upright_reader.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace slide {

namespace {

// Largest picture held in memory at once, in MB (a 16000 x 16000 square would need 1 GB).
constexpr int kMaxDecodeMegabytes = 1024;

// Halves go up for positive values: 2.5 gives 3, where draw::roundHalfEven gives 2, so the two are
// not interchangeable.
int r(double v) {
    return int(std::trunc(v + 0.5));
}

core::Error missing(const QString& fileName) {
    return core::fail(QFileInfo(fileName).fileName(), kErrorMissingFile);
}

core::Error unreadable(const QString& fileName) {
    return core::fail(QFileInfo(fileName).fileName(), kErrorUnreadableFile);
}

// Turns a crop rectangle given after a turn back into the picture's own orientation.
QRectF unturnCrop(const QRectF& c, int rotated, int w, int h) {
    // The turn is clockwise and w x h is the size before it. For a 400 x 300 picture turned by 90,
    // the crop (10, 20, 100, 50) comes back as x = 20, y = 300 - 10 - 100 = 190, 50 wide and 100
    // high.
    switch (rotated) {
    case 90:
        return {c.y(), h - c.x() - c.width(), c.height(), c.width()};
    case 180:
        return {w - c.width() - c.x(), h - c.height() - c.y(), c.width(), c.height()};
    case 270:
        return {w - c.y() - c.height(), c.x(), c.height(), c.width()};
    default:
        return c;
    }
}

draw::Bitmap blackBitmap(int w, int h) {
    draw::Bitmap b(std::max(0, w), std::max(0, h));
    if (!b.isNull())
        b.fill(0xFF000000u);
    return b;
}

void drawInto(draw::Bitmap& bmp, const QRectF& dest, const QImage& picture, const QRectF& src) {
    if (bmp.isNull())
        return;
    // The painter blends over what bmp already holds, so the caller's earlier fill decides what
    // shows through transparent parts.
    QPainter p(&bmp.image());
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawImage(dest, picture, src);
}

// Lays the reduced picture (a x s) out as the options say.
draw::Bitmap layOut(const QImage& picture, const LoadOptions& o) {
    const int a = picture.width(), s = picture.height();
    const QRectF whole(0, 0, a, s);
    // In output mode the crop follows from the frame's shape alone; cropRect and rotated are not
    // read.
    if (o.outputMode) {
        const int W = o.frameSize.width(), H = o.frameSize.height();
        draw::Bitmap bmp = blackBitmap(W, H);
        if (W <= 0 || H <= 0 || a <= 0 || s <= 0)
            return bmp;
        const double frameRatio = double(W) / H;
        if (o.crop) {
            // The excess is rounded, then halved as an integer, so the cut starts on a whole
            // pixel. A 4000 x 3000 picture in a 1920 x 1080 frame keeps 2250 rows, starting at row
            // 750 / 2 = 375.
            QRectF src;
            if (frameRatio <= double(a) / s)
                src = QRectF(r(a - s * frameRatio) / 2, 0, r(s * frameRatio), s);
            else
                src = QRectF(0, r(s - a / frameRatio) / 2, a, r(a / frameRatio));
            drawInto(bmp, QRectF(0, 0, W, H), picture, src);
        } else {
            // g is both bars together. The same 4000 x 3000 picture gives g = 1920 - 1440 = 480
            // and lands at x = 240. With an odd g the extra pixel goes to the right or bottom bar.
            QRectF dst;
            if (frameRatio <= double(a) / s) {
                const int g = r(H - W * double(s) / a);
                dst = QRectF(0, g / 2, W, H - g);
            } else {
                const int g = r(W - a * double(H) / s);
                dst = QRectF(g / 2, 0, W - g, H);
            }
            drawInto(bmp, dst, picture, whole);
        }
        return bmp;
    }
    if (o.crop) {
        const QRectF src =
            o.cropRotateMode == 1 ? unturnCrop(o.cropRect, o.rotated, a, s) : o.cropRect;
        // The bitmap has whole pixels while src may be fractional: a crop 100.4 wide is squeezed
        // into 100.
        draw::Bitmap bmp = blackBitmap(r(src.width()), r(src.height()));
        drawInto(bmp, QRectF(0, 0, bmp.width(), bmp.height()), picture, src);
        return bmp;
    }
    draw::Bitmap bmp = blackBitmap(a, s);
    drawInto(bmp, QRectF(0, 0, a, s), picture, whole);
    return bmp;
}

} // namespace

Reduction reductionFor(int width, int height) {
    double m = 1.0;
    // For 6000 x 4000, m stops at 0.66, the first step that brings the width (3960) within 4000,
    // and the height becomes 2640. Only the longer side is tested.
    if (height < width && width > 4000) {
        while (width * m > 4000)
            m -= 0.01;
    } else if (width < height && height > 3000) {
        while (height * m > 3000)
            m -= 0.01;
    }
    // Sides are made even at factor 1 too: 1001 x 667 becomes 1000 x 666.
    Reduction red;
    red.factor = m;
    // At least 2: a 1-pixel side would round to nothing and the picture would draw black.
    red.width = width > 0 ? std::max(2, draw::roundHalfEven(width * m) / 2 * 2) : 0;
    red.height = height > 0 ? std::max(2, draw::roundHalfEven(height * m) / 2 * 2) : 0;
    return red;
}

core::Result<QImage> readPicture(const QString& fileName) {
    if (!QFileInfo::exists(fileName))
        return missing(fileName);
    QImageReader reader(fileName);
    const QSize size = storyboard::uprightSize(reader);
    storyboard::prepareUpright(reader);
    if (size.isValid()) {
        // Computed in 64 bits because 30000 x 30000 x 4 bytes overflows an int; the + 1 makes up
        // for the division rounding down. If the size is unknown, the reader keeps its own limit.
        const qint64 mb = qint64(size.width()) * size.height() * 4 / (1024 * 1024) + 1;
        if (mb > kMaxDecodeMegabytes)
            return unreadable(fileName);
        reader.setAllocationLimit(int(std::max<qint64>(256, mb)));
    }
    QImage image = reader.read();
    if (image.isNull())
        return unreadable(fileName);
    return image;
}

core::Result<draw::Bitmap> getBitmap(const QString& fileName, const LoadOptions& options) {
    if (!QFileInfo::exists(fileName))
        return missing(fileName);
    QImageReader reader(fileName);
    const QSize size = storyboard::uprightSize(reader);
    if (!size.isValid() || size.isEmpty())
        return unreadable(fileName);
    const Reduction red = reductionFor(size.width(), size.height());
    if (red.width <= 0 || red.height <= 0)
        return unreadable(fileName);
    const qint64 fullMb = qint64(size.width()) * size.height() * 4 / (1024 * 1024) + 1;
    const qint64 reducedMb = qint64(red.width) * red.height * 4 / (1024 * 1024) + 1;
    // The reduced size decides, so a huge landscape may still pass. A 20000 x 20000 square is not
    // reduced, needs 1526 MB and is refused.
    if (reducedMb > kMaxDecodeMegabytes)
        return unreadable(fileName);
    // The decoder may work at the full size before it scales (formats without reduced
    // decoding), so the limit allows that much.
    reader.setAllocationLimit(int(std::clamp<qint64>(fullMb, 256, kMaxDecodeMegabytes)));
    storyboard::prepareUpright(reader, QSize(red.width, red.height));
    QImage picture = reader.read();
    if (picture.isNull())
        return unreadable(fileName);
    // Crop rectangles are measured on exactly this size, so a decoder that returns another one is
    // corrected here.
    if (picture.width() != red.width || picture.height() != red.height)
        picture =
            picture.scaled(red.width, red.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return layOut(picture, options);
}

core::Result<draw::Bitmap> getBitmap(const QImage& frame, const LoadOptions& options) {
    if (frame.isNull())
        return core::fail(QStringLiteral("video frame"), kErrorUnreadableFile);
    // The same reduction as for files, so a crop rectangle means the same for a frame and a file
    // of equal size.
    const Reduction red = reductionFor(frame.width(), frame.height());
    QImage picture = frame;
    if (red.width != frame.width() || red.height != frame.height())
        picture =
            frame.scaled(red.width, red.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return layOut(picture, options);
}

void drawImageToBitmap(draw::Bitmap& bmp, const QImage& picture, bool fill, bool stretchSmall) {
    if (bmp.isNull())
        return;
    bmp.fill(0u);
    const double w = picture.width(), h = picture.height();
    const double W = bmp.width(), H = bmp.height();
    if (w <= 0 || h <= 0)
        return;
    if (fill) {
        QRectF src;
        // Unlike layOut, this keeps a fractional offset, so the cut stays exactly centred: 1000 x
        // 1000 onto 1920 x 1080 takes 563 rows from y = 218.5.
        if (w / h >= W / H) {
            const double sw = std::round(h * W / H);
            src = QRectF((w - sw) / 2, 0, sw, h);
        } else {
            const double sh = std::round(w * H / W);
            src = QRectF(0, (h - sh) / 2, w, sh);
        }
        drawInto(bmp, QRectF(0, 0, W, H), picture, src);
        return;
    }
    QRectF dst;
    if (w >= W || h >= H || stretchSmall) {
        const double k = std::min(W / w, H / h);
        dst = QRectF((W - w * k) / 2, (H - h * k) / 2, w * k, h * k);
    } else {
        // Whole-pixel offsets keep an unscaled picture sharp; at a half pixel the smoothing would
        // blend neighbours. 301 wide in 1920 starts at 809, not 809.5.
        dst = QRectF(std::floor((W - w) / 2), std::floor((H - h) / 2), w, h);
    }
    drawInto(bmp, dst, picture, QRectF(0, 0, w, h));
}

void drawBitmapPart(draw::Bitmap& canvas, const QRectF& dest, const draw::Bitmap& picture,
                    const QRectF& source, bool withAlpha) {
    if (withAlpha) {
        drawInto(canvas, dest, picture.image(), source);
        return;
    }
    // Works on a converted copy, so picture keeps its alpha while the drawn part hides the canvas
    // beneath it.
    QImage opaque = picture.image().convertToFormat(QImage::Format_RGB32);
    drawInto(canvas, dest, opaque, source);
}

bool hasPictureSmallerThan(std::span<const QSize> pictureSizes, int w, int h) {
    // The same test by which drawImageToBitmap leaves a picture at its own size. Equality in one
    // direction is not smaller, and an empty list gives false.
    return std::any_of(pictureSizes.begin(), pictureSizes.end(),
                       [&](const QSize& s) { return s.width() < w && s.height() < h; });
}

} // namespace slide

/*
 * Places pictures and video frames on a canvas, either inside a template slot with its shape, turn
 * and opacity, or centred on the whole canvas. composeTemplateFrame() first brings a frame to its
 * display shape, cuts and turns it, then fills a usable slot through drawIntoSlot() or falls back
 * to fitVideoFrame(). rotateImage() shares the same slot drawing for still pictures.
 */
#include "slideshow/render/slide/template_slot.h"

#include "platform/draw/blit.h"
#include "platform/draw/vector_canvas.h"

#include <QTransform>

#include <cmath>

namespace slide {

// The outline in unturned canvas coordinates; drawIntoSlot() adds the turn. Numbers without a
// case, 3 among them, return nothing and leave the slot unclipped. Corners use integer division,
// so they may sit a pixel off for odd sizes.
std::optional<draw::Path> slotClipPath(const TemplateSlot& t) {
    const int x = t.x, y = t.y, w = t.width, h = t.height;
    switch (t.shapeMode) {
    case 1:
        return draw::ellipsePath(QRectF(x, y, w, h));
    case 2:
        // The largest circle that fits, centred on the longer side: a 100 x 60 slot gives a circle
        // 60 wide starting at x + 20.
        if (h < w)
            return draw::ellipsePath(QRectF(x + (w - h) / 2, y, h, h));
        return draw::ellipsePath(QRectF(x, y + (h - w) / 2, w, w));
    case 4: {
        const QPoint p[] = {{x + w / 4, y},
                            {x + 3 * w / 4, y},
                            {x + w, y + h / 2},
                            {x + w / 2, y + h},
                            {x, y + h / 2}};
        return draw::polygonPath(p);
    }
    case 5: {
        const QPoint p[] = {{x + w / 4, y},         {x + 3 * w / 4, y}, {x + w, y + h / 2},
                            {x + 3 * w / 4, y + h}, {x + w / 4, y + h}, {x, y + h / 2}};
        return draw::polygonPath(p);
    }
    case 6: {
        const QPoint p[] = {{x + w / 2, y}, {x + w, y + h / 2}, {x + w / 2, y + h}, {x, y + h / 2}};
        return draw::polygonPath(p);
    }
    case 7: {
        const QPoint p[] = {{x, y}, {x + w, y}, {x + 7 * w / 8, y + h}, {x + w / 8, y + h}};
        return draw::polygonPath(p);
    }
    case 8: {
        const QPoint p[] = {{x + w / 8, y}, {x + w, y}, {x + 7 * w / 8, y + h}, {x, y + h}};
        return draw::polygonPath(p);
    }
    default:
        return std::nullopt;
    }
}

namespace {

// The turn pivots on the slot's top left corner, not its centre. Clip and transform are both reset
// at the end, so the canvas can be used again without leftovers from this slot.
void drawIntoSlot(draw::Canvas& canvas, const QImage& img, const QRectF& src, const QRectF& dst,
                  const TemplateSlot& slot, int alphaPercent) {
    if (slot.rotate > 0)
        canvas.rotateAt(slot.rotate, QPointF(slot.x, slot.y));
    if (const auto clip = slotClipPath(slot))
        canvas.setClip(*clip);
    canvas.drawPicture(dst, img, src, std::clamp(alphaPercent, 0, 100) / 100.0);
    canvas.resetClip();
    canvas.resetTransform();
}

} // namespace

// The picture is drawn at its own pixel size from the slot's corner, not scaled to the slot; the
// slot's width and height only shape the clip.
void rotateImage(draw::Bitmap& bitmap, const QImage& img, const TemplateSlot& slot,
                 int alphaPercent) {
    if (bitmap.isNull() || img.isNull() || !slot.isUsable())
        return;
    draw::Canvas canvas(bitmap);
    drawIntoSlot(canvas, img, QRectF(0, 0, img.width(), img.height()),
                 QRectF(slot.x, slot.y, img.width(), img.height()), slot, alphaPercent);
}

// Tries the full width first and, if the height would not fit, the full height. The fitted side is
// rounded and then lowered to an even number. A 640 x 480 picture on 1920 x 1080 would need a
// height of 1440, so it becomes 1440 x 1080 at x = 240. The 64-bit product avoids overflow.
QRect fitVideoFrame(QSize canvas, int w, int h, bool stretchSmall) {
    const int FW = canvas.width(), FH = canvas.height();
    if (w <= 0 || h <= 0)
        return {};
    QRect out;
    const int hFit = 2 * (int(std::trunc(double(int64_t(FW) * h) / w + 0.5)) / 2);
    if (hFit <= FH) {
        out = QRect(0, (FH - hFit) / 2, FW, hFit);
    } else {
        const int wFit = 2 * (int(std::trunc(double(int64_t(FH) * w) / h + 0.5)) / 2);
        out = QRect((FW - wFit) / 2, 0, wFit, FH);
    }
    // A picture smaller than the canvas both ways keeps its size: 640 x 480 then lands at (640,
    // 300).
    if (!stretchSmall && FW > w && h < FH)
        out = QRect((FW - w) / 2, (FH - h) / 2, w, h);
    return out;
}

QRect composeTemplateFrame(draw::Bitmap& bitmap, const QImage& frame,
                           const VideoFrameLayout& layout) {
    if (bitmap.isNull() || frame.isNull())
        return {};
    // The picture in its display shape, cut, then turned.
    QImage picture;
    const double ratio =
        layout.aspectRatio > 0 ? layout.aspectRatio : double(frame.width()) / frame.height();
    if (layout.crop) {
        // The cut is measured in display pixels, so the frame is reshaped first: 720 x 576 at 16:9
        // becomes 720 x 405.
        const int displayH = int(std::trunc(frame.width() / ratio + 0.5));
        const QImage shaped = frame.scaled(frame.width(), std::max(1, displayH),
                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QRect cut(
            int(std::trunc(layout.cut.x() + 0.5)), int(std::trunc(layout.cut.y() + 0.5)),
            int(std::trunc(layout.cut.width() + 0.5)), int(std::trunc(layout.cut.height() + 0.5)));
        picture = shaped.copy(cut);
    } else {
        picture = frame;
    }
    QTransform turn;
    // The modes do not follow the angle: 2 is 270 degrees and 3 is 180.
    switch (layout.rotateMode) {
    case 1:
        turn.rotate(90);
        break;
    case 2:
        turn.rotate(270);
        break;
    case 3:
        turn.rotate(180);
        break;
    default:
        break;
    }
    if (layout.rotateMode >= 1 && layout.rotateMode <= 3)
        picture = picture.transformed(turn);
    const int w = picture.width();
    int h = picture.height();
    if (!layout.crop) {
        // The display height is even; a quarter turn measures the ratio on the turned width.
        const bool quarter = layout.rotateMode == 1 || layout.rotateMode == 2;
        // Only the number h changes, not the pixels; the stretch happens when the picture is
        // drawn. For 720 x 576 at 16:9, 405 becomes 404 unturned, while a quarter turn has w = 576
        // and gives 1024.
        h = 2 * (draw::roundHalfEven(quarter ? w * ratio : w / ratio) / 2);
    }
    if (w <= 0 || h <= 0)
        return {};
    draw::Canvas canvas(bitmap);
    const QRectF src(0, 0, picture.width(), picture.height());
    if (layout.slot && layout.slot->isUsable()) {
        const TemplateSlot& slot = *layout.slot;
        // The picture fills the slot: cut to the slot's shape about its centre.
        QRectF part = src;
        const double slotRatio = double(slot.width) / slot.height;
        const double picRatio = double(w) / h;
        // Too wide for the slot, so the sides are trimmed: a 200 x 100 picture in a square slot
        // keeps the middle 100 columns. The part is in real pixels, the ratios in display shape.
        if (picRatio > slotRatio) {
            const double pw = picture.width() * slotRatio / picRatio;
            part = QRectF((picture.width() - pw) / 2, 0, pw, picture.height());
        } else if (picRatio < slotRatio) {
            const double ph = picture.height() * picRatio / slotRatio;
            part = QRectF(0, (picture.height() - ph) / 2, picture.width(), ph);
        }
        drawIntoSlot(canvas, picture, part, QRectF(slot.x, slot.y, slot.width, slot.height), slot,
                     100);
        // The slot as laid out, without its turn, even when the drawing was rotated.
        return QRect(slot.x, slot.y, slot.width, slot.height);
    }
    const QRect place = fitVideoFrame(
        layout.canvas.isEmpty() ? QSize(bitmap.width(), bitmap.height()) : layout.canvas, w, h,
        layout.stretchSmall);
    canvas.drawPicture(QRectF(place), picture, src);
    return place;
}

// Draws the template's edge over what the canvas already holds, so it belongs after the frames. An
// empty bitmap on either side changes nothing.
void drawTemplateEdge(draw::Bitmap& canvas, const draw::Bitmap& edge, int edgeX, int edgeY) {
    if (canvas.isNull() || edge.isNull())
        return;
    draw::compositeOver(canvas, edge, edgeX, edgeY);
}

} // namespace slide

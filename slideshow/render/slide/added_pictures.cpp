/*
 * Turns the entries of a picture string into drawing calls on one canvas, in string order, so
 * later pictures cover earlier ones. For each enabled entry drawAddImages() loads the file, works
 * out size and position, turns the canvas, strokes the outline, clips to the path from
 * pictureShapePath() and draws; clip and transform are reset before the next entry. Bad entries
 * and failed loads go into the report and the loop carries on. In editor mode the same steps run
 * in preview pixels, with the selected entry's bounds reported as well.
 */
#include "slideshow/render/slide/added_pictures.h"

#include "platform/draw/vector_canvas.h"
#include "slideshow/render/slide/picture_loader.h"
#include "slideshow/render/slide/stored_colour.h"

#include <QLoggingCategory>

#include <cmath>

namespace slide {

namespace {

Q_LOGGING_CATEGORY(lcPictures, "slide.pictures")

// Rounded half up, negative values included.
int r(double v) {
    // floor, not a cast, keeps negative values right: -2.7 gives -3, where casting v + 0.5 would
    // give -2.
    return int(std::floor(v + 0.5));
}

DrawProblem problemFor(const core::Error& err, const QString& file) {
    // Any code other than the missing-file one counts as unreadable, so a new loader error needs
    // its own case here to be told apart.
    return {err.code == kErrorMissingFile ? ProblemKind::MissingFile : ProblemKind::UnreadableFile,
            file, err.message};
}

} // namespace

std::array<QPoint, 10> starPoints(int x, int y, int w, int h) {
    int cx = 0, cy = 0;
    float radius = 0;
    // The loops grow the star until it would leave the rectangle; the bounds keep a
    // degenerate rectangle from looping long.
    if (w > h) {
        int k = 1;
        for (; k < 1000000; ++k) {
            // The lowest tips lie 144 degrees from the top, where the cosine is -0.809. For y = 0
            // and h = 100, radius 54 reaches 54 + 43 = 97 and radius 56 reaches 101, so the loop
            // stops at k = 3 and the radius goes back one step to 54.
            const float R = float(h / 2 + 2 * k);
            const int lowest = y + int(R) - int(std::trunc(std::cos(2.5132742f) * R));
            if (lowest > y + h)
                break;
        }
        radius = float(h / 2 + 2 * (k - 1));
        cx = x + w / 2;
        cy = y + int(radius);
    } else {
        int k = 1;
        for (; k < 1000000; ++k) {
            const float R = float(w / 2 + k);
            // The left tip lies at 288 degrees, where the sine is -0.951. For x = 0 and w = 100,
            // radius 53 just reaches column 0 and 54 reaches -1, so 53 is kept.
            const int leftmost = x + w / 2 + int(std::trunc(std::sin(5.0265484f) * R));
            if (leftmost < x)
                break;
        }
        radius = float(w / 2 + (k - 1));
        cx = x + w / 2;
        cy = y + h / 2;
    }
    std::array<QPoint, 10> pts;
    // The factor comes to 0.573, so the arms are fatter than those of a pentagram with straight
    // lines, whose inner corners lie at 0.382 of the radius.
    const float inner = radius * 1.5f * (1.0f - (std::sqrt(5.0f) - 1.0f) / 2.0f);
    for (int j = 0; j < 10; ++j) {
        const float a = float(j * 36) * 0.017453292519943295f;
        const float rad = (j % 2 == 0) ? radius : inner;
        pts[size_t(j)] = QPoint(cx + int(std::trunc(std::sin(a) * rad)),
                                cy - int(std::trunc(std::cos(a) * rad)));
    }
    return pts;
}

draw::Path pictureShapePath(int shape, int x, int y, int w, int h) {
    switch (shape) {
    case 1:
        return draw::ellipsePath(QRectF(x, y, w, h));
    case 2:
        // The diameter is the shorter side, centred along the longer one: 200 x 100 at x = 0 gives
        // a circle from 50 to 150.
        if (w > h)
            return draw::ellipsePath(QRectF(x + (w - h) / 2, y, h, h));
        return draw::ellipsePath(QRectF(x, y + (h - w) / 2, w, w));
    case 3: {
        const auto pts = starPoints(x, y, w, h);
        return draw::polygonPath(pts);
    }
    case 4: {
        const QPoint pts[] = {{x + w / 4, y},
                              {x + 3 * w / 4, y},
                              {x + w, y + h / 2},
                              {x + w / 2, y + h},
                              {x, y + h / 2}};
        return draw::polygonPath(pts);
    }
    case 5: {
        const QPoint pts[] = {{x + w / 4, y},         {x + 3 * w / 4, y}, {x + w, y + h / 2},
                              {x + 3 * w / 4, y + h}, {x + w / 4, y + h}, {x, y + h / 2}};
        return draw::polygonPath(pts);
    }
    case 6: {
        const QPoint pts[] = {
            {x + w / 2, y}, {x + w, y + h / 2}, {x + w / 2, y + h}, {x, y + h / 2}};
        return draw::polygonPath(pts);
    }
    case 7: {
        // Multiplying before dividing keeps the precision: for w = 100, 7 * w / 8 is 87, while 7 *
        // (w / 8) would be 84.
        const QPoint pts[] = {{x, y}, {x + w, y}, {x + 7 * w / 8, y + h}, {x + w / 8, y + h}};
        return draw::polygonPath(pts);
    }
    case 8: {
        const QPoint pts[] = {{x + w / 8, y}, {x + w, y}, {x + 7 * w / 8, y + h}, {x, y + h}};
        return draw::polygonPath(pts);
    }
    default:
        return draw::rectPath(QRectF(x, y, w, h));
    }
}

PictureReport drawAddImages(draw::Bitmap& bitmap, const QString& images,
                            const PictureContext& ctx) {
    PictureReport report;
    if (bitmap.isNull() || !decoration::hasEnabledEntry(images))
        return report;
    const auto entries = decoration::parsePictures(images);
    // A 1920 x 1080 bitmap has a rounded diagonal of 2203, which gives a margin of 22030.
    const int margin =
        ctx.outlineMargin >= 0
            ? ctx.outlineMargin
            : 10 * int(std::lround(std::hypot(double(bitmap.width()), double(bitmap.height()))));
    // Scales below 1 % (a preview a hundred times the picture) are taken as 1 %.
    const double s = ctx.editMode && ctx.previewScale > 0 ? std::max(ctx.previewScale, 0.01) : 1.0;
    draw::Canvas canvas(bitmap);
    int index = -1;
    for (const decoration::PictureEntry& e : entries) {
        if (!e.enabled)
            continue;
        // Counted before the validity check, so a bad entry keeps its number and the selection
        // does not slip to a neighbour.
        ++index;
        if (!e.valid) {
            qCWarning(lcPictures) << "picture entry" << index << "skipped:" << e.problem;
            report.problems.push_back({ProblemKind::BadEntry, e.path, e.problem});
            continue;
        }
        auto loaded = readPicture(e.path);
        if (!loaded) {
            report.problems.push_back(problemFor(loaded.error(), e.path));
            continue;
        }
        QImage picture = std::move(loaded.value());
        int W = r(picture.width() * e.widthPercent / 100.0);
        int H = r(picture.height() * e.heightPercent / 100.0);
        int left = clampPosition(e.left), top = clampPosition(e.top), outline = e.outlineWidth;
        const bool selected = index == ctx.selectedIndex;
        if (selected) {
            report.selected.index = index;
            report.selected.size = QSize(W, H);
            report.selected.sourceSize = picture.size();
            if (ctx.editMode) {
                // A default QSize has height -1, so an unset frame skips this. The test works in
                // stored units, before the division by s: in a frame 1920 wide, left = 1920
                // becomes 960. The drawing below uses the moved position, while the entry itself
                // stays as stored.
                if (ctx.frame.height() > 0) {
                    if (left >= ctx.frame.width() || left <= -picture.width())
                        left = ctx.frame.width() / 2;
                    if (top >= ctx.frame.height() || top <= -picture.height())
                        top = ctx.frame.height() / 2;
                }
                const int L = r(left / s), T = r(top / s);
                const QRect base(L, T, r(W / s), r(H / s));
                report.selected.baseRect = base;
                report.selected.rect = base;
                if (e.rotation != 0) {
                    const double a = e.rotation * 3.14159265358979 / 180.0;
                    const double ws = W / s, hs = H / s;
                    // The turned box keeps the centre of the base rectangle. At s = 1, a 200 x 100
                    // picture at (100, 100) turned by 90 degrees gives a 100 x 200 box at (150,
                    // 50).
                    const int tw = int(
                        std::trunc(ws * std::abs(std::cos(a)) + hs * std::abs(std::sin(a)) + 0.5));
                    const int th = int(
                        std::trunc(ws * std::abs(std::sin(a)) + hs * std::abs(std::cos(a)) + 0.5));
                    report.selected.rect =
                        QRect(int(std::trunc(L + 0.5 + W / (2 * s) - tw / 2.0)),
                              int(std::trunc(T + 0.5 + H / (2 * s) - th / 2.0)), tw, th);
                }
                report.selected.size = report.selected.rect.size();
            }
        }
        // A left-out entry still passes through the geometry and gets its place in report.drawn;
        // just its outline and pixels are skipped.
        const bool leftOut = ctx.editMode && selected && ctx.selectedSizingOrMoving;
        // Taken before left, top, W and H are rounded to preview pixels, so the turning centre
        // keeps its fraction.
        const QPointF centre = ctx.editMode ? QPointF(left / s + W / (2 * s), top / s + H / (2 * s))
                                            : QPointF(left + W / 2.0, top + H / 2.0);
        if (e.rotation != 0)
            canvas.rotateAt(e.rotation, centre);
        // The pixels are mirrored rather than the canvas, so the picture flips about its own axes
        // and the turn keeps its direction.
        if (e.flip == 1)
            picture = picture.mirrored(true, false);
        else if (e.flip == 2)
            picture = picture.mirrored(false, true);
        if (ctx.editMode) {
            left = r(left / s);
            top = r(top / s);
            W = r(W / s);
            H = r(H / s);
            outline = r(outline / s);
        }
        const int shape = (e.shape >= 0 && e.shape <= 8) ? e.shape : 0;
        const draw::Path shapePath = pictureShapePath(shape, left, top, W, H);
        // Both widths are tested because a thin outline can vanish in the preview: width 1 at s =
        // 4 rounds to 0.
        if (e.outlineWidth > 0 && outline > 0 && !leftOut) {
            // The shape is a hole in a rectangle far larger than the canvas; an inset pen on
            // that ring strokes just outside the shape.
            const double q = margin;
            draw::Path ring = shapePath;
            ring.addRect(QRectF(-(q + outline + 1), -(q + outline + 1), 2 * q + 2 * outline + 2,
                                2 * q + 6 * outline + 2));
            // With odd-even filling the shape is a hole whichever way its points run.
            ring.setFillRule(Qt::OddEvenFill);
            canvas.strokePath(ring, {storedColour(e.outlineColour, r(e.alpha * 255 / 100.0)),
                                     double(outline), draw::PenAlignment::Inset, Qt::MiterJoin});
        }
        // Set after the stroke: the outline lies outside the shape, so an earlier clip would cut
        // it away.
        if (shape != 0)
            canvas.setClip(shapePath);
        if (!leftOut)
            canvas.drawPicture(QRectF(left, top, W, H), picture,
                               QRectF(0, 0, picture.width(), picture.height()), e.alpha / 100.0);
        // Without these resets the next entry would be cut to this shape and turned along with
        // this one.
        canvas.resetClip();
        if (e.rotation != 0)
            canvas.resetTransform();
        report.drawn.push_back(QRectF(left, top, W, H));
    }
    return report;
}

std::optional<DrawProblem> drawEdgeImage(draw::Bitmap& bitmap, const QString& fileName) {
    auto loaded = readPicture(fileName);
    if (!loaded)
        return problemFor(loaded.error(), fileName);
    // Checked after loading, so a missing border file is reported even when there is no bitmap to
    // draw on.
    if (bitmap.isNull())
        return std::nullopt;
    draw::Canvas canvas(bitmap);
    canvas.drawPicture(QRectF(0, 0, bitmap.width(), bitmap.height()), loaded.value(),
                       QRectF(0, 0, loaded->width(), loaded->height()));
    return std::nullopt;
}

} // namespace slide

/*
 * Draws the entries of a caption string in order; drawAddTexts() and drawDynamicTexts() share
 * drawCaptions() and differ in the Mode they pass, which sets how captions beyond the frame are
 * pulled back and how far their alpha is faded. Each text is first measured as an outline, and its
 * ink size gives the turned bounds and the centre of rotation. The same outline is then moved into
 * place and painted from back to front: box, dark edge, gradient fill. The geometry of each drawn
 * caption goes into the report.
 */
#include "slideshow/render/slide/captions.h"

#include "platform/draw/text_path.h"
#include "platform/draw/vector_canvas.h"
#include "slideshow/render/slide/stored_colour.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace slide {

namespace {

Q_LOGGING_CATEGORY(lcCaptions, "slide.captions")

// Stored units to canvas pixels, rounded half up (also for negative positions, which a
// truncation would pull one pixel towards zero).
int scaled(double v, double scale) {
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined, and a scale of 0.01 multiplies stored values by 100.
    return clampPosition(int(std::clamp(std::floor(v / scale + 0.5), -2e9, 2e9)));
}

QBrush gradientFor(const decoration::CaptionEntry& e, const QRect& b, int alpha) {
    const double X = b.x(), Y = b.y(), Wb = b.width(), Hb = b.height();
    QPointF p1, p2;
    const bool vertical = e.textDirection == 1;
    switch (e.gradientDirection) {
    case 1:
        p1 = {X, Y};
        p2 = {X + Wb, Y};
        break;
    case 2:
        // The diagonal runs one text height (one width for vertical text) past the bounds at both
        // ends. For bounds of 300 x 40 at the origin it goes from (0, -40) to (300, 80), so the
        // top left corner already sits about 5 % into the blend.
        if (vertical) {
            p1 = {X - Wb, Y};
            p2 = {X + 2 * Wb, Y + Hb};
        } else {
            p1 = {X, Y - Hb};
            p2 = {X + Wb, Y + 2 * Hb};
        }
        break;
    case 3:
        if (vertical) {
            p1 = {X - Wb, Y + Hb};
            p2 = {X + 2 * Wb, Y};
        } else {
            p1 = {X, Y + 2 * Hb};
            p2 = {X + Wb, Y - Hb};
        }
        break;
    default: // 0, and directions the editor never writes
        p1 = {X, Y};
        p2 = {X, Y + Hb};
        break;
    }
    // A text without ink has empty bounds, which makes both ends meet; one pixel of length gives
    // the gradient a direction.
    if (p1 == p2)
        p2 = p1 + QPointF(0, 1);
    return draw::linearGradientBrush(p1, p2, storedColour(e.startColour, alpha),
                                     storedColour(e.endColour, alpha));
}

struct Mode {
    bool dynamic = false;
    int progress = 100;
};

CaptionReport drawCaptions(draw::Bitmap& bitmap, const QString& texts, const CaptionContext& ctx,
                           const Mode& mode) {
    CaptionReport report;
    if (bitmap.isNull() || !decoration::hasEnabledEntry(texts))
        return report;
    // scaled() divides by this value, so zero and negative scales become 1 and tiny ones stop at
    // 0.01.
    const double scale = ctx.scale > 0 ? std::max(ctx.scale, 0.01) : 1.0;
    const auto entries = decoration::parseCaptions(texts);
    draw::Canvas canvas(bitmap);
    int index = -1;
    for (const decoration::CaptionEntry& e : entries) {
        if (!e.enabled)
            continue;
        ++index;
        if (!e.valid) {
            qCWarning(lcCaptions) << "caption entry" << index << "skipped:" << e.problem;
            report.problems.push_back({ProblemKind::BadEntry, QString(), e.problem});
            continue;
        }
        // A hidden caption gives no geometry either: report.selected keeps index -1.
        if (ctx.hideSelected && index == ctx.selectedIndex)
            continue;

        int left = clampPosition(e.left), top = clampPosition(e.top);
        const int frameW = ctx.frame.width(), frameH = ctx.frame.height();
        if (mode.dynamic) {
            // The pull-back works in stored units and must come before scaled(). In a frame 1920
            // wide, left = 1920 becomes 1900 here and 960 for a static caption; at scale 2 these
            // land at 950 and 480.
            if (frameW >= 1 && left >= frameW)
                left = frameW - 20;
            if (frameH >= 1 && top >= frameH)
                top = frameH - 20;
        }
        const int size = scaled(e.fontSize, scale);
        const int outline = scaled(e.outline, scale);

        // In a small preview the size can round to 0, so the font gets at least 1.
        const draw::FontDescription font{e.fontName, double(std::max(1, size)), e.fontStyle};
        const bool vertical = e.textDirection == 1;
        const draw::Path measuredPath = draw::textPath(e.text, font, vertical);
        const QRect b0 = draw::integerBounds(measuredPath);
        const int W = b0.width(), H = b0.height();

        if (!mode.dynamic) {
            if (frameW >= 1 && left >= frameW)
                left = frameW / 2;
            if (frameH >= 1 && top >= frameH)
                top = frameH / 2;
        }
        left = scaled(left, scale);
        top = scaled(top, scale);

        CaptionGeometry geo;
        geo.index = index;
        geo.measured = QSize(W, H);
        geo.textRect = QRect(left, top, W, H);
        geo.turned = e.rotation == 0 ? QSize(W, H) : turnedSize(W, H, e.rotation);
        geo.boundsRect =
            e.rotation == 0
                ? geo.textRect
                : QRect(int(std::trunc(left + 0.5 + W / 2.0 - geo.turned.width() / 2.0)),
                        int(std::trunc(top + 0.5 + H / 2.0 - geo.turned.height() / 2.0)),
                        geo.turned.width(), geo.turned.height());

        if (e.rotation != 0)
            canvas.rotateAt(e.rotation, QPointF(left + W / 2.0, top + H / 2.0));

        // The ink need not begin at the origin, so its own offset is taken off: with b0.x() = 3
        // and left = 100 the path moves by 97, and the ink starts at left.
        const draw::Path path = measuredPath.translated(left - b0.x(), top - b0.y());
        const QRect b1 = draw::integerBounds(path);
        geo.inkBounds = path.boundingRect();

        const int progress = std::clamp(mode.progress, 0, 100);
        // Multiplied before dividing, so that a partial fade survives integer arithmetic: 255 * 50
        // / 100 gives 127.
        const int fillAlpha = alphaByte(e.alpha) * progress / 100;
        const QBrush brush = gradientFor(e, b1, fillAlpha);

        if (e.box) {
            const QRectF boxRect = path.boundingRect().adjusted(-10.0, -10.0, 10.0, 10.0);
            geo.boxRect = boxRect;
            const QColor boxColour =
                storedColour(e.boxColour, alphaByte(e.boxAlpha) * progress / 100);
            const draw::Path boxPath = draw::rectPath(boxRect);
            // Strokes of width 1 up to boxBorder lie on top of each other, so a translucent colour
            // is densest at the box's edge and thins outwards. A border of 0 draws none.
            for (int i = 1; i <= e.boxBorder; ++i)
                canvas.strokePath(
                    boxPath, {boxColour, double(i), draw::PenAlignment::Centre, Qt::RoundJoin});
            canvas.fillPath(boxPath, QBrush(boxColour));
        }
        // The edge goes under the fill, so the letters keep their gradient where the two overlap.
        if (outline >= 1) {
            const QColor edge(0, 2, 2, (e.alpha * 62 / 100) * progress / 100);
            canvas.drawStackedStrokes(path, edge, outline);
        }
        canvas.fillPath(path, brush);
        if (e.rotation != 0)
            canvas.resetTransform();

        if (index == ctx.selectedIndex)
            report.selected = geo;
        report.drawn.push_back(geo);
    }
    return report;
}

} // namespace

QSize turnedSize(int w, int h, double degrees) {
    const double a = degrees * 3.1415926535897 / 180.0;
    const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    // Both sums are non-negative, so adding 0.5 and truncating rounds to nearest: 200 x 100 at 30
    // degrees gives 223.2 and 186.6, hence 223 x 187.
    return QSize(int(std::trunc(w * c + h * s + 0.5)), int(std::trunc(w * s + h * c + 0.5)));
}

CaptionReport drawAddTexts(draw::Bitmap& canvas, const QString& texts,
                           const CaptionContext& context) {
    return drawCaptions(canvas, texts, context, Mode{});
}

CaptionReport drawDynamicTexts(draw::Bitmap& canvas, const QString& texts,
                               const CaptionContext& context, bool animate, int progress) {
    // Without animate the passed progress is ignored and the captions show at full alpha, still
    // with the pull-back of timed captions.
    return drawCaptions(canvas, texts, context, Mode{true, animate ? progress : 100});
}

} // namespace slide

/*
 * Does the arithmetic and pixel work of the preview: where the crop rectangle lies on screen,
 * which grip a point hits, and how the picture is lightened, mirrored or overlaid.
 * PreviewHookState joins this to the player: publish and tryChange alter one snapshot under a
 * lock, and the callbacks built by hooks read that same snapshot whenever the player calls them.
 */
#include "converter/options/option_preview.h"

#include <QRegion>

#include <algorithm>
#include <cmath>

namespace options {

// The limits are not alike: 800 and 1000 both give 8, while 600 gives 4 and 601 gives 6.
int handleSize(int frameWidth) {
    if (frameWidth > 1000)
        return 10;
    if (frameWidth >= 800)
        return 8;
    if (frameWidth > 600)
        return 6;
    return 4;
}

namespace {

void lift(const media::LumaPlane& plane, const QRect& area, int add) {
    // Clipping comes first because the loops write straight into the plane's memory; an empty area
    // leaves them nothing to do.
    const QRect r = area.intersected(QRect(0, 0, plane.width, plane.height));
    for (int y = r.top(); y <= r.bottom(); ++y) {
        uint8_t* row = plane.data + ptrdiff_t(y) * plane.bytesPerLine;
        // The cap matters because the cast alone would wrap: 250 plus 20 has to end at 255, not at
        // 14.
        for (int x = r.left(); x <= r.right(); ++x)
            row[x] = uint8_t(std::min(255, row[x] + add));
    }
}

// Half-open rectangles read more plainly here: [l, r) x [t, b).
QRect span(int l, int t, int r, int b) {
    return QRect(l, t, std::max(0, r - l), std::max(0, b - t));
}

} // namespace

void lightenCropZones(const media::LumaPlane& plane, QRect keep) {
    if (!plane.data || plane.width <= 0 || plane.height <= 0)
        return;
    keep = keep.normalized().intersected(QRect(0, 0, plane.width, plane.height));
    if (keep.isEmpty())
        return;
    const int w = plane.width, h = plane.height;
    // QRect's right and bottom are the last pixels inside, so 1 is added to get exclusive ends.
    // The four outer strips then meet without overlap: in a 100 by 80 plane keeping [20, 80) x
    // [10, 70), they cover 1000, 1400, 800 and 1200 samples, exactly the 4400 outside.
    const int l = keep.left(), t = keep.top(), r = keep.right() + 1, b = keep.bottom() + 1;
    // Outside the kept area.
    lift(plane, span(0, 0, w, t), kOutsideLift);
    lift(plane, span(0, t, l, h), kOutsideLift);
    lift(plane, span(l, b, w, h), kOutsideLift);
    lift(plane, span(r, t, w, b), kOutsideLift);
    // The border just inside it.
    const int in = kCropBorder;
    // These limits keep a rectangle thinner than two borders from being lifted twice where its
    // strips would meet.
    const int innerTop = std::min(b, t + in), innerBottom = std::max(innerTop, b - in);
    lift(plane, span(l, t, r, innerTop), kBorderLift);
    lift(plane, span(l, innerBottom, r, b), kBorderLift);
    lift(plane, span(l, innerTop, std::min(r, l + in), innerBottom), kBorderLift);
    lift(plane, span(std::max(l + in, r - in), innerTop, r, innerBottom), kBorderLift);
    // The handles, inside the border; a sample under two handles is lifted once.
    const int s = handleSize(w);
    const int x0 = l + in, x1 = l + (r - l) / 2 - s / 2, x2 = r - in - s;
    const int y0 = t + in, y1 = t + (b - t) / 2 - s / 2, y2 = b - in - s;
    QRegion handles;
    for (const QPoint corner : {QPoint(x0, y0), QPoint(x1, y0), QPoint(x2, y0), QPoint(x2, y1),
                                QPoint(x2, y2), QPoint(x1, y2), QPoint(x0, y2), QPoint(x0, y1)})
        handles += QRect(corner, QSize(s, s));
    const QRect inner = span(l + in, innerTop, r - in, innerBottom);
    for (const QRect& piece : (handles & QRegion(inner)))
        lift(plane, piece, kHandleLift);
}

// Grips run clockwise from 1 at the top left corner to 8 on the left edge; 9 is the inside and 0 a
// miss. p is relative to the rectangle's own corner, and a point at exactly width or height still
// counts.
int cropGrip(QPoint p, QSize size) {
    if (p.x() < 0 || p.y() < 0 || p.x() > size.width() || p.y() > size.height())
        return 0;
    const bool left = p.x() <= kGripZone, right = p.x() >= size.width() - kGripZone;
    const bool top = p.y() <= kGripZone, bottom = p.y() >= size.height() - kGripZone;
    // Corners are tested before edges, since a corner point passes the edge tests as well.
    if (top && left)
        return 1;
    if (top && right)
        return 3;
    if (bottom && right)
        return 5;
    if (bottom && left)
        return 7;
    if (top)
        return 2;
    if (right)
        return 4;
    if (bottom)
        return 6;
    if (left)
        return 8;
    return 9;
}

QSize frameSizeFor(int taskWidth, int taskHeight, QSize playerFrame) {
    if (taskWidth > 0 && taskHeight > 0)
        return QSize(taskWidth, taskHeight);
    return playerFrame.isEmpty() ? QSize() : playerFrame;
}

// With a 1920 frame shown 640 wide, an offset of 100 gives 300, and frameToScreen takes 300 back
// to 100. The double keeps the product from overflowing an int.
int screenToFrame(int screenOffset, int frameSize, int displaySize) {
    if (displaySize <= 0)
        return 0;
    return int(std::lround(double(screenOffset) * frameSize / displaySize));
}

int frameToScreen(int frameOffset, int frameSize, int displaySize) {
    if (frameSize <= 0)
        return 0;
    return int(std::lround(double(displaySize) * frameOffset / frameSize));
}

QRect cropRectOnScreen(int top, int bottom, int left, int right, QSize frame, QRect display) {
    if (frame.isEmpty() || display.isEmpty())
        return {};
    const int W = frame.width(), H = frame.height();
    const int DW = display.width(), DH = display.height();
    // Integer division drops the fraction here, where frameToScreen rounds: 100 off each side of
    // 1920 shown at 640 gives 1720 * 640 / 1920 = 573.
    const int width = (W - left - right) * DW / W;
    const int height = (H - top - bottom) * DH / H;
    if (width <= 0 || height <= 0)
        return {};
    return QRect(display.left() + DW * left / W, display.top() + DH * top / H, width, height);
}

void mirrorAndNegate(QImage& frame, bool mirror, bool negate) {
    // The loop handles each pixel as one quint32, so images of another depth are left alone.
    if ((!mirror && !negate) || frame.depth() != 32)
        return;
    for (int y = 0; y < frame.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(frame.scanLine(y));
        if (mirror)
            std::reverse(row, row + frame.width());
        if (negate)
            for (int x = 0; x < frame.width(); ++x)
                row[x] = ~row[x];
    }
}

void PreviewHookState::publish(const PreviewSnapshot& snapshot) {
    std::lock_guard lock(*m_lock);
    *m_snapshot = snapshot;
}

// Gives up at once when the lock is taken; change has then not run, and the false result is the
// only sign of it. While change runs it holds up the hooks, so it should be short.
bool PreviewHookState::tryChange(const std::function<void(PreviewSnapshot&)>& change) {
    std::unique_lock lock(*m_lock, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    change(*m_snapshot);
    return true;
}

PreviewSnapshot PreviewHookState::snapshot() const {
    std::lock_guard lock(*m_lock);
    return *m_snapshot;
}

media::PlayerHooks PreviewHookState::hooks(std::function<void(QRect)> cropMeasured) const {
    // The callbacks keep copies of these pointers and do not capture this, so they reach the
    // snapshot without going through the PreviewHookState object.
    auto lock = m_lock;
    auto state = m_snapshot;
    // Copies the snapshot out, so the lock is free again before any drawing starts.
    auto read = [lock, state] {
        std::lock_guard guard(*lock);
        return *state;
    };
    media::PlayerHooks h;
    h.video.inputFrameWanted = [read](int64_t timeUs) {
        const PreviewSnapshot s = read();
        return s.mirror || s.negate || queue::overlaysActiveAt(s.overlays, timeUs);
    };
    h.video.inputFrame = [read](QImage& frame, int64_t timeUs) {
        const PreviewSnapshot s = read();
        // Runs before the overlays are drawn, so added text and pictures are neither mirrored nor
        // negated.
        mirrorAndNegate(frame, s.mirror, s.negate);
        queue::drawOverlays(frame, timeUs, s.overlays);
    };
    h.video.audio = [read](int16_t* samples, int frameCount, int channels, int, int64_t) {
        const quint8 choice = read().channel;
        if (choice != queue::kKeepBothChannels)
            queue::applyChannelChoice(samples, frameCount, channels, choice);
    };
    h.lumaFrame = [lock, state, cropMeasured](const media::LumaPlane& plane, int64_t) {
        // The rectangle is read and the plane drawn under the lock, so a drag step never sees
        // half a frame's rectangle.
        std::lock_guard guard(*lock);
        if (!state->crop)
            return;
        const QRect keep = media::mapDisplayToFrame(state->cropScreen, state->displayRect,
                                                    QSize(plane.width, plane.height));
        // Called with the lock held, so cropMeasured has to be short and stay away from publish
        // and snapshot, which take the same lock. It gets the rectangle before lightenCropZones
        // clips it.
        if (state->mouseCropping && cropMeasured)
            cropMeasured(keep);
        lightenCropZones(plane, keep);
    };
    return h;
}

} // namespace options

#pragma once
// What the options window's preview draws on the player's pictures, and the geometry between
// the preview screen and the frame: the crop rectangle's lightened surroundings, border and
// handles, the mirror and negative, the added picture and text, the kept sound channel.
//
// The hooks run on the player's threads and read only a snapshot that the window publishes
// (PreviewHookState::publish, main thread) under the state's lock; they never touch a widget.
// The crop rectangle's frame pixels, which the frame hook derives while the user drags it, go
// back through cropMeasured, called on the player's thread (the window queues it to itself).

#include "converter/queue/overlays.h"
#include "platform/media/player.h"

#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <mutex>

namespace options {

// The luma steps of the crop view: the picture outside the kept area, the border just inside
// it and the eight handles (the eq filter's brightness 30, 60 and 70 at contrast 0).
inline constexpr int kOutsideLift = 76;
inline constexpr int kBorderLift = 152;
inline constexpr int kHandleLift = 178;
inline constexpr int kCropBorder = 3;
inline constexpr int kGripZone = 6;
inline constexpr int kMinCropSize = 30;

// The side of the crop rectangle's handles for a frame width.
int handleSize(int frameWidth);

// Lightens the luma plane around the kept area `keep` (frame pixels): outside it, a border
// inside it and the handles. keep is clipped to the plane first, so nothing outside the plane
// is written whatever the spins hold; an empty rectangle lightens nothing.
void lightenCropZones(const media::LumaPlane& plane, QRect keep);

// The grip of the crop rectangle (size) under the point p inside it: 1 top-left, 2 top,
// 3 top-right, 4 right, 5 bottom-right, 6 bottom, 7 bottom-left, 8 left, 9 inside; 0 outside.
int cropGrip(QPoint p, QSize size);

// The frame size the screen geometry divides by: the task's when it is known (probed), else
// the player's; empty while neither is known (nothing is placed then).
QSize frameSizeFor(int taskWidth, int taskHeight, QSize playerFrame);

// Screen offsets to frame pixels and back, over a picture of frameSize shown at display.
int screenToFrame(int screenOffset, int frameSize, int displaySize);
int frameToScreen(int frameOffset, int frameSize, int displaySize);

// The crop rectangle on the preview screen for the four crop values.
QRect cropRectOnScreen(int top, int bottom, int left, int right, QSize frame, QRect display);

// What the hooks read.
struct PreviewSnapshot {
    bool mirror = false;
    bool negate = false;
    bool crop = false;
    bool mouseCropping = false;
    QRect cropScreen;  // the crop rectangle on the preview screen
    QRect displayRect; // where the picture stands on the preview screen
    queue::OverlayPlan overlays;
    quint8 channel = queue::kKeepBothChannels;
};

// Mirrors each row end for end (mirror), then turns every byte of the BGRA picture into
// 255 - byte, the fourth included (negate).
void mirrorAndNegate(QImage& frame, bool mirror, bool negate);

class PreviewHookState {
public:
    // Main thread: the values the hooks read from their next picture or buffer on.
    void publish(const PreviewSnapshot& snapshot);
    // Main thread, the mouse handlers: takes the lock only when it is free at once (a drag
    // step is skipped otherwise) and hands the snapshot to change.
    bool tryChange(const std::function<void(PreviewSnapshot&)>& change);
    PreviewSnapshot snapshot() const;

    // The player's hooks over this state; cropMeasured (may be empty) receives the crop
    // rectangle in frame pixels while the user drags it.
    media::PlayerHooks hooks(std::function<void(QRect)> cropMeasured) const;

private:
    std::shared_ptr<std::mutex> m_lock = std::make_shared<std::mutex>();
    std::shared_ptr<PreviewSnapshot> m_snapshot = std::make_shared<PreviewSnapshot>();
};

} // namespace options

#pragma once
// A background video: one frame of it (the frame at one second) for still pictures, and the
// playing video behind the slides of a render.

#include "platform/core/result.h"
#include "platform/draw/bitmap.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace slide {

inline constexpr int64_t kVideoBackgroundTimeUs = 1000000;

// Fails when the file cannot be opened or yields no frame (the caller keeps its picture).
// Any thread.
core::Result<draw::Bitmap> getVideoBackGroundImage(const QString& fileName, QSize size);

// The background video of a template while a show renders: its frames stretched over the
// output frame, advancing on every odd output frame number (half the output rate) and starting
// again from the first frame at its end. Used by one thread at a time.
class BackgroundVideo {
public:
    BackgroundVideo();
    ~BackgroundVideo();
    // False when the file cannot be opened or has no video.
    bool open(const QString& fileName, QSize size);
    // The picture for output frame number frame (premultiplied ARGB32 of the size given to
    // open()); numbers must not go back. Null when the video gives no frame at all.
    const QImage& frameAt(int64_t frame);

private:
    bool advance();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace slide

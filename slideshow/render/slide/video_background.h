#pragma once
// One frame of a background video: the frame at one second, stretched over the output frame.

#include "platform/core/result.h"
#include "platform/draw/bitmap.h"

#include <QSize>
#include <QString>

namespace slide {

inline constexpr int64_t kVideoBackgroundTimeUs = 1000000;

// Fails when the file cannot be opened or yields no frame (the caller keeps its picture).
// Any thread.
core::Result<draw::Bitmap> getVideoBackGroundImage(const QString& fileName, QSize size);

} // namespace slide

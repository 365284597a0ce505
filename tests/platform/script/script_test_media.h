#pragma once
// Media helpers of the script tests: a plain grey clip with a tone, and counting the pixels of
// red or white burnt-in text in decoded RGB24 frames.

#include "test_support.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace scripttest {

// A 320 × 240 grey H.264 picture at 25 fps with a 440 Hz stereo tone at `sampleRate`.
inline bool makeGreyClip(const QString& path, int seconds, int sampleRate = 48000) {
    return testsupport::ffmpeg(
        {"-f", "lavfi", "-i", QStringLiteral("color=c=0x808080:s=320x240:r=25:d=%1").arg(seconds),
         "-f", "lavfi", "-i",
         QStringLiteral("sine=f=440:d=%1:sample_rate=%2").arg(seconds).arg(sampleRate), "-ac", "2",
         "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", path});
}

// Pixels of an RGB24 frame `width` wide in rows [fromRow, toRow) for which is(r, g, b) holds.
template <typename Test>
inline int countPixels(const QByteArray& rgb, int width, int fromRow, int toRow, Test is) {
    int n = 0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < width; ++x) {
            const auto* px = reinterpret_cast<const uint8_t*>(rgb.constData()) +
                             (size_t(y) * size_t(width) + size_t(x)) * 3;
            if (is(px[0], px[1], px[2]))
                ++n;
        }
    return n;
}

// Pixels that are clearly red (burnt-in text in red).
inline int redPixels(const QByteArray& rgb, int width, int fromRow, int toRow) {
    return countPixels(rgb, width, fromRow, toRow,
                       [](int r, int g, int b) { return r > 150 && g < 90 && b < 90; });
}

// Pixels that are clearly white (text in the default style).
inline int whitePixels(const QByteArray& rgb, int width, int fromRow, int toRow) {
    return countPixels(rgb, width, fromRow, toRow,
                       [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; });
}

} // namespace scripttest

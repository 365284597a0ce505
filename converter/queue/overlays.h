#pragma once
// What a task changes in its frames and sound while it converts: the added picture and text,
// each between its start and end time, drawn onto every input frame, and the channel choice
// applied to two-channel sound. The media engine calls the hooks on its own threads; they read
// only the values captured when the task started and change only the frame or buffer given.

#include "converter/queue/encoder_options.h"
#include "platform/media/encoder.h"

#include <QImage>

#include <cstdint>

namespace queue {

// Blends source onto dest with its top-left corner at (x, y): the part that lies inside dest,
// pixels of the transparent colour (0x00BBGGRR) skipped, each of blue, green and red becoming
// (alpha * s + (255 - alpha) * d) / 255, truncated; dest's fourth byte is kept. Both images are
// 32 bits per pixel (B, G, R, A in memory); other formats are converted first.
void alphaBlendBitmap(QImage& dest, const QImage& source, int x, quint32 transparentColor,
                      int alpha, int y);

// The overlay values of one task, copied out of its output options.
struct OverlaySpec {
    bool imageEnabled = false;
    QImage image;
    int imageLeft = 0, imageTop = 0;
    int alpha = 255;
    quint32 transparentColor = 0;
    int64_t imageStartUs = 0, imageEndUs = 0;
    bool textEnabled = false;
    QString text;
    int textLeft = 0, textTop = 0;
    OverlayFont font;
    int64_t textStartUs = 0, textEndUs = 0;
    quint8 channelChoice = 0; // 0 both, 1 left only, 2 right only
};
OverlaySpec overlaySpecOf(const OutputOptions& options);

// Draws the picture, then the text, on a frame whose time is timeUs: each only when its start
// < timeUs < its end (both bounds exclusive).
void drawOverlays(QImage& frame, int64_t timeUs, const OverlaySpec& spec);

// Silences one side of interleaved two-channel s16 sound: choice 1 keeps the left channel
// (the right becomes 0), choice 2 the right. Other channel counts and choice 0 change nothing.
void applyChannelChoice(int16_t* samples, int frameCount, int channels, quint8 choice);

// The engine hooks of a task: the frame hook when a picture or text is on, the sound hook when
// a channel is chosen.
media::Hooks overlayHooks(const OutputOptions& options);

} // namespace queue

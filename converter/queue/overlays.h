#pragma once
// What a task changes in its frames and sound while it converts: the added picture and text,
// each between its start and end time, drawn onto every input frame, and the channel choice
// applied to two-channel sound. The media engine calls the hooks on its own threads; they read
// only the values captured when the task started and change only the frame or buffer given.
//
// The run builds the hooks once per task with overlayHooks() and gives them to the task's
// encoder before it starts; everything else here is the parts, for tests and the options
// window's preview.

#include "converter/queue/encoder_options.h"
#include "platform/media/encoder.h"

#include <QImage>
#include <QPoint>

#include <cstdint>

namespace queue {

// Blends source onto dest with its top-left corner at (x, y): only where the two overlap,
// pixels of the transparent colour (0x00BBGGRR) skipped, each of blue, green and red becoming
// (alpha * s + (255 - alpha) * d) / 255, truncated; dest's fourth byte is kept. Both images are
// 32 bits per pixel (B, G, R, A in memory); other formats are converted first.
void alphaBlendBitmap(QImage& dest, const QImage& source, int x, quint32 transparentColor,
                      int alpha, int y);

// The overlay values of one task, copied out of its output options.
struct OverlayPlan {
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
    // The text drawn once in its font and colour on a transparent picture (premultiplied), and
    // where that picture's corner lies relative to the text's top-left corner.
    QImage textImage;
    QPoint textImageOffset;
};
// Copies the values and draws the text picture; call it on one thread, before the hooks run.
OverlayPlan overlayPlanOf(const OutputOptions& options);

// The text in the font, colour and style given, anti-aliased, on a transparent picture; offset
// receives the picture's corner relative to the text's top-left corner (the text cell's).
QImage renderOverlayText(const QString& text, const OverlayFont& font, QPoint& offset);

// True when the picture or the text is drawn on a frame at timeUs.
bool overlaysActiveAt(const OverlayPlan& plan, int64_t timeUs);

// Draws the picture, then the text, on a frame whose time is timeUs: each only when its start
// < timeUs < its end (both bounds exclusive).
void drawOverlays(QImage& frame, int64_t timeUs, const OverlayPlan& plan);

// Silences one side of two-channel sound in place, in whatever sample format and layout the
// buffer has: choice 2 keeps the right channel (the left becomes silence), any other non-zero
// choice the left one. Other channel counts and choice 0 change nothing; the buffer keeps its
// two channels.
void applyChannelChoice(const media::AudioBuffer& buffer, quint8 choice);
// The same for interleaved signed 16-bit samples.
void applyChannelChoice(int16_t* samples, int frameCount, int channels, quint8 choice);

// The engine hooks of a task: the frame hook (asked only for frames inside a window) when a
// picture or text is on, the sound hook when a channel is chosen; empty hooks otherwise.
media::Hooks overlayHooks(const OutputOptions& options);

} // namespace queue

/*
 * Prepares one task's overlay values once, then draws its picture and text on video frames and
 * silences a side of stereo sound while the task runs. overlayHooks() builds the plan through
 * overlayPlanOf() and shares it, read-only, among the callbacks it returns. For video,
 * overlaysActiveAt() tells whether a frame is needed and drawOverlays() changes it, so both must
 * apply the same time tests. For sound, applyChannelChoice() overwrites samples in the buffer it
 * is given.
 */
#include "converter/queue/overlays.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace queue {

void alphaBlendBitmap(QImage& dest, const QImage& source, int x, quint32 transparentColor,
                      int alpha, int y) {
    // The conversion below replaces the caller's image, so dest can come back in another format. A
    // null image on either side leaves dest untouched.
    if (dest.isNull() || source.isNull())
        return;
    if (dest.depth() != 32)
        dest = dest.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage src =
        source.depth() == 32 ? source : source.convertToFormat(QImage::Format_ARGB32);
    alpha = std::clamp(alpha, 0, 255);
    // Red is in the low byte of the colour but third in a pixel's memory, hence the crossed
    // comparison with sp below.
    const int tr = int(transparentColor & 0xFF);
    const int tg = int((transparentColor >> 8) & 0xFF);
    const int tb = int((transparentColor >> 16) & 0xFF);
    // Clip to the overlap, with inclusive ends. A 30 pixel wide source at x = -10 on a 100 pixel
    // wide dest gives x0 = 0 and x1 = 19, reading source columns 10 to 29. Without an overlap the
    // end lies before the start and the loops do not run.
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(dest.width() - 1, x + src.width() - 1);
    const int y1 = std::min(dest.height() - 1, y + src.height() - 1);
    for (int dy = y0; dy <= y1; ++dy) {
        uchar* d = dest.scanLine(dy);
        const uchar* s = src.constScanLine(dy - y);
        for (int dx = x0; dx <= x1; ++dx) {
            const uchar* sp = s + size_t(dx - x) * 4;
            uchar* dp = d + size_t(dx) * 4;
            if (sp[0] == tb && sp[1] == tg && sp[2] == tr)
                continue;
            // With alpha 128, a source value of 200 over 100 gives (25600 + 12700) / 255 = 150.
            // The source's own fourth byte takes no part.
            for (int c = 0; c < 3; ++c)
                dp[c] = uchar((alpha * sp[c] + (255 - alpha) * dp[c]) / 255);
        }
    }
}

QImage renderOverlayText(const QString& text, const OverlayFont& font, QPoint& offset) {
    offset = {};
    if (text.isEmpty())
        return {};
    // The size is set in pixels, so the result does not depend on a screen's resolution: 12 points
    // become 12 * 96 / 72 = 16 pixels. The lower bound of 1 is there because Qt accepts only pixel
    // sizes above zero.
    QFont f(font.name);
    // Points at the 96 dots per inch the sizes were chosen for.
    f.setPixelSize(std::max(1, int(std::lround(font.size * 96.0 / 72.0))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    f.setStyleStrategy(QFont::PreferAntialias);
    const QFontMetrics m(f);
    // Room on every side for overhangs (italics, bearings, the underline).
    const int pad = std::max(2, m.height() / 2);
    const QRect box = m.boundingRect(text);
    // Slanted glyphs can reach past the advance width, so the wider of the two measures counts;
    // QRect's right() is the last column inside, hence the + 1.
    const int width = std::max(m.horizontalAdvance(text), box.right() + 1) + 2 * pad;
    const int height = m.height() + 2 * pad;
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(f);
    const quint32 c = font.color;
    p.setPen(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    // The text's top-left corner is the top of its cell, the baseline one ascent below.
    p.drawText(QPoint(pad, pad + m.ascent()), text);
    // Painting must end before the image is handed out, so that no painter is still active on it.
    p.end();
    // Cancels the padding: with pad 10 and a text position of 50, the picture is placed at 40 and
    // its text cell starts at 50.
    offset = QPoint(-pad, -pad);
    return img;
}

OverlayPlan overlayPlanOf(const OutputOptions& o) {
    OverlayPlan s;
    s.imageEnabled = o.AddImgEnabled && !o.FBitmapImg.isNull();
    s.image = o.FBitmapImg;
    s.imageLeft = o.AddImageLeft;
    s.imageTop = o.AddImageTop;
    s.alpha = o.AlphaBlendValue;
    s.transparentColor = o.TransparentColor;
    s.imageStartUs = o.AddImgStartTime;
    s.imageEndUs = o.AddImgEndTime;
    s.textEnabled = o.AddTxetEnabled && !o.AddTxet.isEmpty();
    s.text = o.AddTxet;
    s.textLeft = o.AddTextLeft;
    s.textTop = o.AddTextTop;
    s.font = o.AddTextFont;
    s.textStartUs = o.AddTextStartTime;
    s.textEndUs = o.AddTextEndTime;
    s.channelChoice = o.AudioFilterChennls;
    // Comes last because it reads the text and font copied above. Drawing here once spares each
    // frame the text layout.
    if (s.textEnabled)
        s.textImage = renderOverlayText(s.text, s.font, s.textImageOffset);
    return s;
}

// Picture and text have separate windows, and one open window is enough. With start 1000000 and
// end 2000000, time 1000000 is outside and 1000001 inside.
bool overlaysActiveAt(const OverlayPlan& plan, int64_t timeUs) {
    return (plan.imageEnabled && plan.imageStartUs < timeUs && timeUs < plan.imageEndUs) ||
           (plan.textEnabled && plan.textStartUs < timeUs && timeUs < plan.textEndUs);
}

// The order decides the stacking: text covers the picture where they overlap.
void drawOverlays(QImage& frame, int64_t timeUs, const OverlayPlan& plan) {
    if (plan.imageEnabled && plan.imageStartUs < timeUs && timeUs < plan.imageEndUs)
        alphaBlendBitmap(frame, plan.image, plan.imageLeft, plan.transparentColor, plan.alpha,
                         plan.imageTop);
    if (plan.textEnabled && plan.textStartUs < timeUs && timeUs < plan.textEndUs) {
        // A plan made by hand may come without its text picture.
        QPoint offset = plan.textImageOffset;
        QImage drawn;
        if (plan.textImage.isNull())
            drawn = renderOverlayText(plan.text, plan.font, offset);
        // The plan is const and may be shared, so a picture drawn here is used for this frame only
        // and not stored back.
        const QImage& text = plan.textImage.isNull() ? drawn : plan.textImage;
        if (text.isNull())
            return;
        // The painter needs a format it can draw on; these three are kept as they are.
        if (frame.format() != QImage::Format_ARGB32_Premultiplied &&
            frame.format() != QImage::Format_ARGB32 && frame.format() != QImage::Format_RGB32)
            frame = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&frame);
        p.drawImage(QPoint(plan.textLeft, plan.textTop) + offset, text);
    }
}

namespace {

// Writes silence into every sample of one channel of a buffer.
template <typename T> void silence(const media::AudioBuffer& b, int channel, T zero) {
    // Planar sound has one plane per channel, so a whole plane is filled. Interleaved sound has
    // all channels in plane 0: for channel 1 of 2 the loop writes samples 1, 3, 5 and so on.
    if (b.planar) {
        T* plane = reinterpret_cast<T*>(b.planes[channel]);
        std::fill(plane, plane + b.frameCount, zero);
        return;
    }
    T* s = reinterpret_cast<T*>(b.planes[0]) + channel;
    for (int i = 0; i < b.frameCount; ++i, s += b.channels)
        *s = zero;
}

} // namespace

void applyChannelChoice(const media::AudioBuffer& b, quint8 choice) {
    if (b.channels != 2 || choice == kKeepBothChannels || !b.planes || b.frameCount <= 0)
        return;
    const int channel = choice == kKeepRightChannel ? 0 : 1; // the one silenced
    // The sample type sets both the step width and the silent value. Unsigned 8-bit sound swings
    // around 0x80, so zero there would be full negative deflection.
    switch (b.type) {
    case media::SampleType::U8:
        silence<uint8_t>(b, channel, 0x80);
        break;
    case media::SampleType::S16:
        silence<int16_t>(b, channel, 0);
        break;
    case media::SampleType::S32:
        silence<int32_t>(b, channel, 0);
        break;
    case media::SampleType::S64:
        silence<int64_t>(b, channel, 0);
        break;
    case media::SampleType::Float:
        silence<float>(b, channel, 0.0f);
        break;
    case media::SampleType::Double:
        silence<double>(b, channel, 0.0);
        break;
    }
}

void applyChannelChoice(int16_t* samples, int frameCount, int channels, quint8 choice) {
    uint8_t* plane = reinterpret_cast<uint8_t*>(samples);
    media::AudioBuffer b;
    // The address of a local is enough, as the buffer is used only during this call.
    b.planes = &plane;
    b.type = media::SampleType::S16;
    b.frameCount = frameCount;
    b.channels = channels;
    applyChannelChoice(b, choice);
}

media::Hooks overlayHooks(const OutputOptions& options) {
    media::Hooks hooks;
    // Each callback captures the pointer by value, so the plan lives as long as the last of them,
    // well after this function returns.
    auto plan = std::make_shared<const OverlayPlan>(overlayPlanOf(options));
    if (options.VideoInputHook && (plan->imageEnabled || plan->textEnabled)) {
        hooks.inputFrameWanted = [plan](int64_t timeUs) { return overlaysActiveAt(*plan, timeUs); };
        hooks.inputFrame = [plan](QImage& frame, int64_t timeUs) {
            drawOverlays(frame, timeUs, *plan);
        };
    }
    if (options.AudioHook && plan->channelChoice != 0)
        hooks.audioBuffer = [plan](const media::AudioBuffer& buffer, int64_t) {
            applyChannelChoice(buffer, plan->channelChoice);
        };
    return hooks;
}

} // namespace queue

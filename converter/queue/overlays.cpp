#include "converter/queue/overlays.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace queue {

void alphaBlendBitmap(QImage& dest, const QImage& source, int x, quint32 transparentColor,
                      int alpha, int y) {
    if (dest.isNull() || source.isNull())
        return;
    if (dest.depth() != 32)
        dest = dest.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage src = source.depth() == 32 ? source : source.convertToFormat(QImage::Format_ARGB32);
    alpha = std::clamp(alpha, 0, 255);
    const int tr = int(transparentColor & 0xFF);
    const int tg = int((transparentColor >> 8) & 0xFF);
    const int tb = int((transparentColor >> 16) & 0xFF);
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
            for (int c = 0; c < 3; ++c)
                dp[c] = uchar((alpha * sp[c] + (255 - alpha) * dp[c]) / 255);
        }
    }
}

OverlaySpec overlaySpecOf(const OutputOptions& o) {
    OverlaySpec s;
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
    return s;
}

void drawOverlays(QImage& frame, int64_t timeUs, const OverlaySpec& spec) {
    if (spec.imageEnabled && spec.imageStartUs < timeUs && timeUs < spec.imageEndUs)
        alphaBlendBitmap(frame, spec.image, spec.imageLeft, spec.transparentColor, spec.alpha,
                         spec.imageTop);
    if (spec.textEnabled && spec.textStartUs < timeUs && timeUs < spec.textEndUs) {
        QPainter p(&frame);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        QFont f(spec.font.name);
        // Points at the 96 dots per inch the sizes were chosen for.
        f.setPixelSize(std::max(1, int(std::lround(spec.font.size * 96.0 / 72.0))));
        f.setBold(spec.font.bold);
        f.setItalic(spec.font.italic);
        f.setUnderline(spec.font.underline);
        f.setStrikeOut(spec.font.strikeOut);
        f.setStyleStrategy(QFont::PreferAntialias);
        p.setFont(f);
        const quint32 c = spec.font.color;
        p.setPen(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        const QFontMetrics m(f);
        p.drawText(QPoint(spec.textLeft, spec.textTop + m.ascent()), spec.text);
    }
}

void applyChannelChoice(int16_t* samples, int frameCount, int channels, quint8 choice) {
    if (channels != 2 || choice == 0 || !samples)
        return;
    const int silenced = choice == 2 ? 0 : 1;
    for (int i = 0; i < frameCount; ++i)
        samples[size_t(i) * 2 + size_t(silenced)] = 0;
}

media::Hooks overlayHooks(const OutputOptions& options) {
    media::Hooks hooks;
    auto spec = std::make_shared<const OverlaySpec>(overlaySpecOf(options));
    if (options.VideoInputHook && (spec->imageEnabled || spec->textEnabled))
        hooks.inputFrame = [spec](QImage& frame, int64_t timeUs) {
            drawOverlays(frame, timeUs, *spec);
        };
    if (options.AudioHook && spec->channelChoice != 0)
        hooks.audio = [spec](int16_t* samples, int frames, int channels, int, int64_t) {
            applyChannelChoice(samples, frames, channels, spec->channelChoice);
        };
    return hooks;
}

} // namespace queue

#include "slideshow/render/slide/video_background.h"

#include "platform/media/decoder.h"

#include <QPainter>

namespace slide {

core::Result<draw::Bitmap> getVideoBackGroundImage(const QString& fileName, QSize size) {
    media::Decoder decoder;
    if (const auto opened = decoder.open(fileName); !opened)
        return opened.error();
    if (decoder.firstVideoStream() < 0)
        return core::fail(QStringLiteral("%1 has no video").arg(fileName));
    // A clip shorter than the seek point gives its first frame instead.
    QImage frame;
    if (decoder.seek(kVideoBackgroundTimeUs)) {
        if (auto f = decoder.nextVideoFrame())
            frame = std::move(f->image);
    }
    if (frame.isNull()) {
        decoder.rewind().ok();
        auto f = decoder.nextVideoFrame();
        if (!f)
            return f.error();
        frame = std::move(f->image);
    }
    draw::Bitmap out(std::max(0, size.width()), std::max(0, size.height()));
    if (out.isNull())
        return out;
    QPainter p(&out.image());
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRectF(0, 0, out.width(), out.height()), frame);
    return out;
}

} // namespace slide

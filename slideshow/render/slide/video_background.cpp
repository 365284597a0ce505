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

struct BackgroundVideo::Impl {
    media::Decoder decoder;
    QSize size;
    QImage current;
    int64_t lastFrame = -1; // the output frame asked for last
    bool broken = false;    // gave no frame even after a fresh start
};

BackgroundVideo::BackgroundVideo() : d(std::make_unique<Impl>()) {}
BackgroundVideo::~BackgroundVideo() = default;

bool BackgroundVideo::open(const QString& fileName, QSize size) {
    d->size = size;
    return d->decoder.open(fileName).ok() && d->decoder.firstVideoStream() >= 0;
}

bool BackgroundVideo::advance() {
    auto f = d->decoder.nextVideoFrame();
    if (!f) {
        // The end: the clip loops.
        if (!d->decoder.rewind().ok())
            return false;
        f = d->decoder.nextVideoFrame();
        if (!f)
            return false;
    }
    QImage scaled(d->size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&scaled);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRectF(0, 0, scaled.width(), scaled.height()), f->image);
    p.end();
    d->current = std::move(scaled);
    return true;
}

const QImage& BackgroundVideo::frameAt(int64_t frame) {
    if (d->broken || frame <= d->lastFrame)
        return d->current;
    // One step for every odd frame number passed since the last call; the first call shows
    // the first frame.
    int64_t steps = d->lastFrame < 0 ? 1 : (frame + 1) / 2 - (d->lastFrame + 1) / 2;
    d->lastFrame = frame;
    for (; steps > 0; --steps)
        if (!advance()) {
            d->broken = d->current.isNull();
            break;
        }
    return d->current;
}

} // namespace slide

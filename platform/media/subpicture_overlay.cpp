/*
 * Decodes subpicture packets into timed images and paints those due onto a frame. Decoding appends
 * to a queue of images with start and end times; the query drops expired ones from the front, and
 * drawing reads what is left. Frames should therefore be asked for in rising time order.
 */
#include "platform/media/subpicture_overlay.h"

#include <QPainter>
#include <QStringList>

extern "C" {
#include <libavutil/opt.h>
}

namespace media::detail {

namespace {
// A subpicture without a stop time stays this long unless the next one replaces it.
constexpr int64_t kOpenEndedUs = 5000000;
} // namespace

core::Status SubpictureOverlay::open(const AVStream* stream, const QVector<quint32>& palette) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return core::fail(QStringLiteral("no decoder for the subpicture stream"));
    m_dec.reset(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(m_dec.get(), stream->codecpar);
    m_dec->pkt_timebase = stream->time_base;
    AVDictionary* options = nullptr;
    if (palette.size() == 16) {
        QStringList colours;
        // Six hex digits per colour, so 0x000a10 becomes 000a10; the mask drops any top byte,
        // which would make the number longer.
        for (quint32 c : palette)
            colours << QStringLiteral("%1").arg(c & 0xffffff, 6, 16, QLatin1Char('0'));
        av_dict_set(&options, "palette", colours.join(u',').toUtf8().constData(), 0);
    }
    const int ret = avcodec_open2(m_dec.get(), codec, &options);
    av_dict_free(&options);
    if (ret < 0) {
        // Without a decoder, decode() returns at once.
        m_dec.reset();
        return core::fail(
            QStringLiteral("cannot open the subpicture decoder: %1").arg(avErrorText(ret)));
    }
    return {};
}

void SubpictureOverlay::decode(const AVPacket* packet, int64_t packetTimeUs) {
    if (!m_dec)
        return;
    AVSubtitle sub{};
    int got = 0;
    if (avcodec_decode_subtitle2(m_dec.get(), &sub, &got, const_cast<AVPacket*>(packet)) < 0 ||
        !got)
        return;
    // Display times are milliseconds after the packet: packet time 2000000 with start 100 gives
    // 2100000. Earlier images are cut at that point even if this subpicture brings no bitmap, so
    // an empty one clears the screen.
    const int64_t start = packetTimeUs + int64_t(sub.start_display_time) * 1000;
    // A new subpicture ends the ones before it.
    for (Shown& s : m_shown)
        s.endUs = std::min(s.endUs, start);
    const int64_t end =
        sub.end_display_time > sub.start_display_time && sub.end_display_time != UINT32_MAX
            ? packetTimeUs + int64_t(sub.end_display_time) * 1000
            : start + kOpenEndedUs;
    for (unsigned i = 0; i < sub.num_rects; ++i) {
        const AVSubtitleRect* r = sub.rects[i];
        if (r->type != SUBTITLE_BITMAP || r->w <= 0 || r->h <= 0 || !r->data[0] || !r->data[1])
            continue;
        QImage image(r->w, r->h, QImage::Format_ARGB32);
        const auto* colours = reinterpret_cast<const uint32_t*>(r->data[1]);
        for (int y = 0; y < r->h; ++y) {
            const uint8_t* in = r->data[0] + size_t(y) * size_t(r->linesize[0]);
            auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
            // An index beyond the palette becomes 0, a fully transparent pixel.
            for (int x = 0; x < r->w; ++x)
                out[x] = in[x] < r->nb_colors ? colours[in[x]] : 0;
        }
        m_shown.push_back(Shown{image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                QPoint(r->x, r->y), start, end});
    }
    avsubtitle_free(&sub);
}

bool SubpictureOverlay::activeAt(int64_t timeUs) {
    // An image shows from startUs up to but not including endUs. Removal is final, so a later call
    // with an earlier time no longer finds it.
    while (!m_shown.empty() && m_shown.front().endUs <= timeUs)
        m_shown.pop_front();
    for (const Shown& s : m_shown)
        if (s.startUs <= timeUs && timeUs < s.endUs)
            return true;
    return false;
}

void SubpictureOverlay::draw(QImage& frame, int64_t timeUs) const {
    QPainter p(&frame);
    // Later images are painted over earlier ones. The times are tested again because the queue may
    // hold images not yet due.
    for (const Shown& s : m_shown)
        if (s.startUs <= timeUs && timeUs < s.endUs)
            p.drawImage(s.at, s.image);
}

} // namespace media::detail

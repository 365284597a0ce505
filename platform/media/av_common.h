#pragma once
// Private helpers of the media layer over FFmpeg: owners, error texts and a bounded queue
// between the pipeline's threads. Never included by public headers.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace media::detail {

inline QString avErrorText(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct InputContextDeleter {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct GraphDeleter {
    void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};
struct SwsDeleter {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct SwrDeleter {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using InputContextPtr = std::unique_ptr<AVFormatContext, InputContextDeleter>;
using GraphPtr = std::unique_ptr<AVFilterGraph, GraphDeleter>;
using SwsPtr = std::unique_ptr<SwsContext, SwsDeleter>;
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;

inline FramePtr makeFrame() {
    return FramePtr(av_frame_alloc());
}
inline FramePtr cloneFrame(const AVFrame* f) {
    return FramePtr(av_frame_clone(f));
}

// A blocking FIFO of bounded size. close() lets the consumer drain what is left and then see
// the end; abort() wakes everyone and drops the rest.
template <typename T> class BoundedQueue {
public:
    explicit BoundedQueue(size_t capacity) : m_capacity(capacity) {}

    bool push(T item) {
        std::unique_lock lock(m_mutex);
        m_notFull.wait(lock, [&] { return m_aborted || m_items.size() < m_capacity; });
        if (m_aborted)
            return false;
        m_items.push_back(std::move(item));
        m_notEmpty.notify_one();
        return true;
    }
    // Empty optional: closed and drained, or aborted.
    std::optional<T> pop() {
        std::unique_lock lock(m_mutex);
        m_notEmpty.wait(lock, [&] { return m_aborted || m_closed || !m_items.empty(); });
        if (m_aborted || m_items.empty())
            return std::nullopt;
        T item = std::move(m_items.front());
        m_items.pop_front();
        m_notFull.notify_one();
        return item;
    }
    void close() {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_notEmpty.notify_all();
    }
    void abort() {
        std::lock_guard lock(m_mutex);
        m_aborted = true;
        m_items.clear();
        m_notEmpty.notify_all();
        m_notFull.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_notEmpty;
    std::condition_variable m_notFull;
    std::deque<T> m_items;
    size_t m_capacity;
    bool m_closed = false;
    bool m_aborted = false;
};

// Microseconds from a stream time, and back.
inline int64_t toUs(int64_t ts, AVRational tb) {
    return av_rescale_q(ts, tb, AVRational{1, 1000000});
}

} // namespace media::detail

namespace media::detail {

// The codec text of a stream in FFmpeg's description form:
// "h264 (High) (avc1 / 0x31637661), yuv420p(progressive), 320x240 [SAR 1:1 DAR 4:3], …".
inline QString streamCodecText(const AVStream* st) {
    AVCodecContext* ctx = avcodec_alloc_context3(nullptr);
    if (!ctx)
        return {};
    QString text;
    if (avcodec_parameters_to_context(ctx, st->codecpar) >= 0) {
        char buf[512] = {0};
        avcodec_string(buf, sizeof buf, ctx, 0);
        text = QString::fromUtf8(buf);
        // avcodec_string names the kind first ("Video: h264 …"); the description form starts
        // with the codec name.
        const int colon = text.indexOf(QLatin1String(": "));
        if (colon > 0 && colon < 12)
            text = text.mid(colon + 2);
    }
    avcodec_free_context(&ctx);
    return text;
}

inline QString durationText(int64_t us) {
    if (us <= 0)
        return QStringLiteral("N/A");
    const int64_t cs = us / 10000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(cs / 360000, 2, 10, QLatin1Char('0'))
        .arg(cs / 6000 % 60, 2, 10, QLatin1Char('0'))
        .arg(cs / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(cs % 100, 2, 10, QLatin1Char('0'));
}

// Lines describing an opened input, for logs.
inline QString inputDescriptionText(int index, const AVFormatContext* ic, const QString& name) {
    QStringList lines;
    lines << QStringLiteral("Input #%1, %2, from '%3':")
                 .arg(index)
                 .arg(QString::fromUtf8(ic->iformat->name), name);
    lines << QStringLiteral("  Duration: %1, bitrate: %2 kb/s")
                 .arg(durationText(ic->duration == AV_NOPTS_VALUE ? 0 : ic->duration))
                 .arg(ic->bit_rate / 1000);
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        const AVStream* st = ic->streams[i];
        const char* kind = av_get_media_type_string(st->codecpar->codec_type);
        lines << QStringLiteral("  Stream #%1:%2: %3: %4")
                     .arg(index)
                     .arg(i)
                     .arg(QString::fromUtf8(kind ? kind : "Unknown"))
                     .arg(streamCodecText(st));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace media::detail

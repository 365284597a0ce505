#pragma once
// The FFmpeg-backed encoder job (private to the media layer): its state and pipeline parts.
// Preparation is in encoder_prepare.cpp, the running pipeline in encoder_run.cpp.
//
// Three threads per job, joined by bounded queues so that memory stays flat however long the
// job runs:
//   job thread     reads the inputs (demuxes and decodes files, asks the frame and PCM
//                  sources), runs the input hooks, the filters and the frame-rate adaptation;
//                  audio leaves here ready for its encoder;
//   convert thread turns each video frame into the encoder's pixel format and size with a
//                  threaded swscale, runs the output-frame hook and the preview;
//   write thread   encodes and muxes.
// So a frame is drawn (or decoded) while the previous one is converted and the one before is
// encoded.

#include "platform/media/av_common.h"
#include "platform/media/byte_source_io.h"
#include "platform/media/encoder.h"
#include "platform/media/logger.h"
#include "platform/media/subpicture_overlay.h"

#include <QElapsedTimer>
#include <optional>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace media::detail {

constexpr AVRational kMicro{1, 1000000};

inline QString inputLabel(const InputDescription& in, int index) {
    if (in.kind == InputKind::FrameSource)
        return QStringLiteral("frame input #%1").arg(index);
    if (in.kind == InputKind::PcmSource)
        return QStringLiteral("wave input #%1").arg(index);
    return in.name;
}

// Frame-rate adaptation to a constant output rate: output frame k shows the source frame
// whose time span holds the middle of k's span; frames are repeated or dropped to get there.
class ConstantRate {
public:
    void setRate(AVRational rate) { m_rate = rate; }
    void setLimitUs(int64_t limitUs) { m_limitUs = limitUs; }

    // Offers the next source frame (times in output microseconds). Emits the previous one for
    // every output frame it covers. Returns false once the output limit is reached.
    template <typename Emit>
    bool push(FramePtr frame, int64_t timeUs, int64_t durationUs, Emit&& emit) {
        bool more = true;
        if (m_pending)
            more = flushUntil(timeUs, emit);
        m_pending = std::move(frame);
        m_pendingEndUs = timeUs + (durationUs > 0 ? durationUs : frameUs(1));
        return more && !limitReached();
    }
    template <typename Emit> bool finish(Emit&& emit) {
        bool more = true;
        if (m_pending)
            more = flushUntil(m_pendingEndUs, emit);
        m_pending.reset();
        return more;
    }
    bool limitReached() const { return m_limitUs >= 0 && frameUs(m_next) >= m_limitUs; }
    int64_t nextIndex() const { return m_next; }
    int64_t pendingEndUs() const { return m_pending ? m_pendingEndUs : frameUs(m_next); }
    int64_t frameUs(int64_t k) const { return av_rescale_q(k, av_inv_q(m_rate), kMicro); }

private:
    template <typename Emit> bool flushUntil(int64_t endUs, Emit& emit) {
        // k's middle is frameUs(k) + half a frame.
        while (!limitReached()) {
            const int64_t middle = (frameUs(m_next) + frameUs(m_next + 1)) / 2;
            if (middle >= endUs)
                break;
            if (!emit(cloneFrame(m_pending.get()), m_next))
                return false;
            ++m_next;
        }
        return !limitReached();
    }

    AVRational m_rate{25, 1};
    int64_t m_limitUs = -1;
    int64_t m_next = 0;
    FramePtr m_pending;
    int64_t m_pendingEndUs = 0;
};

// Recycles the canvases handed to frame sources; a canvas returns when the last frame that
// refers to it is freed.
class ImagePool : public std::enable_shared_from_this<ImagePool> {
public:
    QImage take(int w, int h) {
        std::lock_guard lock(m_mutex);
        while (!m_free.empty()) {
            QImage img = std::move(m_free.back());
            m_free.pop_back();
            if (img.width() == w && img.height() == h)
                return img;
        }
        return QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    }
    void give(QImage img) {
        // A canvas the frame source still holds (its own pool, a repeated frame) stays the
        // source's: keeping a reference here would only stop the source from reusing it.
        if (!img.isDetached())
            return;
        std::lock_guard lock(m_mutex);
        if (m_free.size() < 8)
            m_free.push_back(std::move(img));
    }
    // An AVFrame (BGRA) that shares the image's pixels and gives the image back when freed.
    // An image the source still holds is not copied: its buffer is marked read-only, so a
    // filter that writes in place makes its own copy first.
    FramePtr wrap(QImage img) {
        struct Holder {
            QImage image;
            std::shared_ptr<ImagePool> pool;
        };
        const bool shared = !img.isDetached();
        auto* holder = new Holder{std::move(img), shared_from_this()};
        auto* bits = const_cast<uint8_t*>(holder->image.constBits());
        FramePtr f = makeFrame();
        f->format = AV_PIX_FMT_BGRA;
        f->width = holder->image.width();
        f->height = holder->image.height();
        f->data[0] = bits;
        f->linesize[0] = int(holder->image.bytesPerLine());
        f->buf[0] = av_buffer_create(
            bits, size_t(holder->image.sizeInBytes()),
            [](void* opaque, uint8_t*) {
                auto* h = static_cast<Holder*>(opaque);
                h->pool->give(std::move(h->image));
                delete h;
            },
            holder, shared ? AV_BUFFER_FLAG_READONLY : 0);
        if (!f->buf[0]) {
            delete holder;
            return nullptr;
        }
        return f;
    }

private:
    std::mutex m_mutex;
    std::vector<QImage> m_free;
};

struct ScaleKey {
    int w = 0, h = 0, fmt = -1;
    bool operator==(const ScaleKey&) const = default;
};

inline bool isPackedRgb(AVPixelFormat fmt) {
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(fmt);
    return d && (d->flags & AV_PIX_FMT_FLAG_RGB) && !(d->flags & AV_PIX_FMT_FLAG_PLANAR);
}

// A swscale context kept while the source format stays the same.
class Scaler {
public:
    void setThreads(int n) { m_threads = n; }
    // Converts src into a new frame of the given format and size; null on failure.
    FramePtr convert(const AVFrame* src, AVPixelFormat fmt, int w, int h) {
        const ScaleKey key{src->width, src->height, src->format};
        if (!m_ctx || !(key == m_key) || fmt != m_dstFmt || w != m_w || h != m_h) {
            m_ctx.reset(sws_alloc_context());
            if (!m_ctx)
                return nullptr;
            av_opt_set_int(m_ctx.get(), "srcw", src->width, 0);
            av_opt_set_int(m_ctx.get(), "srch", src->height, 0);
            av_opt_set_int(m_ctx.get(), "src_format", src->format, 0);
            av_opt_set_int(m_ctx.get(), "dstw", w, 0);
            av_opt_set_int(m_ctx.get(), "dsth", h, 0);
            av_opt_set_int(m_ctx.get(), "dst_format", fmt, 0);
            av_opt_set_int(m_ctx.get(), "sws_flags", SWS_BICUBIC, 0);
            // A same-size conversion from YUV to packed RGB run in slices garbles the first
            // pixels of some rows at widths such as 322 or 344 (the slices race on the row
            // ends), so that one conversion, which is fast anyway, runs on one thread.
            const bool sameSizeToRgb = w == src->width && h == src->height && isPackedRgb(fmt) &&
                                       !isPackedRgb(AVPixelFormat(src->format));
            av_opt_set_int(m_ctx.get(), "threads", sameSizeToRgb ? 1 : m_threads, 0);
            if (sws_init_context(m_ctx.get(), nullptr, nullptr) < 0) {
                m_ctx.reset();
                return nullptr;
            }
            m_key = key;
            m_dstFmt = fmt;
            m_w = w;
            m_h = h;
        }
        FramePtr dst = makeFrame();
        dst->format = fmt;
        dst->width = w;
        dst->height = h;
        if (av_frame_get_buffer(dst.get(), 0) < 0)
            return nullptr;
        if (sws_scale_frame(m_ctx.get(), dst.get(), src) < 0)
            return nullptr;
        dst->pts = src->pts;
        return dst;
    }
    // A BGRA QImage of the frame at the given size.
    QImage toImage(const AVFrame* src, int w, int h) {
        FramePtr f = convert(src, AV_PIX_FMT_BGRA, w, h);
        if (!f)
            return {};
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < h; ++y)
            memcpy(img.scanLine(y), f->data[0] + size_t(y) * size_t(f->linesize[0]), size_t(w) * 4);
        return img;
    }

private:
    SwsPtr m_ctx;
    ScaleKey m_key;
    AVPixelFormat m_dstFmt = AV_PIX_FMT_NONE;
    int m_w = 0, m_h = 0;
    int m_threads = 1;
};

// Marks the end of a filter's input; the frames still inside come out afterwards.
inline void closeSource(AVFilterContext* src) {
    if (src && av_buffersrc_add_frame(src, nullptr) < 0)
        return;
}

// Enough slices to keep conversion well ahead of the encoder without crowding its threads.
inline int scalerThreads() {
    return std::clamp(QThread::idealThreadCount() / 2, 1, 4);
}

// One output audio stream: its encoder, the filter that brings decoded audio to the
// encoder's format, and a FIFO that cuts encoder-sized frames.
struct AudioOut {
    int input = 0;     // input number feeding it
    int typeIndex = 0; // which audio stream of that input (k-th)
    AVStream* st = nullptr;
    CodecContextPtr enc;
    GraphPtr graph;
    AVFilterContext* src = nullptr;
    AVFilterContext* sink = nullptr;
    QString graphKey;
    AVAudioFifo* fifo = nullptr;
    int frameSize = 1024;
    int64_t samplesOut = 0;  // samples handed to the encoder
    int64_t maxSamples = -1; // from -t
    int64_t skipSamples = 0; // from an output -ss
    bool done = false;
    bool started = false;
    SwrPtr hookSwr; // to s16 for the audio hook
    QString hookKey;
    ~AudioOut() {
        if (fifo)
            av_audio_fifo_free(fifo);
    }
};

struct VideoOut {
    int input = 0;
    int typeIndex = 0;
    AVStream* st = nullptr;
    CodecContextPtr enc;
    QString chain; // user filters left for libavfilter (a final plain scale is done here)
    GraphPtr graph;
    AVFilterContext* src = nullptr;
    AVFilterContext* sink = nullptr;
    QString graphKey;
    ConstantRate cfr;
    bool done = false;
};

struct InputState {
    InputDescription desc;
    QString label;
    InputContextPtr ic;
    int64_t containerStartUs = 0;
    int64_t durationUs = 0;
    int64_t offsetUs = 0; // where this input starts on the output timeline (joins)
    bool opened = false;
    bool ended = false;
    int64_t positionUs = 0;
    // Decoders of the streams in use: stream number → decoder.
    std::map<int, CodecContextPtr> decoders;
    int videoStream = -1;
    std::map<int, int> audioStreams; // stream number → AudioOut index
    // Program-fed parts (frame and PCM sources, also as a resolver gives them).
    bool videoEnded = false;
    bool audioEnded = false;
    int64_t videoPositionUs = 0;
    int64_t audioPositionUs = 0;
    int64_t frameNumber = 0; // frame sources
    int64_t samplesRead = 0; // PCM sources
    int zeroReads = 0;
    AVRational sourceRate{0, 1};
    bool yuvFrames = false; // the frame source serves YUV 4:2:0 (FrameSource::servesYuv420)
    // The planes those frames are read into, handed out again once the encoder has let go of
    // them, so that no frame is allocated per frame. Outlives this state while frames are out.
    struct PoolFree {
        void operator()(AVBufferPool* pool) const { av_buffer_pool_uninit(&pool); }
    };
    std::unique_ptr<AVBufferPool, PoolFree> yuvPool;
    AVSampleFormat pcmFormat = AV_SAMPLE_FMT_S16;
    // A byte stream given by a resolver, read through a custom I/O context.
    std::shared_ptr<ByteSource> bytes;
    AVIOContext* avio = nullptr;
    // The resolver's stream choices (see ResolvedInput).
    int audioStreamId = -1;
    bool deinterlace = false;
    bool noVideo = false;
    int audioChannels = 0;
    int subtitleStreamId = -1;
    QVector<quint32> subtitlePalette;
    int subtitleStream = -1; // stream number of the burnt-in subpictures
    std::unique_ptr<SubpictureOverlay> subpicture;
    // Subpicture packets are multiplexed near their display time, after the pictures they go
    // on have been read: with subpictures, decoded pictures wait until the input has been
    // read this far past them.
    struct HeldFrame {
        FramePtr frame;
        int64_t timeUs = 0;
        int64_t durationUs = 0;
    };
    std::deque<HeldFrame> heldVideo;
    static constexpr int64_t kSubpictureLeadUs = 1000000;

    bool programFed() const { return desc.frameSource || desc.pcmSource; }
    ~InputState() {
        ic.reset();
        freeByteSourceIo(avio);
    }
};

struct WriteItem {
    int stream = -1; // output stream number; -1 is an end marker
    FramePtr frame;
};

struct ConvertItem {
    FramePtr frame; // null is the end marker
    int64_t index = 0;
};

// The n-th stream of a type in a file (attached pictures not counted), or -1.
inline int nthStream(const AVFormatContext* ic, AVMediaType type, int n) {
    int seen = 0;
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        if (ic->streams[i]->codecpar->codec_type != type)
            continue;
        if (ic->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC)
            continue;
        if (seen++ == n)
            return int(i);
    }
    return -1;
}

class FfmpegEncoder final : public Encoder {
public:
    FfmpegEncoder(std::shared_ptr<InputResolver> resolver, QObject* parent)
        : Encoder(parent), m_resolver(std::move(resolver)) {}
    ~FfmpegEncoder() override {
        stop();
        joinAll();
        closeOutput(true);
    }

    core::Status prepare(const JobDescription& job) override;
    QList<InputInfo> inputInfo() const override { return m_inputInfo; }
    void setHooks(const Hooks& hooks) override { m_hooks = hooks; }
    void setPreview(PreviewSink sink, int64_t intervalUs) override {
        m_preview = std::move(sink);
        m_previewIntervalUs = intervalUs;
    }
    void setProgressInterval(int ms) override { m_progressMs = std::max(ms, 10); }
    void setThreadPriority(QThread::Priority p) override { m_priority = p; }
    void setLogLevel(LogLevel level) override { m_logLevel = int(level); }
    core::Status start() override;
    void pause() override {
        std::lock_guard lock(m_pauseMutex);
        if (m_running)
            m_paused = true;
    }
    void resume() override {
        std::lock_guard lock(m_pauseMutex);
        m_paused = false;
        m_pauseCv.notify_all();
    }
    bool isPaused() const override { return m_paused; }
    bool isRunning() const override { return m_running; }
    void stop() override {
        m_stopRequested = true;
        resume();
    }

private:
    // A line of this job: to its own log signal (at its level) and to the process log.
    void log(LogLevel level, const QString& text) {
        if (int(level) <= m_logLevel.load())
            Q_EMIT logLine(int(level), text);
        Logger::instance().write(level, text);
    }
    void fail(const QString& text) {
        {
            std::lock_guard lock(m_errorMutex);
            if (m_error.isEmpty())
                m_error = text;
        }
        m_failed = true;
        m_convertQueue.abort();
        m_writeQueue.abort();
    }

    core::Status openInput(int index, InputState& in);
    core::Status openProgramInput(int index, InputState& in, const ResolvedInput& r);
    core::Status selectStreams();
    core::Status openVideoEncoder();
    core::Status openAudioEncoder(AudioOut& out, int rate, int channels);
    core::Status openDecoders(InputState& in);
    core::Status probeVideoGraph(int& w, int& h, AVRational& rate, AVRational& sar);
    core::Status configureVideoGraph(VideoOut& v, const AVFrame* frame);
    core::Status configureAudioGraph(AudioOut& a, const AVFrame* frame);
    void closeOutput(bool removeFile);
    void joinAll();

    // Job thread.
    void runJob();
    bool produce();
    bool stepInput(InputState& in);
    bool stepFile(InputState& in);
    bool stepFrameSource(InputState& in);
    bool stepPcmSource(InputState& in);
    bool decodeInto(InputState& in, int streamIndex, const AVPacket* pkt);
    bool handleVideo(InputState& in, FramePtr frame, int64_t timeUs, int64_t durationUs);
    // Hands on the held pictures that the input has been read far enough past (all of them).
    bool releaseHeldVideo(InputState& in, bool all);
    bool pushFiltered(FramePtr frame, int64_t timeUs, int64_t durationUs);
    bool pushToRate(FramePtr frame, int64_t timeUs, int64_t durationUs);
    bool handleAudio(InputState& in, int outIndex, FramePtr frame, int64_t timeUs);
    bool drainAudio(AudioOut& a, bool flush);
    bool padAudioTo(AudioOut& a, int64_t timeUs);
    bool emitAudioFrames(int outIndex, bool last);
    bool finishVideo();
    bool finishAudio();
    void endInput(InputState& in);
    int indexOf(const InputState& in) const;
    void waitWhilePaused();
    bool allDone() const;

    // Convert and write threads.
    void runConvert();
    void runWrite();
    // Gives the calling job thread the nice value of the job's priority.
    void applyNice();
    bool encodeAndWrite(AVCodecContext* enc, AVStream* st, const AVFrame* frame);
    void maybeProgress(bool force);

    std::shared_ptr<InputResolver> m_resolver;
    JobDescription m_job;
    QList<InputInfo> m_inputInfo;
    Hooks m_hooks;
    PreviewSink m_preview;
    int64_t m_previewIntervalUs = 100000;
    int m_progressMs = 1000;
    QThread::Priority m_priority = QThread::InheritPriority;
    std::optional<int> m_niceTarget; // the nice value each job thread takes; none: inherited
    std::atomic<int> m_logLevel{int(LogLevel::Info)};

    std::vector<std::unique_ptr<InputState>> m_inputs;
    AVFormatContext* m_oc = nullptr;
    bool m_headerWritten = false;
    std::unique_ptr<VideoOut> m_video;
    std::vector<std::unique_ptr<AudioOut>> m_audio;
    int64_t m_totalUs = 0;
    int m_outWidth = 0, m_outHeight = 0;
    AVRational m_outRate{25, 1};
    int m_scaleTargetW = 0, m_scaleTargetH = 0;
    bool m_prepared = false;

    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_paused{false};
    std::mutex m_pauseMutex;
    std::condition_variable m_pauseCv;
    std::mutex m_errorMutex;
    QString m_error;

    // Shallow: the encoder keeps its own look-ahead, so deeper queues would only hold more
    // full-size frames (the convert queue's are BGRA, four times a 4:2:0 frame's bytes).
    BoundedQueue<ConvertItem> m_convertQueue{2};
    BoundedQueue<WriteItem> m_writeQueue{8};
    QThread* m_jobThread = nullptr;
    QThread* m_convertThread = nullptr;
    QThread* m_writeThread = nullptr;
    std::shared_ptr<ImagePool> m_pool = std::make_shared<ImagePool>();
    Scaler m_hookScaler;     // job thread: BGRA for the input hook
    Scaler m_hookBackScaler; // job thread: back to the decoded format after the hook

    // Write-thread state.
    int64_t m_framesWritten = 0;
    int64_t m_doneUs = 0;
    QElapsedTimer m_clock;
    std::atomic<int64_t> m_pausedMs{0};
    int64_t m_lastProgressMs = -1;
};

} // namespace media::detail

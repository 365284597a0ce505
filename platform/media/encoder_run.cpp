// The running encoder job: the job thread (inputs, hooks, filters, rate adaptation, audio),
// the convert thread and the write thread. Their roles are described in encoder_job.h.

#include "platform/media/encoder_job.h"
#include "platform/media/yuv_convert.h"

#include <cerrno>
#include <cstring>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace media::detail {

namespace {

// Linux's normal scheduler ignores Qt's thread priorities: a thread's share of the processor
// follows its nice value, which each of the job's threads sets for itself. Lower is 5 above
// the nice value of the thread that started the job, higher 5 below it.
constexpr int kNiceStep = 5;

// The kernel's thread id, not the process id: on Linux, getpriority and setpriority with
// PRIO_PROCESS act on the single thread that has the given id.
int currentThreadId() {
    return int(::syscall(SYS_gettid));
}

// Must run on the thread that starts the job, since the step is taken from the calling thread's
// nice value. The result is an absolute value, held within Linux's range of -20 to 19: a low
// priority gives 5 from a base of 0 but 19 from a base of 17, a high one gives -20 from -18. No
// value means that the threads keep the nice value they have.
std::optional<int> niceTargetFor(QThread::Priority priority) {
    // -1 is a valid nice value as well as the error answer, so errno has to be cleared first to
    // tell the two apart.
    errno = 0;
    const int base = ::getpriority(PRIO_PROCESS, id_t(currentThreadId()));
    if (base == -1 && errno != 0)
        return std::nullopt;
    switch (priority) {
    case QThread::IdlePriority:
    case QThread::LowestPriority:
    case QThread::LowPriority:
        return std::min(base + kNiceStep, 19);
    case QThread::HighPriority:
    case QThread::HighestPriority:
    case QThread::TimeCriticalPriority:
        return std::max(base - kNiceStep, -20);
    // Normal and inherited priority end here: nothing is to be changed.
    default:
        return std::nullopt;
    }
}

// The hook's view of a decoded audio frame; false for a sample format it has no name for.
bool audioBufferOf(AVFrame* frame, AudioBuffer& buffer) {
    const auto fmt = AVSampleFormat(frame->format);
    // Planar and packed variants of a format map to the same type; the buffer's planar flag tells
    // the hook which layout it has.
    switch (av_get_packed_sample_fmt(fmt)) {
    case AV_SAMPLE_FMT_U8:
        buffer.type = SampleType::U8;
        break;
    case AV_SAMPLE_FMT_S16:
        buffer.type = SampleType::S16;
        break;
    case AV_SAMPLE_FMT_S32:
        buffer.type = SampleType::S32;
        break;
    case AV_SAMPLE_FMT_S64:
        buffer.type = SampleType::S64;
        break;
    case AV_SAMPLE_FMT_FLT:
        buffer.type = SampleType::Float;
        break;
    case AV_SAMPLE_FMT_DBL:
        buffer.type = SampleType::Double;
        break;
    default:
        return false;
    }
    // The buffer only points into the frame, so what a hook writes lands in the frame itself, and
    // the view is valid no longer than the frame. extended_data also reaches the planes of planar
    // sound with more than eight channels, which the data array cannot hold.
    buffer.planes = frame->extended_data;
    buffer.planar = av_sample_fmt_is_planar(fmt) != 0;
    buffer.frameCount = frame->nb_samples;
    buffer.channels = frame->ch_layout.nb_channels;
    buffer.sampleRate = frame->sample_rate;
    return true;
}

// A drawn frame (BGRA) that goes to a 4:2:0 encoder at its own size takes the direct
// conversion rather than swscale's general path.
bool directYuv(const AVFrame* src, const AVCodecContext* enc) {
    // In 4:2:0 one chroma sample covers two by two pixels, hence the demand for even sides. A
    // 1279x720 picture, or one that has to be resized, goes to the scaler in runConvert instead.
    return src->format == AV_PIX_FMT_BGRA && enc->pix_fmt == AV_PIX_FMT_YUV420P &&
           src->width == enc->width && src->height == enc->height && src->width % 2 == 0 &&
           src->height % 2 == 0;
}

// Returns null when the picture cannot be allocated; runConvert reports that as a failed
// conversion. Of the source's properties only the pts is carried over.
FramePtr toYuv420(const AVFrame* src) {
    FramePtr dst = makeFrame();
    dst->format = AV_PIX_FMT_YUV420P;
    dst->width = src->width;
    dst->height = src->height;
    if (av_frame_get_buffer(dst.get(), 0) < 0)
        return nullptr;
    const YuvPlanes planes{dst->data[0],     dst->data[1],     dst->data[2],
                           dst->linesize[0], dst->linesize[1], dst->linesize[2]};
    bgraToYuv420(src->data[0], src->linesize[0], src->width, src->height, planes);
    dst->pts = src->pts;
    return dst;
}

// A 4:2:0 frame whose planes come from pool (made on first use; the frame size of an input
// does not change); null when out of memory.
FramePtr pooledYuv420(std::unique_ptr<AVBufferPool, InputState::PoolFree>& pool, int width,
                      int height) {
    // Rows are padded to multiples of 64 bytes: a width of 1366 gives 1408 for luma and, from 683,
    // 704 for chroma. The three planes lie one after another in a single buffer; at 1280x720 that
    // is 921600 bytes of Y, then 230400 each of U and V.
    const int yStride = FFALIGN(width, 64);
    const int cStride = FFALIGN(width / 2, 64);
    const size_t ySize = size_t(yStride) * size_t(height);
    const size_t cSize = size_t(cStride) * size_t(height / 2);
    if (!pool)
        pool.reset(av_buffer_pool_init(ySize + 2 * cSize + 64, nullptr)); // tail for SIMD reads
    // A pooled buffer returns to the pool when its last reference goes. Frames still waiting in a
    // queue keep theirs, and the pool allocates more when none is free.
    AVBufferRef* buf = pool ? av_buffer_pool_get(pool.get()) : nullptr;
    if (!buf)
        return nullptr;
    FramePtr f = makeFrame();
    f->format = AV_PIX_FMT_YUV420P;
    f->width = width;
    f->height = height;
    // From here the frame owns the buffer: freeing the frame drops the reference, and the plane
    // pointers below are only views into it.
    f->buf[0] = buf;
    f->data[0] = buf->data;
    f->data[1] = buf->data + ySize;
    f->data[2] = buf->data + ySize + cSize;
    f->linesize[0] = yStride;
    f->linesize[1] = cStride;
    f->linesize[2] = cStride;
    return f;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Running

core::Status FfmpegEncoder::start() {
    if (!m_prepared)
        return core::fail(QStringLiteral("the job is not prepared"));
    // The thread object outlives the run, as only joinAll clears the pointer. A job that has ended
    // is therefore still refused here until joinAll has been called.
    if (m_running || m_jobThread)
        return core::fail(QStringLiteral("the job has already been started"));
    m_running = true;
    // Taken here, on the caller's thread, and before the job thread exists, because all three
    // threads read the value as their first step.
    m_niceTarget = niceTargetFor(m_priority);
    m_clock.start();
    m_hookScaler.setThreads(scalerThreads());
    m_hookBackScaler.setThreads(scalerThreads());
    m_jobThread = QThread::create([this] { runJob(); });
    m_jobThread->start(m_priority);
    return {};
}

// The job thread is joined first because it is the one that sets the other two pointers; once it
// has ended they no longer change. A second call finds null pointers and does nothing.
void FfmpegEncoder::joinAll() {
    for (QThread** t : {&m_jobThread, &m_convertThread, &m_writeThread}) {
        if (*t) {
            (*t)->wait();
            // Qt aborts the program when a QThread is destroyed while it still runs, so the wait
            // has to come first.
            delete *t;
            *t = nullptr;
        }
    }
}

// Called by each of the three threads on itself. On Linux a new thread inherits its creator's nice
// value, so the convert and write threads begin with the job thread's; because the target is
// absolute, they end at 5 and not at 10 when the job was started at 0 with a low priority.
void FfmpegEncoder::applyNice() {
    if (!m_niceTarget)
        return;
    if (::setpriority(PRIO_PROCESS, id_t(currentThreadId()), *m_niceTarget) != 0) {
        // A raise needs CAP_SYS_NICE: the thread stays at its nice value.
        log(LogLevel::Warning, QStringLiteral("Thread priority not changed (nice %1): %2")
                                   .arg(*m_niceTarget)
                                   .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
}

// The job thread is the parent of the other two: it starts them, feeds them through produce, waits
// for them, and only then takes the job apart and reports its end. A failure on one of the threads
// is read from m_failed, not from the result of produce.
void FfmpegEncoder::runJob() {
    applyNice();
    m_convertThread = QThread::create([this] { runConvert(); });
    m_writeThread = QThread::create([this] { runWrite(); });
    m_convertThread->start(m_priority);
    m_writeThread->start(m_priority);

    produce();

    // Both threads have to be gone before anything is released, since the write thread uses the
    // encoders and the output context to its last step. The end markers that produce pushes are
    // what let these waits return.
    m_convertThread->wait();
    m_writeThread->wait();
    // The sources are told of the end on the same thread that read from them, after their last
    // read.
    for (auto& in : m_inputs) {
        if (in->desc.frameSource)
            in->desc.frameSource->inputClosed();
        if (in->desc.pcmSource)
            in->desc.pcmSource->inputClosed();
        in->decoders.clear();
        in->ic.reset();
    }
    if (m_video)
        m_video->graph.reset();
    FinishInfo info;
    info.outputFile = m_job.output.fileName;
    // A failure outranks a stop: a job that was asked to stop and also failed is reported as
    // failed, with the error text. The text is read under its lock because other threads may set
    // it.
    if (m_failed) {
        info.state = FinishState::Failed;
        std::lock_guard lock(m_errorMutex);
        info.errorText = m_error;
    } else {
        info.state = m_stopRequested ? FinishState::Stopped : FinishState::Done;
    }
    // The output is closed before finished is emitted, so a receiver can go on to use the file at
    // once.
    closeOutput(info.state == FinishState::Failed);
    if (info.state == FinishState::Failed)
        log(LogLevel::Error, info.errorText);
    const char* ending = info.state == FinishState::Done      ? "done"
                         : info.state == FinishState::Stopped ? "stopped"
                                                              : "failed";
    log(LogLevel::Debug,
        QStringLiteral("Output '%1' closed: %2").arg(info.outputFile, QLatin1String(ending)));
    // Cleared before the signal, so that a receiver that asks about the job no longer finds it
    // running. The signal is emitted on the job thread, and a directly connected slot runs there.
    m_running = false;
    Q_EMIT finished(info);
}

// Called by the job thread between two steps, so a pause takes effect at the next step while
// frames already queued are still converted and written.
void FfmpegEncoder::waitWhilePaused() {
    std::unique_lock lock(m_pauseMutex);
    if (!m_paused)
        return;
    QElapsedTimer t;
    t.start();
    // A stop ends the wait as well, without the pause being lifted; callers therefore test
    // m_stopRequested again after the return. The time spent here is summed so that maybeProgress
    // can leave it out of the speed.
    m_pauseCv.wait(lock, [&] { return !m_paused || m_stopRequested; });
    m_pausedMs += t.elapsed();
}

// Outputs can be done before the inputs end, for instance when an audio output has reached its
// sample limit; the loops in produce then stop reading. Without outputs the answer is true.
bool FfmpegEncoder::allDone() const {
    if (m_video && !m_video->done)
        return false;
    for (const auto& a : m_audio)
        if (!a->done)
            return false;
    return true;
}

// Feeds the outputs in one of two ways. A joined job runs its inputs one after another on a single
// growing timeline; any other job steps its inputs side by side. Both ways end in finishAll. The
// result is false when a step could not go on; a stop or a normal end gives true.
bool FfmpegEncoder::produce() {
    bool ok = true;
    auto finishAll = [&] {
        // After a failure nothing more is flushed into the outputs, but the markers below are
        // still sent, because the other threads wait for them.
        if (!m_failed) {
            finishVideo();
            finishAudio();
        }
        // An item without a frame is the end marker. It must follow the frames that finishVideo
        // releases, as the convert thread leaves its loop at the marker. The write queue gets its
        // own marker from this thread, one of the two that runWrite counts.
        m_convertQueue.push(ConvertItem{});
        m_convertQueue.close();
        m_writeQueue.push(WriteItem{});
    };
    if (m_job.join) {
        int64_t offset = 0;
        for (size_t i = 0; i < m_inputs.size() && ok; ++i) {
            InputState& in = *m_inputs[i];
            in.offsetUs = offset;
            // A part's decoders are opened when its turn comes and released at its end. A part
            // that cannot be opened is logged and left out; the offset has not moved, so the next
            // part takes its place on the timeline.
            if (auto st = openDecoders(in); !st) {
                log(LogLevel::Error, st.errorText());
                continue;
            }
            while (!in.ended && !m_stopRequested && !m_failed && !allDone()) {
                waitWhilePaused();
                if (m_stopRequested)
                    break;
                if (!stepInput(in)) {
                    ok = false;
                    break;
                }
            }
            if (!ok || m_failed)
                break;
            endInput(in);
            if (m_video && m_video->src) {
                // Drain the filters of this part; the next part may differ in size.
                closeSource(m_video->src);
                // The frames that the filters still held go out with duration 0, since no
                // following input frame gives one.
                FramePtr f = makeFrame();
                while (av_buffersink_get_frame(m_video->sink, f.get()) >= 0) {
                    const int64_t t =
                        av_rescale_q(f->pts, av_buffersink_get_time_base(m_video->sink), kMicro);
                    pushToRate(std::move(f), t, 0);
                    f = makeFrame();
                }
                // A graph whose source has been closed takes no more frames, so it is dropped with
                // its key and the next part gets a new one. The source and sink belong to the
                // graph, and their pointers must go with it.
                m_video->graph.reset();
                m_video->graphKey.clear();
                m_video->src = m_video->sink = nullptr;
            }
            for (auto& a : m_audio)
                drainAudio(*a, true);
            // The next part starts where this one's picture ended (audio a few milliseconds
            // longer is kept as it is); shorter audio is padded with silence so that picture
            // and sound stay together. Without video the longest audio sets the end.
            int64_t end = offset;
            // samplesOut plus what waits in the fifo is all the sound made so far, padding
            // included. Since the end starts out at the part's offset, the next part cannot start
            // before this one did.
            if (m_video && in.videoStream >= 0)
                end = std::max(end, m_video->cfr.pendingEndUs());
            else
                for (auto& a : m_audio)
                    end = std::max(end, av_rescale(a->samplesOut + av_audio_fifo_size(a->fifo),
                                                   1000000, a->enc->sample_rate));
            // With a picture ending at 15.0 s and sound at 14.9 s, a 48000 Hz output gets 4800
            // samples of silence. The last part is not padded, as nothing follows it that would
            // have to line up. Sound short of a full encoder frame stays in the fifo and goes out
            // together with the next part's.
            if (i + 1 < m_inputs.size())
                for (auto& a : m_audio)
                    padAudioTo(*a, end);
            in.decoders.clear();
            in.ic.reset();
            offset = end;
            if (m_stopRequested || allDone())
                break;
        }
    } else {
        while (!m_stopRequested && !m_failed && !allDone()) {
            waitWhilePaused();
            if (m_stopRequested)
                break;
            // The input that is furthest behind goes next: of two inputs at 2.0 s and 1.5 s the
            // second is stepped. This keeps the outputs close together in time, so that little has
            // to wait for interleaving. On a tie the earlier input in the list wins, and null
            // means that every input has ended.
            InputState* next = nullptr;
            for (auto& in : m_inputs)
                if (!in->ended && (!next || in->positionUs < next->positionUs))
                    next = in.get();
            if (!next)
                break;
            if (!stepInput(*next)) {
                ok = false;
                break;
            }
            if (next->ended)
                endInput(*next);
        }
    }
    // Reached from every way out of both loops, since the convert and write threads end only on
    // what is pushed here.
    finishAll();
    return ok;
}

// Compares addresses, so the argument must be an element of m_inputs and not a copy. The index is
// what the outputs keep in their input field to name the input that feeds them.
int FfmpegEncoder::indexOf(const InputState& in) const {
    for (size_t i = 0; i < m_inputs.size(); ++i)
        if (m_inputs[i].get() == &in)
            return int(i);
    return -1;
}

void FfmpegEncoder::endInput(InputState& in) {
    // An input that ends ends the output streams it feeds (a joined part only ends its part).
    if (m_job.join)
        return;
    const int feed = indexOf(in);
    if (m_video && m_video->input == feed && !m_video->done)
        finishVideo();
    for (size_t a = 0; a < m_audio.size(); ++a)
        if (m_audio[a]->input == feed && !m_audio[a]->done) {
            // The order matters: the filters' remainder goes to the fifo, the fifo is emptied
            // including a short last frame, and only then is the output marked done, because
            // emitAudioFrames does nothing for an output that is done.
            drainAudio(*m_audio[a], true);
            emitAudioFrames(int(a), true);
            m_audio[a]->done = true;
        }
}

// One step is one packet of a file, or one frame or one block of sound from a program. The end of
// an input is told through in.ended with a true result; false means that the job cannot go on.
bool FfmpegEncoder::stepInput(InputState& in) {
    if (!in.programFed())
        return stepFile(in);
    // Frames and sound of one program-fed input: whichever part is behind goes next.
    const bool video = in.desc.frameSource && !in.videoEnded;
    const bool audio = in.desc.pcmSource && !in.audioEnded;
    bool ok = true;
    // The picture goes first on a tie. At 25 fps with 1024-sample blocks at 48000 Hz, frames 0 and
    // 1 bring the picture to 40000 us, then the blocks at 0, 21333 and 42666 us follow before the
    // next frame is due.
    if (video && (!audio || in.videoPositionUs <= in.audioPositionUs))
        ok = stepFrameSource(in);
    else if (audio)
        ok = stepPcmSource(in);
    // Looked up again because the step just taken may have ended its part.
    const bool videoLive = in.desc.frameSource && !in.videoEnded;
    const bool audioLive = in.desc.pcmSource && !in.audioEnded;
    in.ended = !videoLive && !audioLive;
    // Once one part has ended, the position follows the other alone. The ended part's last
    // position no longer moves and would make produce see this input as behind all the time.
    in.positionUs = videoLive && audioLive ? std::min(in.videoPositionUs, in.audioPositionUs)
                    : videoLive            ? in.videoPositionUs
                                           : in.audioPositionUs;
    return ok;
}

// Asks the source for one frame and passes it on. The time is worked out from the frame number and
// not summed up, so rounding does not add up: at 30000/1001 fps frame 1 is at 33367 us and frame
// 30 at exactly 1001000 us.
bool FfmpegEncoder::stepFrameSource(InputState& in) {
    // Frames that feed no live output are not asked for; the picture part is marked as ended so
    // that the input can end.
    if (!m_video || m_video->done || m_video->input != indexOf(in)) {
        in.videoEnded = true;
        return true;
    }
    FrameRequest req;
    req.frameNumber = in.frameNumber;
    req.timeUs = av_rescale_q(in.frameNumber, av_inv_q(in.sourceRate), kMicro);
    req.width = in.desc.width;
    req.height = in.desc.height;
    // The duration itself is excluded: 2 s at 25 fps asks for frames 0 to 49, and frame 50 at
    // 2000000 us ends the picture.
    if (in.desc.durationUs >= 0 && req.timeUs >= in.desc.durationUs) {
        in.videoEnded = true;
        return true;
    }
    // A source that serves YUV 4:2:0 fills the engine's frame directly (no BGRA canvas, no
    // conversion on either side) unless a hook draws on the BGRA picture.
    FramePtr f;
    FrameAnswer answer = FrameAnswer::Frame;
    if (in.yuvFrames && !m_hooks.inputFrame) {
        f = pooledYuv420(in.yuvPool, req.width, req.height);
        if (!f) {
            fail(QStringLiteral("out of memory"));
            return false;
        }
        const YuvPlanes planes{f->data[0],     f->data[1],     f->data[2],
                               f->linesize[0], f->linesize[1], f->linesize[2]};
        // The planes point into the pooled frame, so the source writes straight into the buffer
        // that travels on to the filters.
        answer = in.desc.frameSource->readYuvFrame(req, planes);
    } else {
        QImage canvas = m_pool->take(req.width, req.height);
        answer = in.desc.frameSource->readFrame(req, canvas);
        if (answer == FrameAnswer::Frame) {
            // The source may leave an image of another size or format in the canvas. It is brought
            // to the requested one before the hook and the filters see it; Qt's default scaling
            // stretches it without keeping the aspect ratio.
            if (canvas.width() != req.width || canvas.height() != req.height ||
                canvas.format() != QImage::Format_ARGB32_Premultiplied)
                canvas = canvas.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                             .scaled(req.width, req.height);
            // Without an inputFrameWanted test the hook sees every frame; with one, only the times
            // it asks for. The frame goes on to the output in either case.
            if (m_hooks.inputFrame &&
                (!m_hooks.inputFrameWanted || m_hooks.inputFrameWanted(req.timeUs)))
                m_hooks.inputFrame(canvas, req.timeUs);
            f = m_pool->wrap(std::move(canvas));
            if (!f) {
                fail(QStringLiteral("out of memory"));
                return false;
            }
        }
    }
    // Stop ends the whole job, as a stop request would, and the job is then reported as stopped.
    // Ended closes only this input's picture, and its sound goes on. The unfilled frame is dropped
    // in both cases.
    if (answer == FrameAnswer::Stop) {
        m_stopRequested = true;
        return true;
    }
    if (answer == FrameAnswer::Ended) {
        in.videoEnded = true;
        return true;
    }
    ++in.frameNumber;
    // The duration is the distance between two rounded times, so frames meet without a gap or
    // overlap: at 30000/1001 fps the first lasts 33367 us and the second 33366 us.
    const int64_t next = av_rescale_q(in.frameNumber, av_inv_q(in.sourceRate), kMicro);
    in.videoPositionUs = req.timeUs;
    f->pts = req.timeUs;
    f->sample_aspect_ratio = AVRational{1, 1};
    return pushFiltered(std::move(f), req.timeUs, next - req.timeUs);
}

// Reads one block of up to 1024 samples per channel, about 21 ms at 48000 Hz. Like the frame
// numbers, samplesRead is the base of the time, so short answers from the source leave no gaps in
// the sound.
bool FfmpegEncoder::stepPcmSource(InputState& in) {
    const int self = indexOf(in);
    int outIndex = -1;
    for (size_t a = 0; a < m_audio.size(); ++a)
        if (m_audio[a]->input == self)
            outIndex = int(a);
    // Sound that no live output takes is not read, and the part counts as ended so that the input
    // can end.
    if (outIndex < 0 || m_audio[size_t(outIndex)]->done) {
        in.audioEnded = true;
        return true;
    }
    const int channels = in.desc.channels;
    const int rate = in.desc.sampleRate;
    const int bps = av_get_bytes_per_sample(in.pcmFormat);
    const int samples = 1024;
    FramePtr f = makeFrame();
    f->format = in.pcmFormat;
    f->sample_rate = rate;
    av_channel_layout_default(&f->ch_layout, channels);
    f->nb_samples = samples;
    if (av_frame_get_buffer(f.get(), 0) < 0) {
        fail(QStringLiteral("out of memory"));
        return false;
    }
    // The wanted size covers all channels together, as the samples are interleaved in one plane:
    // 1024 samples of 16-bit stereo make 4096 bytes.
    PcmRequest req;
    req.timeUs = av_rescale(in.samplesRead, 1000000, rate);
    req.bytesWanted = samples * channels * bps;
    req.sampleRate = rate;
    req.channels = channels;
    if (in.desc.durationUs >= 0 && req.timeUs >= in.desc.durationUs) {
        in.audioEnded = true;
        return true;
    }
    const int got = in.desc.pcmSource->readPcm(req, f->data[0]);
    // A negative answer is the end of the sound. Zero means nothing for now and leaves the time
    // where it is, so the same request is made again at a later step.
    if (got < 0) {
        in.audioEnded = true;
        return true;
    }
    // The answer is held to what was asked for and rounded down to whole sample frames: 1003 bytes
    // of 16-bit stereo count as 250.
    const int frames = std::min(got, req.bytesWanted) / (channels * bps);
    if (frames == 0) {
        // A source that keeps answering nothing is taken as ended rather than spun on.
        if (++in.zeroReads > 1000)
            in.audioEnded = true;
        return true;
    }
    // Only empty answers in a row count; any sound starts the count again.
    in.zeroReads = 0;
    f->nb_samples = frames;
    // The hooks for program-fed sound are called here, on the block as it was read. handleAudio
    // skips its own hook calls for such inputs, so that the sound does not pass a hook twice.
    if (m_hooks.audioBuffer) {
        AudioBuffer buffer;
        if (audioBufferOf(f.get(), buffer)) {
            buffer.channels = channels;
            buffer.sampleRate = rate;
            m_hooks.audioBuffer(buffer, req.timeUs);
        }
    }
    if (m_hooks.audio && in.pcmFormat == AV_SAMPLE_FMT_S16)
        m_hooks.audio(reinterpret_cast<int16_t*>(f->data[0]), frames, channels, rate, req.timeUs);
    in.samplesRead += frames;
    in.audioPositionUs = req.timeUs;
    f->pts = req.timeUs;
    return handleAudio(in, outIndex, std::move(f), req.timeUs);
}

// Reads one packet and sends it by its stream: subtitles to the subpicture decoder, streams with a
// decoder to decodeInto, the rest is dropped. At the end of the file, or well past the wanted
// duration, the decoders are emptied and the input is marked as ended.
bool FfmpegEncoder::stepFile(InputState& in) {
    PacketPtr pkt(av_packet_alloc());
    const int ret = av_read_frame(in.ic.get(), pkt.get());
    if (ret < 0) {
        // A read error is logged and treated like the end of the file, so the output keeps what
        // was read up to there and the job does not fail.
        if (ret != AVERROR_EOF)
            log(LogLevel::Warning, QStringLiteral("%1: read error, ending the input: %2")
                                       .arg(in.label, avErrorText(ret)));
        // A null packet makes a decoder hand out the frames it still holds back, such as those
        // delayed for reordering.
        for (auto& [s, dec] : in.decoders)
            if (!decodeInto(in, s, nullptr))
                return false;
        // Comes after the decoders are emptied, because that step can itself add frames to the
        // held ones.
        if (!releaseHeldVideo(in, true))
            return false;
        in.ended = true;
        return true;
    }
    const int s = pkt->stream_index;
    const AVStream* st = in.ic->streams[s];
    if (s == in.subtitleStream && in.subpicture && pkt->pts != AV_NOPTS_VALUE) {
        // Time within the wanted part of the input: a packet at 72.4 s in a container that starts
        // at 1.4 s, with a start offset of 60 s, is at 11 s. An output start of 5 s then makes it
        // 6 s, the same timeline as the timeUs of the frames it is drawn on.
        const int64_t local = toUs(pkt->pts, st->time_base) - in.containerStartUs -
                              std::max<int64_t>(0, in.desc.startUs);
        in.subpicture->decode(pkt.get(),
                              local + in.offsetUs - std::max<int64_t>(0, m_job.output.startUs));
        return true;
    }
    if (!in.decoders.count(s))
        return true;
    if (pkt->pts != AV_NOPTS_VALUE || pkt->dts != AV_NOPTS_VALUE) {
        const int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
        const int64_t local =
            toUs(ts, st->time_base) - in.containerStartUs - std::max<int64_t>(0, in.desc.startUs);
        // Packets come in decoding order and from several streams, so one past the end may be
        // followed by others that still belong to the part; hence the margin of one second. With a
        // duration of 10 s a packet at 10.5 s is still decoded, though decodeInto drops its frame,
        // and one beyond 11 s ends the input.
        if (in.desc.durationUs >= 0 && local > in.desc.durationUs + 1000000) {
            for (auto& [ds, dec] : in.decoders)
                if (!decodeInto(in, ds, nullptr))
                    return false;
            if (!releaseHeldVideo(in, true))
                return false;
            in.ended = true;
            return true;
        }
        // With reordered frames the timestamps jump back, for example 0, 120, 40, 80 ms; taking
        // the maximum keeps the position at 120 ms meanwhile. It includes the part's offset but
        // not the output's start.
        in.positionUs = std::max(in.positionUs, local + in.offsetUs);
    }
    return decodeInto(in, s, pkt.get()) && releaseHeldVideo(in, false);
}

// Frames of an input with subpictures wait here until reading is far enough ahead that the
// subtitle packets for their time have been decoded too. A frame's time has the output's start
// taken off, so it is added back before the comparison: a frame at 4 s with an output start of 2 s
// is compared as 6 s plus the lead. With all set, every frame is released.
bool FfmpegEncoder::releaseHeldVideo(InputState& in, bool all) {
    const int64_t outStart = std::max<int64_t>(0, m_job.output.startUs);
    while (!in.heldVideo.empty() &&
           (all || in.heldVideo.front().timeUs + outStart + InputState::kSubpictureLeadUs <=
                       in.positionUs)) {
        InputState::HeldFrame held = std::move(in.heldVideo.front());
        in.heldVideo.pop_front();
        if (!handleVideo(in, std::move(held.frame), held.timeUs, held.durationUs))
            return false;
    }
    return true;
}

// Sends one packet, or null to empty the decoder, and handles every frame that comes out.
// Undecodable data is logged and skipped with a true result; false comes only from passing a frame
// on.
bool FfmpegEncoder::decodeInto(InputState& in, int s, const AVPacket* pkt) {
    // The stream must have a decoder, as the lookup would otherwise insert an empty one. stepFile
    // checks this for packets and takes the stream from the map itself when it empties the
    // decoders.
    AVCodecContext* dec = in.decoders[s].get();
    int ret = avcodec_send_packet(dec, pkt);
    if (ret < 0 && ret != AVERROR_EOF && ret != AVERROR(EAGAIN)) {
        log(LogLevel::Warning, QStringLiteral("%1: stream #%2: undecodable data skipped (%3)")
                                   .arg(in.label)
                                   .arg(s)
                                   .arg(avErrorText(ret)));
        return true;
    }
    const AVStream* st = in.ic->streams[s];
    const int64_t startUs = std::max<int64_t>(0, in.desc.startUs);
    while (true) {
        FramePtr f = makeFrame();
        ret = avcodec_receive_frame(dec, f.get());
        // Either the decoder wants more data or it has been emptied. Reading up to this point on
        // each call makes room for the next packet.
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return true;
        if (ret < 0) {
            log(LogLevel::Warning, QStringLiteral("%1: stream #%2: decode error (%3)")
                                       .arg(in.label)
                                       .arg(s)
                                       .arg(avErrorText(ret)));
            return true;
        }
        const int64_t ts =
            f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
        // A frame without any timestamp is placed at the position that reading has reached, with
        // the part's offset taken off again since it is added back below.
        int64_t local = ts == AV_NOPTS_VALUE
                            ? in.positionUs - in.offsetUs
                            : toUs(ts, st->time_base) - in.containerStartUs - startUs;
        // Frames past the end are skipped, but the loop goes on so that the decoder is still
        // emptied.
        if (in.desc.durationUs >= 0 && local >= in.desc.durationUs)
            continue;
        const int64_t outStart = std::max<int64_t>(0, m_job.output.startUs);
        const int64_t timeUs = local + in.offsetUs - outStart;
        if (s == in.videoStream) {
            // Frames before the start had to be decoded, as later ones may be built on them, but
            // they are dropped whole; sound is cut instead.
            if (local < 0 || timeUs < 0)
                continue;
            // A duration of 0 stands for unknown.
            const int64_t dur = f->pkt_duration > 0 ? toUs(f->pkt_duration, st->time_base) : 0;
            if (in.subpicture)
                in.heldVideo.push_back({std::move(f), timeUs, dur});
            else if (!handleVideo(in, std::move(f), timeUs, dur))
                return false;
        } else if (auto it = in.audioStreams.find(s); it != in.audioStreams.end()) {
            if (local < 0 || timeUs < 0) {
                // Drop the part before the start offset, to the sample.
                const int64_t skip = av_rescale(-std::min(local, timeUs), f->sample_rate, 1000000);
                // A frame that begins 10 ms too early at 48000 Hz loses 480 samples, so 544 of
                // 1024 remain. If the whole frame lies before the start, nothing is left to cut.
                // After a cut the time is raised to 0, where the remaining sound begins.
                if (skip >= f->nb_samples)
                    continue;
                FramePtr cut = makeFrame();
                cut->format = f->format;
                cut->sample_rate = f->sample_rate;
                av_channel_layout_copy(&cut->ch_layout, &f->ch_layout);
                cut->nb_samples = f->nb_samples - int(skip);
                av_frame_get_buffer(cut.get(), 0);
                av_samples_copy(cut->extended_data, f->extended_data, 0, int(skip), cut->nb_samples,
                                f->ch_layout.nb_channels, AVSampleFormat(f->format));
                f = std::move(cut);
            }
            if (!handleAudio(in, it->second, std::move(f), std::max<int64_t>(0, timeUs)))
                return false;
        }
    }
}

// Draws subpictures and calls the input hook, then hands the frame to the filters. Frames that
// need neither skip the detour through BGRA and keep the decoder's own buffers.
bool FfmpegEncoder::handleVideo(InputState& in, FramePtr frame, int64_t timeUs,
                                int64_t durationUs) {
    if (!m_video || m_video->done)
        return true;
    const bool hook =
        m_hooks.inputFrame && (!m_hooks.inputFrameWanted || m_hooks.inputFrameWanted(timeUs));
    const bool subpicture = in.subpicture && in.subpicture->activeAt(timeUs);
    if (hook || subpicture) {
        QImage img = m_hookScaler.toImage(frame.get(), frame->width, frame->height);
        if (img.isNull()) {
            fail(QStringLiteral("cannot convert a frame for the input hook"));
            return false;
        }
        // Subpictures belong to the source picture: the hook sees them as a player shows them.
        if (subpicture)
            in.subpicture->draw(img, timeUs);
        if (hook)
            m_hooks.inputFrame(img, timeUs);
        // Back to the decoder's own format: the filters and the encoder then see one format
        // all along, whether or not the hook drew on a frame (an encoder given BGRA would pick
        // a 4:4:4 format that, for instance, H.264's baseline profile refuses).
        // The rare formats the scaler cannot write (palettes) stay BGRA.
        const auto own = AVPixelFormat(frame->format);
        FramePtr wrapped = m_pool->wrap(std::move(img));
        FramePtr back;
        if (wrapped && sws_isSupportedOutput(own) <= 0)
            back = std::move(wrapped);
        else if (wrapped)
            back = m_hookBackScaler.convert(wrapped.get(), own, frame->width, frame->height);
        // The colour properties stay the source's: the two conversions use the same matrix,
        // so the pixels the hook left alone keep their values.
        if (!back || av_frame_copy_props(back.get(), frame.get()) < 0) {
            fail(QStringLiteral("cannot convert a frame after the input hook"));
            return false;
        }
        frame = std::move(back);
    }
    // Set after the properties were copied back, since that copy also brings the source's own pts
    // with it.
    frame->pts = timeUs;
    return pushFiltered(std::move(frame), timeUs, durationUs);
}

// The last step on the job thread: the rate adaptation decides which output frame numbers a frame
// gets and calls emit with them. When it answers false, the video is marked done. That is no
// error, so the result depends on m_failed alone.
bool FfmpegEncoder::pushToRate(FramePtr frame, int64_t timeUs, int64_t durationUs) {
    VideoOut& v = *m_video;
    if (v.done)
        return true;
    // Cleared so that the encoder chooses its own frame types and does not follow the I, P and B
    // pattern of the source.
    frame->pict_type = AV_PICTURE_TYPE_NONE;
    auto emit = [this](FramePtr f, int64_t index) {
        return m_convertQueue.push(ConvertItem{std::move(f), index});
    };
    if (!v.cfr.push(std::move(frame), timeUs, durationUs, emit))
        v.done = true;
    return !m_failed;
}

bool FfmpegEncoder::pushFiltered(FramePtr frame, int64_t timeUs, int64_t durationUs) {
    VideoOut& v = *m_video;
    if (v.done)
        return true;
    // Without filters the frame goes straight to the rate adaptation and no graph is built.
    if (v.chain.isEmpty())
        return pushToRate(std::move(frame), timeUs, durationUs);
    if (auto st = configureVideoGraph(v, frame.get()); !st) {
        fail(st.errorText());
        return false;
    }
    frame->pts = timeUs;
    // With no flags set, the filter source takes over the frame's reference, so the frame must not
    // be used after this call.
    int ret = av_buffersrc_add_frame_flags(v.src, frame.get(), 0);
    if (ret < 0) {
        fail(QStringLiteral("video filters: %1").arg(avErrorText(ret)));
        return false;
    }
    // A filter may keep a frame back or give several for one, so the sink is read until it has
    // nothing more. An output that becomes done in between ends the loop too.
    while (!v.done) {
        FramePtr out = makeFrame();
        ret = av_buffersink_get_frame(v.sink, out.get());
        if (ret < 0)
            break;
        const int64_t t = av_rescale_q(out->pts, av_buffersink_get_time_base(v.sink), kMicro);
        // When the filters give no duration, the input frame's is used.
        const int64_t d =
            out->pkt_duration > 0
                ? av_rescale_q(out->pkt_duration, av_buffersink_get_time_base(v.sink), kMicro)
                : durationUs;
        if (!pushToRate(std::move(out), t, d))
            return false;
    }
    return !m_failed;
}

// Ends the video output; further calls find it done and return. What the filters hold comes out
// first, then the rate adaptation is finished, because those last frames still have to pass
// through it.
bool FfmpegEncoder::finishVideo() {
    if (!m_video || m_video->done)
        return true;
    VideoOut& v = *m_video;
    auto emit = [this](FramePtr f, int64_t index) {
        return m_convertQueue.push(ConvertItem{std::move(f), index});
    };
    if (v.src) {
        closeSource(v.src);
        while (true) {
            FramePtr out = makeFrame();
            if (av_buffersink_get_frame(v.sink, out.get()) < 0)
                break;
            const int64_t t = av_rescale_q(out->pts, av_buffersink_get_time_base(v.sink), kMicro);
            pushToRate(std::move(out), t, 0);
            if (v.done)
                break;
        }
        v.graph.reset();
        v.src = v.sink = nullptr;
    }
    v.cfr.finish(emit);
    v.done = true;
    return true;
}

// Builds the chain from the decoder's sound to what the encoder takes: an optional volume, then
// resampling, sample format and channel layout. It is called for each frame but rebuilds only when
// the frame's rate, format or layout has changed.
core::Status FfmpegEncoder::configureAudioGraph(AudioOut& a, const AVFrame* frame) {
    AVChannelLayout layout{};
    // Sound that gives only a channel count gets the usual layout for it, such as stereo for two,
    // because the filters need a layout with a name.
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&layout, frame->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&layout, &frame->ch_layout);
    char layoutText[128] = {0};
    av_channel_layout_describe(&layout, layoutText, sizeof layoutText);
    av_channel_layout_uninit(&layout);
    // For planar float stereo at 48000 Hz the key reads 48000:8:stereo.
    const QString key = QStringLiteral("%1:%2:%3")
                            .arg(frame->sample_rate)
                            .arg(frame->format)
                            .arg(QString::fromUtf8(layoutText));
    if (a.graph && key == a.graphKey)
        return {};
    a.graph.reset(avfilter_graph_alloc());
    const QByteArray args =
        QStringLiteral("time_base=1/%1:sample_rate=%1:sample_fmt=%2:"
                       "channel_layout=%3")
            .arg(frame->sample_rate)
            .arg(QString::fromUtf8(av_get_sample_fmt_name(AVSampleFormat(frame->format))))
            .arg(QString::fromUtf8(layoutText))
            .toUtf8();
    int ret = avfilter_graph_create_filter(&a.src, avfilter_get_by_name("abuffer"), "in",
                                           args.constData(), nullptr, a.graph.get());
    if (ret >= 0)
        ret = avfilter_graph_create_filter(&a.sink, avfilter_get_by_name("abuffersink"), "out",
                                           nullptr, nullptr, a.graph.get());
    if (ret < 0)
        return core::fail(
            QStringLiteral("cannot set up the audio filters: %1").arg(avErrorText(ret)));
    char encLayout[128] = {0};
    av_channel_layout_describe(&a.enc->ch_layout, encLayout, sizeof encLayout);
    QString chain;
    // 256 is the unchanged volume and leaves the filter out; 128 gives volume=0.500000.
    if (m_job.output.volume != 256)
        chain += QStringLiteral("volume=%1,").arg(m_job.output.volume / 256.0, 0, 'f', 6);
    chain += QStringLiteral("aresample=%1,aformat=sample_fmts=%2:sample_rates=%1:"
                            "channel_layouts=%3")
                 .arg(a.enc->sample_rate)
                 .arg(QString::fromUtf8(av_get_sample_fmt_name(a.enc->sample_fmt)))
                 .arg(QString::fromUtf8(encLayout));
    // The names are seen from outside the chain: the source's open output feeds the chain's input,
    // so it goes in the outputs list as "in", and the sink goes in the inputs list as "out".
    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    outputs->name = av_strdup("in");
    outputs->filter_ctx = a.src;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = a.sink;
    const QByteArray c = chain.toUtf8();
    ret = avfilter_graph_parse_ptr(a.graph.get(), c.constData(), &inputs, &outputs, nullptr);
    // The parser changes both lists and may leave entries in them, so they are freed whether it
    // succeeded or not.
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    if (ret >= 0)
        ret = avfilter_graph_config(a.graph.get(), nullptr);
    if (ret < 0) {
        // A half-built graph must not stay behind, as the test at the top would take its presence
        // for readiness. For the same reason the key is stored only after success.
        a.graph.reset();
        return core::fail(
            QStringLiteral("cannot set up the audio filters: %1").arg(avErrorText(ret)));
    }
    a.graphKey = key;
    return {};
}

// The way of one decoded frame: hooks, a named channel layout, silence before the first sound, the
// filter graph, the fifo, and from there frames of the encoder's size to the write queue.
bool FfmpegEncoder::handleAudio(InputState& in, int outIndex, FramePtr frame, int64_t timeUs) {
    AudioOut& a = *m_audio[size_t(outIndex)];
    if (a.done)
        return true;
    // The decoder may still hold references to the frame's buffer, so the frame gets its own copy
    // if needed before the hook writes to it.
    if (m_hooks.audioBuffer && !in.programFed()) {
        // Changed in place in the decoder's own format.
        if (av_frame_make_writable(frame.get()) < 0) {
            fail(QStringLiteral("out of memory"));
            return false;
        }
        AudioBuffer buffer;
        if (audioBufferOf(frame.get(), buffer))
            m_hooks.audioBuffer(buffer, timeUs);
    }
    if (m_hooks.audio && !in.programFed()) {
        // The hook sees interleaved s16 at the source's channel count and rate.
        const QString key = QStringLiteral("%1:%2:%3")
                                .arg(frame->format)
                                .arg(frame->sample_rate)
                                .arg(frame->ch_layout.nb_channels);
        // The converter is kept from frame to frame and made anew when the source's format, rate
        // or channel count changes. The rate is the same on both sides, so the number of samples
        // stays the same and one output frame of equal length is enough.
        if (!a.hookSwr || key != a.hookKey) {
            SwrContext* swr = nullptr;
            AVChannelLayout layout{};
            av_channel_layout_default(&layout, frame->ch_layout.nb_channels);
            swr_alloc_set_opts2(&swr, &layout, AV_SAMPLE_FMT_S16, frame->sample_rate, &layout,
                                AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
            av_channel_layout_uninit(&layout);
            if (!swr || swr_init(swr) < 0) {
                swr_free(&swr);
                fail(QStringLiteral("cannot convert audio for the audio hook"));
                return false;
            }
            a.hookSwr.reset(swr);
            a.hookKey = key;
        }
        FramePtr s16 = makeFrame();
        s16->format = AV_SAMPLE_FMT_S16;
        s16->sample_rate = frame->sample_rate;
        av_channel_layout_default(&s16->ch_layout, frame->ch_layout.nb_channels);
        s16->nb_samples = frame->nb_samples;
        av_frame_get_buffer(s16.get(), 0);
        const int n =
            swr_convert(a.hookSwr.get(), s16->data, s16->nb_samples,
                        const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        if (n < 0) {
            fail(QStringLiteral("cannot convert audio for the audio hook"));
            return false;
        }
        s16->nb_samples = n;
        m_hooks.audio(reinterpret_cast<int16_t*>(s16->data[0]), n, s16->ch_layout.nb_channels,
                      s16->sample_rate, timeUs);
        // The converted frame replaces the decoded one, so the output contains what the hook
        // changed. The filter graph now sees s16, and its key follows from that.
        frame = std::move(s16);
    }
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        const int n = frame->ch_layout.nb_channels;
        av_channel_layout_uninit(&frame->ch_layout);
        av_channel_layout_default(&frame->ch_layout, n);
    }
    if (!a.started) {
        // Sound that begins after the picture begins after it in the output too.
        a.started = true;
        // Sound starting at 500000 us puts 24000 silent samples into a 48000 Hz output. This is
        // done for an output's first frame only; between joined parts produce does the padding.
        if (timeUs > 0)
            padAudioTo(a, timeUs);
    }
    if (auto st = configureAudioGraph(a, frame.get()); !st) {
        fail(st.errorText());
        return false;
    }
    // Counted in samples, which matches the time base of 1 over the sample rate that the graph's
    // source was given.
    frame->pts = av_rescale(timeUs, frame->sample_rate, 1000000);
    const int ret = av_buffersrc_add_frame_flags(a.src, frame.get(), 0);
    if (ret < 0) {
        fail(QStringLiteral("audio filters: %1").arg(avErrorText(ret)));
        return false;
    }
    return drainAudio(a, false) && emitAudioFrames(outIndex, false);
}

// Moves what the filters have ready into the fifo. With flush the source is closed first, which
// also releases the resampler's tail. An output that has had no sound yet has no graph, and that
// is no error.
bool FfmpegEncoder::drainAudio(AudioOut& a, bool flush) {
    if (!a.graph)
        return true;
    if (flush)
        closeSource(a.src);
    while (true) {
        FramePtr out = makeFrame();
        if (av_buffersink_get_frame(a.sink, out.get()) < 0)
            break;
        // The fifo grows when needed, so a short write means that memory ran out.
        if (av_audio_fifo_write(a.fifo, reinterpret_cast<void**>(out->extended_data),
                                out->nb_samples) < out->nb_samples) {
            fail(QStringLiteral("out of memory"));
            return false;
        }
    }
    if (flush) {
        // A closed graph takes no more sound; dropping it lets the next part of a joined job build
        // a new one.
        a.graph.reset();
        a.graphKey.clear();
        a.src = a.sink = nullptr;
    }
    return true;
}

// Fills the output with silence up to the given time, counting what was sent and what waits in the
// fifo. Sound that already reaches further is not cut, as the missing count is then negative.
// 24000 samples go in as five blocks of 4096 and one of 3520.
bool FfmpegEncoder::padAudioTo(AudioOut& a, int64_t timeUs) {
    const int64_t target = av_rescale(timeUs, a.enc->sample_rate, 1000000);
    int64_t missing = target - (a.samplesOut + av_audio_fifo_size(a.fifo));
    while (missing > 0) {
        const int n = int(std::min<int64_t>(missing, 4096));
        FramePtr f = makeFrame();
        f->format = a.enc->sample_fmt;
        f->nb_samples = n;
        av_channel_layout_copy(&f->ch_layout, &a.enc->ch_layout);
        av_frame_get_buffer(f.get(), 0);
        av_samples_set_silence(f->extended_data, 0, n, f->ch_layout.nb_channels, a.enc->sample_fmt);
        av_audio_fifo_write(a.fifo, reinterpret_cast<void**>(f->extended_data), n);
        missing -= n;
    }
    return true;
}

// Cuts the fifo into frames of the encoder's size. A remainder waits for more sound unless last is
// set, since an encoder with a fixed frame size accepts a shorter frame only at the end.
bool FfmpegEncoder::emitAudioFrames(int outIndex, bool last) {
    AudioOut& a = *m_audio[size_t(outIndex)];
    while (!a.done) {
        int available = av_audio_fifo_size(a.fifo);
        if (available < a.frameSize && !(last && available > 0))
            break;
        int n = std::min(available, a.frameSize);
        // With a limit of 48000 samples and frames of 1024, 46 full frames make 47104; the next is
        // cut to 896 and ends the output. A negative limit means none.
        if (a.maxSamples >= 0 && a.samplesOut + n >= a.maxSamples) {
            n = int(a.maxSamples - a.samplesOut);
            a.done = true;
        }
        if (n <= 0)
            break;
        FramePtr f = makeFrame();
        f->format = a.enc->sample_fmt;
        f->nb_samples = n;
        f->sample_rate = a.enc->sample_rate;
        av_channel_layout_copy(&f->ch_layout, &a.enc->ch_layout);
        if (av_frame_get_buffer(f.get(), 0) < 0) {
            fail(QStringLiteral("out of memory"));
            return false;
        }
        av_audio_fifo_read(a.fifo, reinterpret_cast<void**>(f->extended_data), n);
        // The pts is the count of samples sent so far, so the encoder sees sound without gaps
        // whatever the source's timestamps were.
        f->pts = a.samplesOut;
        a.samplesOut += n;
        if (!m_writeQueue.push(WriteItem{a.st->index, std::move(f)}))
            return false;
    }
    // Sound beyond the limit is thrown away, so that nothing is left over in the fifo.
    if (a.done)
        av_audio_fifo_reset(a.fifo);
    return true;
}

// Ends the audio outputs that are still open, with the same order of steps as endInput. In a
// joined job this is the only place that does so, apart from a reached sample limit.
bool FfmpegEncoder::finishAudio() {
    for (size_t i = 0; i < m_audio.size(); ++i) {
        AudioOut& a = *m_audio[i];
        if (a.done)
            continue;
        drainAudio(a, true);
        emitAudioFrames(int(i), true);
        a.done = true;
    }
    return true;
}

// Convert thread ------------------------------------------------------------------------------

void FfmpegEncoder::runConvert() {
    applyNice();
    if (!m_video) {
        // Without video this thread's marker is sent right away, because runWrite waits for one
        // from each of the two threads.
        m_writeQueue.push(WriteItem{});
        // Nothing to convert; still drain the end marker.
        while (auto item = m_convertQueue.pop())
            if (!item->frame)
                break;
        return;
    }
    Scaler scaler;
    scaler.setThreads(scalerThreads());
    Scaler small;
    const AVCodecContext* enc = m_video->enc.get();
    QElapsedTimer previewClock;
    previewClock.start();
    // Far enough in the past that the first frame is due for a preview at any interval up to 1000
    // s.
    int64_t lastPreviewMs = -1000000;
    bool previewOn = bool(m_preview);
    while (auto item = m_convertQueue.pop()) {
        if (!item->frame)
            break;
        const AVFrame* src = item->frame.get();
        FramePtr out;
        // The cheapest way is tried first: a frame that already fits the encoder needs no
        // conversion, then comes the direct path, then the scaler.
        if (src->format == enc->pix_fmt && src->width == enc->width && src->height == enc->height) {
            out = cloneFrame(src);
        } else if (directYuv(src, enc)) {
            out = toYuv420(src);
        } else {
            out = scaler.convert(src, enc->pix_fmt, enc->width, enc->height);
        }
        if (!out) {
            fail(QStringLiteral("cannot convert a video frame to %1 at %2x%3")
                     .arg(QString::fromUtf8(av_get_pix_fmt_name(enc->pix_fmt)))
                     .arg(enc->width)
                     .arg(enc->height));
            break;
        }
        // The source picture is no longer needed, so its buffer is given back before the hook, the
        // preview and the queue take their time.
        item->frame.reset();
        // The index counts in the encoder's time base: with 1/25, index 50 is the frame at 2000000
        // us.
        out->pts = item->index;
        out->pict_type = AV_PICTURE_TYPE_NONE;
        out->sample_aspect_ratio = enc->sample_aspect_ratio;
        const int64_t timeUs = av_rescale_q(item->index, enc->time_base, kMicro);
        // The hook is called for each output frame, but the picture is converted only when it
        // asked for pixels; otherwise it gets a null image.
        if (m_hooks.outputFrame) {
            QImage pixels;
            if (m_hooks.outputFramePixels)
                pixels = small.toImage(out.get(), enc->width, enc->height);
            m_hooks.outputFrame(timeUs, item->index, pixels);
        }
        if (previewOn) {
            // Previews are spaced by real time, not by the time in the video, so a fast job shows
            // fewer of its frames. The clock gives milliseconds and the interval is in
            // microseconds.
            const int64_t now = previewClock.elapsed();
            if ((now - lastPreviewMs) * 1000 >= m_previewIntervalUs) {
                lastPreviewMs = now;
                const QImage img = small.toImage(out.get(), enc->width, enc->height);
                if (img.isNull() || !m_preview(img, item->index, timeUs))
                    previewOn = false; // closed: this job's preview stays off
            }
        }
        // A refused item means that the queue takes nothing more, so converting further frames
        // would be wasted.
        if (!m_writeQueue.push(WriteItem{m_video->st->index, std::move(out)}))
            break;
    }
    // Sent on every way out of the loop, also after a failure, because the write thread counts it.
    m_writeQueue.push(WriteItem{});
}

// Write thread --------------------------------------------------------------------------------

bool FfmpegEncoder::encodeAndWrite(AVCodecContext* enc, AVStream* st, const AVFrame* frame) {
    // Sends one frame, or null to empty the encoder, and writes every packet that comes out; a
    // frame may give none or several. All calls that write packets are made on the write thread,
    // so the output context needs no lock for them.
    int ret = avcodec_send_frame(enc, frame);
    if (ret < 0 && ret != AVERROR_EOF) {
        fail(QStringLiteral("encoder %1: %2")
                 .arg(QString::fromUtf8(enc->codec->name), avErrorText(ret)));
        return false;
    }
    PacketPtr pkt(av_packet_alloc());
    while (true) {
        ret = avcodec_receive_packet(enc, pkt.get());
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return true;
        if (ret < 0) {
            fail(QStringLiteral("encoder %1: %2")
                     .arg(QString::fromUtf8(enc->codec->name), avErrorText(ret)));
            return false;
        }
        if (enc->codec_type == AVMEDIA_TYPE_VIDEO)
            ++m_framesWritten;
        // Worked out before the packet is rescaled, while its times are still in the encoder's
        // time base. At 1/25 a packet with pts 50 and duration 1 ends at 2040000 us. The maximum
        // is kept because packets come in decoding order and from several streams.
        const int64_t endUs = toUs(pkt->pts + pkt->duration, enc->time_base);
        m_doneUs = std::max(m_doneUs, endUs);
        // The container may use another time base for the stream than the encoder does, for
        // example 1/1000 in Matroska.
        av_packet_rescale_ts(pkt.get(), enc->time_base, st->time_base);
        pkt->stream_index = st->index;
        // The muxer takes over the packet's reference and leaves the packet blank, so the same one
        // can be filled again in the next round.
        ret = av_interleaved_write_frame(m_oc, pkt.get());
        if (ret < 0) {
            fail(QStringLiteral("cannot write \"%1\": %2")
                     .arg(m_job.output.fileName, avErrorText(ret)));
            return false;
        }
    }
}

// Called on the write thread after each item, but reports at most once per interval. The first
// call without force only starts the interval; force at the end reports in any case.
void FfmpegEncoder::maybeProgress(bool force) {
    const int64_t now = m_clock.elapsed();
    if (!force && m_lastProgressMs >= 0 && now - m_lastProgressMs < m_progressMs)
        return;
    if (m_lastProgressMs < 0 && !force) {
        m_lastProgressMs = now;
        return;
    }
    m_lastProgressMs = now;
    Progress p;
    p.frames = m_framesWritten;
    p.doneUs = m_doneUs;
    p.totalUs = m_totalUs;
    // Some output formats have no byte stream of their own, and then no size is reported.
    if (m_oc->pb) {
        p.bytesWritten = avio_tell(m_oc->pb);
        if (force) { // the end: the trailer may have gone back to the header
            avio_flush(m_oc->pb);
            p.bytesWritten = std::max(p.bytesWritten, avio_size(m_oc->pb));
        }
    }
    // Pauses do not lower the speed: 60 s of output after 20 s, of which 5 s were paused, gives
    // 60000 / 15000 = 4.0.
    const int64_t activeMs = now - m_pausedMs.load();
    p.speed = activeMs > 0 ? double(m_doneUs) / 1000.0 / double(activeMs) : 0;
    Q_EMIT progress(p);
}

// The only consumer of the write queue. Sound comes from the job thread and pictures from the
// convert thread, so one of them can end well before the other; the encoders are emptied only
// after both markers have been seen.
void FfmpegEncoder::runWrite() {
    applyNice();
    const int markers = 2; // one from the job thread, one from the convert thread
    int seen = 0;
    // Items name their output stream by index, and this table leads from there to the encoder. It
    // is sized once, so all streams must exist before the job starts.
    std::vector<AVCodecContext*> encoders(m_oc->nb_streams, nullptr);
    if (m_video)
        encoders[size_t(m_video->st->index)] = m_video->enc.get();
    for (auto& a : m_audio)
        encoders[size_t(a->st->index)] = a->enc.get();
    while (auto item = m_writeQueue.pop()) {
        if (item->stream < 0) {
            if (++seen == markers)
                break;
            continue;
        }
        AVCodecContext* enc = encoders[size_t(item->stream)];
        if (!encodeAndWrite(enc, m_oc->streams[item->stream], item->frame.get()))
            return;
        maybeProgress(false);
    }
    // After a failure neither the encoders are emptied nor the trailer written.
    if (m_failed)
        return;
    // Encoders hold frames back, for instance for reordering. Their last packets have to be
    // written before the trailer, which closes the stream data. A stopped job comes through here
    // as well, so its file is finished like a complete one.
    for (size_t s = 0; s < encoders.size(); ++s)
        if (encoders[s] && !encodeAndWrite(encoders[s], m_oc->streams[s], nullptr))
            return;
    const int ret = av_write_trailer(m_oc);
    if (ret < 0) {
        fail(QStringLiteral("cannot finish \"%1\": %2")
                 .arg(m_job.output.fileName, avErrorText(ret)));
        return;
    }
    maybeProgress(true);
}

} // namespace media::detail

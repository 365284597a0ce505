// The player's threads: one demuxes (and serves seeks), one decodes, filters, hooks, scales and
// presents pictures on the master clock, one decodes sound (or reads program-fed PCM) into a
// buffer that the SDL device's callback drains. A seek bumps the playback's serial: packets and
// buffers of an older serial are dropped wherever they are, and the decoders are flushed when
// the first item of the new serial reaches them.

#include "platform/media/player.h"

#include "platform/media/av_common.h"
#include "platform/media/input_opener.h"
#include "platform/media/logger.h"
#include "platform/media/native_filters.h"
#include "platform/media/player_clock.h"

#include <QMetaObject>
#include <QThread>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <thread>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

namespace media {

using namespace detail;
using namespace std::chrono_literals;

namespace {

void log(LogLevel level, const QString& line) {
    Logger::instance().write(level, line);
}

// SDL's audio is initialised once per process and stays so (SDL keeps a few small tables of
// its own until the process ends); each player opens a device of its own. False when no sound
// driver works.
bool sdlAudioReady() {
    // The lambda runs on the first call alone, and C++ makes other threads wait for that first
    // initialisation. A failure is kept too, so without a working driver the warning is logged
    // once and later calls just return false.
    static const bool ready = [] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log(LogLevel::Warning,
                QStringLiteral("player: no sound: %1").arg(QString::fromUtf8(SDL_GetError())));
            return false;
        }
        return true;
    }();
    return ready;
}

// The channel counts an SDL device takes; others are mixed down to two.
int playableChannels(int channels) {
    // 3 channels, for example, become 2, while 6 stays 6. Callers use the result both for opening
    // the device and as the layout to convert to, so the two agree.
    return channels == 1 || channels == 2 || channels == 4 || channels == 6 || channels == 8
               ? channels
               : 2;
}

// One entry of a packet queue: a packet or, with a null packet, a marker. The consumer must look
// at stream to tell the two kinds of marker apart.
struct PacketItem {
    PacketPtr packet; // null: the end of the stream of this serial
    // The seek generation the item was read for. Consumers compare it with the wanted serial and
    // skip the item when they differ.
    uint64_t serial = 0;
    // The index of the packet's stream, or a marker: -2 says a new serial starts, -1 that its
    // stream has ended. Decoders test for -2 before they treat a null packet as the end.
    int stream = -1;
};

// A converted buffer of interleaved 16-bit samples on its way to the device. The callback may take
// part of it, so offset records how many bytes are already played.
struct SoundChunk {
    QByteArray bytes;
    int offset = 0;
    int64_t timeUs = 0; // of the first byte
};

// Sets the alpha bytes of a BGRA picture to 255 (the picture is shown opaque).
void makeOpaque(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        // Each pixel is one 32-bit value with alpha in its top byte, so the OR below changes alpha
        // and leaves the colours alone.
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] |= 0xff000000u;
    }
}

} // namespace

// Finds the largest centred rectangle of the given aspect inside the display. For 16:9 in 800x600,
// the display is narrower (1.33 against 1.78), so the width stays 800, the height becomes 450 and
// the top is (600 - 450) / 2 = 75. An unknown aspect or an empty display gives an empty rectangle,
// which presentFiltered takes as "do not draw".
QRect fitDisplayRect(double aspect, QSize display) {
    if (aspect <= 0 || display.isEmpty())
        return {};
    int w = display.width();
    int h = display.height();
    if (double(w) / h > aspect)
        w = std::max(1, int(std::lround(h * aspect)));
    else
        h = std::max(1, int(std::lround(w / aspect)));
    return QRect((display.width() - w) / 2, (display.height() - h) / 2, w, h);
}

// Scales a rectangle on the display into pixels of the frame. With the picture at (0,75) 800x450
// and a 1600x900 frame, the screen rectangle (100,175) 50x50 becomes (200,200) 100x100. Parts
// outside the picture are cut off, so the result can be empty.
QRect mapDisplayToFrame(const QRect& screen, const QRect& displayRect, QSize frame) {
    if (displayRect.isEmpty() || frame.isEmpty())
        return {};
    const double sx = double(frame.width()) / displayRect.width();
    const double sy = double(frame.height()) / displayRect.height();
    const int left = int(std::lround((screen.left() - displayRect.left()) * sx));
    const int top = int(std::lround((screen.top() - displayRect.top()) * sy));
    // The right and bottom edges are computed as exclusive and rounded by themselves, rather than
    // rounding a width, so rectangles that touch on the screen also touch in the frame. QRect's
    // corners are inclusive, hence the -1 below.
    const int right = int(std::lround((screen.left() + screen.width() - displayRect.left()) * sx));
    const int bottom = int(std::lround((screen.top() + screen.height() - displayRect.top()) * sy));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))
        .intersected(QRect(QPoint(0, 0), frame));
}

// ---------------------------------------------------------------------------------------------

FrameSink::~FrameSink() = default;

// Ends the tie from the sink's side. The defaulted destructor does not do this, so it has to be
// called while the sink can still take presentFrame: sinkGone joins threads that may be inside
// that call.
void FrameSink::detachPlayer() {
    if (m_player)
        m_player->sinkGone(this);
    m_player = nullptr;
}

// The sink calls this when its size changes; the player then asks for sinkSize() again and uses it
// from the next picture on.
void FrameSink::sinkResized() {
    if (m_player)
        m_player->updateScreenPosition();
}

// ---------------------------------------------------------------------------------------------

struct Player::Playback {
    // The raw pointers here (owner, sink, adjustments, muted) are not owned. They stay valid
    // because the player joins a playback's threads before it is destroyed and before it lets go
    // of a sink that is leaving.
    Player* owner = nullptr;
    // Copied from the player at open. Events carry it, and deliver() drops those whose number is
    // no longer the player's.
    uint64_t generation = 0;
    FrameSink* sink = nullptr;
    PictureAdjustments* adjustments = nullptr;
    // The mutex and the hooks are shared with the player, so setHooks() also reaches a playback
    // that is already running.
    std::shared_ptr<std::mutex> hooksMutex;
    std::shared_ptr<PlayerHooks> hooks;
    std::atomic<bool>* muted = nullptr;

    // Input.
    std::unique_ptr<DemuxInput> demux;
    // Program-fed sources. They replace demux, so there is no demux thread, and the loops learn of
    // seeks by comparing serials in nextTurn().
    std::shared_ptr<PcmSource> pcm;
    std::shared_ptr<FrameSource> frames;
    int framesWidth = 0, framesHeight = 0;
    AVRational framesRate{25, 1};
    int pcmRate = 44100, pcmChannels = 2;
    // The container's own start time. Times in the rest of the player count from 0, so it is added
    // for a seek in the file and subtracted from decoded timestamps.
    int64_t startUs = 0;
    int videoStream = -1;
    // Atomic because the player's thread changes it while the demux and audio threads read it. The
    // change itself is made under mutex so that a sleeping demuxer cannot miss it.
    std::atomic<int> audioStream{-1};
    bool deinterlace = false;
    bool verticalFlip = false;
    QString filters;

    // Control, under mutex.
    std::mutex mutex;
    // Wakes whoever sleeps on quit, serial, paused or the sound track: the demuxer after its end,
    // waitUntilDue(), nextTurn() and queueSound() without a device.
    std::condition_variable wake;
    bool quit = false;
    bool paused = false;
    uint64_t serial = 0; // the wanted serial; bumped by every seek
    // The target of the latest seek, in microseconds from 0. It belongs to the current serial, so
    // both must be read under the same lock.
    int64_t seekUs = 0;
    int seekFlags = 0;
    // Set when the demuxer still has to move the file position. Program-fed playbacks leave it
    // false, since no demux thread would clear it and waitUntilDue() would refuse every later
    // picture.
    bool seekPending = false;
    bool videoDone = false, audioDone = false, endReported = false;
    // The serial that videoDone and audioDone speak of. The starting value matches no real serial,
    // so the first markDone() sets both flags afresh.
    uint64_t doneSerial = ~uint64_t(0);
    QSize displaySize;
    double aspect = 0;

    PlaybackClock clock;
    // The demux thread fills these two queues; the video and the audio thread each empty their
    // own.
    BoundedQueue<PacketItem> videoPackets{64};
    BoundedQueue<PacketItem> audioPackets{128};

    // Sound buffer between the audio thread and the device's callback.
    std::mutex soundMutex;
    // Signalled when the callback has taken sound or the buffer was cleared. Lock order:
    // queueSound() asks for mutex while it holds soundMutex, so code that holds mutex must not
    // take soundMutex.
    std::condition_variable soundSpace;
    std::deque<SoundChunk> sound;
    // The unplayed bytes over all chunks in sound. It must change together with the deque under
    // soundMutex, because the waits for room and for the end look at this number alone.
    int soundBytes = 0;
    int soundLimit = 0; // bytes; about a quarter second
    int bytesPerSecond = 0;
    // The time one device buffer lasts, taken as the gap between handing samples over and hearing
    // them.
    int64_t deviceLatencyUs = 0;
    std::atomic<bool> soundPaused{false};
    // Opened, used and closed on the audio thread only; 0 means there is no device.
    SDL_AudioDeviceID device = 0;

    // The picture shown.
    mutable std::mutex pictureMutex;
    // After a presented picture exactly one of lastFiltered and lastHooked is set;
    // presentFiltered() clears the other in the same locked step.
    FramePtr lastFiltered; // when no video hook drew on it
    QImage lastHooked;     // when one did (BGRA, alpha not yet forced)
    QSize frameSize;       // after the filters
    double frameAspect = 0;

    std::thread demuxThread, videoThread, audioThread;
    // Counts the threads whose loop has not returned. At 0 a join is quick, which is what open()
    // checks before it joins retired playbacks.
    std::atomic<int> running{0};

    bool hasVideo() const { return videoStream >= 0 || bool(frames); }
    bool hasAudio() const { return audioStream.load() >= 0 || bool(pcm); }

    // Posts an event to the owner's thread; dropped there when this playback is no longer
    // the one whose events count. Never waits.
    void post(std::function<void(Player*)> event) {
        // The pointer and the number are copied instead of capturing this, because the event may
        // run after the playback has been freed.
        Player* p = owner;
        const uint64_t gen = generation;
        QMetaObject::invokeMethod(
            p, [p, gen, event = std::move(event)] { p->deliver(gen, [&] { event(p); }); },
            Qt::QueuedConnection);
    }

    bool quitting() {
        std::lock_guard lock(mutex);
        return quit;
    }
    uint64_t wantedSerial() {
        std::lock_guard lock(mutex);
        return serial;
    }

    // Returns a copy, so a hook is called without the lock held and stays alive during the call. A
    // hook just replaced can therefore still be running, or be called once more, after setHooks()
    // has returned.
    PlayerHooks hooksNow() {
        std::lock_guard lock(*hooksMutex);
        return *hooks;
    }

    // Tells every thread to finish, without waiting for them. quit is set before the wake-ups, or
    // a woken thread would find nothing changed and go back to sleep. The queues are aborted and
    // the sound dropped for threads that wait there instead of on wake.
    void requestQuit() {
        {
            std::lock_guard lock(mutex);
            quit = true;
        }
        wake.notify_all();
        videoPackets.abort();
        audioPackets.abort();
        {
            std::lock_guard lock(soundMutex);
            sound.clear();
            // Clearing the count along with the chunks also releases a wait for room and a wait
            // for the last sound.
            soundBytes = 0;
        }
        soundSpace.notify_all();
    }
    // Can be called again: a thread already joined is no longer joinable and is skipped. Must not
    // run on one of the playback's own threads.
    void join() {
        if (demuxThread.joinable())
            demuxThread.join();
        if (videoThread.joinable())
            videoThread.join();
        if (audioThread.joinable())
            audioThread.join();
    }

    // A part has reached the end of serial s; when every part has, the end is reported once.
    void markDone(bool video, uint64_t s) {
        bool report = false;
        {
            std::lock_guard lock(mutex);
            // An end that belongs to an older serial says nothing about the playback after the
            // seek, so it is ignored.
            if (s != serial || quit)
                return;
            // First report for this serial: a part that does not exist counts as done from the
            // start. A file with sound only is finished as soon as the audio thread reports.
            if (doneSerial != s) {
                doneSerial = s;
                videoDone = !hasVideo();
                audioDone = !hasAudio();
            }
            (video ? videoDone : audioDone) = true;
            if (videoDone && audioDone && !endReported) {
                endReported = true;
                report = true;
            }
        }
        // Done after the lock is released; the report flag makes sure that one of the two threads
        // does it.
        if (report) {
            clock.setPaused(true);
            post([](Player* p) { p->setState(PlayState::End); });
        }
    }

    // ---- demuxing ------------------------------------------------------------------------

    void demuxLoop() {
        // Reads packets and hands them to the decoders, each stamped with the serial it was read
        // for. It is the one loop that moves the file position; seek() merely leaves a request
        // that is picked up between two reads.
        AVFormatContext* ic = demux->ic.get();
        uint64_t current = 0;
        int currentAudio = audioStream.load();
        bool ended = false;
        PacketPtr pkt(av_packet_alloc());
        while (true) {
            int64_t target = 0;
            int flags = 0;
            bool doSeek = false;
            {
                std::unique_lock lock(mutex);
                // At the end of the file the thread sleeps instead of leaving, since a seek or
                // another sound track can still bring it back to work.
                if (ended)
                    wake.wait(lock, [&] {
                        return quit || seekPending || audioStream.load() != currentAudio;
                    });
                if (quit)
                    break;
                // The new track is not in the packets already queued, so the switch is made as a
                // seek to the present position. The serial goes up, and both decoders drop what
                // they hold. If a seek is pending anyway, that seek serves the switch as well.
                if (audioStream.load() != currentAudio && !seekPending) {
                    // Another sound track: go on from where the clock stands.
                    currentAudio = audioStream.load();
                    seekPending = true;
                    seekUs = std::max<int64_t>(0, clock.nowUs());
                    seekFlags = SeekBackward;
                    ++serial;
                    videoDone = audioDone = endReported = false;
                }
                // Also takes over a track chosen together with a pending seek, so the packets
                // after that seek are matched with the right stream.
                currentAudio = audioStream.load();
                if (seekPending) {
                    seekPending = false;
                    doSeek = true;
                    target = seekUs;
                    flags = seekFlags;
                    // The request and its serial are taken in one locked step, so the packets read
                    // after the seek carry the number that goes with this target.
                    current = serial;
                }
            }
            if (doSeek) {
                // With stream index -1, libavformat counts in microseconds. For a file that starts
                // at 1.4 s, a seek to 2 s asks for 3400000.
                const int64_t ts = startUs + target;
                const int avFlags = (flags & SeekAnyFrame ? AVSEEK_FLAG_ANY : 0);
                // Backward or not, start at a key frame at or before the target: frames
                // before it are decoded and skipped, so the target's own picture shows.
                int ret = avformat_seek_file(ic, -1, INT64_MIN, ts, ts, avFlags);
                // Nothing was found at or before the target, so a position after it is accepted
                // too.
                if (ret < 0)
                    ret = avformat_seek_file(ic, -1, INT64_MIN, ts, INT64_MAX, avFlags);
                if (ret < 0)
                    log(LogLevel::Warning,
                        QStringLiteral("player: seek failed: %1").arg(avErrorText(ret)));
                // A failed seek goes on like a good one: reading continues where the file stands,
                // and the markers still go out, so the decoders move to the new serial.
                ended = false;
                // Markers that tell the decoders a new serial starts.
                if (hasVideo())
                    videoPackets.push(PacketItem{nullptr, current, -2});
                if (currentAudio >= 0)
                    audioPackets.push(PacketItem{nullptr, current, -2});
            }
            const int ret = av_read_frame(ic, pkt.get());
            // Any read error counts as the end, not just the end of the file. The end markers let
            // the decoders give out what they still hold; the loop then sleeps at its top.
            if (ret < 0) {
                if (hasVideo())
                    videoPackets.push(PacketItem{nullptr, current, -1});
                if (currentAudio >= 0)
                    audioPackets.push(PacketItem{nullptr, current, -1});
                ended = true;
                continue;
            }
            // The data moves into a packet of its own, which the queue then owns, and pkt is left
            // blank for the next read. A packet of a stream that is not played is freed at the end
            // of this turn.
            PacketPtr item(av_packet_alloc());
            av_packet_move_ref(item.get(), pkt.get());
            if (item->stream_index == videoStream)
                videoPackets.push(PacketItem{std::move(item), current, videoStream});
            else if (item->stream_index == currentAudio)
                audioPackets.push(PacketItem{std::move(item), current, currentAudio});
        }
    }

    // ---- pictures ------------------------------------------------------------------------

    struct VideoState {
        // The video thread's own state, used without a lock. open() makes a short-lived one as
        // well, to try the filters.
        CodecContextPtr dec;
        GraphPtr graph;
        // These four point into graph, which owns the filters. They are valid as long as graph is
        // set, so each use must come after a check or a successful buildGraph().
        AVFilterContext* src = nullptr;
        AVFilterContext* sinkFilter = nullptr;
        AVFilterContext* eq = nullptr;
        AVFilterContext* hue = nullptr;
        // Size and pixel format the graph was built for; a frame that differs in either makes
        // buildGraph() start anew.
        QString graphKey;
        uint64_t adjustVersion = ~uint64_t(0);
        SwsPtr toBgra, toDisplay;
        uint64_t serial = 0;
        // Target of the last seek while frames before it are being skipped, else -1.
        int64_t skipUntilUs = -1;
        bool showNext = true;    // the first picture after open or seek shows at once
        int64_t frameNumber = 0; // program-fed frames
    };

    // Text of buildGraph()'s last failure. open() uses it before the threads start and the video
    // thread afterwards, so it needs no lock.
    QString graphError;

    // Makes sure a filter graph fits the frame: buffer source, optional deinterlacing, eq, hue,
    // the caller's filters, optional flip, sink. It keeps the present graph when size and format
    // are unchanged. On failure graph is null and graphError holds the reason. The frame's pixels
    // are not touched, which lets open() pass one without data.
    bool buildGraph(VideoState& v, const AVFrame* f, AVRational sar) {
        const QString key = QStringLiteral("%1x%2:%3").arg(f->width).arg(f->height).arg(f->format);
        if (v.graph && key == v.graphKey)
            return true;
        // Frees the old graph and with it the filters that src, sinkFilter, eq and hue pointed to.
        v.graph.reset(avfilter_graph_alloc());
        v.graph->nb_threads = 1;
        v.eq = v.hue = nullptr;
        // The time base is one microsecond, so callers must put microseconds into a frame's pts. A
        // pixel aspect that is unknown or not positive becomes 1.
        const QString args = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=1/1000000:"
                                            "pixel_aspect=%4/%5")
                                 .arg(f->width)
                                 .arg(f->height)
                                 .arg(f->format)
                                 .arg(sar.num > 0 ? sar.num : 1)
                                 .arg(sar.den > 0 ? sar.den : 1);
        int ret = avfilter_graph_create_filter(&v.src, avfilter_get_by_name("buffer"), "in",
                                               args.toUtf8().constData(), nullptr, v.graph.get());
        if (ret >= 0)
            ret = avfilter_graph_create_filter(&v.sinkFilter, avfilter_get_by_name("buffersink"),
                                               "out", nullptr, nullptr, v.graph.get());
        if (ret >= 0) {
            // Whatever comes in, planar YUV 4:2:0 comes out. The luma hook relies on this, as it
            // takes the first plane as brightness.
            const enum AVPixelFormat formats[] = {AV_PIX_FMT_YUV420P, AV_PIX_FMT_NONE};
            ret = av_opt_set_int_list(v.sinkFilter, "pix_fmts", formats, AV_PIX_FMT_NONE,
                                      AV_OPT_SEARCH_CHILDREN);
        }
        QStringList chain;
        if (deinterlace)
            chain << QStringLiteral("yadif=deint=interlaced");
        // The part after @ names this instance, so it can be found again among the filters, even
        // when the caller's own text holds another eq or hue.
        chain << QStringLiteral("eq@playereq=brightness=%1:contrast=%2")
                     .arg(eqBrightness(adjustments->brightness()), 0, 'f', 2)
                     .arg(eqContrast(adjustments->contrast()), 0, 'f', 2);
        chain << QStringLiteral("hue@playerhue=h=%1:s=%2")
                     .arg(hueDegrees(adjustments->hue()), 0, 'f', 2)
                     .arg(hueSaturation(adjustments->saturation()), 0, 'f', 2);
        if (!filters.isEmpty())
            chain << filters;
        // Placed behind the caller's filters, so those still see the picture unflipped.
        if (verticalFlip)
            chain << QStringLiteral("vflip");
        if (ret >= 0) {
            AVFilterInOut* outputs = avfilter_inout_alloc();
            AVFilterInOut* inputs = avfilter_inout_alloc();
            // The names are seen from the chain's side: the source's output feeds the chain's open
            // input "in", and the sink's input takes the chain's open output "out".
            outputs->name = av_strdup("in");
            outputs->filter_ctx = v.src;
            inputs->name = av_strdup("out");
            inputs->filter_ctx = v.sinkFilter;
            ret = avfilter_graph_parse_ptr(v.graph.get(),
                                           chain.join(QLatin1Char(',')).toUtf8().constData(),
                                           &inputs, &outputs, nullptr);
            // The parser leaves in these lists whatever stayed unconnected, so they are freed on
            // success and on failure alike.
            avfilter_inout_free(&inputs);
            avfilter_inout_free(&outputs);
        }
        if (ret >= 0)
            ret = avfilter_graph_config(v.graph.get(), nullptr);
        if (ret < 0) {
            graphError = QStringLiteral("the video filters \"%1\" do not work: %2")
                             .arg(chain.join(QLatin1Char(',')), avErrorText(ret));
            v.graph.reset();
            return false;
        }
        // The parser may put text of its own before an instance name, so the names are compared by
        // their ending.
        for (unsigned i = 0; i < v.graph->nb_filters; ++i) {
            AVFilterContext* fc = v.graph->filters[i];
            const QByteArray name(fc->name);
            if (name.endsWith("@playereq"))
                v.eq = fc;
            else if (name.endsWith("@playerhue"))
                v.hue = fc;
        }
        v.graphKey = key;
        v.adjustVersion = adjustments->version();
        return true;
    }

    // Hands new slider values to the running eq and hue, as filter commands.
    void applyAdjustments(VideoState& v) {
        // The version is read before the values. If a slider moves in between, the stored version
        // is already old, and the next picture sends the values again.
        const uint64_t version = adjustments->version();
        if (version == v.adjustVersion || !v.graph)
            return;
        v.adjustVersion = version;
        // A missing filter is passed over. The result of the command is not looked at, so a
        // refused value leaves the picture as it was.
        auto send = [](AVFilterContext* fc, const char* cmd, double value) {
            if (!fc)
                return;
            char res[64] = {0};
            const QByteArray arg = QByteArray::number(value, 'f', 3);
            avfilter_process_command(fc, cmd, arg.constData(), res, sizeof res, 0);
        };
        send(v.eq, "brightness", eqBrightness(adjustments->brightness()));
        send(v.eq, "contrast", eqContrast(adjustments->contrast()));
        send(v.hue, "h", hueDegrees(adjustments->hue()));
        send(v.hue, "s", hueSaturation(adjustments->saturation()));
    }

    // Waits until the picture at timeUs is due on the clock. False: drop it (a seek came, or
    // the player quits).
    bool waitUntilDue(int64_t timeUs, uint64_t itemSerial) {
        std::unique_lock lock(mutex);
        while (true) {
            // Checked again after each wake-up, so a seek or a stop does not have to wait out the
            // delay of a picture far ahead.
            if (quit || serial != itemSerial || seekPending)
                return false;
            // The time-out is needed because the clock can be paused by itself, without a signal
            // on wake.
            if (paused || clock.isPaused()) {
                wake.wait_for(lock, 50ms);
                continue;
            }
            // The delay is worked out anew on each round, because sound ticks can correct the
            // clock meanwhile. A picture due in 50 ms is slept for in steps of 20, 20 and about 10
            // ms.
            const int64_t delay = timeUs - clock.nowUs();
            if (delay <= 0)
                return true;
            wake.wait_for(lock, std::chrono::microseconds(std::min<int64_t>(delay, 20000)));
        }
    }

    // Sends one decoded or program-drawn picture through the filters and presents what comes out.
    // The filters may hold a picture back or give several, hence the loop. Without a working graph
    // the picture is logged and dropped.
    void showFrame(VideoState& v, AVFrame* decoded, AVRational sar, uint64_t itemSerial) {
        if (!buildGraph(v, decoded, sar)) {
            log(LogLevel::Error, QStringLiteral("player: %1").arg(graphError));
            return;
        }
        applyAdjustments(v);
        // The filters take a reference of their own, so the caller still owns its frame and has to
        // release it.
        if (av_buffersrc_add_frame_flags(v.src, decoded, AV_BUFFERSRC_FLAG_KEEP_REF) < 0)
            return;
        FramePtr f = makeFrame();
        while (av_buffersink_get_frame(v.sinkFilter, f.get()) >= 0) {
            presentFiltered(v, f.get(), itemSerial);
            av_frame_unref(f.get());
        }
    }

    // The last step for a picture: skip or wait, run the hooks, remember it for currentFrame(),
    // scale it and give it to the sink. Each return before the end drops the picture, and the
    // serial is checked again just before it is shown.
    void presentFiltered(VideoState& v, AVFrame* f, uint64_t itemSerial) {
        const int64_t timeUs = f->pts == AV_NOPTS_VALUE ? 0 : f->pts;
        if (v.skipUntilUs >= 0) {
            // After a seek: frames before the target are decoded only. The target is met by
            // the frame that covers it (within half a frame's time).
            if (timeUs + 20000 < v.skipUntilUs)
                return;
            v.skipUntilUs = -1;
        }
        // The first picture after an open or a seek does not wait for the clock, so it appears
        // even while paused.
        const bool first = v.showNext;
        if (!first && !waitUntilDue(timeUs, itemSerial))
            return;
        if (first) {
            std::lock_guard lock(mutex);
            if (serial != itemSerial || quit)
                return;
        }
        v.showNext = false;
        const PlayerHooks hooks = hooksNow();
        // The hook is given the plane itself. Making the frame writable first gives it data of its
        // own when the decoder or a filter still shares it. This can move the planes, which is why
        // srcData is filled further down.
        if (hooks.lumaFrame && av_frame_make_writable(f) >= 0)
            hooks.lumaFrame(LumaPlane{f->data[0], f->linesize[0], f->width, f->height}, timeUs);
        const AVRational sar = f->sample_aspect_ratio;
        // Non-square pixels count here: 720x576 with a pixel aspect of 16:11 gives 720 * 16 / 11 /
        // 576, about 1.82.
        const double ownAspect =
            double(f->width) * (sar.num > 0 && sar.den > 0 ? av_q2d(sar) : 1.0) / f->height;
        QRect rect;
        {
            // The player's thread can change both values at any moment. They are read once here,
            // and rect is then used for the whole picture.
            std::lock_guard lock(mutex);
            rect = fitDisplayRect(aspect > 0 ? aspect : ownAspect, displaySize);
        }
        // Without an inputFrameWanted the hook gets every picture; with one, the costly conversion
        // to BGRA is made only for times it asks for.
        const bool hooked = bool(hooks.video.inputFrame) &&
                            (!hooks.video.inputFrameWanted || hooks.video.inputFrameWanted(timeUs));
        QImage bgra;
        const uint8_t* srcData[4] = {f->data[0], f->data[1], f->data[2], f->data[3]};
        int srcLines[4] = {f->linesize[0], f->linesize[1], f->linesize[2], f->linesize[3]};
        AVPixelFormat srcFormat = AVPixelFormat(f->format);
        if (hooked) {
            bgra = QImage(f->width, f->height, QImage::Format_ARGB32_Premultiplied);
            // sws_getCachedContext keeps the context if it still fits, or frees it and makes
            // another. The pointer is released first so that the SwsPtr does not free it a second
            // time.
            v.toBgra.reset(sws_getCachedContext(v.toBgra.release(), f->width, f->height, srcFormat,
                                                f->width, f->height, AV_PIX_FMT_BGRA, SWS_POINT,
                                                nullptr, nullptr, nullptr));
            uint8_t* dst[4] = {bgra.bits(), nullptr, nullptr, nullptr};
            int lines[4] = {int(bgra.bytesPerLine()), 0, 0, 0};
            sws_scale(v.toBgra.get(), srcData, srcLines, 0, f->height, dst, lines);
            hooks.video.inputFrame(bgra, timeUs);
            // The hook may have put another image in place. It is brought back to the frame's size
            // and format, because the scaling below reads it with f's width and height.
            if (bgra.width() != f->width || bgra.height() != f->height ||
                bgra.format() != QImage::Format_ARGB32_Premultiplied)
                bgra = bgra.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                           .scaled(f->width, f->height);
            // The fourth byte is not alpha any more: read as B, G, R, unused.
            srcData[0] = bgra.constBits();
            srcData[1] = srcData[2] = srcData[3] = nullptr;
            srcLines[0] = int(bgra.bytesPerLine());
            srcLines[1] = srcLines[2] = srcLines[3] = 0;
            srcFormat = AV_PIX_FMT_BGR0;
        }
        {
            // Stored before anything is drawn, so currentFrame() and displayRect() also work
            // without a sink or with an empty display.
            std::lock_guard lock(pictureMutex);
            frameSize = QSize(f->width, f->height);
            frameAspect = ownAspect;
            if (hooked) {
                // QImage shares its pixels, so this copies nothing. bgra must not be written to
                // from here on, since srcData points at the same bytes.
                lastHooked = bgra;
                lastFiltered.reset();
            } else {
                lastHooked = QImage();
                // f belongs to the caller, which releases it after this call, so a reference of
                // our own is kept.
                lastFiltered = cloneFrame(f);
            }
        }
        if (sink && !rect.isEmpty()) {
            QImage picture(rect.size(), QImage::Format_RGB32);
            v.toDisplay.reset(sws_getCachedContext(
                v.toDisplay.release(), f->width, f->height, srcFormat, rect.width(), rect.height(),
                AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
            uint8_t* dst[4] = {picture.bits(), nullptr, nullptr, nullptr};
            int lines[4] = {int(picture.bytesPerLine()), 0, 0, 0};
            sws_scale(v.toDisplay.get(), srcData, srcLines, 0, f->height, dst, lines);
            // Under the lock, so nothing is presented once stop() has returned.
            std::lock_guard lock(mutex);
            if (quit || serial != itemSerial)
                return;
            sink->presentFrame(picture, rect, timeUs);
        }
        // With video, seek() leaves the position report to this point, where the picture's real
        // time is known. The signal is emitted on the player's thread.
        if (first)
            post([timeUs](Player* p) { Q_EMIT p->positionChanged(timeUs); });
    }

    bool openVideoDecoder(VideoState& v) {
        const AVStream* st = demux->ic->streams[videoStream];
        const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
        if (!codec)
            return false;
        v.dec.reset(avcodec_alloc_context3(codec));
        avcodec_parameters_to_context(v.dec.get(), st->codecpar);
        v.dec->pkt_timebase = st->time_base;
        // 0 lets libavcodec choose the number of threads.
        v.dec->thread_count = 0;
        return avcodec_open2(v.dec.get(), codec, nullptr) >= 0;
    }

    // Decodes until the queue gives nothing more. Each item is a start marker, a packet or an end
    // marker, and after the end the loop stays ready for another seek.
    void videoLoop() {
        VideoState v;
        if (frames) {
            programVideoLoop(v);
            return;
        }
        if (!openVideoDecoder(v)) {
            log(LogLevel::Error, QStringLiteral("player: the video cannot be decoded"));
            markDone(true, 0);
            return;
        }
        const AVStream* st = demux->ic->streams[videoStream];
        const AVRational tb = st->time_base;
        FramePtr frame = makeFrame();
        while (auto item = videoPackets.pop()) {
            // Stale items are dropped without being decoded, which empties the queue quickly after
            // a seek.
            if (item->serial != wantedSerial())
                continue;
            if (item->stream == -2) {
                avcodec_flush_buffers(v.dec.get());
                v.graph.reset(); // drops pictures held inside the filters
                // seekTargetFor() reads serial and seekUs, which seek() changes together under
                // this lock.
                std::lock_guard lock(mutex);
                v.skipUntilUs = seekTargetFor(item->serial);
                v.showNext = true;
                v.serial = item->serial;
                continue;
            }
            const bool end = !item->packet;
            // A null packet puts the decoder into draining, so the loop below also receives the
            // pictures it held back for reordering.
            const int sent = avcodec_send_packet(v.dec.get(), end ? nullptr : item->packet.get());
            if (sent < 0 && !end)
                log(LogLevel::Warning, QStringLiteral("player: undecodable packet skipped"));
            while (avcodec_receive_frame(v.dec.get(), frame.get()) >= 0) {
                const int64_t pts = frame->best_effort_timestamp;
                // From the stream's units to microseconds from 0: a pts of 180000 at 1/90000 is
                // 2000000, less startUs.
                frame->pts = pts == AV_NOPTS_VALUE ? 0 : toUs(pts, tb) - startUs;
                showFrame(v, frame.get(),
                          av_guess_sample_aspect_ratio(demux->ic.get(), const_cast<AVStream*>(st),
                                                       frame.get()),
                          item->serial);
                av_frame_unref(frame.get());
            }
            if (end) {
                // Pictures still inside the filters come out at their end.
                if (v.graph && av_buffersrc_add_frame(v.src, nullptr) >= 0) {
                    FramePtr f = makeFrame();
                    while (av_buffersink_get_frame(v.sinkFilter, f.get()) >= 0) {
                        presentFiltered(v, f.get(), item->serial);
                        av_frame_unref(f.get());
                    }
                    v.graph.reset();
                }
                // A drained decoder refuses packets until it is flushed; without this nothing
                // could be decoded after a later seek.
                avcodec_flush_buffers(v.dec.get());
                // The pictures above were waited for on the clock, so the end is reported when the
                // last one has been shown, not when it was decoded.
                markDone(true, item->serial);
            }
        }
    }

    // The caller must hold mutex. If a newer seek has come, the answer is -1, which is harmless:
    // the items of serial s are about to be dropped anyway.
    int64_t seekTargetFor(uint64_t s) const { return s == serial ? seekUs : -1; }

    // The program-fed loops' turn: after their end they wait for a seek or a stop. False: the
    // player quits. Otherwise seekedTo holds the target when a seek came since the last turn
    // (its serial is then the current one), else -1.
    bool nextTurn(bool ended, uint64_t& current, int64_t& seekedTo) {
        std::unique_lock lock(mutex);
        if (ended)
            wake.wait(lock, [&] { return quit || serial != current; });
        if (quit)
            return false;
        seekedTo = -1;
        if (serial != current) {
            // Several seeks between two turns count as one: the latest target is used, and its
            // serial is taken in the same step.
            current = serial;
            seekedTo = seekUs;
        }
        return true;
    }

    // Program-fed pictures: drawn on request at the source's rate.
    void programVideoLoop(VideoState& v) {
        // The length of one picture in microseconds, for example 40000 at 25/1.
        const int64_t frameUs = av_rescale_q(1, av_inv_q(framesRate), AVRational{1, 1000000});
        QImage canvas(framesWidth, framesHeight, QImage::Format_ARGB32_Premultiplied);
        uint64_t current = 0;
        bool ended = false;
        int64_t seekedTo = -1;
        while (nextTurn(ended, current, seekedTo)) {
            if (seekedTo >= 0) {
                // The picture that covers the target: 1010000 at 40000 each gives number 25, at
                // 1000000. The lower limit of 1 keeps a very high rate from dividing by zero.
                v.frameNumber = seekedTo / std::max<int64_t>(1, frameUs);
                v.showNext = true;
                ended = false;
            }
            FrameRequest req{v.frameNumber, v.frameNumber * frameUs, framesWidth, framesHeight};
            // Any answer but Frame ends the stream. The loop then sleeps in nextTurn() and asks
            // the source again after a seek.
            if (frames->readFrame(req, canvas) != FrameAnswer::Frame) {
                ended = true;
                markDone(true, current);
                continue;
            }
            ++v.frameNumber;
            // The canvas is copied into a new frame each time, because the filters may still hold
            // the last one while the source draws over the canvas.
            FramePtr ref = makeFrame();
            ref->format = AV_PIX_FMT_BGRA;
            ref->width = framesWidth;
            ref->height = framesHeight;
            if (av_frame_get_buffer(ref.get(), 0) < 0)
                break;
            const uint8_t* src[4] = {canvas.constBits(), nullptr, nullptr, nullptr};
            const int srcLines[4] = {int(canvas.bytesPerLine()), 0, 0, 0};
            // Row lengths of the canvas and the frame can differ, so the copy goes row by row with
            // both.
            av_image_copy(ref->data, ref->linesize, src, srcLines, AV_PIX_FMT_BGRA, framesWidth,
                          framesHeight);
            ref->pts = req.timeUs;
            showFrame(v, ref.get(), AVRational{1, 1}, current);
        }
    }

    // ---- sound ---------------------------------------------------------------------------

    static void soundCallback(void* opaque, Uint8* out, int len) {
        static_cast<Playback*>(opaque)->drainSound(out, len);
    }

    // The SDL device's thread: copies buffered sound out and tells the clock what is heard.
    void drainSound(Uint8* out, int len) {
        // The output starts as silence (0 in signed 16-bit), so a pause, a mute or a buffer that
        // runs empty needs no further filling.
        std::memset(out, 0, size_t(len));
        if (soundPaused.load())
            return;
        // Muted sound is still taken from the buffer and still drives the clock; only the copy is
        // left out, so the pictures keep their pace.
        const bool silent = muted->load();
        int done = 0;
        int64_t headUs = -1;
        {
            std::lock_guard lock(soundMutex);
            while (done < len && !sound.empty()) {
                SoundChunk& c = sound.front();
                const int n = std::min(len - done, int(c.bytes.size()) - c.offset);
                if (!silent)
                    std::memcpy(out + done, c.bytes.constData() + c.offset, size_t(n));
                c.offset += n;
                done += n;
                soundBytes -= n;
                // The time just after the last byte taken. At 176400 bytes a second, 17640 bytes
                // into a chunk that starts at 0 gives 100000.
                headUs = c.timeUs + int64_t(c.offset) * 1000000 / bytesPerSecond;
                if (c.offset >= int(c.bytes.size()))
                    sound.pop_front();
            }
        }
        // Tells the audio thread about the new room; the notification is sent after the lock is
        // released.
        soundSpace.notify_all();
        // With nothing copied the clock gets no tick. Otherwise the device's latency is taken off,
        // because what was just handed over will be heard a little later.
        if (headUs >= 0)
            clock.audioTick(std::max<int64_t>(0, headUs - deviceLatencyUs));
    }

    // Called on the audio thread, for the first device and again when the format changes. On false
    // device is 0, and queueSound() then goes by the clock instead.
    bool openDevice(int rate, int channels) {
        // Closing comes first because it ends the old callback, which reads bytesPerSecond and
        // deviceLatencyUs. These may change only while no device runs.
        if (device) {
            SDL_CloseAudioDevice(device);
            device = 0;
        }
        // Two bytes a sample: 44100 Hz in stereo makes 176400 bytes a second, and the limit
        // becomes 44100 bytes. The floor of 8192 keeps slow formats from running empty.
        bytesPerSecond = rate * channels * 2;
        soundLimit = std::max(bytesPerSecond / 4, 8192);
        if (!sdlAudioReady())
            return false;
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_S16SYS;
        want.channels = Uint8(channels);
        want.samples = 1024;
        want.callback = &Playback::soundCallback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // The 0 for allowed changes makes SDL convert if the hardware differs, so the callback
        // gets the format asked for.
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!device) {
            log(LogLevel::Warning, QStringLiteral("player: no sound device: %1")
                                       .arg(QString::fromUtf8(SDL_GetError())));
            return false;
        }
        // 1024 samples at 44100 Hz are 23219 microseconds. SDL opens a device paused, so this is
        // set before the callback first runs.
        deviceLatencyUs = int64_t(have.samples) * 1000000 / std::max(1, have.freq);
        SDL_PauseAudioDevice(device, 0);
        return true;
    }

    // Queues a buffer for the device, waiting for room; without a device, waits until it is
    // due on the (wall) clock and drops it. False when the buffer's serial is gone.
    bool queueSound(QByteArray bytes, int64_t timeUs, uint64_t itemSerial) {
        if (!device) {
            std::unique_lock lock(mutex);
            // Released 100 ms early: a buffer for 500000 is let go once the clock reaches 400000.
            // This keeps the audio thread in step with playback when nothing drains it.
            while (!quit && serial == itemSerial && (paused || clock.nowUs() < timeUs - 100000))
                wake.wait_for(lock, 20ms);
            return !quit && serial == itemSerial;
        }
        std::unique_lock lock(soundMutex);
        // With a time-out: a seek or stop changes the serial under the other lock.
        while (soundBytes >= soundLimit && !quitting() && wantedSerial() == itemSerial)
            soundSpace.wait_for(lock, 20ms);
        if (quitting() || wantedSerial() != itemSerial)
            return false;
        soundBytes += int(bytes.size());
        sound.push_back(SoundChunk{std::move(bytes), 0, timeUs});
        return true;
    }

    // After the last buffer: waits until the device has played what is queued.
    void waitSoundOut(uint64_t itemSerial) {
        std::unique_lock lock(soundMutex);
        // While paused the callback takes nothing, so this wait lasts until playback resumes, or
        // until a seek or a stop.
        while (soundBytes > 0 && !quitting() && wantedSerial() == itemSerial)
            soundSpace.wait_for(lock, 20ms);
        // Unlocked before sleeping, as the callback needs the same mutex. The sleep covers the
        // samples the device has taken but not yet sounded.
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::microseconds(deviceLatencyUs));
    }

    void dropSound() {
        std::lock_guard lock(soundMutex);
        sound.clear();
        soundBytes = 0;
    }

    void runHook(const PlayerHooks& hooks, QByteArray& bytes, int channels, int rate,
                 int64_t timeUs) {
        // The hook works on the samples in place. The count is per channel: 4096 bytes in stereo
        // are 1024.
        if (hooks.video.audio)
            hooks.video.audio(reinterpret_cast<int16_t*>(bytes.data()),
                              int(bytes.size()) / (2 * channels), channels, rate, timeUs);
    }

    void audioLoop() {
        if (pcm)
            programAudioLoop();
        else
            fileAudioLoop();
        // Closed here, on the thread that opened it, once neither loop can queue more sound.
        if (device) {
            SDL_CloseAudioDevice(device);
            device = 0;
        }
    }

    void programAudioLoop() {
        const bool haveDevice = openDevice(pcmRate, pcmChannels);
        clock.reset(clock.nowUs(), haveDevice);
        // One frame is a sample for each channel. Reads are cut to whole frames, or the channels
        // would change places from there on.
        const int frameBytes = pcmChannels * 2;
        uint64_t current = wantedSerial();
        int64_t samples = 0;
        bool ended = false;
        int zeroReads = 0;
        int64_t seekedTo = -1;
        while (nextTurn(ended, current, seekedTo)) {
            if (seekedTo >= 0) {
                // The position is counted in frames, not microseconds, so rounding does not add up
                // over many buffers. A seek to 2 s at 44100 Hz gives 88200.
                samples = seekedTo * pcmRate / 1000000;
                dropSound();
                clock.reset(seekedTo, haveDevice);
                ended = false;
                zeroReads = 0;
            }
            const int64_t timeUs = samples * 1000000 / pcmRate;
            // The largest whole number of frames within 4096 bytes: for 6 channels 4096 / 12 = 341
            // frames, or 4092 bytes.
            QByteArray bytes(4096 / frameBytes * frameBytes, Qt::Uninitialized);
            PcmRequest req{timeUs, int(bytes.size()), pcmRate, pcmChannels};
            const int got = pcm->readPcm(req, reinterpret_cast<uint8_t*>(bytes.data()));
            if (got < 0 || zeroReads > 100) {
                // Order matters: first the queued sound is heard, then the clock stops following
                // it, then the end is reported. Otherwise up to a quarter second would be cut off.
                waitSoundOut(current);
                clock.stopAudio();
                ended = true;
                markDone(false, current);
                continue;
            }
            // Nothing ready yet: ask again after 5 ms. After 101 such answers in a row, about half
            // a second, the next turn ends the stream.
            if (got == 0) {
                ++zeroReads;
                std::this_thread::sleep_for(5ms);
                continue;
            }
            zeroReads = 0;
            bytes.truncate(got / frameBytes * frameBytes);
            samples += bytes.size() / frameBytes;
            runHook(hooksNow(), bytes, pcmChannels, pcmRate, timeUs);
            // The result can be ignored: if the serial has gone, nextTurn() sees the seek on the
            // next turn.
            queueSound(std::move(bytes), timeUs, current);
        }
    }

    void fileAudioLoop() {
        CodecContextPtr dec;
        SwrPtr swr;
        int decStream = -1;
        int rate = 0, channels = 0;
        bool haveDevice = false;
        FramePtr frame = makeFrame();
        // Opens the decoder for a stream, and a device if the rate or the channels changed or none
        // is open. An unchanged format keeps its device, which avoids a gap. On false dec is null,
        // and the loop below then only passes the end on.
        auto setup = [&](int stream) {
            dec.reset();
            swr.reset();
            decStream = stream;
            const AVStream* st = demux->ic->streams[stream];
            const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
            if (!codec)
                return false;
            dec.reset(avcodec_alloc_context3(codec));
            avcodec_parameters_to_context(dec.get(), st->codecpar);
            dec->pkt_timebase = st->time_base;
            if (avcodec_open2(dec.get(), codec, nullptr) < 0) {
                dec.reset();
                return false;
            }
            const int wantRate = dec->sample_rate > 0 ? dec->sample_rate : 44100;
            const int wantChannels = playableChannels(dec->ch_layout.nb_channels);
            if (wantRate != rate || wantChannels != channels || !haveDevice) {
                rate = wantRate;
                channels = wantChannels;
                haveDevice = openDevice(rate, channels);
            }
            return true;
        };
        // Turns a decoded frame into interleaved 16-bit samples in the device's rate and channel
        // count. The resampler is made from the first frame's format and kept until a new serial
        // drops it. An empty result means there is nothing to queue.
        auto convert = [&](AVFrame* f) -> QByteArray {
            if (!swr) {
                AVChannelLayout outLayout;
                av_channel_layout_default(&outLayout, channels);
                SwrContext* s = nullptr;
                AVChannelLayout inLayout = f->ch_layout;
                // A layout of unspecified order gives just a channel count, so the usual layout
                // for that count is assumed.
                if (inLayout.order == AV_CHANNEL_ORDER_UNSPEC)
                    av_channel_layout_default(&inLayout, f->ch_layout.nb_channels);
                swr_alloc_set_opts2(&s, &outLayout, AV_SAMPLE_FMT_S16, rate, &inLayout,
                                    AVSampleFormat(f->format), f->sample_rate, 0, nullptr);
                swr.reset(s);
                if (!s || swr_init(s) < 0) {
                    swr.reset();
                    return {};
                }
            }
            // An upper bound, since the resampler may also give out samples held from earlier
            // frames. The buffer is cut to the real count afterwards.
            const int maxOut = int(swr_get_out_samples(swr.get(), f->nb_samples)) + 32;
            QByteArray bytes(maxOut * channels * 2, Qt::Uninitialized);
            uint8_t* out[1] = {reinterpret_cast<uint8_t*>(bytes.data())};
            const int got =
                swr_convert(swr.get(), out, maxOut, const_cast<const uint8_t**>(f->extended_data),
                            f->nb_samples);
            bytes.truncate(std::max(0, got) * channels * 2);
            return bytes;
        };
        if (!setup(audioStream.load()))
            log(LogLevel::Warning, QStringLiteral("player: the sound cannot be decoded"));
        clock.reset(clock.nowUs(), haveDevice && dec);
        while (auto item = audioPackets.pop()) {
            if (item->serial != wantedSerial())
                continue;
            if (item->stream == -2) {
                // Old sound goes before the decoder changes, since setup() may open a device with
                // another format.
                dropSound();
                if (item->serial != 0 && (!dec || decStream != audioStream.load()))
                    setup(audioStream.load());
                else if (dec)
                    avcodec_flush_buffers(dec.get());
                // Drops samples held from before the seek. The next frame builds a resampler that
                // fits the possibly new decoder and device.
                swr.reset();
                std::lock_guard lock(mutex);
                clock.reset(seekUs, haveDevice && dec);
                continue;
            }
            // Without a decoder the packets are used up, and the end is still reported; otherwise
            // the playback would never reach its end.
            if (!dec) {
                if (!item->packet)
                    markDone(false, item->serial);
                continue;
            }
            if (item->stream >= 0 && item->stream != decStream)
                setup(item->stream);
            const bool end = !item->packet;
            avcodec_send_packet(dec.get(), end ? nullptr : item->packet.get());
            const AVRational tb = demux->ic->streams[decStream]->time_base;
            while (avcodec_receive_frame(dec.get(), frame.get()) >= 0) {
                const int64_t pts = frame->best_effort_timestamp;
                const int64_t timeUs = pts == AV_NOPTS_VALUE ? 0 : toUs(pts, tb) - startUs;
                QByteArray bytes = convert(frame.get());
                av_frame_unref(frame.get());
                if (bytes.isEmpty())
                    continue;
                runHook(hooksNow(), bytes, channels, rate, timeUs);
                // The serial has gone, so the rest of this packet's sound is not wanted; the
                // decoder is flushed when the new marker arrives.
                if (!queueSound(std::move(bytes), timeUs, item->serial))
                    break;
            }
            if (end) {
                avcodec_flush_buffers(dec.get());
                if (haveDevice)
                    waitSoundOut(item->serial);
                // A seek may have come during the wait. The clock then belongs to the new serial
                // and must not be stopped here.
                if (item->serial == wantedSerial())
                    clock.stopAudio();
                markDone(false, item->serial);
            }
        }
    }
};

// ---------------------------------------------------------------------------------------------

Player::Player(std::shared_ptr<InputResolver> resolver, QObject* parent)
    : QObject(parent), m_resolver(std::move(resolver)) {
    qRegisterMetaType<media::OpenInfo>();
    qRegisterMetaType<media::PlayState>();
    // Makes sure the logger exists before any player thread writes to it.
    Logger::instance();
    m_positionTimer.setInterval(100);
    connect(&m_positionTimer, &QTimer::timeout, this, &Player::tick);
}

// Threads that were stopped without waiting still use this player through owner, muted and
// adjustments, so each one is joined before the members go.
Player::~Player() {
    stop(true);
    for (auto& p : m_retired)
        p->join();
    m_retired.clear();
    if (m_sink && m_sink->m_player == this)
        m_sink->m_player = nullptr;
}

// Replaces whatever is playing. The order is: check filters and input, pick the streams, try the
// filter graph, announce the file, start the threads. A failure before the announcement leaves the
// player stopped, with the reason in m_lastError.
core::Status Player::open(const PlayerInput& input, FrameSink* sink, bool startPaused) {
    stop(false);
    // Playbacks stopped without waiting are joined once they are done (they never wait on
    // this thread, so this is short).
    std::erase_if(m_retired, [](const std::shared_ptr<Playback>& p) {
        // A thread may still be inside a slow read or hook. Such a playback stays in the list for
        // the next open() or the destructor.
        if (p->running.load() > 0)
            return false;
        p->join();
        return true;
    });
    m_lastError.clear();
    auto pb = std::make_shared<Playback>();
    pb->owner = this;
    // Each playback gets a number of its own, and stop() counts up as well, so queued events of an
    // earlier one cannot pass for this one's.
    pb->generation = ++m_generation;
    pb->sink = sink;
    pb->adjustments = &m_adjustments;
    pb->hooksMutex = m_hooksMutex;
    pb->hooks = m_hooks;
    pb->muted = &m_muted;
    pb->deinterlace = m_deinterlace;
    pb->verticalFlip = m_verticalFlip;
    if (!m_videoFilters.trimmed().isEmpty()) {
        auto chain = translateNativeFilters(m_videoFilters);
        if (!chain) {
            m_lastError = chain.errorText();
            return core::fail(m_lastError);
        }
        pb->filters = *chain;
    }
    OpenInfo info;
    // A bare PCM source uses the playback's defaults of 44100 Hz and 2 channels.
    if (input.pcm) {
        pb->pcm = input.pcm;
        info.durationUs = input.pcmDurationUs;
    } else {
        auto opened = openNamedInput(input.name, QString(), m_resolver.get(), input.name);
        if (!opened) {
            m_lastError = opened.errorText();
            return core::fail(m_lastError);
        }
        if (opened->program) {
            const ResolvedInput& r = *opened->program;
            if (r.frames && r.width > 0 && r.height > 0) {
                pb->frames = r.frames;
                pb->framesWidth = r.width;
                pb->framesHeight = r.height;
                if (r.frameRate.isValid())
                    pb->framesRate = AVRational{r.frameRate.num, r.frameRate.den};
                info.frameSize = QSize(r.width, r.height);
            }
            if (r.pcm && r.sampleRate > 0 && r.channels > 0) {
                pb->pcm = r.pcm;
                pb->pcmRate = r.sampleRate;
                // A channel count that SDL does not take is not converted here: the source itself
                // is asked for 2 channels instead.
                pb->pcmChannels = playableChannels(r.channels) == r.channels ? r.channels : 2;
            }
            info.durationUs = r.durationUs;
        } else {
            pb->demux = std::move(opened->demux);
            AVFormatContext* ic = pb->demux->ic.get();
            pb->startUs = pb->demux->startUs;
            info.durationUs = pb->demux->durationUs;
            for (unsigned i = 0; i < ic->nb_streams; ++i) {
                const AVStream* st = ic->streams[i];
                // Takes the first video stream that has a decoder. Cover art attached to a sound
                // file is a video stream too, but must not count as one.
                if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && pb->videoStream < 0 &&
                    !(st->disposition & AV_DISPOSITION_ATTACHED_PIC) &&
                    avcodec_find_decoder(st->codecpar->codec_id)) {
                    pb->videoStream = int(i);
                    info.frameSize = QSize(st->codecpar->width, st->codecpar->height);
                }
            }
            int audio = -1;
            // The track chosen earlier may not exist in this file or may not be sound; then the
            // first sound stream is taken.
            if (m_audioStream >= 0 && m_audioStream < int(ic->nb_streams) &&
                ic->streams[m_audioStream]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
                audio = m_audioStream;
            for (unsigned i = 0; i < ic->nb_streams && audio < 0; ++i)
                if (ic->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
                    audio = int(i);
            pb->audioStream = audio;
            if (pb->videoStream < 0 && audio < 0) {
                m_lastError = QStringLiteral("%1: no video or sound to play").arg(input.name);
                return core::fail(m_lastError);
            }
        }
    }
    if (!pb->hasVideo() && !pb->hasAudio()) {
        m_lastError = QStringLiteral("%1: nothing to play").arg(input.name);
        return core::fail(m_lastError);
    }
    // The picture size after the player's filters (a turn swaps it), from the filters built
    // once for the input's format; a filter text that does not work fails the open.
    if (pb->videoStream >= 0 || pb->frames) {
        const AVCodecParameters* par =
            pb->demux ? pb->demux->ic->streams[pb->videoStream]->codecpar : nullptr;
        FramePtr shape = makeFrame();
        shape->width = par ? par->width : pb->framesWidth;
        shape->height = par ? par->height : pb->framesHeight;
        shape->format = par ? par->format : AV_PIX_FMT_BGRA;
        // If the file does not tell its size or pixel format in advance, the trial is skipped and
        // the reported size stays.
        if (shape->width > 0 && shape->height > 0 && shape->format >= 0) {
            Playback::VideoState probe;
            if (!pb->buildGraph(probe, shape.get(),
                                par ? par->sample_aspect_ratio : AVRational{1, 1})) {
                m_lastError = QStringLiteral("%1: %2").arg(input.name, pb->graphError);
                return core::fail(m_lastError);
            }
            info.frameSize =
                QSize(av_buffersink_get_w(probe.sinkFilter), av_buffersink_get_h(probe.sinkFilter));
        }
    }
    m_info = info;
    m_state = PlayState::Stop;
    m_sink = sink;
    // A sink serves one player at a time, so another player that still has it is stopped first,
    // with its threads joined.
    if (sink) {
        if (sink->m_player && sink->m_player != this)
            sink->m_player->sinkGone(sink);
        sink->m_player = this;
    }
    m_displaySize = sink ? sink->sinkSize() : QSize();
    m_playback = pb;
    // Sent before any thread runs, so the handler hears of the file ahead of every picture and
    // position. It may also call stop() or open(), hence the comparison that follows.
    Q_EMIT fileOpened(info);
    if (m_playback != pb) // the handler stopped or reopened
        return {};
    {
        // Copied after the signal, so a display size or aspect set by the handler is what the
        // threads start with.
        std::lock_guard lock(pb->mutex);
        pb->displaySize = m_displaySize;
        pb->aspect = m_aspect;
        pb->paused = startPaused;
    }
    pb->clock.reset(0, false);
    pb->clock.setPaused(startPaused);
    pb->running = 0;
    // The thread gets a plain pointer. Were it to hold the last shared_ptr, it would destroy the
    // playback together with its own std::thread. So the playback must stay in m_playback or
    // m_retired until it has been joined.
    auto runThread = [pb](void (Playback::*body)()) {
        return std::thread([pb = pb.get(), body] {
            (pb->*body)();
            pb->running.fetch_sub(1);
        });
    };
    if (pb->demux) {
        // Counted before the thread starts, so the thread cannot count down first.
        pb->running += 1;
        pb->demuxThread = runThread(&Playback::demuxLoop);
    }
    if (pb->hasVideo()) {
        pb->running += 1;
        pb->videoThread = runThread(&Playback::videoLoop);
    }
    if (pb->hasAudio()) {
        pb->running += 1;
        pb->audioThread = runThread(&Playback::audioLoop);
    }
    m_positionTimer.start();
    setState(startPaused ? PlayState::Pause : PlayState::Play);
    return {};
}

bool Player::isOpen() const {
    return bool(m_playback);
}

// Ends the playback at once for the caller, even if its threads still run. With wait they have
// finished on return; without, the playback goes to m_retired to be joined later.
void Player::stop(bool wait) {
    if (!m_playback)
        return;
    std::shared_ptr<Playback> pb = std::move(m_playback);
    m_playback.reset();
    ++m_generation; // whatever of it is still queued is dropped
    m_positionTimer.stop();
    pb->requestQuit();
    if (wait)
        pb->join();
    else
        m_retired.push_back(pb);
    // Cleared after requestQuit(): quit was set under the lock that presentFrame runs under, so no
    // late picture can follow the clearing.
    if (pb->sink)
        pb->sink->clearFrame();
    setState(PlayState::Stop);
}

// The sink is about to go, so threads that may use it are joined, retired ones included. Those
// stay in the list, where a second join does nothing.
void Player::sinkGone(FrameSink* sink) {
    if (m_playback && m_playback->sink == sink)
        stop(true);
    for (auto& p : m_retired)
        if (p->sink == sink)
            p->join();
    if (m_sink == sink)
        m_sink = nullptr;
}

void Player::togglePause() {
    if (!m_playback)
        return;
    Playback& pb = *m_playback;
    bool nowPaused;
    {
        std::lock_guard lock(pb.mutex);
        pb.paused = !pb.paused;
        nowPaused = pb.paused;
        // After the end the clock has been stopped for good; resuming must not set it running
        // again until a seek.
        if (!pb.endReported)
            pb.clock.setPaused(nowPaused);
    }
    // Read by the device's callback, which then gives out silence and leaves the buffer as it is.
    pb.soundPaused = nowPaused;
    pb.wake.notify_all();
    // Resume is announced as a state of its own, though setState() stores it as Play.
    setState(nowPaused ? PlayState::Pause : PlayState::Resume);
}

// Leaves a request and returns without waiting. The target is held within 0 and the duration,
// where a duration of 0 or less sets no upper limit. The new serial makes everything queued stale.
void Player::seek(int64_t timeUs, int flags) {
    if (!m_playback)
        return;
    Playback& pb = *m_playback;
    bool wasEnded;
    bool paused;
    {
        std::lock_guard lock(pb.mutex);
        timeUs = std::max<int64_t>(0, timeUs);
        if (m_info.durationUs > 0)
            timeUs = std::min(timeUs, m_info.durationUs);
        pb.seekUs = timeUs;
        pb.seekFlags = flags;
        pb.seekPending = bool(pb.demux);
        ++pb.serial;
        wasEnded = pb.endReported;
        pb.endReported = false;
        paused = pb.paused;
        // Set at once, so positionUs() gives the target before the first packet after it has been
        // read.
        pb.clock.reset(timeUs, false);
        pb.clock.setPaused(paused);
    }
    // Must come after the lock on mutex is released, as dropSound() takes soundMutex and
    // queueSound() takes the two in the other order.
    pb.dropSound();
    pb.wake.notify_all();
    pb.soundSpace.notify_all();
    // Without pictures there is no first picture to report the new position, so it is done here.
    if (!pb.hasVideo())
        Q_EMIT positionChanged(timeUs);
    // The end had set the state to End; as playback now goes on, Play is announced again.
    if (wasEnded && !paused)
        setState(PlayState::Play);
}

int64_t Player::positionUs() const {
    if (!m_playback)
        return 0;
    // The clock can pass the duration a little or lie below 0, so the answer is clamped to the
    // same range as a seek.
    int64_t at = std::max<int64_t>(0, m_playback->clock.nowUs());
    if (m_info.durationUs > 0)
        at = std::min(at, m_info.durationUs);
    return at;
}

// Gives the last picture at the frame's own size, not the display's. It is null before the first
// picture and once playback has stopped. The lock is held during the conversion, so the video
// thread may have to wait for it.
QImage Player::currentFrame() const {
    if (!m_playback)
        return {};
    const Playback& pb = *m_playback;
    std::lock_guard lock(pb.pictureMutex);
    if (!pb.lastHooked.isNull()) {
        // A deep copy, because the alpha bytes are changed next and the kept image has to stay as
        // the hook left it.
        QImage copy = pb.lastHooked.copy();
        makeOpaque(copy);
        return copy;
    }
    if (!pb.lastFiltered)
        return {};
    const AVFrame* f = pb.lastFiltered.get();
    QImage image(f->width, f->height, QImage::Format_RGB32);
    SwsContext* sws =
        sws_getContext(f->width, f->height, AVPixelFormat(f->format), f->width, f->height,
                       AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    if (!sws)
        return {};
    uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
    int lines[4] = {int(image.bytesPerLine()), 0, 0, 0};
    sws_scale(sws, f->data, f->linesize, 0, f->height, dst, lines);
    sws_freeContext(sws);
    return image;
}

// Used from the next picture on; nothing is drawn here, so a paused picture keeps its old size.
void Player::setDisplaySize(QSize size) {
    m_displaySize = size;
    if (m_playback) {
        std::lock_guard lock(m_playback->mutex);
        m_playback->displaySize = size;
    }
}

void Player::updateScreenPosition() {
    if (m_sink)
        setDisplaySize(m_sink->sinkSize());
}

QRect Player::displayRect() const {
    if (!m_playback)
        return {};
    QSize frame;
    double frameAspect = 0;
    {
        std::lock_guard lock(m_playback->pictureMutex);
        frame = m_playback->frameSize;
        frameAspect = m_playback->frameAspect;
    }
    // With a display of 800x600 and a reported 1920x1080, this already gives the 800x450 area,
    // before a picture has arrived.
    if (frame.isEmpty()) {
        // Before the first picture: the size the open reported.
        frame = m_info.frameSize;
        if (frame.isEmpty())
            return {};
        frameAspect = double(frame.width()) / frame.height();
    }
    return fitDisplayRect(m_aspect > 0 ? m_aspect : frameAspect, m_displaySize);
}

QRect Player::displayToActualRect(const QRect& screen) const {
    if (!m_playback)
        return {};
    QSize frame;
    {
        std::lock_guard lock(m_playback->pictureMutex);
        frame = m_playback->frameSize;
    }
    return mapDisplayToFrame(screen, displayRect(), frame.isEmpty() ? m_info.frameSize : frame);
}

// 0 or less means that the picture's own aspect is used.
void Player::setAspectRatio(double ratio) {
    m_aspect = ratio > 0 ? ratio : 0;
    if (m_playback) {
        std::lock_guard lock(m_playback->mutex);
        m_playback->aspect = m_aspect;
    }
}

double Player::aspectRatio() const {
    return m_aspect;
}

// Remembers the track for later opens and, for a file with sound, also switches now. The demux
// thread sees the change and restarts at the clock's position. An index that is not a sound stream
// of this file changes nothing in the running playback.
void Player::setAudioStreamIndex(int streamIndex) {
    m_audioStream = streamIndex;
    if (!m_playback || !m_playback->demux || streamIndex < 0)
        return;
    Playback& pb = *m_playback;
    const AVFormatContext* ic = pb.demux->ic.get();
    if (streamIndex >= int(ic->nb_streams) ||
        ic->streams[streamIndex]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO ||
        pb.audioStream.load() < 0)
        return;
    {
        // Without the lock, the demuxer could test the old track and fall asleep just as the
        // wake-up passes.
        std::lock_guard lock(pb.mutex);
        pb.audioStream = streamIndex;
    }
    pb.wake.notify_all();
}

int Player::audioStreamIndex() const {
    // The track in use for an open file, which can differ from the one asked for; otherwise the
    // remembered choice.
    return m_playback && m_playback->demux ? m_playback->audioStream.load() : m_audioStream;
}

void Player::setMuted(bool muted) {
    m_muted = muted;
}

void Player::setHooks(const PlayerHooks& hooks) {
    // Under the same mutex as hooksNow(), so the threads get either the old set or the new one,
    // not a mixture.
    std::lock_guard lock(*m_hooksMutex);
    *m_hooks = hooks;
}

void Player::setState(PlayState state) {
    // tick() compares with Play, so a resumed playback has to be stored as that for positions to
    // be reported again.
    m_state = state == PlayState::Resume ? PlayState::Play : state;
    Q_EMIT stateChanged(state);
}

void Player::deliver(uint64_t generation, const std::function<void()>& event) {
    // Runs on the player's thread, like open() and stop(), so the playback cannot change between
    // this test and the event.
    if (generation == m_generation && m_playback)
        event();
}

void Player::tick() {
    // The timer keeps running during a pause and after the end; the state test is what holds the
    // signal back.
    if (m_playback && m_state == PlayState::Play)
        Q_EMIT positionChanged(positionUs());
}

} // namespace media

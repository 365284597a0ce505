#pragma once
// The media player: plays one input at a time with its sound, drawing its pictures into a frame
// sink (a widget of the caller's, or a test's recorder). Decoding, filtering, hooks and scaling
// run on the player's own threads; the sound goes out through an SDL audio device of the
// player's own, whose callback only drains a buffer the audio thread fills. The audio clock
// paces the pictures; without sound (no stream, muted, no device) the wall clock does.
//
// Threads: every method is called on the thread that owns the player (the main thread), except
// where a method says otherwise. Signals are emitted on that thread; hooks run on the player's
// threads; the sink is called on the player's threads. The player's threads never wait on the
// owning thread, so a hook or a sink must not wait on it either.
//
// Times are microseconds from the start of the input.

#include "platform/core/result.h"
#include "platform/media/encoder.h"
#include "platform/media/sources.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace media {

class Player;

// The rectangle of a picture of the given width/height ratio, as large as fits and centred, in
// a display area; empty when either is empty.
QRect fitDisplayRect(double aspect, QSize display);
// A rectangle of the display area in the pixels of a frame shown at displayRect, clipped to the
// frame.
QRect mapDisplayToFrame(const QRect& screen, const QRect& displayRect, QSize frame);

// Where a player draws. The player hands each picture over on its own threads, already scaled
// to the display rectangle; the implementation keeps it and paints it on its own thread. An
// implementation calls detachPlayer() first thing in its destructor: that stops the player
// attached to it (waiting for its threads), so no picture arrives at a half-destroyed sink.
class FrameSink {
public:
    virtual ~FrameSink();
    // Player thread. picture: opaque Format_RGB32 at rect's size; rect: where it goes within
    // the sink's area (the display rectangle); timeUs: the picture's time.
    virtual void presentFrame(const QImage& picture, const QRect& rect, int64_t timeUs) = 0;
    // Owning thread: nothing is to be shown any more (the player was stopped); the sink shows
    // its background. No picture of that playback follows.
    virtual void clearFrame() = 0;
    // Owning thread: the area the pictures are fitted into, in the sink's pixels.
    virtual QSize sinkSize() const = 0;

protected:
    // Owning thread: stops the attached player, if any, and waits for its threads.
    void detachPlayer();
    // Owning thread: the sink's size changed; the attached player fits its pictures anew.
    void sinkResized();

private:
    friend class Player;
    Player* m_player = nullptr;
};

// Brightness, contrast, hue and saturation as slider values -100..100, mapped as the suite's
// native filters are (translateNativeFilters). Any thread may set them; the running filters
// take new values at the next picture, without reopening the input.
class PictureAdjustments {
public:
    void setBrightness(int value) { set(m_brightness, value); }
    void setContrast(int value) { set(m_contrast, value); }
    void setHue(int value) { set(m_hue, value); }
    void setSaturation(int value) { set(m_saturation, value); }
    int brightness() const { return m_brightness.load(); }
    int contrast() const { return m_contrast.load(); }
    int hue() const { return m_hue.load(); }
    int saturation() const { return m_saturation.load(); }
    // Grows with every change, so a reader sees at once whether anything changed.
    uint64_t version() const { return m_version.load(); }

private:
    void set(std::atomic<int>& field, int value) {
        field.store(std::clamp(value, -100, 100));
        m_version.fetch_add(1);
    }
    std::atomic<int> m_brightness{0};
    std::atomic<int> m_contrast{0};
    std::atomic<int> m_hue{0};
    std::atomic<int> m_saturation{0};
    std::atomic<uint64_t> m_version{0};
};

// The first picture plane (luma) of a filtered frame, writable, and the frame's time.
struct LumaPlane {
    uint8_t* data = nullptr;
    int bytesPerLine = 0;
    int width = 0;
    int height = 0;
};

// The player's hooks, on its threads, per picture in this order: filters, lumaFrame on the
// filtered planes, then (while video.inputFrame is set) the picture as BGRA for
// video.inputFrame to draw on (its fourth byte is ignored afterwards: the picture is shown
// opaque), then scaling. video.inputFrameWanted, when set, is asked first. video.audio gets
// each decoded sound buffer as interleaved s16 at the source's channel count, writable, before
// it is played. The encoder's other hooks are not used by the player.
struct PlayerHooks {
    Hooks video;
    std::function<void(const LumaPlane& plane, int64_t timeUs)> lumaFrame;
};

// What open() plays: a file or a name the resolver knows, or program-fed sound (interleaved
// s16 at 44100 Hz, two channels, as the encoder's wave input takes it).
struct PlayerInput {
    QString name;
    std::shared_ptr<PcmSource> pcm;
    int64_t pcmDurationUs = 0; // of pcm; 0 when unknown

    static PlayerInput file(const QString& name) { return {name, nullptr, 0}; }
    static PlayerInput sound(std::shared_ptr<PcmSource> source, int64_t durationUs = 0) {
        return {QString(), std::move(source), durationUs};
    }
};

// The states reported by stateChanged, with their numbers.
enum class PlayState { Play = 0, Pause = 1, Resume = 2, Step = 3, Stop = 4, End = 5 };

// Seek flags: Backward goes to the key frame at or before the time, AnyFrame allows a non-key
// frame as the target. Either way the picture shown is the first at or after the time.
enum SeekFlag { SeekDefault = 0, SeekBackward = 1, SeekAnyFrame = 2 };

struct OpenInfo {
    int64_t durationUs = 0; // 0 when unknown
    QSize frameSize;        // after the player's filters; empty without video
};

class Player : public QObject {
    Q_OBJECT
public:
    // resolver: asked first about every name (the encoder's resolver, so both read the same
    // inputs); may be null.
    explicit Player(std::shared_ptr<InputResolver> resolver = nullptr, QObject* parent = nullptr);
    // Stops, waiting for the threads.
    ~Player() override;

    // Opens and starts playing (or shows the first picture, paused). Stops what played before.
    // Emits fileOpened (during this call, so its handler may set the display size), then a
    // state: Play, or Pause when startPaused. sink may be null (sound only); it must outlive
    // the playback or detach. On failure nothing plays and lastError() says why.
    core::Status open(const PlayerInput& input, FrameSink* sink, bool startPaused = false);
    QString lastError() const { return m_lastError; }
    bool isOpen() const;

    // Stops playback: state Stop is reported once, synchronously, as the playback's last
    // event; nothing of it arrives afterwards. wait: join the threads before returning
    // (otherwise they finish on their own; an open() right after is safe either way).
    void stop(bool wait = true);
    // Play ⇄ pause (states Pause and Resume). Nothing happens when nothing is open.
    void togglePause();
    // Goes to timeUs and shows that picture, also while paused; after the end, plays again from
    // there. Nothing happens when nothing is open.
    void seek(int64_t timeUs, int flags = SeekDefault);

    PlayState state() const { return m_state; }
    int64_t positionUs() const;
    int64_t durationUs() const { return m_info.durationUs; }
    // The last picture shown, after filters and hooks, at the frame's own size, opaque; null
    // before the first.
    QImage currentFrame() const;

    // The size the pictures are fitted into; the sink's size unless set (fileOpened's handler
    // may set it). updateScreenPosition() takes the sink's size again.
    void setDisplaySize(QSize size);
    void updateScreenPosition();
    // The picture's rectangle within the display area, by the aspect ratio; empty before a
    // picture size is known.
    QRect displayRect() const;
    // A rectangle of the display area in frame pixels (clipped to the frame).
    QRect displayToActualRect(const QRect& screen) const;
    // Width / height to show the picture at; 0 uses the frame's own (its sample aspect).
    void setAspectRatio(double ratio);
    double aspectRatio() const;

    // The audio stream played, as a stream number of the input; may change while playing (the
    // sound goes on from the current position). -1 before open picks the first.
    void setAudioStreamIndex(int streamIndex);
    int audioStreamIndex() const;
    void setMuted(bool muted);
    bool isMuted() const { return m_muted.load(); }

    // Take effect at the next open.
    void setDeinterlace(bool on) { m_deinterlace = on; }
    void setVerticalFlip(bool on) { m_verticalFlip = on; }
    // A libavfilter chain (the suite's native filters allowed) applied before the live
    // adjustments, e.g. "transpose=1".
    void setVideoFilters(const QString& chain) { m_videoFilters = chain; }
    // Kept for the callers that set them; the player never shows subtitles and never takes the
    // mouse cursor.
    void setSubtitleStreamIndex(int index) { m_subtitleStream = index; }
    int subtitleStreamIndex() const { return m_subtitleStream; }
    void setHijackCursor(bool on) { m_hijackCursor = on; }
    bool hijackCursor() const { return m_hijackCursor; }

    // Hooks may be changed at any time; the threads take the new ones at the next picture or
    // buffer.
    void setHooks(const PlayerHooks& hooks);
    // The live picture adjustments of this player (any thread).
    PictureAdjustments& adjustments() { return m_adjustments; }

Q_SIGNALS:
    void fileOpened(const media::OpenInfo& info);
    // About every 100 ms while playing, and after each seek once its picture is shown.
    void positionChanged(int64_t positionUs);
    void stateChanged(media::PlayState state);

private:
    friend class FrameSink;
    struct Playback;
    void sinkGone(FrameSink* sink);
    void setState(PlayState state);
    void deliver(uint64_t generation, const std::function<void()>& event);
    void tick();

    std::shared_ptr<InputResolver> m_resolver;
    std::shared_ptr<Playback> m_playback; // the one playing; null when stopped
    // Stopped without waiting: joined once done, when a sink goes, or with the player.
    std::vector<std::shared_ptr<Playback>> m_retired;
    FrameSink* m_sink = nullptr;
    uint64_t m_generation = 0; // of the playback whose events are delivered
    PlayState m_state = PlayState::Stop;
    OpenInfo m_info;
    QString m_lastError;
    QTimer m_positionTimer;

    std::atomic<bool> m_muted{false};
    bool m_deinterlace = false;
    bool m_verticalFlip = false;
    QString m_videoFilters;
    int m_subtitleStream = -1;
    bool m_hijackCursor = false;
    int m_audioStream = -1;
    double m_aspect = 0;
    QSize m_displaySize;
    PictureAdjustments m_adjustments;
    std::shared_ptr<std::mutex> m_hooksMutex = std::make_shared<std::mutex>();
    std::shared_ptr<PlayerHooks> m_hooks = std::make_shared<PlayerHooks>();
};

} // namespace media

Q_DECLARE_METATYPE(media::OpenInfo)
Q_DECLARE_METATYPE(media::PlayState)

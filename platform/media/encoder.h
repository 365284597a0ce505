#pragma once
// The encoder: runs one job (inputs to one output) on threads of its own. An interface, so
// the converter's runner and the render job can be tested with a fake; createEncoder() makes
// the real one.
//
// Threads: every method is called on the thread that owns the object (normally the main
// thread), except stop(), which may also be called from the job's own thread (from a source
// or a hook). Signals are emitted from the job's threads and reach receivers in other threads
// queued. Hooks and sources run on the job's threads and must not wait on the main thread
// while the main thread waits on the job; no method here waits on the job.

#include "platform/core/result.h"
#include "platform/media/job_description.h"

#include <QImage>
#include <QObject>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

namespace media {

enum class LogLevel { Quiet = 0, Error = 1, Warning = 2, Info = 3, Debug = 4 };

struct Progress {
    int64_t frames = 0; // video frames written
    int64_t doneUs = 0; // output time written, microseconds
    // The -t length, else the joined inputs' durations summed (inputs side by side: the
    // longest); 0 when unknown.
    int64_t totalUs = 0;
    int64_t bytesWritten = 0; // output size so far
    double speed = 0;         // output time per wall time (1.0 is real time)
};

enum class FinishState { Done, Stopped, Failed };

struct FinishInfo {
    FinishState state = FinishState::Done;
    QString errorText; // for Failed
    QString outputFile;
};

// How the samples of an audio buffer are stored.
enum class SampleType { U8, S16, S32, S64, Float, Double };

// One decoded audio buffer as it came out of the decoder, for a hook to change in place:
// planar buffers have one plane per channel, interleaved ones a single plane. U8 samples are
// unsigned around 128; the others are signed around 0 (Float and Double within -1..1).
struct AudioBuffer {
    uint8_t* const* planes = nullptr;
    bool planar = false;
    SampleType type = SampleType::S16;
    int frameCount = 0; // samples per channel
    int channels = 0;
    int sampleRate = 0;
};

// Hooks run on the job's threads for every frame or buffer; unset hooks cost nothing.
struct Hooks {
    // Each decoded input video frame as opaque BGRA (Format_ARGB32_Premultiplied) with its
    // time in microseconds, before the output's filters; the hook draws on it in place. A
    // decoded frame is converted to BGRA for the hook and back to its own pixel format after
    // it, so the output's filters and encoder see the format the input has.
    std::function<void(QImage& frame, int64_t timeUs)> inputFrame;
    // When set, asked first for each frame's time: false passes the frame on untouched, without
    // the two conversions (a hook that draws only within a time window).
    std::function<bool(int64_t timeUs)> inputFrameWanted;
    // Each output video frame's time and number; pixels (BGRA at the output size) only when
    // outputFramePixels is set, else a null image.
    std::function<void(int64_t timeUs, int64_t frameNumber, const QImage& pixels)> outputFrame;
    bool outputFramePixels = false;
    // Each decoded audio buffer as interleaved signed 16-bit samples at the source's channel
    // count and rate, changed in place before the output's own conversion.
    std::function<void(int16_t* samples, int frameCount, int channels, int sampleRate,
                       int64_t timeUs)>
        audio;
    // Each decoded audio buffer in its own sample format and layout (no conversion), changed
    // in place before the output's own conversion; called before `audio` when both are set.
    std::function<void(const AudioBuffer& buffer, int64_t timeUs)> audioBuffer;
};

// Receives preview frames (BGRA at the output size) at a wall-clock interval, on the job's
// thread. Returning false means "closed": the job switches its preview off and never calls
// again.
using PreviewSink = std::function<bool(const QImage& frame, int64_t frameNumber, int64_t timeUs)>;

// A byte stream the demuxers read instead of a file (a DVD title's sectors, for example).
// Called on the job's thread.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to size bytes; 0 at the end, -1 on a read error.
    virtual int read(uint8_t* data, int size) = 0;
    // Moves to an absolute position and returns it, or -1 when that is not possible.
    virtual int64_t seek(int64_t position) {
        (void)position;
        return -1;
    }
    virtual int64_t size() const { return -1; }
};

// Turns an input name that is not a plain file ("opendvd:…", "….avs") into something the
// engine can read: a URL for a demuxer, a byte stream for a demuxer, or program-fed frames
// and sound (an encoder script's reader). A resolver that does not know the name answers
// std::nullopt and the name is opened as a file.
struct ResolvedInput {
    // A demuxer input: url, or bytes when set; format forces the demuxer.
    QString url;
    std::shared_ptr<ByteSource> bytes;
    QString format;
    // Program-fed input, used when frames or pcm is set: frames drawn at width x height and
    // frameRate, PCM as interleaved s16 at sampleRate and channels.
    std::shared_ptr<FrameSource> frames;
    int width = 0;
    int height = 0;
    Rational frameRate;
    std::shared_ptr<PcmSource> pcm;
    int sampleRate = 0;
    int channels = 0;
    int64_t durationUs = 0; // 0 unknown
    QString formatName;     // what the input reports as its format ("script")
    // Stream choices for a demuxed input (a DVD title), applied when the output has no -map:
    // the audio stream by its container id (-1 the engine's own choice; an id that no stream
    // has means no audio), deinterlacing (yadif) before the output's filters, no picture, and
    // the channel count the audio is mixed to when the output asks for none (0 keeps it).
    int audioStreamId = -1;
    bool deinterlace = false;
    bool noVideo = false;
    int audioChannels = 0;
    // A subpicture stream (by its container id, -1 none) burnt into the picture, drawn in
    // these 16 colours (0xRRGGBB; empty: the stream's own).
    int subtitleStreamId = -1;
    QVector<quint32> subtitlePalette;
};
class InputResolver {
public:
    virtual ~InputResolver() = default;
    // Called while the job is prepared, on the caller's thread.
    virtual std::optional<core::Result<ResolvedInput>> resolve(const QString& name) = 0;
};

struct InputInfo {
    int index = 0;
    QString formatName;  // the demuxer's short name ("mov,mp4,m4a,3gp,3g2,mj2", "image2")
    QString description; // several lines, for the log
    int64_t durationUs = 0;
};

class Encoder : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Destroying a running encoder stops it and waits for its threads; when a source or hook
    // may wait on the destroying thread, stop() and wait for finished first.
    ~Encoder() override = default;

    // Opens the inputs and the output and checks the codecs, without starting. A failure
    // names what failed (the input, the codec); nothing is written to the output file.
    virtual core::Status prepare(const JobDescription& job) = 0;
    // Inputs as opened by prepare(), in input order.
    virtual QList<InputInfo> inputInfo() const = 0;

    // These four take effect at start(); call them before it.
    virtual void setHooks(const Hooks& hooks) = 0;
    virtual void setPreview(PreviewSink sink, int64_t intervalUs = 100000) = 0;
    virtual void setProgressInterval(int milliseconds) = 0; // 1000 unless set
    // The job's threads run 5 nice steps above (low priorities) or below (high priorities) the
    // thread that calls start(); a raise refused for lack of CAP_SYS_NICE is logged as a
    // warning and the threads stay as they were.
    virtual void setThreadPriority(QThread::Priority priority) = 0;
    // May be called while running.
    virtual void setLogLevel(LogLevel level) = 0;

    // Starts the prepared job; the finished signal follows exactly once.
    virtual core::Status start() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual bool isPaused() const = 0;
    virtual bool isRunning() const = 0;
    // Asks the job to stop; returns at once. The finished signal answers it (Stopped), and
    // the output written so far is closed properly so that it plays.
    virtual void stop() = 0;

Q_SIGNALS:
    void progress(const media::Progress& progress);
    void logLine(int level, const QString& line);
    void finished(const media::FinishInfo& info);
};

// The FFmpeg-backed encoder. A resolver, when given, is asked first about every file input.
std::unique_ptr<Encoder> createEncoder(std::shared_ptr<InputResolver> resolver = nullptr,
                                       QObject* parent = nullptr);

// True when an encoder of that name (after the suite's name mapping) is present.
bool encoderExists(const QString& name);

// The suite's codec name mapping: names of older builds mapped to what this build has
// ("libfaac" and "libfaad" to the native "aac").
QString mapEncoderName(const QString& name);

} // namespace media

Q_DECLARE_METATYPE(media::Progress)
Q_DECLARE_METATYPE(media::FinishInfo)

#pragma once
// The plain description of an encoder job: inputs, one output and the job's switches. The
// option parser fills it from FFmpeg-style option texts; the encoder builds the job from it.

#include "platform/media/sources.h"

#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>
#include <memory>

namespace media {

struct Rational {
    int num = 0;
    int den = 1;
    bool isValid() const { return num > 0 && den > 0; }
    double value() const { return den ? double(num) / den : 0.0; }
    bool operator==(const Rational&) const = default;
};

enum class InputKind {
    File,        // a media file or a name a resolver turns into one
    FrameSource, // frames drawn by the program ("-f frameinput")
    PcmSource,   // PCM filled by the program ("-f waveinput")
};

struct InputDescription {
    QString name; // file path or resolver name; empty for program-fed inputs
    InputKind kind = InputKind::File;
    QString format;      // forced demuxer (-f); empty means probe
    QString inputType;   // -input_type of frame inputs ("canvas")
    QString pixelFormat; // -pix_fmt of frame inputs ("bgra")
    int width = 0;       // -s
    int height = 0;
    Rational frameRate;      // -r
    int sampleRate = 0;      // -ar
    int channels = 0;        // -ac
    QString sampleFormat;    // -sample_fmt ("s16")
    int64_t startUs = -1;    // -ss: start offset, -1 none
    int64_t durationUs = -1; // -t: read length, -1 all
    QString audioDecoder;    // -c:a
    QString videoDecoder;    // -c:v
    QString strict;          // -strict
    bool realtime = false;   // -re: accepted; no pacing is ever applied
    std::shared_ptr<FrameSource> frameSource;
    std::shared_ptr<PcmSource> pcmSource;
};

// One -map: input number, stream type ('v', 'a', 's' or null for any) and the stream's number
// among that type (or among all streams when the type is null); -1 means every such stream.
struct StreamMap {
    int input = 0;
    QChar type;
    int index = -1;
    bool operator==(const StreamMap&) const = default;
};

struct OutputDescription {
    QString fileName;
    QString format; // muxer (-f); empty means by the file extension
    QString videoCodec;
    QString audioCodec;
    int width = 0; // -s; 0 keeps the input size
    int height = 0;
    Rational frameRate;       // -r; invalid keeps the input rate
    Rational aspect;          // -aspect (display aspect ratio)
    int64_t videoBitRate = 0; // bits per second, 0 unset
    int64_t audioBitRate = 0;
    int64_t minRate = 0;
    int64_t maxRate = 0;
    int64_t bufSize = 0; // bits
    int channels = 0;
    int sampleRate = 0;
    QString sampleFormat;
    QString pixelFormat;
    double videoQuality = -1; // -q:v, -1 unset
    int64_t durationUs = -1;  // -t
    int64_t startUs = -1;     // -ss on the output side
    QString videoFilters;     // libavfilter chain with the native filters translated
    bool noVideo = false;
    bool noAudio = false;
    bool noSubtitles = false;
    QList<StreamMap> maps;
    int volume = 256;  // -vol, 256 is unchanged
    int audioSync = 0; // -async
    int threads = 0;   // 0 lets the codec decide
    QString target;    // last -target preset applied
    QString videoTag;  // -tag:v fourcc
    // Codec options applied by name when the encoder opens (private options first).
    QMap<QString, QString> videoOptions;
    QMap<QString, QString> audioOptions;
};

struct JobDescription {
    QList<InputDescription> inputs;
    OutputDescription output;
    // True joins the file inputs one after another into one output; false takes streams
    // from the inputs side by side (a frame source with a PCM source, or -map).
    bool join = false;
};

// A compact, stable text of the fields that differ from their defaults, in declaration order;
// used for logs and compared in tests.
QString describe(const InputDescription& input);
QString describe(const OutputDescription& output);

} // namespace media

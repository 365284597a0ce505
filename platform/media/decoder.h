#pragma once
// A synchronous media file reader for probing, thumbnails, players and the audio mixer:
// stream facts, video frames as BGRA pictures, audio as PCM in a requested layout, seeking.
// One object is used by one thread at a time.

#include "platform/core/result.h"
#include "platform/media/job_description.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

namespace media {

class InputResolver;

enum class StreamKind { Video, Audio, Subtitle, Other };

struct StreamFacts {
    int index = -1; // stream number in the file
    StreamKind kind = StreamKind::Other;
    QString codecName; // "h264", "aac"
    // The codec library's long name ("MP3 (MPEG audio layer 3)"); empty when unknown.
    QString codecLongName;
    // FFmpeg's description form: "name (profile) (tag / 0x…), more facts".
    QString codecText;
    int width = 0;
    int height = 0;
    Rational frameRate; // video: the stream's average rate
    int sampleRate = 0;
    int channels = 0;
    int64_t durationUs = 0;
    int64_t bitRate = 0; // bits per second as the container or codec states it; 0 unknown
    QString language;
    // Video: the clockwise turn, in whole degrees 0..359, that shows the picture upright, read
    // from the stream's display matrix (a phone held upside down records 180); 0 without one.
    int rotation = 0;
};

struct VideoFrame {
    QImage image; // Format_ARGB32_Premultiplied, opaque
    int64_t timeUs = 0;
};

enum DecoderErrorCode { kEndOfStream = 1 };

class Decoder {
public:
    Decoder();
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Opens a file (UTF-8 path), optionally with a forced demuxer. A resolver, when given, is
    // asked first about the name (an "opendvd:" title): its byte stream is read instead of a
    // file, and its audio stream choice and deinterlacing are applied. The resolver is used
    // during the call only.
    core::Status open(const QString& path, const QString& forcedFormat = {},
                      InputResolver* resolver = nullptr);
    void close();
    bool isOpen() const;
    // The text of the last failure (also of a failed open).
    QString lastError() const;

    QString formatName() const; // the demuxer's short name: "mov,mp4,m4a,3gp,3g2,mj2", "avi"
    QString forcedFormat() const;
    QString longFormatName() const; // "MPEG-PS (MPEG-2 Program Stream)"
    int64_t durationUs() const;
    int64_t bitRate() const;  // the file's, bits per second; 0 unknown
    int64_t fileSize() const; // bytes; -1 unknown
    QList<StreamFacts> streams() const;
    int firstVideoStream() const; // stream numbers, -1 when none
    int firstAudioStream() const;
    int audioStreamCount() const;
    int subtitleStreamCount() const;
    Rational videoFrameRate() const; // of the first video stream

    // Video of the first video stream.
    void setDeinterlace(bool on);
    // The next frame; error code kEndOfStream at the end.
    core::Result<VideoFrame> nextVideoFrame();
    // The first frame, scaled to fit maxW x maxH when they are positive; rewinds afterwards.
    core::Result<QImage> thumbnail(int maxWidth = 0, int maxHeight = 0);

    // Audio of the chosen stream (the first audio stream unless chosen), converted to
    // interleaved signed 16-bit at the given rate and channel count.
    core::Status setAudioStream(int streamIndex);
    core::Status setAudioOutput(int sampleRate, int channels);
    int outputSampleRate() const;
    int outputChannels() const;
    // The next block of PCM (the samples of one decoded packet); kEndOfStream at the end.
    core::Result<QByteArray> readAudio();

    // Seeks both video and audio to timeUs (frames before it are skipped when read).
    core::Status seek(int64_t timeUs);
    core::Status rewind() { return seek(0); }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace media

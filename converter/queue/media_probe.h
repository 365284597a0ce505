#pragma once
// What a task learns about its input: facts from the media-information library, stream numbers,
// fall-back sizes and durations and the container's name from the decoder, the format flags
// derived from them, the per-track audio texts, and the aspect helpers.
//
// The rules are pure functions over the two sources' answers, so tests can feed them any
// answers; probeMediaFile() runs them over the real libraries. Numbers are read in the C locale.

#include "converter/queue/out_file_set.h"
#include "platform/core/result.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace queue {

// Stream kinds of the media-information library.
enum class InfoKind { General = 0, Video = 1, Audio = 2 };

// One answer of the library: the text of parameter of stream number `stream` of that kind;
// empty when it has none.
using MediaInfoLookup = std::function<QString(InfoKind kind, int stream, const QString& parameter)>;

// A duration below this many microseconds is no duration: the library's unreadable time
// text reads as 1 us.
inline constexpr int64_t kNoDurationBelowUs = 1000;

// Fills the media facts of the task (duration, sizes, aspect, scan type, format, frame rate,
// bit rates, sample rate, channels, rotation, audio count). Unreadable answers take the
// defaults: 640x480, 25 fps, 1000000 bit/s video, 44100 Hz, 2 channels, 128000 bit/s audio, a
// duration of 1 us, rotation 0. The rotation is the clockwise turn in degrees, 0..359.
// Returns whether the library gave the video's width and height; a still picture, which the
// library reports as an image stream, gets the 640x480 defaults here and its own size from
// the decoder (applyDecoderFacts).
bool applyMediaInfo(OutFileSet& task, const MediaInfoLookup& info);

// One language text per audio stream ("English", "English - Commentary", "Commentary", or
// empty). When the general duration reads as a duration (at least kNoDurationBelowUs),
// durationUs becomes it; an unreadable one leaves durationUs alone.
QStringList audioLanguages(const MediaInfoLookup& info, int audioStreamCount, int64_t& durationUs);

// The decoder's view of a file.
struct DecoderStream {
    int index = 0;     // stream number in the file
    QChar type;        // 'v', 'a', 's', or another letter for other kinds
    QString codecText; // "name (profile) (tag / 0x...), ..." as FFmpeg prints it
    int channels = 0;
    int width = 0;
    int height = 0;
    int rotation = 0; // video: the display matrix's clockwise turn in degrees, 0..359
};

struct DecoderFacts {
    QString formatName;   // the demuxer's short name, e.g. "matroska,webm", "mpeg", "avi"
    QString forcedFormat; // the forced demuxer, empty when probed
    int64_t durationUs = 0;
    std::vector<DecoderStream> streams;

    const DecoderStream* firstOf(QChar type) const;
    int countOf(QChar type) const;
};

// The decoder checks: sizes when the library gave none (the first video stream's, then made
// even; a file without video keeps 640x480), stream numbers, the duration when the library's
// is below kNoDurationBelowUs (0 for a still picture), the rotation when the library reported none,
// the forced format, the caption and the format flags. librarySize is applyMediaInfo's answer.
void applyDecoderFacts(OutFileSet& task, const DecoderFacts& facts, const QString& fileName,
                       bool librarySize = true);

// True for the demuxers of still pictures: "image2", "image2pipe" and the single-picture
// demuxers FFmpeg names "<codec>_pipe" ("png_pipe", "jpeg_pipe", "bmp_pipe", ...).
bool isStillPictureFormat(const QString& formatName);

// The codec name of a codec text: the text before its first "(", or before its first ","
// when that comes earlier or there is no "(", trimmed.
QString codecName(const QString& codecText);

// The queue's audio track texts: the n-th language text, ", " when it is not empty, then
// "codec, <channels>ch [x<stream number in hex>]".
QStringList audioTrackTexts(const QStringList& languages, const DecoderFacts& facts);

// Greatest common divisor of the absolute values; 1 when both are 0, so a division by the
// result is always defined.
int greatestCommonDivisor(int a, int b);

// "16 : 9" for 1.7778, "2" for 2.0, "1 : 2" for 0.5; negative values carry a leading "-".
QString ratioText(double x);

// Facts of one file from both libraries, in the order the converter adds a file: the
// library's facts, the decoder's checks, the audio languages and track texts. Fails with the
// decoder's error when the file cannot be opened; the task then keeps the library's defaults.
struct ProbeResult {
    QStringList audioList;
    int64_t lengthUs = 0;
    QString formatName; // the decoder's demuxer name ("png_pipe" for a PNG picture)
};
core::Result<ProbeResult> probeMediaFile(const QString& path, OutFileSet& task);

} // namespace queue

#pragma once
// The names a profile gives and what they choose, as tables: one row per encoder name of a
// profile, one per output kind, one per disc target. setOutputOptions() reads them through
// encoderFor(), outputKindFor() and discTargetFor(); nothing else compares these names.
//
// Names are compared as the profiles always held them: encoder names and output kinds without
// regard to case, disc targets (the profile's container field) exactly.

#include "converter/queue/profile.h"
#include "platform/core/result.h"

#include <QString>

#include <string_view>

namespace queue {

// A table's text as a QString.
inline QString tableText(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

enum class EncoderStream { Video, Audio };

struct EncoderRow {
    std::string_view name; // as the profile names it, lower case
    EncoderStream stream;
    // The engine's encoder; empty for the linked AAC encoder (OptionContext::aacEncoderName)
    // on the audio side, and for "none named" on the video side (the items name it instead).
    std::string_view encoder;
    std::string_view items = {};        // fixed option items the encoder brings
    std::string_view channels = {};     // the channel count it forces; empty keeps the profile's
    std::string_view audioEncoder = {}; // replaces any audio encoder the profile names
    bool audioOnly = false;             // its files hold no picture
    bool deviceProfile = false;         // H.264: the device's profile and level follow
};

inline constexpr EncoderRow kEncoders[] = {
    {.name = "divx",
     .stream = EncoderStream::Video,
     .encoder = "",
     .items = "-c:v mpeg4 -tag:v DIVX -vstrict unofficial"},
    {.name = "xvid", .stream = EncoderStream::Video, .encoder = "libxvid"},
    {.name = "x264", .stream = EncoderStream::Video, .encoder = "libx264", .deviceProfile = true},
    {.name = "h264", .stream = EncoderStream::Video, .encoder = "libx264", .deviceProfile = true},
    {.name = "msmpeg4v3", .stream = EncoderStream::Video, .encoder = "msmpeg4"},
    {.name = "realvideo", .stream = EncoderStream::Video, .encoder = "rv10"},
    {.name = "flv video", .stream = EncoderStream::Video, .encoder = "flv"},
    {.name = "dvvideo",
     .stream = EncoderStream::Video,
     .encoder = "dvvideo",
     .items = "-target pal-dv",
     .channels = "2",
     .audioEncoder = "pcm_s16le"},
    {.name = "mpeg4",
     .stream = EncoderStream::Video,
     .encoder = "mpeg4",
     .items = "-g 300 -mbd rd"},
    {.name = "aac", .stream = EncoderStream::Audio, .encoder = ""},
    {.name = "mp3", .stream = EncoderStream::Audio, .encoder = "libmp3lame"},
    {.name = "mp3 audio", .stream = EncoderStream::Audio, .encoder = "libmp3lame"},
    {.name = "wmav2", .stream = EncoderStream::Audio, .encoder = "wmav2"},
    {.name = "ogg", .stream = EncoderStream::Audio, .encoder = "libvorbis", .audioOnly = true},
    {.name = "rmaudio", .stream = EncoderStream::Audio, .encoder = "rmaudio"},
    {.name = "amr_nb", .stream = EncoderStream::Audio, .encoder = "libopencore_amrnb"},
};

// What the output kind (the profile's Formats, "." + lower case) imposes; the first row whose
// kind matches applies. Empty fields keep what the encoders and the profile chose.
enum class KindAudio { Keep, None, LinkedAac, Named };

struct OutputKindRow {
    std::string_view kind; // ".flv"
    std::string_view videoEncoder = {};
    KindAudio audio = KindAudio::Keep;
    std::string_view audioEncoder = {}; // with KindAudio::Named
    bool audioOnly = false;
    std::string_view channels = {};
    // The sample rate given; with keptSampleRates, only when the profile's is not one of them.
    std::string_view sampleRate = {};
    std::string_view keptSampleRates = {}; // "|"-separated
    std::string_view frameRate = {};
    std::string_view frameSize = {};
    std::string_view nameSuffix = {}; // replaces the kind in the output file name
};

inline constexpr OutputKindRow kOutputKinds[] = {
    {.kind = ".flv", .sampleRate = "22050", .keptSampleRates = "11025|22050|44100"},
    {.kind = ".swf", .sampleRate = "22050", .keptSampleRates = "11025|22050|44100"},
    {.kind = ".ra", .audioOnly = true},
    {.kind = ".aiff", .audioOnly = true},
    {.kind = ".m4a", .audioOnly = true},
    {.kind = ".psp",
     .videoEncoder = "mpeg4",
     .audio = KindAudio::LinkedAac,
     .sampleRate = "24000",
     .frameRate = "15000/1001",
     .nameSuffix = "_psp.mp4"},
    {.kind = ".ipod",
     .videoEncoder = "mpeg4",
     .audio = KindAudio::LinkedAac,
     .frameSize = "320*240",
     .nameSuffix = "_ipod.mp4"},
    {.kind = ".rm10", .videoEncoder = "rv10", .nameSuffix = "_rv10.rm"},
    {.kind = ".rm", .videoEncoder = "rv10", .audio = KindAudio::None},
    {.kind = ".webm",
     .videoEncoder = "libvpx",
     .audio = KindAudio::Named,
     .audioEncoder = "libvorbis"},
    {.kind = ".wmv", .videoEncoder = "wmv2", .audio = KindAudio::Named, .audioEncoder = "wmav2"},
    {.kind = ".mkv", .videoEncoder = "libx264"},
    {.kind = ".wma", .audio = KindAudio::Named, .audioEncoder = "wmav2", .audioOnly = true},
    {.kind = ".amr",
     .audio = KindAudio::Named,
     .audioEncoder = "libopencore_amrnb",
     .audioOnly = true},
    {.kind = ".3gp", .channels = "1", .sampleRate = "8000"},
};

// Disc targets by the profile's container field: the engine's target preset, with the norm the
// task chooses or a fixed one, and the frame rate a fixed norm brings.
enum class DiscNorm { Task, Pal, Ntsc };

struct DiscTargetRow {
    std::string_view container;
    std::string_view target;
    DiscNorm norm;
    std::string_view frameRate = {};
    // The preset's own bit rate would lie above the profile's, so the profile's is given again
    // with its maximum and buffer.
    bool keepsBitRate = false;
};

inline constexpr DiscTargetRow kDiscTargets[] = {
    {"vcd", "vcd", DiscNorm::Task},       {"svcd", "svcd", DiscNorm::Task},
    {"dvd", "dvd", DiscNorm::Task},       {"vob", "dvd", DiscNorm::Task},
    {"pvcd", "vcd", DiscNorm::Pal, "25"}, {"nvcd", "vcd", DiscNorm::Ntsc, "29.97"},
    {"pdvd", "dvd", DiscNorm::Pal, "25"}, {"ndvd", "dvd", DiscNorm::Ntsc, "29.97", true},
};

// The encoders the profile's names choose, before the output kind has its say.
struct EncoderChoice {
    QString video;      // empty: none named
    QString audio;      // empty: none named
    QString videoItems; // the video encoder's fixed items, then the device's profile and level
    QString channels;   // forced by the video encoder; empty keeps the profile's
    bool audioOnly = false;
};

// A name the tables do not know is passed on as the profile wrote it (checked later). Fails
// when an H.264 device code names a level that is not two digits.
core::Result<EncoderChoice> encoderFor(const OutputProfileOptions& profile,
                                       const QString& aacEncoderName);

// The row of an output kind ("." + lower case), null when no row applies.
const OutputKindRow* outputKindFor(const QString& kind);

// The disc target of a container field, and whether the profile's container is dropped.
struct DiscTarget {
    const DiscTargetRow* row = nullptr; // null: no target preset
    bool dvdByPart = false;             // a part of a plain disc name: a DVD by the task's norm
    bool dropContainer = false;
};
// kindMatched: an output-kind row applied, which rules out the targets by the task's norm.
// A container field that is only part of a disc name ("cd", "d") is taken as the converter
// always took it: it drops the container, and a part of a plain disc name makes a DVD.
DiscTarget discTargetFor(const QString& container, bool kindMatched);

} // namespace queue

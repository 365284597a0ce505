#pragma once
// The output profile string: one text naming an output format with its encoder settings and
// the choices the format dialog offers for it.
//
//   caption "||" format "&" extension "@" frameSize "&" videoCodec "&" frameRate "&" audioCodec
//   ["&" qualityClass] "+" frameSizeChoices "&" videoCodecChoices "&" frameRateChoices "&"
//   audioCodecChoices
//
// Choice lists hold entries separated by "|". Every reader takes the fields before the first
// "+"; a text without "+" has empty fields for all of them. Profiles come from outside the
// program (the shipped list, the settings file, documents), so a parsed profile is only used
// for encoding after validateProfile() accepted it.

#include "platform/core/result.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace output {

struct ProfileFields {
    QString caption;
    QString format;
    QString extension; // without the dot
    QString frameSize; // "W*H", or a text without "*" for a size fitted to the pictures
    QString videoCodec;
    QString frameRate;
    QString audioCodec;
    QString qualityClass; // empty when the profile has none (behaves as "0")
    bool hasQualityClass = false;
    // The part after the first "+", kept verbatim so that rewriting a profile keeps it.
    QString choicesText;

    bool operator==(const ProfileFields&) const = default;
};

// Splits a profile string. Never fails: missing parts are empty, as every reader sees them.
ProfileFields parseProfile(const QString& profile);
// The profile string of fields (the inverse of parseProfile for texts that hold "+").
QString writeProfile(const ProfileFields& fields);

// The four choice lists of the part after "+"; an empty list means the dialog's own entries.
struct ProfileChoices {
    QStringList frameSizes;
    QStringList videoCodecs;
    QStringList frameRates;
    QStringList audioCodecs;
};
ProfileChoices parseChoices(const QString& choicesText);

// Text before "||" (the whole text when it has none).
QString profileTitle(const QString& profile);
// The frame-size field as the labels read it: after the first "@" up to the next "&".
QString profileFrameSizeText(const QString& profile);
// "." + the part between the first "&" and the next "@" (GetOutputFileExt).
QString outputFileExt(const QString& profile);

// A frame size "W*H" read the way the profile readers do: W the number before "*", H the
// number in the up to heightChars characters after it (the profile readers take 4, the
// show-wide settings and the editor hand-off 10). Invalid size when either is not a number.
QSize readFrameSize(const QString& text, int heightChars = 4);

// What the encoder can do, asked by validateProfile(). Names are the encoder names after the
// suite's mapping ("libx264", "libmp3lame", "aac").
struct EngineSupport {
    std::function<bool(const QString& encoder)> hasEncoder;
    std::function<bool(const QString& muxer)> hasMuxer;
};
// Support as the media engine reports it, limited to the formats and codecs Fotavia knows.
EngineSupport engineSupport();
// Every known format and codec, without asking the engine; for tests and tools.
EngineSupport knownSupport();

// The container and codec names Fotavia accepts in a profile (before asking the engine).
const QStringList& knownFormats();       // lower-case format field values
const QStringList& knownVideoEncoders(); // after mapVideoCodec()
const QStringList& knownAudioEncoders(); // after mapAudioCodec()
const QStringList& knownFrameRates();
const QStringList& knownQualityClasses();

// The render job's name mapping: lower-cased, "xvid"/"h264"/"h265" and "mp3"/"amr_nb" to the
// encoder names.
QString mapVideoCodec(const QString& codec);
QString mapAudioCodec(const QString& codec);

// The frame size limits of a profile, in both directions; any even size in the range is
// accepted.
inline constexpr int kMinFrameSide = 16;
inline constexpr int kMaxFrameSide = 8192;

// Accepts a profile whose fields can become encoder settings: a frame size "W*H" with even
// sides of 16 to 8192 pixels (or a text of letters and digits without "*", asking for the
// fitted size), a format and codecs that Fotavia knows and the engine has, an extension of
// letters and digits, one of the known frame rates and quality classes, and no control
// characters anywhere. The error names the refused field.
core::Status validateProfile(const ProfileFields& fields, const EngineSupport& support);
core::Status validateProfile(const QString& profile, const EngineSupport& support);

} // namespace output

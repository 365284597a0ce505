#pragma once
// What the render job takes from a profile before it builds the encoder task: the output
// option values (SetOutputOptions), the output file extension, the frame size fitted to the
// pictures and the texts of frame ratios.

#include "slideshow/render/output/profile_string.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace output {

// The option values of one profile, as the encoder options are made from them. Texts, the way
// the options are written: bit rates in kbit/s ("128", "12.2"), rates as "num/den".
struct OutputOptions {
    QString audioBitrate;    // LAudioBitrate
    QString audioChannels;   // LAudioChannels
    QString fileExt;         // LFileExt, with the dot
    QString audioSampleRate; // LAudioSampleRate
    QString audioCodec;      // LAudioCodec, encoder name
    QString videoCodec;      // LVideoCodec, encoder name
    QString frameRate;       // LFrameRate: "25/1", "30000/1001"; empty without a rate
    QString frameSize;       // LFrameSize: lower-cased "w*h", or the fitted size once known
    QString forceFormat;     // LForceFormat: lower-cased format; empty for the disc targets
    QString vClass;          // LVClass: quality class, "0" when the profile has none
    // Options of the disc targets ("-target pal-dvd -r 25"), appended before all others.
    QStringList targetOptions;

    bool operator==(const OutputOptions&) const = default;
};

// SetOutputOptions without checks: every field as the profile gives it.
OutputOptions outputOptions(const QString& profile);
// The same, for a profile that validateProfile() accepts; the error of the refused field
// otherwise. The render job uses this one: a refused profile stops the run with the file-error
// message.
core::Result<OutputOptions> checkedOutputOptions(const QString& profile,
                                                 const EngineSupport& support);

// The output frame rate in whole frames per second: 30 for "30000/1001", 24 for "24000/1001",
// else the number before "/" (25 when there is none).
int outputFrameRate(const QString& frameRate);

// The screen-fit rule: the reference picture size (longer side taken as the width) fitted into
// the screen, both sides even where they are computed.
QSize screenFit(QSize reference, QSize screen);

// GetOutputFrameWidth: the frame width text and the resolution "w*h" of a profile. A frame size
// with "*" gives its own width and the field itself; a fitted size is computed from the first
// landscape picture (none: the field stands as it is and the width is empty).
struct FrameWidth {
    QString width;
    QString resolution;
    bool operator==(const FrameWidth&) const = default;
};
FrameWidth outputFrameWidth(const QString& profile, std::optional<QSize> firstLandscape,
                            QSize screen);

// Text of a frame ratio (width / height): "16:9", "4:3", "1:1", "3:2". Mode 1 searches the
// fraction with a tolerance of 0.01, every other mode with 0.001.
QString aspectRatioText(int mode, double ratio);

} // namespace output

#pragma once
// FFmpeg command-line style option texts, parsed into job descriptions. Parsing is locale-free
// and strict: an unknown option, a missing value, an unbalanced quote or a value that does
// not parse is an error naming the option, never skipped.

#include "platform/core/result.h"
#include "platform/media/job_description.h"

#include <QSize>
#include <QStringList>

namespace media {

// Splits on runs of blanks; double quotes group blanks into a token and are removed.
core::Result<QStringList> splitOptionText(const QString& text);

// Options of one input ("-f frameinput -r 25/1 -s 1280*720 -re", " -f mpeg -ss 00:00:05.000").
core::Result<InputDescription> parseInputOptions(const QString& name, const QString& text);

// Options of the output. Later options override earlier ones, except -map, which accumulates.
core::Result<OutputDescription> parseOutputOptions(const QString& fileName, const QString& text);

// Applies the options of text on top of an existing description (the same rules).
core::Status applyOutputOptions(OutputDescription& output, const QString& text);

// Value parsers shared with other layers; each returns an error text naming what failed.
core::Result<int64_t> parseDurationUs(const QString& text); // "00:00:02.500", "12.5", "90"
core::Result<int64_t> parseBitRate(const QString& text);    // "128k", "12.2k", "2M", "64000"
core::Result<Rational> parseFrameRate(const QString& text); // "25", "29.97", "15000/1001"
core::Result<Rational> parseAspect(const QString& text);    // "16:9", "1.778"
core::Result<QSize> parseFrameSize(const QString& text);    // "1280x720", "1280*720"

} // namespace media

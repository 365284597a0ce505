#pragma once
// Stream facts of a media file from the MediaInfo library: duration, frame rate, codecs,
// channels, languages, rotation. The file is read through Qt, so names in any script work
// whatever the process locale is.

#include "platform/core/result.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace mediainfo {

// The library's stream kinds, numbered as it numbers them.
enum class StreamKind {
    General = 0,
    Video = 1,
    Audio = 2,
    Text = 3,
    Other = 4,
    Image = 5,
    Menu = 6
};

class MediaFacts {
public:
    MediaFacts();
    ~MediaFacts();
    MediaFacts(const MediaFacts&) = delete;
    MediaFacts& operator=(const MediaFacts&) = delete;

    // Reads the file's facts; a missing or unreadable file is an error.
    core::Status open(const QString& path);
    void close();
    bool isOpen() const;

    // The library's "Complete" option (all facts, not only the common ones); set again before
    // every query, as the library's option is per object.
    void setComplete(bool complete);

    // A parameter of a stream by name ("Duration", "Channels", "FrameRate", "Rotation"); empty
    // when unknown.
    QString get(StreamKind kind, int streamNumber, const QString& parameter) const;
    // A whole number; decimals are cut off ("2000.000000" reads 2000, "90.000" 90). The
    // fallback when the text is no number.
    int64_t getInt(StreamKind kind, int streamNumber, const QString& parameter,
                   int64_t fallback) const;
    // A decimal number read with "." whatever the locale; the fallback when no number.
    double getDouble(StreamKind kind, int streamNumber, const QString& parameter,
                     double fallback) const;
    int streamCount(StreamKind kind) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace mediainfo

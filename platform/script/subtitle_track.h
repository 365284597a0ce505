#pragma once
// Text subtitles drawn with libass: an ".ass" file as it is, or an ".srt" file whose cues
// (with their <i>, <b>, <u> and <font color> tags, turned into ASS by libavcodec's subrip
// decoder) are drawn in the Default style of the ".style" file beside it (its PlayRes too).
// Also a subtitle stream of a media file or of a VobSub ".idx"/".sub" pair: text streams
// through libass (ASS in its own styles with the file's attached fonts, other text in the
// default style), bitmap streams (PGS, DVD) as their pictures during their time.
//
// Threads: one thread at a time; owns its libass objects.

#include "platform/script/picture.h"

#include <memory>
#include <string>

namespace script {

// A text subtitle file's bytes as UTF-8, read by the style's Encoding (character set) value:
// 1 takes UTF-8 when the bytes are valid UTF-8, else CP932; 128 CP932, 129 CP949, 134 CP936,
// 136 CP950, 222 CP874 and the Western and Eastern European sets their Windows code pages.
// A UTF-8 byte-order mark always means UTF-8 (and is dropped).
std::string subtitleBytesAsUtf8(const std::string& bytes, int charset);

// The stream of a media file's own subtitles to burn in: its default subtitle stream, else its
// first; -1 when it has none, or (with `unsupported` set to the codec's name) when that
// stream's codec cannot be drawn.
int ownSubtitleStream(const std::string& path, std::string* unsupported);

class SubtitleTrack {
public:
    // Reads the file; nullptr with `error` set when it cannot be read or holds no usable text.
    static std::unique_ptr<SubtitleTrack> load(const std::string& path, std::string* error);
    // Subtitle stream `stream` of a media file or ".idx" file (-1: its first subtitle stream),
    // read whole now; nullptr with `error` set when it cannot be read or drawn.
    static std::unique_ptr<SubtitleTrack> loadStream(const std::string& path, int stream,
                                                     std::string* error);
    ~SubtitleTrack();
    SubtitleTrack(const SubtitleTrack&) = delete;
    SubtitleTrack& operator=(const SubtitleTrack&) = delete;

    // Draws the text shown at `timeMs` onto the picture (sized as the picture).
    void drawOnto(Picture& picture, int64_t timeMs);

    struct Impl;

private:
    SubtitleTrack() = default;
    void drawBitmaps(Picture& picture, int64_t timeMs);
    std::unique_ptr<Impl> m_impl;
};

} // namespace script

#pragma once
// Text subtitles drawn with libass: an ".ass" file as it is, or an ".srt" file whose cues
// (with their <i>, <b>, <u> and <font color> tags, turned into ASS by libavcodec's subrip
// decoder) are drawn in the Default style of the ".style" file beside it (its PlayRes too).
//
// Threads: one thread at a time; owns its libass objects.

#include "platform/script/picture.h"

#include <memory>
#include <string>

namespace script {

class SubtitleTrack {
public:
    // Reads the file; nullptr with `error` set when it cannot be read or holds no usable text.
    static std::unique_ptr<SubtitleTrack> load(const std::string& path, std::string* error);
    ~SubtitleTrack();
    SubtitleTrack(const SubtitleTrack&) = delete;
    SubtitleTrack& operator=(const SubtitleTrack&) = delete;

    // Draws the text shown at `timeMs` onto the picture (sized as the picture).
    void drawOnto(Picture& picture, int64_t timeMs);

private:
    SubtitleTrack() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace script

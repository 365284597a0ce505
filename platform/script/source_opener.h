#pragma once
// How the script reader reaches files: every source and subtitle file a script names is asked
// for here, and only here, so a test can fake it and see each path the script touches.
//
// Called on the loading thread, in script order; an implementation may block (indexing).

#include "platform/script/clip_graph.h"

#include <string>

namespace script {

enum class SourceKind {
    DirectShow, // a file at a given rate (`fps`), picture and/or sound (`wantVideo`, `wantAudio`)
    Index,      // make or check the index `cacheFile` of `path`
    Video,      // the first video stream of `path` at its own rate
    Audio,      // audio stream `track` of `path` (-1: the first)
    Subtitle,   // a subtitle file (text, or the .idx/.sub pair named without extension)
};

struct SourceRequest {
    SourceKind kind = SourceKind::Video;
    std::string path;
    std::string cacheFile;
    int track = -1;
    Rate rate;
    bool wantVideo = true;
    bool wantAudio = true;
};

struct OpenResult {
    bool ok = false;
    std::string error; // why not, when !ok
    VideoFacts video;  // Video / DirectShow: the picture (frames counted at the asked rate)
    AudioFacts audio;  // Audio / DirectShow: the sound
    // DirectShow with the file's own subtitles shown: the subtitle stream drawn over its
    // picture (-1 none), or why that stream cannot be drawn.
    int ownSubtitleStream = -1;
    std::string ownSubtitleError;
};

class SourceOpener {
public:
    virtual ~SourceOpener() = default;
    virtual OpenResult open(const SourceRequest& request) = 0;
};

} // namespace script

#pragma once
// Serves the frames and sound of a loaded clip graph: decoded through the opener's FFMS2
// streams, changed node by node (cut, borders, Lanczos scaling, rate change, trims, joins,
// burnt-in text, channel picking and mixing).
//
// Threads: one thread at a time (callers serialise); the opener and graph outlive it.

#include "platform/script/clip_graph.h"
#include "platform/script/ffms_opener.h"
#include "platform/script/picture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace script {

class SubtitleTrack;

class ClipRenderer {
public:
    // Opens the graph's subtitle files; `error` names one that cannot be read.
    ClipRenderer(ClipPtr root, FfmsOpener& opener);
    ~ClipRenderer();
    const std::string& error() const { return m_error; }

    const ClipNode& root() const { return *m_root; }

    // Frame n (clamped to the clip) as YUV 4:2:0 at the root's size.
    Picture frame(int64_t n);
    // `count` sample frames from `start` as interleaved floats at the root's channel count;
    // beyond the end, silence.
    std::vector<float> samples(int64_t start, int64_t count);

private:
    Picture frameOf(const ClipNode& node, int64_t n);
    std::vector<float> samplesOf(const ClipNode& node, int64_t start, int64_t count);
    std::vector<float> resampled(const ClipNode& in, int rate, int64_t start, int64_t count);
    void collectSubtitles(const ClipNode& node);

    ClipPtr m_root;
    FfmsOpener& m_opener;
    std::map<const ClipNode*, std::unique_ptr<SubtitleTrack>> m_subtitles;
    std::string m_error;
};

} // namespace script

#pragma once
// Serves the frames and sound of a loaded clip graph: decoded through the opener's FFMS2
// streams, changed node by node (cut, borders, Lanczos scaling, rate change, trims, joins,
// burnt-in text, channel picking and mixing).
//
// Threads: frame() on one thread at a time and samples() on one thread at a time, the two
// possibly at once (they touch separate state: pictures and sound of the opener); the opener and
// graph outlive it.

#include "platform/script/clip_graph.h"
#include "platform/script/ffms_opener.h"
#include "platform/script/picture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct SwsContext;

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
    // The streams a part of a join reads, as (path, track) pairs: track -2 for a picture.
    using StreamSet = std::vector<std::pair<std::string, int64_t>>;
    struct JoinState {
        std::vector<StreamSet> streams; // per part
        int videoPart = 0;              // the part whose picture plays now (frame())
        int soundPart = 0;              // the part whose sound plays now (samples())
    };

    Picture frameOf(const ClipNode& node, int64_t n);
    std::vector<float> samplesOf(const ClipNode& node, int64_t start, int64_t count);
    std::vector<float> resampled(const ClipNode& in, int rate, int64_t start, int64_t count);
    void collectSubtitles(const ClipNode& node);
    void collectJoins(const ClipNode& node);
    // A join's picture moved to part `to`: the pictures of the part it left (and of the part
    // after that one, opened ahead) that neither `to` nor the part after it reads are closed,
    // and the pictures of the part after `to` start opening ahead, so at most the playing
    // part's and the next part's decoders are open.
    void partChanged(JoinState& join, int to);
    // A join's sound moved to part `to`: the sound streams of the part it left that `to` does
    // not read are closed.
    void soundPartChanged(JoinState& join, int to);
    // Starts opening the pictures of the part after `part` that `part` does not read.
    void prefetchAfter(const JoinState& join, int part);
    Picture resized(const ClipNode& node, Picture in);

    ClipPtr m_root;
    FfmsOpener& m_opener;
    std::map<const ClipNode*, std::unique_ptr<SubtitleTrack>> m_subtitles;
    std::map<const ClipNode*, JoinState> m_joins;
    // Lanczos scalers by size, the most recently used last, made once while they are in use:
    // their filter tables cost more than a frame.
    struct Scaler {
        SwsContext* context = nullptr;
        int inWidth = 0;
        int inHeight = 0;
        int width = 0;
        int height = 0;
    };
    SwsContext* scalerFor(int inWidth, int inHeight, int width, int height);
    std::vector<Scaler> m_scalers;
    std::string m_error;
};

} // namespace script

#pragma once
// The clip graph a script builds while it is read: immutable nodes, each naming its operation,
// its input clips and its parameters, with the facts of the clip it yields (frame size, rate,
// length, sound). Nodes are shared (a clip used twice is one node); a graph is freed with its
// last holder. Built on the loading thread; read-only afterwards, so any thread may read it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace script {

enum class PixelKind { Yuv420p, Bgra };

// A frame rate as an exact fraction (frames per second = num / den).
struct Rate {
    int64_t num = 25;
    int64_t den = 1;
    double value() const { return den > 0 ? double(num) / double(den) : 0; }
    bool operator==(const Rate&) const = default;
};

// The rate a script's decimal text stands for: 29.970, 23.976 and 59.940 (and any other
// value within 0.0005 of n × 1000/1001) are the 1001-based rates; others are kept to a
// thousandth.
Rate rateFromDecimal(double fps);

// value × num / den rounded to the nearest, computed without overflow and clamped to 64 bits;
// 0 when den ≤ 0.
int64_t scaleRounded(int64_t value, int64_t num, int64_t den);

struct VideoFacts {
    int width = 0; // 0 with height 0: no picture (an empty clip)
    int height = 0;
    PixelKind pixel = PixelKind::Yuv420p;
    Rate rate;
    int64_t frames = 0;
    bool hasVideo() const { return width > 0 && height > 0; }
};

struct AudioFacts {
    int sampleRate = 0; // 0: no sound
    int channels = 0;
    int64_t samples = 0; // per channel
    bool hasAudio() const { return sampleRate > 0 && channels > 0; }
};

enum class NodeKind {
    Source,       // text: path; ints: {0 video+audio, 1 video, 2 audio; track; SourceKind}
    Blank,        // a black picture of `video` with silence of `audio`
    AudioDub,     // inputs: video clip, audio clip
    Crop,         // ints: left, top, width, height
    AddBorders,   // ints: left, top, right, bottom (black)
    Resize,       // Lanczos to video.width × video.height
    ConvertToYuv, // to YUV 4:2:0
    ChangeFps,    // to video.rate by repeating or dropping frames
    Trim,         // ints: first frame, last frame (inclusive)
    Splice,       // inputs in order; each part's sound aligned to its picture
    TextSub,      // text: subtitle file (a copy beside its ".style" file, or .ass as is); with
                  // ints {stream}: that subtitle stream of the media file `text`
    VobSub,       // text: the .idx/.sub pair's path without extension
    Subtitle,     // text: the words; ints: colour 0xRRGGBB, size, x, y
    FlipVertical,
    GetChannel,    // ints: 1-based channel numbers, in order
    MixAudio,      // inputs: a, b; reals: factor a, factor b
    MergeChannels, // inputs: the clips whose channels follow one another
    Amplify,       // reals: factor (saturating)
    ResampleAudio, // to audio.sampleRate
};

struct ClipNode;
using ClipPtr = std::shared_ptr<const ClipNode>;

struct ClipNode {
    NodeKind kind = NodeKind::Blank;
    std::vector<ClipPtr> inputs;
    std::vector<int64_t> ints;
    std::vector<double> reals;
    std::string text;
    VideoFacts video;
    AudioFacts audio;
    std::string displayRatio; // the aspect the script tagged ("" none); a number's text
};

} // namespace script

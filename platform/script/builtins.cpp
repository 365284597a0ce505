/*
 * Turns a script's function calls into a graph of clip nodes. findBuiltin() gives the handler for
 * a name; a handler binds its arguments through Params, checks them and returns a plain value or a
 * clip. Size, rate and length are worked out here as facts on the nodes, without touching picture
 * or sound data. Handlers share state through the call context: LoadPlugin and Import set flags
 * there that the FFMS2, subtitle-file and DisplayRatio functions require, so a script has to call
 * them first. A failed check throws and ends the call.
 */
#include "platform/script/builtins.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <optional>
#include <type_traits>

namespace script {

void CallContext::fail(const std::string& message) const {
    // The checks in this code rely on the throw: they call fail() and carry on below as if the
    // condition held, with no return of their own.
    throw ScriptError{line, function + ": " + message};
}

namespace {

// Upper limit for the frame count of sources and of ChangeFPS; longer results are cut to it, not
// refused.
constexpr int64_t kMaxFrames = int64_t(1) << 31;
// Largest width or height checkSize() lets through, which also makes the later casts of sizes to
// int lossless.
constexpr int kMaxSize = 16384;

// Binds the evaluated arguments to the function's parameter names.
class Params {
public:
    // Each parameter has a slot that points into args, and a null slot means not given. Nothing is
    // copied, so args and cx must outlive this object. Positional values fill the slots from the
    // left, then named ones look up theirs: Trim(c, 10, last_frame=20) fills slots 0 and 1 by
    // position and slot 2 by name.
    Params(const CallContext& cx, const CallArgs& args, std::vector<const char*> names)
        : m_cx(cx), m_names(std::move(names)), m_values(m_names.size(), nullptr) {
        if (args.positional.size() > m_names.size())
            cx.fail("too many arguments");
        for (size_t i = 0; i < args.positional.size(); ++i)
            m_values[i] = &args.positional[i];
        for (const auto& [name, value] : args.named) {
            size_t i = 0;
            while (i < m_names.size() && name != m_names[i])
                ++i;
            if (i == m_names.size())
                cx.fail("no argument named \"" + name + "\"");
            // The slot may be taken by a positional value or by an earlier argument of the same
            // name; both count as given twice.
            if (m_values[i])
                cx.fail("argument \"" + name + "\" given twice");
            m_values[i] = &value;
        }
    }

    bool has(size_t i) const { return m_values[i] != nullptr; }

    // Has no fallback, so a clip argument is required wherever it is asked for.
    ClipPtr clip(size_t i) const { return get<ClipPtr>(i, std::nullopt, "clip"); }
    int64_t integer(size_t i, std::optional<int64_t> fallback = std::nullopt) const {
        return get<int64_t>(i, fallback, "int");
    }
    double real(size_t i, std::optional<double> fallback = std::nullopt) const {
        return get<double>(i, fallback, "float");
    }
    std::string text(size_t i, std::optional<std::string> fallback = std::nullopt) const {
        return get<std::string>(i, std::move(fallback), "string");
    }
    bool flag(size_t i, bool fallback) const { return get<bool>(i, fallback, "bool"); }
    // For a parameter that accepts more than one type; the caller looks at the value itself. It
    // still fails when the argument is absent.
    const Value& raw(size_t i) const { return *need(i); }

private:
    // The argument as T (an int serves where a float is asked), else the fallback when the
    // argument is absent; a missing or mistyped one fails the call.
    template <typename T> T get(size_t i, std::optional<T> fallback, const char* wanted) const {
        if (!has(i) && fallback)
            return *fallback;
        const Value* v = need(i);
        // Widening goes one way: an amount of 2 reads as 2.0, but a width of 640.0 is refused
        // because an int is wanted.
        if constexpr (std::is_same_v<T, double>) {
            if (const auto* n = std::get_if<int64_t>(v))
                return double(*n);
        }
        if (!std::holds_alternative<T>(*v))
            typeFault(i, wanted, *v);
        return std::get<T>(*v);
    }

    const Value* need(size_t i) const {
        if (!m_values[i])
            m_cx.fail(std::string("argument \"") + m_names[i] + "\" is missing");
        return m_values[i];
    }
    [[noreturn]] void typeFault(size_t i, const char* wanted, const Value& v) const {
        m_cx.fail(std::string("argument \"") + m_names[i] + "\" must be " + wanted + ", not " +
                  typeName(v));
    }

    const CallContext& m_cx;
    std::vector<const char*> m_names;
    std::vector<const Value*> m_values;
};

// Starts a processing step as a copy of its input's facts, so a caller changes only what the step
// alters. The input itself is left as it is, since other script variables or nodes may still refer
// to it.
std::shared_ptr<ClipNode> derive(NodeKind kind, const ClipPtr& input) {
    auto node = std::make_shared<ClipNode>();
    node->kind = kind;
    node->inputs = {input};
    node->video = input->video;
    node->audio = input->audio;
    node->displayRatio = input->displayRatio;
    return node;
}

// A source that could not be opened: neither picture nor sound. The picture functions pass it
// on unchanged, so that a script's "Height(clip)>0" test sees it and takes its fallback.
bool isEmpty(const ClipPtr& c) {
    return !c->video.hasVideo() && !c->audio.hasAudio();
}

void needVideo(const CallContext& cx, const ClipPtr& c) {
    if (!c->video.hasVideo())
        cx.fail("the clip has no picture");
}
void needAudio(const CallContext& cx, const ClipPtr& c) {
    if (!c->audio.hasAudio())
        cx.fail("the clip has no sound");
}
void needPlugin(const CallContext& cx, bool loaded, const char* file) {
    if (!loaded)
        cx.fail(std::string("needs LoadPlugin of ") + file + " first");
}

// Sound samples covering `frames` frames at `rate`.
int64_t samplesFor(int64_t frames, const Rate& rate, int sampleRate) {
    // For example 300 frames at 30000/1001 with 48000 Hz give 300 * 48000 * 1001 / 30000 = 480480
    // samples. The sample rate is widened first so that its product with the denominator is
    // computed in 64 bits.
    return scaleRounded(frames, int64_t(sampleRate) * rate.den, rate.num);
}

// Takes 64-bit sizes so that callers can pass sums and script values before narrowing them to int.
// The evenness rule comes from 4:2:0 colour planes, which have half the width and half the height
// of the picture. Pass the pixel kind of the result, not of the input, where a step changes it.
void checkSize(const CallContext& cx, int64_t w, int64_t h, PixelKind pixel) {
    if (w <= 0 || h <= 0 || w > kMaxSize || h > kMaxSize)
        cx.fail("a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                " is not possible");
    if (pixel == PixelKind::Yuv420p && (w % 2 || h % 2))
        cx.fail("YUV 4:2:0 pictures need an even width and height");
}

// Returns only when the file was opened, so callers go straight on to the facts. DirectShowSource
// does not use it, because there a failed open is not an error.
OpenResult openOrFail(const CallContext& cx, const SourceRequest& request) {
    OpenResult r = cx.opener.open(request);
    if (!r.ok)
        cx.fail("cannot open \"" + request.path + "\"" + (r.error.empty() ? "" : ": " + r.error));
    return r;
}

// The streams value stands first in ints and tells which parts of the file the node delivers: 0
// for picture and sound, 1 for the picture alone, 2 for the sound alone. The track and the source
// kind follow it, and readers of the node depend on that order.
ClipPtr sourceNode(const SourceRequest& request, const OpenResult& r, int64_t streams) {
    auto node = std::make_shared<ClipNode>();
    node->kind = NodeKind::Source;
    node->text = request.path;
    node->ints = {streams, request.track, int64_t(request.kind)};
    node->video = r.video;
    node->audio = r.audio;
    if (node->video.frames > kMaxFrames)
        node->video.frames = kMaxFrames;
    return node;
}

Value setMemoryMax(const CallContext& cx, const CallArgs& a) {
    const Params p(cx, a, {"amount"});
    cx.state.memoryMaxMiB = p.integer(0);
    return cx.state.memoryMaxMiB;
}

Value setWorkingDir(const CallContext& cx, const CallArgs& a) {
    const Params p(cx, a, {"path"});
    cx.state.workingDir = p.text(0);
    return int64_t(0);
}

// The parser admits only the allowed names; these switch the functions on.
Value importFile(const CallContext& cx, const CallArgs& a) {
    (void)Params(cx, a, {"path"}).text(0);
    // The path only has to be present and a string; no file is read here. The flag is what
    // DisplayRatio checks.
    cx.state.dpf = true;
    return {};
}

Value loadPlugin(const CallContext& cx, const CallArgs& a) {
    const std::string path = Params(cx, a, {"path"}).text(0);
    // Without a separator find_last_of() gives npos, and npos + 1 wraps to 0, so the whole string
    // is taken as the name. "Plugins/FFMS2.dll" becomes "ffms2.dll" after the loop below, so
    // folder and letter case do not matter.
    std::string base = path.substr(path.find_last_of("/\\") + 1);
    for (char& c : base)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (base == "ffms2.dll")
        cx.state.ffms2 = true;
    else if (base == "vsfilter.dll")
        cx.state.vsfilter = true;
    else
        cx.fail("\"" + path + "\" is not a plug-in this reader knows");
    return {};
}

Value directShowSource(const CallContext& cx, const CallArgs& a) {
    const Params p(cx, a, {"file", "fps", "convertfps", "video", "audio", "timeout"});
    SourceRequest request;
    request.kind = SourceKind::DirectShow;
    request.path = p.text(0);
    request.rate = rateFromDecimal(p.real(1, 25.0));
    (void)p.flag(2, false);
    request.wantVideo = p.flag(3, true);
    request.wantAudio = p.flag(4, true);
    (void)p.integer(5, 0);
    const OpenResult r = cx.opener.open(request);
    if (!r.ok) // an unreadable file is an empty clip, so the script's fallback runs
        return emptyClip();
    // Facts of a stream the script did not ask for are cleared in the copy, so later functions
    // treat the clip as having no such stream, even if the opener reported one.
    OpenResult kept = r;
    if (!request.wantVideo)
        kept.video = VideoFacts{};
    if (!request.wantAudio)
        kept.audio = AudioFacts{};
    // The rate given in the script, or 25 by default, replaces the one reported for the file; the
    // frame count stays as reported.
    kept.video.rate = request.rate;
    ClipPtr source = sourceNode(request, kept, request.wantVideo ? (request.wantAudio ? 0 : 1) : 2);
    // The file's own subtitles are drawn over its picture, as the system's filter does.
    if (!r.ownSubtitleError.empty())
        cx.fail(r.ownSubtitleError);
    // A negative stream number means the file has no subtitles to draw, and a clip without a
    // picture has nothing to draw them on.
    if (r.ownSubtitleStream < 0 || !source->video.hasVideo())
        return source;
    // The subtitle node names the media file itself as its text and carries the stream number in
    // ints. A node made by TextSub() for a separate subtitle file leaves ints empty, which tells
    // the two apart.
    auto shown = derive(NodeKind::TextSub, source);
    shown->text = request.path;
    shown->ints = {r.ownSubtitleStream};
    return ClipPtr(shown);
}

// The request of an FFMS2 function: source path, index file and (for sound) the track.
SourceRequest ffmsRequest(const CallContext& cx, const CallArgs& a, SourceKind kind) {
    needPlugin(cx, cx.state.ffms2, "ffms2.dll");
    // The accepted names depend on the kind, so "track" in an index or picture call fails as an
    // unknown argument instead of being ignored.
    const Params p(cx, a,
                   kind == SourceKind::Audio
                       ? std::vector<const char*>{"source", "cachefile", "track"}
                       : std::vector<const char*>{"source", "cachefile"});
    SourceRequest request;
    request.kind = kind;
    request.path = p.text(0);
    request.cacheFile = p.text(1, std::string());
    if (kind == SourceKind::Audio)
        request.track = int(p.integer(2, -1));
    return request;
}

Value ffIndex(const CallContext& cx, const CallArgs& a) {
    // The opened facts are dropped; the call is made for what opening with the Index kind does and
    // to stop the script if it fails.
    openOrFail(cx, ffmsRequest(cx, a, SourceKind::Index));
    return int64_t(0);
}

// Track -1 is the file's first audio stream.
Value ffAudioSource(const CallContext& cx, const CallArgs& a) {
    const SourceRequest request = ffmsRequest(cx, a, SourceKind::Audio);
    OpenResult r = openOrFail(cx, request);
    if (!r.audio.hasAudio())
        cx.fail("\"" + request.path + "\" has no such audio track");
    // Dropping the picture facts makes this a sound-only clip, so functions that need a picture
    // refuse it even if the file has one.
    r.video = VideoFacts{};
    return sourceNode(request, r, 2);
}

Value ffVideoSource(const CallContext& cx, const CallArgs& a) {
    const SourceRequest request = ffmsRequest(cx, a, SourceKind::Video);
    OpenResult r = openOrFail(cx, request);
    if (!r.video.hasVideo())
        cx.fail("\"" + request.path + "\" has no picture");
    r.audio = AudioFacts{};
    return sourceNode(request, r, 1);
}

Value audioDub(const CallContext& cx, const CallArgs& a) {
    const Params p(cx, a, {"video", "audio"});
    const ClipPtr v = p.clip(0);
    const ClipPtr s = p.clip(1);
    needAudio(cx, s);
    // Input 0 supplies the picture and input 1 the sound. The sound facts are taken over whole, so
    // its length stays its own and is not fitted to the picture.
    auto node = derive(NodeKind::AudioDub, v);
    node->inputs.push_back(s);
    node->audio = s->audio;
    return ClipPtr(node);
}

Value audioChannels(const CallContext& cx, const CallArgs& a) {
    return int64_t(Params(cx, a, {"clip"}).clip(0)->audio.channels);
}
// Like the other fact readers here, this does not demand a picture: a script can ask an empty clip
// for its size without being stopped.
Value width(const CallContext& cx, const CallArgs& a) {
    return int64_t(Params(cx, a, {"clip"}).clip(0)->video.width);
}
Value height(const CallContext& cx, const CallArgs& a) {
    return int64_t(Params(cx, a, {"clip"}).clip(0)->video.height);
}
Value frameCount(const CallContext& cx, const CallArgs& a) {
    return Params(cx, a, {"clip"}).clip(0)->video.frames;
}
Value isYv12(const CallContext& cx, const CallArgs& a) {
    const ClipPtr c = Params(cx, a, {"clip"}).clip(0);
    return c->video.hasVideo() && c->video.pixel == PixelKind::Yuv420p;
}

// Sizes of 0 or less count from the far edge, as the scripts' callers expect.
Value crop(const CallContext& cx, const CallArgs& a) {
    const Params p(cx, a, {"clip", "left", "top", "width", "height"});
    const ClipPtr c = p.clip(0);
    if (isEmpty(c))
        return c;
    needVideo(cx, c);
    const int64_t left = p.integer(1), top = p.integer(2);
    int64_t w = p.integer(3), h = p.integer(4);
    // On a 720 x 576 picture, left 8, top 0, width -8 and height 0 give 720 - 8 - 8 = 704 by 576.
    // This has to come before the bounds check, which works on real sizes.
    if (w <= 0)
        w = c->video.width - left + w;
    if (h <= 0)
        h = c->video.height - top + h;
    if (left < 0 || top < 0 || w <= 0 || h <= 0 || left + w > c->video.width ||
        top + h > c->video.height)
        cx.fail("the area lies outside the picture");
    checkSize(cx, w, h, c->video.pixel);
    // checkSize() covers the width and height; the offsets need their own test, because one 4:2:0
    // colour sample serves a block of 2 x 2 pixels.
    if (c->video.pixel == PixelKind::Yuv420p && (left % 2 || top % 2))
        cx.fail("YUV 4:2:0 pictures are cut at even columns and rows");
    auto node = derive(NodeKind::Crop, c);
    // The resolved width and height are stored, not the script's arguments, so a reader of the
    // node meets no zero or negative size.
    node->ints = {left, top, w, h};
    node->video.width = int(w);
    node->video.height = int(h);
    return ClipPtr(node);
}

Value addBorders(const CallContext& cx, const CallArgs& a) {
    const Params p(cx, a, {"clip", "left", "top", "right", "bottom"});
    const ClipPtr c = p.clip(0);
    if (isEmpty(c))
        return c;
    needVideo(cx, c);
    const int64_t l = p.integer(1), t = p.integer(2), r = p.integer(3), b = p.integer(4);
    if (l < 0 || t < 0 || r < 0 || b < 0)
        cx.fail("borders cannot be negative");
    // The limit applies to the finished picture: 640 x 272 with 44 above and below is checked as
    // 640 x 360. It is tested before the sums are narrowed to int.
    checkSize(cx, c->video.width + l + r, c->video.height + t + b, c->video.pixel);
    auto node = derive(NodeKind::AddBorders, c);
    node->ints = {l, t, r, b};
    node->video.width = int(c->video.width + l + r);
    node->video.height = int(c->video.height + t + b);
    return ClipPtr(node);
}

// Only tags the clip; the output's aspect is set from the task.
Value displayRatio(const CallContext& cx, const CallArgs& a) {
    needPlugin(cx, cx.state.dpf, "DPF.pat (import)");
    const Params p(cx, a, {"clip", "ratio"});
    const ClipPtr c = p.clip(0);
    // Copies the node with its kind and inputs instead of deriving from it, so no processing step
    // is added; the original clip keeps its own ratio.
    auto node = std::make_shared<ClipNode>(*c);
    const Value& ratio = p.raw(1);
    // Text such as "16:9" is kept as written. A number is written with three decimals, so 1.7778
    // becomes 1.778 and the int 2 becomes 2.000; a value of another type fails in real().
    if (const auto* s = std::get_if<std::string>(&ratio)) {
        node->displayRatio = *s;
    } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", p.real(1));
        node->displayRatio = buf;
    }
    return ClipPtr(node);
}

Value subtitleFilter(const CallContext& cx, const CallArgs& a, NodeKind kind) {
    needPlugin(cx, cx.state.vsfilter, "VSFilter.dll");
    const Params p(cx, a, {"clip", "file"});
    const ClipPtr c = p.clip(0);
    needVideo(cx, c);
    SourceRequest request;
    request.kind = SourceKind::Subtitle;
    request.path = p.text(1);
    // Opened now so that an unreadable subtitle file stops the script at this call. The result is
    // not kept; the node carries just the path.
    openOrFail(cx, request);
    auto node = derive(kind, c);
    node->text = request.path;
    return ClipPtr(node);
}
Value textSub(const CallContext& cx, const CallArgs& a) {
    return subtitleFilter(cx, a, NodeKind::TextSub);
}
Value vobSub(const CallContext& cx, const CallArgs& a) {
    return subtitleFilter(cx, a, NodeKind::VobSub);
}

// Inclusive frame numbers; a last frame of 0 runs to the end, a negative one is a count.
Value trim(const CallContext& cx, const CallArgs& a) {
    const Params p(cx, a, {"clip", "first_frame", "last_frame"});
    const ClipPtr c = p.clip(0);
    needVideo(cx, c);
    const int64_t frames = c->video.frames;
    // For a clip of 100 frames, Trim(10, 0) keeps 10 to 99 and Trim(10, -5) keeps the five frames
    // from 10 to 10 + 5 - 1 = 14. Trim(0, 500) is cut to 0 to 99. A negative first frame counts as
    // 0, and since the count starts at first, that has to be settled before last is worked out.
    int64_t first = std::max<int64_t>(0, p.integer(1));
    int64_t last = p.integer(2);
    if (last == 0)
        last = frames - 1;
    else if (last < 0)
        last = first - last - 1;
    last = std::min(last, frames - 1);
    // Reached when first lies past the end, when last lies before first, or when the clip has no
    // frames, as last is then -1.
    if (first > last)
        cx.fail("frames " + std::to_string(first) + " to " + std::to_string(last) +
                " hold nothing");
    auto node = derive(NodeKind::Trim, c);
    node->ints = {first, last};
    node->video.frames = last - first + 1;
    // The sound length is computed afresh from the kept frames at the clip's rate, not by
    // subtracting from the old sample count.
    if (node->audio.hasAudio())
        node->audio.samples = samplesFor(node->video.frames, c->video.rate, c->audio.sampleRate);
    return ClipPtr(node);
}

Value changeFps(const CallContext& cx, const CallArgs& a) {
    const Params p(cx, a, {"clip", "fps"});
    const ClipPtr c = p.clip(0);
    needVideo(cx, c);
    const double fps = p.real(1);
    // Written as a negated range so that a NaN, which fails both comparisons, is refused as well.
    if (!(fps > 0.5 && fps < 1000))
        cx.fail("a rate of " + std::to_string(fps) + " is not possible");
    const Rate to = rateFromDecimal(fps);
    const Rate from = c->video.rate;
    auto node = derive(NodeKind::ChangeFps, c);
    node->video.rate = to;
    // The count is scaled by new rate over old so that the running time stays the same: 250 frames
    // at 25 become 300 at 30. The sound facts are therefore left alone.
    node->video.frames = std::min<int64_t>(
        kMaxFrames, scaleRounded(c->video.frames, to.num * from.den, to.den * from.num));
    return ClipPtr(node);
}

Value lanczosResize(const CallContext& cx, const CallArgs& a) {
    const Params p(cx, a, {"clip", "target_width", "target_height"});
    const ClipPtr c = p.clip(0);
    if (isEmpty(c))
        return c;
    needVideo(cx, c);
    const int64_t w = p.integer(1), h = p.integer(2);
    checkSize(cx, w, h, c->video.pixel);
    auto node = derive(NodeKind::Resize, c);
    // The target size is recorded only in the video facts; unlike Crop, this step puts nothing in
    // ints.
    node->video.width = int(w);
    node->video.height = int(h);
    return ClipPtr(node);
}

Value resampleAudio(const CallContext& cx, const CallArgs& a) {
    const Params p(cx, a, {"clip", "new_rate_numerator"});
    const ClipPtr c = p.clip(0);
    const int64_t rate = p.integer(1);
    if (rate < 8000 || rate > 384000)
        cx.fail("a sample rate of " + std::to_string(rate) + " is not possible");
    // A clip without sound passes through instead of failing, and one already at the wanted rate
    // gets no needless step.
    if (!c->audio.hasAudio() || c->audio.sampleRate == rate)
        return c;
    auto node = derive(NodeKind::ResampleAudio, c);
    node->audio.sampleRate = int(rate);
    // Keeps the duration: 441000 samples at 44100 Hz become 480000 at 48000 Hz.
    node->audio.samples = scaleRounded(c->audio.samples, rate, c->audio.sampleRate);
    return ClipPtr(node);
}

Value convertToYv12(const CallContext& cx, const CallArgs& a) {
    const ClipPtr c = Params(cx, a, {"clip"}).clip(0);
    if (isEmpty(c))
        return c;
    needVideo(cx, c);
    if (c->video.pixel == PixelKind::Yuv420p)
        return c;
    // Checked against the new pixel kind: a picture 641 wide may be fine as it is but cannot
    // become 4:2:0.
    checkSize(cx, c->video.width, c->video.height, PixelKind::Yuv420p);
    auto node = derive(NodeKind::ConvertToYuv, c);
    node->video.pixel = PixelKind::Yuv420p;
    return ClipPtr(node);
}

// Channel numbers start at 1. Order and repeats are kept, so {2, 1} swaps a stereo pair and {1, 1}
// makes two channels out of one.
ClipPtr channelsOf(const CallContext& cx, const ClipPtr& c, std::vector<int64_t> channels) {
    needAudio(cx, c);
    for (int64_t ch : channels) {
        if (ch < 1 || ch > c->audio.channels)
            cx.fail("the clip has no channel " + std::to_string(ch));
    }
    auto node = derive(NodeKind::GetChannel, c);
    // The count has to be read before the list is moved into the node on the next line.
    node->audio.channels = int(channels.size());
    node->ints = std::move(channels);
    return node;
}

Value getChannel(const CallContext& cx, const CallArgs& a) {
    // The number of channels is open, which a fixed list of parameter names cannot express, so the
    // arguments are walked by hand and named ones are refused.
    if (a.positional.size() < 2 || !a.named.empty())
        cx.fail("takes a clip and channel numbers");
    // A temporary argument list with just the first value lets Params do the usual clip check. It
    // lives until the end of this statement, and clip() returns a pointer of its own, so nothing
    // dangles.
    const ClipPtr c = Params(cx, {{a.positional[0]}, {}}, {"clip"}).clip(0);
    std::vector<int64_t> channels;
    for (size_t i = 1; i < a.positional.size(); ++i) {
        const auto* n = std::get_if<int64_t>(&a.positional[i]);
        if (!n)
            cx.fail("channel numbers must be int");
        channels.push_back(*n);
    }
    return channelsOf(cx, c, std::move(channels));
}

Value getLeftChannel(const CallContext& cx, const CallArgs& a) {
    return channelsOf(cx, Params(cx, a, {"clip"}).clip(0), {1});
}

// A one-channel clip's right side is its only channel.
Value getRightChannel(const CallContext& cx, const CallArgs& a) {
    const ClipPtr c = Params(cx, a, {"clip"}).clip(0);
    needAudio(cx, c);
    return channelsOf(cx, c, {c->audio.channels == 1 ? 1 : 2});
}

Value mixAudio(const CallContext& cx, const CallArgs& a) {
    const Params p(cx, a, {"clip1", "clip2", "clip1_factor", "clip2_factor"});
    const ClipPtr x = p.clip(0), y = p.clip(1);
    needAudio(cx, x);
    needAudio(cx, y);
    if (x->audio.channels != y->audio.channels || x->audio.sampleRate != y->audio.sampleRate)
        cx.fail("the two clips' sound differs in channels or rate");
    const double fx = p.real(2, 0.5);
    // The result takes its picture and its sound length from the first clip; the second one's
    // length is not compared.
    auto node = derive(NodeKind::MixAudio, x);
    node->inputs.push_back(y);
    // With the second factor left out the two add up to 1, so 0.7 for the first gives 0.3 for the
    // second. A second factor given in the script is used as it stands.
    node->reals = {fx, p.real(3, 1.0 - fx)};
    return ClipPtr(node);
}

Value mergeChannels(const CallContext& cx, const CallArgs& a) {
    if (a.positional.empty() || !a.named.empty())
        cx.fail("takes clips");
    std::shared_ptr<ClipNode> node;
    for (const Value& v : a.positional) {
        const auto* c = std::get_if<ClipPtr>(&v);
        if (!c)
            cx.fail("takes clips, not " + std::string(typeName(v)));
        needAudio(cx, *c);
        if (!node) {
            // The first clip sets the picture, the sample rate and the length; derive() has
            // already made it input 0, so the loop moves on without adding it again. As an empty
            // argument list was refused above, the node exists when the loop ends.
            node = derive(NodeKind::MergeChannels, *c);
            continue;
        }
        if ((*c)->audio.sampleRate != node->audio.sampleRate)
            cx.fail("the clips' sound differs in rate");
        node->inputs.push_back(*c);
        // Channels are appended in argument order: a stereo clip followed by a mono one gives
        // three, the mono channel last.
        node->audio.channels += (*c)->audio.channels;
        if (node->audio.channels > 64)
            cx.fail("too many channels");
    }
    return ClipPtr(node);
}

Value amplify(const CallContext& cx, const CallArgs& a) {
    const Params p(cx, a, {"clip", "amount"});
    const ClipPtr c = p.clip(0);
    needAudio(cx, c);
    auto node = derive(NodeKind::Amplify, c);
    // The factor is stored as given, with no range check, and one value applies to every channel.
    node->reals = {p.real(1)};
    return ClipPtr(node);
}

// A black 640 × 480 picture at 24 fps for ten seconds with stereo silence.
Value blackness(const CallContext& cx, const CallArgs& a) {
    (void)Params(cx, a, {});
    auto node = std::make_shared<ClipNode>();
    node->kind = NodeKind::Blank;
    // Picture and sound have to last equally long: 240 frames / 24 and 441000 samples / 44100 are
    // both 10 seconds.
    node->video = VideoFacts{640, 480, PixelKind::Bgra, Rate{24, 1}, 240};
    node->audio = AudioFacts{44100, 2, 441000};
    return ClipPtr(node);
}

Value subtitleText(const CallContext& cx, const CallArgs& a) {
    const Params p(
        cx, a,
        {"clip", "text", "x", "y", "first_frame", "last_frame", "font", "size", "text_color"});
    const ClipPtr c = p.clip(0);
    needVideo(cx, c);
    auto node = derive(NodeKind::Subtitle, c);
    node->text = p.text(1);
    // The order in ints is colour, size, x, y, which differs from the order of the script's
    // arguments; whoever reads the node must follow this one.
    node->ints = {p.integer(8, 0xFFFF00), p.integer(7, 18), p.integer(2, 8), p.integer(3, 18)};
    return ClipPtr(node);
}

Value flipVertical(const CallContext& cx, const CallArgs& a) {
    const ClipPtr c = Params(cx, a, {"clip"}).clip(0);
    needVideo(cx, c);
    return ClipPtr(derive(NodeKind::FlipVertical, c));
}

} // namespace

ClipPtr emptyClip() {
    auto node = std::make_shared<ClipNode>();
    // Shares its kind with Blackness(); the facts tell them apart, as this one sets no size and no
    // sound.
    node->kind = NodeKind::Blank;
    node->video.frames = 0;
    return node;
}

Builtin findBuiltin(const std::string& name) {
    // The keys are lower case and matched exactly, so the name must arrive lower-cased, as the
    // parser stores it. The table is built once, on the first call, and a name missing from it
    // gives null, which the caller has to test before calling.
    static const std::map<std::string, Builtin> kTable = {
        {"setmemorymax", setMemoryMax},
        {"setworkingdir", setWorkingDir},
        {"import", importFile},
        {"loadplugin", loadPlugin},
        {"directshowsource", directShowSource},
        {"ffindex", ffIndex},
        {"ffaudiosource", ffAudioSource},
        {"ffvideosource", ffVideoSource},
        {"audiodub", audioDub},
        {"audiochannels", audioChannels},
        {"width", width},
        {"height", height},
        {"framecount", frameCount},
        {"isyv12", isYv12},
        {"crop", crop},
        {"addborders", addBorders},
        {"displayratio", displayRatio},
        {"textsub", textSub},
        {"vobsub", vobSub},
        {"trim", trim},
        {"changefps", changeFps},
        {"lanczosresize", lanczosResize},
        {"resampleaudio", resampleAudio},
        {"converttoyv12", convertToYv12},
        {"getchannel", getChannel},
        {"getleftchannel", getLeftChannel},
        {"getrightchannel", getRightChannel},
        {"mixaudio", mixAudio},
        {"mergechannels", mergeChannels},
        {"amplify", amplify},
        {"blackness", blackness},
        {"subtitle", subtitleText},
        {"flipvertical", flipVertical},
    };
    const auto it = kTable.find(name);
    return it == kTable.end() ? nullptr : it->second;
}

} // namespace script

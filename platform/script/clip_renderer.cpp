/*
 * Renders the pictures and sound of a clip graph on request: a call enters at the root and
 * recurses through the inputs down to the sources, and each node reshapes what its input returned.
 * Construction walks the graph first, loading subtitle tracks and listing the streams behind every
 * splice. While rendering, a splice tells the opener which streams to prefetch or close as
 * playback moves from part to part, so requests change state as well as read it. Picture and sound
 * positions in a splice are tracked separately, since the two are requested independently.
 */
#include "platform/script/clip_renderer.h"

#include "platform/script/subtitle_track.h"

#include <ffms.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <thread>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace script {
namespace {

// Copies the planes of a decoded FFMS2 frame (YUV 4:2:0) into a packed picture.
Picture fromFfms(const FFMS_Frame* f, int width, int height) {
    Picture p = Picture::black(width, height);
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane ? width / 2 : width;
        const int h = plane ? height / 2 : height;
        std::vector<uint8_t>& dst = plane == 0 ? p.y : (plane == 1 ? p.u : p.v);
        // Rows are copied one at a time because FFMS2 may pad its lines beyond the visible width,
        // while a Picture's rows follow one another without gaps. For 1920×1080 this is 1080 rows
        // of 1920 bytes, then 540 rows of 960 for each chroma plane.
        for (int row = 0; row < h; ++row)
            std::memcpy(dst.data() + size_t(row) * size_t(w),
                        f->Data[plane] + size_t(row) * size_t(f->Linesize[plane]), size_t(w));
    }
    return p;
}

// Offsets and sizes are halved for the chroma planes: left 8, top 4 starts at row 4, column 8 in y
// but at row 2, column 4 in u and v. The copy does no clamping, so the rectangle has to lie inside
// the input.
Picture cropped(const Picture& in, int left, int top, int width, int height) {
    Picture out = Picture::black(width, height);
    for (int plane = 0; plane < 3; ++plane) {
        const int s = plane ? 2 : 1;
        const std::vector<uint8_t>& src = plane == 0 ? in.y : (plane == 1 ? in.u : in.v);
        std::vector<uint8_t>& dst = plane == 0 ? out.y : (plane == 1 ? out.u : out.v);
        for (int row = 0; row < height / s; ++row)
            std::memcpy(dst.data() + size_t(row) * size_t(width / s),
                        src.data() + size_t(row + top / s) * size_t(in.width / s) +
                            size_t(left / s),
                        size_t(width / s));
    }
    return out;
}

// The black canvas supplies the borders and the input is copied in at the left/top offset; right
// and bottom matter only for the canvas size. 1920×800 with 140 above and below gives 1920×1080.
Picture bordered(const Picture& in, int left, int top, int right, int bottom) {
    Picture out = Picture::black(in.width + left + right, in.height + top + bottom);
    for (int plane = 0; plane < 3; ++plane) {
        const int s = plane ? 2 : 1;
        const std::vector<uint8_t>& src = plane == 0 ? in.y : (plane == 1 ? in.u : in.v);
        std::vector<uint8_t>& dst = plane == 0 ? out.y : (plane == 1 ? out.u : out.v);
        for (int row = 0; row < in.height / s; ++row)
            std::memcpy(dst.data() + size_t(row + top / s) * size_t(out.width / s) +
                            size_t(left / s),
                        src.data() + size_t(row) * size_t(in.width / s), size_t(in.width / s));
    }
    return out;
}

Picture flipped(const Picture& in) {
    Picture out = in;
    for (int plane = 0; plane < 3; ++plane) {
        const int s = plane ? 2 : 1;
        const int w = in.width / s, h = in.height / s;
        const std::vector<uint8_t>& src = plane == 0 ? in.y : (plane == 1 ? in.u : in.v);
        std::vector<uint8_t>& dst = plane == 0 ? out.y : (plane == 1 ? out.u : out.v);
        // Rows are read from the input and not from `out`, whose upper half is already overwritten
        // when the lower half is filled.
        for (int row = 0; row < h; ++row)
            std::memcpy(dst.data() + size_t(row) * size_t(w),
                        src.data() + size_t(h - 1 - row) * size_t(w), size_t(w));
    }
    return out;
}

// Sample frames before frame `first` of a clip at `rate` with sound at `sampleRate`.
int64_t samplesBefore(int64_t first, const Rate& rate, int sampleRate) {
    // Counting from frame 0 each time keeps rounding errors from adding up. At 30000/1001 fps and
    // 48000 Hz, frame 1 starts at 1601.6, rounded to 1602, while frame 30 starts at exactly 48048.
    return scaleRounded(first, int64_t(sampleRate) * rate.den, rate.num);
}

// The streams that `node` reads, added to `into` once each.
void collectStreams(const ClipNode& node, std::vector<std::pair<std::string, int64_t>>& into) {
    // The key's second half is -2 for the file's pictures and the audio track number otherwise. A
    // source opened for both adds two keys, so its pictures and sound can be closed independently.
    if (node.kind == NodeKind::Source) {
        auto add = [&into](std::pair<std::string, int64_t> key) {
            if (std::find(into.begin(), into.end(), key) == into.end())
                into.push_back(std::move(key));
        };
        if (node.ints.at(0) != 2)
            add({node.text, -2});
        if (node.ints.at(0) != 1)
            add({node.text, node.ints.at(1)});
    }
    for (const ClipPtr& input : node.inputs)
        collectStreams(*input, into);
}

} // namespace

// Both walks must finish before the first request, because the splice cases look up their state
// with at(), which throws for a node that was not collected. The maps are keyed by node address;
// these stay valid as long as m_root holds the graph.
ClipRenderer::ClipRenderer(ClipPtr root, FfmsOpener& opener)
    : m_root(std::move(root)), m_opener(opener) {
    collectSubtitles(*m_root);
    collectJoins(*m_root);
}

ClipRenderer::~ClipRenderer() {
    // The scaler contexts are raw swscale pointers, released here or when scalerFor drops one from
    // the list.
    for (Scaler& scaler : m_scalers)
        sws_freeContext(scaler.context);
}

void ClipRenderer::collectJoins(const ClipNode& node) {
    // A splice used twice in the graph is one node and so shares one state; the count check keeps
    // its stream lists from being appended a second time.
    if (node.kind == NodeKind::Splice && !m_joins.count(&node)) {
        JoinState& join = m_joins[&node];
        for (const ClipPtr& part : node.inputs) {
            join.streams.emplace_back();
            collectStreams(*part, join.streams.back());
        }
        // The second part's pictures are requested already at construction, since playback is
        // taken to begin in part 0.
        prefetchAfter(join, 0);
    }
    for (const ClipPtr& input : node.inputs)
        collectJoins(*input);
}

void ClipRenderer::prefetchAfter(const JoinState& join, int part) {
    if (part + 1 >= int(join.streams.size()))
        return;
    const StreamSet& now = join.streams[size_t(part)];
    // Only picture streams are requested, and only those the current part does not read itself.
    // Two trims of the same file joined together therefore prefetch nothing.
    for (const auto& key : join.streams[size_t(part) + 1])
        if (key.second == -2 && std::find(now.begin(), now.end(), key) == now.end())
            m_opener.prefetchVideo(key.first);
}

void ClipRenderer::soundPartChanged(JoinState& join, int to) {
    if (join.soundPart == to)
        return;
    const StreamSet& next = join.streams[size_t(to)];
    // A track that the new part reads too stays open, so joining two cuts of one file does not
    // close and reopen its sound at the seam.
    for (const auto& key : join.streams[size_t(join.soundPart)])
        if (key.second != -2 && std::find(next.begin(), next.end(), key) == next.end())
            m_opener.closeAudio(key.first, int(key.second));
    join.soundPart = to;
}

void ClipRenderer::partChanged(JoinState& join, int to) {
    if (join.videoPart == to)
        return;
    // The pictures of the part left and of the one opened after it, unless part `to` or the
    // one after it reads them.
    auto reads = [&join](int part, const std::pair<std::string, int64_t>& key) {
        // The part after `to` may lie past the end of the list, in which case it reads nothing.
        if (part < 0 || part >= int(join.streams.size()))
            return false;
        const StreamSet& set = join.streams[size_t(part)];
        return std::find(set.begin(), set.end(), key) != set.end();
    };
    // The part after the old one is included because prefetchAfter had requested it. With files A,
    // B, C, moving from part 0 to 1 closes A, keeps B and requests C; jumping from part 0 to 2
    // closes both A and B.
    for (const int left : {join.videoPart, join.videoPart + 1}) {
        if (left >= int(join.streams.size()))
            continue;
        for (const auto& key : join.streams[size_t(left)])
            if (key.second == -2 && !reads(to, key) && !reads(to + 1, key))
                m_opener.closeVideo(key.first);
    }
    join.videoPart = to;
    prefetchAfter(join, to);
}

namespace {

// Serves as the release callback of buffers whose memory belongs to a Picture's vectors. Passing
// no callback would make FFmpeg free that memory itself.
void keepBuffer(void*, uint8_t*) {}

// An AVFrame over a picture's planes (not owned: the picture outlives the frame's use), as the
// frame scaling calls want them (reference-counted planes).
struct PictureFrame {
    explicit PictureFrame(Picture& p) : frame(av_frame_alloc()) {
        if (!frame)
            return;
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = p.width;
        frame->height = p.height;
        std::vector<uint8_t>* planes[3] = {&p.y, &p.u, &p.v};
        for (int i = 0; i < 3; ++i) {
            frame->data[i] = planes[i]->data();
            frame->linesize[i] = i ? p.width / 2 : p.width;
            // The destination needs its buffers set as well: sws_scale_frame allocates its own
            // memory for a frame without them, and the scaled picture would never reach the
            // Picture.
            frame->buf[i] =
                av_buffer_create(planes[i]->data(), planes[i]->size(), keepBuffer, nullptr, 0);
            // av_frame_free also releases the buffers attached so far and sets the pointer to
            // null, which the next check and the users of this type rely on to detect failure.
            if (!frame->buf[i])
                av_frame_free(&frame);
            if (!frame)
                return;
        }
    }
    ~PictureFrame() { av_frame_free(&frame); }
    PictureFrame(const PictureFrame&) = delete;
    PictureFrame& operator=(const PictureFrame&) = delete;
    AVFrame* frame = nullptr;
};

// Lanczos over a few slice threads: a 1080p picture scaled on one thread alone would hold up
// the encoder. The machine's other cores decode and encode.
constexpr int kScalerThreads = 4;
// Scalers kept made: the playing part's and the next part's (a scaler's buffers for its
// threads are large; one per part of a long merge would add up).
constexpr size_t kScalersKept = 2;

// The context is configured option by option because the thread count has to be set before
// sws_init_context. Returns null on failure, with nothing left allocated; otherwise the caller
// owns the context.
SwsContext* lanczosScaler(int inWidth, int inHeight, int width, int height) {
    SwsContext* sws = sws_alloc_context();
    if (!sws)
        return nullptr;
    av_opt_set_int(sws, "srcw", inWidth, 0);
    av_opt_set_int(sws, "srch", inHeight, 0);
    av_opt_set_int(sws, "src_format", AV_PIX_FMT_YUV420P, 0);
    av_opt_set_int(sws, "dstw", width, 0);
    av_opt_set_int(sws, "dsth", height, 0);
    av_opt_set_int(sws, "dst_format", AV_PIX_FMT_YUV420P, 0);
    av_opt_set_int(sws, "sws_flags", SWS_LANCZOS, 0);
    // hardware_concurrency may return 0 when the count is unknown, which the clamp turns into 1.
    // Two cores give 2 threads, sixteen give 4.
    av_opt_set_int(sws, "threads",
                   std::clamp(int(std::thread::hardware_concurrency()), 1, kScalerThreads), 0);
    if (sws_init_context(sws, nullptr, nullptr) < 0) {
        sws_freeContext(sws);
        return nullptr;
    }
    return sws;
}

} // namespace

// The returned context still belongs to m_scalers and is valid only until a later call evicts it,
// so callers must neither free nor keep it.
SwsContext* ClipRenderer::scalerFor(int inWidth, int inHeight, int width, int height) {
    const auto same = [&](const Scaler& s) {
        return s.inWidth == inWidth && s.inHeight == inHeight && s.width == width &&
               s.height == height;
    };
    auto it = std::find_if(m_scalers.begin(), m_scalers.end(), same);
    if (it == m_scalers.end()) {
        // The front is the least recently used entry. After sizes A, B, A the order is B, A, so a
        // request for C frees B and keeps A.
        if (m_scalers.size() >= kScalersKept) {
            sws_freeContext(m_scalers.front().context);
            m_scalers.erase(m_scalers.begin());
        }
        SwsContext* made = lanczosScaler(inWidth, inHeight, width, height);
        if (!made)
            return nullptr;
        m_scalers.push_back(Scaler{made, inWidth, inHeight, width, height});
        return made;
    }
    // The most recently used last.
    std::rotate(it, it + 1, m_scalers.end());
    return m_scalers.back().context;
}

Picture ClipRenderer::resized(const ClipNode& node, Picture in) {
    const int width = node.video.width, height = node.video.height;
    if (in.width == width && in.height == height)
        return in;
    Picture out = Picture::black(width, height);
    SwsContext* const sws = scalerFor(in.width, in.height, width, height);
    // If no scaler can be made, or a frame cannot be wrapped below, the result is a black picture
    // of the target size, so the nodes above still get the dimensions they expect.
    if (!sws)
        return out;
    PictureFrame src(in);
    PictureFrame dst(out);
    if (src.frame && dst.frame)
        sws_scale_frame(sws, dst.frame, src.frame);
    return out;
}

void ClipRenderer::collectSubtitles(const ClipNode& node) {
    if ((node.kind == NodeKind::TextSub || node.kind == NodeKind::VobSub) &&
        !m_subtitles.count(&node)) {
        std::string error;
        // A VobSub node names its pair without extension, hence the added ".idx", and passes -1 as
        // the stream. A TextSub node with ints takes that stream out of a media file; without ints
        // its text is the subtitle file itself.
        auto track = node.kind == NodeKind::VobSub
                         ? SubtitleTrack::loadStream(node.text + ".idx", -1, &error)
                     : node.ints.empty()
                         ? SubtitleTrack::load(node.text, &error)
                         : SubtitleTrack::loadStream(node.text, int(node.ints[0]), &error);
        // The first error is the one kept. A failed track is still stored, as null, so it is not
        // loaded again and frameOf leaves the picture without subtitles.
        if (!track && m_error.empty())
            m_error = error;
        m_subtitles[&node] = std::move(track);
    }
    for (const ClipPtr& input : node.inputs)
        collectSubtitles(*input);
}

Picture ClipRenderer::frame(int64_t n) {
    if (!m_root->video.hasVideo())
        return {};
    // Requests outside the clip show its nearest frame: with 100 frames, -5 gives 0 and 250 gives
    // 99. The inner max keeps the upper bound at 0 when the length is 0.
    return frameOf(*m_root,
                   std::clamp<int64_t>(n, 0, std::max<int64_t>(0, m_root->video.frames - 1)));
}

Picture ClipRenderer::frameOf(const ClipNode& node, int64_t n) {
    const VideoFacts& v = node.video;
    // Clamped again at every node because the index arithmetic of a parent may point past its
    // input's end; the input's last frame is then repeated.
    n = std::clamp<int64_t>(n, 0, std::max<int64_t>(0, v.frames - 1));
    switch (node.kind) {
    case NodeKind::Source: {
        FfmsVideo* stream = m_opener.video(node.text);
        if (!stream)
            return Picture::black(v.width, v.height);
        FFMS_ErrorInfo info{};
        // Sources of this kind are addressed by time, the others by frame index: frame 50 at 25
        // fps asks for the picture at 2.0 seconds.
        const bool byTime = node.ints.at(2) == int64_t(SourceKind::DirectShow);
        const FFMS_Frame* f =
            byTime ? FFMS_GetFrameByTime(stream->source,
                                         double(n) * double(v.rate.den) / double(v.rate.num), &info)
                   : FFMS_GetFrame(stream->source, int(n), &info);
        // The frame belongs to FFMS2 and lasts only until the next request on that source, so it
        // is copied at once.
        return f ? fromFfms(f, stream->width, stream->height) : Picture::black(v.width, v.height);
    }
    case NodeKind::Blank:
    case NodeKind::Subtitle:
        // Clearing the lowest bit makes odd sizes even (641 becomes 640), as the half-size chroma
        // planes need.
        return Picture::black(v.width & ~1, v.height & ~1);
    case NodeKind::Crop:
        return cropped(frameOf(*node.inputs[0], n), int(node.ints[0]), int(node.ints[1]),
                       int(node.ints[2]), int(node.ints[3]));
    case NodeKind::AddBorders:
        return bordered(frameOf(*node.inputs[0], n), int(node.ints[0]), int(node.ints[1]),
                        int(node.ints[2]), int(node.ints[3]));
    case NodeKind::Resize:
        return resized(node, frameOf(*node.inputs[0], n));
    case NodeKind::FlipVertical:
        return flipped(frameOf(*node.inputs[0], n));
    case NodeKind::ChangeFps: {
        const Rate from = node.inputs[0]->video.rate;
        // The source frame showing at this frame's start.
        const int64_t src = scaleRounded(n, v.rate.den * from.num, v.rate.num * from.den);
        return frameOf(*node.inputs[0], src);
    }
    case NodeKind::Trim:
        return frameOf(*node.inputs[0], n + node.ints[0]);
    case NodeKind::Splice: {
        JoinState& join = m_joins.at(&node);
        int index = 0;
        // The index is reduced by each part's length until it falls inside one: with parts of 100
        // and 50 frames, frame 120 becomes frame 20 of the second. The last part takes whatever
        // remains.
        for (const ClipPtr& part : node.inputs) {
            if (n < part->video.frames || index + 1 == int(node.inputs.size())) {
                // Called before the part is rendered, so streams no longer needed are closed
                // before new ones are read.
                partChanged(join, index);
                return frameOf(*part, std::min(n, part->video.frames - 1));
            }
            n -= part->video.frames;
            ++index;
        }
        return Picture::black(v.width, v.height);
    }
    case NodeKind::TextSub:
    case NodeKind::VobSub: {
        Picture p = frameOf(*node.inputs[0], n);
        const auto it = m_subtitles.find(&node);
        // The time in milliseconds comes from this node's own frame number: frame 100 at 25 fps is
        // 4000. A Trim further up has already added its first frame to n, so the lines stay
        // matched to the picture they were written for.
        if (it != m_subtitles.end() && it->second)
            it->second->drawOnto(p, scaleRounded(n, 1000 * v.rate.den, v.rate.num));
        return p;
    }
    // Nodes that leave the picture alone pass their first input's through. For AudioDub that is
    // the video clip, while samplesOf takes the sound from the second input.
    default:
        return frameOf(*node.inputs[0], n);
    }
}

std::vector<float> ClipRenderer::samples(int64_t start, int64_t count) {
    if (!m_root->audio.hasAudio() || count <= 0)
        return {};
    return samplesOf(*m_root, start, count);
}

std::vector<float> ClipRenderer::samplesOf(const ClipNode& node, int64_t start, int64_t count) {
    const AudioFacts& a = node.audio;
    const int ch = std::max(1, a.channels);
    // Start and count are in samples per channel and the floats are interleaved, so 1024 stereo
    // samples take 2048 values. The buffer begins as silence, and the cases below fill in only
    // what exists.
    std::vector<float> out(size_t(count) * size_t(ch), 0.0f);
    if (!a.hasAudio() || start >= a.samples || start + count <= 0)
        return out;
    switch (node.kind) {
    case NodeKind::Source: {
        FfmsAudio* stream = m_opener.audio(node.text, int(node.ints[1]));
        if (!stream)
            return out;
        // Only the overlap with the stream is read. A start of -100 with a count of 1000 reads
        // samples 0 to 900 and places them 100 samples into the buffer. The stream has to deliver
        // floats with this node's channel count, for which the buffer is sized.
        const int64_t from = std::max<int64_t>(0, start);
        const int64_t to = std::min(start + count, stream->samples);
        if (to > from) {
            FFMS_ErrorInfo info{};
            FFMS_GetAudio(stream->source, out.data() + size_t(from - start) * size_t(ch), from,
                          to - from, &info);
        }
        return out;
    }
    case NodeKind::Blank:
        return out;
    case NodeKind::AudioDub:
        return samplesOf(*node.inputs[1], start, count);
    case NodeKind::Trim: {
        const ClipNode& in = *node.inputs[0];
        // The trimmed clip's sample 0 is the input's first sample of the first kept frame:
        // starting at frame 250, at 25 fps and 48000 Hz, adds 480000.
        return samplesOf(in, start + samplesBefore(node.ints[0], in.video.rate, a.sampleRate),
                         count);
    }
    case NodeKind::Splice: {
        // Each part's sound covers exactly its picture; parts without sound are silent.
        JoinState& join = m_joins.at(&node);
        int64_t partStart = 0;
        int index = 0;
        for (const ClipPtr& part : node.inputs) {
            const int64_t length = samplesBefore(part->video.frames, node.video.rate, a.sampleRate);
            // The part holding the start of the request becomes the current one. A request that
            // runs over a seam therefore keeps the earlier part's tracks open until a later
            // request begins in the next part.
            if (start < partStart + length || index + 1 == int(node.inputs.size())) {
                soundPartChanged(join, index);
                break;
            }
            partStart += length;
            ++index;
        }
        // The second pass gathers sound from every part the request touches, using the same
        // rounded lengths as the first. With parts of 192000 samples, a request for 2000 from
        // 191000 takes the last 1000 of one part and the first 1000 of the next.
        partStart = 0;
        for (const ClipPtr& part : node.inputs) {
            const int64_t length = samplesBefore(part->video.frames, node.video.rate, a.sampleRate);
            const int64_t from = std::max(start, partStart);
            const int64_t to = std::min(start + count, partStart + length);
            if (to > from && part->audio.hasAudio()) {
                // At the first part's rate and channel count: fewer channels repeat the last,
                // more fold onto the output's channels in turn at an equal share.
                const std::vector<float> got =
                    resampled(*part, a.sampleRate, from - partStart, to - from);
                const int pch = part->audio.channels;
                const float share = pch > ch ? float(ch) / float(pch) : 1.0f;
                for (int64_t i = 0; i < to - from; ++i) {
                    float* dst = out.data() + size_t(from - start + i) * size_t(ch);
                    const float* src = got.data() + size_t(i) * size_t(pch);
                    // Mono into stereo copies channel 0 to both sides. Six channels into two use a
                    // share of 1/3: channels 0, 2 and 4 add up on the left, 1, 3 and 5 on the
                    // right, starting from the silence already in the buffer.
                    if (pch <= ch) {
                        for (int c = 0; c < ch; ++c)
                            dst[c] = src[std::min(c, pch - 1)];
                    } else {
                        for (int k = 0; k < pch; ++k)
                            dst[k % ch] += src[k] * share;
                    }
                }
            }
            partStart += length;
        }
        return out;
    }
    case NodeKind::GetChannel: {
        const ClipNode& in = *node.inputs[0];
        const std::vector<float> got = samplesOf(in, start, count);
        // The script's channel numbers start at 1, hence the subtraction; the list {2, 1} swaps a
        // stereo pair. The input is stepped by its own channel count, which may differ from the
        // output's.
        for (int64_t i = 0; i < count; ++i)
            for (int c = 0; c < ch; ++c)
                out[size_t(i) * size_t(ch) + size_t(c)] =
                    got[size_t(i) * size_t(in.audio.channels) + size_t(node.ints[size_t(c)] - 1)];
        return out;
    }
    case NodeKind::MixAudio: {
        const std::vector<float> x = samplesOf(*node.inputs[0], start, count);
        const std::vector<float> y = samplesOf(*node.inputs[1], start, count);
        // Both inputs are indexed by the output's length, so each must have at least as many
        // channels as this node.
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = float(x[i] * node.reals[0] + y[i] * node.reals[1]);
        return out;
    }
    case NodeKind::MergeChannels: {
        // The offset is the first output channel of the current input: a stereo clip followed by a
        // mono one fills channels 0 and 1, then 2. The node's channel count has to cover the sum
        // of its inputs'.
        int offset = 0;
        for (const ClipPtr& input : node.inputs) {
            const int ich = input->audio.channels;
            const std::vector<float> got = samplesOf(*input, start, count);
            for (int64_t i = 0; i < count; ++i)
                for (int c = 0; c < ich; ++c)
                    out[size_t(i) * size_t(ch) + size_t(offset + c)] =
                        got[size_t(i) * size_t(ich) + size_t(c)];
            offset += ich;
        }
        return out;
    }
    case NodeKind::Amplify: {
        out = samplesOf(*node.inputs[0], start, count);
        // Values are held at full scale instead of passing it: 0.5 times 3 gives 1.0, not 1.5.
        for (float& s : out)
            s = std::clamp(float(s * node.reals[0]), -1.0f, 1.0f);
        return out;
    }
    case NodeKind::ResampleAudio:
        return resampled(*node.inputs[0], a.sampleRate, start, count);
    default:
        return samplesOf(*node.inputs[0], start, count);
    }
}

// Linear interpolation between the input's neighbouring samples; the input itself when the
// rates agree.
std::vector<float> ClipRenderer::resampled(const ClipNode& in, int rate, int64_t start,
                                           int64_t count) {
    if (in.audio.sampleRate == rate)
        return samplesOf(in, start, count);
    const int ch = std::max(1, in.audio.channels);
    std::vector<float> out(size_t(count) * size_t(ch), 0.0f);
    // Input samples per output sample: 44100 Hz to 48000 Hz gives 0.91875. The channel count stays
    // the input's; only the splice case adapts channels, after this call.
    const double step = double(in.audio.sampleRate) / double(rate);
    const int64_t first = int64_t(std::floor(double(start) * step));
    // The two extra samples cover the fraction dropped by rounding `first` down and the right-hand
    // neighbour of the last position. For 480 samples from 48000, 443 are read from 44100.
    const int64_t span = int64_t(std::ceil(double(count) * step)) + 2;
    const std::vector<float> got = samplesOf(in, first, span);
    for (int64_t i = 0; i < count; ++i) {
        // Positions are derived from the absolute sample number, so consecutive requests meet
        // without a jump. In the same example the second output lies at 0.91875 and mixes 8.125%
        // of the first input sample with 91.875% of the second.
        const double pos = double(start + i) * step - double(first);
        const int64_t k = std::clamp<int64_t>(int64_t(pos), 0, span - 2);
        const double f = pos - double(k);
        for (int c = 0; c < ch; ++c)
            out[size_t(i) * size_t(ch) + size_t(c)] =
                float(got[size_t(k) * size_t(ch) + size_t(c)] * (1 - f) +
                      got[size_t(k + 1) * size_t(ch) + size_t(c)] * f);
    }
    return out;
}

} // namespace script

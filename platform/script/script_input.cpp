/*
 * Turns a script written by the run into program-fed input. resolve() checks the name, loads the
 * text into a clip tree, puts a ClipRenderer on top and hands out a frame source, a sound source
 * or both, according to what the clip holds. The sources share one Served, so the opener and the
 * renderer live until the last source is gone. Pictures come through a read-ahead and are then
 * copied or scaled, while sound is asked of the renderer directly. The renderer must be in place
 * before either source is used, and ScriptFrames already reads it while being constructed.
 */
#include "platform/script/script_input.h"

#include "platform/script/clip_renderer.h"
#include "platform/script/ffms_opener.h"
#include "platform/script/frame_read_ahead.h"
#include "platform/script/script_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <mutex>

extern "C" {
#include <libswscale/swscale.h>
}

namespace script {
namespace {

// The loaded script shared by its frame and sound sources. The renderer's pictures are made on
// the frame source's read-ahead thread alone; its sound is read under soundLock (the engine
// may ask from more than one thread).
struct Served {
    // The flag is taken over first, because the opener is given the raw pointer to it; the order
    // of the members below decides this, not the order written here.
    explicit Served(std::shared_ptr<std::atomic<bool>> stopFlag)
        : stop(std::move(stopFlag)), opener(stop.get()) {}
    std::shared_ptr<std::atomic<bool>> stop; // outlives the opener
    FfmsOpener opener;
    // Null until the script has loaded. It is given the opener by resolve(), so it stands after it
    // here and is destroyed before it.
    std::unique_ptr<ClipRenderer> renderer;
    std::mutex soundLock;
};

class ScriptFrames final : public media::FrameSource {
public:
    // The parameter has been moved from by the time m_ahead is set up, so the renderer is reached
    // through m_served, which must therefore be declared before m_ahead. The lambda holds a plain
    // pointer; m_served keeps its target alive.
    explicit ScriptFrames(std::shared_ptr<Served> served)
        : m_served(std::move(served)),
          m_ahead([r = m_served->renderer.get()](int64_t n) { return r->frame(n); },
                  m_served->renderer->root().video.frames) {}
    // The context is still null when no frame ever needed scaling, which sws_freeContext accepts.
    ~ScriptFrames() override { sws_freeContext(m_sws); }

    media::FrameAnswer readFrame(const media::FrameRequest& request, QImage& canvas) override {
        const std::lock_guard guard(m_readLock);
        if (request.frameNumber < 0 ||
            request.frameNumber >= m_served->renderer->root().video.frames)
            return media::FrameAnswer::Ended;
        // The range check above comes first, so the read-ahead is only asked for frames the clip
        // has.
        const Picture p = m_ahead.take(request.frameNumber);
        // The cached context is reused while sizes and formats stay the same and replaced
        // otherwise. The old pointer may be freed by the call, so the result must be stored even
        // when it is null. readYuvFrame() shares this context, and switching between the two
        // methods rebuilds it.
        m_sws = sws_getCachedContext(m_sws, p.width, p.height, AV_PIX_FMT_YUV420P, canvas.width(),
                                     canvas.height(), AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr,
                                     nullptr, nullptr);
        if (!m_sws)
            return media::FrameAnswer::Stop;
        const uint8_t* src[3] = {p.y.data(), p.u.data(), p.v.data()};
        // The planes are tightly packed, so a stride is just the plane's width: a picture 640 wide
        // has strides of 640, 320 and 320.
        const int srcStride[3] = {p.width, p.width / 2, p.width / 2};
        uint8_t* dst[1] = {canvas.bits()};
        const int dstStride[1] = {int(canvas.bytesPerLine())};
        sws_scale(m_sws, src, srcStride, 0, p.height, dst, dstStride);
        return media::FrameAnswer::Frame;
    }

    bool servesYuv420() const override { return true; }

    media::FrameAnswer readYuvFrame(const media::FrameRequest& request,
                                    const media::YuvPlanes& planes) override {
        const std::lock_guard guard(m_readLock);
        if (request.frameNumber < 0 ||
            request.frameNumber >= m_served->renderer->root().video.frames)
            return media::FrameAnswer::Ended;
        const Picture p = m_ahead.take(request.frameNumber);
        // At the asked size the planes are copied row for row without the scaler, so the rendered
        // samples reach the encoder unchanged.
        if (p.width == request.width && p.height == request.height) {
            media::copyPackedYuv420(p.y.data(), p.u.data(), p.v.data(), p.width, p.height, planes);
            return media::FrameAnswer::Frame;
        }
        m_sws = sws_getCachedContext(m_sws, p.width, p.height, AV_PIX_FMT_YUV420P, request.width,
                                     request.height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr,
                                     nullptr, nullptr);
        if (!m_sws)
            return media::FrameAnswer::Stop;
        const uint8_t* src[3] = {p.y.data(), p.u.data(), p.v.data()};
        const int srcStride[3] = {p.width, p.width / 2, p.width / 2};
        uint8_t* dst[3] = {planes.y, planes.u, planes.v};
        // The target's strides are the caller's and may be wider than the picture, unlike the
        // packed source.
        const int dstStride[3] = {planes.yStride, planes.uStride, planes.vStride};
        sws_scale(m_sws, src, srcStride, 0, p.height, dst, dstStride);
        return media::FrameAnswer::Frame;
    }

private:
    std::shared_ptr<Served> m_served;
    std::mutex m_readLock;  // one reader at a time (the read-ahead and the scaler below)
    FrameReadAhead m_ahead; // stopped before the renderer it calls goes
    SwsContext* m_sws = nullptr;
};

class ScriptPcm final : public media::PcmSource {
public:
    explicit ScriptPcm(std::shared_ptr<Served> served) : m_served(std::move(served)) {}

    int readPcm(const media::PcmRequest& request, uint8_t* data) override {
        const std::lock_guard guard(m_served->soundLock);
        ClipRenderer& r = *m_served->renderer;
        const AudioFacts& a = r.root().audio;
        // Requests follow one another; a time that rounds to within a sample of where the last
        // one ended continues from there, so that no sample is repeated or dropped.
        int64_t start = scaleRounded(request.timeUs, a.sampleRate, 1000000);
        // If the last read ended at sample 1024, a time that gives 1023 or 1025 starts at 1024,
        // while one that gives 1030 is taken as a jump and starts there.
        if (std::abs(start - m_next) <= 1)
            start = m_next;
        if (start >= a.samples)
            return -1;
        // Two bytes for each 16-bit sample of each channel. In stereo that is 4 bytes, so 4096
        // wanted bytes make 1024 sample frames; near the end the count shrinks to what is left.
        const int frameBytes = 2 * a.channels;
        const int64_t count =
            std::min<int64_t>(request.bytesWanted / frameBytes, a.samples - start);
        const std::vector<float> got = r.samples(start, count);
        auto* out = reinterpret_cast<int16_t*>(data);
        // Full scale maps 1.0 to 32767. Louder sound is clamped before the cast, so 1.2 (39320)
        // becomes 32767 instead of wrapping to a negative value.
        for (size_t i = 0; i < got.size(); ++i)
            out[i] = int16_t(std::clamp(std::lround(got[i] * 32767.0f), -32768L, 32767L));
        m_next = start + count;
        return int(count) * frameBytes;
    }

private:
    std::shared_ptr<Served> m_served;
    int64_t m_next = 0; // the sample after the last one served
};

} // namespace

// The folder is made absolute and cleaned here because isRunScript() compares it as text with a
// path cleaned the same way.
ScriptInputResolver::ScriptInputResolver(QString scriptFolder)
    : m_folder(QDir::cleanPath(QFileInfo(scriptFolder).absoluteFilePath())) {}

// The file must lie directly in the folder, not in one below it, and the whole file name must
// match: "~temp12.avs" and "~TEMP12.AVS" pass, "~temp.avs" does not.
bool ScriptInputResolver::isRunScript(const QString& name) const {
    static const QRegularExpression kName(QStringLiteral("^~temp\\d+\\.avs$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QFileInfo info(name);
    return !m_folder.isEmpty() && QDir::cleanPath(info.absolutePath()) == m_folder &&
           kName.match(info.fileName()).hasMatch();
}

std::optional<core::Result<media::ResolvedInput>>
ScriptInputResolver::resolve(const QString& name) {
    using Answer = core::Result<media::ResolvedInput>;
    // No value means the name is not ours and the caller may open it otherwise; a failed Result
    // means it is ours but cannot be used.
    if (!isRunScript(name))
        return std::nullopt;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return Answer::fail(QStringLiteral("cannot read the script: %1").arg(file.errorString()));
    const QByteArray text = file.readAll();
    // The stop flag is shared, not copied, so stopIndexing() also reaches scripts that are already
    // loading.
    auto served = std::make_shared<Served>(m_stop);
    // Both settings go in before loadScript(), which hands the opener to the evaluator. The
    // subtitle choice is read once, so a later change does not touch this script.
    served->opener.setOwnSubtitles(m_ownSubtitles->load());
    served->opener.setIndexFolder(m_folder.toStdString());
    const auto loaded =
        loadScript(std::string_view(text.constData(), size_t(text.size())), served->opener);
    if (const auto* error = std::get_if<LoadError>(&loaded))
        return Answer::fail(QString::fromStdString(error->text()));
    const LoadedScript& script = std::get<LoadedScript>(loaded);
    if (script.caught)
        return Answer::fail(QString::fromStdString(script.caughtMessage));
    served->renderer = std::make_unique<ClipRenderer>(script.clip, served->opener);
    if (!served->renderer->error().empty())
        return Answer::fail(QString::fromStdString(served->renderer->error()));
    const ClipNode& root = *script.clip;
    media::ResolvedInput r;
    r.formatName = QStringLiteral("script");
    if (root.video.hasVideo()) {
        r.frames = std::make_shared<ScriptFrames>(served);
        r.width = root.video.width;
        r.height = root.video.height;
        r.frameRate = media::Rational{int(root.video.rate.num), int(root.video.rate.den)};
        // Frames times the length of one frame in microseconds: 250 frames at 25/1 give 250 ×
        // 1000000 / 25 = 10000000, ten seconds.
        r.durationUs =
            scaleRounded(root.video.frames, 1000000 * root.video.rate.den, root.video.rate.num);
    }
    if (root.audio.hasAudio()) {
        r.pcm = std::make_shared<ScriptPcm>(served);
        r.sampleRate = root.audio.sampleRate;
        r.channels = root.audio.channels;
    }
    if (!r.frames && !r.pcm)
        return Answer::fail(QStringLiteral("the script yields neither picture nor sound"));
    return Answer(std::move(r));
}

// prepareIndex() reports through its returned text: an empty one is success, anything else becomes
// the failure's message.
core::Status prepareIndexFile(const QString& file, const QString& cacheFile,
                              const std::function<void(int percent)>& progress,
                              const std::atomic<bool>& stop) {
    const std::string error =
        FfmsOpener::prepareIndex(file.toStdString(), cacheFile.toStdString(), &stop, progress);
    if (error.empty())
        return {};
    return core::fail(QString::fromStdString(error));
}

} // namespace script

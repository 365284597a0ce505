// The options window's preview script: the single-file script as the window's switches ask
// for it, showing what only a script can show (the decoder, the chosen track, the down-mix,
// bars or side cropping, external subtitles). The crop is shown as a frame and the trim by
// seeking, so neither has a line here.

#include "converter/queue/encoder_script.h"
#include "converter/queue/profile.h"
#include "converter/queue/script_lines.h"

namespace queue {

bool previewNeedsScript(const OutFileSet& t, const PreviewSwitches& sw, bool hideOwnSubtitles) {
    if (t.MyExtOptions == QLatin1String(" -map 0"))
        return false;
    if (t.chbUseExternaDecoderChecked || sw.externalDecoder || sw.padOrCrop > kAutoFitNone)
        return true;
    const bool subtitle = sw.subtitleTicked && !sw.subtitleFile.isEmpty();
    if (t.IFP_IsMKVVideo)
        return subtitle ||
               (t.AVSFile.SubTitleCount > 0 && !hideOwnSubtitles && t.MyExtOptions.isEmpty());
    return subtitle || t.IFP_IsAsfWVP2Video;
}

core::Result<ScriptPlan> previewScript(const OutFileSet& t, const PreviewSwitches& sw,
                                       const ScriptEnv& env, ScriptCounters& counters) {
    using scriptlines::f3;
    ScriptPlan plan;
    plan.preview = true;
    ScriptCounters next = counters;
    scriptlines::ScriptWriter w(env, next, plan);
    if (auto ok = w.checkTempFolder(); !ok.ok())
        return ok.error();
    const bool subtitle = sw.subtitleTicked && scriptlines::subtitleKindOf(sw.subtitleFile) !=
                                                   scriptlines::SubtitleKind::None;
    constexpr int kPreviewMemoryMiB = 128;
    w.singleHead(t, kPreviewMemoryMiB, subtitle);
    w.singleSource(t, false);

    const int outW = getVedioWidth(t.ProfileStr);
    const int outH = getVedioHeight(t.ProfileStr);
    const QString probedAspect =
        scriptlines::aspectText(t.IFP_DisplayAspectRatio, t.IFP_VideoWidth, t.IFP_VideoHeight);
    if (!sw.cropGroupTicked && sw.padOrCrop == kAutoFitBlackBars)
        w.blackBars(t, outW, outH, probedAspect);
    if (!sw.cropGroupTicked && sw.padOrCrop == kAutoFitCropSides && outH > 0) {
        const int64_t q =
            ((t.IFP_VideoWidth - roundHalfEven(double(t.IFP_VideoHeight) * outW / outH)) / 2) / 2;
        if (t.IFP_VideoHeight >= outH && 2 * q > 0) {
            // Unlike the encoder script, width and height are not rounded down to even here.
            w.add(QStringLiteral("clip=clip.Crop(%1,0,%2,%3)")
                      .arg(2 * q)
                      .arg(t.IFP_VideoWidth - 4 * q)
                      .arg(t.IFP_VideoHeight));
            plan.changes.changeToDisplayAspectRatio = f3(double(outW) / outH);
            w.add(QStringLiteral("clip=clip.DisplayRatio(%1)").arg(probedAspect));
            plan.changes.hasAutoCropLeftRight = true;
        }
    }
    if (subtitle)
        w.add(w.subtitleLine(t, sw.subtitleFile, QStringLiteral("clip"), QStringLiteral("clip")));
    if (!sw.cropGroupTicked && (t.hasAutoCropLeftRight || plan.changes.hasAutoCropLeftRight) &&
        sw.padOrCrop > kAutoFitNone && outH > 0)
        w.add(QStringLiteral("clip=clip.DisplayRatio(%1)").arg(f3(double(outW) / outH)));
    w.tail();
    w.catchLine();
    counters = next;
    return plan;
}

} // namespace queue

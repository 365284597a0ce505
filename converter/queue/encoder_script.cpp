/*
 * Writes the AviSynth scripts through which the encoder reads a task: a single file, a merge
 * group, or several cut ranges of one input. Each builder sends its lines through a ScriptWriter
 * into a ScriptPlan. Nothing is written to disk here: links, restyled subtitle copies and changes
 * to the task are listed in the plan for the caller to carry out. The link and copy numbers are
 * counted on a private copy of the counters, handed back on success, so a failed build uses up no
 * numbers.
 */
#include "converter/queue/encoder_script.h"

#include "converter/queue/my_rec.h"
#include "converter/queue/profile.h"
#include "converter/queue/script_lines.h"
#include "converter/queue/task_queue.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace queue {

// The first test outranks the rest: a trimmed node, or a task whose extra options are exactly "
// -map 0" with the leading blank, gets no such script even with subtitles or an automatic fit.
bool needsEncoderScript(const OutFileSet& t, int nodeKind, bool hideOwnSubtitles) {
    if (nodeKind == kNodeTrimmed || t.MyExtOptions == QLatin1String(" -map 0"))
        return false;
    if (t.chbUseExternaDecoderChecked || t.AutoPadBlackBarOrCropLeftRight != kAutoFitNone)
        return true;
    // What this adds to the last line is an MKV with subtitle tracks of its own: it needs a script
    // unless those are hidden or the task has extra options.
    if (t.IFP_IsMKVVideo && (t.SubtitleEnabled || (t.AVSFile.SubTitleCount > 0 &&
                                                   !hideOwnSubtitles && t.MyExtOptions.isEmpty())))
        return true;
    return t.SubtitleEnabled || t.IFP_IsAsfWVP2Video;
}

// toAVSFile and Cliped take the plan's value each time, while the two hasAuto flags can be
// switched on here but not off.
void applyScriptChanges(OutFileSet& task, const ScriptTaskChanges& c) {
    task.toAVSFile = c.toAVSFile;
    task.AVSFile.Cliped = c.cliped;
    // The script already trims the clip. With the tick left on, setInputOptions() and
    // setOutputOptions() would cut the trimmed result a second time, so build the options after
    // this call.
    if (c.cliped)
        task.chkCutClipChecked = false;
    if (c.clearDarChanged)
        task.DARChanged = false;
    // Tested after the clearing, so setting wins when a plan asks for both, as trimMergeScript()
    // can.
    if (c.darChanged)
        task.DARChanged = true;
    task.hasAutoPadBlackBar = task.hasAutoPadBlackBar || c.hasAutoPadBlackBar;
    task.hasAutoCropLeftRight = task.hasAutoCropLeftRight || c.hasAutoCropLeftRight;
    if (!c.changeToDisplayAspectRatio.isEmpty())
        task.ChangeToDisplayAspectRatio = c.changeToDisplayAspectRatio;
}

// The last line ends in CRLF as well. UTF-8 is needed for the message of catchLine() and for paths
// outside ASCII.
QByteArray crlfText(const QStringList& lines) {
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// ---------------------------------------------------------------------------------------------

namespace scriptlines {

QString f3(double value) {
    return QString::asprintf("%.3f", value);
}

// The program folder must end in a separator, since "Plugins/" is joined straight onto it. The
// plan must outlive the writer, which adds to it with each call.
ScriptWriter::ScriptWriter(const ScriptEnv& env, ScriptCounters& counters, ScriptPlan& plan)
    : m_env(env), m_counters(counters), m_plan(plan) {
    // The plug-in lines load nothing (the reader has the functions built in): a folder that
    // cannot stand between quotes is written relative.
    m_plugins = unquotable(env.programFolder) ? QStringLiteral("Plugins/")
                                              : env.programFolder + QStringLiteral("Plugins/");
}

// A quote would end the script's string early, and a line break would end the statement.
bool ScriptWriter::unquotable(const QString& path) {
    return path.contains(u'"') || path.contains(u'\n') || path.contains(u'\r');
}

// A path that cannot be quoted is replaced by a link name in the temporary folder, such as
// "~in1.mkv". The plan records the pair, link first and real path second; the links have to exist
// before the script is opened.
QString ScriptWriter::safePath(const QString& path, const QString& suffix) {
    if (!unquotable(path))
        return path;
    const QString link =
        m_env.tempFolder + QStringLiteral("~in") + QString::number(++m_counters.linkCount) + suffix;
    m_plan.links.push_back({link, path});
    return link;
}

// Keeps the ending on the link so that readers which go by it still recognise the file. An ending
// that itself holds a quote is dropped, which leaves a bare "~in1".
QString ScriptWriter::safeFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    const bool plainSuffix = !suffix.isEmpty() && !unquotable(suffix) && !suffix.contains(u'/');
    return safePath(path, plainSuffix ? u'.' + suffix : QString());
}

// Opens the "try{" that catchLine() closes, so a script needs both. The settings come before the
// working folder changes.
void ScriptWriter::header(int memoryMiB, const QStringList& settings) {
    add(QStringLiteral("try{SetMemoryMax(%1)").arg(memoryMiB));
    for (const QString& line : settings)
        add(line);
    add(QStringLiteral("SetWorkingDir(\"") + m_plugins + QStringLiteral("\")"));
    add(QStringLiteral("import(\"DPF.pat\")"));
}

void ScriptWriter::loadPlugin(const char* name) {
    add(QStringLiteral("LoadPlugin(\"") + m_plugins + QLatin1String(name) + QStringLiteral("\")"));
}

void ScriptWriter::joinHead(int memoryMiB, const QStringList& settings, bool subtitles) {
    header(memoryMiB, settings);
    loadPlugin("ffms2.dll");
    if (subtitles)
        loadPlugin("VSFilter.dll");
}

// Must agree with the cases of downmixFunction(): the source lines call MiltChannels on this
// answer, and a count without a body would call a function that was never defined. Stereo and more
// than six channels have none.
bool hasDownmix(int channels, bool monoToo) {
    return (channels >= 3 && channels <= 6) || (monoToo && channels == 1);
}

// The number becomes part of the function's name, so that each merge member has its own version
// for its channel count. The first line of each body opens the brace, and the return line closes
// it.
void ScriptWriter::downmixFunction(int channels, const QString& number) {
    // The weights of each side add up to one: 0.2929 + 0.2929 + 0.2071 + 0.2071 = 1. Full-scale
    // input therefore stays in range until the final Amplify(2).
    static const QStringList six = {
        QStringLiteral("{FL=GetChannel(A, 1)"),
        QStringLiteral("FR=GetChannel(A, 2)"),
        QStringLiteral("C=GetChannel(A, 3)"),
        QStringLiteral("LFE = GetChannel(A, 4)"),
        QStringLiteral("SL = GetChannel(A, 5)"),
        QStringLiteral("SR = GetChannel(A, 6)"),
        QStringLiteral("l_sl = MixAudio(FL, SL, 0.2929, 0.2929)"),
        QStringLiteral("c_lfe = MixAudio(LFE, C, 0.2071, 0.2071)"),
        QStringLiteral("r_sr = MixAudio(FR, SR, 0.2929, 0.2929)"),
        QStringLiteral("l = MixAudio(l_sl, c_lfe, 1.0, 1.0)"),
        QStringLiteral("r = MixAudio(r_sr, c_lfe, 1.0, 1.0)"),
    };
    // Script names ignore case, so fl below is the FL assigned above. The weights again add up to
    // one: 0.3694 + 0.3694 + 0.2612.
    static const QStringList five = {
        QStringLiteral("{FL=GetChannel(A, 1)"),
        QStringLiteral("FR=GetChannel(A, 2)"),
        QStringLiteral("FC=GetChannel(A, 3)"),
        QStringLiteral("SL=GetChannel(A, 4)"),
        QStringLiteral("SR=GetChannel(A, 5)"),
        QStringLiteral("fl_sl = MixAudio(fl, sl, 0.3694, 0.3694)"),
        QStringLiteral("fr_sr = MixAudio(fr, sr, 0.3694, 0.3694)"),
        QStringLiteral("L = MixAudio(fl_sl, fc, 1.0, 0.2612)"),
        QStringLiteral("R = MixAudio(fr_sr, fc, 1.0, 0.2612)"),
    };
    static const QStringList four = {
        QStringLiteral("{fl = GetChannel(A, 1)"),
        QStringLiteral("fr = GetChannel(A, 2)"),
        QStringLiteral("sl = GetChannel(A, 3)"),
        QStringLiteral("sr = GetChannel(A, 4)"),
        QStringLiteral("L = MixAudio(fl, sl, 0.5, 0.5)"),
        QStringLiteral("R = MixAudio(fr, sr, 0.5, 0.5)"),
    };
    static const QStringList three = {
        QStringLiteral("{fl = GetChannel(A, 1)"),
        QStringLiteral("fr = GetChannel(A, 2)"),
        QStringLiteral("fc = GetChannel(A, 3)"),
        QStringLiteral("l = MixAudio(fl, fc, 0.5858, 0.4142)"),
        QStringLiteral("r = MixAudio(fr, fc, 0.5858, 0.4142)"),
    };
    static const QStringList one = {
        QStringLiteral("{l = A.getleftchannel"),
        QStringLiteral("r = A.getrightchannel"),
    };
    const QStringList* body = nullptr;
    switch (channels) {
    case 6:
        body = &six;
        break;
    case 5:
        body = &five;
        break;
    case 4:
        body = &four;
        break;
    case 3:
        body = &three;
        break;
    case 1:
        // A mono body is written for numbered functions only, matching the monoToo argument of
        // hasDownmix(); a single-file script leaves mono as it is.
        body = number.isEmpty() ? nullptr : &one;
        break;
    default:
        break;
    }
    if (!body)
        return;
    add(QStringLiteral("function MiltChannels") + number + QStringLiteral("(clip A)"));
    m_plan.lines << *body;
    add(QStringLiteral("return mergechannels(L,R).Amplify(2)}"));
}

// The probed text is used if it is a plain positive number. Anything else, such as "16:9" or "0",
// falls back to the picture's size: 1280 x 720 gives "1.778", and a height of 0 gives "1.000".
QString aspectText(const QString& probed, int width, int height) {
    static const QRegularExpression plain(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    const QString t = probed.trimmed();
    if (plain.match(t).hasMatch() && t.toDouble() > 0)
        return t;
    return f3(height > 0 ? double(width) / double(height) : 1.0);
}

// Two seconds at 25 fps are frame 50. A tie goes to the even frame: 100000 us at 25 fps is 2.5 and
// gives 2.
int64_t frameAt(int64_t us, double fps) {
    return roundHalfEven(double(us) * fps / 1000000.0);
}

// The frames of a clip from startUs up to (not including) endUs as Trim's arguments: the first
// frame and, negative, the count, at least one. A last frame would be inclusive and give every
// clip one frame more than its length; a count also never reads as "to the end" (last 0).
QString trimFrames(int64_t startUs, int64_t endUs, double fps) {
    const int64_t first = frameAt(startUs, fps);
    // Both ends are rounded as positions and then subtracted, so two ranges that touch share no
    // frame and leave no gap. From 10 s to 12 s at 25 fps this gives "250,-50".
    const int64_t count = std::max<int64_t>(1, frameAt(endUs, fps) - first);
    return QStringLiteral("%1,-%2").arg(first).arg(count);
}

// A YV12 picture whose width is no multiple of 4 loses the rest on the right: 854 becomes 852. The
// height stays the same. The "%4" is the script's modulo; one arg() call fills just the lowest
// marker, %1, so a second arg() on this text would destroy it.
QString fourCrop(const QString& c) {
    return QStringLiteral("(IsYV12(%1)&&(((Width(%1)%4)!=0)||((Height(%1)%4)!=0)))?%1.crop(0,0,"
                          "Width(%1)-(Width(%1)%4),Height(%1)):%1")
        .arg(c);
}

// Expects the finished picture in the variable "clip". trimMergeScript() ends in a numbered clip
// and writes its own ending instead.
void ScriptWriter::tail() {
    add(QStringLiteral("clip =") + fourCrop(QStringLiteral("clip")));
    add(QStringLiteral("return clip"));
}

// Closes the try block. If a line above fails, the script still opens and shows this fixed text on
// a blank clip; the reason held in err_msg is not shown.
void ScriptWriter::catchLine() {
    add(QStringLiteral("}Catch(err_msg){Blackness.Subtitle(\"") +
        QString::fromUtf8(
            "ビデオファイルのファイル情報が間違っています！メールにてご連絡ください。") +
        QStringLiteral("\",text_color=$FF0000,size=23, x=5, y=280).FlipVertical()}"));
}

namespace {

bool hasFrameSize(const QString& profile) {
    return parseProfileString(profile).V_Resolution.contains(u'*');
}

} // namespace

SubtitleKind subtitleKindOf(const QString& file) {
    // Compared case-sensitively: ".SRT" gets no line.
    if (file.endsWith(QLatin1String(".srt")))
        return SubtitleKind::Srt;
    if (file.endsWith(QLatin1String(".ssa")))
        return SubtitleKind::Ssa;
    if (file.endsWith(QLatin1String(".ass")))
        return SubtitleKind::Ass;
    if (file.endsWith(QLatin1String(".sub")) || file.endsWith(QLatin1String(".idx")))
        return SubtitleKind::VobSub;
    return SubtitleKind::None;
}

// Plans a restyled copy and returns the name it will have, "1.srt" or "2.ssa" for example. Each
// call takes a new number, so two members using the same subtitle file with different styles do
// not collide.
QString ScriptWriter::styleCopy(const OutFileSet& task, const QString& file, StyleMode mode) {
    SubtitleCopy copy;
    copy.source = file;
    copy.copyPath = m_env.tempFolder + QString::number(++m_counters.srtFileCount) +
                    (mode == StyleMode::Srt ? QStringLiteral(".srt") : QStringLiteral(".ssa"));
    StyleValues& s = copy.style;
    s.mode = mode;
    const QString res = parseProfileString(task.ProfileStr).V_Resolution;
    const bool sized = hasFrameSize(task.ProfileStr);
    // The drawing area is the output's when the profile has a size, "1280*720" giving 1280 and
    // 720; otherwise it is the input's.
    s.playResX = sized ? res.section(u'*', 0, 0) : QString::number(task.IFP_VideoWidth);
    const QString heightText =
        sized ? res.section(u'*', 1, 1) : QString::number(task.IFP_VideoHeight);
    // For SSA the bottom crop is taken off the height: 720 with a crop of 20 gives 700.
    if (mode == StyleMode::Srt)
        s.playResY = heightText;
    else
        s.playResY =
            QString::number(integerOr(heightText, 0) - integerOr(task.edtCropBottomText, 0));
    s.fontSize = task.SubtitleFontSize;
    s.primaryColour = task.btnPrimaryColourValue;
    s.outlineColour = task.btnOutlineColourValue;
    s.marginV = task.SubMarginV;
    copy.encoding = task.SubtitleEncoding;
    m_plan.subtitles.push_back(copy);
    return copy.copyPath;
}

QString ScriptWriter::subtitleLine(const OutFileSet& task, const QString& file,
                                   const QString& target, const QString& source) {
    // Leaves two markers open for the function and the source clip. The path is joined on
    // afterwards and not passed through arg(), so a "%1" in a file name stays as it is.
    const QString call = QStringLiteral("%1=%2(%3,\"").arg(target);
    switch (subtitleKindOf(file)) {
    case SubtitleKind::Srt:
        return call.arg(QStringLiteral("TextSub"), source) + styleCopy(task, file, StyleMode::Srt) +
               QStringLiteral("\")");
    case SubtitleKind::Ssa:
        return call.arg(QStringLiteral("TextSub"), source) + styleCopy(task, file, StyleMode::Ssa) +
               QStringLiteral("\")");
    // ASS files carry their own styles and are opened directly, with no restyled copy.
    case SubtitleKind::Ass:
        return call.arg(QStringLiteral("TextSub"), source) + safeFile(file) + QStringLiteral("\")");
    case SubtitleKind::VobSub: {
        // The reader opens base + ".idx" and base + ".sub": a link stands for both.
        const QString base = file.left(file.size() - 4);
        QString safeBase = base;
        if (unquotable(base)) {
            // Both links share one number because the script names only the base, and the reader
            // adds the two endings itself.
            safeBase =
                m_env.tempFolder + QStringLiteral("~in") + QString::number(++m_counters.linkCount);
            m_plan.links.push_back(
                {safeBase + QStringLiteral(".idx"), base + QStringLiteral(".idx")});
            m_plan.links.push_back(
                {safeBase + QStringLiteral(".sub"), base + QStringLiteral(".sub")});
        }
        return call.arg(QStringLiteral("VobSub"), source) + safeBase + QStringLiteral("\")");
    }
    case SubtitleKind::None:
        break;
    }
    // Callers ask writesSubtitle() first; otherwise this empty text would land in the script as a
    // line.
    return {};
}

// Also decides whether VSFilter is loaded, so the plug-in line and the subtitle line appear
// together.
bool writesSubtitle(const OutFileSet& task) {
    return task.SubtitleEnabled && subtitleKindOf(task.SubtitleFile) != SubtitleKind::None;
}

// Has to pass before anything else is written. Links, subtitle copies and index files are all
// named inside this folder, so a link cannot help when the folder itself cannot be quoted.
core::Status ScriptWriter::checkTempFolder() const {
    if (m_env.tempFolder.isEmpty() || unquotable(m_env.tempFolder))
        return core::Status::fail(
            QStringLiteral("the temporary folder \"%1\" cannot be named in an encoder script.")
                .arg(m_env.tempFolder));
    return {};
}

// Returns the name without its ending; callers add ".ffindex". Taking the already replaced input
// name keeps quotes out of the result.
QString ScriptWriter::indexName(const QString& safeInput) const {
    return m_env.tempFolder + QFileInfo(safeInput).fileName();
}

// The audio track index chooses the route. With -1 DirectShow is tried first and FFMS2 is the
// fallback; with -2 FFMS2 gives the picture without sound; other values name the FFMS2 track to
// read. Relies on the variables files and ffindexfile that singleHead() sets.
void ScriptWriter::singleSource(const OutFileSet& t, bool dropDarChanged) {
    const QString fps = f3(t.IFP_VideoFrameRate);
    const int ch = t.IFP_InputChannels;
    const bool mix = ch > 2 && hasDownmix(ch, false);
    const bool directShowFirst = t.IFP_AudioTrackIndex == -1;
    if (directShowFirst) {
        if (dropDarChanged)
            m_plan.changes.clearDarChanged = true;
        add(QStringLiteral("clip=DirectShowSource(files,fps=%1,convertfps=true,timeout = 30000)")
                .arg(fps));
        if (mix) {
            // The downmix is made for the probed channel count. If DirectShow delivers another
            // count, the clip keeps its own sound; otherwise the file is opened again for audio
            // only and mixed.
            add(QStringLiteral("clip=(AudioChannels(clip)<>%1)? clip:Eval(\"\"\"").arg(ch));
            add(QStringLiteral("A=DirectShowSource(files,fps=%1,convertfps=true,Video=false,"
                               "timeout = 30000)")
                    .arg(fps));
            add(QStringLiteral("A=MiltChannels(A)"));
            add(QStringLiteral("return AudioDub(clip, A)"));
            add(QStringLiteral("\"\"\")"));
        }
        // Opens a quoted block that runs to the matching quotes at the end. Everything between is
        // evaluated only if DirectShow gave no picture, so the slow indexing is skipped when it
        // did.
        add(QStringLiteral("clip=(Height(clip)>0&&Width(clip)>0)? clip:Eval(\"\"\""));
    }
    loadPlugin("ffms2.dll");
    add(QStringLiteral("FFIndex(files,cachefile =ffindexfile)"));
    if (t.IFP_AudioTrackIndex != -2) {
        add(QStringLiteral("A = FFAudioSource(files,cachefile =ffindexfile,track=%1)")
                .arg(t.IFP_AudioTrackIndex));
        if (mix)
            add(QStringLiteral("A=MiltChannels(A)"));
    }
    add(QStringLiteral("V = FFVideoSource(files,cachefile =ffindexfile)"));
    add(t.IFP_AudioTrackIndex == -2 ? QStringLiteral("clip=V")
                                    : QStringLiteral("clip=AudioDub(V, A)"));
    // Inside the quoted block the result has to be returned, as Eval's value becomes the clip.
    // Outside it, a plain assignment does the same job.
    if (directShowFirst) {
        add(QStringLiteral("return ") + fourCrop(QStringLiteral("clip")));
        add(QStringLiteral("\"\"\")"));
    } else {
        add(QStringLiteral("clip = ") + fourCrop(QStringLiteral("clip")));
    }
}

// Does nothing without an output size or when the input is narrower than the output.
void ScriptWriter::blackBars(const OutFileSet& t, int outW, int outH, const QString& probedAspect) {
    if (outW <= 0 || outH <= 0 || t.IFP_VideoWidth < outW)
        return;
    // The height the input's width would need for the output's shape, less the real height, split
    // over two bars. For 1920 x 800 and an output of 1280 x 720: 1920 * 720 / 1280 = 1080, and
    // (1080 - 800) / 2 = 140.
    const int64_t pad =
        (roundHalfEven(double(t.IFP_VideoWidth) * outH / outW) - t.IFP_VideoHeight) / 2;
    // The picture is already as tall as the output's shape asks, or taller.
    if (pad <= 0)
        return;
    add(QStringLiteral("clip=clip.AddBorders(0,%1,0,%1)").arg(pad));
    m_plan.changes.changeToDisplayAspectRatio = f3(double(outW) / outH);
    add(QStringLiteral("clip=clip.DisplayRatio(%1)").arg(f3(double(outW) / outH)));
    // The input's ratio is in force while subtitles are drawn; singleFileScript() sets the
    // output's ratio again after them.
    add(QStringLiteral("clip=clip.DisplayRatio(%1)").arg(probedAspect));
    m_plan.changes.hasAutoPadBlackBar = true;
}

// Must run before singleSource(), which uses the function, plug-in and variables defined here.
void ScriptWriter::singleHead(const OutFileSet& t, int memoryMiB, bool subtitle) {
    header(memoryMiB);
    downmixFunction(t.IFP_InputChannels, QString());
    if (subtitle)
        loadPlugin("VSFilter.dll");
    // Asked for once and reused: a second safeFile() call on an unquotable path would plan a
    // second link with another number.
    const QString input = safeFile(t.FileName);
    add(QStringLiteral("files = \"%1\"").arg(input));
    add(QStringLiteral("ffindexfile = \"%1.ffindex\"").arg(indexName(input)));
}

} // namespace scriptlines

using scriptlines::f3;
using scriptlines::fourCrop;
using scriptlines::frameAt;
using scriptlines::ScriptWriter;
using scriptlines::trimFrames;

core::Result<ScriptPlan> singleFileScript(const OutFileSet& t, const ScriptEnv& env,
                                          ScriptCounters& counters) {
    ScriptPlan plan;
    // Every error return below leaves the caller's counters as they were; they are updated at the
    // very end.
    ScriptCounters next = counters;
    ScriptWriter w(env, next, plan);
    if (auto ok = w.checkTempFolder(); !ok.ok())
        return ok.error();
    const bool subtitle = scriptlines::writesSubtitle(t);
    w.singleHead(t, env.memoryMaxMiB, subtitle);
    w.singleSource(t, true);

    if (t.chkCropChecked) {
        int64_t left = integerOr(t.edtCropLeftText, 0);
        int64_t top = integerOr(t.edtCropTopText, 0);
        const int64_t right = integerOr(t.edtCropRightText, 0);
        const int64_t bottom = integerOr(t.edtCropBottomText, 0);
        if (left < 0 || top < 0 || right < 0 || bottom < 0)
            return core::Error{QStringLiteral("the crop values %1, %2, %3, %4 (top, bottom, left, "
                                              "right) must not be negative.")
                                   .arg(top)
                                   .arg(bottom)
                                   .arg(left)
                                   .arg(right)};
        // The bars use the values as typed, before rounding: left 10 and right 30 give 20 on each
        // side, which centres what remains.
        const int64_t addLeftRight = (left + right) / 2;
        const int64_t addTopBottom = (top + bottom) / 2;
        // YV12 stores colour for pairs of pixels, so offsets and sizes must be even. An odd offset
        // is raised, 5 to 6, and the size is lowered: 720 - 6 - 5 = 709 becomes 708.
        left += left % 2;
        top += top % 2;
        const int64_t width = ((t.IFP_VideoWidth - left - right) / 2) * 2;
        const int64_t height = ((t.IFP_VideoHeight - top - bottom) / 2) * 2;
        // Also catches crops larger than the picture, which give zero or less; the message shows
        // those as 0.
        if (width < 2 || height < 2)
            return core::Error{QStringLiteral("the crop (top %1, bottom %2, left %3, right %4) "
                                              "leaves %5 x %6 pixels of the %7 x %8 picture; at "
                                              "least 2 x 2 must remain.")
                                   .arg(t.edtCropTopText.trimmed(), t.edtCropBottomText.trimmed(),
                                        t.edtCropLeftText.trimmed(), t.edtCropRightText.trimmed(),
                                        QString::number(std::max<int64_t>(width, 0)),
                                        QString::number(std::max<int64_t>(height, 0)),
                                        QString::number(t.IFP_VideoWidth),
                                        QString::number(t.IFP_VideoHeight))};
        w.add(QStringLiteral("clip=clip.crop(%1,%2,%3,%4)")
                  .arg(left)
                  .arg(top)
                  .arg(width)
                  .arg(height));
        if (t.chkCropAddBarChecked)
            w.add(QStringLiteral("clip=clip.AddBorders(%1,%2,%1,%2)")
                      .arg(addLeftRight)
                      .arg(addTopBottom));
    }

    const int outW = getVedioWidth(t.ProfileStr);
    const int outH = getVedioHeight(t.ProfileStr);
    const QString probedAspect =
        scriptlines::aspectText(t.IFP_DisplayAspectRatio, t.IFP_VideoWidth, t.IFP_VideoHeight);
    const quint8 fit = t.AutoPadBlackBarOrCropLeftRight;
    if (fit == kAutoFitBlackBars)
        w.blackBars(t, outW, outH, probedAspect);
    // outH is tested first because it is the divisor below. An input lower than the output is left
    // alone.
    if (fit == kAutoFitCropSides && outH > 0 && t.IFP_VideoHeight >= outH) {
        // The width to keep follows from the height. For 1280 x 720 and an output of 640 x 480:
        // 720 * 640 / 480 = 960, so (1280 - 960) / 2 = 160 goes from each side. Halving and
        // doubling makes the figure even, and an input that is not too wide gives no positive
        // side.
        const int64_t side =
            (((t.IFP_VideoWidth - roundHalfEven(double(t.IFP_VideoHeight) * outW / outH)) / 2) /
             2) *
            2;
        if (side > 0) {
            w.add(QStringLiteral("clip=clip.Crop(%1,0,%2,%3)")
                      .arg(side)
                      .arg(((t.IFP_VideoWidth - 2 * side) / 2) * 2)
                      .arg((t.IFP_VideoHeight / 2) * 2));
            plan.changes.changeToDisplayAspectRatio = f3(double(outW) / outH);
            w.add(QStringLiteral("clip=clip.DisplayRatio(%1)").arg(probedAspect));
            plan.changes.hasAutoCropLeftRight = true;
        }
    }
    // Drawn before the trim below, so subtitle times still count from the start of the input.
    if (subtitle)
        w.add(w.subtitleLine(t, t.SubtitleFile, QStringLiteral("clip"), QStringLiteral("clip")));
    if (plan.changes.hasAutoPadBlackBar && fit == kAutoFitBlackBars)
        w.add(QStringLiteral("clip=clip.DisplayRatio(%1)").arg(f3(double(outW) / outH)));
    if (t.chkCutClipChecked) {
        w.add(QStringLiteral("clip=Trim(clip,%1)")
                  .arg(trimFrames(t.trcPreviewSelStart, t.trcPreviewSelEnd, t.IFP_VideoFrameRate)));
        // Makes applyScriptChanges() take the clip tick off the task.
        plan.changes.cliped = true;
    }
    w.tail();
    w.catchLine();
    counters = next;
    return plan;
}

namespace {

// The source line of member or segment n read through DirectShow first: a 40/17 picture 1280,
// 640 or 1920 wide is padded to 16:9.
QString directShowLine(const OutFileSet& m, int n, const QString& input, bool& padded) {
    // The number is filled in first, then path and rate in one call; chained calls could replace a
    // "%3" inside the path.
    QString line = QStringLiteral("clip%1=DirectShowSource(\"%2\",fps=%3,convertfps=true,timeout "
                                  "= 30000)")
                       .arg(n)
                       .arg(input, f3(m.IFP_VideoFrameRate));
    padded = false;
    // The tolerance covers floating-point error and no more: 1280 x 544 matches, 1280 x 545 does
    // not.
    if (m.IFP_VideoHeight > 0 &&
        std::abs(double(m.IFP_VideoWidth) / m.IFP_VideoHeight - 40.0 / 17.0) < 1e-8) {
        // The bars complete the 16:9 height: 544 + 2 * 88 = 720, 272 + 2 * 44 = 360 and 816 + 2 *
        // 132 = 1080. Other widths of this shape get no bars.
        const int bar = m.IFP_VideoWidth == 1280   ? 88
                        : m.IFP_VideoWidth == 640  ? 44
                        : m.IFP_VideoWidth == 1920 ? 132
                                                   : 0;
        if (bar > 0) {
            line += QStringLiteral(".AddBorders(0,%1,0,%1).DisplayRatio(1.778)").arg(bar);
            padded = true;
        }
    }
    return line;
}

// The source lines of member or segment n (member lines of the merge script when resample,
// else those of the trimmed-merge script).
void memberSource(ScriptWriter& w, ScriptPlan& plan, const OutFileSet& m, int n,
                  const QString& input, bool resample) {
    const QString num = QString::number(n);
    const QString clip = QStringLiteral("clip") + num;
    const int ch = m.IFP_InputChannels;
    // Unlike singleSource(), mono is included and becomes stereo: clips can be joined only if
    // their channel counts agree.
    const bool mix = ch != 2 && scriptlines::hasDownmix(ch, true);
    const QString fps = f3(m.IFP_VideoFrameRate);
    // OutPutASR, OutPutWidth and OutPutHeight are set in the head of the merge script alone, so
    // resample must stay false for the trimmed script.
    const QString toRate = resample ? QStringLiteral(".ResampleAudio(OutPutASR)") : QString();
    const bool directShowFirst = m.IFP_AudioTrackIndex == -1;
    if (directShowFirst) {
        bool padded = false;
        w.add(directShowLine(m, n, input, padded));
        // Through applyScriptChanges() this becomes DARChanged, and displayAspect() then answers
        // 16:9 for a task that keeps its input's aspect.
        if (padded)
            plan.changes.darChanged = true;
        if (mix) {
            w.add(QStringLiteral("%1=(AudioChannels(%1)<>%2)? %1:Eval(\"\"\"").arg(clip).arg(ch));
            w.add(QStringLiteral("A=DirectShowSource(\"%1\",fps=%2,convertfps=true,Video=false,"
                                 "timeout = 30000)")
                      .arg(input, fps) +
                  toRate);
            w.add(QStringLiteral("A=MiltChannels%1(A)").arg(n));
            w.add(QStringLiteral("return AudioDub(%1, A)").arg(clip));
            w.add(QStringLiteral("\"\"\")"));
        }
        // The resizing here applies to the DirectShow clip. The fallback inside the quoted block
        // resizes its own video and resamples its own audio, so both routes end in the same
        // format.
        w.add(QStringLiteral("%1=(Height(%1)>0&&Width(%1)>0)? %1").arg(clip) +
              (resample ? QStringLiteral(".lanczosresize(OutPutWidth,OutPutHeight)"
                                         ".ResampleAudio(OutPutASR)")
                        : QString()) +
              QStringLiteral(":Eval(\"\"\""));
    }
    const QString index = w.indexName(input);
    w.add(QStringLiteral("FFIndex(\"%1\",cachefile =\"%2.ffindex\")").arg(input, index));
    if (m.IFP_AudioTrackIndex != -2) {
        // One pass over the three values: a path may hold "%" followed by a digit.
        w.add(QStringLiteral("A = FFAudioSource(\"%1\",cachefile =\"%2.ffindex\",track=%3)")
                  .arg(input, index, QString::number(m.IFP_AudioTrackIndex)) +
              toRate);
        if (mix)
            w.add(QStringLiteral("A=MiltChannels%1(A)").arg(n));
    }
    w.add(QStringLiteral("V = FFVideoSource(\"%1\",cachefile =\"%2.ffindex\")").arg(input, index) +
          (resample ? QStringLiteral(".lanczosresize(OutPutWidth,OutPutHeight)") : QString()));
    w.add(m.IFP_AudioTrackIndex == -2 ? clip + QStringLiteral("=V")
                                      : clip + QStringLiteral("=AudioDub(V, A)"));
    if (directShowFirst) {
        w.add(QStringLiteral("return ") + fourCrop(clip));
        w.add(QStringLiteral("\"\"\")"));
    } else {
        w.add(clip + QStringLiteral(" = ") + fourCrop(clip));
    }
    // Comes before either script trims the clip, so subtitle times refer to the member's whole
    // file.
    if (scriptlines::writesSubtitle(m))
        w.add(w.subtitleLine(m, m.SubtitleFile, clip, clip));
}

} // namespace

// The group record gives the common size, rates and aspect; the members give the files, cut ranges
// and subtitles, joined in the order of the vector.
core::Result<ScriptPlan> mergeScript(const OutFileSet& group,
                                     const std::vector<const OutFileSet*>& members,
                                     const ScriptEnv& env, ScriptCounters& counters) {
    ScriptPlan plan;
    ScriptCounters next = counters;
    ScriptWriter w(env, next, plan);
    if (auto ok = w.checkTempFolder(); !ok.ok())
        return ok.error();
    if (members.empty())
        return core::Error{QStringLiteral("the merge group has no members.")};
    int width = group.IFP_VideoWidth;
    int height = group.IFP_VideoHeight;
    const QString res = parseProfileString(group.ProfileStr).V_Resolution;
    // The profile's size replaces the group's; a half that is not an integer falls back to 640 or
    // 360.
    if (res.contains(u'*')) {
        width = int(integerOr(res.section(u'*', 0, 0), 640));
        height = int(integerOr(res.section(u'*', 1, 1), 360));
    }
    // The plug-in is loaded once in the head if at least one member draws subtitles.
    bool subtitles = false;
    for (const OutFileSet* m : members)
        subtitles = subtitles || scriptlines::writesSubtitle(*m);

    w.joinHead(env.memoryMaxMiB,
               {QStringLiteral("DAR = ") +
                    scriptlines::aspectText(group.IFP_DisplayAspectRatio, width, height),
                QStringLiteral("OutPutFPS = ") + f3(group.IFP_VideoFrameRate),
                QStringLiteral("OutPutWidth = %1").arg(width),
                QStringLiteral("OutPutHeight = %1").arg(height),
                QStringLiteral("OutPutASR = %1").arg(group.IFP_AudioSampleRate)},
               subtitles);
    int n = 0;
    for (const OutFileSet* m : members) {
        ++n;
        const QString clip = QStringLiteral("clip%1").arg(n);
        w.downmixFunction(m->IFP_InputChannels, QString::number(n));
        memberSource(w, plan, *m, n, w.safeFile(m->FileName), true);
        // Cut while the clip still runs at the member's own rate, which is the rate the frame
        // numbers are computed with; changefps follows later.
        if (m->chkCutClipChecked)
            w.add(QStringLiteral("%1=Trim(%1,%2)")
                      .arg(clip)
                      .arg(trimFrames(m->trcPreviewSelStart, m->trcPreviewSelEnd,
                                      m->IFP_VideoFrameRate)));
        // Joining needs one colour format for all clips, so each is converted to YV12.
        w.add(clip + QStringLiteral(" = ") + fourCrop(clip) + QStringLiteral(".ConvertToYV12()"));
        // The calls bind tighter than "+", so rate and ratio are applied to the new member alone
        // and not again to what is already joined. Member 1 starts the clip, member 2 gives
        // "clip=clip+clip2...".
        w.add((n == 1 ? QStringLiteral("clip=") : QStringLiteral("clip=clip+")) + clip +
              QStringLiteral(".changefps(OutPutFPS).DisplayRatio(DAR)"));
    }
    w.tail();
    w.catchLine();
    plan.changes.toAVSFile = false;
    counters = next;
    return plan;
}

// The source is opened once as clip1 and each segment is a Trim of it. The file to read is given
// as input, apart from the name in t.
core::Result<ScriptPlan> trimMergeScript(const OutFileSet& t, const QString& input,
                                         const std::vector<const OutFileSet*>& segments,
                                         const ScriptEnv& env, ScriptCounters& counters) {
    ScriptPlan plan;
    ScriptCounters next = counters;
    ScriptWriter w(env, next, plan);
    if (auto ok = w.checkTempFolder(); !ok.ok())
        return ok.error();
    if (segments.empty())
        return core::Error{QStringLiteral("the trimmed task has no segments.")};
    w.joinHead(env.memoryMaxMiB, {}, scriptlines::writesSubtitle(t));
    // The "1" must match the member number given to memberSource() below, which builds the
    // function's name from it.
    w.downmixFunction(t.IFP_InputChannels, QStringLiteral("1"));
    // memberSource() may still ask for the flag to be set if it pads the picture;
    // applyScriptChanges() lets that request win.
    if (t.IFP_AudioTrackIndex == -1)
        plan.changes.clearDarChanged = true;
    memberSource(w, plan, t, 1, w.safeFile(input), false);
    int k = 0;
    for (const OutFileSet* s : segments) {
        const QString frames =
            trimFrames(s->trcPreviewSelStart, s->trcPreviewSelEnd, s->IFP_VideoFrameRate);
        // clip1 is the whole source, so results start at clip2. Three segments give clip2,
        // clip3=clip2 + ... and clip4=clip3 + ...
        if (k == 0)
            w.add(QStringLiteral("clip2=Trim(clip1,%1)").arg(frames));
        else
            w.add(
                QStringLiteral("clip%1=clip%2 + Trim(clip1,%3)").arg(k + 2).arg(k + 1).arg(frames));
        ++k;
    }
    // After the loop k is the number of segments, so three segments end at clip4, the last one
    // assigned.
    const QString last = QStringLiteral("clip%1").arg(k + 1);
    w.add(last + QStringLiteral(" = ") + fourCrop(last));
    w.add(QStringLiteral("return ") + last);
    w.catchLine();
    plan.changes.toAVSFile = false;
    counters = next;
    return plan;
}

} // namespace queue

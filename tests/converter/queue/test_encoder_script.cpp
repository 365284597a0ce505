// The encoder scripts as golden text (golden/scripts.txt: each case as "=== name", its lines,
// then the subtitle copies with their style lines and the task fields it takes over). Every
// case also names lines it must hold and texts it must not, so that a careless refresh of the
// golden file cannot hide a fault. After a deliberate change, SUITE_UPDATE_GOLDEN=1 rewrites
// the file (never in CI); review the diff before keeping it.

#include "converter/queue/auto_optimize.h"
#include "converter/queue/encoder_script.h"
#include "converter/queue/my_rec.h"
#include "converter/queue/script_files.h"
#include "converter/queue/task_queue.h"
#include "golden.h"
#include "option_cases.h"
#include "platform/ini/legacy_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace queue;

namespace {

const QString kGoldenPath = QStringLiteral(SUITE_TEST_SOURCE_DIR "/golden/scripts.txt");

// The folders are fixed texts that need not exist, because the writers build the scripts as text;
// the saving tests put a real folder in their place. The limit of 48 appears in the first line of
// a single-file script.
ScriptEnv testEnv() {
    ScriptEnv env;
    env.programFolder = QStringLiteral("/opt/transvia/");
    env.tempFolder = QStringLiteral("/tmp/tv/");
    env.memoryMaxMiB = 48;
    return env;
}

// The size alone varies between the cases, so differences in their scripts do not come from other
// profile fields.
QString sizedProfile(const QString& size) {
    return optioncases::profile("mp4", "MP4", size, "H264", "25", "600", "44100", "AAC", "2",
                                "128");
}

// A probed 1280x720 25 fps stereo clip.
OutFileSet clip(const QString& file = QStringLiteral("/media/clip.mp4")) {
    OutFileSet t = optioncases::probedClip();
    t.FileName = file;
    t.IFP_VideoWidth = 1280;
    t.IFP_VideoHeight = 720;
    // The aspect text fits 1280 / 720. A case that changes the width or height keeps this text
    // unless it clears it.
    t.IFP_DisplayAspectRatio = QStringLiteral("1.778");
    t.ProfileStr = sizedProfile(QStringLiteral("1280*720"));
    return t;
}

// The task is taken by value, so the caller's object stays as it was. The tick and the file are
// set together because the tick decides whether the file is used.
OutFileSet withSubtitle(OutFileSet t, const QString& file) {
    t.SubtitleEnabled = true;
    t.SubtitleFile = file;
    return t;
}

// Selects which of the four script writers writeCase calls.
enum class Writer { Single, Merge, Trim, Preview };

// The cases fill this struct by position, so a field that is added or moved has to be followed in
// each of them.
struct ScriptCase {
    const char* name;
    Writer writer;
    // The task (single, preview), the group (merge) or the trimmed task (trim).
    std::function<OutFileSet()> task;
    // Members of a merge group or segments of a trimmed task.
    std::function<std::vector<OutFileSet>()> parts;
    // Read for the Preview writer; the other cases leave it at its defaults.
    PreviewSwitches preview;
    QStringList mustHave; // whole lines
    QStringList mustLack; // parts of lines
};

// The golden file follows the order of this list and is compared by position. A case put in the
// middle shifts everything after it, so the file must be refreshed.
std::vector<ScriptCase> scriptCases() {
    std::vector<ScriptCase> c;
    auto none = [] { return std::vector<OutFileSet>{}; };
    // An .srt file is not named in the script directly: the script reads a numbered copy in the
    // temp folder. Stereo input needs no down-mix, so neither the function nor its test may
    // appear.
    c.push_back(
        {"srt subtitle, stereo, default track",
         Writer::Single,
         [] { return withSubtitle(clip(), "/media/clip.srt"); },
         none,
         {},
         {"LoadPlugin(\"/opt/transvia/Plugins/VSFilter.dll\")", "files = \"/media/clip.mp4\"",
          "ffindexfile = \"/tmp/tv/clip.mp4.ffindex\"", "clip=TextSub(clip,\"/tmp/tv/1.srt\")"},
         {"MiltChannels", "AudioChannels"}});
    // Six channels are mixed down in both branches, by a test of the channel count on the opened
    // clip and by a call on the FFMS2 audio. Without a chosen track, the track number is -1.
    c.push_back(
        {"6 channels, default track",
         Writer::Single,
         [] {
             OutFileSet t = clip();
             t.IFP_InputChannels = 6;
             t.chbUseExternaDecoderChecked = true;
             return t;
         },
         none,
         {},
         {"function MiltChannels(clip A)", "clip=(AudioChannels(clip)<>6)? clip:Eval(\"\"\"",
          "A=MiltChannels(A)", "A = FFAudioSource(files,cachefile =ffindexfile,track=-1)"},
         {"VSFilter"}});
    // The down-mix is meant for six channels and is not applied to eight.
    c.push_back({"8 channels get no down-mix",
                 Writer::Single,
                 [] {
                     OutFileSet t = clip();
                     t.IFP_InputChannels = 8;
                     t.chbUseExternaDecoderChecked = true;
                     return t;
                 },
                 none,
                 {},
                 {},
                 {"MiltChannels", "AudioChannels"}});
    // A chosen track is written as track=1, and the script then has no DirectShowSource at all,
    // unlike the one for the default track.
    c.push_back({"chosen audio track",
                 Writer::Single,
                 [] {
                     OutFileSet t = clip();
                     t.IFP_InputChannels = 6;
                     t.IFP_AudioTrackIndex = 1;
                     t.chbUseExternaDecoderChecked = true;
                     return t;
                 },
                 none,
                 {},
                 {"A = FFAudioSource(files,cachefile =ffindexfile,track=1)", "A=MiltChannels(A)"},
                 {"DirectShowSource"}});
    // An index of -2 means no audio, as distinct from -1 in the default script. The video alone
    // becomes the clip.
    c.push_back({"no audio",
                 Writer::Single,
                 [] {
                     OutFileSet t = clip();
                     t.IFP_AudioTrackIndex = -2;
                     t.chbUseExternaDecoderChecked = true;
                     return t;
                 },
                 none,
                 {},
                 {"clip=V"},
                 {"FFAudioSource", "DirectShowSource"}});
    // Odd crop values go up to the next even number: 3, 5, 9 and 7 become 4, 6, 10 and 8. That
    // leaves 720 - 4 - 10 = 706 by 576 - 6 - 8 = 562. The refill adds 6 on each side, which gives
    // 718x574.
    c.push_back({"manual crop with refill",
                 Writer::Single,
                 [] {
                     OutFileSet t = clip();
                     t.IFP_VideoWidth = 720;
                     t.IFP_VideoHeight = 576;
                     t.chbUseExternaDecoderChecked = true;
                     t.chkCropChecked = true;
                     t.chkCropAddBarChecked = true;
                     t.edtCropTopText = "5";
                     t.edtCropBottomText = "7";
                     t.edtCropLeftText = "3";
                     t.edtCropRightText = "9";
                     return t;
                 },
                 none,
                 {},
                 {"clip=clip.crop(4,6,706,562)", "clip=clip.AddBorders(6,6,6,6)"},
                 {}});
    // The bars are added at source size, before scaling. The target shape is 720 / 576 = 1.25, so
    // 1920 wide needs 1920 / 1.25 = 1536 lines, and (1536 - 1080) / 2 = 228 go above and below.
    c.push_back({"black bars 1920x1080 into 720x576",
                 Writer::Single,
                 [] {
                     OutFileSet t = clip();
                     t.IFP_VideoWidth = 1920;
                     t.IFP_VideoHeight = 1080;
                     t.ProfileStr = sizedProfile("720*576");
                     t.AutoPadBlackBarOrCropLeftRight = kAutoFitBlackBars;
                     return t;
                 },
                 none,
                 {},
                 {"clip=clip.AddBorders(0,228,0,228)", "clip=clip.DisplayRatio(1.250)",
                  "clip=clip.DisplayRatio(1.778)"},
                 {}});
    // With no probed aspect the ratio comes from the size, 1920 / 800 = 2.400, so that no empty
    // DisplayRatio() is written. The bars are (1536 - 800) / 2 = 368.
    c.push_back({"black bars, empty probed aspect",
                 Writer::Single,
                 [] {
                     OutFileSet t = clip();
                     t.IFP_VideoWidth = 1920;
                     t.IFP_VideoHeight = 800;
                     t.IFP_DisplayAspectRatio.clear();
                     t.ProfileStr = sizedProfile("720*576");
                     t.AutoPadBlackBarOrCropLeftRight = kAutoFitBlackBars;
                     return t;
                 },
                 none,
                 {},
                 {"clip=clip.AddBorders(0,368,0,368)", "clip=clip.DisplayRatio(2.400)"},
                 {"DisplayRatio()"}});
    // At 16:9 a height of 800 needs a width of about 1422. Half of the surplus is 248.9, taken
    // down to the even 248, so 1920 - 2 * 248 = 1424 columns stay.
    c.push_back({"side crop 1920x800 into 1280x720",
                 Writer::Single,
                 [] {
                     OutFileSet t = clip();
                     t.IFP_VideoWidth = 1920;
                     t.IFP_VideoHeight = 800;
                     t.AutoPadBlackBarOrCropLeftRight = kAutoFitCropSides;
                     return t;
                 },
                 none,
                 {},
                 {"clip=clip.Crop(248,0,1424,800)"},
                 {}});
    // The extension is matched with its case, so ".SRT" brings neither a subtitle line nor the
    // plug-in that would draw it.
    c.push_back({"upper-case .SRT",
                 Writer::Single,
                 [] { return withSubtitle(clip(), "/media/clip.SRT"); },
                 none,
                 {},
                 {},
                 {"TextSub", "VSFilter"}});
    // The file name is still set, which shows that the tick alone turns the subtitle on or off.
    c.push_back({"subtitle not ticked",
                 Writer::Single,
                 [] {
                     OutFileSet t = withSubtitle(clip(), "/media/clip.srt");
                     t.SubtitleEnabled = false;
                     t.chbUseExternaDecoderChecked = true;
                     return t;
                 },
                 none,
                 {},
                 {},
                 {"TextSub", "VSFilter"}});
    // An .ssa file goes through a numbered copy like .srt. The crop box is not ticked here; just
    // the bottom text is set, and the style lines are compared through the golden file.
    c.push_back({"ssa style less the bottom crop",
                 Writer::Single,
                 [] {
                     OutFileSet t = withSubtitle(clip(), "/media/clip.ssa");
                     t.edtCropBottomText = "20";
                     return t;
                 },
                 none,
                 {},
                 {"clip=TextSub(clip,\"/tmp/tv/1.ssa\")"},
                 {}});
    c.push_back({"ass file named as it is",
                 Writer::Single,
                 [] { return withSubtitle(clip(), "/media/clip.ass"); },
                 none,
                 {},
                 {"clip=TextSub(clip,\"/media/clip.ass\")"},
                 {".style"}});
    // VobSub takes the path without its extension, because the subtitle consists of an .idx and a
    // .sub file of the same name.
    c.push_back({"idx pair",
                 Writer::Single,
                 [] { return withSubtitle(clip(), "/media/clip.idx"); },
                 none,
                 {},
                 {"clip=VobSub(clip,\"/media/clip\")"},
                 {}});
    // A quote or a line break would end the quoted text in the script. Such files are reached
    // through links that share one running number, 1 for the input and 2 for the subtitle, and
    // keep their extension.
    c.push_back({"quote and line break in names",
                 Writer::Single,
                 [] {
                     return withSubtitle(clip("/media/new\nfolder/a\"b.mkv"),
                                         "/media/new\nfolder/a\"b.ass");
                 },
                 none,
                 {},
                 {"files = \"/tmp/tv/~in1.mkv\"", "ffindexfile = \"/tmp/tv/~in1.mkv.ffindex\"",
                  "clip=TextSub(clip,\"/tmp/tv/~in2.ass\")"},
                 {"a\"b"}});
    // Positions are in microseconds. The start is 5 s * 29.97 = 149.85, rounded to frame 150, and
    // 2.5 s are 74.925, rounded to 75 frames. A negative last argument of Trim is a frame count
    // and not an end frame.
    c.push_back({"trimmed by the script",
                 Writer::Single,
                 [] {
                     OutFileSet t = withSubtitle(clip(), "/media/clip.srt");
                     t.IFP_VideoFrameRate = 29.97;
                     t.chkCutClipChecked = true;
                     t.trcPreviewSelStart = 5000000;
                     t.trcPreviewSelEnd = 7500000;
                     return t;
                 },
                 none,
                 {},
                 {"clip=Trim(clip,150,-75)"},
                 {}});
    // The group gives the common rate and shape. Clip a needs 720 lines for its width of 1280, so
    // it gets bars of (720 - 544) / 2 = 88. Clip c is cut from 1 s to 2 s at 25 fps, which is
    // frame 25 and 25 frames. Its down-mix function carries the clip's number, so that several
    // clips can define their own in one script.
    c.push_back(
        {"merge of 1280x544, 1440x612 and a 6-channel clip",
         Writer::Merge,
         [] {
             OutFileSet g = clip();
             g.IFP_VideoFrameRate = 30000.0 / 1001.0;
             g.IFP_AudioSampleRate = 44100;
             return g;
         },
         [] {
             OutFileSet a = clip("/media/a.mp4");
             a.IFP_VideoWidth = 1280;
             a.IFP_VideoHeight = 544;
             OutFileSet b = withSubtitle(clip("/media/b.mp4"), "/media/b.srt");
             b.IFP_VideoWidth = 1440;
             b.IFP_VideoHeight = 612;
             b.IFP_VideoFrameRate = 23.976;
             OutFileSet c = clip("/media/c.mkv");
             c.IFP_InputChannels = 6;
             c.IFP_AudioTrackIndex = 0;
             c.chkCutClipChecked = true;
             c.trcPreviewSelStart = 1000000;
             c.trcPreviewSelEnd = 2000000;
             return std::vector<OutFileSet>{a, b, c};
         },
         {},
         {"OutPutFPS = 29.970", "DAR = 1.778",
          "clip1=DirectShowSource(\"/media/a.mp4\",fps=25.000,convertfps=true,timeout = "
          "30000).AddBorders(0,88,0,88).DisplayRatio(1.778)",
          "clip2=DirectShowSource(\"/media/b.mp4\",fps=23.976,convertfps=true,timeout = 30000)",
          "LoadPlugin(\"/opt/transvia/Plugins/VSFilter.dll\")",
          "clip2=TextSub(clip2,\"/tmp/tv/1.srt\")", "function MiltChannels3(clip A)",
          "A = FFAudioSource(\"/media/c.mkv\",cachefile =\"/tmp/tv/c.mkv.ffindex\",track=0)."
          "ResampleAudio(OutPutASR)",
          "A=MiltChannels3(A)", "clip3=Trim(clip3,25,-25)",
          "clip=clip+clip3.changefps(OutPutFPS).DisplayRatio(DAR)"},
         {"A=MiltChannels(A)"}});
    // The file is opened once as clip1 and each segment is appended to the one before, so three
    // segments end at clip4. The starts of 0, 10 and 20 s are frames 0, 250 and 500 at 25 fps, and
    // 4 s are 100 frames.
    c.push_back({"trimmed task with three segments",
                 Writer::Trim,
                 [] {
                     OutFileSet t = clip();
                     t.IFP_InputChannels = 1;
                     return t;
                 },
                 [] {
                     std::vector<OutFileSet> s;
                     for (int k = 0; k < 3; ++k) {
                         OutFileSet seg = clip();
                         seg.trcPreviewSelStart = int64_t(k) * 10000000;
                         seg.trcPreviewSelEnd = int64_t(k) * 10000000 + 4000000;
                         s.push_back(seg);
                     }
                     return s;
                 },
                 {},
                 {"function MiltChannels1(clip A)", "A=MiltChannels1(A)",
                  "clip2=Trim(clip1,0,-100)", "clip3=clip2 + Trim(clip1,250,-100)",
                  "clip4=clip3 + Trim(clip1,500,-100)", "return clip4"},
                 {"return clip5", "ConvertToYV12"}});
    // A preview has its own memory limit of 128 instead of the 48 from the environment. The crop
    // is ticked in the task, yet no crop line may appear, because these switches do not ask for
    // one.
    PreviewSwitches bars;
    bars.padOrCrop = kAutoFitBlackBars;
    c.push_back({"preview, black bars 1920x1080 into 720x576",
                 Writer::Preview,
                 [] {
                     OutFileSet t = clip();
                     t.IFP_VideoWidth = 1920;
                     t.IFP_VideoHeight = 1080;
                     t.ProfileStr = sizedProfile("720*576");
                     t.chkCropChecked = true;
                     t.edtCropTopText = "8";
                     return t;
                 },
                 none,
                 bars,
                 {"try{SetMemoryMax(128)", "clip=clip.AddBorders(0,228,0,228)"},
                 {"clip=clip.crop", "Trim("}});
    // The fit and the subtitle are set in the switches and not in the task, so the lines expected
    // below show that the preview follows the switches.
    PreviewSwitches sides;
    sides.padOrCrop = kAutoFitCropSides;
    sides.subtitleTicked = true;
    sides.subtitleFile = "/media/other.srt";
    c.push_back({"preview, side crop 1920x800 into 1280x720 with a subtitle",
                 Writer::Preview,
                 [] {
                     OutFileSet t = clip();
                     t.IFP_VideoWidth = 1920;
                     t.IFP_VideoHeight = 800;
                     return t;
                 },
                 none,
                 sides,
                 {"clip=clip.Crop(248,0,1424,800)", "clip=TextSub(clip,\"/tmp/tv/1.srt\")",
                  "clip=clip.DisplayRatio(1.778)"},
                 {}});
    return c;
}

// Task and parts live just as long as this call, while the plan is used after it. A plan must
// therefore hold copies and no pointers into them.
core::Result<ScriptPlan> writeCase(const ScriptCase& c, ScriptCounters& counters) {
    const OutFileSet task = c.task();
    const std::vector<OutFileSet> parts = c.parts();
    std::vector<const OutFileSet*> ptrs;
    // The pointers stay valid because the vector is const and does not grow after this loop.
    for (const OutFileSet& p : parts)
        ptrs.push_back(&p);
    switch (c.writer) {
    case Writer::Single:
        return singleFileScript(task, testEnv(), counters);
    case Writer::Merge:
        return mergeScript(task, ptrs, testEnv(), counters);
    case Writer::Trim:
        return trimMergeScript(task, task.FileName, ptrs, testEnv(), counters);
    case Writer::Preview:
        return previewScript(task, c.preview, testEnv(), counters);
    }
    // Reached for a value outside the enum, as the four cases above all return.
    return core::Error{};
}

// arg() fills the lowest marker left, so the calls must stay in the order %1 to %7. The aspect
// text comes last, so nothing in it can be taken for a marker.
QString changesText(const ScriptTaskChanges& c) {
    return QStringLiteral("--- takes over: toAVSFile %1, cliped %2, clearDarChanged %3, "
                          "darChanged %4, bars %5, side crop %6, aspect \"%7\"")
        .arg(c.toAVSFile)
        .arg(c.cliped)
        .arg(c.clearDarChanged)
        .arg(c.darChanged)
        .arg(c.hasAutoPadBlackBar)
        .arg(c.hasAutoCropLeftRight)
        .arg(c.changeToDisplayAspectRatio);
}

// The Chinese line occurs four times between plain number and time lines, which gives the
// detection enough double-byte lines to settle on Big5. The line ends are CR LF.
QByteArray big5Text() {
    const QString line = QString::fromUtf8("我們今天去公園散步看見很多漂亮的花朵和樹木");
    return *ini::encodeCodePage(
        950,
        QStringList{"1", "00:00:01,000 --> 00:00:02,000", line, "", "2", line, line, line}.join(
            "\r\n"));
}

} // namespace

class TestEncoderScript : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void golden() {
        QStringList out;
        for (const ScriptCase& c : scriptCases()) {
            // New counters for each case make its numbered copies and links start at 1, whatever
            // cases stand before it.
            ScriptCounters counters;
            const auto plan = writeCase(c, counters);
            QVERIFY2(plan.ok(), qPrintable(QString(c.name) + ": " + plan.errorText()));
            for (const QString& line : c.mustHave)
                QVERIFY2(plan->lines.contains(line), qPrintable(QString(c.name) + ": " + line));
            for (const QString& part : c.mustLack)
                for (const QString& line : plan->lines)
                    QVERIFY2(!line.contains(part), qPrintable(QString(c.name) + ": " + line));
            out << QStringLiteral("=== ") + c.name;
            // A script line may itself hold a line break. It is written as \n so that it stays one
            // line of the golden file; replace() changes the string, hence the copy.
            for (const QString& line : plan->lines)
                out << QString(line).replace(u'\n', QStringLiteral("\\n"));
            // An encoding of 100 stands for one found from the file's bytes when the script is
            // saved. These source files do not exist, so the text says "(detected)" instead of a
            // number.
            for (const SubtitleCopy& s : plan->subtitles)
                out << QStringLiteral("--- copy ") + s.source + QStringLiteral(" to ") + s.copyPath
                    << styleFileLines(s.style, s.encoding == 100 ? QStringLiteral("(detected)")
                                                                 : QString::number(s.encoding));
            for (const ScriptLink& l : plan->links)
                out << QStringLiteral("--- link ") + l.linkPath + QStringLiteral(" to ") +
                           QString(l.target).replace(u'\n', QStringLiteral("\\n"));
            out << changesText(plan->changes);
        }
        if (testsupport::updatingGoldens()) {
            QVERIFY(testsupport::writeGolden(kGoldenPath, (out.join(u'\n') + u'\n').toUtf8()));
            QSKIP("golden texts rewritten");
        }
        QFile f(kGoldenPath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Empty parts are kept here because an empty line in a script counts. The final line break
        // therefore gives one extra part, which the size check at the end allows for.
        const QStringList expected = QString::fromUtf8(f.readAll()).split(u'\n');
        // Lines are compared before the sizes, so a failure shows the first line that differs and
        // not merely two counts.
        for (int i = 0; i < out.size(); ++i) {
            QVERIFY2(i < expected.size(), "golden file too short");
            QCOMPARE(out[i], expected[i]);
        }
        QCOMPARE(out.size() + 1, expected.size());
    }

    // The single-file script is the DirectShow fallback around the FFMS2 block; the down-mix
    // call follows the FFMS2 audio line.
    void downmixFollowsTheAudioLine() {
        ScriptCounters counters;
        OutFileSet t = clip();
        t.IFP_InputChannels = 6;
        const auto plan = singleFileScript(t, testEnv(), counters);
        QVERIFY(plan.ok());
        const qsizetype audio =
            plan->lines.indexOf("A = FFAudioSource(files,cachefile =ffindexfile,track=-1)");
        // indexOf gives -1 for a missing line, and 0 is ruled out as well because the script opens
        // with the try line.
        QVERIFY(audio > 0);
        QCOMPARE(plan->lines[audio + 1], QString("A=MiltChannels(A)"));
        QCOMPARE(plan->lines.first(), QString("try{SetMemoryMax(48)"));
        QVERIFY(plan->lines.last().startsWith("}Catch(err_msg){Blackness.Subtitle("));
    }

    void cropLeavingOnePixelFails() {
        ScriptCounters counters;
        OutFileSet t = clip();
        t.IFP_VideoWidth = 720;
        t.chkCropChecked = true;
        // Both values round up to 360, and 720 - 360 - 360 leaves nothing, although the plain sum
        // of 718 would leave two columns.
        t.edtCropLeftText = "359";
        t.edtCropRightText = "359";
        const auto plan = singleFileScript(t, testEnv(), counters);
        QVERIFY(!plan.ok());
        QVERIFY2(plan.errorText().contains("leaves 0 x 720 pixels"), qPrintable(plan.errorText()));
        QCOMPARE(counters.srtFileCount, 0);
        // A negative crop would widen the picture and is refused as well.
        t.edtCropRightText = "-4";
        QVERIFY(!singleFileScript(t, testEnv(), counters).ok());
    }

    void takesOverTaskFields() {
        ScriptCounters counters;
        OutFileSet t = withSubtitle(clip(), "/media/clip.srt");
        // The tick for the cut and the changed ratio start out set, so that the check below can
        // see them cleared.
        t.DARChanged = true;
        t.chkCutClipChecked = true;
        t.trcPreviewSelEnd = 1000000;
        t.AutoPadBlackBarOrCropLeftRight = kAutoFitCropSides;
        t.IFP_VideoWidth = 1920;
        t.IFP_VideoHeight = 800;
        const auto plan = singleFileScript(t, testEnv(), counters);
        QVERIFY(plan.ok());
        applyScriptChanges(t, plan->changes);
        // Once the script does the cut, the task holds this as Cliped and loses its tick. The same
        // cut is then not asked for in two places.
        QVERIFY(t.toAVSFile && t.AVSFile.Cliped && !t.chkCutClipChecked && !t.DARChanged);
        QVERIFY(t.hasAutoCropLeftRight && !t.hasAutoPadBlackBar);
        QCOMPARE(t.ChangeToDisplayAspectRatio, QString("1.778"));
        QCOMPARE(counters.srtFileCount, 1);
    }

    // The rows pair a reason for a script with something that overrules it, such as a kept stream
    // map, a trimmed task, hidden subtitles or a chosen track.
    void decision_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<bool>("mkv");
        QTest::addColumn<int>("ownSubtitles");
        QTest::addColumn<bool>("hide");
        QTest::addColumn<bool>("subtitle");
        QTest::addColumn<bool>("expected");
        QTest::newRow("plain file")
            << int(kNodeFile) << "" << false << 0 << false << false << false;
        QTest::newRow("subtitle") << int(kNodeFile) << "" << false << 0 << false << true << true;
        // With " -map 0" the streams are taken from the input as they are, so even a ticked
        // subtitle must not bring in a script.
        QTest::newRow("map 0 keeps streams")
            << int(kNodeFile) << " -map 0" << false << 0 << false << true << false;
        QTest::newRow("trimmed task")
            << int(kNodeTrimmed) << "" << false << 0 << false << true << false;
        QTest::newRow("mkv own subtitles")
            << int(kNodeFile) << "" << true << 2 << false << false << true;
        QTest::newRow("mkv own subtitles hidden")
            << int(kNodeFile) << "" << true << 2 << true << false << false;
        QTest::newRow("mkv own subtitles, track chosen")
            << int(kNodeFile) << " -map 0:a:1" << true << 2 << false << false << false;
    }
    void decision() {
        QFETCH(int, kind);
        QFETCH(QString, ext);
        QFETCH(bool, mkv);
        QFETCH(int, ownSubtitles);
        QFETCH(bool, hide);
        QFETCH(bool, subtitle);
        QFETCH(bool, expected);
        OutFileSet t = clip();
        t.MyExtOptions = ext;
        t.IFP_IsMKVVideo = mkv;
        t.AVSFile.SubTitleCount = ownSubtitles;
        t.SubtitleEnabled = subtitle;
        QCOMPARE(needsEncoderScript(t, kind, hide), expected);
        PreviewSwitches sw;
        sw.subtitleTicked = subtitle;
        sw.subtitleFile = subtitle ? "/media/a.srt" : "";
        // previewNeedsScript is not told the kind of node, so the row for a trimmed task has no
        // matching preview answer.
        if (kind == kNodeFile)
            QCOMPARE(previewNeedsScript(t, sw, hide), expected);
    }

    void previewOfMapZeroIsTheInput() {
        OutFileSet t = clip();
        t.MyExtOptions = " -map 0";
        PreviewSwitches sw;
        // Both the decoder and the subtitle would call for a script by themselves; the map in the
        // task outweighs the two together.
        sw.externalDecoder = true;
        sw.subtitleTicked = true;
        sw.subtitleFile = "/media/a.srt";
        QVERIFY(!previewNeedsScript(t, sw, false));
    }

    // Half of 200 MiB shared by the two script tasks, in multiples of 4; the trimmed task
    // reads its own trimmed-merge script and takes no share.
    void memoryShare() {
        OutFileSet a = withSubtitle(clip(), "/media/a.srt");
        OutFileSet b = clip();
        b.chbUseExternaDecoderChecked = true;
        OutFileSet trimmed = withSubtitle(clip(), "/media/t.srt");
        OutFileSet plain = clip();
        // Task a counts for its subtitle and b for its decoder, while plain has no reason for a
        // script. Half of 200 is 100, two tasks get 50 each, and the multiple of 4 below that is
        // 48. A third share would give 32.
        std::vector<OutFileSet*> tasks{&a, &b, &trimmed, &plain};
        OptimizeState state;
        const int memory =
            autoOptimizeList(tasks, 200, state, nullptr, nullptr, [&](const OutFileSet& t) {
                // The trimmed task is recognized by its address, so this works as long as the
                // tasks are passed on by reference and not as copies.
                const int kind = &t == &trimmed ? kNodeTrimmed : kNodeFile;
                return needsEncoderScript(t, kind, false);
            });
        QCOMPARE(memory, 48);
    }

    // The expected text is the number written at the end of a style line: 136 when Big5 is found,
    // otherwise 1.
    void encoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QString line = QString::fromUtf8("我們今天去公園散步看見很多漂亮的花朵和樹木");
        const QString japanese =
            QString::fromUtf8("今日はとても良い天気ですね。散歩に行きましょう。");
        QTest::newRow("big5") << big5Text() << "136";
        // The same sentence as in the Big5 row but in UTF-8, so the bytes and not the language
        // must decide.
        QTest::newRow("the same text in utf-8")
            << QString::fromUtf8(QStringList{line, line, line}.join("\r\n").toUtf8()).toUtf8()
            << "1";
        QTest::newRow("shift-jis")
            << *ini::encodeCodePage(
                   932,
                   QStringList{"1", japanese, japanese, japanese, japanese, japanese}.join("\r\n"))
            << "1";
        QTest::newRow("ascii") << QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n")
                               << "1";
        // Four double-byte lines that are not Big5 end the scan before the Big5 ones.
        QTest::newRow("fourth other line first")
            << *ini::encodeCodePage(
                   932, QStringList{japanese, japanese, japanese, japanese}.join("\n")) +
                   "\n" + big5Text()
            << "1";
    }
    void encoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(getEncoding(bytes), expected);
    }

    void styleText() {
        StyleValues s;
        s.playResX = "1280";
        s.playResY = "720";
        s.fontSize = 26;
        s.primaryColour = 0x0000FF;
        s.outlineColour = 0xFFFFFF;
        s.marginV = 20;
        // value() gives an empty string when there are fewer than seven lines, so a short list
        // fails the comparison instead of reading past the end. The last field is the encoding
        // passed in.
        QCOMPARE(styleFileLines(s, "1").value(6),
                 QString("Style: Default,Tahoma,26,&H000000FF,&H0000ffff,&H00FFFFFF,&H00FFFFFF,1,"
                         "0,0,0,100,100,0,0,1,2,0,2,20,20,20,1"));
        // The number is printed as it stands, padded to six digits and without exchanging the
        // colour bytes.
        QCOMPARE(styleColorHex6(0x0000FF), QString("0000FF"));
    }

    // Saving: the links, the copy with its style (the Big5 copy detected as 136), CR LF lines,
    // and the script names.
    void saving() {
        QTemporaryDir dir;
        ScriptEnv env = testEnv();
        // Paths are formed by appending a name, so the folder text has to end in a slash.
        env.tempFolder = dir.filePath("tmp") + u'/';
        // The line break in the folder and the quote in the file name force the input through a
        // link. The subtitle is copied anyway, so it needs none.
        const QString media = dir.filePath("new\nfolder");
        QVERIFY(QDir().mkpath(media));
        const QString input = media + "/a\"b.mp4";
        QFile in(input);
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.close();
        QFile sub(media + "/a.srt");
        QVERIFY(sub.open(QIODevice::WriteOnly));
        sub.write(big5Text());
        sub.close();

        ScriptCounters counters;
        OutFileSet t = withSubtitle(clip(input), sub.fileName());
        // This profile names no size, so the PlayResX of 1280 checked below has to come from the
        // probed clip.
        t.ProfileStr = sizedProfile("Original");
        auto plan = singleFileScript(t, env, counters);
        QVERIFY(plan.ok());
        // The folder is made after the plan, which shows that planning does not need it; saving
        // does.
        QVERIFY(QDir().mkpath(env.tempFolder));
        // With ~temp1.avs taken, saving must pass over it and leave that file alone. The counter
        // then stands at the number used, 2, and not at the number of scripts saved.
        QFile taken(env.tempFolder + "~temp1.avs");
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.close();
        const auto path = saveScript(*plan, env, counters);
        QVERIFY2(path.ok(), qPrintable(path.errorText()));
        QCOMPARE(*path, env.tempFolder + "~temp2.avs");
        QCOMPARE(counters.avsFileCount, 2);
        QFile script(*path);
        QVERIFY(script.open(QIODevice::ReadOnly));
        const QByteArray bytes = script.readAll();
        QVERIFY(bytes.contains("files = \"" + (env.tempFolder + "~in1.mp4").toUtf8() + "\"\r\n"));
        QVERIFY(bytes.endsWith("FlipVertical()}\r\n"));
        QCOMPARE(QFileInfo(env.tempFolder + "~in1.mp4").symLinkTarget(), input);
        // The style lies beside the copy under the same name. Its last field is 136 here because
        // the encoding is found from the Big5 bytes written above.
        QFile style(env.tempFolder + "1.srt.style");
        QVERIFY(style.open(QIODevice::ReadOnly));
        const QByteArray styleBytes = style.readAll();
        QVERIFY(styleBytes.contains("PlayResX: 1280\r\n"));
        QVERIFY(styleBytes.contains(",20,20,20,136\r\n"));

        // The next encoder script takes the next number; a preview the smallest free one.
        plan = singleFileScript(clip(), env, counters);
        QCOMPARE(saveScript(*plan, env, counters).valueOr({}), env.tempFolder + "~temp3.avs");
        // Numbers 0 to 3 are now all in use, so the first preview has to get 4.
        QFile(env.tempFolder + "~temp0.avs").open(QIODevice::WriteOnly);
        auto preview = previewScript(clip(), PreviewSwitches{}, env, counters);
        QVERIFY(preview.ok());
        QCOMPARE(saveScript(*preview, env, counters).valueOr({}), env.tempFolder + "~temp4.avs");
        // Removing 4 and 3 separates the two rules: a preview goes back to the free 3, while an
        // encoder script would count on from the last number.
        QFile(env.tempFolder + "~temp4.avs").remove();
        QFile(env.tempFolder + "~temp3.avs").remove();
        QCOMPARE(saveScript(*preview, env, counters).valueOr({}), env.tempFolder + "~temp3.avs");
        // The two previews did not move the counter, which still holds the number of the last
        // encoder script.
        QCOMPARE(counters.avsFileCount, 3);
    }

    void missingSubtitleFailsTheSave() {
        QTemporaryDir dir;
        ScriptEnv env = testEnv();
        env.tempFolder = dir.filePath("tmp") + u'/';
        ScriptCounters counters;
        const auto plan =
            singleFileScript(withSubtitle(clip(), dir.filePath("gone.srt")), env, counters);
        // Planning succeeds although the subtitle does not exist, because the file is first read
        // when the script is saved.
        QVERIFY(plan.ok());
        const auto path = saveScript(*plan, env, counters);
        QVERIFY(!path.ok());
        // The temp folder is not made in this test either, so the name in the message is what ties
        // the failure to the subtitle.
        QVERIFY(path.errorText().contains("gone.srt"));
    }
};

// These tests need no event loop, so no application object is created.
QTEST_APPLESS_MAIN(TestEncoderScript)
#include "test_encoder_script.moc"

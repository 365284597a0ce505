/*
 * Turns one task record and its profile text into the option tokens for the media engine.
 * setInputOptions() covers the reading side; setOutputOptions() fills a StreamPlan from the
 * profile, lets the encoder names, the output kind and the disc target overwrite parts of it, and
 * turns the plan into tokens near the end. Because later stages replace what earlier ones chose,
 * the order of the stages decides the result. The task itself is read-only there: what must change
 * in it travels back as TaskChanges, which applyTaskChanges() stores. prepareOutputFile() is the
 * one step that touches the disk.
 */
#include "converter/queue/encoder_options.h"

#include "converter/queue/crop_pad.h"
#include "converter/queue/encoder_tables.h"
#include "converter/queue/option_builder.h"
#include "converter/queue/picture_filters.h"
#include "converter/queue/profile.h"
#include "converter/queue/time_text.h"
#include "platform/files/file_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace queue {

namespace {

// Cuts after the last '/': "/a/b.avi" gives "b.avi", a bare name comes back whole, and a path
// ending in '/' gives an empty text.
QString fileNamePart(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

// The tick alone is not enough: an empty or reversed range counts as no clip. The input's -ss and
// the output's -t both ask this function, so a start is not given without its length.
bool isClipped(const OutFileSet& task) {
    return task.chkCutClipChecked && task.trcPreviewSelStart < task.trcPreviewSelEnd;
}

// The stream settings an output is built with; each stage below may change them.
struct StreamPlan {
    QString kind;      // "." + the lower-case output kind; the output name's ending
    QString container; // the engine's muxer; empty lets the engine choose by the name
    QString channels, sampleRate, frameSize, frameRate; // empty: not given
    QString videoEncoder, audioEncoder;                 // empty: not given
    QString aspect;                                     // the display aspect; empty: not given
};

// The display aspect of the task's choice: the input's (turned with the picture), or a fixed
// one. Fails when a turned input's aspect is not a number.
core::Result<QString> displayAspect(const OutFileSet& task) {
    // The choices count from 1, so choice 2 reads entry 1, "16:9". Choice 0 means the input's own
    // aspect and is handled further down.
    static constexpr const char* kFixed[] = {"4:3", "16:9", "37:20", "47:20"};
    const int choice = task.grpAspectRatioItemIndex;
    if (choice >= 1 && choice <= int(std::size(kFixed)))
        return QString::fromLatin1(kFixed[choice - 1]);
    // A choice past the table gives no -aspect from here, and it leaves before DARChanged is
    // looked at.
    if (choice > 0)
        return QString();
    QString aspect;
    // The probed ratio merely decides whether there is an aspect to keep; the value used is
    // ChangeToDisplayAspectRatio, which a script step may have rewritten.
    if (numberOr(task.IFP_DisplayAspectRatio, 0) > 0) {
        aspect = task.ChangeToDisplayAspectRatio.trimmed();
        const bool turned = task.RotateDegree == 1 || task.RotateDegree == 2 ||
                            task.IFP_Rotation == 90 || task.IFP_Rotation == 270;
        if (turned) {
            // The replacement works on a copy, so a refusal can still quote the text as it was.
            QString a = aspect;
            const double v = numberOr(a.replace(u':', u'/'), 0);
            if (v <= 0)
                return refuse(QStringLiteral("the display aspect ratio"), aspect);
            // A quarter turn swaps width and height, so the ratio is inverted: 1.6 becomes 0.625.
            // The test above keeps zero out of the division.
            aspect = QString::number(1.0 / v, 'g', 15);
        }
    }
    // Comes last so that it wins over the input's aspect, turned or not. applyScriptChanges() sets
    // this flag when a script has padded a picture to 16:9.
    if (task.DARChanged)
        aspect = QStringLiteral("16:9");
    return aspect;
}

} // namespace

// The overlay, clip and hook fields the converter's event handlers read while the task runs.
void copyOverlays(const OutFileSet& task, OutputOptions& oo, TaskChanges& changes) {
    // The picture hook is needed for either overlay, text or image; it is worked out again below
    // if the image turns out to be missing.
    oo.VideoInputHook = task.chkAddTextChecked || task.chkAddImageChecked;
    oo.AudioHook = task.AudioFilterChennls != 0;
    oo.WaterMarkEnabled = false;
    oo.WaterMarkImageFileName.clear();
    oo.AddImgEnabled = task.chkAddImageChecked;
    oo.AddImageFileName = task.edtImageFileText;
    oo.AddImageLeft = task.sEdAddImageLeftValue;
    oo.AddImageTop = task.sEdAddImageTopValue;
    oo.TransparentColor = task.btnTransparentColorColorValue;
    if (oo.AddImgEnabled) {
        oo.FBitmapImg = task.AddBitmap.convertToFormat(QImage::Format_ARGB32);
        // Converting a null QImage gives a null one, so this catches a task whose picture was
        // never loaded. The task is const here, hence the request in changes.
        if (oo.FBitmapImg.isNull()) {
            // Without a picture the overlay is switched off for this task and for good.
            changes.dropAddImage = true;
            oo.AddImgEnabled = false;
            oo.AddImageFileName.clear();
            // The text overlay may still need the hook, so it falls back to the text's tick
            // instead of going off.
            oo.VideoInputHook = task.chkAddTextChecked;
        } else {
            oo.AlphaBlendValue = task.edtAlphaBlendValue;
        }
    }
    oo.AddImgStartTime = task.AddImgStartTimeValue;
    oo.AddImgEndTime = task.AddImgEndTimeValue;
    oo.AddTxetEnabled = task.chkAddTextChecked;
    oo.AddTxet = task.edtAddTextText;
    oo.AddTextLeft = task.sEdAddTextLeftValue;
    oo.AddTextTop = task.sEdAddTextTopValue;
    oo.AddTextStartTime = task.AddTextStartTimeValue;
    oo.AddTextEndTime = task.AddTextEndTimeValue;
    oo.AddTextFont = task.TextFontDalog;
    oo.AudioFilterChennls = task.AudioFilterChennls;
}

namespace {

// What the output kind's row imposes on the plan; true when the kind makes an audio-only file.
bool applyOutputKind(const OutputKindRow& row, const QString& aacEncoderName, StreamPlan& plan) {
    // An empty cell of the row leaves the plan's value alone; a filled one replaces what the
    // profile or encoderFor() chose.
    if (!row.videoEncoder.empty())
        plan.videoEncoder = tableText(row.videoEncoder);
    switch (row.audio) {
    case KindAudio::Keep:
        break;
    // With the name cleared, addStreamOptions() writes no -c:a.
    case KindAudio::None:
        plan.audioEncoder.clear();
        break;
    case KindAudio::LinkedAac:
        plan.audioEncoder = aacEncoderName;
        break;
    case KindAudio::Named:
        plan.audioEncoder = tableText(row.audioEncoder);
        break;
    }
    if (!row.channels.empty())
        plan.channels = tableText(row.channels);
    // The row's rate gives way if the plan's rate is on the row's list. With a list of
    // "32000|48000", a plan at 48000 stays as it is, while 44100 is replaced by the row's rate.
    // Without a list the row's rate is used outright.
    if (!row.sampleRate.empty() &&
        (row.keptSampleRates.empty() ||
         !tableText(row.keptSampleRates).split(u'|').contains(plan.sampleRate)))
        plan.sampleRate = tableText(row.sampleRate);
    if (!row.frameRate.empty())
        plan.frameRate = tableText(row.frameRate);
    if (!row.frameSize.empty())
        plan.frameSize = tableText(row.frameSize);
    // The ending can differ from the kind that found the row; it becomes the ending of the "~temp"
    // output name.
    if (!row.nameSuffix.empty())
        plan.kind = tableText(row.nameSuffix);
    return row.audioOnly;
}

// The disc target presets of the profile's container field.
void applyDiscTarget(const DiscTarget& disc, const OutFileSet& task, const OutputProfileOptions& p,
                     StreamPlan& plan, OptionBuilder& b) {
    // Item 1 stands for PAL; any other value falls to NTSC. A row with a norm of its own ignores
    // the task's choice.
    const QString taskNorm =
        task.grpNormItemIndex == 1 ? QStringLiteral("pal-") : QStringLiteral("ntsc-");
    if (disc.row) {
        const DiscTargetRow& row = *disc.row;
        const QString norm = row.norm == DiscNorm::Pal    ? QStringLiteral("pal-")
                             : row.norm == DiscNorm::Ntsc ? QStringLiteral("ntsc-")
                                                          : taskNorm;
        b.add(QStringLiteral("-target"), norm + tableText(row.target));
        if (!row.frameRate.empty())
            plan.frameRate = tableText(row.frameRate);
        // The rate is given here, after -target, because a target brings rate and buffer settings
        // of its own and the later option counts.
        if (row.keepsBitRate) {
            const QString rate = QString::number(p.V_BitRate) + u'k';
            if (p.V_BitRate > 0)
                b.add(QStringLiteral("-b:v"), rate);
            b.add(QStringLiteral("-maxrate"), rate);
            b.add(QStringLiteral("-bufsize"), rate);
        }
    } else if (disc.dvdByPart) {
        b.add(QStringLiteral("-target"), taskNorm + QStringLiteral("dvd"));
    }
    // An emptied container means no -f, which leaves the muxer to the engine.
    if (disc.dropContainer)
        plan.container.clear();
}

// The container, stream and codec options, each value checked before it becomes a token.
core::Status addStreamOptions(const StreamPlan& plan, const OptionContext& context,
                              OptionBuilder& b) {
    if (!plan.container.isEmpty()) {
        if (!isPlainName(plan.container))
            return refuse(QStringLiteral("the container"), plan.container);
        b.add(QStringLiteral("-f"), plan.container);
    }
    if (!plan.channels.isEmpty())
        b.add(QStringLiteral("-ac"), plan.channels);
    // Not checked like its neighbours: the text is either a printed number or a cell of the output
    // kind table.
    if (!plan.sampleRate.isEmpty())
        b.add(QStringLiteral("-ar"), plan.sampleRate);
    if (!plan.frameRate.isEmpty()) {
        if (!isNumberOrRatio(plan.frameRate))
            return refuse(QStringLiteral("the frame rate"), plan.frameRate);
        b.add(QStringLiteral("-r"), plan.frameRate);
    }
    if (!plan.audioEncoder.isEmpty()) {
        if (!isPlainName(plan.audioEncoder))
            return refuse(QStringLiteral("the audio encoder"), plan.audioEncoder);
        b.add(QStringLiteral("-c:a"), plan.audioEncoder);
    }
    // Compared with the final plan, so the flag is also given when the output kind, not the
    // profile, asked for this encoder.
    if (plan.audioEncoder == QLatin1String("aac"))
        b.add(QStringLiteral("-astrict experimental"));
    if (!plan.videoEncoder.isEmpty()) {
        if (!isPlainName(plan.videoEncoder))
            return refuse(QStringLiteral("the video encoder"), plan.videoEncoder);
        b.add(QStringLiteral("-c:v"), plan.videoEncoder);
    }
    // Needs all three: more than one thread, the setting switched on, and libx264 as the final
    // encoder.
    if (context.cpuThreadsCount > 1 && context.multiThreadingEncoding &&
        plan.videoEncoder == QLatin1String("libx264"))
        b.add(QStringLiteral("-threads"), QString::number(context.cpuThreadsCount));
    return {};
}

} // namespace

QString getAACEncoderName() {
    return QStringLiteral("aac");
}

core::Result<InputOptions> setInputOptions(const OutFileSet& task) {
    InputOptions io;
    io.FileName = task.FileName;
    OptionBuilder b;
    if (!task.IFP_ForceFormat.isEmpty()) {
        // The decoder's own format names may list several ("mov,mp4,m4a").
        static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.,-]+$"));
        // A '-' is allowed inside a format name but not in front, where the engine would read the
        // name as an option.
        if (!re.match(task.IFP_ForceFormat).hasMatch() || task.IFP_ForceFormat.startsWith(u'-'))
            return refuse(QStringLiteral("the input format"), task.IFP_ForceFormat);
        b.add(QStringLiteral("-f"), task.IFP_ForceFormat);
    }
    if (task.IFP_ACodecIslibfaad)
        b.add(QStringLiteral("-c:a aac"));
    if (task.IFP_ACodecIswmalossless)
        b.add(QStringLiteral("-strict experimental"));
    // Given on the input side, the seek makes the clip's start the zero point of the output, which
    // is why the output gets a length and not an end time.
    if (isClipped(task))
        b.add(QStringLiteral("-ss"),
              files::formatDuration(files::DurationStyle::ClockMillis, task.trcPreviewSelStart));
    io.Options = b.text();
    io.tokens = b.tokens();
    return io;
}

// The first value that fails its check ends the build with an error, and the caller then gets
// neither options nor changes.
core::Result<OutputBuild> setOutputOptions(const OutFileSet& task, const OptionContext& context) {
    OutputBuild build;
    OutputOptions& oo = build.options;
    OptionBuilder b;
    // Not const: the frame rate below may be lowered in it, and later stages read the changed
    // copy.
    OutputProfileOptions p = parseProfileString(task.ProfileStr);

    // The profile's streams; a mono input keeps its one channel, a RealMedia input never gets
    // a higher frame rate than its own.
    StreamPlan plan;
    plan.kind = u'.' + p.Formats.toLower();
    plan.container = p.FileFormats.toLower();
    // "fix" and texts longer than 18 characters are not passed on as a muxer. Only the plan's copy
    // is emptied; p.FileFormats still goes to discTargetFor().
    if (plan.container == QLatin1String("fix") || plan.container.size() > 18)
        plan.container.clear();
    if (p.A_Channel > 0 && task.IFP_InputChannels > 1)
        plan.channels = QString::number(p.A_Channel);
    if (p.A_SampleRate > 0)
        plan.sampleRate = QString::number(p.A_SampleRate);
    plan.frameSize = p.V_Resolution;
    // Compared in rounded thousandths, so 23.976 and 23.97602 count as equal. A profile rate of
    // 29.97 on a 25 fps input gives 29970 > 25000 and becomes "25.000".
    if (task.IFP_IsRealVideo && roundHalfEven(numberOr(p.V_FrameRate, 0) * 1000) >
                                    roundHalfEven(task.IFP_VideoFrameRate * 1000))
        p.V_FrameRate = QString::asprintf("%.3f", task.IFP_VideoFrameRate);
    plan.frameRate = p.V_FrameRate.isEmpty() ? QString::asprintf("%.3f", task.IFP_VideoFrameRate)
                                             : p.V_FrameRate;
    oo.mDisableVideo = false;

    // Volume: one integer, 256 leaves the sound unchanged.
    if (task.chkAudioVolumeChecked) {
        const QString vol = task.edtAudioVolumeText.trimmed();
        if (!isInteger(vol))
            return refuse(QStringLiteral("the volume"), task.edtAudioVolumeText);
        // Printed from the parsed integer rather than copied, so blanks around the user's text do
        // not reach the token.
        b.add(QStringLiteral("-vol"), QString::number(vol.toInt()));
    }
    auto aspect = displayAspect(task);
    if (!aspect.ok())
        return aspect.error();
    plan.aspect = *aspect;

    // Bit rates in kbit/s.
    if (p.V_BitRate > 0) {
        oo.mVideoBitrate = p.V_BitRate * 1000;
        b.add(QStringLiteral("-b:v"), QString::number(p.V_BitRate) + u'k');
    }
    if (p.A_BitRate > 0) {
        // The audio rate may have a fraction: 12.2 gives 12200 bit/s here and the token "12.2k"
        // below.
        oo.mAudioBitrate = int(roundHalfEven(p.A_BitRate * 1000));
        b.add(QStringLiteral("-b:a"), QString::number(p.A_BitRate, 'g', 15) + u'k');
    }

    // The encoders by the profile's names for them.
    auto encoders = encoderFor(p, context.aacEncoderName);
    if (!encoders.ok())
        return encoders.error();
    plan.videoEncoder = encoders->video;
    plan.audioEncoder = encoders->audio;
    if (!encoders->videoItems.isEmpty())
        b.add(encoders->videoItems);
    // Replaces the channel count taken from the profile above, even for a mono input.
    if (!encoders->channels.isEmpty())
        plan.channels = encoders->channels;
    // Video can be switched off here, by the test for empty video fields and by the output kind;
    // none of them switches it back on, and -vn is written once for all three.
    if (encoders->audioOnly)
        oo.mDisableVideo = true;
    // A profile without any video field is audio only.
    if (p.V_BitRate == 0 && p.V_Encoder.isEmpty() && p.V_FrameRate.isEmpty() &&
        p.V_Resolution.isEmpty())
        oo.mDisableVideo = true;

    // The kept range: the input starts at its beginning, the output lasts its length.
    if (isClipped(task)) {
        // A range from 10 s to 25 s gives 15 s, counted from the input's -ss.
        oo.mTimeLength = task.trcPreviewSelEnd - task.trcPreviewSelStart;
        b.add(QStringLiteral("-t"),
              files::formatDuration(files::DurationStyle::ClockMillis, oo.mTimeLength));
        b.add(QStringLiteral("-async 1"));
        oo.EnableCliped = true;
    }
    copyOverlays(task, oo, build.changes);
    if (task.chkCopyTimestampChecked)
        b.add(QStringLiteral("-async 1 "));

    // The output kind, then the disc targets of the container field.
    const OutputKindRow* kind = outputKindFor(plan.kind);
    // Runs after the encoder choice so that the kind's row can overrule the profile's encoders,
    // channels and rates.
    if (kind && applyOutputKind(*kind, context.aacEncoderName, plan))
        oo.mDisableVideo = true;
    applyDiscTarget(discTargetFor(p.FileFormats, kind != nullptr), task, p, plan, b);

    // The picture: crop and pad, frame size, flips and turns, the sliders.
    const bool hasVideo = task.IFP_FirstVideoStreamIndex >= 0;
    const CropPad fit =
        cropPad(task, getVedioWidth(task.ProfileStr), getVedioHeight(task.ProfileStr));
    // Bars or cropping change the shape of the picture, so an aspect from cropPad() replaces the
    // one displayAspect() found.
    if (!fit.aspect.isEmpty())
        plan.aspect = fit.aspect;
    build.changes.resetPadTopBottom = fit.resetPadTopBottom;
    QStringList filters = cropPadFilters(fit);
    if (hasVideo) {
        if (!plan.frameSize.isEmpty()) {
            if (!isFrameSize(plan.frameSize))
                return refuse(QStringLiteral("the frame size"), plan.frameSize);
            QString size = plan.frameSize;
            size.replace(size.indexOf(u'*'), 1, u'x');
            b.add(QStringLiteral("-s"), size);
        } else {
            // Without a size in the profile the input's own size is spelled out.
            b.add(QStringLiteral("-s"),
                  QString::asprintf("%dx%d", task.IFP_VideoWidth, task.IFP_VideoHeight));
        }
    }
    // Filters run in list order, so flips, turns and sliders work on the picture after crop and
    // pad.
    filters += pictureFilters(task);
    b.add(QStringLiteral("-filter:v yadif"));
    if (oo.mDisableVideo)
        b.add(QStringLiteral("-vn"));

    // Container, channels, rate, frame rate and the codecs.
    if (p.FileFormats.contains(QLatin1String("ipod")) ||
        plan.container.contains(QLatin1String("ipad")))
        plan.container = QStringLiteral("ipod");
    // Placed after all stages that alter the plan. The container test just above can bring a muxer
    // back: a profile field containing "ipod" sets it even if the disc target had cleared it.
    if (auto status = addStreamOptions(plan, context, b); !status.ok())
        return status.error();
    if (!filters.isEmpty())
        b.addFilters(filters.join(u','));
    // The audio-track choice of the task, an item of the converter's own.
    b.appendRaw(u' ' + task.MyExtOptions);

    // The output name only; whether an existing file is replaced or renamed around is decided
    // when a run prepares the task.
    static const QRegularExpression kindRe(QStringLiteral("^[A-Za-z0-9_.-]*$"));
    // The ending becomes part of a file name, so a slash, blank or quote in it is refused.
    if (!kindRe.match(plan.kind).hasMatch())
        return refuse(QStringLiteral("the output file kind"), plan.kind);
    QString out = task.OutputFileName;
    if (out.isEmpty())
        out = context.outputFolder + QStringLiteral("~temp") + plan.kind;
    // Any folder in the task's name is dropped: with the output folder "/out/", "/old/clip.mp4"
    // becomes "/out/clip.mp4". A nameless task keeps the "/out/~temp" name built above. The folder
    // must end in '/', as nothing is put between.
    out = context.outputFolder + fileNamePart(out);
    oo.FileName = out;
    build.changes.OutputFileName = out;
    // Checked this late because the aspect may come from the task, the DARChanged flag or
    // cropPad().
    if (!plan.aspect.isEmpty()) {
        if (!isNumberOrRatio(plan.aspect))
            return refuse(QStringLiteral("the display aspect ratio"), plan.aspect);
        b.add(QStringLiteral("-aspect"), plan.aspect);
    }
    b.add(QStringLiteral("-sn"));
    if (plan.videoEncoder == QLatin1String("mpeg2video"))
        b.add(QStringLiteral("-bf 2"));
    // Constant bit rate.
    if (task.EnabledCBR) {
        // Equal lower and upper limits hold the rate constant. At 4000 kbit/s both are "4000k" and
        // the buffer is 4000 * 0.45875 = 1835, "1835k".
        b.add(QStringLiteral("-minrate"), QString::number(p.V_BitRate) + u'k');
        b.add(QStringLiteral("-maxrate"), QString::number(p.V_BitRate) + u'k');
        b.add(QStringLiteral("-bufsize"),
              QString::number(roundHalfEven(p.V_BitRate * 0.45875)) + u'k');
    }
    oo.VideoHookBitsPixel = 32;
    if (task.IFP_Format == QLatin1String("RGB") || task.chkConvertToRGB32)
        b.add(QStringLiteral(" -pix_fmt rgb32"));

    // Read once all options are in; anything added to the builder after this point would be lost.
    oo.Options = b.text();
    oo.tokens = b.tokens();
    return build;
}

// The name is stored without a test, so pass the changes of a successful build: a default
// TaskChanges would empty the task's output name.
void applyTaskChanges(OutFileSet& task, const TaskChanges& changes) {
    task.OutputFileName = changes.OutputFileName;
    if (changes.resetPadTopBottom) {
        task.edtPadTopText = QStringLiteral("0");
        task.edtPadBottomText = QStringLiteral("0");
    }
    if (changes.dropAddImage) {
        task.chkAddImageChecked = false;
        task.edtImageFileText.clear();
    }
}

core::Result<QString> prepareOutputFile(const QString& path, const QString& ext, bool overwrite) {
    const QFileInfo info(path);
    // exists() follows links and is false for one whose target is gone, so links are asked for
    // separately.
    const bool exists = info.exists() || info.isSymLink();
    if (!exists)
        return path;
    if (!overwrite) {
        // For "/out/a.b.avi" the folder is "/out/" and the base "a.b"; ext must bring its own dot.
        const QString folder = path.left(path.size() - info.fileName().size());
        return files::uniqueName(folder + info.completeBaseName() + ext, [](const QString& p) {
            const QFileInfo i(p);
            return i.exists() || i.isSymLink();
        });
    }
    // Removing a link deletes the link and leaves its target. A folder is not touched and ends in
    // the error below.
    if (info.isSymLink() || info.isFile())
        QFile::remove(path);
    // A fresh QFileInfo is needed because the first one may answer from its cache. It also stands
    // in for checking the result of remove().
    const QFileInfo after(path);
    if (after.exists() || after.isSymLink())
        return core::fail(QStringLiteral("The output %1 exists and cannot be replaced.").arg(path));
    return path;
}

} // namespace queue

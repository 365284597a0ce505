#include "converter/queue/encoder_options.h"

#include "converter/queue/profile.h"
#include "converter/queue/time_text.h"
#include "platform/files/file_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace queue {

namespace {

// Names of encoders, muxers and demuxers handed to the engine.
bool isPlainName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    return re.match(name).hasMatch() && !name.startsWith(u'-');
}

bool isInteger(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    return re.match(text).hasMatch();
}

// A decimal number or a ratio "a:b" / "a/b" of decimal numbers.
bool isNumberOrRatio(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("^[0-9]+(\\.[0-9]+)?([:/][0-9]+(\\.[0-9]+)?)?$"));
    return re.match(text).hasMatch();
}

bool isFrameSize(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,5}[*x][0-9]{1,5}$"));
    return re.match(text).hasMatch();
}

// Collects option items: the text as the converter always wrote it (a blank, then the item)
// and the tokens, one per value.
class OptionBuilder {
public:
    // A fixed item of the builder's own; it is split on its blanks.
    void add(const QString& item) {
        m_text += u' ' + item;
        m_tokens += item.split(u' ', Qt::SkipEmptyParts);
    }
    // An option with one value from outside; the caller has checked the value.
    void add(const QString& option, const QString& value) {
        m_text += u' ' + option + u' ' + value;
        m_tokens << option << value;
    }
    // The quoted filter chain.
    void addFilters(const QString& chain) {
        m_text += QStringLiteral(" -vf \"") + chain + u'"';
        m_tokens << QStringLiteral("-vf") << chain;
    }
    // Text appended as it stands (the task's extra options, the builder's own texts).
    void appendRaw(const QString& text) {
        m_text += text;
        m_tokens += text.split(u' ', Qt::SkipEmptyParts);
    }
    const QString& text() const { return m_text; }
    const QStringList& tokens() const { return m_tokens; }

private:
    QString m_text;
    QStringList m_tokens;
};

int numberOrZero(const QString& text) {
    const int64_t v = integerOr(text, 0);
    return v >= -1000000 && v <= 1000000 ? int(v) : 0;
}

int even(int x) {
    return x / 2 * 2;
}

QString fileNamePart(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

core::Error refuse(const QString& what, const QString& value) {
    return core::fail(
        QStringLiteral("The task cannot be converted: %1 \"%2\" is not valid.").arg(what, value));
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
        if (!re.match(task.IFP_ForceFormat).hasMatch() || task.IFP_ForceFormat.startsWith(u'-'))
            return refuse(QStringLiteral("the input format"), task.IFP_ForceFormat);
        b.add(QStringLiteral("-f"), task.IFP_ForceFormat);
    }
    if (task.IFP_ACodecIslibfaad)
        b.add(QStringLiteral("-c:a aac"));
    if (task.IFP_ACodecIswmalossless)
        b.add(QStringLiteral("-strict experimental"));
    if (task.chkCutClipChecked && task.trcPreviewSelStart < task.trcPreviewSelEnd)
        b.add(QStringLiteral("-ss"),
              files::formatDuration(files::DurationStyle::ClockMillis, task.trcPreviewSelStart));
    io.Options = b.text();
    io.tokens = b.tokens();
    return io;
}

core::Result<OutputBuild> setOutputOptions(const OutFileSet& task, const OptionContext& context) {
    OutputBuild build;
    OutputOptions& oo = build.options;
    OptionBuilder b;
    QStringList filters;
    auto addFilter = [&](const QString& f) {
        if (!f.isEmpty())
            filters << f;
    };

    OutputProfileOptions p = parseProfileString(task.ProfileStr);
    QString ext = u'.' + p.Formats.toLower();
    QString fmt = p.FileFormats.toLower();
    if (fmt == QLatin1String("fix") || fmt.size() > 18)
        fmt.clear();
    QString ac, ar, res, rate, venc, aenc, aspect;

    oo.mDisableVideo = false;
    // Channels and sample rate; a mono input keeps its one channel.
    if (p.A_Channel > 0 && task.IFP_InputChannels > 1)
        ac = QString::number(p.A_Channel);
    if (p.A_SampleRate > 0)
        ar = QString::number(p.A_SampleRate);
    // Volume: one integer, 256 leaves the sound unchanged.
    if (task.chkAudioVolumeChecked) {
        const QString vol = task.edtAudioVolumeText.trimmed();
        if (!isInteger(vol))
            return refuse(QStringLiteral("the volume"), task.edtAudioVolumeText);
        b.add(QStringLiteral("-vol"), QString::number(vol.toInt()));
    }
    res = p.V_Resolution;
    // RealMedia input never gets a higher frame rate than its own.
    if (task.IFP_IsRealVideo && roundHalfEven(numberOr(p.V_FrameRate, 0) * 1000) >
                                    roundHalfEven(task.IFP_VideoFrameRate * 1000))
        p.V_FrameRate = QString::asprintf("%.3f", task.IFP_VideoFrameRate);
    rate = p.V_FrameRate.isEmpty() ? QString::asprintf("%.3f", task.IFP_VideoFrameRate)
                                   : p.V_FrameRate;
    // Display aspect: the input's (turned with the picture), or a fixed choice.
    switch (task.grpAspectRatioItemIndex) {
    case 1:
        aspect = QStringLiteral("4:3");
        break;
    case 2:
        aspect = QStringLiteral("16:9");
        break;
    case 3:
        aspect = QStringLiteral("37:20");
        break;
    case 4:
        aspect = QStringLiteral("47:20");
        break;
    default:
        if (task.grpAspectRatioItemIndex <= 0) {
            if (numberOr(task.IFP_DisplayAspectRatio, 0) > 0) {
                aspect = task.ChangeToDisplayAspectRatio.trimmed();
                const bool turned = task.RotateDegree == 1 || task.RotateDegree == 2 ||
                                    task.IFP_Rotation == 90 || task.IFP_Rotation == 270;
                if (turned) {
                    QString a = aspect;
                    const double v = numberOr(a.replace(u':', u'/'), 0);
                    if (v <= 0)
                        return refuse(QStringLiteral("the display aspect ratio"), aspect);
                    aspect = QString::number(1.0 / v, 'g', 15);
                }
            }
            if (task.DARChanged)
                aspect = QStringLiteral("16:9");
        }
        break;
    }
    // Bit rates in kbit/s.
    if (p.V_BitRate > 0) {
        oo.mVideoBitrate = p.V_BitRate * 1000;
        b.add(QStringLiteral("-b:v"), QString::number(p.V_BitRate) + u'k');
    }
    if (p.A_BitRate > 0) {
        oo.mAudioBitrate = int(roundHalfEven(p.A_BitRate * 1000));
        b.add(QStringLiteral("-b:a"), QString::number(p.A_BitRate, 'g', 15) + u'k');
    }
    // The video encoder by the profile's name for it.
    if (!p.V_Encoder.isEmpty()) {
        const QString e = p.V_Encoder.toLower();
        if (e == QLatin1String("divx")) {
            venc.clear();
            b.add(QStringLiteral("-c:v mpeg4 -tag:v DIVX -vstrict unofficial"));
        } else if (e == QLatin1String("xvid")) {
            venc = QStringLiteral("libxvid");
        } else if (e == QLatin1String("x264") || e == QLatin1String("h264")) {
            venc = QStringLiteral("libx264");
            const QString& ff = p.FileFormats; // compared as stored
            QString profileOption;
            if (ff.contains(QLatin1String("ipod"))) {
                fmt = QStringLiteral("ipod");
                if (ff == QLatin1String("ipod"))
                    profileOption = QStringLiteral("-vprofile baseline");
                else if (ff == QLatin1String("ipod4"))
                    profileOption = QStringLiteral("-vprofile main  -level 31");
                else if (ff == QLatin1String("ipod5"))
                    profileOption = QStringLiteral("-vprofile high -level 31");
                else if (ff == QLatin1String("ipod6"))
                    profileOption = QStringLiteral("-vprofile high -level 41");
                else {
                    const QChar fifth = ff.size() >= 5 ? ff[4] : QChar();
                    const QString level = ff.mid(5, 2);
                    const char* name = fifth == u'0'   ? "baseline"
                                       : fifth == u'1' ? "main"
                                       : fifth == u'2' ? "high"
                                                       : nullptr;
                    if (name) {
                        static const QRegularExpression digits(QStringLiteral("^[0-9]{2}$"));
                        if (!digits.match(level).hasMatch())
                            return refuse(QStringLiteral("the H.264 level"), level);
                        profileOption = QStringLiteral("-vprofile %1 -level %2")
                                            .arg(QLatin1String(name), level);
                    } else {
                        profileOption = QStringLiteral("-vprofile baseline");
                    }
                }
            } else if (ff.contains(QLatin1String("ipad"))) {
                if (ff == QLatin1String("ipad"))
                    profileOption = QStringLiteral("-vprofile main -level 30");
                else if (ff == QLatin1String("ipad2"))
                    profileOption = QStringLiteral("-vprofile high -level 31");
                else if (ff == QLatin1String("ipad3"))
                    profileOption = QStringLiteral("-vprofile high -level 41");
            } else if (ff == QLatin1String("psp")) {
                profileOption =
                    QStringLiteral("-subq 6 -trellis 0 -bf 0 -refs 1 -vprofile main -level 30");
            }
            if (!profileOption.isEmpty())
                b.add(profileOption);
        } else if (e == QLatin1String("msmpeg4v3")) {
            venc = QStringLiteral("msmpeg4");
        } else if (e == QLatin1String("realvideo")) {
            venc = QStringLiteral("rv10");
        } else if (e == QLatin1String("flv video")) {
            venc = QStringLiteral("flv");
        } else if (e == QLatin1String("dvvideo")) {
            venc = QStringLiteral("dvvideo");
            b.add(QStringLiteral("-target pal-dv"));
            ac = QStringLiteral("2");
        } else if (e == QLatin1String("mpeg4")) {
            venc = QStringLiteral("mpeg4");
            b.add(QStringLiteral("-g 300 -mbd rd"));
        } else {
            venc = p.V_Encoder;
        }
    }
    // The audio encoder; AAC is the native encoder of the linked libraries.
    if (!p.A_Encoder.isEmpty()) {
        const QString e = p.A_Encoder.toLower();
        if (e == QLatin1String("aac"))
            aenc = context.aacEncoderName;
        else if (e == QLatin1String("mp3") || e == QLatin1String("mp3 audio"))
            aenc = QStringLiteral("libmp3lame");
        else if (e == QLatin1String("wmav2"))
            aenc = QStringLiteral("wmav2");
        else if (e == QLatin1String("ogg")) {
            aenc = QStringLiteral("libvorbis");
            oo.mDisableVideo = true;
        } else if (e == QLatin1String("rmaudio"))
            aenc = QStringLiteral("rmaudio");
        else if (e == QLatin1String("amr_nb"))
            aenc = QStringLiteral("libopencore_amrnb");
        else
            aenc = p.A_Encoder;
        if (venc == QLatin1String("dvvideo"))
            aenc = QStringLiteral("pcm_s16le");
    }
    // A profile without any video field is audio only.
    if (p.V_BitRate == 0 && p.V_Encoder.isEmpty() && p.V_FrameRate.isEmpty() &&
        p.V_Resolution.isEmpty())
        oo.mDisableVideo = true;
    // The kept range: the input starts at its beginning, the output lasts its length.
    if (task.chkCutClipChecked && task.trcPreviewSelStart < task.trcPreviewSelEnd) {
        oo.mTimeLength = task.trcPreviewSelEnd - task.trcPreviewSelStart;
        b.add(QStringLiteral("-t"),
              files::formatDuration(files::DurationStyle::ClockMillis, oo.mTimeLength));
        b.add(QStringLiteral("-async 1"));
        oo.EnableCliped = true;
    }
    // Overlays and hooks, read by the event handlers while the task runs.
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
        if (oo.FBitmapImg.isNull()) {
            // Without a picture the overlay is switched off for this task and for good.
            build.changes.dropAddImage = true;
            oo.AddImgEnabled = false;
            oo.AddImageFileName.clear();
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
    if (task.chkCopyTimestampChecked)
        b.add(QStringLiteral("-async 1 "));
    // Rules of the output kinds; the first that matches applies.
    if (ext == QLatin1String(".flv") || ext == QLatin1String(".swf")) {
        if (ar != QLatin1String("11025") && ar != QLatin1String("22050") &&
            ar != QLatin1String("44100"))
            ar = QStringLiteral("22050");
    } else if (ext == QLatin1String(".ra") || ext == QLatin1String(".aiff") ||
               ext == QLatin1String(".m4a")) {
        oo.mDisableVideo = true;
    } else if (ext == QLatin1String(".psp")) {
        venc = QStringLiteral("mpeg4");
        aenc = context.aacEncoderName;
        ar = QStringLiteral("24000");
        rate = QStringLiteral("15000/1001");
        ext = QStringLiteral("_psp.mp4");
    } else if (ext == QLatin1String(".ipod")) {
        venc = QStringLiteral("mpeg4");
        aenc = context.aacEncoderName;
        res = QStringLiteral("320*240");
        ext = QStringLiteral("_ipod.mp4");
    } else if (ext == QLatin1String(".rm10")) {
        venc = QStringLiteral("rv10");
        ext = QStringLiteral("_rv10.rm");
    } else if (ext == QLatin1String(".rm")) {
        venc = QStringLiteral("rv10");
        aenc.clear();
    } else if (ext == QLatin1String(".webm")) {
        venc = QStringLiteral("libvpx");
        aenc = QStringLiteral("libvorbis");
    } else if (ext == QLatin1String(".wmv")) {
        venc = QStringLiteral("wmv2");
        aenc = QStringLiteral("wmav2");
    } else if (ext == QLatin1String(".mkv")) {
        venc = QStringLiteral("libx264");
    } else if (ext == QLatin1String(".wma")) {
        oo.mDisableVideo = true;
        aenc = QStringLiteral("wmav2");
    } else if (ext == QLatin1String(".amr")) {
        oo.mDisableVideo = true;
        aenc = QStringLiteral("libopencore_amrnb");
    } else if (ext == QLatin1String(".3gp")) {
        ac = QStringLiteral("1");
        ar = QStringLiteral("8000");
    } else if (!p.FileFormats.isEmpty() &&
               QStringLiteral(".vcd.svcd.dvd.vob").contains(p.FileFormats)) {
        const QString target = p.FileFormats == QLatin1String("vcd")    ? QStringLiteral("vcd")
                               : p.FileFormats == QLatin1String("svcd") ? QStringLiteral("svcd")
                                                                        : QStringLiteral("dvd");
        fmt.clear();
        const QString prefix =
            task.grpNormItemIndex == 1 ? QStringLiteral("pal-") : QStringLiteral("ntsc-");
        b.add(QStringLiteral("-target"), prefix + target);
    }
    // Disc targets with their norms.
    if (!p.FileFormats.isEmpty() &&
        QStringLiteral(".pvcd.nvcd.pdvd.ndvd").contains(p.FileFormats)) {
        if (p.FileFormats == QLatin1String("pvcd")) {
            b.add(QStringLiteral("-target pal-vcd"));
            rate = QStringLiteral("25");
        } else if (p.FileFormats == QLatin1String("nvcd")) {
            rate = QStringLiteral("29.97");
            b.add(QStringLiteral("-target ntsc-vcd"));
        } else if (p.FileFormats == QLatin1String("pdvd")) {
            rate = QStringLiteral("25");
            b.add(QStringLiteral("-target pal-dvd"));
        } else if (p.FileFormats == QLatin1String("ndvd")) {
            rate = QStringLiteral("29.97");
            b.add(QStringLiteral("-target ntsc-dvd"));
            // The preset brings a bit rate of its own; the profile's must stay, or it would
            // lie above the maximum set next and the encoder would refuse to open.
            if (p.V_BitRate > 0)
                b.add(QStringLiteral("-b:v"), QString::number(p.V_BitRate) + u'k');
            b.add(QStringLiteral("-maxrate"), QString::number(p.V_BitRate) + u'k');
            b.add(QStringLiteral("-bufsize"), QString::number(p.V_BitRate) + u'k');
        }
        fmt.clear();
    }
    // Crop and pad, with the automatic bars (mode 1) or side cropping (mode 2) that fit the
    // input into the profile's proportion.
    int CL = numberOrZero(task.edtCropLeftText), CR = numberOrZero(task.edtCropRightText);
    int CT = numberOrZero(task.edtCropTopText), CB = numberOrZero(task.edtCropBottomText);
    int PL = numberOrZero(task.edtPadLeftText), PR = numberOrZero(task.edtPadRightText);
    int PT = numberOrZero(task.edtPadTopText), PB = numberOrZero(task.edtPadBottomText);
    const bool hasVideo = task.IFP_FirstVideoStreamIndex >= 0;
    const int mode = task.AutoPadBlackBarOrCropLeftRight;
    if (task.chkCropChecked && !task.toAVSFile && hasVideo) {
        PT = PB = (CT + CB) / 2;
        PL = PR = (CL + CR) / 2;
    }
    const int outW = getVedioWidth(task.ProfileStr);
    const int outH = getVedioHeight(task.ProfileStr);
    if (mode == 1 && !task.hasAutoPadBlackBar && hasVideo) {
        if (outW > 0 && outW <= task.IFP_VideoWidth) {
            const int d = int(roundHalfEven(double(task.IFP_VideoWidth) * outH / outW) -
                              task.IFP_VideoHeight) /
                          2;
            if (d > 0) {
                PT = PB = even(PT + d);
                aspect = QString::asprintf("%.3f", double(outW) / outH);
                build.changes.resetPadTopBottom = true;
            }
        }
    }
    if (mode == 2 && !task.hasAutoCropLeftRight && hasVideo) {
        if (outH > 0 && outH <= task.IFP_VideoHeight - CT - CB) {
            const int e = int((task.IFP_VideoWidth - CL - CR) -
                              roundHalfEven(double(task.IFP_VideoHeight) * outW / outH)) /
                          2;
            if (e >= 0) {
                CL = even(CL + e);
                CR = even(e + CR);
                PL = PR = 0;
            } else {
                PL = PR = -e;
            }
            aspect = QString::asprintf("%.3f", double(outW) / outH);
        }
    }
    const bool anyCrop = CT > 0 || CB > 0 || CL > 0 || CR > 0;
    const bool cropOn = task.chkCropChecked || mode == 2;
    if (cropOn && !task.toAVSFile && hasVideo && anyCrop)
        addFilter(QString::asprintf("crop=%d:%d:%d:%d", task.IFP_VideoWidth - CL - CR,
                                    task.IFP_VideoHeight - CT - CB, CL, CT));
    if ((task.chkCropChecked || mode == 1) && !task.hasAutoPadBlackBar && hasVideo &&
        task.chkCropAddBarChecked) {
        int W0 = task.IFP_VideoWidth, H0 = task.IFP_VideoHeight;
        if (cropOn && anyCrop) {
            W0 -= CL + CR;
            H0 -= CT + CB;
        }
        PT = even(PT);
        PB = even(PB);
        PL = even(PL);
        PR = even(PR);
        if (PT > 0 || PB > 0 || PL > 0 || PR > 0)
            addFilter(
                QString::asprintf("pad=%d:%d:%d:%d:black", W0 + PL + PR, H0 + PT + PB, PL, PT));
    }
    // Frame size.
    if (hasVideo) {
        if (!res.isEmpty()) {
            if (!isFrameSize(res))
                return refuse(QStringLiteral("the frame size"), res);
            QString size = res;
            size.replace(size.indexOf(u'*'), 1, u'x');
            b.add(QStringLiteral("-s"), size);
        } else {
            b.add(QStringLiteral("-s"),
                  QString::asprintf("%dx%d", task.IFP_VideoWidth, task.IFP_VideoHeight));
        }
    }
    // Flips and turns.
    if (task.chkVertFlipChecked)
        addFilter(QStringLiteral("vflip"));
    if (task.chkHoriFlipChecked)
        addFilter(QStringLiteral("hflip"));
    if (task.chkNegateChecked)
        addFilter(QStringLiteral("negate"));
    if (task.RotateDegree >= 1)
        addFilter(QStringLiteral("transpose=%1").arg(task.RotateDegree));
    else if (task.IFP_Rotation == 90)
        addFilter(QStringLiteral("transpose=1"));
    else if (task.IFP_Rotation == 270)
        addFilter(QStringLiteral("transpose=2"));
    b.add(QStringLiteral("-filter:v yadif"));
    // Picture sliders, as the engine's native filters.
    const int B = task.trbBrightnessPosition, C = task.trbContrastPosition;
    if (B != 0 || C != 0)
        addFilter(QStringLiteral("nativeeq=%1:%2").arg(B).arg(C));
    if (task.trbSaturationPosition != 0)
        addFilter(QStringLiteral("nativehue=0:%1").arg(task.trbSaturationPosition));
    if (oo.mDisableVideo)
        b.add(QStringLiteral("-vn"));
    // Container, channels, rate, frame rate and the codecs.
    if (p.FileFormats.contains(QLatin1String("ipod")))
        fmt = QStringLiteral("ipod");
    if (fmt.contains(QLatin1String("ipad")))
        fmt = QStringLiteral("ipod");
    if (!fmt.isEmpty()) {
        if (!isPlainName(fmt))
            return refuse(QStringLiteral("the container"), fmt);
        b.add(QStringLiteral("-f"), fmt);
    }
    if (!ac.isEmpty())
        b.add(QStringLiteral("-ac"), ac);
    if (!ar.isEmpty())
        b.add(QStringLiteral("-ar"), ar);
    if (!rate.isEmpty()) {
        if (!isNumberOrRatio(rate))
            return refuse(QStringLiteral("the frame rate"), rate);
        b.add(QStringLiteral("-r"), rate);
    }
    if (!aenc.isEmpty()) {
        if (!isPlainName(aenc))
            return refuse(QStringLiteral("the audio encoder"), aenc);
        b.add(QStringLiteral("-c:a"), aenc);
    }
    if (aenc == QLatin1String("aac"))
        b.add(QStringLiteral("-astrict experimental"));
    if (!venc.isEmpty()) {
        if (!isPlainName(venc))
            return refuse(QStringLiteral("the video encoder"), venc);
        b.add(QStringLiteral("-c:v"), venc);
    }
    if (context.cpuThreadsCount > 1 && context.multiThreadingEncoding &&
        venc == QLatin1String("libx264"))
        b.add(QStringLiteral("-threads"), QString::number(context.cpuThreadsCount));
    if (!filters.isEmpty())
        b.addFilters(filters.join(u','));
    // The audio-track choice of the task, an item of the converter's own.
    b.appendRaw(u' ' + task.MyExtOptions);
    // The output name only; whether an existing file is replaced or renamed around is decided
    // when a run prepares the task.
    static const QRegularExpression extRe(QStringLiteral("^[A-Za-z0-9_.-]*$"));
    if (!extRe.match(ext).hasMatch())
        return refuse(QStringLiteral("the output file kind"), ext);
    QString out = task.OutputFileName;
    if (out.isEmpty())
        out = context.outputFolder + QStringLiteral("~temp") + ext;
    out = context.outputFolder + fileNamePart(out);
    oo.FileName = out;
    build.changes.OutputFileName = out;
    if (!aspect.isEmpty()) {
        if (!isNumberOrRatio(aspect))
            return refuse(QStringLiteral("the display aspect ratio"), aspect);
        b.add(QStringLiteral("-aspect"), aspect);
    }
    b.add(QStringLiteral("-sn"));
    if (venc == QLatin1String("mpeg2video"))
        b.add(QStringLiteral("-bf 2"));
    // Constant bit rate.
    if (task.EnabledCBR) {
        b.add(QStringLiteral("-minrate"), QString::number(p.V_BitRate) + u'k');
        b.add(QStringLiteral("-maxrate"), QString::number(p.V_BitRate) + u'k');
        b.add(QStringLiteral("-bufsize"),
              QString::number(roundHalfEven(p.V_BitRate * 0.45875)) + u'k');
    }
    oo.VideoHookBitsPixel = 32;
    if (task.IFP_Format == QLatin1String("RGB") || task.chkConvertToRGB32)
        b.add(QStringLiteral(" -pix_fmt rgb32"));

    oo.Options = b.text();
    oo.tokens = b.tokens();
    return build;
}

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
    const bool exists = info.exists() || info.isSymLink();
    if (!exists)
        return path;
    if (!overwrite) {
        const QString folder = path.left(path.size() - info.fileName().size());
        return files::uniqueName(folder + info.completeBaseName() + ext, [](const QString& p) {
            const QFileInfo i(p);
            return i.exists() || i.isSymLink();
        });
    }
    if (info.isSymLink() || info.isFile())
        QFile::remove(path);
    const QFileInfo after(path);
    if (after.exists() || after.isSymLink())
        return core::fail(QStringLiteral("The output %1 exists and cannot be replaced.").arg(path));
    return path;
}

} // namespace queue

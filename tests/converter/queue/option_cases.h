#pragma once
// Tasks of the option-text tests: one probed 320x240 clip with sound, and the profiles and
// task settings of each case. Shared by the golden-text test and the conversion test.

#include "converter/queue/my_rec.h"
#include "converter/queue/out_file_set.h"

#include <QDir>
#include <QFile>

#include <QString>

#include <functional>
#include <vector>

namespace optioncases {

// A profile string: Section||Key||Title||FileFormats||img&Formats@Res&VEnc&Rate&VBR&SR&AEnc&Ch&ABR+
inline QString profile(const QString& fileFormats, const QString& formats, const QString& res,
                       const QString& venc, const QString& rate, const QString& vbr,
                       const QString& sr, const QString& aenc, const QString& ch,
                       const QString& abr) {
    return QStringLiteral("Test||Case||Case||") + fileFormats + QStringLiteral("||0&") + formats +
           u'@' + res + u'&' + venc + u'&' + rate + u'&' + vbr + u'&' + sr + u'&' + aenc + u'&' +
           ch + u'&' + abr + QStringLiteral("+320*240&&&&&&&");
}

// Two plain profiles of the run tests: MPEG-4 in AVI and H.264 in MP4, both 320x240.
inline QString mpeg4AviProfile() {
    return profile("avi", "AVI", "320*240", "mpeg4", "25", "800", "44100", "mp3", "2", "128");
}
inline QString h264Mp4Profile() {
    return profile("mp4", "MP4", "320*240", "H264", "25", "600", "44100", "aac", "2", "128");
}

inline queue::OutFileSet probedClip();

// A ticked file task of the run tests named `name` in folder `dir`: an empty input file
// name + ".mkv" (made here) with the facts of the generated clip, converted with `profile`
// to name + `ext`.
inline queue::MyRec fileTask(const QDir& dir, const QString& name, const QString& profile,
                             const QString& ext, queue::NodeCounters& counters) {
    const QString input = dir.filePath(name + QStringLiteral(".mkv"));
    QFile f(input);
    (void)f.open(QIODevice::WriteOnly);
    queue::MyRec templ;
    templ.ImageIndex = queue::kNodeFile;
    templ.Caption = name;
    templ.InputFileName = input;
    queue::MyRec rec = queue::makeQueueNode(templ, counters);
    rec.OutputFileName = dir.filePath(name + ext);
    auto task = std::make_unique<queue::OutFileSet>(probedClip());
    task->FileName = input;
    task->ProfileStr = profile;
    task->OutputFileName = rec.OutputFileName;
    rec.OutFileSet = std::move(task);
    return rec;
}

// The facts probing gives for the generated clip (320x240, 25 fps, stereo 44100 Hz, 2 s).
inline queue::OutFileSet probedClip() {
    queue::OutFileSet t = queue::OutFileSet::create(queue::TaskDefaults{});
    t.FileName = QStringLiteral("clip.mp4");
    t.IFP_VideoWidth = 320;
    t.IFP_VideoHeight = 240;
    t.IFP_VideoFrameRate = 25;
    t.IFP_VideoBitRate = 400000;
    t.IFP_DisplayAspectRatio = QStringLiteral("1.333");
    t.ChangeToDisplayAspectRatio = QStringLiteral("1.333");
    t.IFP_AudioSampleRate = 44100;
    t.IFP_InputChannels = 2;
    t.IFP_AudioBitRate = 128000;
    t.IFP_FirstVideoStreamIndex = 0;
    t.IFP_FirstAudioStreamIndex = 1;
    t.IFP_IOFileDuration = 2000000;
    t.IFP_Caption = QStringLiteral("clip.mp4");
    return t;
}

struct OptionCase {
    const char* name;
    std::function<void(queue::OutFileSet&)> setUp;
};

std::vector<OptionCase> optionCases();

} // namespace optioncases

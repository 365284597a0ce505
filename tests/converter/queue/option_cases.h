#pragma once
// Tasks of the option-text tests: one probed 320x240 clip with sound, and the profiles and
// task settings of each case. Shared by the golden-text test and the conversion test.

#include "converter/queue/out_file_set.h"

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

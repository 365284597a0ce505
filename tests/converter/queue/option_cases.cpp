/*
 * Builds a table of tasks for the option tests, each row pairing a name with a function that edits
 * a task in place. The caller supplies the task, probedClip() in the conversion test, and then
 * calls setUp on it, so a row sets just what differs from that 320x240 stereo clip. The name is
 * the key under which the conversion test finds its expected result, and the row's position is the
 * index by which it fetches the case again. Size and channel count set here also decide which
 * input clip gets generated.
 */
#include "option_cases.h"

namespace optioncases {

using queue::OutFileSet;

namespace {

// Built during static initialization and read by the lambdas when they run, so no setUp may run
// from another file's static initializer.
const QString kMp4H264 =
    profile("mp4", "MP4", "320*240", "H264", "25", "600", "44100", "AAC", "2", "128");

// A 16:9 clip of 320x180.
void wide(OutFileSet& t) {
    // The width stays 320, and 320 / 180 = 1.778. Both aspect texts change together because
    // probedClip() has set both to 1.333.
    t.IFP_VideoHeight = 180;
    t.IFP_DisplayAspectRatio = t.ChangeToDisplayAspectRatio = QStringLiteral("1.778");
}

} // namespace

// Returns a new vector on each call, in the same order, which index lookups rely on. A new row
// also needs an entry under the same name in expectations() of the conversion test, or that test
// fails for it.
std::vector<OptionCase> optionCases() {
    std::vector<OptionCase> cases;
    cases.push_back({"h264 aac mp4", [](OutFileSet& t) { t.ProfileStr = kMp4H264; }});
    cases.push_back({"fix container", [](OutFileSet& t) {
                         t.ProfileStr = profile("fix", "AVI", "320*240", "mpeg4", "25", "800",
                                                "44100", "mp3", "2", "128");
                     }});
    cases.push_back({"mono input stereo profile", [](OutFileSet& t) {
                         // The input's channel count is below the profile's 2, and the expected
                         // output is mono: sound is not spread to more channels than the input
                         // has.
                         t.IFP_InputChannels = 1;
                         t.ProfileStr = kMp4H264;
                     }});
    cases.push_back({"divx", [](OutFileSet& t) {
                         // The expected codec is plain mpeg4; what sets this case apart is the
                         // DIVX codec tag in the file.
                         t.ProfileStr = profile("avi", "AVI", "320*240", "DivX", "25", "800",
                                                "44100", "mp3", "2", "128");
                     }});
    cases.push_back({"crop and keep size", [](OutFileSet& t) {
                         t.ProfileStr = profile("mp4", "MP4", "Original", "H264", "Original", "600",
                                                "44100", "AAC", "2", "128");
                         t.chkCropChecked = true;
                         // Cutting 10 from each side leaves 300x220, yet the expected frame is
                         // 320x240, so the border has to be filled up again.
                         t.edtCropTopText = t.edtCropBottomText = "10";
                         t.edtCropLeftText = t.edtCropRightText = "10";
                     }});
    cases.push_back({"clip", [](OutFileSet& t) {
                         t.ProfileStr = kMp4H264;
                         t.chkCutClipChecked = true;
                         // Positions are in microseconds, like the clip's duration of 2000000 for
                         // 2 s. The selection runs from 0.5 s to 1.75 s, so 1.25 s should come
                         // out.
                         t.trcPreviewSelStart = 500000;
                         t.trcPreviewSelEnd = 1750000;
                     }});
    cases.push_back({"ntsc dvd target", [](OutFileSet& t) {
                         t.ProfileStr = profile("ndvd", "MPG", "720*480", "mpeg2video", "29.97",
                                                "4000", "48000", "ac3", "2", "192");
                     }});
    cases.push_back({"pal dvd by norm", [](OutFileSet& t) {
                         t.grpNormItemIndex = 1;
                         t.ProfileStr = profile("dvd", "VOB", "720*576", "mpeg2video", "25", "4000",
                                                "48000", "ac3", "2", "192");
                     }});
    cases.push_back({"cbr", [](OutFileSet& t) {
                         // Constant bit rate is a setting of the task, not of the profile, which
                         // still supplies the rate of 1000.
                         t.EnabledCBR = true;
                         t.ProfileStr = profile("mpeg", "MPG", "320*240", "mpeg1video", "25",
                                                "1000", "44100", "mp2", "2", "128");
                     }});
    cases.push_back({"ipod main level", [](OutFileSet& t) {
                         // Differs from the next case in the file format text alone; for this one
                         // the conversion test also checks that the H.264 profile is Main.
                         t.ProfileStr = profile("ipod4", "MP4", "320*240", "H264", "25", "600",
                                                "44100", "AAC", "2", "128");
                     }});
    cases.push_back({"ipod coded level", [](OutFileSet& t) {
                         t.ProfileStr = profile("ipod030", "MP4", "320*240", "H264", "25", "600",
                                                "44100", "AAC", "2", "128");
                     }});
    cases.push_back({"audio only mp3", [](OutFileSet& t) {
                         // Empty video fields mean no video stream in the result, although the
                         // input clip has one.
                         t.ProfileStr =
                             profile("mp3", "MP3", "", "", "", "0", "44100", "MP3", "2", "192");
                     }});
    cases.push_back({"sliders flips turn", [](OutFileSet& t) {
                         t.ProfileStr = kMp4H264;
                         t.trbBrightnessPosition = 20;
                         t.trbContrastPosition = -10;
                         t.trbSaturationPosition = 30;
                         t.chkVertFlipChecked = true;
                         t.chkHoriFlipChecked = true;
                         t.RotateDegree = 1;
                     }});
    cases.push_back({"stored rotation and volume", [](OutFileSet& t) {
                         // The profile's sides are swapped to suit the quarter turn set below. The
                         // generated clip itself carries no rotation, so the turn comes from the
                         // task's field alone.
                         t.ProfileStr = profile("mp4", "MP4", "240*320", "H264", "25", "600",
                                                "44100", "AAC", "2", "128");
                         t.IFP_Rotation = 90;
                         t.chkAudioVolumeChecked = true;
                         t.edtAudioVolumeText = "512";
                     }});
    cases.push_back({"stored half turn", [](OutFileSet& t) {
                         t.ProfileStr = kMp4H264;
                         t.IFP_Rotation = 180;
                     }});
    cases.push_back({"automatic black bars", [](OutFileSet& t) {
                         // Fitting 320x180 into 320x240 leaves 60 lines, 30 above and 30 below.
                         wide(t);
                         t.AutoPadBlackBarOrCropLeftRight = 1;
                         t.ProfileStr = profile("mp4", "MP4", "320*240", "H264", "25", "600",
                                                "44100", "AAC", "2", "128");
                     }});
    cases.push_back({"automatic side crop", [](OutFileSet& t) {
                         wide(t);
                         t.AutoPadBlackBarOrCropLeftRight = 2;
                         // At the input's height of 180 a 4:3 picture is 240 wide, so 40 columns
                         // go from each side of the 320.
                         t.ProfileStr = profile("mp4", "MP4", "240*180", "H264", "25", "600",
                                                "44100", "AAC", "2", "128");
                     }});
    cases.push_back({"3gp", [](OutFileSet& t) {
                         // Stereo input has to be mixed down to one channel here, and the audio
                         // bit rate is not a whole number.
                         t.ProfileStr = profile("3gp", "3GP", "176*144", "h263", "15", "128",
                                                "8000", "amr_nb", "1", "12.2");
                     }});
    return cases;
}

} // namespace optioncases

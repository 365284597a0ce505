#pragma once
// The output modes: what a run does when the music and the pictures last differently long.
// The output settings dialog offers them as radio buttons (modes 1-4 when the music is
// shorter, 5-7 when it is as long or longer) and hands the chosen number to the render job,
// which computes the output length with outputPlan().

#include "platform/core/result.h"
#include "slideshow/render/output/pic_pram.h"

#include <array>

namespace output {

struct OutputModeInfo {
    int mode;
    const char* dialogText; // UTF-8
};

inline constexpr int kOutputModeCount = 7;
// Modes 1..7 in order.
extern const std::array<OutputModeInfo, kOutputModeCount> kOutputModes;

// The mode used without music: pictures only, no audio length.
inline constexpr int kPicturesOnlyMode = 5;
// The modes that fit the pictures' durations to the music: shortening them (the music is
// shorter) and lengthening them (it is longer).
inline constexpr int kShortenFitMode = 3;
inline constexpr int kLengthenFitMode = 7;
// True for the two fit modes: a run in them changes the picture times of the list.
constexpr bool fitsPictureTimes(int mode) {
    return mode == kShortenFitMode || mode == kLengthenFitMode;
}

struct OutputPlan {
    int mode = kPicturesOnlyMode;
    qint64 timeLengthUs = 0;     // TimeLength: progress and "-t"
    qint64 outputDurationUs = 0; // FOutputDuration: length of the picture part
    bool loopMusic = false;
    bool loopImage = false;
    int vrTimes = 1; // times the pictures are played
    int arTimes = 1; // times the music is played
};

// The error texts of the two fit modes (shortening failed, lengthening failed).
QString shortenFitErrorText();
QString lengthenFitErrorText();

// The output length by mode (header and trailer times are added by the render job). Without
// music the mode is 5. Modes 3 and 7 fit the picture durations of the list first
// (autoChangeVideoDuration) and fail with the texts above when the fit is refused.
core::Result<OutputPlan> outputPlan(int mode, RecordList pictures, RenderTotals& totals);

} // namespace output

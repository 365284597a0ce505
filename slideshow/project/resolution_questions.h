#pragma once
// The questions the start of a video asks when the output size differs from the one the
// lyrics, the watermark or the pictures' timed captions were laid out for. Each is asked with
// Yes and No; No stops the start.

#include "slideshow/storyboard/my_rec.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

namespace project {

struct ResolutionFacts {
    QSize frame;            // the output frame of the run
    QString frameWidthText; // FrameWidthText, which the lyrics were laid out for
    std::vector<storyboard::MyRec> pictures;
    std::vector<storyboard::MyRec> music;
    // The sizes the watermark and the timed captions were placed at ("W*H"); empty when none
    // was stored, which asks nothing.
    QString logoFrameSize;
    bool hasWatermark = false; // watermark texts or pictures are set
    QString textFrameSize;
};

// The questions to ask, in order: lyrics, watermark, timed captions.
QStringList resolutionQuestions(const ResolutionFacts& facts);

} // namespace project

#pragma once
// The encoder's output description for a run, built as typed values from a profile's option
// values: nothing of a profile ever reaches the encoder as option text, so a profile cannot
// add options or filters.

#include "platform/media/job_description.h"
#include "slideshow/render/output/output_options.h"

#include <QSize>

namespace output {

// What the run adds to the profile's values.
struct RunOutput {
    QString fileName;             // LOutFileName
    QSize frameSize;              // FFrameWidth x FFrameHeight
    bool singleVideoItem = false; // the picture list holds exactly one item, a clip
    double videoFrameRate = 0.0;  // that clip's rate
    bool hasMusic = false;
    int mode = 5;            // the output mode
    qint64 timeLengthUs = 0; // TimeLength
    int processorCount = 1;
};

// The output frame size of a run (steps 12 and 14 of the start): a profile size "W*H" as it
// stands (1280 x 720 for parts that are not numbers), a fitted size from the reference picture
// size and the screen otherwise.
QSize runFrameSize(const QString& frameSize, QSize reference, QSize screen);

// The output description: the disc target's preset first (its muxer, rates and audio
// settings stay), then quality, codecs, H.264/H.265 options or the forced format, rate,
// scaling to the frame size, audio, length, aspect, threads and the H.264 rate factor.
core::Result<media::OutputDescription> buildOutputDescription(const OutputOptions& options,
                                                              const RunOutput& run);

} // namespace output

#pragma once
// Program-fed inputs of an encoder job. Both are called on the job's own thread, never on the
// main thread, and never at the same time as each other for one job.

#include "platform/media/yuv_convert.h"

#include <QImage>

#include <cstdint>

namespace media {

// One request for a video frame: the frame number (0-based) and its time in microseconds.
struct FrameRequest {
    int64_t frameNumber = 0;
    int64_t timeUs = 0;
    int width = 0;
    int height = 0;
};

enum class FrameAnswer {
    Frame, // the canvas holds the frame
    Ended, // the input has ended; no frame was drawn
    Stop,  // stop the whole job (as a stop request made from the job's thread)
};

// Draws frames on request. The canvas is Format_ARGB32_Premultiplied at the requested size;
// its previous content is undefined (a recycled buffer), so the source draws every pixel.
// Output frames are opaque: the bytes are read as plain B, G, R, A.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual FrameAnswer readFrame(const FrameRequest& request, QImage& canvas) = 0;
    // Sources whose pictures are YUV 4:2:0 already (limited range, BT.601), or that convert
    // them on threads of their own, say so, and the engine asks them for frames through
    // readYuvFrame instead, sparing its own conversion, whenever no hook needs the frame as
    // BGRA. The planes are the engine's (request.width x request.height luma, half that each
    // way for chroma, the strides given); the source fills every sample.
    virtual bool servesYuv420() const { return false; }
    virtual FrameAnswer readYuvFrame(const FrameRequest& request, const YuvPlanes& planes) {
        (void)request;
        (void)planes;
        return FrameAnswer::Stop;
    }
    // The job has closed this input (end, stop or failure); called once.
    virtual void inputClosed() {}
};

// One request for PCM: the time of the first sample in microseconds and the byte count
// wanted (whole sample frames of the input's format).
struct PcmRequest {
    int64_t timeUs = 0;
    int bytesWanted = 0;
    int sampleRate = 0;
    int channels = 0;
};

// Fills interleaved PCM in the input's sample format on request.
class PcmSource {
public:
    virtual ~PcmSource() = default;
    // Returns the bytes written (at most bytesWanted; fewer is a short read, not an end) or
    // -1 when the audio has ended. Ending the audio does not end the video of the job.
    virtual int readPcm(const PcmRequest& request, uint8_t* data) = 0;
    virtual void inputClosed() {}
};

} // namespace media

#pragma once
// The one way the media layer opens an input by name, shared by the decoder, the encoder's
// preparation and the player: the resolver is asked first ("opendvd:…", "….avs"), a forced
// demuxer is honoured, a byte stream is read through a custom I/O context, and a plain name is
// always a local file. Private to the layer (FFmpeg types).

#include "platform/core/result.h"
#include "platform/media/av_common.h"
#include "platform/media/encoder.h"

#include <memory>
#include <optional>

namespace media::detail {

// A demuxer input with the reader behind it. The format context is closed before the custom
// I/O context it reads through is freed.
struct DemuxInput {
    DemuxInput() = default;
    DemuxInput(const DemuxInput&) = delete;
    DemuxInput& operator=(const DemuxInput&) = delete;
    ~DemuxInput();

    InputContextPtr ic;
    AVIOContext* avio = nullptr;       // owned; set for a byte stream only
    std::shared_ptr<ByteSource> bytes; // what avio reads
    int64_t startUs = 0;               // the container's start time
    int64_t durationUs = 0;            // 0 when unknown
};

// What a name opened as: a demuxer input, or program-fed sources a resolver gave.
struct OpenedInput {
    std::unique_ptr<DemuxInput> demux;
    std::optional<ResolvedInput> program; // set when the resolver gave frames or PCM
    // The resolver's answer for a demuxed input (its stream choices), when one answered.
    std::optional<ResolvedInput> resolved;
};

// Opens name (a UTF-8 path or a name the resolver knows) with stream facts read. label names
// the input in error texts ("Input #0", a path). Called on any one thread at a time per input;
// the resolver is called on the calling thread.
core::Result<OpenedInput> openNamedInput(const QString& name, const QString& forcedFormat,
                                         InputResolver* resolver, const QString& label);

// The display matrix's turn as the clockwise degrees 0..359 that make the picture upright; 0
// without a matrix.
int displayRotation(const AVStream* st);

} // namespace media::detail

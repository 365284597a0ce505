#pragma once
// Private to the media layer: an FFmpeg I/O context that reads a ByteSource.

#include "platform/media/av_common.h"
#include "platform/media/encoder.h"

namespace media::detail {

// A read-only, seekable I/O context over source (not owned; it must outlive the context).
// Null when out of memory. Free with freeByteSourceIo.
AVIOContext* byteSourceIo(ByteSource* source);
void freeByteSourceIo(AVIOContext*& io);

} // namespace media::detail

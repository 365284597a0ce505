/*
 * Lets FFmpeg's demuxers read a ByteSource: byteSourceIo passes it to an AVIOContext as the opaque
 * pointer, and the two callbacks translate its results into FFmpeg's conventions.
 */
#include "platform/media/byte_source_io.h"

namespace media::detail {
namespace {

int readBytes(void* opaque, uint8_t* data, int size) {
    const int n = static_cast<ByteSource*>(opaque)->read(data, size);
    return n > 0 ? n : n == 0 ? AVERROR_EOF : AVERROR(EIO);
}

int64_t seekBytes(void* opaque, int64_t offset, int whence) {
    auto* source = static_cast<ByteSource*>(opaque);
    if (whence & AVSEEK_SIZE) {
        const int64_t size = source->size();
        return size >= 0 ? size : AVERROR(ENOSYS);
    }
    whence &= ~AVSEEK_FORCE;
    int64_t target = offset;
    if (whence == SEEK_END) {
        const int64_t size = source->size();
        if (size < 0)
            return AVERROR(ENOSYS);
        target = size + offset;
    } else if (whence != SEEK_SET) {
        // avio_seek turns SEEK_CUR into an absolute position itself, so the callback needs no case
        // for it.
        return AVERROR(EINVAL);
    }
    const int64_t at = source->seek(target);
    return at >= 0 ? at : AVERROR(EIO);
}

} // namespace

AVIOContext* byteSourceIo(ByteSource* source) {
    const int bufferSize = 64 * 1024;
    auto* buffer = static_cast<uint8_t*>(av_malloc(bufferSize));
    if (!buffer)
        return nullptr;
    AVIOContext* io =
        avio_alloc_context(buffer, bufferSize, 0, source, readBytes, nullptr, seekBytes);
    if (!io)
        av_free(buffer);
    return io;
}

void freeByteSourceIo(AVIOContext*& io) {
    if (!io)
        return;
    // FFmpeg may have replaced the buffer while probing, so the context's current pointer is
    // freed, not the one allocated at creation.
    av_freep(&io->buffer);
    avio_context_free(&io);
}

} // namespace media::detail

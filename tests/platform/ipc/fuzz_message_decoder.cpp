// Feeds arbitrary bytes to the message decoders the way a server's connection does: frame
// after frame from one buffer. A decoded request must re-encode to the very bytes it came from.
#include "platform/ipc/message_codec.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* p = reinterpret_cast<const char*>(data);
    qsizetype left = static_cast<qsizetype>(size);
    while (left > 0) {
        ipc::Message message;
        qsizetype consumed = 0;
        const ipc::DecodeStatus status = ipc::decodeRequest(p, left, message, consumed);
        if (status != ipc::DecodeStatus::Ok)
            break;
        if (consumed <= 0 || consumed > left)
            std::abort();
        const QByteArray again = ipc::encodeRequest(message);
        if (again.size() != consumed || std::memcmp(again.constData(), p, again.size()) != 0)
            std::abort();
        p += consumed;
        left -= consumed;
    }
    qint64 result = 0;
    qsizetype consumed = 0;
    if (ipc::decodeReply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size), result,
                         consumed) == ipc::DecodeStatus::Ok &&
        consumed != ipc::kReplyFrameBytes)
        std::abort();
    return 0;
}

#pragma once
// Wire format of the suite's messages over a local stream socket.
//
// Request frame, all integers little-endian:
//   u32 magic 0x31564D42 ("BMV1")  u32 payloadBytes
//   payload: u32 number, i64 wParam, i64 lParam, u32 textBytes, textBytes of UTF-8
// Reply frame:
//   u32 magic 0x31525642 ("BVR1")  i64 result
// A frame whose magic is wrong, whose payload length disagrees with its text length, whose text
// is longer than kMaxTextBytes or is not valid UTF-8 is malformed: the receiver drops the
// connection. Decoders never read past the buffer and never allocate more than the limit.

#include "platform/ipc/messages.h"

#include <QByteArray>

namespace ipc {

inline constexpr quint32 kRequestMagic = 0x31564D42;
inline constexpr quint32 kReplyMagic = 0x31525642;
inline constexpr qsizetype kRequestHeaderBytes = 8;
inline constexpr qsizetype kRequestFixedPayloadBytes = 4 + 8 + 8 + 4;
inline constexpr qsizetype kMaxRequestFrameBytes =
    kRequestHeaderBytes + kRequestFixedPayloadBytes + kMaxTextBytes;
inline constexpr qsizetype kReplyFrameBytes = 4 + 8;

enum class DecodeStatus {
    NeedMore, // the buffer holds the start of a frame that may still be valid
    Ok,       // one frame decoded; `consumed` bytes belong to it
    Malformed // the buffer cannot start a valid frame: drop the connection
};

// Encodes a request. Fails (empty result) only when the text is longer than kMaxTextBytes.
QByteArray encodeRequest(const Message& message);

// Decodes the first request in buffer[0, size). On Ok fills message and consumed.
DecodeStatus decodeRequest(const char* data, qsizetype size, Message& message, qsizetype& consumed);

QByteArray encodeReply(qint64 result);
DecodeStatus decodeReply(const char* data, qsizetype size, qint64& result, qsizetype& consumed);

} // namespace ipc

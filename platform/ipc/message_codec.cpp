/*
 * Turns messages and results into byte frames for a stream socket and back. The decoders look at
 * the front of the bytes received so far and say whether to wait, accept or give up. They keep no
 * state between calls, so the caller holds the buffer and removes the consumed bytes itself.
 */
#include "platform/ipc/message_codec.h"

#include <QStringDecoder>
#include <QtEndian>

namespace ipc {

namespace {

// T is spelled out at each call because it alone sets the field's width on the wire.
template <typename T> void put(QByteArray& out, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// The caller must have checked that sizeof(T) bytes are there; p need not be aligned.
template <typename T> T get(const char* p) {
    return qFromLittleEndian<T>(p);
}

} // namespace

QByteArray encodeRequest(const Message& message) {
    const QByteArray text = message.text.toUtf8();
    // The limit counts UTF-8 bytes, not characters. An empty result cannot pass for a frame, as
    // the shortest one has 32 bytes.
    if (text.size() > kMaxTextBytes)
        return {};
    QByteArray out;
    out.reserve(kRequestHeaderBytes + kRequestFixedPayloadBytes + text.size());
    put<quint32>(out, kRequestMagic);
    put<quint32>(out, static_cast<quint32>(kRequestFixedPayloadBytes + text.size()));
    put<quint32>(out, message.number);
    put<qint64>(out, message.wParam);
    put<qint64>(out, message.lParam);
    put<quint32>(out, static_cast<quint32>(text.size()));
    out.append(text);
    return out;
}

DecodeStatus decodeRequest(const char* data, qsizetype size, Message& message,
                           qsizetype& consumed) {
    if (size < 4)
        return DecodeStatus::NeedMore;
    if (get<quint32>(data) != kRequestMagic)
        return DecodeStatus::Malformed;
    if (size < kRequestHeaderBytes)
        return DecodeStatus::NeedMore;
    const quint32 payload = get<quint32>(data + 4);
    // Checked before waiting for the payload, so an impossible length is refused at once. The
    // lower bound also keeps the subtraction below from wrapping.
    if (payload < kRequestFixedPayloadBytes || payload > kRequestFixedPayloadBytes + kMaxTextBytes)
        return DecodeStatus::Malformed;
    if (size - kRequestHeaderBytes < static_cast<qsizetype>(payload))
        return DecodeStatus::NeedMore;

    const char* p = data + kRequestHeaderBytes;
    const quint32 textBytes = get<quint32>(p + 20);
    // The text "abc" gives payload 27 and textBytes 3: 27 - 24 matches, and consumed becomes 8 +
    // 27 = 35.
    if (textBytes != payload - kRequestFixedPayloadBytes)
        return DecodeStatus::Malformed;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() is lazy and runs in this conversion to QString, so hasError() must come after it.
    QString text = utf8.decode(QByteArrayView(p + kRequestFixedPayloadBytes, textBytes));
    if (utf8.hasError())
        return DecodeStatus::Malformed;

    // The outputs are written only after every check has passed.
    message.number = get<quint32>(p);
    message.wParam = get<qint64>(p + 4);
    message.lParam = get<qint64>(p + 12);
    message.text = std::move(text);
    consumed = kRequestHeaderBytes + payload;
    return DecodeStatus::Ok;
}

QByteArray encodeReply(qint64 result) {
    QByteArray out;
    out.reserve(kReplyFrameBytes);
    put<quint32>(out, kReplyMagic);
    put<qint64>(out, result);
    return out;
}

DecodeStatus decodeReply(const char* data, qsizetype size, qint64& result, qsizetype& consumed) {
    if (size < 4)
        return DecodeStatus::NeedMore;
    if (get<quint32>(data) != kReplyMagic)
        return DecodeStatus::Malformed;
    if (size < kReplyFrameBytes)
        return DecodeStatus::NeedMore;
    result = get<qint64>(data + 4);
    consumed = kReplyFrameBytes;
    return DecodeStatus::Ok;
}

} // namespace ipc

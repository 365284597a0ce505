/*
 * Packs a rectangle into one 64-bit message result and unpacks it again, 16 bits per field.
 */
#include "platform/ipc/messages.h"

#include <algorithm>

namespace ipc {

namespace {

// The 16-bit cast keeps a negative's sign bits out of the neighbouring fields: -1 becomes 0xFFFF.
quint64 field(int value, int low, int high) {
    return static_cast<quint16>(std::clamp(value, low, high));
}

} // namespace

qint64 packRect(const QRect& rect) {
    // Zero size counts as null wherever the rectangle lies, so its position is lost.
    if (rect.isNull())
        return 0;
    const quint64 packed =
        field(rect.left(), -32768, 32767) | field(rect.top(), -32768, 32767) << 16 |
        field(rect.width(), 0, 65535) << 32 | field(rect.height(), 0, 65535) << 48;
    return static_cast<qint64>(packed);
}

QRect unpackRect(qint64 packed) {
    if (packed == 0)
        return QRect();
    const quint64 bits = static_cast<quint64>(packed);
    // The signed cast turns 0xFFFF back into -1.
    const int left = static_cast<qint16>(bits & 0xFFFF);
    const int top = static_cast<qint16>(bits >> 16 & 0xFFFF);
    const int width = static_cast<quint16>(bits >> 32 & 0xFFFF);
    const int height = static_cast<quint16>(bits >> 48 & 0xFFFF);
    return QRect(left, top, width, height);
}

} // namespace ipc

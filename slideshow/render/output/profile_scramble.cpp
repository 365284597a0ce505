/*
 * Turns profile text into hexadecimal and back by XOR with a generated key. XOR undoes itself, so
 * the writing and reading functions share the same key function and differ only in the hex step.
 * Custom profiles use a key that depends on the byte position alone, while list lines use a
 * running state that both directions must step once per UTF-16 unit, starting from the same seed.
 */
#include "slideshow/render/output/profile_scramble.h"

namespace output {

namespace {

std::uint8_t byteKey(qsizetype index) {
    // The key repeats every 256 bytes, and the cast keeps the low 8 bits of the sum: index 3 gives
    // 167 + 93 = 260, so the key is 4.
    return static_cast<std::uint8_t>(0xA7u + 31u * static_cast<std::uint32_t>(index & 0xFF));
}

std::uint32_t nextState(std::uint32_t state) {
    // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on. Lines already written
    // can only be read with the same two constants.
    return state * 1664525u + 1013904223u;
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Reads digits hex digits at from; -1 when one is not hexadecimal.
long readHex(QStringView text, qsizetype from, int digits) {
    // The caller guarantees that from + digits stays inside text. With at most four digits the
    // value ends at 65535, so -1 cannot be mistaken for a result.
    long value = 0;
    for (int i = 0; i < digits; ++i) {
        const int d = hexDigit(text[from + i]);
        if (d < 0)
            return -1;
        value = value * 16 + d;
    }
    return value;
}

} // namespace

QString scrambleProfile(const QByteArray& data) {
    QByteArray out(data.size(), '\0');
    for (qsizetype i = 0; i < data.size(); ++i)
        out[i] = static_cast<char>(static_cast<std::uint8_t>(data[i]) ^ byteKey(i));
    return QString::fromLatin1(out.toHex().toUpper());
}

std::optional<QByteArray> unscrambleProfile(QStringView hex) {
    QByteArray out;
    out.reserve(hex.size() / 2);
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const long b = readHex(hex, i, 2);
        if (b < 0)
            return std::nullopt;
        // Two digits make one byte, so the key index is i / 2, the position the byte had in
        // scrambleProfile.
        out.append(static_cast<char>(static_cast<std::uint8_t>(b) ^ byteKey(i / 2)));
    }
    return out;
}

std::optional<QString> hexToWideText(QStringView hex) {
    QString out;
    out.reserve(hex.size() / 4);
    for (qsizetype i = 0; i + 3 < hex.size(); i += 4) {
        const long u = readHex(hex, i, 4);
        if (u < 0)
            return std::nullopt;
        out.append(QChar(static_cast<char16_t>(u)));
    }
    return out;
}

QString scrambleProfileLine(const QString& text, std::uint32_t seed) {
    QString out;
    out.reserve(text.size() * 4);
    std::uint32_t state = seed;
    for (QChar c : text) {
        const auto u = static_cast<std::uint16_t>(c.unicode() ^ (state >> 16));
        // Padding to four digits keeps the groups aligned for hexToWideText: a unit of 0x41
        // becomes "0041".
        out += QStringLiteral("%1").arg(u, 4, 16, QLatin1Char('0')).toUpper();
        state = nextState(state);
    }
    return out;
}

std::optional<QString> unscrambleProfileLine(QStringView line, std::uint32_t seed) {
    auto wide = hexToWideText(line);
    if (!wide)
        return std::nullopt;
    std::uint32_t state = seed;
    for (qsizetype i = 0; i < wide->size(); ++i) {
        (*wide)[i] = QChar(static_cast<char16_t>((*wide)[i].unicode() ^ (state >> 16)));
        state = nextState(state);
    }
    return wide;
}

QString customProfileValue(const QString& profile) {
    return scrambleProfile(profile.toUtf8());
}

std::optional<QString> customProfileText(QStringView value) {
    const auto bytes = unscrambleProfile(value);
    if (!bytes)
        return std::nullopt;
    // Bytes that are valid hex but not valid UTF-8 still give a text, with replacement characters
    // in it; nullopt reports bad hex only.
    return QString::fromUtf8(*bytes);
}

} // namespace output

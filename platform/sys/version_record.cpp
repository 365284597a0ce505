#include "platform/sys/version_record.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace sys {

namespace {

using version_record_detail::kMagicSize;
using version_record_detail::kRecordSize;

// The magic is kept scrambled and rebuilt through a volatile read, so this library's own code
// and data never hold it as one run of bytes; otherwise every program that links the reader
// would seem to carry a record. The reader also checks the record's check value, so a chance
// match elsewhere in a file is skipped.
constexpr unsigned char kScramble = 0x5A;
constexpr std::array<unsigned char, kMagicSize> kScrambledMagic{
    0x7F ^ kScramble, 'B' ^ kScramble,  'V' ^ kScramble,  'R' ^ kScramble,
    'e' ^ kScramble,  'c' ^ kScramble,  'o' ^ kScramble,  'r' ^ kScramble,
    'd' ^ kScramble,  0x01 ^ kScramble, 0xA7 ^ kScramble, 0x5C ^ kScramble};

std::array<char, kMagicSize> magic() {
    volatile unsigned char key = kScramble;
    std::array<char, kMagicSize> out{};
    for (int i = 0; i < kMagicSize; ++i)
        out[i] = static_cast<char>(kScrambledMagic[i] ^ key);
    return out;
}

quint16 le16(const char* p) {
    return static_cast<quint16>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1])
                                                                       << 8);
}

} // namespace

bool readVersionRecord(const QString& path, quint16& major, quint16& minor, quint16& release,
                       quint16& build) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;

    const std::array<char, kMagicSize> m = magic();
    const std::boyer_moore_horspool_searcher searcher(m.begin(), m.end());
    constexpr qint64 kChunk = 1 << 20;
    // Each chunk keeps the last kRecordSize - 1 bytes of the one before, so a record that
    // straddles a chunk border is still seen whole.
    std::vector<char> buffer;
    buffer.reserve(kChunk + kRecordSize);
    for (;;) {
        const std::size_t kept = buffer.size();
        buffer.resize(kept + kChunk);
        const qint64 got = file.read(buffer.data() + kept, kChunk);
        if (got < 0)
            return false;
        buffer.resize(kept + static_cast<std::size_t>(got));

        auto from = buffer.begin();
        for (;;) {
            const auto hit = std::search(from, buffer.end(), searcher);
            if (hit == buffer.end() || buffer.end() - hit < kRecordSize)
                break;
            const char* p = &*hit + kMagicSize;
            const quint16 a = le16(p), b = le16(p + 2), c = le16(p + 4), d = le16(p + 6);
            if (le16(p + 8) == version_record_detail::checkValue(a, b, c, d)) {
                major = a;
                minor = b;
                release = c;
                build = d;
                return true;
            }
            from = hit + 1;
        }
        if (got == 0)
            return false;
        const std::size_t keep = std::min<std::size_t>(buffer.size(), kRecordSize - 1);
        std::copy(buffer.end() - static_cast<std::ptrdiff_t>(keep), buffer.end(), buffer.begin());
        buffer.resize(keep);
    }
}

} // namespace sys

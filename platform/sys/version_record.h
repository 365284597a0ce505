#pragma once
// A small version record built into an executable and readable from another program.
//
// Place SUITE_VERSION_RECORD(major, minor, release, build) once, at namespace scope, in a
// program's main.cpp. It embeds a marked constant (a 12-byte magic, the four numbers as
// little-endian 16-bit values and a 16-bit check value) that the linker keeps even though no
// code refers to it. readVersionRecord() finds it by scanning the file.
//
// Each number must fit 16 bits (0..65535), like the four parts of a file version.

#include <QString>

#include <cstdint>

namespace sys {
namespace version_record_detail {

inline constexpr int kMagicSize = 12;
inline constexpr int kRecordSize = kMagicSize + 10;

constexpr std::uint16_t checkValue(std::uint16_t a, std::uint16_t b, std::uint16_t c,
                                   std::uint16_t d) {
    return static_cast<std::uint16_t>(0xB5E3u ^ a ^ static_cast<std::uint16_t>(b << 3 | b >> 13) ^
                                      static_cast<std::uint16_t>(c << 7 | c >> 9) ^
                                      static_cast<std::uint16_t>(d << 11 | d >> 5));
}

} // namespace version_record_detail

// Reads the record of the executable (or any file) at path. False when the file cannot be read
// or holds no valid record; the outputs are then left unchanged.
bool readVersionRecord(const QString& path, quint16& major, quint16& minor, quint16& release,
                       quint16& build);

} // namespace sys

#define SUITE_VERSION_RECORD_LO(v) static_cast<unsigned char>((v)&0xFF)
#define SUITE_VERSION_RECORD_HI(v) static_cast<unsigned char>(((v) >> 8) & 0xFF)

// The magic is "\x7F" "BVR" "ecord" "\x01\xA7\x5C" "\x00": see version_record.cpp, which must
// not hold it as one piece.
#define SUITE_VERSION_RECORD(major, minor, release, build)                                         \
    static_assert((major) >= 0 && (major) <= 0xFFFF && (minor) >= 0 && (minor) <= 0xFFFF &&        \
                      (release) >= 0 && (release) <= 0xFFFF && (build) >= 0 && (build) <= 0xFFFF,  \
                  "version record numbers must fit 16 bits");                                      \
    [[gnu::used, gnu::retain]] static const unsigned char suiteVersionRecord[] = {                 \
        0x7F,                                                                                      \
        'B',                                                                                       \
        'V',                                                                                       \
        'R',                                                                                       \
        'e',                                                                                       \
        'c',                                                                                       \
        'o',                                                                                       \
        'r',                                                                                       \
        'd',                                                                                       \
        0x01,                                                                                      \
        0xA7,                                                                                      \
        0x5C,                                                                                      \
        SUITE_VERSION_RECORD_LO(major),                                                            \
        SUITE_VERSION_RECORD_HI(major),                                                            \
        SUITE_VERSION_RECORD_LO(minor),                                                            \
        SUITE_VERSION_RECORD_HI(minor),                                                            \
        SUITE_VERSION_RECORD_LO(release),                                                          \
        SUITE_VERSION_RECORD_HI(release),                                                          \
        SUITE_VERSION_RECORD_LO(build),                                                            \
        SUITE_VERSION_RECORD_HI(build),                                                            \
        SUITE_VERSION_RECORD_LO(                                                                   \
            ::sys::version_record_detail::checkValue(major, minor, release, build)),               \
        SUITE_VERSION_RECORD_HI(                                                                   \
            ::sys::version_record_detail::checkValue(major, minor, release, build))}

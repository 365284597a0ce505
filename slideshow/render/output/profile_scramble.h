#pragma once
// The stored forms of profile strings. Both are hexadecimal text:
//  - lines of the profile list "Fotavia.bvm": four upper-case hex digits per UTF-16 code unit,
//    scrambled with a running state that starts at a seed and moves on after every unit;
//  - custom profiles of the settings file: two upper-case hex digits per byte of the UTF-8
//    text, each byte scrambled by its position.
// Neither is protection: they only keep the texts from being edited by hand casually.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace output {

// The seed of every profile list line, for the reader and for the list generator.
inline constexpr std::uint32_t kProfileLineSeed = 0x4D69766Fu;

// Two upper-case hex digits per scrambled byte.
QString scrambleProfile(const QByteArray& data);
// The inverse of scrambleProfile. An odd last digit is ignored; nullopt when a pair is not
// hexadecimal.
std::optional<QByteArray> unscrambleProfile(QStringView hex);

// One UTF-16 code unit per group of four hex digits (a short last group is ignored); nullopt
// when a group is not hexadecimal.
std::optional<QString> hexToWideText(QStringView hex);

QString scrambleProfileLine(const QString& text, std::uint32_t seed = kProfileLineSeed);
std::optional<QString> unscrambleProfileLine(QStringView line,
                                             std::uint32_t seed = kProfileLineSeed);

// A custom profile as the settings file stores it (UTF-8, scrambled), and back; nullopt for a
// value that is not hexadecimal.
QString customProfileValue(const QString& profile);
std::optional<QString> customProfileText(QStringView value);

} // namespace output

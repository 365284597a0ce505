#pragma once
// The converter's log kept in the program's data folder as "Converter.Log": the run's
// temporary log, stored scrambled. The file starts with the five bytes "LOG10" and two key bytes
// in clear; every following byte is offset by a running key that starts from the key bytes and
// changes with every byte and with the byte's position in its block of 10000 bytes.

#include "platform/core/result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace queue {

inline constexpr const char* kConverterLogName = "Converter.Log";

// The scrambled form of log bytes with the given key bytes.
QByteArray scrambleLog(const QByteArray& plain, quint8 key0, quint8 key1);
// The plain log bytes; nullopt when the bytes do not start with the header.
std::optional<QByteArray> unscrambleLog(const QByteArray& scrambled);

// Writes source scrambled (with fresh key bytes) to target, replacing it, and then deletes
// source. When target cannot be written, source is kept and the error says why.
core::Status copyLogScrambled(const QString& source, const QString& target);

} // namespace queue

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

// The run's temporary log through the media engine's process-wide logger: from startRunLog()
// to stopRunLog() every line of the engine and of the run (inputs opened, options, ends) is
// appended to the file at debug level; of the libraries' own messages those down to
// information (their debug messages come once per packet and would swamp the file). Called on
// the main thread; lines may come from any thread.
//
// Starts writing to logFile (created when missing, appended to otherwise).
core::Status startRunLog(const QString& logFile);
// Stops writing: the file is closed and the logger goes back to warnings only. Safe to call
// when no run log is on. After it returns no further line reaches the file, so the file may
// be copied.
void stopRunLog();
// A line of the run's own at debug level (reaches the file only while the run log is on).
void runLogLine(const QString& line);

} // namespace queue

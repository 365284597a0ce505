#pragma once
// Display texts of durations. Durations are signed 64-bit counts of microseconds
// (1 s = 1,000,000) everywhere in the suite.

#include <QString>

#include <cstdint>
#include <limits>

namespace files {

// The media library's "no timestamp" value; durationToText() shows it as "N/A".
inline constexpr qint64 kNoTimestamp = std::numeric_limits<qint64>::min();

// Styles of formatDuration().
enum class DurationStyle : quint8 {
    Clock = 0,       // "HH:MM:SS"
    Japanese = 1,    // "HH 時 MM 分 SS 秒", leading zero units left out
    ShortClock = 2,  // "MM:SS" below an hour, else "HH:MM:SS"
    ClockMillis = 3, // "HH:MM:SS.mmm"
};

// The text of durationUs in one of the styles 0 to 3 (hours are not limited to 24; each field
// has at least two digits, milliseconds three). Any other style gives an empty text.
QString formatDuration(int style, qint64 durationUs);
inline QString formatDuration(DurationStyle style, qint64 durationUs) {
    return formatDuration(static_cast<int>(style), durationUs);
}

// Japanese units with tenths of a second: "1 時 2 分 5.4 秒", "2 分 5.0 秒", "59.9 秒".
// kNoTimestamp gives "N/A"; any other negative duration counts as 0. Tenths are truncated.
QString durationToText(qint64 durationUs);

} // namespace files

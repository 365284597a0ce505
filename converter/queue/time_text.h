#pragma once
// Time texts of the converter. Durations are signed 64-bit counts of microseconds everywhere.
// All functions are pure and may be called from any thread.

#include "platform/files/time_text.h"

#include <QString>

#include <cstdint>

namespace queue {

// Reads a text of the form written by files::formatDuration(DurationStyle::ClockMillis, ...),
// "HH:MM:SS.mmm" with hours not limited to two digits (also the media-information library's
// "PlayTime/String3"). The hours run up to the first ":", so texts of 100 hours and more read
// back. Returns 1 (one microsecond, not 0) when the hours, minutes or seconds do not read as
// numbers; callers treat anything below 1000 us as "no duration". Unreadable milliseconds count
// as 0.
int64_t timeStrToDuration(const QString& text);

// Queue and progress times: "MM:SS" under one hour, "H:MM:SS" from one hour; mode 1 appends
// "." and three digits of milliseconds.
QString getTimeStr(int64_t timeUs, int mode = 0);

// "elapsed / remaining" of a running task: elapsed is elapsedSeconds, the remaining time is
// extrapolated from the share done (currentUs of totalUs). "00:00 / 00:00" when nothing has been
// done yet; the remaining part is "00:00" once current passes total.
QString elapsedRemainingText(int64_t totalUs, int64_t currentUs, int64_t elapsedSeconds);

} // namespace queue

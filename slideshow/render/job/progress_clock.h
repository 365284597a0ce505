#pragma once
// The progress figures of a run: elapsed time that does not count pauses, the elapsed and
// remaining time text, and the gauge's text.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace job {

// "--:--" for zero or less; "mm:ss" under an hour; "h:mm:ss" from an hour on.
QString minSecText(int64_t seconds);

// Elapsed / remaining from the total and done lengths (any one unit) and the elapsed seconds:
// the remaining time is the elapsed time scaled by what is left. "00:00 / 00:00" while nothing
// is done; the elapsed time and " / 00:00" when the total is unknown or already passed.
QString progressTimeText(int64_t total, int64_t done, int64_t elapsedSeconds);

// Elapsed milliseconds from the progress events' wall-clock times. A gap longer than 2999 ms
// between two events (the run was paused, or the machine slept) counts as one second only.
class ElapsedClock {
public:
    void onProgress(int64_t nowMs);
    int64_t elapsedMs() const { return m_elapsedMs; }
    bool started() const { return m_lastMs >= 0; }

private:
    int64_t m_lastMs = -1;
    int64_t m_elapsedMs = 0;
};

// Fills the printf-style conversions of an interface text ("%.2f", "%s", "%d", "%%") in order
// with texts already formatted by the caller; precision and width are the caller's business.
// Conversions without an argument left are dropped.
QString fillFormat(const QString& format, const QStringList& args);

// The gauge's percent (0..100, shown value) and text for one progress event. format is the
// "Converting" interface text: percent, total length, time text, size in MiB.
struct GaugeState {
    int value = 0;
    double percent = 0;
    QString text;
};
GaugeState gaugeState(const QString& format, int64_t timeLengthUs, int64_t doneUs,
                      int64_t elapsedMs, int64_t bytesWritten);

// The default "Converting" text, in the form gaugeState() fills.
QString defaultConvertingFormat();

} // namespace job

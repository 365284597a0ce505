/*
 * Turns a run's raw counts into the figures and text its gauge shows. ElapsedClock adds up the
 * gaps between progress events, and its total is meant for gaugeState, which works out the
 * percentage, has the time text built from whole seconds, and puts the finished pieces into the
 * format. Apart from that clock, the functions keep no state.
 */
#include "slideshow/render/job/progress_clock.h"

#include "platform/files/time_text.h"

#include <algorithm>
#include <cmath>

namespace job {

QString minSecText(int64_t seconds) {
    if (seconds <= 0)
        return QStringLiteral("--:--");
    const int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h == 0)
        return QString::asprintf("%02lld:%02lld", static_cast<long long>(m),
                                 static_cast<long long>(s));
    return QString::asprintf("%lld:%02lld:%02lld", static_cast<long long>(h),
                             static_cast<long long>(m), static_cast<long long>(s));
}

QString progressTimeText(int64_t total, int64_t done, int64_t elapsedSeconds) {
    if (done <= 0)
        return QStringLiteral("00:00 / 00:00");
    if (total < done || total < 0)
        return minSecText(elapsedSeconds) + QStringLiteral(" / 00:00");
    // With total 100, done 25 and 10 seconds elapsed, 75 / 25 * 10 gives 30 seconds left. The
    // early returns keep done above zero and the result from going negative.
    const double remaining = double(total - done) / double(done) * double(elapsedSeconds);
    // A remainder that rounds to zero, as when done equals total, shows as "--:--".
    return minSecText(elapsedSeconds) + QStringLiteral(" / ") +
           minSecText(int64_t(std::trunc(remaining + 0.5)));
}

void ElapsedClock::onProgress(int64_t nowMs) {
    // The first event only sets the starting point.
    if (m_lastMs >= 0) {
        const int64_t gap = nowMs - m_lastMs;
        // A gap of 2999 ms counts in full, 3000 ms counts as 1000, and a clock set back adds
        // nothing.
        m_elapsedMs += gap > 2999 ? 1000 : std::max<int64_t>(0, gap);
    }
    m_lastMs = nowMs;
}

QString fillFormat(const QString& format, const QStringList& args) {
    QString out;
    int next = 0;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        if (format.at(i + 1) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        // Flags, width, precision, an optional "n:" index, then the conversion letter.
        int j = i + 1;
        // The first letter ends the conversion, so a length modifier as in "%lld" would leave "ld"
        // in the text.
        while (j < format.size() && !format.at(j).isLetter())
            ++j;
        // No letter follows: the rest is copied unchanged, percent sign included.
        if (j >= format.size()) {
            out += format.mid(i);
            break;
        }
        if (next < args.size())
            out += args.at(next);
        ++next;
        i = j;
    }
    return out;
}

QString defaultConvertingFormat() {
    return QStringLiteral(
        "Progress: %.2f%% , Duration: %s , Time Elapsed / Remaining: %s , Size: %.2f MB");
}

GaugeState gaugeState(const QString& format, int64_t timeLengthUs, int64_t doneUs,
                      int64_t elapsedMs, int64_t bytesWritten) {
    GaugeState g;
    if (timeLengthUs > 0) {
        g.percent = double(doneUs) * 100.0 / double(timeLengthUs);
        // Truncated, so 99.9 percent still gives 99; g.percent itself stays uncapped.
        g.value = std::clamp(int(std::trunc(g.percent)), 0, 100);
    }
    const double shown = std::min(g.percent, 100.0);
    // The order of these texts must match the order of conversions in format, since fillFormat
    // ignores the conversion letters.
    g.text =
        fillFormat(format, {QString::number(shown, 'f', 2),
                            files::formatDuration(files::DurationStyle::ShortClock, timeLengthUs),
                            progressTimeText(timeLengthUs, doneUs, elapsedMs / 1000),
                            QString::number(double(bytesWritten) / 1048576.0, 'f', 2)});
    return g;
}

} // namespace job

/*
 * Converts between clock texts and microsecond counts and estimates how long a running task still
 * needs. elapsedRemainingText() formats both of its halves with getTimeStr(), while
 * timeStrToDuration() goes the other way and reads its digits through digitsValue(). No state is
 * kept between calls.
 */
#include "converter/queue/time_text.h"

#include <cmath>

namespace queue {

namespace {

constexpr int64_t kUsPerSecond = 1000000;

// A whole decimal number made of digits only; nullopt-like -1 when it is not one.
int64_t digitsValue(QStringView text) {
    // An empty field is refused here, since the loop below would otherwise give 0 for it.
    if (text.isEmpty())
        return -1;
    int64_t value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
        // The cap keeps the later arithmetic in range: 100000000 hours are 3.6 × 10^17 us, well
        // inside int64_t.
        if (value > 100000000)
            return -1;
    }
    return value;
}

} // namespace

// Fields are found by their distance from the first ":". In "01:02:03.456" it is at 2, so minutes
// start at 3, seconds at 6 and milliseconds at 9, which gives 3723456000 us.
int64_t timeStrToDuration(const QString& text) {
    const qsizetype colon = text.indexOf(u':');
    if (colon <= 0)
        return 1;
    const QStringView view(text);
    const int64_t hours = digitsValue(view.first(colon));
    const int64_t minutes = digitsValue(view.mid(colon + 1, 2));
    const int64_t seconds = digitsValue(view.mid(colon + 4, 2));
    // The size tests refuse a field cut short by the end of the text, which digitsValue() alone
    // would accept as one digit.
    if (hours < 0 || minutes < 0 || seconds < 0 || view.mid(colon + 1, 2).size() != 2 ||
        view.mid(colon + 4, 2).size() != 2)
        return 1;
    int64_t millis = digitsValue(view.mid(colon + 7, 3));
    if (millis < 0)
        millis = 0;
    return (hours * 3600 + minutes * 60 + seconds) * kUsPerSecond + millis * 1000;
}

QString getTimeStr(int64_t timeUs, int mode) {
    const int64_t s = timeUs / kUsPerSecond;
    QString text;
    if (s < 3600)
        text = QString::asprintf("%.2lld:%.2lld", static_cast<long long>(s / 60),
                                 static_cast<long long>(s % 60));
    else
        text = QString::asprintf("%lld:%.2lld:%.2lld", static_cast<long long>(s / 3600),
                                 static_cast<long long>((s / 60) % 60),
                                 static_cast<long long>(s % 60));
    // The fraction is cut, not rounded, so 1999999 us reads "00:01.999" and cannot run over into
    // the next second.
    if (mode == 1)
        text += QString::asprintf(
            ".%.3lld", static_cast<long long>((timeUs % kUsPerSecond) * 1000 / kUsPerSecond));
    return text;
}

QString elapsedRemainingText(int64_t totalUs, int64_t currentUs, int64_t elapsedSeconds) {
    // Also keeps the division below from dividing by zero.
    if (currentUs == 0)
        return QStringLiteral("00:00 / 00:00");
    const QString elapsed = getTimeStr(elapsedSeconds * kUsPerSecond, 0);
    if (totalUs < currentUs)
        return elapsed + QStringLiteral(" / 00:00");
    // With 25 of 100 us done after 10 s, 10 s × 75 / 25 leaves 30 s. The product is formed in
    // double because it can pass the int64_t range: 1000 s with 10^10 us left is already 10^19.
    const double remaining = std::round(double(elapsedSeconds) * double(kUsPerSecond) *
                                        double(totalUs - currentUs) / double(currentUs));
    return elapsed + QStringLiteral(" / ") + getTimeStr(static_cast<int64_t>(remaining), 0);
}

} // namespace queue

#include "platform/files/time_text.h"

namespace files {

QString formatDuration(int style, qint64 durationUs) {
    const qint64 seconds = durationUs / 1000000;
    const qint64 h = seconds / 60 / 60;
    const qint64 m = (seconds / 60) % 60;
    const qint64 s = seconds % 60;
    const qint64 ms = (durationUs % 1000000) * 1000 / 1000000;
    const auto lh = static_cast<long long>(h);
    const auto lm = static_cast<long long>(m);
    const auto ls = static_cast<long long>(s);
    const auto lms = static_cast<long long>(ms);
    switch (style) {
    case 0:
        return QString::asprintf("%.2lld:%.2lld:%.2lld", lh, lm, ls);
    case 1:
        if (h > 0)
            return QString::asprintf("%.2lld 時 %.2lld 分 %.2lld 秒", lh, lm, ls);
        if (m > 0)
            return QString::asprintf("%.2lld 分 %.2lld 秒", lm, ls);
        return QString::asprintf("%.2lld 秒", ls);
    case 2:
        if (h > 0)
            return QString::asprintf("%.2lld:%.2lld:%.2lld", lh, lm, ls);
        return QString::asprintf("%.2lld:%.2lld", lm, ls);
    case 3:
        return QString::asprintf("%.2lld:%.2lld:%.2lld.%.3lld", lh, lm, ls, lms);
    default:
        return QString();
    }
}

QString durationToText(qint64 durationUs) {
    if (durationUs == kNoTimestamp)
        return QStringLiteral("N/A");
    if (durationUs < 0)
        durationUs = 0;
    const auto total = static_cast<long long>(durationUs / 1000000);
    const auto tenths = static_cast<long long>((durationUs % 1000000) * 10 / 1000000);
    const long long h = total / 60 / 60;
    const long long m = (total / 60) % 60;
    const long long s = total % 60;
    if (h > 0)
        return QString::asprintf("%lld 時 %lld 分 %lld.%.1lld 秒", h, m, s, tenths);
    if (m > 0)
        return QString::asprintf("%lld 分 %lld.%.1lld 秒", m, s, tenths);
    return QString::asprintf("%lld.%.1lld 秒", s, tenths);
}

} // namespace files

#pragma once
// Peak resident memory of this process (VmHWM of /proc/self/status), for the benchmark
// drivers; header only.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

// Kilobytes; -1 when the system does not tell.
inline long peakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace testsupport

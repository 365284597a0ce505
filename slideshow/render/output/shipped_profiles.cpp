/*
 * Splits a UTF-8 text into parallel lists of identifiers and texts, whole or not at all: the first
 * malformed line discards what was gathered and returns an error naming its position.
 */
#include "slideshow/render/output/shipped_profiles.h"

#include <QFile>

namespace output {

core::Result<ProfileSource> readProfileSource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return core::fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    ProfileSource source;
    int lineNumber = 0;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        ++lineNumber;
        QString line = QString::fromUtf8(raw);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        // A tab in first place is refused too, so no identifier is empty; further tabs stay in the
        // text.
        if (tab <= 0)
            return core::fail(
                QStringLiteral("%1:%2: no tab after the identifier").arg(path).arg(lineNumber));
        source.keys << line.left(tab);
        source.texts << line.mid(tab + 1);
    }
    return source;
}

} // namespace output

/*
 * Keeps the date of the last start in one registry value and builds the install page's address
 * from machine values.
 */
#include "converter/queue/start_day.h"

#include "platform/ini/ini_file.h"
#include "platform/ini/registry_file.h"

#include <QUrl>

namespace queue {

StartDay markStartDay(const QString& registryFile, const QDate& today) {
    ini::IniFile file(registryFile, ini::Encoding::Utf8);
    const QString section = ini::registrySection(u"\\Software\\Brenvik\\50");
    const QString key = QString::fromLatin1(ini::kRegistryDefaultValue);
    StartDay day;
    // Has to be asked before writeString() below, which creates the section.
    day.firstStartEver = !file.hasSection(section);
    const QDate last = QDate::fromString(file.readString(section, key), Qt::ISODate);
    // Missing or malformed text gives an invalid date, which counts as "not started today" and is
    // overwritten.
    if (last.isValid() && last == today) {
        day.tid = 1;
        return day;
    }
    (void)file.writeString(section, key, today.toString(Qt::ISODate));
    return day;
}

QString installPageAddress(const QString& pageAddress, const QString& machine, const QString& m1,
                           const QString& m2) {
    auto encoded = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    // Lower-casing comes last and so covers the values and their escapes too: "%2F" becomes "%2f".
    return (pageAddress + QStringLiteral("?id=50&aid=0&machine=") + encoded(machine) +
            QStringLiteral("&m1=") + encoded(m1) + QStringLiteral("&m2=") + encoded(m2))
        .toLower();
}

} // namespace queue

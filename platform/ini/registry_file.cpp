/*
 * Works out where a key path is stored: registryFilePath() gives the file, registrySection() the
 * section inside it.
 */
#include "platform/ini/registry_file.h"

#include <QDir>
#include <QStandardPaths>

namespace ini {

QString registryFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/brenvik-suite");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/registry.ini");
}

QString registrySection(QStringView keyPath) {
    QString s = keyPath.toString();
    s.replace(u'\\', u'/');
    // Empty parts vanish inside too, so "\Software\\Brenvik\" becomes "Software/Brenvik".
    const QStringList parts = s.split(u'/', Qt::SkipEmptyParts);
    return parts.join(u'/');
}

} // namespace ini

/*
 * Trims the wanted name, then compares it whole and without case against each listed family; the
 * check against the system's fonts runs through the same comparison.
 */
#include "slideshow/project/font_check.h"

#include <QFontDatabase>

namespace project {

bool fontFamilyListed(const QString& family, const QStringList& families) {
    const QString wanted = family.trimmed();
    if (wanted.isEmpty())
        return false;
    for (const QString& name : families) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool fontInstalled(const QString& family) {
    return fontFamilyListed(family, QFontDatabase::families());
}

} // namespace project

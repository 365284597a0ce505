/*
 * Keeps a slide's picture rows in step with their stored string and works out defaults, positions,
 * gallery cells and file-dialog filters. PictureList leaves parsing and writing to the decoration
 * functions and row handling to its EntryRows base. The free functions hold no state.
 */
#include "slideshow/editor/picture_rules.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace editor {

void PictureList::load(const QString& text) {
    reset(decoration::parsePictures(text));
}

QString PictureList::text() const {
    const auto written = decoration::writePictures(entries());
    return written ? written.value() : QString();
}

bool PictureList::addEntry(decoration::PictureEntry entry) {
    // Tested before anything changes, so a refused entry leaves the rows as they were.
    if (!decoration::isStorablePath(entry.path))
        return false;
    entry.enabled = true;
    entry.valid = true;
    add(entry);
    return true;
}

bool PictureList::hasEnabled() const {
    return std::any_of(entries().begin(), entries().end(),
                       [](const decoration::PictureEntry& e) { return e.enabled; });
}

decoration::PictureEntry pictureDefaults(bool pictureInPicture) {
    decoration::PictureEntry e;
    e.left = 10;
    e.top = 10;
    e.shape = pictureInPicture ? 1 : 0;
    e.outlineWidth = pictureInPicture ? 6 : 0;
    return e;
}

QPoint cascadedPosition(QPoint previous, QSize frame) {
    const auto step = [](int old, int size) {
        const double next = old + size * 0.05;
        // Each axis wraps on its own. For a width of 1000, 100 goes to 150, while 920 would reach
        // 970, past 950, and restarts at 50.
        return static_cast<int>(std::lround(next < size * 0.95 ? next : size * 0.05));
    };
    return {step(previous.x(), frame.width()), step(previous.y(), frame.height())};
}

int pulledInside(int value, int size) {
    // Negative values pass through too; a size of zero or less sets no limit.
    if (size <= 0 || value < size)
        return value;
    return std::max(0, size - 100);
}

int galleryColumns(int boxWidth) {
    return std::max(1, (boxWidth - 10) / kGalleryPitch);
}

QPoint galleryCell(int index, int columns) {
    // Keeps the division and remainder below from meeting zero. With 4 columns, index 6 is column
    // 2 of row 1, at (110, 60).
    columns = std::max(1, columns);
    return {kGalleryMargin + (index % columns) * kGalleryPitch,
            kGalleryMargin + (index / columns) * kGalleryPitch};
}

} // namespace editor

namespace editor {

QString qtFileFilter(const QString& pairs) {
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // Needs a full pair, so a last description without masks is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        if (description.isEmpty())
            continue;
        if (description.endsWith(QLatin1Char(')'))) {
            const qsizetype open = description.lastIndexOf(QLatin1Char('('));
            if (open >= 0)
                description = description.left(open).trimmed();
        }
        QStringList patterns;
        for (const QString& mask : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString lower = mask.trimmed().toLower();
            patterns << lower;
            // A mask without letters, such as *.*, is listed once.
            if (lower.toUpper() != lower)
                patterns << lower.toUpper();
        }
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace editor

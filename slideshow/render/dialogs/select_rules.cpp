/*
 * Pure functions that propose and check the output file name and pick the output mode. They touch
 * the disk only through the exists callback, so they run without a dialog. Paths are plain
 * concatenations of folder, name and ext, so folder must bring its trailing slash and ext its dot.
 */
#include "slideshow/render/dialogs/select_rules.h"

namespace dialogs {

QString freeOutputFileName(const QString& folder, const QString& ext,
                           const QString& currentDocument, const QString& albumText,
                           const FileExists& exists) {
    QString base = albumText;
    if (!currentDocument.isEmpty()) {
        QString name = currentDocument.mid(currentDocument.lastIndexOf(u'/') + 1);
        const qsizetype dot = name.lastIndexOf(u'.');
        // The test is above 0, not 0 or more, so a name such as ".trip" keeps its only dot and
        // does not become empty. "/a/trip.v2.abc" gives "trip.v2".
        if (dot > 0)
            name.truncate(dot);
        base = name;
    }
    QString candidate = base + ext;
    for (int n = 1; exists(folder + candidate); ++n)
        candidate = albumText + QString::number(n) + ext;
    return candidate;
}

bool checkFileNameChars(const QString& text) {
    static const QString illegal = QStringLiteral("/\\|<>?:*\"");
    for (QChar c : text) {
        if (illegal.contains(c))
            return true;
    }
    return false;
}

NameCheck checkOutputName(const QString& typed, const QString& ext, const QString& folder,
                          const QString& previousName, bool toCancel, const QString& freeName,
                          const FileExists& exists) {
    NameCheck r;
    if (typed.isEmpty()) {
        r.outcome = NameCheck::Outcome::Regenerated;
        r.fieldText = freeName;
        r.name = freeName;
        return r;
    }
    // This runs even when leaving by Cancel, so illegal characters win over the fresh name given
    // further down.
    if (checkFileNameChars(typed)) {
        r.outcome = NameCheck::Outcome::IllegalChars;
        r.fieldText = previousName;
        r.name = previousName;
        return r;
    }
    r.name = typed + ext;
    // Cancel skips the disk test: the typed name is dropped anyway, so a clash must not hold the
    // focus.
    if (!toCancel && exists(folder + r.name)) {
        r.outcome = NameCheck::Outcome::Exists;
        r.fieldText = typed;
        return r;
    }
    if (toCancel) {
        r.outcome = NameCheck::Outcome::Regenerated;
        r.fieldText = freeName;
        r.name = freeName;
        return r;
    }
    r.outcome = NameCheck::Outcome::Accepted;
    r.fieldText = r.name;
    return r;
}

int selectedOutputMode(bool picFirstVisible, int picFirstButton, bool musicFirstVisible,
                       int musicFirstButton) {
    // The picture group wins if both are visible.
    if (picFirstVisible)
        return picFirstButton;
    if (musicFirstVisible)
        return musicFirstButton;
    return 5;
}

} // namespace dialogs

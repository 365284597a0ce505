/*
 * Prepares lyrics and watermark data for a render: it detects lyrics laid out for another width,
 * parses lyrics style texts and loads logo pictures. The three jobs are independent and keep no
 * state between calls; results go into the caller's objects. Logo loading first splits the list
 * text into entries, then drops those whose file is missing or unreadable, and writes the
 * survivors back as text.
 */
#include "slideshow/render/output/lyrics_logo.h"

#include <QFileInfo>

namespace output {

bool neetToResetLrc(RecordList musics, const QString& frameWidthText) {
    for (const storyboard::MyRec* rec : musics) {
        // Widths are compared as texts, so an item whose stored width is empty also counts as laid
        // out for another width.
        if (!rec->LrcFileName.isEmpty() && rec->LrcFrameWidth != frameWidthText)
            return true;
    }
    return false;
}

namespace {

QList<qint64> readGroup(QStringView group) {
    QList<qint64> values;
    for (QStringView field : group.split(u',')) {
        bool ok = false;
        const qint64 v = field.trimmed().toLongLong(&ok);
        // A bad or empty field still takes its place as 0, so later fields keep their positions:
        // "3,,5" reads as 3, 0, 5.
        values << (ok ? v : 0);
    }
    return values;
}

} // namespace

bool setLrcProperty(const QString& property, LyricsStyles& styles) {
    if (property.isEmpty())
        return false;
    bool ok = false;
    // Only the first character selects the set, and the second is skipped unread. "1|2|3,255,1"
    // gives set 1, layout 2, outline width 3, outline colour 255 and shadow 1.
    const int set = property.left(1).toInt(&ok);
    const QString rest = property.mid(2);
    QList<QList<qint64>> groups;
    if (!rest.isEmpty()) {
        for (QStringView g : QStringView(rest).split(u'|'))
            groups << readGroup(g);
    }
    styles.karaoke = ok && set != 0;
    // Only the chosen set is overwritten; the other keeps what an earlier text put there.
    if (!styles.karaoke) {
        styles.lrc.groups = groups;
        return true;
    }
    KaraokeStyle k; // the defaults for every group the text lacks
    if (groups.size() > 0 && !groups[0].isEmpty())
        k.layout = static_cast<int>(groups[0][0]);
    if (groups.size() > 1) {
        const QList<qint64>& g = groups[1];
        if (g.size() > 0)
            k.outlineWidth = static_cast<int>(g[0]);
        if (g.size() > 1)
            k.outlineColour = static_cast<quint32>(g[1]) & 0xFFFFFFu;
        if (g.size() > 2)
            k.shadow = static_cast<int>(g[2]);
    }
    if (groups.size() > 2) {
        const QList<qint64>& g = groups[2];
        // The mask keeps the low 24 bits, so -1 becomes 0xFFFFFF. Slots without a field keep their
        // default, and fields past the twelfth are dropped.
        for (qsizetype i = 0; i < g.size() && i < qsizetype(k.colours.size()); ++i)
            k.colours[size_t(i)] = static_cast<quint32>(g[i]) & 0xFFFFFFu;
    }
    for (qsizetype i = 3; i < groups.size(); ++i)
        k.extra << groups[i];
    styles.ksc = k;
    return true;
}

namespace {

const QString kEnabledHead = QStringLiteral("|%|1&");
const QString kEntryStart = QStringLiteral("|%|");
const QString kPathEnd = QStringLiteral("|&|");

struct LogoEntry {
    QString body; // after the head: path, "|&|", fields
    QString file;
};

// The enabled entries of a picture list in order.
std::vector<LogoEntry> enabledEntries(const QString& text) {
    std::vector<LogoEntry> list;
    qsizetype at = text.indexOf(kEnabledHead);
    while (at >= 0) {
        const qsizetype bodyStart = at + kEnabledHead.size();
        const qsizetype next = text.indexOf(kEntryStart, bodyStart);
        LogoEntry e;
        e.body = next < 0 ? text.mid(bodyStart) : text.mid(bodyStart, next - bodyStart);
        const qsizetype pathEnd = e.body.indexOf(kPathEnd);
        e.file = pathEnd < 0 ? e.body : e.body.left(pathEnd);
        list.push_back(e);
        // The search resumes at the next entry's start, not behind it, because that start may
        // itself be an enabled head.
        at = next < 0 ? -1 : text.indexOf(kEnabledHead, next);
    }
    return list;
}

} // namespace

void loadLogoImages(QString& entries, std::vector<QImage>& images, const LogoReporter& report) {
    freeLogoImages(images);
    images.clear();
    if (entries.isEmpty())
        return;
    // First pass: the files that exist. Every kept entry is written with the enabled head
    // "|%|1&" itself; taking the head from the text in front of the entry would give an enabled
    // picture the "|%|0&" of a disabled entry before it.
    std::vector<LogoEntry> found;
    // The entries hold copies of their text, so clearing the caller's string before the second
    // pass does not harm them.
    for (const LogoEntry& e : enabledEntries(entries)) {
        if (QFileInfo::exists(e.file) && QFileInfo(e.file).isFile()) {
            found.push_back(e);
        } else if (report.missing) {
            report.missing(e.file);
        }
    }
    // Second pass: the files that load.
    entries.clear();
    images.reserve(found.size());
    for (const LogoEntry& e : found) {
        QImage image(e.file);
        if (image.isNull()) {
            if (report.unreadable)
                report.unreadable(QFileInfo(e.file).fileName());
            continue;
        }
        // Picture and entry are appended together; adding only one would shift every later pair.
        images.push_back(std::move(image));
        entries += kEnabledHead + e.body;
    }
}

void freeLogoImages(std::vector<QImage>& images) {
    for (QImage& image : images)
        image = QImage();
}

} // namespace output

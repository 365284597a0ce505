/*
 * Keeps the profile entries inside a QComboBox and makes the texts that describe a profile. Each
 * entry lives in item data roles beside the text that is shown, so profileEntry can read back
 * exactly what setProfileEntry put in. That lets a list be copied from one combo to another with
 * profileEntries and setProfileEntries.
 */
#include "slideshow/render/dialogs/profile_combo.h"

#include "slideshow/render/output/output_options.h"
#include "slideshow/render/output/profile_string.h"

#include <QComboBox>
#include <QIcon>

namespace dialogs {

// The position in the list is the profile row, so the order must match the profiles. The number
// picks the icon file, and several formats share one; -1 means no icon.
QList<ProfileEntry> designedProfileEntries() {
    static const struct {
        const char* caption;
        int image;
    } kDesign[] = {{"MP4", 0},         {"高清H264", 0},     {"ipad3-4", 8},     {"ipad1-2-mini", 8},
                   {"iphone5", 9},     {"iphone4,4s", 9},   {"iphone1-3gs", 9}, {"3gp", 1},
                   {" PAL(*.vob)", 2}, {" NTSC(*.vob)", 2}, {"VCD(*.mpg)", 3},  {"flv", 4},
                   {"swf", 7},         {"avi", 5},          {"wmv", 6}};
    QList<ProfileEntry> list;
    for (const auto& d : kDesign)
        list.append({d.image, QString::fromUtf8(d.caption), QString::fromUtf8(d.caption)});
    list.append({-1, {}, {}});
    list.append({-1, {}, {}});
    return list;
}

QString profileCaption(const QString& title, const QString& resolutionLabel,
                       const QString& frameSize) {
    // A label that brings its own colon ("Resolution:") does not get a second one.
    QString label = resolutionLabel.trimmed();
    // Both the plain and the full-width colon go, however many there are: "MP4", "Resolution:" and
    // "640*480" give "MP4", the line break, then "Resolution: 640*480".
    while (label.endsWith(u':') || label.endsWith(u'\uFF1A'))
        label.chop(1);
    return title + QStringLiteral("\n\r") + label + QStringLiteral(": ") + frameSize;
}

FormatLabels formatLabels(const QString& profile) {
    FormatLabels l;
    l.format = QString::fromUtf8("出力形式: ") + output::profileTitle(profile);
    const QString size = output::profileFrameSizeText(profile);
    l.resolution = QString::fromUtf8("出力解像度: ") + size;
    const QSize s = output::readFrameSize(size);
    // A size that does not read as width and height is shown without a ratio; the height test also
    // prevents a division by zero.
    if (s.isValid() && s.height() > 0)
        l.resolution += QStringLiteral(" (") +
                        output::aspectRatioText(0, double(s.width()) / double(s.height())) + u')';
    return l;
}

namespace {
// The list breaks the line at "\n" alone; the "\r" stays only in the caption kept under
// kCaptionRole.
QString shownText(const QString& caption) {
    QString t = caption;
    t.remove(u'\r');
    return t;
}
} // namespace

void setProfileEntry(QComboBox* combo, int index, const ProfileEntry& e,
                     const QString& programDir) {
    // An index outside the list is ignored, so the item must exist before it can be filled.
    if (index < 0 || index >= combo->count())
        return;
    combo->setItemText(index, shownText(e.caption));
    combo->setItemData(index, e.title, kTitleRole);
    combo->setItemData(index, e.caption, kCaptionRole);
    combo->setItemData(index, e.imageIndex, kImageIndexRole);
    // The path is joined without a separator, so programDir has to end with a slash.
    if (e.imageIndex >= 0)
        combo->setItemIcon(
            index, QIcon(programDir + QStringLiteral("fotavia-ui/Format%1.png").arg(e.imageIndex)));
    else
        combo->setItemIcon(index, QIcon());
}

void setProfileEntries(QComboBox* combo, const QList<ProfileEntry>& entries,
                       const QString& programDir) {
    // Clearing and refilling would otherwise report index changes to the slots connected to the
    // combo.
    const QSignalBlocker block(combo);
    combo->clear();
    for (int i = 0; i < entries.size(); ++i) {
        // The blank item comes first because setProfileEntry rejects an index that is not yet in
        // the combo.
        combo->addItem(QString());
        setProfileEntry(combo, i, entries[i], programDir);
    }
}

ProfileEntry profileEntry(const QComboBox* combo, int index) {
    ProfileEntry e;
    if (index < 0 || index >= combo->count())
        return e;
    e.title = combo->itemData(index, kTitleRole).toString();
    e.caption = combo->itemData(index, kCaptionRole).toString();
    const QVariant image = combo->itemData(index, kImageIndexRole);
    // Without the test an item lacking this data would read as 0, which is a real icon number.
    e.imageIndex = image.isValid() ? image.toInt() : -1;
    return e;
}

QList<ProfileEntry> profileEntries(const QComboBox* combo) {
    QList<ProfileEntry> list;
    for (int i = 0; i < combo->count(); ++i)
        list << profileEntry(combo, i);
    return list;
}

} // namespace dialogs

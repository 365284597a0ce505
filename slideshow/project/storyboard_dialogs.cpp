/*
 * Shows modal file dialogs and the template chooser, and builds the name filters that the file
 * dialogs take. Folder choice and saving are implemented on the StoryboardDialogs base, while
 * opening files and choosing a template are overrides of the Qt class. Each dialog call blocks
 * until the user closes the window, and cancelling comes back as an empty string, an empty list or
 * no value, never as an error.
 */
#include "slideshow/project/storyboard_dialogs.h"

#include "slideshow/project/ui_texts.h"
#include "slideshow/storyboard/template_chooser.h"

#include <QFileDialog>

namespace project {

QString StoryboardDialogs::chooseFolder(QWidget* parent, const QString& title,
                                        const QString& start) {
    return QFileDialog::getExistingDirectory(parent, title, start);
}

QString StoryboardDialogs::saveFile(QWidget* parent, const QString& title, const QString& proposed,
                                    const QString& filter, const QString& defaultSuffix) {
    // A dialog object is used instead of Qt's static save function because only the object accepts
    // a default suffix. With "mp4" as suffix, a typed "clip" comes back as "clip.mp4"; a name that
    // already has a suffix keeps it.
    QFileDialog dialog(parent, title, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QStringList QtStoryboardDialogs::openFiles(QWidget* parent, const QString& title,
                                           const QString& folder, const QString& filter,
                                           bool multiple) {
    if (multiple)
        return QFileDialog::getOpenFileNames(parent, title, folder, filter);
    const QString file = QFileDialog::getOpenFileName(parent, title, folder, filter);
    // Cancelling gives an empty string, which must not become a list with one empty name; callers
    // can therefore test the list alone.
    return file.isEmpty() ? QStringList() : QStringList{file};
}

// The result carries the entry's tag, not its position in the list. On cancel the state of the
// apply-times option is dropped along with the selection.
std::optional<StoryboardDialogs::TemplateChoice>
QtStoryboardDialogs::chooseTemplate(QWidget* parent, const std::vector<TemplateEntry>& entries,
                                    int currentTag, bool applyTimes, const QString& programFolder) {
    QList<storyboard::ChooserEntry> list;
    for (const TemplateEntry& e : entries)
        list << storyboard::ChooserEntry{e.caption, e.tag};
    storyboard::TemplateChooser chooser(list, currentTag, applyTimes, programFolder, parent);
    // Connected only when a command is set, since calling an empty std::function throws. The
    // connection holds its own copy of the command and ends with the chooser, which lives on the
    // stack.
    if (m_homePage)
        QObject::connect(&chooser, &storyboard::TemplateChooser::homePageRequested, &chooser,
                         m_homePage);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return TemplateChoice{chooser.chosenTag(), chooser.applyTimes()};
}

// Qt filters take blank-separated patterns and match case-sensitively on Linux, so each
// extension comes in lower and upper case (camera files are often "IMG_0001.JPG").
QString patterns(std::initializer_list<const char*> extensions) {
    // All lower-case patterns come first, then all upper-case ones: "gif" and "png" give "*.gif
    // *.png *.GIF *.PNG". A mixed spelling such as "Jpg" is not covered.
    QStringList out;
    for (const char* e : extensions)
        out << QStringLiteral("*.") + QString::fromLatin1(e);
    for (const char* e : extensions)
        out << QStringLiteral("*.") + QString::fromLatin1(e).toUpper();
    return out.join(QLatin1Char(' '));
}

QString videoPatterns() {
    // Extensions are given in lower case without a dot, because patterns() adds the "*." and the
    // upper-case twin; these 25 give 50 patterns.
    return patterns({"mp4",  "avi",  "mkv",  "rmvb", "rm",  "mov", "flv", "f4v", "m4v",
                     "webm", "wmv",  "mpeg", "mpg",  "asf", "vob", "ts",  "swf", "m2v",
                     "mts",  "m2ts", "mod",  "tod",  "3gp", "3g2", "dat"});
}

QString pictureFilter() {
    const QString all = uiText(u"Dialog", u"AllSupportedFile");
    const QString image = uiText(u"Dialog", u"ImageFormat");
    const QString supported = patterns({"gif", "png", "jpg", "jpe", "jpeg", "bmp"});
    // Qt expects ";;" between filters and starts with the first one, so the filter for all
    // supported formats leads. The two-argument arg() fills both places in one pass, so a "%2"
    // inside a translated text is not replaced by the patterns.
    return QStringList{
        QStringLiteral("%1 (%2)").arg(all, supported),
        QStringLiteral("GIF %1 (*.gif)").arg(image),
        QStringLiteral("Portable Network Graphics (*.png)"),
        QStringLiteral("JPEG %1 (*.jpg *.jpe *.jpeg)").arg(image),
        QStringLiteral("Bitmaps (*.bmp)"),
    }
        .join(QStringLiteral(";;"));
}

// Video files are offered as well, in a filter of their own, and the last filter lets the user
// pick any file at all.
QString musicFilter() {
    const QString audio = patterns({"aac", "ac3", "ape", "dts", "flac", "m4a", "mka", "mp2", "mp3",
                                    "mpa", "mpc", "ofr", "ogg", "ra", "tta", "wav", "wma"});
    const QString video = videoPatterns();
    return QStringList{
        QStringLiteral("%1 (%2)").arg(uiText(u"Main", u"AudioFiles"), audio),
        QStringLiteral("%1 (%2)").arg(uiText(u"Main", u"VideoFiles"), video),
        QStringLiteral("%1 (*)").arg(uiText(u"Main", u"AllFiles")),
    }
        .join(QStringLiteral(";;"));
}

} // namespace project

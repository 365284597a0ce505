/*
 * Provides what the dialogs share: settings access, folder calls, reporting of failed writes and
 * texts with a fallback. A write goes through ReportingStore to its OptionStore, and the returned
 * status goes to report(). browseOutputFolder combines these parts, asking the host for a folder,
 * checking it and storing it.
 */
#include "slideshow/render/dialogs/dialog_context.h"

#include "platform/ini/ini_file.h"
#include "platform/skin/message_box.h"
#include "platform/sys/disk_space.h"
#include "slideshow/render/output/output_options.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QUrl>

namespace dialogs {

// Works from profile, firstLandscape and screen as they are now; the two texts stay stale after a
// change to one of these until this is called again.
void OutputState::refreshFrameWidth() {
    const output::FrameWidth w = output::outputFrameWidth(profile, firstLandscape, screen);
    frameWidthText = w.width;
    frameSizeText = w.resolution;
}

IniOptionStore::IniOptionStore(QString settingsFile) : m_path(std::move(settingsFile)) {}

QString IniOptionStore::readOption(const QString& key, const QString& defaultValue) const {
    return ini::IniFile(m_path).readString(QStringLiteral("Options"), key, defaultValue);
}

core::Status IniOptionStore::writeOption(const QString& key, const QString& value) {
    return ini::IniFile(m_path).writeString(QStringLiteral("Options"), key, value);
}

// The row number itself is the key: row 3 is written under "3".
core::Status IniOptionStore::writeProfile(int row, const QString& storedValue) {
    return ini::IniFile(m_path).writeString(QStringLiteral("Profile"), QString::number(row),
                                            storedValue);
}

QString OutputHost::chooseFolder(QWidget* parent, const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, title, start);
}

bool OutputHost::isOpticalFolder(const QString& folder) {
    return sys::isOpticalMedium(folder);
}

void OutputHost::openFolder(const QString& folder) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// Keeps a reference to store and a plain pointer to parent, so both must outlive this object.
ReportingStore::ReportingStore(OptionStore& store, QWidget* parent, QString caption)
    : m_store(store), m_parent(parent), m_caption(std::move(caption)) {}

void ReportingStore::writeOption(const QString& key, const QString& value) {
    report(m_store.writeOption(key, value));
}

void ReportingStore::writeProfile(int row, const QString& storedValue) {
    report(m_store.writeProfile(row, storedValue));
}

void ReportingStore::report(const core::Status& status) {
    if (status.ok() || m_failed)
        return;
    // Set before the box opens, so a failure arriving while it shows opens no second one. Later
    // writes are still attempted; only their messages are dropped.
    m_failed = true;
    skin::messageBox(m_parent, skin::MessageKind::Warning, status.errorText(), m_caption);
}

} // namespace dialogs

namespace dialogs {

QString textOr(const TextLookup& text, const char* section, const char* key, const char* fallback) {
    QString t;
    // Calling an empty std::function throws, so a missing lookup goes straight to the fallback, as
    // does an empty text.
    if (text)
        t = text(QString::fromLatin1(section), QString::fromLatin1(key));
    return t.isEmpty() ? QString::fromUtf8(fallback) : t;
}

QString browseOutputFolder(QWidget* parent, const QString& start, OutputHost& host,
                           ReportingStore& store, const TextLookup& text, const QString& caption) {
    QString from = start;
    // An empty start becomes "/", so the chooser then begins at the root.
    if (!from.endsWith(u'/'))
        from += u'/';
    const QString title = textOr(text, "Optionsfrm", "SelOutPutDir", "Select Output Folder");
    QString chosen = host.chooseFolder(parent, title, from);
    // Must come before the slash is added: a cancelled choice would otherwise turn into "/", an
    // existing folder.
    if (chosen.isEmpty())
        return {};
    if (!chosen.endsWith(u'/'))
        chosen += u'/';
    if (!QDir(chosen).exists()) {
        skin::messageBox(parent, skin::MessageKind::Warning,
                         textOr(text, "Optionsfrm", "ReSelect",
                                "The output folder is invalid , please re-select a valid folder !"),
                         caption);
        return {};
    }
    if (host.isOpticalFolder(chosen)) {
        skin::messageBox(
            parent, skin::MessageKind::Warning,
            textOr(text, "Optionsfrm", "SelCDROM", "The output folder can not select the CD-ROM !"),
            caption);
        return {};
    }
    // Reached only after both checks. A failed write does not change the result: the folder is
    // still returned and the store reports the failure.
    store.writeOption(QStringLiteral("OPP"), chosen);
    return chosen;
}

} // namespace dialogs

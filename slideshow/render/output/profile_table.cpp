/*
 * Holds the output profiles as rows of a key, a shipped text and a current text, loaded from the
 * scrambled list file or from plain texts. Both texts start out equal; edits and stored custom
 * profiles then change only the current one, so the shipped text stays available for restoring.
 * Rows are addressed by index, and an index out of range reads as empty and is ignored on writing.
 * The same list format is written by the functions at the end.
 */
#include "slideshow/render/output/profile_table.h"

#include "platform/ini/ini_file.h"
#include "slideshow/render/output/profile_scramble.h"

#include <QFile>
#include <QSaveFile>

namespace output {

ProfileTable ProfileTable::fromListFile(const QString& path) {
    ProfileTable table;
    if (!QFile::exists(path))
        return table;
    const ini::IniFile file(path);
    const QString section = QString::fromLatin1(kProfileListSection);
    for (const QString& key : file.keys(section)) {
        const QString line = file.readString(section, key);
        // A line that cannot be unscrambled still gets a row, with empty texts, so the rows after
        // it keep their indexes.
        const QString text = unscrambleProfileLine(line).value_or(QString());
        table.m_rows.push_back({key, text, text});
    }
    return table;
}

ProfileTable ProfileTable::fromTexts(const QStringList& texts, const QStringList& keys) {
    ProfileTable table;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // Texts without a matching key are numbered from 1: three texts with one key get that key,
        // then "2" and "3".
        const QString key = i < keys.size() ? keys[i] : QString::number(i + 1);
        table.m_rows.push_back({key, texts[i], texts[i]});
    }
    return table;
}

QString ProfileTable::current(int index) const {
    return inRange(index) ? row(index).current : QString();
}

QString ProfileTable::shipped(int index) const {
    return inRange(index) ? row(index).shipped : QString();
}

QString ProfileTable::key(int index) const {
    return inRange(index) ? row(index).key : QString();
}

// With duplicate keys the first row wins; -1 means that the key was not found.
int ProfileTable::rowOfKey(const QString& key) const {
    for (int i = 0; i < count(); ++i) {
        if (m_rows[size_t(i)].key == key)
            return i;
    }
    return -1;
}

QStringList ProfileTable::keys() const {
    QStringList list;
    for (const Row& r : m_rows)
        list << r.key;
    return list;
}

void ProfileTable::setCurrent(int index, const QString& text) {
    if (inRange(index))
        m_rows[size_t(index)].current = text;
}

void ProfileTable::restoreShipped(int index) {
    if (inRange(index))
        m_rows[size_t(index)].current = m_rows[size_t(index)].shipped;
}

// The map is keyed by row index, so the table must be filled before this call. Entries outside the
// table or with bad hex leave their row as it was.
void ProfileTable::applyCustomProfiles(const QMap<int, QString>& storedValues) {
    for (auto it = storedValues.begin(); it != storedValues.end(); ++it) {
        if (!inRange(it.key()))
            continue;
        if (const auto text = customProfileText(it.value()))
            m_rows[size_t(it.key())].current = *text;
    }
}

QByteArray profileListText(const QStringList& keys, const QStringList& texts) {
    QByteArray out = QByteArray("[") + kProfileListSection + "]\r\n";
    // Stops at the shorter of the two lists, so a key without a text, or a text without a key, is
    // not written.
    for (qsizetype i = 0; i < keys.size() && i < texts.size(); ++i)
        out += keys[i].toLatin1() + '=' + scrambleProfileLine(texts[i]).toLatin1() + "\r\n";
    return out;
}

core::Status writeProfileList(const QString& path, const QStringList& keys,
                              const QStringList& texts) {
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // run leaves the old list in place. commit() also reports earlier write errors, which is why
    // the result of write() is not checked.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return core::fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    file.write(profileListText(keys, texts));
    if (!file.commit())
        return core::fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return {};
}

} // namespace output

/*
 * Keeps one build's interface texts in parallel arrays: position i in m_rows and m_values is the
 * same key, and m_index maps its lower-case name to i. The constructor fixes the rows, and later
 * calls change only values. The free functions share the single Texts in store(), which
 * readLanguageFile() replaces whole.
 */
#include "texts/texts.h"

#include "platform/ini/ini_file.h"

namespace texts {

namespace {

// The line break keeps pairs apart: "ab" with "c" and "a" with "bc" would otherwise give the same
// key.
QString indexKey(QStringView section, QStringView key) {
    return section.toString().toLower() + QLatin1Char('\n') + key.toString().toLower();
}

Texts& store() {
    static Texts texts(Variant::Portello);
    return texts;
}

} // namespace

Texts::Texts(Variant variant) : m_variant(variant) {
    for (const TextKey& row : textKeys()) {
        if (!hasKey(row, variant))
            continue;
        // The size is taken before push_back, so it is the position this row is about to get.
        m_index.insert(indexKey(QString::fromLatin1(row.section), QString::fromLatin1(row.key)),
                       int(m_rows.size()));
        m_rows.push_back(&row);
    }
    m_values.resize(m_rows.size());
    resetToDefaults();
}

void Texts::resetToDefaults() {
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_values[i] = englishDefault(*m_rows[i], m_variant);
}

void Texts::readLanguageFile(const QString& path) {
    // One read of the file for all keys: the same values as reading key by key.
    const ini::IniDocument doc = ini::IniFile(path).load();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const TextKey& row = *m_rows[i];
        const std::optional<QString> value =
            doc.value(QString::fromLatin1(row.section), QString::fromLatin1(row.key));
        m_values[i] = value ? *value : englishDefault(row, m_variant);
    }
}

void Texts::release() {
    // Rows and index stay, so contains() still answers true while text() gives an empty string.
    for (QString& value : m_values)
        value.clear();
}

int Texts::indexOf(QStringView section, QStringView key) const {
    return m_index.value(indexKey(section, key), -1);
}

QString Texts::text(QStringView section, QStringView key) const {
    const int i = indexOf(section, key);
    return i < 0 ? QString() : m_values[size_t(i)];
}

bool Texts::contains(QStringView section, QStringView key) const {
    return indexOf(section, key) >= 0;
}

void readLanguageFile(const QString& path, Variant variant) {
    Texts fresh(variant);
    fresh.readLanguageFile(path);
    // Moves into the same static object, so a reference from programTexts() stays valid and sees
    // the new texts.
    store() = std::move(fresh);
}

const Texts& programTexts() {
    return store();
}

QString text(QStringView section, QStringView key) {
    return store().text(section, key);
}

QString tx(const char* section, const char* key) {
    return text(QString::fromLatin1(section), QString::fromLatin1(key));
}

void releaseTexts() {
    store().release();
}

} // namespace texts

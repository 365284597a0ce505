/*
 * Holds the interface texts in a hash that starts with the built-in English and is overlaid by a
 * language file. One program-wide instance serves the free functions, and loading replaces its
 * whole content.
 */
#include "slideshow/project/ui_texts.h"

#include "platform/ini/ini_file.h"

namespace project {

namespace {

// Built on first use, so a text can be asked for before any language file is loaded.
UiTexts& programTexts() {
    static UiTexts texts;
    return texts;
}

} // namespace

QString UiTexts::indexKey(QStringView section, QStringView key) {
    // The line break keeps the two names apart: without it "ab" + "c" and "a" + "bc" would share
    // one entry.
    return section.toString().toLower() + QLatin1Char('\n') + key.toString().toLower();
}

UiTexts::UiTexts() {
    m_values.reserve(kUiTextKeyCount);
    for (const UiTextKey& row : kUiTextKeys)
        m_values.insert(indexKey(QString::fromUtf8(row.section), QString::fromUtf8(row.key)),
                        QString::fromUtf8(row.english));
}

UiTexts UiTexts::fromFile(const QString& languageFile) {
    return fromDocument(ini::IniFile(languageFile).load());
}

UiTexts UiTexts::fromDocument(const ini::IniDocument& document) {
    UiTexts texts;
    for (const UiTextKey& row : kUiTextKeys) {
        const QString section = QString::fromUtf8(row.section);
        const QString key = QString::fromUtf8(row.key);
        std::optional<QString> value = document.value(section, key);
        // Only an absent key keeps its English text; a key present but empty overwrites it with an
        // empty one.
        if (!value)
            continue;
        if (value->size() > kMaxUiTextLength)
            value->truncate(kMaxUiTextLength);
        texts.m_values.insert(indexKey(section, key), *value);
    }
    return texts;
}

QString UiTexts::text(QStringView section, QStringView key) const {
    return m_values.value(indexKey(section, key));
}

QString UiTexts::englishDefault(QStringView section, QStringView key) {
    for (const UiTextKey& row : kUiTextKeys) {
        if (section.compare(QString::fromUtf8(row.section), Qt::CaseInsensitive) == 0 &&
            key.compare(QString::fromUtf8(row.key), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(row.english);
    }
    return QString();
}

const UiTexts& uiTexts() {
    return programTexts();
}

void loadUiTexts(const QString& languageFile) {
    // Assigning a fresh object means keys missing from a second file return to English instead of
    // keeping the first file's text. References from uiTexts() stay valid but see the new texts.
    programTexts() = UiTexts::fromFile(languageFile);
}

QString uiText(QStringView section, QStringView key) {
    return programTexts().text(section, key);
}

QString knownUiText(QStringView section, QStringView key) {
    // A key whose built-in English is empty counts as unknown too, even if the language file has a
    // value for it.
    if (UiTexts::englishDefault(section, key).isEmpty())
        return {};
    return uiText(section, key);
}

QString uiTextOr(const char* section, const char* key, const char* fallback) {
    const QString text = knownUiText(QString::fromLatin1(section), QString::fromLatin1(key));
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

} // namespace project

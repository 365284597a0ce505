#pragma once
// Texts: the interface texts of one program build, each the language file's value or the
// built-in English default (texts/text_keys.h). Filled by readLanguageFile() and read-only
// afterwards; windows copy the texts they show when they are created.
//
// The values are taken as the INI layer returns them (trimmed of blanks and one pair of
// enclosing quotes, the Windows profile-string rules); this module trims and unescapes nothing
// more, so "&" accelerators and "%s"-style placeholders reach the code that shows them
// unchanged. A key present with an empty value gives an empty text, not the default.
//
// Threads: fill on the main thread at start; any thread may read afterwards.

#include "texts/text_keys.h"

#include <QHash>
#include <QString>

#include <vector>

namespace texts {

class Texts {
public:
    // Every text starts as its English default of variant's build.
    explicit Texts(Variant variant = Variant::Portello);

    Variant variant() const { return m_variant; }

    // For every key of the build, in order: the file's value, or the English default when the
    // file, its section or the key is missing. A file that cannot be read or parsed gives the
    // defaults; there is no error. Calling it again overwrites every text.
    void readLanguageFile(const QString& path);
    // Every text back to its English default.
    void resetToDefaults();
    // Every text becomes empty (the program's end).
    void release();

    // The text of section/key (case-insensitive); empty for a key this build does not have.
    QString text(QStringView section, QStringView key) const;
    bool contains(QStringView section, QStringView key) const;
    int size() const { return int(m_values.size()); }

private:
    int indexOf(QStringView section, QStringView key) const;

    Variant m_variant;
    std::vector<const TextKey*> m_rows;
    std::vector<QString> m_values;
    QHash<QString, int> m_index; // "section\nkey" in lower case -> position
};

// The program-wide texts. readLanguageFile() (re)builds them for variant's build from the
// file; until then they are Portello's English defaults.
void readLanguageFile(const QString& path, Variant variant);
const Texts& programTexts();
QString text(QStringView section, QStringView key);
// text() for a section and key spelt out in the code as Latin-1 literals ("Main", "btnStart").
QString tx(const char* section, const char* key);
void releaseTexts();

} // namespace texts

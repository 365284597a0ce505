#pragma once
// The interface-text key table: every text of the converter package's language file, as
// {section, key, English default}, in the order the language file is read. Written once;
// both builds take their keys from it. Portello's build knows all rows (330 keys in 13
// sections); Transvia's build lacks the rows marked portelloOnly (323 keys) and shows four
// texts with defaults of its own.

#include <QString>
#include <QStringView>

#include <span>

namespace texts {

enum class Variant { Portello, Transvia };

// The progress window's section (the language file's name for its five texts).
inline constexpr char kProgressSection[] = "Progress";

struct TextKey {
    const char* section;        // ASCII
    const char* key;            // ASCII
    const char* englishDefault; // UTF-8, blanks and "&" accelerators kept as they are
    bool portelloOnly = false;
    const char* transviaDefault = nullptr; // Transvia's own default, when it differs
};

// All rows, in reading order (Portello's build).
std::span<const TextKey> textKeys();

bool hasKey(const TextKey& row, Variant variant);
// The built-in English text of row in variant's build.
QString englishDefault(const TextKey& row, Variant variant);
// Number of keys of a build: 330 for Portello, 323 for Transvia.
int keyCount(Variant variant);
// The row of section/key (compared case-insensitively, as the language file does) in
// variant's build, or nullptr.
const TextKey* findTextKey(QStringView section, QStringView key, Variant variant);

} // namespace texts

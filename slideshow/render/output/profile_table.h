#pragma once
// The profile table: one row per output profile, with the profile's current text (shipped or
// customised by the user) and the text the profile list gave it (the shipped text, used by the
// format dialog's defaults and by the list-file writer).
//
// Rows come from the profile list "Fotavia.bvm" (INI text, section "Profile": one key per
// profile, the key a decimal identifier, the row its position in the section, the value a
// scrambled line) and are then overlaid by the custom profiles of the settings file (section
// "Profile", key = row number). Texts are stored as they were read: a text that fails
// validation stays in the table and is refused when it is used.

#include "platform/core/result.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

namespace output {

inline constexpr const char* kProfileListFileName = "Fotavia.bvm";
inline constexpr const char* kProfileListSection = "Profile";

class ProfileTable {
public:
    struct Row {
        QString key;     // the profile's identifier in the list file
        QString current; // the text used now
        QString shipped; // the text the list file gave
    };

    // Reads a profile list. A missing or unreadable file gives an empty table; a line that is
    // not hexadecimal gives a row with an empty text.
    static ProfileTable fromListFile(const QString& path);
    // A table of shipped texts, keys "1", "2", ... unless given.
    static ProfileTable fromTexts(const QStringList& texts, const QStringList& keys = {});

    int count() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const Row& row(int index) const { return m_rows.at(static_cast<size_t>(index)); }
    // Empty for a row outside the table.
    QString current(int index) const;
    QString shipped(int index) const;
    QString key(int index) const;
    // The row of an identifier, -1 when none has it.
    int rowOfKey(const QString& key) const;
    QStringList keys() const;

    void setCurrent(int index, const QString& text);
    // Defaults: the current text of a row becomes its shipped text again.
    void restoreShipped(int index);

    // Overlays the custom profiles of the settings file (values as stored, by row). A value
    // that is not hexadecimal is ignored; rows outside the table are ignored.
    void applyCustomProfiles(const QMap<int, QString>& storedValues);

private:
    bool inRange(int index) const { return index >= 0 && index < count(); }
    std::vector<Row> m_rows;
};

// Writes a profile list: section "Profile" with one scrambled line per (key, text), in order,
// ASCII INI text with CRLF line ends. Used by the list generator.
core::Status writeProfileList(const QString& path, const QStringList& keys,
                              const QStringList& texts);
// The list file's text for keys and texts (what writeProfileList writes).
QByteArray profileListText(const QStringList& keys, const QStringList& texts);

} // namespace output

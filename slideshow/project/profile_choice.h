#pragma once
// The output profile a show keeps in its picture list's file: the profile list's identifier of
// the chosen row and the row's text. Reading it back selects that row again and gives it the
// stored text.

#include "slideshow/render/output/profile_table.h"

#include <QString>

#include <optional>

namespace project {

struct StoredProfile {
    int id = 0;
    QString text;
};

// What a save writes for row of table: the row's identifier (0 when it has none or row is
// outside the table) and its current text when that holds "||", else its shipped text.
StoredProfile storedProfile(const output::ProfileTable& table, int row);

// Applies a read profile to table. The row is the one whose identifier is id; without id, or
// when no row has it, currentRow stays chosen. A text holding "||" becomes that row's current
// text as it stands (a text the encoder refuses stays stored: the run that uses it refuses
// it); any other text gives the row its shipped text again; no text leaves the row alone.
// Returns the row to select, -1 when there is none.
int restoreProfile(output::ProfileTable& table, int currentRow, std::optional<int> id,
                   const std::optional<QString>& text);

} // namespace project

#pragma once
// The entry list behind the editor's caption page (and, for the next pages, its added
// pictures): the rows the check list shows against the entries of the decoration string.
// Row 0 is the string's last entry, so a new caption appears on top of the list and is drawn
// last (on top of the others). No widgets; the window mirrors rows into its list control.

#include "slideshow/decoration/decoration_string.h"

#include <QString>

#include <vector>

namespace editor {

class CaptionList {
public:
    // Rebuilds the rows from a stored string.
    void load(const QString& text);
    // The string of the rows, entries in drawing order (last row first).
    QString text() const;

    int count() const { return static_cast<int>(m_entries.size()); }
    // The entry shown at row (0 = last entry).
    const decoration::CaptionEntry& row(int row) const;
    decoration::CaptionEntry& row(int row);

    // Inserts entry as row 0 (the string's new last entry) and selects it.
    void add(const decoration::CaptionEntry& entry);
    void setChecked(int row, bool on);
    // Removes row; the selection is cleared.
    void remove(int row);
    // Swaps row with the row above (up) or below; false when there is none. The selection
    // follows the moved row.
    bool moveUp(int row);
    bool moveDown(int row);

    // Selected row, -1 for none.
    int selectedRow() const { return m_selected; }
    void select(int row) { m_selected = row >= 0 && row < count() ? row : -1; }
    // The selected row's index among the enabled entries in drawing order, the index the
    // caption drawing reports geometry for; -1 when no row is selected or it is unticked.
    int selectedDrawIndex() const;

private:
    int entryOf(int row) const { return count() - 1 - row; }
    std::vector<decoration::CaptionEntry> m_entries; // drawing order
    int m_selected = -1;
};

} // namespace editor

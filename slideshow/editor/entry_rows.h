#pragma once
// The rows a decoration page's check list shows against the entries of its decoration
// string. Row 0 is the string's last entry, so a new entry appears on top of the list and is
// drawn last (on top of the others). No widgets; the window mirrors rows into its list.

#include <utility>
#include <vector>

namespace editor {

template <typename Entry> class EntryRows {
public:
    // Replaces every entry (in drawing order); the selection is cleared.
    void reset(std::vector<Entry> entries) {
        m_entries = std::move(entries);
        m_selected = -1;
    }
    // The entries in drawing order (last row first).
    const std::vector<Entry>& entries() const { return m_entries; }

    int count() const { return static_cast<int>(m_entries.size()); }
    // The entry shown at row (0 = last entry).
    const Entry& row(int r) const { return m_entries.at(static_cast<std::size_t>(entryOf(r))); }
    Entry& row(int r) { return m_entries.at(static_cast<std::size_t>(entryOf(r))); }

    // Inserts entry as row 0 (the string's new last entry) and selects it.
    void add(const Entry& entry) {
        m_entries.push_back(entry);
        m_selected = 0;
    }
    void setChecked(int r, bool on) {
        if (r >= 0 && r < count())
            row(r).enabled = on;
    }
    // Removes row; the selection is cleared.
    void remove(int r) {
        if (r < 0 || r >= count())
            return;
        m_entries.erase(m_entries.begin() + entryOf(r));
        m_selected = -1;
    }
    // Swaps row with the row above (up) or below; false when there is none. The selection
    // follows the moved row.
    bool moveUp(int r) {
        if (r <= 0 || r >= count())
            return false;
        std::swap(row(r), row(r - 1));
        m_selected = r - 1;
        return true;
    }
    bool moveDown(int r) {
        if (r < 0 || r + 1 >= count())
            return false;
        std::swap(row(r), row(r + 1));
        m_selected = r + 1;
        return true;
    }

    // Selected row, -1 for none.
    int selectedRow() const { return m_selected; }
    void select(int r) { m_selected = r >= 0 && r < count() ? r : -1; }
    // The selected row's index among the enabled entries in drawing order, the index the
    // drawing reports geometry for; -1 when no row is selected or it is unticked.
    int selectedDrawIndex() const {
        if (m_selected < 0 || !row(m_selected).enabled)
            return -1;
        int index = 0;
        for (int e = 0; e < entryOf(m_selected); ++e)
            if (m_entries[static_cast<std::size_t>(e)].enabled)
                ++index;
        return index;
    }

    // The row of the enabled entry drawn at index (the inverse of selectedDrawIndex); -1 when
    // there is none.
    int rowOfDrawIndex(int index) const {
        if (index < 0)
            return -1;
        for (int e = 0; e < count(); ++e)
            if (m_entries[static_cast<std::size_t>(e)].enabled && index-- == 0)
                return count() - 1 - e;
        return -1;
    }

private:
    int entryOf(int r) const { return count() - 1 - r; }
    std::vector<Entry> m_entries; // drawing order
    int m_selected = -1;
};

} // namespace editor

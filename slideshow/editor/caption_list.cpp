#include "slideshow/editor/caption_list.h"

#include <utility>

namespace editor {

void CaptionList::load(const QString& text) {
    m_entries = decoration::parseCaptions(text);
    m_selected = -1;
}

QString CaptionList::text() const {
    return decoration::writeCaptions(m_entries);
}

const decoration::CaptionEntry& CaptionList::row(int row) const {
    return m_entries.at(static_cast<std::size_t>(entryOf(row)));
}

decoration::CaptionEntry& CaptionList::row(int row) {
    return m_entries.at(static_cast<std::size_t>(entryOf(row)));
}

void CaptionList::add(const decoration::CaptionEntry& entry) {
    m_entries.push_back(entry);
    m_selected = 0;
}

void CaptionList::setChecked(int r, bool on) {
    if (r >= 0 && r < count())
        row(r).enabled = on;
}

void CaptionList::remove(int r) {
    if (r < 0 || r >= count())
        return;
    m_entries.erase(m_entries.begin() + entryOf(r));
    m_selected = -1;
}

bool CaptionList::moveUp(int r) {
    if (r <= 0 || r >= count())
        return false;
    std::swap(row(r), row(r - 1));
    m_selected = r - 1;
    return true;
}

bool CaptionList::moveDown(int r) {
    if (r < 0 || r + 1 >= count())
        return false;
    std::swap(row(r), row(r + 1));
    m_selected = r + 1;
    return true;
}

int CaptionList::selectedDrawIndex() const {
    if (m_selected < 0 || !row(m_selected).enabled)
        return -1;
    int index = 0;
    for (int e = 0; e < entryOf(m_selected); ++e)
        if (m_entries[static_cast<std::size_t>(e)].enabled)
            ++index;
    return index;
}

} // namespace editor

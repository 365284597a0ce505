#pragma once
// The entry list behind the editor's caption page: the rows the check list shows against the
// entries of the caption string (see EntryRows: row 0 is the string's last entry, drawn on
// top). No widgets; the window mirrors rows into its list control.

#include "slideshow/decoration/decoration_string.h"
#include "slideshow/editor/entry_rows.h"

#include <QString>

namespace editor {

class CaptionList : public EntryRows<decoration::CaptionEntry> {
public:
    // Rebuilds the rows from a stored string.
    void load(const QString& text);
    // The string of the rows, entries in drawing order (last row first).
    QString text() const;
};

} // namespace editor

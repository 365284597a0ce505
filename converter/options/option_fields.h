#pragma once
// The per-file options window's control-to-field table: which control edits which field of the
// task, on which page, in which form, and whether its change handler writes the task at once
// (such fields keep their new value when the window is cancelled). The window fills its
// controls from the table (initOptions) and writes them back from it (saveOptions); the
// value forms and the small text rules of the pages are here too.
//
// Plain values, no widgets; any thread.

#include "converter/queue/out_file_set.h"

#include <QString>

#include <cstdint>
#include <span>

namespace options {

// The window's pages in their order.
enum class OptionPage : int {
    Trim = 0,
    AddText,
    AddImage,
    Filter,
    Audio,
    Crop,
    Subtitle,
    Norm,
    Others,
};
inline constexpr int kOptionPageCount = 9;

// How a field's value is held as text (the table's common form) and shown in its control.
enum class FieldKind {
    Check,    // "1" / "0": a tick or a group box's tick
    Text,     // the text as it stands
    Number,   // a decimal integer: a spin box or a slider
    Index,    // a decimal item index: a list or a choice group
    Time,     // microseconds as a decimal; the control shows the "HH:MM:SS.mmm" text
    Colour,   // a 0x00BBGGRR value as a decimal; a colour button
    Volume,   // the volume in 256ths as decimal text; the edit shows the percentage
    Encoding, // a character-set number as a decimal; the list shows its name
    Font,     // "name|size|colour|style" with the key-510 style text; the font button
};

struct OptionField {
    const char* control; // the control's object name
    OptionPage page;
    FieldKind kind;
    bool atOnce; // written to the task by the control's change handler
    QString (*get)(const queue::OutFileSet& task);
    void (*set)(queue::OutFileSet& task, const QString& value);
};

// Every row, in page order.
std::span<const OptionField> optionFields();
// The row of a control; null when none.
const OptionField* optionField(const char* control);

// The volume edit: the percentage text of a value in 256ths ("100%" for 256), and the value
// a typed text gives: the number before "%" (or the whole text), 100 when not a number, times
// 256 div 100.
QString volumePercentText(int value256);
int volumeFromText(const QString& text);
// The volume field read as a decimal; 256 when it is not one.
int volumeOfField(const QString& field);

// The character sets of the subtitle list: names in item order and the stored numbers (100 is
// automatic detection).
struct CharacterSet {
    const char* name;
    quint8 value;
};
std::span<const CharacterSet> characterSets();
// The item of a stored number; -1 when the table has none.
int characterSetItem(int value);

// The overlay font in the table's text form, and back (a text that does not read leaves the
// font as it is).
QString fontFieldText(const queue::OverlayFont& font);
void applyFontFieldText(queue::OverlayFont& font, const QString& text);

// A time edit's text in its canonical form: hours, minutes and seconds with at least two
// digits, milliseconds with three. A text whose parts do not read as numbers is returned as
// it is (it reads as 1 us, as every unreadable time text does).
QString canonicalTimeText(const QString& text);
// The time edits' text of a duration, "HH:MM:SS.mmm".
QString timeText(int64_t us);

} // namespace options

#pragma once
// The enter and exit animation lists of timed captions. Both lists hold the same 59 effect
// numbers in the same order; an entry stores the effect number, the editor shows the list
// position. The mapping goes by position, never by the shown text: several positions show
// equal texts (20 and 30, 21 and 31, ...; exit 0 and 26), so a lookup by text would store
// the number of the first of them.

#include <QString>

#include <array>

namespace decoration {

enum class EffectList { Enter = 1, Exit = 2 };

struct EffectListRow {
    int number;            // transition number; 177 means no animation
    const char* enterText; // UTF-8
    const char* exitText;  // UTF-8
};

inline constexpr int kEffectListSize = 59;
inline constexpr int kDefaultEnterEffect = 16;
inline constexpr int kDefaultExitEffect = 17;

const std::array<EffectListRow, kEffectListSize>& effectListRows();

// The effect number at a list position; positions outside the list give the list's default
// number (16 for enter, 17 for exit).
int effectNumberAt(int position, EffectList list);

// The list position of an effect number; a number that is not in the list gives the position
// of the default number (30 for enter, 31 for exit).
int effectPosition(int number, EffectList list);

// The text the list shows at a position (empty outside the list).
QString effectText(int position, EffectList list);

} // namespace decoration

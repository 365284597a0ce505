#pragma once
// The one table of picture transitions: 177 entries, numbered 1..177, each with its display
// name and drawing procedure. Every list of transitions the programs show is read from here.
// Entry 177 "None" turns the display into a copy of the incoming picture.

#include "slideshow/render/transitions/effect.h"
#include "slideshow/render/transitions/transition_numbers.h"

#include <QStringView>

#include <array>
#include <span>

namespace transitions {

// The family an entry's drawing procedure belongs to (which source file holds it).
enum class Family { Rects, Regions, Shapes, Blends, None };

// One entry of the table.
struct Effect {
    int number;       // 1..177, the transition number that selects this entry
    const char* name; // display name, spelled as given (typing errors included)
    Family family;
    EffectProc proc; // never null
};

class TransitionTable {
public:
    static constexpr int kCount = 177;

    // All entries in number order; entries()[n - 1].number == n.
    static std::span<const Effect> entries();

    // The entry of a transition number; numbers outside 1..177 give entry 177 "None".
    static const Effect& byNumber(int number);

    // The first entry whose name equals name without regard to case; null when none does.
    // Two names occur twice ("Expand from bottom": 18 and 33, "Expand in from top": 25 and
    // 34); the lookup gives the lower number.
    static const Effect* byName(QStringView name);
};

// The procedure of entry 177: display becomes a copy of image, size included.
void effectNone(EFFECT_ARGS);

} // namespace transitions

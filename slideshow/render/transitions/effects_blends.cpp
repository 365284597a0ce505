// Transition effects: blends family.

#include "slideshow/render/transitions/effects.h"

namespace transitions {

void effect119(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect120(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect121(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect122(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect123(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect168(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect169(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect170(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect171(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect172(EFFECT_ARGS) { EFFECT_UNUSED; }

}  // namespace transitions

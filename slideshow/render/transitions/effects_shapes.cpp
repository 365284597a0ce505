// Transition effects: shapes family.

#include "slideshow/render/transitions/effects.h"

namespace transitions {

void effect058(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect059(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect069(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect070(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect080(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect081(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect082(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect083(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect084(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect085(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect110(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect111(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect112(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect113(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect114(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect115(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect116(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect117(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect118(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect144(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect145(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect150(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect151(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect152(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect153(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect154(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect155(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect156(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect157(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect158(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect159(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect160(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect161(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect162(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect163(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect164(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect165(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect166(EFFECT_ARGS) { EFFECT_UNUSED; }
void effect167(EFFECT_ARGS) { EFFECT_UNUSED; }

}  // namespace transitions

#pragma once
// The calling contract of a transition effect.
//
// display: the output frame, W x H, already holding the outgoing picture; drawn into.
// image:   the incoming picture at the same size; never changed.
// w, h:    the frame size. x, y: the progress-scaled width and height (see scaledExtent()).
// progress: 1..99; the caller never calls an effect at 0 or 100.
// ctx:     per-caller state: the caller's own generator (shreds and speckles draw from it
//          without reseeding) and the incoming slide's position in the show, which seeds the
//          effects that must repeat the same pattern on every frame of one transition.
// Effects keep no state between calls and draw only into display and their own temporaries.

#include "platform/draw/bitmap.h"
#include "platform/draw/random.h"

namespace transitions {

struct EffectContext {
    draw::Random* random = nullptr; // never null when an effect is called
    int pictureIndex = 0;           // the incoming slide's position in the show
};

#define EFFECT_ARGS                                                                                \
    draw::Bitmap &display, const draw::Bitmap &image, int w, int h, int x, int y, int progress,    \
        EffectContext &ctx
#define EFFECT_UNUSED                                                                              \
    (void)display, (void)image, (void)w, (void)h, (void)x, (void)y, (void)progress, (void)ctx

using EffectProc = void (*)(EFFECT_ARGS);

} // namespace transitions

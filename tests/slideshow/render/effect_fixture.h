#pragma once
// Running one transition entry on the coordinate pictures of tests/support/coord_picture.h:
// the outgoing picture has tag 0, the incoming one tag 1, so every output pixel tells which
// picture and which of its pixels it shows.

#include "coord_picture.h"
#include "slideshow/render/transitions/drawing.h"
#include "slideshow/render/transitions/transition_table.h"

namespace effecttest {

struct Run {
    draw::Bitmap display;
    draw::Bitmap image;
};

// Calls entry `number` with the extents of `progress` (the framework's own rule).
inline Run runEntry(int number, int w, int h, int progress, int pictureIndex = 3,
                    uint32_t seed = 42) {
    Run r{draw::Bitmap(testsupport::coordPicture(w, h, 0)),
          draw::Bitmap(testsupport::coordPicture(w, h, 1))};
    draw::Random random(seed);
    transitions::EffectContext ctx{&random, pictureIndex};
    const auto e = transitions::scaledExtent(w, h, progress);
    transitions::TransitionTable::byNumber(number).proc(r.display, r.image, w, h, e.x, e.y,
                                                        progress, ctx);
    return r;
}

// Calls entry `number` with extents chosen by the test.
inline Run runEntryAt(int number, int w, int h, int x, int y, int progress = 50) {
    Run r{draw::Bitmap(testsupport::coordPicture(w, h, 0)),
          draw::Bitmap(testsupport::coordPicture(w, h, 1))};
    draw::Random random(7);
    transitions::EffectContext ctx{&random, 3};
    transitions::TransitionTable::byNumber(number).proc(r.display, r.image, w, h, x, y, progress,
                                                        ctx);
    return r;
}

inline bool isIncoming(uint32_t p) {
    return testsupport::coordTag(p) == 1;
}

} // namespace effecttest

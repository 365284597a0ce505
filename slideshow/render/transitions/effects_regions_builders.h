#pragma once
// Region builders shared by the clip-region transitions (bars, criss-cross, shreds,
// speckles) and the common ending of every clip effect: the whole incoming picture copied onto
// the display through the region.
//
// Rectangles are (left, top, right, bottom), right and bottom exclusive; every region is
// limited to the frame (0, 0, w, h). The builders take the extents that drive them (xp for the
// horizontal strips, i.e. rows; yp for the vertical strips, i.e. columns), the frame size and
// a mode for each kind of strip, 0 meaning none of that kind. They return no region when they
// collected no rectangle at all.

#include "platform/draw/random.h"
#include "platform/draw/region.h"

#include <optional>

namespace transitions {

inline draw::RegionRect frameRect(int w, int h) {
    return {0, 0, w, h};
}

// Alternating bars of thickness min(w, h) / 50 + 1 that grow in two phases: while the extent
// is at most the frame size, every other bar grows from its side (modes 1: from the right /
// bottom, 2: from the left / top, 4: left / top first, 5: right / bottom first, 3: pairs of
// bars from opposite sides, one phase only); past the frame size the first-phase bars are full
// and the others grow (1 and 4 from the right / bottom, 2 and 5 from the left / top).
std::optional<draw::Region> createBarRgn(int xp, int yp, int w, int h, int hMode, int vMode);

// Strips of thickness min(w, h) / 200 + 1 with ragged ends: each strip's length is the extent
// plus a jitter of up to a tenth of the frame drawn from random (none once the extent reaches
// the frame size). Modes 1: from the right / bottom, 2: from the left / top, 3: out from the
// middle, 4: in from both sides. Draws rows top to bottom first, then columns left to right.
std::optional<draw::Region> createShredRgn(int xp, int yp, int w, int h, int hMode, int vMode,
                                           draw::Random& random);

// A solid part grown to the extent with loose square speckles ahead of its edge, fewer the
// farther they are. Modes 1: from the right / bottom, 2: from the left / top.
std::optional<draw::Region> createSpeckleRgn(int xp, int yp, int w, int h, int hMode, int vMode,
                                             draw::Random& random);

// Copies image onto display through region; nothing at all when there is no region.
void revealThrough(draw::Bitmap& display, const draw::Bitmap& image,
                   const std::optional<draw::Region>& region);
inline void revealThrough(draw::Bitmap& display, const draw::Bitmap& image,
                          const draw::Region& region) {
    draw::copyThroughRegion(display, image, region);
}

} // namespace transitions

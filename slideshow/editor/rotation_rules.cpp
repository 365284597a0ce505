/*
 * Turns the switch and three flags into one angle and back; 90, 180 and 270 come through
 * fromAngle() and angle() unchanged.
 */
#include "slideshow/editor/rotation_rules.h"

namespace editor {

int RotationChoice::angle() const {
    if (!on)
        return 0;
    if (turn90)
        return 90;
    if (turn180)
        return 180;
    if (turn270)
        return 270;
    return 0;
}

RotationChoice RotationChoice::fromAngle(int degrees) {
    RotationChoice c;
    if (degrees <= 0)
        return c;
    c.on = true;
    // 45 ticks no choice, so angle() then gives 0 with the switch on.
    c.choose(degrees);
    return c;
}

void RotationChoice::setOn(bool value) {
    on = value;
    if (!on)
        turn90 = turn180 = turn270 = false;
}

void RotationChoice::choose(int degrees) {
    turn90 = degrees == 90;
    turn180 = degrees == 180;
    turn270 = degrees == 270;
}

} // namespace editor

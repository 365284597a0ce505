#pragma once
// The rotation page's rules: a switch that enables three exclusive choices (90, 180 and 270
// degrees clockwise) and the angle they record. No widgets; the page mirrors these values.

namespace editor {

struct RotationChoice {
    bool on = false; // the switch
    bool turn90 = false;
    bool turn180 = false;
    bool turn270 = false;

    // The recorded angle: the first ticked choice in the order 90, 180, 270; 0 with the
    // switch off or no choice ticked.
    int angle() const;
    // The page as a stored angle loads it: above 0 ticks the switch and the matching choice;
    // an angle that is none of the three ticks the switch alone.
    static RotationChoice fromAngle(int degrees);
    // Turning the switch off clears every choice.
    void setOn(bool value);
    // Ticks the choice for degrees (90, 180 or 270) alone.
    void choose(int degrees);
};

// Whether an angle swaps the frame's width and height.
inline bool isQuarterTurn(int degrees) {
    return degrees == 90 || degrees == 270;
}

} // namespace editor

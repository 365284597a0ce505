/*
 * Stamps a preset, chosen by tag, onto the picture records of a list and leaves clips untouched.
 * The writes go straight into the records through at(), with no model signal.
 * presetPreviewTransitions repeats the transition numbers of tags 1 to 12 without needing a list,
 * so a change to one switch belongs in the other too.
 */
#include "slideshow/storyboard/template.h"

#include "slideshow/storyboard/storyboard_list.h"

namespace storyboard {

PresetTimes applyTransitionPreset(StoryboardList& pictures, int tag, bool applyTimes,
                                  draw::Random& random) {
    // nextBelow(n) has to give 0 to n - 1, as the indexing in pick relies on; PushPullLen is then
    // 1 to 3. A length of 3 takes a LenDirection of 1 to 8, the others 0 to 8, which is why the
    // length is drawn first.
    const auto panZoomA = [&](MyRec& r) {
        r.PushPullLen = static_cast<std::uint8_t>(1 + random.nextBelow(3));
        r.LenDirection = static_cast<std::uint8_t>(r.PushPullLen == 3 ? 1 + random.nextBelow(8)
                                                                      : random.nextBelow(9));
    };
    // LenDirection keeps its earlier value here, unlike under tag 0, which clears both fields.
    const auto still = [](MyRec& r) { r.PushPullLen = 0; };
    PresetTimes times;
    int walked = 0;
    for (int i = 0; i < pictures.count(); ++i) {
        MyRec& r = pictures.at(i);
        if (r.isVideo)
            continue;
        // Clips do not advance the cycle: picture, clip, picture under tag 9 gives 144, no change,
        // 145.
        const int cycle = walked++;
        const auto pick = [&](std::initializer_list<int> numbers) {
            return *(numbers.begin() + random.nextBelow(static_cast<int>(numbers.size())));
        };
        const auto cycled = [&](std::initializer_list<int> numbers) {
            return *(numbers.begin() + cycle % static_cast<int>(numbers.size()));
        };
        times = {};
        switch (tag) {
        case 1:
            panZoomA(r);
            r.TransitionID = 119;
            times = {5000000, 1600000};
            break;
        case 2:
            still(r);
            r.TransitionID = pick({129, 130, 133, 134});
            break;
        case 3:
            still(r);
            r.TransitionID = pick({124, 125, 126, 127});
            break;
        case 4:
            r.PushPullLen = static_cast<std::uint8_t>(1 + random.nextBelow(2));
            r.LenDirection = static_cast<std::uint8_t>(random.nextBelow(4));
            r.TransitionID = 168;
            times = {3000000, 2600000};
            break;
        case 5:
            still(r);
            r.TransitionID = pick({135, 136, 132, 131});
            break;
        case 6:
            still(r);
            r.TransitionID = pick({149, 164, 153, 143, 118});
            break;
        case 7:
        case 8:
            panZoomA(r);
            r.TransitionID = tag == 7 ? 151 : 172;
            times = {5000000, 1000000};
            break;
        case 9:
            still(r);
            r.TransitionID = cycled({144, 145});
            break;
        case 10:
            still(r);
            r.TransitionID = cycled({139, 140, 141, 142});
            break;
        case 11:
            still(r);
            r.TransitionID = cycled({170, 137, 171, 138});
            break;
        case 12:
            still(r);
            r.TransitionID = pick({14, 15});
            break;
        // A tag without its own case also lands here and acts like 0. Tag 13 has a PushPullLen of
        // at least 1 and so takes 5000000, the others 3000000.
        default: // 0 and 13 share one handler
            if (tag == 13) {
                panZoomA(r);
            } else {
                r.PushPullLen = 0;
                r.LenDirection = 0;
            }
            r.TransitionID = 1 + random.nextBelow(177);
            times = {r.PushPullLen != 0 ? 5000000 : 3000000, 1000000};
            break;
        }
        // Only the transition delay is written to the record; the other time reaches the caller
        // through the return value. Tags that set no times write the default of PresetTimes.
        if (applyTimes)
            r.TransitionDelay = times.transitionDelayUs;
    }
    // times is still default-constructed at this point and stays so for tags not named below.
    if (walked == 0) {
        // No picture item: the preset's own numbers.
        if (tag == 1)
            times = {5000000, 1600000};
        else if (tag == 4)
            times = {3000000, 2600000};
        else if (tag == 7 || tag == 8 || tag == 13)
            times = {5000000, 1000000};
    }
    return times;
}

std::vector<int> presetPreviewTransitions(int tag) {
    switch (tag) {
    case 1:
        return {119};
    case 2:
        return {129, 130, 133, 134};
    case 3:
        return {124, 125, 126, 127};
    case 4:
        return {168};
    case 5:
        return {135, 136, 132, 131};
    case 6:
        return {149, 164, 153, 143, 118};
    case 7:
        return {151};
    case 8:
        return {172};
    case 9:
        return {144, 145};
    case 10:
        return {139, 140, 141, 142};
    case 11:
        return {170, 137, 171, 138};
    case 12:
        return {14, 15};
    default: // 0 and 13 draw from the whole table
        return {3, 57, 101, 160};
    }
}

} // namespace storyboard

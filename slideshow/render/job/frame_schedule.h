#pragma once
// The frame schedule of a render: computed once at start from an immutable snapshot of the
// picture list, it says for every output frame what it shows: the header, a slide (in its
// transition window or its showing window), the final fade into the end picture, or the
// trailer; with the transition's number and progress and the pan-and-zoom position of the
// slides involved. Pure: the same snapshot always gives the same schedule, and any frame can
// be asked for in any order.
//
// Slide windows: every slide comes in by a transition window of its TransitionDelay frames and
// is then shown for its PictureDelay frames (each at least one frame, rounded to the nearest
// frame at the output rate). Its pan-and-zoom movement runs once across both windows: the
// position is the number of frames since its transition began, the total both windows. The
// outgoing picture of a transition is the previous slide held at its last position. The first
// slide is shown at once (transition "None") unless a header precedes it without a template.
//
// The show leaves its last slide by a fade (number 119) into the end picture (the trailer's
// first picture, or black). When the output ends with the last slide (fadeAtEnd), the fade
// lasts the last slide's transition length, at most its showing length, and takes the last
// frames of the picture part (before timeLengthUs or the trailer's start), so the output keeps
// its length; the last slide goes on moving under it. Otherwise (the output is cut where the
// music ends) the fade follows the last slide's showing window and the end picture then holds.
//
// Times: frame n is at n * 1000000 / rate microseconds. The output ends before timeLengthUs;
// frames at or after timeLengthUs - trailerDurationUs belong to the trailer, frames at or
// before headerDurationUs to the header.

#include "slideshow/render/transitions/transition_numbers.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace job {

using transitions::kTransitionNone;
inline constexpr int kTransitionFade = 119;

// What the schedule reads of one picture item.
struct SlideEntry {
    QString fileName;
    int transitionId = kTransitionNone;
    int64_t transitionDelayUs = 0;
    int64_t pictureDelayUs = 0;
    int pushPullLen = 0; // 0 still, 1 zoom out, 2 zoom in, 3 pan
    int lenDirection = 0;
    bool audioPaused = false; // the music is silent while this slide is on
    bool operator==(const SlideEntry&) const = default;
};

struct ScheduleInput {
    std::vector<SlideEntry> slides;
    int frameRate = 25;             // whole frames per second
    int64_t timeLengthUs = 0;       // the whole output
    int vrTimes = 1;                // times the picture list is played
    int64_t headerDurationUs = -1;  // -1: no header
    int64_t trailerDurationUs = -1; // -1: no trailer
    bool templateOn = false;
    bool fadeAtEnd = true; // the fade ends with the picture part (see above)
};

enum class FramePart { Header, Slide, Trailer, End };

// One output frame. For a slide frame: the incoming (or shown) slide and, in a transition,
// the outgoing one; slide numbers index ScheduleInput::slides, -1 for none (black, or the
// header's last picture when outgoingIsHeader, or the end picture when the fade runs).
struct FramePlan {
    FramePart part = FramePart::End;
    int64_t frame = 0;
    int64_t timeUs = 0;
    int64_t partFrame = 0; // frame number within the header or trailer

    int slide = -1;
    int occurrence = -1; // position of the slide in the show (counts repeats)
    bool inTransition = false;
    bool finalFade = false; // the fade from the last slide into the end picture
    int transitionNumber = kTransitionNone;
    int progress = 0;    // 0..99 in a transition (frames done * 100 div frames)
    int panPosition = 0; // of `slide`
    int panTotal = 0;
    int outgoing = -1;
    bool outgoingIsHeader = false;
    int outgoingPanPosition = 0;
    int outgoingPanTotal = 0;

    bool operator==(const FramePlan&) const = default;
};

// Where one slide of the show sits: its transition's first frame (counted from the first slide
// frame) and the lengths of its two windows.
struct SlideWindow {
    int slide = 0;
    int64_t firstFrame = 0;
    int transitionFrames = 1;
    int pictureFrames = 1;
    int total() const { return transitionFrames + pictureFrames; }
};

class FrameSchedule {
public:
    FrameSchedule() = default;
    explicit FrameSchedule(ScheduleInput input);

    // Frames of the whole output.
    int64_t frameCount() const { return m_frameCount; }
    FramePlan at(int64_t frame) const;
    int64_t timeOfFrame(int64_t frame) const;

    const ScheduleInput& input() const { return m_input; }
    const std::vector<SlideWindow>& windows() const { return m_windows; }
    int64_t headerFrames() const { return m_headerFrames; }
    int64_t trailerFirstFrame() const { return m_trailerFirst; }
    // Output time of the first frame of every window of a slide that pauses the music, with its
    // end (that time plus the slide's two delays): the mixer's silent windows.
    struct Pause {
        int64_t beginUs;
        int64_t endUs;
    };
    std::vector<Pause> musicPauses() const;

    // Frames of a delay at the output rate, at least one and at most kMaxWindowFrames (a
    // crafted duration must not overflow the count).
    static int framesOf(int64_t delayUs, int frameRate);
    static constexpr int kMaxWindowFrames = 1 << 28;
    // The longest output the schedule plans, microseconds (about 3 years; keeps frame
    // arithmetic within 64 bits at any rate).
    static constexpr int64_t kMaxLengthUs = int64_t(1) << 50;

private:
    ScheduleInput m_input;
    std::vector<SlideWindow> m_windows;
    int64_t m_frameCount = 0;
    int64_t m_headerFrames = 0;
    int64_t m_trailerFirst = 0; // first trailer frame; frameCount without a trailer
    int64_t m_slideFrames = 0;  // frames of all slide windows
    int m_fadeFrames = 1;
    int64_t m_fadeFirst = -1; // with fadeAtEnd: the fade's first frame (absolute), -1 none
};

} // namespace job

/*
 * Works out, once in the constructor, which output frames belong to the header, to each slide's
 * window, to the closing fade and to the trailer; at() then answers for a single frame from those
 * numbers without changing anything. Slide windows count frames from the end of the header, while
 * the trailer and a fade inside the last slide count from the start of the output, so at() has to
 * convert between the two. musicPauses() turns the same windows back into spans of time for the
 * sound.
 */
#include "slideshow/render/job/frame_schedule.h"

#include <algorithm>
#include <cmath>

namespace job {

// Rounds to the nearest frame: 1.5 seconds at 25 frames a second is 37.5 and gives 38. The minimum
// of 1 also protects at(), which divides by the transition's frame count.
int FrameSchedule::framesOf(int64_t delayUs, int frameRate) {
    const double frames = std::trunc(double(delayUs) / 1000000.0 * frameRate + 0.5);
    // Clamped while still a double: converting an out-of-range double to int is undefined.
    return int(std::clamp(frames, 1.0, double(kMaxWindowFrames)));
}

FrameSchedule::FrameSchedule(ScheduleInput input) : m_input(std::move(input)) {
    const int rate = std::clamp(m_input.frameRate, 1, 1000);
    // Stored back because timeOfFrame() divides by it.
    m_input.frameRate = rate;
    m_input.timeLengthUs = std::clamp<int64_t>(m_input.timeLengthUs, 0, kMaxLengthUs);
    // Only the upper end is limited; a negative duration must survive, as it means there is no
    // header or trailer.
    m_input.headerDurationUs = std::min(m_input.headerDurationUs, kMaxLengthUs);
    m_input.trailerDurationUs = std::min(m_input.trailerDurationUs, kMaxLengthUs);
    // Frames before timeLengthUs: n * 1e6 / rate < length.
    m_frameCount = std::max<int64_t>(0, (m_input.timeLengthUs * rate + 999999) / 1000000);
    // The frame lying exactly on the end time still belongs to the header: 2 seconds at 25 frames
    // a second gives 51 frames, 0 to 50.
    if (m_input.headerDurationUs >= 0)
        m_headerFrames = std::min(m_frameCount, m_input.headerDurationUs * rate / 1000000 + 1);
    m_trailerFirst = m_frameCount;
    if (m_input.trailerDurationUs >= 0) {
        const int64_t start =
            std::max<int64_t>(0, m_input.timeLengthUs - m_input.trailerDurationUs);
        // Rounds up to the first frame at or after the start: 8 seconds at 25 frames a second is
        // frame 200. Where header and trailer would overlap, the header keeps its frames.
        m_trailerFirst = std::max(m_headerFrames, (start * rate + 999999) / 1000000);
        m_trailerFirst = std::min(m_trailerFirst, m_frameCount);
    }

    // Windows follow one another without gaps from frame 0, in rising order, which the binary
    // search in at() relies on.
    int64_t first = 0;
    const int times = std::max(1, m_input.vrTimes);
    for (int round = 0; round < times; ++round) {
        for (int i = 0; i < int(m_input.slides.size()); ++i) {
            const SlideEntry& s = m_input.slides[size_t(i)];
            SlideWindow w;
            w.slide = i;
            w.firstFrame = first;
            w.transitionFrames = framesOf(s.transitionDelayUs, rate);
            w.pictureFrames = framesOf(s.pictureDelayUs, rate);
            first += w.total();
            m_windows.push_back(w);
        }
    }
    m_slideFrames = first;
    if (!m_windows.empty()) {
        const SlideWindow& last = m_windows.back();
        m_fadeFrames = last.transitionFrames;
        if (m_input.fadeAtEnd) {
            m_fadeFrames = std::min(last.transitionFrames, last.pictureFrames);
            // Within the last slide's showing window, ending with the picture part.
            const int64_t showing = m_headerFrames + last.firstFrame + last.transitionFrames;
            // With the trailer at frame 250 and a fade of 25 frames the fade starts at 225, or
            // later if the last slide is still coming in then.
            m_fadeFirst = std::max(showing, m_trailerFirst - m_fadeFrames);
        }
    }
}

int64_t FrameSchedule::timeOfFrame(int64_t frame) const {
    return frame * 1000000 / m_input.frameRate;
}

FramePlan FrameSchedule::at(int64_t frame) const {
    FramePlan p;
    p.frame = frame;
    p.timeUs = timeOfFrame(frame);
    if (frame < 0 || frame >= m_frameCount) {
        p.part = FramePart::End;
        return p;
    }
    if (frame < m_headerFrames) {
        p.part = FramePart::Header;
        p.partFrame = frame;
        return p;
    }
    if (frame >= m_trailerFirst) {
        p.part = FramePart::Trailer;
        p.partFrame = frame - m_trailerFirst;
        return p;
    }
    p.part = FramePart::Slide;
    const int64_t k = frame - m_headerFrames;
    const bool hasHeader = m_input.headerDurationUs >= 0;

    const bool fadeInside = m_fadeFirst >= 0;
    if (fadeInside && k >= m_slideFrames && frame < m_fadeFirst) {
        // Rounding left the slides a frame short of the picture part: the last one holds.
        const SlideWindow& last = m_windows.back();
        p.slide = last.slide;
        p.occurrence = int(m_windows.size()) - 1;
        p.panTotal = last.total();
        p.panPosition = last.total();
        return p;
    }
    if ((fadeInside && frame >= m_fadeFirst) || (!fadeInside && k >= m_slideFrames) ||
        m_windows.empty()) {
        // The fade out of the last slide, then (after a fade that follows the slides) the end
        // picture. A fade inside the last showing window has the slide moving on under it.
        p.finalFade = true;
        if (!m_windows.empty()) {
            const SlideWindow& last = m_windows.back();
            const int64_t j = fadeInside ? frame - m_fadeFirst : k - m_slideFrames;
            p.outgoing = last.slide;
            // Under a fade inside the window the slide keeps moving; in a fade after the slides it
            // stands at its last drawn position.
            p.outgoingPanPosition = fadeInside
                                        ? int(std::min<int64_t>(k - last.firstFrame, last.total()))
                                        : last.total() - 1;
            p.outgoingPanTotal = last.total();
            // One past the last window, which drawSlide() allows for.
            p.occurrence = int(m_windows.size());
            // Progress stays below 100: with 25 frames the last one gives 24 * 100 / 25 = 96.
            // After that no transition is set and the end picture stands alone.
            if (j < m_fadeFrames) {
                p.inTransition = true;
                p.transitionNumber = kTransitionFade;
                p.progress = int(j * 100 / m_fadeFrames);
            }
        }
        return p;
    }

    // The window holding frame k: the last window whose first frame is at or before k.
    auto it = std::upper_bound(m_windows.begin(), m_windows.end(), k,
                               [](int64_t v, const SlideWindow& w) { return v < w.firstFrame; });
    // With windows starting at 0, 100 and 200, frame 150 finds the third and steps back to index
    // 1, leaving j at 50. k is never negative and the first window starts at 0, so the index is
    // valid.
    const int occurrence = int(it - m_windows.begin()) - 1;
    const SlideWindow& w = m_windows[size_t(occurrence)];
    const int64_t j = k - w.firstFrame;
    const SlideEntry& s = m_input.slides[size_t(w.slide)];
    p.slide = w.slide;
    p.occurrence = occurrence;
    p.panTotal = w.total();
    p.panPosition = int(std::min<int64_t>(j, w.total()));
    if (j < w.transitionFrames) {
        p.inTransition = true;
        p.progress = int(j * 100 / w.transitionFrames);
        // The first slide has no slide before it, so it can only come in over a header, and not
        // when a template is on.
        if (occurrence == 0) {
            p.transitionNumber =
                (!hasHeader || m_input.templateOn) ? kTransitionNone : s.transitionId;
            p.outgoingIsHeader = hasHeader;
        } else {
            p.transitionNumber = s.transitionId;
            const SlideWindow& prev = m_windows[size_t(occurrence - 1)];
            p.outgoing = prev.slide;
            p.outgoingPanPosition = prev.total() - 1;
            p.outgoingPanTotal = prev.total();
        }
    }
    return p;
}

std::vector<FrameSchedule::Pause> FrameSchedule::musicPauses() const {
    std::vector<Pause> out;
    // Going through windows and not slides makes a paused slide pause the music again in every
    // round.
    for (const SlideWindow& w : m_windows) {
        const SlideEntry& s = m_input.slides[size_t(w.slide)];
        if (!s.audioPaused)
            continue;
        // Window frames exclude the header, so it is added first: 51 header frames and first frame
        // 100 at 25 frames a second begin at 6040000 microseconds.
        const int64_t begin = timeOfFrame(m_headerFrames + w.firstFrame);
        out.push_back({begin, begin + s.pictureDelayUs + s.transitionDelayUs});
    }
    return out;
}

} // namespace job

/*
 * Converts between the three scales of the trim slider (microseconds, slider values in whole
 * seconds, pixels of the track) and keeps the clip captions with their selection. A drag goes from
 * mouse pixel to marker edge, to a share of the track, to a slider value, and only then to a time,
 * so the time sought is the one that slider value stands for. Typed times skip the pixels and are
 * just put in order and clamped.
 */
#include "converter/options/option_trim.h"

#include <algorithm>
#include <cmath>

namespace options {

int sliderMaximum(int64_t durationUs) {
    return int(std::max<int64_t>(1, durationUs / 1000000));
}

// With 90.5 s and a maximum of 90, value 45 gives 45.25 s, and value 90 reaches the full 90.5 s.
int64_t sliderTime(int64_t durationUs, int value, int maximum) {
    return int64_t(double(durationUs) * value / std::max(1, maximum));
}

namespace {
int trackPixel(int64_t seconds, int maximum) {
    return int(std::lround(double(seconds) / std::max(1, maximum) * kTrackPixels));
}
int valueOf(double percent, int maximum) {
    return int(std::lround(maximum * percent));
}
} // namespace

int thumbLeftFor(int value, int maximum) {
    return trackPixel(value, maximum) + 3;
}
int startLeftFor(int64_t startUs, int maximum) {
    return trackPixel(startUs / 1000000, maximum) + 3 - 4;
}
int endLeftFor(int64_t endUs, int maximum) {
    return trackPixel(endUs / 1000000, maximum) + 3 + 5;
}

DragStep dragTrimAction(TrimMarker marker, int x, int grabX, const MarkerLefts& lefts, int maximum,
                        int64_t durationUs) {
    DragStep s;
    s.lefts = lefts;
    const bool before = x < 4;
    const bool after = x > 472;
    double percent = 0;
    switch (marker) {
    case TrimMarker::Thumb: {
        int left = before ? 3 : after ? 462 : x - grabX;
        left = std::clamp(left, 3, 462);
        s.lefts.thumb = left;
        percent = (left - 3) / double(kTrackPixels);
        break;
    }
    case TrimMarker::Start: {
        int left = before ? -1 : after ? 458 : x - grabX;
        left = std::min(left, 458);
        // Edges 0 to 2 snap home to -1, which is share 0. The limit at the end marker comes after
        // the snap and so wins over it. Edge 229 is track pixel 230: with a maximum of 100, value
        // 50.
        if (left < 3)
            left = -1;
        left = std::min(left, lefts.end - kTrimMarkerWidth);
        s.lefts.start = left;
        s.lefts.thumb = left + 4;
        percent = (left + 1) / double(kTrackPixels);
        break;
    }
    case TrimMarker::End: {
        int left = before ? 8 : after ? 467 : x - grabX;
        left = std::clamp(left, 8, 467);
        left = std::max(left, lefts.start + kTrimMarkerWidth);
        s.lefts.end = left;
        s.lefts.thumb = left - 4;
        percent = (left - 8) / double(kTrackPixels);
        break;
    }
    }
    s.sliderValue = valueOf(std::clamp(percent, 0.0, 1.0), maximum);
    s.timeUs = sliderTime(durationUs, s.sliderValue, maximum);
    return s;
}

namespace {
int64_t withinDuration(int64_t t, int64_t durationUs) {
    t = std::max<int64_t>(0, t);
    return durationUs > 0 ? std::min(t, durationUs) : t;
}
} // namespace

int64_t typedStart(int64_t startUs, int64_t endUs, int64_t durationUs) {
    // The result can be negative: an end of 0.5 s gives -0.5 s, which withinDuration raises to 0.
    if (startUs > endUs)
        startUs = endUs - 1000000;
    return withinDuration(startUs, durationUs);
}

int64_t typedEnd(int64_t startUs, int64_t endUs, int64_t durationUs) {
    if (endUs < startUs)
        endUs = startUs + 1000000;
    return withinDuration(endUs, durationUs);
}

void ClipList::setCaptions(const QStringList& captions) {
    m_captions = captions;
    m_selected = -1;
}

void ClipList::select(int item) {
    m_selected = item >= 0 && item < count() ? item : -1;
}

void ClipList::add(const QString& startText, const QString& endText) {
    m_captions << startText + QLatin1Char('-') + endText;
    m_selected = count() - 1;
}

void ClipList::modify(const QString& startText, const QString& endText) {
    if (m_selected >= 0)
        m_captions[m_selected] = startText + QLatin1Char('-') + endText;
}

void ClipList::remove() {
    if (m_selected < 0)
        return;
    m_captions.removeAt(m_selected);
    // With three items and the last selected, index 2 becomes 1.
    m_selected = count() == 0 ? -1 : std::min(m_selected, count() - 1);
}

} // namespace options

#pragma once
// The Trim page's rules: the position slider's scale, where the three markers under it stand,
// what dragging a marker does, the start and end times the user types, and the clip list.
//
// Plain values, no widgets; main thread. Times are microseconds; marker positions are the
// markers' left edges in pixels of the slider (474 wide, a usable track of 459).

#include <QString>
#include <QStringList>

#include <cstdint>

namespace options {

inline constexpr int kTrackPixels = 459;
inline constexpr int kTrimMarkerWidth = 9;
// The markers' home positions: start at the track's left end, end at its right end.
inline constexpr int kStartHomeLeft = -1;
inline constexpr int kEndHomeLeft = 467;
inline constexpr int kThumbHomeLeft = 3;

// The slider's maximum: the duration in whole seconds, at least 1 (a clip under a second, or
// one whose duration is unknown, would otherwise make every marker formula divide by 0).
int sliderMaximum(int64_t durationUs);
// The time a slider value stands for, as the slider seeks: duration * value / maximum.
int64_t sliderTime(int64_t durationUs, int value, int maximum);
// The position marker's left edge for a slider value.
int thumbLeftFor(int value, int maximum);
// The start and end markers' left edges for a time (whole seconds count).
int startLeftFor(int64_t startUs, int maximum);
int endLeftFor(int64_t endUs, int maximum);

enum class TrimMarker { Thumb, Start, End };

struct MarkerLefts {
    int thumb = kThumbHomeLeft;
    int start = kStartHomeLeft;
    int end = kEndHomeLeft;
};

// What one step of a marker drag gives: the markers' new places, the slider value and the
// time to seek to (which the start or end edit then shows).
struct DragStep {
    MarkerLefts lefts;
    int sliderValue = 0;
    int64_t timeUs = 0;
};
// The dragged marker follows the mouse at x (slider pixels; grabX is where the marker was
// taken within itself): it stays on the track and the start and end markers stop at each
// other; the position marker goes with a dragged start or end marker.
DragStep dragTrimAction(TrimMarker marker, int x, int grabX, const MarkerLefts& lefts, int maximum,
                        int64_t durationUs);

// A start typed after the end becomes one second before the end, an end typed before the
// start one second after it; both then stay within 0 .. duration (when it is known).
int64_t typedStart(int64_t startUs, int64_t endUs, int64_t durationUs);
int64_t typedEnd(int64_t startUs, int64_t endUs, int64_t durationUs);

// The clip list: each item's caption "start-end" in the time edits' form, its title
// "Clip n" numbered from 1, one selected item (-1 none).
class ClipList {
public:
    explicit ClipList(QString titleWord = QStringLiteral("Clip")) : m_word(std::move(titleWord)) {}

    void setCaptions(const QStringList& captions);
    const QStringList& captions() const { return m_captions; }
    QString title(int item) const { return m_word + QLatin1Char(' ') + QString::number(item + 1); }
    int count() const { return int(m_captions.size()); }
    int selected() const { return m_selected; }
    void select(int item);

    // Appends start-end and selects it.
    void add(const QString& startText, const QString& endText);
    // The selected item's caption becomes start-end.
    void modify(const QString& startText, const QString& endText);
    // Deletes the selected item; the item now at its place is selected, or the previous one
    // when the last was deleted.
    void remove();

    // "Merge all clips" is available with more than one clip.
    bool mergeEnabled() const { return count() > 1; }
    // The two times of an item's caption.
    static QString startTextOf(const QString& caption) { return caption.left(12); }
    static QString endTextOf(const QString& caption) { return caption.mid(13, 12); }

private:
    QString m_word;
    QStringList m_captions;
    int m_selected = -1;
};

} // namespace options

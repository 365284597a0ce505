#pragma once
// EditorState: everything the slide editor reads from one record when it loads it and writes
// back when the user applies, held as plain values so that the rules can be tested without a
// window. The window binds its controls to these fields; the write-back touches only the
// fields the mode edits and never a clip's record.
//
// Units: durations in microseconds as stored; the controls show seconds with one decimal in
// steps of 0.2.

#include "slideshow/editor/editor_host.h"
#include "slideshow/editor/editor_mode.h"
#include "slideshow/storyboard/my_rec.h"

#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <span>

namespace editor {

// The display-mode list (27 items) against the record's pan-and-zoom fields.
struct PanZoom {
    std::uint8_t pushPullLen = 0;
    std::uint8_t lenDirection = 0;
};
inline constexpr int kDisplayItems = 27;
// Item 0 static; 1..9 push in (2, item - 1); 10..18 pull out (1, item - 10); 19..26 pan
// (3, item - 18). Items outside 0..26 are static.
PanZoom panZoomOfDisplayItem(int item);
// The inverse: 1 -> direction + 10, 2 -> direction + 1, 3 -> direction + 18, else 0; a
// direction that leads outside the list gives 0.
int displayItemOf(PanZoom panZoom);

// The transition list: item i shows "%.3d - %s" of number i + 1.
inline constexpr int kTransitionItems = 177;
QString transitionItemText(int item);

// Durations: the controls' seconds (0.2 steps, one decimal) against stored microseconds.
double secondsOfUs(std::int64_t us);
std::int64_t usOfSeconds(double seconds);
inline constexpr double kPictureDelayMin = 0.2;
inline constexpr double kPictureDelayMax = 1000.0;
inline constexpr double kTransitionDelayMin = 0.2;
inline constexpr double kTransitionDelayMax = 10.0;
inline constexpr double kDelayStep = 0.2;

// Whether copying the edited captions or pictures to every item deserves the size warning:
// some item's size differs from the first item's and one of the strings has an enabled entry.
bool needsSizeHint(std::span<const QSize> itemSizes, const QString& addTexts,
                   const QString& addImages);

class EditorState {
public:
    // Reads the fields rec holds for the mode of rules (crop fields are carried through). The
    // border of the album frame, and of the watermark without a template, is the show's album
    // frame picture from facts.
    void load(const storyboard::MyRec& rec, const ModeRules& rules, const ShowFacts& facts = {});

    // Writes the edited fields into rec as the mode edits them. A clip's record is left alone
    // (false). Slide mode: transition, display mode, durations, flips, rotation, filter,
    // captions, added pictures and border; timed captions: VideoAddTexts and
    // TextTransitionMode; header, trailer, watermark: captions and added pictures (header and
    // trailer also the border, flips and rotation).
    bool applyTo(storyboard::MyRec& rec, const ModeRules& rules) const;

    QString id; // the record the state was loaded from (OK finds it again by Id)
    bool isVideo = false;

    int transitionItem = 0; // 0-based list item: TransitionID - 1
    int displayItem = 0;
    double pictureDelaySeconds = 0.0;
    double transitionDelaySeconds = 0.0;
    // The stored microseconds as loaded; written back unchanged unless the seconds changed,
    // so an untouched duration keeps its exact value.
    std::int64_t loadedPictureDelayUs = 0;
    std::int64_t loadedTransitionDelayUs = 0;

    QString addTexts;  // the edited caption string (aAddTexts)
    QString bAddTexts; // the record's static captions, kept while timed captions are edited
    QString addImages;
    bool hasAddImage = false;
    QString edgeFileName;
    int textTransitionMode = 0;

    bool flipHorizontal = false;
    bool flipVertical = false;
    int rotate = 0; // 0, 90, 180, 270
    int imageEffect = 0;

    // Crop state, carried through unchanged (the crop page is not part of this editor yet).
    bool enableCutImage = false;
    int cutImageMode = -1;
    int cutRotateMode = 0;
    QRectF cut;
    QString originalImageFileName;
};

} // namespace editor

#pragma once
// Decoration templates and transition presets.
//
// A decoration template (Ttemplate) is an INI file in "Gjmb/Opt/" under the program folder: it
// puts every slide into a picture slot over a background picture or video and under an edge
// picture. setCurTemplate() reads one and scales it to the output frame. A transition preset
// rewrites the transition and pan-and-zoom of every picture item. Neither touches widgets.

#include "platform/draw/random.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace storyboard {

class StoryboardList;

inline constexpr const char* kDefaultTemplateName = "F.zvt";

// Fields in their historic order; coordinates in pixels of the design space until scaled.
struct Ttemplate {
    std::int32_t ScreenW = 0;
    std::int32_t ScreenH = 0;
    QString bgFile1;           // background video, used when BgMode is 2
    std::uint8_t BgMode = 0;   // 0 no template, 1 background picture, 2 background video
    QString bgFile2;           // background picture or empty
    QString EdgeFile;          // edge picture or empty
    std::uint8_t EdgeMode = 0; // 1 own rectangle, 0 whole frame
    QString FgFile;
    std::int32_t fgX = 0, fgY = 0, fgW = 0, fgH = 0;
    std::int32_t EdgeX = 0, EdgeY = 0, EdgeW = 0, EdgeH = 0;
    std::int32_t X1 = 0, Y1 = 0, W1 = 0, H1 = 0; // picture slot
    std::int32_t Rotate = 0;                     // slot rotation, degrees
    std::uint8_t ShapeMode = 0;

    bool operator==(const Ttemplate&) const = default;
};

// GetTemplate: reads templateFile (full path); a missing file gives the defaults. Picture
// names are joined to their folders under programFolder + "Gjmb/". frameW x frameH is the
// output frame, the slot of a template that is off.
Ttemplate getTemplate(const QString& programFolder, const QString& templateFile, int frameW,
                      int frameH);

// The show-wide template state SetCurTemplate leaves.
struct TemplateState {
    Ttemplate CurTemplate;
    std::uint8_t TemplateMode = 0; // 0 none, 1 picture background, 2 video background
    QString BGVideoFile;
    QString TemplateEdgeFile;
    bool TemplateEdgeOn = false;
    QString TemplateBGFile;
    bool TemplateBGOn = false;
    // The size a slide picture is drawn at: the scaled slot, or the whole frame.
    std::int32_t FFrameWidth = 0;
    std::int32_t FFrameHeight = 0;
};

// SetCurTemplate: loads fileName from "Gjmb/Opt/" under programFolder and scales it from its
// design space to screenW x screenH (coordinates truncated toward zero). A template whose
// design space or output frame has a zero side counts as no template.
TemplateState setCurTemplate(const QString& programFolder, const QString& fileName, int screenW,
                             int screenH);

// The transition presets of the template menu.
inline constexpr int kTemplateMenuCount = 14;
struct PresetMenuEntry {
    const char* menuName; // the menu item's name
    int tag;              // TemplateID
};
// Menu order (a separator follows the second entry).
inline constexpr std::array<PresetMenuEntry, kTemplateMenuCount> kPresetMenu{{
    {"menuTemplate0", 0},
    {"menuTemplate13", 13},
    {"menuTemplate1", 1},
    {"menuTemplate2", 4},
    {"menuTemplate3", 5},
    {"menuTemplate4", 2},
    {"menuTemplate5", 6},
    {"menuTemplate6", 12},
    {"menuTemplate7", 3},
    {"menuTemplate8", 7},
    {"menuTemplate9", 8},
    {"menuTemplate10", 9},
    {"menuTemplate11", 10},
    {"menuTemplate12", 11},
}};

// The default show and transition times a preset sets when its durations are applied.
struct PresetTimes {
    std::int64_t pictureDelayUs = 3000000;
    std::int64_t transitionDelayUs = 1000000;
};

// Applies preset tag (TemplateID 0..13) to every picture item that is not a clip, in list
// order, drawing from random. With applyTimes the items' TransitionDelay becomes the preset's
// T (their PictureDelay is kept). Returns the preset's P and T, which become the main
// window's default durations when applyTimes is set.
PresetTimes applyTransitionPreset(StoryboardList& pictures, int tag, bool applyTimes,
                                  draw::Random& random);

// The transitions a preset's preview plays: the preset's own numbers (a few fixed samples
// for the presets that draw from the whole table).
std::vector<int> presetPreviewTransitions(int tag);

} // namespace storyboard

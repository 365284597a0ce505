#pragma once
// The rules of the program options dialog without its widgets: the values it shows and what
// its OK stores and changes.

#include "slideshow/render/dialogs/dialog_context.h"

namespace dialogs {

// After-done actions in item order; 3 and above apply to the current run only.
inline constexpr int kAfterDoneCount = 6;
inline constexpr int kFirstUnstoredAfterDone = 3;
// TensileID values: stretch small pictures, keep their size (both stop the question).
inline constexpr int kTensileStretch = 100;
inline constexpr int kTensileKeep = 101;

struct OptionsValues {
    int afterDone = 0;
    int picFirst = 0;
    int musicFirst = 0;
    QString outputFolder;
    bool saveLoadList = true;
    bool tensile = false;
    bool autoAddLrc = false;
    bool lrcBig2Gb = false;
    bool autoUpdate = false;
    bool autoCutImage = true; // the hidden box is ticked at design

    // The values the dialog shows for the running state.
    static OptionsValues fromState(const OutputState& state);
};

// OK: stores the options (AfterDone only below 3, AutoSaveLoadList only when ticked, TensileID
// 100 or 101) and changes the running state; the update timer follows the box.
void applyOptions(const OptionsValues& values, OutputState& state, ReportingStore& store,
                  OutputHost& host);

} // namespace dialogs

#pragma once
// Crop and pad of a task's picture: the crop and pad texts of the task, the pads that go with
// a crop, and the automatic bars (mode 1) or side cropping (mode 2) that fit the input into
// the profile's proportion. A pure function of the task and the profile's frame size.

#include "converter/queue/out_file_set.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace queue {

struct CropPad {
    // A picture area in pixels: its size, and its top-left corner (in the input for a crop,
    // the picture's place in the padded frame for a pad).
    struct Area {
        int width = 0, height = 0, left = 0, top = 0;
        bool operator==(const Area&) const = default;
    };
    std::optional<Area> crop; // none: the picture is not cropped
    std::optional<Area> pad;  // none: no bars are added
    QString aspect;           // the display aspect the automatic fit gives; empty keeps the task's
    bool resetPadTopBottom = false; // the automatic bars replaced the top and bottom pad texts
};

// outW and outH: the profile's frame size (getVedioWidth(), getVedioHeight()).
CropPad cropPad(const OutFileSet& task, int outW, int outH);

// The engine's filters of a crop and pad, in their order: "crop=W:H:X:Y", "pad=W:H:X:Y:black".
QStringList cropPadFilters(const CropPad& cropPad);

} // namespace queue

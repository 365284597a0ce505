#pragma once
// The picture filters of a task after crop and pad: flips, the negative, the turn (the task's
// own, else the one that shows the input upright: a quarter turn either way, or both flips for
// a half turn) and the picture sliders as the engine's native filters. A pure function of the
// task.

#include "converter/queue/out_file_set.h"

#include <QStringList>

namespace queue {

// In the order the engine applies them; empty when the picture is left as it is.
QStringList pictureFilters(const OutFileSet& task);

} // namespace queue

/*
 * Translates a task's picture settings into a list of filter strings, appended in a fixed order.
 */
#include "converter/queue/picture_filters.h"

namespace queue {

QStringList pictureFilters(const OutFileSet& task) {
    QStringList filters;
    if (task.chkVertFlipChecked)
        filters << QStringLiteral("vflip");
    if (task.chkHoriFlipChecked)
        filters << QStringLiteral("hflip");
    if (task.chkNegateChecked)
        filters << QStringLiteral("negate");
    // The task's own turn wins over the input's rotation, and the two are not added up.
    // RotateDegree goes into transpose unchanged, so it is a mode number and not an angle; mode 1
    // turns clockwise, 2 counter-clockwise.
    if (task.RotateDegree >= 1)
        filters << QStringLiteral("transpose=%1").arg(task.RotateDegree);
    else if (task.IFP_Rotation == 90)
        filters << QStringLiteral("transpose=1");
    else if (task.IFP_Rotation == 270)
        filters << QStringLiteral("transpose=2");
    else if (task.IFP_Rotation == 180) // upside down: both flips make the half turn
        filters << QStringLiteral("vflip") << QStringLiteral("hflip");
    // Brightness and contrast go together; 0 leaves each unchanged.
    const int brightness = task.trbBrightnessPosition, contrast = task.trbContrastPosition;
    // One changed slider is enough: brightness 10 with contrast 0 gives "nativeeq=10:0".
    if (brightness != 0 || contrast != 0)
        filters << QStringLiteral("nativeeq=%1:%2").arg(brightness).arg(contrast);
    if (task.trbSaturationPosition != 0)
        filters << QStringLiteral("nativehue=0:%1").arg(task.trbSaturationPosition);
    return filters;
}

} // namespace queue

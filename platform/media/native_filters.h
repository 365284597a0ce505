#pragma once
// The picture-adjustment filters of the suite, "nativeeq=brightness:contrast" and
// "nativehue=hue:saturation" with slider values -100..100, expressed as libavfilter's eq and
// hue. One mapping, shared by the encoder jobs and the players, so a preview and a conversion
// look the same.

#include "platform/core/result.h"

#include <QString>

namespace media {

// Rewrites every native filter of a comma-separated chain; other filters pass unchanged.
// Brightness b maps to eq brightness b/100 (-1..1), contrast c to eq contrast 1 + c/100
// (0..2), saturation s to hue s = 1 + s/100 (0..2); hue h is in degrees. An empty result
// filter (all sliders at 0) is dropped from the chain.
core::Result<QString> translateNativeFilters(const QString& chain);

// The same mapping per parameter, for players that set eq and hue while they run. Slider values
// outside -100..100 are clamped.
double eqBrightness(int brightness);  // -1..1
double eqContrast(int contrast);      // 0..2
double hueSaturation(int saturation); // 0..2
double hueDegrees(int hue);           // -100..100 degrees

} // namespace media

#pragma once
// The converter's DVD layer as one module with the four entry points the queue calls:
// initialise once with the build's initialisation text, count a source's titles, read one
// title. Main thread only; the last source counted is the one titles are read from.

#include "platform/core/result.h"
#include "platform/dvd/dvd_records.h"

#include <QString>

namespace dvd {

// The initialisation text this build accepts (set at build time).
QString buildInitText();

// DVDInitialize: true when text is the build's initialisation text; the layer is then ready.
// A wrong text leaves it (or makes it) not ready.
bool initialize(const QString& text);
bool isReady();

// DVDEnumTitle: opens a device, folder or ISO image and returns its number of titles, 0 when
// it holds none (or cannot be read). Fails with "DVD plug-in library is not loaded." when the
// layer is not ready.
core::Result<int> enumTitles(const QString& path);
// DVDGetTitle: fills title (cleared first) for index 0.. of the source last counted. False
// when the title cannot be read; see lastSourceScrambled() for why.
core::Result<bool> readTitle(int index, DvdTitle& title);
// True when a title of the source last counted was refused because its sectors are scrambled.
bool lastSourceScrambled();

// DVDGetLibVersion: the libdvdread version as major * 10000 + minor * 100 + micro.
int libraryVersion();

} // namespace dvd

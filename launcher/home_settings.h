#pragma once
// What the home window reads and writes of the shared settings and texts.

#include <QString>

namespace launcher {

// Creates "Options.bvs" as UTF-16 text holding "[Options]" when it is missing; a failure is
// ignored, as is an existing file.
void ensureOptionsFile(const QString& optionsFile);

// The product page: the service address from the settings + "/kestrova.html", lower-cased.
QString productPageAddress(const QString& optionsFile);

// Reads the interface texts from appDir + "Languages/jpn.lang" and hands the message box
// button captions to the skin.
void readHomeLanguage(const QString& appDir);

} // namespace launcher

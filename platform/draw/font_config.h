#pragma once
// The suite's own font configuration, shipped in the program folder as fonts/fonts.conf: the
// system's fontconfig setup plus aliases that give faces this machine lacks ("Tahoma", the
// default face of subtitles and captions) the CJK-capable fallback family, so that text drawn
// by Qt and by the subtitle renderer comes out in one face.

#include <QString>

namespace draw {

// Points this process's fontconfig at programDir + "fonts/fonts.conf" (through FONTCONFIG_FILE,
// which Qt and every later fontconfig user read) when that file exists and the variable is not
// set already; fontConfigFile() returns the file from then on. Call at the start of main, before
// the application object and before any font is used. Returns whether the shipped file is used.
bool useShippedFonts(const QString& programDir);

// The file useShippedFonts installed, or empty. Any thread.
QString fontConfigFile();

// The family that stands in for faces this machine lacks: the first installed of the CJK
// defaults, or empty when none is (or when there is no QGuiApplication to ask). Any thread once
// the QGuiApplication exists.
QString fallbackFontFamily();

} // namespace draw

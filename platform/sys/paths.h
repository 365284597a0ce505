#pragma once
// The program folder and the one writable data folder that the suite's programs share.
//
// Programs read their resources (pictures, skins, language files) from appDir(). Every file a
// program writes (settings such as "Options.bvs", "Temp/", list files, logs, downloads) goes
// through dataDir() / dataPath(), so that Portello, Transvia and Fotavia always agree on where
// it is: the program folder itself when it is writable, otherwise
// $XDG_DATA_HOME/brenvik-suite/ (QStandardPaths::GenericDataLocation), created with the same
// layout on demand. The environment variable SUITE_DATA_DIR, when set and not empty, overrides
// the choice (tests point it at a private folder).
//
// All functions are thread-safe and cheap; they never cache, so a change of SUITE_DATA_DIR takes
// effect at the next call.

#include <QString>

namespace sys {

// Name of the environment variable that overrides the data folder.
inline constexpr const char* kDataDirEnv = "SUITE_DATA_DIR";

// Sub-folder of the generic data location used when the program folder is read-only.
inline constexpr const char* kDataFolderName = "brenvik-suite";

// Folder of the running executable, absolute, with a trailing '/'.
QString appDir();

// The data folder, absolute, with a trailing '/'. Created (with parents) when it does not exist
// yet; when that fails the path is still returned and the first write reports the error.
QString dataDir();

// dataDir() + relative. relative uses '/' and does not start with one ("Options.bvs",
// "Temp/x.jpg"). Parent folders are not created.
QString dataPath(const QString& relative);

// The decision behind dataDir(), without the environment override and without creating
// anything: programDir when it is a writable folder, else genericDataDir + "/brenvik-suite/".
// Both arguments are absolute paths; the result has a trailing '/'.
QString chooseDataDir(const QString& programDir, const QString& genericDataDir);

} // namespace sys

#pragma once
// The folders and files of a running Fotavia: resources come from the program folder, every
// file the program writes (settings, "Temp/", the automatic save) from the suite's data folder.

#include "platform/core/result.h"

#include <QString>

namespace project {

struct AppPaths {
    QString programDir; // resources, with a trailing '/'
    QString dataDir;    // writable files, with a trailing '/'
    // Private work folder of this user (0700), with a trailing '/': the data folder's
    // "UserTemp/", which lasts across runs and reboots (restored sessions point into it).
    QString userTempFolder;

    QString settingsFile() const { return dataDir + QStringLiteral("Settings.bvx"); }
    QString languageFile() const { return programDir + QStringLiteral("Languages/Mivo_JPN.lang"); }
    QString tempDir() const { return dataDir + QStringLiteral("Temp/"); }
    // The automatic save: a document and two list files.
    QString lastPad() const { return tempDir() + QStringLiteral("Last.pad"); }
    QString lastImageList() const { return dataDir + QStringLiteral("lastimage.lif"); }
    QString lastMusicList() const { return dataDir + QStringLiteral("lastMusic.lif"); }
    QString helpFile() const { return programDir + QStringLiteral("fotavia-ui/help/index.html"); }
    QString lyricsTool() const { return programDir + QStringLiteral("lyrova"); }

    // The paths of the running program: sys::appDir(), sys::dataDir() and the private temp
    // folder (created).
    static AppPaths forProgram();
};

// folder (created with mode 0700 when missing), with a trailing '/'; fails when it is a link,
// belongs to someone else or is open to others.
core::Result<QString> privateWorkFolder(const QString& folder);

} // namespace project

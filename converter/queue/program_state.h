#pragma once
// The converter's program-wide state and the steps of its start and end that do not need a
// window: folders, settings, defaults, the profile list, the run's temporary log, the exit
// clean-up. The main window owns one ProgramState and binds its controls to it.
//
// Main thread only.

#include "converter/queue/my_rec.h"
#include "converter/queue/out_file_set.h"
#include "converter/queue/profile_list.h"
#include "platform/core/result.h"
#include "platform/dvd/dvd_plugin.h"
#include "platform/ipc/message_client.h"

#include <QString>
#include <QStringList>

namespace queue {

// The build number the converter reports in its log and web requests.
inline constexpr int kBuildNumber = 20170125;
inline constexpr const char* kApplicationTitle = "Zelvaマルチメディア変換";
inline constexpr const char* kWindowCaption = "Zelvaマルチメディア変換  -  DVDリッピング";

// The encoders' thread priority as the settings store it (ConverterSettings::ThreadPriority).
inline constexpr int kThreadPriorityLower = 2;
inline constexpr int kThreadPriorityNormal = 3;
inline constexpr int kThreadPriorityHigher = 4;

// Preferences and remembered folders of section "Options_DVD" and "Options".
struct ConverterSettings {
    int ThreadCount = 1;
    int ThreadPriority = kThreadPriorityNormal;
    bool ShowRTPreview = true;
    int AfterConversionDoneMode = 1; // kAfterDoneOpenFolder
    int ImageFormats = 0;
    bool AutoCheckNewVer = false; // never read: the update check starts off every time
    bool AutoOpt = false;
    bool AutoLoadSubtitle = true;
    bool MultiThreadingEncoding = true;
    bool HideOwnSubtitle = false; // a Matroska file's own subtitles are left out
    int profile1 = 0;
    int profile2 = 0;
    QString outputFolder;   // with a trailing '/'
    QString snapshotFolder; // with a trailing '/'
};

struct ProgramState {
    QString AppDir;      // program folder (resources), trailing '/'
    QString OptionsFile; // the shared settings file in the data folder
    QString TempDir;     // private temporary folder, trailing '/'
    ipc::Target LauncherWnd;
    QString WinBit;
    QString OSVersion;
    QString MachineId = QStringLiteral("velkarniston");
    QString MachineM1, MachineM2;
    QString serviceAddress;
    // The maker's pages (settings rows, else derived from serviceAddress).
    QString productPageAddress, installPageAddress, referrerAddress;
    QString UpdateUrlFormat;
    QString AdClickUrlFormat;
    QString AdCaption;
    // The promotion reply: no picture in the progress window, or the picture fetched for it
    // (a file in TempDir; empty: the shipped one) with its tag, 101 for an animated ".gif".
    bool AdHidden = false;
    QString AdPicture;
    int AdPictureTag = 100;
    int CPUThreadsCount = 1;
    // The initialisation text the window hands the DVD layer at start.
    QString dvdInitText = dvd::buildInitText();
    bool Converting = false;
    bool PreviewOpenning = false;
    bool CanMerge = false;
    bool EnableThreadMode = true;
    bool UserStopedAll = false;
    ConverterSettings settings;
    TaskDefaults defaults;
    ProfileList profiles;
    NodeCounters counters;
    QString logFile; // the run's temporary log, empty when none
};

// The address the progress window's promotion picture opens: AdClickUrlFormat filled with the
// machine values, an empty serial, the build number and the system version.
QString promotionClickAddress(const ProgramState& state);

// Number of processors, at least 1.
int getCPUCount();

// Free MiB of the file system that holds folder (its nearest existing parent when missing).
qint64 getDiskFreeSize(const QString& folder);

// Reads the preferences of the settings file (defaults for missing or unreadable keys) and
// creates both output folders when missing. AutoCheckNewVer is not read.
ConverterSettings readConverterSettings(const QString& optionsFile, const QString& outPutDirText,
                                        const QString& snapshotDirText);

// The "Hide own subtitle" choice, one for the whole program: kept in the settings and stored
// in the settings file at once.
void setHideOwnSubtitle(ProgramState& state, bool hide);

// Start-up without windows: folders, the settings file (created when missing), the task
// defaults, the preferences, the profile list and the temporary log. The first command-line
// argument (the launcher's id) goes to LauncherWnd. Errors of single steps are collected in
// `warnings`; only a temporary folder that cannot be made private fails the start.
core::Result<ProgramState> startProgramState(const QStringList& arguments,
                                             QStringList* warnings = nullptr);

// The exit steps that need no window: the temporary log is stored scrambled as
// "Converter.Log" in the data folder; the profile choices are stored when both are given
// (group and profile index, each >= 0); the temporary scripts and subtitles are deleted.
void finishProgramState(ProgramState& state, int profileGroup, int profileIndex);

// The text of the box shown for an error that reached the event loop: a full stop is added
// when the text ends in a character that sorts after "." (letters and digits), then "(FF)" for
// errors of the media engine or "(001)" for all others.
QString exceptionMessageText(const QString& message, bool fromMediaEngine);

// True when the second argument asks to wait for the old instance ("/ReLoad").
bool isReloadStart(const QStringList& arguments);
// Waits while an instance of windowClass runs (polling every pollMs, at most limitMs), then a
// further settleMs. Returns false when the old instance still ran at the limit.
bool waitForOldInstance(const QString& windowClass, int pollMs = 100, int settleMs = 1000,
                        int limitMs = 60000);

} // namespace queue

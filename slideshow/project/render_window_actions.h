#pragma once
// What a run of the start command asks of Fotavia's main window: the lists, the document
// state, and the controls a run changes (the locked commands, the start button, pause and
// resume, the status bar, the profile combo, the output box, the taskbar progress). The main
// window implements it; RenderLink calls it.
//
// Main thread only.

#include <QString>

class QWidget;

namespace storyboard {
class Storyboard;
struct ShowSettings;
} // namespace storyboard

namespace output {
class ProfileTable;
} // namespace output

namespace project {

struct SessionState;

// What a run asks of the main window.
class RenderWindowActions {
public:
    virtual ~RenderWindowActions() = default;
    // The lists the start command reads and changes (items whose file has gone, fitted times).
    virtual storyboard::Storyboard& storyboard() = 0;
    // The show-wide decorations the start command renders (header, trailer, background...).
    virtual storyboard::ShowSettings& showSettings() = 0;
    // CurTemplateName: the decoration template's file in "Gjmb/Opt/".
    virtual QString curTemplateName() const = 0;
    // The more-settings window on page (0 header, 1 trailer, 2 album frame, 3 background,
    // 4 watermark; any other the first), modal; the status bar is refreshed after it.
    virtual void openMoreSettings(int page) = 0;
    // The open document and its modified flag.
    virtual SessionState& session() = 0;
    // The parent of the start command's boxes and dialogs; the window itself.
    virtual QWidget* dialogParent() = 0;
    // The folder chooser of the output dialogs' browse buttons: the chosen folder, empty when
    // cancelled.
    virtual QString chooseFolder(const QString& title, const QString& start) = 0;
    // Turns off (true) or on the commands of the command table a run locks.
    virtual void lockEditing(bool locked) = 0;
    // The start button and its menu entry as the stop command (true) or the start command;
    // pause on while running, resume off; the taskbar progress normal, or none after the run.
    virtual void setRunning(bool running) = 0;
    // Pause off and resume on while paused, the reverse when going on; the taskbar progress
    // paused or normal.
    virtual void setPaused(bool paused) = 0;
    // The run's progress on the taskbar, 0..1.
    virtual void setProgress(double value) = 0;
    // The progress window of the run (null once it ended); not owned.
    virtual void setProgressWindow(QWidget* window) = 0;
    // The status bar's text.
    virtual void setStatus(const QString& text) = 0;
    // The row of the profile combo, -1 when none; selectProfile selects row.
    virtual int selectedProfile() const = 0;
    virtual void selectProfile(int row) = 0;
    // The profile table behind the combo (the program folder's list with the user's texts);
    // null when the window shows another. refreshProfileRow shows row's text again after it
    // changed.
    virtual output::ProfileTable* profileTable() { return nullptr; }
    virtual void refreshProfileRow(int row) { (void)row; }
    // The output folder the output dialog chose, shown in the window's output box.
    virtual void showOutputFolder(const QString& folder) = 0;
    // The disk room was short: the window's options command follows the box.
    virtual void showOptions() = 0;
    // The program options turned the update check on or off: its timer runs exactly when on.
    virtual void setUpdateTimerEnabled(bool enabled) = 0;
    // A run has ended: the window's taskbar entry flashes until the user turns to it.
    virtual void requestAttention() = 0;
    // The run is made without music.
    virtual void showNoMusicHint() = 0;
    // Writes one option into the settings file.
    virtual void saveOptionsToIni(const QString& key, const QString& value) = 0;
    // The after-done action "close the program".
    virtual void closeProgram() = 0;
};

} // namespace project

#pragma once
// The main window's settings commands: the settings button opens "Profile Settings", the
// options button and an invalid output folder open "Options" (on the page they ask for).
//
// Main thread only.

namespace queue {
class MainWindow;
}

namespace options {

// Connects the main window's settings and options requests to the windows of this folder.
void attachSettingsWindows(queue::MainWindow& main);

// The two windows as the commands open them (modal; they return when closed).
void openProfileSettings(queue::MainWindow& main);
void openMainSettings(queue::MainWindow& main, int page);

} // namespace options

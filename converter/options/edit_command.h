#pragma once
// The queue's edit command and "Select Subtitle" open the per-file options window: one window
// for the whole run, owned by the main window, filled from the node's task and shown modally.
//
// Main thread only.

namespace queue {
class MainWindow;
struct QueueNode;
} // namespace queue

namespace options {

class OptionWindow;

// Connects the main window's edit requests to the options window.
void attachOptionWindow(queue::MainWindow& main);

// One edit of node's task (subtitleTag: opened by "Select Subtitle"). Returns whether the
// window was closed with Finish.
bool editInOptionWindow(queue::MainWindow& main, queue::QueueNode& node, bool subtitleTag);
// The main window's options window; null before the first edit.
OptionWindow* optionWindowOf(const queue::MainWindow& main);

} // namespace options

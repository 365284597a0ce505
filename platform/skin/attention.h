#pragma once
// A window asks for the user's attention when something the user waited for has ended: its
// taskbar entry flashes (or the desktop marks it urgent) until the user turns to it. Nothing
// happens while the window is already the active one.
//
// Main thread only.

#include <functional>

class QWidget;

namespace skin {

// Asks the desktop to flash window's entry with no time limit (QApplication::alert).
void requestAttention(QWidget* window);

// Tests: while an observer is set it receives every request in place of the desktop (also for
// an active window); an empty function restores the desktop.
using AttentionObserver = std::function<void(QWidget* window)>;
void setAttentionObserverForTesting(AttentionObserver observer);

} // namespace skin

#pragma once
// A program's progress on its launcher icon, through the freedesktop launcher-entry D-Bus
// signal (com.canonical.Unity.LauncherEntry.Update). Without a session bus nothing happens.
// This is the capability in place of the Windows taskbar list: offered wherever the desktop
// listens, never decided by the system's version.
//
// Main thread only.

#include <QString>
#include <QVariantMap>

#include <functional>

namespace sys {

enum class TaskbarState { None, Indeterminate, Normal, Error, Paused };

// SetProgressState's numbers: 1 indeterminate, 2 normal, 3 error, 4 paused, others none.
TaskbarState taskbarStateFromId(int id);

class TaskbarProgress {
public:
    // Receives each update's properties; replaces the D-Bus signal in tests.
    using Sink = std::function<void(const QVariantMap& properties)>;

    // desktopId: the .desktop file name the desktop knows the program by ("fotavia.desktop").
    explicit TaskbarProgress(QString desktopId, Sink sink = {});

    // Each publishes an update when it changes what the icon shows.
    void setState(TaskbarState state);
    // percent in 0..100, clamped.
    void setPercent(double percent);
    TaskbarState state() const { return m_state; }
    double percent() const { return m_percent; }

    // The properties an update carries for a state and a percentage (0..100, clamped): the
    // launcher entry takes progress as a share in 0..1 and has no moving bar, so an
    // indeterminate state shows an empty one; an error makes the entry urgent.
    static QVariantMap properties(TaskbarState state, double percent);

private:
    void publish();

    Sink m_sink;
    TaskbarState m_state = TaskbarState::None;
    double m_percent = 0;
};

} // namespace sys

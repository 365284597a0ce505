#pragma once
// Progress on the program's launcher icon, through the freedesktop launcher-entry D-Bus signal
// (com.canonical.Unity.LauncherEntry.Update). Without a session bus nothing happens. This is
// the capability in place of the Windows taskbar list; it is offered wherever the desktop
// listens, never decided by the system's version.
//
// Main thread only.

#include <QString>
#include <QVariantMap>

#include <functional>

namespace project {

enum class ProgressState { None, Indeterminate, Normal, Error, Paused };

// SetProgressState's numbers: 1 indeterminate, 2 normal, 3 error, 4 paused, others none.
ProgressState progressStateFromId(int id);

class TaskbarProgress {
public:
    // Receives each update's properties; replaces the D-Bus signal in tests.
    using Sink = std::function<void(const QVariantMap& properties)>;

    // desktopId: the .desktop file name the desktop knows the program by ("fotavia.desktop").
    explicit TaskbarProgress(QString desktopId, Sink sink = {});

    void setState(ProgressState state);
    // value in 0..1, clamped.
    void setValue(double value);
    ProgressState state() const { return m_state; }

    // The properties an update carries for a state and value.
    static QVariantMap properties(ProgressState state, double value);

private:
    void publish();

    QString m_desktopId;
    Sink m_sink;
    ProgressState m_state = ProgressState::None;
    double m_value = 0;
};

} // namespace project

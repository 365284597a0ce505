#pragma once
// The run's progress on the converter's launcher icon, through the freedesktop launcher-entry
// D-Bus signal (com.canonical.Unity.LauncherEntry.Update); without a session bus nothing
// happens. Offered wherever the desktop listens; never decided by the system's version.
//
// Main thread only.

#include <QVariantMap>

#include <functional>

namespace queue {

enum class TaskbarState { None, Normal, Paused };

class TaskbarProgress {
public:
    // Receives each update's properties; replaces the D-Bus signal in tests.
    using Sink = std::function<void(const QVariantMap& properties)>;
    explicit TaskbarProgress(Sink sink = {});

    void setState(TaskbarState state);
    // percent in 0..100, clamped.
    void setPercent(double percent);
    TaskbarState state() const { return m_state; }
    double percent() const { return m_percent; }

private:
    void publish();

    Sink m_sink;
    TaskbarState m_state = TaskbarState::None;
    double m_percent = 0;
};

} // namespace queue

/*
 * Keeps a progress state and a value and sends both to a sink whenever either is set. Without a
 * sink from the caller, the constructor installs one that emits a D-Bus signal on the session bus.
 * Nothing is sent until the first setter call.
 */
#include "slideshow/project/taskbar_progress.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <algorithm>

namespace project {

ProgressState progressStateFromId(int id) {
    switch (id) {
    case 1:
        return ProgressState::Indeterminate;
    case 2:
        return ProgressState::Normal;
    case 3:
        return ProgressState::Error;
    case 4:
        return ProgressState::Paused;
    default:
        return ProgressState::None;
    }
}

TaskbarProgress::TaskbarProgress(QString desktopId, Sink sink)
    : m_desktopId(std::move(desktopId)), m_sink(std::move(sink)) {
    if (!m_sink) {
        const QString uri = QStringLiteral("application://") + m_desktopId;
        // The lambda copies the address instead of capturing `this`, so it stays valid when the
        // object is copied or moved.
        m_sink = [uri](const QVariantMap& properties) {
            QDBusConnection bus = QDBusConnection::sessionBus();
            if (!bus.isConnected())
                return;
            QDBusMessage signal = QDBusMessage::createSignal(
                QStringLiteral("/com/canonical/unity/launcherentry/fotavia"),
                QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
            // The order of the arguments is part of the signal: first the application's address,
            // then the property map.
            signal << uri << properties;
            bus.send(signal);
        };
    }
}

// In state None the value is still sent, with the bar marked invisible. The clamp is repeated here
// because this static method can be called with any value.
QVariantMap TaskbarProgress::properties(ProgressState state, double value) {
    QVariantMap map;
    const bool visible = state != ProgressState::None;
    map.insert(QStringLiteral("progress-visible"), visible);
    // The launcher entry has no moving bar: an indeterminate state shows an empty one.
    map.insert(QStringLiteral("progress"),
               state == ProgressState::Indeterminate ? 0.0 : std::clamp(value, 0.0, 1.0));
    map.insert(QStringLiteral("urgent"), state == ProgressState::Error);
    return map;
}

void TaskbarProgress::setState(ProgressState state) {
    m_state = state;
    publish();
}

// The value outlives state changes: after 0.4, switching to Paused still shows 0.4.
void TaskbarProgress::setValue(double value) {
    m_value = std::clamp(value, 0.0, 1.0);
    publish();
}

void TaskbarProgress::publish() {
    m_sink(properties(m_state, m_value));
}

} // namespace project

#include "platform/sys/taskbar_progress.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <algorithm>

namespace sys {

TaskbarState taskbarStateFromId(int id) {
    switch (id) {
    case 1:
        return TaskbarState::Indeterminate;
    case 2:
        return TaskbarState::Normal;
    case 3:
        return TaskbarState::Error;
    case 4:
        return TaskbarState::Paused;
    default:
        return TaskbarState::None;
    }
}

TaskbarProgress::TaskbarProgress(QString desktopId, Sink sink) : m_sink(std::move(sink)) {
    if (m_sink)
        return;
    // The object path names the program ("fotavia.desktop" -> .../launcherentry/fotavia).
    QString name = desktopId;
    if (name.endsWith(QStringLiteral(".desktop")))
        name.chop(8);
    const QString path = QStringLiteral("/com/canonical/unity/launcherentry/") + name;
    const QString uri = QStringLiteral("application://") + desktopId;
    m_sink = [path, uri](const QVariantMap& properties) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        QDBusMessage signal = QDBusMessage::createSignal(
            path, QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
        signal << uri << properties;
        bus.send(signal);
    };
}

QVariantMap TaskbarProgress::properties(TaskbarState state, double percent) {
    QVariantMap map;
    map.insert(QStringLiteral("progress-visible"), state != TaskbarState::None);
    map.insert(QStringLiteral("progress"), state == TaskbarState::Indeterminate
                                               ? 0.0
                                               : std::clamp(percent, 0.0, 100.0) / 100.0);
    map.insert(QStringLiteral("urgent"), state == TaskbarState::Error);
    return map;
}

void TaskbarProgress::setState(TaskbarState state) {
    if (state == m_state)
        return;
    m_state = state;
    publish();
}

void TaskbarProgress::setPercent(double percent) {
    percent = std::clamp(percent, 0.0, 100.0);
    if (percent == m_percent)
        return;
    m_percent = percent;
    publish();
}

void TaskbarProgress::publish() {
    m_sink(properties(m_state, m_percent));
}

} // namespace sys

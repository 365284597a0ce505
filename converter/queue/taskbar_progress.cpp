/*
 * Keeps a state and a percentage and sends both to the sink when either one changes. The setters
 * drop repeated values, so a run may call them often without flooding the bus.
 */
#include "converter/queue/taskbar_progress.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <algorithm>

namespace queue {

TaskbarProgress::TaskbarProgress(Sink sink) : m_sink(std::move(sink)) {
    if (!m_sink)
        m_sink = [](const QVariantMap& properties) {
            QDBusConnection bus = QDBusConnection::sessionBus();
            if (!bus.isConnected())
                return;
            QDBusMessage signal = QDBusMessage::createSignal(
                QStringLiteral("/com/canonical/unity/launcherentry/transvia"),
                QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
            signal << QStringLiteral("application://transvia.desktop") << properties;
            bus.send(signal);
        };
}

void TaskbarProgress::setState(TaskbarState state) {
    if (state == m_state)
        return;
    m_state = state;
    publish();
}

void TaskbarProgress::setPercent(double percent) {
    percent = std::clamp(percent, 0.0, 100.0);
    // Compared after clamping: 130 following 100 becomes 100 again and sends nothing.
    if (percent == m_percent)
        return;
    m_percent = percent;
    publish();
}

void TaskbarProgress::publish() {
    QVariantMap map;
    map.insert(QStringLiteral("progress-visible"), m_state != TaskbarState::None);
    // The launcher entry takes a fraction, so 45 percent goes out as 0.45.
    map.insert(QStringLiteral("progress"), m_percent / 100.0);
    m_sink(map);
}

} // namespace queue

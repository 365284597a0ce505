#include "platform/sys/power_actions.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QMutex>
#include <QMutexLocker>

namespace sys {

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
// logind resolves "auto" to the session of the calling process.
const QString kOwnSessionPath = QStringLiteral("/org/freedesktop/login1/session/auto");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");

QMutex g_runnerLock;
PowerActionRunner g_runner;

// The name of the availability query ("CanPowerOff") for the manager's actions.
QString canMethod(PowerAction action) {
    return QStringLiteral("Can") + powerActionMethod(action);
}

core::Status callLogind(PowerAction action) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return core::fail(
            QStringLiteral("The system bus is not available: %1").arg(bus.lastError().message()));

    if (action == PowerAction::LogOff) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kOwnSessionPath, kSession,
                                                           QStringLiteral("Terminate"));
        const QDBusMessage answer = bus.call(call);
        if (answer.type() == QDBusMessage::ErrorMessage)
            return core::fail(answer.errorMessage());
        return {};
    }

    // Ask first whether the action is possible at all, so that a refusal has a clear text.
    QDBusMessage can =
        QDBusMessage::createMethodCall(kService, kManagerPath, kManager, canMethod(action));
    const QDBusReply<QString> canReply = bus.call(can);
    if (!canReply.isValid())
        return core::fail(canReply.error().message());
    const QString verdict = canReply.value();
    if (verdict == QLatin1String("na") || verdict == QLatin1String("no"))
        return core::fail(
            QStringLiteral("%1 is not available (%2).").arg(powerActionMethod(action), verdict));

    // The one argument is "interactive": let logind ask for authorisation when its policy wants
    // it. No forcing variant exists in this call; inhibitors of other programs are honoured.
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kManagerPath, kManager, powerActionMethod(action));
    call << true;
    const QDBusMessage answer = bus.call(call);
    if (answer.type() == QDBusMessage::ErrorMessage)
        return core::fail(answer.errorMessage());
    return {};
}

} // namespace

std::optional<PowerAction> afterDonePowerAction(int afterDone) {
    switch (afterDone) {
    case 3:
        return PowerAction::PowerOff;
    case 4:
        return PowerAction::Hibernate;
    case 5:
        return PowerAction::Suspend;
    default:
        return std::nullopt;
    }
}

QString powerActionMethod(PowerAction action) {
    switch (action) {
    case PowerAction::PowerOff:
        return QStringLiteral("PowerOff");
    case PowerAction::Reboot:
        return QStringLiteral("Reboot");
    case PowerAction::Suspend:
        return QStringLiteral("Suspend");
    case PowerAction::Hibernate:
        return QStringLiteral("Hibernate");
    case PowerAction::LogOff:
        return QStringLiteral("Terminate");
    }
    return {};
}

core::Status requestPowerAction(PowerAction action) {
    PowerActionRunner runner;
    {
        QMutexLocker lock(&g_runnerLock);
        runner = g_runner;
    }
    if (runner)
        return runner(action);
    return callLogind(action);
}

void setPowerActionRunner(PowerActionRunner runner) {
    QMutexLocker lock(&g_runnerLock);
    g_runner = std::move(runner);
}

} // namespace sys

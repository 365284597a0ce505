#include "launcher/launcher_controller.h"

#include "platform/ipc/messages.h"

#include <QStringList>

#include <algorithm>

namespace launcher {

void LauncherController::childEnded(qint64 pid) {
    m_children.remove(pid);
    m_actions.showHomeAgain();
}

bool LauncherController::handleMessage(uint32_t number, int64_t wParam, int64_t lParam,
                                       qint64 senderPid) {
    switch (number) {
    case ipc::kMsgLauncherToFront:
        m_actions.bringToFront();
        return true;
    case ipc::kMsgLauncherHide:
    case ipc::kMsgLauncherMove:
    case ipc::kMsgLauncherClose:
        if (!isChild(senderPid))
            return false;
        break;
    default:
        return false;
    }
    if (number == ipc::kMsgLauncherHide) {
        m_actions.hideHome();
    } else if (number == ipc::kMsgLauncherMove) {
        // Both travel as signed 32-bit values; a negative coordinate becomes 0.
        const int left = static_cast<int32_t>(wParam);
        const int top = static_cast<int32_t>(lParam);
        m_actions.moveHome(std::max(left, 0), std::max(top, 0));
    } else {
        m_actions.closeHome();
    }
    return true;
}

QStringList childArguments(qint64 homeWindowId) {
    return {QString::number(homeWindowId), QStringLiteral("/ADE")};
}

} // namespace launcher

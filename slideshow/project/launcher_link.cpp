/*
 * Centres the main window over the launcher's window and tells the launcher when to hide and where
 * to reappear. place() stores the spaces that sendMove() later subtracts, so it has to run before
 * the window closes.
 */
#include "slideshow/project/launcher_link.h"

namespace project {

Placement placeOverLauncher(const QRect& launcherRect, const QSize& windowSize) {
    Placement p;
    const int width = launcherRect.isNull() ? 0 : launcherRect.width();
    const int height = launcherRect.isNull() ? 0 : launcherRect.height();
    // A launcher of 800 x 600 at (100, 100) and a window of 743 x 578 give spaces of 28 and 11 and
    // the position (128, 111); closing there sends back (100, 100).
    p.leftSpace = (width - windowSize.width()) / 2;
    p.topSpace = (height - windowSize.height()) / 2;
    const int left = (launcherRect.isNull() ? 0 : launcherRect.left()) + p.leftSpace;
    const int top = (launcherRect.isNull() ? 0 : launcherRect.top()) + p.topSpace;
    p.position = QPoint(left < 0 ? 0 : left, top < 0 ? 0 : top);
    return p;
}

QPoint launcherReturnPosition(const QPoint& windowPosition, const Placement& placement) {
    return QPoint(windowPosition.x() - placement.leftSpace,
                  windowPosition.y() - placement.topSpace);
}

LauncherLink::LauncherLink(const QString& launcherArgument, Sender sender)
    : m_target(ipc::Target::fromCommandLine(launcherArgument)), m_sender(std::move(sender)) {
    if (!m_sender) {
        m_sender = [](const ipc::Target& target, const ipc::Message& message) {
            (void)ipc::sendMessage(target, message, kSendTimeoutMs);
        };
    }
}

Placement LauncherLink::place(const QSize& windowSize) {
    const QRect rect = hasLauncher() ? ipc::queryWindowRect(m_target, kSendTimeoutMs) : QRect();
    m_placement = placeOverLauncher(rect, windowSize);
    return m_placement;
}

void LauncherLink::sendHideOnce() {
    if (m_hideSent || !hasLauncher())
        return;
    // Set before the send, so a later activation cannot repeat the message, whatever became of
    // this one.
    m_hideSent = true;
    m_sender(m_target, ipc::Message{ipc::kMsgLauncherHide, 1, 1, {}});
}

void LauncherLink::sendMove(const QPoint& windowPosition) {
    if (!hasLauncher())
        return;
    const QPoint back = launcherReturnPosition(windowPosition, m_placement);
    m_sender(m_target, ipc::Message{ipc::kMsgLauncherMove, back.x(), back.y(), {}});
}

} // namespace project

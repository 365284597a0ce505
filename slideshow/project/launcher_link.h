#pragma once
// Fotavia's side of the launcher protocol: the placement over the launcher's window, the hide
// message at the first activation and the move message at close.

#include "platform/ipc/message_client.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

namespace project {

// The main window's fixed size.
inline constexpr int kMainWindowWidth = 743;
inline constexpr int kMainWindowHeight = 578;

struct Placement {
    QPoint position;   // top-left of the main window, never negative
    int leftSpace = 0; // (launcher width - window width) / 2, rounded toward zero
    int topSpace = 0;
};

// Centres a window of windowSize over launcherRect. A null launcher rectangle (no launcher)
// gives negative spaces, so the window lands at (0, 0).
Placement placeOverLauncher(const QRect& launcherRect, const QSize& windowSize);

// Where the launcher is to move when the window closes at windowPosition: the position minus
// the spaces, which is the launcher's old place when the window was not moved.
QPoint launcherReturnPosition(const QPoint& windowPosition, const Placement& placement);

class LauncherLink {
public:
    // Sends a message and waits for the answer; replaced in tests.
    using Sender = std::function<void(const ipc::Target&, const ipc::Message&)>;

    // launcherArgument: the first command-line argument (the launcher's decimal id, or
    // anything else: then there is no launcher and every send does nothing).
    explicit LauncherLink(const QString& launcherArgument, Sender sender = {});

    bool hasLauncher() const { return !m_target.isNull(); }
    const ipc::Target& target() const { return m_target; }

    // Asks the launcher for its window rectangle and places a window of windowSize over it.
    Placement place(const QSize& windowSize);
    const Placement& placement() const { return m_placement; }

    // 2153 (1, 1), the first time only.
    void sendHideOnce();
    // 2154 with the return position for the window now at windowPosition.
    void sendMove(const QPoint& windowPosition);

    static constexpr int kSendTimeoutMs = 2000;

private:
    ipc::Target m_target;
    Sender m_sender;
    Placement m_placement;
    bool m_hideSent = false;
};

} // namespace project

#pragma once
// The launcher's rules, without windows: which messages it accepts from whom and what each one
// does to the home window. The home window implements HomeActions; the message endpoint feeds
// handleMessage() with the sender's process id as the kernel reported it.

#include <QSet>
#include <QString>

#include <cstdint>

namespace launcher {

// What the rules ask of the home window.
class HomeActions {
public:
    virtual ~HomeActions() = default;
    virtual void bringToFront() = 0;              // restore when minimised, else raise and activate
    virtual void hideHome() = 0;                  // hide while a started program runs
    virtual void moveHome(int left, int top) = 0; // stays hidden
    virtual void closeHome() = 0;                 // end the launcher
    virtual void showHomeAgain() = 0;             // a started program ended: show, raise, activate
};

class LauncherController {
public:
    explicit LauncherController(HomeActions& actions) : m_actions(actions) {}

    // A program this launcher started, by process id; 2153 to 2155 are accepted only from them.
    void addChild(qint64 pid) { m_children.insert(pid); }
    // The watcher saw the child end.
    void childEnded(qint64 pid);
    bool isChild(qint64 pid) const { return m_children.contains(pid); }

    // Handles one message; returns true when it was accepted. 2152 comes from a second
    // launcher of the same user and is accepted from anyone the endpoint let through.
    bool handleMessage(uint32_t number, int64_t wParam, int64_t lParam, qint64 senderPid);

private:
    HomeActions& m_actions;
    QSet<qint64> m_children;
};

// The command line a started program gets: its first argument is the home window's id in
// decimal, its last "/ADE".
QStringList childArguments(qint64 homeWindowId);

} // namespace launcher

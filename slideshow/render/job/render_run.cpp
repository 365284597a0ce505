/*
 * Moves a render through its states and passes pause, resume and stop on to the job. Every state
 * change goes through setState(), which also tells the listeners. The two callbacks may let other
 * calls in before they return, so the state is read again after each of them.
 */
#include "slideshow/render/job/render_run.h"

namespace job {

RenderRun::RenderRun(RunControl& control, Callbacks callbacks, QObject* parent)
    : QObject(parent), m_control(control), m_callbacks(std::move(callbacks)) {}

// Setting the current state again emits nothing. m_state is written first, so a slot that calls
// state() sees the new value.
void RenderRun::setState(RunState s) {
    if (s == m_state)
        return;
    m_state = s;
    Q_EMIT stateChanged(s);
}

void RenderRun::started() {
    m_userStopped = false;
    setState(RunState::Running);
}

void RenderRun::togglePause() {
    if (m_state == RunState::Running) {
        m_control.pause();
        setState(RunState::Paused);
    } else if (m_state == RunState::Paused) {
        m_control.resume();
        setState(RunState::Running);
    }
}

bool RenderRun::requestStop() {
    // A repeated request while Stopping returns true without asking again; Idle and Finished
    // return false.
    if (m_state != RunState::Running && m_state != RunState::Paused)
        return m_state == RunState::Stopping;
    const bool wasRunning = m_state == RunState::Running;
    if (wasRunning)
        m_control.pause();
    const bool yes = m_callbacks.askStop ? m_callbacks.askStop() : true;
    // Going on here would replace Finished with Stopping, or resume a job that has ended.
    if (m_state == RunState::Finished)
        return false; // the job ended while the question was open
    if (!yes) {
        if (wasRunning)
            m_control.resume();
        return false;
    }
    m_userStopped = true;
    // Set before stop(): should the finished event arrive inside that call, Finished is still the
    // last state.
    setState(RunState::Stopping);
    m_control.stop();
    return true;
}

void RenderRun::checkDisk(const QString& folder, int64_t freeMb) {
    // With the limit at 500, 500 MiB free passes and 499 warns.
    if (freeMb >= kLowDiskMb || (m_state != RunState::Running && m_state != RunState::Paused))
        return;
    const bool pausedHere = m_state == RunState::Running;
    if (pausedHere) {
        m_control.pause();
        setState(RunState::Paused);
    }
    if (m_callbacks.warnDiskSpace)
        m_callbacks.warnDiskSpace(folder, freeMb);
    // A stop, a finish or the user's own resume during the warning leaves a state other than
    // Paused, and that state is kept.
    if (pausedHere && m_state == RunState::Paused) {
        m_control.resume();
        setState(RunState::Running);
    }
}

// A stop reported by the encoder counts as the user's even without requestStop(). The flag is not
// cleared here, so it also survives a run that completes after a yes.
void RenderRun::finish(const media::FinishInfo& info) {
    if (info.state == media::FinishState::Stopped)
        m_userStopped = true;
    setState(RunState::Finished);
}

} // namespace job

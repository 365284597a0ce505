#pragma once
// The run of a render as a state machine, without widgets: idle, running, paused, stopping
// (after the user said yes), finished. RenderController owns it and drives it with what the
// progress window and the main window's menu forward; the questions and warnings go through
// callbacks so tests answer them.
//
// Stop: the job is paused while the user is asked; "yes" requests the stop and the run ends
// on the encoder's finished event (never by waiting); "no" resumes only a job that was running
// before the question. The low-disk pause likewise resumes only what it paused itself.
//
// Main thread only.

#include "platform/media/encoder.h"

#include <QObject>
#include <QString>

#include <functional>

namespace job {

class RenderJob;

// The control a run needs of its job; RenderJob has it, tests give a fake.
class RunControl {
public:
    virtual ~RunControl() = default;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual bool isPaused() const = 0;
    virtual void stop() = 0;
};

enum class RunState { Idle, Running, Paused, Stopping, Finished };

class RenderRun : public QObject {
    Q_OBJECT
public:
    struct Callbacks {
        // The stop question; true for yes.
        std::function<bool()> askStop;
        // The low-disk warning with the folder and its free MiB; returns when dismissed.
        std::function<void(const QString& folder, int64_t freeMb)> warnDiskSpace;
    };

    static constexpr int64_t kLowDiskMb = 500;

    RenderRun(RunControl& control, Callbacks callbacks, QObject* parent = nullptr);

    RunState state() const { return m_state; }
    bool userStopped() const { return m_userStopped; }

    // The encoder was started.
    void started();
    // The pause button: pause a running job, resume a paused one.
    void togglePause();
    // The stop button, closing the progress window, the start command while running. True
    // when the stop was requested (the answer was yes).
    bool requestStop();
    // The periodic disk check with the output folder's free MiB.
    void checkDisk(const QString& folder, int64_t freeMb);
    // The encoder's finished event.
    void finish(const media::FinishInfo& info);

Q_SIGNALS:
    void stateChanged(job::RunState state);

private:
    void setState(RunState s);

    RunControl& m_control;
    Callbacks m_callbacks;
    RunState m_state = RunState::Idle;
    bool m_userStopped = false;
};

} // namespace job

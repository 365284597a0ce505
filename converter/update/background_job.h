#pragma once
// One piece of blocking work (a request) on a worker thread of its own, with its ending
// handed back to the thread that owns the job.
//
// Lives on the thread that created it (the main thread). Destroying the job raises its cancel
// flag and waits for the work to end; the ending is then not called.

#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>

namespace update {

class BackgroundJob : public QObject {
    Q_OBJECT
public:
    explicit BackgroundJob(QObject* parent = nullptr);
    ~BackgroundJob() override;

    // work runs on the worker thread (give it cancelFlag() to end early); done then runs on
    // the owner's thread. Ignored (false) while a job runs.
    bool start(std::function<void()> work, std::function<void()> done);
    bool running() const { return m_thread != nullptr; }
    std::atomic<bool>* cancelFlag() { return &m_cancel; }

private:
    std::atomic<bool> m_cancel{false};
    QThread* m_thread = nullptr;
};

} // namespace update

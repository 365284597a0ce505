/*
 * Runs one function on a new thread and posts a second one back to the owner's thread, with
 * m_thread marking the job as busy until then.
 */
#include "converter/update/background_job.h"

#include <QMetaObject>

namespace update {

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob() {
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

bool BackgroundJob::start(std::function<void()> work, std::function<void()> done) {
    if (m_thread)
        return false;
    m_cancel = false;
    m_thread = QThread::create([this, work = std::move(work), done = std::move(done)] {
        work();
        QMetaObject::invokeMethod(
            this,
            [this, done] {
                // The ending is posted from inside the thread, which may still be running, and a
                // running QThread must not be deleted.
                m_thread->wait();
                delete m_thread;
                m_thread = nullptr;
                // m_thread is already null, so done() may start another job.
                done();
            },
            Qt::QueuedConnection);
    });
    m_thread->start();
    return true;
}

} // namespace update

#include "platform/http/background_request.h"

namespace http {

BackgroundRequest::BackgroundRequest(OnDestroy onDestroy, QObject* parent)
    : QObject(parent), m_onDestroy(onDestroy) {}

BackgroundRequest::~BackgroundRequest() {
    if (!m_thread)
        return;
    m_cancel->store(true);
    if (m_onDestroy == OnDestroy::Wait) {
        m_thread->wait();
        delete m_thread.data(); // its pending deleteLater goes with it
    }
    // Abandoned: the thread object deletes itself once the work has ended.
}

bool BackgroundRequest::start(std::function<void()> work, std::function<void()> done) {
    if (m_thread)
        return false;
    m_cancel->store(false);
    QThread* thread = QThread::create(std::move(work));
    m_thread = thread;
    // The ending comes to this object only while it lives (the connection goes with it); it
    // is queued before the thread object's deletion.
    connect(thread, &QThread::finished, this, [this, done = std::move(done)] {
        m_thread = nullptr;
        if (done)
            done(); // may start the next work, or even delete this object
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return true;
}

} // namespace http

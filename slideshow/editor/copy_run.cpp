/*
 * Runs each work on a pool thread and its returned store on this object's thread. Workers put
 * stores into m_ready under the lock and queue a storeReady() call, which takes whatever is there,
 * runs it and counts it.
 */
#include "slideshow/editor/copy_run.h"

#include <QMutexLocker>

#include <algorithm>
#include <utility>

namespace editor {

CopyRun::CopyRun(int workers, QObject* parent) : QObject(parent) {
    m_pool.setMaxThreadCount(std::max(1, workers));
}

CopyRun::~CopyRun() {
    m_pool.clear();
    // Running works still use m_lock and m_ready, so they must end before the members go.
    m_pool.waitForDone();
    // Stores still queued to storeReady() are removed with this object's posted events.
}

void CopyRun::start(std::vector<CopyWork> works) {
    if (running())
        return;
    m_total = static_cast<int>(works.size());
    m_stored = 0;
    m_problems.clear();
    if (works.empty()) {
        Q_EMIT finished(m_problems);
        return;
    }
    for (CopyWork& work : works)
        m_pool.start([this, work = std::move(work)] {
            CopyStore store = work ? work() : CopyStore{};
            {
                QMutexLocker locked(&m_lock);
                m_ready.push_back(std::move(store));
            }
            QMetaObject::invokeMethod(this, &CopyRun::storeReady, Qt::QueuedConnection);
        });
}

void CopyRun::finishNow() {
    if (!running())
        return;
    m_pool.waitForDone();
    storeReady();
}

void CopyRun::storeReady() {
    std::vector<CopyStore> ready;
    {
        QMutexLocker locked(&m_lock);
        // Swapping empties the shared list quickly, so no store runs under the lock.
        ready.swap(m_ready);
    }
    for (const CopyStore& store : ready) {
        const CopyStored done = store ? store() : CopyStored{};
        for (const QString& text : done.problems)
            if (!m_problems.contains(text))
                m_problems << text;
        ++m_stored;
        Q_EMIT advanced(done.index, m_stored, m_total);
    }
    // After finishNow(), calls queued earlier still arrive and find nothing; the empty check keeps
    // them from emitting finished again.
    if (!ready.empty() && m_stored == m_total)
        Q_EMIT finished(m_problems);
}

} // namespace editor

#pragma once
// The bakes of a copy to all slides, run on a small pool of worker threads while the main
// thread stays free: each item's work runs on a worker and reads only what it captured; what
// it returns (the store) runs on the main thread, in the order the works finish, and is the
// only part that touches records, the board or widgets.
//
// Threads: a CopyRun lives on the main thread; start(), finishNow() and the destructor are
// called there, and the signals are emitted there.

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <vector>

namespace editor {

// What an item's store did: the item it wrote (-1 when it was gone) and the problems its bake
// met (a picture that cannot be read, say), not yet told.
struct CopyStored {
    int index = -1;
    QStringList problems;
};
// Main thread: writes a finished bake into the record and the board.
using CopyStore = std::function<CopyStored()>;
// Worker thread: the bake of one item from its snapshot; returns its store.
using CopyWork = std::function<CopyStore()>;

class CopyRun : public QObject {
    Q_OBJECT
public:
    // workers: the pool's size, at least 1.
    explicit CopyRun(int workers, QObject* parent = nullptr);
    // Drops the works not started and waits for the running ones; their stores are dropped
    // too (a window that goes away mid-run writes nothing more). Baked files are renamed into
    // place whole, so none is left half written.
    ~CopyRun() override;

    int workers() const { return m_pool.maxThreadCount(); }
    bool running() const { return m_total > 0 && m_stored < m_total; }
    int stored() const { return m_stored; }
    int total() const { return m_total; }

    // Starts the works; ignored while a run is going. An empty list finishes at once.
    void start(std::vector<CopyWork> works);
    // Waits for every work still due and runs their stores now (the window closing mid-run:
    // no record is left without its bake). finished is emitted before it returns.
    void finishNow();

Q_SIGNALS:
    // After each store: index is the item just written (-1 when it was gone).
    void advanced(int index, int stored, int total);
    // After the last store: every problem met, each text once, in the order first met.
    void finished(const QStringList& problems);

private:
    void storeReady();

    QThreadPool m_pool;
    QMutex m_lock;                  // guards m_ready
    std::vector<CopyStore> m_ready; // finished works whose stores have not run
    int m_total = 0;
    int m_stored = 0;
    QStringList m_problems;
};

} // namespace editor

#pragma once
// One running instance per window class, in place of a named mutex.
//
// The lock is an flock() on "<runtime folder>/<class>.lock". The kernel releases it when the
// holding process ends in any way (kill -9 included), so a crash never leaves a stale lock. The
// descriptor is close-on-exec: programs started by the holder do not inherit the lock.

#include "platform/core/result.h"

#include <QString>

namespace ipc {

class SingleInstance {
public:
    explicit SingleInstance(QString windowClass);
    ~SingleInstance(); // releases the lock when held

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    const QString& windowClass() const { return m_windowClass; }

    // Takes the lock without waiting. true: this object now holds it (or already did);
    // false: another instance holds it. Fails when the runtime folder or the lock file cannot
    // be used. A process that wants to wait for an old instance to end polls this.
    core::Result<bool> tryAcquire();

    bool isHeld() const { return m_fd >= 0; }

    void release();

    // True when some instance (another process, or another SingleInstance object) holds the lock
    // of windowClass. Tests it with a shared, non-blocking probe that is let go at once.
    static bool isHeldByOther(const QString& windowClass);

private:
    QString m_windowClass;
    int m_fd = -1;
};

} // namespace ipc

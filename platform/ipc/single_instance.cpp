/*
 * Holds an exclusive flock() on a per-class file for as long as the program counts as the running
 * instance. The open descriptor is the lock: keeping it keeps the claim, and closing it gives the
 * claim up. The file's existence and contents mean nothing.
 */
#include "platform/ipc/single_instance.h"

#include "platform/ipc/runtime_dir.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ipc {

namespace {

core::Result<QString> lockPath(const QString& windowClass) {
    auto dir = runtimeDir();
    if (!dir)
        return dir.error();
    return *dir + safeFileName(windowClass) + QStringLiteral(".lock");
}

} // namespace

SingleInstance::SingleInstance(QString windowClass) : m_windowClass(std::move(windowClass)) {}

SingleInstance::~SingleInstance() {
    release();
}

core::Result<bool> SingleInstance::tryAcquire() {
    // Asking again while holding the lock must not open a second descriptor, which would conflict
    // with the first.
    if (m_fd >= 0)
        return true;
    auto path = lockPath(m_windowClass);
    if (!path)
        return path.error();
    const QByteArray native = QFile::encodeName(*path);
    // O_NOFOLLOW refuses a symbolic link in the lock file's place.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return core::fail(QStringLiteral("Cannot open the instance lock %1: %2")
                              .arg(*path, QString::fromLocal8Bit(std::strerror(errno))));
    int rc;
    do {
        // LOCK_NB returns at once when the lock is taken; only an interruption by a signal is
        // retried.
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved because close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return false;
        return core::fail(QStringLiteral("Cannot lock %1: %2")
                              .arg(*path, QString::fromLocal8Bit(std::strerror(error))));
    }
    // The holder's pid, for people looking at the folder; nothing reads it.
    const QByteArray pid = QByteArray::number(static_cast<qlonglong>(::getpid())) + '\n';
    // Emptied only once the lock is held, so a losing instance cannot wipe the holder's pid. A
    // failure here does not matter to the lock.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.constData(), pid.size(), 0);
    }
    m_fd = fd;
    return true;
}

void SingleInstance::release() {
    if (m_fd < 0)
        return;
    // The file stays: removing it would let a newcomer lock a fresh file while a waiter still
    // holds the old, unlinked one.
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    // Makes a second release() do nothing, as when the destructor follows an explicit call.
    m_fd = -1;
}

bool SingleInstance::isHeldByOther(const QString& windowClass) {
    auto path = lockPath(windowClass);
    if (!path)
        return false;
    // Without O_CREAT a probe leaves no file behind; a file that cannot be opened counts as not
    // held.
    const int fd = ::open(QFile::encodeName(*path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    int rc;
    do {
        // Shared probes do not block each other, but the holder's exclusive lock blocks them.
        rc = ::flock(fd, LOCK_SH | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    // Only EWOULDBLOCK proves a holder; other errors give false.
    const bool held = rc != 0 && errno == EWOULDBLOCK;
    ::close(fd); // also lets go of the probe's shared lock
    return held;
}

} // namespace ipc

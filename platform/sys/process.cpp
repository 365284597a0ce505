#include "platform/sys/process.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sys {

namespace {

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Owns the posix_spawn attribute and file-action objects for one start.
class SpawnSetup {
public:
    SpawnSetup() {
        m_attrOk = posix_spawnattr_init(&m_attr) == 0;
        m_actionsOk = posix_spawn_file_actions_init(&m_actions) == 0;
    }
    ~SpawnSetup() {
        if (m_attrOk)
            posix_spawnattr_destroy(&m_attr);
        if (m_actionsOk)
            posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool ok() const { return m_attrOk && m_actionsOk; }
    posix_spawnattr_t* attr() { return &m_attr; }
    posix_spawn_file_actions_t* actions() { return &m_actions; }

private:
    posix_spawnattr_t m_attr;
    posix_spawn_file_actions_t m_actions;
    bool m_attrOk = false;
    bool m_actionsOk = false;
};

int exitCodeOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return -1;
}

} // namespace

namespace {
std::atomic<int> g_startProgramCalls{0};
} // namespace

int startProgramCalls() {
    return g_startProgramCalls.load();
}

core::Result<qint64> startProgram(const QString& program, const QStringList& args,
                                  const QString& workingDir) {
    ++g_startProgramCalls;
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable())
        return core::fail(QStringLiteral("Cannot run %1: not an executable file").arg(program));

    SpawnSetup setup;
    if (!setup.ok())
        return core::fail(QStringLiteral("Cannot prepare to run %1").arg(program));

    // A session of its own: the child is not in the starter's process group, so a terminal's
    // hang-up or a signal to the starter's group does not reach it. Signal mask and handlers
    // start clean instead of inheriting what the starter set up for itself.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t allSignals;
    sigfillset(&allSignals);
    short flags = POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (posix_spawnattr_setflags(setup.attr(), flags) != 0 ||
        posix_spawnattr_setsigmask(setup.attr(), &noSignals) != 0 ||
        posix_spawnattr_setsigdefault(setup.attr(), &allSignals) != 0)
        return core::fail(QStringLiteral("Cannot prepare to run %1").arg(program));

    // Whatever was opened without close-on-exec, nothing above the standard streams reaches the
    // child.
    if (posix_spawn_file_actions_addclosefrom_np(setup.actions(), 3) != 0)
        return core::fail(QStringLiteral("Cannot prepare to run %1").arg(program));
    QByteArray dir;
    if (!workingDir.isEmpty()) {
        dir = QFile::encodeName(workingDir);
        if (posix_spawn_file_actions_addchdir_np(setup.actions(), dir.constData()) != 0)
            return core::fail(QStringLiteral("Cannot prepare to run %1").arg(program));
    }

    const QByteArray path = QFile::encodeName(info.absoluteFilePath());
    std::vector<QByteArray> storage;
    storage.reserve(static_cast<std::size_t>(args.size()) + 1);
    storage.push_back(path);
    for (const QString& arg : args)
        storage.push_back(arg.toUtf8());
    std::vector<char*> argv;
    argv.reserve(storage.size() + 1);
    for (QByteArray& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // glibc reports a failed exec (missing interpreter, bad working folder) here, so no child
    // is left behind on failure.
    const int rc =
        posix_spawn(&pid, path.constData(), setup.actions(), setup.attr(), argv.data(), environ);
    if (rc != 0)
        return core::fail(QStringLiteral("Cannot run %1: %2").arg(program, errnoText(rc)));
    return static_cast<qint64>(pid);
}

// The waiting half of a ProcessWatcher: a thread that sleeps in poll() on a pidfd of the child
// (or, on kernels without pidfds, wakes every 100 ms to ask) and on a pipe that the watcher
// writes to when it is destroyed.
struct ProcessWatcher::Worker {
    int cancelRead = -1;
    int cancelWrite = -1;
    std::atomic<bool> stop{false};
    std::thread thread;

    ~Worker() {
        stop = true;
        if (cancelWrite >= 0) {
            const char byte = 1;
            [[maybe_unused]] const ssize_t n = ::write(cancelWrite, &byte, 1);
        }
        if (thread.joinable())
            thread.join();
        if (cancelRead >= 0)
            ::close(cancelRead);
        if (cancelWrite >= 0)
            ::close(cancelWrite);
    }
};

ProcessWatcher::ProcessWatcher(qint64 pid, QObject* parent) : QObject(parent), m_pid(pid) {}

ProcessWatcher::~ProcessWatcher() = default;

void ProcessWatcher::start() {
    if (m_worker || m_finished)
        return;
    m_worker = std::make_unique<Worker>();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) == 0) {
        m_worker->cancelRead = fds[0];
        m_worker->cancelWrite = fds[1];
    }
    const pid_t pid = static_cast<pid_t>(m_pid);
    const int cancelFd = m_worker->cancelRead;
    std::atomic<bool>* stop = &m_worker->stop;
    m_worker->thread = std::thread([this, pid, cancelFd, stop] {
        const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        // Without a pidfd or a cancel pipe the thread falls back to asking every 100 ms.
        const int timeoutMs = pidFd >= 0 && cancelFd >= 0 ? -1 : 100;
        int exitCode = -1;
        for (;;) {
            pollfd fds[2] = {{cancelFd, POLLIN, 0}, {pidFd, POLLIN, 0}};
            const int n = ::poll(fds, pidFd >= 0 ? 2 : 1, timeoutMs);
            if (n < 0 && errno == EINTR)
                continue;
            if (*stop || (cancelFd >= 0 && (fds[0].revents & (POLLIN | POLLHUP)))) {
                if (pidFd >= 0)
                    ::close(pidFd);
                return; // the watcher goes away; the child is left alone
            }
            int status = 0;
            const pid_t r = ::waitpid(pid, &status, WNOHANG);
            if (r == pid) {
                exitCode = exitCodeOf(status);
                break;
            }
            if (r < 0 && errno != EINTR)
                break; // not our child, or already reaped elsewhere: nothing left to wait for
        }
        if (pidFd >= 0)
            ::close(pidFd);
        QMetaObject::invokeMethod(
            this, [this, exitCode] { onWorkerDone(exitCode); }, Qt::QueuedConnection);
    });
}

void ProcessWatcher::onWorkerDone(int exitCode) {
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT finished(m_pid, exitCode);
}

} // namespace sys

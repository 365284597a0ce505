#pragma once
// Starting the suite's programs and waiting for them to end.
//
// startProgram() runs a program with an argument list, never through a shell. The child lives in
// a session of its own and nothing ties its life to the starter: it keeps running when the
// starter exits or crashes. Only descriptors 0, 1 and 2 reach the child; every other descriptor
// of the starter (instance locks, sockets, files) is closed in it.
//
// QProcess is not used for these children on purpose: it kills its child when destroyed.

#include "platform/core/result.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace sys {

// Starts `program` (an absolute path; spaces are fine) with `args` as argv[1..], the same
// environment and, when workingDir is not empty, that working folder. Returns the child's process
// id. Fails when the file is missing or cannot be executed; the child is then not left behind.
core::Result<qint64> startProgram(const QString& program, const QStringList& args,
                                  const QString& workingDir = QString());

// How many times startProgram() was called in this process, started or not (tests check that a
// path never starts anything). Any thread.
int startProgramCalls();

// Waits for one child started with startProgram() to end, reaps it and reports the end.
//
// Lives on the thread that created it (normally the main thread); the waiting happens on a
// private worker thread, and finished() is delivered through a queued connection to the
// watcher's thread, once. Destroying the watcher stops the waiting without touching the child.
// The pid must be a child of this process that nobody else reaps.
class ProcessWatcher : public QObject {
    Q_OBJECT
public:
    explicit ProcessWatcher(qint64 pid, QObject* parent = nullptr);
    ~ProcessWatcher() override;

    ProcessWatcher(const ProcessWatcher&) = delete;
    ProcessWatcher& operator=(const ProcessWatcher&) = delete;

    qint64 pid() const { return m_pid; }

    // Begins waiting; call after connecting to finished(). Calling it twice does nothing.
    void start();

    // True once finished() has been emitted.
    bool hasFinished() const { return m_finished; }

Q_SIGNALS:
    // The child ended and was reaped. exitCode is its exit status, or -1 when a signal ended it.
    void finished(qint64 pid, int exitCode);

private:
    struct Worker;
    void onWorkerDone(int exitCode);

    qint64 m_pid;
    bool m_finished = false;
    std::unique_ptr<Worker> m_worker;
};

} // namespace sys

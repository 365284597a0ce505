#pragma once
// One blocking piece of work (a request) on a thread of its own, its ending handed back to the
// thread that owns the object.
//
// What the destructor does while the work runs is chosen at construction:
// - Wait: the cancel flag is raised and the destructor returns once the work has ended. The
//   work may use the owner's members, since the owner outlives it.
// - Abandon: the cancel flag is raised and the destructor returns at once; the work ends on
//   its own later and its thread object then goes. The work must own what it uses (captured
//   copies and shared pointers), never the owner.
// Either way the ending (done) is never called after the destructor began.
//
// Lives on the thread that created it (the main thread): start(), running() and the
// destructor are called there, and done runs there.

#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

namespace http {

class BackgroundRequest : public QObject {
    Q_OBJECT
public:
    enum class OnDestroy { Wait, Abandon };

    explicit BackgroundRequest(OnDestroy onDestroy, QObject* parent = nullptr);
    ~BackgroundRequest() override;

    // work runs on the new thread (give it cancelFlag() so that it can end early); done then
    // runs on the owner's thread, after which running() is false. Ignored (false) while a
    // work runs. The flag is lowered at each start.
    bool start(std::function<void()> work, std::function<void()> done);
    bool running() const { return !m_thread.isNull(); }

    // Raised by the destructor. The same flag for every start; shared so that an abandoned
    // work still holds it (ClientOptions takes its get(), GetOptions the pointer itself).
    const std::shared_ptr<std::atomic<bool>>& cancelFlag() const { return m_cancel; }

private:
    const OnDestroy m_onDestroy;
    const std::shared_ptr<std::atomic<bool>> m_cancel = std::make_shared<std::atomic<bool>>(false);
    QPointer<QThread> m_thread; // the running work's; null when none runs
};

} // namespace http

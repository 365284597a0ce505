#include "launcher/launcher_entry.h"

#include "launcher/home_window.h"
#include "platform/ipc/messages.h"
#include "platform/ipc/single_instance.h"

#include <QElapsedTimer>
#include <QThread>

namespace launcher {

bool waitForOldInstance(const QString& windowClass, int limitMs, int pollMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QThread::msleep(static_cast<unsigned long>(pollMs));
        if (!ipc::SingleInstance::isHeldByOther(windowClass))
            return true;
        if (clock.elapsed() >= limitMs)
            return false;
    }
}

qint64 answerMessage(HomeWindow& home, const ipc::Message& message, qint64 senderPid) {
    if (message.number == ipc::kMsgWindowRectQuery)
        return ipc::packRect(home.frameGeometry());
    return home.controller().handleMessage(message.number, message.wParam, message.lParam,
                                           senderPid)
               ? 1
               : 0;
}

} // namespace launcher

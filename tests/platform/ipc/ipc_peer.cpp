// Peer program for test_ipc. Modes:
//   send class|id TARGET NUMBER WPARAM LPARAM [TEXT [TIMEOUT_MS]]
//        prints the result and ends 0, or prints the error to stderr and ends 1
//   rect TARGET_ID    prints "left,top,width,height" of queryWindowRect
//   hold CLASS        prints "held" and sleeps until killed, or prints "busy" and ends 3
//   serve CLASS       holds CLASS, serves it and prints "ready"; answers number + wParam + lParam,
//                     never answers message 9999, ends after message 2155
//   sleep MS
#include "platform/ipc/message_client.h"
#include "platform/ipc/message_server.h"
#include "platform/ipc/single_instance.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

#include <unistd.h>

namespace {

int send(const QStringList& a) {
    if (a.size() < 7)
        return 64;
    const ipc::Target target = a[2] == QLatin1String("id") ? ipc::Target::id(a[3].toLongLong())
                                                           : ipc::Target::windowClass(a[3]);
    const ipc::Message message{a[4].toUInt(), a[5].toLongLong(), a[6].toLongLong(),
                               a.size() > 7 ? a[7] : QString()};
    const int timeout = a.size() > 8 ? a[8].toInt() : ipc::kDefaultSendTimeoutMs;
    const auto result = ipc::sendMessage(target, message, timeout);
    if (!result) {
        std::fprintf(stderr, "%s\n", qPrintable(result.errorText()));
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(*result));
    return 0;
}

int serve(int argc, char** argv, const QString& windowClass) {
    QCoreApplication app(argc, argv);
    ipc::SingleInstance instance(windowClass);
    if (!instance.tryAcquire().valueOr(false))
        return 3;
    ipc::MessageServer server;
    server.setHandler([](const ipc::Message& m, const ipc::Peer&) -> qint64 {
        if (m.number == 9999)
            for (;;)
                QThread::sleep(10);
        if (m.number == 2155)
            QCoreApplication::quit();
        return m.number + m.wParam + m.lParam;
    });
    const core::Status listening = server.listen(instance);
    if (!listening) {
        std::fprintf(stderr, "%s\n", qPrintable(listening.errorText()));
        return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    QStringList a;
    for (int i = 0; i < argc; ++i)
        a << QString::fromLocal8Bit(argv[i]);
    if (a.size() < 3)
        return 64;
    if (a[1] == QLatin1String("send"))
        return send(a);
    if (a[1] == QLatin1String("rect")) {
        const QRect r = ipc::queryWindowRect(ipc::Target::id(a[2].toLongLong()));
        std::printf("%d,%d,%d,%d\n", r.left(), r.top(), r.width(), r.height());
        return 0;
    }
    if (a[1] == QLatin1String("hold")) {
        ipc::SingleInstance instance(a[2]);
        const auto held = instance.tryAcquire();
        if (!held || !*held) {
            std::printf("busy\n");
            return 3;
        }
        std::printf("held\n");
        std::fflush(stdout);
        for (;;)
            pause();
    }
    if (a[1] == QLatin1String("serve"))
        return serve(argc, argv, a[2]);
    if (a[1] == QLatin1String("sleep")) {
        QThread::msleep(a[2].toULong());
        return 0;
    }
    return 64;
}

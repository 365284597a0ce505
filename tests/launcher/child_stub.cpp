// A stand-in for a program the launcher starts. It writes its arguments to the file named by
// CHILD_REPORT, then plays CHILD_SCRIPT, a ';'-separated list of steps:
//   hide            send 2153 (1, 1) to the launcher named by its first argument
//   move:L,T        send 2154 (L, T)
//   close           send 2155 (1, 1)
//   sleep:MS        wait
// and exits 0. Every reply is appended to the report as "reply N R".

#include "platform/ipc/message_client.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QFile report(qEnvironmentVariable("CHILD_REPORT"));
    if (!report.open(QIODevice::WriteOnly | QIODevice::Text))
        return 3;
    const QStringList args = app.arguments().mid(1);
    report.write(("args " + args.join(QLatin1Char('|')) + QLatin1Char('\n')).toUtf8());
    report.flush();
    const ipc::Target launcher = ipc::Target::fromCommandLine(args.value(0));
    const auto send = [&](quint32 number, qint64 w, qint64 l) {
        auto r = ipc::sendMessage(launcher, ipc::Message{number, w, l, {}});
        report.write(QStringLiteral("reply %1 %2\n")
                         .arg(number)
                         .arg(r.ok() ? QString::number(*r) : QStringLiteral("error"))
                         .toUtf8());
        report.flush();
    };
    for (const QString& step :
         qEnvironmentVariable("CHILD_SCRIPT").split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (step == QStringLiteral("hide")) {
            send(ipc::kMsgLauncherHide, 1, 1);
        } else if (step.startsWith(QStringLiteral("move:"))) {
            const QStringList lt = step.mid(5).split(QLatin1Char(','));
            send(ipc::kMsgLauncherMove, lt.value(0).toLongLong(), lt.value(1).toLongLong());
        } else if (step == QStringLiteral("close")) {
            send(ipc::kMsgLauncherClose, 1, 1);
        } else if (step.startsWith(QStringLiteral("sleep:"))) {
            QThread::msleep(step.mid(6).toULong());
        }
    }
    return 0;
}

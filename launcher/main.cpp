// Portello: one instance per user; a second start brings the first to the front and ends.

#include "launcher/home_settings.h"
#include "launcher/home_window.h"
#include "launcher/launcher_entry.h"
#include "platform/ipc/message_client.h"
#include "platform/ipc/message_server.h"
#include "platform/ipc/single_instance.h"
#include "platform/skin/qt_translation.h"
#include "platform/skin/skin_style.h"
#include "platform/sys/paths.h"
#include "platform/sys/version_record.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

SUITE_VERSION_RECORD(1, 0, 0, 1);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString windowClass = QString::fromLatin1(ipc::kPortelloWindowClass);
    const QStringList args = app.arguments();

    if (args.size() > 2 && args.at(2) == QStringLiteral("/ReLoad"))
        launcher::waitForOldInstance(windowClass, launcher::kReloadWaitLimitMs);

    ipc::SingleInstance instance(windowClass);
    auto acquired = instance.tryAcquire();
    if (!acquired.ok() || !*acquired) {
        (void)ipc::sendMessage(ipc::Target::windowClass(windowClass),
                               ipc::Message{ipc::kMsgLauncherToFront, 1, 1, {}});
        return 0;
    }

    const QString appDir = sys::appDir();
    app.setApplicationName(QStringLiteral("Zelvaマルチメディア変換"));
    app.setApplicationDisplayName(QStringLiteral("Zelvaマルチメディア変換"));
    app.setWindowIcon(QIcon(appDir + QStringLiteral("launcher/ICOimage.png")));
    skin::applySkin(app, appDir + QStringLiteral("skins"), QStringLiteral("default"));
    skin::useJapaneseQtTexts(app);

    launcher::HomeWindow home(appDir, sys::dataPath(QStringLiteral("Options.bvs")));
    ipc::MessageServer server;
    server.setHandler([&home](const ipc::Message& m, const ipc::Peer& peer) -> qint64 {
        return launcher::answerMessage(home, m, peer.pid);
    });
    (void)server.listen(instance);

    if (QScreen* screen = app.primaryScreen()) {
        QRect frame(QPoint(0, 0), home.frameGeometry().size());
        frame.moveCenter(screen->availableGeometry().center());
        home.move(frame.topLeft());
    }
    home.show();
    return app.exec();
}

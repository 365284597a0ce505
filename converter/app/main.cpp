// Transvia: one instance per user. A second start brings the first to the front and ends; a
// start with "/ReLoad" first waits for the old instance to end. Started by the launcher, the
// main window covers the launcher's window and tells it to hide and, at the end, where to
// reappear.

#include "converter/options/edit_command.h"
#include "converter/options/settings_commands.h"
#include "converter/queue/program_state.h"
#include "converter/ui/main_window.h"
#include "converter/update/update_commands.h"
#include "platform/draw/font_config.h"
#include "platform/ipc/message_client.h"
#include "platform/ipc/message_server.h"
#include "platform/ipc/single_instance.h"
#include "platform/skin/message_box.h"
#include "platform/skin/qt_translation.h"
#include "platform/skin/skin_style.h"
#include "platform/sys/paths.h"
#include "platform/sys/version_record.h"
#include "texts/texts.h"

#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

SUITE_VERSION_RECORD(2, 60, 125, 0);

namespace {

int g_signalPipe[2] = {-1, -1};

void onTerminate(int) {
    const char byte = 1;
    (void)!::write(g_signalPipe[1], &byte, 1);
}

// An error that reaches the event loop is shown and the program carries on.
class TransviaApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            skin::messageBox(nullptr, skin::MessageKind::Error,
                             queue::exceptionMessageText(QString::fromLocal8Bit(e.what()), false),
                             applicationDisplayName() + QStringLiteral(" - Error"));
        } catch (...) {
            skin::messageBox(nullptr, skin::MessageKind::Error,
                             queue::exceptionMessageText(QString(), false),
                             applicationDisplayName() + QStringLiteral(" - Error"));
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    // Before any font is used: subtitles and overlay text share the shipped "Tahoma" alias.
    draw::useShippedFonts(sys::appDir());
    TransviaApplication app(argc, argv);
    const QString windowClass = QString::fromLatin1(ipc::kTransviaWindowClass);
    const QStringList args = app.arguments();

    if (queue::isReloadStart(args))
        queue::waitForOldInstance(windowClass);

    ipc::SingleInstance instance(windowClass);
    const auto acquired = instance.tryAcquire();
    if (!acquired.ok()) {
        std::fprintf(stderr, "transvia: %s\n", qPrintable(acquired.errorText()));
        return 1;
    }
    if (!*acquired) {
        const auto sent = ipc::sendMessage(ipc::Target::windowClass(windowClass),
                                           ipc::Message{ipc::kMsgBringToFront, 1, 1, {}});
        return sent.ok() ? 0 : 3;
    }

    // A polite end (log-out, kill) closes the window the normal way, so the log is kept, the
    // temporary files go and the launcher comes back. Caught from here on; a signal that comes
    // before the window exists waits in the pipe and closes the window once it is there.
    const bool signalsCaught = ::pipe2(g_signalPipe, O_CLOEXEC) == 0;
    if (signalsCaught) {
        std::signal(SIGTERM, onTerminate);
        std::signal(SIGINT, onTerminate);
    }

    const QString appDir = sys::appDir();
    app.setApplicationName(QStringLiteral("transvia"));
    app.setApplicationDisplayName(QString::fromUtf8(queue::kApplicationTitle));
    app.setWindowIcon(QIcon(appDir + QStringLiteral("converter/ICOimage.png")));
    skin::applySkin(app, appDir + QStringLiteral("skins"), QStringLiteral("default"));
    texts::readLanguageFile(appDir + QStringLiteral("Languages/jpn.lang"),
                            texts::Variant::Transvia);
    skin::useJapaneseButtonCaptions();
    skin::useJapaneseQtTexts(app);

    QStringList warnings;
    auto state = queue::startProgramState(args, &warnings);
    if (!state.ok()) {
        skin::messageBox(nullptr, skin::MessageKind::Error, state.errorText(),
                         QString::fromUtf8(queue::kApplicationTitle));
        return 1;
    }
    for (const QString& w : warnings)
        std::fprintf(stderr, "transvia: %s\n", qPrintable(w));

    queue::MainWindow window(std::move(*state));
    options::attachSettingsWindows(window);
    update::attachUpdateCommands(window);
    options::attachOptionWindow(window);
    ipc::MessageServer server;
    server.setHandler([&window](const ipc::Message& m, const ipc::Peer&) -> qint64 {
        if (m.number == ipc::kMsgBringToFront) {
            window.activateMe();
            return 1;
        }
        return 0;
    });
    if (auto listening = server.listen(instance); !listening.ok())
        std::fprintf(stderr, "transvia: %s\n", qPrintable(listening.errorText()));

    // Top-left on the launcher's top-left; (0, 0) without a launcher.
    const QRect launcher = ipc::queryWindowRect(window.state().LauncherWnd);
    window.move(launcher.topLeft());

    if (signalsCaught) {
        auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
            char byte = 0;
            (void)!::read(g_signalPipe[0], &byte, 1);
            window.close();
        });
    }

    window.show();
    window.activateWindow();
    return app.exec();
}

#include "slideshow/project/fotavia_program.h"

#include "platform/ipc/message_client.h"
#include "platform/ipc/message_server.h"
#include "platform/ipc/single_instance.h"
#include "platform/skin/message_box.h"
#include "platform/skin/qt_translation.h"
#include "platform/skin/skin_style.h"
#include "slideshow/preview/splash_window.h"
#include "slideshow/project/document_store.h"
#include "slideshow/project/document_types.h"
#include "slideshow/project/font_check.h"
#include "slideshow/project/main_window.h"
#include "slideshow/project/os_helpers.h"
#include "slideshow/project/render_link.h"
#include "slideshow/project/ui_texts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace project {

namespace {

int g_signalPipe[2] = {-1, -1};
constexpr qint64 kHandOverWaitMs = 5000;

void onTerminate(int) {
    const char byte = 1;
    // Nothing else is safe in a signal handler; the event loop does the closing.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT close the main window through its close sequence, as a desktop's log-out
// does, so the launcher is told where to reappear and work files are cleaned up.
void closeOnTerminate(QWidget* window) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(g_signalPipe[0], &byte, 1);
        window->close();
    });
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

} // namespace

QString documentArgument(const QStringList& arguments) {
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return QString();
    if (!ipc::Target::fromCommandLine(arguments.first()).isNull())
        return QString();
    return QFileInfo(arguments.first()).absoluteFilePath();
}

int handOverToFirstInstance(const QStringList& arguments) {
    const ipc::Target first =
        ipc::Target::windowClass(QString::fromLatin1(ipc::kFotaviaWindowClass));
    (void)ipc::sendMessage(first, ipc::Message{ipc::kMsgBringToFront, 1, 1, {}});
    if (!arguments.isEmpty()) {
        // The first instance's working folder is not ours: send the path as an absolute one.
        const QString path = QFileInfo(arguments.first()).absoluteFilePath();
        (void)ipc::sendMessage(first, ipc::Message{ipc::kMsgOpenDocument, 0, 0, path});
    }
    return 0;
}

int runFotavia(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    ipc::SingleInstance instance(QString::fromLatin1(ipc::kFotaviaWindowClass));
    const core::Result<bool> acquired = instance.tryAcquire();
    if (acquired.ok() && !acquired.value())
        return handOverToFirstInstance(arguments);
    if (!acquired.ok())
        qWarning("fotavia: single-instance check unavailable: %s",
                 qUtf8Printable(acquired.errorText()));

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("fotavia"));
    // No display name: the platform would append it to every title, and the dialogs already
    // carry the application title in their own.
    app.setApplicationVersion(QStringLiteral("1.0.0"));
    app.setDesktopFileName(QStringLiteral("fotavia"));

    const AppPaths paths = AppPaths::forProgram();
    skin::applySkin(app, paths.programDir + QStringLiteral("skins"), QStringLiteral("fotavia"));
    app.setWindowIcon(QIcon(paths.programDir + QStringLiteral("fotavia-ui/ICOimage.png")));
    skin::useJapaneseButtonCaptions();
    skin::useJapaneseQtTexts(app);
    loadUiTexts(paths.languageFile());
    QDir().mkpath(paths.tempDir());
    registerDocumentTypes(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                          QCoreApplication::applicationFilePath());

    SettingsPaths settingsPaths;
    settingsPaths.settingsFile = paths.settingsFile();
    settingsPaths.programDir = paths.programDir;
    settingsPaths.homeDir = specialFolder(SpecialFolder::Home);
    settingsPaths.myDoc =
        myDocFolder(specialFolder(SpecialFolder::Documents), uiText(u"Main", u"Output"));
    const Settings settings = readSettings(settingsPaths, fontInstalled);

    // The start picture comes in and holds before the main window is made; it plays out while
    // the window is made and goes when the window shows. Any argument: none.
    std::unique_ptr<slidepreview::SplashWindow> splash = slidepreview::SplashWindow::execute(
        arguments, QImage(paths.programDir + QStringLiteral("fotavia-ui/QDimage.png")),
        QRandomGenerator::global()->generate());
    if (splash)
        splash->waitForHold();

    LauncherLink launcher(arguments.value(0));
    DocumentStore documents(paths);
    documents.setFontCheck(fontInstalled);
    // The window's own storyboard, render and profile list answer for the rest.
    MainWindow window(paths, settings, launcher, {&documents, nullptr, nullptr, nullptr, nullptr});
    documents.attach(window, nullptr, settings.folders.value(QStringLiteral("SDD")),
                     settings.folders.value(QStringLiteral("ODD")));
    window.render().setListSaver([&documents] { documents.autoSave(); });
    window.setStartupArgument(documentArgument(arguments));
    qInfo("fotavia: main window at %d,%d size %dx%d", window.x(), window.y(), window.width(),
          window.height());

    ipc::MessageServer server;
    server.setHandler([&window](const ipc::Message& message, const ipc::Peer&) {
        return window.handleMessage(message);
    });
    if (acquired.ok()) {
        const core::Status listening = server.listen(instance);
        if (!listening.ok())
            qWarning("fotavia: no message endpoint: %s", qUtf8Printable(listening.errorText()));
    }
    closeOnTerminate(&window);
    window.show();
    window.activateWindow();
    splash.reset();
    const int code = app.exec();
    return code;
}

} // namespace project

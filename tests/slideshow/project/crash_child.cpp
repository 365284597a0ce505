// A Fotavia that dies: makes a show (or opens a complete document), marks the run as not
// ended normally, writes the automatic save as a render's start does and is killed, either
// after the save or (mode "during") while a second save is inside its document.
//
// crash_child FOLDER MODE [DOCUMENT]
#include "platform/skin/message_box.h"
#include "slideshow/project/document_store.h"
#include "slideshow/project/main_window.h"
#include "slideshow/project/settings.h"
#include "slideshow/storyboard/storyboard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <csignal>
#include <thread>

using namespace project;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString root = args[1];
    const QString mode = args[2];
    AppPaths paths;
    paths.programDir = root + "/program/";
    paths.dataDir = root + "/data/";
    paths.userTempFolder = root + "/private/";
    QDir().mkpath(paths.programDir);
    QDir().mkpath(paths.tempDir());
    skin::setMessageResponder([](const skin::MessageRequest&) { return skin::Button::No; });
    Settings settings;
    LauncherLink launcher{"", [](const ipc::Target&, const ipc::Message&) {}};
    NullEncoderService encoder;
    DocumentStore store(paths);
    MainWindow window(
        paths, settings, launcher,
        MainWindow::Services{&store, nullptr, &encoder, nullptr, nullptr, nullptr, nullptr});
    store.attach(window, nullptr, {}, {});
    storyboard::Storyboard& board = window.storyboard();
    if (mode == "padx") {
        if (!store.openDocument(args.value(3)))
            return 3;
        window.session().currentDocument = args.value(3);
    } else {
        // The show of the test's reference: three decorated pictures, a music file, a header.
        board.beginRestore();
        QStringList files;
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            storyboard::MyRec rec;
            rec.OriginalImageFileName = root + QString("/media/写真%1.png").arg(i);
            rec.ImageFileName = rec.OriginalImageFileName;
            rec.Text = QFileInfo(rec.OriginalImageFileName).fileName();
            rec.ImageIndex = 4;
            rec.PictureDelay = 3'000'000 + i;
            rec.TransitionDelay = 1'000'000;
            rec.TransitionID = 10 + i;
            rec.ImageSizeW = 64;
            rec.ImageSizeH = 48;
            rec.CutImageMode = -1;
            rec.AddTexts = "|%|1&Caption|&|10&10&Tahoma&40&3&65280&65535&1&0&100&0&0&0&0&4&50";
            files << rec.OriginalImageFileName;
            board.appendRestoredItem(rec);
        }
        storyboard::MyRec music;
        music.ValueType = storyboard::MyValueType::vtButton;
        music.OriginalImageFileName = root + "/media/song.mp3";
        music.ImageFileName = music.OriginalImageFileName;
        music.MusicDuration = 61'000'000;
        music.TransitionID = 1;
        music.PictureDelay = 3'000'000;
        music.TransitionDelay = 1'000'000;
        board.appendRestoredItem(music);
        board.restorePictures(files);
        board.endRestore();
        while (board.board().loading())
            app.processEvents(QEventLoop::AllEvents, 50);
        store.show().Header.Add = true;
        store.show().Header.Texts =
            "|%|1&Title|&|10&10&Tahoma&40&3&65280&65535&1&0&100&0&0&0&0&4&50";
        store.show().Header.DurationUs = 6'000'000;
        window.session().currentDocument = root + "/mine.pad";
    }
    // What a render's start does before it encodes.
    (void)saveOptionToIni(paths.settingsFile(), "NonNormalExit", "1");
    (void)saveOptionToIni(paths.settingsFile(), "LastFileName", window.session().currentDocument);
    store.autoSave();
    store.waitForBackgroundSave();
    if (mode == "during") {
        // The next start's save dies inside the document.
        store.setAutoSaveHook([] { std::raise(SIGKILL); });
        board.pictures().at(0).Text = "changed";
        store.autoSave();
        std::this_thread::sleep_for(std::chrono::seconds(30));
    }
    std::raise(SIGKILL);
    return 0;
}

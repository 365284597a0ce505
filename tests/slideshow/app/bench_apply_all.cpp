// Benchmark driver of bench/apply-all.sh: the main window with every JPEG of a folder on its
// storyboard, the first slide given a caption, a sticker and a border in the editor, and the
// copy of all three to every other slide through OK. Reports, on one line, the seconds from
// the OK click to the copy's done handler, the longest gap between ticks of a 10 ms
// main-thread timer from the copy's start on, the peak resident memory, and how long the OK
// handler itself took (it bakes the edited slide, then starts the copy).
//
// Usage: bench_apply_all <program folder> <picture folder> <workers>

#include "slideshow/editor/apply_all_button.h"
#include "slideshow/editor/copy_run.h"
#include "slideshow/editor/edit_window.h"
#include "slideshow/project/main_window.h"
#include "slideshow/storyboard/storyboard.h"
#include "slideshow/storyboard/storyboard_list.h"
#include "tests/support/peak_memory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace {

struct Dialogs : project::StoryboardDialogs {
    QStringList files;
    QStringList openFiles(QWidget*, const QString&, const QString&, const QString&, bool) override {
        return files;
    }
    std::optional<TemplateChoice> chooseTemplate(QWidget*, const std::vector<TemplateEntry>&, int,
                                                 bool, const QString&) override {
        return std::nullopt;
    }
};

struct Profiles : project::ProfileTableService {
    int rowCount() const override { return 1; }
    QString caption(int) const override { return "HD"; }
    QString profileString(int) const override {
        return "HD||MP4&mp4@1280*720&h264&30&aac+1280*720&h264&30&aac";
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_apply_all <program folder> <pictures> <workers>\n");
        return 2;
    }
    const QString program = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + '/';
    QDir dir(QString::fromLocal8Bit(argv[2]));
    QStringList files;
    for (const QString& name : dir.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    if (files.size() < 2)
        return 1;

    QTemporaryDir work;
    project::AppPaths paths;
    paths.programDir = program;
    paths.dataDir = work.path() + "/data/";
    paths.userTempFolder = work.path() + "/private/";
    QDir().mkpath(paths.tempDir());
    project::Settings settings;
    settings.profileIndex = 0;
    project::LauncherLink launcher{"", [](const ipc::Target&, const ipc::Message&) {}};
    project::NullDocumentService documents;
    project::NullEncoderService encoder;
    Profiles profiles;
    Dialogs dialogs;
    dialogs.files = files;
    project::MainWindow window(
        paths, settings, launcher,
        project::MainWindow::Services{&documents, nullptr, &encoder, nullptr, &profiles, &dialogs});
    window.setCopyWorkers(QByteArray(argv[3]).toInt());
    window.show();

    {
        QEventLoop adding;
        QObject::connect(&window.storyboard(), &storyboard::Storyboard::batchAdded, &adding,
                         &QEventLoop::quit);
        window.button(project::Command::AddPictures)->click();
        if (window.storyboard().pictures().count() < files.size())
            adding.exec();
    }
    if (window.storyboard().pictures().count() != files.size())
        return 1;
    storyboard::MyRec& first = window.storyboard().pictures().at(0);
    first.AddTexts = "|%|1&Fotavia|&|40&40&DejaVu Sans&60&3&0&0&1&0&100&0&0&0&0&4&50";
    first.AddImages = "|%|1&" + program + "pictures/adorn/01-star.png" +
                      "|&|200&200&100&100&100&0&0&0&0&16777215";
    first.hasAddImage = true;
    first.AddEdgeImage = program + "pictures/rim/01-white.png";
    window.editImages(0, 0);
    editor::EditWindow* e = window.slideEditor();
    if (!e)
        return 1;
    for (editor::ApplyItem item :
         {editor::kApplyCaptions, editor::kApplyPictures, editor::kApplyBorder})
        e->applyAllButton()->action(item)->trigger();

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    qint64 doneMs = -1;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    clock.start();
    e->okButton()->click();
    // OK itself bakes the edited slide on the main thread before the copy starts: that time
    // counts to the copy's total, the gaps are measured from the copy's start.
    const qint64 okMs = clock.elapsed();
    lastTick = okMs;
    ticker.start();
    if (e->copyRun()) {
        // A loop of its own: quitting the application would close the window, which asks
        // about the unsaved storyboard.
        QEventLoop copying;
        QObject::connect(e->copyRun(), &editor::CopyRun::finished, [&] {
            doneMs = clock.elapsed();
            copying.quit();
        });
        copying.exec();
    }
    if (doneMs < 0)
        return 1;
    int baked = 0;
    for (int i = 1; i < window.storyboard().pictures().count(); ++i)
        baked += window.storyboard().pictures().at(i).beEdited ? 1 : 0;
    if (baked != files.size() - 1) {
        std::fprintf(stderr, "only %d of %d slides baked\n", baked, int(files.size()) - 1);
        return 1;
    }
    std::printf("ours: %.2f s %lld ms %.0f MB (OK handler %lld ms)\n", doneMs / 1000.0,
                static_cast<long long>(longestGap), testsupport::peakResidentKb() / 1024.0,
                static_cast<long long>(okMs));
    return 0;
}

// The main window's conversion run: the start command and its questions, the runner's events,
// pause, resume and the stops, the progress window, the end of the run with the finished list
// or the completion text, and the action after completion.

#include "converter/queue/auto_optimize.h"
#include "converter/queue/queue_model.h"
#include "converter/queue/temp_folder.h"
#include "converter/ui/main_window.h"
#include "converter/ui/optimize_question.h"
#include "converter/ui/progress_window.h"
#include "converter/ui/small_windows.h"
#include "platform/dvd/title_source.h"
#include "platform/media/resolver_chain.h"
#include "platform/script/script_input.h"
#include "platform/skin/attention.h"
#include "platform/skin/message_box.h"
#include "platform/skin/picture_button.h"
#include "platform/sys/disk_space.h"
#include "platform/sys/power_actions.h"
#include "platform/sys/shell.h"
#include "texts/text_format.h"
#include "texts/texts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QTimer>
#include <QTreeView>

#include <mutex>

namespace queue {

namespace {

using texts::tx;

QString appTitle() {
    return QString::fromUtf8(kApplicationTitle);
}

// The timer belongs to parent. Calling start() again while it is pending restarts the wait, so a
// quick burst of starts ends in one timeout.
QTimer* oneShot(QObject* parent, int ms) {
    auto* t = new QTimer(parent);
    t->setSingleShot(true);
    t->setInterval(ms);
    return t;
}

// The encoders of a run come from here; tests put a factory of their own in place.
struct FactoryHolder {
    // Guards factory, which setEncoderFactory replaces and the runner's own factory copies out.
    std::mutex lock;
    ConversionRunner::EncoderFactory factory;
};

} // namespace

// Creates the runner, its input resolvers and the three one-shot timers. It has to run before the
// other methods here, as they use these members without a null check.
void MainWindow::buildRun() {
    // Shared by two lambdas, the setter in m_factory and the one given to the runner, so it lives
    // as long as either of them does.
    auto holder = std::make_shared<FactoryHolder>();
    // The run's own scripts in the private temporary folder are read by the script reader.
    auto resolvers = std::make_shared<media::InputResolverChain>();
    m_scriptResolver = std::make_shared<script::ScriptInputResolver>(m_state.TempDir);
    resolvers->add(m_scriptResolver);
    // Disc titles ("opendvd:…") are read by the DVD layer.
    resolvers->add(std::make_shared<dvd::InputResolver>());
    // The default factory captures the resolver chain by value and so keeps it alive.
    // m_scriptResolver is held separately because startConversion and stopAll talk to it directly.
    holder->factory = [resolvers] { return media::createEncoder(resolvers); };
    m_factory = [holder](ConversionRunner::EncoderFactory f) {
        std::lock_guard g(holder->lock);
        holder->factory = std::move(f);
    };
    m_runner = std::make_unique<ConversionRunner>(m_tasks, [holder] {
        // The factory is copied under the lock and called after it is released, so building an
        // encoder never holds the lock and a factory may itself call setEncoderFactory without a
        // deadlock.
        ConversionRunner::EncoderFactory f;
        {
            std::lock_guard g(holder->lock);
            f = holder->factory;
        }
        return f();
    });
    // m_progress is read when a sink is asked for, not when this is set, since the window is made
    // later, per run. Without a window the sink is empty.
    m_runner->previewFor = [this](int taskId, const QString& file) -> media::PreviewSink {
        if (!m_progress)
            return {};
        return m_progress->previewSink(taskId, file);
    };
    connect(m_runner.get(), &ConversionRunner::stateChanged, this, &MainWindow::runStateChanged);
    connect(m_runner.get(), &ConversionRunner::taskChanged, this, [this] { updateTaskbar(); });
    connect(m_runner.get(), &ConversionRunner::taskEnded, this, &MainWindow::runTaskEnded);
    connect(m_runner.get(), &ConversionRunner::prepareErrorAdded, this,
            [this](const QString& lines) {
                // Lines are collected at once, but the window opens from the timer, in a later
                // turn of the event loop. Errors that arrive close together restart the timer and
                // open it once.
                if (m_runErrors)
                    m_runErrors->addErrorLines({lines});
                m_timerStartConvert->start();
            });
    connect(m_runner.get(), &ConversionRunner::runFinished, this, &MainWindow::runFinished);

    m_timerStartConvert = oneShot(this, 1);
    connect(m_timerStartConvert, &QTimer::timeout, this, &MainWindow::timerStartConvert);
    m_timerFinished = oneShot(this, 100);
    connect(m_timerFinished, &QTimer::timeout, this, &MainWindow::timerFinished);
    m_timerAfterDone = oneShot(this, 1000);
    connect(m_timerAfterDone, &QTimer::timeout, this, &MainWindow::timerAfterDone);
}

// Works only after buildRun, which fills m_factory. Encoders that already exist keep their origin;
// the next one asked for comes from the new factory.
void MainWindow::setEncoderFactory(ConversionRunner::EncoderFactory factory) {
    m_factory(std::move(factory));
}

ProgressWindow* MainWindow::progressWindow() const {
    return m_progress;
}

QStringList MainWindow::finishedLinesOfRun() const {
    return m_runner->finishedLines();
}

// Asks the questions that can still call the start off and moves the outputs to the current
// folder. Returns false on the first No. The new output names stay in the records even when the
// second question is answered No.
bool MainWindow::confirmStart() {
    const std::vector<QueueNode*> checked = m_tasks.checkedTasks();
    // Room for the estimated outputs.
    std::vector<const MyRec*> recs;
    for (const QueueNode* n : checked)
        recs.push_back(&n->rec);
    const auto free = sys::freeDiskBytes(outputFolder());
    // Free bytes are rounded to the nearest MiB before the comparison: 1572864 bytes (1.5 MiB)
    // count as 2, one byte less counts as 1. An exact fit passes without a question, and so does a
    // folder whose free space can't be read.
    if (free.ok() && (*free + 524288) / 1048576 < getTotalOutputSize(recs)) {
        const QString text =
            texts::formatText(tx("Dialog", "OutputDisksizeConfirm"), {QStringLiteral("\n\r\n\r")});
        if (skin::messageBox(this, skin::MessageKind::Confirmation, text, appTitle(),
                             skin::Button::Yes | skin::Button::No) != skin::Button::Yes)
            return false;
    }
    m_state.UserStopedAll = false;
    // Every output goes to the current output folder; replacing existing ones is asked.
    bool exists = false;
    for (QueueNode* n : checked) {
        const QString name = QFileInfo(n->rec.OutputFileName).fileName();
        // A record without a file name has nothing to move and keeps its path as it is.
        if (name.isEmpty())
            continue;
        // Folder and name are joined as they stand, so outputFolder() has to end with a separator.
        n->rec.OutputFileName = outputFolder() + name;
        // The path is held twice, in the record and in its output settings, and both copies have
        // to change together.
        if (n->rec.OutFileSet)
            n->rec.OutFileSet->OutputFileName = n->rec.OutputFileName;
        // Once one existing file is found the disk is not asked again, but the loop goes on so
        // that the remaining tasks still get their new paths. One question then covers all of
        // them.
        exists = exists || QFileInfo::exists(n->rec.OutputFileName);
    }
    if (exists) {
        const QString text =
            texts::formatText(tx("Dialog", "ReConConfirmatiom"), {QStringLiteral("\n")});
        if (skin::messageBox(this, skin::MessageKind::Confirmation, text, appTitle(),
                             skin::Button::Yes | skin::Button::No) != skin::Button::Yes)
            return false;
    }
    return true;
}

// Starts a run over the ticked tasks. The questions come first, while a No can still leave without
// a run; then the settings are adjusted, the windows made and the options handed to the runner.
// Converting is already false between runFinished and the reset() done by the later timers, so the
// runner's state is checked too.
void MainWindow::startConversion() {
    if (m_state.Converting || !m_tasks.anyChecked() || m_runner->state() != RunState::Idle)
        return;
    if (!confirmStart())
        return;
    stopPreview();
    // A setting of zero or below still gives one encoder.
    int encoders = std::max(1, m_state.settings.ThreadCount);
    // DVD titles and chapters read one disc: several at a time are slow.
    int dvdTasks = 0;
    // Counts ticked top-level titles and chapters that aren't merged. With ThreadCount 4 and two
    // such titles the question appears: Yes brings the run down to 1 encoder, No keeps 4. A single
    // title asks nothing.
    for (const QueueNode* n : m_tasks.checkedTasks())
        if (n->isTopLevel() && !n->rec.Merged &&
            (n->rec.ImageIndex == kNodeDvdTitle || n->rec.ImageIndex == kNodeDvdChapter))
            ++dvdTasks;
    if (encoders > 1 && dvdTasks > 1) {
        const QString text = texts::formatText(tx("Dialog", "DVDCount"), {QStringLiteral("\n")});
        if (skin::messageBox(this, skin::MessageKind::Confirmation, text, appTitle(),
                             skin::Button::Yes | skin::Button::No) == skin::Button::Yes)
            encoders = 1;
    }
    m_queue->scrollToTop();

    // Profile values above the input's are lowered, asked per task unless AutoOpt is on.
    std::vector<OutFileSet*> tasks;
    // The pointers stay owned by the queue's records; tasks without output settings are left out.
    for (QueueNode* n : m_tasks.checkedTasks())
        if (n->rec.OutFileSet)
            tasks.push_back(n->rec.OutFileSet.get());
    // Yes to All turns AutoOpt on for good (stored at once) and asks nothing more.
    const int scriptMemoryMiB = autoOptimizeRun(tasks, m_state.settings.AutoOpt,
                                                m_state.OptionsFile, skinOptimizeQuestion(this));

    // Set before the runner starts, because timerStartConvert, pauseResume and the stop commands
    // do nothing while it is false, and events may arrive as soon as the run begins.
    m_state.Converting = true;
    // Undoes the stopIndexing() of an earlier stopAll, so that scripts can be indexed again in
    // this run.
    m_scriptResolver->allowIndexing();
    // The same flag goes to the runner's options below, there without the negation; the two have
    // to agree.
    m_scriptResolver->setOwnSubtitles(!m_hideOwnSubtitles);
    m_chkAll->setEnabled(false);
    m_btnOptions->setEnabled(false);
    // Each run collects its preparation errors in a window of its own, which runFinished drops.
    m_runErrors = std::make_unique<AddFileWindow>(this);
    // The window exists only for runs with real-time preview, which is why the other methods test
    // m_progress before using it.
    if (showsRealtimePreview() && !m_progress) {
        ProgressWindow::Callbacks cb;
        // Tasks are found by output path, ignoring case, among the ticked ones. A Progress of 42.5
        // is formatted as "42.50"; the percent sign is added after formatText, so it isn't read as
        // part of the format.
        cb.taskProgress = [this](const QString& file, QString* text) -> double {
            for (QueueNode* n : m_tasks.checkedTasks())
                if (n->rec.OutputFileName.compare(file, Qt::CaseInsensitive) == 0) {
                    if (text)
                        *text = texts::formatText(tx("Main", "ListTitle4") + " : %.2f",
                                                  {n->rec.Progress}) +
                                QStringLiteral("% , ") + tx("Main", "ListTitle5") +
                                QStringLiteral(" : ") + n->rec.elespTime + QStringLiteral(" , ") +
                                tx("Main", "ListTitle6") + QStringLiteral(" : ") +
                                n->rec.OutputSize;
                    return n->rec.Progress;
                }
            // ProgressWindow::refresh leaves its gauge alone when the result is 0, so this text
            // doesn't replace the last one shown there.
            if (text)
                *text = QStringLiteral("0:00:00|:00:00");
            return 0;
        };
        cb.taskIdOf = [this](const QString& file) {
            for (QueueNode* n : m_tasks.checkedTasks())
                if (n->rec.OutputFileName.compare(file, Qt::CaseInsensitive) == 0)
                    return n->rec.TaskID;
            // ProgressWindow::closePage takes a negative id as no task and stops nothing.
            return -1;
        };
        cb.pauseResume = [this] { pauseResume(); };
        cb.isPaused = [this] { return m_runner->isPaused(); };
        // The result matters: ProgressWindow::closeEvent lets the window close only when this
        // returns true.
        cb.stopAll = [this] { return stopAll(); };
        cb.stopTask = [this](int id, const QString& file) {
            m_runner->stopTask(id, file);
            m_queue->viewport()->update();
        };
        cb.setAfterDone = [this](int mode) { setAfterDone(mode); };
        // The dialog is given no Qt parent, so it has to be deleted explicitly at the end of the
        // run.
        m_progress =
            new ProgressWindow(this, m_state.AppDir, m_state.settings.AfterConversionDoneMode,
                               m_state.AdHidden, std::move(cb));
        m_progress->setPromotionAddress(promotionClickAddress(m_state));
        m_progress->setPromotion(m_state.AdCaption, m_state.AdPicture, m_state.AdPictureTag);
    }
    updateEnables(true);

    ConversionRunner::StartOptions options;
    options.encoders = encoders;
    options.options.outputFolder = outputFolder();
    options.options.cpuThreadsCount = m_state.CPUThreadsCount;
    options.options.multiThreadingEncoding = m_state.settings.MultiThreadingEncoding;
    options.hideOwnSubtitles = m_hideOwnSubtitles;
    options.scripts.programFolder = m_state.AppDir;
    options.scripts.tempFolder = m_state.TempDir;
    // This limit comes from autoOptimizeRun, so that call has to precede the filling of the
    // options.
    options.scripts.memoryMaxMiB = scriptMemoryMiB;
    // Inputs are indexed before a task takes the run-wide preparation lock.
    options.indexFile = script::prepareIndexFile;
    options.logFile = m_state.logFile;
    // Any stored value other than lower or higher runs at normal priority.
    options.priority =
        m_state.settings.ThreadPriority == kThreadPriorityLower    ? QThread::LowPriority
        : m_state.settings.ThreadPriority == kThreadPriorityHigher ? QThread::HighPriority
                                                                   : QThread::NormalPriority;
    // The taskbar is set before start(), so that state changes reported by the runner come after
    // these values and aren't overwritten.
    m_taskbar.setPercent(0);
    m_taskbar.setState(sys::TaskbarState::Normal);
    if (!m_runner->start(options)) {
        m_state.Converting = false;
        m_chkAll->setEnabled(true);
        delete m_progress;
        updateEnables(true);
        return;
    }
    // This only sets a flag. The window itself appears from its own refresh() once a first preview
    // page exists.
    if (m_progress)
        m_progress->setShowed(true);
}

// Other states leave the taskbar as it is; stopAll and runFinished clear it.
void MainWindow::runStateChanged(RunState state) {
    if (state == RunState::Paused)
        m_taskbar.setState(sys::TaskbarState::Paused);
    else if (state == RunState::Running || state == RunState::Preparing)
        m_taskbar.setState(sys::TaskbarState::Normal);
    updateEnables(true);
}

// The outcome plays no part here: however the task ended, its preview page is closed.
void MainWindow::runTaskEnded(int taskId, TaskOutcome) {
    if (m_progress)
        m_progress->taskEnded(taskId);
    updateTaskbar();
    updateEnables(true);
}

void MainWindow::updateTaskbar() {
    m_taskbar.setPercent(m_runner->overallPercent());
}

// Shows the errors gathered by the prepareErrorAdded handler. A window that is already open is
// left alone, as that handler has added the new lines to it. It is opened with show(), so the run
// goes on behind it; runFinished shows the errors once more in a modal window.
void MainWindow::timerStartConvert() {
    // Preparation errors are shown while the run goes on.
    if (!m_runErrors || !m_runErrors->hasErrors() || !m_state.Converting)
        return;
    if (m_runErrors->isVisible())
        return;
    m_runErrors->showErrorView(tx("AddFile", "Error"), tx("AddFile", "Caption"));
    m_runErrors->show();
    raise();
}

// Ends a run in one of two ways. When the main window is closing, the runner is reset here and
// nothing is shown. Otherwise the progress window goes, errors are shown, the queue and buttons
// return to their idle state, and timerFinished carries on with the result.
void MainWindow::runFinished() {
    if (m_closing) {
        // Every encoder has ended: the window closes now, without the lists of the run.
        m_state.Converting = false;
        m_runErrors.reset();
        m_taskbar.setState(sys::TaskbarState::None);
        // timerFinished and timerAfterDone, which otherwise make these two calls, aren't started
        // on this path.
        m_runner->enterAfterDone();
        m_runner->reset();
        if (m_closeWhenRunEnds) {
            m_closeWhenRunEnds = false;
            // After the ended encoders are deleted (their deletions are already posted).
            QTimer::singleShot(0, this, &QWidget::close);
        }
        return;
    }
    if (m_progress) {
        // This has to come before close(): with the flag still set, closeEvent would ask the stop
        // question for a run that is already over.
        m_progress->setUserClosed(false);
        m_progress->hide();
        m_progress->close();
        // The destructor closes the remaining previewers and enables the main window again, so the
        // boxes below open over a usable window.
        delete m_progress;
    }
    if (m_runErrors) {
        // The window may still be open from timerStartConvert, so it is hidden before it is shown
        // modally. Converting is still true meanwhile, which keeps startConversion from beginning
        // another run under it.
        if (m_runErrors->hasErrors()) {
            m_runErrors->hide();
            m_runErrors->showErrorView(tx("AddFile", "ErrFiles"));
            showModal(*m_runErrors);
        }
        m_runErrors.reset();
    }
    m_state.Converting = false;
    m_chkAll->setEnabled(true);
    m_btnOptions->setEnabled(true);
    m_taskbar.setState(sys::TaskbarState::None);
    m_tasks.resetTaskNodes();
    // Read after resetTaskNodes, so the box follows the ticks as the reset left them.
    m_chkAll->setChecked(m_tasks.isCheckedAllRootNode());
    // The run's scripts live in this folder, so it is emptied only now that no encoder reads them.
    deleteTempFiles(m_state.TempDir);
    setEnabled(true);
    updateEnables(true);
    m_queue->viewport()->update();
    // The result is shown from the timer, after this slot has returned to the runner.
    m_timerFinished->start();
}

// Shows how the run ended. With finished lines and no stop by the user, the list is shown,
// runEnded(0) is sent and no action follows. In the other cases the completion text depends on
// decideAfterDone, and timerAfterDone does the rest one second later.
void MainWindow::timerFinished() {
    skin::requestAttention(this);
    const QStringList lines = m_runner->finishedLines();
    if (!lines.isEmpty() && !m_runner->userStoppedAll()) {
        // A finished list takes the place of the completion text and the action.
        FinishedWindow finished(this);
        finished.setLines(lines);
        showModal(finished);
        m_runner->enterAfterDone();
        m_runner->reset();
        Q_EMIT runEnded(0);
        return;
    }
    const AfterDoneDecision d = decideAfterDone(m_state.settings.AfterConversionDoneMode, false,
                                                m_runner->userStoppedAll());
    if (d.showCompletion)
        skin::messageBox(this, skin::MessageKind::Information, tx("Dialog", "Finished"), appTitle(),
                         skin::Button::Ok);
    m_runner->enterAfterDone();
    m_timerAfterDone->start();
}

// Carries out the action after completion. The mode is read again instead of being kept from
// timerFinished, so a setting changed in between is the one that counts.
void MainWindow::timerAfterDone() {
    const AfterDoneDecision d = decideAfterDone(m_state.settings.AfterConversionDoneMode, false,
                                                m_runner->userStoppedAll());
    // The decision is taken first because it asks the runner whether the user stopped the run.
    m_runner->reset();
    core::Status done;
    switch (d.action) {
    case kAfterDoneOpenFolder:
        done = sys::openFolder(outputFolder());
        break;
    case kAfterDoneExit:
        // Posted to the event loop, so runEnded is sent before the window closes.
        QTimer::singleShot(0, this, &QWidget::close);
        break;
    default:
        // A mode without a power action gives an empty result here, and nothing is done.
        if (const auto power = sys::afterDonePowerAction(d.action))
            done = sys::requestPowerAction(*power);
        break;
    }
    // Only the power actions report a failure; a folder that can't be opened is passed over
    // silently.
    if (!done.ok() && d.action >= kAfterDoneShutDown)
        skin::messageBox(this, skin::MessageKind::Error,
                         QStringLiteral("error: ") + done.errorText(), appTitle(),
                         skin::Button::Ok);
    Q_EMIT runEnded(d.action);
}

// The button's tag holds the direction: 0 means running, so the click pauses; 3 means paused, so
// it resumes. showPaused has to follow each change, or the next click would go the wrong way.
void MainWindow::pauseResume() {
    if (!m_state.Converting)
        return;
    const bool pause = m_btnPauseResume->tag() == 0;
    if (pause)
        m_runner->pauseAll();
    else
        m_runner->resumeAll();
    showPaused(pause);
    m_taskbar.setState(pause ? sys::TaskbarState::Paused : sys::TaskbarState::Normal);
}

void MainWindow::showPaused(bool paused) {
    m_btnPauseResume->setTag(paused ? 3 : 0);
    m_pauseAction->setText(tx("Main", paused ? "Menu_Actions_Resume" : "Menu_Actions_Pause"));
    m_btnPauseResume->setToolTip(tx("Hint", paused ? "ResumeHint" : "PauseHint"));
    // The progress window asks the runner for its state, so the runner has to be paused or resumed
    // before showPaused is called.
    if (m_progress)
        m_progress->updatePauseCaption();
}

// Returns true only when a run was going and the question was answered Yes.
bool MainWindow::stopAll() {
    if (!m_state.Converting)
        return false;
    // A paused run stays paused while the question is open, and after No.
    const skin::Button answer =
        skin::messageBox(this, skin::MessageKind::Confirmation, tx("Dialog", "BeforeStop"),
                         appTitle() + QStringLiteral(" - ") + tx("Dialog", "Stop"),
                         skin::Button::Yes | skin::Button::No);
    if (answer != skin::Button::Yes)
        return false;
    m_state.UserStopedAll = true;
    // Only hidden here; runFinished deletes it when the runner reports the end.
    if (m_progress)
        m_progress->hide();
    raise();
    // Paused encoders are stopped where they stand, without resuming them first; a script
    // being indexed stops too.
    m_scriptResolver->stopIndexing();
    m_runner->stopAll();
    // Puts the button's tag back to 0, so that the next run starts with Pause even if this one was
    // stopped while paused.
    showPaused(false);
    m_taskbar.setState(sys::TaskbarState::None);
    return true;
}

// Stops the selected tasks without a question. Nodes with a negative TaskIndex are passed over.
void MainWindow::stopSelected() {
    if (!m_state.Converting)
        return;
    for (QueueNode* n : selectedNodes())
        if (n->rec.TaskIndex >= 0)
            m_runner->stopTask(n->rec.TaskID);
    m_queue->viewport()->update();
}

} // namespace queue

/*
 * Carries one render from the start command to the after-done action. start() runs its checks and
 * dialogs in a fixed order, plans the request and prepares a job; launch(), which runJob() enters
 * directly, connects that job to a RenderRun and to the view. The encoder then starts from
 * viewShown(), or at once without a view, and onJobFinished() is the single end for success,
 * failure and stop. A non-null m_job means busy, while m_startCount and m_ended keep the start and
 * the end from happening twice.
 */
#include "slideshow/render/job/render_controller.h"

#include "slideshow/render/output/output_mode.h"
#include "slideshow/render/slide/draw_problem.h"

#include <QEventLoop>
#include <QFileInfo>

namespace job {

namespace {

QString orDefault(const QString& text, const char* fallback) {
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

// Compares file names exactly and keeps the order. A file listed twice loses both records.
std::vector<storyboard::MyRec> without(const std::vector<storyboard::MyRec>& records,
                                       const QStringList& files) {
    std::vector<storyboard::MyRec> out;
    for (const auto& r : records)
        if (!files.contains(r.ImageFileName))
            out.push_back(r);
    return out;
}

constexpr int kDiskCheckMs = 30000;

} // namespace

// m_freeSpace serves checkDiskNow() alone; the check in start() takes its query from the hooks.
RenderController::RenderController(std::unique_ptr<RenderUi> ui, QObject* parent)
    : QObject(parent), m_ui(std::move(ui)), m_freeSpace(defaultFreeSpaceQuery()) {
    m_diskCheck.setInterval(kDiskCheckMs);
    connect(&m_diskCheck, &QTimer::timeout, this, &RenderController::checkDiskNow);
}

RenderController::~RenderController() {
    // Waits while all members still exist, because the end of the encoder is handled by
    // onJobFinished(), which uses the view, the hooks and the run.
    if (m_job && m_job->isRunning())
        stopAndWait();
}

void RenderController::message(NoticeKind kind, const QString& text) {
    // Without a ui the text goes to the log, where warnings and errors share the warning level.
    if (m_ui) {
        m_ui->notify(kind, text, m_hooks.progressTexts.applicationTitle);
        return;
    }
    if (kind == NoticeKind::Information)
        qInfo("render: %s", qUtf8Printable(text));
    else
        qWarning("render: %s", qUtf8Printable(text));
}

bool RenderController::start(StartInputs inputs, StartHooks hooks) {
    // While a job exists the start command acts as the stop command. The new inputs and hooks are
    // dropped, so those of the running job stay in force.
    if (m_job) {
        requestStop();
        return false;
    }
    // Stored before the first check, since message() takes the box title from m_hooks.
    m_inputs = std::move(inputs);
    m_hooks = std::move(hooks);

    // Disk room of the output folder, as the user wrote it.
    if (m_hooks.outputFolder && m_hooks.neededMb) {
        const QString folder = m_hooks.outputFolder();
        // Measured for the full picture list, before missing files are taken out. The check is
        // skipped unless both the folder and the size hook are set.
        const core::Status room = checkDiskRoom(
            folder, m_hooks.neededMb(m_inputs.pictures),
            m_hooks.freeMb ? m_hooks.freeMb : defaultFreeSpaceQuery(),
            m_hooks.diskRoomText.isEmpty() ? defaultDiskRoomText() : m_hooks.diskRoomText);
        if (!room) {
            message(NoticeKind::Warning, room.errorText());
            if (m_hooks.onDiskShort)
                m_hooks.onDiskShort();
            return false;
        }
    }

    // Files that have gone: each told once, then removed from the lists by the main window.
    const QString missingText =
        orDefault(m_hooks.missingFileText,
                  "The file %1 could not be opened: it was not found. It may have been moved, "
                  "deleted or renamed.");
    const QStringList goneP = missingFiles(m_inputs.pictures);
    const QStringList goneM = missingFiles(m_inputs.music);
    for (const QString& f : goneP + goneM)
        message(NoticeKind::Warning, missingText.arg(f));
    if (!goneP.isEmpty() || !goneM.isEmpty()) {
        // The controller's own copies are shortened as well as the main window's lists, so the
        // output dialog and the plan no longer see the missing files.
        m_inputs.pictures = without(m_inputs.pictures, goneP);
        m_inputs.music = without(m_inputs.music, goneM);
        if (m_hooks.removeMissing)
            m_hooks.removeMissing(goneP, goneM);
    }
    if (m_inputs.pictures.empty())
        return false;

    // Without an askOutput hook the choice keeps mode 0, which the next test treats as a cancel.
    const OutputChoice choice =
        m_hooks.askOutput ? m_hooks.askOutput(m_inputs.pictures, m_inputs.music) : OutputChoice{};
    if (choice.mode == 0 || choice.outputFile.isEmpty())
        return false;
    if (m_hooks.showAfterDialog)
        m_inputs.show = m_hooks.showAfterDialog();
    if (m_hooks.saveLists && (!m_inputs.pictures.empty() || !m_inputs.music.empty()))
        m_hooks.saveLists();

    RenderRequest request;
    request.pictures = m_inputs.pictures;
    request.music = m_inputs.music;
    request.profile = choice.profile;
    request.outputFile = choice.outputFile;
    request.outputMode = choice.mode;
    request.fill = m_inputs.fill;
    request.stretchSmall = m_inputs.stretchSmall;
    request.decor = m_inputs.decor;
    request.headerDurationUs = m_inputs.headerDurationUs;
    request.trailerDurationUs = m_inputs.trailerDurationUs;
    // With a show the request is planned twice. The first pass works on a copy and only yields the
    // frame size that composeShowDecor() needs; picture times it fitted are thrown away with it.
    // The second pass, below, plans the unchanged records with the composed decorations.
    if (m_inputs.show) {
        // The decorations are made at the frame size the chosen profile gives.
        auto sized = planRender(request);
        if (!sized) {
            message(NoticeKind::Error, QStringLiteral("Error : ") + sized.errorText());
            return false;
        }
        ShowDecor show = composeShowDecor(*m_inputs.show, sized->frameSize);
        // Problems in the decorations are told but do not stop the start.
        for (const slide::DrawProblem& p : show.problems)
            message(NoticeKind::Warning,
                    slide::defaultMessage(p.kind, QFileInfo(p.file).fileName()));
        request.fill = request.fill || show.templateOn();
        request.decor = std::move(show.decor);
        request.headerDurationUs = show.headerDurationUs;
        request.trailerDurationUs = show.trailerDurationUs;
        request.musicThroughHeader = show.musicThroughHeader;
    }
    auto plan = planRender(std::move(request));
    if (!plan) {
        message(NoticeKind::Error, QStringLiteral("Error : ") + plan.errorText());
        return false;
    }
    // The plan's request holds the picture records after outputPlan() has fitted their times, so
    // these are handed to the hook, not m_inputs.pictures.
    if (output::fitsPictureTimes(choice.mode) && m_hooks.applyFittedTimes)
        m_hooks.applyFittedTimes(plan->request.pictures);
    if (m_hooks.confirmFrameSize &&
        !m_hooks.confirmFrameSize(plan->frameSize, plan->request.pictures, plan->request.music))
        return false;
    if (m_hooks.askSmallPictures) {
        const std::optional<bool> stretch =
            m_hooks.askSmallPictures(plan->frameSize, plan->request.pictures);
        if (!stretch)
            return false;
        // May be changed after planning: planRender() does not use stretchSmall, and
        // RenderJob::prepare() reads it from the plan's request.
        plan->request.stretchSmall = *stretch;
    }

    // The job stays local until it is prepared. On failure it is freed here and m_job remains
    // null, so the next start() is not mistaken for a stop.
    auto job = std::make_unique<RenderJob>(std::move(plan.value()));
    const core::Status prepared = job->prepare();
    if (!prepared) {
        message(NoticeKind::Error, QStringLiteral("Error : ") + prepared.errorText());
        return false;
    }
    if (m_hooks.beforeEncoder)
        m_hooks.beforeEncoder();
    return launch(std::move(job));
}

bool RenderController::runJob(std::unique_ptr<RenderJob> job, StartHooks hooks) {
    if (m_job || !job)
        return false;
    // Clears what an earlier start() left behind. The index is set as well because the default of
    // StartInputs is 1, not AfterDone::Nothing.
    m_inputs = StartInputs{};
    m_inputs.afterDoneIndex = int(AfterDone::Nothing);
    m_hooks = std::move(hooks);
    return launch(std::move(job));
}

bool RenderController::launch(std::unique_ptr<RenderJob> job) {
    m_job = std::move(job);
    // The callbacks look at m_view when called, not now: the view is made further down and is set
    // to null at the end. Without a view the stop question counts as answered with yes, and the
    // disk warning goes through message().
    m_run = std::make_unique<RenderRun>(
        *m_job,
        RenderRun::Callbacks{[this] { return m_view ? m_view->askStop() : true; },
                             [this](const QString& folder, int64_t freeMb) {
                                 if (m_view)
                                     m_view->warnLowDisk(folder, freeMb);
                                 else
                                     message(NoticeKind::Warning,
                                             m_hooks.progressTexts.lowDisk.arg(folder).arg(freeMb));
                             }});
    connect(m_run.get(), &RenderRun::stateChanged, this, &RenderController::onStateChanged);
    connect(m_job.get(), &RenderJob::progress, this, &RenderController::onProgress);
    connect(m_job.get(), &RenderJob::finished, this, &RenderController::onJobFinished);
    // Reset before the view is made, because viewShown() decides by these two whether to start the
    // encoder.
    m_startCount = 0;
    m_ended = false;
    m_clock = ElapsedClock{};
    m_wall.invalidate();

    // Paired with setRunning(false) in onJobFinished(), which a failed encoder start reaches too.
    if (m_hooks.setRunning)
        m_hooks.setRunning(true);
    m_view = m_ui ? m_ui->makeProgressView(m_job->plan(), m_hooks.progressTexts, *this) : nullptr;
    // Headless, or when the ui gives no view, nobody would report a first show. The result is true
    // even if the encoder fails to start; that failure arrives through runFinished.
    if (!m_view) {
        startEncoder();
        return true;
    }
    // The sink has to be in place before present(), which leads to the encoder's start.
    if (media::PreviewSink sink = m_view->previewSink())
        m_job->setPreview(std::move(sink));
    // The view's first show or activation starts the encoder.
    m_view->present();
    return true;
}

void RenderController::viewShown() {
    // The view reports every activation; the start count lets only the first one through.
    if (m_job && m_startCount == 0 && !m_ended)
        startEncoder();
}

void RenderController::startEncoder() {
    // Counted before the start, so that a viewShown() arriving meanwhile cannot start the encoder
    // again.
    ++m_startCount;
    const core::Status st = m_job->start();
    if (!st) {
        // A failed start takes the same way as a failed run: the view closes, the commands are
        // unlocked, the error is told and runFinished is emitted.
        onJobFinished(
            {media::FinishState::Failed, st.errorText(), m_job->plan().request.outputFile});
        return;
    }
    qInfo("render: encoder started for %s", qUtf8Printable(m_job->plan().request.outputFile));
    m_wall.start();
    m_diskCheck.start();
    if (m_view)
        m_view->runStarted();
    m_run->started();
}

void RenderController::pauseRequested() {
    if (m_run)
        m_run->togglePause();
}

void RenderController::stopRequested() {
    if (m_run)
        m_run->requestStop();
}

void RenderController::requestStop() {
    stopRequested();
}

void RenderController::pause() {
    // togglePause() works both ways, so the state is tested first; a second pause() would
    // otherwise resume the run.
    if (m_run && m_run->state() == RunState::Running)
        m_run->togglePause();
}

void RenderController::resume() {
    if (m_run && m_run->state() == RunState::Paused)
        m_run->togglePause();
}

void RenderController::onStateChanged(RunState state) {
    // Other states do not concern the pause display; the end of a run arrives through
    // onJobFinished().
    if (state != RunState::Paused && state != RunState::Running)
        return;
    const bool paused = state == RunState::Paused;
    if (m_view)
        m_view->showPaused(paused);
    Q_EMIT pausedChanged(paused);
}

void RenderController::onProgress(const media::Progress& p) {
    if (!m_job)
        return;
    // Progress that comes before m_wall is started counts as 0 ms, since an invalid QElapsedTimer
    // has no usable reading.
    m_clock.onProgress(m_wall.isValid() ? m_wall.elapsed() : 0);
    const GaugeState g = gaugeState(m_hooks.progressTexts.converting, m_job->plan().timeLengthUs,
                                    p.doneUs, m_clock.elapsedMs(), p.bytesWritten);
    if (m_view)
        m_view->showGauge(g);
    if (m_hooks.percentChanged)
        m_hooks.percentChanged(g.value);
}

void RenderController::checkDiskNow() {
    // The check may open a box that stays up for long. With the timer stopped no second check can
    // come in behind it, and the next 30 seconds count from the moment the box is closed.
    m_diskCheck.stop();
    if (!m_job || m_ended)
        return;
    const QString folder = QFileInfo(m_job->plan().request.outputFile).absolutePath();
    const int64_t freeMb = m_freeSpace ? m_freeSpace(folder) : -1;
    // A negative figure means the free space is unknown, and the check is skipped; 0 MiB is a real
    // value and is checked.
    if (freeMb >= 0)
        m_run->checkDisk(folder, freeMb);
    // Tested again, because the run may have ended while the warning was open.
    if (!m_ended)
        m_diskCheck.start();
}

void RenderController::stopAndWait() {
    if (!m_job)
        return;
    RenderJob* job = m_job.get();
    if (!job->isRunning())
        return;
    // The stop goes straight to the job, past RenderRun and its question. The nested loop keeps
    // events flowing and quits on runFinished, which onJobFinished() emits after its messages, so
    // the wait includes those.
    QEventLoop loop;
    connect(this, &RenderController::runFinished, &loop, &QEventLoop::quit);
    job->stop();
    loop.exec();
}

void RenderController::onJobFinished(const media::FinishInfo& info) {
    // Lets the end through once: it can come from startEncoder() as well as from the job's
    // finished signal.
    if (m_ended || !m_job)
        return;
    m_ended = true;
    m_diskCheck.stop();
    m_run->finish(info);
    const bool userStopped = m_run->userStopped();
    // The findings are copied out while m_job is still set; it is moved away below, before any of
    // them is told.
    const QStringList vanished = m_job->missingFiles();
    const QString audioError = m_job->audioError();
    if (m_view)
        m_view->runEnded();
    m_view = nullptr;
    const QStringList unreadable = m_job->unreadableFiles();
    if (m_hooks.setRunning)
        m_hooks.setRunning(false);
    // The encoder has ended; the job (and its threads) and its run can go after this event.
    // Held until then, so that a controller that goes first still frees them.
    m_endedRun = std::move(m_run);
    // From here isConverting() is false, so a slot of runFinished already sees the controller as
    // idle.
    m_endedJob = std::move(m_job);
    // This code can run inside the job's own signal, where deleting the job would destroy the
    // sender in mid-call. The run goes first because it was built on a reference to the job.
    QTimer::singleShot(0, this, [this] {
        m_endedRun.reset();
        m_endedJob.reset();
    });

    // What the run found, told now on the main thread: each vanished picture once, then the
    // items are removed.
    const QString vanishedText = orDefault(
        m_hooks.vanishedFileText,
        "The file %1 could not be found while the video was made; the picture before it was "
        "shown instead. The item is removed from the list.");
    for (const QString& f : vanished)
        message(NoticeKind::Warning, vanishedText.arg(f));
    // A picture that is there but cannot be decoded is told once and stays in the list.
    for (const QString& f : unreadable)
        message(NoticeKind::Warning,
                slide::defaultMessage(slide::ProblemKind::UnreadableFile, QFileInfo(f).fileName()));
    if (!vanished.isEmpty() && m_hooks.removeMissing)
        m_hooks.removeMissing(vanished, {});
    if (!audioError.isEmpty())
        message(NoticeKind::Error, QStringLiteral("Error : ") + audioError);
    if (info.state == media::FinishState::Failed)
        message(NoticeKind::Error, QStringLiteral("Error : ") + info.errorText);

    Q_EMIT runFinished(info, userStopped);

    // Index and hooks are copied into the timer's lambda: a new start() before it fires replaces
    // m_inputs and m_hooks, and must not change the action of the run that ended.
    const int index = m_inputs.afterDoneIndex;
    const AfterDoneHooks after = m_hooks.afterDone;
    QTimer::singleShot(1, this,
                       [index, userStopped, after] { runAfterDone(index, userStopped, after); });
}

} // namespace job

#include "slideshow/render/job/render_controller.h"

#include "platform/skin/message_box.h"
#include "slideshow/render/slide/draw_problem.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace job {

namespace {

QString orDefault(const QString& text, const char* fallback) {
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

std::vector<storyboard::MyRec> without(const std::vector<storyboard::MyRec>& records,
                                       const QStringList& files) {
    std::vector<storyboard::MyRec> out;
    for (const auto& r : records)
        if (!files.contains(r.ImageFileName))
            out.push_back(r);
    return out;
}

} // namespace

RenderController::RenderController(QWidget* window, QObject* parent)
    : QObject(parent), m_mainWindow(window) {}

RenderController::~RenderController() {
    if (m_job && m_job->isRunning())
        stopAndWait();
    delete m_window;
}

void RenderController::message(skin::MessageKind kind, const QString& text) {
    skin::messageBox(m_mainWindow, kind, text, m_hooks.progressTexts.applicationTitle);
}

bool RenderController::start(StartInputs inputs, StartHooks hooks) {
    if (m_job) {
        requestStop();
        return false;
    }
    m_inputs = std::move(inputs);
    m_hooks = std::move(hooks);

    // Disk room of the output folder, as the user wrote it.
    if (m_hooks.outputFolder && m_hooks.neededMb) {
        const QString folder = m_hooks.outputFolder();
        const core::Status room = checkDiskRoom(
            folder, m_hooks.neededMb(m_inputs.pictures),
            m_hooks.freeMb ? m_hooks.freeMb : defaultFreeSpaceQuery(),
            m_hooks.diskRoomText.isEmpty() ? defaultDiskRoomText() : m_hooks.diskRoomText);
        if (!room) {
            message(skin::MessageKind::Warning, room.errorText());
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
        message(skin::MessageKind::Warning, missingText.arg(f));
    if (!goneP.isEmpty() || !goneM.isEmpty()) {
        m_inputs.pictures = without(m_inputs.pictures, goneP);
        m_inputs.music = without(m_inputs.music, goneM);
        if (m_hooks.removeMissing)
            m_hooks.removeMissing(goneP, goneM);
    }
    if (m_inputs.pictures.empty())
        return false;

    const OutputChoice choice =
        m_hooks.askOutput ? m_hooks.askOutput(m_inputs.pictures, m_inputs.music) : OutputChoice{};
    if (choice.mode == 0 || choice.outputFile.isEmpty())
        return false;
    if (m_hooks.saveLists && (!m_inputs.pictures.empty() || !m_inputs.music.empty()))
        m_hooks.saveLists();

    RenderRequest request;
    request.pictures = m_inputs.pictures;
    request.music = m_inputs.music;
    request.profile = m_inputs.profile;
    request.outputFile = choice.outputFile;
    request.outputMode = choice.mode;
    request.fill = m_inputs.fill;
    request.stretchSmall = m_inputs.stretchSmall;
    request.decor = m_inputs.decor;
    request.headerDurationUs = m_inputs.headerDurationUs;
    request.trailerDurationUs = m_inputs.trailerDurationUs;
    auto plan = planRender(std::move(request));
    if (!plan) {
        message(skin::MessageKind::Error, QStringLiteral("Error : ") + plan.errorText());
        return false;
    }
    if ((choice.mode == 3 || choice.mode == 7) && m_hooks.applyFittedTimes)
        m_hooks.applyFittedTimes(plan->request.pictures);
    if (m_hooks.askSmallPictures) {
        const std::optional<bool> stretch =
            m_hooks.askSmallPictures(plan->frameSize, plan->request.pictures);
        if (!stretch)
            return false;
        plan->request.stretchSmall = *stretch;
    }

    auto job = std::make_unique<RenderJob>(std::move(plan.value()));
    const core::Status prepared = job->prepare();
    if (!prepared) {
        message(skin::MessageKind::Error, QStringLiteral("Error : ") + prepared.errorText());
        return false;
    }
    if (m_hooks.beforeEncoder)
        m_hooks.beforeEncoder();
    m_job = std::move(job);

    if (m_hooks.setRunning)
        m_hooks.setRunning(true);
    auto* window = new ProgressWindow(*m_job, m_hooks.progressTexts, m_mainWindow);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window = window;
    connect(window, &ProgressWindow::runFinished, this, &RenderController::onFinished);
    if (m_hooks.percentChanged)
        connect(window, &ProgressWindow::percentChanged, this,
                [this](int p) { m_hooks.percentChanged(p); });
    // Its first show or activation starts the encoder.
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

void RenderController::requestStop() {
    if (m_window)
        m_window->run().requestStop();
}

void RenderController::pause() {
    if (m_window && m_window->run().state() == RunState::Running)
        m_window->run().togglePause();
}

void RenderController::resume() {
    if (m_window && m_window->run().state() == RunState::Paused)
        m_window->run().togglePause();
}

void RenderController::stopAndWait() {
    if (!m_job)
        return;
    RenderJob* job = m_job.get();
    if (!job->isRunning())
        return;
    QEventLoop loop;
    connect(this, &RenderController::runFinished, &loop, &QEventLoop::quit);
    job->stop();
    loop.exec();
}

void RenderController::onFinished(const media::FinishInfo& info, bool userStopped) {
    const QStringList vanished = m_job ? m_job->missingFiles() : QStringList();
    const QStringList unreadable = m_job ? m_job->unreadableFiles() : QStringList();
    const QString audioError = m_job ? m_job->audioError() : QString();
    if (m_hooks.setRunning)
        m_hooks.setRunning(false);
    if (m_window) {
        m_window->hide();
        m_window->deleteLater();
    }
    // The encoder has ended; the job (and its threads) can go after this event.
    RenderJob* done = m_job.release();
    QTimer::singleShot(0, this, [done] { delete done; });

    // What the run found, told now on the main thread: each vanished picture once, then the
    // items are removed.
    const QString vanishedText = orDefault(
        m_hooks.vanishedFileText,
        "The file %1 could not be found while the video was made; the picture before it was "
        "shown instead. The item is removed from the list.");
    for (const QString& f : vanished)
        message(skin::MessageKind::Warning, vanishedText.arg(f));
    // A picture that is there but cannot be decoded is told once and stays in the list.
    for (const QString& f : unreadable)
        message(skin::MessageKind::Warning,
                slide::defaultMessage(slide::ProblemKind::UnreadableFile, QFileInfo(f).fileName()));
    if (!vanished.isEmpty() && m_hooks.removeMissing)
        m_hooks.removeMissing(vanished, {});
    if (!audioError.isEmpty())
        message(skin::MessageKind::Error, QStringLiteral("Error : ") + audioError);
    if (info.state == media::FinishState::Failed)
        message(skin::MessageKind::Error, QStringLiteral("Error : ") + info.errorText);

    Q_EMIT runFinished(info, userStopped);

    const int index = m_inputs.afterDoneIndex;
    const AfterDoneHooks after = m_hooks.afterDone;
    QTimer::singleShot(1, this,
                       [index, userStopped, after] { runAfterDone(index, userStopped, after); });
}

} // namespace job

#pragma once
// The start command of the main window from the first check to the after-done action: the
// disk room, the files that have gone, the output dialog, the automatic list save, the one
// encoder task, its run (pause, stop, the low-disk check, the progress figures), the report of
// pictures that vanished during the run and the action chosen for the end. The main window
// owns the lists and the dialogs; it hands them over as inputs and hooks, so this runs (and is
// tested) without it.
//
// The controller owns the job and its RenderRun and starts the encoder: with a progress view,
// when the view reports its first show; without one (headless), at once. The view watches and
// forwards the user's pause and stop (ProgressRequests); boxes and the view come from a
// RenderUi. No widget library is needed here: WindowRenderController is this with Fotavia's
// windows.
//
// Main thread. The encoder's thread never shows a box: what it finds (a picture gone, an audio
// failure) is collected and reported here after the end.

#include "slideshow/render/job/after_done.h"
#include "slideshow/render/job/progress_clock.h"
#include "slideshow/render/job/progress_view.h"
#include "slideshow/render/job/render_job.h"
#include "slideshow/render/job/render_run.h"
#include "slideshow/render/job/render_ui.h"
#include "slideshow/render/job/show_decor.h"
#include "slideshow/render/job/start_checks.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace job {

// What the start command reads of the main window at the press of the button.
struct StartInputs {
    std::vector<storyboard::MyRec> pictures;
    std::vector<storyboard::MyRec> music;
    int afterDoneIndex = 1;
    bool fill = false;         // AutoCutImage (or a template)
    bool stretchSmall = false; // the answer to the small-pictures question
    // Fixed decorations (tests and tools); replaced by the composed show when show is set.
    ComposerConfig decor;
    int64_t headerDurationUs = -1;
    int64_t trailerDurationUs = -1;
    // The show-wide decorations, composed for the output frame size once the output dialog
    // has chosen the profile.
    std::optional<ShowDecorInput> show;
};

// The output dialog's answer: what the run makes. The profile is the one the dialog ended
// with (chosen in its list or edited in the format dialog), never one read before it opened.
struct OutputChoice {
    int mode = 0; // 1..7; 0 cancels
    QString outputFile;
    QString profile; // the profile string the output is made with
};

struct StartHooks {
    // The folder the output goes to, for the disk check before the dialog.
    std::function<QString()> outputFolder;
    // The disk room a run needs, MiB (GetTotalOutputSize).
    std::function<int64_t(const std::vector<storyboard::MyRec>&)> neededMb;
    FreeSpaceQuery freeMb;
    // Called when the room is short, after the box (the main window opens its options).
    std::function<void()> onDiskShort;
    // Removes items whose file has gone from the lists and the board (each was reported).
    std::function<void(const QStringList& pictures, const QStringList& music)> removeMissing;
    // The output settings dialog, with the lists as they now are.
    std::function<OutputChoice(const std::vector<storyboard::MyRec>& pictures,
                               const std::vector<storyboard::MyRec>& music)>
        askOutput;
    // The show-wide decorations as the output dialog left them (its decoration boxes open the
    // window that edits them); when set, it replaces the inputs' show after the dialog.
    std::function<ShowDecorInput()> showAfterDialog;
    // The automatic list save of the start command.
    std::function<void()> saveLists;
    // The lists after a fitting output mode changed picture times (modes 3 and 7).
    std::function<void(const std::vector<storyboard::MyRec>& pictures)> applyFittedTimes;
    // The small-pictures question for the output frame size, asked when some picture is
    // smaller than the frame: stretch them (true) or keep their size (false); nothing stops the
    // start. Without it the inputs' stretchSmall holds.
    std::function<std::optional<bool>(QSize frame, const std::vector<storyboard::MyRec>&)>
        askSmallPictures;
    // The questions of an output size that differs from the one lyrics, watermark or timed
    // captions were laid out for, at the run's frame size; false stops the start.
    std::function<bool(QSize frame, const std::vector<storyboard::MyRec>& pictures,
                       const std::vector<storyboard::MyRec>& music)>
        confirmFrameSize;
    // Locks (true) and unlocks the main window's editing commands and swaps the start button.
    std::function<void(bool running)> setRunning;
    std::function<void(int percent)> percentChanged;
    AfterDoneHooks afterDone;
    // Texts of the boxes; English defaults when empty.
    QString missingFileText;  // %1 the file
    QString vanishedFileText; // %1 the file
    QString diskRoomText;     // %1 folder, %2 free, %3 needed
    ProgressTexts progressTexts;
    // Tests: called after the file check and the dialog, before the encoder starts.
    std::function<void()> beforeEncoder;
};

class RenderController : public QObject, private ProgressRequests {
    Q_OBJECT
public:
    // ui gives the boxes and the progress views; null runs headless (see render_ui.h).
    explicit RenderController(std::unique_ptr<RenderUi> ui = {}, QObject* parent = nullptr);
    ~RenderController() override;

    // Runs the start sequence. False when it stopped before the encoder (a check failed, the
    // dialog was cancelled, the task could not be built: each already told the user).
    bool start(StartInputs inputs, StartHooks hooks);
    // Runs a job that is already prepared, with the hooks of the run itself (setRunning,
    // percentChanged, the texts; no start checks, no after-done action). False when a run is
    // under way.
    bool runJob(std::unique_ptr<RenderJob> job, StartHooks hooks = {});
    bool isConverting() const { return m_job != nullptr; }
    // The stop question through the view (the start command while running).
    void requestStop();
    void pause();
    void resume();
    // Closing the program: stop without asking and return once the encoder has ended.
    void stopAndWait();

    RenderJob* job() const { return m_job.get(); }
    // The state machine of the current run; null when none runs.
    const RenderRun* renderRun() const { return m_run.get(); }
    // How often the encoder of the current (or last) run was started: 0 before the view's
    // first show, then 1.
    int startCount() const { return m_startCount; }

    // Tests replace the free-space query (MiB of the output folder's disk).
    void setFreeSpaceQuery(FreeSpaceQuery query) { m_freeSpace = std::move(query); }
    // Runs the disk check now (a timer runs it every 30 s while the encoder runs).
    void checkDiskNow();

Q_SIGNALS:
    void runFinished(const media::FinishInfo& info, bool userStopped);
    // The run was paused (true) or went on (false), whoever asked.
    void pausedChanged(bool paused);

protected:
    RenderUi* ui() const { return m_ui.get(); }

private:
    // ProgressRequests
    void viewShown() override;
    void pauseRequested() override;
    void stopRequested() override;

    void message(NoticeKind kind, const QString& text);
    bool launch(std::unique_ptr<RenderJob> job);
    void startEncoder();
    void onProgress(const media::Progress& p);
    void onJobFinished(const media::FinishInfo& info);
    void onStateChanged(RunState state);

    std::unique_ptr<RenderUi> m_ui;
    StartInputs m_inputs;
    StartHooks m_hooks;
    std::unique_ptr<RenderJob> m_job;
    std::unique_ptr<RenderRun> m_run;
    // The run that ended and its job, freed after the event that ended them.
    std::unique_ptr<RenderJob> m_endedJob;
    std::unique_ptr<RenderRun> m_endedRun;
    ProgressView* m_view = nullptr; // the ui's; set while a run lasts
    int m_startCount = 0;
    bool m_ended = false;
    QTimer m_diskCheck;
    QElapsedTimer m_wall;
    ElapsedClock m_clock;
    FreeSpaceQuery m_freeSpace;
};

} // namespace job

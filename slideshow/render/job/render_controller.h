#pragma once
// The start command of the main window from the first check to the after-done action: the
// disk room, the files that have gone, the output dialog, the automatic list save, the one
// encoder task, the progress window, the report of pictures that vanished during the run and
// the action chosen for the end. The main window owns the lists and the dialogs; it hands
// them over as inputs and hooks, so this runs (and is tested) without it.
//
// Main thread. The encoder's thread never shows a box: what it finds (a picture gone, an audio
// failure) is collected and reported here after the end.

#include "platform/skin/message_box.h"
#include "slideshow/render/job/after_done.h"
#include "slideshow/render/job/progress_window.h"
#include "slideshow/render/job/render_job.h"
#include "slideshow/render/job/start_checks.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace job {

// What the start command reads of the main window at the press of the button.
struct StartInputs {
    std::vector<storyboard::MyRec> pictures;
    std::vector<storyboard::MyRec> music;
    QString profile;
    int afterDoneIndex = 1;
    bool fill = false;         // AutoCutImage (or a template)
    bool stretchSmall = false; // the answer to the small-pictures question
    ComposerConfig decor;
    int64_t headerDurationUs = -1;
    int64_t trailerDurationUs = -1;
};

// The output dialog's answer.
struct OutputChoice {
    int mode = 0; // 1..7; 0 cancels
    QString outputFile;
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
    // The automatic list save of the start command.
    std::function<void()> saveLists;
    // The lists after a fitting output mode changed picture times (modes 3 and 7).
    std::function<void(const std::vector<storyboard::MyRec>& pictures)> applyFittedTimes;
    // The small-pictures question for the output frame size, asked when some picture is
    // smaller than the frame: stretch them (true) or keep their size (false); nothing stops the
    // start. Without it the inputs' stretchSmall holds.
    std::function<std::optional<bool>(QSize frame, const std::vector<storyboard::MyRec>&)>
        askSmallPictures;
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

class RenderController : public QObject {
    Q_OBJECT
public:
    explicit RenderController(QWidget* window, QObject* parent = nullptr);
    ~RenderController() override;

    // Runs the start sequence. False when it stopped before the encoder (a check failed, the
    // dialog was cancelled, the task could not be built: each already told the user).
    bool start(StartInputs inputs, StartHooks hooks);
    bool isConverting() const { return m_job != nullptr; }
    // The stop question through the progress window (the start command while running).
    void requestStop();
    void pause();
    void resume();
    // Closing the program: stop without asking and return once the encoder has ended.
    void stopAndWait();

    ProgressWindow* progressWindow() const { return m_window; }
    RenderJob* job() const { return m_job.get(); }

Q_SIGNALS:
    void runFinished(const media::FinishInfo& info, bool userStopped);

private:
    void message(skin::MessageKind kind, const QString& text);
    void onFinished(const media::FinishInfo& info, bool userStopped);

    QWidget* m_mainWindow;
    StartInputs m_inputs;
    StartHooks m_hooks;
    std::unique_ptr<RenderJob> m_job;
    QPointer<ProgressWindow> m_window;
};

} // namespace job

#pragma once
// The main window's part in making a video: the start command (Command::StartConvert), pause
// and resume of the menu, the output settings dialog with the
// profile list of the program folder, the lock of the editing commands while a run lasts, the
// taskbar progress and the after-done action. The run itself is job::RenderController's; this
// class gives it the window's lists, settings and dialogs.
//
// It is also the window's encoder as the close sequence sees it, and the window's profile
// table (the rows of "Fotavia.bvm" with the custom profiles of the settings file).
//
// It reaches the window only through RenderWindowActions (the window implements it): no
// control is looked up by name here.
//
// Main thread only.

#include "slideshow/project/app_paths.h"
#include "slideshow/project/render_window_actions.h"
#include "slideshow/project/services.h"
#include "slideshow/render/dialogs/dialog_context.h"
#include "slideshow/render/job/window_render_controller.h"
#include "slideshow/render/output/profile_table.h"

#include <QObject>

#include <functional>
#include <memory>

namespace project {

class MainWindow;

class RenderLink : public QObject,
                   public EncoderService,
                   public ProfileTableService,
                   public RenderCommandService {
    Q_OBJECT
public:
    // window: the parent, and the actions the run asks of it; it outlives this link.
    explicit RenderLink(MainWindow& window);
    ~RenderLink() override;

    // EncoderService
    bool isConverting() const override;
    void stopAndWait() override;
    // ProfileTableService
    int rowCount() const override;
    QString caption(int row) const override;
    QString profileString(int row) const override;

    // RenderCommandService: the start command (while a run is going it asks to stop it
    // instead), pause and resume.
    void startConverterClick() override;
    void pauseClick() override;
    void resumeClick() override;
    // The options command (the tool button, and the start command when the disk room is
    // short): the program options over the output state, modal; OK stores and applies them.
    void optionsClick();
    // The slideshow preview of the output dialog's preview button: the parameter table filled
    // from the lists, the first slide's times, the preview window shown modally. Nothing of a
    // render starts.
    void preview();

    // The automatic list save of the start command (the list files of the storyboard); called
    // after the old list files were removed and the settings marked, when a list has items.
    void setListSaver(std::function<void()> saver) { m_listSaver = std::move(saver); }
    // Tests: called after the file check and the dialog, before the encoder starts.
    void setBeforeEncoder(std::function<void()> hook) { m_beforeEncoder = std::move(hook); }
    // Tests: the free room (MiB) of the output folder's disk that the start command checks;
    // the system's when not set.
    void setFreeSpaceQuery(job::FreeSpaceQuery query) { m_freeSpace = std::move(query); }

    // FrameSizeText of the profile now selected ("W*H").
    QString currentFrameSizeText();

    job::WindowRenderController& controller() { return *m_controller; }
    output::ProfileTable& profiles() { return m_profiles; }
    dialogs::OutputState& outputState() { return m_state; }

Q_SIGNALS:
    // A run has ended (after the controls came back, before the after-done action).
    void runFinished(bool userStopped);

private:
    class Host;
    void prepareState();
    // The output dialog's decoration flags from the show-wide settings.
    void refreshShowFlags();
    job::OutputChoice askOutput(const std::vector<storyboard::MyRec>& pictures,
                                const std::vector<storyboard::MyRec>& music);
    void saveLists();
    void removeMissing(const QStringList& pictures, const QStringList& music);
    void applyFittedTimes(const std::vector<storyboard::MyRec>& pictures);
    // The output-size questions of the start; false when one was answered No.
    bool confirmFrameSize(QSize frame, const std::vector<storyboard::MyRec>& pictures,
                          const std::vector<storyboard::MyRec>& music);
    std::optional<bool> askSmallPictures(QSize frame,
                                         const std::vector<storyboard::MyRec>& pictures);
    void setRunning(bool running);
    void onRunFinished(bool userStopped);

    RenderWindowActions& m_window;
    AppPaths m_paths;
    output::ProfileTable m_profiles;
    dialogs::OutputState m_state;
    std::unique_ptr<dialogs::IniOptionStore> m_store;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<job::WindowRenderController> m_controller;
    std::function<void()> m_listSaver;
    std::function<void()> m_beforeEncoder;
    job::FreeSpaceQuery m_freeSpace;
};

} // namespace project

/*
 * Carries a start click from the main window to the render controller and the results back.
 * prepareState() first brings the shared output state up to date; startConverterClick() then
 * copies the lists and fills a set of hooks through which the controller asks its questions,
 * changes the storyboard and reports progress. The dialogs work on that same output state and
 * reach the window through Host. The controller works on copies, so what it finds out, such as
 * missing files or fitted times, comes back to the live lists only through removeMissing() and
 * applyFittedTimes().
 */
#include "slideshow/project/render_link.h"

#include "platform/skin/message_box.h"
#include "platform/sys/shell.h"
#include "slideshow/preview/preview_window.h"
#include "slideshow/project/main_window.h"
#include "slideshow/project/more_settings.h"
#include "slideshow/project/resolution_questions.h"
#include "slideshow/project/select_prompt.h"
#include "slideshow/project/ui_texts.h"
#include "slideshow/render/dialogs/options_dialog.h"
#include "slideshow/render/dialogs/select_dialog.h"
#include "slideshow/render/job/start_checks.h"
#include "slideshow/render/output/pic_pram.h"
#include "slideshow/render/output/profile_string.h"
#include "slideshow/render/slide/picture_loader.h"
#include "slideshow/storyboard/storyboard.h"

#include <QFile>

namespace project {

namespace {

QString appTitle() {
    return QString::fromUtf8(fixed::kAppTitle);
}

// Copies the rows in list order, so later edits of the storyboard do not reach the copy and index
// n of the copy is row n of the list at that moment. applyFittedTimes() relies on this order.
std::vector<storyboard::MyRec> snapshotOf(const storyboard::StoryboardList& list) {
    std::vector<storyboard::MyRec> out;
    out.reserve(std::size_t(list.count()));
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list.at(i));
    return out;
}

// The file-missing text of the start command and of a picture that vanished during the run.
const char* kMissingFileText =
    "ファイルを開くことに失敗しました。%1ファイルが見つかりませんでした。ファイルが移動、削除、"
    "または名前変更される可能性があります。";

} // namespace

// The main-window calls of the output dialog.
class RenderLink::Host : public dialogs::OutputHost {
public:
    // Stores the two references and calls nothing on them, because RenderLink builds its host in
    // the initialiser list, before its own constructor body has filled the state.
    Host(RenderWindowActions& window, RenderLink& link) : m_window(window), m_link(link) {}
    void selectProfile(int index) override { m_window.selectProfile(index); }
    void setDocumentModified() override { m_window.session().documentModified = true; }
    void showOutputFolder(const QString& folder) override { m_window.showOutputFolder(folder); }
    void setUpdateTimerEnabled(bool enabled) override { m_window.setUpdateTimerEnabled(enabled); }
    QString chooseFolder(QWidget*, const QString& title, const QString& start) override {
        return m_window.chooseFolder(title, start);
    }
    void openFolder(const QString& folder) override { (void)sys::openFolder(folder); }
    void openMoreSettings(int page) override {
        m_window.openMoreSettings(page);
        // The output dialog's boxes show what the window set when it shows again.
        m_link.refreshShowFlags();
    }
    void preview() override { m_link.preview(); }
    void setAcceptDocuments(bool accept) override { m_window.session().acceptDocuments = accept; }

private:
    RenderWindowActions& m_window;
    RenderLink& m_link;
};

RenderLink::RenderLink(MainWindow& window)
    : QObject(&window), m_window(window), m_host(std::make_unique<Host>(window, *this)),
      m_controller(std::make_unique<job::WindowRenderController>(&window)) {
    m_paths = window.paths();
    const Settings& s = window.settings();
    m_profiles = output::ProfileTable::fromListFile(
        window.paths().programDir + QString::fromLatin1(output::kProfileListFileName));
    // The custom texts are laid over the rows just read from the list file, so the file has to be
    // loaded first.
    m_profiles.applyCustomProfiles(s.storedProfiles);
    m_store = std::make_unique<dialogs::IniOptionStore>(window.paths().settingsFile());

    m_state.programDir = window.paths().programDir;
    m_state.outputPath = s.outputPath;
    // The default folder the dialogs fall back on when the stored one has gone.
    m_state.myDoc = s.myDoc;
    m_state.appTitle = appTitle();
    // The state points at this object's own table and does not copy it: a profile changed through
    // either is seen by both, and m_profiles must stay at the same address while m_state is in
    // use.
    m_state.profiles = &m_profiles;
    m_state.profileIndex = s.profileIndex;
    m_state.afterDoneIndex = s.afterDoneIndex;
    m_state.picFirstIndex = s.picFirstIndex;
    m_state.musicFirstIndex = s.musicFirstIndex;
    m_state.autoUpdateChecked = s.autoUpdateChecked;
    m_state.autoSaveLoadList = s.autoSaveLoadList;
    m_state.stretchSmallPictures = s.stretchSmallPictures;
    m_state.autoAddLrc = s.autoAddLrc;
    m_state.lrcBig2Gb = s.lrcBig2Gb;
    m_state.tensileId = s.tensileId;
    m_state.customWidth = s.customWidth;
    m_state.customHeight = s.customHeight;

    // Connected once for the life of the link, so every run of this controller ends in
    // onRunFinished(). With this as the context, Qt drops the connection when the link is
    // destroyed.
    connect(m_controller.get(), &job::RenderController::runFinished, this,
            [this](const media::FinishInfo&, bool userStopped) { onRunFinished(userStopped); });
}

RenderLink::~RenderLink() = default;

bool RenderLink::isConverting() const {
    return m_controller->isConverting();
}

void RenderLink::stopAndWait() {
    m_controller->stopAndWait();
}

int RenderLink::rowCount() const {
    return m_profiles.count();
}

// The title is taken from the row's current text, not the shipped one, so a custom profile shows
// its own title.
QString RenderLink::caption(int row) const {
    return output::profileTitle(m_profiles.current(row));
}

QString RenderLink::profileString(int row) const {
    return m_profiles.current(row);
}

// Refreshes the parts of m_state that depend on the window: document, profile, decoration flags,
// first landscape picture and frame size. m_state lives across calls, so this has to run before
// the state is used for a new start or a frame size query; the folder and the option values are
// left as they are.
void RenderLink::prepareState() {
    m_state.currentDocument = m_window.session().currentDocument;
    // With no row selected (a negative value) the index of the last selection, or the one from the
    // settings, stays in force.
    if (const int row = m_window.selectedProfile(); row >= 0)
        m_state.profileIndex = row;
    m_state.profile = m_profiles.current(m_state.profileIndex);
    refreshShowFlags();
    // Cleared first, since otherwise a picture found by an earlier call would remain after the
    // list lost its last landscape picture.
    m_state.firstLandscape.reset();
    const storyboard::StoryboardList& pictures = m_window.storyboard().pictures();
    for (int i = 0; i < pictures.count(); ++i) {
        const storyboard::MyRec& r = pictures.at(i);
        // Strictly wider than high: 800 x 600 counts, while 600 x 800 and the square 600 x 600 are
        // passed over. The first match in list order wins.
        if (r.ImageSizeW > r.ImageSizeH) {
            m_state.firstLandscape = QSize(r.ImageSizeW, r.ImageSizeH);
            break;
        }
    }
    // Called after the profile and the landscape picture are set and before frameSizeText is read
    // just below; moving it up would leave it working with the values of the previous call.
    m_state.refreshFrameWidth();
    const QSize frame = frameOfSizeText(m_state.frameSizeText);
    m_state.templateInUse =
        storyboard::setCurTemplate(m_paths.programDir, m_window.curTemplateName(), frame.width(),
                                   frame.height())
            .TemplateMode != 0;
}

// Kept apart from prepareState() so that Host can repeat just this step after the more-settings
// window closes, without touching the profile the open output dialog is working on.
void RenderLink::refreshShowFlags() {
    const storyboard::ShowSettings& show = m_window.showSettings();
    m_state.addHeader = show.Header.Add;
    m_state.addTrailer = show.Trailer.Add;
    m_state.addVideoFrame = show.AddVideoFrame;
    m_state.addBgImage = show.AddBGImage;
    m_state.logoTexts = show.LogoTexts;
    m_state.logoImages = show.LogoImages;
}

QString RenderLink::currentFrameSizeText() {
    prepareState();
    return m_state.frameSizeText;
}

void RenderLink::startConverterClick() {
    // While a run is going the same command means stop. It only requests the stop and returns; the
    // end of the run arrives later through onRunFinished().
    if (m_controller->isConverting()) {
        m_controller->requestStop();
        return;
    }
    storyboard::Storyboard& board = m_window.storyboard();
    // Pictures are required: a list with music alone starts nothing.
    if (board.pictures().isEmpty())
        return;
    prepareState();

    // Built after prepareState(). The lists are copied here, while the hooks below mostly read
    // m_state and the window when they are called, so they see what a dialog changed in between.
    job::StartInputs in;
    in.pictures = snapshotOf(board.pictures());
    in.music = snapshotOf(board.music());
    in.afterDoneIndex = m_state.afterDoneIndex;
    in.fill = m_state.autoCutImage;
    in.stretchSmall = m_state.stretchSmallPictures;

    job::StartHooks h;
    h.outputFolder = [this] { return m_state.outputPath; };
    // getTotalOutputSize() takes pointers to changeable records, but the hook receives const ones,
    // hence the local copy. The pointers lead into copy, which must not grow once they are
    // collected.
    h.neededMb = [](const std::vector<storyboard::MyRec>& pictures) {
        std::vector<storyboard::MyRec> copy = pictures;
        std::vector<storyboard::MyRec*> list;
        for (auto& r : copy)
            list.push_back(&r);
        return int64_t(
            output::getTotalOutputSize(list, [](const QString& f) { return QFile::exists(f); }));
    };
    h.freeMb = m_freeSpace;
    h.onDiskShort = [this] { m_window.showOptions(); };
    h.removeMissing = [this](const QStringList& p, const QStringList& m) { removeMissing(p, m); };
    h.askOutput = [this](const std::vector<storyboard::MyRec>& p,
                         const std::vector<storyboard::MyRec>& m) { return askOutput(p, m); };
    // The settings and the template name are read when the hook is called, not at the click, so
    // decorations changed from the output dialog are part of the run.
    h.showAfterDialog = [this] {
        return job::ShowDecorInput{m_window.showSettings(), m_paths.programDir,
                                   m_window.curTemplateName()};
    };
    h.saveLists = [this] { saveLists(); };
    h.applyFittedTimes = [this](const std::vector<storyboard::MyRec>& p) { applyFittedTimes(p); };
    h.askSmallPictures = [this](QSize frame, const std::vector<storyboard::MyRec>& p) {
        return askSmallPictures(frame, p);
    };
    h.confirmFrameSize = [this](QSize frame, const std::vector<storyboard::MyRec>& p,
                                const std::vector<storyboard::MyRec>& m) {
        return confirmFrameSize(frame, p, m);
    };
    h.setRunning = [this](bool running) { setRunning(running); };
    // The controller reports whole percents and the window takes a fraction: 45 becomes 0.45.
    // Dividing by the integer 100 would give 0 until the very end.
    h.percentChanged = [this](int percent) { m_window.setProgress(percent / 100.0); };
    h.afterDone.showFinished = [this] {
        skin::messageBox(m_window.dialogParent(), skin::MessageKind::Information,
                         uiTextOr("Dialog", "Finished", "Photo video creation is completed !"),
                         appTitle());
    };
    h.afterDone.openFolder = [this] { (void)sys::openFolder(m_state.outputPath); };
    h.afterDone.closeProgram = [this] { m_window.closeProgram(); };
    h.afterDone.showError = [this](const QString& text) {
        skin::messageBox(m_window.dialogParent(), skin::MessageKind::Error, text, appTitle());
    };
    h.missingFileText = QString::fromUtf8(kMissingFileText);
    h.vanishedFileText = QString::fromUtf8(kMissingFileText);
    h.diskRoomText = QString::fromUtf8(
        "出力先のフォルダ %1 のディスクに空き容量が %2 MBしか残っていません(必要な容量: %3 "
        "MB)、より空き容量の多いディスクを出力先に設定してください。\n\r\n\r「OK」をクリックして"
        "出力先を再設定します。");
    job::ProgressTexts& t = h.progressTexts;
    t.caption = uiTextOr("Progress", "Caption", "Progress");
    t.pause = uiTextOr("Menu", "Pause", "Pause");
    t.resume = uiTextOr("Menu", "Resume", "Resume");
    t.stop = uiTextOr("ToolBar", "StopConvert", "Stop");
    const QString converting = knownUiText(u"Status", u"Converting");
    // An empty text means no translation is known; the text that ProgressTexts starts with then
    // stays instead of being blanked.
    if (!converting.isEmpty())
        t.converting = converting;
    t.stopQuestion = uiTextOr("Dialog", "StopCurConver",
                              "The current conversion is not yet complete, stop it  now?");
    t.lowDisk = QString::fromUtf8("出力先のフォルダ %1 "
                                  "のディスクに空き容量が %2 "
                                  "MBしか残っていません、作成は一時停止しています。空き容量を増やし"
                                  "てから「OK」をクリックしてください。");
    t.applicationTitle = appTitle();
    h.beforeEncoder = m_beforeEncoder;

    // Both in and h are moved away here and must not be used afterwards. When start() returns
    // false nothing is attached to the window.
    if (!m_controller->start(std::move(in), std::move(h)))
        return;
    m_window.setProgressWindow(m_controller->progressWindow());
    // The progress window may be null, so it is tested before connecting. The connection carries a
    // pause made in that window over to the main window's own paused state.
    if (job::ProgressWindow* w = m_controller->progressWindow())
        connect(w, &job::ProgressWindow::pausedChanged, this,
                [this](bool paused) { m_window.setPaused(paused); });
}

void RenderLink::preview() {
    // The hint about what a preview leaves out shows nothing in this program.
    storyboard::Storyboard& board = m_window.storyboard();
    slidepreview::PreviewSetup setup;
    setup.pictures = snapshotOf(board.pictures());
    setup.music = snapshotOf(board.music());
    // The pointers lead into setup.pictures, so anything the two calculations write lands in the
    // preview's copies and not in the storyboard. They are used only before setup is moved into
    // the window.
    std::vector<storyboard::MyRec*> pictures;
    for (storyboard::MyRec& r : setup.pictures)
        pictures.push_back(&r);
    output::RenderTotals totals;
    setup.picCount = output::getPictruePara(pictures, setup.table, totals);
    setup.first = output::setPreviewInterval(pictures, -1);
    setup.appTitle = appTitle();
    setup.backdropFile = m_paths.programDir + QStringLiteral("fotavia-ui/bjtimage.png");
    setup.text = uiText;
    setup.setAcceptDocuments = [this](bool accept) { m_window.session().acceptDocuments = accept; };
    // A local object shown with exec(): the call returns once the preview is closed, and the
    // window is destroyed with it.
    slidepreview::PreviewWindow window(std::move(setup), m_window.dialogParent());
    window.resize(window.clientSize());
    window.exec();
}

void RenderLink::pauseClick() {
    m_controller->pause();
}

void RenderLink::resumeClick() {
    m_controller->resume();
}

void RenderLink::optionsClick() {
    dialogs::showProgramOptions(m_state, *m_store, *m_host, knownUiText, m_window.dialogParent());
}

// Runs the output dialog on private copies of the lists and turns its outcome into an
// OutputChoice. A dialog tag of 0 gives a default-made choice; any other tag is passed on as the
// mode together with the file and profile the dialog left in m_state.
job::OutputChoice RenderLink::askOutput(const std::vector<storyboard::MyRec>& pictures,
                                        const std::vector<storyboard::MyRec>& music) {
    std::vector<storyboard::MyRec> p = pictures, m = music;
    std::vector<storyboard::MyRec*> pl, ml;
    for (auto& r : p)
        pl.push_back(&r);
    for (auto& r : m)
        ml.push_back(&r);
    output::PicPram table;
    output::RenderTotals totals;
    const int picCount = output::getPictruePara(pl, table, totals);
    // Music goes into the same table and totals as the pictures, so the dialog is prepared with
    // figures that cover both lists.
    const int musicCount = output::getMusicPara(ml, table, totals);
    if (musicCount == 0)
        m_window.showNoMusicHint();
    dialogs::SelectDialog dialog(m_state, *m_store, *m_host, knownUiText, picCount, musicCount,
                                 m_window.dialogParent());
    // The totals must be handed over before exec(), which does not return until the dialog is
    // closed.
    dialog.prepare(totals);
    dialog.exec();
    const int mode = dialog.tag();
    if (mode == 0)
        return {};
    // The profile the dialog ended with: picked in its list or edited in the format dialog.
    return job::OutputChoice{mode, m_state.outputPath + m_state.outputFileName, m_state.profile};
}

void RenderLink::saveLists() {
    // The list files of the last automatic save go first; a link is removed itself, never
    // what it points to.
    for (const QString& file : {m_paths.lastImageList(), m_paths.lastMusicList()}) {
        const core::Status removed = job::removeFileOrLink(file);
        // A list file that cannot be removed gives a warning and no more: the settings are still
        // marked and the saver still runs.
        if (!removed)
            skin::messageBox(m_window.dialogParent(), skin::MessageKind::Warning,
                             removed.errorText(), appTitle());
    }
    m_window.saveOptionsToIni(QStringLiteral("NonNormalExit"), QStringLiteral("1"));
    m_window.saveOptionsToIni(QStringLiteral("LastFileName"), m_window.session().currentDocument);
    // The saver is optional. Without one the old list files are gone and no new ones are written
    // by this method.
    if (m_listSaver)
        m_listSaver();
}

void RenderLink::removeMissing(const QStringList& pictures, const QStringList& music) {
    storyboard::Storyboard& board = m_window.storyboard();
    // Goes from the end so that a removal shifts only rows already visited. With rows 1 and 2
    // missing, row 2 goes first and row 1 keeps its index; going forwards, the old row 2 would
    // move to 1 and be skipped. Matching is by file name, so a file listed twice loses both rows.
    for (int i = board.pictures().count() - 1; i >= 0; --i) {
        if (pictures.contains(board.pictures().at(i).ImageFileName)) {
            board.removeImageFromList(i, false);
            // The board's cell goes together with the list row of the same index; leaving it would
            // put every later cell one off from its picture.
            board.board().removeCell(i);
        }
    }
    bool musicRemoved = false;
    for (int i = board.music().count() - 1; i >= 0; --i) {
        if (music.contains(board.music().at(i).ImageFileName)) {
            board.music().removeAt(i);
            musicRemoved = true;
        }
    }
    // Marked and refreshed once after the loop, not for each removed track.
    if (musicRemoved) {
        m_window.session().documentModified = true;
        board.updateStatus();
    }
}

void RenderLink::applyFittedTimes(const std::vector<storyboard::MyRec>& pictures) {
    // The snapshot holds the list in order: item n of the snapshot is row n of the list.
    storyboard::StoryboardList& list = m_window.storyboard().pictures();
    for (int i = 0; i < list.count() && i < int(pictures.size()); ++i) {
        storyboard::MyRec& r = list.at(i);
        // A row whose file no longer matches the copy at that index keeps its own times, so a list
        // that has changed since the snapshot does not receive another picture's values.
        if (r.ImageFileName != pictures[std::size_t(i)].ImageFileName)
            continue;
        r.PictureDelay = pictures[std::size_t(i)].PictureDelay;
        r.TransitionDelay = pictures[std::size_t(i)].TransitionDelay;
    }
    m_window.session().documentModified = true;
    m_window.storyboard().updateStatus();
}

// Collects the facts of the coming run, lets resolutionQuestions() turn them into questions and
// asks these one by one. With no question the answer is true and no box appears.
bool RenderLink::confirmFrameSize(QSize frame, const std::vector<storyboard::MyRec>& pictures,
                                  const std::vector<storyboard::MyRec>& music) {
    const storyboard::ShowSettings& show = m_window.showSettings();
    ResolutionFacts facts;
    facts.frame = frame;
    facts.frameWidthText = m_state.frameWidthText;
    facts.pictures = pictures;
    facts.music = music;
    facts.logoFrameSize = show.LogoFrameSize;
    facts.hasWatermark = !show.LogoTexts.isEmpty() || !show.LogoImages.isEmpty();
    facts.textFrameSize = show.TextFrameSize;
    for (const QString& question : resolutionQuestions(facts)) {
        // Anything but Yes ends the loop, so the remaining questions are not asked after a
        // refusal.
        if (skin::messageBox(m_window.dialogParent(), skin::MessageKind::Warning, question,
                             appTitle(), skin::Button::Yes | skin::Button::No) != skin::Button::Yes)
            return false;
    }
    return true;
}

// Decides whether small pictures are stretched to the frame: true to stretch, false to keep their
// size, nothing when the question was not answered.
std::optional<bool> RenderLink::askSmallPictures(QSize frame,
                                                 const std::vector<storyboard::MyRec>& pictures) {
    std::vector<QSize> sizes;
    for (const auto& r : pictures)
        sizes.emplace_back(r.ImageSizeW, r.ImageSizeH);
    // With no picture smaller than the frame the choice makes no visible difference to ask about,
    // so the stored option is returned without a dialog.
    if (!slide::hasPictureSmallerThan(sizes, frame.width(), frame.height()))
        return m_state.stretchSmallPictures;
    SelectRequest request;
    request.caption = QString::fromUtf8("画像処理方式を選択");
    request.description = QString::fromUtf8(
        "一部の画像の解像度は出力解像度より小さい、画像処理方式を選択してください。");
    request.item1 = QString::fromUtf8("フルスクリーン表示にする(画像の解像度が下がります)");
    request.item2 = QString::fromUtf8("元のサイズを維持(画像の周りに黒い枠があります)");
    request.section = QStringLiteral("Options");
    request.key = QStringLiteral("TensileID");
    request.itemCount = 2;
    const int answer = showSelectDialog(m_window.dialogParent(), m_paths.settingsFile(), request);
    if (answer < 0)
        return std::nullopt;
    // The answer is the index of the chosen item: 0, the full-screen item, gives true and 1, the
    // original size, gives false. Negative values have already left above.
    return answer == 0;
}

void RenderLink::setRunning(bool running) {
    m_window.lockEditing(running);
    m_window.setRunning(running);
    // Drops the pointer that startConverterClick() handed over, so the main window does not hold
    // on to a progress window after its run.
    if (!running)
        m_window.setProgressWindow(nullptr);
}

void RenderLink::onRunFinished(bool userStopped) {
    m_window.requestAttention();
    m_window.setStatus(userStopped ? uiTextOr("Status", "Stoped", "Stopped")
                                   : uiTextOr("Status", "Finished", "Finished"));
    // Emitted last, so a listener finds the status text of the finished run already set.
    Q_EMIT runFinished(userStopped);
}

} // namespace project

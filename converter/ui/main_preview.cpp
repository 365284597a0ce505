// The main window's preview of the focused entry: the player drawing into the preview panel,
// the play, stop and snapshot buttons, the position slider and label, the snapshot folder's
// menu. The rules are queue::MainPreview's; this file binds the controls to them.

#include "converter/queue/main_preview.h"
#include "converter/queue/encoder_script.h"
#include "converter/queue/queue_model.h"
#include "converter/queue/script_files.h"
#include "converter/queue/snapshot.h"
#include "converter/ui/main_window.h"
#include "platform/dvd/dvd_plugin.h"
#include "platform/dvd/title_source.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/suite_options.h"
#include "platform/media/resolver_chain.h"
#include "platform/preview/player_view.h"
#include "platform/script/script_input.h"
#include "platform/skin/message_box.h"
#include "platform/sys/disk_space.h"
#include "platform/sys/shell.h"
#include "texts/texts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTreeView>

namespace queue {

namespace {

using texts::tx;

// The chain holds its resolvers through shared pointers, so they live as long as the chain does.
// The script resolver gets the same temporary folder that writePreviewMergeScript() puts into its
// script environment.
std::shared_ptr<media::InputResolverChain> previewResolvers(const QString& tempFolder) {
    auto chain = std::make_shared<media::InputResolverChain>();
    chain->add(std::make_shared<script::ScriptInputResolver>(tempFolder));
    chain->add(std::make_shared<dvd::InputResolver>());
    return chain;
}

// Replaces QFileDialog for the snapshot folder while it is set. It belongs to the process and not
// to one window, so a function put here stays in force until another one, or an empty one, is set.
std::function<QString(const QString&, const QString&)> g_folderDialog;

} // namespace

// Holds what the preview needs beyond the window's own members. The order of the first three
// members matters: the adapter refers to the player and the rules refer to the adapter, so they
// are built in that order and destroyed in reverse.
struct MainWindow::PreviewParts {
    // The adapter starts without a sink because the display does not exist yet; buildPreview()
    // sets it. The rules get a function and not a value, so they read the focused entry afresh
    // whenever they ask.
    explicit PreviewParts(MainWindow& w)
        : player(previewResolvers(w.m_state.TempDir)), adapter(player, nullptr),
          rules(adapter, [&w] { return w.previewFocus(); }) {}
    media::Player player;
    MediaPreviewPlayer adapter;
    MainPreview rules;
    ScriptCounters counters; // the merge scripts the preview writes
    // The widgets and the menu below are owned by their Qt parents; deleting this structure does
    // not delete them.
    preview::PlayerView* display = nullptr;
    QLabel* label = nullptr;
    QSlider* slider = nullptr;
    QPushButton* play = nullptr;
    QPushButton* stop = nullptr;
    QPushButton* snapshot = nullptr;
    QPushButton* snapshotFolder = nullptr;
    QMenu* snapshotMenu = nullptr;
    QIcon playPictures[3]; // play, pause, stop
    QPixmap cover;         // the still picture over the panel
    QPixmap waiting;       // shown on it while a preview opens
};

// Connections go first, then the rules' handler, then playback, and the memory last. Each step
// relies on the one before it, as the handlers reach the controls through this very structure.
void MainWindow::PreviewPartsDeleter::operator()(PreviewParts* parts) const {
    // The player's last events must not reach a window that is going.
    QObject::disconnect(&parts->player, nullptr, nullptr, nullptr);
    // The handler runs applyPreviewControls(), so it is removed before stop() can lead to a change
    // of the rules' state.
    parts->rules.setChangedHandler({});
    parts->player.stop(true);
    delete parts;
}

// An empty function brings QFileDialog back. The answer still passes the checks of
// setSnapshotFolder().
void MainWindow::setSnapshotFolderDialogForTesting(
    std::function<QString(const QString& title, const QString& start)> dialog) {
    g_folderDialog = std::move(dialog);
}

// Needs m_previewGroup and m_previewPicture from buildPanels(). The parts must be in
// m_previewParts before any handler runs, because the handlers look them up there.
void MainWindow::buildPreview() {
    m_previewParts.reset(new PreviewParts(*this));
    PreviewParts& p = *m_previewParts;
    p.display = new preview::PlayerView(m_previewGroup);
    p.display->setObjectName(QStringLiteral("PanelDisplay"));
    p.display->setGeometry(m_previewPicture->geometry());
    p.adapter.setSink(p.display);
    // The display was created after the picture label and would cover it. With the label on top,
    // showing or hiding it decides whether the cover or the video is seen.
    m_previewPicture->raise();
    p.label = new QLabel(m_previewGroup);
    p.label->setObjectName(QStringLiteral("previewLabel"));
    p.label->setGeometry(9, 196, 160, 16);
    p.slider = new QSlider(Qt::Horizontal, m_previewGroup);
    p.slider->setObjectName(QStringLiteral("previewSlider"));
    p.slider->setGeometry(9, 212, 160, 18);
    p.slider->setRange(0, MainPreview::kSliderSteps);
    p.slider->setPageStep(MainPreview::kSliderSteps / 10);
    const QString pictures = m_state.AppDir + QStringLiteral("converter/");
    const QPixmap strip(pictures + QStringLiteral("PreviewButtons.png"));
    // The strip holds three pictures side by side, each 24 pixels wide: play at x = 0, pause at
    // 24, stop at 48.
    for (int i = 0; i < 3; ++i)
        p.playPictures[i] = QIcon(strip.copy(i * 24, 0, 24, 24));
    p.cover = QPixmap(pictures + QStringLiteral("Previewimage.png"));
    p.waiting = QPixmap(pictures + QStringLiteral("PreviewWait.png"));
    auto button = [this](int x, const char* name, const QIcon& icon) {
        auto* b = new QPushButton(m_previewGroup);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 232, 36, 24);
        b->setIcon(icon);
        b->setIconSize(QSize(20, 20));
        // Buttons start disabled; applyPreviewControls() enables play, stop and snapshot when the
        // rules allow it.
        b->setEnabled(false);
        return b;
    };
    p.play = button(9, "btnPlay", p.playPictures[0]);
    p.stop = button(49, "btnStopPlay", p.playPictures[2]);
    p.snapshot =
        button(89, "btnSnapShot", QIcon(QPixmap(pictures + QStringLiteral("Snapshotimage.png"))));
    p.snapshotFolder = button(129, "btnSnapshotFolder",
                              QIcon(QPixmap(pictures + QStringLiteral("SnapshotFolderimage.png"))));
    // The rules have no say over this button and applyPreviewControls() leaves it alone, so it is
    // enabled here for good.
    p.snapshotFolder->setEnabled(true);
    p.snapshot->setToolTip(tx("Hint", "SnapShotHint"));
    p.snapshotMenu = new QMenu(this);
    p.snapshotMenu->setObjectName(QStringLiteral("pupmenuSnapshop"));
    p.snapshotMenu->addAction(tx("Main", "Open_Imageoutput_folder"), this,
                              &MainWindow::openSnapshotFolder);
    p.snapshotMenu->addAction(tx("Main", "Selete_Imageoutput_folder"), this, [this] {
        const QString title = tx("Main", "SelectSnapShotDialogTitle");
        const QString folder =
            g_folderDialog
                ? g_folderDialog(title, m_state.settings.snapshotFolder)
                : QFileDialog::getExistingDirectory(this, title, m_state.settings.snapshotFolder);
        // An empty answer means the dialog was cancelled, and the present folder stays.
        if (!folder.isEmpty())
            setSnapshotFolder(folder);
    });

    connect(p.play, &QPushButton::clicked, this, &MainWindow::playPreview);
    connect(p.stop, &QPushButton::clicked, this, [this] { stopPreview(); });
    connect(p.snapshot, &QPushButton::clicked, this, &MainWindow::takeSnapshot);
    connect(p.snapshotFolder, &QPushButton::clicked, this, [this] {
        PreviewParts& parts = *m_previewParts;
        // The menu opens at the button's lower left corner; popup() wants screen coordinates,
        // hence the mapping.
        parts.snapshotMenu->popup(
            parts.snapshotFolder->mapToGlobal(QPoint(0, parts.snapshotFolder->height())));
    });
    connect(p.slider, &QSlider::sliderPressed, this,
            [this] { m_previewParts->rules.sliderPressed(); });
    connect(p.slider, &QSlider::sliderMoved, this,
            [this](int v) { m_previewParts->rules.sliderMoved(v); });
    connect(p.slider, &QSlider::sliderReleased, this, [this] {
        m_previewParts->rules.sliderReleased(m_previewParts->slider->sliderPosition());
    });
    // A click beside the handle or a key moves it by steps.
    connect(p.slider, &QAbstractSlider::actionTriggered, this, [this](int action) {
        // At this signal sliderPosition() already holds the new place while value() still holds
        // the old one. SliderMove is left out because dragging is reported by sliderMoved and
        // would be handled twice.
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            m_previewParts->rules.sliderClicked(m_previewParts->slider->sliderPosition());
    });
    connect(&p.player, &media::Player::fileOpened, this, [this](const media::OpenInfo& info) {
        m_previewParts->rules.fileOpened(info.durationUs);
        // The picture fills the whole panel.
        m_previewParts->player.setDisplaySize(m_previewParts->display->size());
    });
    connect(&p.player, &media::Player::positionChanged, this,
            [this](int64_t at) { m_previewParts->rules.position(at); });
    connect(&p.player, &media::Player::stateChanged, this,
            [this](media::PlayState s) { m_previewParts->rules.stateChanged(s); });
    // Set only now because the handler touches every control built above. The call after it shows
    // the starting state without waiting for a first change.
    p.rules.setChangedHandler([this] { applyPreviewControls(); });
    applyPreviewControls();
}

// Gathers what the rules must know about the queue at this moment. The converting flag is filled
// in before the early return, so a run is reported even when no entry has the focus.
PreviewFocus MainWindow::previewFocus() const {
    PreviewFocus f;
    const QueueNode* n = m_model ? m_model->nodeOf(m_queue->currentIndex()) : nullptr;
    f.converting = m_state.Converting;
    if (!n)
        return f;
    f.focused = true;
    f.id = n->rec.Id;
    // Exactly one selected entry can be played, and it may be neither a disc line nor a still
    // picture. A merge group passes this test; playPreview() writes its script when needed.
    f.playable = selectedNodes().size() == 1 && n->rec.ImageIndex != kNodeDvdDisc &&
                 n->rec.FileType != kFileTypeStillPicture;
    return f;
}

// Copies the rules' state to the controls and decides nothing itself. It runs after each change
// the rules report and once at the end of buildPreview().
void MainWindow::applyPreviewControls() {
    PreviewParts& p = *m_previewParts;
    const PreviewControls& c = p.rules.controls();
    p.play->setEnabled(c.playEnabled);
    // Picture 1 is pause; any other number falls back to play, so the array is not read out of its
    // bounds.
    p.play->setIcon(p.playPictures[c.playImage == 1 ? 1 : 0]);
    p.play->setToolTip(c.playHint);
    p.stop->setEnabled(c.stopEnabled);
    p.snapshot->setEnabled(c.snapshotEnabled);
    p.label->setText(c.label);
    // While the user holds the handle, the running position must not pull it away. With the handle
    // up, setValue() emits neither sliderMoved nor actionTriggered, so this update does not return
    // as a seek.
    if (!p.slider->isSliderDown())
        p.slider->setValue(c.sliderValue);
    m_previewPicture->setPixmap(c.waiting ? p.waiting : p.cover);
    m_previewPicture->setVisible(c.coverShown);
}

MainPreview& MainWindow::preview() {
    return m_previewParts->rules;
}

media::Player& MainWindow::previewPlayer() {
    return m_previewParts->player;
}

// Works out what the player should open for the focused entry and passes it to the rules, which
// start, pause or resume.
void MainWindow::playPreview() {
    QueueNode* n = m_model->nodeOf(m_queue->currentIndex());
    if (!n)
        return;
    PreviewParts& p = *m_previewParts;
    // A pause picture on the button or a paused player means the press only pauses or resumes. The
    // merge script is then not written again under a preview that is already open.
    const bool toggles =
        p.rules.controls().playImage == 1 || p.player.state() == media::PlayState::Pause;
    // An entry with an output set plays the set's file name, which for a merge group is the script
    // saved last; other entries play their input file directly.
    QString input = n->rec.OutFileSet ? n->rec.OutFileSet->FileName : n->rec.InputFileName;
    if (n->rec.ImageIndex == kNodeMergeGroup && !toggles) {
        if (n->rec.MergeHasDVDs) {
            skin::messageBox(this, skin::MessageKind::Information,
                             tx("Dialog", "MergeHasDVDPlayInfo"),
                             QApplication::applicationDisplayName(), skin::Button::Ok);
            return;
        }
        const auto script = writePreviewMergeScript(*n);
        if (!script) {
            skin::messageBox(this, skin::MessageKind::Error, script.errorText(),
                             tx("Dialog", "CaptionError"), skin::Button::Ok);
            return;
        }
        input = script.value();
    }
    // The audio choice is applied only after play() has returned true, and only for file entries.
    if (p.rules.play(n->rec.Id, input, n->rec.FileType == kFileTypeStillPicture) &&
        n->rec.ImageIndex == kNodeFile)
        applyPreviewAudio();
}

// Plans and saves the script that joins the group's members. Both steps use the counters kept in
// PreviewParts, so they carry on from one preview to the next. Failure comes back as a result and
// the caller shows the box.
core::Result<QString> MainWindow::writePreviewMergeScript(QueueNode& group) {
    if (!group.rec.OutFileSet)
        return core::Result<QString>::fail(QStringLiteral("No merge task"));
    // These pointers are borrowed from the children for the length of this call. Children without
    // an output set are left out of the script.
    std::vector<const OutFileSet*> members;
    for (const auto& child : group.children)
        if (child->rec.OutFileSet)
            members.push_back(child->rec.OutFileSet.get());
    ScriptEnv env;
    env.programFolder = m_state.AppDir;
    env.tempFolder = m_state.TempDir;
    const auto plan = mergeScript(*group.rec.OutFileSet, members, env, m_previewParts->counters);
    if (!plan)
        return core::Result<QString>::fail(plan.errorText());
    auto saved = saveScript(plan.value(), env, m_previewParts->counters);
    // The group remembers the new script's path, which previewInputChanged() passes on later.
    // After a failed save the earlier name stays.
    if (saved)
        group.rec.OutFileSet->FileName = saved.value();
    return saved;
}

void MainWindow::stopPreview(bool disablePlay) {
    m_previewParts->rules.stopPreview(disablePlay);
}

// While the layer is not ready, the attempt is repeated at each change of focus, but not during a
// conversion. It comes before the rules hear of the new focus.
void MainWindow::previewFocusChanged() {
    // DVD titles play through the DVD layer, which is made ready once.
    if (!m_state.Converting && !dvd::isReady())
        dvd::initialize(m_state.dvdInitText);
    m_previewParts->rules.focusChanged();
}

void MainWindow::previewInputChanged() {
    QueueNode* n = m_model->nodeOf(m_queue->currentIndex());
    // A change matters only if the focused entry is the one being previewed and the player has
    // something open. Otherwise the next play picks up the new input by itself.
    if (!n || !n->rec.OutFileSet || n->rec.Id != m_previewParts->rules.playId() ||
        !m_previewParts->player.isOpen())
        return;
    // A file entry only needs its sound chosen again; other entries hand the rules the name of
    // their input.
    if (n->rec.ImageIndex == kNodeFile)
        applyPreviewAudio();
    else
        m_previewParts->rules.inputChanged(n->rec.OutFileSet->FileName);
}

void MainWindow::applyPreviewAudio() {
    media::Player& player = m_previewParts->player;
    const int item = m_cbxAudio->currentIndex();
    const int count = m_cbxAudio->count();
    // The last of several items turns the sound off; "Keep the original" plays the first
    // track; a track plays the stream its item names ("[x1]").
    if (count > 1 && item == count - 1) {
        player.setMuted(true);
        return;
    }
    player.setMuted(false);
    // With five items, index 4 is silence, index 3 reads the text of item 0, and 0 to 2 read their
    // own. With three items, index 1 still reads its own text, as the replacement needs more than
    // three.
    QString text = m_cbxAudio->itemText(count > 3 && item == count - 2 ? 0 : item);
    const int open = text.lastIndexOf(QStringLiteral("[x"));
    const int close = text.indexOf(u']', open);
    bool ok = false;
    // The number is hexadecimal: "[x1f]" gives 31. The last "[x" in the text counts, so brackets
    // earlier in a track's name do no harm. Text without a number leaves ok false and the stream
    // unchanged.
    const int stream =
        open >= 0 && close > open ? text.mid(open + 2, close - open - 2).toInt(&ok, 16) : -1;
    // Choosing the same stream again causes no seek. The seek goes to the present position, so the
    // preview does not jump.
    if (ok && stream != player.audioStreamIndex()) {
        player.setAudioStreamIndex(stream);
        player.seek(player.positionUs());
    }
}

// The folder is tested at each press because it may have vanished since it was chosen; the options
// page is then requested so that the user can pick another.
void MainWindow::takeSnapshot() {
    if (!QFileInfo(m_state.settings.snapshotFolder).isDir()) {
        skin::messageBox(this, skin::MessageKind::Error, tx("Dialog", "InvalidSnapshotDir"),
                         tx("Dialog", "CaptionError"), skin::Button::Ok);
        Q_EMIT optionsRequested(kOptionsPageGeneral);
        return;
    }
    const QueueNode* n = m_model->nodeOf(m_queue->currentIndex());
    const QImage frame = m_previewParts->player.currentFrame();
    // Without a focused entry or a decoded picture there is nothing to save, and no box is shown.
    if (!n || frame.isNull())
        return;
    const QString path = snapshotPath(m_state.settings.snapshotFolder, n->rec,
                                      m_state.settings.ImageFormats, [](const QString& p) {
                                          // A link, even a broken one, is never written through.
                                          const QFileInfo f(p);
                                          // exists() follows a link and reports false when its
                                          // target is gone, so isSymLink() must be asked as well.
                                          return f.exists() || f.isSymLink();
                                      });
    const core::Status written = writeSnapshot(frame, path, m_state.settings.ImageFormats);
    if (!written)
        skin::messageBox(this, skin::MessageKind::Error, written.errorText(),
                         tx("Dialog", "CaptionError"), skin::Button::Ok);
}

// Both checks come before anything is stored, so a refused folder leaves the setting and the
// options file as they were. The result tells the caller whether the folder was taken.
bool MainWindow::setSnapshotFolder(const QString& folder) {
    if (!QFileInfo(folder).isDir()) {
        skin::messageBox(this, skin::MessageKind::Error, tx("Dialog", "InvalidSnapshotDir"),
                         tx("Dialog", "CaptionError"), skin::Button::Ok);
        return false;
    }
    if (sys::isOpticalMedium(folder)) {
        skin::messageBox(this, skin::MessageKind::Information,
                         QStringLiteral("Output folder cannot be located in CD-ROM."),
                         QApplication::applicationDisplayName(), skin::Button::Ok);
        return false;
    }
    m_state.settings.snapshotFolder = folder.endsWith(u'/') ? folder : folder + u'/';
    ini::IniFile file(m_state.OptionsFile);
    (void)ini::writeOptionString(file, ini::kImgOPP, folder);
    return true;
}

void MainWindow::openSnapshotFolder() {
    (void)sys::openFolder(m_state.settings.snapshotFolder);
}

} // namespace queue

// The main window's storyboard: the thumbnail board and the music list on screen, the add,
// remove, clear and replace commands, the template presets and chooser, and the status bar
// texts. The rules live in slideshow/storyboard; this file binds them to the controls.

#include "slideshow/project/main_window.h"
#include "slideshow/project/main_window_parts.h"

#include "platform/skin/message_box.h"
#include "slideshow/project/editor_adapter.h"
#include "slideshow/project/ui_texts.h"
#include "slideshow/storyboard/add_progress.h"
#include "slideshow/storyboard/image_list_board.h"
#include "slideshow/storyboard/storyboard.h"
#include "slideshow/storyboard/storyboard_list.h"
#include "slideshow/storyboard/template.h"
#include "slideshow/storyboard/template_chooser.h"
#include "texts/text_format.h"

#include <QAction>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QToolButton>

#include <algorithm>

namespace project {

namespace {

// The music list's header with the captions of the interface texts in place of the model's.
class CaptionHeader : public QHeaderView {
public:
    explicit CaptionHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
    // Captions are matched to columns by logical index. The viewport is repainted by hand because
    // the header's model knows nothing of them and so signals no change.
    void setCaptions(const QStringList& captions) {
        m_captions = captions;
        viewport()->update();
    }
    const QStringList& captions() const { return m_captions; }

protected:
    // Fills the option from the model as the base class would, then replaces its text and lets the
    // style draw the section. The text has to be set after initStyleOptionForIndex(), which would
    // otherwise put the model's caption back. A column beyond the end of the list gets an empty
    // caption, since value() returns a default string there.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid())
            return;
        QStyleOptionHeader option;
        initStyleOptionForIndex(&option, logicalIndex);
        option.rect = rect;
        option.text = m_captions.value(logicalIndex);
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
    }

private:
    QStringList m_captions;
};

// Used twice in layoutStoryboard(): as the progress panel's height and to centre it vertically.
constexpr int kProgressPanelHeight = 64;

// Shrinks a label's font, down to 7 points, until its text fits its width.
void fitLabelText(QLabel* label) {
    // Starts from the parent's font, not from the label's own, which an earlier call may have
    // shrunk. That way a shorter text or a wider label gets its full size back.
    QFont font = label->parentWidget() ? label->parentWidget()->font() : label->font();
    // Goes down in half points: from 9 it tries 9, 8.5, 8 and 7.5, then settles on 7 without
    // measuring again. A font sized in pixels reports -1 points, so the loop leaves it as it is.
    while (font.pointSizeF() > 7.0 &&
           QFontMetrics(font).horizontalAdvance(label->text()) > label->width())
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
}

} // namespace

// The order of the steps matters. Left to Qt, the two views would be deleted with the window's
// children in the base class destructor, after the m_storyboard member they point into is gone.
// Deleting them here also takes them off their parents, so they are not deleted twice.
MainWindow::~MainWindow() {
    // A run still going ends before the lists it was made from.
    m_render.reset();
    // The views go before the storyboard they show.
    delete m_imageBoard;
    delete m_musicList;
}

// Builds the part without widgets. It has to run before buildStoryboard(), which hands pointers
// into m_storyboard to the views, and the host comes first because the storyboard is constructed
// with a pointer to it.
void MainWindow::buildStoryboardModel() {
    m_boardHost = std::make_unique<BoardHost>(*this);
    m_storyboard = std::make_unique<storyboard::Storyboard>(m_boardHost.get());
    m_boardService = std::make_unique<BoardService>(*this);
    // A storyboard service supplied beforehand is kept; otherwise the window's own adapter takes
    // the place, so that askSaveDocument() can use the pointer without a check.
    if (!m_services.storyboard)
        m_services.storyboard = m_boardService.get();
    // The preset is held both here and in the storyboard. From now on updateTemplateChecked()
    // changes the two together.
    m_templateId = m_settings.templatePreset;
    m_storyboard->setTemplatePreset(m_templateId);
    m_storyboard->setVideoBufferFolder(m_paths.tempDir());
    m_curTemplateName = m_settings.curTemplate;
    m_curTemplateCaption = m_settings.ctCaption;
}

// Creates the controls only; their places come from layoutStoryboard() and their signals from
// connectStoryboardCommands(), so both need this to have run.
void MainWindow::buildStoryboard() {
    m_imageBoard = new storyboard::ImageListBoard(m_storyboard.get(), m_panelShowImage);
    m_imageBoard->setObjectName(QStringLiteral("frmImageList"));
    m_imageBoard->setFrameShape(QFrame::NoFrame);

    m_addProgress = new storyboard::AddProgressPanel(
        &m_storyboard->progress(), QString::fromUtf8(fixed::kCancelAdd), m_panelShowImage);
    m_addProgress->setObjectName(QStringLiteral("PanelProgress"));
    // The panel shares its parent with the board and lies over it, so it needs a background of its
    // own or the cells would show through.
    m_addProgress->setAutoFillBackground(true);
    if (auto* cancel = m_addProgress->findChild<QAbstractButton*>())
        cancel->setObjectName(QStringLiteral("btnCancelAdd"));

    m_musicList = new storyboard::StoryboardListView(m_client);
    m_musicList->setObjectName(QStringLiteral("vsttree1"));
    auto* header = new CaptionHeader(m_musicList);
    // The header goes in before the model and the widths: setColumnWidth() sizes sections of the
    // header in use, and sections exist only once a model with columns is attached. Widths set
    // earlier would be lost.
    m_musicList->setHeader(header);
    m_musicList->setModel(&m_storyboard->music());
    // A tree view's header stretches its last section by default; with that off, the last column
    // keeps the width it is given.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    m_musicList->setColumnWidth(storyboard::kColFormat, 65);
    m_musicList->setColumnWidth(storyboard::kColDuration, 70);
    m_musicList->setColumnWidth(storyboard::kColDelete, 50);
    m_musicList->setIconSize(QSize(16, 16));
    m_musicList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_storyboard->music().setIcons(
        {QIcon(), QIcon(m_pictures.picture(QStringLiteral("Menu16x16AddAudio")))},
        style()->standardIcon(QStyle::SP_TrashIcon));
    // The check runs when the list asks, not now, so drops are refused for as long as a run is
    // converting.
    m_musicList->setDropAllowed([this] { return !m_boardHost->isConverting(); });

    // The picture and music durations beside the advertisement picture.
    for (QLabel** label : {&m_inputImageTime, &m_inputAudioTime}) {
        *label = new QLabel(m_panel2);
        QPalette palette = (*label)->palette();
        palette.setColor(QPalette::WindowText, QColor(236, 240, 246));
        (*label)->setPalette(palette);
    }
    m_inputImageTime->setObjectName(QStringLiteral("lblInputImageTime"));
    m_inputAudioTime->setObjectName(QStringLiteral("lblInputAudioTime"));
    // Kept for its text; the window never shows the music time.
    m_inputAudioTime->hide();

    // Both menus are made once and stay empty here. They are cleared and filled again each time
    // they open, so their entries follow the current state.
    m_removeMenu = new QMenu(this);
    m_removeMenu->setObjectName(QStringLiteral("spSkinPopupMenuRemove"));
    // Shared by showBoardMenu() and showMusicMenu(), each of which clears what the other left.
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("spSkinPopupMenu1"));
}

void MainWindow::setMusicColumnCaptions(const QStringList& captions) {
    // CaptionHeader has no Q_OBJECT macro, so qobject_cast cannot be used to recognise it. With
    // some other header in place the call does nothing.
    if (auto* header = dynamic_cast<CaptionHeader*>(m_musicList->header()))
        header->setCaptions(captions);
}

// Places the controls from the current panel sizes, so it has to run again when those change. For
// a board area of 1000 by 600 the progress panel gets x 200, width 600 and y (600 - 64) / 2 = 268.
void MainWindow::layoutStoryboard() {
    const QRect area = m_panelShowImage->rect();
    m_imageBoard->setGeometry(area);
    // PanelProgress: 0.6 of the board's width, from 0.2 of it, centred vertically.
    const int width = qRound(area.width() * 0.6);
    m_addProgress->setGeometry(qRound(area.width() * 0.2),
                               (area.height() - kProgressPanelHeight) / 2, width,
                               kProgressPanelHeight);
    // The board fills the same parent, so the panel has to stay above it to be seen.
    m_addProgress->raise();
    // The time texts run from the banner to the help picture.
    const int left = m_image2->x() + m_image2->width() + 16;
    // Ends 8 pixels before the help picture, or gives the texts 300 pixels when there is none.
    const int right = m_imageHelp ? m_imageHelp->x() - 8 : left + 300;
    // In a narrow window the help picture can start left of the texts; the width then becomes 0
    // instead of negative.
    const int textWidth = std::max(0, right - left);
    m_inputImageTime->setGeometry(left, 24, textWidth, 20);
    m_inputAudioTime->setGeometry(left, 48, textWidth, 20);
    // Fitted after setGeometry(), because the label's width is what the text is measured against.
    fitLabelText(m_inputImageTime);
    fitLabelText(m_inputAudioTime);
}

// Supplied dialogs take precedence over the built-in Qt ones. The result is a reference, so
// callers need no null check.
StoryboardDialogs& MainWindow::dialogs() {
    return m_services.dialogs ? *m_services.dialogs : m_qtDialogs;
}

// A key with nothing stored gives an empty string. Pictures use "IOD" and music uses "AOD".
QString MainWindow::rememberedFolder(const char* key) const {
    return m_settings.folders.value(QString::fromLatin1(key));
}

void MainWindow::rememberFolder(const char* key, const QString& firstFile) {
    // absolutePath() returns the folder without a closing slash, so one is added:
    // "/media/trip/a.jpg" is kept as "/media/trip/".
    const QString folder = QFileInfo(firstFile).absolutePath() + QLatin1Char('/');
    // The copy in m_settings serves the next dialog of this session; the line after it writes the
    // same value to the options under the same key.
    m_settings.folders.insert(QString::fromLatin1(key), folder);
    saveOptionsToIni(QString::fromLatin1(key), folder);
}

// Needs the views, the status labels and the template actions to exist. The connections come first
// and the first status update last, so that the update already reaches connected controls.
void MainWindow::connectStoryboardCommands() {
    // The commands of the table run through runCommand(); the template presets are the
    // storyboard's table.
    for (QAction* action : std::as_const(m_templateActions))
        connect(action, &QAction::triggered, this,
                [this, action] { menuTemplateClick(action->data().toInt()); });
    m_statusTran->setCursor(Qt::PointingHandCursor);
    m_statusTemplate->setCursor(Qt::PointingHandCursor);

    connect(m_imageBoard, &storyboard::ImageListBoard::contextMenuRequested, this,
            &MainWindow::showBoardMenu);
    connect(m_musicList, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // A scroll area reports this position relative to its viewport. Mapping it from the list
        // itself would shift the menu by the height of the header.
        showMusicMenu(m_musicList->viewport()->mapToGlobal(pos));
    });
    connect(m_musicList, &storyboard::StoryboardListView::deleteClicked, this,
            [this](int row) { m_storyboard->deleteMusicByIcon(row); });
    // A drop changes the music list without passing through one of the window's commands, so the
    // document is marked as modified here.
    connect(m_musicList, &storyboard::StoryboardListView::dropped, this, [this] {
        m_session.documentModified = true;
        m_storyboard->updateStatus();
    });
    connect(m_storyboard.get(), &storyboard::Storyboard::itemsChanged, this, [this] {
        refreshMenuState();
        focusChanged();
    });
    // A click, a range or a cleared board changes which picture the preview shows.
    connect(&m_storyboard->board(), &storyboard::ThumbnailBoard::cellsChanged, this,
            &MainWindow::focusChanged);
    // The start-up picture goes as soon as the first new picture shows on the board.
    connect(&m_storyboard->board(), &storyboard::ThumbnailBoard::cellLoaded, this, [this](int i) {
        // An index past the board's present end is ignored, and a cell without a thumbnail leaves
        // the start-up picture in place.
        if (i < m_storyboard->board().count() && !m_storyboard->board().cell(i).thumbnail.isNull())
            m_panelFG->hide();
    });
    m_storyboard->updateStatus();
    refreshRemoveMenus();
}

// Does nothing while a batch is being added or the board is loading. The loading check matters for
// the board's context menu, whose entry is disabled only for a run or an open batch.
void MainWindow::addImageFileClick() {
    if (m_storyboard->opening() || m_storyboard->board().loading())
        return;
    // The final argument lets the user pick several files; replaceSelectedClick() passes false
    // there for a single one.
    const QStringList files = dialogs().openFiles(this, button(Command::AddPictures)->text(),
                                                  rememberedFolder("IOD"), pictureFilter(), true);
    if (files.isEmpty())
        return;
    rememberFolder("IOD", files.first());
    m_storyboard->addPictureFiles(files);
}

void MainWindow::addAudioFileClick() {
    const QStringList files = dialogs().openFiles(this, button(Command::AddMusic)->text(),
                                                  rememberedFolder("AOD"), musicFilter(), true);
    // A cancelled dialog still refreshes the status texts, but leaves the remembered folder and
    // the list alone.
    if (files.isEmpty()) {
        m_storyboard->updateStatus();
        return;
    }
    rememberFolder("AOD", files.first());
    m_storyboard->addMusicFiles(files);
    m_musicList->scrollToBottom();
}

void MainWindow::refreshRemoveMenus() {
    // May be called while the window is still being built, before the storyboard or the menu
    // entries exist.
    if (!m_storyboard || !menuEntry(Command::ClearAll))
        return;
    const storyboard::RemoveMenuState s = m_storyboard->removeMenuState();
    // A run keeps all five off (they are locked by it), whatever the lists allow.
    setCommandEnabled(Command::RemoveSelectedPictures, s.removeSelectedImages);
    setCommandEnabled(Command::RemoveSelectedMusic, s.removeSelectedAudio);
    setCommandEnabled(Command::ClearAllPictures, s.clearAllImages);
    setCommandEnabled(Command::ClearAllMusic, s.clearAllAudios);
    setCommandEnabled(Command::ClearAll, s.clearAll);
}

// Refreshes the enabled states first, since the menu shows the window's own actions, the same
// objects that setCommandEnabled() switches.
void MainWindow::removeSelectedClick() {
    refreshRemoveMenus();
    m_removeMenu->clear();
    m_removeMenu->addAction(menuEntry(Command::RemoveSelectedPictures));
    m_removeMenu->addAction(menuEntry(Command::RemoveSelectedMusic));
    m_removeMenu->addSeparator();
    for (Command command : {Command::ClearAllPictures, Command::ClearAllMusic, Command::ClearAll})
        m_removeMenu->addAction(menuEntry(command));
    QToolButton* remove = button(Command::RemoveMenu);
    // Opens at the button's lower left corner. popup() returns at once, so nothing after it may
    // count on a choice having been made.
    m_removeMenu->popup(remove->mapToGlobal(QPoint(0, remove->height())));
}

// Rebuilds the shared popup for the board. Remove and Clear are left out when disabled, while
// Replace, Add and Open File Location stay visible and are greyed.
void MainWindow::showBoardMenu(const QPoint& globalPos) {
    // Has to come before the isEnabled() tests below, which read the state it leaves on the
    // actions.
    refreshMenuState();
    // clear() deletes the entries this menu created itself, such as Replace, but only takes out
    // the window's own actions, which live on for the other menus.
    m_popupMenu->clear();
    const bool idle = !m_boardHost->isConverting();
    const bool selected = !m_storyboard->selectedPictureFile().isEmpty();
    const bool padx =
        m_session.currentDocument.contains(QLatin1String("padx"), Qt::CaseInsensitive);
    if (QAction* a = menuEntry(Command::RemoveSelectedPictures); a->isEnabled())
        m_popupMenu->addAction(a);
    QAction* replace = m_popupMenu->addAction(QStringLiteral("画像を切り替え"), this,
                                              &MainWindow::replaceSelectedClick);
    replace->setObjectName(QStringLiteral("popupMenuReplace"));
    // Needs a selected picture with a file, a document without "padx" in its name, and no run
    // converting.
    replace->setEnabled(selected && !padx && idle);
    QAction* add = m_popupMenu->addAction(uiText(u"Menu", u"AddImageFile"), this,
                                          &MainWindow::addImageFileClick);
    add->setEnabled(idle && !m_storyboard->opening());
    if (QAction* a = menuEntry(Command::ClearAllPictures); a->isEnabled())
        m_popupMenu->addAction(a);
    addDescriptionMenuEntry(m_popupMenu);
    m_popupMenu->addSeparator();
    QAction* location = m_popupMenu->addAction(uiText(u"Menu", u"OpenFileLocation"), this,
                                               &MainWindow::popupOpenFileLocationClick);
    // Does not depend on idle, so the folder can be opened during a run too.
    location->setEnabled(selected && !padx);
    m_popupMenu->popup(globalPos);
}

void MainWindow::showMusicMenu(const QPoint& globalPos) {
    refreshMenuState();
    m_musicList->setFocus();
    m_popupMenu->clear();
    const bool idle = !m_boardHost->isConverting();
    const bool padx =
        m_session.currentDocument.contains(QLatin1String("padx"), Qt::CaseInsensitive);
    if (QAction* a = menuEntry(Command::RemoveSelectedMusic); a->isEnabled())
        m_popupMenu->addAction(a);
    QAction* add = m_popupMenu->addAction(uiText(u"Menu", u"AddAudioFile"), this,
                                          &MainWindow::addAudioFileClick);
    // Only a run blocks this. Unlike the picture entry, it stays available while a batch is being
    // added.
    add->setEnabled(idle);
    if (QAction* a = menuEntry(Command::ClearAllMusic); a->isEnabled())
        m_popupMenu->addAction(a);
    m_popupMenu->addSeparator();
    QAction* location = m_popupMenu->addAction(uiText(u"Menu", u"OpenFileLocation"), this,
                                               &MainWindow::popupOpenFileLocationClick);
    location->setEnabled(!m_musicList->selectedRows().empty() && !padx);
    m_popupMenu->popup(globalPos);
}

// Works on the first highlighted picture even when several are selected. The dialog starts in the
// remembered picture folder, but the choice made here does not change that folder.
void MainWindow::replaceSelectedClick() {
    const std::vector<int> selected = m_storyboard->board().highlighted();
    if (selected.empty())
        return;
    const QStringList files = dialogs().openFiles(this, QStringLiteral("画像を切り替え"),
                                                  rememberedFolder("IOD"), pictureFilter(), false);
    if (!files.isEmpty())
        m_storyboard->replaceItemFile(selected.front(), files.first());
}

// Runs the chooser and carries out what chooserOutcome() decides. The old id stands in when the
// dialog is cancelled, and the old caption tells at the end whether the options need writing.
void MainWindow::templateClick() {
    const int oldId = m_templateId;
    const QString oldCaption = m_curTemplateCaption;
    std::vector<StoryboardDialogs::TemplateEntry> entries;
    for (QAction* action : std::as_const(m_templateActions))
        entries.push_back({action->text(), action->data().toInt()});
    const std::optional<StoryboardDialogs::TemplateChoice> choice =
        dialogs().chooseTemplate(this, entries, m_templateId, false, m_paths.programDir);
    // A cancelled dialog is passed on as the old id with applyTimes false, so choice is never read
    // while it is empty.
    const storyboard::ChooserOutcome outcome = storyboard::chooserOutcome(
        choice.has_value(), oldId, choice ? choice->tag : oldId, choice && choice->applyTimes);
    if (outcome.documentModified)
        m_session.documentModified = true;
    if (outcome.clearDecorationTemplate) {
        m_curTemplateName.clear();
        m_curTemplateCaption.clear();
    }
    m_templateId = outcome.templateId;
    // choice is dereferenced here, so chooserOutcome() must set applyPreset only for an accepted
    // dialog.
    if (outcome.applyPreset) {
        // Read by menuTemplateClick(), which runs inside trigger() below. It has to be set before
        // the trigger and cleared after it, or a later pick from the menu would change the
        // durations as well.
        m_applyTemplateTimes = choice->applyTimes;
        // Triggering the action takes the same path as a click in the menu. A disabled action
        // ignores trigger(), which is the case while lockEditing() holds the presets.
        for (QAction* action : std::as_const(m_templateActions))
            if (action->data().toInt() == m_templateId)
                action->trigger();
    }
    m_applyTemplateTimes = false;
    if (m_curTemplateCaption != oldCaption) {
        saveOptionsToIni(QStringLiteral("CurTemplate"), m_curTemplateName);
        saveOptionsToIni(QStringLiteral("CTCaption"), m_curTemplateCaption);
        m_statusTemplate->setText(m_curTemplateCaption);
    }
}

// Applies the preset to the pictures, then moves the check marks, then refreshes the status. That
// order matters because onStatusChanged() takes the preset's name from the checked action.
void MainWindow::menuTemplateClick(int tag) {
    // Choosing a preset changes the slides of the storyboard.
    m_session.documentModified = true;
    const storyboard::PresetTimes times = storyboard::applyTransitionPreset(
        m_storyboard->pictures(), tag, m_applyTemplateTimes, m_storyboard->random());
    if (m_applyTemplateTimes) {
        // The durations new pictures get from now on.
        m_settings.pictureDelayUs = times.pictureDelayUs;
        m_settings.transitionDelayUs = times.transitionDelayUs;
    }
    updateTemplateChecked(tag, true);
    m_storyboard->updateStatus();
}

// Keeps m_templateId, the storyboard's preset and the check marks in step. With saved false the
// options are left unwritten.
void MainWindow::updateTemplateChecked(int tag, bool saved) {
    m_templateId = tag;
    m_storyboard->setTemplatePreset(tag);
    // setChecked() does not emit triggered(), so this does not run menuTemplateClick() again. A
    // tag that matches no action leaves them all unchecked, and the status bar then keeps the
    // previous name.
    for (QAction* action : std::as_const(m_templateActions))
        action->setChecked(action->data().toInt() == tag);
    if (saved)
        saveOptionsToIni(QStringLiteral("Template"), QString::number(tag));
}

// Returns true when the caller may go on, false when the user cancels or the save fails. Without a
// current document there is no question.
bool MainWindow::askSaveDocument() {
    if (m_session.currentDocument.isEmpty())
        return true;
    if (m_session.documentModified && m_services.storyboard->hasItems()) {
        const QString question =
            texts::formatText(QString::fromUtf8(fixed::kSaveModifiedDocument),
                              {QFileInfo(m_session.currentDocument).fileName()});
        const skin::Button answer = skin::messageBox(
            this, skin::MessageKind::Confirmation, question, QString::fromUtf8(fixed::kAppTitle),
            skin::Button::Yes | skin::Button::No | skin::Button::Cancel);
        if (answer == skin::Button::Cancel)
            return false;
        if (answer == skin::Button::Yes && m_services.documents) {
            // A document ending in .padx, in upper or lower case, is saved as a complete document;
            // others go through the settings save.
            const core::Status saved =
                m_session.currentDocument.endsWith(QLatin1String(".padx"), Qt::CaseInsensitive)
                    ? m_services.documents->saveCompleteDocument()
                    : m_services.documents->saveSettingsDocument();
            // Records whether the save succeeded. A failure also returns false, so the caller
            // stops and the changes stay in the window.
            m_session.closingSaveDone = saved.ok();
            showSaveError(this, saved);
            return saved.ok();
        }
        // Leaves the current document's name in place, unlike the path below.
        return true;
    }
    // Reached without a question, when nothing was modified or the storyboard has no items: the
    // document is released and its name forgotten.
    m_session.currentDocument.clear();
    if (m_services.documents)
        m_services.documents->letDocumentGo();
    return true;
}

// Also called by lockEditing() when a run ends, to bring the commands back to what the lists
// allow. The first two flags go unused.
void MainWindow::onListsChanged(bool hasPictures, bool hasMusic, bool opening) {
    Q_UNUSED(hasPictures);
    Q_UNUSED(hasMusic);
    // No second batch while one is added; Clear All waits too.
    setCommandEnabled(Command::AddPictures, !opening);
    // Goes through setCommandEnabled(), so the command stays off during a run even when no batch
    // is open.
    setCommandEnabled(Command::ClearAll, !opening);
    refreshStatus();
    refreshMenuState();
    focusChanged();
    // A document waiting to be opened is taken up only once the current batch is finished.
    if (!opening)
        schedulePendingDocument();
}

// A negative position means the batch is over and takes the progress off the taskbar.
void MainWindow::onItemsProgress(int position, int maximum) {
    if (position < 0) {
        m_taskbar.setState(sys::TaskbarState::None);
        return;
    }
    m_panelFG->hide();
    m_taskbar.setState(sys::TaskbarState::Normal);
    // Position 3 of 12 gives 25 percent. A maximum of 0 shows 0 instead of dividing by it.
    m_taskbar.setPercent(maximum > 0 ? 100.0 * position / maximum : 0.0);
}

void MainWindow::onStatusChanged(const storyboard::StatusTexts& texts,
                                 const storyboard::PictureTotals& pictures,
                                 const storyboard::MusicTotals& music) {
    Q_UNUSED(pictures);
    Q_UNUSED(music);
    // The preset's name comes from the checked action, not from texts. If none is checked, the
    // label keeps what it had.
    for (QAction* action : std::as_const(m_templateActions))
        if (action->isChecked())
            m_statusTran->setText(action->text());
    // The decoration template's panel keeps its caption but stays hidden; the preset's panel
    // is the one shown.
    m_statusTemplate->setText(m_curTemplateCaption);
    m_statusTemplate->hide();
    m_statusImage->setText(texts.imagePanel);
    m_statusAudio->setText(texts.audioPanel);
    m_statusVideo->setText(texts.videoPanel);
    m_inputImageTime->setText(texts.inputImageTime);
    m_inputAudioTime->setText(texts.inputAudioTime);
    // New texts may be wider or narrower than the old ones, so the fonts are fitted again to the
    // widths layoutStoryboard() last set.
    fitLabelText(m_inputImageTime);
    fitLabelText(m_inputAudioTime);
    refreshStatus();
}

} // namespace project

// The main window's queue: the view, its progress bar and its column widths, adding files with
// the add-files window, ticking, removing, clearing, renaming outputs, the audio chooser and
// the profile choosers as they act on the selected and the focused task.

#include "converter/queue/add_files.h"
#include "converter/queue/dvd_titles.h"
#include "converter/queue/profile.h"
#include "converter/queue/profile_change.h"
#include "converter/queue/queue_model.h"
#include "converter/queue/time_text.h"
#include "converter/ui/main_window.h"
#include "converter/ui/progress_window.h"
#include "converter/ui/small_windows.h"
#include "platform/skin/message_box.h"
#include "platform/skin/picture_button.h"
#include "texts/texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace queue {

namespace {

using texts::tx;

// The progress column: a framed bar with the percentage in bold over it.
class ProgressDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Every row is 20 pixels high: the bar needs them.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 20);
    }
    // The base class draws the cell first, so the bar lies over its background. A row without a
    // progress value keeps just that ordinary cell.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const QVariant v = index.data(QueueModel::kProgressRole);
        if (!v.isValid())
            return;
        const double progress = v.toDouble();
        const QRect r = option.rect;
        const int x = r.left() + 1;
        const int w = r.width();
        // The view uses the same painter for other cells, so pen and font must be put back.
        painter->save();
        painter->setPen(QColor(0x07, 0x7D, 0xEB)); // 15433223 as a Windows colour
        painter->drawRect(QRect(QPoint(x, r.top() + 2), QPoint(x + w - 2, r.top() + 16)));
        // The fill is scaled to the width less 6 pixels. In a column 100 wide, 50 percent gives 94
        // / 100 * 50 = 47, and the bar runs from x + 2 to x + 49. Both corners belong to the
        // rectangle, so 0 percent still paints one pixel column.
        const int fill = int(std::lround((w - 6) / 100.0 * progress));
        painter->fillRect(QRect(QPoint(x + 2, r.top() + 4), QPoint(x + fill + 2, r.top() + 14)),
                          QColor(0x00, 0xBF, 0xBF));
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(QColor(0, 0, 255));
        // Two decimals with a point in any locale: 42.5 reads "42.50%".
        const QString text = QString::asprintf("%.2f", progress) + u'%';
        const int tw = QFontMetrics(bold).horizontalAdvance(text);
        // Centred by hand: with w = 100 and a text 44 wide, the box starts at x + (100 - 44 - 4) /
        // 2 + 2 = x + 28 and is 48 wide.
        painter->drawText(QRect(x + (w - tw - 4) / 2 + 2, r.top() + 2, tw + 4, 16),
                          Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
    }
};

// The queue's column widths as the window's layout gives them.
constexpr int kColumnWidths[kQueueColumnCount] = {120, 65, 90, 100, 100, 65, 100};
// Where the width a column lacks is taken from first: the columns of file names, which
// shorten their texts, then the progress column, whose bar needs little.
constexpr int kGiveOrder[] = {int(QueueColumn::Output),  int(QueueColumn::Subtitle),
                              int(QueueColumn::Input),   int(QueueColumn::Progress),
                              int(QueueColumn::Elapsed), int(QueueColumn::Duration),
                              int(QueueColumn::Size)};

// QFileInfo::exists follows a link and is false when its target is missing; the second test makes
// such a dangling link count as a name in use.
bool existsOnDisk(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

// The subtitle chooser and the deinterlace box must exist before this runs, since its end hides
// them. The context menu is needed only once the user asks for it.
void MainWindow::buildQueueView(QWidget* central) {
    m_model = new QueueModel(m_tasks, this);
    // The model asks through this callback whenever it needs to know, so it cannot hold an
    // outdated copy of the running state.
    m_model->converting = [this] { return m_state.Converting; };
    // A text edited in the view comes back through the model to the window, which shows any
    // refusal; the result tells the model whether the name changed.
    m_model->rename = [this](QueueNode* node, const QString& text) {
        return renameOutput(node, text);
    };
    m_queue = new QTreeView(central);
    m_queue->setObjectName(QStringLiteral("vsttree"));
    m_queue->setGeometry(0, 58, 600, 262);
    m_queue->setModel(m_model);
    m_queue->setRootIsDecorated(true);
    m_queue->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_queue->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_queue->setContextMenuPolicy(Qt::CustomContextMenu);
    // Editing starts with a click on a row that is already selected or with the platform's edit
    // key, not with a double click.
    m_queue->setEditTriggers(QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed);
    m_queue->setDragDropMode(QAbstractItemView::DragDrop);
    m_queue->setDefaultDropAction(Qt::MoveAction);
    m_queue->setDragEnabled(true);
    m_queue->setAcceptDrops(true);
    m_queue->viewport()->setAcceptDrops(true);
    // Mouse and drop events of an item view arrive at its viewport, so the filter has to sit there
    // and not on the tree.
    m_queue->viewport()->installEventFilter(this);
    m_queue->setUniformRowHeights(true);
    // A view does not own its delegates; the parent given here is what deletes this one.
    m_queue->setItemDelegateForColumn(int(QueueColumn::Progress), new ProgressDelegate(m_queue));
    QHeaderView* header = m_queue->header();
    header->setSectionsMovable(true);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    for (int c = 0; c < kQueueColumnCount; ++c)
        header->resizeSection(c, kColumnWidths[c]);
    // fitQueueColumns reads this value back as the lower limit of each column.
    header->setMinimumSectionSize(40);
    // An item view reports the point in viewport coordinates, so both indexAt and the mapping to
    // the screen use the viewport. The menu's ticks are set just before it opens.
    connect(m_queue, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        updateQueueMenu(m_model->nodeOf(m_queue->indexAt(p)));
        m_contextMenu->popup(m_queue->viewport()->mapToGlobal(p));
    });
    // setModel creates the selection model, so these two connections must come after it. The
    // selection drives the stream choosers and the enable states, the current row drives the
    // profile choosers.
    connect(m_queue->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { focusChanged(); });
    connect(m_queue->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { showTaskProfile(m_model->nodeOf(current)); });
    connect(m_model, &QueueModel::checksChanged, this, [this] {
        m_chkAll->setChecked(m_tasks.isCheckedAllRootNode());
        updateEnables(true);
    });
    // A reset collapses the tree, hence expandAll. The view and the empty-queue picture take
    // turns: one shows while the other is hidden.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_queue->setVisible(!m_tasks.isEmpty());
        m_emptyQueue->setVisible(m_tasks.isEmpty());
        m_queue->expandAll();
    });

    // Over the header's left corner; a user click ticks or unticks every task.
    m_chkAll = new QCheckBox(m_queue);
    m_chkAll->setGeometry(4, 3, 16, 16);
    m_chkAll->setChecked(true);
    // Connected to clicked and not to toggled: the many setChecked calls that only mirror the
    // list's state do not emit clicked, so they cannot tick or untick tasks.
    connect(m_chkAll, &QCheckBox::clicked, this, [this](bool on) { setAllChecked(on); });

    m_emptyQueue = new QLabel(central);
    // The picture covers the same rectangle as the view, which starts hidden until a model reset
    // finds tasks.
    m_emptyQueue->setGeometry(m_queue->geometry());
    m_emptyQueue->setAlignment(Qt::AlignCenter);
    m_emptyQueue->setPixmap(QPixmap(m_state.AppDir + QStringLiteral("converter/ADimage.png")));
    m_queue->hide();

    // The add-subtitle button stands where the subtitle chooser of DVD tasks is.
    m_btnAddSubtitle = new QPushButton(tx("Main", "AddSubtitle"), central);
    m_btnAddSubtitle->setGeometry(340, 362, 176, 26);
    m_btnAddSubtitle->setEnabled(false);
    m_subtitleMenu = new QMenu(this);
    m_selectSubtitleAction =
        m_subtitleMenu->addAction(tx("Main", "SeletePluginSubtitle"), this, [this] {
            const QString file = QFileDialog::getOpenFileName(
                this, tx("OutputSettings", "OpenSubtitleFile"), QString(),
                QStringLiteral("All supported Subtitle File (*.srt *.ssa *.ass *.sub);;"
                               "srt Subtitle File (*.srt);;ssa Subtitle File (*.ssa);;"
                               "ass Subtitle File (*.ass);;Sub Subtitle File (*.sub);;"
                               "All Files (*)"));
            if (!file.isEmpty())
                selectSubtitle(file);
        });
    m_deleteSubtitleAction = m_subtitleMenu->addAction(tx("Main", "DeletePluginSubtitle"), this,
                                                       [this] { deleteSubtitle(); });
    m_hideOwnSubtitleAction = m_subtitleMenu->addAction(
        tx("Main", "DisableIntSub"), this, [this](bool on) { setHideOwnSubtitles(on); });
    m_hideOwnSubtitleAction->setCheckable(true);
    QAction* ownDecoder = m_subtitleMenu->addAction(QStringLiteral("&Use own decoder"));
    ownDecoder->setCheckable(true);
    ownDecoder->setVisible(false);
    // The entry for a file's own subtitles depends on the selection, so it is decided each time
    // the menu opens: exactly one task, an MKV video, with at least one subtitle stream. The tick
    // is taken from the window's stored choice.
    connect(m_subtitleMenu, &QMenu::aboutToShow, this, [this] {
        const std::vector<QueueNode*> sel = selectedNodes();
        const QueueNode* n = sel.size() == 1 ? sel.front() : nullptr;
        const bool ownSubtitles = n && n->rec.OutFileSet && n->rec.OutFileSet->IFP_IsMKVVideo &&
                                  n->rec.OutFileSet->AVSFile.SubTitleCount > 0;
        m_hideOwnSubtitleAction->setVisible(ownSubtitles);
        m_hideOwnSubtitleAction->setChecked(m_hideOwnSubtitles);
    });
    connect(m_btnAddSubtitle, &QPushButton::clicked, this, [this] {
        m_subtitleMenu->popup(m_btnAddSubtitle->mapToGlobal(QPoint(0, m_btnAddSubtitle->height())));
    });
    m_cbxSubtitle->hide();
    m_chkDeinterlace->hide(); // DVD titles and chapters only
}

// Works in three steps: measure what each column needs, start from the larger of that and its
// layout width, then take the excess over the view's width from the columns in kGiveOrder. It only
// shrinks from that start; spare room is not shared out here.
void MainWindow::fitQueueColumns() {
    QHeaderView* header = m_queue->header();
    // The margin counts on both sides of the text: a style margin of 2 gives 2 * (2 + 1) = 6
    // pixels.
    const int cellMargin = 2 * (m_queue->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    const QFontMetrics cell(m_queue->font());
    QFont boldFont = m_queue->font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    auto widest = [&](const QFontMetrics& fm, const QStringList& samples) {
        int w = 0;
        for (const QString& t : samples)
            w = std::max(w, fm.horizontalAdvance(t) + cellMargin);
        return w;
    };
    // The longest texts a column shows in a run of up to ten hours; file names shorten.
    const int64_t hours = int64_t(36000) * 1000000 - 1000000;
    // The value is 35,999 seconds in microseconds, one second short of ten hours.
    const QString longTime = getTimeStr(hours);
    int need[kQueueColumnCount] = {};
    need[int(QueueColumn::Duration)] = widest(cell, {longTime});
    // The state words are measured in the plain font and the percentage in bold, as
    // ProgressDelegate draws it; the wider one counts.
    need[int(QueueColumn::Progress)] = std::max(
        widest(cell, {tx("Main", "Waitting"), tx("Main", "initializing"), tx("Main", "Ready")}),
        widest(bold, {QStringLiteral("100.00%")}) + 6);
    need[int(QueueColumn::Elapsed)] = widest(cell, {longTime + QStringLiteral(" / ") + longTime});
    need[int(QueueColumn::Size)] = widest(cell, {QStringLiteral("99999.99MB")});
    int widths[kQueueColumnCount];
    int total = 0;
    for (int c = 0; c < kQueueColumnCount; ++c) {
        // The header's own text and the minimum section size also set a floor. For the file name
        // columns, whose need is still 0 here, they are the only one.
        need[c] = std::max({need[c], header->sectionSizeHint(c), header->minimumSectionSize()});
        widths[c] = std::max(kColumnWidths[c], need[c]);
        total += widths[c];
    }
    // The view keeps room for its vertical scroll bar; without it the last column stretches.
    const int available = m_queue->width() - 2 * m_queue->frameWidth() -
                          m_queue->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (const int c : kGiveOrder) {
        // A column gives no more than it has above its need. With a total of 640 and 580
        // available, an Output column with 40 to spare gives 40, and Subtitle then gives the last
        // 20. Once the total fits, give is 0 or less and the rest keep their widths. If all reach
        // their need first, the columns stay wider than the view.
        const int give = std::min(total - available, widths[c] - need[c]);
        if (give <= 0)
            continue;
        widths[c] -= give;
        total -= give;
    }
    for (int c = 0; c < kQueueColumnCount; ++c)
        header->resizeSection(c, widths[c]);
}

// With no node under the pointer, or one without output settings, the submenu is disabled and its
// entries are unticked.
void MainWindow::updateQueueMenu(QueueNode* underMouse) {
    const bool has = underMouse && underMouse->rec.OutFileSet;
    m_cropPadMenu->setEnabled(has && !m_state.Converting);
    // Each action carries its mode number as data, so the tick follows from comparing it with the
    // task's stored mode.
    for (QAction* a : m_cropPadActions)
        a->setChecked(has && a->data().toInt() ==
                                 int(underMouse->rec.OutFileSet->AutoPadBlackBarOrCropLeftRight));
}

void MainWindow::setCropPad(int mode) {
    QueueNode* n = m_model->nodeOf(m_queue->currentIndex());
    // The range is tested before the value is narrowed to eight bits; 256, for example, would
    // otherwise turn into 0.
    if (!n || !n->rec.OutFileSet || mode < kAutoFitNone || mode > kAutoFitCropSides)
        return;
    n->rec.OutFileSet->AutoPadBlackBarOrCropLeftRight = quint8(mode);
    updateQueueMenu(n);
}

// Edits a single task even when several are selected: the first in tree order, as selectedNodes
// returns them.
void MainWindow::editSelected() {
    const std::vector<QueueNode*> sel = selectedNodes();
    if (sel.empty() || m_state.Converting)
        return;
    stopPreview();
    // Both ways into editing are switched off here; updateEnables at the end decides anew whether
    // they come back, whichever case ran.
    m_editAction->setEnabled(false);
    m_btnEdit->setEnabled(false);
    QueueNode* n = sel.front();
    switch (n->rec.ImageIndex) {
    case kNodeDvdTitle:
    case kNodeDvdChapter:
    case kNodeFile:
    case kNodeTrimmed:
        editVideoFileInList(n);
        break;
    case kNodeMergeGroup:
        // A merge group containing DVDs gets an explanation in place of the editor.
        if (n->rec.MergeHasDVDs)
            skin::messageBox(this, skin::MessageKind::Information,
                             tx("Dialog", "MergeHasDVDEditInfo"),
                             QApplication::applicationDisplayName(), skin::Button::Ok);
        else
            editVideoFileInList(n);
        break;
    default:
        break;
    }
    updateEnables(true);
}

// The window opens no editor itself; it only signals the request. selectSubtitle passes true for
// the tag.
void MainWindow::editVideoFileInList(QueueNode* node, bool subtitleTag) {
    Q_EMIT editRequested(node, subtitleTag);
}

// Returns true only when the file was stored. That takes exactly one selected node, a plain file
// with output settings, and no run in progress.
bool MainWindow::selectSubtitle(const QString& file) {
    const std::vector<QueueNode*> sel = selectedNodes();
    QueueNode* n = sel.size() == 1 ? sel.front() : nullptr;
    if (!n || n->rec.ImageIndex != kNodeFile || !n->rec.OutFileSet || m_state.Converting)
        return false;
    // Several kept tracks cannot carry burnt-in subtitles.
    if (m_cbxAudio->count() > 3 && m_cbxAudio->currentIndex() == m_cbxAudio->count() - 2) {
        // The refused choice is the last entry but one: index 3 of five. A chooser with three
        // entries or fewer is not tested for it.
        skin::messageBox(this, skin::MessageKind::Error, tx("Dialog", "KeepMulAudio"),
                         QApplication::applicationDisplayName(), skin::Button::Ok);
        return false;
    }
    OutFileSet& t = *n->rec.OutFileSet;
    t.SubtitleEnabled = true;
    t.SubtitleFile = file;
    t.MyExtOptions.clear();
    // The file is already in the task when the edit request goes out, so its receiver finds the
    // new subtitle there.
    m_model->refresh(n);
    editVideoFileInList(n, true);
    return true;
}

void MainWindow::deleteSubtitle() {
    const std::vector<QueueNode*> sel = selectedNodes();
    QueueNode* n = sel.size() == 1 ? sel.front() : nullptr;
    if (!n || !n->rec.OutFileSet || m_state.Converting)
        return;
    n->rec.OutFileSet->SubtitleEnabled = false;
    n->rec.OutFileSet->SubtitleFile.clear();
    m_model->refresh(n);
    // The audio choice is made again: without subtitles its options may differ.
    if (m_cbxAudio->count() > 0)
        chooseAudio(m_cbxAudio->currentIndex());
}

// Kept in two places: the member feeds the tick when the subtitle menu opens, the call passes the
// choice to the program state.
void MainWindow::setHideOwnSubtitles(bool hide) {
    m_hideOwnSubtitles = hide;
    setHideOwnSubtitle(m_state, hide);
}

QueueFacts MainWindow::queueFacts() const {
    QueueFacts q;
    q.selectedCount = int(selectedNodes().size());
    // Counts top-level nodes only, so a disc counts once however many titles hang below it.
    q.nodeCount = m_tasks.topLevelCount();
    q.converting = m_state.Converting;
    // The runner may be null, which counts as not encoding.
    q.encoderWorking = m_runner && m_runner->encodingCount() > 0;
    q.anyChecked = m_tasks.anyChecked();
    return q;
}

// The result is empty while the view or its selection model is missing, so it can be called before
// the queue view is built.
std::vector<QueueNode*> MainWindow::selectedNodes() const {
    std::vector<QueueNode*> out;
    if (!m_queue || !m_queue->selectionModel())
        return out;
    // In tree order, as the queue's commands expect.
    const QModelIndexList rows = m_queue->selectionModel()->selectedRows(0);
    // The outer loop walks the task list, and that gives the order; the selection model's own list
    // does not promise one. Each selected row is found through its index in column 0.
    for (QueueNode* n : m_tasks.nodes())
        for (const QModelIndex& i : rows)
            if (m_model->nodeOf(i) == n) {
                out.push_back(n);
                break;
            }
    return out;
}

// Replaces the whole selection and makes the row current, so focusChanged and showTaskProfile
// follow through the signals. A node the model does not know changes nothing.
void MainWindow::selectNode(QueueNode* node) {
    const QModelIndex i = m_model->indexOf(node);
    if (!i.isValid())
        return;
    m_queue->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
    m_queue->scrollTo(i);
}

// The choosers describe one task. With none or several selected, node is null and they are emptied
// and disabled.
void MainWindow::focusChanged() {
    const std::vector<QueueNode*> sel = selectedNodes();
    QueueNode* node = sel.size() == 1 ? sel.front() : nullptr;
    // showDvdStreams dereferences LItem, so a title or chapter without it must not get there.
    // Merged nodes are left out as well.
    const bool dvdTask =
        node && node->rec.LItem && !node->rec.Merged &&
        (node->rec.ImageIndex == kNodeDvdTitle || node->rec.ImageIndex == kNodeDvdChapter);
    if (node && node->rec.ImageIndex == kNodeFile && !node->rec.Merged) {
        showAudioTracks(node);
    } else if (dvdTask) {
        showDvdStreams(node);
    } else {
        m_cbxAudio->clear();
        m_cbxAudio->setEnabled(false);
        m_cbxSubtitle->clear();
        m_cbxSubtitle->setEnabled(false);
        m_chkDeinterlace->setEnabled(false);
    }
    // The value -1 stands for no single node and should match no node kind: the DVD controls are
    // then hidden, and the add-subtitle button is visible but disabled.
    const int kind = node ? node->rec.ImageIndex : -1;
    m_chkDeinterlace->setVisible(kind == kNodeDvdTitle || kind == kNodeDvdChapter);
    // DVD nodes choose among their own subtitles; files get a subtitle file.
    const bool dvd = kind == kNodeDvdDisc || kind == kNodeDvdTitle || kind == kNodeDvdChapter;
    m_cbxSubtitle->setVisible(dvd);
    m_btnAddSubtitle->setVisible(!dvd);
    m_btnAddSubtitle->setEnabled(kind == kNodeFile && !m_state.Converting);
    previewFocusChanged();
    updateEnables(true);
}

// Only shows a task's profile and applies nothing. Discs, merged nodes and nodes without output
// settings leave the choosers as they are.
void MainWindow::showTaskProfile(const QueueNode* node) {
    if (!node || node->rec.ImageIndex == kNodeDvdDisc || node->rec.Merged || !node->rec.OutFileSet)
        return;
    const int group = node->rec.OutFileSet->cbxProfile1ItemIndex;
    const int profile = node->rec.OutFileSet->cbxProfile2ItemIndex;
    if (group < 0 || group >= m_cbxProfile1->count())
        return;
    // The group goes first, because the profile index belongs to a group and is checked against
    // the second chooser after the change. An empty second chooser also forces this step, even
    // when the group is already right.
    if (group != m_cbxProfile1->currentIndex() || m_cbxProfile2->count() == 0) {
        m_cbxProfile1->setCurrentIndex(group);
        profileGroupChanged(group);
    }
    if (profile >= 0 && profile < m_cbxProfile2->count())
        m_cbxProfile2->setCurrentIndex(profile);
}

// Goes by the current row and not by the selection, so it can give a node while several are
// selected. Callers must expect null for discs, merged nodes and nodes without output settings.
QueueNode* MainWindow::focusedNode() const {
    QueueNode* n = m_model->nodeOf(m_queue->currentIndex());
    if (!n || n->rec.ImageIndex == kNodeDvdDisc || n->rec.Merged || !n->rec.OutFileSet)
        return nullptr;
    return n;
}

// The button's state is the answer, so this is false from the moment editSelected disables it.
bool MainWindow::editCommandEnabled() const {
    return m_btnEdit->isEnabled();
}

void MainWindow::applySettingsChoice(int group, int profile) {
    showProfileChoice(group, profile);
    applyChosenProfile(true);
}

void MainWindow::applyChosenProfile(bool keepTaskProfiles) {
    if (!profileChoiceApplies(m_state.Converting, startEnabled(true, queueFacts()),
                              m_tasks.isEmpty()))
        return;
    ProfileChoice choice;
    choice.profile = currentProfile();
    choice.group = profileGroupIndex();
    choice.index = profileIndex();
    choice.keepTaskProfiles = keepTaskProfiles;
    // The choice is written to the tasks here, and the list names those that changed; with none,
    // the audio chooser is left alone.
    const std::vector<QueueNode*> changed =
        applyProfileChoice(m_tasks, selectedNodes(), choice, outputFolder(), existsOnDisk);
    if (changed.empty())
        return;
    // The chooser follows the last changed task. A negative index shows entry 0, and one past the
    // end of the chooser is ignored.
    const int audio = std::max(changed.back()->rec.AudioIndex, 0);
    if (audio < m_cbxAudio->count())
        m_cbxAudio->setCurrentIndex(audio);
}

// The stored track number is not used as the chooser position directly; audioChooserIndex converts
// it using the number of entries.
void MainWindow::showAudioTracks(QueueNode* node) {
    const QStringList items = audioChooserItems(node->rec.AudioList);
    m_cbxAudio->clear();
    m_cbxAudio->addItems(items);
    m_cbxAudio->setCurrentIndex(audioChooserIndex(node->rec.AudioIndex, int(items.size())));
    m_cbxAudio->setEnabled(!m_state.Converting);
}

// The node must have an LItem. The variable selected is reused: each items call fills it before
// the setCurrentIndex that reads it, so the order of these lines matters.
void MainWindow::showDvdStreams(QueueNode* node) {
    int selected = 0;
    m_cbxAudio->clear();
    m_cbxAudio->addItems(dvdAudioItems(*node->rec.LItem, &selected));
    m_cbxAudio->setCurrentIndex(selected);
    m_cbxSubtitle->clear();
    m_cbxSubtitle->addItems(dvdSubtitleItems(*node->rec.LItem, &selected));
    m_cbxSubtitle->setCurrentIndex(selected);
    m_chkDeinterlace->setChecked(node->rec.LItem->Param.Deinterlace);
    m_cbxAudio->setEnabled(!m_state.Converting);
    m_cbxSubtitle->setEnabled(!m_state.Converting);
    m_chkDeinterlace->setEnabled(!m_state.Converting);
}

// A negative argument means leave that setting alone; for deinterlace, 0 is off and a positive
// value is on. The choice goes to each selected node that is not merged.
void MainWindow::chooseDvdStreams(int audioItem, int subtitleItem, int deinterlace) {
    for (QueueNode* n : selectedNodes()) {
        if (n->rec.Merged)
            continue;
        if (audioItem >= 0)
            chooseDvdAudio(*n, audioItem);
        if (subtitleItem >= 0)
            chooseDvdSubtitle(*n, subtitleItem);
        if (deinterlace >= 0)
            setDvdDeinterlace(*n, deinterlace != 0);
    }
    // Called once after the loop, so the preview is told of the change one time however many tasks
    // were touched.
    previewInputChanged();
}

// Runs in two passes over the selection: the stream choice with subtitle and deinterlace left
// alone, then the plain files, where a task may refuse the item.
void MainWindow::chooseAudio(int item) {
    chooseDvdStreams(item, -1, -1);
    for (QueueNode* n : selectedNodes()) {
        if (n->rec.ImageIndex != kNodeFile || n->rec.Merged || !n->rec.OutFileSet)
            continue;
        // Each task answers for itself, so several refusals bring several boxes, and a refusal
        // does not stop the tasks after it.
        const AudioChoiceResult r = chooseAudioItem(n->rec, item);
        if (r.refusal.isEmpty())
            continue;
        skin::messageBox(this, skin::MessageKind::Error, r.refusal,
                         r.subtitleRefusal ? QApplication::applicationDisplayName()
                                           : tx("Dialog", "CaptionError"),
                         skin::Button::Ok);
        // The chooser moves to the item the refusing task reports.
        m_cbxAudio->setCurrentIndex(r.shownItem);
    }
}

// Serves as the model's rename callback. A refusal without a message returns false with no box.
bool MainWindow::renameOutput(QueueNode* node, const QString& newText) {
    if (!node)
        return false;
    const RenameOutcome r = m_tasks.renameOutput(*node, newText, outputFolder(), existsOnDisk);
    if (!r.renamed && !r.message.isEmpty())
        skin::messageBox(this, skin::MessageKind::Error, r.message, tx("Dialog", "CaptionError"),
                         skin::Button::Ok);
    return r.renamed;
}

void MainWindow::setAllChecked(bool checked) {
    if (m_state.Converting)
        return;
    m_chkAll->setChecked(checked);
    m_tasks.setAllChecked(checked);
    // The ticks were changed in the task list directly, so the view is asked to repaint them.
    m_queue->viewport()->update();
    updateEnables(true);
}

// Adding runs inside this call while the callback keeps the screen alive. The window is therefore
// disabled for its duration and must be enabled again before the error list opens.
void MainWindow::addPaths(const QStringList& paths, bool subFolders) {
    if (m_state.Converting || paths.isEmpty())
        return;
    if (!pathExists())
        return;
    m_btnStart->setEnabled(false);
    m_startAction->setEnabled(false);
    setEnabled(false);
    AddFileWindow progress(this);
    progress.setMaximum(int(paths.size()));
    progress.setCurrentFile(paths.first());
    progress.show();
    progress.raise();

    AddContext context = addContext();
    const BatchOutcome batch = addPathsToList(
        m_tasks, paths, context, subFolders, [&](const QString& name, int done, int total) {
            // The first maximum was the number of paths given; the total reported here replaces it
            // on every call.
            progress.setMaximum(total);
            // The bar moves only by single steps, so it catches up: from 2 to a reported 5 takes
            // three.
            while (progress.value() < done)
                progress.step();
            if (!name.isEmpty())
                progress.setCurrentFile(name);
            // Lets the windows repaint during the work but holds back mouse and keyboard input, so
            // no command can start in the middle of adding.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            m_queue->verticalScrollBar()->setValue(m_queue->verticalScrollBar()->maximum());
        });
    for (const QString& message : batch.messages)
        skin::messageBox(this, skin::MessageKind::Error, message,
                         QApplication::applicationDisplayName(), skin::Button::Ok);
    if (batch.lastAdded)
        selectNode(batch.lastAdded);
    // The progress window is reused for the error list, so it is hidden first and shown again as a
    // modal window with the files that failed.
    progress.hide();
    setEnabled(true);
    if (!batch.errorFiles.isEmpty()) {
        progress.addErrorLines(batch.errorFiles);
        progress.showErrorView(tx("AddFile", "ErrFiles"));
        raise();
        showModal(progress);
    }
    m_chkAll->setChecked(m_tasks.isCheckedAllRootNode());
    updateEnables(true);
}

void MainWindow::removeSelected() {
    if (m_state.Converting)
        return;
    // The player lets go of the input before its node goes.
    stopPreview(true);
    const std::vector<QueueNode*> selected = selectedNodes();
    // The focus goes to the top-level node that takes the place of the first one removed, so
    // that the choosers show a task that is still there.
    int focusRow = -1;
    if (!selected.empty()) {
        // The first selected node is the topmost, thanks to the tree order of selectedNodes. Its
        // row must be read before the removal, while the node still exists.
        const QueueNode* top = selected.front();
        while (top->parent)
            top = top->parent;
        focusRow = m_tasks.rowOf(top);
    }
    m_tasks.remove(selected, outputFolder(),
                   [](const QString& path) { return QFileInfo::exists(path); });
    if (m_tasks.isEmpty()) {
        m_cbxAudio->clear();
        m_cbxSubtitle->clear();
    } else if (focusRow >= 0) {
        // The row is limited to the last one left: removing row 3 of four tasks selects row 2,
        // while removing row 1 selects the task that moved up to row 1.
        selectNode(m_tasks.topLevel(std::min(focusRow, m_tasks.topLevelCount() - 1)));
    }
    // An empty queue shows the box ticked, the same state that buildQueueView and clearQueue set.
    m_chkAll->setChecked(m_tasks.isEmpty() || m_tasks.isCheckedAllRootNode());
    updateEnables(true);
}

void MainWindow::clearQueue() {
    if (m_state.Converting)
        return;
    // Comes before clear for the same reason as in removeSelected: the player must not hold the
    // input of a node that is going away.
    stopPreview(true);
    m_tasks.clear();
    m_cbxAudio->clear();
    m_cbxSubtitle->clear();
    m_chkAll->setChecked(true);
    updateEnables(true);
}

void MainWindow::showAbout() {
    WelcomeWindow about(m_state.AppDir, this);
    // Centres the box on the window: with the centre at (400, 300) and a box of 300 by 200, its
    // corner goes to (250, 200).
    about.move(geometry().center() - QPoint(about.width() / 2, about.height() / 2));
    showModal(about);
}

} // namespace queue

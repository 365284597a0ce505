/*
 * Reorders, draws and reports storyboard records through a Qt table model and a tree view. A drop
 * travels from the view's dropEvent, which turns the pointer position into a target row and a
 * DropPosition, to the model's drop, where dropOrder computes a permutation of old row numbers and
 * reorder applies it. The permutation functions touch no model state, so one reorder step serves
 * both drops and changeListItem. Row changes are bracketed by Qt's begin and end or layout
 * signals, which attached views and persistent indexes depend on.
 */
#include "slideshow/storyboard/storyboard_list.h"

#include "platform/files/time_text.h"
#include "slideshow/storyboard/item_factory.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>
#include <numeric>

namespace storyboard {

namespace {

// Erases value first and looks target up afterwards, because the erase shifts later elements one
// place left. Moving 0 after 2 in 0 1 2 3 leaves 1 2 3, finds 2 at index 1, steps to 2 and gives 1
// 2 0 3. Both numbers must be in order and must differ, or the erase or the insert would work from
// end().
void moveWithin(std::vector<int>& order, int value, int target, bool before) {
    const auto find = [&](int v) {
        return static_cast<int>(std::find(order.begin(), order.end(), v) - order.begin());
    };
    const int p = find(value);
    order.erase(order.begin() + p);
    int t = find(target);
    if (!before)
        ++t;
    order.insert(order.begin() + t, value);
}

} // namespace

std::vector<int> dropOrder(int count, std::vector<int> selected, int target, DropPosition pos) {
    std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    if (pos == DropPosition::None || target < 0 || target >= count)
        return order;
    std::sort(selected.begin(), selected.end());
    // Duplicates have to go because a second move can undo the first. With On, target 2 and row 0
    // listed twice, 0 1 2 3 becomes 1 2 0 3, and the repeat would then see the target before the
    // row and give 1 0 2 3.
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    for (int node : selected) {
        // moveWithin needs two different, existing numbers, so the target itself stays put even
        // when it is selected.
        if (node < 0 || node >= count || node == target)
            continue;
        const auto index = [&](int v) { return std::find(order.begin(), order.end(), v); };
        // For On, the row takes the far side of the target in its direction of travel. Five rows
        // with 0 and 4 dropped on 2 go through 1 2 0 3 4 to 1 4 2 0 3.
        bool before = true;
        if (pos == DropPosition::Below)
            before = false;
        else if (pos == DropPosition::On)
            before = index(target) < index(node);
        // Each row lands directly beside the target. Of five rows, 3 and 4 dropped above 1 give 0
        // 3 4 1 2, while 0 and 1 dropped below 3 give 2 3 1 0 4, the last one moved standing
        // nearest.
        moveWithin(order, node, target, before);
    }
    return order;
}

std::vector<int> changeOrder(int count, int selectedId, int insertedId) {
    std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    if (selectedId < 0 || selectedId >= count || insertedId < 0 || insertedId >= count ||
        selectedId == insertedId)
        return order;
    // The moved row ends at the position insertedId had: of four rows, 3 to 1 gives 0 3 1 2 and 0
    // to 2 gives 1 2 0 3.
    moveWithin(order, selectedId, insertedId, insertedId < selectedId);
    return order;
}

QString deleteMusicHint() {
    return QStringLiteral("音楽ファイルを削除");
}

StoryboardList::StoryboardList(ListKind kind, QObject* parent)
    : QAbstractTableModel(parent), m_kind(kind),
      m_dragHint(QStringLiteral("Drag the file you can adjust the file order")) {}

StoryboardList::~StoryboardList() = default;

int StoryboardList::append(const MyRec& rec) {
    const int row = count();
    beginInsertRows({}, row, row);
    // The record lives on the heap behind a unique_ptr, so references from at() stay valid when
    // the vector grows; they end when the row is removed.
    m_items.push_back(std::make_unique<MyRec>(rec));
    endInsertRows();
    return row;
}

bool StoryboardList::removeAt(int row) {
    if (row < 0 || row >= count())
        return false;
    beginRemoveRows({}, row, row);
    m_items.erase(m_items.begin() + row);
    endRemoveRows();
    return true;
}

void StoryboardList::clear() {
    beginResetModel();
    m_items.clear();
    endResetModel();
}

// order[new row] holds the old row. Only the length is checked here: a repeated number would leave
// a null record, and one out of range would index outside m_items.
void StoryboardList::reorder(const std::vector<int>& order) {
    if (static_cast<int>(order.size()) != count())
        return;
    bool identity = true;
    for (std::size_t i = 0; i < order.size(); ++i)
        identity = identity && order[i] == static_cast<int>(i);
    if (identity)
        return;
    Q_EMIT layoutAboutToBeChanged();
    std::vector<std::unique_ptr<MyRec>> moved;
    moved.reserve(order.size());
    for (int old : order)
        moved.push_back(std::move(m_items[static_cast<std::size_t>(old)]));
    m_items = std::move(moved);
    // Persistent indexes still carry old rows here, which is what the lookup in order needs: with
    // order 2 0 1, an index on old row 0 is found at position 1 and moves there. Without this step
    // the selection would stay on row numbers instead of following its records.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const QModelIndex& index : from) {
        const auto it = std::find(order.begin(), order.end(), index.row());
        to << this->index(static_cast<int>(it - order.begin()), index.column());
    }
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged();
}

void StoryboardList::changeListItem(int selectedId, int insertedId) {
    reorder(changeOrder(count(), selectedId, insertedId));
}

bool StoryboardList::drop(const std::vector<int>& selected, int target, DropPosition pos) {
    const std::vector<int> order = dropOrder(count(), selected, target, pos);
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] != static_cast<int>(i)) {
            reorder(order);
            return true;
        }
    }
    return false;
}

void StoryboardList::setIcons(QList<QIcon> itemIcons, QIcon deleteIcon) {
    m_itemIcons = std::move(itemIcons);
    m_deleteIcon = std::move(deleteIcon);
    // With no rows index(0, 0) would be invalid, so an empty list emits nothing.
    if (count() > 0)
        Q_EMIT dataChanged(index(0, 0), index(count() - 1, columnCount() - 1));
}

int StoryboardList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int StoryboardList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : (m_kind == ListKind::Music ? kMusicColumns : 4);
}

QString StoryboardList::cellText(int row, int column) const {
    if (row < 0 || row >= count())
        return {};
    const MyRec& rec = at(row);
    if (!rec.Id.contains(QLatin1String("Musics")))
        return {};
    switch (column) {
    case kColName:
        // Text goes in last, so a percent marker inside a name is not taken for a placeholder. Row
        // 0 with the text abc shows 1.abc.
        return QStringLiteral("%1.%2").arg(row + 1).arg(rec.Text);
    case kColFormat:
        return musicFormatColumn(rec.MusicFormat);
    case kColDuration:
        return files::formatDuration(files::DurationStyle::Clock, rec.MusicDuration);
    default:
        return {};
    }
}

QVariant StoryboardList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::ToolTipRole:
        if (m_kind == ListKind::Music && index.column() == kColDelete)
            return deleteMusicHint();
        return m_dragHint;
    case Qt::SizeHintRole:
        return QSize(-1, kNodeHeight);
    case Qt::DecorationRole:
        if (m_kind != ListKind::Music)
            return {};
        if (index.column() == kColDelete)
            return m_deleteIcon.isNull() ? QVariant() : QVariant(m_deleteIcon);
        if (index.column() == kColName) {
            // setIcons can install a shorter list than the records were made for, so an ImageIndex
            // outside it simply shows no icon.
            const int icon = at(index.row()).ImageIndex;
            if (icon >= 0 && icon < m_itemIcons.size())
                return m_itemIcons[icon];
        }
        return {};
    default:
        return {};
    }
}

QVariant StoryboardList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (m_kind == ListKind::Music) {
        static const char* const captions[] = {"源文件", "格式", "时长", ""};
        return section >= 0 && section < kMusicColumns ? QString::fromUtf8(captions[section])
                                                       : QVariant();
    }
    static const char* const captions[] = {"文件", "格式", "尺寸", "过渡效果"};
    return section >= 0 && section < 4 ? QString::fromUtf8(captions[section]) : QVariant();
}

Qt::ItemFlags StoryboardList::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
           Qt::ItemIsDropEnabled | Qt::ItemNeverHasChildren;
}

Qt::DropActions StoryboardList::supportedDropActions() const {
    return Qt::MoveAction;
}

StoryboardListView::StoryboardListView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
}

std::vector<int> StoryboardListView::selectedRows() const {
    std::vector<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool StoryboardListView::accepts(QDropEvent* event) const {
    // An unset m_dropAllowed permits the drop; calling an empty std::function would throw.
    return event->source() == this && (!m_dropAllowed || m_dropAllowed());
}

void StoryboardListView::dragEnterEvent(QDragEnterEvent* event) {
    if (!accepts(event)) {
        event->ignore();
        return;
    }
    QTreeView::dragEnterEvent(event);
}

void StoryboardListView::dragMoveEvent(QDragMoveEvent* event) {
    if (!accepts(event)) {
        event->ignore();
        return;
    }
    // The base class works out the drop indicator here, and dropEvent later reads it through
    // dropIndicatorPosition().
    QTreeView::dragMoveEvent(event);
}

void StoryboardListView::dropEvent(QDropEvent* event) {
    auto* list = qobject_cast<StoryboardList*>(model());
    if (!list || !accepts(event)) {
        event->ignore();
        return;
    }
    const QModelIndex target = indexAt(event->position().toPoint());
    DropPosition pos = DropPosition::None;
    switch (dropIndicatorPosition()) {
    case QAbstractItemView::AboveItem:
        pos = DropPosition::Above;
        break;
    case QAbstractItemView::BelowItem:
        pos = DropPosition::Below;
        break;
    case QAbstractItemView::OnItem:
        pos = DropPosition::On;
        break;
    // Away from the rows the position stays None, for which dropOrder returns the identity.
    default:
        break;
    }
    // The move is done here, so the view must not remove the dragged rows afterwards.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (target.isValid() && list->drop(selectedRows(), target.row(), pos))
        Q_EMIT dropped();
}

void StoryboardListView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // The base class finishes its own release handling before deleteClicked goes out, as a
    // connected slot may remove the row.
    QTreeView::mouseReleaseEvent(event);
    auto* list = qobject_cast<StoryboardList*>(model());
    if (list && list->kind() == ListKind::Music && index.isValid() &&
        index.column() == kColDelete && event->button() == Qt::LeftButton)
        Q_EMIT deleteClicked(index.row());
}

void StoryboardListView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    // Column 0 takes the width the other columns leave.
    if (model() && model()->columnCount() == kMusicColumns) {
        const int rest = width() - columnWidth(kColFormat) - columnWidth(kColDuration) -
                         columnWidth(kColDelete) - 22;
        // With a width of 500 and other columns of 80, 80 and 25 this gives 293; at a width of 200
        // the rest is -7 and the floor of 100 applies.
        setColumnWidth(kColName, std::max(100, rest));
    }
}

// The pointers are borrowed from the list: each is valid until its row is removed, and after a
// reorder the vector still has the earlier order.
std::vector<const MyRec*> records(const StoryboardList& list) {
    std::vector<const MyRec*> out;
    out.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i)
        out.push_back(&list.at(i));
    return out;
}

PictureTotals pictureTotals(const StoryboardList& list) {
    // The vector converts to the span overload of storyboard_totals.h, so this does not call
    // itself.
    return pictureTotals(records(list));
}
MusicTotals musicTotals(const StoryboardList& list) {
    return musicTotals(records(list));
}

} // namespace storyboard

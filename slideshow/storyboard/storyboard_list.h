#pragma once
// The two storyboard lists as Qt models: the picture list (pictures and clips in show order,
// never shown; the thumbnail board is its face) and the music list (play order, shown under
// the board). Each row owns its record; removing a row frees it.
//
// Threads: main thread only. The render reads records through const access while the editing
// commands are disabled.

#include "slideshow/storyboard/my_rec.h"
#include "slideshow/storyboard/storyboard_totals.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QTreeView>

#include <functional>
#include <memory>
#include <vector>

namespace storyboard {

enum class ListKind { Pictures, Music };

// Where a dragged row was let go relative to the row under the pointer.
enum class DropPosition { Above, On, Below, None };

// The order after dropping the rows `selected` (any order; taken in list order) on `target`:
// each selected row, in list order, moves relative to the same target: Above inserts before
// it; On inserts before it when the target stands before the row, else after it; Below after
// it; None moves nothing. Returns the new order as old row numbers; the identity when nothing
// moves (also for a target outside the list).
std::vector<int> dropOrder(int count, std::vector<int> selected, int target, DropPosition pos);

// The order after the board's drag: the row `selectedId` moves before `insertedId` when that
// is smaller, else after it.
std::vector<int> changeOrder(int count, int selectedId, int insertedId);

// Music list columns.
enum MusicColumn { kColName = 0, kColFormat = 1, kColDuration = 2, kColDelete = 3, kMusicColumns };
inline constexpr int kNodeHeight = 26;
inline constexpr int kDeleteColumnWidth = 25;
// Hint of the delete icon of a music row.
QString deleteMusicHint();

class StoryboardList : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StoryboardList(ListKind kind, QObject* parent = nullptr);
    ~StoryboardList() override;

    ListKind kind() const { return m_kind; }
    int count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    MyRec& at(int row) { return *m_items[static_cast<std::size_t>(row)]; }
    const MyRec& at(int row) const { return *m_items[static_cast<std::size_t>(row)]; }

    // Appends a copy of rec; returns its row.
    int append(const MyRec& rec);
    // Removes the row; false when there is none.
    bool removeAt(int row);
    void clear();
    // Puts the rows into the order given as old row numbers (a permutation of all rows).
    void reorder(const std::vector<int>& order);
    // ChangeListItem: moves row selectedId next to insertedId (see changeOrder).
    void changeListItem(int selectedId, int insertedId);
    // A drop of the selected rows; true when the order changed.
    bool drop(const std::vector<int>& selected, int target, DropPosition pos);

    // The hint of cells other than the delete icon (the interface text List/DrapHint).
    void setDragHint(const QString& hint) { m_dragHint = hint; }
    // The pictures of column 0 (by ImageIndex) and of the delete column of the music list.
    void setIcons(QList<QIcon> itemIcons, QIcon deleteIcon);

    // Model interface. Cell texts come only from music items (Id containing "Musics").
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;

    // Text of one cell (what DisplayRole gives).
    QString cellText(int row, int column) const;

private:
    ListKind m_kind;
    std::vector<std::unique_ptr<MyRec>> m_items;
    QString m_dragHint;
    QList<QIcon> m_itemIcons;
    QIcon m_deleteIcon;
};

// A view of one storyboard list. Drops are taken only from the same view and only while
// dropAllowed() says so (no video being made); they follow dropOrder(). A click on the
// delete icon of a row emits deleteClicked instead of deleting.
class StoryboardListView : public QTreeView {
    Q_OBJECT
public:
    explicit StoryboardListView(QWidget* parent = nullptr);
    void setDropAllowed(std::function<bool()> allowed) { m_dropAllowed = std::move(allowed); }
    // The rows selected, in list order.
    std::vector<int> selectedRows() const;

Q_SIGNALS:
    void deleteClicked(int row);
    // A drop moved rows.
    void dropped();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool accepts(QDropEvent* event) const;
    std::function<bool()> m_dropAllowed;
};

// The records of a list in order, and the totals of storyboard_totals.h over them.
std::vector<const MyRec*> records(const StoryboardList& list);
PictureTotals pictureTotals(const StoryboardList& list);
MusicTotals musicTotals(const StoryboardList& list);

} // namespace storyboard

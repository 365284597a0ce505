#include "converter/queue/queue_model.h"

#include <QBrush>
#include <QColor>
#include <QFileInfo>
#include <QMimeData>

namespace queue {

QueueModel::QueueModel(TaskQueue& queue, QObject* parent)
    : QAbstractItemModel(parent), m_queue(queue) {
    m_queue.structure = [this](bool before) {
        if (before)
            beginResetModel();
        else
            endResetModel();
    };
    m_queue.nodeChanged = [this](QueueNode* node) { refresh(node); };
}

QueueModel::~QueueModel() {
    m_queue.structure = nullptr;
    m_queue.nodeChanged = nullptr;
}

QueueNode* QueueModel::nodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<QueueNode*>(index.internalPointer()) : nullptr;
}

QModelIndex QueueModel::indexOf(const QueueNode* node, int column) const {
    if (!node)
        return {};
    const int row = m_queue.rowOf(node);
    return row < 0 ? QModelIndex() : createIndex(row, column, const_cast<QueueNode*>(node));
}

void QueueModel::refresh(QueueNode* node) {
    const QModelIndex first = indexOf(node, 0);
    if (first.isValid())
        Q_EMIT dataChanged(first, indexOf(node, kQueueColumnCount - 1));
}

QModelIndex QueueModel::index(int row, int column, const QModelIndex& parent) const {
    if (column < 0 || column >= kQueueColumnCount || row < 0)
        return {};
    const QueueNode* p = nodeOf(parent);
    const auto& list = p ? p->children : m_queue.siblingsOf(nullptr);
    if (row >= int(list.size()))
        return {};
    return createIndex(row, column, list[size_t(row)].get());
}

QModelIndex QueueModel::parent(const QModelIndex& child) const {
    const QueueNode* n = nodeOf(child);
    return n && n->parent ? indexOf(n->parent) : QModelIndex();
}

int QueueModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const QueueNode* p = nodeOf(parent);
    return int(p ? p->children.size() : size_t(m_queue.topLevelCount()));
}

int QueueModel::columnCount(const QModelIndex&) const {
    return kQueueColumnCount;
}

QVariant QueueModel::data(const QModelIndex& index, int role) const {
    const QueueNode* n = nodeOf(index);
    if (!n)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_queue.columnText(*n, index.column());
    case Qt::EditRole:
        // The output column edits the name without folder and extension.
        if (index.column() == int(QueueColumn::Output))
            return QFileInfo(n->rec.OutputFileName).completeBaseName();
        return m_queue.columnText(*n, index.column());
    case Qt::ToolTipRole: {
        QString hint = m_queue.hintText(*n, index.column());
        return hint.replace(u'\r', u'\n');
    }
    case Qt::CheckStateRole:
        if (index.column() == 0 && n->hasCheckBox())
            return n->isChecked() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (index.column() == 0)
            return m_pictures.value(n->rec.ImageIndex);
        return {};
    case Qt::ForegroundRole:
        if (index.column() == int(QueueColumn::Progress))
            return QBrush(QColor(0, 0, 255));
        return {};
    case Qt::TextAlignmentRole:
        return index.column() == 0 ? QVariant() : QVariant(Qt::AlignCenter);
    case kKindRole:
        return n->rec.ImageIndex;
    case kProgressRole:
        if ((n->isRunning() || n->isChecked()) && n->rec.Progress >= 0 && n->rec.Progress <= 100)
            return n->rec.Progress;
        return {};
    default:
        return {};
    }
}

bool QueueModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    QueueNode* n = nodeOf(index);
    if (n && role == Qt::EditRole && index.column() == int(QueueColumn::Output)) {
        if (!rename || !rename(n, value.toString()))
            return false;
        refresh(n);
        return true;
    }
    if (!n || role != Qt::CheckStateRole || index.column() != 0)
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    if (!m_queue.setChecked(*n, checked, converting && converting()))
        return false;
    Q_EMIT checksChanged();
    return true;
}

Qt::ItemFlags QueueModel::flags(const QModelIndex& index) const {
    const QueueNode* n = nodeOf(index);
    if (!n)
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0 && n->hasCheckBox())
        f |= Qt::ItemIsUserCheckable;
    const bool running = converting && converting();
    // Outputs of ticked nodes are renamed in place; no drag starts from that column.
    if (index.column() == int(QueueColumn::Output) && n->isChecked() && !n->rec.Merged &&
        n->rec.ImageIndex != kNodeDvdDisc && !running)
        f |= Qt::ItemIsEditable;
    if (n->isTopLevel() && !running && index.column() != int(QueueColumn::Output))
        f |= Qt::ItemIsDragEnabled;
    if (n->isTopLevel() && !running)
        f |= Qt::ItemIsDropEnabled;
    return f;
}

Qt::DropActions QueueModel::supportedDropActions() const {
    return Qt::MoveAction;
}

QStringList QueueModel::mimeTypes() const {
    return {QStringLiteral("application/x-transvia-queue-nodes")};
}

QMimeData* QueueModel::mimeData(const QModelIndexList& indexes) const {
    m_dragged.clear();
    for (QueueNode* n : m_queue.nodes())
        for (const QModelIndex& i : indexes)
            if (nodeOf(i) == n && n->isTopLevel()) {
                m_dragged.push_back(n);
                break;
            }
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/x-transvia-queue-nodes"), QByteArray("nodes"));
    return data;
}

bool QueueModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                              const QModelIndex& parent) {
    if (action != Qt::MoveAction || (converting && converting()) ||
        !data->hasFormat(QStringLiteral("application/x-transvia-queue-nodes")) || m_dragged.empty())
        return false;
    QueueNode* target = nullptr;
    DropPosition pos = DropPosition::On;
    if (row < 0) {
        target = nodeOf(parent); // dropped on a node
    } else if (!parent.isValid()) {
        if (row < m_queue.topLevelCount()) {
            target = m_queue.topLevel(row);
            pos = DropPosition::Above;
        } else if (m_queue.topLevelCount() > 0) {
            target = m_queue.topLevel(m_queue.topLevelCount() - 1);
            pos = DropPosition::Below;
        }
    }
    if (!target || !target->isTopLevel())
        return false;
    m_queue.moveNodes(m_dragged, target, pos);
    m_dragged.clear();
    // The move is done here; the view must not remove the dragged rows itself.
    return false;
}

QVariant QueueModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    return {};
}

void QueueModel::setHeaders(const QStringList& headers) {
    m_headers = headers;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, kQueueColumnCount - 1);
}

} // namespace queue

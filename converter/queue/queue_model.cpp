#include "converter/queue/queue_model.h"

#include <QBrush>
#include <QColor>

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
    if (n->isTopLevel())
        f |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return f;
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

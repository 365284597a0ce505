#pragma once
// The queue shown in a tree view: seven columns, a tick box for nodes that have one, the node
// kind as the picture number (role kKindRole), the progress value for the painted bar
// (role kProgressRole) and the hints as tool tips. Ticking goes through the queue's rules.
//
// Main thread only.

#include "converter/queue/task_queue.h"

#include <QAbstractItemModel>
#include <QPixmap>
#include <QVector>

#include <functional>

namespace queue {

class QueueModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int kKindRole = Qt::UserRole + 1;
    static constexpr int kProgressRole = Qt::UserRole + 2;

    explicit QueueModel(TaskQueue& queue, QObject* parent = nullptr);
    ~QueueModel() override;

    // Whether a run is under way (ticks of handed-over tasks are then fixed).
    std::function<bool()> converting;
    // Renames a node's output from the output column's editor; false when refused.
    std::function<bool(QueueNode* node, const QString& newText)> rename;
    // Node pictures by kind.
    void setPictures(const QVector<QPixmap>& pictures) { m_pictures = pictures; }

    QueueNode* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const QueueNode* node, int column = 0) const;
    void refresh(QueueNode* node);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void setHeaders(const QStringList& headers);

Q_SIGNALS:
    void checksChanged();

private:
    TaskQueue& m_queue;
    mutable std::vector<QueueNode*> m_dragged; // the nodes of the drag under way
    QStringList m_headers;
    QVector<QPixmap> m_pictures;
};

} // namespace queue

#pragma once
// The file-information window: a read-only tree of a file's or a DVD title's facts and an OK
// button; fixed size, on top of the other windows. Main thread only.

#include "converter/queue/file_info.h"

#include <QDialog>

class QTreeWidget;

namespace queue {

class FileInfoWindow : public QDialog {
    Q_OBJECT
public:
    FileInfoWindow(const InfoTree& tree, QWidget* parent = nullptr);
    QTreeWidget* tree() const { return m_tree; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidget* m_tree = nullptr;
    bool m_shownOnce = false;
};

} // namespace queue

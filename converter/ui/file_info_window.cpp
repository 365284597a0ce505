/*
 * Shows a tree of text lines in a dialog of fixed size with an OK button. The constructor copies
 * the texts into tree items, so later changes to the InfoTree do not appear.
 */
#include "converter/ui/file_info_window.h"

#include "texts/texts.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

namespace queue {

namespace {

// Calls itself for each level of children and stops at lines that have none; each item is owned by
// its parent item.
void addLines(QTreeWidgetItem* parent, const std::vector<InfoLine>& lines) {
    for (const InfoLine& l : lines) {
        auto* item = new QTreeWidgetItem(parent, QStringList{l.text});
        addLines(item, l.children);
    }
}

} // namespace

FileInfoWindow::FileInfoWindow(const InfoTree& tree, QWidget* parent) : QDialog(parent) {
    setWindowTitle(texts::tx("FileInfo", "Caption"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(490, 411);
    m_tree = new QTreeWidget(this);
    m_tree->setGeometry(8, 8, 474, 355);
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(19);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const InfoLine& l : tree) {
        auto* item = new QTreeWidgetItem(m_tree, QStringList{l.text});
        addLines(item, l.children);
    }
    // Must follow the loop, since it expands just the items that already exist.
    m_tree->expandAll();
    auto* ok = new QPushButton(texts::tx("Settings", "OK"), this);
    ok->setGeometry(400, 372, 80, 28);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void FileInfoWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The scroll to the top happens on the first show; later shows keep the user's position.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    m_tree->verticalScrollBar()->setValue(0);
}

} // namespace queue

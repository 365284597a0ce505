// The merge commands of the main window: the merge button merges the selected files, its arrow
// and the queue menu's Merge entry offer both merges. The rules are queue::mergeAllFiles and
// queue::mergeSelectedFiles; the window shows their refusals and the DVD information.

#include "converter/queue/merging.h"
#include "converter/queue/queue_model.h"
#include "converter/ui/main_window.h"
#include "platform/skin/message_box.h"
#include "platform/skin/picture_button.h"
#include "texts/texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>
#include <QTreeView>

namespace queue {

namespace {

using texts::tx;

} // namespace

void MainWindow::buildMergeCommands() {
    m_mergeMenu = new QMenu(tx("Main", "Merge"), this);
    m_mergeSelAction =
        m_mergeMenu->addAction(tx("Main", "MergeSel"), this, &MainWindow::mergeSelectedCommand);
    m_mergeAllAction =
        m_mergeMenu->addAction(tx("Main", "MergeAll"), this, &MainWindow::mergeAllCommand);
    // In the queue menu after the run's entries, before the crop-and-pad entry.
    m_contextMenu->insertMenu(m_cropPadMenu->menuAction(), m_mergeMenu);
    connect(m_btnMerge, &skin::PictureButton::clicked, this, &MainWindow::mergeSelectedCommand);
    connect(m_btnMergeDown, &skin::PictureButton::clicked, this, [this] {
        raise();
        activateWindow();
        m_mergeMenu->popup(m_btnMerge->mapToGlobal(QPoint(0, m_btnMerge->height())));
    });
}

MergeContext MainWindow::mergeContext() const {
    MergeContext c;
    c.profile = currentProfile();
    c.profileGroup = profileGroupIndex();
    c.profileIndex = profileIndex();
    c.outputFolder = outputFolder();
    c.exists = [](const QString& path) { return QFileInfo::exists(path); };
    c.defaults = m_state.defaults;
    return c;
}

void MainWindow::mergeSelectedCommand() {
    showMergeOutcome(mergeSelectedFiles(m_tasks, selectedNodes(), m_state.Converting, m_mergeCount,
                                        m_state.counters, mergeContext()));
}

void MainWindow::mergeAllCommand() {
    if (m_state.Converting)
        return;
    showMergeOutcome(mergeAllFiles(m_tasks, m_mergeCount, m_state.counters, mergeContext()));
}

void MainWindow::showMergeOutcome(const MergeOutcome& out) {
    if (out.refusal) {
        skin::messageBox(this, skin::MessageKind::Error, tx("Dialog", out.refusal),
                         tx("Dialog", "CaptionError"), skin::Button::Ok);
        m_queue->setFocus();
        return;
    }
    m_queue->scrollToBottom();
    selectNode(out.group);
    m_chkAll->setChecked(m_tasks.isCheckedAllRootNode());
    if (out.hasDvds)
        skin::messageBox(this, skin::MessageKind::Information, tx("Dialog", "MergeHasDVDInfo"),
                         QApplication::applicationDisplayName(), skin::Button::Ok);
    m_model->refresh(out.group);
    m_queue->setFocus();
    updateEnables(true);
}

} // namespace queue

// The main window's picture buttons acting together: the add and merge buttons with their menu
// arrows as pairs, the start, pause/resume and stop buttons returning to idle together, the
// stop button staying pressed after its click until the pointer leaves it, and the stop
// button's menu (Stop All, Stop Selected), opened by its context menu.

#include "converter/ui/main_window.h"
#include "platform/skin/picture_button.h"

#include <QMenu>

namespace queue {

void MainWindow::wirePictureButtons() {
    const std::pair<skin::PictureButton*, const char*> names[] = {
        {m_btnAdd, "btnAdd"},
        {m_btnAddDown, "btnAddDown"},
        {m_btnMerge, "btnMerge"},
        {m_btnMergeDown, "btnMergeDown"},
        {m_btnRemove, "btnRemove"},
        {m_btnEdit, "btnEdit"},
        {m_btnOptions, "btnOptions"},
        {m_btnStart, "btnStart"},
        {m_btnPauseResume, "btnPauseResume"},
        {m_btnStop, "btnStop"}};
    for (const auto& [button, name] : names)
        button->setObjectName(QLatin1String(name));
    skin::pairPictureButtons(m_btnAdd, m_btnAddDown);
    skin::pairPictureButtons(m_btnMerge, m_btnMergeDown);
    skin::resetTogetherOnLeave({m_btnStart, m_btnPauseResume, m_btnStop});
    m_btnStop->setStaysPressed(true);

    // The same entries as the Actions menu: they follow the same enable rules.
    m_stopMenu = new QMenu(this);
    m_stopMenu->addAction(m_stopAllAction);
    m_stopMenu->addAction(m_stopSelAction);
    m_btnStop->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_btnStop, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (m_btnStop->isEnabled())
            m_stopMenu->popup(m_btnStop->mapToGlobal(at));
    });
}

} // namespace queue

// The main window's DVD commands: the drive, folder and image entries of the three menus, and
// adding a source's titles with the boxes that say why nothing was added; and the File
// information command, for files and DVD titles alike.

#include "converter/queue/dvd_titles.h"
#include "converter/queue/program_state.h"
#include "converter/ui/add_dialogs.h"
#include "converter/ui/file_info_window.h"
#include "converter/ui/main_window.h"
#include "converter/ui/small_windows.h"
#include "platform/ini/suite_options.h"
#include "platform/skin/message_box.h"
#include "texts/texts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>
#include <QTreeView>

namespace queue {

// Entries 0, 1 and 2 of dvdSourceItems belong to the drive, folder and image actions in that
// order, and all three are read without a size check. The call can be repeated: it rebuilds the
// drive menu each time.
void MainWindow::setDvdDrives(const QStringList& drives) {
    const QList<DvdSourceItem> items = dvdSourceItems(drives);
    QAction* drive = m_dvdActions[0];
    drive->setText(items[0].caption);
    drive->setData(items[0].source);
    m_dvdDriveFound = !drives.isEmpty();
    // The pointer is cleared because a list without sub-entries creates no new menu;
    // setMenu(nullptr) below then leaves the drive entry as a plain command.
    delete m_dvdDriveMenu;
    m_dvdDriveMenu = nullptr;
    if (!items[0].drives.isEmpty()) {
        m_dvdDriveMenu = new QMenu(this);
        for (const DvdSourceItem& d : items[0].drives) {
            // Copied for the lambda, since d lives in the local items list, which is gone by the
            // time the entry is clicked.
            const QString source = d.source;
            m_dvdDriveMenu->addAction(d.caption, this, [this, source] { addDvdSource(source); });
        }
    }
    drive->setMenu(m_dvdDriveMenu);
    m_dvdActions[1]->setText(items[1].caption);
    m_dvdActions[2]->setText(items[2].caption);
    // Enabled as the other add entries are, and only with a drive.
    drive->setEnabled(m_dvdDriveFound && m_dvdActions[1]->isEnabled());
}

void MainWindow::dvdFolderCommand() {
    FolderRequest request;
    request.title = m_dvdActions[1]->text();
    request.folder = ini::readOptionString(ini::IniFile(m_state.OptionsFile), ini::kLastOpenDir);
    QString folder = askFolder(this, request);
    if (folder.isEmpty())
        return;
    // A folder source is passed on with a slash at its end: "D:/Films" becomes "D:/Films/", while
    // "D:/" stays as it is.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    addDvdSource(folder);
}

void MainWindow::dvdImageCommand() {
    OpenFilesRequest request;
    request.title = m_dvdActions[2]->text();
    request.filters = {{QStringLiteral("ISO Files"), {QStringLiteral("*.iso")}},
                       {QStringLiteral("All Files"), {QStringLiteral("*.*")}}};
    request.filterIndex = 1;
    const OpenFilesAnswer answer = askOpenFiles(this, request);
    // A cancelled dialog gives an empty list; of several files only the first is taken.
    if (!answer.files.isEmpty())
        addDvdSource(answer.files.first());
}

// Both commands and the drive menu end here. An error or a message stops the work after its box,
// so the selection and the enable states change only when neither came back.
void MainWindow::addDvdSource(const QString& path) {
    using texts::tx;
    if (path.isEmpty() || m_state.Converting)
        return;
    AddContext context = addContext();
    const DvdAddOutcome added = addDvdTitlesToList(m_tasks, path, context);
    if (!added.error.isEmpty()) {
        skin::messageBox(this, skin::MessageKind::Error, exceptionMessageText(added.error, false),
                         QString::fromUtf8(kApplicationTitle) + QStringLiteral(" - Error"),
                         skin::Button::Ok);
        return;
    }
    if (!added.message.isEmpty()) {
        skin::messageBox(this, skin::MessageKind::Error, added.message,
                         tx("Dialog", "CaptionError"), skin::Button::Ok);
        return;
    }
    // Unlike the two cases above this one does not return: a disc node that was added all the same
    // still gets selected and expanded.
    if (added.copyProtected)
        skin::messageBox(this, skin::MessageKind::Error, dvdCopyProtectedText(),
                         tx("Dialog", "CaptionError"), skin::Button::Ok);
    if (added.disc) {
        selectNode(added.disc);
        m_queue->expandAll();
    }
    m_chkAll->setChecked(m_tasks.isCheckedAllRootNode());
    updateEnables(true);
}

// The action goes off first and updateEnables sets it again at the end. A DVD's window is modal,
// so the action stays off until it closes; a file's window lets the method return at once.
void MainWindow::showFileInformation() {
    m_fileInfoAction->setEnabled(false);
    const std::vector<QueueNode*> selected = selectedNodes();
    QueueNode* node = selected.empty() ? nullptr : selected.front();
    // The File and Dvd cases use node without a test, so a null node has to come back as None.
    switch (fileInfoKindFor(node)) {
    case FileInfoKind::None:
        break;
    case FileInfoKind::File:
        if (const auto tree = fileInfoTree(node->rec.InputFileName)) {
            // On the heap because it outlives this call; it deletes itself when closed. Another
            // call opens another window, and m_fileInfoWindow then points to the newest.
            auto* window = new FileInfoWindow(*tree, this);
            window->setAttribute(Qt::WA_DeleteOnClose);
            m_fileInfoWindow = window;
            window->show();
        }
        break;
    case FileInfoKind::Dvd:
        if (const auto tree = dvdInfoTree(node->rec)) {
            FileInfoWindow window(*tree, this);
            showModal(window);
        }
        break;
    }
    updateEnables(true);
}

AddContext MainWindow::addContext() {
    AddContext context;
    context.defaults = m_state.defaults;
    context.profile = currentProfile();
    context.profile1 = profileGroupIndex();
    context.profile2 = profileIndex();
    context.outputFolder = outputFolder();
    context.autoLoadSubtitle = m_state.settings.AutoLoadSubtitle;
    context.options.outputFolder = outputFolder();
    context.options.cpuThreadsCount = m_state.CPUThreadsCount;
    context.options.multiThreadingEncoding = m_state.settings.MultiThreadingEncoding;
    // A pointer to the window's own counters, not a copy, so what the adding code counts there is
    // kept after the context is gone.
    context.counters = &m_state.counters;
    return context;
}

} // namespace queue

// The main window's add commands: the open-files dialog with its four filters and the folder
// dialog, each starting where the last one ended; the chosen names go to the add batch.

#include "converter/ui/add_dialogs.h"
#include "converter/ui/main_window.h"
#include "platform/ini/suite_options.h"
#include "texts/texts.h"

#include <QFileInfo>

namespace queue {

void MainWindow::addFilesCommand() {
    using texts::tx;
    ini::IniFile options(m_state.OptionsFile);
    OpenFilesRequest request;
    request.title = tx("Main", "AddDialogTitle");
    request.folder = ini::readOptionString(options, ini::kLastOpenPath);
    request.filters = openDialogFilters(tx("Main", "AllFiles"), tx("Main", "VideoAudioFiles"),
                                        tx("Main", "VideoFiles"), tx("Main", "AudioFiles"));
    request.filterIndex = ini::readOptionInt(options, ini::kOpenDialogFilterIndex);
    const OpenFilesAnswer answer = askOpenFiles(this, request);
    if (!answer.files.isEmpty()) {
        QString folder = QFileInfo(answer.files.first()).absolutePath();
        if (!folder.endsWith(u'/'))
            folder += u'/';
        (void)ini::writeOptionString(options, ini::kLastOpenPath, folder);
    }
    // The filter the dialog ended with is kept, also when it was cancelled.
    (void)ini::writeOptionInt(options, ini::kOpenDialogFilterIndex, answer.filterIndex);
    if (!answer.files.isEmpty())
        addPaths(answer.files, false);
}

void MainWindow::addFolderCommand(bool subFolders) {
    using texts::tx;
    ini::IniFile options(m_state.OptionsFile);
    FolderRequest request;
    request.title =
        tx("Main", subFolders ? "SelectDirectoryDialogTitle1" : "SelectDirectoryDialogTitle");
    request.folder = ini::readOptionString(options, ini::kLastOpenDir);
    const QString folder = askFolder(this, request);
    if (folder.isEmpty())
        return;
    (void)ini::writeOptionString(options, ini::kLastOpenDir, folder);
    addPaths({folder}, subFolders);
}

} // namespace queue

/*
 * Asks the user for files or a folder with Qt's file dialogs, or takes the answer from functions
 * installed beforehand. Both ask functions look first at one shared pair of responders and open a
 * dialog, which blocks until it is closed, when theirs is empty.
 */
#include "converter/ui/add_dialogs.h"

#include <QDir>
#include <QFileDialog>

namespace queue {

namespace {

struct Responders {
    OpenFilesResponder openFiles;
    FolderResponder folder;
};
// Created on first use and kept until the program ends; there is no lock around it.
Responders& responders() {
    static Responders r;
    return r;
}

// A remembered folder that has since disappeared also falls back to the home folder.
QString startFolder(const QString& folder) {
    return folder.isEmpty() || !QDir(folder).exists() ? QDir::homePath() : folder;
}

// "Caption (*.AVI *.avi ...)": the file systems here tell the cases apart, the patterns do not.
QString nameFilter(const OpenDialogFilter& f) {
    QStringList patterns;
    for (const QString& p : f.patterns) {
        patterns << p;
        // "*.AVI" becomes "*.AVI *.avi", while "*.avi" is listed once.
        if (p.toLower() != p)
            patterns << p.toLower();
    }
    return f.caption + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

} // namespace

OpenFilesAnswer askOpenFiles(QWidget* parent, const OpenFilesRequest& request) {
    if (responders().openFiles)
        return responders().openFiles(request);
    QFileDialog dialog(parent, request.title, startFolder(request.folder));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::ReadOnly, false);
    QStringList filters;
    for (const OpenDialogFilter& f : request.filters)
        filters << nameFilter(f);
    dialog.setNameFilters(filters);
    // An index outside the list leaves the dialog's own first choice.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(request.filterIndex - 1));
    OpenFilesAnswer answer;
    const bool ok = dialog.exec() == QDialog::Accepted;
    // indexOf() gives -1 for an unknown filter, hence 0 here, and the requested index is returned
    // instead.
    answer.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (answer.filterIndex < 1)
        answer.filterIndex = request.filterIndex;
    if (ok)
        answer.files = dialog.selectedFiles();
    return answer;
}

QString askFolder(QWidget* parent, const FolderRequest& request) {
    if (responders().folder)
        return responders().folder(request);
    return QFileDialog::getExistingDirectory(parent, request.title, startFolder(request.folder));
}

void setAddDialogsForTesting(OpenFilesResponder openFiles, FolderResponder folder) {
    // Replaces both responders together, so an empty one brings its dialog back even when the
    // other is set.
    responders() = {std::move(openFiles), std::move(folder)};
}

} // namespace queue

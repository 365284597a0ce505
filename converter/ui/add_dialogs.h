#pragma once
// The two dialogs of the add commands: the open-files dialog and the folder dialog. Both go
// through askOpenFiles() and askFolder(), so tests answer them (setAddDialogsForTesting)
// instead of waiting on a window, as message boxes go through their responder.
//
// Main thread only.

#include "converter/queue/add_files.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace queue {

struct OpenFilesRequest {
    QString title;
    QString folder; // where the dialog starts; empty: the user's home folder
    QList<OpenDialogFilter> filters;
    int filterIndex = 1; // the filter chosen at start, from 1
};
struct OpenFilesAnswer {
    QStringList files;   // in the dialog's order; empty when the dialog was cancelled
    int filterIndex = 1; // the filter the dialog ended with, from 1, also when cancelled
};
struct FolderRequest {
    QString title;
    QString folder; // where the dialog starts; empty: the user's home folder
};

// Several existing files may be chosen.
OpenFilesAnswer askOpenFiles(QWidget* parent, const OpenFilesRequest& request);
// An existing folder; empty when the dialog was cancelled.
QString askFolder(QWidget* parent, const FolderRequest& request);

// Tests: while set, the functions answer in place of the dialogs. Empty functions restore them.
using OpenFilesResponder = std::function<OpenFilesAnswer(const OpenFilesRequest&)>;
using FolderResponder = std::function<QString(const FolderRequest&)>;
void setAddDialogsForTesting(OpenFilesResponder openFiles, FolderResponder folder);

} // namespace queue

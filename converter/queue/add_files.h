#pragma once
// Adding files, folders and dropped names to the queue as probed tasks. A file that the
// decoder cannot open goes to the batch's error list; a file whose options cannot be built is
// refused with a message. Each added file becomes one top-level file node (kind 4) with its own
// task settings.
//
// Main thread only (probing opens the file; it is quick next to a conversion).

#include "converter/queue/encoder_options.h"
#include "converter/queue/task_queue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace queue {

// What a new task starts from.
struct AddContext {
    TaskDefaults defaults;
    QString profile; // the profile string chosen in the main window
    int profile1 = -1;
    int profile2 = -1;
    QString outputFolder; // with a trailing '/'
    bool autoLoadSubtitle = true;
    OptionContext options;
    NodeCounters* counters = nullptr;
};

struct AddOutcome {
    QueueNode* node = nullptr; // the new node, null when nothing was added
    bool openFailed = false;   // the decoder could not open the file (an error-list line)
    QString message;           // a refusal to show in a message box
};

// Probes one file and, when it can be converted, appends its node (AddFilesToList).
AddOutcome addFileToList(TaskQueue& queue, const QString& path, AddContext& context);

// A subtitle file with the video's name beside it: .srt, .ssa, .ass, or .sub when an .idx is
// there too; empty when none.
QString findSubtitleBeside(const QString& videoPath);

// An output path that neither exists on disk nor is the output of a queue node: the path
// itself, else name + "_N" + extension with the first free N.
QString getUniqueOutputFileName(const QString& path, const TaskQueue& queue,
                                const QString& outputFolder,
                                const std::function<bool(const QString&)>& exists);

// The files of a folder (sorted by name), with the sub-folders' files after them, depth first,
// when subFolders is set. Empty when the folder does not exist.
QStringList findFilesByMask(const QString& folder, bool subFolders);

// The four filters of the add-files dialog, in order: all files, video and audio files, video
// files, audio files. Each has its caption (the interface text given) and its patterns
// ("*.*", then the 57, 35 and 22 extension patterns "*.AVI" ...).
struct OpenDialogFilter {
    QString caption;
    QStringList patterns;
};
QList<OpenDialogFilter> openDialogFilters(const QString& allFiles, const QString& videoAudioFiles,
                                          const QString& videoFiles, const QString& audioFiles);

// One batch of names: files are added, folders add their own files (their sub-folders too when
// subFolders), other names are skipped. progress is told each name before it is added.
struct BatchOutcome {
    QStringList errorFiles; // files the decoder could not open
    QStringList messages;   // refusals
    QueueNode* lastAdded = nullptr;
    int added = 0;
};
BatchOutcome
addPathsToList(TaskQueue& queue, const QStringList& paths, AddContext& context, bool subFolders,
               const std::function<void(const QString& name, int done, int total)>& progress = {});

} // namespace queue

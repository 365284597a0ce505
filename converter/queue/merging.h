#pragma once
// Merge groups and trimmed segments in the queue: files and DVD titles joined into one task
// (a merge group, kind 3, whose children are copies of the merged nodes), and one input cut
// into segments from its clip entries (a trimmed task, kind 6), converted one by one or joined
// into one output. Undoing segments is TaskQueue::resetTrimNode().
//
// Main thread only; plain operations on the queue, no widgets.

#include "converter/queue/task_queue.h"
#include "platform/files/file_helpers.h"

#include <QString>

#include <vector>

namespace queue {

// What a new group or segment takes from the main window.
struct MergeContext {
    QString profile;       // the chosen profile string
    int profileGroup = -1; // the two choosers' indexes
    int profileIndex = -1;
    QString outputFolder;    // with a trailing '/'
    files::PathTaken exists; // whether a file stands at a path (null: none does)
    TaskDefaults defaults;   // what a group's own task settings start from
};

// The outcome of a merge command. A refused merge leaves the queue unchanged.
struct MergeOutcome {
    QueueNode* group = nullptr;
    // The Dialog text key of a refusal: "MergeLess2", "MergeMore1" or "CannotMerge"; null when
    // the group was made.
    const char* refusal = nullptr;
    // A DVD title is among the members: trimming and subtitles do not apply (the window says
    // so).
    bool hasDvds = false;
};

// The selection may be merged: at least two nodes, no run under way, no disc, group or
// trimmed task among them.
bool canMerge(const std::vector<QueueNode*>& selected, bool converting);

// A group's encoder may join the member files itself (MergedUseInCore) unless a member is
// RealMedia input, trims or burns in a subtitle, or files with and without sound are mixed.
//
// "Merge all files": the top-level files and DVD titles and chapters and every DVD title
// under its disc, in list order, that are not members already; fewer than two are refused.
// mergeCount numbers the group's caption (it only grows).
MergeOutcome mergeAllFiles(TaskQueue& queue, int& mergeCount, NodeCounters& counters,
                           const MergeContext& context);
// "Merge the selected files": the selected nodes in list order, whatever their kind.
MergeOutcome mergeSelectedFiles(TaskQueue& queue, const std::vector<QueueNode*>& selected,
                                bool converting, int& mergeCount, NodeCounters& counters,
                                const MergeContext& context);

// The segments of node from its clip entries (InputFileNameList, each "HH:MM:SS.mmm-
// HH:MM:SS.mmm"). A file becomes a trimmed task whose segments are tasks of their own, or, with
// mergeAll, one task joining them (the segments only shown); a DVD title or chapter is first
// copied to the top level (the original stays unchecked) and its segments are tasks. A merge
// group is left alone. Returns the trimmed task.
QueueNode* setTrimItemInList(TaskQueue& queue, QueueNode& node, bool mergeAll,
                             NodeCounters& counters, const MergeContext& context);

} // namespace queue

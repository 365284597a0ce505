#pragma once
// The converter's queue: a tree of nodes, each owning its record (MyRec, which owns the task
// settings). Top-level nodes are files, DVD discs, merge groups and trimmed tasks; discs hold
// titles and chapters, groups hold their members. The queue knows the rules of ticking,
// renaming an output, reordering, removing and the per-task audio choice, and the texts of the
// seven columns; QueueModel shows it in a view.
//
// Main thread only. During a run the runner changes progress fields of the records and tells
// the queue through nodeChanged().

#include "converter/queue/my_rec.h"
#include "platform/files/file_helpers.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace queue {

// A kept segment inside a trimmed task.
inline constexpr int kNodeTrimmed = 6;

struct QueueNode {
    MyRec rec;
    QueueNode* parent = nullptr; // null for top-level nodes
    std::vector<std::unique_ptr<QueueNode>> children;

    bool isTopLevel() const { return parent == nullptr; }
    bool isChecked() const { return rec.checkState == CheckState::Checked; }
    bool hasCheckBox() const { return rec.checkType == CheckType::CheckBox; }
    // A task handed to an encoder.
    bool isRunning() const { return rec.TaskIndex >= 0; }
};

enum class QueueColumn {
    Input = 0,
    Duration,
    Output,
    Progress,
    Elapsed,
    Size,
    Subtitle,
};
inline constexpr int kQueueColumnCount = 7;

enum class DropPosition { Above, On, Below };

// What a rename attempt came to; the message is the interface text to show when refused.
struct RenameOutcome {
    bool renamed = false;
    QString message;
};

// The outcome of an audio-track choice for a file task.
struct AudioChoice {
    QString extOptions;       // the task's new MyExtOptions
    int audioTrackIndex = -1; // -1 default, -2 no audio, else the stream number
    int inputChannels = -1;   // new IFP_InputChannels, -1 unchanged
    int audioIndex = 0;       // the item the chooser ends on
    QString refusal;          // interface text of a refused choice (chooser falls back to 0)
};

class TaskQueue {
public:
    TaskQueue();
    ~TaskQueue();
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    // Change notices for a view: structure() brackets every change of the tree's shape
    // (before = true, then false); nodeChanged() follows changes of one node's texts.
    std::function<void(bool before)> structure;
    std::function<void(QueueNode* node)> nodeChanged;

    // Appends a node with the record at the end of parent's children (top level when null).
    QueueNode* append(MyRec rec, QueueNode* parent = nullptr);
    int topLevelCount() const { return int(m_top.size()); }
    QueueNode* topLevel(int row) const;
    const std::vector<std::unique_ptr<QueueNode>>& siblingsOf(const QueueNode* node) const;
    // Position of the node among its siblings, from 0.
    int rowOf(const QueueNode* node) const;
    bool isEmpty() const { return m_top.empty(); }

    // Every node in tree order (parents before their children).
    void forEach(const std::function<void(QueueNode&)>& visit) const;
    std::vector<QueueNode*> nodes() const;
    // The first node whose TaskID (or, with backup, BakupTaskInex) is the number.
    QueueNode* findTask(int taskId, bool backup = false) const;
    // The ticked task nodes in tree order: the run converts these.
    std::vector<QueueNode*> checkedTasks() const;
    // Nodes of kinds 1, 2 and 4 that are not merge members.
    int lineCount() const;

    // Ticking.
    bool anyChecked() const;
    bool isCheckedAllRootNode() const;
    // The check-all box: every node that is not a member, disc or chapter gets the state.
    void setAllChecked(bool checked);
    // False when the node cannot change its tick: no box, or handed to an encoder in a run.
    bool canChangeCheck(const QueueNode& node, bool converting) const;
    bool setChecked(QueueNode& node, bool checked, bool converting);

    // Column and hint texts.
    QString columnText(const QueueNode& node, int column) const;
    QString hintText(const QueueNode& node, int column) const;

    // True when some node's output is outputFolder + name (letter case ignored).
    bool isFileInList(const QString& name, const QString& outputFolder) const;
    // True when some node's output is path (letter case ignored).
    bool isOutputInList(const QString& path) const;
    // The first of path, path with "_1", "_2", ... before its extension that neither a node's
    // output nor a file (exists; null: none) takes.
    QString uniqueOutputName(const QString& path, const files::PathTaken& exists) const;
    // Renames the output of the node to newText + its extension in outputFolder; refuses
    // invalid names (the nine characters, empty, "." or "..") and names taken by another node
    // or by an existing file (exists decides).
    RenameOutcome renameOutput(QueueNode& node, const QString& newText, const QString& outputFolder,
                               const std::function<bool(const QString&)>& exists);

    // Reordering: moves the top-level nodes of `moving` (in tree order) relative to a
    // top-level target. Children and other levels are left alone. Not while converting.
    void moveNodes(const std::vector<QueueNode*>& moving, QueueNode* target, DropPosition pos);

    // Removes the selected nodes by the queue's rules (a disc with its only title, a merge
    // group with its second-last member, a member's share off its group, a trimmed task made
    // plain again with its second-last segment). outputFolder and exists name a reset task's
    // output.
    void remove(const std::vector<QueueNode*>& selected, const QString& outputFolder = {},
                const files::PathTaken& exists = {});
    void clear();
    // Deletes the children of node.
    void clearChildren(QueueNode& node);

    // Undoes the segments of a trimmed task: a trimmed DVD copy (IFP_FileIndex 2 or less) is
    // deleted; any other node becomes a ticked plain task of its former kind converting its
    // whole length, without segments or clip entries, its input its own file and its output
    // outputFolder + the input's name + its extension, made unique. Returns the node, null
    // when it was deleted.
    QueueNode* resetTrimNode(QueueNode* node, const QString& outputFolder,
                             const files::PathTaken& exists);

    // After a run, the queue is made ready for the next one: tasks still handed to an encoder
    // are ticked again (a whole one shows its elapsed time with nothing remaining), every
    // waiting, preparing or failed task becomes ready, and the stop marks and retry counts go.
    void resetTaskNodes();

private:
    std::vector<std::unique_ptr<QueueNode>>& siblingsMut(const QueueNode* node);
    void removeNode(QueueNode* node);
    void notifyStructure(bool before) const;

    std::vector<std::unique_ptr<QueueNode>> m_top;
};

// The nine characters a file name may not hold; true when none is in text.
bool noErrorChar(const QString& text);

// The chooser items of a file node: its audio texts, then "Keep the original" when there is
// more than one track, then "Disable audio"; "No Audio" alone when there is none.
QStringList audioChooserItems(const QStringList& audioList);
// The item the chooser shows first: AudioIndex when above 0, else 0.
int audioChooserIndex(int audioIndex, int itemCount);

// The channel count of a track text: the whole number right before "ch [" (10 and more read
// whole); -1 when the text has none.
int channelsOfTrackText(const QString& item);
// The stream number between "[x" and "]" read as hexadecimal; -1 when none.
int streamOfTrackText(const QString& item);

// The audio options of a file task for chooser item k of items, with the profile's facts.
AudioChoice buildAudioMapOptions(const QStringList& items, int k, bool audioOnlyProfile,
                                 const QString& profileExt, bool subtitleBurnt);

// The profile has no video encoder, size, frame rate or video bit rate.
bool isAudioOnlyProfile(const QString& profile);

// What choosing an item of the audio chooser did to one file node.
struct AudioChoiceResult {
    QString refusal; // the interface text to show, empty when the choice was taken
    // The refusal is the burnt-in subtitle's (shown under the program's title) rather than the
    // profile's (shown under Dialog/CaptionError).
    bool subtitleRefusal = false;
    int shownItem = 0; // the item the chooser shows afterwards
};

// Applies item `item` of the node's own chooser items to a file node that has task settings
// (MyExtOptions, IFP_AudioTrackIndex, IFP_InputChannels, AudioIndex). A refused choice leaves
// no trace: the task takes item 0, as the chooser then shows, so MyExtOptions is empty,
// AudioIndex 0 and IFP_AudioTrackIndex -1. Refused are: keeping several tracks while a
// subtitle is burnt in, keeping several tracks or disabling audio in an audio-only profile
// that cannot.
AudioChoiceResult chooseAudioItem(MyRec& rec, int item);

} // namespace queue

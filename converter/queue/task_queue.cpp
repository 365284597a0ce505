/*
 * Holds the queue as an owning tree: m_top owns the top-level nodes, each node owns its children,
 * and parent pointers lead back up without owning. Public edits of the tree's shape are bracketed
 * by structure(true) and structure(false), while changes to a node's values are reported through
 * nodeChanged. Queries walk the tree with forEach(), a parent before its children. Node pointers
 * stay valid when nodes are reordered and end when the node is removed. The free functions at the
 * end translate a choice in the audio list into a task's encoder options and leave the tree alone.
 */
#include "converter/queue/task_queue.h"

#include "converter/queue/profile.h"
#include "converter/queue/time_text.h"
#include "texts/text_format.h"
#include "texts/texts.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace queue {

namespace {

using texts::tx;

// A path without '/' comes back whole; one ending in '/' gives an empty name.
QString fileNameOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

// Such nodes are parts of a parent, so remove() has to correct the parent's lengths and file list
// as well.
bool isMember(const QueueNode& n) {
    return n.rec.Merged || n.rec.Trimed;
}

// Nodes whose tick the check-all box governs.
bool countsForCheckAll(const QueueNode& n) {
    // Shared by isCheckedAllRootNode() and setAllChecked(), so that the box's state and its effect
    // cover the same nodes.
    return !n.rec.Merged && n.rec.ImageIndex != kNodeDvdDisc && n.rec.ImageIndex != kNodeDvdChapter;
}

void visitTree(const std::vector<std::unique_ptr<QueueNode>>& list,
               const std::function<void(QueueNode&)>& visit) {
    // A visitor may change records but must not add or remove nodes, which would invalidate the
    // lists being walked.
    for (const auto& n : list) {
        visit(*n);
        visitTree(n->children, visit);
    }
}

} // namespace

TaskQueue::TaskQueue() = default;
TaskQueue::~TaskQueue() = default;

void TaskQueue::notifyStructure(bool before) const {
    if (structure)
        structure(before);
}

QueueNode* TaskQueue::append(MyRec rec, QueueNode* parent) {
    notifyStructure(true);
    auto node = std::make_unique<QueueNode>();
    node->rec = std::move(rec);
    node->parent = parent;
    // Taken before the move below empties the unique_ptr. The node itself stays put when the
    // vector grows, so the pointer remains good.
    QueueNode* raw = node.get();
    (parent ? parent->children : m_top).push_back(std::move(node));
    notifyStructure(false);
    return raw;
}

QueueNode* TaskQueue::topLevel(int row) const {
    return row >= 0 && row < int(m_top.size()) ? m_top[size_t(row)].get() : nullptr;
}

const std::vector<std::unique_ptr<QueueNode>>& TaskQueue::siblingsOf(const QueueNode* node) const {
    // A null node gives the top-level list, just like a node without a parent.
    return node && node->parent ? node->parent->children : m_top;
}

int TaskQueue::rowOf(const QueueNode* node) const {
    // The list is searched: nodes never cache their position, which reordering changes.
    const auto& list = siblingsOf(node);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == node)
            return int(i);
    return -1;
}

std::vector<std::unique_ptr<QueueNode>>& TaskQueue::siblingsMut(const QueueNode* node) {
    return node && node->parent ? node->parent->children : m_top;
}

// Const covers the shape of the tree only: visitors get nodes they can modify, because a const
// unique_ptr does not make its object const.
void TaskQueue::forEach(const std::function<void(QueueNode&)>& visit) const {
    visitTree(m_top, visit);
}

std::vector<QueueNode*> TaskQueue::nodes() const {
    std::vector<QueueNode*> all;
    forEach([&](QueueNode& n) { all.push_back(&n); });
    return all;
}

QueueNode* TaskQueue::findTask(int taskId, bool backup) const {
    QueueNode* found = nullptr;
    // The walk cannot be stopped, so !found keeps the first match in tree order when an id occurs
    // twice.
    forEach([&](QueueNode& n) {
        if (!found && (backup ? n.rec.BakupTaskInex : n.rec.TaskID) == taskId)
            found = &n;
    });
    return found;
}

std::vector<QueueNode*> TaskQueue::checkedTasks() const {
    std::vector<QueueNode*> out;
    forEach([&](QueueNode& n) {
        // A ticked node without task settings is left out, as there is nothing to convert from it.
        if (n.hasCheckBox() && n.isChecked() && !n.rec.Merged && n.rec.OutFileSet)
            out.push_back(&n);
    });
    return out;
}

int TaskQueue::lineCount() const {
    int count = 0;
    forEach([&](QueueNode& n) {
        // Discs, merge groups and trimmed nodes do not count: a disc with two titles of three
        // chapters each gives 8.
        const int k = n.rec.ImageIndex;
        if ((k == kNodeDvdTitle || k == kNodeDvdChapter || k == kNodeFile) && !n.rec.Merged)
            ++count;
    });
    return count;
}

bool TaskQueue::anyChecked() const {
    bool any = false;
    forEach([&](QueueNode& n) { any = any || (n.hasCheckBox() && n.isChecked()); });
    return any;
}

// Also true when no node qualifies, as in an empty queue.
bool TaskQueue::isCheckedAllRootNode() const {
    bool all = true;
    forEach([&](QueueNode& n) {
        if (countsForCheckAll(n) && n.hasCheckBox() && !n.isChecked())
            all = false;
    });
    return all;
}

void TaskQueue::setAllChecked(bool checked) {
    forEach([&](QueueNode& n) {
        if (countsForCheckAll(n) && n.hasCheckBox()) {
            n.rec.checkState = checked ? CheckState::Checked : CheckState::Unchecked;
            if (nodeChanged)
                nodeChanged(&n);
        }
    });
}

bool TaskQueue::canChangeCheck(const QueueNode& node, bool converting) const {
    if (!node.hasCheckBox())
        return false;
    // A handed-over task is fixed only during a run; afterwards its tick can change again.
    return !(converting && node.rec.Converted);
}

// Setting the state a node already has counts as success and still notifies.
bool TaskQueue::setChecked(QueueNode& node, bool checked, bool converting) {
    if (!canChangeCheck(node, converting))
        return false;
    node.rec.checkState = checked ? CheckState::Checked : CheckState::Unchecked;
    if (nodeChanged)
        nodeChanged(&node);
    return true;
}

QString TaskQueue::columnText(const QueueNode& node, int column) const {
    const MyRec& r = node.rec;
    // A running node shows its values even when its tick is off.
    const bool shown = node.isRunning() || node.isChecked();
    switch (QueueColumn(column)) {
    case QueueColumn::Input: {
        // Numbers start at 1 within each sibling list, so the second child of any parent reads
        // "2." before its name.
        const int pos = rowOf(&node) + 1;
        QString name = r.Caption;
        // A file node with the cut-clip option keeps its caption; other file nodes show the bare
        // file name.
        if (r.ImageIndex == kNodeFile && !(r.OutFileSet && r.OutFileSet->chkCutClipChecked))
            name = fileNameOf(r.InputFileName);
        return QString::number(pos) + u'.' + name;
    }
    case QueueColumn::Duration:
        if (node.hasCheckBox() || isMember(node))
            return getTimeStr(int64_t(std::llround(r.InputLength)), 0);
        return {};
    case QueueColumn::Output:
        return shown ? fileNameOf(r.OutputFileName) : QStringLiteral("-");
    case QueueColumn::Progress:
        if (isMember(node) && !node.hasCheckBox())
            return QStringLiteral("-");
        if (!shown)
            return QStringLiteral("-");
        // Negative values are states: -3 waiting, -2 initializing, -1 ready, -4 failed. While
        // initializing, IndexPercent is added once it is 0 or more, so 40 appends " 40%".
        if (r.Progress == -3)
            return tx("Main", "Waitting");
        if (r.Progress == -2)
            return r.IndexPercent < 0
                       ? tx("Main", "initializing")
                       : tx("Main", "initializing") + QStringLiteral(" %1%").arg(r.IndexPercent);
        if (r.Progress == -1)
            return tx("Main", "Ready");
        // A bar for 0..100; a failed task (-4) shows nothing.
        return {};
    case QueueColumn::Elapsed:
        return shown ? r.elespTime : QStringLiteral("-");
    case QueueColumn::Size:
        return shown ? r.OutputSize : QStringLiteral("-");
    case QueueColumn::Subtitle:
        // Merged parts show their subtitle without being ticked or running.
        if ((shown || r.Merged) && r.OutFileSet && r.OutFileSet->SubtitleEnabled)
            return fileNameOf(r.OutFileSet->SubtitleFile);
        return {};
    }
    return {};
}

QString TaskQueue::hintText(const QueueNode& node, int column) const {
    const MyRec& r = node.rec;
    // Gives the stored file name in full, where the column cuts it to its last part; other nodes
    // fall back on their caption.
    if (column == int(QueueColumn::Input))
        return r.ImageIndex == kNodeFile && !r.Trimed && r.OutFileSet ? r.OutFileSet->FileName
                                                                      : r.Caption;
    if (column == int(QueueColumn::Output)) {
        if (!node.isChecked())
            return {};
        return r.OutputFileName + u'\r' + texts::formatText(u"( %s )", {tx("Hint", "List1")});
    }
    if (column == int(QueueColumn::Subtitle))
        return r.OutFileSet ? r.OutFileSet->SubtitleFile : QString();
    const int k = r.ImageIndex;
    if (k == kNodeDvdDisc || k == kNodeMergeGroup || k == kNodeFile || k == kNodeTrimmed)
        return tx("Hint", "List2") + u'\r' + tx("Hint", "List3");
    return {};
}

bool TaskQueue::isFileInList(const QString& name, const QString& outputFolder) const {
    // The two strings are simply joined, so outputFolder has to end with its separator.
    return isOutputInList(outputFolder + name);
}

bool TaskQueue::isOutputInList(const QString& path) const {
    bool found = false;
    forEach([&](QueueNode& n) {
        // Unticked nodes count too, and case is ignored, so "A.mp4" blocks "a.mp4" on every
        // platform.
        found = found || n.rec.OutputFileName.compare(path, Qt::CaseInsensitive) == 0;
    });
    return found;
}

QString TaskQueue::uniqueOutputName(const QString& path, const files::PathTaken& exists) const {
    // A name is taken when the queue or the exists callback claims it; with an empty callback the
    // queue alone decides.
    return files::uniqueName(
        path, [&](const QString& p) { return isOutputInList(p) || (exists && exists(p)); });
}

void TaskQueue::resetTaskNodes() {
    forEach([this](QueueNode& n) {
        MyRec& r = n.rec;
        if (r.ImageIndex != kNodeDvdDisc && !r.Merged) {
            // A TaskIndex of 0 or more marks a node that took part in the run; it is ticked again
            // and released with -1. Discs and merged parts skip this block but still get the
            // resets below.
            if (r.TaskIndex >= 0) {
                r.checkState = CheckState::Checked;
                if (r.Progress == 100)
                    r.elespTime = elapsedRemainingText(1, 1, r.CurSecond / 1000);
            }
            r.TaskIndex = -1;
        }
        // Waiting, initializing and failed nodes return to ready, while a finished one keeps its
        // 100 and so its full bar.
        if (r.Progress == -2 || r.Progress == -3 || r.Progress == -4)
            r.Progress = -1;
        r.UseStoped = false;
        r.RetryTimes = 0;
        if (nodeChanged)
            nodeChanged(&n);
    });
}

bool noErrorChar(const QString& text) {
    static const QString bad = QStringLiteral("/\\|<>?:*\"");
    // Empty text passes, which is why renameOutput() tests for emptiness itself.
    return std::none_of(text.begin(), text.end(), [](QChar c) { return bad.contains(c); });
}

RenameOutcome TaskQueue::renameOutput(QueueNode& node, const QString& newText,
                                      const QString& outputFolder,
                                      const std::function<bool(const QString&)>& exists) {
    RenameOutcome out;
    const QString trimmed = newText.trimmed();
    if (!noErrorChar(newText) || trimmed.isEmpty() || trimmed == QLatin1String(".") ||
        trimmed == QLatin1String("..")) {
        out.message = tx("Dialog", "ErrorInput");
        return out;
    }
    const QString name = newText + node.rec.FileExt;
    // The node's own current name is no obstacle.
    const bool own = node.rec.OutputFileName.compare(outputFolder + name, Qt::CaseInsensitive) == 0;
    // Succeeds without touching the record or notifying, also when the new name differs only in
    // case.
    if (own) {
        out.renamed = true;
        return out;
    }
    // Unlike in uniqueOutputName(), exists must be callable here: an empty std::function throws
    // when called.
    if (isFileInList(name, outputFolder) || exists(outputFolder + name)) {
        out.message = name + tx("Dialog", "FilInList");
        return out;
    }
    // The name is kept in the record and in the task settings; both have to change together.
    node.rec.OutputFileName = outputFolder + name;
    if (node.rec.OutFileSet)
        node.rec.OutFileSet->OutputFileName = node.rec.OutputFileName;
    if (nodeChanged)
        nodeChanged(&node);
    out.renamed = true;
    return out;
}

void TaskQueue::moveNodes(const std::vector<QueueNode*>& moving, QueueNode* target,
                          DropPosition pos) {
    // Only top-level nodes can be moved or serve as target; children in the moving list are
    // ignored by the scan of m_top.
    if (!target || !target->isTopLevel())
        return;
    // Tree order of the moving top-level nodes.
    std::vector<QueueNode*> order;
    for (const auto& n : m_top)
        if (n.get() != target && std::find(moving.begin(), moving.end(), n.get()) != moving.end())
            order.push_back(n.get());
    // Returning before the first notification spares the listener an empty pair of calls.
    if (order.empty())
        return;
    notifyStructure(true);
    // Nodes dropped after the target follow each other in their tree order.
    QueueNode* anchor = target;
    for (QueueNode* node : order) {
        auto index = [this](const QueueNode* n) {
            for (size_t i = 0; i < m_top.size(); ++i)
                if (m_top[i].get() == n)
                    return int(i);
            return -1;
        };
        // Rows are looked up afresh for each node because the previous move shifted them.
        const int from = index(node);
        bool before = pos == DropPosition::Above;
        // Dropping on a node takes the target's place. With A B C D, A dropped on C lands after it
        // (B C A D), while D dropped on B lands before it (A D B C).
        if (pos == DropPosition::On)
            before = index(target) < from;
        // The slot is null between the move and the erase. The target row is computed after the
        // erase, so it already allows for the gap.
        std::unique_ptr<QueueNode> owned = std::move(m_top[size_t(from)]);
        m_top.erase(m_top.begin() + from);
        const int to = before ? index(target) : index(anchor) + 1;
        m_top.insert(m_top.begin() + to, std::move(owned));
        // Without the new anchor, two nodes dropped below T would end up as T, second, first.
        if (!before)
            anchor = node;
    }
    notifyStructure(false);
}

// Destroys the node with its whole subtree and sends no notification; callers bracket it, and must
// not use the pointer afterwards.
void TaskQueue::removeNode(QueueNode* node) {
    auto& list = siblingsMut(node);
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == node) {
            list.erase(it);
            return;
        }
}

void TaskQueue::remove(const std::vector<QueueNode*>& selected, const QString& outputFolder,
                       const files::PathTaken& exists) {
    notifyStructure(true);
    // Nodes may vanish with an earlier one (a disc with its title), so each is looked up again.
    for (QueueNode* wanted : selected) {
        const std::vector<QueueNode*> alive = nodes();
        // Compares addresses only, so a pointer whose node has already gone is never followed.
        if (std::find(alive.begin(), alive.end(), wanted) == alive.end())
            continue;
        QueueNode* node = wanted;
        if (!isMember(*node)) {
            // The last title takes its parent along, so no empty disc is left behind.
            if (node->rec.ImageIndex == kNodeDvdTitle && node->parent &&
                node->parent->children.size() == 1)
                node = node->parent;
            removeNode(node);
            continue;
        }
        QueueNode* parent = node->parent;
        if (!parent) {
            removeNode(node);
            continue;
        }
        const bool group = parent->rec.ImageIndex == kNodeMergeGroup;
        // Taking one of two parts would leave a single one. A merged part then takes the whole
        // group with it, and a trimmed part turns its parent back into an ordinary node.
        if (parent->children.size() == 2 && (group || parent->hasCheckBox())) {
            if (node->rec.Merged)
                removeNode(parent);
            else
                resetTrimNode(parent, outputFolder, exists);
            continue;
        }
        // Length shrinks for merged parts only. For trimmed ones it has to keep the source's full
        // length, which resetTrimNode() restores from it.
        if (node->rec.Merged)
            parent->rec.Length -= node->rec.Length;
        parent->rec.InputLength -= node->rec.InputLength;
        QStringList& list = parent->rec.InputFileNameList;
        int match = -1;
        // Stops at the first match, so a file listed twice loses one entry per removed part.
        for (int i = 0; i < list.size() && match < 0; ++i)
            if (list[i] == node->rec.InputFileName || node->rec.Caption.contains(list[i]))
                match = i;
        if (match < 0)
            continue;
        list.removeAt(match);
        removeNode(node);
        // Reached with one child left when the parent of two trimmed parts has no tick box.
        if (parent->children.size() == 1 && !group)
            resetTrimNode(parent, outputFolder, exists);
    }
    notifyStructure(false);
}

void TaskQueue::clearChildren(QueueNode& node) {
    if (node.children.empty())
        return;
    notifyStructure(true);
    node.children.clear();
    notifyStructure(false);
}

QueueNode* TaskQueue::resetTrimNode(QueueNode* node, const QString& outputFolder,
                                    const files::PathTaken& exists) {
    if (!node)
        return nullptr;
    MyRec& r = node->rec;
    // IFP_FileIndex holds the node kind to go back to; a node without task settings becomes a
    // plain file.
    const int former = r.OutFileSet ? int(r.OutFileSet->IFP_FileIndex) : int(kNodeFile);
    notifyStructure(true);
    // Relies on the DVD kinds having the lowest numbers. The node is destroyed here, and null
    // tells the caller so.
    if (former <= kNodeDvdChapter) {
        // A trimmed DVD copy: the title it was copied from is still in the list.
        removeNode(node);
        notifyStructure(false);
        return nullptr;
    }
    r.checkType = CheckType::CheckBox;
    r.checkState = CheckState::Checked;
    // Undoes the trimming: the parts' summed length gives way to the full one.
    r.InputLength = r.Length;
    node->children.clear();
    r.ImageIndex = former;
    r.InputFileNameList.clear();
    // The node's own old name is no obstacle.
    r.OutputFileName.clear();
    const QString output = uniqueOutputName(
        outputFolder + QFileInfo(r.InputFileName).completeBaseName() + r.FileExt, exists);
    if (r.OutFileSet) {
        r.OutFileSet->OutputFileName = output;
        r.OutFileSet->FileName = r.InputFileName;
    }
    r.OutputFileName = output;
    notifyStructure(false);
    if (nodeChanged)
        nodeChanged(node);
    return node;
}

void TaskQueue::clear() {
    notifyStructure(true);
    m_top.clear();
    notifyStructure(false);
}

// buildAudioMapOptions() reads choices by position, so the order matters: tracks first, then "keep
// original" when there are several, then "disable". Two tracks give four items, with "keep" at 2
// and "disable" at 3.
QStringList audioChooserItems(const QStringList& audioList) {
    if (audioList.isEmpty())
        return {tx("Main", "NoAudio")};
    QStringList items = audioList;
    if (items.size() > 1)
        items << tx("Main", "KeepOriginal");
    items << tx("Main", "DisableAudio");
    return items;
}

int audioChooserIndex(int audioIndex, int itemCount) {
    // With 4 items, 3 stays 3, while 4 or a negative index falls back to the first item.
    return audioIndex > 0 && audioIndex < itemCount ? audioIndex : 0;
}

int channelsOfTrackText(const QString& item) {
    // Reads the digits directly before "ch [": "6ch [x81]" gives 6. At position 0 there is no room
    // for a digit, hence the test for <= 0.
    const qsizetype at = item.indexOf(QLatin1String("ch ["));
    if (at <= 0)
        return -1;
    qsizetype begin = at;
    while (begin > 0 && item[begin - 1].isDigit())
        --begin;
    if (begin == at)
        return -1;
    bool ok = false;
    const int n = item.mid(begin, at - begin).toInt(&ok);
    return ok ? n : -1;
}

int streamOfTrackText(const QString& item) {
    // Takes the last "[x" and reads up to the next ']' as hexadecimal: "[x81]" gives 129.
    const qsizetype at = item.lastIndexOf(QLatin1String("[x"));
    if (at < 0)
        return -1;
    const qsizetype end = item.indexOf(u']', at);
    if (end < 0)
        return -1;
    bool ok = false;
    const int n = item.mid(at + 2, end - at - 2).toInt(&ok, 16);
    return ok ? n : -1;
}

AudioChoice buildAudioMapOptions(const QStringList& items, int k, bool audioOnlyProfile,
                                 const QString& profileExt, bool subtitleBurnt) {
    AudioChoice c;
    c.audioIndex = k;
    const int count = int(items.size());
    // "Keep original" is the last item but one. It exists only with two or more tracks, hence at
    // least 4 items; with one track, k = 0 and count = 2 also satisfy the first test but mean that
    // track.
    if (count == k + 2 && count > 3) {
        // Keep the original among several tracks.
        static const QStringList multi{QStringLiteral(".m4a"), QStringLiteral(".wma"),
                                       QStringLiteral(".mka"), QStringLiteral(".ogg")};
        if (audioOnlyProfile && !multi.contains(profileExt.toLower())) {
            c.refusal = tx("Dialog", "NotSupMulAudio");
            c.audioIndex = 0;
            return c;
        }
        c.extOptions = QStringLiteral(" -map 0");
        return c;
    }
    // The count test keeps the lone "no audio" item from being read as "disable".
    if (count > 1 && count == k + 1) {
        // Disable audio.
        if (audioOnlyProfile) {
            c.refusal = tx("Dialog", "CanNotDisAudio");
            c.audioIndex = 0;
            return c;
        }
        c.audioTrackIndex = -2;
        if (!subtitleBurnt)
            c.extOptions = QStringLiteral("-an");
        return c;
    }
    // The lone item is the "no audio" text, which has no track to read; the defaults stand.
    if (k == 0 && count == 1)
        return c;
    if (k < 0 || k >= count)
        return c;
    c.inputChannels = channelsOfTrackText(items[k]);
    const int stream = streamOfTrackText(items[k]);
    // The first track needs no mapping. For a later one, audioTrackIndex takes the number from the
    // item's text, while the -map option counts sound tracks from 0, so k = 1 gives "0:a:1".
    if (k != 0) {
        c.audioTrackIndex = stream;
        if (!subtitleBurnt)
            c.extOptions = audioOnlyProfile
                               ? QStringLiteral(" -map 0:a:") + QString::number(k)
                               : QStringLiteral(" -map 0:v -map 0:a:") + QString::number(k);
    }
    return c;
}

AudioChoiceResult chooseAudioItem(MyRec& rec, int item) {
    AudioChoiceResult result;
    if (!rec.OutFileSet)
        return result;
    OutFileSet& t = *rec.OutFileSet;
    const QStringList items = audioChooserItems(rec.AudioList);
    const bool audioOnly = isAudioOnlyProfile(t.ProfileStr);
    const QString ext = getProfileFileExt(t.ProfileStr);
    AudioChoice c;
    // More than 2 items means several tracks; with one track, item 0 would also equal size - 2.
    if (t.SubtitleEnabled && items.size() > 2 && item == int(items.size()) - 2) {
        // Burnt-in subtitles need one track.
        result.refusal = tx("Dialog", "KeepMulAudio1");
        result.subtitleRefusal = true;
    } else {
        c = buildAudioMapOptions(items, item, audioOnly, ext, t.SubtitleEnabled);
        result.refusal = c.refusal;
    }
    // After a refusal the options are built again for the first item, so the record matches what
    // the list will show. The message survives in result, because c is replaced.
    if (!result.refusal.isEmpty())
        c = buildAudioMapOptions(items, 0, audioOnly, ext, t.SubtitleEnabled);
    t.MyExtOptions = c.extOptions;
    t.IFP_AudioTrackIndex = c.audioTrackIndex;
    // An unreadable count is -1 and leaves the earlier channel number in place.
    if (c.inputChannels > 0)
        t.IFP_InputChannels = quint8(c.inputChannels);
    rec.AudioIndex = c.audioIndex;
    result.shownItem = c.audioIndex;
    return result;
}

bool isAudioOnlyProfile(const QString& profile) {
    const OutputProfileOptions p = parseProfileString(profile);
    return p.V_Encoder.isEmpty() && p.V_Resolution.isEmpty() && p.V_FrameRate.isEmpty() &&
           p.V_BitRate == 0;
}

} // namespace queue

/*
 * Builds merge groups and trimmed clips as nodes of a TaskQueue. mergeAllFiles() and
 * mergeSelectedFiles() pick the members or return a refusal key, and makeGroup() then appends a
 * group node holding copies of them. setTrimItemInList() sends a node to trimFile() or trimDvd(),
 * which make one child segment for each clip entry in its InputFileNameList. Copies go through
 * copyOf(), so each has its own task settings and can be changed without touching its source.
 * Nodes that were already in the list are reported through queue.nodeChanged when that callback is
 * set.
 */
#include "converter/queue/merging.h"

#include "converter/queue/profile.h"
#include "converter/queue/time_text.h"
#include "texts/texts.h"

#include <QFileInfo>

#include <algorithm>

namespace queue {

namespace {

using texts::tx;

QString fileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// completeBaseName() cuts at the last dot only, so "a.b.avi" gives "a.b".
QString baseNameOf(const QString& path) {
    return QFileInfo(path).completeBaseName();
}

bool isTaskKind(int kind) {
    return kind == kNodeDvdTitle || kind == kNodeDvdChapter || kind == kNodeFile;
}

// A node record made from templ as a new node is (fresh id, task number and state), with its
// own copy of templ's task settings and audio list.
MyRec copyOf(const MyRec& templ, NodeCounters& counters) {
    MyRec r = makeQueueNode(templ, counters);
    if (templ.OutFileSet)
        r.OutFileSet = std::make_unique<OutFileSet>(*templ.OutFileSet);
    r.AudioList = templ.AudioList;
    r.AudioIndex = templ.AudioIndex;
    r.FileType = templ.FileType;
    return r;
}

// Takes the smaller of two probed facts; a fact of 0 (unknown, or a member without that
// stream) does not count, so that a clip without sound cannot silence the group.
template <typename T> void takeSmaller(T& group, T member) {
    if (member > 0 && member < group)
        group = member;
}

// Expects members that the callers have already checked. The group node is appended first because
// the copies need it as their parent; the member nodes themselves stay in the list.
MergeOutcome makeGroup(TaskQueue& queue, const std::vector<QueueNode*>& members, int& mergeCount,
                       NodeCounters& counters, const MergeContext& context) {
    MergeOutcome out;
    // Raised before use, so a counter of 0 names the first group with 1. Refused merges return
    // before reaching this and use up no number.
    ++mergeCount;
    MyRec templ;
    templ.Caption = tx("Main", "MergeTitle") + QString::number(mergeCount);
    templ.FileExt = getProfileFileExt(context.profile);
    templ.OutputFileName = queue.uniqueOutputName(
        context.outputFolder + templ.Caption + templ.FileExt, context.exists);
    templ.ImageIndex = kNodeMergeGroup;
    MyRec g = makeQueueNode(templ, counters);
    g.InputLength = 0;
    g.Length = 0;
    g.MergedUseInCore = true;
    auto task = std::make_unique<OutFileSet>(OutFileSet::create(context.defaults));
    task->IFP_FileIndex = kNodeMergeGroup;
    task->IFP_Caption = g.Caption;
    // These starting values are ceilings that takeSmaller() lowers member by member. A member with
    // 48000 Hz leaves the sample rate at 44100, one with 32000 Hz lowers it to 32000, and a fact
    // no member knows stays at its ceiling.
    task->IFP_VideoBitRate = 100000000;
    task->IFP_AudioBitRate = 100000000.0;
    // NTSC's rate as the rational it stands for; any member's lower rate replaces it.
    task->IFP_VideoFrameRate = 30000.0 / 1001.0;
    task->IFP_VideoWidth = 10000;
    task->IFP_VideoHeight = 10000;
    task->IFP_AudioSampleRate = 44100;
    task->IFP_InputChannels = 6;
    g.OutFileSet = std::move(task);
    QueueNode* group = queue.append(std::move(g));
    // g has been moved from, so the rest of the work goes through references to the record now
    // held by the queue.
    MyRec& gr = group->rec;
    OutFileSet& gt = *gr.OutFileSet;
    bool withSound = false;
    bool silent = false;
    for (QueueNode* m : members) {
        MyRec copy = copyOf(m->rec, counters);
        copy.Merged = true;
        copy.checkType = CheckType::None;
        copy.checkState = CheckState::Unchecked;
        if (m->rec.OutFileSet) {
            const OutFileSet& mt = *m->rec.OutFileSet;
            takeSmaller(gt.IFP_VideoBitRate, mt.IFP_VideoBitRate);
            takeSmaller(gt.IFP_AudioBitRate, mt.IFP_AudioBitRate);
            takeSmaller(gt.IFP_InputChannels, mt.IFP_InputChannels);
            takeSmaller(gt.IFP_AudioSampleRate, mt.IFP_AudioSampleRate);
            takeSmaller(gt.IFP_VideoFrameRate, mt.IFP_VideoFrameRate);
            // Width and height are taken together from one member, so the group never mixes two
            // shapes. One smaller side is enough: after 1920x1080 a member of 720x1280 replaces
            // both values, which makes the result depend on the order of the members.
            if (mt.IFP_VideoWidth > 0 && mt.IFP_VideoHeight > 0 &&
                (mt.IFP_VideoWidth < gt.IFP_VideoWidth ||
                 mt.IFP_VideoHeight < gt.IFP_VideoHeight)) {
                gt.IFP_VideoWidth = mt.IFP_VideoWidth;
                gt.IFP_VideoHeight = mt.IFP_VideoHeight;
            }
            // A single member with one of these properties is enough to turn the encoder's own
            // join off for the whole group.
            if (mt.IFP_IsRealVideo || mt.chkCutClipChecked || mt.SubtitleEnabled)
                gr.MergedUseInCore = false;
            // The conditional picks which of the two flags is set to true. A file counts as silent
            // when it has no audio stream or when its track index is -2; DVD members set neither
            // flag.
            if (m->rec.ImageIndex == kNodeFile)
                (mt.IFP_AudioCount > 0 && mt.IFP_AudioTrackIndex != -2 ? withSound : silent) = true;
            // Overwritten by each member that has task settings, so the last such member decides.
            gt.IFP_DisplayAspectRatio = mt.IFP_DisplayAspectRatio;
        }
        if (m->rec.ImageIndex != kNodeFile)
            gr.MergeHasDVDs = true;
        gr.InputFileNameList << m->rec.InputFileName;
        gr.InputLength += m->rec.InputLength;
        gr.Length += m->rec.Length;
        queue.append(std::move(copy), group);
        // The copy has taken this node's place in the group; the original stays listed but
        // unchecked.
        m->rec.checkState = CheckState::Unchecked;
        if (queue.nodeChanged)
            queue.nodeChanged(m);
    }
    // The encoder's own join cannot fill the sound of a part that has none; the merge script
    // gives such a part silence of its length.
    if (withSound && silent)
        gr.MergedUseInCore = false;
    gr.OutputSize = outputSizeText(context.profile, gr.InputLength);
    gt.ProfileStr = context.profile;
    gt.cbxProfile1ItemIndex = context.profileGroup;
    gt.cbxProfile2ItemIndex = context.profileIndex;
    gt.FileName = gr.InputFileNameList.value(0);
    gt.OutputFileName = gr.OutputFileName;
    // Resets the group's total and its copies of plain files. The original nodes outside the group
    // keep their trimmed lengths.
    if (gr.MergeHasDVDs) {
        // Trimming does not apply to a group with DVD titles: every part is taken whole.
        gr.InputLength = gr.Length;
        for (const auto& c : group->children)
            if (c->rec.ImageIndex == kNodeFile)
                c->rec.InputLength = c->rec.Length;
    }
    out.group = group;
    out.hasDvds = gr.MergeHasDVDs;
    return out;
}

// "Clip" + number + "(" + entry + ")", the part of a segment's caption and output name.
QString clipPart(int number, const QString& entry) {
    return tx("OutputSettings", "Clip") + QString::number(number) + u'(' + entry + u')';
}

// A segment's output: name + ")" + ext, or with ")_" + n when that is taken already.
QString segmentOutput(const TaskQueue& queue, const QString& nameToParen, const QString& ext,
                      const MergeContext& context) {
    // A path counts as taken when the exists callback, if there is one, reports it or when a
    // queued node already writes to it.
    auto taken = [&](const QString& p) {
        return (context.exists && context.exists(p)) || queue.isOutputInList(p);
    };
    // The name arrives without its closing parenthesis so that a number can follow it: "...(x)"
    // first, then "...(x)_1", "...(x)_2" and so on.
    QString path = nameToParen + u')' + ext;
    for (int n = 1; taken(path); ++n)
        path = nameToParen + QStringLiteral(")_") + QString::number(n) + ext;
    return path;
}

// The segment record for clip entry k of p (its task trims to the entry's times).
MyRec segmentOf(const MyRec& p, const QString& entry, NodeCounters& counters) {
    MyRec s = copyOf(p, counters);
    s.InputFileNameList.clear();
    s.Trimed = true;
    // The kind comes from the task's IFP_FileIndex, not from the parent's ImageIndex, which may
    // already be kNodeTrimmed when a node is trimmed again.
    s.ImageIndex = p.OutFileSet ? int(p.OutFileSet->IFP_FileIndex) : int(kNodeFile);
    if (s.OutFileSet) {
        OutFileSet& t = *s.OutFileSet;
        t.chkCutClipChecked = true;
        // An entry is two times of 12 characters with one separator between them, at positions 0
        // and 13. Times that read as 1 s and 5 s give an InputLength of 4000000 microseconds.
        t.trcPreviewSelStart = timeStrToDuration(entry.mid(0, 12));
        t.trcPreviewSelEnd = timeStrToDuration(entry.mid(13, 12));
        s.InputLength = double(t.trcPreviewSelEnd - t.trcPreviewSelStart);
        s.OutputSize = outputSizeText(t.ProfileStr, s.InputLength);
    }
    return s;
}

// The path is held both in the record and in its task settings; setting them together keeps the
// two equal.
void setOutputOf(MyRec& r, const QString& path) {
    r.OutputFileName = path;
    if (r.OutFileSet)
        r.OutFileSet->OutputFileName = path;
}

// The node itself becomes the parent of its segments, and old segments are removed first, so
// trimming again replaces them. With mergeAll the parent is the checked item and the segments are
// its parts; without it each segment is checked on its own.
QueueNode* trimFile(TaskQueue& queue, QueueNode& p, bool mergeAll, NodeCounters& counters,
                    const MergeContext& context) {
    queue.clearChildren(p);
    const QStringList entries = p.rec.InputFileNameList;
    const QString file = fileNameOf(p.rec.InputFileName);
    const QString trim = tx("OutputSettings", "Trim");
    for (int k = 0; k < entries.size(); ++k) {
        // Cleared inside the loop, so that a node with no clip entries keeps its length.
        if (mergeAll && k == 0)
            p.rec.InputLength = 0;
        MyRec s = segmentOf(p.rec, entries[k], counters);
        s.Caption = clipPart(k + 1, entries[k]) + QStringLiteral(" - ") + file;
        // Works on a copy of the entry, since replace() changes the string in place. Colons are
        // exchanged because Windows does not allow them in file names.
        QString entryName = clipPart(k + 1, QString(entries[k]).replace(u':', u'_'));
        // Removes the closing parenthesis, which segmentOutput() adds back ahead of any number.
        entryName.chop(1);
        setOutputOf(s, segmentOutput(queue,
                                     context.outputFolder + trim + QStringLiteral(" - ") +
                                         baseNameOf(s.InputFileName) + QStringLiteral(" - ") +
                                         entryName,
                                     s.FileExt, context));
        // The parent's length becomes the sum of its parts: segments of 4 s and 6 s give 10000000.
        if (mergeAll) {
            s.checkType = CheckType::None;
            s.checkState = CheckState::Unchecked;
            p.rec.InputLength += s.InputLength;
        } else {
            s.checkType = CheckType::CheckBox;
            s.checkState = CheckState::Checked;
        }
        queue.append(std::move(s), &p);
    }
    p.rec.ImageIndex = kNodeTrimmed;
    if (mergeAll) {
        p.rec.checkType = CheckType::CheckBox;
        p.rec.checkState = CheckState::Checked;
        const QString merge = tx("OutputSettings", "MergeClips");
        p.rec.Caption = merge + QStringLiteral(" - ") + file;
        setOutputOf(p.rec,
                    queue.uniqueOutputName(context.outputFolder + merge + QStringLiteral(" - ") +
                                               baseNameOf(p.rec.InputFileName) + p.rec.FileExt,
                                           context.exists));
    } else {
        // The parent is now only a heading without a check box, and its output name is left as it
        // was.
        p.rec.checkType = CheckType::None;
        p.rec.checkState = CheckState::Unchecked;
        p.rec.Caption = trim + QStringLiteral(" - ") + file;
    }
    if (queue.nodeChanged)
        queue.nodeChanged(&p);
    return &p;
}

// Works in two ways. A title trimmed for the first time gets a copy at the top level as the parent
// of the segments; a node that is already kNodeTrimmed is reused after its old segments are
// cleared. Returns the parent, which in the first case is not the node passed in.
QueueNode* trimDvd(TaskQueue& queue, QueueNode& original, NodeCounters& counters,
                   const MergeContext& context) {
    const QString trim = tx("OutputSettings", "Trim");
    const QString dvdMark = QStringLiteral(" - DVD-");
    QueueNode* p = &original;
    const bool wasTrimmed = original.rec.ImageIndex == kNodeTrimmed;
    if (wasTrimmed) {
        queue.clearChildren(original);
    } else {
        // The title stays where it is, unchecked; its copy at the top level takes the segments
        // and shares its DVD record.
        original.rec.checkState = CheckState::Unchecked;
        MyRec copy = copyOf(original.rec, counters);
        // The loop below reads the entries from the parent, so the copy needs the clip list as
        // well.
        copy.InputFileNameList = original.rec.InputFileNameList;
        p = queue.append(std::move(copy));
        if (queue.nodeChanged)
            queue.nodeChanged(&original);
    }
    // A parent trimmed before has the trim text and mark in its caption; they are taken out so
    // that the segment captions do not repeat them.
    QString shown = p->rec.Caption;
    if (const qsizetype at = shown.indexOf(trim + dvdMark); at >= 0)
        shown.remove(at, trim.size() + dvdMark.size());
    const QStringList entries = p->rec.InputFileNameList;
    for (int k = 0; k < entries.size(); ++k) {
        MyRec s = segmentOf(p->rec, entries[k], counters);
        s.Caption = clipPart(k + 1, entries[k]) + dvdMark + shown;
        QString entryName = clipPart(k + 1, QString(entries[k]).replace(u':', u'_'));
        entryName.chop(1);
        // On a repeated trim the caption already starts with the trim text and mark, so it is used
        // as it stands; the first time they are put in front.
        const QString name =
            wasTrimmed ? p->rec.Caption + dvdMark + entryName
                       : trim + dvdMark + p->rec.Caption + QStringLiteral(" - ") + entryName;
        setOutputOf(s, segmentOutput(queue, context.outputFolder + name, s.FileExt, context));
        s.checkType = CheckType::CheckBox;
        s.checkState = CheckState::Checked;
        queue.append(std::move(s), p);
    }
    p->rec.checkType = CheckType::None;
    p->rec.checkState = CheckState::Unchecked;
    // Changed only after the loop, because the segment names above are built from the caption
    // without the prefix.
    if (!wasTrimmed)
        p->rec.Caption = trim + dvdMark + p->rec.Caption;
    p->rec.ImageIndex = kNodeTrimmed;
    if (queue.nodeChanged)
        queue.nodeChanged(p);
    return p;
}

} // namespace

// Discs, merge groups and trimmed nodes cannot be members, and nothing can be merged during a
// conversion.
bool canMerge(const std::vector<QueueNode*>& selected, bool converting) {
    if (selected.size() < 2 || converting)
        return false;
    return std::none_of(selected.begin(), selected.end(), [](const QueueNode* n) {
        const int k = n->rec.ImageIndex;
        return k == kNodeDvdDisc || k == kNodeMergeGroup || k == kNodeTrimmed;
    });
}

MergeOutcome mergeAllFiles(TaskQueue& queue, int& mergeCount, NodeCounters& counters,
                           const MergeContext& context) {
    std::vector<QueueNode*> candidates;
    queue.forEach([&](QueueNode& n) {
        // Copies inside a group carry Merged and are passed over. Below the top level only DVD
        // titles qualify, so a chapter under its title is not taken a second time along with it.
        if (isTaskKind(n.rec.ImageIndex) && !n.rec.Merged &&
            (n.isTopLevel() || n.rec.ImageIndex == kNodeDvdTitle))
            candidates.push_back(&n);
    });
    if (candidates.size() < 2) {
        MergeOutcome out;
        out.refusal = "MergeLess2";
        return out;
    }
    // The candidates are collected in full before this call, since makeGroup() appends nodes to
    // the queue that is being walked above.
    return makeGroup(queue, candidates, mergeCount, counters, context);
}

MergeOutcome mergeSelectedFiles(TaskQueue& queue, const std::vector<QueueNode*>& selected,
                                bool converting, int& mergeCount, NodeCounters& counters,
                                const MergeContext& context) {
    MergeOutcome out;
    // Tested ahead of canMerge(), which also refuses a short selection, so that this case gets its
    // own message key. "CannotMerge" is left for a running conversion or a member of an unsuitable
    // kind.
    if (selected.size() < 2) {
        out.refusal = "MergeMore1";
        return out;
    }
    if (!canMerge(selected, converting)) {
        out.refusal = "CannotMerge";
        return out;
    }
    // List order, whatever order the selection was made in.
    std::vector<QueueNode*> members;
    queue.forEach([&](QueueNode& n) {
        if (std::find(selected.begin(), selected.end(), &n) != selected.end())
            members.push_back(&n);
    });
    return makeGroup(queue, members, mergeCount, counters, context);
}

// Returns the node that carries the segments, or nullptr when the node has no task settings or is
// of a kind that takes no clips. Callers should go on with the returned node, as a DVD title
// trimmed for the first time yields a new one. mergeAll has no effect on DVD titles and chapters.
QueueNode* setTrimItemInList(TaskQueue& queue, QueueNode& node, bool mergeAll,
                             NodeCounters& counters, const MergeContext& context) {
    if (!node.rec.OutFileSet)
        return nullptr;
    // Chosen by the task's IFP_FileIndex, which trimming leaves alone, so a node whose ImageIndex
    // is already kNodeTrimmed reaches the same function again.
    switch (node.rec.OutFileSet->IFP_FileIndex) {
    case kNodeDvdTitle:
    case kNodeDvdChapter:
        return trimDvd(queue, node, counters, context);
    case kNodeFile:
        return trimFile(queue, node, mergeAll, counters, context);
    default:
        return nullptr; // a merge group takes no clips
    }
}

} // namespace queue

/*
 * Builds the record of a queue node and adds up the expected output size of a list of nodes. A
 * node starts from a template and takes its two numbers from the shared counters, while its check
 * box follows from its kind and merge flag.
 */
#include "converter/queue/my_rec.h"

#include "converter/queue/profile.h"

namespace queue {

MyRec makeQueueNode(const MyRec& templ, NodeCounters& counters) {
    MyRec r;
    r.Caption = templ.Caption;
    r.InputLength = templ.InputLength;
    r.Length = templ.Length;
    r.FileExt = templ.FileExt;
    r.Merged = templ.Merged;
    r.OutputSize = templ.OutputSize;
    r.ImageIndex = templ.ImageIndex;
    r.TitleIndex = templ.TitleIndex;
    r.InputFileName = templ.InputFileName;
    r.OutputFileName = templ.OutputFileName;
    if (templ.ImageIndex == kNodeDvdTitle || templ.ImageIndex == kNodeDvdChapter)
        r.LItem = templ.LItem;
    // -1 is the ready state; 0 would already be a percentage.
    r.Progress = -1;
    r.CurSecond = 0;
    r.elespTime = QStringLiteral("00:00 / 00:00");
    r.MergedUseInCore = true;
    r.MergeHasDVDs = false;
    r.Trimed = false;
    r.UseStoped = false;
    r.RetryTimes = 0;
    // Counting up first makes the first node "NodeID1" with TaskID 1.
    r.Id = QStringLiteral("NodeID") + QString::number(++counters.nodeId);
    r.AudioIndex = -1;
    r.Converted = false;
    r.IsH264 = false;
    r.TaskIndex = -1;
    r.BakupTaskInex = -1;
    r.TaskID = ++counters.listId;
    switch (templ.ImageIndex) {
    case kNodeDvdTitle:
    case kNodeFile:
        // Members of a group get no box of their own; the group's box stands for them.
        r.checkType = templ.Merged ? CheckType::None : CheckType::CheckBox;
        r.checkState = templ.Merged ? CheckState::Unchecked : CheckState::Checked;
        break;
    case kNodeDvdChapter:
        r.checkType = templ.Merged ? CheckType::None : CheckType::CheckBox;
        // Chapters start unchecked even when they have a box.
        r.checkState = CheckState::Unchecked;
        break;
    case kNodeMergeGroup:
        r.checkType = CheckType::CheckBox;
        r.checkState = CheckState::Checked;
        break;
    default:
        r.checkType = CheckType::None;
        r.checkState = CheckState::Unchecked;
        break;
    }
    return r;
}

// Null entries and nodes without settings are skipped. Rounding happens once, on the sum: three
// tasks of 700 KiB give 2100 KiB, so 2 and not 3.
int64_t getTotalOutputSize(const std::vector<const MyRec*>& checkedNodes) {
    int64_t kib = 0;
    for (const MyRec* node : checkedNodes)
        if (node && node->OutFileSet)
            kib += outputSizeKiB(node->OutFileSet->ProfileStr, node->InputLength);
    return roundHalfEven(double(kib) / 1024.0);
}

} // namespace queue

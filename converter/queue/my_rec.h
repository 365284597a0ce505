#pragma once
// The record of one queue node (MyRec) and the rule that fills a new node from a template.
// The node owns its task settings and its lists.

#include "converter/queue/out_file_set.h"
#include "platform/dvd/dvd_records.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace queue {

// Kinds of queue nodes; the number is also the node's picture number.
enum NodeKind : int {
    kNodeDvdDisc = 0,
    kNodeDvdTitle = 1,
    kNodeDvdChapter = 2,
    kNodeMergeGroup = 3,
    kNodeFile = 4,
};

// What a file task makes of its input (MyRec::FileType).
enum TaskFileType : quint8 {
    kFileTypeAudioOnly = 0, // the output has no picture
    kFileTypeVideo = 1,
    kFileTypeStillPicture = 2, // the input is one picture
};

enum class CheckType { None, CheckBox };
enum class CheckState { Unchecked, Checked };

// The DVD title record of a DVD node; filled by the DVD input code.
using DvdItem = dvd::DvdItem;

struct MyRec {
    QString Caption; // text after the entry number (a file: output name without extension)
    QString FileExt; // output extension with its dot
    QString elespTime = QStringLiteral("00:00 / 00:00");
    QString OutputSize; // "12.34MB"
    bool Converted = false;
    bool IsH264 = false;
    int TaskID = 0;
    int64_t CurSecond = 0; // us
    int64_t TimeBegin = 0;
    double Length = 0;      // duration of the source, us
    double InputLength = 0; // duration that will be converted, us
    double Progress = -1;   // 0..100; -1 ready, -2 initialising, -3 waiting
    int IndexPercent = -1;  // while initialising: how far its input's indexing is, -1 none
    bool Merged = false;
    bool MergedUseInCore = false;
    bool MergeHasDVDs = false;
    bool Trimed = false;
    bool UseStoped = false;
    quint8 RetryTimes = 0;
    int ImageIndex = 0; // NodeKind
    QString Id;
    CheckType checkType = CheckType::None;
    CheckState checkState = CheckState::Unchecked;
    int TaskIndex = -1;
    int TitleIndex = -1;
    int BakupTaskInex = -1;
    quint8 FileType = kFileTypeAudioOnly; // what the task makes of its input
    QString InputFileName;
    QString OutputFileName;
    QStringList InputFileNameList;
    std::unique_ptr<queue::OutFileSet> OutFileSet;
    std::shared_ptr<DvdItem> LItem;
    int AudioIndex = -1;
    QStringList AudioList;
};

// The main window's counters for node ids and task numbers; both start at 0 and only grow, so
// numbers are never reused while the program runs.
struct NodeCounters {
    int nodeId = 0;
    int listId = 0;
};

// A new node record from a template: takes its caption, lengths, extension, merge flag, size
// text, kind, title number, file names and (for DVD titles and chapters) its title record, and
// sets everything else to the state of a fresh node. The caller fills the task settings, the
// audio list, the file type and the final names.
MyRec makeQueueNode(const MyRec& templ, NodeCounters& counters);

// The estimated output of the checked nodes in MiB: each task's profile bit rate over the
// length it converts, summed in kB and rounded.
int64_t getTotalOutputSize(const std::vector<const MyRec*>& checkedNodes);

} // namespace queue

#pragma once
// The encoder scripts: the text that stands in for a task's input when the encoder has to read
// it through the script reader (burnt-in subtitles, the external decoder, automatic bars or
// side cropping, a Matroska file's own subtitles, WVP2 video, merge groups, trimmed tasks).
//
// The writers are pure: they read a snapshot of the task (taken on the main thread) and return
// the script's lines, the subtitle copies and file links the script names, and the task fields
// that the script takes over. saveScript() (script_files.h) then makes the files. Numbers are
// written in the C locale; lines are joined with CR LF and saved as UTF-8.

#include "converter/queue/out_file_set.h"
#include "converter/queue/subtitle_style.h"
#include "platform/core/result.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace queue {

// Whether a task's input goes through an encoder script: the one rule behind the run's
// preparation (toAVSFile), the memory share of script tasks and the queue. A trimmed task
// (kind 6) has its own trimmed-merge script instead; " -map 0" keeps every stream of the input
// and so never goes through one.
bool needsEncoderScript(const OutFileSet& task, int nodeKind, bool hideOwnSubtitles);

// What every writer reads besides the tasks; fixed while a run prepares.
struct ScriptEnv {
    QString programFolder; // with a trailing '/'
    QString tempFolder;    // the private temporary folder, with a trailing '/'
    int memoryMaxMiB = 64; // the share each script may use (AVSMemoryMax)
};

// Numbers the writers take; they only grow while the program runs (the script names are
// chosen when the script is saved).
struct ScriptCounters {
    int avsFileCount = 0; // the last "~temp" number an encoder script took
    int srtFileCount = 0; // the last subtitle copy number
    int linkCount = 0;    // the last "~in" link number
};

// A subtitle file copied into the temporary folder with its style file beside it
// (copyPath + ".style"). The style's encoding is detected from the file when encoding is 100.
struct SubtitleCopy {
    QString source;
    QString copyPath;
    StyleValues style;
    int encoding = 100;
};

// A link in the temporary folder that names a file whose path cannot stand between double
// quotes (it holds a '"' or a line break).
struct ScriptLink {
    QString linkPath;
    QString target;
};

// The task fields a single-file or preview script takes over.
struct ScriptTaskChanges {
    bool toAVSFile = true;
    bool cliped = false;          // the script trims (AVSFile.Cliped; chkCutClipChecked cleared)
    bool clearDarChanged = false; // DirectShow first: DARChanged := false
    bool darChanged = false;      // merge and trimmed scripts: a 40/17 picture was padded
    bool hasAutoPadBlackBar = false;
    bool hasAutoCropLeftRight = false;
    QString changeToDisplayAspectRatio; // empty: unchanged
};
void applyScriptChanges(OutFileSet& task, const ScriptTaskChanges& changes);

struct ScriptPlan {
    QStringList lines;
    std::vector<SubtitleCopy> subtitles;
    std::vector<ScriptLink> links;
    ScriptTaskChanges changes;
    bool preview = false; // named by the smallest free number from 0, not by the counter
};

// The single-file script of a task. Fails when a manual crop leaves less than 2 pixels or
// the temporary folder's path cannot stand in a script.
core::Result<ScriptPlan> singleFileScript(const OutFileSet& task, const ScriptEnv& env,
                                          ScriptCounters& counters);

// The merge script of a merge group: group holds the group's task (its profile, its smallest
// member facts), members the members' tasks in list order.
core::Result<ScriptPlan> mergeScript(const OutFileSet& group,
                                     const std::vector<const OutFileSet*>& members,
                                     const ScriptEnv& env, ScriptCounters& counters);

// The trimmed-merge script of a trimmed task: its segments' tasks in list order join into one
// output; input is the task's real input (the node's InputFileName).
core::Result<ScriptPlan> trimMergeScript(const OutFileSet& task, const QString& input,
                                         const std::vector<const OutFileSet*>& segments,
                                         const ScriptEnv& env, ScriptCounters& counters);

// The options window's switches that the preview follows in place of the task's fields.
struct PreviewSwitches {
    bool externalDecoder = false;
    quint8 padOrCrop = kAutoFitNone; // the pad/crop choice
    bool cropGroupTicked = false;
    bool subtitleTicked = false;
    QString subtitleFile;
};

// Whether the options window previews the task through a script.
bool previewNeedsScript(const OutFileSet& task, const PreviewSwitches& sw, bool hideOwnSubtitles);

// The preview script of the options window (memory limit 128, no manual crop, no trimming).
core::Result<ScriptPlan> previewScript(const OutFileSet& task, const PreviewSwitches& sw,
                                       const ScriptEnv& env, ScriptCounters& counters);

// Lines as the script and style files are saved: joined with CR LF (one after the last
// line too), in UTF-8.
QByteArray crlfText(const QStringList& lines);

} // namespace queue

#pragma once
// Lowering a task's profile values to its input's ("auto optimize"), run at the start of every
// conversion run, and the memory share of encoder-script tasks.

#include "converter/queue/out_file_set.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace queue {

// Which profile values exceed the input's. Device profiles and profiles without video have
// none.
struct OptimizeCases {
    bool bitRate = false;
    bool frameRate = false;
    bool audio = false;
    bool size = false;
    bool any() const { return bitRate || frameRate || audio || size; }
};

OptimizeCases optimizeCases(const OutFileSet& task, bool inputExists);

// The task's profile string with the given cases applied to the parsed fields (the other
// fields keep their text exactly). Values are only ever lowered: a rewritten bit rate never
// exceeds the profile's own.
QString optimizedProfile(const QString& profile, const OutFileSet& task, const OptimizeCases& c);

enum class OptimizeAnswer { Yes, No, YesToAll };

// Asks whether to lower the values of the task whose caption is given.
using OptimizeQuestion = std::function<OptimizeAnswer(const OutFileSet& task)>;

// The question's text: Dialog/AutoOpt with the task's input caption (the file's name) set off
// by a blank, a double quote and a blank on each side, and a line break.
QString optimizeQuestionText(const OutFileSet& task);

// The per-task step: applies without asking when autoOpt is on, else asks. Yes to All turns
// autoOpt on (the caller stores the setting when autoOptTurnedOn says so). Returns true when
// the task's profile changed.
struct OptimizeState {
    bool autoOpt = false;
    bool autoOptTurnedOn = false;
};
bool autoOptimizeTask(OutFileSet& task, OptimizeState& state, bool inputExists,
                      const OptimizeQuestion& ask);

// Whether a checked task reads its input through an encoder script (its share of memory).
using IsScriptTask = std::function<bool(const OutFileSet&)>;

// needsEncoderScript() for a task of a file node with the file's own subtitles shown: the
// answer for callers that do not know the node kinds and the hide flag.
bool isFileScriptTask(const OutFileSet& task);

// Runs autoOptimizeTask over the checked tasks in queue order and returns the MiB each encoder
// script may use: half the available memory shared among the script tasks (at least one), in
// multiples of 4, at least 16 and at most 64.
int autoOptimizeList(const std::vector<OutFileSet*>& checkedTasks, int availableMiB,
                     OptimizeState& state, const std::function<bool(const QString&)>& fileExists,
                     const OptimizeQuestion& ask, const IsScriptTask& isScript = isFileScriptTask);

// The available physical memory in MiB; 256 when it cannot be told.
int getMemorySize();

// The run's step: autoOptimizeList over the checked tasks starting from the AutoOpt setting
// autoOpt. When Yes to All turned it on, autoOpt becomes true and "AutoOpt" = 1 is stored in
// the settings file optionsFile at once, so that later runs do not ask either. Returns the MiB
// each encoder script may use.
int autoOptimizeRun(const std::vector<OutFileSet*>& checkedTasks, bool& autoOpt,
                    const QString& optionsFile, const OptimizeQuestion& ask,
                    int availableMiB = getMemorySize(),
                    const IsScriptTask& isScript = isFileScriptTask);

} // namespace queue

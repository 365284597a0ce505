#pragma once
// The lines the script writers share (header, down-mix functions, source block, subtitle lines,
// tail), behind the writers of encoder_script.h. Private to the script writers.

#include "converter/queue/encoder_script.h"

namespace queue::scriptlines {

// "%.3f" in the C locale.
QString f3(double value);
// The probed aspect text when it is a plain decimal number, else width / height as "%.3f".
QString aspectText(const QString& probed, int width, int height);
// The frame of a time in microseconds at fps: nearest, halves to even.
int64_t frameAt(int64_t us, double fps);
// Trim's arguments for the frames from startUs up to, not including, endUs: "first,-count".
QString trimFrames(int64_t startUs, int64_t endUs, double fps);
// The expression that crops a planar clip to multiples of 4.
QString fourCrop(const QString& clip);
// Whether a down-mix function exists for the channel count (one channel only in the numbered
// functions of the merge and trimmed-merge scripts).
bool hasDownmix(int channels, bool monoToo);

enum class SubtitleKind { None, Srt, Ssa, Ass, VobSub };
// By the file's extension, compared case-sensitively.
SubtitleKind subtitleKindOf(const QString& file);
// The task burns in its subtitle file: SubtitleEnabled and a known extension.
bool writesSubtitle(const OutFileSet& task);

// Collects one script's lines into a plan; numbers come from the counters.
class ScriptWriter {
public:
    ScriptWriter(const ScriptEnv& env, ScriptCounters& counters, ScriptPlan& plan);

    void add(const QString& line) { m_plan.lines << line; }
    const QString& pluginFolder() const { return m_plugins; }
    core::Status checkTempFolder() const;

    static bool unquotable(const QString& path);
    // The path to write between double quotes: path itself, or a link in the temporary folder
    // named "~in" + n + the file's extension when it cannot stand there.
    QString safeFile(const QString& path);
    QString safePath(const QString& path, const QString& suffix);
    // The temporary folder + the file name of a (safe) input: the index name's base.
    QString indexName(const QString& safeInput) const;

    // "try{SetMemoryMax(…)", then `settings` (lines of the script's own variables), then the
    // working folder and the import.
    void header(int memoryMiB, const QStringList& settings = {});
    void loadPlugin(const char* name);
    // The head of the merge and trimmed-merge scripts: the header with `settings`, the FFMS2
    // plug-in, and the VSFilter plug-in when a part burns in subtitles.
    void joinHead(int memoryMiB, const QStringList& settings, bool subtitles);
    // "function MiltChannels" + number + "(clip A)" and its body, when one exists for channels.
    void downmixFunction(int channels, const QString& number);
    // The single-file head: header, down-mix function, the VSFilter line when subtitle, files
    // and ffindexfile.
    void singleHead(const OutFileSet& task, int memoryMiB, bool subtitle);
    // The single-file source block; dropDarChanged: DirectShow first clears DARChanged.
    void singleSource(const OutFileSet& task, bool dropDarChanged);
    // The black bars above and below that fit the input into outW x outH, with the display
    // ratio lines, when the input is at least outW wide and the bars are above 0.
    void blackBars(const OutFileSet& task, int outW, int outH, const QString& probedAspect);
    // target=TextSub(source,"…") or target=VobSub(source,"…") for file; empty for no line.
    QString subtitleLine(const OutFileSet& task, const QString& file, const QString& target,
                         const QString& source);
    void tail();
    void catchLine();

private:
    QString styleCopy(const OutFileSet& task, const QString& file, StyleMode mode);

    const ScriptEnv& m_env;
    ScriptCounters& m_counters;
    ScriptPlan& m_plan;
    QString m_plugins;
};

} // namespace queue::scriptlines

#pragma once
// The conversion run as a state machine: Idle → Preparing (until an encoder starts) →
// Running ⇄ Paused → Finished (every encoder idle; the window shows the lists) → AfterDone
// (the action after completion) → Idle.
//
// Each encoder slot takes the first ticked task that is not taken yet, has it prepared (options
// built, output file checked, job opened) by its preparation worker, starts it and, when it
// ends for whatever reason, takes the next task itself. At most one H.264 task is prepared or
// encoding at a time; a slot that finds only H.264 tasks while one runs waits and is woken when
// that task leaves. Every task the run takes ends with an outcome.
//
// Threads: the runner lives on the main thread and never waits on an encoder. Each encoder has
// its own preparation worker; preparations run one at a time across the workers, each on a
// copy of the task taken on the main thread; the worker creates the encoder there, prepares
// it, hands it to the main thread, and the result is applied on the main thread. Encoder
// events arrive queued on the main thread.

#include "converter/queue/encoder_options.h"
#include "converter/queue/encoder_script.h"
#include "converter/queue/task_queue.h"
#include "platform/media/encoder.h"
#include "platform/sys/power_actions.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace queue {

enum class RunState { Idle, Preparing, Running, Paused, Finished, AfterDone };

enum class TaskOutcome { NotTaken, Done, PrepareFailed, EncodeFailed, Stopped };

// The queue line of a finished-list entry: "N. name -- reason".
QString finishedLine(int lineCount, const QString& name, const QString& reason);

// The actions after a completed run, as the settings store them and the menus list them.
inline constexpr int kAfterDoneNothing = 0;
inline constexpr int kAfterDoneOpenFolder = 1;
inline constexpr int kAfterDoneExit = 2;
inline constexpr int kAfterDoneShutDown = 3;
inline constexpr int kAfterDoneHibernate = 4;
inline constexpr int kAfterDoneStandBy = 5;
inline constexpr int kAfterDoneCount = 6;

// After the run: whether the completion text is shown and which action follows. A finished
// list suppresses both; a user stop suppresses the text and every action but nothing and
// opening the folder.
struct AfterDoneDecision {
    bool showCompletion = false;
    int action = kAfterDoneNothing;
};
AfterDoneDecision decideAfterDone(int mode, bool finishedListShown, bool userStoppedAll);

class PreparationWorker;
struct RunClaims;

class ConversionRunner : public QObject {
    Q_OBJECT
public:
    // Makes an encoder; called on the worker's thread.
    using EncoderFactory = std::function<std::unique_ptr<media::Encoder>()>;

    ConversionRunner(TaskQueue& queue, EncoderFactory factory, QObject* parent = nullptr);
    ~ConversionRunner() override;

    struct StartOptions {
        int encoders = 1;
        OptionContext options;
        bool hideOwnSubtitles = false;
        // Where the run writes encoder scripts and how much memory each may use.
        ScriptEnv scripts;
        QThread::Priority priority = QThread::NormalPriority; // of the encoders' threads
        // The run's temporary log: written at debug level from the start until the finished
        // step (enterAfterDone) or the runner's end; empty for none.
        QString logFile;
        // Makes the index of a file that a task's script reads, named cacheFile in the script,
        // before the task's preparation takes the run-wide lock, so that other tasks prepare
        // meanwhile. Called on the preparation worker's thread and, when a task's script reads
        // several files, on helper threads too, for up to three files at once; progress takes
        // 0..100 (the row shows the files' mean); stop turns true on stop-all or a stop of that
        // task. Null: the scripts index while they load.
        using IndexFile = std::function<core::Status(
            const QString& file, const QString& cacheFile,
            const std::function<void(int percent)>& progress, const std::atomic<bool>& stop)>;
        IndexFile indexFile;
    };
    // Starts a run over the ticked tasks; false when a run is under way or nothing is ticked.
    bool start(const StartOptions& options);

    // While the run is paused no encoder writes: encoding tasks are held, and a task whose
    // preparation ends meanwhile is held prepared until the run resumes.
    void pauseAll();
    void resumeAll();
    bool isPaused() const { return m_paused; }
    // The user stops the whole run: running encoders stop (a paused one without writing
    // more), held and waiting slots retire, preparing ones retire when their preparation comes
    // back; the finished list is dropped.
    void stopAll();
    // The user stops one task: its encoder stops (or its indexing), the finished list gains its
    // line (naming the task by lineName when given, else by its caption); the slot goes on
    // with the next task. False when the task is neither encoding, held prepared nor preparing.
    bool stopTask(int taskId, const QString& lineName = {});

    RunState state() const;
    bool isActive() const { return m_phase == Phase::Active; }
    bool userStoppedAll() const { return m_userStoppedAll; }
    int runningH264() const { return m_runningH264; }
    int encodingCount() const;
    // Tasks prepared while the run was paused, waiting for it to resume.
    int heldCount() const;
    int slotCount() const { return int(m_slots.size()); }
    // The encoder of an encoding task, null when none (tests, the progress window).
    media::Encoder* encoderOfTask(int taskId) const;

    // Lines for the add-file window's error view and the finished list of this run. A task
    // whose script failed while its encoder opened it is in the finished list with the reason
    // the script caught.
    const QStringList& prepareErrors() const { return m_prepareErrors; }
    const QStringList& finishedLines() const { return m_finishedLines; }
    // A line added from outside (a preview tab closed by the user).
    void addFinishedLine(const QString& name, const QString& reason);
    TaskOutcome outcomeOf(int taskId) const {
        return m_outcomes.value(taskId, TaskOutcome::NotTaken);
    }
    const QMap<int, TaskOutcome>& outcomes() const { return m_outcomes; }
    // Sum of the taken tasks' progress over 100 x the ticked tasks, 0..100.
    int overallPercent() const;

    // Receives each encoding task's preview frames when set (called when the task starts).
    std::function<media::PreviewSink(int taskId, const QString& outputFile)> previewFor;

    // Finished → AfterDone, and AfterDone → Idle, as the window carries out the end steps.
    // Entering AfterDone (the finished timer's step) switches the run's log off.
    void enterAfterDone();
    void reset();

    // The result of one preparation, applied on the main thread (private to the runner).
    struct Prepared;

Q_SIGNALS:
    void stateChanged(queue::RunState state);
    void taskChanged(int taskId);
    void taskStarted(int taskId);
    void taskEnded(int taskId, queue::TaskOutcome outcome);
    void prepareErrorAdded(const QString& lines);
    // Finished was entered: every slot is idle.
    void runFinished();

private:
    enum class Phase { Idle, Active, Finished, AfterDone };
    // Held: prepared while the run was paused; its encoder starts when the run resumes.
    enum class SlotState { Idle, Preparing, Waiting, Held, Encoding, Retired };
    struct Slot {
        SlotState state = SlotState::Idle;
        int taskId = -1;
        bool holdsH264 = false;
        bool userStop = false;
        // Read by the slot's preparation while it indexes: set by a stop.
        std::shared_ptr<std::atomic<bool>> stopPreparing;
        std::unique_ptr<media::Encoder> encoder;
        int64_t lastTickMs = 0;
        // The last progress of the encoding task, and the engine's first warning about its
        // input (a read error, undecodable data).
        int64_t doneUs = 0;
        int64_t totalUs = 0;
        QString readError;
    };

    void takeNext(int slot);
    void applyPrepared(const std::shared_ptr<Prepared>& result);
    void showIndexing(int runId, int taskId, int percent);
    void startEncoder(int slot);
    void onProgress(int slot, const media::Progress& p);
    void onFinished(int slot, const media::FinishInfo& info);
    void releaseH264(Slot& s);
    void checkDone();
    void updateState();
    QString taskName(const QueueNode& node) const;

    TaskQueue& m_queue;
    EncoderFactory m_factory;
    std::shared_ptr<RunClaims> m_claims;
    std::vector<std::unique_ptr<PreparationWorker>> m_workers; // one per encoder
    std::vector<Slot> m_slots;
    Phase m_phase = Phase::Idle;
    RunState m_lastState = RunState::Idle;
    int m_runId = 0;
    int m_runningH264 = 0;
    bool m_paused = false;
    bool m_userStoppedAll = false;
    bool m_logging = false; // this runner switched the run's log on
    StartOptions m_options;
    QStringList m_prepareErrors;
    QStringList m_finishedLines;
    QMap<int, TaskOutcome> m_outcomes;
};

} // namespace queue

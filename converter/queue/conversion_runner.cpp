#include "converter/queue/conversion_runner.h"

#include "converter/queue/converter_log.h"
#include "converter/queue/overlays.h"
#include "converter/queue/script_files.h"
#include "converter/queue/time_text.h"
#include "platform/files/file_helpers.h"
#include "platform/media/option_parser.h"
#include "texts/text_format.h"
#include "texts/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace queue {

namespace {

using texts::tx;

// Why a task that needs an encoder script cannot be converted yet (empty: its script can be
// written and read). The reader serves files and the scripts of merge groups; WVP2 video and
// the other node kinds (DVD titles read by the DVD layer) are not served.
QString scriptRefusal(const OutFileSet& task, int nodeKind) {
    if (nodeKind == kNodeFile && !task.IFP_IsAsfWVP2Video)
        return {};
    return QStringLiteral("%1 needs an encoder script (subtitles, the external decoder or "
                          "automatic bars), which this version cannot write for it.")
        .arg(task.FileName);
}

// How a task ended, for the run's log.
QString outcomeWord(TaskOutcome outcome) {
    switch (outcome) {
    case TaskOutcome::Done:
        return QStringLiteral("done");
    case TaskOutcome::Stopped:
        return QStringLiteral("stopped");
    case TaskOutcome::EncodeFailed:
        return QStringLiteral("failed");
    case TaskOutcome::PrepareFailed:
        return QStringLiteral("not prepared");
    case TaskOutcome::NotTaken:
        break;
    }
    return QStringLiteral("not taken");
}

int64_t nowMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// The same file whether or not it exists yet: the canonical path when it exists, else the
// canonical folder and the name.
QString samePathKey(const QString& path) {
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName();
}

} // namespace

QString finishedLine(int lineCount, const QString& name, const QString& reason) {
    return QString::number(lineCount + 1) + QStringLiteral(". ") + name + QStringLiteral(" -- ") +
           reason;
}

AfterDoneDecision decideAfterDone(int mode, bool finishedListShown, bool userStoppedAll) {
    AfterDoneDecision d;
    if (finishedListShown)
        return d;
    d.showCompletion = mode == kAfterDoneOpenFolder && !userStoppedAll;
    d.action = mode;
    if (userStoppedAll && mode >= kAfterDoneExit)
        d.action = kAfterDoneNothing;
    return d;
}

// ---------------------------------------------------------------------------------------------
// The preparation workers: one thread per encoder, each taking its encoder's requests in the
// order asked. Preparations run one at a time across all workers (they read and claim output
// names, and open files), under the run's shared lock.

// What the workers of one run share: the inputs no output may replace and the outputs claimed
// so far, and the lock that lets one preparation run at a time.
struct RunClaims {
    std::mutex prepareLock;  // held for a whole preparation
    ScriptCounters counters; // under prepareLock; they only grow while the runner lives
    std::mutex lock;         // guards the fields below
    int runId = 0;
    QSet<QString> inputs;
    QSet<QString> claimed;
};

struct PrepareRequest {
    int runId = 0;
    int slot = 0;
    int taskId = 0;
    int nodeKind = kNodeFile;
    QString caption;
    int listPosition = 0;
    OutFileSet task;
    // A merge group's members or a trimmed task's segments, in list order (copies), and the
    // node's own input (a trimmed task's real file).
    std::vector<OutFileSet> parts;
    QString nodeInput;
    // A merge group whose members the encoder joins itself, without a script.
    bool joinInEncoder = false;
    OptionContext options;
    bool hideOwnSubtitles = false;
    ScriptEnv scripts;
    ConversionRunner::StartOptions::IndexFile indexFile;
    std::shared_ptr<std::atomic<bool>> stop; // the slot's stopPreparing
};

struct ConversionRunner::Prepared {
    int runId = 0;
    int slot = 0;
    int taskId = 0;
    bool ok = false;
    QString errorLines;
    // The task's own script failed (a source it names is gone or unreadable): the reason the
    // script caught goes to the finished list, as a conversion that failed.
    QString scriptFailure;
    std::unique_ptr<media::Encoder> encoder;
    OutputOptions output;
    TaskChanges changes;
    QString outputFile;
    QString formatName;
};

class PreparationWorker {
public:
    using Deliver = std::function<void(std::shared_ptr<ConversionRunner::Prepared>)>;
    // How far a task's indexing is: run, task, percent; called on the worker's thread.
    using Report = std::function<void(int, int, int)>;

    PreparationWorker(ConversionRunner::EncoderFactory factory, Deliver deliver, Report report,
                      std::shared_ptr<RunClaims> claims)
        : m_factory(std::move(factory)), m_deliver(std::move(deliver)), m_report(std::move(report)),
          m_claims(std::move(claims)),
          m_main(QCoreApplication::instance() ? QCoreApplication::instance()->thread()
                                              : QThread::currentThread()) {
        m_thread = std::thread([this] { loop(); });
    }
    ~PreparationWorker() {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void post(PrepareRequest request) {
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(std::move(request));
        }
        m_wake.notify_all();
    }

private:
    void loop() {
        for (;;) {
            PrepareRequest r;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_quit || !m_requests.empty(); });
                if (m_quit)
                    return;
                r = std::move(m_requests.front());
                m_requests.pop_front();
            }
            // Indexing takes long and touches no shared state: it runs before the lock.
            std::shared_ptr<ConversionRunner::Prepared> result = indexInputs(r);
            if (!result) {
                std::lock_guard one(m_claims->prepareLock);
                result = prepare(r);
            }
            m_deliver(std::move(result));
        }
    }

    static std::shared_ptr<ConversionRunner::Prepared> resultOf(const PrepareRequest& r) {
        auto out = std::make_shared<ConversionRunner::Prepared>();
        out->runId = r.runId;
        out->slot = r.slot;
        out->taskId = r.taskId;
        return out;
    }
    static void setError(ConversionRunner::Prepared& out, const PrepareRequest& r,
                         const QString& prefix, const QString& text) {
        out.errorLines = QStringLiteral("%1. %2").arg(r.listPosition).arg(r.caption) + u'\n' +
                         QStringLiteral("    ") + prefix + text;
    }

    // The files the task's script will read, indexed now; null when all are ready, else the
    // failed result.
    std::shared_ptr<ConversionRunner::Prepared> indexInputs(const PrepareRequest& r) {
        if (!r.indexFile)
            return nullptr;
        QStringList files;
        if (r.nodeKind == kNodeMergeGroup && !r.joinInEncoder) {
            for (const OutFileSet& part : r.parts)
                files << part.FileName;
        } else if (r.nodeKind == kNodeTrimmed) {
            files << r.nodeInput;
        } else if (needsEncoderScript(r.task, r.nodeKind, r.hideOwnSubtitles) &&
                   scriptRefusal(r.task, r.nodeKind).isEmpty()) {
            files << r.task.FileName;
        }
        // A file named twice is indexed once (two writers of one index file would clash).
        files.removeDuplicates();
        // Indexing reads and parses one file on one core: a few files index at once, the row
        // showing the mean of their progress.
        constexpr int kAtOnce = 3;
        std::vector<std::atomic<int>> percents(size_t(files.size()));
        std::vector<core::Status> results(size_t(files.size()));
        std::atomic<int> nextFile{0};
        std::mutex reportLock;
        const auto work = [&] {
            for (int i = nextFile++; i < int(files.size()); i = nextFile++) {
                const QString& file = files[i];
                const QString cache =
                    r.scripts.tempFolder + QFileInfo(file).fileName() + QStringLiteral(".ffindex");
                results[size_t(i)] = r.indexFile(
                    file, cache,
                    [&, i](int percent) {
                        percents[size_t(i)] = percent;
                        int sum = 0;
                        for (const std::atomic<int>& p : percents)
                            sum += p;
                        const std::lock_guard lock(reportLock);
                        m_report(r.runId, r.taskId, sum / int(percents.size()));
                    },
                    *r.stop);
                percents[size_t(i)] = 100;
            }
        };
        std::vector<std::thread> helpers;
        for (int k = 1; k < std::min<int>(kAtOnce, int(files.size())); ++k)
            helpers.emplace_back(work);
        work();
        for (std::thread& t : helpers)
            t.join();
        for (const core::Status& indexed : results) {
            if (!indexed.ok()) {
                auto out = resultOf(r);
                setError(*out, r, QStringLiteral("File open error! "), indexed.errorText());
                return out;
            }
        }
        return nullptr;
    }

    std::shared_ptr<ConversionRunner::Prepared> prepare(PrepareRequest& r) {
        auto out = resultOf(r);
        auto fail = [&](const QString& prefix, const QString& text) {
            setError(*out, r, prefix, text);
            return out;
        };
        // The one decision whether the input goes through a script, made afresh every time.
        r.task.toAVSFile = false;
        // A merge group or a trimmed task that joins its segments reads its merge script.
        if ((r.nodeKind == kNodeMergeGroup && !r.joinInEncoder) || r.nodeKind == kNodeTrimmed) {
            std::vector<const OutFileSet*> parts;
            for (const OutFileSet& p : r.parts)
                parts.push_back(&p);
            const auto plan =
                r.nodeKind == kNodeMergeGroup
                    ? mergeScript(r.task, parts, r.scripts, m_claims->counters)
                    : trimMergeScript(r.task, r.nodeInput, parts, r.scripts, m_claims->counters);
            if (!plan.ok())
                return fail(QStringLiteral("File open error! "), plan.errorText());
            if (auto st = useScript(r, *plan); !st.ok())
                return fail(QStringLiteral("File open error! "), st.errorText());
            // The script trims its parts: the output takes it whole.
            r.task.chkCutClipChecked = false;
        }
        if (needsEncoderScript(r.task, r.nodeKind, r.hideOwnSubtitles)) {
            const QString refusal = scriptRefusal(r.task, r.nodeKind);
            if (!refusal.isEmpty())
                return fail(QStringLiteral("File open error! "), refusal);
            const auto plan = singleFileScript(r.task, r.scripts, m_claims->counters);
            if (!plan.ok())
                return fail(QStringLiteral("File open error! "), plan.errorText());
            if (auto st = useScript(r, *plan); !st.ok())
                return fail(QStringLiteral("File open error! "), st.errorText());
        }
        const auto in = setInputOptions(r.task);
        if (!in.ok())
            return fail(QStringLiteral("File open error! "), in.errorText());
        const auto built = setOutputOptions(r.task, r.options);
        if (!built.ok())
            return fail(QStringLiteral("Cannot convert, error: "), built.errorText());
        out->output = built->options;
        out->changes = built->changes;

        // The output may be neither a run input nor another task's output of this run.
        QString path = out->output.FileName;
        const QString ext = u'.' + QFileInfo(path).suffix();
        {
            RunClaims& c = *m_claims;
            std::lock_guard lock(c.lock);
            if (c.runId != r.runId)
                return fail(QStringLiteral("Cannot convert, error: "),
                            QStringLiteral("the run has ended."));
            if (c.inputs.contains(samePathKey(path)))
                return fail(
                    QStringLiteral("Cannot convert, error: "),
                    QStringLiteral("the output %1 is also an input of this run.").arg(path));
            path = files::uniqueName(path, [&c](const QString& p) {
                return c.claimed.contains(samePathKey(p)) || c.inputs.contains(samePathKey(p));
            });
            c.claimed.insert(samePathKey(path));
        }
        const auto file = prepareOutputFile(path, ext, true);
        if (!file.ok())
            return fail(QStringLiteral("Cannot convert, error: "), file.errorText());
        out->outputFile = *file;
        out->output.FileName = *file;
        out->changes.OutputFileName = *file;

        const auto input = media::parseInputOptions(in->FileName, in->Options);
        if (!input.ok())
            return fail(QStringLiteral("File open error! "), input.errorText());
        const auto output = media::parseOutputOptions(*file, out->output.Options);
        if (!output.ok())
            return fail(QStringLiteral("Cannot convert, error: "), output.errorText());
        runLogLine(
            QStringLiteral("Task %1 (%2): input \"%3\" with \"%4\"; output \"%5\" with \"%6\"")
                .arg(r.taskId)
                .arg(r.caption, in->FileName, in->Options.trimmed(), *file,
                     out->output.Options.trimmed()));
        media::JobDescription job;
        job.inputs << *input;
        job.output = *output;
        if (r.joinInEncoder) {
            // The members' files one after another; the first stands for the group's input.
            job.join = true;
            job.inputs.clear();
            for (const OutFileSet& part : r.parts) {
                const auto partIn = setInputOptions(part);
                if (!partIn.ok())
                    return fail(QStringLiteral("File open error: "), partIn.errorText());
                const auto parsed = media::parseInputOptions(partIn->FileName, partIn->Options);
                if (!parsed.ok())
                    return fail(QStringLiteral("File open error: "), parsed.errorText());
                job.inputs << *parsed;
            }
        }
        std::unique_ptr<media::Encoder> encoder = m_factory();
        if (!encoder)
            return fail(QStringLiteral("Cannot convert, error: "), QStringLiteral("no encoder"));
        if (auto prepared = encoder->prepare(job); !prepared.ok()) {
            if (r.task.FileName.contains(QLatin1String("~temp")) &&
                r.task.FileName.endsWith(QLatin1String(".avs")))
                out->scriptFailure = prepared.errorText();
            return fail(QStringLiteral("File open error! "), prepared.errorText());
        }
        const QList<media::InputInfo> infos = encoder->inputInfo();
        if (!infos.isEmpty())
            out->formatName = infos.first().formatName;
        // From here on the encoder belongs to the main thread.
        encoder->moveToThread(m_main);
        out->encoder = std::move(encoder);
        out->ok = true;
        return out;
    }

    // Saves a script plan and makes the script the task's input.
    core::Status useScript(PrepareRequest& r, const ScriptPlan& plan) {
        const auto saved = saveScript(plan, r.scripts, m_claims->counters);
        if (!saved.ok())
            return saved.error();
        applyScriptChanges(r.task, plan.changes);
        // The script stands for the file: what described the file's format does not apply to
        // it.
        r.task.FileName = *saved;
        r.task.IFP_ForceFormat.clear();
        r.task.IFP_ACodecIslibfaad = false;
        r.task.IFP_ACodecIswmalossless = false;
        runLogLine(QStringLiteral("Task %1 (%2): encoder script \"%3\"")
                       .arg(r.taskId)
                       .arg(r.caption, *saved));
        return {};
    }

    ConversionRunner::EncoderFactory m_factory;
    Deliver m_deliver;
    Report m_report;
    std::shared_ptr<RunClaims> m_claims;
    QThread* m_main;
    std::thread m_thread;
    std::mutex m_mutex; // guards the requests and m_quit
    std::condition_variable m_wake;
    std::deque<PrepareRequest> m_requests;
    bool m_quit = false;
};

// ---------------------------------------------------------------------------------------------

ConversionRunner::ConversionRunner(TaskQueue& queue, EncoderFactory factory, QObject* parent)
    : QObject(parent), m_queue(queue) {
    qRegisterMetaType<media::Progress>();
    qRegisterMetaType<media::FinishInfo>();
    m_factory = std::move(factory);
    m_claims = std::make_shared<RunClaims>();
}

ConversionRunner::~ConversionRunner() {
    // The workers end first, so no result arrives for a runner that is gone; encoders still
    // running are stopped by their own destructors.
    m_workers.clear();
    for (Slot& s : m_slots)
        if (s.encoder) {
            s.encoder->disconnect(this);
            s.encoder->stop();
        }
    if (m_logging)
        stopRunLog();
}

RunState ConversionRunner::state() const {
    switch (m_phase) {
    case Phase::Idle:
        return RunState::Idle;
    case Phase::Finished:
        return RunState::Finished;
    case Phase::AfterDone:
        return RunState::AfterDone;
    case Phase::Active:
        break;
    }
    if (encodingCount() == 0 && heldCount() == 0)
        return RunState::Preparing;
    return m_paused ? RunState::Paused : RunState::Running;
}

void ConversionRunner::updateState() {
    const RunState now = state();
    if (now != m_lastState) {
        m_lastState = now;
        Q_EMIT stateChanged(now);
    }
}

int ConversionRunner::encodingCount() const {
    int n = 0;
    for (const Slot& s : m_slots)
        n += s.state == SlotState::Encoding ? 1 : 0;
    return n;
}

int ConversionRunner::heldCount() const {
    int n = 0;
    for (const Slot& s : m_slots)
        n += s.state == SlotState::Held ? 1 : 0;
    return n;
}

media::Encoder* ConversionRunner::encoderOfTask(int taskId) const {
    for (const Slot& s : m_slots)
        if (s.state == SlotState::Encoding && s.taskId == taskId)
            return s.encoder.get();
    return nullptr;
}

bool ConversionRunner::start(const StartOptions& options) {
    if (m_phase != Phase::Idle)
        return false;
    const std::vector<QueueNode*> tasks = m_queue.checkedTasks();
    if (tasks.empty())
        return false;
    m_options = options;
    m_options.encoders = std::max(1, options.encoders);
    ++m_runId;
    m_runningH264 = 0;
    m_paused = false;
    m_userStoppedAll = false;
    m_prepareErrors.clear();
    m_finishedLines.clear();
    m_outcomes.clear();
    QSet<QString> inputs;
    m_queue.forEach([&](QueueNode& n) {
        if (!n.rec.Merged) {
            n.rec.BakupTaskInex = -1;
            n.rec.Converted = false;
            n.rec.RetryTimes = 0;
            n.rec.UseStoped = false;
        }
    });
    for (QueueNode* n : tasks) {
        inputs.insert(samePathKey(n->rec.OutFileSet->FileName));
        for (const QString& f : n->rec.InputFileNameList)
            inputs.insert(samePathKey(f));
        m_outcomes.insert(n->rec.TaskID, TaskOutcome::NotTaken);
    }
    if (!m_options.logFile.isEmpty() && !m_logging)
        m_logging = startRunLog(m_options.logFile).ok();
    {
        std::lock_guard lock(m_claims->lock);
        m_claims->runId = m_runId;
        m_claims->inputs = inputs;
        m_claims->claimed.clear();
    }
    // One preparation worker per encoder. No preparation is pending between runs: a slot
    // retires only when its last preparation has come back.
    if (int(m_workers.size()) != m_options.encoders) {
        m_workers.clear();
        for (int i = 0; i < m_options.encoders; ++i)
            m_workers.push_back(std::make_unique<PreparationWorker>(
                m_factory,
                [this](std::shared_ptr<Prepared> result) {
                    // Queued to the main thread; dropped when the runner is gone.
                    QMetaObject::invokeMethod(
                        this, [this, result] { applyPrepared(result); }, Qt::QueuedConnection);
                },
                [this](int runId, int taskId, int percent) {
                    QMetaObject::invokeMethod(
                        this, [=, this] { showIndexing(runId, taskId, percent); },
                        Qt::QueuedConnection);
                },
                m_claims));
    }
    m_slots.clear();
    m_slots.resize(size_t(m_options.encoders));
    m_phase = Phase::Active;
    updateState();
    for (int i = 0; i < int(m_slots.size()); ++i)
        takeNext(i);
    checkDone();
    return true;
}

QString ConversionRunner::taskName(const QueueNode& n) const {
    return n.rec.ImageIndex == kNodeDvdTitle ? n.rec.InputFileName : n.rec.Caption;
}

void ConversionRunner::takeNext(int slotIndex) {
    Slot& s = m_slots[size_t(slotIndex)];
    s.taskId = -1;
    s.userStop = false;
    s.holdsH264 = false;
    if (m_userStoppedAll || m_phase != Phase::Active) {
        s.state = SlotState::Retired;
        return;
    }
    QueueNode* chosen = nullptr;
    bool blockedByH264 = false;
    for (QueueNode* n : m_queue.checkedTasks()) {
        const MyRec& r = n->rec;
        if (r.Converted || r.UseStoped || r.RetryTimes >= 3)
            continue;
        if (r.IsH264 && m_runningH264 != 0) {
            blockedByH264 = true;
            continue;
        }
        chosen = n;
        break;
    }
    if (!chosen) {
        s.state = blockedByH264 ? SlotState::Waiting : SlotState::Retired;
        return;
    }
    MyRec& r = chosen->rec;
    if (r.IsH264) {
        ++m_runningH264;
        s.holdsH264 = true;
    }
    r.Converted = true;
    r.UseStoped = false;
    ++r.RetryTimes;
    r.CurSecond = 0;
    r.TimeBegin = 0;
    r.Progress = -2;
    s.state = SlotState::Preparing;
    s.taskId = r.TaskID;
    if (m_queue.nodeChanged)
        m_queue.nodeChanged(chosen);
    Q_EMIT taskChanged(r.TaskID);

    PrepareRequest req;
    req.runId = m_runId;
    req.slot = slotIndex;
    req.taskId = r.TaskID;
    req.nodeKind = r.ImageIndex;
    req.caption = r.Caption;
    req.listPosition = m_queue.rowOf(chosen) + 1;
    req.task = *r.OutFileSet; // the worker's own copy
    if (r.ImageIndex == kNodeMergeGroup || r.ImageIndex == kNodeTrimmed) {
        for (const auto& child : chosen->children)
            if (child->rec.OutFileSet)
                req.parts.push_back(*child->rec.OutFileSet);
        req.nodeInput = r.InputFileName;
        req.joinInEncoder =
            r.ImageIndex == kNodeMergeGroup && (r.MergedUseInCore || r.MergeHasDVDs);
    }
    req.options = m_options.options;
    req.hideOwnSubtitles = m_options.hideOwnSubtitles;
    req.scripts = m_options.scripts;
    req.indexFile = m_options.indexFile;
    s.stopPreparing = std::make_shared<std::atomic<bool>>(false);
    req.stop = s.stopPreparing;
    m_workers[size_t(slotIndex)]->post(std::move(req));
}

void ConversionRunner::releaseH264(Slot& s) {
    if (!s.holdsH264)
        return;
    s.holdsH264 = false;
    m_runningH264 = std::max(0, m_runningH264 - 1);
    // Slots that waited only for the H.264 task try again.
    for (int i = 0; i < int(m_slots.size()); ++i)
        if (m_slots[size_t(i)].state == SlotState::Waiting)
            takeNext(i);
}

void ConversionRunner::applyPrepared(const std::shared_ptr<Prepared>& p) {
    if (p->runId != m_runId || p->slot >= int(m_slots.size()))
        return; // a result of an earlier run: its encoder is simply dropped
    Slot& s = m_slots[size_t(p->slot)];
    QueueNode* node = m_queue.findTask(p->taskId);
    if (!node || m_userStoppedAll || m_phase != Phase::Active) {
        if (node && node->rec.Progress == -2)
            node->rec.Progress = -1;
        releaseH264(s);
        s.state = SlotState::Retired;
        checkDone();
        return;
    }
    MyRec& r = node->rec;
    r.IndexPercent = -1;
    // A task that does not start: the same slot goes on with the next task.
    auto endUnstarted = [&](TaskOutcome outcome) {
        if (m_queue.nodeChanged)
            m_queue.nodeChanged(node);
        Q_EMIT taskEnded(r.TaskID, outcome);
        releaseH264(s);
        takeNext(p->slot);
        checkDone();
        updateState();
    };
    if (s.userStop) {
        // Stopped by the user while it prepared (its encoder, if any, goes with the result):
        // its line is in the finished list already.
        r.Progress = -1;
        m_outcomes[r.TaskID] = TaskOutcome::Stopped;
        endUnstarted(TaskOutcome::Stopped);
        return;
    }
    if (!p->ok) {
        r.Progress = -4;
        if (p->scriptFailure.isEmpty())
            m_prepareErrors << p->errorLines;
        else
            m_finishedLines << finishedLine(int(m_finishedLines.size()), taskName(*node),
                                            p->scriptFailure);
        m_outcomes[r.TaskID] = TaskOutcome::PrepareFailed;
        runLogLine(QStringLiteral("Task %1 (%2) ended: %3: %4")
                       .arg(r.TaskID)
                       .arg(r.Caption, outcomeWord(TaskOutcome::PrepareFailed),
                            QString(p->errorLines).replace(u'\n', u' ')));
        if (p->scriptFailure.isEmpty())
            Q_EMIT prepareErrorAdded(p->errorLines);
        endUnstarted(TaskOutcome::PrepareFailed);
        return;
    }
    applyTaskChanges(*r.OutFileSet, p->changes);
    r.OutputFileName = p->outputFile;
    r.TaskIndex = 0;
    r.BakupTaskInex = r.TaskID;
    if (r.ImageIndex == kNodeFile && p->output.mDisableVideo)
        r.FileType = kFileTypeAudioOnly;
    s.encoder = std::move(p->encoder);
    s.encoder->setParent(nullptr);
    media::Encoder* enc = s.encoder.get();
    const int slotIndex = p->slot;
    connect(enc, &media::Encoder::progress, this,
            [this, slotIndex](const media::Progress& pr) { onProgress(slotIndex, pr); });
    connect(enc, &media::Encoder::finished, this,
            [this, slotIndex](const media::FinishInfo& info) { onFinished(slotIndex, info); });
    // The engine ends an input that breaks off (a read error, a cut file) as if it were the
    // end; its warnings tell why. The first one is kept, a read error in preference.
    connect(enc, &media::Encoder::logLine, this, [this, slotIndex](int level, const QString& line) {
        Slot& sl = m_slots[size_t(slotIndex)];
        if (level > int(media::LogLevel::Warning) || line.isEmpty())
            return;
        if (sl.readError.isEmpty() || (line.contains(QLatin1String("read error")) &&
                                       !sl.readError.contains(QLatin1String("read error"))))
            sl.readError = line;
    });
    enc->setHooks(overlayHooks(p->output));
    if (previewFor)
        if (media::PreviewSink sink = previewFor(r.TaskID, p->outputFile))
            enc->setPreview(std::move(sink), 100000);
    enc->setProgressInterval(1000);
    enc->setThreadPriority(m_options.priority);
    enc->setLogLevel(media::LogLevel::Warning);
    s.lastTickMs = 0;
    s.doneUs = 0;
    s.totalUs = 0;
    s.readError.clear();
    if (m_paused) {
        // Nothing is written while the run is paused: the encoder starts when it resumes.
        s.state = SlotState::Held;
        if (m_queue.nodeChanged)
            m_queue.nodeChanged(node);
        updateState();
        return;
    }
    startEncoder(slotIndex);
}

void ConversionRunner::showIndexing(int runId, int taskId, int percent) {
    if (runId != m_runId)
        return;
    QueueNode* node = m_queue.findTask(taskId);
    if (!node || node->rec.Progress != -2)
        return;
    node->rec.IndexPercent = percent;
    if (m_queue.nodeChanged)
        m_queue.nodeChanged(node);
    Q_EMIT taskChanged(taskId);
}

void ConversionRunner::startEncoder(int slotIndex) {
    Slot& s = m_slots[size_t(slotIndex)];
    QueueNode* node = m_queue.findTask(s.taskId);
    s.state = SlotState::Encoding;
    if (auto started = s.encoder->start(); !started.ok()) {
        s.state = SlotState::Preparing; // onFinished takes it from here
        onFinished(slotIndex, media::FinishInfo{media::FinishState::Failed, started.errorText(),
                                                node ? node->rec.OutputFileName : QString()});
        return;
    }
    if (node && m_queue.nodeChanged)
        m_queue.nodeChanged(node);
    Q_EMIT taskStarted(s.taskId);
    updateState();
}

void ConversionRunner::onProgress(int slotIndex, const media::Progress& p) {
    Slot& s = m_slots[size_t(slotIndex)];
    if (s.state != SlotState::Encoding || p.totalUs <= 0)
        return;
    QueueNode* node = m_queue.findTask(s.taskId);
    if (!node)
        return;
    MyRec& r = node->rec;
    s.doneUs = p.doneUs;
    s.totalUs = p.totalUs;
    r.Progress = std::min(100.0, double(p.doneUs) * 100.0 / double(p.totalUs));
    const int64_t now = nowMs();
    if (r.TimeBegin == 0) {
        r.TimeBegin = now;
        r.CurSecond = 0;
    } else {
        // A gap of 3 s or more is a pause: it counts as one interval.
        const int64_t gap = now - r.TimeBegin;
        r.CurSecond += gap < 3000 ? gap : 1000;
        r.TimeBegin = now;
    }
    r.elespTime = elapsedRemainingText(p.totalUs, p.doneUs, r.CurSecond / 1000);
    r.OutputSize = texts::formatText(u"%.2fMB", {double(p.bytesWritten) / 1024.0 / 1024.0});
    if (m_queue.nodeChanged)
        m_queue.nodeChanged(node);
    Q_EMIT taskChanged(r.TaskID);
}

void ConversionRunner::onFinished(int slotIndex, const media::FinishInfo& info) {
    Slot& s = m_slots[size_t(slotIndex)];
    if (s.state != SlotState::Encoding && s.state != SlotState::Preparing &&
        s.state != SlotState::Held)
        return;
    const bool neverStarted = s.state == SlotState::Held;
    QueueNode* node = m_queue.findTask(s.taskId);
    TaskOutcome outcome = TaskOutcome::Done;
    QString errorText = info.errorText;
    if (info.state == media::FinishState::Done) {
        // An output well short of the input's length, after the engine warned about the input's
        // data, is not a whole conversion.
        const bool cutShort =
            !s.readError.isEmpty() && s.totalUs > 0 && double(s.doneUs) < 0.9 * double(s.totalUs);
        outcome = cutShort ? TaskOutcome::EncodeFailed : TaskOutcome::Done;
        if (cutShort)
            errorText = s.readError;
    } else if (info.state == media::FinishState::Stopped && (s.userStop || m_userStoppedAll)) {
        outcome = TaskOutcome::Stopped;
    } else {
        outcome = TaskOutcome::EncodeFailed;
    }
    if (node) {
        MyRec& r = node->rec;
        r.TaskIndex = -1;
        if (outcome == TaskOutcome::Done) {
            r.Progress = 100;
            r.elespTime = elapsedRemainingText(1, 1, r.CurSecond / 1000);
        } else if (outcome == TaskOutcome::EncodeFailed) {
            // An encode that ended unfinished without a user stop is a failure the user sees.
            r.Progress = -4;
            const QString reason = errorText.isEmpty()
                                       ? QStringLiteral("The conversion ended unfinished.")
                                       : errorText;
            m_finishedLines << finishedLine(int(m_finishedLines.size()), taskName(*node), reason);
        } else if (neverStarted) {
            r.Progress = -1; // stopped before its encoder wrote anything
        }
        m_outcomes[r.TaskID] = outcome;
        runLogLine(QStringLiteral("Task %1 (%2) ended: %3%4")
                       .arg(r.TaskID)
                       .arg(r.Caption, outcomeWord(outcome),
                            errorText.isEmpty() ? QString() : QStringLiteral(": ") + errorText));
        if (m_queue.nodeChanged)
            m_queue.nodeChanged(node);
        Q_EMIT taskEnded(r.TaskID, outcome);
    }
    if (s.encoder) {
        s.encoder->disconnect(this);
        s.encoder.release()->deleteLater();
    }
    s.state = SlotState::Idle;
    releaseH264(s);
    if (s.state == SlotState::Idle)
        takeNext(slotIndex);
    checkDone();
    updateState();
}

void ConversionRunner::checkDone() {
    if (m_phase != Phase::Active)
        return;
    for (const Slot& s : m_slots)
        if (s.state != SlotState::Retired)
            return;
    // Tasks nobody took (a stop-all) go back to ready.
    m_queue.forEach([&](QueueNode& n) {
        if (n.rec.Progress == -2)
            n.rec.Progress = -1;
        n.rec.TaskIndex = -1;
    });
    m_phase = Phase::Finished;
    updateState();
    Q_EMIT runFinished();
}

void ConversionRunner::pauseAll() {
    if (m_phase != Phase::Active || m_paused)
        return;
    m_paused = true;
    for (Slot& s : m_slots)
        if (s.state == SlotState::Encoding)
            s.encoder->pause();
    updateState();
}

void ConversionRunner::resumeAll() {
    if (!m_paused)
        return;
    m_paused = false;
    for (int i = 0; i < int(m_slots.size()); ++i) {
        Slot& s = m_slots[size_t(i)];
        if (s.state == SlotState::Encoding)
            s.encoder->resume();
        else if (s.state == SlotState::Held)
            startEncoder(i);
    }
    updateState();
}

void ConversionRunner::stopAll() {
    if (m_phase != Phase::Active)
        return;
    m_userStoppedAll = true;
    m_finishedLines.clear();
    // A paused encoder is stopped as it is: resuming it first would write more than the user
    // saw when answering.
    m_paused = false;
    for (int i = 0; i < int(m_slots.size()); ++i) {
        Slot& s = m_slots[size_t(i)];
        if (s.state == SlotState::Encoding)
            s.encoder->stop(); // the finished event retires the slot
        else if (s.state == SlotState::Held)
            onFinished(i, media::FinishInfo{media::FinishState::Stopped, {}, {}});
        else if (s.state == SlotState::Waiting || s.state == SlotState::Idle)
            s.state = SlotState::Retired;
        else if (s.state == SlotState::Preparing && s.stopPreparing)
            s.stopPreparing->store(true); // its indexing ends; the slot retires on its result
    }
    checkDone();
    updateState();
}

bool ConversionRunner::stopTask(int taskId, const QString& lineName) {
    for (int i = 0; i < int(m_slots.size()); ++i) {
        Slot& s = m_slots[size_t(i)];
        if ((s.state != SlotState::Encoding && s.state != SlotState::Held &&
             s.state != SlotState::Preparing) ||
            s.taskId != taskId)
            continue;
        if (s.userStop)
            return true; // asked already: one line per task
        s.userStop = true;
        if (QueueNode* node = m_queue.findTask(taskId)) {
            node->rec.UseStoped = true;
            addFinishedLine(lineName.isEmpty() ? taskName(*node) : lineName,
                            tx("Finished", "UserStop"));
        }
        if (s.state == SlotState::Held)
            onFinished(i, media::FinishInfo{media::FinishState::Stopped, {}, {}});
        else if (s.state == SlotState::Preparing)
            s.stopPreparing->store(true); // applyPrepared ends it as stopped
        else
            s.encoder->stop();
        return true;
    }
    return false;
}

void ConversionRunner::addFinishedLine(const QString& name, const QString& reason) {
    m_finishedLines << finishedLine(int(m_finishedLines.size()), name, reason);
}

int ConversionRunner::overallPercent() const {
    const std::vector<QueueNode*> tasks = m_queue.checkedTasks();
    if (tasks.empty())
        return 0;
    int64_t sum = 0;
    for (const QueueNode* n : tasks)
        if (n->rec.Converted && n->rec.Progress > 0)
            sum += std::llround(n->rec.Progress);
    return int(sum / int64_t(tasks.size()));
}

void ConversionRunner::enterAfterDone() {
    if (m_logging) {
        m_logging = false;
        stopRunLog();
    }
    if (m_phase == Phase::Finished) {
        m_phase = Phase::AfterDone;
        updateState();
    }
}

void ConversionRunner::reset() {
    if (m_phase == Phase::Finished || m_phase == Phase::AfterDone) {
        m_phase = Phase::Idle;
        m_slots.clear();
        updateState();
    }
}

} // namespace queue

// Converts a queue of files the way the converter does: each file added and probed as a task
// with one of two output profiles, then the whole queue run by the conversion runner on the
// media engine with the given number of encoders, preview off.
//
//   queue-bench options mpeg4|h264 OUTDIR FILE
//       prints the input and the output options the option builder makes for FILE, one line
//       each, the options separated by the unit separator (0x1f), and the output file on a
//       third line; nothing is converted.
//   queue-bench run mpeg4|h264 ENCODERS OUTDIR FILE...
//       converts the queue and prints one line per task; exits 1 when a task did not finish.
//   queue-bench dvd mpeg4|h264 OUTDIR SOURCE TITLE
//       adds a DVD source (folder or ISO image) as the converter does and converts its title
//       TITLE (from 1) alone, the way run converts files.
//   queue-bench subtitles mpeg4|h264 OUTDIR FILE SRT
//       converts FILE with SRT burnt in, through the encoder script the run writes.
//   queue-bench merge mpeg4|h264 OUTDIR TRIMUS FILE...
//       merges the files into one group, the first trimmed to its first TRIMUS microseconds
//       (so the group goes through its merge script), and converts the group.
//
// The profiles: 1280x720 MPEG-4 (mpeg4) at 4000 kbit/s, or H.264 at 2500 kbit/s with the x264
// "veryfast" preset (as the task's extra options), both with AAC 128 kbit/s in MP4.

#include "converter/queue/add_files.h"
#include "converter/queue/conversion_runner.h"
#include "converter/queue/dvd_titles.h"
#include "converter/queue/merging.h"
#include "converter/queue/temp_folder.h"
#include "platform/draw/font_config.h"
#include "platform/dvd/dvd_plugin.h"
#include "platform/dvd/title_source.h"
#include "platform/media/encoder.h"
#include "platform/media/resolver_chain.h"
#include "platform/script/script_input.h"

#include <QDir>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <cstdio>

using namespace queue;

namespace {

QString profileFor(const QString& kind) {
    // Section||Key||Title||FileFormats||img&Formats@Res&VEnc&Rate&VBR&SR&AEnc&Ch&ABR+preview
    const QString venc =
        kind == QLatin1String("h264") ? QStringLiteral("H264") : QStringLiteral("mpeg4");
    const QString vbr =
        kind == QLatin1String("h264") ? QStringLiteral("2500") : QStringLiteral("4000");
    return QStringLiteral("Bench||Queue||Queue||mp4||0&MP4@1280*720&%1&&%2&48000&aac&2&128+"
                          "320*240&&&&&&&")
        .arg(venc, vbr);
}

AddContext contextFor(const QString& kind, const QString& outDir, NodeCounters& counters) {
    AddContext ctx;
    ctx.profile = profileFor(kind);
    ctx.outputFolder = outDir.endsWith(u'/') ? outDir : outDir + u'/';
    ctx.autoLoadSubtitle = false;
    ctx.options.outputFolder = ctx.outputFolder;
    ctx.options.cpuThreadsCount = QThread::idealThreadCount();
    ctx.counters = &counters;
    return ctx;
}

QueueNode* addTask(TaskQueue& queue, const QString& kind, const QString& file, AddContext& ctx) {
    const AddOutcome added = addFileToList(queue, file, ctx);
    if (!added.node) {
        std::fprintf(stderr, "queue-bench: %s: %s\n", qPrintable(file),
                     added.openFailed ? "cannot be opened" : qPrintable(added.message));
        return nullptr;
    }
    if (kind == QLatin1String("h264"))
        added.node->rec.OutFileSet->MyExtOptions = QStringLiteral(" -preset veryfast");
    return added.node;
}

int printOptions(const QString& kind, const QString& outDir, const QString& file) {
    TaskQueue queue;
    NodeCounters counters;
    AddContext ctx = contextFor(kind, outDir, counters);
    QueueNode* node = addTask(queue, kind, file, ctx);
    if (!node)
        return 1;
    const auto in = setInputOptions(*node->rec.OutFileSet);
    const auto out = setOutputOptions(*node->rec.OutFileSet, ctx.options);
    if (!in.ok() || !out.ok()) {
        std::fprintf(stderr, "queue-bench: %s\n",
                     qPrintable(in.ok() ? out.errorText() : in.errorText()));
        return 1;
    }
    QTextStream o(stdout);
    o << in->tokens.join(QChar(0x1f)) << '\n'
      << out->options.tokens.join(QChar(0x1f)) << '\n'
      << out->options.FileName << '\n';
    return 0;
}

int runQueue(TaskQueue& queue, AddContext& ctx, int encoders) {
    // The run's scripts are read by the script reader, disc titles by the DVD layer.
    const QString temp = ctx.outputFolder + QStringLiteral(".bench-temp/");
    // As the converter's own temporary folder, it exists before the run: the indexes made while
    // a task prepares are kept there for its script.
    if (const auto made = makePrivateFolder(temp); !made.ok()) {
        std::fprintf(stderr, "queue-bench: %s\n", qPrintable(made.errorText()));
        return 1;
    }
    auto resolvers = std::make_shared<media::InputResolverChain>();
    resolvers->add(std::make_shared<script::ScriptInputResolver>(temp));
    resolvers->add(std::make_shared<dvd::InputResolver>());
    ConversionRunner runner(queue, [resolvers] { return media::createEncoder(resolvers); });
    QObject::connect(&runner, &ConversionRunner::runFinished, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    ConversionRunner::StartOptions start;
    start.encoders = encoders;
    start.options = ctx.options;
    start.scripts.programFolder = QCoreApplication::applicationDirPath() + u'/';
    start.scripts.tempFolder = temp;
    start.scripts.memoryMaxMiB = 64;
    start.indexFile = script::prepareIndexFile;
    if (!runner.start(start)) {
        std::fprintf(stderr, "queue-bench: the run did not start\n");
        return 1;
    }
    QCoreApplication::exec();
    QDir(temp).removeRecursively();
    bool allDone = true;
    // The ticked tasks are the ones the run converts.
    for (QueueNode* task : queue.checkedTasks()) {
        const QueueNode& n = *task;
        const TaskOutcome outcome = runner.outcomeOf(n.rec.TaskID);
        allDone = allDone && outcome == TaskOutcome::Done;
        std::printf("%s -> %s: %s\n", qPrintable(n.rec.InputFileName),
                    qPrintable(n.rec.OutputFileName),
                    outcome == TaskOutcome::Done ? "done" : "not done");
    }
    for (const QString& line : runner.prepareErrors() + runner.finishedLines())
        std::fprintf(stderr, "%s\n", qPrintable(line));
    return allDone ? 0 : 1;
}

int runFiles(const QString& kind, int encoders, const QString& outDir, const QStringList& files) {
    TaskQueue queue;
    NodeCounters counters;
    AddContext ctx = contextFor(kind, outDir, counters);
    for (const QString& f : files)
        if (!addTask(queue, kind, f, ctx))
            return 1;
    return runQueue(queue, ctx, encoders);
}

int runDvdTitle(const QString& kind, const QString& outDir, const QString& source, int title) {
    TaskQueue queue;
    NodeCounters counters;
    AddContext ctx = contextFor(kind, outDir, counters);
    if (!dvd::initialize(dvd::buildInitText()))
        return 1;
    const DvdAddOutcome added = addDvdTitlesToList(queue, source, ctx);
    if (!added.disc) {
        std::fprintf(stderr, "queue-bench: %s: %s\n", qPrintable(source),
                     qPrintable(added.message + added.error));
        return 1;
    }
    bool found = false;
    queue.forEach([&](QueueNode& n) {
        const bool wanted = n.rec.ImageIndex == kNodeDvdTitle && n.rec.TitleIndex == title;
        found = found || wanted;
        if (n.hasCheckBox())
            (void)queue.setChecked(n, wanted, false);
        if (wanted && kind == QLatin1String("h264"))
            n.rec.OutFileSet->MyExtOptions = QStringLiteral(" -preset veryfast");
    });
    if (!found) {
        std::fprintf(stderr, "queue-bench: %s has no title %d\n", qPrintable(source), title);
        return 1;
    }
    return runQueue(queue, ctx, 1);
}

int runSubtitles(const QString& kind, const QString& outDir, const QString& file,
                 const QString& srt) {
    TaskQueue queue;
    NodeCounters counters;
    AddContext ctx = contextFor(kind, outDir, counters);
    QueueNode* node = addTask(queue, kind, file, ctx);
    if (!node)
        return 1;
    node->rec.OutFileSet->SubtitleEnabled = true;
    node->rec.OutFileSet->SubtitleFile = srt;
    return runQueue(queue, ctx, 1);
}

int runMerge(const QString& kind, const QString& outDir, int64_t trimUs, const QStringList& files) {
    TaskQueue queue;
    NodeCounters counters;
    AddContext ctx = contextFor(kind, outDir, counters);
    for (const QString& f : files)
        if (!addTask(queue, kind, f, ctx))
            return 1;
    OutFileSet& first = *queue.topLevel(0)->rec.OutFileSet;
    first.chkCutClipChecked = true;
    first.trcPreviewSelStart = 0;
    first.trcPreviewSelEnd = trimUs;
    queue.topLevel(0)->rec.InputLength = double(trimUs);
    MergeContext merge;
    merge.profile = ctx.profile;
    merge.outputFolder = ctx.outputFolder;
    int mergeCount = 0;
    const MergeOutcome made = mergeAllFiles(queue, mergeCount, counters, merge);
    if (!made.group) {
        std::fprintf(stderr, "queue-bench: the files were not merged\n");
        return 1;
    }
    if (kind == QLatin1String("h264"))
        made.group->rec.OutFileSet->MyExtOptions = QStringLiteral(" -preset veryfast");
    return runQueue(queue, ctx, 1);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The fonts of the assembled program folder, as the converter uses them.
    draw::useShippedFonts(QStringLiteral(SUITE_DIST_DIR));
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("options"))
        return printOptions(args[2], args[3], args[4]);
    if (args.size() >= 6 && args[1] == QLatin1String("run"))
        return runFiles(args[2], args[3].toInt(), args[4], args.mid(5));
    if (args.size() == 6 && args[1] == QLatin1String("dvd"))
        return runDvdTitle(args[2], args[3], args[4], args[5].toInt());
    if (args.size() == 6 && args[1] == QLatin1String("subtitles"))
        return runSubtitles(args[2], args[3], args[4], args[5]);
    if (args.size() >= 7 && args[1] == QLatin1String("merge"))
        return runMerge(args[2], args[3], args[4].toLongLong(), args.mid(5));
    std::fprintf(stderr, "usage: queue-bench options mpeg4|h264 OUTDIR FILE\n"
                         "       queue-bench run mpeg4|h264 ENCODERS OUTDIR FILE...\n"
                         "       queue-bench dvd mpeg4|h264 OUTDIR SOURCE TITLE\n"
                         "       queue-bench subtitles mpeg4|h264 OUTDIR FILE SRT\n"
                         "       queue-bench merge mpeg4|h264 OUTDIR TRIMUS FILE...\n");
    return 2;
}

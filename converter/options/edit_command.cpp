/*
 * Runs one edit of a queue node in the shared options window and carries the result back into the
 * queue. A request from the main window fills an EditRequest, the window is prepared and run
 * modally, and after Finish its clips go through takeClips, which may replace or delete the node.
 * The window is made on the first edit and found again later as a direct child of the main window,
 * so no separate pointer is kept.
 */
#include "converter/options/edit_command.h"

#include "converter/options/apply_to_all.h"
#include "converter/options/option_window.h"
#include "converter/queue/merging.h"
#include "converter/queue/queue_model.h"
#include "converter/ui/main_window.h"
#include "platform/dvd/title_source.h"
#include "platform/media/resolver_chain.h"
#include "platform/script/script_input.h"
#include "platform/skin/message_box.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QTreeView>

namespace options {

OptionWindow* optionWindowOf(const queue::MainWindow& main) {
    return main.findChild<OptionWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

namespace {

// Returns the existing window or builds it once. The context is filled only at that first call, so
// hideOwnSubtitles and the folders are those of the first edit, while the callbacks ask the main
// window anew each time they run. Being a child of main, the window is freed with it, which keeps
// the captured reference valid.
OptionWindow& windowOf(queue::MainWindow& main) {
    if (OptionWindow* w = optionWindowOf(main))
        return *w;
    queue::ProgramState& state = main.state();
    OptionWindowContext ctx;
    ctx.defaults = &state.defaults;
    ctx.optionsFile = state.OptionsFile;
    ctx.programFolder = state.AppDir;
    ctx.tempFolder = state.TempDir;
    ctx.hideOwnSubtitles = main.hidesOwnSubtitles();
    auto resolvers = std::make_shared<media::InputResolverChain>();
    resolvers->add(std::make_shared<script::ScriptInputResolver>(state.TempDir));
    resolvers->add(std::make_shared<dvd::InputResolver>());
    ctx.resolver = resolvers;
    ctx.applyToAll = [&main](queue::OutFileSet& edited) {
        (void)editApplyToAll(main.tasks(), edited, main.outputFolder(),
                             [](const QString& p) { return QFileInfo::exists(p); });
    };
    ctx.showError = [&main](const QString& text) {
        skin::messageBox(&main, skin::MessageKind::Information, text,
                         QApplication::applicationDisplayName(), skin::Button::Ok);
    };
    ctx.chooseFile = [&main](const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(&main, title, QString(), filter);
    };
    return *new OptionWindow(std::move(ctx), &main);
}

// After Finish the window's clips become the node's segments (joined into one task with "Merge
// all clips"); no clips make a trimmed task plain again. A merge group and a segment (which
// trims by its own times) take no clips. Returns
// the node that stands for the edit afterwards: a DVD title's trimmed copy, or null when a
// trimmed DVD copy was deleted.
queue::QueueNode* takeClips(queue::MainWindow& main, queue::QueueNode& node,
                            const QStringList& clips, bool mergeAll) {
    // OutFileSet is dereferenced untested here; editInOptionWindow has already turned away nodes
    // without one.
    if (node.rec.OutFileSet->IFP_FileIndex == queue::kNodeMergeGroup || node.rec.Trimed)
        return &node;
    const queue::MergeContext context = main.mergeContext();
    if (!clips.isEmpty()) {
        // The clips must be on the node before setTrimItemInList runs, since they are not passed
        // to it as an argument.
        node.rec.InputFileNameList = clips;
        return queue::setTrimItemInList(main.tasks(), node, mergeAll, main.state().counters,
                                        context);
    }
    // No clips and not a trimmed task: there is nothing to undo.
    if (node.rec.ImageIndex != queue::kNodeTrimmed)
        return &node;
    return main.tasks().resetTrimNode(&node, context.outputFolder, context.exists);
}

} // namespace

bool editInOptionWindow(queue::MainWindow& main, queue::QueueNode& node, bool subtitleTag) {
    if (!node.rec.OutFileSet)
        return false;
    OptionWindow& window = windowOf(main);
    EditRequest request;
    // A segment is announced as trimmed whatever its ImageIndex, but the clip list below is filled
    // by ImageIndex alone.
    request.nodeKind = node.rec.Trimed ? queue::kNodeTrimmed : node.rec.ImageIndex;
    request.opFileName =
        node.rec.InputFileName.isEmpty() ? node.rec.OutFileSet->FileName : node.rec.InputFileName;
    request.subtitleTag = subtitleTag;
    if (node.rec.ImageIndex == queue::kNodeTrimmed) {
        // After a run the task's input names its joining script; the window edits the file.
        node.rec.OutFileSet->FileName = node.rec.InputFileName;
        request.clips = node.rec.InputFileNameList;
        request.mergeClips = node.rec.checkType == queue::CheckType::CheckBox;
    }
    window.prepare(request, *node.rec.OutFileSet);
    const bool finished = window.exec() == QDialog::Accepted;
    // Refreshed after Cancel too, because FileName may have been reset above. This has to come
    // before takeClips, after which node may no longer exist.
    if (main.model())
        main.model()->refresh(&node);
    if (!finished)
        return false;
    queue::QueueNode* edited = takeClips(main, node, window.clips(), window.mergeClips());
    // From here on only the returned pointer may be used, and it can be null.
    if (edited && main.model()) {
        main.selectNode(edited);
        main.queueView()->expand(main.model()->indexOf(edited));
    }
    main.updateEnables();
    return true;
}

void attachOptionWindow(queue::MainWindow& main) {
    // Call once per main window: a second connection would open the window twice for each request.
    // A request without a node is ignored.
    QObject::connect(&main, &queue::MainWindow::editRequested, &main,
                     [&main](queue::QueueNode* node, bool subtitleTag) {
                         if (node)
                             editInOptionWindow(main, *node, subtitleTag);
                     });
}

} // namespace options

#include "converter/options/edit_command.h"

#include "converter/options/apply_to_all.h"
#include "converter/options/option_window.h"
#include "converter/queue/queue_model.h"
#include "converter/ui/main_window.h"
#include "platform/dvd/title_source.h"
#include "platform/media/resolver_chain.h"
#include "platform/script/script_input.h"
#include "platform/skin/message_box.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace options {

OptionWindow* optionWindowOf(const queue::MainWindow& main) {
    return main.findChild<OptionWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

namespace {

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

} // namespace

bool editInOptionWindow(queue::MainWindow& main, queue::QueueNode& node, bool subtitleTag) {
    if (!node.rec.OutFileSet)
        return false;
    OptionWindow& window = windowOf(main);
    EditRequest request;
    request.nodeKind = node.rec.Trimed ? queue::kNodeTrimmed : node.rec.ImageIndex;
    request.opFileName =
        node.rec.InputFileName.isEmpty() ? node.rec.OutFileSet->FileName : node.rec.InputFileName;
    request.subtitleTag = subtitleTag;
    window.prepare(request, *node.rec.OutFileSet);
    const bool finished = window.exec() == QDialog::Accepted;
    if (main.model())
        main.model()->refresh(&node);
    return finished;
}

void attachOptionWindow(queue::MainWindow& main) {
    QObject::connect(&main, &queue::MainWindow::editRequested, &main,
                     [&main](queue::QueueNode* node, bool subtitleTag) {
                         if (node)
                             editInOptionWindow(main, *node, subtitleTag);
                     });
}

} // namespace options

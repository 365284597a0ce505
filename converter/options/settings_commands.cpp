/*
 * Turns the main window's requests for its settings dialogs into modal windows. Each function
 * fills a context from the program state, lending pointers to the profiles, the settings and the
 * focused node's task, plus callbacks that reach back into the main window. exec() blocks until
 * the dialog closes, so everything lent has to outlive that call.
 */
#include "converter/options/settings_commands.h"

#include "converter/options/apply_to_all.h"
#include "converter/options/main_settings_window.h"
#include "converter/options/profile_settings_window.h"
#include "converter/ui/main_window.h"
#include "texts/texts.h"

#include <QFileInfo>

namespace options {

void openProfileSettings(queue::MainWindow& main) {
    queue::ProgramState& state = main.state();
    ProfileListFile file = ProfileListFile::ofProgram(state.AppDir);
    ProfileSettingsContext ctx;
    ctx.profiles = &state.profiles;
    ctx.file = &file;
    const bool edit = main.editCommandEnabled();
    // Without the edit command, or without a focused node, ctx.task is null. Otherwise it borrows
    // the task, which the node keeps owning.
    queue::QueueNode* focused = edit ? main.focusedNode() : nullptr;
    ctx.task = focused ? focused->rec.OutFileSet.get() : nullptr;
    ctx.applyToAllEnabled = edit;
    ctx.group = main.profileGroupIndex();
    ctx.profile = main.profileIndex();
    ctx.pictures = main.formatPictures();
    ctx.userCaption = texts::tx("Main", "Userdefined");
    ctx.profilesChanged = [&main](int group, int profile) {
        main.showProfileChoice(group, profile);
    };
    ctx.applyToAll = [&main](const QString& profile, int group, int row) {
        (void)settingsApplyToAll(main.tasks(), profile, group, row, main.outputFolder(),
                                 [](const QString& p) { return QFileInfo::exists(p); });
    };
    // Declared after file, so it is destroyed first and its pointer to file stays valid for as
    // long as the window exists.
    ProfileSettingsWindow window(std::move(ctx), &main);
    window.exec();
    if (window.accepted())
        main.applySettingsChoice(window.groupIndex(), window.profileIndex());
}

void openMainSettings(queue::MainWindow& main, int page) {
    queue::ProgramState& state = main.state();
    MainSettingsContext ctx;
    ctx.settings = &state.settings;
    ctx.optionsFile = state.OptionsFile;
    ctx.page = page;
    ctx.outputFolder = [&main] { return main.outputFolder(); };
    ctx.setOutputFolder = [&main](const QString& folder) { main.setOutputFolder(folder); };
    ctx.setAfterDone = [&main](int mode) { main.setAfterDone(mode); };
    MainSettingsWindow window(std::move(ctx), &main);
    window.exec();
}

void attachSettingsWindows(queue::MainWindow& main) {
    // main is also the context object, so both connections end with it and the captured reference
    // cannot dangle.
    QObject::connect(&main, &queue::MainWindow::settingsRequested, &main,
                     [&main] { openProfileSettings(main); });
    QObject::connect(&main, &queue::MainWindow::optionsRequested, &main,
                     [&main](int page) { openMainSettings(main, page); });
}

} // namespace options

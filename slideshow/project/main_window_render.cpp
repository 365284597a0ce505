// The main window's part in a run (RenderWindowActions): the commands a run locks, the start
// button as start or stop, pause and resume, the taskbar progress, the status bar, the profile
// combo and the output box.

#include "slideshow/project/main_window.h"

#include "slideshow/project/ui_texts.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace project {

void MainWindow::lockEditing(bool locked) {
    for (const CommandRow& row : kCommands) {
        if (!row.lockedByRun)
            continue;
        if (QToolButton* b = button(row.command))
            b->setEnabled(!locked);
        if (QAction* a = menuEntry(row.command))
            a->setEnabled(!locked);
    }
}

void MainWindow::setRunning(bool running) {
    if (QToolButton* start = button(Command::StartConvert)) {
        start->setEnabled(true);
        start->setText(running ? uiTextOr("ToolBar", "StopConvert", "Stop")
                               : uiTextOr("ToolBar", "StartConvert", "Start"));
        const QString title = running ? uiTextOr("Menu", "StopConverter", "Stop Converter")
                                      : uiTextOr("Menu", "StartConvert", "Start Converter");
        const QString body =
            running ? knownUiText(u"Menu", u"SCHint2") : knownUiText(u"Menu", u"SCHint1");
        start->setToolTip(body.isEmpty() ? title : title + QLatin1Char('\n') + body);
    }
    if (QAction* menu = menuEntry(Command::StartConvert)) {
        menu->setEnabled(true);
        menu->setText(running ? uiTextOr("Menu", "StopConverter", "Stop Converter")
                              : uiTextOr("Menu", "StartConverter", "Start Converter"));
    }
    menuEntry(Command::Pause)->setEnabled(running);
    menuEntry(Command::Resume)->setEnabled(false);
    m_taskbar.setState(running ? sys::TaskbarState::Normal : sys::TaskbarState::None);
}

void MainWindow::setPaused(bool paused) {
    menuEntry(Command::Pause)->setEnabled(!paused);
    menuEntry(Command::Resume)->setEnabled(paused);
    m_taskbar.setState(paused ? sys::TaskbarState::Paused : sys::TaskbarState::Normal);
}

void MainWindow::setProgress(double value) {
    m_taskbar.setPercent(value * 100.0);
}

void MainWindow::setStatus(const QString& text) {
    m_status->setText(text);
}

int MainWindow::selectedProfile() const {
    return m_profileCombo->currentIndex();
}

void MainWindow::selectProfile(int row) {
    m_profileCombo->setCurrentIndex(row);
}

void MainWindow::showOutputFolder(const QString& folder) {
    m_outputFolder->setText(folder);
}

void MainWindow::showOptions() {
    runCommand(Command::Options);
}

void MainWindow::showNoMusicHint() {
    showHintDialog(QStringLiteral("Hint"), QStringLiteral("NoAudio"), {}, {});
}

void MainWindow::closeProgram() {
    close();
}

} // namespace project

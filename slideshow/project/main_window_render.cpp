// The main window's part in a run (RenderWindowActions): the commands a run locks, the start
// button as start or stop, pause and resume, the taskbar progress, the status bar, the profile
// combo, the output box and the flash when a run ends.

#include "slideshow/project/main_window.h"

#include "platform/skin/attention.h"
#include "slideshow/project/render_link.h"
#include "slideshow/project/ui_texts.h"
#include "slideshow/storyboard/storyboard.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace project {

void MainWindow::lockEditing(bool locked) {
    m_editingLocked = locked;
    for (const CommandRow& row : kCommands) {
        if (!row.lockedByRun)
            continue;
        if (QToolButton* b = button(row.command))
            b->setEnabled(!locked);
        if (QAction* a = menuEntry(row.command))
            a->setEnabled(!locked);
    }
    // The template presets change every slide's transition, as the template button does.
    for (QAction* preset : std::as_const(m_templateActions))
        preset->setEnabled(!locked);
    if (!locked) {
        // Back to what the lists allow now (a batch may still be loading, a list may be empty).
        const storyboard::Storyboard& board = *m_storyboard;
        onListsChanged(!board.pictures().isEmpty(), !board.music().isEmpty(), board.opening());
    }
}

void MainWindow::setCommandEnabled(Command command, bool enabled) {
    const bool on = enabled && !(m_editingLocked && commandRow(command).lockedByRun);
    if (QToolButton* b = button(command))
        b->setEnabled(on);
    if (QAction* a = menuEntry(command))
        a->setEnabled(on);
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
    if (m_services.profileTable && row >= 0 && row < m_services.profileTable->rowCount())
        m_profile = m_services.profileTable->profileString(row);
}

output::ProfileTable* MainWindow::profileTable() {
    // Only the window's own table can be changed; another service is read as it stands.
    if (!m_render || m_services.profileTable != m_render.get())
        return nullptr;
    return &m_render->profiles();
}

void MainWindow::refreshProfileRow(int row) {
    ProfileTableService* table = m_services.profileTable;
    if (!table || row < 0 || row >= table->rowCount() || row >= m_profileCombo->count())
        return;
    m_profileCombo->setItemText(row, table->caption(row));
    if (row == m_profileCombo->currentIndex())
        m_profile = table->profileString(row);
}

void MainWindow::showOutputFolder(const QString& folder) {
    m_outputFolder->setText(folder);
}

void MainWindow::showOptions() {
    runCommand(Command::Options);
}

QString MainWindow::chooseFolder(const QString& title, const QString& start) {
    return dialogs().chooseFolder(this, title, start);
}

void MainWindow::setUpdateTimerEnabled(bool enabled) {
    if (enabled)
        m_timerUpdate->start();
    else
        m_timerUpdate->stop();
}

void MainWindow::requestAttention() {
    skin::requestAttention(this);
}

void MainWindow::showNoMusicHint() {
    showHintDialog(QStringLiteral("Hint"), QStringLiteral("NoAudio"), {}, {});
}

void MainWindow::closeProgram() {
    close();
}

} // namespace project

#include "slideshow/project/session.h"

#include "platform/files/file_helpers.h"
#include "platform/skin/message_box.h"
#include "slideshow/project/settings.h"
#include "slideshow/project/ui_texts.h"
#include "texts/text_format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace project {

StartupFacts gatherStartupFacts(const AppPaths& paths, bool autoSaveLoadList,
                                const QString& argument, const QString& lastFileName) {
    StartupFacts facts;
    facts.lastPadExists = QFileInfo::exists(paths.lastPad());
    facts.lastImageListExists = QFileInfo::exists(paths.lastImageList());
    facts.lastMusicListExists = QFileInfo::exists(paths.lastMusicList());
    facts.autoSaveLoadList = autoSaveLoadList;
    facts.argument = argument;
    facts.argumentExists = !argument.isEmpty() && QFileInfo(argument).isFile();
    facts.lastFileName = lastFileName;
    return facts;
}

StartupPlan decideStartup(const StartupFacts& facts) {
    StartupPlan plan;
    const bool autoSave =
        facts.lastPadExists || facts.lastImageListExists || facts.lastMusicListExists;
    if (!autoSave) {
        plan.startWelcome = true;
        if (facts.argumentExists) {
            plan.action = StartupAction::OpenArgument;
            plan.currentDocument = facts.argument;
        }
        return plan;
    }
    // The automatic save wins over a document on the command line.
    if (!facts.autoSaveLoadList) {
        plan.action = StartupAction::DeleteAutoSave;
        return plan;
    }
    plan.markModified = true;
    if (facts.lastPadExists) {
        plan.action = StartupAction::RestoreLastPad;
        plan.currentDocument = facts.lastFileName;
    } else {
        plan.action = StartupAction::RestoreLists;
    }
    return plan;
}

void deleteAutoSave(const AppPaths& paths) {
    QFile::remove(paths.lastImageList());
    QFile::remove(paths.lastMusicList());
    QFile::remove(paths.lastPad());
}

void runStartup(const StartupPlan& plan, const StartupFacts& facts, const AppPaths& paths,
                DocumentService& documents, SessionState& state) {
    state.documentToOpen.clear();
    switch (plan.action) {
    case StartupAction::Nothing:
        break;
    case StartupAction::OpenArgument:
        state.documentToOpen = facts.argument;
        if (documents.openDocument(facts.argument))
            state.currentDocument = plan.currentDocument;
        break;
    case StartupAction::RestoreLastPad:
        // The restored work belongs to the document that was open when it was saved.
        state.documentToOpen = paths.lastPad();
        if (documents.openDocument(paths.lastPad()))
            state.currentDocument = plan.currentDocument;
        break;
    case StartupAction::RestoreLists:
        if (facts.lastImageListExists)
            documents.loadPictureList(paths.lastImageList());
        if (facts.lastMusicListExists)
            documents.loadMusicList(paths.lastMusicList());
        break;
    case StartupAction::DeleteAutoSave:
        deleteAutoSave(paths);
        break;
    }
    // After the open command, which clears the flag for a document read as it was saved.
    if (plan.markModified)
        state.documentModified = true;
}

void showSaveError(QWidget* parent, const core::Status& saved) {
    if (!saved.ok() && !saved.errorText().isEmpty())
        skin::messageBox(parent, skin::MessageKind::Error, saved.errorText(),
                         QString::fromUtf8(fixed::kAppTitle), skin::Button::Ok);
}

HandOver openFromSecondInstance(const QString& path, SessionState& state,
                                DocumentService& documents) {
    if (!state.acceptDocuments)
        return {true, false};
    state.documentToOpen = path;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {false, false};
    state.openFromInstance = true;
    const bool opened = documents.openDocument(path);
    state.openFromInstance = false;
    if (opened)
        state.currentDocument = path;
    return {true, opened};
}

CloseSequence::CloseSequence(SessionState& state, const AppPaths& paths, Services services)
    : m_state(state), m_paths(paths), m_services(services) {}

bool CloseSequence::saveForClose(bool complete) {
    m_state.closingSaveDone = true;
    m_state.closingSave = true;
    if (m_window)
        m_window->setEnabled(false);
    NullDocumentService none;
    DocumentService& documents = m_services.documents ? *m_services.documents : none;
    const core::Status written =
        complete ? documents.saveCompleteDocument() : documents.saveSettingsDocument();
    m_state.closingSaveDone = written.ok();
    m_state.closingSave = false;
    if (m_window)
        m_window->setEnabled(true);
    showSaveError(m_window, written);
    return m_state.closingSaveDone;
}

bool CloseSequence::queryClose() {
    if (m_state.closingSave || m_running)
        return false;
    m_running = true;
    const bool closes = askToClose();
    m_running = false;
    return closes;
}

bool CloseSequence::askToClose() {
    const QString title = QString::fromUtf8(fixed::kAppTitle);
    if (m_services.encoder && m_services.encoder->isConverting()) {
        const skin::Button answer = skin::messageBox(m_window, skin::MessageKind::Confirmation,
                                                     uiText(u"Dialog", u"StopCurConver"), title,
                                                     skin::Button::Yes | skin::Button::No);
        if (answer != skin::Button::Yes)
            return false;
    }
    const auto ask = [&](const QString& text, bool complete) {
        const skin::Button answer =
            skin::messageBox(m_window, skin::MessageKind::Confirmation, text, title,
                             skin::Button::Yes | skin::Button::No | skin::Button::Cancel);
        if (answer == skin::Button::Yes)
            return saveForClose(complete);
        return answer == skin::Button::No;
    };
    if (!m_state.currentDocument.isEmpty()) {
        if (!m_state.documentModified)
            return true;
        const QString name = QFileInfo(m_state.currentDocument).fileName();
        const QString text =
            texts::formatText(QString::fromUtf8(fixed::kSaveModifiedDocument), {name});
        const bool complete =
            QFileInfo(m_state.currentDocument).suffix().toLower().contains(QLatin1String("padx"));
        return ask(text, complete);
    }
    if (m_services.storyboard && m_services.storyboard->hasItems())
        return ask(QString::fromUtf8(fixed::kSaveAsDocument), false);
    return true;
}

void CloseSequence::finish() {
    const QString settings = m_paths.settingsFile();
    (void)saveOptionToIni(settings, QStringLiteral("NonNormalExit"), QStringLiteral("0"));
    (void)saveOptionToIni(settings, QStringLiteral("LastFileName"), QString());
    // A running automatic save would write the document again after it was deleted.
    if (m_services.documents)
        m_services.documents->waitForBackgroundSave();
    deleteAutoSave(m_paths);
    if (m_services.encoder)
        m_services.encoder->stopAndWait();
    if (m_services.profiles && m_services.profiles->selectedIndex() >= 0)
        (void)saveOptionToIni(settings, QStringLiteral("ProfileIndex"),
                              QString::number(m_services.profiles->selectedIndex()));
    for (const char* mask : {"*.jpg", "*.bmp", "*.png"})
        files::deleteFilesByMask(m_paths.tempDir(), QString::fromLatin1(mask));
    const QString work1 = m_paths.userTempFolder + QStringLiteral("TlTmp1/");
    // The unpacked documents of this run, complete documents' media among them.
    if (QFileInfo(work1).isDir() && !QFileInfo(work1).isSymLink())
        QDir(work1).removeRecursively();
    QDir().rmdir(m_paths.tempDir() + QStringLiteral("TlTmp2"));
}

} // namespace project

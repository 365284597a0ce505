#pragma once
// The document state of a running Fotavia and the rules that act on it without a window: the
// start-up choice between the automatic save, a document from the command line and an empty
// start; documents handed over by a second instance; and the close sequence with its prompts.
// Message boxes go through skin::messageBox, so tests answer them with a responder.
//
// Main thread only.

#include "slideshow/project/app_paths.h"
#include "slideshow/project/services.h"

#include <QString>

#include <functional>

class QWidget;

namespace project {

struct SessionState {
    QString currentDocument; // full name of the open document; empty when none
    QString documentToOpen;  // path handed to the open-document command
    bool openFromInstance = false;
    bool documentModified = false;
    bool acceptDocuments = true; // cleared while a preview window is open
    bool closingSave = false;    // a close-time save is running: close requests are refused
    bool closingSaveDone = false;
};

// What start-up looks at.
struct StartupFacts {
    bool lastPadExists = false;
    bool lastImageListExists = false;
    bool lastMusicListExists = false;
    bool autoSaveLoadList = true;
    QString argument; // the document named on the command line; empty when none
    bool argumentExists = false;
    QString lastFileName; // settings LastFileName: the document open when the save was made
};

enum class StartupAction {
    Nothing,        // no automatic save, no usable document argument
    OpenArgument,   // open the command-line document
    RestoreLastPad, // open the saved document "Temp/Last.pad"
    RestoreLists,   // read the saved list files
    DeleteAutoSave, // automatic save present but not wanted: delete it
};

struct StartupPlan {
    StartupAction action = StartupAction::Nothing;
    QString currentDocument;   // what the open document becomes once the open succeeded
    bool startWelcome = false; // TimerWelcome
    // A restored session holds work that no document has: it counts as modified, so closing
    // asks before the automatic save is deleted.
    bool markModified = false;
};

StartupFacts gatherStartupFacts(const AppPaths& paths, bool autoSaveLoadList,
                                const QString& argument, const QString& lastFileName);
StartupPlan decideStartup(const StartupFacts& facts);

// Carries a plan out: opens or restores through documents, deletes the automatic save, and
// updates state. The open document is set only when the open succeeded: a later save must
// never write an unrelated storyboard over the user's file.
void runStartup(const StartupPlan& plan, const StartupFacts& facts, const AppPaths& paths,
                DocumentService& documents, SessionState& state);

// Deletes the three files of the automatic save.
void deleteAutoSave(const AppPaths& paths);

// Shows the error of a save that failed with something to tell (nothing otherwise).
void showSaveError(QWidget* parent, const core::Status& saved);

// What a document handed over by a second instance (2053) led to.
struct HandOver {
    bool bringToFront = false; // not when documents are accepted and the file does not exist
    bool opened = false;       // the document was read and is now the open document
};
HandOver openFromSecondInstance(const QString& path, SessionState& state,
                                DocumentService& documents);

// The close sequence.
class CloseSequence {
public:
    struct Services {
        DocumentService* documents = nullptr;
        StoryboardService* storyboard = nullptr;
        EncoderService* encoder = nullptr;
        ProfileService* profiles = nullptr;
    };

    CloseSequence(SessionState& state, const AppPaths& paths, Services services);

    // Parent of the prompts and the enable/disable hook around a close-time save.
    void setWindow(QWidget* window) { m_window = window; }

    // Steps that may refuse: a running close-time save, the video being made, an unsaved
    // document or unsaved items. True when the window may close. A close-time save that fails
    // shows its error and refuses, so the next close asks again.
    bool queryClose();
    // queryClose is running (its prompts or its save): documents handed over meanwhile wait.
    bool running() const { return m_running; }

    // Steps once closing is certain: the settings of a normal exit, the automatic save and the
    // work files deleted, the encoder stopped, the profile row stored.
    void finish();

private:
    bool askToClose();
    bool saveForClose(bool complete);

    SessionState& m_state;
    AppPaths m_paths;
    Services m_services;
    QWidget* m_window = nullptr;
    bool m_running = false;
};

} // namespace project

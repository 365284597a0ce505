#pragma once
// Fotavia's documents as the window uses them: the open and save commands of ".pad" (the lists
// refer to the media where they lie) and ".padx" (the media inside), the list files of the
// automatic save, and the automatic save itself, which the start of a video makes through the
// render's list-saver seam.
//
// Folders: every open unpacks into a fresh folder under UserTempFolder + "TlTmp1/" (a complete
// document's media stay there while the show is open, and the automatic save may name them);
// the save commands assemble in UserTempFolder + "TlTmp2/"; the automatic save in the data
// folder's "Temp/TlTmp2/" and "Temp/Last.pad".
//
// Threads: every call from the main thread. Unpacking, the save commands' writing and the
// automatic save run on a worker that touches no window; the main thread keeps handling
// events while it waits (the window is disabled meanwhile). One automatic save at a time.

#include "slideshow/documents/list_file.h"
#include "slideshow/project/app_paths.h"
#include "slideshow/project/render_window_actions.h"
#include "slideshow/project/services.h"
#include "slideshow/project/storyboard_dialogs.h"
#include "slideshow/storyboard/show_settings.h"

#include <atomic>
#include <functional>
#include <future>
#include <memory>

namespace project {

class DocumentStore : public DocumentService {
public:
    explicit DocumentStore(AppPaths paths);
    // Waits for a running automatic save.
    ~DocumentStore() override;

    // The window whose storyboard and session the documents fill; dialogs answers the file
    // dialogs (Qt's when null). sdd, odd: the folders the save and open dialogs start in.
    // Both must outlive this store.
    void attach(RenderWindowActions& window, StoryboardDialogs* dialogs, QString sdd, QString odd);

    // The show-wide values the picture list's file carries: the attached window's record
    // (saves write it, opens restore into it). Only after attach().
    storyboard::ShowSettings& show() { return m_window->showSettings(); }
    // What the font check of captions asks (all fonts count as installed when not set).
    void setFontCheck(std::function<bool(const QString&)> installed) {
        m_fontInstalled = std::move(installed);
    }
    // Tests: the free bytes of the unpack folder's file system.
    void setFreeSpaceQuery(std::function<qint64(const QString&)> query) {
        m_freeSpace = std::move(query);
    }
    // Tests: called on the automatic save's worker after each chunk of "Last.pad".
    void setAutoSaveHook(std::function<void()> hook) { m_autoSaveHook = std::move(hook); }

    // DocumentService
    bool openDocument(const QString& path) override;
    core::Status saveCompleteDocument() override;
    core::Status saveSettingsDocument() override;
    bool loadPictureList(const QString& path) override;
    bool loadMusicList(const QString& path) override;
    int progressPercent() const override;
    void openDocumentCommand() override;
    core::Status saveDocumentAs(bool complete) override;
    void waitForBackgroundSave() override;
    void letDocumentGo() override;

    // The render start's list saver: the lists and show-wide values as they are now, written
    // into "Temp/Last.pad" by a worker (a save still running is waited for first).
    void autoSave();

    // What a save writes: the lists and show-wide values taken on the main thread.
    struct Snapshot;

private:
    Snapshot snapshot() const;
    core::Status saveTo(const QString& target, bool complete);
    bool openPath(const QString& path);
    // Asks whether to save the show before it is replaced; false when the open must stop.
    bool askSaveBeforeReplace();
    bool readList(const QString& file, documents::ListKind kind, documents::SaveMode mode,
                  const QString& folder, bool quiet);
    void apply(const documents::ResolvedListFile& read, documents::ListKind kind);
    void applyShowWide(const documents::ResolvedListFile& read);
    void runWhilePumping(const std::function<void()>& work);
    void inform(const QString& text) const;
    documents::FileQuery query() const;
    StoryboardDialogs& dialogs();

    AppPaths m_paths;
    RenderWindowActions* m_window = nullptr;
    StoryboardDialogs* m_dialogs = nullptr;
    QtStoryboardDialogs m_qtDialogs;
    QString m_sdd;
    QString m_odd;
    std::function<bool(const QString&)> m_fontInstalled;
    std::function<qint64(const QString&)> m_freeSpace;
    std::function<void()> m_autoSaveHook;
    std::atomic<qint64> m_unpacked{0};
    qint64 m_openSize = 0;
    bool m_busy = false;        // an open or save command waits for its worker
    bool m_itemRemoved = false; // the open being read dropped an item it could not load
    std::future<void> m_autoSave;
};

} // namespace project

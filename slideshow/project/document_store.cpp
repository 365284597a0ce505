/*
 * Saves the slideshow to a document and reads it back. Saving takes a snapshot on the main thread;
 * a worker then writes it as list files into a work folder and packs that folder into the target.
 * Opening goes the other way: openPath() unpacks into a fresh folder, readList() parses and
 * resolves each list file, and apply() appends the items to the storyboard. Manual saves and
 * unpacking run through runWhilePumping(), which keeps events flowing and sets m_busy; the
 * automatic save runs on its own in m_autoSave. attach() must come first, since the commands give
 * up without m_window.
 */
#include "slideshow/project/document_store.h"

#include "platform/files/file_helpers.h"
#include "platform/skin/message_box.h"
#include "platform/sys/disk_space.h"
#include "slideshow/documents/compound_document.h"
#include "slideshow/documents/media_folder.h"
#include "slideshow/project/profile_choice.h"
#include "slideshow/project/session.h"
#include "slideshow/project/ui_texts.h"
#include "slideshow/storyboard/item_factory.h"
#include "slideshow/storyboard/storyboard.h"
#include "texts/text_format.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QWidget>

#include <sys/stat.h>

#include <thread>

namespace project {

namespace {

constexpr auto kOpenError = "ファイルを開くときにエラーが発生しました！";
constexpr auto kSettingsDocumentType = "スライドショーの設定ドキュメント";
constexpr auto kCompleteDocumentType = "スライドショーの完全なドキュメント";
constexpr auto kAllDocuments = "すべてのドキュメント";
constexpr auto kRefusedVersion =
    "このファイルは%sが保存されたものではないため、開くことできません。";
constexpr auto kFontReplaced = "ドキュメント内に一部のフォントが表示されません。表示されないフォン"
                               "トは自動的にデフォルトのフォントに置き換えられます。";
constexpr auto kNoRoom =
    "%s ドライブにディスクの空き容量が足りません、ファイルを開くことができません。";
constexpr auto kUnsavedLists = "現在のリストにあるファイル及びそのパラメータ設定が保存されていませ"
                               "ん、保存しますか？";
// Room kept free beside an unpacked complete document, MiB.
constexpr qint64 kSpareMiB = 50;

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// Goes by the name alone, in any letter case: Show.PADX is complete, show.pad is not. When
// opening, the answer decides how the lists' media are resolved.
bool isComplete(const QString& path) {
    return QFileInfo(path).suffix().toLower().contains(QLatin1String("padx"));
}

// A private work folder (0700), created when missing; its files (not sub-folders) removed.
bool freshWorkFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        return false;
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    // writeLists() writes no file for an empty list, so an old image.lif or music.lif would
    // otherwise stay in the folder that gets packed.
    files::deleteFilesByMask(folder, QStringLiteral("*"));
    return true;
}

// flush() is part of the test because QFile buffers: a full disk may show only when the buffer is
// written out.
core::Status writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        return core::fail(QStringLiteral("cannot write ") + path);
    return {};
}

// An unreadable file gives the same empty array as an empty one; parseListFile() gets it either
// way.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Copies of the items and settings, so that a worker need not touch the storyboard while the main
// thread goes on with it.
struct DocumentStore::Snapshot {
    std::vector<storyboard::MyRec> pictures;
    std::vector<storyboard::MyRec> music;
    storyboard::ShowSettings show;
};

// What a worker writes: the list files of a snapshot into folder, media too in the complete
// form. Problems are collected for the main thread to show.
struct ListsWritten {
    core::Status status;
    QStringList problems;
};

// Runs on a worker thread, so it works from its arguments alone and opens no dialogs.
static ListsWritten writeLists(const DocumentStore::Snapshot& s, const QString& folder,
                               documents::SaveMode mode, const documents::FileQuery& query);

DocumentStore::DocumentStore(AppPaths paths) : m_paths(std::move(paths)) {}

// The automatic save may still be writing; it is left to finish first.
DocumentStore::~DocumentStore() {
    waitForBackgroundSave();
}

// Keeps the address of window, which must stay valid while the store uses it. A null dialogs
// selects the store's own m_qtDialogs. sdd and odd are the folders the save and open dialogs start
// in.
void DocumentStore::attach(RenderWindowActions& window, StoryboardDialogs* dialogs, QString sdd,
                           QString odd) {
    m_window = &window;
    m_dialogs = dialogs;
    m_sdd = std::move(sdd);
    m_odd = std::move(odd);
}

StoryboardDialogs& DocumentStore::dialogs() {
    return m_dialogs ? *m_dialogs : m_qtDialogs;
}

documents::FileQuery DocumentStore::query() const {
    documents::FileQuery q = documents::FileQuery::system(m_fontInstalled);
    // Without a font test every font counts as installed, so the query calls no font missing.
    if (!m_fontInstalled)
        q.fontInstalled = [](const QString&) { return true; };
    // Probes a throwaway record, so no item of the storyboard changes. The query goes to workers
    // as well, so the lambda captures nothing from the store.
    q.clipNeedsTurn = [](const QString& path) {
        storyboard::MyRec probed;
        probed.OriginalImageFileName = path;
        probed.ImageFileName = path;
        probed.isVideo = true;
        storyboard::probeVideoFile(probed);
        return probed.VideoRotateNeeded;
    };
    return q;
}

void DocumentStore::inform(const QString& text) const {
    skin::messageBox(m_window ? m_window->dialogParent() : nullptr, skin::MessageKind::Warning,
                     text, u8(fixed::kAppTitle), skin::Button::Ok);
}

void DocumentStore::letDocumentGo() {
    if (m_window)
        m_window->showSettings().clearDocumentParts();
}

// Needs m_window, and belongs on the main thread. The profile is stored by identifier and text,
// not by row, because its row may differ when the document is opened.
DocumentStore::Snapshot DocumentStore::snapshot() const {
    Snapshot s;
    storyboard::Storyboard& board = m_window->storyboard();
    for (int i = 0; i < board.pictures().count(); ++i)
        s.pictures.push_back(board.pictures().at(i));
    for (int i = 0; i < board.music().count(); ++i)
        s.music.push_back(board.music().at(i));
    s.show = m_window->showSettings();
    // The profile the combo shows now, by its identifier in the profile list.
    if (const output::ProfileTable* table = m_window->profileTable()) {
        const StoredProfile profile = storedProfile(*table, m_window->selectedProfile());
        s.show.ProfileId = profile.id;
        s.show.ProfileText = profile.text;
    }
    return s;
}

// Pictures come first, and music is written only if they succeeded. The show settings go into the
// picture list alone. An empty list writes no file, which openPath() allows for by testing that
// each file exists.
ListsWritten writeLists(const DocumentStore::Snapshot& s, const QString& folder,
                        documents::SaveMode mode, const documents::FileQuery& query) {
    ListsWritten out;
    documents::MediaFolder media(folder);
    const auto one = [&](const std::vector<storyboard::MyRec>& items, documents::ListKind kind,
                         const QString& name) -> core::Status {
        if (items.empty())
            return {};
        const auto written = documents::writeListFile(
            items, kind, kind == documents::ListKind::Pictures ? &s.show : nullptr, mode, &media,
            query);
        if (!written.ok())
            return core::fail(written.errorText());
        out.problems << written.value().problems;
        return writeBytes(folder + name, written.value().bytes);
    };
    out.status = one(s.pictures, documents::ListKind::Pictures, QStringLiteral("image.lif"));
    if (out.status.ok())
        out.status = one(s.music, documents::ListKind::Music, QStringLiteral("music.lif"));
    return out;
}

// Runs work on a thread of its own and returns when it has ended, so lambdas may capture the
// caller's locals by reference. User input is held back meanwhile; other events are handled in
// slices of up to 20 ms.
void DocumentStore::runWhilePumping(const std::function<void()>& work) {
    // Events run meanwhile: a document handed over now must not start a second open or save.
    m_busy = true;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(5);
    }
    // After join() the worker's results can be read without a lock.
    worker.join();
    m_busy = false;
}

// Percent of the document's file size: 30 MB unpacked of 40 gives 75. Outside an opening
// m_openSize is 0 and so is the answer; a count past the file size stays at 100.
int DocumentStore::progressPercent() const {
    if (m_openSize <= 0)
        return 0;
    return int(std::clamp<qint64>(m_unpacked.load() * 100 / m_openSize, 0, 100));
}

// ---- saving --------------------------------------------------------------------------------

core::Status DocumentStore::saveTo(const QString& target, bool complete) {
    if (!m_window || m_busy)
        return core::fail(u8(fixed::kSaveError));
    // Apart from autoSave()'s TlTmp2/, which lies under tempDir(), so that the two saves do not
    // clear each other's files.
    const QString work = m_paths.userTempFolder + QStringLiteral("TlTmp2/");
    if (!freshWorkFolder(work))
        return core::fail(u8(fixed::kSaveError));
    const Snapshot s = snapshot();
    const documents::FileQuery q = query();
    QWidget* window = m_window->dialogParent();
    if (window)
        window->setEnabled(false);
    ListsWritten lists;
    core::Status packed;
    runWhilePumping([&] {
        lists = writeLists(
            s, work, complete ? documents::SaveMode::Complete : documents::SaveMode::Settings, q);
        if (lists.status.ok())
            packed = documents::packFolderToDocument(work, target);
        files::deleteFilesByMask(work, QStringLiteral("*"));
    });
    if (window)
        window->setEnabled(true);
    // Shown here because the worker must not open dialogs; they come even when the save itself
    // failed.
    for (const QString& problem : std::as_const(lists.problems))
        inform(problem);
    SessionState& session = m_window->session();
    if (!lists.status.ok())
        return core::fail(lists.status.errorText());
    if (!packed.ok())
        return core::fail(u8(fixed::kSaveError));
    // Only a finished save changes the session's document and clears the modified mark; a failed
    // one leaves both as they were.
    session.currentDocument = target;
    session.documentModified = false;
    return {};
}

// Cancelling the dialog returns a failure with an empty text, which tells it from a real error.
// closingSaveDone is cleared on cancel and on failure alike.
core::Status DocumentStore::saveDocumentAs(bool complete) {
    if (!m_window)
        return core::fail(u8(fixed::kSaveError));
    SessionState& session = m_window->session();
    const QString type = u8(complete ? kCompleteDocumentType : kSettingsDocumentType);
    const QString suffix = complete ? QStringLiteral("padx") : QStringLiteral("pad");
    // Only the last suffix is dropped: "trip.2.pad" proposes "trip.2". A show without a document
    // gets a stock name from the language table.
    QString proposed = session.currentDocument.isEmpty()
                           ? uiText(u"Selectfrm", u"MyVideoAlbum")
                           : QFileInfo(session.currentDocument).completeBaseName();
    if (!m_sdd.isEmpty())
        proposed = QDir(m_sdd).filePath(proposed);
    const QString chosen =
        dialogs().saveFile(m_window->dialogParent(), QString(), proposed,
                           QStringLiteral("%1 (*.%2)").arg(type, suffix), suffix);
    if (chosen.isEmpty()) {
        session.closingSaveDone = false;
        return core::fail(QString());
    }
    m_sdd = QFileInfo(chosen).absolutePath() + QLatin1Char('/');
    m_window->saveOptionsToIni(QStringLiteral("SDD"), m_sdd);
    const core::Status saved = saveTo(chosen, complete);
    if (!saved.ok())
        session.closingSaveDone = false;
    return saved;
}

// Without a current document there is no target yet, so the dialog asks for one.
core::Status DocumentStore::saveCompleteDocument() {
    if (!m_window || m_window->session().currentDocument.isEmpty())
        return saveDocumentAs(true);
    return saveTo(m_window->session().currentDocument, true);
}

core::Status DocumentStore::saveSettingsDocument() {
    if (!m_window || m_window->session().currentDocument.isEmpty())
        return saveDocumentAs(false);
    return saveTo(m_window->session().currentDocument, false);
}

// ---- the automatic save --------------------------------------------------------------------

void DocumentStore::autoSave() {
    if (!m_window)
        return;
    // The save before must end first: both use the same work folder and target, and std::async may
    // start the new task before the assignment to m_autoSave would wait for the old one.
    waitForBackgroundSave();
    const Snapshot s = snapshot();
    // An empty show leaves the last automatic save as it is.
    if (s.pictures.empty() && s.music.empty())
        return;
    const QString work = m_paths.tempDir() + QStringLiteral("TlTmp2/");
    const QString target = m_paths.lastPad();
    const documents::FileQuery q = query();
    const std::function<void()> hook = m_autoSaveHook;
    // The task captures copies and not the store, so it does not read members the main thread may
    // change. A packing failure is logged, since a worker cannot show a dialog.
    m_autoSave = std::async(std::launch::async, [s, work, target, q, hook] {
        if (!freshWorkFolder(work))
            return;
        const ListsWritten lists = writeLists(s, work, documents::SaveMode::Settings, q);
        if (lists.status.ok()) {
            documents::PackChunkHook chunk;
            if (hook)
                chunk = [hook](const QString&) { hook(); };
            const core::Status packed = documents::packFolderToDocument(work, target, chunk);
            if (!packed.ok())
                qWarning("fotavia: automatic save failed: %s", qUtf8Printable(packed.errorText()));
        }
        files::deleteFilesByMask(work, QStringLiteral("*"));
    });
}

// valid() is false until the first automatic save, and wait() on such a future is undefined.
void DocumentStore::waitForBackgroundSave() {
    if (m_autoSave.valid())
        m_autoSave.wait();
}

// ---- opening -------------------------------------------------------------------------------

bool DocumentStore::askSaveBeforeReplace() {
    SessionState& session = m_window->session();
    const QString title = u8(fixed::kAppTitle);
    const auto ask = [&](const QString& text) {
        return skin::messageBox(m_window->dialogParent(), skin::MessageKind::Confirmation, text,
                                title, skin::Button::Yes | skin::Button::No | skin::Button::Cancel);
    };
    const storyboard::Storyboard& board = m_window->storyboard();
    const bool hasItems = board.pictures().count() > 0 || board.music().count() > 0;
    if (!session.currentDocument.isEmpty()) {
        if (!session.documentModified)
            return true;
        const skin::Button answer = ask(texts::formatText(
            u8(fixed::kSaveModifiedDocument), {QFileInfo(session.currentDocument).fileName()}));
        if (answer == skin::Button::Cancel)
            return false;
        if (answer == skin::Button::Yes) {
            const core::Status saved = isComplete(session.currentDocument) ? saveCompleteDocument()
                                                                           : saveSettingsDocument();
            showSaveError(m_window->dialogParent(), saved);
            return saved.ok();
        }
        return true;
    }
    if (!hasItems)
        return true;
    const skin::Button answer = ask(u8(kUnsavedLists));
    if (answer == skin::Button::Cancel)
        return false;
    if (answer == skin::Button::Yes) {
        const core::Status saved = saveDocumentAs(false);
        showSaveError(m_window->dialogParent(), saved);
        return saved.ok();
    }
    return true;
}

void DocumentStore::openDocumentCommand() {
    if (!m_window || !askSaveBeforeReplace())
        return;
    const QString filter =
        QStringLiteral("%1 (*.pad *.padx);;%2 (*.pad);;%3 (*.padx)")
            .arg(u8(kAllDocuments), u8(kSettingsDocumentType), u8(kCompleteDocumentType));
    const QStringList chosen =
        dialogs().openFiles(m_window->dialogParent(), QString(), m_odd, filter, false);
    if (chosen.isEmpty())
        return;
    m_odd = QFileInfo(chosen.first()).absolutePath() + QLatin1Char('/');
    m_window->saveOptionsToIni(QStringLiteral("ODD"), m_odd);
    // A document that was refused or could not be unpacked must not become the target of the next
    // save.
    if (openPath(chosen.first()))
        m_window->session().currentDocument = chosen.first();
}

bool DocumentStore::openDocument(const QString& path) {
    if (!m_window || m_busy)
        return false;
    if (m_window->session().openFromInstance && !askSaveBeforeReplace())
        return false;
    return openPath(path);
}

// Unpacks first and clears the lists after, so a document that cannot be unpacked leaves the
// present show alone. Once unpacked, only the picture list decides the result: a refused music
// list is passed over without a message.
bool DocumentStore::openPath(const QString& path) {
    SessionState& session = m_window->session();
    const QString tmp1 = m_paths.userTempFolder + QStringLiteral("TlTmp1/");
    if (!QDir().mkpath(tmp1))
        return false;
    ::chmod(QFile::encodeName(tmp1).constData(), 0700);
    const bool complete = isComplete(path);
    const qint64 size = QFileInfo(path).size();
    if (complete) {
        const qint64 freeBytes =
            m_freeSpace ? m_freeSpace(tmp1) : sys::freeDiskBytes(tmp1).valueOr(0);
        // Whole MiB are compared: a 120 MiB document with 160 free is refused, as 160 - 50 is 110,
        // and with 170 free it is accepted. A failed query of the disk counts as 0 free and
        // refuses.
        if (freeBytes / (1024 * 1024) - kSpareMiB < size / (1024 * 1024)) {
            inform(texts::formatText(u8(kNoRoom), {tmp1}));
            return false;
        }
    }
    // A fresh folder: an earlier document's media may still be named by the lists.
    const QString folder =
        files::uniqueName(tmp1 + QStringLiteral("doc"),
                          [](const QString& p) { return QFileInfo::exists(p); }) +
        QLatin1Char('/');
    m_openSize = size;
    m_unpacked = 0;
    core::Status unpacked;
    QWidget* window = m_window->dialogParent();
    if (window)
        window->setEnabled(false);
    runWhilePumping(
        [&] { unpacked = documents::unpackDocumentToFolder(path, folder, &m_unpacked); });
    if (window)
        window->setEnabled(true);
    m_openSize = 0;
    if (!unpacked.ok()) {
        QDir(folder).removeRecursively();
        skin::messageBox(window, skin::MessageKind::Error, u8(kOpenError), u8(fixed::kAppTitle),
                         skin::Button::Ok);
        return false;
    }
    storyboard::Storyboard& board = m_window->storyboard();
    if (board.pictures().count() > 0 || board.music().count() > 0)
        board.clearAllLists(false);
    const documents::SaveMode mode =
        complete ? documents::SaveMode::Complete : documents::SaveMode::Settings;
    // Reset before reading, since apply() can set it but does not clear it.
    m_itemRemoved = false;
    bool accepted = true;
    if (QFileInfo::exists(folder + QStringLiteral("image.lif")))
        accepted = readList(folder + QStringLiteral("image.lif"), documents::ListKind::Pictures,
                            mode, folder, false);
    if (QFileInfo::exists(folder + QStringLiteral("music.lif")))
        readList(folder + QStringLiteral("music.lif"), documents::ListKind::Music, mode, folder,
                 true);
    if (!complete)
        QDir(folder).removeRecursively(); // the lists name the media where they lie
    // An item dropped while reading (its picture would not load) makes the show differ from
    // the document: it stays modified, so that closing asks.
    session.documentModified = m_itemRemoved;
    return accepted;
}

// Reads a bare list file: no document folder goes with it, so it is resolved in the settings form
// with an empty folder.
bool DocumentStore::loadPictureList(const QString& path) {
    return m_window &&
           readList(path, documents::ListKind::Pictures, documents::SaveMode::Settings, {}, false);
}

bool DocumentStore::loadMusicList(const QString& path) {
    return m_window &&
           readList(path, documents::ListKind::Music, documents::SaveMode::Settings, {}, true);
}

// Parses, resolves and applies one list file. quiet silences only the refusal message; problems
// found while resolving and replaced fonts are still reported.
bool DocumentStore::readList(const QString& file, documents::ListKind kind,
                             documents::SaveMode mode, const QString& folder, bool quiet) {
    const documents::ParsedListFile parsed = documents::parseListFile(readBytes(file));
    if (parsed.refused) {
        if (!quiet)
            inform(texts::formatText(u8(kRefusedVersion), {u8(fixed::kAppTitle)}));
        return false;
    }
    const documents::ResolvedListFile read =
        documents::resolveListFile(parsed, mode, folder, query());
    for (const QString& problem : read.problems)
        inform(problem);
    apply(read, kind);
    if (read.fontReplaced)
        inform(u8(kFontReplaced));
    return true;
}

void DocumentStore::apply(const documents::ResolvedListFile& read, documents::ListKind kind) {
    storyboard::Storyboard& board = m_window->storyboard();
    storyboard::AddProgress& progress = board.progress();
    const QString adding = uiText(u"Main", u"AddCapton") + QStringLiteral(" : ");
    // The break below leaves only the loop, so endRestore() is reached after a cancel as well and
    // the two calls stay paired.
    board.beginRestore();
    progress.start(int(read.items.size()), adding);
    QStringList pictures;
    bool cancelled = false;
    for (const documents::StoredItem& item : read.items) {
        // Window events run before each item, so Cancel can be pressed; a change of the lists
        // meanwhile (nothing else may add or remove while opening) stops the reading too.
        const int before = board.pictures().count() + board.music().count();
        QCoreApplication::processEvents();
        if (progress.cancelled() || board.pictures().count() + board.music().count() != before) {
            cancelled = true;
            break;
        }
        storyboard::MyRec rec = item.rec;
        // Music items are marked vtButton, so the test below keeps their files out of the picture
        // names.
        if (kind == documents::ListKind::Music)
            rec.ValueType = storyboard::MyValueType::vtButton;
        if (rec.ValueType == storyboard::MyValueType::vtNone)
            pictures << rec.OriginalImageFileName;
        board.appendRestoredItem(rec);
        progress.setLabel(adding + rec.Text);
        progress.advance();
    }
    progress.finish();
    // Only files that became items are announced, so cell n is item n.
    if (!pictures.isEmpty())
        board.restorePictures(pictures);
    // The show-wide sections follow the items in the file: a cancelled reading never gets
    // to them.
    if (!cancelled && read.hasShowWide && kind == documents::ListKind::Pictures)
        applyShowWide(read);
    board.endRestore();
    // Wait for the thumbnails, then drop the items whose picture could not be read.
    while (board.board().loading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!pictures.isEmpty()) {
        // Counted around the removal: 10 items before and 9 after set the flag. Once set, it is
        // kept for the rest of the opening.
        const int before = board.pictures().count();
        board.autoDeleteBadItem();
        m_itemRemoved = m_itemRemoved || board.pictures().count() < before;
    }
}

void DocumentStore::applyShowWide(const documents::ResolvedListFile& read) {
    storyboard::ShowSettings& show = m_window->showSettings();
    // The background clip belongs to the decoration template, not to the list file.
    const QString bgVideo = show.BGVideoFile;
    show = read.show;
    show.BGVideoFile = bgVideo;
    if (!read.hasProfileId && !read.hasProfileText)
        return;
    // nullopt tells restoreProfile() that the file had no such value; the bare field could not
    // show that it was left out.
    const std::optional<int> id =
        read.hasProfileId ? std::optional<int>(read.show.ProfileId) : std::nullopt;
    const std::optional<QString> text =
        read.hasProfileText ? std::optional<QString>(read.show.ProfileText) : std::nullopt;
    if (output::ProfileTable* table = m_window->profileTable()) {
        const int row = restoreProfile(*table, m_window->selectedProfile(), id, text);
        // A negative row means there is no profile to select, and the present selection stays.
        if (row >= 0) {
            m_window->refreshProfileRow(row);
            m_window->selectProfile(row);
        }
    }
}

} // namespace project

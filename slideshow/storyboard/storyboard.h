#pragma once
// The storyboard as the main window drives it: the picture list with its thumbnail board, the
// music list, the running id counters, adding pictures and music, removing, clearing,
// reordering and replacing items, and the status texts. Everything the storyboard needs of
// the main window and of later parts (documents, preview pictures, the editor, the render
// table) goes through StoryboardHost, whose defaults do nothing.
//
// Threads: main thread only. Message boxes go through skin::messageBox, so tests answer them
// with a responder.

#include "platform/draw/random.h"
#include "platform/skin/message_box.h"
#include "slideshow/storyboard/add_progress.h"
#include "slideshow/storyboard/storyboard_list.h"
#include "slideshow/storyboard/storyboard_totals.h"
#include "slideshow/storyboard/thumbnail_board.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

class QWidget;

namespace storyboard {

class StoryboardHost {
public:
    virtual ~StoryboardHost() = default;
    // Owner of message boxes and dialogs.
    virtual QWidget* dialogParent() const { return nullptr; }
    // Caption of message boxes (the application title).
    virtual QString messageCaption() const { return {}; }
    // An interface text of the language file; english when the host has none.
    virtual QString text(QStringView section, QStringView key, const QString& english) const {
        Q_UNUSED(section);
        Q_UNUSED(key);
        return english;
    }
    // A video is being made: drops, removals and clears are refused.
    virtual bool isConverting() const { return false; }
    // DocumentModified.
    virtual void setDocumentModified() {}
    // AskSaveDocument: while items remain, asks whether to save a modified open document;
    // once both lists are empty, lets the open document go. False when the change that called
    // it must stop (the user cancelled, or the save asked for failed).
    virtual bool askSaveDocument() { return true; }
    // Lets window events run while a batch is added, so Cancel can be pressed.
    virtual void processEvents();
    // The first status panel (loading texts).
    virtual void setStatusText(const QString& text) { Q_UNUSED(text); }
    // The items of a batch are being made: the add gauge stands at position of maximum (the
    // taskbar shows it). Called as the making starts and after each item.
    virtual void itemsProgress(int position, int maximum) {
        Q_UNUSED(position);
        Q_UNUSED(maximum);
    }
    // The making of a batch's items ended (done or cancelled).
    virtual void itemsProgressEnded() {}
    // Line of the log memo.
    virtual void log(const QString& line) { Q_UNUSED(line); }
    // The editor for the picture item at index (page 0 editing, 2 transition).
    virtual void editImages(int index, int page) {
        Q_UNUSED(index);
        Q_UNUSED(page);
    }
    // Rebuilds the baked preview picture of the item at index.
    virtual void showPreviewPic(int index) { Q_UNUSED(index); }
    // The render table's "END" marker in row 0 of column 0 (pictures) or 8 (music).
    virtual void markRenderTableEnd(int column) { Q_UNUSED(column); }
    // The commands that follow the lists: make and preview (pictures present), the add
    // commands (not while a batch is added), the start-up picture panel (both lists empty).
    virtual void listsChanged(bool hasPictures, bool hasMusic, bool opening) {
        Q_UNUSED(hasPictures);
        Q_UNUSED(hasMusic);
        Q_UNUSED(opening);
    }
    // UpdateStatus with the counts and totals.
    virtual void statusChanged(const StatusTexts& texts, const PictureTotals& pictures,
                               const MusicTotals& music) {
        Q_UNUSED(texts);
        Q_UNUSED(pictures);
        Q_UNUSED(music);
    }
};

// Which entries of the remove menu are enabled (UpdatePopupMenu).
struct RemoveMenuState {
    bool removeSelectedAudio = false;
    bool removeSelectedImages = false;
    bool clearAllImages = false;
    bool clearAllAudios = false;
    bool clearAll = false;
};

class Storyboard : public QObject {
    Q_OBJECT
public:
    // host may be null (no host services); it must outlive the storyboard otherwise.
    explicit Storyboard(StoryboardHost* host, QObject* parent = nullptr);
    ~Storyboard() override;

    StoryboardList& pictures() { return m_pictures; }
    StoryboardList& music() { return m_music; }
    const StoryboardList& pictures() const { return m_pictures; }
    const StoryboardList& music() const { return m_music; }
    ThumbnailBoard& board() { return m_board; }
    AddProgress& progress() { return m_progress; }

    // The generator of the presets' random draws: one object, seeded once (tests seed it).
    draw::Random& random() { return m_random; }
    void setTemplatePreset(int preset) { m_templatePreset = preset; }
    int templatePreset() const { return m_templatePreset; }
    // Folder of converted clip buffers.
    void setVideoBufferFolder(const QString& folder) { m_videoBufferFolder = folder; }
    int picIdCount() const { return m_picIdCount; }
    int musicIdCount() const { return m_musicIdCount; }
    bool opening() const { return m_opening; }

    // AddNodeToList: appends a picture or clip item made from d with the preset; its Id is
    // d.Id + the next picture counter. Returns its row.
    int addNodeToList(const MyRec& d, int preset);
    // AddMusicNodeToList: appends a music item; Id = d.Id + the next music counter.
    int addMusicNodeToList(const MyRec& d);

    // The add-pictures command after its dialog: new cells on the board, loaders started;
    // the items follow when the loaders end (addImagesToList). isVideo marks a batch of clips.
    // Nothing is added while a batch is added or a video is being made.
    void addPictureFiles(const QStringList& files, bool isVideo = false);
    // AddImagesToList: one item per board cell from firstIndex on, until Cancel; then the
    // cells without an item and the cells that failed to load are dropped, and batchAdded is
    // emitted. Window events run before each item; when they changed the board (a quiet
    // clear), the making stops there.
    void addImagesToList(int firstIndex, bool isVideo);
    // The add-music command after its dialog: adds the files in order; a file the decoder
    // cannot open or without audio shows its error box and ends the command, files before it
    // stay. Returns how many were added.
    int addMusicFiles(const QStringList& files);

    // A restore of a picture list file: thumbnails only, the items come from the reader.
    void restorePictures(const QStringList& files);
    // The reader's items: beginRestore() raises opening(); appendRestoredItem() appends rec
    // as it was stored to the list of its ValueType, with a fresh Id ("Pictrues" or "Musics" +
    // the next counter) and TaskID (the next picture counter), and returns its row;
    // endRestore() lowers opening(), rebuilds the preview of every edited picture
    // (showPreviewPic) and refreshes the descriptions, commands and status.
    void beginRestore();
    int appendRestoredItem(const MyRec& rec);
    void endRestore();
    // ClearBadImageVideo: drops the cells that got no item (after a cancel), then every cell
    // whose file could not be read together with its item, silently.
    void clearBadImageVideo();
    // After a restore: removes every cell without a thumbnail, its item with the warning box.
    void autoDeleteBadItem();

    // Removal and clearing. Each asks first and acts only on Yes; none acts while a video is
    // being made. Each returns true when it removed something.
    bool removeSelectedImages();
    bool removeSelectedAudio(const std::vector<int>& rows);
    bool deleteMusicByIcon(int row);
    bool removeCellAsked(int index); // the hover bar's remove button
    bool clearAllImages();
    bool clearAllAudios();
    // ClearAllLists: asks when asked is true (a command); the program calls it quietly.
    bool clearAllLists(bool asked);
    // RemoveImageFromList: deletes the picture item at index, with the warning box when
    // showErrMsg (used when a restored file could not be loaded).
    void removeImageFromList(int index, bool showErrMsg);

    // The board's drag: moves item and cell together.
    void changeListItem(int selectedId, int insertedId);
    // Replaces the file of the picture item at index; false (with the error box) when the
    // new file is no readable picture, or for a clip.
    bool replaceItemFile(int index, const QString& path);
    // The flip and rotate buttons on the item at index: tag 0 horizontal flip = down, 1
    // vertical flip = down, 2 right 90, 3 left 90, 4 half turn.
    void flipOrRotate(int index, int tag, bool down);

    // The editor for the item at index: page 0 editing, 2 the transition page.
    void requestEdit(int index, int page) { m_host->editImages(index, page); }

    // UpdateDescription: every cell's description mark from its item's timed texts.
    void updateDescription();
    // UpdateStatus: recomputes counts and totals and hands them to the host.
    void updateStatus();
    RemoveMenuState removeMenuState() const;
    // The file of the first highlighted board cell; empty when none.
    QString selectedPictureFile() const;
    // CheckDescription: some picture item has timed texts.
    bool checkDescription() const;

Q_SIGNALS:
    void itemsChanged();
    // A batch's items were made (addImagesToList ended, also after a cancel).
    void batchAdded();

private:
    QString text(const char* section, const char* key, const char* english) const;
    skin::Button ask(const QString& question) const;
    void inform(skin::MessageKind kind, const QString& message) const;
    void notifyLists();
    void removeCellAndItem(int index);

    StoryboardHost* m_host;
    StoryboardHost m_nullHost;
    StoryboardList m_pictures{ListKind::Pictures};
    StoryboardList m_music{ListKind::Music};
    ThumbnailBoard m_board;
    AddProgress m_progress;
    draw::Random m_random;
    int m_templatePreset = 0;
    QString m_videoBufferFolder;
    int m_picIdCount = 0;
    int m_musicIdCount = 0;
    bool m_opening = false;
};

} // namespace storyboard

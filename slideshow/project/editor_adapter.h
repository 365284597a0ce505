#pragma once
// The real slide editor behind the hand-off's SlideEditor interface, for every way in: a
// storyboard picture (slide mode, its timed captions too), the header and trailer pictures
// (header mode) and the album frame. In slide mode the editor works on the storyboard's items
// through StoryboardItems; in the other modes the record the hand-off passes is its only item.
// The working picture is the hand-off's own.
//
// Main thread only. The working picture outlives the adapter.

#include "slideshow/editor/editor_host.h"
#include "slideshow/project/editor_handoff.h"

#include <QImage>

#include <functional>
#include <memory>

namespace editor {
class EditWindow;
}

namespace project {

// What the editor reaches of the storyboard in slide mode.
struct StoryboardItems {
    std::function<int()> count;
    // The picture item at index, null outside the list.
    std::function<storyboard::MyRec*(int index)> record;
    // Selects the item's board cell.
    std::function<void(int index)> focus;
    // Loads item index into the working picture for kind (the editor's previous and next);
    // false when it could not be read (the picture is then black).
    std::function<bool(int index, editor::EditorKind kind)> load;
    // OK or apply wrote the item at index.
    std::function<void(int index, editor::EditorKind kind)> written;
    // Copy to all slides wrote the item at index; the problems its bake met, once each.
    std::function<QStringList(int index, editor::EditorKind kind)> copied;
    // The bake of the item at index after a copy to all slides (slide mode), from a snapshot
    // of its record: the work runs on a worker thread, its store on the main thread.
    std::function<editor::CopyWork(int index)> bake;
    // The board's 96 x 96 thumbnail of the item (null while none) and its description mark's
    // text (empty: no mark), for the editor's strip.
    std::function<QImage(int index)> thumbnail;
    std::function<QString(int index)> mark;
};

class EditorAdapter : public SlideEditor, private editor::EditorHost {
public:
    // What the adapter reaches of the main window; each may be empty.
    struct Links {
        std::function<void()> modified;                 // the user changed something
        std::function<void(const QString&)> albumFrame; // the album frame's OK chose it
        std::function<editor::ShowFacts()> showFacts;   // the show's state
        // The decoration pages' folders (each ending in '/') and the add-picture dialog's
        // remembered folder with its store.
        std::function<QString()> programFolder;
        std::function<QString()> dataFolder;
        std::function<QString()> pictureFolder;
        std::function<void(const QString&)> setPictureFolder;
        // The copy to all slides: its pool's size and the launcher icon's progress.
        std::function<int()> copyWorkers;
        std::function<sys::TaskbarProgress*()> taskbar;
    };
    EditorAdapter(WorkingPicture& working, Links links, StoryboardItems items = {});
    ~EditorAdapter() override;

    // Opens the editor on node in the setup's mode (in slide mode on the storyboard's item
    // setup.editImageId, node being that item); modal returns after the window closed. OK
    // writes the edited fields before the close handler runs.
    void open(const EditorSetup& setup, storyboard::MyRec& node, bool modal) override;
    // The editor's preview as it stood when OK wrote the record; null after Cancel.
    QImage previewPicture() const override { return m_preview; }
    // The open window, null when none.
    editor::EditWindow* window() const { return m_window.get(); }
    bool isOpen() const { return m_window != nullptr; }

private:
    QString text(const char* section, const char* key, const char* english) const override;
    QString messageCaption() const override;
    int itemCount() const override;
    storyboard::MyRec* recordAt(int index) override;
    int indexOfId(const QString& id) const override;
    void focusItem(int index) override;
    const draw::Bitmap& workingPicture() const override { return m_working.picture; }
    bool loadWorkingPicture(int index, editor::EditorKind kind) override;
    void setDocumentModified() override;
    void recordWritten(int index, editor::EditorKind kind) override;
    void editorClosed() override;
    editor::ShowFacts showFacts() const override { return m_facts; }
    void albumFrameChosen(const QString& file) override;
    QStringList recordCopied(int index, editor::EditorKind kind) override;
    editor::CopyWork copyWork(int index, editor::EditorKind kind) override;
    int copyWorkers() const override;
    sys::TaskbarProgress* taskbar() override;
    QString programFolder() const override;
    QString dataFolder() const override;
    QImage thumbnailAt(int index) const override;
    QString descriptionMarkAt(int index) const override;
    QString pictureFolder() const override;
    void setPictureFolder(const QString& folder) override;

    WorkingPicture& m_working;
    Links m_links;
    StoryboardItems m_items;
    editor::ShowFacts m_facts;           // as the opening found them
    bool m_onStoryboard = false;         // slide mode: the items are the storyboard's
    storyboard::MyRec* m_node = nullptr; // the only item otherwise; valid while open
    std::unique_ptr<editor::EditWindow> m_window;
    QImage m_preview;
};

} // namespace project

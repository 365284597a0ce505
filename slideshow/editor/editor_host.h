#pragma once
// What the slide editor needs of the window that opens it: texts, the storyboard's records
// (found again by index or Id, never through a pointer kept across list changes), the working
// picture it lends, and the write-back. The main window implements it; tests may too.
//
// Main thread only.

#include "slideshow/editor/copy_run.h"
#include "slideshow/editor/editor_mode.h"
#include "slideshow/storyboard/my_rec.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace draw {
class Bitmap;
}
namespace sys {
class TaskbarProgress;
}

namespace editor {

// What the show around the edited record holds, as the opener knows it while the editor is
// open: the album frame's picture, the decoration template and the automatic cutting option,
// and the output aspect the editor shades cut-off parts by.
struct ShowFacts {
    QString albumFramePicture;   // the album frame's file; empty when there is none
    bool templateActive = false; // a decoration template is on
    bool autoCut = false;        // pictures are cut to the output aspect
    // ReRate: output width / height (with a template, the template slot's); 0 when unknown.
    double outputAspect = 0.0;
    // The show's watermark (captions and pictures strings), which the album frame's preview
    // shows over its border.
    QString watermarkTexts;
    QString watermarkPictures;
};

class EditorHost {
public:
    virtual ~EditorHost() = default;
    // An interface text; english when the language file has none.
    virtual QString text(const char* section, const char* key, const char* english) const = 0;
    // Caption of message boxes.
    virtual QString messageCaption() const = 0;

    // The storyboard's picture items.
    virtual int itemCount() const = 0;
    // The record at index, null outside the list. Valid until the list changes.
    virtual storyboard::MyRec* recordAt(int index) = 0;
    // The index of the record with id, -1 when it is gone.
    virtual int indexOfId(const QString& id) const = 0;
    // Focuses the storyboard item at index.
    virtual void focusItem(int index) = 0;

    // The working picture the host lends (its SourceBitmap); the editor reads it and never
    // frees it. Valid while the editor is open.
    virtual const draw::Bitmap& workingPicture() const = 0;
    // Loads the picture item at index into the working picture for kind (navigation); false
    // when it could not be read (the working picture is then black at the item's size).
    virtual bool loadWorkingPicture(int index, EditorKind kind) = 0;

    // The user changed something in the editor: the document counts as modified.
    virtual void setDocumentModified() = 0;
    // The record at index was written by OK or apply: rebake it (slide mode), refresh its
    // description mark (timed captions), mark the document modified.
    virtual void recordWritten(int index, EditorKind kind) = 0;
    // The record at index took a copy of the edited item's settings: rebake it from its own
    // picture (slide mode; never from the working picture) or refresh its description mark
    // (timed captions). Returns the texts of the problems met (a picture that cannot be
    // read, say) without showing them: the editor tells each once after the whole copy.
    virtual QStringList recordCopied(int index, EditorKind kind) {
        (void)index;
        (void)kind;
        return {};
    }
    // The bake of the record at index after it took a copy (slide mode), made from a snapshot
    // of the record now: the work runs on a worker thread and loads the item's own picture;
    // its store writes the outcome into the record (found again by Id) and the board. By
    // default the work does nothing and the store is recordCopied().
    virtual CopyWork copyWork(int index, EditorKind kind) {
        return [this, index, kind]() -> CopyStore {
            return [this, index, kind] { return CopyStored{index, recordCopied(index, kind)}; };
        };
    }
    // Workers the copy's bakes may use at once; at least 1.
    virtual int copyWorkers() const { return 1; }
    // The program's progress on its launcher icon, which follows the copy; null for none.
    virtual sys::TaskbarProgress* taskbar() { return nullptr; }
    // The window is closing (after OK or Cancel); the host re-enables itself.
    virtual void editorClosed() = 0;

    // The show's facts; none by default.
    virtual ShowFacts showFacts() const { return {}; }
    // The album frame's OK or apply: file is the chosen picture, empty for none.
    virtual void albumFrameChosen(const QString& file) { (void)file; }
    // Folders of the decoration pages, each ending in '/': the program folder holds the
    // shipped stickers and borders (read only), the data folder the imported borders. Empty:
    // the galleries stay empty.
    virtual QString programFolder() const { return {}; }
    virtual QString dataFolder() const { return {}; }
    // The strip's pictures: the storyboard's 96 x 96 thumbnail of the item at index (null while
    // it has none) and the text of its description mark (empty: no mark).
    virtual QImage thumbnailAt(int index) const {
        (void)index;
        return {};
    }
    virtual QString descriptionMarkAt(int index) const {
        (void)index;
        return {};
    }
    // The add-picture dialog's remembered folder and its store (the settings key "DOD").
    virtual QString pictureFolder() const { return {}; }
    virtual void setPictureFolder(const QString& folder) { (void)folder; }
};

} // namespace editor

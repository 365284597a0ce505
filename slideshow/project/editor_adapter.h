#pragma once
// The real slide editor behind the hand-off's SlideEditor interface, for the more-settings
// window's parts: the header and trailer pictures (header mode) and the album frame. The
// record the hand-off passes is the editor's only item; the working picture is the hand-off's
// own. Slides are edited through the main window's editor link and never come here: a slide
// request closes at once, as Cancel does.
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

class EditorAdapter : public SlideEditor, private editor::EditorHost {
public:
    // What the adapter reaches of the main window; each may be empty.
    struct Links {
        std::function<void()> modified;                 // the user changed something
        std::function<void(const QString&)> albumFrame; // the album frame's OK chose it
        std::function<editor::ShowFacts()> showFacts;   // the show's state
    };
    EditorAdapter(WorkingPicture& working, Links links);
    ~EditorAdapter() override;

    // Opens the editor on node in the setup's mode; modal returns after the window closed.
    // OK writes the edited fields into node before the close handler runs.
    void open(const EditorSetup& setup, storyboard::MyRec& node, bool modal) override;
    // The editor's preview as it stood when OK wrote the record; null after Cancel.
    QImage previewPicture() const override { return m_preview; }
    // The open window, null when none.
    editor::EditWindow* window() const { return m_window.get(); }

private:
    QString text(const char* section, const char* key, const char* english) const override;
    QString messageCaption() const override;
    int itemCount() const override { return m_node ? 1 : 0; }
    storyboard::MyRec* recordAt(int index) override { return index == 0 ? m_node : nullptr; }
    int indexOfId(const QString& id) const override;
    void focusItem(int) override {}
    const draw::Bitmap& workingPicture() const override { return m_working.picture; }
    bool loadWorkingPicture(int, editor::EditorKind) override { return true; }
    void setDocumentModified() override;
    void recordWritten(int index, editor::EditorKind kind) override;
    void editorClosed() override;
    editor::ShowFacts showFacts() const override { return m_facts; }
    void albumFrameChosen(const QString& file) override;

    WorkingPicture& m_working;
    Links m_links;
    editor::ShowFacts m_facts;           // as the opening found them
    storyboard::MyRec* m_node = nullptr; // valid while the window is open
    std::unique_ptr<editor::EditWindow> m_window;
    QImage m_preview;
};

} // namespace project

#pragma once
// The hand-off's clip settings served by the editor's clip window: the record's values go in,
// the window runs modally, OK brings them back and sets the tag. Tests may answer the window
// themselves through the run seam instead of exec().
//
// Main thread only.

#include "slideshow/project/editor_handoff.h"

#include <functional>

class QWidget;

namespace editor {
class VideoItemWindow;
}

namespace project {

class ClipSettingsWindow : public ClipSettings {
public:
    explicit ClipSettingsWindow(QWidget* parent = nullptr) : m_parent(parent) {}
    void exec(ClipSettingsRecord& record) override;

    // Runs the shown window and answers whether it was confirmed; exec() by default.
    using Run = std::function<bool(editor::VideoItemWindow& window)>;
    void setRun(Run run) { m_run = std::move(run); }

private:
    QWidget* m_parent;
    Run m_run;
};

} // namespace project

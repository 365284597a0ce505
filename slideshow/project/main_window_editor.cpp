// The main window's way to the slide editor: the board's edit and transition buttons, its
// double click, the board menu's timed captions and the preview panel's buttons all go through
// the hand-off (EditorHandoff), which lends the working picture to the editor behind it
// (EditorAdapter); OK writes the record and rebakes the slide from that picture.

#include "slideshow/project/main_window.h"
#include "slideshow/project/main_window_parts.h"

#include "slideshow/decoration/decoration_string.h"
#include "slideshow/editor/edit_window.h"
#include "slideshow/project/editor_adapter.h"
#include "slideshow/storyboard/image_list_board.h"
#include "slideshow/storyboard/thumbnail_board.h"

#include <QMenu>
#include <QTimer>

namespace project {

void MainWindow::editImages(int index, int page) {
    // One editor at a time, and none while a batch is being added or a video is being made.
    if (editorOpen() || m_storyboard->opening() || m_storyboard->board().loading() ||
        m_editingLocked)
        return;
    int item = 0;
    const editor::EditorKind kind = editor::kindOfEditIndex(index, item);
    if (kind == editor::EditorKind::AlbumFrame)
        return; // the more-settings window opens it, through the hand-off
    if (item < 0 || item >= m_storyboard->pictures().count())
        return;
    handoff().editImages(kind == editor::EditorKind::TimedCaption ? item + kTimedCaptionId : item,
                         page);
}

void MainWindow::addDescriptionMenuEntry(QMenu* menu) {
    const std::vector<int> cells = m_storyboard->board().highlighted();
    if (cells.empty() || cells.front() >= m_storyboard->pictures().count())
        return;
    const int index = cells.front();
    const storyboard::MyRec& rec = m_storyboard->pictures().at(index);
    if (rec.isVideo)
        return;
    const bool described = decoration::hasEnabledEntry(rec.VideoAddTexts);
    QAction* entry = menu->addAction(
        QString::fromUtf8(described ? "画像の説明文を編集" : "画像に説明文を追加"), this,
        [this, index] { editImages(index + editor::kTimedCaptionOffset, 0); });
    entry->setObjectName(QStringLiteral("popupMenuDescription"));
    entry->setEnabled(!m_editingLocked && !m_storyboard->opening());
}

editor::EditWindow* MainWindow::slideEditor() const {
    return m_editorAdapter ? m_editorAdapter->window() : nullptr;
}

bool MainWindow::editorOpen() const {
    return (m_editorAdapter && m_editorAdapter->isOpen()) || (m_handoff && m_handoff->editing());
}

void MainWindow::makeEditor() {
    StoryboardItems items;
    items.count = [this] { return m_storyboard->pictures().count(); };
    items.record = [this](int index) -> storyboard::MyRec* {
        storyboard::StoryboardList& pictures = m_storyboard->pictures();
        return index >= 0 && index < pictures.count() ? &pictures.at(index) : nullptr;
    };
    items.focus = [this](int index) { selectCell(index); };
    items.load = [this](int index, editor::EditorKind kind) {
        return handoff().loadItemPicture(index, kind == editor::EditorKind::TimedCaption);
    };
    items.written = [this](int index, editor::EditorKind kind) {
        m_session.documentModified = true;
        if (kind == editor::EditorKind::Slide) {
            // Always through showPreviewPic: it decides from the record itself whether
            // anything (a flip or a crop included) needs a baked picture.
            showPreviewPic(index, &m_working.picture);
        } else if (kind == editor::EditorKind::TimedCaption) {
            m_storyboard->updateDescription();
        }
        m_storyboard->updateStatus();
    };
    m_editorAdapter = std::make_unique<EditorAdapter>(
        m_working, [this] { m_session.documentModified = true; }, std::move(items));
    handoff().setSlideEditor(m_editorAdapter.get());
}

void MainWindow::selectCell(int index) {
    storyboard::ThumbnailBoard& board = m_storyboard->board();
    if (index < 0 || index >= board.count())
        return;
    board.clearHighlights();
    board.setHighlighted(index, true);
    board.setAnchor(index);
    if (m_imageBoard)
        m_imageBoard->update();
}

void MainWindow::editorClosed() {
    schedulePendingDocument();
    if (std::exchange(m_closeAfterEditor, false))
        QTimer::singleShot(0, this, [this] { close(); });
    // The editor had the working picture under its own key: the preview shows the item again.
    focusChanged();
}

} // namespace project

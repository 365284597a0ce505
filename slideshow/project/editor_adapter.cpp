/*
 * Opens one edit window at a time and answers its questions as its host. It works in two modes,
 * chosen in open: on the storyboard, indexes are passed to the functions in m_items; otherwise the
 * single record handed to open is index 0. Most callbacks branch on m_onStoryboard for this, and
 * editorClosed resets it. The functions in m_links and m_items may be unset, and the callbacks
 * then fall back to a neutral answer such as an empty string, null or zero.
 */
#include "slideshow/project/editor_adapter.h"

#include "slideshow/editor/edit_window.h"
#include "slideshow/project/ui_texts.h"

#include <QEventLoop>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <optional>

namespace project {

namespace {

// The editor's kind for the hand-off's mode; the hand-off names a header or trailer record
// by its Id.
editor::EditorKind kindOf(const EditorSetup& setup, const storyboard::MyRec& node) {
    // The mode is tested before timedCaptions, which counts only outside these two modes. In this
    // mode any Id other than exactly "Trailer" means the header.
    if (setup.mode == kHeaderTrailerMode)
        return node.Id == QLatin1String("Trailer") ? editor::EditorKind::Trailer
                                                   : editor::EditorKind::Header;
    if (setup.mode == kAlbumFrameMode)
        return editor::EditorKind::AlbumFrame;
    return setup.timedCaptions ? editor::EditorKind::TimedCaption : editor::EditorKind::Slide;
}

} // namespace

EditorAdapter::EditorAdapter(WorkingPicture& working, Links links, StoryboardItems items)
    : m_working(working), m_links(std::move(links)), m_items(std::move(items)) {}

EditorAdapter::~EditorAdapter() = default;

void EditorAdapter::open(const EditorSetup& setup, storyboard::MyRec& node, bool modal) {
    const editor::EditorKind kind = kindOf(setup, node);
    const bool onStoryboard =
        kind == editor::EditorKind::Slide || kind == editor::EditorKind::TimedCaption;
    // Refuses when an editor is already open or the storyboard offers no record function, and
    // still calls closed() so that a caller waiting for the end hears it. This test is also why
    // indexOfId can call m_items.record without checking it.
    if (m_window || (onStoryboard && !m_items.record)) {
        closed();
        return;
    }
    m_onStoryboard = onStoryboard;
    // Not owned: the caller's record must live until editorClosed clears this pointer, which for a
    // non-modal editor is after open has returned.
    m_node = onStoryboard ? nullptr : &node;
    m_preview = QImage();
    m_facts = m_links.showFacts ? m_links.showFacts() : editor::ShowFacts{};
    if (!onStoryboard) {
        // A header, trailer or album frame edits what the hand-off's set-up names.
        m_facts.albumFramePicture = setup.videoFrameFile;
        m_facts.templateActive = setup.reRate > 0;
    }
    // Index 0 is the one index recordAt answers outside the storyboard.
    const int index = onStoryboard ? setup.editImageId : 0;
    // The transition page is asked for through the constructor's last argument; the caption and
    // border pages are activated afterwards.
    m_window = std::make_unique<editor::EditWindow>(
        static_cast<editor::EditorHost&>(*this), kind, index,
        kind == editor::EditorKind::Slide && setup.activeRequest == kTransitionPageRequest);
    if (!onStoryboard && !setup.caption.isEmpty())
        m_window->setWindowTitle(setup.caption);
    // The preview panel's add-caption and add-border buttons open on their page.
    if (kind == editor::EditorKind::Slide && setup.activeRequest == kCaptionPageRequest)
        m_window->activatePage(editor::kPageCaptions);
    else if (kind == editor::EditorKind::Slide && setup.activeRequest == kBorderPageRequest)
        m_window->activatePage(editor::kPageBorder);
    // Becomes null by itself if the window is destroyed while it is being shown, so the test after
    // show() does not touch a dead object.
    QPointer<editor::EditWindow> shown = m_window.get();
    QEventLoop loop;
    if (modal)
        QObject::connect(shown, &editor::EditWindow::closed, &loop, &QEventLoop::quit);
    m_window->show();
    // A quit sent before exec() has no effect, so a window that closed during show() would leave
    // the loop waiting forever; a window no longer visible skips it.
    if (modal && shown && shown->isVisible())
        loop.exec();
}

QString EditorAdapter::text(const char* section, const char* key, const char* english) const {
    return uiTextOr(section, key, english);
}

QString EditorAdapter::messageCaption() const {
    return QString::fromUtf8(fixed::kAppTitle);
}

int EditorAdapter::itemCount() const {
    if (m_onStoryboard)
        return m_items.count ? m_items.count() : 0;
    return m_node ? 1 : 0;
}

// Null for any index other than 0 outside the storyboard, and when no record function is set.
storyboard::MyRec* EditorAdapter::recordAt(int index) {
    if (m_onStoryboard)
        return m_items.record ? m_items.record(index) : nullptr;
    return index == 0 ? m_node : nullptr;
}

// Returns the first match, or -1 when there is none; positions whose record is null are passed
// over.
int EditorAdapter::indexOfId(const QString& id) const {
    if (!m_onStoryboard)
        return m_node && m_node->Id == id ? 0 : -1;
    const int count = itemCount();
    for (int i = 0; i < count; ++i) {
        const storyboard::MyRec* rec = m_items.record(i);
        if (rec && rec->Id == id)
            return i;
    }
    return -1;
}

void EditorAdapter::focusItem(int index) {
    if (m_onStoryboard && m_items.focus)
        m_items.focus(index);
}

// A missing load function also counts as success, since there is then nothing to load.
bool EditorAdapter::loadWorkingPicture(int index, editor::EditorKind kind) {
    // Outside slide mode the hand-off has loaded the only picture there is.
    if (!m_onStoryboard || !m_items.load)
        return true;
    return m_items.load(index, kind);
}

void EditorAdapter::setDocumentModified() {
    if (m_links.modified)
        m_links.modified();
}

void EditorAdapter::albumFrameChosen(const QString& file) {
    if (m_links.albumFrame)
        m_links.albumFrame(file);
}

// With a copied function set, marking the document as modified is left to it; the fallback marks
// it here and returns an empty list.
QStringList EditorAdapter::recordCopied(int index, editor::EditorKind kind) {
    if (m_onStoryboard && m_items.copied)
        return m_items.copied(index, kind);
    setDocumentModified();
    return {};
}

// Only slides on the storyboard use the bake function; every other kind gets the base class's
// work.
editor::CopyWork EditorAdapter::copyWork(int index, editor::EditorKind kind) {
    if (m_onStoryboard && kind == editor::EditorKind::Slide && m_items.bake)
        return m_items.bake(index);
    return EditorHost::copyWork(index, kind);
}

// At least 1, even when the link answers 0 or less.
int EditorAdapter::copyWorkers() const {
    return m_links.copyWorkers ? std::max(1, m_links.copyWorkers()) : 1;
}

sys::TaskbarProgress* EditorAdapter::taskbar() {
    return m_links.taskbar ? m_links.taskbar() : nullptr;
}

QString EditorAdapter::programFolder() const {
    return m_links.programFolder ? m_links.programFolder() : QString();
}

QString EditorAdapter::dataFolder() const {
    return m_links.dataFolder ? m_links.dataFolder() : QString();
}

QImage EditorAdapter::thumbnailAt(int index) const {
    return m_onStoryboard && m_items.thumbnail ? m_items.thumbnail(index) : QImage();
}

QString EditorAdapter::descriptionMarkAt(int index) const {
    return m_onStoryboard && m_items.mark ? m_items.mark(index) : QString();
}

QString EditorAdapter::pictureFolder() const {
    return m_links.pictureFolder ? m_links.pictureFolder() : QString();
}

void EditorAdapter::setPictureFolder(const QString& folder) {
    if (m_links.setPictureFolder)
        m_links.setPictureFolder(folder);
}

// On the storyboard the written function takes over and nothing is marked here. Otherwise the
// preview is copied into m_preview, which outlives the window and stays until the next open clears
// it, and the document is marked as modified.
void EditorAdapter::recordWritten(int index, editor::EditorKind kind) {
    if (m_onStoryboard) {
        if (m_items.written)
            m_items.written(index, kind);
        return;
    }
    if (m_window)
        m_preview = m_window->preview()->pixmap().toImage();
    setDocumentModified();
}

// The state is cleared and m_window emptied before closed() is called, so a new open made in
// answer to it is not refused as a second editor.
void EditorAdapter::editorClosed() {
    m_node = nullptr;
    m_onStoryboard = false;
    // The window is closing from its own handler: it goes once that handler has returned.
    if (m_window)
        m_window.release()->deleteLater();
    closed();
}

} // namespace project

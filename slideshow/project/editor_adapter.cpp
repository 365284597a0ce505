#include "slideshow/project/editor_adapter.h"

#include "slideshow/editor/edit_window.h"
#include "slideshow/project/ui_texts.h"

#include <QEventLoop>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include <optional>

namespace project {

namespace {

// The editor's kind for the hand-off's mode; the hand-off names a header or trailer record
// by its Id.
std::optional<editor::EditorKind> kindOf(const EditorSetup& setup, const storyboard::MyRec& node) {
    if (setup.mode == kHeaderTrailerMode)
        return node.Id == QLatin1String("Trailer") ? editor::EditorKind::Trailer
                                                   : editor::EditorKind::Header;
    if (setup.mode == kAlbumFrameMode)
        return editor::EditorKind::AlbumFrame;
    return std::nullopt;
}

} // namespace

EditorAdapter::EditorAdapter(WorkingPicture& working, Links links)
    : m_working(working), m_links(std::move(links)) {}

EditorAdapter::~EditorAdapter() = default;

void EditorAdapter::open(const EditorSetup& setup, storyboard::MyRec& node, bool modal) {
    const std::optional<editor::EditorKind> kind = kindOf(setup, node);
    if (!kind || m_window) {
        closed();
        return;
    }
    m_node = &node;
    m_preview = QImage();
    m_facts = m_links.showFacts ? m_links.showFacts() : editor::ShowFacts{};
    // The hand-off's set-up is what this opening edits.
    m_facts.albumFramePicture = setup.videoFrameFile;
    m_facts.templateActive = setup.reRate > 0;
    m_window = std::make_unique<editor::EditWindow>(static_cast<editor::EditorHost&>(*this), *kind,
                                                    0, false);
    if (!setup.caption.isEmpty())
        m_window->setWindowTitle(setup.caption);
    QPointer<editor::EditWindow> shown = m_window.get();
    QEventLoop loop;
    if (modal)
        QObject::connect(shown, &editor::EditWindow::closed, &loop, &QEventLoop::quit);
    m_window->show();
    if (modal && shown && shown->isVisible())
        loop.exec();
}

QString EditorAdapter::text(const char* section, const char* key, const char* english) const {
    return uiTextOr(section, key, english);
}

QString EditorAdapter::messageCaption() const {
    return QString::fromUtf8(fixed::kAppTitle);
}

int EditorAdapter::indexOfId(const QString& id) const {
    return m_node && m_node->Id == id ? 0 : -1;
}

void EditorAdapter::setDocumentModified() {
    if (m_links.modified)
        m_links.modified();
}

void EditorAdapter::albumFrameChosen(const QString& file) {
    if (m_links.albumFrame)
        m_links.albumFrame(file);
}

void EditorAdapter::recordWritten(int, editor::EditorKind) {
    if (m_window)
        m_preview = m_window->preview()->pixmap().toImage();
    setDocumentModified();
}

void EditorAdapter::editorClosed() {
    m_node = nullptr;
    // The window is closing from its own handler: it goes once that handler has returned.
    if (m_window)
        m_window.release()->deleteLater();
    closed();
}

} // namespace project

// The main window's hand-off to the slide editor: the board's edit and transition buttons and
// its double click open the editor on an item; OK writes the record and rebakes the slide
// from the working picture the editor borrowed.

#include "slideshow/project/main_window.h"
#include "slideshow/project/main_window_parts.h"

#include "slideshow/decoration/decoration_string.h"
#include "slideshow/render/output/output_options.h"
#include "slideshow/render/slide/picture_loader.h"
#include "slideshow/render/slide/slide_picture.h"
#include "slideshow/storyboard/image_list_board.h"
#include "slideshow/storyboard/item_factory.h"
#include "slideshow/storyboard/thumbnail_board.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>

namespace project {

void MainWindow::editImages(int index, int page) {
    if (!m_editorLink)
        m_editorLink = std::make_unique<EditorLink>(*this);
    // One editor at a time, and none while a batch is being added or a video is being made.
    if (m_editorLink->open() || m_storyboard->opening() || m_storyboard->board().loading() ||
        m_editingLocked)
        return;
    int item = 0;
    const editor::EditorKind kind = editor::kindOfEditIndex(index, item);
    if (kind == editor::EditorKind::AlbumFrame)
        return; // the more-settings window opens it, through the hand-off
    storyboard::StoryboardList& pictures = m_storyboard->pictures();
    if (item < 0 || item >= pictures.count())
        return;
    // A clip would open the clip window, which does not exist yet: nothing is edited.
    if (pictures.at(item).isVideo)
        return;
    m_editorLink->show(item, kind, page == 2);
    // Page requests 3 and 4 open on the caption page or the border page.
    if (page == 3 || page == 4)
        m_editorLink->window()->activatePage(page == 3 ? editor::kPageCaptions
                                                       : editor::kPageBorder);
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
    return m_editorLink ? m_editorLink->window() : nullptr;
}

MainWindow::EditorLink::~EditorLink() = default;

void MainWindow::EditorLink::show(int index, editor::EditorKind kind, bool transitionOnly) {
    focusItem(index);
    loadWorkingPicture(index, kind);
    m_editor = std::make_unique<editor::EditWindow>(*this, kind, index, transitionOnly);
    m_open = true;
    if (editor::modeRules(kind, transitionOnly).disablesMainWindow)
        m_window.setEnabled(false);
    if (m_window.m_imageBoard)
        m_window.m_imageBoard->setEnabled(false);
    m_editor->show();
}

QString MainWindow::EditorLink::text(const char* section, const char* key,
                                     const char* english) const {
    return uiTextOr(section, key, english);
}

QString MainWindow::EditorLink::messageCaption() const {
    return QString::fromUtf8(fixed::kAppTitle);
}

int MainWindow::EditorLink::itemCount() const {
    return m_window.m_storyboard->pictures().count();
}

storyboard::MyRec* MainWindow::EditorLink::recordAt(int index) {
    storyboard::StoryboardList& pictures = m_window.m_storyboard->pictures();
    return index >= 0 && index < pictures.count() ? &pictures.at(index) : nullptr;
}

int MainWindow::EditorLink::indexOfId(const QString& id) const {
    const storyboard::StoryboardList& pictures = m_window.m_storyboard->pictures();
    for (int i = 0; i < pictures.count(); ++i)
        if (pictures.at(i).Id == id)
            return i;
    return -1;
}

void MainWindow::EditorLink::focusItem(int index) {
    storyboard::ThumbnailBoard& board = m_window.m_storyboard->board();
    if (index < 0 || index >= board.count())
        return;
    board.clearHighlights();
    board.setHighlighted(index, true);
    board.setAnchor(index);
    if (m_window.m_imageBoard)
        m_window.m_imageBoard->update();
}

bool MainWindow::EditorLink::loadWorkingPicture(int index, editor::EditorKind kind) {
    const storyboard::MyRec* rec = recordAt(index);
    if (!rec)
        return false;
    m_previewPicId =
        rec->Id + QStringLiteral("-%1").arg(kind == editor::EditorKind::TimedCaption ? 1 : 0);
    // Timed captions are placed on the picture as the output frame shows it; a slide is
    // edited on its own picture with its crop, before any decoration: what the bake decorates.
    const QSize frame = kind == editor::EditorKind::TimedCaption ? outputFrameSize() : QSize();
    core::Result<draw::Bitmap> loaded = core::fail(QString());
    if (!frame.isEmpty()) {
        slide::LoadOptions options;
        options.outputMode = true;
        options.frameSize = frame;
        options.crop = rec->CutImageMode >= 0;
        options.cropRotateMode = rec->CutRotateMode;
        options.cropRect = QRectF(rec->CutX, rec->CutY, rec->CutWidth, rec->CutHeight);
        options.rotated = rec->Rotate;
        loaded = slide::getBitmap(rec->ImageFileName, options);
    } else {
        loaded = slide::loadSlideSource(decorationOf(*rec));
    }
    if (loaded) {
        m_sourceBitmap = loaded.value();
        return true;
    }
    // An unreadable picture is edited on black at the item's size.
    m_sourceBitmap = draw::Bitmap(std::max(1, rec->ImageSizeW), std::max(1, rec->ImageSizeH));
    m_sourceBitmap.fill(0xFF000000u);
    return false;
}

QSize MainWindow::EditorLink::outputFrameSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const output::FrameWidth frame = output::outputFrameWidth(
        m_window.m_profile, std::nullopt, screen ? screen->size() : QSize(1920, 1080));
    const storyboard::SizeWH size = storyboard::parseSizeText(frame.resolution, 10);
    return QSize(size.width, size.height);
}

void MainWindow::EditorLink::recordWritten(int index, editor::EditorKind kind) {
    m_window.m_session.documentModified = true;
    if (kind == editor::EditorKind::Slide) {
        // Always through showPreviewPic: it decides from the record itself whether anything
        // (a flip or a crop included) needs a baked picture.
        m_window.showPreviewPic(index, &m_sourceBitmap);
    } else if (kind == editor::EditorKind::TimedCaption) {
        m_window.m_storyboard->updateDescription();
    }
    m_window.m_storyboard->updateStatus();
}

QStringList MainWindow::EditorLink::recordCopied(int index, editor::EditorKind kind) {
    m_window.m_session.documentModified = true;
    if (kind == editor::EditorKind::Slide)
        return m_window.bakePreviewPic(index); // from the item's own picture
    if (kind == editor::EditorKind::TimedCaption)
        m_window.m_storyboard->updateDescription();
    return {};
}

QImage MainWindow::EditorLink::thumbnailAt(int index) const {
    const storyboard::ThumbnailBoard& board = m_window.m_storyboard->board();
    return index >= 0 && index < board.count() ? board.cell(index).thumbnail : QImage();
}

QString MainWindow::EditorLink::descriptionMarkAt(int index) const {
    const storyboard::ThumbnailBoard& board = m_window.m_storyboard->board();
    if (index < 0 || index >= board.count() || !board.cell(index).markVisible)
        return {};
    return board.cell(index).markText;
}

void MainWindow::EditorLink::editorClosed() {
    m_open = false;
    m_window.setEnabled(true);
    if (m_window.m_imageBoard)
        m_window.m_imageBoard->setEnabled(true);
    m_window.m_storyboard->updateStatus();
    // The window is closing from its own handler: it goes once that handler has returned.
    QTimer::singleShot(0, &m_window, [this] {
        if (!m_open)
            m_editor.reset();
    });
    m_window.schedulePendingDocument();
    if (std::exchange(m_window.m_closeAfterEditor, false))
        QTimer::singleShot(0, &m_window, [this] { m_window.close(); });
}

} // namespace project

// The main window's way to the slide editor: the board's edit and transition buttons, its
// double click, the board menu's timed captions and the preview panel's buttons all go through
// the hand-off (EditorHandoff), which lends the working picture to the editor behind it
// (EditorAdapter); OK writes the record and rebakes the slide from that picture.

#include "slideshow/project/main_window.h"
#include "slideshow/project/main_window_parts.h"

#include "slideshow/decoration/decoration_string.h"
#include "slideshow/editor/edit_window.h"
#include "slideshow/project/editor_adapter.h"
#include "slideshow/render/job/show_decor.h"
#include "slideshow/render/output/profile_string.h"
#include "slideshow/render/slide/picture_loader.h"
#include "slideshow/render/slide/slide_picture.h"
#include "slideshow/render/slide/template_slot.h"
#include "slideshow/storyboard/image_list_board.h"
#include "slideshow/storyboard/template.h"
#include "slideshow/storyboard/thumbnail_board.h"

#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace project {

namespace {

// The timed captions' working picture with a decoration template on, as the output frame
// shows the slide: the template's background, the item's picture cut into the template's slot
// (turned and clipped to its shape), the template's edge on top. Nothing without a usable
// template. A background video is not decoded here: its place stays black.
std::optional<draw::Bitmap> templateComposition(const QString& programFolder,
                                                const QString& templateName,
                                                const storyboard::MyRec& rec, QSize frame) {
    if (templateName.isEmpty() || frame.isEmpty())
        return std::nullopt;
    job::ShowDecorInput input;
    input.programFolder = programFolder;
    input.templateName = templateName;
    const job::ShowDecor decor = job::composeShowDecor(input, frame);
    if (!decor.templateOn() || !decor.decor.slot || !decor.decor.slot->isUsable())
        return std::nullopt;
    draw::Bitmap canvas(frame.width(), frame.height());
    canvas.fill(0xff000000u);
    if (!decor.decor.backgroundPicture.isNull()) {
        QPainter p(&canvas.image());
        p.drawImage(0, 0, decor.decor.backgroundPicture);
    }
    const slide::TemplateSlot& slot = *decor.decor.slot;
    slide::LoadOptions options;
    options.rotated = rec.Rotate;
    options.crop = rec.CutImageMode >= 0;
    options.cropRotateMode = rec.CutRotateMode;
    options.cropRect = QRectF(rec.CutX, rec.CutY, rec.CutWidth, rec.CutHeight);
    if (const auto picture = slide::getBitmap(rec.ImageFileName, options)) {
        draw::Bitmap inSlot(slot.width, slot.height);
        slide::drawImageToBitmap(inSlot, picture->image(), true, false);
        slide::rotateImage(canvas, inSlot.image(), slot, 100);
    }
    if (!decor.decor.edge.isNull())
        slide::drawTemplateEdge(canvas, decor.decor.edge, decor.decor.edgePos.x(),
                                decor.decor.edgePos.y());
    return canvas;
}

} // namespace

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
    items.copied = [this](int index, editor::EditorKind kind) -> QStringList {
        m_session.documentModified = true;
        if (kind == editor::EditorKind::Slide)
            return bakePreviewPic(index); // from the item's own picture
        if (kind == editor::EditorKind::TimedCaption)
            m_storyboard->updateDescription();
        return {};
    };
    items.bake = [this](int index) { return copyBake(index); };
    items.thumbnail = [this](int index) {
        const storyboard::ThumbnailBoard& board = m_storyboard->board();
        return index >= 0 && index < board.count() ? board.cell(index).thumbnail : QImage();
    };
    items.mark = [this](int index) {
        const storyboard::ThumbnailBoard& board = m_storyboard->board();
        if (index < 0 || index >= board.count() || !board.cell(index).markVisible)
            return QString();
        return board.cell(index).markText;
    };
    EditorAdapter::Links links;
    links.programFolder = [this] { return m_paths.programDir; };
    links.dataFolder = [this] { return m_paths.dataDir; };
    links.pictureFolder = [this] { return rememberedFolder("DOD"); };
    links.setPictureFolder = [this](const QString& folder) { rememberFolder("DOD", folder); };
    links.modified = [this] { m_session.documentModified = true; };
    links.albumFrame = [this](const QString& file) {
        m_show.VideoFrameFile = file;
        m_show.AddVideoFrame = !file.isEmpty() && QFileInfo::exists(file);
    };
    links.showFacts = [this] { return editorShowFacts(); };
    links.copyWorkers = [this] {
        return m_copyWorkers > 0 ? m_copyWorkers : std::min(processorCount(), 4);
    };
    links.taskbar = [this] { return &m_taskbar; };
    m_editorAdapter =
        std::make_unique<EditorAdapter>(m_working, std::move(links), std::move(items));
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

std::optional<draw::Bitmap> MainWindow::timedCaptionPicture(const storyboard::MyRec& rec,
                                                            QSize frame) const {
    if (frame.isEmpty())
        return std::nullopt;
    if (std::optional<draw::Bitmap> composed =
            templateComposition(m_paths.programDir, m_curTemplateName, rec, frame))
        return composed;
    slide::LoadOptions options;
    options.outputMode = true;
    options.frameSize = frame;
    // In output mode the flag cuts the picture to the frame, as the render does exactly when
    // the automatic cutting is on; otherwise the picture is fitted whole.
    options.crop = m_render->outputState().autoCutImage;
    options.rotated = rec.Rotate;
    if (core::Result<draw::Bitmap> loaded = slide::getBitmap(rec.ImageFileName, options))
        return loaded.value();
    return std::nullopt;
}

editor::ShowFacts MainWindow::editorShowFacts() const {
    editor::ShowFacts facts;
    facts.albumFramePicture = m_show.VideoFrameFile;
    facts.watermarkTexts = m_show.LogoTexts;
    facts.watermarkPictures = m_show.LogoImages;
    facts.autoCut = m_render->outputState().autoCutImage;
    const QSize frame = output::readFrameSize(m_render->currentFrameSizeText(), 10);
    if (!m_curTemplateName.isEmpty()) {
        const storyboard::TemplateState templ = storyboard::setCurTemplate(
            m_paths.programDir, m_curTemplateName, frame.width(), frame.height());
        facts.templateActive = templ.TemplateMode != 0;
        // With a template a slide is cut to the template's picture slot.
        if (facts.templateActive && templ.FFrameHeight > 0)
            facts.outputAspect = double(templ.FFrameWidth) / templ.FFrameHeight;
    }
    if (!facts.templateActive && frame.height() > 0)
        facts.outputAspect = double(frame.width()) / frame.height();
    return facts;
}

} // namespace project

// The added pictures on the preview: the selection frame's handles and the mouse handlers
// that move and size the selected picture. The picture page's controls come with the next
// piece of the editor; these write the entry in the picture string directly.

#include "slideshow/editor/edit_window.h"

#include "slideshow/editor/picture_page.h"
#include "slideshow/editor/preview_geometry.h"

#include "slideshow/render/slide/added_pictures.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>

namespace editor {

namespace {

// The right and bottom edges are one past the last pixel, unlike QRect::right() and bottom(). A 30
// by 40 rectangle at (10, 20) gives edges 10, 20, 40 and 60, where QRect::right() would say 39.
// The handle and hit tests work on these edges.
Edges edgesOf(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Exact inverse of edgesOf, so a round trip through resizeStep adds no pixel. Edges that coincide
// give an empty rectangle.
QRect rectOf(const Edges& e) {
    return QRect(e.left, e.top, e.right - e.left, e.bottom - e.top);
}

// The index is the position in the grabPoints array: even numbers are corners, odd ones are the
// middles of sides. Opposite handles lie four apart and share a cursor, so a new order in
// grabPoints must be followed here.
Qt::CursorShape handleCursor(int handle) {
    switch (handle) {
    case 0:
    case 4:
        return Qt::SizeFDiagCursor;
    case 2:
    case 6:
        return Qt::SizeBDiagCursor;
    case 1:
    case 5:
        return Qt::SizeHorCursor;
    default:
        return Qt::SizeVerCursor;
    }
}

} // namespace

void EditWindow::buildHandles() {
    QPixmap handle(7, 7);
    handle.fill(Qt::white);
    QPainter p(&handle);
    p.setPen(Qt::black);
    // A one pixel pen covers one pixel more than the given size, so 6 by 6 outlines the full 7 by
    // 7 picture.
    p.drawRect(0, 0, 6, 6);
    p.end();
    for (QLabel*& h : m_handles) {
        h = new QLabel(m_previewArea);
        h->setPixmap(handle);
        h->resize(7, 7);
        // The preview below receives every click.
        h->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->hide();
    }
    // One dashed picture per direction, long enough for any side: a line shows its start.
    constexpr int kLongest = 4096;
    QPixmap across(kLongest, 1);
    QPixmap down(1, kLongest);
    // The same diagonal call serves both pictures because one dimension is 1: it runs to (4095, 0)
    // in the first and to (0, 4095) in the second.
    for (QPixmap* dashes : {&across, &down}) {
        dashes->fill(Qt::white);
        QPainter d(dashes);
        d.setPen(QPen(Qt::black, 1, Qt::DashLine));
        d.drawLine(0, 0, dashes->width() - 1, dashes->height() - 1);
    }
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        QLabel*& line = m_lines[i];
        line = new QLabel(m_previewArea);
        // Half sides 0, 1, 4 and 5 are the left and right sides.
        const bool vertical = i % 4 < 2;
        line->setPixmap(vertical ? down : across);
        // A label centres its picture vertically by default; top left makes a short side show the
        // first dashes of the long picture.
        line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->hide();
    }
}

bool EditWindow::onPicturePage() const {
    return m_pages->currentWidget() == page(kPagePictures);
}

// The index counts enabled entries only, and a negative one means no selection, which hides the
// frame.
void EditWindow::selectPicture(int index) {
    m_selection.pictureIndex = index;
    m_selection.pictureFrameShown = index >= 0;
    // The old picture's rectangles must not survive the change. updatePreview fills them from the
    // render's report; if nothing is reported they stay empty, and placeHandles and the mouse
    // handlers treat that as nothing to grab.
    m_selection.selRect = m_selection.posRect = QRect();
    updatePreview();
}

void EditWindow::placeHandles() {
    const bool shown = onPicturePage() && m_selection.pictureFrameShown &&
                       m_selection.pictureIndex >= 0 && !m_selection.selRect.isEmpty() && !m_onClip;
    const QRect r = m_selection.selRect;
    const auto points = grabPoints(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    // Selection rectangles are in picture coordinates, while the handles are children of the
    // preview area. The preview's position plus the picture's offset inside it leads from one to
    // the other.
    const QPoint origin = m_preview->pos() + m_offset;
    const auto lines = frameLines(points);
    for (std::size_t i = 0; i < m_handles.size(); ++i) {
        // Three pixels back centres the 7 pixel handle on its point: for x = 100 it covers 97 to
        // 103.
        m_handles[i]->move(origin + points[i] - QPoint(3, 3));
        m_handles[i]->setVisible(shown);
        m_lines[i]->setGeometry(lines[i].translated(origin));
        m_lines[i]->setVisible(shown && !lines[i].isEmpty());
        if (shown) {
            m_lines[i]->raise();
            m_handles[i]->raise();
        }
    }
}

void EditWindow::pictureMouseDown(QPoint pos, Qt::MouseButtons buttons,
                                  Qt::KeyboardModifiers mods) {
    EditorSelection& s = m_selection;
    // Every press starts from a clean state, so a grab left from an earlier press cannot leak into
    // this one.
    s.grabbedHandle = -1;
    s.moving = s.resizing = false;
    if (!onPicturePage() || s.pictureIndex < 0 || s.selRect.isEmpty())
        return;
    const Edges e = edgesOf(s.selRect);
    // Handles are tested before the body because they overlap its border; a press on both sizes
    // the picture instead of moving it.
    if (const auto handle = hitHandle(grabPoints(e.left, e.top, e.right, e.bottom), pos)) {
        s.grabbedHandle = *handle;
        // The comparison is exact: a second button held down, or Ctrl or Alt, keeps the handle
        // recorded but starts no resize. The return below also keeps such a press from turning
        // into a move.
        s.resizing =
            buttons == Qt::LeftButton && (mods == Qt::NoModifier || mods == Qt::ShiftModifier);
        s.anchor = pos;
        if (s.resizing)
            showPictureOverlay();
        return;
    }
    if (buttons == Qt::LeftButton && hitBody(e.left, e.top, e.right, e.bottom, pos)) {
        s.moving = true;
        s.anchor = pos;
        showPictureOverlay();
    }
}

// The preview is composed once without the selected picture, which the overlay then shows
// on its own: a drag moves and stretches only the overlay.
void EditWindow::showPictureOverlay() {
    // Set before updatePreview, which passes the flag to the render and, while it is up, leaves
    // selRect and posRect to the mouse steps.
    m_selection.pictureDragging = true;
    updatePreview();
    std::vector<decoration::PictureEntry> entries = decoration::parsePictures(m_state.addImages);
    int enabled = -1;
    QString alone;
    // Disabled entries do not count: with entries on, off, on, selection 1 is the third entry.
    for (const decoration::PictureEntry& e : entries)
        if (e.enabled && ++enabled == m_selection.pictureIndex)
            if (const auto written = decoration::writePictures({e}))
                alone = written.value();
    // The canvas has the size of the shown picture and the same scale, so selRect cuts the
    // selected picture out of it at the right place. A null pixmap still gives a 1 by 1 canvas.
    const QSize shown = m_preview->pixmap().size();
    draw::Bitmap drawn(std::max(1, shown.width()), std::max(1, shown.height()));
    drawn.fill(0);
    slide::PictureContext context;
    context.editMode = true;
    context.previewScale = m_rate;
    context.frame = m_frame;
    if (!alone.isEmpty())
        slide::drawAddImages(drawn, alone, context);
    m_pictureOverlay->setPixmap(QPixmap::fromImage(drawn.image().copy(m_selection.selRect)));
    m_pictureOverlay->setGeometry(m_selection.selRect.translated(m_preview->pos() + m_offset));
    m_pictureOverlay->show();
    m_pictureOverlay->raise();
    // updatePreview has placed the handles already, but the overlay was raised over them since;
    // this brings them back on top.
    placeHandles();
}

void EditWindow::pictureMouseMove(QPoint pos, Qt::MouseButtons, Qt::KeyboardModifiers mods) {
    EditorSelection& s = m_selection;
    if (!s.pictureDragging && !s.resizing) {
        // Hover: the cursor tells what a press would do.
        Qt::CursorShape cursor = Qt::ArrowCursor;
        if (onPicturePage() && s.pictureIndex >= 0 && !s.selRect.isEmpty()) {
            const Edges e = edgesOf(s.selRect);
            if (const auto h = hitHandle(grabPoints(e.left, e.top, e.right, e.bottom), pos))
                cursor = handleCursor(*h);
            else if (hitBody(e.left, e.top, e.right, e.bottom, pos))
                cursor = Qt::SizeAllCursor;
        }
        m_preview->setCursor(cursor);
        return;
    }
    // A step that arrives while another is still running is dropped. The anchor is left alone, so
    // the next step covers the missed distance.
    if (s.stepRunning)
        return;
    s.stepRunning = true;
    if (s.moving) {
        // Nothing clamps a move: a picture may lie partly or wholly outside the frame.
        const QPoint delta = pos - s.anchor;
        // Both rectangles move together: selRect drives the overlay and the handles, posRect is
        // what writeSelectedPicture turns into the stored position.
        s.selRect.translate(delta);
        s.posRect.translate(delta);
        // Each step is relative to the previous one: a drag from 100 over 103 to 107 moves by 3
        // and then by 4.
        s.anchor = pos;
    } else {
        // Shift is read at each step, so pressing or releasing it in the middle of a drag takes
        // effect at once.
        pictureResizeStep(pos, mods & Qt::ShiftModifier);
    }
    m_pictureOverlay->setGeometry(s.selRect.translated(m_preview->pos() + m_offset));
    placeHandles();
    s.stepRunning = false;
}

void EditWindow::pictureResizeStep(QPoint pos, bool proportional) {
    EditorSelection& s = m_selection;
    // Height over width of the source picture, 0.75 for 400 by 300. An unknown width gives 0
    // instead of a division by zero.
    const double k = s.naturalSize.width() > 0
                         ? static_cast<double>(s.naturalSize.height()) / s.naturalSize.width()
                         : 0.0;
    const QPoint d = pos - s.anchor;
    // Kept so that posRect can be changed by the same edge differences: if only the right edge
    // moves by 5, posRect also grows by 5 on the right and nowhere else.
    const QRect before = s.selRect;
    s.selRect =
        rectOf(resizeStep(edgesOf(s.selRect), s.grabbedHandle, d.x(), d.y(), proportional, k));
    // The unturned rectangle follows the same step.
    s.posRect.adjust(s.selRect.left() - before.left(), s.selRect.top() - before.top(),
                     s.selRect.right() - before.right(), s.selRect.bottom() - before.bottom());
    s.anchor = pos;
}

void EditWindow::pictureMouseUp(QPoint pos, Qt::KeyboardModifiers mods) {
    EditorSelection& s = m_selection;
    m_preview->unsetCursor();
    m_pictureOverlay->hide();
    // Taken before the flags are cleared below. A handle grabbed without a resize does not count
    // as a change.
    const bool sized = s.grabbedHandle >= 0 && s.resizing;
    // The release point may differ from the last move event, so the resize takes one more step. A
    // move stays where its last step left it.
    if (sized)
        pictureResizeStep(pos, mods & Qt::ShiftModifier);
    const bool changed = sized || s.moving;
    // The drag state is cleared before either branch runs, because both end in updatePreview,
    // which must draw the picture again and measure its frame anew.
    s.resizing = false;
    s.moving = false;
    s.pictureDragging = false;
    s.grabbedHandle = -1;
    if (changed)
        writeSelectedPicture(sized, (mods & Qt::ShiftModifier) ||
                                        m_picturePage->keepProportions()->isChecked());
    else
        updatePreview(); // the picture the overlay stood for is drawn again
}

void EditWindow::writeSelectedPicture(bool sized, bool sameScale) {
    std::vector<decoration::PictureEntry> entries = decoration::parsePictures(m_state.addImages);
    int enabled = -1;
    for (decoration::PictureEntry& e : entries) {
        if (!e.enabled || ++enabled != m_selection.pictureIndex)
            continue;
        // Position comes from the unturned rectangle and size from the shown one, both brought
        // back from preview scale by m_rate.
        const QRect p = m_selection.posRect;
        e.left = droppedPosition(p.left(), p.width(), m_rate);
        e.top = droppedPosition(p.top(), p.height(), m_rate);
        if (sized) {
            const QRect r = m_selection.selRect;
            e.widthPercent =
                std::clamp(sizePercent(r.width(), m_selection.naturalSize.width(), m_rate),
                           decoration::kMinScalePercent, decoration::kMaxScalePercent);
            e.heightPercent =
                std::clamp(sizePercent(r.height(), m_selection.naturalSize.height(), m_rate),
                           decoration::kMinScalePercent, decoration::kMaxScalePercent);
            // Follows the clamping, so both percentages end up equal and within the limits. The
            // height that was dragged is discarded in favour of the width.
            if (sameScale)
                e.heightPercent = e.widthPercent;
        }
        break;
    }
    // If the entries cannot be written, the old string stays in place and the picture returns to
    // its former position when the preview is redrawn.
    if (const auto written = decoration::writePictures(entries))
        m_state.addImages = written.value();
    m_picturePage->reloadFromDrag(m_selection.pictureIndex);
    // Comes after the string is stored, since the preview draws from it. The render's report then
    // replaces the dragged rectangles with those of the stored values.
    updatePreview();
    markChanged();
}

} // namespace editor

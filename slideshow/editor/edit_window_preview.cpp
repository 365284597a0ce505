// The preview: the working picture fitted into the preview area and decorated as the video
// will show it, drawn through the render's slide functions at the preview's scale; and the
// caption drag on its overlay.

#include "slideshow/editor/edit_window.h"

#include "platform/skin/message_box.h"
#include "slideshow/editor/preview_geometry.h"
#include "slideshow/render/slide/added_pictures.h"
#include "slideshow/render/slide/captions.h"
#include "slideshow/render/slide/draw_problem.h"
#include "slideshow/render/slide/picture_ops.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTabWidget>

namespace editor {

namespace {

// Only the three quarter turns are handled; 0 and any other angle give the source unturned.
draw::Bitmap turnedCopy(const draw::Bitmap& source, int degrees) {
    switch (degrees) {
    case 90:
        return slide::rotateBitmap90(source);
    case 180:
        return slide::rotateBitmap180(source);
    case 270:
        return slide::rotateBitmap270(source);
    default:
        return source;
    }
}

} // namespace

void EditWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The layout must come first: updatePreview compares the preview's size with the one it last
    // fitted to, and would otherwise fit the picture to the old box.
    layoutPreview();
    updatePreview();
}

bool EditWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool mouseEvent = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                            type == QEvent::MouseButtonRelease;
    if (watched == m_preview && mouseEvent) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The picture is centred in the label, so its offset is taken off: with an offset of (20,
        // 0), a press at (50, 10) becomes (30, 10). Points outside the picture can be negative.
        const QPoint at = mouse->position().toPoint() - m_offset; // picture coordinates
        if (type == QEvent::MouseButtonPress)
            pictureMouseDown(at, mouse->buttons(), mouse->modifiers());
        else if (type == QEvent::MouseMove)
            pictureMouseMove(at, mouse->buttons(), mouse->modifiers());
        else
            pictureMouseUp(at, mouse->modifiers());
        // The preview's press, move and release end here on every page; the picture handlers
        // decide for themselves whether the picture page is showing.
        return true;
    }
    // Caption positions stay in the overlay's own coordinates, which captionMouseMove relies on
    // because the overlay travels with the mouse.
    if (watched == m_captionOverlay && mouseEvent) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier)
                captionMouseDown(mouse->position().toPoint());
            return true;
        case QEvent::MouseMove:
            captionMouseMove(mouse->position().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            // Releasing another button during a drag does not end it.
            if (mouse->button() == Qt::LeftButton)
                captionMouseUp();
            return true;
        default:
            break;
        }
    }
    // Only press, move and release are taken above. Any other event, a double click included, goes
    // to the base class.
    return QWidget::eventFilter(watched, event);
}

void EditWindow::layoutPreview() {
    const draw::Bitmap& source = m_host.workingPicture();
    QSize frame(source.width(), source.height());
    // Rotation applies in mode 0 only, as in updatePreview. A 640 by 480 picture turned by 90 is
    // laid out as 480 by 640. The size is read from the state, so this has to run again after a
    // turn and before updatePreview.
    if (m_rules.setMode == 0 && (m_state.rotate == 90 || m_state.rotate == 270))
        frame.transpose();
    m_preview->setGeometry(previewControlRect(frame, m_previewArea->size()));
    m_preview->setAlignment(Qt::AlignCenter);
    m_clipNote->setGeometry(m_previewArea->rect());
}

// Recomposes the whole preview: the fitted picture comes from a cache, the layers are drawn over a
// copy in a fixed order, the render reports where the selected items landed, and the overlays are
// placed from that. It is called after every edit, so the costly turn and scaling are kept out of
// the usual path.
void EditWindow::updatePreview() {
    if (m_closing)
        return;
    const bool slideMode = m_rules.setMode == 0;
    const int angle = slideMode ? m_state.rotate : 0;
    // The cache is keyed by angle and box size alone. A different working picture with the same
    // two values does not trigger a refit here, so m_fitted has to be reset along with it.
    if (m_fitted.angle != angle || m_fitted.box != m_preview->size()) {
        const draw::Bitmap& source = m_host.workingPicture();
        // W x H follow the turned picture, so positions and limits follow the turn.
        const draw::Bitmap turned = angle ? turnedCopy(source, angle) : source;
        const Fit fit = fitBitmapToBox(QSize(turned.width(), turned.height()), m_preview->size());
        // An empty or unreadable picture shows black, with no handles.
        draw::Bitmap fitted(std::max(1, fit.size.width()), std::max(1, fit.size.height()));
        fitted.fill(0xFF000000u);
        if (!turned.isNull() && !fit.size.isEmpty()) {
            QPainter p(&fitted.image());
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRect(QPoint(0, 0), fit.size), turned.image());
        }
        // The frame is the size of the turned picture before scaling, and the rate is the scale
        // that fitted it. Both are kept, as positions are stored relative to the frame and drawn
        // at the rate.
        m_fitted = {angle, m_preview->size(), fitted, QSize(turned.width(), turned.height()),
                    fit.rate};
    }
    // Refreshed ahead of the layers, since the drawing contexts below and the drag handlers read
    // them.
    m_frame = m_fitted.frame;
    m_rate = m_fitted.rate;
    // An empty source still has a 1 by 1 black picture in the cache; the offset is computed from
    // an empty size instead.
    const QSize fittedSize = m_fitted.frame.isEmpty() ? QSize() : m_fitted.picture.image().size();
    draw::Bitmap shown(m_fitted.picture.image().copy()); // the layers draw on a copy
    if (slideMode) {
        // Filter and mirroring come before border, pictures and captions, so these are neither
        // tinted nor reversed. In modes other than 0 the three settings are ignored.
        if (m_state.imageEffect > 0)
            shown = slide::applyImageFilter(shown, m_state.imageEffect);
        if (m_state.flipHorizontal)
            shown = slide::mirrorBitmap(shown);
        if (m_state.flipVertical)
            shown = slide::flipBitmap(shown);
    }
    if ((slideMode || m_rules.setMode == 2) && !m_state.edgeFileName.isEmpty()) {
        // A missing or unreadable border is told once per file while the window is open; the
        // preview is drawn without it.
        if (const auto problem = slide::drawEdgeImage(shown, m_state.edgeFileName)) {
            if (!m_reportedBorders.contains(m_state.edgeFileName)) {
                // Recorded before the box opens, so another updatePreview that runs while the box
                // is up does not report the same file again.
                m_reportedBorders.insert(m_state.edgeFileName);
                skin::messageBox(this, skin::MessageKind::Error,
                                 slide::defaultMessage(problem->kind,
                                                       QFileInfo(m_state.edgeFileName).fileName()),
                                 m_host.messageCaption(), skin::Button::Ok);
            }
        }
    }
    if (slideMode && m_state.hasAddImage) {
        slide::PictureContext context;
        context.editMode = true;
        context.previewScale = m_rate;
        context.selectedIndex = m_selection.pictureIndex;
        context.selectedSizingOrMoving = m_selection.pictureDragging;
        context.frame = m_frame;
        const slide::PictureReport report = slide::drawAddImages(shown, m_state.addImages, context);
        // During a drag the rectangles belong to the mouse steps, and a report from the stored
        // string would throw the frame back to where it started. With no selected picture
        // reported, the old values stay.
        if (report.selected.index >= 0 && !m_selection.pictureDragging) {
            m_selection.selRect = report.selected.rect;
            m_selection.posRect = report.selected.baseRect;
            m_selection.naturalSize = report.selected.sourceSize;
        }
    }
    if (m_rules.setMode == 2) {
        // The album frame is seen with the show's watermark over it.
        slide::PictureContext pictures;
        pictures.editMode = true;
        pictures.previewScale = m_rate;
        pictures.frame = m_frame;
        if (decoration::hasEnabledEntry(m_facts.watermarkPictures))
            slide::drawAddImages(shown, m_facts.watermarkPictures, pictures);
        slide::CaptionContext captions;
        captions.scale = m_rate;
        captions.frame = m_frame;
        if (decoration::hasEnabledEntry(m_facts.watermarkTexts))
            slide::drawAddTexts(shown, m_facts.watermarkTexts, captions);
    }
    // Mode 2 shows no captions of its own; it had the watermark's texts above.
    if (m_rules.setMode != 2 && decoration::hasEnabledEntry(m_state.addTexts)) {
        slide::CaptionContext context;
        context.scale = m_rate;
        context.frame = m_frame;
        context.selectedIndex = m_selection.captionIndex;
        // While a caption is dragged its overlay shows it, so it is left out here; otherwise it
        // would appear twice.
        context.hideSelected = m_selection.captionDragging;
        // Mode 1 has its own drawing function for timed captions. captionMouseDown makes the same
        // choice, and the two must agree or the caption would change its look when grabbed.
        const slide::CaptionReport report =
            m_rules.setMode == 1
                ? slide::drawDynamicTexts(shown, m_state.addTexts, context, false, 100)
                : slide::drawAddTexts(shown, m_state.addTexts, context);
        // textRect becomes the stored position when the caption is dropped, while textFrameRect is
        // what the overlay is laid around.
        if (report.selected.index >= 0 && !m_selection.captionDragging) {
            m_selection.textRect = report.selected.textRect;
            m_selection.textFrameRect = report.selected.boundsRect;
        }
    }
    m_preview->setPixmap(QPixmap::fromImage(shown.image()));
    // Must be set before the three calls below, which all add it to turn picture coordinates into
    // positions in the preview area.
    m_offset = pictureOffset(m_preview->size(), fittedSize);
    placeCaptionOverlay();
    placeHandles();
    updateShading();
}

// The parts the output cuts off are shaded for a slide when a template or the automatic
// cutting will cut it to the output aspect.
void EditWindow::updateShading() {
    const bool shades = m_rules.rebakes && !m_onClip &&
                        (m_facts.templateActive || m_facts.autoCut) && !m_fitted.frame.isEmpty();
    // When nothing is to be shaded both bands are empty, and the loop hides whatever was shown
    // before.
    const std::array<QRect, 2> bands =
        shades ? cutOffBands(m_fitted.picture.image().size(), m_facts.outputAspect)
               : std::array<QRect, 2>{};
    for (std::size_t i = 0; i < bands.size(); ++i) {
        QLabel* band = m_shading[i];
        if (bands[i].isEmpty()) {
            band->hide();
            continue;
        }
        // The bands are computed on the fitted picture, so they move by the same offset as the
        // handles and the caption overlay.
        band->setGeometry(bands[i].translated(m_preview->pos() + m_offset));
        band->show();
        band->raise();
    }
}

void EditWindow::placeCaptionOverlay() {
    const bool onCaptionPage = m_pages->currentWidget() == page(kPageCaptions);
    // An empty text or a string without enabled captions hides the overlay even when a row is
    // selected, since there is nothing to put a frame around.
    const bool shown = onCaptionPage && m_selection.captionFrameShown &&
                       m_selection.captionIndex >= 0 && !m_captionEdit->text().isEmpty() &&
                       decoration::hasEnabledEntry(m_state.addTexts) && !m_onClip;
    if (!shown) {
        m_captionOverlay->hide();
        return;
    }
    // The bounds are preferred; the text rectangle stands in when the render reported none.
    const QRect bounds =
        m_selection.textFrameRect.isEmpty() ? m_selection.textRect : m_selection.textFrameRect;
    // The overlay reaches one pixel past the caption's bounds on every side, so that its
    // frame lies just outside the caption.
    const QRect frame = bounds.adjusted(-1, -1, 2, 2);
    m_captionOverlay->setGeometry(frame.translated(m_preview->pos() + m_offset));
    // During a drag the overlay holds the caption's own picture, set by captionMouseDown, and a
    // dashed frame must not replace it.
    if (!m_selection.captionDragging) {
        // The frame of the selected caption: a dashed line just outside its bounds.
        QPixmap mark(std::max(1, frame.width()), std::max(1, frame.height()));
        mark.fill(Qt::transparent);
        QPainter p(&mark);
        p.setPen(QPen(Qt::white, 1, Qt::DashLine));
        // The pen draws one pixel beyond the rectangle's width and height. On a 100 pixel wide
        // mark, a width of 99 covers columns 0 to 99, and the right side stays visible.
        p.drawRect(mark.rect().adjusted(0, 0, -1, -1));
        p.end();
        m_captionOverlay->setPixmap(mark);
    }
    m_captionOverlay->show();
    m_captionOverlay->raise();
}

void EditWindow::captionMouseDown(QPoint pos) {
    const int row = m_captions.selectedRow();
    // The drag needs a selected, enabled row as well as a caption index; without them
    // captionDragging stays off and later moves only set the cursor.
    if (row < 0 || !m_captions.row(row).enabled || m_selection.captionIndex < 0)
        return;
    m_selection.captionAnchor = pos;
    // The overlay shows the caption as the preview draws it: the caption alone on a clear
    // picture of the preview's size, cut to its frame.
    const QRect frame = m_captionOverlay->geometry().translated(-(m_preview->pos() + m_offset));
    const QPixmap shownPicture = m_preview->pixmap();
    draw::Bitmap alone(std::max(1, shownPicture.width()), std::max(1, shownPicture.height()));
    alone.fill(0);
    decoration::CaptionEntry entry = m_captions.row(row);
    entry.enabled = true;
    slide::CaptionContext context;
    context.scale = m_rate;
    context.frame = m_frame;
    if (m_rules.setMode == 1)
        slide::drawDynamicTexts(alone, decoration::writeCaptions({entry}), context, false, 100);
    else
        slide::drawAddTexts(alone, decoration::writeCaptions({entry}), context);
    // The picture is set before the flag below, and the flag before updatePreview. That call then
    // composes the preview without the caption and leaves both this pixmap and the text rectangles
    // alone.
    m_captionOverlay->setPixmap(QPixmap::fromImage(alone.image().copy(frame)));
    m_selection.captionDragging = true;
    updatePreview();
}

void EditWindow::captionMouseMove(QPoint pos) {
    if (!m_selection.captionDragging) {
        const bool draggable = m_selection.captionIndex >= 0 && !m_captionEdit->text().isEmpty();
        m_captionOverlay->setCursor(draggable ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    if (m_selection.stepRunning)
        return; // a step that finds another running is dropped
    m_selection.stepRunning = true;
    // The anchor is not advanced as in a picture drag, because pos is relative to the overlay and
    // the overlay follows the mouse. With the anchor at x = 10 and the mouse at 14, the overlay
    // moves by 4 and the mouse is at 10 again.
    const QPoint delta = pos - m_selection.captionAnchor;
    m_captionOverlay->move(m_captionOverlay->pos() + delta);
    // The rectangles keep step with the overlay, as the drop reads textRect and not the overlay's
    // position.
    m_selection.textRect.translate(delta);
    m_selection.textFrameRect.translate(delta);
    m_selection.stepRunning = false;
}

void EditWindow::captionMouseUp() {
    if (!m_selection.captionDragging)
        return;
    m_selection.captionFrameShown = true;
    // The earlier value is put back instead of false, so a load already in progress stays marked
    // as one.
    const bool wasLoading = m_loading;
    m_loading = true;
    // The dragged position is converted from preview scale by m_rate. The spin box holds it to its
    // own range, so a caption dropped beyond the limits ends at the nearest allowed value.
    m_left->setValue(
        droppedPosition(m_selection.textRect.x(), m_selection.textRect.width(), m_rate));
    m_top->setValue(
        droppedPosition(m_selection.textRect.y(), m_selection.textRect.height(), m_rate));
    m_loading = wasLoading;
    // Cleared before captionSettingsChanged, so that a preview drawn from there shows the caption
    // again and takes its rectangles from the render. Both spin boxes are set by then, and the
    // call covers them together.
    m_selection.captionDragging = false;
    captionSettingsChanged();
}

} // namespace editor

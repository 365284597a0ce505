// The rectangles over the options window's preview: the crop rectangle with its grips, and the
// added text's and picture's rectangles, dragged in screen pixels and stored in frame pixels.

#include "converter/options/option_controls.h"
#include "converter/options/option_window.h"
#include "platform/preview/player_view.h"

#include <QMouseEvent>
#include <QSpinBox>

namespace options {

namespace {
// Text that is not a number gives 0, as QString::toInt does.
int spinValue(const QWidget* c) {
    return controlValue(c, FieldKind::Number).toInt();
}
bool ticked(const QWidget* c) {
    return controlValue(c, FieldKind::Check) == QLatin1String("1");
}
} // namespace

// Puts all three rectangles over the picture once both the frame size and the display rectangle
// are known. An early return leaves m_rectsPlaced false, which makes positionChanged call this
// again.
void OptionWindow::placeRectangles() {
    const QSize frame = frameSize();
    if (frame.isEmpty() || m_videoR.isEmpty())
        return; // nothing is placed before the frame's size is known
    placeCropRect();
    placeOverlayRect(m_textRect, spinValue(control("sEdAddTextLeft")),
                     spinValue(control("sEdAddTextTop")));
    placeOverlayRect(m_imageRect, spinValue(control("sEdAddImageLeft")),
                     spinValue(control("sEdAddImageTop")));
    // Must be set before the visibility update, which keeps every rectangle hidden while it is
    // false.
    m_rectsPlaced = true;
    updateOverlayRectVisibility();
    publishPreview();
}

// Turns the four crop margins, kept in frame pixels, into a rectangle on the screen. Four zero
// margins mean no crop yet, and the rectangle then covers the whole picture.
void OptionWindow::placeCropRect() {
    const QSize frame = frameSize();
    if (frame.isEmpty() || m_videoR.isEmpty())
        return;
    const int top = spinValue(control("edtCropTop")), bottom = spinValue(control("edtCropBottom"));
    const int left = spinValue(control("edtCropLeft")), right = spinValue(control("edtCropRight"));
    const QRect r = (top || bottom || left || right)
                        ? cropRectOnScreen(top, bottom, left, right, frame, m_videoR)
                        : m_videoR;
    // The geometry has to be set before publishPreview, which reads it back from the widget for
    // the snapshot.
    m_cropRect->setGeometry(r);
    m_cropRect->setVisible(ticked(control("chkCrop")) && !r.isEmpty());
    publishPreview();
}

// Takes the position in frame pixels and gives the rectangle the size its content has in the
// frame, scaled to the screen. The text is rendered just to learn its size, and the offset it
// yields is not used here.
void OptionWindow::placeOverlayRect(QWidget* rect, int left, int top) {
    const QSize frame = frameSize();
    const int W = frame.width(), H = frame.height();
    const int DW = m_videoR.width(), DH = m_videoR.height();
    QSize size;
    if (rect == m_textRect) {
        QPoint offset;
        const QImage text = queue::renderOverlayText(
            controlValue(control("edtAddText"), FieldKind::Text),
            qobject_cast<FontButton*>(control("btnAddTextFont"))->overlayFont(), offset);
        size = text.size();
    } else if (m_task) {
        size = m_task->AddBitmap.size();
    }
    // The display rectangle's corner is added because the picture need not start at the screen's
    // corner. Each side is at least 8 pixels, so a tiny or still missing picture leaves something
    // to grab.
    rect->setGeometry(m_videoR.left() + frameToScreen(left, W, DW),
                      m_videoR.top() + frameToScreen(top, H, DH),
                      std::max(8, frameToScreen(size.width(), W, DW)),
                      std::max(8, frameToScreen(size.height(), H, DH)));
}

// The text and picture rectangles show only on their own page, when ticked and with something to
// show. The crop rectangle depends on its tick alone and stays on every page.
void OptionWindow::updateOverlayRectVisibility() {
    const OptionPage page = currentPage();
    m_textRect->setVisible(m_rectsPlaced && page == OptionPage::AddText &&
                           ticked(control("chkAddTxt")) &&
                           !controlValue(control("edtAddText"), FieldKind::Text).isEmpty());
    m_imageRect->setVisible(m_rectsPlaced && page == OptionPage::AddImage &&
                            ticked(control("chkAddImage")) &&
                            !controlValue(control("edtImageFile"), FieldKind::Text).isEmpty());
    m_cropRect->setVisible(m_rectsPlaced && ticked(control("chkCrop")));
}

// Stores the rectangle the hook measured, in frame pixels, as four margins. It is ignored unless
// the mouse has been cropping, so typed margins are not overwritten by measurements.
void OptionWindow::cropMeasured(QRect frameRect) {
    if (!m_mouseCropping)
        return;
    const QSize frame = m_playerFrame.isEmpty() ? frameSize() : m_playerFrame;
    setControlValue(control("edtCropLeft"), FieldKind::Number, QString::number(frameRect.left()));
    setControlValue(control("edtCropTop"), FieldKind::Number, QString::number(frameRect.top()));
    // The right margin is what remains beyond the rectangle: in a frame 1920 wide, left 100 and
    // width 1500 give 320. Left plus width is used because QRect::right() is one less than that
    // edge.
    setControlValue(control("edtCropRight"), FieldKind::Number,
                    QString::number(frame.width() - frameRect.left() - frameRect.width()));
    setControlValue(control("edtCropBottom"), FieldKind::Number,
                    QString::number(frame.height() - frameRect.top() - frameRect.height()));
}

namespace {

// The crop rectangle after the mouse moved to p (screen pixels) holding grip, kept within the
// picture and never narrower or lower than the minimum.
QRect dragCrop(QRect r, int grip, QPoint p, QPoint pressOffset, const QRect& picture) {
    const int minSize = kMinCropSize;
    // Grip 9 moves the whole rectangle and keeps its size. Subtracting the press offset holds the
    // grabbed point under the mouse.
    if (grip == 9) {
        QPoint topLeft = p - pressOffset;
        // std::clamp needs its lower limit not to exceed the upper one. The std::max ensures that
        // when the rectangle is wider than the picture, and it then rests at the picture's left
        // edge.
        topLeft.setX(std::clamp(topLeft.x(), picture.left(),
                                std::max(picture.left(), picture.right() + 1 - r.width())));
        topLeft.setY(std::clamp(topLeft.y(), picture.top(),
                                std::max(picture.top(), picture.bottom() + 1 - r.height())));
        r.moveTopLeft(topLeft);
        return r;
    }
    // From here on the right and bottom edges are exclusive, one past the last pixel, so that
    // widths are plain differences. The return converts them back.
    int l = r.left(), t = r.top(), rr = r.right() + 1, b = r.bottom() + 1;
    const int x = std::clamp(p.x(), picture.left(), picture.right() + 1);
    const int y = std::clamp(p.y(), picture.top(), picture.bottom() + 1);
    if (grip == 1 || grip == 2 || grip == 3)
        t = std::min(y, b - minSize);
    // The grips run clockwise from 1 at the top left corner, so 1 moves top and left, 5 moves
    // right and bottom, and even numbers move one edge. An edge dragged past its opposite stops
    // minSize before it.
    if (grip == 1 || grip == 7 || grip == 8)
        l = std::min(x, rr - minSize);
    if (grip == 3 || grip == 4 || grip == 5)
        rr = std::max(x, l + minSize);
    if (grip == 5 || grip == 6 || grip == 7)
        b = std::max(y, t + minSize);
    return QRect(QPoint(l, t), QPoint(rr - 1, b - 1)).intersected(picture);
}

} // namespace

// Handles presses, moves and releases on the picture and its rectangles. True means the event is
// used up; false leaves it to the normal handling.
bool OptionWindow::screenMouse(QWidget* w, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only these three types are handled, and only after this test is the cast to QMouseEvent
    // below valid.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    const QPoint local = me->position().toPoint();
    // In a move event button() is empty, so the held state has to come from buttons().
    const bool held = me->buttons() & Qt::LeftButton;
    if (w == m_textRect || w == m_imageRect) {
        const bool text = w == m_textRect;
        if (currentPage() != (text ? OptionPage::AddText : OptionPage::AddImage)) {
            w->unsetCursor();
            return true;
        }
        if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
            // The press point is kept in the widget's own coordinates. As the widget moves along
            // with the mouse, each later difference from it is exactly the step still to go.
            m_old = local;
        } else if (type == QEvent::MouseMove && held) {
            m_dragging = true;
            // A step is skipped while the hooks hold the lock.
            if (m_hookState.tryChange([](PreviewSnapshot&) {}))
                w->move(w->pos() + local - m_old);
        } else if (type == QEvent::MouseButtonRelease) {
            // The drag ran in screen pixels; on release the place is measured from the picture's
            // corner and written to the edits in frame pixels. updateHooks then publishes it.
            const QSize frame = frameSize();
            const int left =
                screenToFrame(w->x() - m_videoR.left(), frame.width(), m_videoR.width());
            const int top =
                screenToFrame(w->y() - m_videoR.top(), frame.height(), m_videoR.height());
            setControlValue(control(text ? "sEdAddTextLeft" : "sEdAddImageLeft"), FieldKind::Number,
                            QString::number(left));
            setControlValue(control(text ? "sEdAddTextTop" : "sEdAddImageTop"), FieldKind::Number,
                            QString::number(top));
            m_dragging = false;
            updateHooks();
        }
        return true;
    }
    if (!ticked(control("chkCrop")))
        return false;
    if (w == m_cropRect) {
        if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
            m_old = local;
            m_grip = cropGrip(local, w->size());
        } else if (type == QEvent::MouseMove && held && m_grip) {
            m_mouseCropping = true;
            // The rectangle is a child of the screen, so mapping to the parent gives the same
            // coordinates as m_videoR.
            const QPoint onScreen = w->mapToParent(local);
            const QRect r = dragCrop(w->geometry(), m_grip, onScreen, m_old, m_videoR);
            // The widget follows only when the hooks' snapshot took the new rectangle, so the two
            // do not drift apart during the drag.
            if (m_hookState.tryChange([&](PreviewSnapshot& s) {
                    s.cropScreen = r;
                    s.mouseCropping = true;
                }))
                w->setGeometry(r);
        } else if (type == QEvent::MouseButtonRelease) {
            // m_mouseCropping stays set, so a measurement still queued from the last step is
            // accepted by cropMeasured.
            m_grip = 0;
        }
        return true;
    }
    if (w == m_screen && type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton &&
        m_videoR.contains(local)) {
        // A press on the picture outside the rectangle moves its corner there.
        const int x = std::min(local.x(), m_videoR.right() + 1 - kMinCropSize);
        const int y = std::min(local.y(), m_videoR.bottom() + 1 - kMinCropSize);
        // The size is kept where it fits and cut at the picture's edge. If the picture ends before
        // x = 600 and the rectangle is 200 wide, a press at 500 leaves 100, provided kMinCropSize
        // is not larger.
        const QRect r =
            QRect(x, y, m_cropRect->width(), m_cropRect->height()).intersected(m_videoR);
        m_mouseCropping = true;
        m_hookState.tryChange([&](PreviewSnapshot& s) {
            s.cropScreen = r;
            s.mouseCropping = true;
        });
        m_cropRect->setGeometry(r);
        return true;
    }
    return false;
}

} // namespace options

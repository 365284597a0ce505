/*
 * Shows the storyboard's pictures as a scrolling grid of thumbnails that can be hovered, selected,
 * dragged to a new place and removed. The scroll area sizes the canvas when cells, items or the
 * viewport change; the canvas paints the cells and turns mouse events into calls on the Storyboard
 * and its ThumbnailBoard. A gesture is kept in cell indexes, with -1 for none: a press sets m_drag
 * or m_pressed, moves update m_inserted, and the release applies the result and resets them.
 * m_hover is the cell that shows the buttons.
 */
#include "slideshow/storyboard/image_list_board.h"

#include "slideshow/storyboard/storyboard.h"

#include <QFileInfo>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace storyboard {

namespace {
constexpr int kButtonSide = 20;
constexpr int kTransitionOffset = 23;
} // namespace

// Painting and hit testing both use these rectangles, so a button is hit where it is drawn. From
// the cell's origin, Edit covers x 7 to 26, Transition 30 to 49 and Remove 74 to 93; None gives an
// empty rectangle that contains no point.
QRect hoverButtonRect(QPoint origin, HoverButton button) {
    switch (button) {
    case HoverButton::Edit:
        return {origin.x() + 7, origin.y() + 2, kButtonSide, kButtonSide};
    case HoverButton::Transition:
        return {origin.x() + 7 + kTransitionOffset, origin.y() + 2, kButtonSide, kButtonSide};
    case HoverButton::Remove:
        return {origin.x() + 74, origin.y() + 2, kButtonSide, kButtonSide};
    default:
        return {};
    }
}

ImageListBoard::ImageListBoard(Storyboard* storyboard, QWidget* parent)
    : QScrollArea(parent), m_storyboard(storyboard), m_canvas(new BoardCanvas(storyboard, this)) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar stays visible so that the viewport's width, and with it the number of cells per row,
    // does not change when the grid grows past one page.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidgetResizable(false);
    setWidget(m_canvas);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(kBoardColour));
    setPalette(pal);
    verticalScrollBar()->setSingleStep(5);
    connect(&storyboard->board(), &ThumbnailBoard::cellsChanged, this, &ImageListBoard::relayout);
    connect(&storyboard->board(), &ThumbnailBoard::cellLoaded, m_canvas,
            [this](int) { m_canvas->update(); });
    connect(storyboard, &Storyboard::itemsChanged, this, [this] {
        m_canvas->setEnabled(!m_storyboard->opening() && !m_storyboard->board().loading());
        relayout();
    });
    // A restore's thumbnails end after its items: the board takes the pointer again then.
    connect(&storyboard->board(), &ThumbnailBoard::restoreLoaded, this, [this] {
        m_canvas->setEnabled(!m_storyboard->opening() && !m_storyboard->board().loading());
    });
    // After a batch the board shows its end, where the new pictures are.
    connect(storyboard, &Storyboard::batchAdded, this, [this] {
        // The canvas has to grow first, since the scroll bar's maximum follows from its height.
        relayout();
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    });
    relayout();
}

int ImageListBoard::cellsPerRow() const {
    return storyboard::cellsPerRow(viewport()->width());
}

void ImageListBoard::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    relayout();
}

void ImageListBoard::relayout() {
    const int width = viewport()->width();
    const int height =
        panelHeight(m_storyboard->board().count(), cellsPerRow(), viewport()->height() - 1);
    m_canvas->resize(width, height);
    m_canvas->update();
}

BoardCanvas::BoardCanvas(Storyboard* storyboard, ImageListBoard* board)
    : QWidget(board), m_storyboard(storyboard), m_board(board) {
    // Without tracking, Qt sends move events only while a button is held, and the hover would not
    // follow the pointer.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(kBoardColour));
    setPalette(pal);
}

int BoardCanvas::perRow() const {
    return m_board->cellsPerRow();
}

// Tests just the thumbnail squares, so a gap between cells gives -1, as does the space after the
// last one.
int BoardCanvas::cellAt(QPoint pos) const {
    const ThumbnailBoard& b = m_storyboard->board();
    for (int i = 0; i < b.count(); ++i)
        if (QRect(cellOrigin(i, perRow()), QSize(kThumbSize, kThumbSize)).contains(pos))
            return i;
    return -1;
}

QString BoardCanvas::cellHint(int cell) const {
    const ThumbnailBoard& b = m_storyboard->board();
    if (cell < 0 || cell >= b.count())
        return {};
    // The number fills %1 first; the two strings then go in together in one pass, so a file name
    // that contains %3 is not itself filled in.
    return QStringLiteral("順  番：%1\nファイル名：%2\n解像度：%3")
        .arg(cell + 1)
        .arg(QFileInfo(b.cell(cell).path).fileName(), b.cell(cell).sizeText);
}

// Looks at the hovered cell only, and gives None during a drag. A video has no Transition button;
// its place stays empty and the others keep theirs. The index is checked against the picture list,
// which is separate from the board's cells.
HoverButton BoardCanvas::buttonAt(QPoint pos) const {
    if (m_hover < 0 || m_drag >= 0)
        return HoverButton::None;
    const QPoint origin = cellOrigin(m_hover, perRow());
    const bool clip =
        m_hover < m_storyboard->pictures().count() && m_storyboard->pictures().at(m_hover).isVideo;
    for (HoverButton b : {HoverButton::Edit, HoverButton::Transition, HoverButton::Remove}) {
        if (clip && b == HoverButton::Transition)
            continue;
        if (hoverButtonRect(origin, b).contains(pos))
            return b;
    }
    return HoverButton::None;
}

void BoardCanvas::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), QColor::fromRgb(kBoardColour));
    const ThumbnailBoard& b = m_storyboard->board();
    const int row = perRow();
    for (int i = 0; i < b.count(); ++i) {
        QPoint origin = cellOrigin(i, row);
        if (i == m_drag)
            continue;
        // One pixel larger than the thumbnail on each side, which leaves a blue border round a
        // highlighted cell.
        const QRect cellRect(origin - QPoint(1, 1), QSize(kThumbSize + 2, kThumbSize + 2));
        if (!event->rect().intersects(cellRect))
            continue;
        const BoardCell& c = b.cell(i);
        if (c.highlighted)
            p.fillRect(cellRect, QColor(51, 153, 255));
        if (!c.thumbnail.isNull())
            p.drawImage(origin, c.thumbnail);
        else
            p.fillRect(QRect(origin, QSize(kThumbSize, kThumbSize)), QColor(230, 230, 230));
        if (c.markVisible) {
            const QRect mark(origin + QPoint(6, 70), QSize(84, 20));
            p.fillRect(mark, QColor(255, 255, 255, 200));
            p.setPen(Qt::black);
            p.drawText(mark.adjusted(2, 3, -2, -3), Qt::AlignLeft | Qt::AlignVCenter, c.markText);
        }
    }
    if (m_hover >= 0 && m_hover < b.count() && m_drag < 0 && isEnabled()) {
        const QPoint origin = cellOrigin(m_hover, row);
        p.fillRect(QRect(origin + QPoint(1, 0), QSize(kThumbSize - 2, 24)), QColor(0, 0, 0, 120));
        const bool clip = m_hover < m_storyboard->pictures().count() &&
                          m_storyboard->pictures().at(m_hover).isVideo;
        p.setPen(Qt::white);
        p.drawText(hoverButtonRect(origin, HoverButton::Edit), Qt::AlignCenter,
                   QStringLiteral("✎"));
        if (!clip)
            p.drawText(hoverButtonRect(origin, HoverButton::Transition), Qt::AlignCenter,
                       QStringLiteral("⇄"));
        p.drawText(hoverButtonRect(origin, HoverButton::Remove), Qt::AlignCenter,
                   QStringLiteral("✕"));
    }
    // The dragged cell was left out of the loop and is drawn last, so that it lies over the
    // others. It is shifted by the pointer's travel since the press, which keeps the grabbed point
    // under the pointer.
    if (m_drag >= 0 && m_drag < b.count() && !b.cell(m_drag).thumbnail.isNull()) {
        p.setOpacity(0.85);
        p.drawImage(m_dragPos - m_pressPos + cellOrigin(m_drag, row), b.cell(m_drag).thumbnail);
    }
}

void BoardCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int cell = cellAt(pos);
    ThumbnailBoard& b = m_storyboard->board();
    if (event->button() == Qt::RightButton && event->buttons() == Qt::RightButton) {
        Q_EMIT m_board->contextMenuRequested(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (const HoverButton button = buttonAt(pos); button != HoverButton::None) {
        // The index is copied and m_hover cleared before the removal, after which the same index
        // may name another picture.
        const int target = m_hover;
        if (button == HoverButton::Remove) {
            m_hover = -1;
            m_storyboard->removeCellAsked(target);
        } else {
            m_storyboard->requestEdit(target, button == HoverButton::Edit ? 0 : 2);
        }
        update();
        return;
    }
    // A cell without a thumbnail ignores the press. A press on empty space drops the hover and, if
    // an anchor is set, the anchor and the highlights too.
    if (cell < 0 || b.cell(cell).thumbnail.isNull()) {
        if (cell < 0) {
            m_hover = m_inserted = -1;
            if (b.anchor() >= 0) {
                b.setAnchor(-1);
                b.clearHighlights();
            }
            update();
        }
        return;
    }
    m_pressPos = m_dragPos = pos;
    m_moved = false;
    m_inserted = cell;
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        // Selection with these keys happens on release.
        m_pressed = cell;
        return;
    }
    // m_drag marks a press without keys, which can turn into a move. With Shift or Ctrl only
    // m_pressed is set, so that gesture never moves a picture.
    m_drag = cell;
    b.clearHighlights();
    b.setHighlighted(cell, true);
    update();
}

void BoardCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_drag >= 0) {
        m_dragPos = pos;
        // Stays set once the pointer has gone more than 2 pixels, across plus down: (1, 1) is
        // still a click, while (2, 1) is a drag even if the pointer comes back.
        m_moved = m_moved || (pos - m_pressPos).manhattanLength() > 2;
        // The new place is worked out from the dragged picture's top left corner, not from the
        // pointer.
        const QPoint topLeft = pos - m_pressPos + cellOrigin(m_drag, perRow());
        m_inserted = getNewLocationIndex(topLeft.x(), topLeft.y(), perRow(),
                                         m_storyboard->board().count(), m_drag);
        m_board->ensureVisible(pos.x(), pos.y(), 0, 60);
        update();
        return;
    }
    const int cell = cellAt(pos);
    // A cell with a thumbnail takes the hover. Elsewhere the old hover is kept while the pointer
    // is on one of its buttons, and otherwise cleared.
    const int hover = cell >= 0 && !m_storyboard->board().cell(cell).thumbnail.isNull() ? cell
                      : buttonAt(pos) != HoverButton::None                              ? m_hover
                                                                                        : -1;
    if (hover != m_hover) {
        m_hover = hover;
        update();
    }
}

void BoardCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int selected = m_drag >= 0 ? m_drag : m_pressed;
    if (selected < 0)
        return;
    // Example: cell 2 dragged until m_inserted is 5 gives selected 2 and inserted 5, so the item
    // moves; a plain click gives 2 for both and moves nothing. A negative place also counts as no
    // move.
    const int inserted = m_drag >= 0 && m_moved ? m_inserted : selected;
    if (inserted >= 0 && inserted != selected)
        m_storyboard->changeListItem(selected, inserted);
    m_storyboard->board().releaseSelection(selected, inserted >= 0 ? inserted : selected,
                                           event->modifiers() & Qt::ShiftModifier,
                                           event->modifiers() & Qt::ControlModifier);
    m_drag = m_pressed = m_inserted = -1;
    m_hover = -1;
    update();
}

// Sends the same request as the Edit button. Qt calls this instead of mousePressEvent() for the
// second click, so no drag starts and the release after it finds nothing selected.
void BoardCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    const int cell = cellAt(event->position().toPoint());
    if (cell >= 0 && !m_storyboard->board().cell(cell).thumbnail.isNull())
        m_storyboard->requestEdit(cell, 0);
}

void BoardCanvas::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (m_drag < 0) {
        m_hover = -1;
        update();
    }
}

bool BoardCanvas::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int cell = cellAt(help->pos());
        QString hint;
        switch (buttonAt(help->pos())) {
        case HoverButton::Edit:
            hint = QStringLiteral("編集");
            break;
        case HoverButton::Transition:
            hint = QStringLiteral("切替効果");
            break;
        case HoverButton::Remove:
            hint = QStringLiteral("削除");
            break;
        default:
            if (cell >= 0 && m_drag < 0) {
                const BoardCell& c = m_storyboard->board().cell(cell);
                // Has to match the mark rectangle in paintEvent(), or the caption hint would
                // appear beside the mark.
                const QRect mark(cellOrigin(cell, perRow()) + QPoint(6, 70), QSize(84, 20));
                if (c.markVisible && mark.contains(help->pos()))
                    hint = c.markText.isEmpty() ? QStringLiteral("画像に説明文を追加")
                                                : QStringLiteral("画像の説明文を編集");
                else
                    hint = cellHint(cell);
            }
            break;
        }
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace storyboard

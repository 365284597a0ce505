/*
 * Draws a vertical strip of thumbnails with its own scroll bar and reports clicks on them.
 * reload() and repaintItem() fetch images and marks from the host into m_items, and painting and
 * hit tests work from that list alone, so a change in the host shows only after one of them runs.
 * The scroll bar's value is the one scroll position: painting subtracts it, itemAt() adds it, and
 * each change of it repaints.
 */
#include "slideshow/editor/thumbnail_strip.h"

#include "slideshow/editor/strip_rules.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

namespace editor {

ThumbnailStrip::ThumbnailStrip(EditorHost& host, int setMode, QWidget* parent)
    : QWidget(parent), m_host(host), m_setMode(setMode) {
    setObjectName(QStringLiteral("frmPngList"));
    // Without tracking, moves arrive only while a button is held, and the hover frame would not
    // follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("spSkinScrollBar1"));
    m_scroll->setSingleStep(kStripPitch);
    m_scroll->setPageStep(6 * kStripPitch);
    connect(m_scroll, &QScrollBar::valueChanged, this, [this] { update(); });
}

void ThumbnailStrip::reload() {
    // A negative count is taken as 0. The selected and hovered indexes are kept.
    m_items.assign(static_cast<std::size_t>(std::max(0, m_host.itemCount())), Item{});
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        repaintItem(i);
    const int count = static_cast<int>(m_items.size());
    // Set before updateScrollRange(), which places the bar by the strip's width.
    setFixedWidth(stripWidth(count, m_scroll->sizeHint().width()));
    // The same limit of five at which stripWidth() makes room for the bar.
    m_scroll->setVisible(count >= 5);
    updateScrollRange();
    update();
}

void ThumbnailStrip::repaintItem(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    Item& item = m_items[static_cast<std::size_t>(index)];
    item.thumbnail = m_host.thumbnailAt(index);
    item.mark = m_host.descriptionMarkAt(index);
    update();
}

void ThumbnailStrip::setSelected(int index) {
    m_selected = index;
    // Brings the item to the top, item 3 at 306, as far as the bar's range allows; the range must
    // therefore be up to date. An index of -1 scrolls to the start. No itemClicked() is sent.
    m_scroll->setValue(kStripPitch * std::max(0, index));
    update();
}

int ThumbnailStrip::scrollPosition() const {
    return m_scroll->value();
}

bool ThumbnailStrip::showsMark(int index) const {
    return m_setMode == 1 && index >= 0 && index < static_cast<int>(m_items.size()) &&
           !m_items[static_cast<std::size_t>(index)].mark.isEmpty();
}

void ThumbnailStrip::updateScrollRange() {
    const int count = static_cast<int>(m_items.size());
    m_scroll->setGeometry(width() - m_scroll->sizeHint().width(), 0, m_scroll->sizeHint().width(),
                          height());
    // Ten items make 924 pixels; a height of 600 leaves a range of 324. Content that fits leaves
    // 0.
    m_scroll->setRange(0, std::max(0, stripScrollRange(count) - height()));
}

int ThumbnailStrip::itemAt(QPoint pos) const {
    // From widget to content coordinates: scrolled by 204, y 10 is content y 214, which lies in
    // item 2.
    return stripItemAt(pos + QPoint(0, scrollPosition()), static_cast<int>(m_items.size()));
}

QString ThumbnailStrip::hintAt(QPoint pos) const {
    const int index = itemAt(pos);
    return index >= 0 ? stripHint(index) : QString();
}

void ThumbnailStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(40, 40, 44));
    const int top = scrollPosition();
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        const QRect r = stripThumbRect(i).translated(0, -top);
        // Items wholly above or below the widget are skipped.
        if (r.bottom() < 0 || r.top() > height())
            continue;
        const Item& item = m_items[static_cast<std::size_t>(i)];
        if (item.thumbnail.isNull())
            p.fillRect(r, QColor(90, 90, 96));
        else
            p.drawImage(r, item.thumbnail);
        if (showsMark(i)) {
            // Stays within the 96-pixel thumbnail: 6 pixels free on either side, 4 below.
            const QRect mark(r.left() + 6, r.top() + 72, 84, 20);
            p.fillRect(mark, QColor(0, 0, 0, 150));
            p.setPen(Qt::white);
            QFont f(QStringLiteral("Tahoma"));
            f.setPointSize(8);
            p.setFont(f);
            p.drawText(mark.adjusted(2, 4, -2, 0), Qt::AlignLeft | Qt::AlignTop, item.mark);
        }
        // The frames: 108 x 108 around the thumbnail.
        if (i == m_selected || i == m_hover) {
            // An item both selected and hovered gets the selection colour.
            p.setPen(QPen(i == m_selected ? QColor(255, 153, 51) : QColor(200, 200, 200), 3));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(-4, -4, 4, 4));
        }
    }
}

void ThumbnailStrip::mousePressEvent(QMouseEvent* event) {
    const int index = itemAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || index < 0 || index == m_selected)
        return;
    // The frame stays on the clicked item even when the editor cannot edit it (a clip).
    m_selected = index;
    // The selection is set before the signal, so a slot that calls setSelected() is not
    // overwritten afterwards.
    update();
    Q_EMIT itemClicked(index);
}

void ThumbnailStrip::mouseMoveEvent(QMouseEvent* event) {
    const int index = itemAt(event->position().toPoint());
    // Moves within one item cost no repaint; a gap counts as -1 and removes the frame.
    if (index != m_hover) {
        m_hover = index;
        update();
    }
}

void ThumbnailStrip::leaveEvent(QEvent*) {
    m_hover = -1;
    update();
}

void ThumbnailStrip::wheelEvent(QWheelEvent* event) {
    // A usual wheel reports 120 per notch, positive when turned away from the user. The minus
    // makes that -1, which moves the strip up by 20 pixels.
    const int notches = -event->angleDelta().y() / 120;
    m_scroll->setValue(stripWheel(m_scroll->value(), notches,
                                  stripScrollRange(static_cast<int>(m_items.size())), height()));
    // Keeps the event from passing on to the parent, also when the strip is already at its end.
    event->accept();
}

void ThumbnailStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The bar's place and range both depend on the strip's size.
    updateScrollRange();
}

bool ThumbnailStrip::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString hint = hintAt(help->pos());
        // Over a gap, a hint still showing from the last item is taken away.
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace editor

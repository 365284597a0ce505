/*
 * Keeps one picture with its rectangle and time under a mutex and paints it on black. A new frame
 * replaces the stored one and queues a repaint, so when several arrive between two paints the
 * latest is shown. Full screen turns this same widget into a top-level window and back; a switch,
 * like a resize, is reported through sinkResized().
 */
#include "platform/preview/player_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace preview {

PlayerView::PlayerView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

PlayerView::~PlayerView() {
    // First of all: no picture may arrive once this object starts to go.
    detachPlayer();
}

void PlayerView::presentFrame(const QImage& picture, const QRect& rect, int64_t timeUs) {
    {
        std::lock_guard lock(m_mutex);
        m_picture = picture;
        m_rect = rect;
        m_timeUs = timeUs;
    }
    // Queued because update() must run on the widget's own thread; the lock is released first, so
    // a paint is not held up by this call.
    QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

void PlayerView::clearFrame() {
    {
        std::lock_guard lock(m_mutex);
        m_picture = QImage();
        m_rect = QRect();
        m_timeUs = -1;
    }
    update();
}

QImage PlayerView::shownPicture() const {
    std::lock_guard lock(m_mutex);
    return m_picture;
}
QRect PlayerView::shownRect() const {
    std::lock_guard lock(m_mutex);
    return m_rect;
}
int64_t PlayerView::shownTimeUs() const {
    std::lock_guard lock(m_mutex);
    return m_timeUs;
}

void PlayerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    std::lock_guard lock(m_mutex);
    if (!m_picture.isNull())
        painter.drawImage(m_rect.topLeft(), m_picture);
}

void PlayerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    sinkResized();
}

void PlayerView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_fullScreen) {
        setFullScreen(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void PlayerView::setFullScreen(bool on) {
    if (on == m_fullScreen)
        return;
    if (on) {
        // Saved before setParent(), which changes the parent, flags and position that leaving full
        // screen restores.
        m_oldParent = parentWidget();
        m_oldGeometry = geometry();
        m_oldFlags = windowFlags();
        QScreen* where = screen();
        setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
        setCursor(Qt::BlankCursor);
        if (where)
            setGeometry(where->geometry());
        m_fullScreen = true;
        showFullScreen();
        activateWindow();
        setFocus();
    } else {
        m_fullScreen = false;
        // setParent() hides the widget, hence the show() below. The old geometry is relative to
        // the old parent, so it is set once that parent is back.
        setParent(m_oldParent, m_oldFlags);
        unsetCursor();
        setGeometry(m_oldGeometry);
        show();
    }
    sinkResized();
    Q_EMIT fullScreenChanged(on);
}

} // namespace preview

/*
 * Keeps the index of the picture to paint and lets mouse, hide and window-blocking events move it
 * among the three pictures of the tag. Every change of picture for these events passes through
 * showOffset(), which repaints only when the index differs. The signals about the pointer let
 * linked buttons follow; showHover() and showNormal(), which they reach, emit nothing, so links in
 * both directions cannot loop.
 */
#include "platform/skin/picture_button.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace skin {

PictureButton::PictureButton(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends moves only while a button is held, and the hover picture would
    // not appear.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void PictureButton::setPictures(const QVector<QPixmap>& pictures) {
    m_pictures = pictures;
    update();
}

void PictureButton::setTag(int tag) {
    m_tag = tag;
    showOffset(0);
}

void PictureButton::showOffset(int offset) {
    if (m_shown == m_tag + offset)
        return;
    m_shown = m_tag + offset;
    update();
}

void PictureButton::showIdle() {
    m_pressed = false;
    showOffset(0);
}

void PictureButton::showHover() {
    // A pressed picture kept after the release is not idle, so moves leave it alone. The m_pressed
    // test matters when a held button is dragged outside: it shows the idle picture then, but must
    // not turn to hover.
    if (m_shown == m_tag && !m_pressed)
        showOffset(1);
}

void PictureButton::showNormal() {
    showIdle();
}

bool PictureButton::event(QEvent* event) {
    // Qt forwards WindowBlocked and WindowUnblocked from the window to each of its children.
    const bool heldDown = m_staysPressed && !m_pressed && m_shown == m_tag + 2;
    if (event->type() == QEvent::WindowBlocked && !heldDown)
        showIdle();
    else if (event->type() == QEvent::WindowUnblocked && heldDown &&
             !rect().contains(mapFromGlobal(QCursor::pos())))
        showIdle();
    return QWidget::event(event);
}

void PictureButton::hideEvent(QHideEvent* event) {
    showIdle();
    QWidget::hideEvent(event);
}

void PictureButton::paintEvent(QPaintEvent*) {
    // With tag 6 and seven pictures, idle draws index 6 while hover and pressed draw nothing.
    if (m_shown < 0 || m_shown >= m_pictures.size())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The pictures have no disabled state of their own: a disabled button is drawn faded.
    if (!isEnabled())
        p.setOpacity(0.4);
    p.drawPixmap(rect(), m_pictures.at(m_shown));
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    showOffset(2);
}

void PictureButton::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressed) {
        showOffset(rect().contains(event->position().toPoint()) ? 2 : 0);
        return;
    }
    showHover();
    Q_EMIT pointerMoved();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // The state and the picture are settled before the signals go out, because a handler of
    // clicked may open a modal window, and event() then has to find m_pressed false to recognise a
    // button that stays pressed.
    m_pressed = false;
    const bool inside = rect().contains(event->position().toPoint());
    showOffset(inside && m_staysPressed ? 2 : 0);
    Q_EMIT released();
    if (inside)
        Q_EMIT clicked();
}

void PictureButton::leaveEvent(QEvent*) {
    showOffset(0);
    Q_EMIT left();
}

void pairPictureButtons(PictureButton* a, PictureButton* b) {
    // The second round swaps the roles, so each half drives the other.
    for (auto [one, other] : {std::pair{a, b}, std::pair{b, a}}) {
        QObject::connect(one, &PictureButton::pointerMoved, other, &PictureButton::showHover);
        QObject::connect(one, &PictureButton::released, other, &PictureButton::showNormal);
        QObject::connect(one, &PictureButton::left, other, &PictureButton::showNormal);
    }
}

void resetTogetherOnLeave(std::initializer_list<PictureButton*> buttons) {
    for (PictureButton* one : buttons)
        for (PictureButton* other : buttons)
            if (other != one)
                QObject::connect(one, &PictureButton::left, other, &PictureButton::showNormal);
}

} // namespace skin

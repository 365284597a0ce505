/*
 * Plays a transition by redrawing a whole frame for each progress value. start() puts progress at
 * its first value, and each timer tick then moves it on, renders and reports. render() copies the
 * scaled background into m_frame and lets runTransition() draw on that, so no frame builds on the
 * pixels of the one before. paintEvent() only places the finished m_frame in the widget, which is
 * why the fitting setters just call update() while a new picture goes through render().
 */
#include "slideshow/render/transitions/transition_player.h"

#include "slideshow/render/transitions/drawing.h"
#include "slideshow/render/transitions/transition_table.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace transitions {

TransitionPlayer::TransitionPlayer(QWidget* parent)
    : QWidget(parent), m_random(static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch())) {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TransitionPlayer::tick);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// With an incoming picture set, this goes through setPicture() again, because m_backgroundFrame
// has to be scaled to that picture's size. Without one the background is only kept for later.
void TransitionPlayer::setBackground(const QImage& picture) {
    m_background = picture;
    if (!m_picture.isNull())
        setPicture(m_picture.image());
    else
        render();
}

void TransitionPlayer::setPicture(const QImage& picture) {
    m_picture = draw::Bitmap(picture);
    const QSize size = picture.size();
    QImage back =
        m_background.isNull() ? QImage(size, QImage::Format_ARGB32_Premultiplied) : m_background;
    if (m_background.isNull())
        back.fill(Qt::black);
    if (back.size() != size && !size.isEmpty())
        back = back.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_backgroundFrame = draw::Bitmap(back);
    render();
}

// Keeps the number of the entry found, not the one asked for, so style() gives 177 after
// setStyle(500). The frame on show changes with the next render().
void TransitionPlayer::setStyle(int number) {
    m_style = TransitionTable::byNumber(number).number;
}

bool TransitionPlayer::setStyleName(const QString& name) {
    const Effect* e = TransitionTable::byName(name);
    if (!e)
        return false;
    m_style = e->number;
    return true;
}

// tick() divides by the delay, so it has to stay above 0.
void TransitionPlayer::setDelayMs(int ms) {
    m_delayMs = std::max(1, ms);
}

// A step of 0 would leave progress where it is, and the run would not end.
void TransitionPlayer::setStep(int step) {
    m_step = std::clamp(step, 1, 100);
}

QSize TransitionPlayer::sizeHint() const {
    return m_picture.isNull() ? QSize(320, 240) : m_picture.image().size();
}

// A restart ends the old run without emitting stopped(). The clock starts after started() has gone
// out, so time spent in its handlers does not count towards the steps that are due.
void TransitionPlayer::start() {
    m_timer.stop();
    m_progress = m_reverse ? 100 : 0;
    render();
    Q_EMIT started();
    m_clock.start();
    m_timer.start(m_delayMs);
}

void TransitionPlayer::stop() {
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    Q_EMIT stopped();
}

void TransitionPlayer::tick() {
    int advance = m_step;
    if (m_exactTiming) {
        // As many steps as are due by the clock, at least one so that every tick moves on.
        const qint64 due = std::min<qint64>(100, (m_clock.elapsed() / m_delayMs) * m_step);
        // Example: with a delay of 10, a step of 5 and 47 ms gone, 4 whole delays make 20 due; at
        // progress 10 the advance is then 10, not 5. In reverse the distance covered is 100 -
        // m_progress.
        const int done = m_reverse ? 100 - m_progress : m_progress;
        advance = std::max(m_step, static_cast<int>(due) - done);
    }
    m_progress =
        m_reverse ? std::max(0, m_progress - advance) : std::min(100, m_progress + advance);
    render();
    const bool finished = m_reverse ? m_progress <= 0 : m_progress >= 100;
    // The timer stops before the signal goes out, so a handler of the last step sees isBusy()
    // false, and a stop() called there returns early instead of emitting stopped() a second time.
    if (finished)
        m_timer.stop();
    Q_EMIT progressChanged(m_progress);
    // A handler may have started another run (the splash turns round at 100).
    if (finished && !m_timer.isActive())
        Q_EMIT stopped();
}

void TransitionPlayer::render() {
    if (m_picture.isNull()) {
        m_frame = draw::Bitmap();
        update();
        return;
    }
    m_frame.assign(m_backgroundFrame);
    EffectContext ctx{&m_random, m_pictureIndex};
    runTransition(m_style, m_frame, m_picture, m_progress, ctx);
    update();
}

void TransitionPlayer::setCenter(bool on) {
    m_center = on;
    update();
}

void TransitionPlayer::setProportional(bool on) {
    m_proportional = on;
    update();
}

void TransitionPlayer::setStretch(bool on) {
    m_stretch = on;
    update();
}

void TransitionPlayer::setColor(const QColor& colour) {
    m_colour = colour;
    update();
}

void TransitionPlayer::setBackdrop(const QImage& picture) {
    m_backdrop = picture;
    update();
}

void TransitionPlayer::setBackdropMode(BackdropMode mode) {
    m_backdropMode = mode;
    update();
}

void TransitionPlayer::setFrame(const QColor& colour, int width) {
    m_frameColour = colour;
    m_frameWidth = std::max(0, width);
    update();
}

// Example: a 400 x 100 frame, centred in a 300 x 200 widget, is shown at 300 x 75 from (0, 62)
// when proportional. With neither proportional nor stretch it is cut to 300 x 100 from (0, 50).
QRect TransitionPlayer::pictureRect() const {
    const QSize own = m_frame.image().size();
    if (own.isEmpty() || size().isEmpty())
        return {};
    QSize shown = own;
    const bool tooLarge = own.width() > width() || own.height() > height();
    if (m_stretch || tooLarge)
        shown = own.scaled(size(), m_proportional ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
    if (!m_stretch && !m_proportional && tooLarge)
        shown = own.boundedTo(size()); // cut to the widget rather than squeezed
    const QPoint at = m_center
                          ? QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2)
                          : QPoint(0, 0);
    return {at, shown};
}

void TransitionPlayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_colour);
    if (!m_backdrop.isNull()) {
        switch (m_backdropMode) {
        case BackdropMode::None:
            break;
        case BackdropMode::Tiled:
            p.drawTiledPixmap(rect(), QPixmap::fromImage(m_backdrop));
            break;
        case BackdropMode::Stretched:
            p.drawImage(rect(), m_backdrop);
            break;
        case BackdropMode::Centered:
            p.drawImage(
                QPoint((width() - m_backdrop.width()) / 2, (height() - m_backdrop.height()) / 2),
                m_backdrop);
            break;
        }
    }
    const QImage& frame = m_frame.image();
    const QRect target = pictureRect();
    if (frame.isNull() || target.isEmpty())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (target.size() == frame.size() || m_stretch || m_proportional)
        p.drawImage(target, frame);
    else
        p.drawImage(target.topLeft(), frame, QRect(QPoint(0, 0), target.size()));
    if (m_frameWidth > 0) {
        QPen pen(m_frameColour, m_frameWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const int half = m_frameWidth / 2;
        // The pen straddles the line it draws, so the rectangle moves in by half the width to keep
        // the outline on the picture. The extra 1 is there because drawRect() reaches one pixel
        // further right and down than the QRect.
        p.drawRect(target.adjusted(half, half, -half - 1, -half - 1));
    }
}

void TransitionPlayer::mouseReleaseEvent(QMouseEvent* event) {
    // Qt keeps sending mouse events to the widget that was pressed, so the release can fall
    // outside it; that does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QWidget::mouseReleaseEvent(event);
}

void TransitionPlayer::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace transitions

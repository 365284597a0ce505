/*
 * Runs the start-up picture as a chain of callbacks. execute() grabs the desktop, shows the window
 * and calls start(), which sets the transition player going forwards. Its progress reaches
 * onProgress(), which turns the player round and starts the m_hold timer; the timeout calls
 * endHold(), which starts the backward run and emits holdOver(). Closing the window ends in
 * endHold() too, so waitForHold() and the about box need just that signal. m_held records that the
 * hold is over, so the signal is sent once.
 */
#include "slideshow/preview/splash_window.h"

#include "platform/draw/random.h"
#include "slideshow/render/transitions/transition_player.h"

#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace slidepreview {

// The generator is made anew on each call, so repeated calls agree. The drawn number indexes the
// table: 0 gives style 14 and 44 gives 127.
int SplashStyleGenerator::style() const {
    draw::Random random(m_seed);
    return kSplashStyles[std::size_t(random.nextBelow(int(kSplashStyles.size())))];
}

SplashWindow::SplashWindow(const QImage& picture, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(
          picture.size() == QSize(kWidth, kHeight)
              ? picture
              : picture.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)) {
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(kWidth, kHeight);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setGeometry(rect());
    m_image->setPixmap(QPixmap::fromImage(m_picture));
    // The label and the player cover the whole window; both let mouse events through so that a
    // click reaches mouseReleaseEvent().
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picShow = new transitions::TransitionPlayer(this);
    m_picShow->setObjectName(QStringLiteral("PicShow"));
    m_picShow->setGeometry(rect());
    m_picShow->setDelayMs(30);
    m_picShow->setStep(6);
    m_picShow->setStyle(52);
    m_picShow->setBackdropMode(transitions::TransitionPlayer::BackdropMode::Centered);
    m_picShow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picShow->hide();
    connect(m_picShow, &transitions::TransitionPlayer::progressChanged, this,
            &SplashWindow::onProgress);
    m_hold.setSingleShot(true);
    m_hold.setInterval(kHoldMs);
    connect(&m_hold, &QTimer::timeout, this, &SplashWindow::endHold);
}

SplashWindow::~SplashWindow() = default;

QImage SplashWindow::grabDesktop(const QRect& area) {
    QImage out;
    // Wayland gives no picture of other programs' windows, and offscreen has only this
    // program's own: black stands in there, as wherever the grab fails.
    const QString platform = QGuiApplication::platformName();
    const bool grabbable =
        !platform.startsWith(QLatin1String("wayland")) && platform != QLatin1String("offscreen");
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen && grabbable)
        out = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    // A failed or skipped grab leaves a null image of size 0 x 0, which is replaced here as well.
    if (out.size() != area.size()) {
        out = QImage(area.size(), QImage::Format_RGB32);
        out.fill(Qt::black);
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::unique_ptr<SplashWindow> SplashWindow::execute(const QStringList& arguments,
                                                    const QImage& picture, uint32_t seed,
                                                    const QImage& desktop) {
    if (!arguments.isEmpty())
        return nullptr;
    auto splash = std::make_unique<SplashWindow>(picture);
    // On a 1920 x 1080 screen at the origin the centre is (959, 539), which puts the corner at
    // (725, 415). Without a screen the area stays at the origin.
    QRect area(QPoint(0, 0), QSize(kWidth, kHeight));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        area.moveCenter(screen->geometry().center());
    splash->move(area.topLeft());
    // Grabbed before show(), or the window could be in its own backdrop.
    const QImage under = desktop.isNull() ? grabDesktop(area) : desktop;
    splash->show();
    splash->start(SplashStyleGenerator(seed).style(), under);
    return splash;
}

void SplashWindow::start(int style, const QImage& desktop) {
    m_id = style;
    m_desktop = desktop;
    m_picShow->setBackdrop(desktop);
    m_picShow->setBackground(desktop);
    m_picShow->setPicture(m_picture);
    m_picShow->setStyle(m_id);
    m_picShow->setReverse(false);
    m_picShow->show();
    m_picShow->start();
}

// The backward run reports progress too; without the isReverse() test its end would start a second
// hold.
void SplashWindow::onProgress(int progress) {
    if (progress < 100 || m_picShow->isReverse())
        return;
    // Turned round: the same transition plays backwards once the hold is over.
    m_picShow->setStyle(m_id);
    m_picShow->setReverse(true);
    m_hold.start();
}

void SplashWindow::endHold() {
    // A click during the backward run comes here again after the timeout; holdOver() must not be
    // sent twice.
    if (m_held)
        return;
    m_held = true;
    m_hold.stop();
    if (isVisible() && m_picShow->isReverse())
        m_picShow->start();
    Q_EMIT holdOver();
}

// Returns at once when the hold is over or the window is hidden, since the loop might then wait
// for a signal that does not come.
void SplashWindow::waitForHold() {
    if (m_held || !isVisible())
        return;
    QEventLoop loop;
    connect(this, &SplashWindow::holdOver, &loop, &QEventLoop::quit);
    loop.exec();
}

void SplashWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        close();
    QWidget::mouseReleaseEvent(event);
}

void SplashWindow::closeEvent(QCloseEvent* event) {
    m_picShow->stop();
    QWidget::closeEvent(event);
    endHold();
}

void SplashWindow::showAbout(const QImage& picture, QWidget* parent) {
    QDialog box(parent, Qt::Dialog | Qt::FramelessWindowHint);
    box.setObjectName(QStringLiteral("AboutBox"));
    box.setModal(true);
    auto* layout = new QVBoxLayout(&box);
    layout->setContentsMargins(0, 0, 0, 0);
    SplashWindow* still = new SplashWindow(picture, &box);
    // Drops the constructor's window flags, so that the picture lies inside the dialog instead of
    // being a window of its own.
    still->setWindowFlags(Qt::Widget);
    layout->addWidget(still);
    // start() is not called here, so the player stays hidden and the label shows the picture. A
    // left click closes the picture, closeEvent() calls endHold(), and the signal ends exec().
    connect(still, &SplashWindow::holdOver, &box, &QDialog::accept);
    box.setFixedSize(kWidth, kHeight);
    box.exec();
}

} // namespace slidepreview

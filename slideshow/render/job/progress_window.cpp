/*
 * Drives a modeless dialog through one render: the constructor builds it with pause disabled,
 * present() shows it, and the show or activation event reports back through viewShown(), which is
 * answered by runStarted(). After that showGauge() and showPaused() refresh the widgets until
 * runEnded() closes the dialog. Two fields carry the state: m_startCount tells whether the run has
 * begun and m_ended whether it is over, and together they decide what a close event means and
 * whether the raise timer may go on. Preview frames take a separate path, through a sink that
 * holds the previewer weakly.
 */
#include "slideshow/render/job/progress_window.h"

#include "platform/files/time_text.h"
#include "platform/preview/previewer.h"
#include "platform/skin/message_box.h"
#include "slideshow/render/job/render_job.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace job {

namespace {

constexpr int kAreaWidth = 640;
constexpr int kAreaHeight = 360;

} // namespace

// Works from the full height first and falls back to the full width. A 1080 x 1080 frame gives 360
// x 360. A 2560 x 1080 frame would need a width of 852, more than 640, so it gets 640 x 270
// instead.
QSize previewAreaSize(int w, int h) {
    // The ratios are compared by cross-multiplying integers, so only exact 16:9 and 4:3 match. A
    // size of zero or less also takes the full area, which keeps the divisions below from dividing
    // by zero.
    if (w <= 0 || h <= 0 || w * 9 == h * 16 || w * 3 == h * 4)
        return QSize(kAreaWidth, kAreaHeight);
    // Rounds to the nearest integer, then drops to the even number below: 1080 x 1920 gives 202.5,
    // rounded to 203, then 202.
    const int width = int(std::trunc(double(kAreaHeight) * w / h + 0.5)) / 2 * 2;
    if (width <= kAreaWidth)
        return QSize(width, kAreaHeight);
    return QSize(kAreaWidth, int(std::trunc(double(kAreaWidth) * h / w + 0.5)));
}

ProgressWindow::ProgressWindow(const RenderPlan& plan, ProgressTexts texts,
                               ProgressRequests& requests, QWidget* parent)
    : QDialog(parent), m_texts(std::move(texts)), m_requests(requests) {
    setWindowTitle(m_texts.caption);
    setModal(false);

    // The preview area, fitted to the frame's ratio and centred in the design area.
    auto* area = new QWidget(this);
    area->setFixedSize(kAreaWidth, kAreaHeight);
    m_pages = new QTabWidget(area);
    m_pages->setObjectName(QStringLiteral("PageControlFPreview"));
    const QSize fitted = previewAreaSize(plan.frameSize.width(), plan.frameSize.height());
    // Centres the pages by halving the room left over: a fitted size of 360 x 360 starts at x 140,
    // y 0.
    m_pages->setGeometry((kAreaWidth - fitted.width()) / 2, (kAreaHeight - fitted.height()) / 2,
                         fitted.width(), fitted.height());
    m_pages->setVisible(false);

    m_gauge = new QProgressBar(this);
    m_gauge->setRange(0, 100);
    m_gauge->setTextVisible(false);
    m_gaugeText = new QLabel(this);
    m_gaugeText->setObjectName(QStringLiteral("spSkinGauge1"));
    m_gaugeText->setText(
        fillFormat(m_texts.converting,
                   {QStringLiteral("0.00"),
                    files::formatDuration(files::DurationStyle::ShortClock, plan.timeLengthUs),
                    QStringLiteral("00:00 / 00:00"), QStringLiteral("0.00")}));
    m_pause = new QPushButton(m_texts.pause, this);
    m_pause->setObjectName(QStringLiteral("btnPause"));
    // Pausing makes no sense before the encoder runs; runStarted() enables the button.
    m_pause->setEnabled(false);
    m_stop = new QPushButton(m_texts.stop, this);
    m_stop->setObjectName(QStringLiteral("btnOK"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pause);
    buttons->addWidget(m_stop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(area, 0, Qt::AlignHCenter);
    layout->addWidget(m_gauge);
    layout->addWidget(m_gaugeText);
    layout->addLayout(buttons);

    connect(m_pause, &QPushButton::clicked, this, [this] { m_requests.pauseRequested(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { m_requests.stopRequested(); });

    // Only the interval is set here. runStarted() starts the timer, so the window does not push
    // itself forward before the run.
    m_bringToFront.setInterval(5000);
    connect(&m_bringToFront, &QTimer::timeout, this, [this] {
        raise();
        activateWindow();
    });

    // The preview pages are numbered, their caption a space and the number.
    m_previewer = std::shared_ptr<preview::Previewer>(
        new preview::Previewer(m_pages, plan.request.outputFile,
                               preview::Previewer::Caption::Numbered, QString()),
        [](preview::Previewer* p) { p->deleteLater(); });
}

// The body runs before QWidget deletes the child widgets, so the previewer is closed while its tab
// pages still exist. After runEnded() this is a second close().
ProgressWindow::~ProgressWindow() {
    if (m_previewer)
        m_previewer->close();
}

QString ProgressWindow::gaugeText() const {
    return m_gaugeText->text();
}

int ProgressWindow::gaugeValue() const {
    return m_gauge->value();
}

media::PreviewSink ProgressWindow::previewSink() {
    // The sink may outlive the window, so it holds no strong reference: once the previewer has
    // gone, lock() gives null and the sink returns false. During a call the locked pointer keeps
    // the previewer alive; should that be the last reference, deleteLater() leaves the deletion to
    // the previewer's own thread.
    std::weak_ptr<preview::Previewer> weak = m_previewer;
    return [weak](const QImage& frame, int64_t number, int64_t timeUs) {
        const auto p = weak.lock();
        return p && p->paintFrame(frame, number, timeUs);
    };
}

void ProgressWindow::present() {
    show();
    raise();
    activateWindow();
}

void ProgressWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Without a window manager no activation may come: the first show counts as well.
    QTimer::singleShot(0, this, [this] {
        // Tested when the timer fires, because the run may have ended since the show event. If the
        // window is destroyed first, the timer's context object cancels the call.
        if (!m_ended)
            m_requests.viewShown();
    });
}

void ProgressWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // ActivationChange also comes when the window loses focus, hence the isActiveWindow() test.
    // Every later activation reports again; RenderController::viewShown() ignores the repeats by
    // its start count.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_ended)
        m_requests.viewShown();
}

void ProgressWindow::runStarted() {
    // From here on closeEvent() treats a close as a stop request instead of accepting it.
    ++m_startCount;
    m_pause->setEnabled(true);
    m_bringToFront.start();
}

void ProgressWindow::showGauge(const GaugeState& gauge) {
    // QProgressBar ignores a value outside the range set in the constructor, 0 to 100, and would
    // keep the old one.
    m_gauge->setValue(gauge.value);
    m_gaugeText->setText(gauge.text);
}

void ProgressWindow::showPaused(bool paused) {
    // The caption and the menus follow the run, whoever paused it (the button, the main
    // window's menu or the low-disk check).
    m_pause->setText(paused ? m_texts.resume : m_texts.pause);
    Q_EMIT pausedChanged(paused);
}

bool ProgressWindow::askStop() {
    const bool front = m_bringToFront.isActive();
    // The timer would otherwise raise this window over its own question every five seconds.
    m_bringToFront.stop();
    const bool yes = skin::messageBox(this, skin::MessageKind::Warning, m_texts.stopQuestion,
                                      m_texts.applicationTitle,
                                      skin::Button::Yes | skin::Button::No) == skin::Button::Yes;
    // Restarts the timer only if it ran before, the answer was not Yes and the run did not end
    // while the box was open. After Yes it stays off, even while the encoder is still finishing.
    if (front && !yes && !m_ended)
        m_bringToFront.start();
    return yes;
}

void ProgressWindow::warnLowDisk(const QString& folder, int64_t freeMb) {
    skin::messageBox(this, skin::MessageKind::Warning, m_texts.lowDisk.arg(folder).arg(freeMb),
                     m_texts.applicationTitle);
}

void ProgressWindow::runEnded() {
    if (m_ended)
        return;
    // Set before accept(), so that closeEvent() lets a resulting close through. It also makes a
    // second runEnded() return at once.
    m_ended = true;
    m_bringToFront.stop();
    if (m_previewer)
        m_previewer->close();
    accept();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    if (m_ended || m_startCount == 0) {
        event->accept();
        return;
    }
    // Closing means stopping; the window goes when the encoder has ended.
    m_requests.stopRequested();
    event->ignore();
}

} // namespace job

#include "slideshow/render/job/progress_window.h"

#include "platform/files/time_text.h"
#include "platform/preview/previewer.h"
#include "platform/skin/message_box.h"
#include "slideshow/render/job/start_checks.h"

#include <QCloseEvent>
#include <QFileInfo>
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

QSize previewAreaSize(int w, int h) {
    if (w <= 0 || h <= 0 || w * 9 == h * 16 || w * 3 == h * 4)
        return QSize(kAreaWidth, kAreaHeight);
    const int width = int(std::trunc(double(kAreaHeight) * w / h + 0.5)) / 2 * 2;
    if (width <= kAreaWidth)
        return QSize(width, kAreaHeight);
    return QSize(kAreaWidth, int(std::trunc(double(kAreaWidth) * h / w + 0.5)));
}

ProgressWindow::ProgressWindow(RenderJob& job, ProgressTexts texts, QWidget* parent)
    : QDialog(parent), m_job(job), m_texts(std::move(texts)),
      m_run(job, {[this] { return askStop(); },
                  [this](const QString& folder, int64_t freeMb) {
                      skin::messageBox(this, skin::MessageKind::Warning,
                                       m_texts.lowDisk.arg(folder).arg(freeMb),
                                       m_texts.applicationTitle);
                  }}) {
    setWindowTitle(m_texts.caption);
    setModal(false);

    // The preview area, fitted to the frame's ratio and centred in the design area.
    auto* area = new QWidget(this);
    area->setFixedSize(kAreaWidth, kAreaHeight);
    m_pages = new QTabWidget(area);
    m_pages->setObjectName(QStringLiteral("PageControlFPreview"));
    const QSize fitted =
        previewAreaSize(job.plan().frameSize.width(), job.plan().frameSize.height());
    m_pages->setGeometry((kAreaWidth - fitted.width()) / 2, (kAreaHeight - fitted.height()) / 2,
                         fitted.width(), fitted.height());
    m_pages->setVisible(false);

    m_gauge = new QProgressBar(this);
    m_gauge->setRange(0, 100);
    m_gauge->setTextVisible(false);
    m_gaugeText = new QLabel(this);
    m_gaugeText->setObjectName(QStringLiteral("spSkinGauge1"));
    m_gaugeText->setText(fillFormat(
        m_texts.converting,
        {QStringLiteral("0.00"),
         files::formatDuration(files::DurationStyle::ShortClock, job.plan().timeLengthUs),
         QStringLiteral("00:00 / 00:00"), QStringLiteral("0.00")}));
    m_pause = new QPushButton(m_texts.pause, this);
    m_pause->setObjectName(QStringLiteral("btnPause"));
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

    connect(m_pause, &QPushButton::clicked, this, &ProgressWindow::onPauseClicked);
    // The button's caption and the menus follow the run, whoever paused it (the button, the
    // main window's menu or the low-disk check).
    connect(&m_run, &RenderRun::stateChanged, this, [this](RunState s) {
        if (s != RunState::Paused && s != RunState::Running)
            return;
        const bool paused = s == RunState::Paused;
        m_pause->setText(paused ? m_texts.resume : m_texts.pause);
        Q_EMIT pausedChanged(paused);
    });
    connect(m_stop, &QPushButton::clicked, this, &ProgressWindow::onStopClicked);
    connect(&job, &RenderJob::progress, this, &ProgressWindow::onProgress);
    connect(&job, &RenderJob::finished, this, &ProgressWindow::onFinished);

    m_bringToFront.setInterval(5000);
    connect(&m_bringToFront, &QTimer::timeout, this, [this] {
        raise();
        activateWindow();
    });
    m_diskCheck.setInterval(30000);
    connect(&m_diskCheck, &QTimer::timeout, this, &ProgressWindow::checkDiskNow);
    m_freeSpace = defaultFreeSpaceQuery();

    // The preview pages are numbered, their caption a space and the number.
    m_previewer = std::shared_ptr<preview::Previewer>(
        new preview::Previewer(m_pages, job.plan().request.outputFile,
                               preview::Previewer::Caption::Numbered, QString()),
        [](preview::Previewer* p) { p->deleteLater(); });
    std::weak_ptr<preview::Previewer> weak = m_previewer;
    job.setPreview([weak](const QImage& frame, int64_t number, int64_t timeUs) {
        const auto p = weak.lock();
        return p && p->paintFrame(frame, number, timeUs);
    });
}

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

void ProgressWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Without a window manager no activation may come: the first show starts as well.
    QTimer::singleShot(0, this, &ProgressWindow::startOnce);
}

void ProgressWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        startOnce();
}

void ProgressWindow::startOnce() {
    if (m_startCount > 0 || m_ended)
        return;
    ++m_startCount;
    const core::Status st = m_job.start();
    if (!st) {
        onFinished({media::FinishState::Failed, st.errorText(), m_job.plan().request.outputFile});
        return;
    }
    qInfo("render: encoder started for %s", qUtf8Printable(m_job.plan().request.outputFile));
    m_run.started();
    m_wall.start();
    m_pause->setEnabled(true);
    m_bringToFront.start();
    m_diskCheck.start();
}

void ProgressWindow::onProgress(const media::Progress& p) {
    m_clock.onProgress(m_wall.isValid() ? m_wall.elapsed() : 0);
    const GaugeState g = gaugeState(m_texts.converting, m_job.plan().timeLengthUs, p.doneUs,
                                    m_clock.elapsedMs(), p.bytesWritten);
    m_gauge->setValue(g.value);
    m_gaugeText->setText(g.text);
    Q_EMIT percentChanged(g.value);
}

void ProgressWindow::onPauseClicked() {
    m_run.togglePause();
}

bool ProgressWindow::askStop() {
    const bool front = m_bringToFront.isActive();
    m_bringToFront.stop();
    const bool yes = skin::messageBox(this, skin::MessageKind::Warning, m_texts.stopQuestion,
                                      m_texts.applicationTitle,
                                      skin::Button::Yes | skin::Button::No) == skin::Button::Yes;
    if (front && !yes)
        m_bringToFront.start();
    return yes;
}

void ProgressWindow::onStopClicked() {
    m_run.requestStop();
}

void ProgressWindow::checkDiskNow() {
    m_diskCheck.stop();
    const QString folder = QFileInfo(m_job.plan().request.outputFile).absolutePath();
    const int64_t freeMb = m_freeSpace ? m_freeSpace(folder) : -1;
    if (freeMb >= 0)
        m_run.checkDisk(folder, freeMb);
    if (!m_ended)
        m_diskCheck.start();
}

void ProgressWindow::onFinished(const media::FinishInfo& info) {
    if (m_ended)
        return;
    m_ended = true;
    m_run.finish(info);
    m_bringToFront.stop();
    m_diskCheck.stop();
    if (m_previewer)
        m_previewer->close();
    Q_EMIT runFinished(info, m_run.userStopped());
    accept();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    if (m_ended || m_startCount == 0) {
        event->accept();
        return;
    }
    // Closing means stopping; the window goes when the encoder has ended.
    m_run.requestStop();
    event->ignore();
}

} // namespace job

/*
 * Downloads an installer on a worker thread while the dialog shows progress and speed. The first
 * showing schedules begin(), which starts the worker and a one-second timer. The worker reports
 * its byte count through m_total and posts downloadEnded() to the window's thread when it is done.
 * Cancelling goes through stopDownload(), which raises m_cancel and joins the thread, so the
 * ending has to cope with a thread that is already gone.
 */
#include "converter/update/update_window.h"

#include "platform/skin/message_box.h"
#include "platform/sys/shell.h"
#include "texts/text_format.h"
#include "texts/texts.h"

#include <QDir>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace update {

namespace {

using texts::tx;

// The gauge counts in KiB so that installers above 2 GiB fit its int range.
int gaugeUnits(int64_t bytes) {
    // 3 GiB is 3221225472 bytes, too many for an int, but only 3145728 units. A remainder below 1
    // KiB is dropped.
    return int(bytes / 1024);
}

} // namespace

UpdateWindow::UpdateWindow(UpdateWindowSetup setup, QWidget* parent)
    : QDialog(parent), m_setup(std::move(setup)), m_downloader(m_setup.folder, m_setup.client) {
    setWindowTitle(m_setup.caption);
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    m_gauge = new QProgressBar(this);
    m_gauge->setTextVisible(false);
    m_btnCancel = new QPushButton(tx("Saveas", "Cancel"), this);
    m_btnFinish = new QPushButton(tx("Saveas", "OK"), this);
    m_btnFinish->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_gauge);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnFinish);
    buttons->addWidget(m_btnCancel);
    layout->addLayout(buttons);
    resize(420, 130);
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &UpdateWindow::tick);
    connect(m_btnFinish, &QPushButton::clicked, this, &UpdateWindow::finishClicked);
    connect(m_btnCancel, &QPushButton::clicked, this, &UpdateWindow::cancelClicked);
}

UpdateWindow::~UpdateWindow() {
    // The worker uses this object's members, so it must have ended before they are destroyed.
    stopDownload();
}

QString UpdateWindow::labelText() const {
    return m_label->text();
}

void UpdateWindow::setLabel(const QString& text) {
    m_label->setText(text);
    Q_EMIT labelChanged(text);
}

void UpdateWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is shown; the flag keeps a later one from starting a
    // second download.
    if (!m_started) {
        m_started = true;
        // After the window is on screen, so that its first text is seen.
        QTimer::singleShot(0, this, &UpdateWindow::begin);
    }
}

void UpdateWindow::begin() {
    const queue::UpdateReply& reply = m_setup.reply;
    // Asked before the worker starts and kept, because tick() repeats the text in each speed
    // label.
    m_resumeText = m_downloader.willResume(reply) ? tx("Update", "Resume") : QString();
    setLabel(tx("Update", "downloading") +
             (m_resumeText.isEmpty() ? QString() : queue::updateSpeedText(0, m_resumeText)));
    m_gauge->setRange(0, gaugeUnits(reply.size));
    m_gauge->setValue(0);
    // The reply is captured by value, so the worker does not read m_setup.
    m_thread = QThread::create([this, reply] {
        const queue::UpdateOutcome outcome =
            m_downloader.run(reply, &m_cancel, [this](int64_t bytes) { m_total = bytes; });
        QMetaObject::invokeMethod(
            this, [this, outcome] { downloadEnded(outcome); }, Qt::QueuedConnection);
    });
    m_thread->start();
    m_timer->start();
}

void UpdateWindow::tick() {
    const int64_t total = m_total.load();
    // The timer fires once a second, so the growth since the last tick is the speed: from 4000000
    // to 4500000 bytes gives 500000.
    setLabel(tx("Update", "downloading") + queue::updateSpeedText(total - m_shown, m_resumeText));
    m_shown = total;
    m_gauge->setValue(gaugeUnits(total));
}

void UpdateWindow::stopDownload() {
    if (!m_thread)
        return;
    m_cancel = true;
    // Blocks the window's thread until the downloader returns. The ending it has posted stays in
    // the queue and may still arrive afterwards.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void UpdateWindow::downloadEnded(const queue::UpdateOutcome& outcome) {
    m_timer->stop();
    // Null when stopDownload() has already joined the thread.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    m_finished = true;
    m_outcome = outcome;
    // After a cancel, the posted ending can arrive while cancelClicked() still shows its second
    // question, so the controls are left as they are.
    if (m_cancel)
        return; // the Cancel command closes the window itself
    m_gauge->hide();
    m_btnCancel->hide();
    m_btnFinish->show();
    if (!outcome.done) {
        setLabel(texts::formatText(tx("Update", "Failed"), {outcome.error}));
        return;
    }
    setLabel(tx("Update", "Finished"));
    // The message says whether the digest was checked or only the size.
    const QString checked =
        outcome.digestChecked ? tx("Update", "Verified") : tx("Update", "SizeChecked");
    skin::messageBox(this, skin::MessageKind::Information,
                     texts::formatText(tx("Update", "Succeed"),
                                       {QDir::toNativeSeparators(outcome.file), checked}),
                     windowTitle());
    (void)sys::openFolder(m_setup.folder);
    if (outcome.reused) // nothing was fetched: the window closes by itself
        QTimer::singleShot(100, this, &QDialog::accept);
}

void UpdateWindow::finishClicked() {
    // After a failure OK leads to the product page, if a callback was given; after a success it
    // only closes the window.
    if (!m_outcome.done && m_setup.productPage)
        m_setup.productPage();
    accept();
}

void UpdateWindow::cancelClicked() {
    if (m_finished) { // only the window's close button is left: it just closes
        QDialog::reject();
        return;
    }
    const skin::Button sure =
        skin::messageBox(this, skin::MessageKind::Confirmation, tx("Update", "Confirmation"),
                         windowTitle(), skin::Button::Yes | skin::Button::No);
    // The box runs its own event loop, so the download may have ended while the question was open.
    // In that case the answer is dropped and the finished view stays.
    if (sure != skin::Button::Yes || m_finished)
        return;
    stopDownload();
    const skin::Button page = skin::messageBox(
        this, skin::MessageKind::Confirmation,
        texts::formatText(tx("Update", "HomePageDownload"), {QStringLiteral("\n\n")}),
        windowTitle(), skin::Button::Yes | skin::Button::No);
    if (page == skin::Button::Yes && m_setup.productPage)
        m_setup.productPage();
    // Calls the base class by name, because this class's reject() would lead back into
    // cancelClicked().
    QDialog::reject();
}

// Escape and the title bar's close button arrive here through QDialog, so they ask the same
// questions as the Cancel button.
void UpdateWindow::reject() {
    cancelClicked();
}

} // namespace update

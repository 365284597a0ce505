/*
 * Shows the preview pages of a run with a gauge for the page in front, and passes pause, stop and
 * the after-completion choice on through callbacks. previewSink keeps one previewer per task id,
 * and taskEnded or the destructor closes it. A timer drives refresh, which names new pages, shows
 * or hides the window and switches the main window off or on to match. A page is tied to its task
 * by the output path in its tool tip: tabSheetShow remembers it for the gauge, and closePage finds
 * the task by it.
 */
#include "converter/ui/progress_window.h"

#include "converter/queue/conversion_runner.h"

#include "platform/skin/message_box.h"
#include "platform/sys/shell.h"
#include "texts/text_keys.h"
#include "texts/texts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace queue {

namespace {

using texts::tx;

constexpr int kLowerRowHeight = 138;

} // namespace

ProgressWindow::ProgressWindow(QWidget* mainWindow, const QString& appDir, int afterDoneMode,
                               bool adHidden, Callbacks callbacks)
    : QDialog(nullptr), m_main(mainWindow), m_cb(std::move(callbacks)) {
    setObjectName(QStringLiteral("frmProgress"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setWindowTitle(tx(texts::kProgressSection, "Title"));
    const int width = 657;
    int height = 615;

    m_group = new QGroupBox(this);
    m_group->setGeometry(7, 4, 644, 405);
    m_pages = new QTabWidget(m_group);
    m_pages->setGeometry(6, 18, 632, 381);
    m_pages->setTabPosition(QTabWidget::South);
    m_pages->setTabsClosable(true);
    m_pages->setDocumentMode(true);
    m_pages->setStyleSheet(QStringLiteral("QTabWidget::pane { background: black; }"));
    m_pages->hide();
    connect(m_pages, &QTabWidget::currentChanged, this,
            [this](int index) { tabSheetShow(m_pages->widget(index)); });
    connect(m_pages, &QTabWidget::tabCloseRequested, this, &ProgressWindow::closePage);

    m_gauge = new QProgressBar(this);
    m_gauge->setGeometry(7, 414, 644, 17);
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    m_gauge->setTextVisible(true);
    m_gauge->setFormat(QStringLiteral("0.00%"));

    m_ad = new QGroupBox(tx(texts::kProgressSection, "Product"), this);
    m_ad->setGeometry(7, 436, 644, kLowerRowHeight);
    m_adPicture = new QLabel(m_ad);
    m_adPicture->setGeometry(4, 18, 636, kLowerRowHeight - 22);
    m_adPicture->setAlignment(Qt::AlignCenter);
    m_adPicture->setPixmap(QPixmap(appDir + QStringLiteral("converter/ADimage.png")));
    m_adPicture->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so clicks are picked up in eventFilter.
    m_adPicture->installEventFilter(this);
    m_ad->setVisible(!adHidden);
    // Without the promotion box the window is 615 - 138 = 477 high, and the bottom row moves up
    // from 579 to 441.
    if (adHidden)
        height -= kLowerRowHeight;

    const int bottom = height - 36;
    m_afterDoneLabel = new QLabel(tx("Options", "AfterConDone") + QStringLiteral(" : "), this);
    m_afterDoneLabel->adjustSize();
    m_afterDoneLabel->move(10, bottom + 6);
    m_afterDone = new QComboBox(this);
    // An entry's position is its mode number, both for afterDoneMode and for setAfterDone, so the
    // order here has to match the kAfterDone constants.
    for (const char* key : {"NoAction", "OpenFolder", "Exit", "Shutdown", "Hibernate", "Standby"})
        m_afterDone->addItem(tx("Options", key));
    m_afterDone->setGeometry(m_afterDoneLabel->x() + m_afterDoneLabel->width() + 2, bottom, 130,
                             26);
    // A stored mode below the range selects the first entry, one above it the last.
    m_afterDone->setCurrentIndex(std::clamp(afterDoneMode, 0, kAfterDoneCount - 1));
    // activated comes only from the user's choice, so the setCurrentIndex above doesn't call back.
    connect(m_afterDone, &QComboBox::activated, this, [this](int mode) {
        if (m_cb.setAfterDone)
            m_cb.setAfterDone(mode);
    });

    m_pauseResume = new QPushButton(tx("Main", "Menu_Actions_Pause"), this);
    m_pauseResume->setGeometry(width - 190, bottom, 88, 28);
    m_stop = new QPushButton(tx(texts::kProgressSection, "Stop"), this);
    m_stop->setGeometry(width - 96, bottom, 88, 28);
    connect(m_pauseResume, &QPushButton::clicked, this, [this] {
        if (m_cb.pauseResume)
            m_cb.pauseResume();
        updatePauseCaption();
    });
    connect(m_stop, &QPushButton::clicked, this, [this] {
        if (m_cb.stopAll)
            m_cb.stopAll();
    });
    setFixedSize(width, height);

    m_timer = new QTimer(this);
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &ProgressWindow::refresh);
    m_timer->start();
}

// Previewers are closed while the tab widget still exists, since encoders may hold their sinks
// longer than this window lives. The main window is enabled again here, so it has to outlive this
// one.
ProgressWindow::~ProgressWindow() {
    for (auto& p : m_previewers)
        p->close();
    m_previewers.clear();
    if (m_main)
        m_main->setEnabled(true);
}

std::function<bool(const QImage&, int64_t, int64_t)>
ProgressWindow::previewSink(int taskId, const QString& outputFile) {
    // The previewer is shared with the encoder's sink; it is deleted on the main thread.
    std::shared_ptr<preview::Previewer> previewer(
        new preview::Previewer(m_pages, outputFile, preview::Previewer::Caption::Empty),
        [](preview::Previewer* p) { p->deleteLater(); });
    // A second sink for the same task id closes the previewer of the first. take() gives null for
    // an id not yet known.
    if (auto old = m_previewers.take(taskId))
        old->close();
    m_previewers.insert(taskId, previewer);
    // The sink captures the previewer and not this window, so it can still be called after the
    // window is gone.
    return [previewer](const QImage& frame, int64_t number, int64_t timeUs) {
        return previewer->paintFrame(frame, number, timeUs);
    };
}

void ProgressWindow::taskEnded(int taskId) {
    if (auto p = m_previewers.take(taskId))
        p->close();
}

int ProgressWindow::pageCount() const {
    return m_pages->count();
}

// An empty tab text marks a page as new. The counter never goes back: if "Task 1" closes while
// "Task 2" stays, the next page is number 3.
void ProgressWindow::nameNewPages() {
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->tabText(i).isEmpty())
            m_pages->setTabText(i, tx(texts::kProgressSection, "Task") + u' ' +
                                       QString::number(++m_currentIndex));
}

// The page is null when the last tab has gone (index -1); the current file then stays as it was.
void ProgressWindow::tabSheetShow(QWidget* page) {
    if (!page)
        return;
    // Pages are named in the order they were made; a page keeps its number.
    nameNewPages();
    m_currentFile = page->toolTip();
    m_group->setTitle(QFileInfo(m_currentFile).fileName());
    refresh();
}

void ProgressWindow::refresh() {
    nameNewPages();
    if (m_pages->count() > 0) {
        // An enabled main window means this one isn't up yet, so it is centred and shown once and
        // stays where the user moves it afterwards. With the main frame at left 100 and 1000 wide
        // and this frame 660 wide, the left edge is 100 + 340 / 2 = 270.
        if (m_main && m_main->isEnabled()) {
            m_main->setEnabled(false);
            const QRect g = m_main->frameGeometry();
            move(g.left() + (g.width() - frameGeometry().width()) / 2,
                 g.top() - (frameGeometry().height() - g.height()) / 2);
            show();
            raise();
            activateWindow();
        }
    } else {
        if (isVisible())
            hide();
        if (m_main)
            m_main->setEnabled(true);
    }
    if (!m_cb.taskProgress)
        return;
    QString text;
    const double p = m_cb.taskProgress(m_currentFile, &text);
    // With no progress, or no task for this file, the gauge keeps its last value and text. The bar
    // takes whole percents, so 42.5 fills it to 43.
    if (p > 0) {
        m_gauge->setFormat(text);
        m_gauge->setValue(int(std::lround(p)));
    }
}

void ProgressWindow::updatePauseCaption() {
    const bool paused = m_cb.isPaused && m_cb.isPaused();
    m_pauseResume->setText(tx("Main", paused ? "Menu_Actions_Resume" : "Menu_Actions_Pause"));
}

// A click on a tab's close button only sends the request; the tab widget removes nothing itself.
void ProgressWindow::closePage(int index) {
    QWidget* page = m_pages->widget(index);
    if (!page)
        return;
    // The page stays until its task ends; only the question decides whether the task stops.
    const skin::Button answer = skin::messageBox(
        this, skin::MessageKind::Confirmation, tx("Dialog", "StopSelect"),
        QApplication::applicationDisplayName() + QStringLiteral(" - ") + tx("Dialog", "Stop"),
        skin::Button::Yes | skin::Button::No);
    if (answer != skin::Button::Yes)
        return;
    const QString file = page->toolTip();
    const int id = m_cb.taskIdOf ? m_cb.taskIdOf(file) : -1;
    if (id < 0)
        return;
    if (m_cb.stopTask)
        m_cb.stopTask(id, file);
}

// With m_userClosed cleared the window closes without asking. Otherwise stopAll decides: after a
// No, or with no run going, the event is ignored and the window stays open.
void ProgressWindow::closeEvent(QCloseEvent* event) {
    if (!m_userClosed) {
        QDialog::closeEvent(event);
        return;
    }
    const bool stopped = m_cb.stopAll && m_cb.stopAll();
    if (!stopped) {
        event->ignore();
        return;
    }
    if (m_main)
        m_main->setEnabled(true);
    QDialog::closeEvent(event);
}

QWidget* ProgressWindow::promotionPicture() const {
    return m_adPicture;
}

// An empty argument leaves its part unchanged, and a picture that can't be loaded keeps the one
// shown. For tag 101 the movie belongs to the label and is deleted with it.
void ProgressWindow::setPromotion(const QString& caption, const QString& pictureFile, int tag) {
    if (!caption.isEmpty())
        m_ad->setTitle(caption);
    if (pictureFile.isEmpty())
        return;
    if (tag == 101) {
        auto* movie = new QMovie(pictureFile, QByteArray(), m_adPicture);
        m_adPicture->setMovie(movie);
        movie->start();
        return;
    }
    const QPixmap picture(pictureFile);
    if (!picture.isNull())
        m_adPicture->setPixmap(picture);
}

bool ProgressWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_adPicture && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Anything but an http or https address is refused by the opener.
        (void)sys::openUrl(m_promotionAddress);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog's own reject() would hide the window without asking; close() leads to closeEvent and its
// stop question.
void ProgressWindow::reject() {
    // Escape behaves as the close button.
    close();
}

} // namespace queue

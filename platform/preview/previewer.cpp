/*
 * Takes frames from an encoder's thread and shows the newest in a tab page. paintFrame() stores a
 * copy under a lock and posts showPending(), which makes the page on first use, sets the picture
 * and fits it. The posted flag keeps at most one such call waiting, however many frames arrive.
 * The closed flag is set before the page is removed, so a call still waiting in the event loop
 * finds it and paints nothing.
 */
#include "platform/preview/previewer.h"

#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPalette>
#include <QPixmap>
#include <QTabWidget>
#include <QThread>

#include <cmath>

namespace preview {

namespace {

const char* const kPagesMadeProperty = "previewPagesMade";

int roundHalfEven(double v) {
    return int(std::nearbyint(v)); // the default rounding mode rounds halves to even
}

} // namespace

// An empty frame gets the whole page. A 720 x 576 frame in a 640 x 480 page has ratio 1.25, so its
// width becomes 720 * 480 / 576 = 600 with 20 at the left. A 1920 x 800 frame has ratio 2.4, so
// its height becomes 266.67, rounded to 267, with (480 - 267) / 2 = 106 above.
QRect fitPreviewRect(QSize frame, QSize page) {
    const int bw = frame.width(), bh = frame.height();
    const int sw = page.width(), sh = page.height();
    if (bw <= 0 || bh <= 0)
        return QRect(0, 0, sw, sh);
    const long double ratio = static_cast<long double>(bw) / bh;
    if (ratio <= 16.0L / 9.0L) {
        const int w1 = roundHalfEven(double(bw) * sh / bh);
        return QRect((sw - w1) / 2, 0, w1, sh);
    }
    const int h1 = roundHalfEven(double(bh) * sw / bw);
    return QRect(0, (sh - h1) / 2, sw, h1);
}

QString numberedCaption(const QString& prefix, int n) {
    return prefix + QLatin1Char(' ') + QString::number(n);
}

int Previewer::pagesMade(const QTabWidget* pages) {
    // A tab widget without the property yields an invalid variant, which reads as 0.
    return pages ? pages->property(kPagesMadeProperty).toInt() : 0;
}

Previewer::Previewer(QTabWidget* pages, const QString& fileName, Caption caption,
                     const QString& prefix, std::function<void()> onShow)
    : m_pages(pages), m_fileName(fileName), m_captionMode(caption), m_prefix(prefix),
      m_onShow(std::move(onShow)) {
    // Queued calls run on the thread this object belongs to, so it has to live where the tab
    // widget does.
    if (pages)
        moveToThread(pages->thread());
}

Previewer::~Previewer() {
    m_closed.store(true);
    removePage();
}

bool Previewer::paintFrame(const QImage& frame, int64_t frameNumber, int64_t timeUs) {
    if (m_closed.load())
        return false;
    m_frameNumber.store(frameNumber);
    m_timeUs.store(timeUs);
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        m_pending = frame.copy(); // the encoder reuses its buffers
        // True only for the first frame since the last showPending(); later ones just replace
        // m_pending.
        post = !m_posted;
        m_posted = true;
    }
    // Only the latest frame is painted when the window thread falls behind.
    if (post) {
        if (QThread::currentThread() == thread())
            showPending();
        else
            QMetaObject::invokeMethod(
                this, [this] { showPending(); }, Qt::QueuedConnection);
    }
    return true;
}

void Previewer::showPending() {
    QImage frame;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        frame = std::move(m_pending);
        m_pending = QImage();
        // Cleared under the same lock that takes the frame, so a frame stored after this posts a
        // new call and is not left behind.
        m_posted = false;
    }
    if (m_closed.load() || !m_pages || frame.isNull())
        return;
    if (!m_page)
        createPage();
    m_shown = std::move(frame);
    m_picture->setPixmap(QPixmap::fromImage(m_shown));
    fit();
}

void Previewer::createPage() {
    QTabWidget* pages = m_pages;
    // The count does not go down when a page is removed, so a caption number is not used twice on
    // one tab widget.
    const int made = pagesMade(pages) + 1;
    pages->setProperty(kPagesMadeProperty, made);
    auto* page = new QWidget;
    page->setToolTip(m_fileName);
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, Qt::black);
    page->setPalette(pal);
    page->installEventFilter(this);
    const QString caption =
        m_captionMode == Caption::Numbered ? numberedCaption(m_prefix, made) : QString();
    const int index = pages->addTab(page, caption);
    page->setProperty("pageIndex", index);
    m_page = page;
    auto* picture = new QLabel(page);
    picture->setScaledContents(true);
    picture->setAlignment(Qt::AlignCenter);
    m_picture = picture;
    if (m_onShow)
        connect(pages, &QTabWidget::currentChanged, this, [this](int) {
            if (m_pages && m_page && m_pages->currentWidget() == m_page && m_onShow)
                m_onShow();
        });
    pages->setCurrentWidget(page);
    pages->setVisible(true);
    if (QWidget* window = pages->window())
        window->raise();
}

void Previewer::fit() {
    if (!m_page || !m_picture || m_shown.isNull())
        return;
    m_picture->setGeometry(fitPreviewRect(m_shown.size(), m_page->size()));
}

bool Previewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_page && event->type() == QEvent::Resize)
        fit();
    return QObject::eventFilter(watched, event);
}

void Previewer::close() {
    // Set at once, even when the removal is queued, so the next paintFrame() already returns
    // false.
    m_closed.store(true);
    if (QThread::currentThread() == thread())
        removePage();
    else
        QMetaObject::invokeMethod(
            this, [this] { removePage(); }, Qt::QueuedConnection);
}

void Previewer::removePage() {
    if (!m_page)
        return;
    QWidget* page = m_page;
    // Cleared before removeTab(), which can emit currentChanged: the handler then finds no page
    // and does not run m_onShow for one that is going.
    m_page = nullptr;
    m_picture = nullptr;
    if (m_pages) {
        const int index = m_pages->indexOf(page);
        if (index >= 0)
            m_pages->removeTab(index);
        m_pages->setVisible(m_pages->count() > 0);
    }
    // removeTab() only takes the page out without deleting it; the label is its child and goes
    // with it.
    delete page;
}

} // namespace preview

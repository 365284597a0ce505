#pragma once
// Shows an encoder's preview frames in a page of a tab widget that belongs to the calling
// window. The page is made on the first frame (appended, made current, black, with the output
// file as its tool tip); every frame is fitted into it by its aspect ratio: frames up to 16:9
// fill the page's height and are centred across, wider ones fill its width and are centred
// down. Closing the previewer removes its page and hides the tab widget when no page is left.
//
// Captions: Fotavia numbers its pages (the prefix, a space and a running count kept on the tab
// widget); Transvia leaves them empty and names the page itself.
//
// Threads: paintFrame() may be called from any thread (the encoder calls it from its own); the
// page is made and painted on the thread of the tab widget, through queued calls, and
// paintFrame() never waits for that thread (the main thread may be waiting for the encoder).
// Everything else is called on the tab widget's thread.

#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTabWidget>
#include <QWidget>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

namespace preview {

// Where a bw x bh frame goes in a page of sw x sh: the frame-fit rule above, rounding halves
// to the even neighbour, margins truncated toward zero (a negative margin centres an
// overflowing picture as well as it goes).
QRect fitPreviewRect(QSize frame, QSize page);

// The caption of the n-th preview page made on one tab widget with the prefix.
QString numberedCaption(const QString& prefix, int n);

class Previewer : public QObject {
    Q_OBJECT
public:
    enum class Caption { Numbered, Empty };
    // pages: the tab widget the page goes into (a guarded pointer: a widget destroyed meanwhile
    // is simply not painted on). onShow runs whenever the page becomes the current one.
    Previewer(QTabWidget* pages, const QString& fileName, Caption caption,
              const QString& prefix = {}, std::function<void()> onShow = {});
    ~Previewer() override;

    // Hands a frame over; true while the previewer is open, false once it is closed (the
    // encoder then stops sending). The frame is copied.
    bool paintFrame(const QImage& frame, int64_t frameNumber, int64_t timeUs);
    // Closes without destroying: no frame is painted afterwards and the page is removed.
    void close();
    bool isClosed() const { return m_closed.load(); }

    // The page and its picture, once the first frame has been shown (tests and the caller's
    // own labels).
    QWidget* page() const { return m_page; }
    QLabel* picture() const { return m_picture; }
    int64_t lastFrameNumber() const { return m_frameNumber.load(); }

    // The tab widget's count of pages made so far (property of the widget).
    static int pagesMade(const QTabWidget* pages);

private:
    void showPending();
    void createPage();
    void fit();
    void removePage();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<QTabWidget> m_pages;
    QString m_fileName;
    Caption m_captionMode;
    QString m_prefix;
    std::function<void()> m_onShow;
    QPointer<QWidget> m_page;
    QPointer<QLabel> m_picture;
    QImage m_shown;
    std::atomic<bool> m_closed{false};
    std::atomic<int64_t> m_frameNumber{-1};
    std::atomic<int64_t> m_timeUs{0};
    std::mutex m_pendingLock;
    QImage m_pending;
    bool m_posted = false;
};

} // namespace preview

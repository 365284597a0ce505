#pragma once
// The widget a media::Player draws into: black, with the player's picture at its display
// rectangle. It can go full screen (frameless, screen-sized, cursor hidden) and back, Esc
// bringing it back. Destroying it stops the player attached to it, waiting for its threads.
//
// Threads: presentFrame() is called on the player's threads and only stores the picture and
// asks for a repaint through the event loop; everything else, painting included, runs on the
// widget's thread.

#include "platform/media/player.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <mutex>

namespace preview {

class PlayerView : public QWidget, public media::FrameSink {
    Q_OBJECT
public:
    explicit PlayerView(QWidget* parent = nullptr);
    ~PlayerView() override;

    // media::FrameSink
    void presentFrame(const QImage& picture, const QRect& rect, int64_t timeUs) override;
    void clearFrame() override;
    QSize sinkSize() const override { return size(); }

    // Full screen on the widget's screen, or back into its parent at its old place.
    void setFullScreen(bool on);
    bool isFullScreenShown() const { return m_fullScreen; }

    // The picture painted last and where (tests, snapshots of the screen).
    QImage shownPicture() const;
    QRect shownRect() const;
    int64_t shownTimeUs() const;

Q_SIGNALS:
    void fullScreenChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    mutable std::mutex m_mutex;
    QImage m_picture;
    QRect m_rect;
    int64_t m_timeUs = -1;

    bool m_fullScreen = false;
    QPointer<QWidget> m_oldParent;
    QRect m_oldGeometry;
    Qt::WindowFlags m_oldFlags;
};

} // namespace preview

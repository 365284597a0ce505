#pragma once
// The slideshow preview with a chooser of animated overlay pictures below it: the preview of
// PreviewWindow in the upper part, and pages of thumbnails of the program folder's
// "pictures/gif/" pictures. No selection is wired to the thumbnails; no command opens this
// window.
//
// Main thread only.

#include "slideshow/preview/preview_window.h"

class QScrollArea;
class QTabWidget;

namespace slidepreview {

// The thumbnail of an overlay picture's first frame: reduced so that its longer side is 192
// when a side exceeds 191, its central 96 x 96 square on transparent black, with a one-pixel
// red frame of alpha 200 along its edge.
QImage overlayThumbnail(const QImage& firstFrame);

class VideoEffectsWindow : public PreviewWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 762;
    static constexpr int kHeight = 697;
    static constexpr int kThumbnail = 96;

    // programFolder: with a trailing "/"; its "pictures/gif/*.gif" become the thumbnails (a
    // file that cannot be read is left out).
    VideoEffectsWindow(PreviewSetup setup, const QString& programFolder, QWidget* parent = nullptr);

    QTabWidget* pages() const { return m_pages; }
    QScrollArea* overlays() const { return m_overlays; }

protected:
    QRect showArea() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildOverlays(const QString& folder);
    void layoutOverlays();

    QTabWidget* m_pages = nullptr;
    QScrollArea* m_overlays = nullptr;
    QWidget* m_overlayBox = nullptr;
    QList<QWidget*> m_views;
};

} // namespace slidepreview

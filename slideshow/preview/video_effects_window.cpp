/*
 * Builds a preview window whose lower part shows pages of thumbnails. The constructor makes the
 * pages and calls buildOverlays(), which turns each readable GIF into a label in m_views.
 * Positions come later: resizeEvent() fits the pages under the preview and has layoutOverlays()
 * place the labels in a grid. showArea() and resizeEvent() share kShowHeightHere, so the preview
 * and the pages meet without overlap.
 */
#include "slideshow/preview/video_effects_window.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace slidepreview {

namespace {

constexpr int kShowHeightHere = 420; // the preview's part of the window
constexpr int kPitch = 100;          // a thumbnail and the gap after it
constexpr int kMargin = 10;

} // namespace

// A 400 x 300 frame becomes 192 x 144 and is drawn at (-48, -24), so its middle shows; a 50 x 40
// frame keeps its size and is drawn at (23, 28).
QImage overlayThumbnail(const QImage& firstFrame) {
    constexpr int kSide = VideoEffectsWindow::kThumbnail;
    QImage picture = firstFrame;
    if (picture.width() > 191 || picture.height() > 191)
        picture = picture.scaled(192, 192, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage out(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    // Centred: a larger picture gives its middle, a smaller one lies in the middle.
    p.drawImage(QPoint((kSide - picture.width()) / 2, (kSide - picture.height()) / 2), picture);
    p.setPen(QColor(255, 0, 0, 200));
    p.setBrush(Qt::NoBrush);
    // Source mode writes the pen's alpha of 200 into the image instead of blending the red over
    // the picture.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // A one-pixel outline reaches one pixel past the given size, so a size of 95 covers pixels 0
    // to 95.
    p.drawRect(0, 0, kSide - 1, kSide - 1);
    return out;
}

VideoEffectsWindow::VideoEffectsWindow(PreviewSetup setup, const QString& programFolder,
                                       QWidget* parent)
    : PreviewWindow(std::move(setup), parent) {
    setObjectName(QStringLiteral("frmVideoEffects"));
    m_pages = new QTabWidget(this);
    m_overlays = new QScrollArea;
    m_overlays->setObjectName(QStringLiteral("ScrollBox1"));
    m_overlays->setWidgetResizable(false);
    m_overlayBox = new QWidget;
    m_overlays->setWidget(m_overlayBox);
    m_pages->addTab(m_overlays, QString::fromUtf8("点缀特效"));
    m_pages->addTab(new QWidget, QString::fromUtf8("动感边框"));
    buildOverlays(programFolder + QStringLiteral("pictures/gif/"));
    resize(kWidth, kHeight);
}

void VideoEffectsWindow::buildOverlays(const QString& folder) {
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("*.gif")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QImageReader reader(folder + name);
        const QImage first = reader.read();
        if (first.isNull())
            continue;
        auto* view = new QLabel(m_overlayBox);
        view->setObjectName(QStringLiteral("overlayView"));
        view->setFixedSize(kThumbnail, kThumbnail);
        view->setPixmap(QPixmap::fromImage(overlayThumbnail(first)));
        view->setCursor(Qt::PointingHandCursor);
        view->setToolTip(name);
        m_views << view;
    }
}

QRect VideoEffectsWindow::showArea() const {
    return {0, 0, width(), kShowHeightHere};
}

void VideoEffectsWindow::resizeEvent(QResizeEvent* event) {
    PreviewWindow::resizeEvent(event);
    // Null until the constructor has made the pages.
    if (!m_pages)
        return;
    m_pages->setGeometry(0, kShowHeightHere, width(), std::max(0, height() - kShowHeightHere));
    layoutOverlays();
}

void VideoEffectsWindow::layoutOverlays() {
    // At least one column, since the loop divides by the number. A viewport 760 wide gives 7
    // columns; item 8 then lies at (110, 110), and the box becomes 710 wide.
    const int columns = std::max(1, (m_overlays->viewport()->width() - kMargin) / kPitch);
    int bottom = 0;
    for (int i = 0; i < m_views.size(); ++i) {
        m_views[i]->move(kMargin + kPitch * (i % columns), kMargin + kPitch * (i / columns));
        bottom = m_views[i]->y() + kPitch;
    }
    m_overlayBox->resize(std::max(1, columns * kPitch + kMargin), std::max(1, bottom));
}

} // namespace slidepreview

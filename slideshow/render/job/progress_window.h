#pragma once
// The progress window of a render: the encoder's preview frames in a tab page, the gauge with
// its text (percent, length, elapsed and remaining time, size), the pause and stop buttons.
// Its first show or activation is reported to the controller, which starts the encoder.
// Closing it asks the stop question; it closes for good when the run has ended.
//
// The window is thin: it only shows what RenderController tells it and forwards the user's
// pause and stop; the rules are RenderRun's (pause, stop and its question, the low-disk pause)
// and progress_clock's (texts). Main thread.

#include "slideshow/render/job/progress_view.h"

#include <QDialog>
#include <QSize>
#include <QTimer>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace preview {
class Previewer;
}

namespace job {

struct RenderPlan;

// The preview area fitted to the output frame's ratio, inside the design area of 640 x 360:
// 16:9 fills it and 4:3 keeps it; other ratios get the height and an even width, or, when that
// is wider than the area, its width and a height by the ratio.
QSize previewAreaSize(int frameWidth, int frameHeight);

class ProgressWindow : public QDialog, public ProgressView {
    Q_OBJECT
public:
    // requests receives the user's pause and stop and the first show; it outlives the window's
    // run (the controller).
    ProgressWindow(const RenderPlan& plan, ProgressTexts texts, ProgressRequests& requests,
                   QWidget* parent = nullptr);
    ~ProgressWindow() override;

    // The page control the preview pages go into.
    QTabWidget* previewPages() const { return m_pages; }
    QPushButton* pauseButton() const { return m_pause; }
    QPushButton* stopButton() const { return m_stop; }
    QString gaugeText() const;
    int gaugeValue() const;
    // How often the run of this window was started (runStarted): 0 or 1.
    int startCount() const { return m_startCount; }
    // The run has ended (runEnded); the window is closed for good.
    bool hasEnded() const { return m_ended; }

    // ProgressView
    media::PreviewSink previewSink() override;
    void present() override;
    void runStarted() override;
    void showGauge(const GaugeState& gauge) override;
    void showPaused(bool paused) override;
    bool askStop() override;
    void warnLowDisk(const QString& folder, int64_t freeMb) override;
    void runEnded() override;

Q_SIGNALS:
    void pausedChanged(bool paused);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ProgressTexts m_texts;
    ProgressRequests& m_requests;
    QTabWidget* m_pages = nullptr;
    QProgressBar* m_gauge = nullptr;
    QLabel* m_gaugeText = nullptr;
    QPushButton* m_pause = nullptr;
    QPushButton* m_stop = nullptr;
    QTimer m_bringToFront;
    std::shared_ptr<preview::Previewer> m_previewer;
    bool m_ended = false;
    int m_startCount = 0;
};

} // namespace job

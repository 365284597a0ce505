#pragma once
// The progress window of a render: the encoder's preview frames in a tab page, the gauge with
// its text (percent, length, elapsed and remaining time, size), the pause and stop buttons.
// Its first show or activation starts the encoder, once. Closing it asks the stop question;
// it closes for good when the run has ended.
//
// The window is thin: the rules are RenderRun's (pause, stop and its question, the low-disk
// pause) and progress_clock's (texts). Main thread.

#include "slideshow/render/job/progress_clock.h"
#include "slideshow/render/job/render_job.h"
#include "slideshow/render/job/render_run.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QSize>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace preview {
class Previewer;
}

namespace job {

// The interface texts the window shows, with their English defaults.
struct ProgressTexts {
    QString caption = QStringLiteral("Progress");
    QString pause = QStringLiteral("Pause");
    QString resume = QStringLiteral("Resume");
    QString stop = QStringLiteral("Stop");
    QString converting = defaultConvertingFormat();
    QString stopQuestion =
        QStringLiteral("The current conversion is not yet complete, stop it  now?");
    // The folder and the free MiB.
    QString lowDisk = QStringLiteral(
        "Only %2 MB are left on the disk of the output folder %1. Making the video is paused: "
        "free some space, then click OK.");
    QString applicationTitle = QStringLiteral("Fotavia");
};

// The preview area fitted to the output frame's ratio, inside the design area of 640 x 360:
// 16:9 fills it and 4:3 keeps it; other ratios get the height and an even width, or, when that
// is wider than the area, its width and a height by the ratio.
QSize previewAreaSize(int frameWidth, int frameHeight);

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    ProgressWindow(RenderJob& job, ProgressTexts texts, QWidget* parent = nullptr);
    ~ProgressWindow() override;

    RenderRun& run() { return m_run; }
    // The page control the preview pages go into.
    QTabWidget* previewPages() const { return m_pages; }
    QPushButton* pauseButton() const { return m_pause; }
    QPushButton* stopButton() const { return m_stop; }
    QString gaugeText() const;
    int gaugeValue() const;
    int startCount() const { return m_startCount; }

    // Tests replace the free-space query (MiB of the output folder's disk).
    void setFreeSpaceQuery(std::function<int64_t(const QString&)> query) {
        m_freeSpace = std::move(query);
    }
    // Runs the disk check now (the window's timer runs it every 30 s).
    void checkDiskNow();

Q_SIGNALS:
    // The run has ended and the window is closing; userStopped after a stop.
    void runFinished(const media::FinishInfo& info, bool userStopped);
    void percentChanged(int percent);
    void pausedChanged(bool paused);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void startOnce();
    void onProgress(const media::Progress& p);
    void onFinished(const media::FinishInfo& info);
    void onPauseClicked();
    void onStopClicked();
    bool askStop();

    RenderJob& m_job;
    ProgressTexts m_texts;
    RenderRun m_run;
    QTabWidget* m_pages = nullptr;
    QProgressBar* m_gauge = nullptr;
    QLabel* m_gaugeText = nullptr;
    QPushButton* m_pause = nullptr;
    QPushButton* m_stop = nullptr;
    QTimer m_bringToFront;
    QTimer m_diskCheck;
    QElapsedTimer m_wall;
    ElapsedClock m_clock;
    std::shared_ptr<preview::Previewer> m_previewer;
    std::function<int64_t(const QString&)> m_freeSpace;
    bool m_ended = false;
    int m_startCount = 0;
};

} // namespace job

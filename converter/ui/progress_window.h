#pragma once
// The progress window of a run with preview: one preview page per running task (made by the
// task's previewer on its first frame, named "Task  N" here when first shown), a gauge with the
// progress, times and size of the task whose page is shown, pause/resume and stop, the action
// after completion and the promotion picture.
//
// The window asks the main window through the callbacks below; it never touches the queue.
// While it has pages it keeps the main window disabled and stands centred over it; with none
// it hides and enables the main window again.
//
// Main thread only; previewers take frames from the encoders' threads (platform/preview).

#include "platform/preview/previewer.h"

#include <QDialog>
#include <QMap>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;

namespace queue {

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    struct Callbacks {
        // The progress of the task with this output (0 when none) and its gauge text.
        std::function<double(const QString& outputFile, QString* text)> taskProgress;
        // The task id of the task with this output, -1 when none.
        std::function<int(const QString& outputFile)> taskIdOf;
        std::function<void()> pauseResume;
        std::function<bool()> isPaused;
        // The stop-all command with its question; true when the run was stopped.
        std::function<bool()> stopAll;
        // Stops one task; the line for the finished list names it by outputFile.
        std::function<void(int taskId, const QString& outputFile)> stopTask;
        std::function<void(int mode)> setAfterDone;
    };

    ProgressWindow(QWidget* mainWindow, const QString& appDir, int afterDoneMode, bool adHidden,
                   Callbacks callbacks);
    ~ProgressWindow() override;

    // The sink of a task's preview frames: its page appears with the first frame. Called on the
    // main thread when the task starts.
    std::function<bool(const QImage&, int64_t, int64_t)> previewSink(int taskId,
                                                                     const QString& outputFile);
    // The task ended or was stopped: its page goes.
    void taskEnded(int taskId);

    QTabWidget* pages() const { return m_pages; }
    QProgressBar* gauge() const { return m_gauge; }
    QString currentProgressFile() const { return m_currentFile; }
    int pageCount() const;
    bool showed() const { return m_showed; }
    void setShowed(bool showed) { m_showed = showed; }
    // Cleared just before the run closes the window; while set, closing stops the run.
    void setUserClosed(bool userClosed) { m_userClosed = userClosed; }
    // The pause button's caption after the main window's state.
    void updatePauseCaption();
    // One refresh step (also every 500 ms).
    void refresh();
    // The page a click on the promotion picture opens in the browser (http or https only).
    void setPromotionAddress(const QString& address) { m_promotionAddress = address; }
    QWidget* promotionPicture() const;
    // The promotion reply: a caption for the box (empty keeps its own) and the fetched picture
    // (empty keeps the shipped one), animated when tag is 101.
    void setPromotion(const QString& caption, const QString& pictureFile, int tag);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void tabSheetShow(QWidget* page);
    void closePage(int index);
    void nameNewPages();

    QWidget* m_main;
    Callbacks m_cb;
    QGroupBox* m_group = nullptr;
    QTabWidget* m_pages = nullptr;
    QProgressBar* m_gauge = nullptr;
    QGroupBox* m_ad = nullptr;
    QLabel* m_adPicture = nullptr;
    QLabel* m_afterDoneLabel = nullptr;
    QComboBox* m_afterDone = nullptr;
    QPushButton* m_pauseResume = nullptr;
    QPushButton* m_stop = nullptr;
    QTimer* m_timer = nullptr;
    bool m_userClosed = true;
    bool m_showed = false;
    QString m_currentFile;
    QString m_promotionAddress;
    int m_currentIndex = 0; // pages named so far
    QMap<int, std::shared_ptr<preview::Previewer>> m_previewers;
};

} // namespace queue

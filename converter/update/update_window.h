#pragma once
// The update download window: the installer fetched in pieces by queue::UpdateDownloader on a
// worker thread, the label with the speed once a second, then the outcome. A kept installer is
// reported with its path and how it was checked, and its folder opens in the file manager;
// nothing downloaded is ever run or opened. A download that did not complete offers the
// product page on OK.
//
// Main thread only; the download runs on a thread the window owns and waits for.

#include "converter/queue/update_download.h"

#include <QDialog>
#include <QString>

#include <atomic>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;
class QTimer;

namespace update {

struct UpdateWindowSetup {
    queue::UpdateReply reply;
    QString folder; // the update folder, trailing '/'
    http::ClientOptions client;
    QString caption;                   // application title + " - " + the window's caption
    std::function<void()> productPage; // opens the maker's product page
};

class UpdateWindow : public QDialog {
    Q_OBJECT
public:
    explicit UpdateWindow(UpdateWindowSetup setup, QWidget* parent = nullptr);
    ~UpdateWindow() override;

    // The download is complete and kept.
    bool done() const { return m_outcome.done; }
    const queue::UpdateOutcome& outcome() const { return m_outcome; }
    bool finished() const { return m_finished; }
    QString labelText() const;
    QPushButton* okButton() const { return m_btnFinish; }
    QPushButton* cancelButton() const { return m_btnCancel; }

Q_SIGNALS:
    // Every text the label shows, in order.
    void labelChanged(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    // Closing the window while the download runs is the Cancel command.
    void reject() override;

private:
    void begin();
    void tick();
    void downloadEnded(const queue::UpdateOutcome& outcome);
    void finishClicked();
    void cancelClicked();
    void setLabel(const QString& text);
    void stopDownload();

    UpdateWindowSetup m_setup;
    queue::UpdateDownloader m_downloader;
    QLabel* m_label = nullptr;
    QProgressBar* m_gauge = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnFinish = nullptr;
    QTimer* m_timer = nullptr;
    QThread* m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
    std::atomic<int64_t> m_total{0};
    int64_t m_shown = 0; // bytes the gauge shows, for the speed of the last second
    QString m_resumeText;
    bool m_started = false;
    bool m_finished = false;
    queue::UpdateOutcome m_outcome;
};

} // namespace update

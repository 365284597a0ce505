#pragma once
// The main window's update commands: Help > Check for updates runs the check and, for a newer
// build, the download window; at start the day marker is kept, the install page opens on the
// first start ever, and the promotion picture is fetched for the banner and the progress
// window.
//
// Main thread only.

#include "converter/update/promotion_fetch.h"
#include "converter/update/update_check.h"
#include "converter/update/update_window.h"

#include <QObject>

#include <memory>

namespace queue {
class MainWindow;
}

namespace update {

struct UpdateCommandSetup {
    http::ClientOptions client; // user agent and CA file; the proxy is read at start
    QString registryFile;       // the per-user registry file of the day marker
    QString folder;             // the update folder, trailing '/'
};
// The program's own: the registry file and update folder of the system, the user's proxy.
UpdateCommandSetup programUpdateSetup();

class UpdateCommands : public QObject, private UpdateCheckView {
    Q_OBJECT
public:
    // Connects main's update entry; keeps the day marker (the install page on the first
    // start ever) and starts fetching the promotion picture. A child of main.
    UpdateCommands(queue::MainWindow& main, UpdateCommandSetup setup);
    ~UpdateCommands() override;

    // The check, as the menu entry (manual) or a timer (automatic) runs it.
    void checkForUpdates(bool automatic);
    UpdateCheckController& controller() { return *m_controller; }
    int tid() const { return m_tid; }

Q_SIGNALS:
    // The promotion reply reached the program state (AdCaption, AdHidden, AdPicture).
    void promotionArrived();
    // The download window was made and is about to open (tests answer it from here).
    void downloadWindowOpened(update::UpdateWindow* window);

private:
    void setCheckEnabled(bool enabled) override;
    void showInformation(bool error, const QString& caption, const QString& text) override;
    bool askYesNo(const QString& caption, const QString& text) override;
    void download(const queue::UpdateReply& reply) override;
    void closeProgram() override;

    queue::MainWindow& m_main;
    UpdateCommandSetup m_setup;
    int m_tid = 0;
    std::unique_ptr<UpdateCheckController> m_controller;
    PromotionFetch m_promotion;
};

// Attaches the update commands with the program's setup (converter/app).
UpdateCommands* attachUpdateCommands(queue::MainWindow& main);

} // namespace update

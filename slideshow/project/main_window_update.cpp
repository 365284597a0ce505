// The main window's update check: the command (also run by the update timer, quietly), the
// request on the worker, and the reply's consequences on the main thread.

#include "slideshow/project/main_window.h"
#include "slideshow/project/render_link.h"

#include "platform/skin/message_box.h"
#include "slideshow/project/ui_texts.h"
#include "slideshow/project/update_check.h"

#include <QAction>
#include <QSysInfo>
#include <QTimer>

namespace project {

// Stopping the timer makes this a single run. The automatic flag is set before the command because
// onUpdateReply hands it to decideUpdate.
void MainWindow::timerUpdateTick() {
    m_timerUpdate->stop();
    m_updateAutomatic = true;
    runCommand(Command::CheckForUpdates);
}

// Starts one check at a time: the flag and the disabled menu entry hold until onUpdateReply resets
// both.
void MainWindow::menuCheckforupdatesClick() {
    if (m_updateChecking)
        return;
    m_updateChecking = true;
    menuEntry(Command::CheckForUpdates)->setEnabled(false);
    m_timerUpdate->stop();
    // Made on first use and kept, so finished is connected once and each reply is handled once.
    if (!m_updateCheck) {
        m_updateCheck = new UpdateCheck(this);
        connect(m_updateCheck, &UpdateCheck::finished, this,
                [this](const core::Result<QByteArray>& reply) {
                    // A failed request arrives as nullopt, the same value as when there is no
                    // address.
                    onUpdateReply(reply.ok() ? parseUpdateReply(reply.value()) : std::nullopt);
                });
    }
    // The system's name as Transvia sends it.
    const QString url = updateAddress(m_settings.webService, QSysInfo::prettyProductName());
    http::GetOptions options;
    options.readTimeoutMs = m_updateReadTimeoutMs;
    if (m_proxy.enabled && !m_proxy.host.isEmpty())
        options.proxy = http::Proxy{m_proxy.host, m_proxy.port.toInt()};
    // With no address the reply is handled at once, which also enables the menu entry again.
    if (url.isEmpty())
        onUpdateReply(std::nullopt);
    else
        m_updateCheck->start(url, options);
}

void MainWindow::onUpdateReply(const std::optional<UpdateReply>& reply) {
    // Must be cleared before the retry below, or menuCheckforupdatesClick would return without
    // starting anything.
    m_updateChecking = false;
    menuEntry(Command::CheckForUpdates)->setEnabled(true);
    const UpdateActions actions = decideUpdate(
        reply, m_updateAutomatic, m_render->outputState().autoUpdateChecked, m_updateRetried);
    // Without a reply the entry keeps its earlier status tip.
    if (reply)
        menuEntry(Command::HomePage)->setStatusTip(reply->homePage);
    const QString title = QString::fromUtf8(fixed::kAppTitle);
    const auto tell = [&](const char16_t* key) {
        skin::messageBox(this, skin::MessageKind::Information, uiText(u"Dialog", key), title,
                         skin::Button::Ok);
    };
    if (actions.showConnectErr)
        tell(u"ConnectErr");
    if (actions.retry) {
        // Set before the call, as the second reply may be handled inside it. Returning here leaves
        // the automatic flag on for that reply.
        m_updateRetried = true;
        m_updateAutomatic = true;
        menuCheckforupdatesClick();
        return;
    }
    if (actions.showLastVer)
        tell(u"LastVer");
    if (actions.showFindNewVer)
        tell(u"FindNewVer");
    // The next check counts as asked for by the user unless the timer sets the flag again.
    m_updateAutomatic = false;
    if (actions.openHomePage)
        menuHomepageClick();
    // Through the close sequence, questions included; a refused close keeps the program.
    if (actions.close)
        close();
}

} // namespace project

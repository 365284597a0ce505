/*
 * Connects the update check and the promotion fetch to the main window. The constructor does the
 * start-up work: it marks the day, may open the install page, builds the controller and starts the
 * promotion fetch, whose result is copied into the program state. Later checks come in through
 * checkForUpdates(), and the controller calls back through the private view interface to show
 * boxes or open the download window.
 */
#include "converter/update/update_commands.h"

#include "converter/queue/start_day.h"
#include "converter/ui/main_window.h"
#include "converter/update/update_window.h"
#include "platform/ini/registry_file.h"
#include "platform/skin/message_box.h"
#include "platform/sys/shell.h"
#include "texts/texts.h"

#include <QDate>

namespace update {

namespace {

// The promotion request names the maker's site as where it comes from.
http::ClientOptions withReferrer(http::ClientOptions options, const QString& referrer) {
    options.referrer = referrer;
    return options;
}

} // namespace

UpdateCommandSetup programUpdateSetup() {
    UpdateCommandSetup setup;
    setup.registryFile = ini::registryFilePath();
    // Reads from the registry file set on the line above, so the order matters.
    setup.client.proxy = http::readProxySettings(setup.registryFile);
    setup.folder = updateFolder();
    return setup;
}

// The promotion's options are taken from m_setup and not from the parameter, which has been moved
// from by then. This relies on m_setup being declared before m_promotion.
UpdateCommands::UpdateCommands(queue::MainWindow& main, UpdateCommandSetup setup)
    : QObject(&main), m_main(main), m_setup(std::move(setup)),
      m_promotion(withReferrer(m_setup.client, main.state().referrerAddress)) {
    const queue::ProgramState& st = main.state();
    const queue::StartDay day = queue::markStartDay(m_setup.registryFile, QDate::currentDate());
    // Needed before the controller is made, since the check address contains it.
    m_tid = day.tid;
    if (day.firstStartEver)
        (void)sys::openUrl(queue::installPageAddress(st.installPageAddress, st.MachineId,
                                                     st.MachineM1, st.MachineM2));
    // The view base is private, so the conversion has to happen here, inside the class;
    // std::make_unique could not do it.
    UpdateCheckView& view = *this;
    m_controller = std::make_unique<UpdateCheckController>(
        view, m_setup.client, updateCheckAddress(st, m_tid),
        QString::fromUtf8(queue::kApplicationTitle), m_setup.folder);
    connect(&main, &queue::MainWindow::updatesRequested, this, [this] { checkForUpdates(false); });
    connect(&m_promotion, &PromotionFetch::finished, this, [this](const Promotion& p) {
        // All four fields are written even after a failed fetch, which then brings the defaults:
        // no caption, no picture, tag 100.
        queue::ProgramState& state = m_main.state();
        state.AdCaption = p.caption;
        state.AdHidden = p.hidden;
        state.AdPicture = p.pictureFile;
        state.AdPictureTag = p.bannerTag;
        Q_EMIT promotionArrived();
    });
    m_promotion.start(promotionRequestAddress(st), st.TempDir);
}

UpdateCommands::~UpdateCommands() = default;

void UpdateCommands::checkForUpdates(bool automatic) {
    m_controller->check(automatic);
}

void UpdateCommands::setCheckEnabled(bool enabled) {
    m_main.setUpdatesCommandEnabled(enabled);
}

void UpdateCommands::showInformation(bool error, const QString& caption, const QString& text) {
    skin::messageBox(&m_main, error ? skin::MessageKind::Error : skin::MessageKind::Information,
                     text, caption, skin::Button::Ok);
}

// Only Yes counts as consent; any other result of the box is a no.
bool UpdateCommands::askYesNo(const QString& caption, const QString& text) {
    return skin::messageBox(&m_main, skin::MessageKind::Confirmation, text, caption,
                            skin::Button::Yes | skin::Button::No) == skin::Button::Yes;
}

void UpdateCommands::download(const queue::UpdateReply& reply) {
    UpdateWindowSetup setup;
    setup.reply = reply;
    setup.folder = m_setup.folder;
    setup.client = m_setup.client;
    setup.caption = QString::fromUtf8(queue::kApplicationTitle) + QStringLiteral(" - ") +
                    texts::tx("Update", "Caption");
    setup.productPage = [this] { m_main.openProductPage(); };
    UpdateWindow window(std::move(setup), &m_main);
    // The window lives on this function's stack, so a receiver must not keep the pointer after
    // download() returns.
    Q_EMIT downloadWindowOpened(&window);
    window.exec();
    // A kept installer changes nothing else: the program stays open and never starts it.
}

void UpdateCommands::closeProgram() {
    // close() sends a close event, which the window can still refuse.
    m_main.close();
}

UpdateCommands* attachUpdateCommands(queue::MainWindow& main) {
    // The main window owns the object as its QObject parent, so the caller must not delete it.
    return new UpdateCommands(main, programUpdateSetup());
}

} // namespace update

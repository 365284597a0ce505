// The main window's small commands: help, home page, lyrics tool, about, exit, file location
// and output folder.

#include "slideshow/project/main_window.h"
#include "slideshow/project/render_link.h"

#include "platform/skin/message_box.h"
#include "platform/sys/process.h"
#include "platform/sys/shell.h"
#include "slideshow/project/file_location.h"
#include "slideshow/project/ui_texts.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

namespace project {

namespace {

// Calls onClick when the label is clicked with the left button.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> onClick)
        : QObject(parent), m_onClick(std::move(onClick)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_onClick();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

void MainWindow::connectCommands() {
    const auto on = [this](const char* name, void (MainWindow::*slot)()) {
        if (QAction* action = m_actions.value(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this, slot);
    };
    on("menuHelpContent", &MainWindow::menuHelpContentClick);
    on("menuHomepage", &MainWindow::menuHomepageClick);
    on("popmenuLyricsMaker", &MainWindow::popmenuLyricsMakerClick);
    on("menuAbout", &MainWindow::menuAboutClick);
    on("menuOpenFileLocation", &MainWindow::popupOpenFileLocationClick);
    on("menuOpenOutputFolder", &MainWindow::menuOpenOutputFolderClick);
    on("MenuEaseHelp", &MainWindow::menuEaseHelpClick);
    if (QAction* exit = m_actions.value(QStringLiteral("menuExit")))
        connect(exit, &QAction::triggered, this, &QWidget::close);
    m_imageHelp->installEventFilter(
        new ClickFilter(this, [this] { m_actions.value("menuHelpContent")->trigger(); }));
    // Commands whose work lies elsewhere are announced by name.
    for (const char* name :
         {"menuAddImageFile", "menuAddAudioFile", "menuOpenDoc", "menuSaveDoc", "menuSaveDoc1",
          "MenuClearCache", "menuRemoveSelectedImage", "menuRemoveSelectedAudio", "menuClearAll",
          "menuClearAllImages", "menuClearAllAudios", "menuStartConverter", "menuStartPreview",
          "menuPause", "menuResume", "menuCheckforupdates", "menuAddLRCFile"}) {
        if (QAction* action = m_actions.value(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this,
                    [this, name] { Q_EMIT commandRequested(QString::fromLatin1(name)); });
    }
    for (const char* name : {"btnAddImageFile", "btnAddAudioFile", "btnAddVideoFiles",
                             "btnRemoveSelected", "btnOptions", "btnTemplate", "btnStartPreview",
                             "btnStartConvert", "btnSettings", "btnOpen"}) {
        if (QToolButton* button = m_buttons.value(QString::fromLatin1(name)))
            connect(button, &QToolButton::clicked, this,
                    [this, name] { Q_EMIT commandRequested(QString::fromLatin1(name)); });
    }
    // btnShare calls the share dialog, which shows nothing.
    if (QToolButton* share = m_buttons.value(QStringLiteral("btnShare")))
        connect(share, &QToolButton::clicked, this, [this] {
            showShareDialog(QString::fromUtf8(fixed::kAppTitle) + QStringLiteral(" - 共有"),
                            QStringLiteral("Share"), QStringLiteral("Showed"), 0);
        });
    // Both template status panels run the template button.
    for (QLabel* panel : {m_statusTemplate, m_statusTran})
        panel->installEventFilter(new ClickFilter(
            this, [this] { m_buttons.value(QStringLiteral("btnTemplate"))->click(); }));
}

void MainWindow::menuHelpContentClick() {
    // A desktop that cannot show the page is not a missing help page.
    if (sys::openShippedPage(m_paths.helpFile()) != sys::PageOpen::Missing)
        return;
    skin::messageBox(this, skin::MessageKind::Error, uiText(u"Dialog", u"NotFindHelpFile"),
                     uiText(u"Dialog", u"Error"), skin::Button::Ok);
}

void MainWindow::menuHomepageClick() {
    // The update check may leave a newer address in the entry's hint.
    QString address = m_actions.value(QStringLiteral("menuHomepage"))->statusTip();
    if (address.isEmpty())
        address = m_settings.homePage;
    // Only http and https addresses are opened; anything else is refused by the shell layer.
    (void)sys::openUrl(address.toLower());
}

void MainWindow::popmenuLyricsMakerClick() {
    const QString tool = m_paths.lyricsTool();
    if (QFileInfo(tool).isFile())
        (void)sys::startProgram(tool, {QStringLiteral("/Mivo")}, m_paths.programDir);
}

void MainWindow::menuAboutClick() {
    skin::messageBox(this, skin::MessageKind::Information,
                     QString::fromUtf8(fixed::kAppTitle) + QStringLiteral("\n") +
                         QCoreApplication::applicationVersion(),
                     uiText(u"Menu", u"About").remove(QLatin1Char('&')), skin::Button::Ok);
}

void MainWindow::popupOpenFileLocationClick() {
    if (!m_services.storyboard)
        return;
    const QString file = m_services.storyboard->selectedFile();
    if (!file.isEmpty())
        (void)showFileLocation(file);
}

void MainWindow::menuOpenOutputFolderClick() {
    // The folder the output dialog last chose.
    (void)sys::openFolder(m_render->outputState().outputPath);
}

void MainWindow::menuEaseHelpClick() {
    resize(772, 620);
    if (QAction* action = m_actions.value(QStringLiteral("MenuEaseHelp")))
        action->setProperty("tag", 1);
    m_timerWelcome->start();
}

} // namespace project

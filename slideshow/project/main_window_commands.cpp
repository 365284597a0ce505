// The main window's command dispatch (one switch over Command) and its small commands: help,
// home page, the banner's page, lyrics tool, about, exit, file location and output folder.

#include "slideshow/project/main_window.h"
#include "slideshow/project/render_link.h"

#include "platform/files/file_helpers.h"
#include "platform/skin/message_box.h"
#include "platform/sys/process.h"
#include "platform/sys/shell.h"
#include "slideshow/preview/splash_window.h"
#include "slideshow/project/file_location.h"
#include "slideshow/project/ui_texts.h"
#include "slideshow/project/web_service.h"
#include "slideshow/storyboard/storyboard.h"
#include "slideshow/storyboard/storyboard_list.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QSysInfo>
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

QToolButton* MainWindow::button(Command command) const {
    const char* name = commandRow(command).button;
    return name ? m_buttons.value(QString::fromLatin1(name)) : nullptr;
}

QAction* MainWindow::menuEntry(Command command) const {
    const char* name = commandRow(command).menuEntry;
    return name ? m_actions.value(QString::fromLatin1(name)) : nullptr;
}

void MainWindow::connectCommands() {
    for (const CommandRow& row : kCommands) {
        const Command command = row.command;
        if (QToolButton* b = button(command))
            connect(b, &QToolButton::clicked, this, [this, command] { runCommand(command); });
        if (QAction* a = menuEntry(command))
            connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
    }
    m_imageHelp->installEventFilter(
        new ClickFilter(this, [this] { menuEntry(Command::HelpContents)->trigger(); }));
    m_image2->installEventFilter(new ClickFilter(this, [this] { image2Click(); }));
    // Both template status panels run the template button.
    for (QLabel* panel : {m_statusTemplate, m_statusTran})
        panel->installEventFilter(
            new ClickFilter(this, [this] { button(Command::Template)->click(); }));
}

void MainWindow::runCommand(Command command) {
    Q_EMIT commandRequested(command);
    RenderCommandService& render =
        m_services.renderCommands ? *m_services.renderCommands : *m_render;
    switch (command) {
    case Command::AddPictures:
        addImageFileClick();
        break;
    case Command::AddMusic:
        addAudioFileClick();
        break;
    case Command::RemoveMenu:
        removeSelectedClick();
        break;
    case Command::Template:
        templateClick();
        break;
    case Command::Options:
        m_render->optionsClick();
        break;
    case Command::Share:
        showShareDialog(QString::fromUtf8(fixed::kAppTitle) + QStringLiteral(" - 共有"),
                        QStringLiteral("Share"), QStringLiteral("Showed"), 0);
        break;
    case Command::StartPreview:
        openMoreSettings(0);
        break;
    case Command::StartConvert:
        render.startConverterClick();
        break;
    case Command::Pause:
        render.pauseClick();
        break;
    case Command::Resume:
        render.resumeClick();
        break;
    case Command::OpenFileLocation:
        popupOpenFileLocationClick();
        break;
    case Command::OpenOutputFolder:
        menuOpenOutputFolderClick();
        break;
    case Command::Exit:
        close();
        break;
    case Command::RemoveSelectedPictures:
        m_storyboard->removeSelectedImages();
        break;
    case Command::RemoveSelectedMusic:
        m_storyboard->removeSelectedAudio(m_musicList->selectedRows());
        break;
    case Command::ClearAll:
        m_storyboard->clearAllLists(true);
        break;
    case Command::ClearAllPictures:
        m_storyboard->clearAllImages();
        break;
    case Command::ClearAllMusic:
        m_storyboard->clearAllAudios();
        break;
    case Command::LyricsMaker:
        popmenuLyricsMakerClick();
        break;
    case Command::HelpContents:
        menuHelpContentClick();
        break;
    case Command::Tutorial:
        menuEaseHelpClick();
        break;
    case Command::HomePage:
        menuHomepageClick();
        break;
    case Command::About:
        menuAboutClick();
        break;
    case Command::CheckForUpdates:
        menuCheckforupdatesClick();
        break;
    case Command::OpenDocument:
        if (m_services.documents) {
            // The open-progress timer shows the unpacked bytes while the document is read.
            beginDocumentProgress();
            m_services.documents->openDocumentCommand();
            endDocumentProgress();
        }
        break;
    case Command::SaveDocument:
    case Command::SaveCompleteDocument:
        if (m_services.documents)
            showSaveError(this, m_services.documents->saveDocumentAs(
                                    command == Command::SaveCompleteDocument));
        break;
    case Command::ClearCache:
        menuClearCacheClick();
        break;
    case Command::TurnRight:
    case Command::TurnLeft:
    case Command::TurnHalf:
    case Command::FlipHorizontal:
    case Command::FlipVertical:
    case Command::AddCaption:
    case Command::AddBorder:
        previewButtonClick(command);
        break;
    // Inert: each row of the table says why.
    case Command::AddVideos:
    case Command::OutputSettings:
    case Command::OutputOpen:
    case Command::AddLyricsFile:
    case Command::HiddenHelpEntry:
        break;
    }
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
    QString address = menuEntry(Command::HomePage)->statusTip();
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
    // The start picture, still and modal, until clicked.
    slidepreview::SplashWindow::showAbout(m_pictures.picture(QStringLiteral("QDimage")).toImage(),
                                          this);
}

void MainWindow::popupOpenFileLocationClick() {
    if (!m_services.storyboard)
        return;
    const QString file = m_services.storyboard->selectedFile();
    if (!file.isEmpty())
        (void)showFileLocation(file);
}

void MainWindow::menuClearCacheClick() {
    const QString title = QString::fromUtf8(fixed::kAppTitle);
    if (skin::messageBox(this, skin::MessageKind::Confirmation,
                         QStringLiteral("出力フォルダの一時ファイル（temp）を削除しますか？"),
                         title, skin::Button::Yes | skin::Button::No) != skin::Button::Yes)
        return;
    const int removed =
        files::deleteFilesByMask(cacheFolder(m_outputFolder->text()), QStringLiteral("*"));
    skin::messageBox(this, skin::MessageKind::Information,
                     QStringLiteral("一時ファイルを %1 個削除しました。").arg(removed), title,
                     skin::Button::Ok);
}

void MainWindow::menuOpenOutputFolderClick() {
    // The folder the output dialog last chose.
    (void)sys::openFolder(m_render->outputState().outputPath);
}

void MainWindow::image2Click() {
    // Only an http or https service address is opened; the shell layer refuses anything else.
    (void)sys::openUrl(bannerAddress(m_settings.webService, QSysInfo::productVersion()));
}

void MainWindow::menuEaseHelpClick() {
    resize(772, 620);
    if (QAction* action = menuEntry(Command::Tutorial))
        action->setProperty("tag", 1);
    m_timerWelcome->start();
}

} // namespace project

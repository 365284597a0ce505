/*
 * Builds the main window and drives it from its first activation to its close. The constructor
 * sets up services, menus, widgets and pictures in an order where later steps use what earlier
 * ones made; layoutClient() then places the panels on each resize. The first activation hides the
 * launcher and runs the startup plan. Documents handed over by a second instance arrive through
 * handleMessage() and are opened at once or kept in m_pendingDocument until the window is free.
 * Closing runs the close sequence, which can refuse, and then sends the launcher its return
 * position.
 */
#include "slideshow/project/main_window.h"
#include "slideshow/project/main_window_parts.h"

#include "platform/skin/message_box.h"
#include "slideshow/project/editor_adapter.h"
#include "slideshow/project/menu_rules.h"
#include "slideshow/project/ui_texts.h"
#include "slideshow/storyboard/storyboard.h"
#include "slideshow/storyboard/storyboard_list.h"
#include "slideshow/storyboard/template.h"
#include "texts/text_format.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace project {

// A panel whose background is a picture repeated as a texture (GetFGBackground).
class TiledPanel : public QWidget {
public:
    explicit TiledPanel(QWidget* parent) : QWidget(parent) {}
    void setTile(const QPixmap& tile) {
        m_tile = tile;
        update();
    }
    const QPixmap& tile() const { return m_tile; }

protected:
    // The panel paints its whole area itself. Until loadSkinPictures() has set a tile, or when the
    // picture could not be loaded, it falls back to a plain dark fill.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (m_tile.isNull())
            painter.fillRect(rect(), QColor(40, 44, 52));
        else
            painter.fillRect(rect(), QBrush(m_tile));
    }

private:
    QPixmap m_tile;
};

// Pairs each tool button's object name with its skin picture. The picture numbers do not follow
// the list's order: btnTemplate comes last but uses TopBtn5. The order on screen is set separately
// in layoutClient().
const std::array<ToolPicture, 7> kToolPictures{{
    {"btnAddImageFile", "TopBtn1"},
    {"btnAddAudioFile", "TopBtn2"},
    {"btnRemoveSelected", "TopBtn3"},
    {"btnOptions", "TopBtn4"},
    {"btnAddVideoFiles", "TopBtn6"},
    {"btnShare", "TopBtn7"},
    {"btnTemplate", "TopBtn5"},
}};

namespace {

// The header, the music list and the bottom panel keep these heights at every window size; the
// board between them takes whatever is left.
constexpr int kHeaderHeight = 80;
constexpr int kMusicListHeight = 87;
constexpr int kPanel2Height = 90;
// The minimum width equals the opening width, so the window can grow wider but not narrower. In
// height it can shrink by 23 pixels, from 578 to 555.
constexpr int kMinimumWidth = 743;
constexpr int kMinimumHeight = 555;

} // namespace

// The folder must end with a slash, because picture() appends the file name to it directly.
SkinPictures::SkinPictures(QString folder) : m_folder(std::move(folder)) {}

// Looks a picture up by its name without extension, trying .png first and .jpg second. The first
// request reads the disk; later ones come from the cache.
QPixmap SkinPictures::picture(const QString& name) const {
    const auto found = m_cache.constFind(name);
    if (found != m_cache.constEnd())
        return *found;
    QPixmap pixmap(m_folder + name + QStringLiteral(".png"));
    if (pixmap.isNull())
        pixmap = QPixmap(m_folder + name + QStringLiteral(".jpg"));
    // A picture found under neither extension is cached too, as a null pixmap, so the disk is not
    // searched again for it. Callers must therefore cope with a null result.
    m_cache.insert(name, pixmap);
    return pixmap;
}

MainWindow::MainWindow(const AppPaths& paths, Settings settings, LauncherLink& launcher,
                       Services services, QWidget* parent)
    : QMainWindow(parent), m_paths(paths), m_settings(std::move(settings)), m_launcher(launcher),
      m_services(services), m_pictures(paths.programDir + QStringLiteral("fotavia-ui/")),
      m_taskbar(QStringLiteral("fotavia.desktop")) {
    setObjectName(QStringLiteral("frmMivot"));
    setWindowTitle(QString::fromUtf8(fixed::kAppTitle));
    m_comboProfiles = std::make_unique<ComboProfiles>(m_profileCombo);
    // A service passed in by the caller wins; the window's own object fills in where the caller
    // passed null. The same rule holds for the encoder and the profile table below.
    if (!m_services.profiles)
        m_services.profiles = m_comboProfiles.get();
    buildStoryboardModel();
    m_render = std::make_unique<RenderLink>(*this);
    if (!m_services.encoder)
        m_services.encoder = m_render.get();
    if (!m_services.profileTable)
        m_services.profileTable = m_render.get();
    // The service pointers are copied into the sequence's argument here, so the defaults above
    // have to be filled in before this step; otherwise it would be handed null for them.
    m_close = std::make_unique<CloseSequence>(
        m_session, m_paths,
        CloseSequence::Services{m_services.documents, m_services.storyboard, m_services.encoder,
                                m_services.profiles});
    m_close->setWindow(this);
    makeEditor();
    m_clipWindow = std::make_unique<ClipSettingsWindow>(this);
    handoff().setClipSettings(m_clipWindow.get());

    // These steps depend on their order. loadSkinPictures() walks the actions and buttons that
    // buildMenus() and buildClient() registered and writes to labels made there, so both must have
    // run before it.
    buildMenus();
    buildClient();
    loadSkinPictures();
    applyTexts();
    connectCommands();
    connectStoryboardCommands();
    m_qtDialogs.setHomePageCommand([this] { runCommand(Command::HomePage); });
    // Needs the combo box from buildClient() and the format pictures from loadSkinPictures(); run
    // earlier, the rows would have no icons.
    fillProfiles();
    m_cpuCount = processorCount();
    m_proxy = readProxySettings();

    m_timerWelcome = new QTimer(this);
    m_timerWelcome->setInterval(500);
    m_timerTips = new QTimer(this);
    m_timerTips->setInterval(1000);
    m_timerUpdate = new QTimer(this);
    m_timerUpdate->setInterval(1000);
    // The welcome and tips timers act once: each stops on its first tick.
    for (QTimer* timer : {m_timerWelcome, m_timerTips})
        connect(timer, &QTimer::timeout, timer, &QTimer::stop);
    connect(m_timerUpdate, &QTimer::timeout, this, &MainWindow::timerUpdateTick);
    m_timerOpenFileProcess = new QTimer(this);
    m_timerOpenFileProcess->setInterval(100);
    connect(m_timerOpenFileProcess, &QTimer::timeout, this, &MainWindow::onOpenFileProcessTick);

    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kMainWindowWidth, kMainWindowHeight);
    // The size passed here must be the one the window opens with: place() also remembers the
    // spaces around it, and the move message at close is worked out from them.
    const Placement placement = m_launcher.place(QSize(kMainWindowWidth, kMainWindowHeight));
    move(placement.position);
    m_taskbar.setState(sys::TaskbarState::None);
}

// The name serves three times: as the first caption, as the object name and as the key in
// m_actions. The picture is just noted as a property, since loadSkinPictures() sets the icons
// later. The action is returned so that the caller can hide or disable it.
QAction* MainWindow::addMenuAction(QMenu* menu, const char* name, const char* picture) {
    auto* action = menu->addAction(QString::fromLatin1(name));
    action->setObjectName(QString::fromLatin1(name));
    if (picture)
        action->setProperty("picture", QString::fromLatin1(picture));
    m_actions.insert(QString::fromLatin1(name), action);
    return action;
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("spSkinMainMenuBar1"));
    const auto menu = [&](const char* name) {
        QMenu* m = bar->addMenu(QString::fromLatin1(name));
        m->setObjectName(QString::fromLatin1(name));
        m_menus.insert(QString::fromLatin1(name), m);
        return m;
    };
    QMenu* file = menu("menuFile");
    addMenuAction(file, "menuAddImageFile", "Menu16x16AddImage");
    addMenuAction(file, "menuAddAudioFile", "Menu16x16AddAudio");
    file->addSeparator();
    addMenuAction(file, "menuOpenDoc", "Menu16x16OpenDoc");
    addMenuAction(file, "menuSaveDoc", "Menu16x16Save");
    addMenuAction(file, "menuSaveDoc1", "Menu16x16Save1");
    file->addSeparator();
    addMenuAction(file, "menuOpenFileLocation");
    addMenuAction(file, "menuOpenOutputFolder");
    addMenuAction(file, "MenuClearCache")->setVisible(false);
    file->addSeparator();
    addMenuAction(file, "menuExit");

    QMenu* edit = menu("menuEdit");
    addMenuAction(edit, "menuRemoveSelectedImage", "Menu16x16Edit_Image");
    addMenuAction(edit, "menuRemoveSelectedAudio");
    edit->addSeparator();
    addMenuAction(edit, "menuClearAll");
    addMenuAction(edit, "menuClearAllImages");
    addMenuAction(edit, "menuClearAllAudios");
    addMenuAction(edit, "menuAddLRCFile")->setVisible(false);
    addMenuAction(edit, "popmenuLyricsMaker");

    // The presets in menu order; each entry's data is its preset number (TemplateID), which
    // is not the number in its name.
    QMenu* templates = menu("menuTemplate");
    auto* group = new QActionGroup(this);
    // The action group is exclusive, so choosing one preset unchecks the one before it. The entry
    // whose number equals m_templateId starts checked, and a separator follows the second entry.
    for (std::size_t i = 0; i < storyboard::kPresetMenu.size(); ++i) {
        const storyboard::PresetMenuEntry& entry = storyboard::kPresetMenu[i];
        QAction* action = addMenuAction(templates, entry.menuName, "Menu16x16Model");
        action->setCheckable(true);
        action->setData(entry.tag);
        action->setChecked(entry.tag == m_templateId);
        group->addAction(action);
        m_templateActions << action;
        if (i == 1)
            templates->addSeparator();
    }

    QMenu* actions = menu("menuActions");
    addMenuAction(actions, "menuStartConverter", "Menu16x16Start");
    addMenuAction(actions, "menuStartPreview");
    // Pause and resume start out disabled, as nothing is running yet when the menus are built.
    addMenuAction(actions, "menuPause")->setEnabled(false);
    addMenuAction(actions, "menuResume")->setEnabled(false);

    QMenu* help = menu("menuHelp");
    addMenuAction(help, "menuHelpContent");
    addMenuAction(help, "MenuEaseHelp");
    addMenuAction(help, "menuHomepage");
    addMenuAction(help, "menuCheckforupdates")->setVisible(false);
    help->addSeparator();
    addMenuAction(help, "menuAbout");
    addMenuAction(help, "menuBarN6")->setVisible(false);

    // The state is worked out afresh when the pointer moves over the bar and again just before a
    // menu opens, so the entries match the current selection and document without every change
    // having to report itself.
    connect(bar, &QMenuBar::hovered, this, [this] { refreshMenuState(); });
    for (QMenu* m : std::as_const(m_menus))
        connect(m, &QMenu::aboutToShow, this, [this] { refreshMenuState(); });
}

// Makes a button inside the header panel, which must exist by then. The picture name is stored as
// a property and becomes an icon in loadSkinPictures(); the button is registered in m_buttons,
// where layoutClient() finds it.
QToolButton* MainWindow::makeToolButton(const char* name, const char* picture) {
    auto* button = new QToolButton(m_imageHF);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setIconSize(QSize(48, 48));
    button->setFixedSize(80, 74);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(236, 240, 246));
    button->setPalette(palette);
    button->setProperty("picture", QString::fromLatin1(picture));
    m_buttons.insert(QString::fromLatin1(name), button);
    return button;
}

void MainWindow::buildClient() {
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(m_client);

    m_imageHF = new TiledPanel(m_client);
    m_imageHF->setObjectName(QStringLiteral("ImageHF"));
    m_imageLogo = new QLabel(m_imageHF);
    m_imageLogo->setObjectName(QStringLiteral("ImageLogo"));
    for (const ToolPicture& tool : kToolPictures)
        makeToolButton(tool.button, tool.picture);
    // The button is made with the others, so lookups by name still find it, but it stays hidden
    // and layoutClient() gives it no place in the row.
    button(Command::AddVideos)->hide();

    m_image1 = new TiledPanel(m_client);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_panelShowImage = new QWidget(m_image1);
    m_panelShowImage->setObjectName(QStringLiteral("PanelShowImage"));
    m_panelFG = new QWidget(m_client);
    m_panelFG->setObjectName(QStringLiteral("PanelFG"));
    // This panel lies over the board while there are no items. Without the attribute it would
    // swallow the mouse events meant for the widgets beneath it.
    m_panelFG->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_image3 = new QLabel(m_panelFG);
    m_image3->setObjectName(QStringLiteral("Image3"));
    m_image3->setAlignment(Qt::AlignCenter);

    buildStoryboard();

    m_panel2 = new QWidget(m_client);
    m_panel2->setObjectName(QStringLiteral("Panel2"));
    m_panel2->setAutoFillBackground(true);
    QPalette pal = m_panel2->palette();
    pal.setColor(QPalette::Window, QColor(30, 34, 42));
    m_panel2->setPalette(pal);
    // The duration labels were made with the storyboard, before this panel existed: without
    // a parent they would show as windows of their own.
    for (QLabel* label : {m_inputImageTime, m_inputAudioTime})
        if (label && !label->parent())
            label->setParent(m_panel2);
    m_image2 = new QLabel(m_panel2);
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->move(5, 6);
    m_image2->setCursor(Qt::PointingHandCursor);
    m_imageHelp = new QLabel(m_panel2);
    m_imageHelp->setObjectName(QStringLiteral("ImageHelp"));
    m_imageHelp->setCursor(Qt::PointingHandCursor);
    for (const auto& [name, picture] :
         {std::pair{"btnStartPreview", "StartBtn2"}, std::pair{"btnStartConvert", "StartBtn1"}}) {
        auto* button = new QToolButton(m_panel2);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(48, 48));
        button->setFixedSize(78, 78);
        button->setProperty("picture", QString::fromLatin1(picture));
        button->setEnabled(false); // until there are pictures
        m_buttons.insert(QString::fromLatin1(name), button);
    }
    // Hidden, but still in use: fillProfiles() puts the profile list into it and selects the row
    // from the settings.
    m_profileCombo = new QComboBox(m_panel2);
    m_profileCombo->setObjectName(QStringLiteral("cbxProfile"));
    m_profileCombo->hide();

    // Output settings that live in the output dialog now; kept hidden for their texts.
    for (const char* name : {"lblProfile", "lblOutputForder"}) {
        auto* label = new QLabel(m_panel2);
        label->setObjectName(QString::fromLatin1(name));
        label->hide();
    }
    m_outputFolder = new QLabel(m_settings.outputPath, m_panel2);
    m_outputFolder->setObjectName(QStringLiteral("edtOutput"));
    m_outputFolder->hide();
    for (const char* name : {"btnSettings", "btnOpen"}) {
        auto* button = new QToolButton(m_panel2);
        button->setObjectName(QString::fromLatin1(name));
        button->hide();
        m_buttons.insert(QString::fromLatin1(name), button);
    }

    // The slide preview, in a strip at the board's right: the focused picture and under it its
    // picture buttons, three to a row (hidden until exactly one picture item is focused).
    m_imagePreview = new QWidget(m_image1);
    m_imagePreview->setObjectName(QStringLiteral("ImagePreview"));
    m_imagePreview->hide();
    m_previewPicture = new QLabel(m_imagePreview);
    m_previewPicture->setObjectName(QStringLiteral("PicShow"));
    m_previewPicture->setAlignment(Qt::AlignCenter);
    m_previewPicture->setGeometry(0, 0, kPreviewPictureSize.width(), kPreviewPictureSize.height());
    int place = 0;
    for (Command command : kPreviewCommands) {
        const QString name = QString::fromLatin1(commandRow(command).button);
        auto* button = new QToolButton(m_imagePreview);
        button->setObjectName(name);
        // The buttons' pictures "Btn1image" ... "Btn7image", in their order.
        button->setProperty("picture", QStringLiteral("Btn%1image").arg(place + 1));
        button->setAutoRaise(true);
        // The two flips are states that stay on or off, so their buttons can be checked; the other
        // commands act once per click.
        button->setCheckable(command == Command::FlipHorizontal ||
                             command == Command::FlipVertical);
        // Three buttons to a row, 32 pixels apart across and 30 down. The fifth button has place
        // 4, so it lands in column 1 of row 1: x is 34 and y is the picture's height plus 34.
        button->setGeometry((place % 3) * 32 + 2,
                            kPreviewPictureSize.height() + 4 + (place / 3) * 30, 28, 28);
        ++place;
        m_buttons.insert(name, button);
    }
    // Adding 2 before dividing by 3 rounds the number of rows up, so a last row that is not full
    // still gets its height: seven buttons give 9 / 3 = 3 rows, or 90 pixels.
    m_imagePreview->resize(kPreviewPictureSize.width(),
                           kPreviewPictureSize.height() + 4 + ((place + 2) / 3) * 30);

    m_savingLabel = new QLabel(m_panel2);
    m_savingLabel->setObjectName(QStringLiteral("lblSaving"));
    m_savingLabel->hide();
    m_saveGauge = new QProgressBar(m_panel2);
    m_saveGauge->setObjectName(QStringLiteral("SkinGaugeSaveFile"));
    m_saveGauge->setRange(0, 100);
    m_saveGauge->hide();

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Status1"));
    m_statusTemplate = new QLabel(this);
    m_statusTemplate->setObjectName(QStringLiteral("spSkinStatusPanelTemplate"));
    m_statusTran = new QLabel(this);
    m_statusTran->setObjectName(QStringLiteral("spSkinStatusPanelTran"));
    m_statusVideo = new QLabel(this);
    m_statusVideo->setObjectName(QStringLiteral("spSkinStatusPanelVideo"));
    m_statusImage = new QLabel(this);
    m_statusImage->setObjectName(QStringLiteral("spSkinStatusPanelImage"));
    m_statusAudio = new QLabel(this);
    m_statusAudio->setObjectName(QStringLiteral("spSkinStatusPanelAudio"));
    // Left to right as the panels are laid out; the clip count stays hidden (no clips here).
    statusBar()->addWidget(m_status, 1);
    for (QLabel* panel :
         {m_statusTemplate, m_statusTran, m_statusVideo, m_statusImage, m_statusAudio})
        statusBar()->addPermanentWidget(panel);
    m_statusVideo->hide();
}

// Must run once: the format pictures are appended to their list, so a second run would add the
// same twelve again behind the first.
void MainWindow::loadSkinPictures() {
    m_alphaBackground = m_pictures.picture(QStringLiteral("ImageAlphaBg"));
    m_imageHelp->setPixmap(m_pictures.picture(QStringLiteral("HelpImg")));
    m_image1->setTile(m_pictures.picture(QStringLiteral("BGimage")));
    m_imageHF->setTile(m_pictures.picture(QStringLiteral("BG1image")));
    m_imageLogo->setPixmap(m_pictures.picture(QStringLiteral("HFLogoimage")));
    // A label does not resize itself to its picture, and layoutClient() uses the label's width to
    // set the logo against the right edge.
    m_imageLogo->adjustSize();
    m_image3->setPixmap(m_pictures.picture(QStringLiteral("FGimage")));
    m_image2->setPixmap(m_pictures.picture(QStringLiteral("MainADimage")));
    m_image2->adjustSize();
    m_imageHelp->adjustSize();
    // A missing picture is appended as a null pixmap and not skipped, so the position in the list
    // stays equal to the number in the file name.
    for (int i = 0; i <= 11; ++i)
        m_formatPictures << m_pictures.picture(QStringLiteral("Format%1").arg(i));
    for (QAction* action : std::as_const(m_actions)) {
        const QString picture = action->property("picture").toString();
        if (!picture.isEmpty())
            action->setIcon(QIcon(m_pictures.picture(picture)));
    }
    for (QToolButton* button : std::as_const(m_buttons))
        button->setIcon(QIcon(m_pictures.picture(button->property("picture").toString())));
}

// Refills the combo box from the profile table and restores the saved choice. Without a table,
// both the list and m_profile end up empty.
void MainWindow::fillProfiles() {
    m_profileCombo->clear();
    m_profile.clear();
    ProfileTableService* table = m_services.profileTable;
    if (!table)
        return;
    for (int row = 0; row < table->rowCount(); ++row) {
        QIcon icon;
        // Both lookups are checked: a row beyond the icon table, or an icon number beyond the
        // loaded pictures, gets an empty icon while its caption is still added.
        if (row < int(kProfileFormatIcons.size()) &&
            kProfileFormatIcons[row] < m_formatPictures.size())
            icon = QIcon(m_formatPictures[kProfileFormatIcons[row]]);
        m_profileCombo->addItem(icon, table->caption(row));
    }
    // A saved index outside the list, for instance after the list became shorter, is ignored and
    // m_profile stays empty.
    if (m_settings.profileIndex >= 0 && m_settings.profileIndex < m_profileCombo->count()) {
        m_profileCombo->setCurrentIndex(m_settings.profileIndex);
        m_profile = table->profileString(m_settings.profileIndex);
    }
}

// Stacks the header, board, music list and bottom panel from top to bottom over the client area.
// With a client height of 520 the board gets 520 - 80 - 87 - 90 = 263 pixels, the music list
// starts at 343 and the bottom panel at 430.
void MainWindow::layoutClient() {
    const int width = m_client->width();
    const int height = m_client->height();
    m_imageHF->setGeometry(0, 0, width, kHeaderHeight);
    // Tool buttons from the left, in their order; btnShare 5 pixels right of btnOptions.
    int x = 8;
    // With buttons 80 pixels wide the first five stand at 8, 88, 168, 248 and 328; btnShare
    // follows at 413 instead of 408 because of its extra gap.
    for (const char* name : {"btnAddImageFile", "btnTemplate", "btnAddAudioFile",
                             "btnRemoveSelected", "btnOptions", "btnShare"}) {
        QToolButton* button = m_buttons.value(QString::fromLatin1(name));
        if (QByteArray(name) == "btnShare")
            x += 5;
        button->move(x, (kHeaderHeight - button->height()) / 2);
        x += button->width();
    }
    m_imageLogo->move(width - m_imageLogo->width() - 10,
                      (kHeaderHeight - m_imageLogo->height()) / 2);

    const int boardTop = kHeaderHeight;
    // Clamped at zero, because a client area lower than the three fixed parts would otherwise give
    // the board a negative height.
    const int boardHeight = std::max(0, height - kHeaderHeight - kMusicListHeight - kPanel2Height);
    m_image1->setGeometry(0, boardTop, width, boardHeight);
    // The board leaves the slide preview its strip.
    const int strip = kPreviewPictureSize.width() + 8;
    m_panelShowImage->setGeometry(4, 4, std::max(0, width - 8 - strip),
                                  std::max(0, boardHeight - 8));
    m_imagePreview->move(width - strip, 4);
    m_musicList->setGeometry(0, boardTop + boardHeight, width, kMusicListHeight);
    // The empty-board picture covers the board and the music list together, reaching two pixels up
    // into the header and one past the right edge.
    m_panelFG->setGeometry(0, boardTop - 2, width + 1, boardHeight + kMusicListHeight + 2);
    m_image3->setGeometry(m_panelFG->rect());
    m_panel2->setGeometry(0, height - kPanel2Height, width, kPanel2Height);
    // Both offsets count from the right edge. At a width of 743 the buttons, each 78 wide, stand
    // at 575 and 658, which leaves 5 pixels between them and 7 at the edge.
    button(Command::StartPreview)->move(width - 168, 6);
    button(Command::StartConvert)->move(width - 85, 6);
    m_imageHelp->move(width - 168 - m_imageHelp->width() - 12,
                      (kPanel2Height - m_imageHelp->height()) / 2);
    m_savingLabel->setGeometry(m_image2->width() + 16, 20, 260, 20);
    m_saveGauge->setGeometry(m_image2->width() + 16, 46, 260, 16);
    layoutStoryboard();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutClient();
}

// Shows the empty-board picture while there are no items and enables the two start commands once
// there are pictures. The conditions differ on purpose: items without a single picture remove the
// overlay but leave both commands disabled. A missing storyboard counts as empty.
void MainWindow::refreshStatus() {
    const bool empty = !m_services.storyboard || !m_services.storyboard->hasItems();
    m_panelFG->setVisible(empty);
    const bool pictures = m_services.storyboard && m_services.storyboard->pictureCount() > 0;
    // The music time stays hidden; the picture time shows once there are items.
    m_inputImageTime->setVisible(!empty);
    m_inputAudioTime->hide();
    for (Command command : {Command::StartPreview, Command::StartConvert})
        setCommandEnabled(command, pictures);
}

void MainWindow::refreshMenuState() {
    const bool items = m_services.storyboard && m_services.storyboard->hasItems();
    const bool selection =
        m_services.storyboard && !m_services.storyboard->selectedFile().isEmpty();
    const MenuState state = menuState(items, selection, m_session.currentDocument);
    menuEntry(Command::SaveDocument)->setEnabled(state.saveDocument);
    menuEntry(Command::SaveCompleteDocument)->setEnabled(state.saveCompleteDocument);
    menuEntry(Command::OpenFileLocation)->setEnabled(state.openFileLocation);
    refreshRemoveMenus();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The work is put off until this event has been handled, since it may open documents and
    // message boxes. Several activations can queue up before the first call runs, which is why
    // runFirstActivation() tests the flag again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activated)
        QTimer::singleShot(0, this, &MainWindow::runFirstActivation);
}

void MainWindow::runFirstActivation() {
    if (m_activated)
        return;
    // Set before the work starts: a message box opened below takes the activation away and gives
    // it back, which would otherwise queue this function again.
    m_activated = true;
    refreshStatus();
    refreshMenuState();
    m_session.documentToOpen.clear();
    m_launcher.sendHideOnce();
    DocumentService* documents = m_services.documents;
    // runStartup() takes a reference, so this object fills the place when there is no document
    // service. It lives until the function returns, which outlasts the call.
    NullDocumentService none;
    const StartupFacts facts = gatherStartupFacts(m_paths, m_settings.autoSaveLoadList,
                                                  m_startupArgument, m_settings.lastFileName);
    const StartupPlan plan = decideStartup(facts);
    beginDocumentProgress();
    runStartup(plan, facts, m_paths, documents ? *documents : none, m_session);
    endDocumentProgress();
    if (plan.startWelcome)
        m_timerWelcome->start();
    // Refreshed a second time because the startup plan may have put items on the board since the
    // first call.
    refreshStatus();
    if (const QScreen* screen = this->screen())
        checkScreenHeight(screen->geometry().height());
}

void MainWindow::checkScreenHeight(int screenHeight) {
    // A screen exactly kSmallScreenHeight high still counts as large enough and gives no warning.
    if (screenHeight >= kSmallScreenHeight)
        return;
    const QString text =
        texts::formatText(uiText(u"Dialog", u"SmallScreen"), {QStringLiteral("\n\n")});
    skin::messageBox(this, skin::MessageKind::Warning, text, QString::fromUtf8(fixed::kAppTitle),
                     skin::Button::Ok);
}

// Sets the text without showing it. The label and the gauge appear on the timer's first tick, 100
// ms later, so a document that opens faster than that causes no flicker. The ticks come while the
// opening code lets the event loop run. Each call needs its endDocumentProgress().
void MainWindow::beginDocumentProgress() {
    m_savingLabel->setText(QString::fromUtf8(fixed::kReadingFile));
    m_timerOpenFileProcess->start();
}

void MainWindow::endDocumentProgress() {
    m_timerOpenFileProcess->stop();
    m_savingLabel->hide();
    m_saveGauge->hide();
}

void MainWindow::onOpenFileProcessTick() {
    m_savingLabel->setText(QString::fromUtf8(fixed::kReadingFile));
    m_savingLabel->show();
    m_saveGauge->setValue(m_services.documents ? m_services.documents->progressPercent() : 0);
    m_saveGauge->show();
}

// The returned number is the handler's answer to the message: 1 for handled, 0 for an unknown
// number or a hand-over that did not bring the window forward. A document that has to wait is
// answered with 1 at once, before it is opened.
qint64 MainWindow::handleMessage(const ipc::Message& message) {
    switch (message.number) {
    case ipc::kMsgBringToFront:
        bringToFront();
        return 1;
    case ipc::kMsgOpenDocument:
        qInfo("fotavia: document from a second instance: %s", qUtf8Printable(message.text));
        if (handOverWaits()) {
            // The latest hand-over waits; it is opened once the batch or the prompt is over.
            m_pendingDocument = message.text;
            return 1;
        }
        return openHandedOver(message.text) ? 1 : 0;
    default:
        return 0;
    }
}

// True while opening another document would cut into work in progress: a batch being opened, a
// board still loading, the close sequence or an open editor. It is asked when the message arrives
// and again when the waiting document's turn comes.
bool MainWindow::handOverWaits() const {
    return m_storyboard->opening() || m_storyboard->board().loading() || m_close->running() ||
           editorOpen();
}

// The result tells whether the window was brought to the front, not whether the document was
// opened; the two are reported separately and an opened document is just logged.
bool MainWindow::openHandedOver(const QString& path) {
    NullDocumentService none;
    DocumentService& documents = m_services.documents ? *m_services.documents : none;
    beginDocumentProgress();
    const HandOver handOver = openFromSecondInstance(path, m_session, documents);
    endDocumentProgress();
    if (handOver.opened)
        qInfo("fotavia: opened document: %s", qUtf8Printable(path));
    if (handOver.bringToFront)
        bringToFront();
    return handOver.bringToFront;
}

void MainWindow::schedulePendingDocument() {
    if (!m_pendingDocument)
        return;
    // Queued, so the caller, such as a close event that was just refused, finishes before a
    // document is opened. With the window as context, the call is dropped if the window is
    // destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Things may have changed while the call was queued: an earlier one may have taken the
            // document, or new work may have begun. In the latter case the document stays for the
            // next call.
            if (!m_pendingDocument || handOverWaits())
                return;
            // The slot is emptied before the opening starts. A path that arrives during the
            // opening is then kept for later and not wiped out, and the same document cannot be
            // opened twice.
            const QString path = *std::exchange(m_pendingDocument, std::nullopt);
            openHandedOver(path);
        },
        Qt::QueuedConnection);
}

void MainWindow::bringToFront() {
    // A minimized window needs showNormal() to come back; for the others show() is used, which
    // leaves a maximized window maximized.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    // Raised after the main window, so that the progress window ends up on top of it and keeps the
    // focus.
    if (m_progressWindow) {
        m_progressWindow->raise();
        m_progressWindow->activateWindow();
    }
}

void MainWindow::saveOptionsToIni(const QString& key, const QString& value) {
    (void)saveOptionToIni(m_paths.settingsFile(), key, value);
}

// Decides in steps: a close already accepted passes straight through, an open editor postpones it,
// and the close sequence may refuse it. Past that point nothing can stop the close.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_closeAccepted) {
        event->accept();
        return;
    }
    if (editorOpen()) {
        // The close sequence waits for the editor; it runs again once the editor closes.
        m_closeAfterEditor = true;
        event->ignore();
        return;
    }
    if (!m_close->queryClose()) {
        event->ignore();
        // A document may have arrived while the close sequence was running and been made to wait.
        // As the window stays open, it gets its turn now.
        schedulePendingDocument();
        return;
    }
    m_close->finish();
    // Sent while the window is still on screen, so pos() is the place the user left it at and the
    // launcher reappears there.
    m_launcher.sendMove(pos());
    // Set before the signal goes out: a receiver of closing() that closes the window again takes
    // the short way at the top and does not run the sequence a second time.
    m_closeAccepted = true;
    Q_EMIT closing();
    event->accept();
}

} // namespace project

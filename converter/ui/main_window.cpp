/*
 * Builds the converter's main window and joins its menus, buttons and choosers to the commands on
 * the queue. The constructor creates the controls first, then gives them pictures, texts and saved
 * choices, and connects most commands last. m_state carries the settings, the paths and the flag
 * of a running conversion through all of it. updateEnables() turns the state of the queue into
 * enabled and disabled commands, while requests for other windows leave as signals. Closing during
 * a run takes two passes through closeEvent(), with the end of the encoders between them.
 */
#include "converter/ui/main_window.h"

#include "converter/queue/profile.h"
#include "converter/queue/queue_model.h"
#include "converter/queue/temp_folder.h"
#include "converter/ui/folder_choice.h"
#include "converter/ui/profile_boxes.h"
#include "converter/ui/progress_window.h"
#include "converter/ui/small_windows.h"
#include "platform/dvd/dvd_plugin.h"
#include "platform/ini/suite_options.h"
#include "platform/ipc/messages.h"
#include "platform/skin/message_box.h"
#include "platform/skin/picture_button.h"
#include "platform/sys/disk_space.h"
#include "platform/sys/shell.h"
#include "texts/texts.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>

namespace queue {

namespace {

using texts::tx;

} // namespace

// The order of the steps below matters: later ones use widgets and actions that earlier ones
// create without testing for them.
MainWindow::MainWindow(ProgramState state, QWidget* parent)
    : QMainWindow(parent), m_state(std::move(state)) {
    setObjectName(QString::fromLatin1(ipc::kTransviaWindowClass));
    setWindowTitle(QString::fromUtf8(kWindowCaption));
    // The program's title is the window's caption: the desktop adds the program's name to a
    // title that does not end with it, and this caption already carries it.
    QGuiApplication::setApplicationDisplayName(windowTitle());
    // The DVD layer is made ready once; a refused text leaves the DVD commands failing.
    if (!dvd::isReady())
        dvd::initialize(m_state.dvdInitText);
    // buildPreview() places its controls in the group made by buildPanels(), and updateLanguage()
    // writes texts on actions and widgets of these first steps. loadPictures() must precede
    // fillProfileGroups(), which hands the format pictures to the profile boxes.
    buildMenus();
    buildPanels();
    buildPreview();
    loadPictures();
    updateLanguage();
    fillProfileGroups();
    m_edOutPath->setText(m_state.settings.outputFolder);
    setAfterDone(m_state.settings.AfterConversionDoneMode);
    m_hideOwnSubtitles = m_state.settings.HideOwnSubtitle;
    // The three entries that add files and folders are hidden in this build; the DVD entries
    // stand in their place. Dropped files are still taken.
    for (QAction* a : m_addFileActions)
        a->setVisible(false);
    // The menu bar takes its height from the window, so it is added here; otherwise the central
    // widget, itself of fixed size, would lose its lowest rows.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    buildRun();
    setAcceptDrops(true);
    // The drop handlers only emit filesDropped; this connection is what puts the paths into the
    // queue.
    connect(this, &MainWindow::filesDropped, this,
            [this](const QStringList& paths) { addPaths(paths, false); });
    connect(this, &MainWindow::startRequested, this, &MainWindow::startConversion);
    connect(m_removeAction, &QAction::triggered, this, &MainWindow::removeSelected);
    connect(m_clearAction, &QAction::triggered, this, &MainWindow::clearQueue);
    connect(m_btnRemove, &skin::PictureButton::clicked, this, &MainWindow::removeSelected);
    connect(m_pauseAction, &QAction::triggered, this, &MainWindow::pauseResume);
    connect(m_btnPauseResume, &skin::PictureButton::clicked, this, &MainWindow::pauseResume);
    connect(m_stopAllAction, &QAction::triggered, this, [this] { stopAll(); });
    connect(m_btnStop, &skin::PictureButton::clicked, this, [this] { stopAll(); });
    connect(m_stopSelAction, &QAction::triggered, this, &MainWindow::stopSelected);
    connect(m_aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
    connect(m_editAction, &QAction::triggered, this, &MainWindow::editSelected);
    connect(m_btnEdit, &skin::PictureButton::clicked, this, &MainWindow::editSelected);
    connect(m_addFileActions[0], &QAction::triggered, this, &MainWindow::addFilesCommand);
    connect(m_addFileActions[1], &QAction::triggered, this, [this] { addFolderCommand(false); });
    connect(m_addFileActions[2], &QAction::triggered, this, [this] { addFolderCommand(true); });
    // The drive is read from the action when it is triggered, so a drive stored there after this
    // connection is the one that gets opened.
    connect(m_dvdActions[0], &QAction::triggered, this,
            [this] { addDvdSource(m_dvdActions[0]->data().toString()); });
    connect(m_dvdActions[1], &QAction::triggered, this, &MainWindow::dvdFolderCommand);
    connect(m_fileInfoAction, &QAction::triggered, this, &MainWindow::showFileInformation);
    connect(m_dvdActions[2], &QAction::triggered, this, &MainWindow::dvdImageCommand);
    wirePictureButtons();
    buildMergeCommands();
    // Comes last because it sets the state of the commands built and connected above, the merge
    // commands included.
    updateEnables(true);
}

MainWindow::~MainWindow() {
    // The runner's encoders end before the queue they report into.
    m_runner.reset();
    delete m_progress;
}

// The order of the names is the order in which the buttons' tags count. A picture that cannot be
// loaded still takes its place as an empty pixmap, so the ones after it keep their numbers.
QVector<QPixmap> MainWindow::pictureRow(std::initializer_list<const char*> names) const {
    QVector<QPixmap> row;
    for (const char* name : names)
        row << QPixmap(m_state.AppDir + QStringLiteral("converter/") + QString::fromLatin1(name) +
                       QStringLiteral(".png"));
    return row;
}

// Creates the actions without texts; updateLanguage() supplies them, so a change of language needs
// no new menus. Positions in the action lists are fixed, because the constructor and
// updateLanguage() address entries by number.
void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    m_fileMenu = bar->addMenu(QString());
    // Entry 0 adds files, 1 a folder alone, 2 a folder with its sub-folders.
    m_addFileActions << m_fileMenu->addAction(QString()) << m_fileMenu->addAction(QString())
                     << m_fileMenu->addAction(QString());
    // DVD drive, folder and disc image entries (their texts and drives: setDvdDrives).
    for (int i = 0; i < 3; ++i)
        m_dvdActions << m_fileMenu->addAction(QString());
    m_fileMenu->addSeparator();
    m_openOutputAction = m_fileMenu->addAction(QString(), this, &MainWindow::openOutputFolder);
    m_fileInfoAction = m_fileMenu->addAction(QString());
    m_fileMenu->addSeparator();
    m_exitAction = m_fileMenu->addAction(QString(), this, &QWidget::close);

    m_editMenu = bar->addMenu(QString());
    m_editAction = m_editMenu->addAction(QString());
    m_removeAction = m_editMenu->addAction(QString());
    m_clearAction = m_editMenu->addAction(QString());

    m_actionsMenu = bar->addMenu(QString());
    m_startAction = m_actionsMenu->addAction(QString(), this, [this] { Q_EMIT startRequested(); });
    m_stopAllAction = m_actionsMenu->addAction(QString());
    m_stopSelAction = m_actionsMenu->addAction(QString());
    m_pauseAction = m_actionsMenu->addAction(QString());
    m_actionsMenu->addSeparator();
    m_afterDoneMenu = m_actionsMenu->addMenu(QString());
    for (int mode = 0; mode < kAfterDoneCount; ++mode) {
        // The mode is captured by value for the click and also stored as the action's data, which
        // setAfterDone() compares when it moves the check mark.
        QAction* a =
            m_afterDoneMenu->addAction(QString(), this, [this, mode] { setAfterDone(mode); });
        a->setCheckable(true);
        a->setData(mode);
        m_afterDoneActions << a;
    }

    m_helpMenu = bar->addMenu(QString());
    m_helpContentAction = m_helpMenu->addAction(QString(), this, &MainWindow::openHelp);
    m_updatesAction = m_helpMenu->addAction(QString(), this, [this] { Q_EMIT updatesRequested(); });
    m_productPageAction = m_helpMenu->addAction(QString(), this, &MainWindow::openProductPage);
    m_aboutAction = m_helpMenu->addAction(QString());

    // Both menus hold the same action objects as the menu bar, so enabling, hiding or renaming an
    // action once takes effect wherever it appears.
    m_addMenu = new QMenu(this);
    m_contextMenu = new QMenu(this);
    for (QAction* a : m_addFileActions) {
        m_addMenu->addAction(a);
        m_contextMenu->addAction(a);
    }
    for (QAction* a : m_dvdActions) {
        m_addMenu->addAction(a);
        m_contextMenu->addAction(a);
    }
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(m_editAction);
    m_contextMenu->addAction(m_removeAction);
    m_contextMenu->addAction(m_clearAction);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(m_startAction);
    m_contextMenu->addAction(m_stopAllAction);
    m_contextMenu->addAction(m_stopSelAction);
    m_contextMenu->addAction(m_pauseAction);
    m_contextMenu->addSeparator();
    m_cropPadMenu = m_contextMenu->addMenu(QString());
    // The last mode is included. updateLanguage() names entries 0, 1 and 2 of this list, so the
    // range has to yield at least three.
    for (int mode = kAutoFitNone; mode <= kAutoFitCropSides; ++mode) {
        QAction* a = m_cropPadMenu->addAction(QString(), this, [this, mode] { setCropPad(mode); });
        a->setCheckable(true);
        a->setData(mode);
        m_cropPadActions << a;
    }
    m_contextMenu->addAction(m_openOutputAction);
    m_contextMenu->addAction(m_fileInfoAction);
}

// Places the controls at fixed coordinates inside a central widget of fixed size; there is no
// layout, so a wider control must be fitted in by hand. Texts and most pictures come later.
void MainWindow::buildPanels() {
    auto* central = new QWidget(this);
    central->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(central);

    m_header = new QLabel(central);
    m_header->setGeometry(0, 0, kClientWidth, 56);
    auto button = [central](int x, int y, int w, int h) {
        auto* b = new skin::PictureButton(central);
        b->setGeometry(x, y, w, h);
        return b;
    };
    m_btnAdd = button(6, 4, 70, 48);
    m_btnAddDown = button(76, 4, 16, 48);
    m_btnMerge = button(100, 4, 70, 48);
    m_btnMergeDown = button(170, 4, 16, 48);
    m_btnRemove = button(194, 4, 56, 48);
    m_btnEdit = button(254, 4, 56, 48);
    m_btnOptions = button(314, 4, 56, 48);
    connect(m_btnOptions, &skin::PictureButton::clicked, this,
            [this] { Q_EMIT optionsRequested(kOptionsPageProcessing); });
    // The Add button and the arrow beside it open the same menu, each under its own lower left
    // corner.
    connect(m_btnAdd, &skin::PictureButton::clicked, this,
            [this] { m_addMenu->popup(m_btnAdd->mapToGlobal(QPoint(0, m_btnAdd->height()))); });
    connect(m_btnAddDown, &skin::PictureButton::clicked, this, [this] {
        m_addMenu->popup(m_btnAddDown->mapToGlobal(QPoint(0, m_btnAddDown->height())));
    });

    // The preview panel beside the queue: the player's picture and the real-time preview box.
    m_previewGroup = new QGroupBox(central);
    m_previewGroup->setGeometry(604, 58, 178, 262);
    m_previewPicture = new QLabel(m_previewGroup);
    // buildPreview() copies this rectangle for the player's display, so moving the picture moves
    // the video with it.
    m_previewPicture->setGeometry(9, 24, 160, 120);
    m_previewPicture->setAlignment(Qt::AlignCenter);
    m_chkRealtimePreview = new QCheckBox(m_previewGroup);
    m_chkRealtimePreview->setGeometry(9, 152, 20, 24);
    // The caption wraps beside the box: the panel is narrow for the Japanese text.
    m_realtimePreviewCaption = new QLabel(m_previewGroup);
    m_realtimePreviewCaption->setGeometry(30, 150, 144, 44);
    m_realtimePreviewCaption->setWordWrap(true);
    m_realtimePreviewCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The box starts checked at each start, but showsRealtimePreview() also requires the setting
    // ShowRTPreview.
    m_chkRealtimePreview->setChecked(true);

    // Created before the controls that lie on it, since later siblings are stacked above earlier
    // ones. No member keeps it: loadPictures() finds it by its object name, so the two names must
    // agree.
    auto* panel = new QLabel(central); // background picture of the lower panel
    panel->setObjectName(QStringLiteral("Image1"));
    panel->setGeometry(0, 322, kClientWidth, 134);
    panel->setScaledContents(true);

    m_profileLabel = new QLabel(central);
    m_profileLabel->setGeometry(8, 330, 70, 24);
    m_cbxProfile1 = new QComboBox(central);
    m_cbxProfile1->setGeometry(80, 330, 180, 26);
    m_cbxProfile2 = new QComboBox(central);
    m_cbxProfile2->setGeometry(266, 330, 250, 26);
    m_btnSettings = new QPushButton(central);
    m_btnSettings->setObjectName(QStringLiteral("btnSettings"));
    m_btnSettings->setGeometry(522, 330, 80, 26);
    connect(m_btnSettings, &QPushButton::clicked, this, [this] { Q_EMIT settingsRequested(); });
    m_audioLabel = new QLabel(central);
    m_audioLabel->setGeometry(8, 362, 60, 24);
    m_cbxAudio = new QComboBox(central);
    m_cbxAudio->setGeometry(80, 362, 180, 26);
    m_subtitleLabel = new QLabel(central);
    m_subtitleLabel->setGeometry(266, 362, 70, 24);
    m_cbxSubtitle = new QComboBox(central);
    m_cbxSubtitle->setGeometry(340, 362, 176, 26);
    m_chkDeinterlace = new QCheckBox(central);
    m_chkDeinterlace->setObjectName(QStringLiteral("chkDeinterlace"));
    m_chkDeinterlace->setGeometry(522, 362, 140, 24);
    m_outputLabel = new QLabel(central);
    m_outputLabel->setGeometry(8, 396, 70, 24);
    m_edOutPath = new QLineEdit(central);
    m_edOutPath->setGeometry(80, 396, 360, 26);
    // The path cannot be typed, so a user's change goes through the folder dialog and its checks.
    m_edOutPath->setReadOnly(true);
    m_btnOutPath = new QPushButton(QStringLiteral("…"), central);
    m_btnOutPath->setGeometry(444, 396, 30, 26);
    m_btnOpenFolder = new QPushButton(central);
    m_btnOpenFolder->setGeometry(478, 396, 80, 26);
    connect(m_btnOutPath, &QPushButton::clicked, this, &MainWindow::chooseOutputFolder);
    connect(m_btnOpenFolder, &QPushButton::clicked, this, &MainWindow::openOutputFolder);

    m_btnStart = button(694, 330, 84, 84);
    m_btnPauseResume = button(566, 418, 89, 33);
    m_btnStop = button(690, 418, 89, 33);
    connect(m_btnStart, &skin::PictureButton::clicked, this, [this] { Q_EMIT startRequested(); });
    buildQueueView(central);

    // Only a user's choice (activated) reaches the tasks; the choosers set from code do not.
    connect(m_cbxProfile1, &QComboBox::activated, this, [this](int group) {
        // The second box is refilled first, so that profileIndex() names a profile of the new
        // group and not of the old one.
        profileGroupChanged(group);
        applyChosenProfile();
        Q_EMIT profileChosen(group, profileIndex());
    });
    connect(m_cbxAudio, &QComboBox::activated, this, &MainWindow::chooseAudio);
    // Here and at the deinterlace box, -1 fills the places of the choices that the control does
    // not make.
    connect(m_cbxSubtitle, &QComboBox::activated, this,
            [this](int item) { chooseDvdStreams(-1, item, -1); });
    connect(m_chkDeinterlace, &QCheckBox::clicked, this,
            [this](bool on) { chooseDvdStreams(-1, -1, on ? 1 : 0); });
    connect(m_cbxProfile2, &QComboBox::activated, this, [this](int profile) {
        applyChosenProfile();
        Q_EMIT profileChosen(profileGroupIndex(), profile);
    });
}

// Buttons that belong together share one row of pictures, three for each button, and the tag is
// the number of the button's first picture. Inserting a name into a row therefore shifts the tags
// of the buttons after it.
void MainWindow::loadPictures() {
    const QString dir = m_state.AppDir + QStringLiteral("converter/");
    m_header->setPixmap(QPixmap(dir + QStringLiteral("HFimage.png")));
    m_previewPicture->setPixmap(QPixmap(dir + QStringLiteral("Previewimage.png")));
    if (auto* panel = findChild<QLabel*>(QStringLiteral("Image1")))
        panel->setPixmap(QPixmap(dir + QStringLiteral("FGimage.png")));
    // Add uses pictures 0 to 2 and Merge 3 to 5, hence the tags 0 and 3.
    const QVector<QPixmap> addMerge = pictureRow(
        {"ADDimage1", "ADDimage2", "ADDimage3", "Mergeimage1", "Mergeimage2", "Mergeimage3"});
    m_btnAdd->setPictures(addMerge);
    m_btnAdd->setTag(0);
    m_btnMerge->setPictures(addMerge);
    m_btnMerge->setTag(3);
    const QVector<QPixmap> top =
        pictureRow({"Deleteimage1", "Deleteimage2", "Deleteimage3", "EDITimage1", "EDITimage2",
                    "EDITimage3", "OPTimage1", "OPTimage2", "OPTimage3"});
    m_btnRemove->setPictures(top);
    m_btnRemove->setTag(0);
    m_btnEdit->setPictures(top);
    m_btnEdit->setTag(3);
    m_btnOptions->setPictures(top);
    m_btnOptions->setTag(6);
    const QVector<QPixmap> arrows = pictureRow({"Downimage1", "Downimage2", "Downimage3"});
    m_btnAddDown->setPictures(arrows);
    m_btnMergeDown->setPictures(arrows);
    m_btnStart->setPictures(pictureRow({"Start1image", "Start2image", "Start3image"}));
    // Pause begins at 0, Resume at 3 and Stop at 6. Pause and Resume share one button, so both
    // sets must be in its row.
    const QVector<QPixmap> run =
        pictureRow({"Pause1image", "Pause2image", "Pause3image", "Resume1image", "Resume2image",
                    "Resume3image", "Stop1image", "Stop2image", "Stop3image"});
    m_btnPauseResume->setPictures(run);
    m_btnPauseResume->setTag(0);
    m_btnStop->setPictures(run);
    m_btnStop->setTag(6);
    const QPixmap strip(dir + QStringLiteral("Formatimage0.png"));
    // Only whole pictures are cut: a strip 60 pixels wide gives two, at 0 and 24, and a strip that
    // failed to load has width 0 and gives none. The pictures are appended, so a second call would
    // add them again.
    for (int x = 0; x + 24 <= strip.width(); x += 24)
        m_formatPictures << strip.copy(x, 0, 24, 24);
}

// Writes the texts of the present language on controls that already exist, so it can run again
// after a change of language. It needs the menus, the panels and the queue's model.
void MainWindow::updateLanguage() {
    // An empty title for the File menu is taken to mean that no texts are available; the captions
    // then stay as they are and are not blanked.
    if (tx("Main", "Menu_File").isEmpty())
        return;
    m_fileMenu->setTitle(QStringLiteral("  ") + tx("Main", "Menu_File") + QStringLiteral("  "));
    m_editMenu->setTitle(QStringLiteral("  ") + tx("Main", "Menu_Edit") + QStringLiteral("   "));
    m_actionsMenu->setTitle(QStringLiteral("  ") + tx("Main", "Menu_Actions") +
                            QStringLiteral("   "));
    m_helpMenu->setTitle(QStringLiteral("  ") + tx("Main", "Menu_Help") + QStringLiteral("   "));
    m_addFileActions[0]->setText(tx("Main", "Menu_File_AddFiles"));
    // AddFolder2 is the folder alone, AddFolder1 the folder with its sub-folders.
    m_addFileActions[1]->setText(tx("Main", "Menu_File_AddFolder2"));
    m_addFileActions[2]->setText(tx("Main", "Menu_File_AddFolder1"));
    // The list of DVD sources is fetched anew here, so each call also refreshes the drive entry
    // and not only its wording.
    setDvdDrives(sys::dvdSources());
    m_openOutputAction->setText(tx("Main", "Open_output_folder"));
    m_fileInfoAction->setText(tx("FileInfo", "Caption"));
    m_exitAction->setText(tx("Main", "Menu_File_Exit"));
    m_editAction->setText(tx("Main", "Menu_Edit_Edit"));
    m_removeAction->setText(tx("Main", "Menu_Edit_Remove"));
    m_clearAction->setText(tx("Main", "Menu_Edit_Clear"));
    m_startAction->setText(tx("Main", "Menu_Actions_Start"));
    m_stopAllAction->setText(tx("Main", "Menu_Actions_StopAll"));
    m_stopSelAction->setText(tx("Main", "Menu_Actions_StopSel"));
    m_cropPadMenu->setTitle(tx("Main", "CropAndPad"));
    m_cropPadActions[0]->setText(tx("OutputSettings", "AspChanged1"));
    m_cropPadActions[1]->setText(tx("OutputSettings", "AspChanged2"));
    m_cropPadActions[2]->setText(tx("OutputSettings", "AspChanged3"));
    m_pauseAction->setText(tx("Main", "Menu_Actions_Pause"));
    m_afterDoneMenu->setTitle(tx("Options", "AfterConDone"));
    // The position in this list is the mode's number, matching the data buildMenus() gave the
    // actions. A new mode needs its key here at the same position, or the loop would read past the
    // end.
    const char* const afterDone[] = {"NoAction", "OpenFolder", "Exit",
                                     "Shutdown", "Hibernate",  "Standby"};
    for (int i = 0; i < kAfterDoneCount; ++i)
        m_afterDoneActions[i]->setText(tx("Options", afterDone[i]));
    m_helpContentAction->setText(tx("Main", "Menu_Help_Content"));
    m_updatesAction->setText(tx("Main", "Menu_Help_Updates"));
    m_productPageAction->setText(tx("Main", "Menu_Help_Page"));
    m_aboutAction->setText(tx("Main", "Menu_Help_About"));
    m_profileLabel->setText(tx("Main", "Profile"));
    m_outputLabel->setText(tx("Main", "Output"));
    m_btnOpenFolder->setText(tx("Main", "Open"));
    m_audioLabel->setText(tx("Main", "Audio"));
    m_subtitleLabel->setText(tx("Main", "Subtitle"));
    m_chkDeinterlace->setText(tx("Main", "Deinterlace"));
    m_previewGroup->setTitle(tx("Main", "Preview"));
    m_realtimePreviewCaption->setText(tx("Main", "EnableRealtimePreview"));
    // The keys stand in column order and skip ListTitle2, so a column's position is not the number
    // in its key.
    const char* const columns[] = {"ListTitle0", "ListTitle1", "ListTitle3", "ListTitle4",
                                   "ListTitle5", "ListTitle6", "ListTitle7"};
    QStringList headers;
    for (const char* key : columns)
        headers << tx("Main", key);
    headers[0] = QString(11, u' ') + headers[0];
    m_model->setHeaders(headers);
    fitQueueColumns();
    m_btnAdd->setToolTip(tx("Hint", "AddFilesHint"));
    m_btnEdit->setToolTip(tx("Hint", "EditHint"));
    m_btnOptions->setToolTip(tx("Hint", "OptionsHint"));
    m_btnSettings->setText(tx("Main", "Settings"));
    m_cbxProfile1->setToolTip(tx("Hint", "ProfileHint"));
    m_cbxProfile2->setToolTip(tx("Hint", "ProfileHint"));
    m_btnRemove->setToolTip(tx("Hint", "RemoveHint"));
    m_btnMerge->setToolTip(tx("Hint", "MergeHint"));
    m_edOutPath->setToolTip(tx("Hint", "OutputHint"));
    m_btnOpenFolder->setToolTip(tx("Hint", "OpenHint"));
    m_btnStart->setToolTip(tx("Hint", "StartHint"));
    m_btnStop->setToolTip(tx("Hint", "StopHint"));
    m_btnPauseResume->setToolTip(tx("Hint", "PauseHint"));
}

// Restores the saved choice at start. It uses m_formatPictures, so loadPictures() must have run.
void MainWindow::fillProfileGroups() {
    fillProfileGroupBox(m_cbxProfile1, m_state.profiles, m_formatPictures);
    const auto selection = initialProfileSelection(m_state.profiles, m_state.settings.profile1,
                                                   m_state.settings.profile2);
    // Without a valid selection the group box stays filled, but the second box is not filled here.
    if (!selection)
        return;
    m_cbxProfile1->setCurrentIndex(selection->group);
    // Setting an index from code does not emit activated, so the second box has to be refilled by
    // hand before its own index can be set.
    profileGroupChanged(selection->group);
    m_cbxProfile2->setCurrentIndex(selection->profile);
}

// Shows a choice made elsewhere without reporting it: setting the indexes does not emit activated,
// so neither the tasks nor profileChosen are touched.
void MainWindow::showProfileChoice(int group, int profile) {
    fillProfileGroupBox(m_cbxProfile1, m_state.profiles, m_formatPictures);
    // A group outside the list falls back to the last one: with seven groups, 9 and -1 both become
    // 6. With no groups the result is -1, and the next test ends the call.
    if (group < 0 || group >= m_cbxProfile1->count())
        group = m_cbxProfile1->count() - 1;
    if (group < 0)
        return;
    m_cbxProfile1->setCurrentIndex(group);
    profileGroupChanged(group);
    // A profile number that does not fit is ignored, leaving the item that filling the box has
    // selected.
    if (profile >= 0 && profile < m_cbxProfile2->count())
        m_cbxProfile2->setCurrentIndex(profile);
}

void MainWindow::profileGroupChanged(int group) {
    fillProfileBox(m_cbxProfile2, m_state.profiles, group, m_formatPictures);
}

// Both the setting and the box beside the queue must be on; either one alone switches the
// real-time preview off.
bool MainWindow::showsRealtimePreview() const {
    return m_state.settings.ShowRTPreview && m_chkRealtimePreview->isChecked();
}

// Gives -1 while the box has no current item, as does profileIndex(); closeEvent() tests for this
// before saving.
int MainWindow::profileGroupIndex() const {
    return m_cbxProfile1->currentIndex();
}
int MainWindow::profileIndex() const {
    return m_cbxProfile2->currentIndex();
}

QString MainWindow::currentProfile() const {
    return m_state.profiles.cell(profileGroupIndex(), profileIndex());
}

// The text box is the source for the present folder; setOutputFolder() keeps the settings equal to
// it.
QString MainWindow::outputFolder() const {
    return m_edOutPath->text();
}

// More than a question: when the folder is missing, it shows a box and asks for the options page
// before it returns false, so it should be called only where the user expects an answer.
bool MainWindow::pathExists() {
    if (QFileInfo(outputFolder()).isDir())
        return true;
    skin::messageBox(this, skin::MessageKind::Error, tx("Dialog", "InvalidDir"),
                     QString::fromUtf8(kApplicationTitle), skin::Button::Ok);
    // The settings window opens on the page of the output folder.
    Q_EMIT optionsRequested(kOptionsPageGeneral);
    return false;
}

// Sets the commands' state from one reading of the queue. It has to be called again after a change
// of the queue, the selection or the run, since nothing here watches them. Actions shared between
// menus need only one call each.
void MainWindow::updateEnables(bool e) {
    e = e && !m_closing; // no command while the window waits for the run to end
    // Read once, so that all rules below judge the same state.
    const QueueFacts q = queueFacts();
    m_btnAdd->setEnabled(addEnabled(e, q));
    m_btnAddDown->setEnabled(addEnabled(e, q));
    for (QAction* a : m_addFileActions)
        a->setEnabled(addEnabled(e, q));
    // The first DVD entry stands for a drive and also needs one to have been found; the folder and
    // image entries do not.
    for (QAction* a : m_dvdActions)
        a->setEnabled(addEnabled(e, q) && (a != m_dvdActions[0] || m_dvdDriveFound));
    const bool edit = editEnabled(e, q);
    m_btnEdit->setEnabled(edit);
    m_editAction->setEnabled(edit);
    m_fileInfoAction->setEnabled(edit);
    const bool start = startEnabled(e, q);
    m_btnStart->setEnabled(start);
    m_startAction->setEnabled(start);
    // Stopping makes sense only during a run, so the permission passed on is already false when
    // nothing converts.
    m_btnStop->setEnabled(stopAllEnabled(e && q.converting, q));
    m_stopAllAction->setEnabled(stopAllEnabled(e && q.converting, q));
    m_stopSelAction->setEnabled(stopSelectedEnabled(e, q));
    const bool pause = pauseEnabled(e, q);
    m_btnPauseResume->setEnabled(pause);
    m_pauseAction->setEnabled(pause);
    m_clearAction->setEnabled(clearEnabled(e, q));
    // Merging needs two item lines and no run.
    const bool merge = e && !q.converting && m_tasks.lineCount() >= 2;
    m_btnMerge->setEnabled(merge);
    m_btnMergeDown->setEnabled(merge);
    // The merge menu may not exist yet when this runs, hence the test.
    if (m_mergeMenu)
        m_mergeMenu->setEnabled(merge);
    const bool remove = removeEnabled(e, q);
    m_btnRemove->setEnabled(remove);
    m_removeAction->setEnabled(remove);
}

// Stores the mode for this session and moves the check mark. A number out of range, such as -1,
// becomes the mode that opens the folder.
void MainWindow::setAfterDone(int mode) {
    if (mode < 0 || mode >= kAfterDoneCount)
        mode = kAfterDoneOpenFolder;
    m_state.settings.AfterConversionDoneMode = mode;
    // A click toggles a checkable action by itself, so choosing the current mode again would clear
    // its mark. Setting every action puts the mark back and leaves exactly one.
    for (QAction* a : m_afterDoneActions)
        a->setChecked(a->data().toInt() == mode);
}

void MainWindow::activateMe() {
    // A minimized window must be restored first, because show() alone would leave it minimized.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activatedOnce) {
        // Set before the call, because raising the window or messaging the launcher may bring
        // another activation, which must not start this work again.
        m_activatedOnce = true;
        firstActivation();
    }
}

// Waits for the first activation and not for the constructor, so the launcher disappears only when
// this window is really in front.
void MainWindow::firstActivation() {
    // Subtitle copies an earlier run left behind.
    deleteLeftOverSubtitles(m_state.TempDir);
    raise();
    // The launcher hides while the converter runs.
    if (!m_state.LauncherWnd.isNull())
        (void)ipc::sendMessage(m_state.LauncherWnd, ipc::Message{ipc::kMsgLauncherHide, 1, 1, {}});
}

// Without a run it saves the state and closes at once. During a run the first pass asks the user,
// stops the encoders and refuses the event; a later pass, with Converting cleared, goes straight
// to the saving part below.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_state.Converting) {
        // Already closing: the window waits for the encoders to end.
        if (m_closing) {
            // A second attempt to close while the encoders are ending is refused quietly, without
            // asking again or stopping them twice.
            event->ignore();
            return;
        }
        const skin::Button answer =
            skin::messageBox(this, skin::MessageKind::Warning, tx("Dialog", "BeforeExit"),
                             tx("Dialog", "Exit"), skin::Button::Yes | skin::Button::No);
        if (answer != skin::Button::Yes) {
            event->ignore();
            return;
        }
        // The run ends with the window: its encoders stop, and the progress window, a window
        // of its own, goes now (else the program would stay open behind it). The temporary
        // files and the log are handled only once every encoder has reported its end, which
        // the event loop delivers: the window stays responsive meanwhile and closes then.
        m_closing = true;
        // Set before the encoders are told to stop, so whatever handles their ends already finds
        // the run marked as stopped by the user.
        m_state.UserStopedAll = true;
        if (m_progress) {
            m_progress->setUserClosed(false);
            m_progress->hide();
            delete m_progress;
        }
        // With m_closing set, updateEnables() treats even a later call with true as false, so no
        // command comes back while the window waits.
        updateEnables(false);
        m_runner->stopAll();
        showPaused(false);
        // Asked again because stopAll() may already have finished the run. In that case there is
        // no end left to wait for, and closing goes on in this same call.
        if (m_state.Converting) {
            m_closeWhenRunEnds = true;
            event->ignore();
            return;
        }
    }
    m_closing = true;
    // The two numbers are saved as a pair: a group without a profile is stored as -1 and -1, never
    // as half a choice.
    const bool chosen = m_cbxProfile1->currentIndex() >= 0 && m_cbxProfile2->currentIndex() >= 0;
    finishProgramState(m_state, chosen ? m_cbxProfile1->currentIndex() : -1,
                       chosen ? m_cbxProfile2->currentIndex() : -1);
    // The launcher reappears where the converter was.
    if (!m_state.LauncherWnd.isNull()) {
        // Taken from the frame and not the client area, so the title bar is included in the
        // position sent.
        const QPoint p = frameGeometry().topLeft();
        (void)ipc::sendMessage(m_state.LauncherWnd,
                               ipc::Message{ipc::kMsgLauncherMove, p.x(), p.y(), {}});
    }
    event->accept();
}

// Catches file drags over the queue before the view sees them. Events it does not handle go on to
// the base class, which keeps dragging of queue lines working.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_queue->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // Enter and move events both derive from QDropEvent, so one cast serves for either.
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop &&
                   static_cast<QDropEvent*>(event)->mimeData()->hasUrls()) {
            // Files; a drag inside the queue (reordering) goes on to the view.
            auto* drop = static_cast<QDropEvent*>(event);
            // The event counts as handled even when no local file was in it, so the view never
            // receives a drop of addresses; only the acceptance depends on the result.
            if (takeDrop(*drop->mimeData()))
                drop->acceptProposedAction();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Over the rest of the window a drag is welcome only when it carries addresses and no run is
    // on.
    if (event->mimeData()->hasUrls() && !m_state.Converting)
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls() && !m_state.Converting)
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (!m_state.Converting && takeDrop(*event->mimeData()))
        event->acceptProposedAction();
}

// Keeps the local files and passes them on through filesDropped. With a web address and a film in
// one drop, only the film goes on. True means that paths were passed on, not that the queue
// accepted them.
bool MainWindow::takeDrop(const QMimeData& data) {
    QStringList paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    // With no path left nothing is emitted, and the caller does not accept the drop.
    if (paths.isEmpty())
        return false;
    Q_EMIT filesDropped(paths);
    return true;
}

void MainWindow::chooseOutputFolder() {
    const QString folder =
        chooseWritableFolder(this, tx("Main", "SelectOutputDialogTitle"), outputFolder());
    // Empty after a cancel or a refusal, whose box has already been shown; the old folder then
    // stays.
    if (!folder.isEmpty())
        setOutputFolder(folder);
}

// Does not check the folder, so callers must have done so. The box, the options file and the
// settings all receive the same text with its final slash: "/films" becomes "/films/", and
// "/films/" stays.
void MainWindow::setOutputFolder(const QString& folder) {
    m_edOutPath->setText(folder.endsWith(u'/') ? folder : folder + u'/');
    ini::IniFile options(m_state.OptionsFile);
    (void)ini::writeOptionString(options, ini::kVideoOPP, m_edOutPath->text());
    m_state.settings.outputFolder = m_edOutPath->text();
}

void MainWindow::openOutputFolder() {
    (void)sys::openFolder(outputFolder());
}

// The action itself stores this state. updateEnables() does not touch it, so a run or a change of
// the queue leaves it as set here.
void MainWindow::setUpdatesCommandEnabled(bool enabled) {
    m_updatesAction->setEnabled(enabled);
}

bool MainWindow::updatesCommandEnabled() const {
    return m_updatesAction->isEnabled();
}

void MainWindow::openProductPage() {
    (void)sys::openUrl(m_state.productPageAddress.toLower());
}

void MainWindow::openHelp() {
    const QString help = m_state.AppDir + QStringLiteral("converter/help/index.html");
    // Only a missing page brings up the box; any other outcome passes without a message.
    if (sys::openShippedPage(help) == sys::PageOpen::Missing)
        skin::messageBox(this, skin::MessageKind::Warning, tx("Dialog", "NotFindHelpFile"),
                         tx("Dialog", "CaptionError"), skin::Button::Ok);
}

} // namespace queue

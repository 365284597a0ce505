/*
 * Builds the preferences dialog from the converter's settings and writes it back. The constructor
 * lays out two pages and fills them from the context; okCommand stores the values in the settings
 * and the options file and then calls accept(). Every way of closing that ends in done() first
 * passes foldersValid, which can keep the dialog open. The folders take a path of their own: they
 * are applied when chosen and again when the dialog closes, Cancel included.
 */
#include "converter/options/main_settings_window.h"

#include "converter/ui/folder_choice.h"
#include "platform/ini/suite_options.h"
#include "platform/skin/message_box.h"
#include "texts/texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace options {

using texts::tx;

namespace {

// Upper end of the conversions-at-once list, used both to fill the box and to clamp the stored
// count.
constexpr int kMaxThreads = 20;

// Makes one radio button per text and gives each its list position as id, so checkedId() can be
// stored and button(n) found without a table. The order of the texts is therefore part of the
// stored value: inserting one in the middle changes the meaning of saved numbers. The group
// belongs to owner; the buttons go to the layout's widget.
QButtonGroup* radioGroup(QWidget* owner, QLayout* layout, const QStringList& texts) {
    auto* group = new QButtonGroup(owner);
    for (int i = 0; i < texts.size(); ++i) {
        auto* b = new QRadioButton(texts[i]);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    return group;
}

// Takes up two grid rows, the label in row and the edit with its button in row + 1, so the next
// call must start at row + 2, as with 0 and 2 below. The new button comes back through the button
// pointer, for the caller to connect.
QLineEdit* folderRow(QGridLayout* grid, int row, const QString& label, QPushButton** button) {
    grid->addWidget(new QLabel(label), row, 0, 1, 2);
    auto* edit = new QLineEdit;
    // Read-only, so a user can change the folder only through the chooser.
    edit->setReadOnly(true);
    grid->addWidget(edit, row + 1, 0);
    *button = new QPushButton(QStringLiteral("..."));
    grid->addWidget(*button, row + 1, 1);
    return edit;
}

} // namespace

MainSettingsWindow::MainSettingsWindow(MainSettingsContext context, QWidget* parent)
    : QDialog(parent), m_ctx(std::move(context)) {
    setObjectName(QStringLiteral("frmMainSet"));
    setWindowTitle(tx("Options", "Title"));
    // The settings pointer must be set: it is dereferenced here and in okCommand without a test.
    // It is read from m_ctx because context has already been moved from.
    const queue::ConverterSettings& s = *m_ctx.settings;
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget;
    layout->addWidget(m_pages);

    // Processing: priority, conversions at once, multithreaded encoding.
    auto* processing = new QWidget;
    auto* pLayout = new QVBoxLayout(processing);
    auto* priorityBox = new QGroupBox(tx("Options", "Priority"));
    auto* priorityLayout = new QVBoxLayout(priorityBox);
    m_priority =
        radioGroup(this, priorityLayout,
                   {tx("Options", "Lower"), tx("Options", "Normal"), tx("Options", "Highter")});
    pLayout->addWidget(priorityBox);
    auto* threads = new QHBoxLayout;
    threads->addWidget(new QLabel(tx("Options", "Processes")));
    m_threadMode = new QComboBox;
    // Item n stands for n + 1 conversions; the fill below and okCommand both shift by one.
    for (int i = 1; i <= kMaxThreads; ++i)
        m_threadMode->addItem(QString::number(i));
    threads->addWidget(m_threadMode);
    threads->addStretch();
    pLayout->addLayout(threads);
    m_chkMTE = new QCheckBox(tx("Options", "MTE"));
    pLayout->addWidget(m_chkMTE);
    pLayout->addStretch();
    // The same text labels the thread box above; here the blanks around it are dropped for the
    // tab. This page must be added first, since the context's page number and foldersValid count
    // on General being page 1.
    m_pages->addTab(processing, tx("Options", "Processes").trimmed());

    // General: everything else.
    auto* general = new QWidget;
    auto* gLayout = new QVBoxLayout(general);
    auto* afterDone = new QHBoxLayout;
    afterDone->addWidget(new QLabel(tx("Options", "AfterConDone") + QStringLiteral(" : ")));
    m_afterDone = new QComboBox;
    // The item position is the stored mode, 0 for no action up to 5 for standby, so the order must
    // not change. A new entry also needs the clamp at the end of the constructor raised.
    m_afterDone->addItems({tx("Options", "NoAction"), tx("Options", "OpenFolder"),
                           tx("Options", "Exit"), tx("Options", "Shutdown"),
                           tx("Options", "Hibernate"), tx("Options", "Standby")});
    afterDone->addWidget(m_afterDone);
    afterDone->addStretch();
    gLayout->addLayout(afterDone);
    auto* output = new QGroupBox(tx("Options", "Output"));
    auto* oLayout = new QGridLayout(output);
    QPushButton* outButton = nullptr;
    QPushButton* snapButton = nullptr;
    m_edOutPath = folderRow(oLayout, 0, tx("Options", "OutputAVFolder"), &outButton);
    m_edSnapshot = folderRow(oLayout, 2, tx("Options", "SnapshotFolder"), &snapButton);
    gLayout->addWidget(output);
    auto* formats = new QGroupBox(tx("Options", "SnapshotFormats"));
    auto* fLayout = new QHBoxLayout(formats);
    m_imageFormats =
        radioGroup(this, fLayout,
                   {QStringLiteral("BMP"), QStringLiteral("JPEG"), QStringLiteral("GIF"),
                    QStringLiteral("PNG"), QStringLiteral("TIFF"), QStringLiteral("HDP")});
    gLayout->addWidget(formats);
    m_chkRealtimePreview = new QCheckBox(tx("Options", "ShowRealtimePreview"));
    m_chkAutoOpt = new QCheckBox(tx("Options", "AutoOpt"));
    m_chkAutoLoadSubtitle = new QCheckBox(tx("Options", "AutoLoadSubtitle"));
    m_chkCheckNewVer = new QCheckBox(tx("Options", "CheckNewVer"));
    m_chkCheckNewVer->hide(); // the update check is never offered here
    for (QCheckBox* box : {m_chkRealtimePreview, m_chkAutoOpt, m_chkAutoLoadSubtitle})
        gLayout->addWidget(box);
    gLayout->addStretch();
    m_pages->addTab(general, tx("Options", "General"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(tx("Options", "Cancel"));
    ok->setObjectName(QStringLiteral("btnOK"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &MainSettingsWindow::okCommand);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(outButton, &QPushButton::clicked, this, &MainSettingsWindow::chooseOutputFolder);
    connect(snapButton, &QPushButton::clicked, this, &MainSettingsWindow::chooseSnapshotFolder);

    // A stored count outside the list is pulled to its nearest end: 0 shows 1 (item 0), 25 shows
    // 20 (item 19).
    m_threadMode->setCurrentIndex(std::clamp(s.ThreadCount, 1, kMaxThreads) - 1);
    const int priority =
        std::clamp(s.ThreadPriority, queue::kThreadPriorityLower, queue::kThreadPriorityHigher);
    // Priorities 2 to 4 map to buttons 0 to 2, so 3 checks button 1, Normal. The clamp before it
    // guarantees that the button exists.
    m_priority->button(priority - queue::kThreadPriorityLower)->setChecked(true);
    m_chkMTE->setChecked(s.MultiThreadingEncoding);
    m_afterDone->setCurrentIndex(std::clamp(s.AfterConversionDoneMode, 0, 5));
    // The callback, when given, wins over the stored folder.
    m_edOutPath->setText(m_ctx.outputFolder ? m_ctx.outputFolder() : s.outputFolder);
    m_edSnapshot->setText(s.snapshotFolder);
    // An unknown format number leaves no button checked, and okCommand then stores 0, BMP.
    if (QAbstractButton* b = m_imageFormats->button(s.ImageFormats))
        b->setChecked(true);
    m_chkAutoOpt->setChecked(s.AutoOpt);
    m_chkAutoLoadSubtitle->setChecked(s.AutoLoadSubtitle);
    m_chkRealtimePreview->setChecked(s.ShowRTPreview);
    // Though hidden, the box must be filled: okCommand writes its state back, and this is how the
    // stored switch survives OK.
    m_chkCheckNewVer->setChecked(s.AutoCheckNewVer);
    // A page number out of range opens the nearest page instead of none.
    m_pages->setCurrentIndex(std::clamp(m_ctx.page, 0, m_pages->count() - 1));
}

// Takes the values over in three steps: into the settings, to the callbacks, then into the options
// file. accept() comes last and runs the folder check, so the dialog may stay open with these
// values already stored.
void MainSettingsWindow::okCommand() {
    queue::ConverterSettings& s = *m_ctx.settings;
    s.ThreadCount = m_threadMode->currentIndex() + 1;
    s.ThreadPriority = m_priority->checkedId() + queue::kThreadPriorityLower;
    s.MultiThreadingEncoding = m_chkMTE->isChecked();
    // checkedId() is -1 when no format is checked; max turns that into 0.
    s.ImageFormats = std::max(m_imageFormats->checkedId(), 0);
    s.AutoOpt = m_chkAutoOpt->isChecked();
    s.AutoLoadSubtitle = m_chkAutoLoadSubtitle->isChecked();
    s.ShowRTPreview = m_chkRealtimePreview->isChecked();
    s.AutoCheckNewVer = m_chkCheckNewVer->isChecked();
    if (m_ctx.setThreadPriority)
        m_ctx.setThreadPriority(s.ThreadPriority);
    // With a callback the action after conversion is left to its receiver, and the settings field
    // is set here only without one. The file gets the box's index directly, so it is right in both
    // cases.
    if (m_ctx.setAfterDone)
        m_ctx.setAfterDone(m_afterDone->currentIndex());
    else
        s.AfterConversionDoneMode = m_afterDone->currentIndex();
    ini::IniFile file(m_ctx.optionsFile);
    (void)ini::writeOptionInt(file, ini::kThreadCount, s.ThreadCount);
    (void)ini::writeOptionInt(file, ini::kThreadPriority, s.ThreadPriority);
    (void)ini::writeOptionInt(file, ini::kAfterDone, m_afterDone->currentIndex());
    (void)ini::writeOptionInt(file, ini::kImageFormats, s.ImageFormats);
    (void)ini::writeOptionBool(file, ini::kShowRTPreview, s.ShowRTPreview);
    (void)ini::writeOptionBool(file, ini::kAutoCheckNewVer, s.AutoCheckNewVer);
    (void)ini::writeOptionBool(file, ini::kAutoOpt, s.AutoOpt);
    (void)ini::writeOptionBool(file, ini::kAutoLoadSubtitle, s.AutoLoadSubtitle);
    (void)ini::writeOptionBool(file, ini::kMTE, s.MultiThreadingEncoding);
    accept();
}

// More than a test: a folder that passes is applied at once. The output folder goes to its
// callback before the snapshot folder is looked at, so it is applied even when the second check
// then refuses the closing. A path that is empty or names a file fails like a missing one.
bool MainSettingsWindow::foldersValid() {
    const QString out = m_edOutPath->text();
    if (!QFileInfo(out).isDir()) {
        skin::messageBox(this, skin::MessageKind::Error, tx("Dialog", "InvalidDir"),
                         tx("Dialog", "CaptionError"), skin::Button::Ok);
        // The folder edits are on page 1, General; the focus can only land there once that page is
        // showing.
        m_pages->setCurrentIndex(1);
        m_edOutPath->setFocus();
        return false;
    }
    if (m_ctx.setOutputFolder)
        m_ctx.setOutputFolder(out);
    const QString snap = m_edSnapshot->text();
    if (!QFileInfo(snap).isDir()) {
        skin::messageBox(this, skin::MessageKind::Error, tx("Dialog", "InvalidSnapshotDir"),
                         tx("Dialog", "CaptionError"), skin::Button::Ok);
        m_pages->setCurrentIndex(1);
        m_edSnapshot->setFocus();
        return false;
    }
    // Stored on each successful close, whichever button was used.
    m_ctx.settings->snapshotFolder = snap;
    ini::IniFile file(m_ctx.optionsFile);
    (void)ini::writeOptionString(file, ini::kImgOPP, snap);
    return true;
}

// accept() and reject() both lead here, so one override covers OK, Cancel and Esc. Returning
// without the base call leaves the dialog open and exec() running.
void MainSettingsWindow::done(int result) {
    if (!foldersValid())
        return;
    QDialog::done(result);
}

void MainSettingsWindow::chooseOutputFolder() {
    const QString folder = queue::chooseWritableFolder(this, tx("Main", "SelectOutputDialogTitle"),
                                                       m_edOutPath->text());
    // An empty result means that no folder was taken; the edit and the settings stay as they are.
    if (folder.isEmpty())
        return;
    // The edit changes first, and then the callback applies the folder without waiting for OK, so
    // a later Cancel does not bring the old one back.
    m_edOutPath->setText(folder);
    if (m_ctx.setOutputFolder)
        m_ctx.setOutputFolder(folder);
}

void MainSettingsWindow::chooseSnapshotFolder() {
    const QString folder = queue::chooseWritableFolder(
        this, tx("Main", "SelectSnapShotDialogTitle"), m_edSnapshot->text());
    if (folder.isEmpty())
        return;
    m_edSnapshot->setText(folder);
    // Goes to the settings and the file at once, with the same key that foldersValid writes on
    // closing.
    m_ctx.settings->snapshotFolder = folder;
    ini::IniFile file(m_ctx.optionsFile);
    (void)ini::writeOptionString(file, ini::kImgOPP, folder);
}

} // namespace options

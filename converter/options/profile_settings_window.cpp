/*
 * Lets the user view and change one conversion profile, found by a group and a row in a table, and
 * manage the profiles of the user's own group. Choosing a group or row leads to showProfile, which
 * splits the profile's text into the boxes and keeps the parsed values. On saving, boxValues lays
 * the boxes over those values and saveProfileOptions writes the result to the table and the task.
 * Saving under a new title, renaming and deleting go through m_users, then afterTableChange
 * refills the boxes and informs the owner. A small dialog asks for titles and leaves the decision
 * to a callback.
 */
#include "converter/options/profile_settings_window.h"

#include "converter/queue/profile.h"
#include "converter/ui/profile_boxes.h"
#include "platform/skin/message_box.h"
#include "texts/text_format.h"
#include "texts/texts.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace options {

using texts::tx;

namespace {

// Adds one row of label, box and unit; an empty unit leaves the third column free. The grid
// already belongs to a group box, which becomes the parent of the widgets.
QComboBox* valueBox(QGridLayout* grid, int row, const QString& label, const QString& unit) {
    auto* box = new QComboBox;
    box->setMinimumWidth(140);
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(box, row, 1);
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit), row, 2);
    return box;
}

// Fills a box with items and shows text: the equal item when there is one, else the text
// itself in an editable box (a fixed list shows its first item).
void fillBox(QComboBox* box, const QStringList& items, const QString& text) {
    // Clearing first also drops the previous selection. findText looks for an exact match
    // including case, so "H264" does not find "h264". A fixed box with no items stays empty.
    box->clear();
    box->addItems(items);
    const int at = box->findText(text);
    if (at >= 0)
        box->setCurrentIndex(at);
    else if (box->isEditable())
        box->setEditText(text);
    else if (box->count() > 0)
        box->setCurrentIndex(0);
}

} // namespace

// Asks for a title. Cancel closes the dialog at once, while OK asks the accept callback, which may
// show its own messages and refuse. renameMode changes only the window's title.
UserDefinedDialog::UserDefinedDialog(const QString& title, bool renameMode,
                                     std::function<bool(const QString&)> accept, QWidget* parent)
    : QDialog(parent), m_accept(std::move(accept)) {
    setObjectName(QStringLiteral("frmUserDefined"));
    setWindowTitle(renameMode ? QStringLiteral("Modify Profile") : tx("Saveas", "WinTitle"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tx("Saveas", "Title")));
    m_edTitle = new QLineEdit(title);
    m_edTitle->setObjectName(QStringLiteral("edTitle"));
    row->addWidget(m_edTitle);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_btnOk = new QPushButton(tx("Saveas", "OK"));
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnOk->setDefault(true);
    auto* cancel = new QPushButton(tx("Saveas", "Cancel"));
    buttons->addWidget(m_btnOk);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // this-> is needed because the constructor's parameter title hides the method of that name.
    connect(m_btnOk, &QPushButton::clicked, this, [this] {
        // An empty title keeps the dialog open on the title.
        if (this->title().isEmpty() || !m_accept(this->title())) {
            // A refusal leaves the typed text as it is, so the user can correct it.
            m_edTitle->setFocus();
            return;
        }
        QDialog::accept();
    });
}

QString UserDefinedDialog::title() const {
    return m_edTitle->text();
}

// The context is moved into m_ctx first, and the later initialisers read m_ctx, not the emptied
// parameter. This needs m_ctx declared before m_users. The profiles and file pointers are
// dereferenced here and must not be null.
ProfileSettingsWindow::ProfileSettingsWindow(ProfileSettingsContext context, QWidget* parent)
    : QDialog(parent), m_ctx(std::move(context)),
      m_users(*m_ctx.profiles, *m_ctx.file, m_ctx.userCaption),
      m_originalText(tx("OutputSettings", "Original")) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(tx("Settings", "Title"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tx("Settings", "Profile")));
    m_cbxProfile1 = new QComboBox;
    m_cbxProfile2 = new QComboBox;
    m_cbxProfile2->setMinimumWidth(220);
    top->addWidget(m_cbxProfile1);
    top->addWidget(m_cbxProfile2, 1);
    m_btnSaveAs = new QPushButton(tx("Settings", "SaveAs"));
    auto* menu = new QMenu(this);
    m_saveAsAction = menu->addAction(tx("Settings", "SaveAs"));
    m_deleteAction = menu->addAction(tx("Settings", "Menu_Delete"));
    m_modifyAction = menu->addAction(tx("Settings", "Menu_Modify"));
    // Both stay disabled until showProfile meets a profile of the user's own.
    m_deleteAction->setEnabled(false);
    m_modifyAction->setEnabled(false);
    m_btnSaveAs->setMenu(menu);
    top->addWidget(m_btnSaveAs);
    layout->addLayout(top);

    auto* groups = new QHBoxLayout;
    m_gbVideo = new QGroupBox(tx("Settings", "Video"));
    auto* video = new QGridLayout(m_gbVideo);
    m_cmbResolution = valueBox(video, 0, tx("Settings", "Resolution"), {});
    m_cmbVEncoder = valueBox(video, 1, tx("Settings", "Encoder"), {});
    m_cmbFrameRate = valueBox(video, 2, tx("Settings", "FrameRate"), QStringLiteral("fps"));
    m_cmbVBitRate = valueBox(video, 3, tx("Settings", "BitRate"), QStringLiteral("kbps"));
    m_gbAudio = new QGroupBox(tx("Settings", "Audio"));
    auto* audio = new QGridLayout(m_gbAudio);
    m_cmbSampleRate = valueBox(audio, 0, tx("Settings", "SampleRate"), QStringLiteral("Hz"));
    m_cmbAEncoder = valueBox(audio, 1, tx("Settings", "Encoder"), {});
    m_cmbChannel = valueBox(audio, 2, tx("Settings", "Channel"), {});
    m_cmbABitRate = valueBox(audio, 3, tx("Settings", "BitRate"), QStringLiteral("kbps"));
    // The order is fixed: the box's index is itself the profile's channel value, with 0 for
    // Original. These items are set once and, unlike those of the other boxes, not refilled by
    // showProfile.
    m_cmbChannel->addItems(
        {m_originalText, tx("Settings", "Channel1"), tx("Settings", "Channel2")});
    groups->addWidget(m_gbVideo);
    groups->addWidget(m_gbAudio);
    layout->addLayout(groups);

    auto* buttons = new QHBoxLayout;
    m_btnDefault = new QPushButton(tx("Settings", "Default"));
    m_btnApplyToAll = new QPushButton(tx("Settings", "Applytoall"));
    m_btnApplyToAll->setEnabled(m_ctx.applyToAllEnabled);
    m_btnOK = new QPushButton(tx("Settings", "OK"));
    m_btnCancel = new QPushButton(tx("Settings", "Cancel"));
    buttons->addWidget(m_btnDefault);
    buttons->addWidget(m_btnApplyToAll);
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    layout->addLayout(buttons);
    m_btnDefault->setObjectName(QStringLiteral("btnDefault"));
    m_btnApplyToAll->setObjectName(QStringLiteral("btnApplyToAll"));
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));

    connect(m_btnOK, &QPushButton::clicked, this, &ProfileSettingsWindow::okCommand);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnDefault, &QPushButton::clicked, this,
            &ProfileSettingsWindow::saveAsDefaultCommand);
    connect(m_btnApplyToAll, &QPushButton::clicked, this,
            &ProfileSettingsWindow::applyToAllCommand);
    connect(m_saveAsAction, &QAction::triggered, this, &ProfileSettingsWindow::saveAsCommand);
    connect(m_deleteAction, &QAction::triggered, this, &ProfileSettingsWindow::deleteCommand);
    connect(m_modifyAction, &QAction::triggered, this, &ProfileSettingsWindow::modifyCommand);
    // A user's choice shows the table's profile; the task's own values show only at opening.
    connect(m_cbxProfile1, &QComboBox::activated, this, [this](int group) {
        m_opening = false;
        groupChanged(group);
    });
    connect(m_cbxProfile2, &QComboBox::activated, this, [this](int) {
        m_opening = false;
        showProfile(m_ctx.profiles->cell(groupIndex(), profileIndex()));
    });

    // The table's profile is shown first, then the task's own text replaces it in the value boxes.
    // The group and row stay selected, so a save still goes to that cell.
    fillGroups(m_ctx.group, m_ctx.profile);
    if (m_ctx.task && !m_ctx.task->ProfileStr.isEmpty())
        showProfile(m_ctx.task->ProfileStr);
}

int ProfileSettingsWindow::groupIndex() const {
    return m_cbxProfile1->currentIndex();
}

int ProfileSettingsWindow::profileIndex() const {
    return m_cbxProfile2->currentIndex();
}

// The first test matters when nothing is selected and there is no user group: both indexes can
// then be negative and equal, which must not count as a match.
bool ProfileSettingsWindow::inUserGroup() const {
    return groupIndex() >= 0 && groupIndex() == m_users.groupIndex();
}

// Refills the group box and selects the given place. It is used at opening and after each change
// to the table, when old indexes may no longer fit.
void ProfileSettingsWindow::fillGroups(int group, int profile) {
    queue::fillProfileGroupBox(m_cbxProfile1, *m_ctx.profiles, m_ctx.pictures);
    // An index out of range becomes the last group: with 5 groups, both -1 and 5 give 4. An empty
    // table gives -1 and ends below.
    if (group < 0 || group >= m_cbxProfile1->count())
        group = m_cbxProfile1->count() - 1;
    if (group < 0)
        return;
    m_cbxProfile1->setCurrentIndex(group);
    // Called directly, because the activated signal reports only choices by the user and not
    // setCurrentIndex.
    groupChanged(group);
    // groupChanged has already shown row 0; a valid row replaces it, and an invalid one leaves row
    // 0 in place.
    if (profile >= 0 && profile < m_cbxProfile2->count()) {
        m_cbxProfile2->setCurrentIndex(profile);
        showProfile(m_ctx.profiles->cell(group, profile));
    }
}

void ProfileSettingsWindow::groupChanged(int group) {
    queue::fillProfileBox(m_cbxProfile2, *m_ctx.profiles, group, m_ctx.pictures);
    updateEditShow();
    showProfile(m_ctx.profiles->cell(group, 0));
}

void ProfileSettingsWindow::updateEditShow() {
    // Only a user profile's sizes, rates and bit rates can be typed.
    const bool editable = inUserGroup();
    // Turning this off destroys a box's line edit, and turning it on makes a new one without a
    // validator. That is why the validator is looked for each time below and not installed once in
    // the constructor.
    for (QComboBox* box : {m_cmbResolution, m_cmbFrameRate, m_cmbVBitRate, m_cmbABitRate})
        box->setEditable(editable);
    // A typed frame size holds only digits and "*" (the Original text is chosen, not typed).
    if (editable && m_cmbResolution->lineEdit() && !m_cmbResolution->lineEdit()->validator()) {
        // The whole text has to match: "720*576" passes, "720x576" does not. The Original text is
        // escaped, so any special characters in it are taken literally. An incomplete size like
        // "720*" can still be typed and is caught by the checks on leaving and saving.
        m_cmbResolution->lineEdit()->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9*]*|") +
                               QRegularExpression::escape(m_originalText)),
            m_cmbResolution->lineEdit()));
        // Lets eventFilter see when the user leaves the field.
        m_cmbResolution->lineEdit()->installEventFilter(this);
    }
}

// Checks a typed frame size as soon as the field loses the focus. The event itself is passed on in
// each case, so the line edit's own handling still runs.
bool ProfileSettingsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && m_cmbResolution->lineEdit() &&
        watched == m_cmbResolution->lineEdit()) {
        // The box's own list opening, or another window taking over, is not leaving it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const QString text = m_cmbResolution->currentText();
        // A disabled video group and the Original text need no check, as neither holds a typed
        // size.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            m_gbVideo->isEnabled() && text != m_originalText && !isValidFrameSize(text)) {
            showInputWrong();
            // The focus is still on its way to another widget during this event, so it is fetched
            // back from the event loop afterwards. With the box as context, the call is dropped if
            // the box is gone by then.
            QTimer::singleShot(0, m_cmbResolution, [box = m_cmbResolution] { box->setFocus(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Shows a profile's text in the boxes. The text may be the table's or the task's own, so the
// caller passes it and no cell is read here.
void ProfileSettingsWindow::showProfile(const QString& profile) {
    // Must come before the boxes are filled: fillBox keeps an unlisted value only in an editable
    // box, so a user's typed bit rate would otherwise turn into the first item.
    updateEditShow();
    // Kept whole, since boxValues starts from it.
    m_values = profileValuesOf(profile, m_originalText);
    fillBox(m_cmbResolution, m_values.resolutions, m_values.resolution);
    fillBox(m_cmbVEncoder, m_values.videoEncoders, m_values.videoEncoder);
    fillBox(m_cmbFrameRate, m_values.frameRates, m_values.frameRate);
    fillBox(m_cmbVBitRate, m_values.videoBitRates, m_values.videoBitRate);
    fillBox(m_cmbSampleRate, m_values.sampleRates, m_values.sampleRate);
    fillBox(m_cmbAEncoder, m_values.audioEncoders, m_values.audioEncoder);
    fillBox(m_cmbABitRate, m_values.audioBitRates, m_values.audioBitRate);
    m_cmbChannel->setCurrentIndex(m_values.channel);
    m_gbVideo->setEnabled(m_values.videoEnabled());

    const queue::ProfileFields f = queue::ProfileFields::parse(profile);
    // A user profile is known by its beginning: with the caption "Mine" the text starts with
    // "Mine||". An empty caption is ruled out, as any text starting with "||" would match it.
    const bool user =
        !m_ctx.userCaption.isEmpty() && profile.startsWith(m_ctx.userCaption + QLatin1String("||"));
    // The title by which modifyCommand and deleteCommand find the row; empty means that no user
    // profile is shown, and both then do nothing.
    m_userTitle = user ? f.Key : QString();
    m_deleteAction->setEnabled(user);
    m_modifyAction->setEnabled(user);
}

// Starts from the values parsed at showing and replaces only what the boxes can change, so the
// item lists and everything else stay as they were.
ProfileValues ProfileSettingsWindow::boxValues() const {
    ProfileValues v = m_values;
    v.resolution = m_cmbResolution->currentText();
    v.videoEncoder = m_cmbVEncoder->currentText();
    v.frameRate = m_cmbFrameRate->currentText();
    v.videoBitRate = m_cmbVBitRate->currentText();
    v.sampleRate = m_cmbSampleRate->currentText();
    v.audioEncoder = m_cmbAEncoder->currentText();
    // A box with nothing selected has index -1, which is stored as 0, the Original entry.
    v.channel = std::max(m_cmbChannel->currentIndex(), 0);
    v.audioBitRate = m_cmbABitRate->currentText();
    return v;
}

void ProfileSettingsWindow::showInputWrong() {
    skin::messageBox(this, skin::MessageKind::Error, tx("Dialog", "InputWrong"),
                     tx("Dialog", "CaptionError"), skin::Button::Ok);
}

// Reports one wrong box at a time and returns whether saving may go on. The message comes first,
// so that the focus is set after it has closed and remains on the wrong box.
bool ProfileSettingsWindow::checkBoxes() {
    const ValueBox wrong = checkProfileValues(boxValues(), m_originalText);
    if (wrong == ValueBox::None)
        return true;
    showInputWrong();
    switch (wrong) {
    case ValueBox::Resolution:
        m_cmbResolution->setFocus();
        break;
    case ValueBox::FrameRate:
        m_cmbFrameRate->setFocus();
        break;
    case ValueBox::VideoBitRate:
        m_cmbVBitRate->setFocus();
        break;
    // The remaining case is the audio bit rate, as None has returned above.
    default:
        m_cmbABitRate->setFocus();
        break;
    }
    return false;
}

// Writes the boxes into the selected cell and the same text into the task. The callers choose
// store: OK passes true only in the user's group, the Default button always and Apply to all
// never.
void ProfileSettingsWindow::saveProfileOptions(bool store) {
    const int g = groupIndex(), p = profileIndex();
    const QString cell = m_ctx.profiles->cell(g, p);
    // No profile at this place, for example when no row is selected, so neither the table nor the
    // task is touched.
    if (cell.isEmpty())
        return;
    // The table's cell is the base, and only the parts held by the boxes are replaced in it.
    const QString updated = withProfileValues(cell, boxValues(), m_originalText);
    QString error;
    replaceProfile(*m_ctx.profiles, *m_ctx.file, g, p, updated, store, &error);
    // Done before an error is shown: the task gets the new values even when an error was reported
    // for the table.
    if (m_ctx.task)
        m_ctx.task->ProfileStr = updated;
    if (!error.isEmpty())
        skin::messageBox(this, skin::MessageKind::Error, error, tx("Dialog", "CaptionError"),
                         skin::Button::Ok);
}

void ProfileSettingsWindow::okCommand() {
    if (!checkBoxes())
        return;
    saveProfileOptions(inUserGroup());
    // Set only on this path, before the window closes, so Cancel leaves it alone.
    m_accepted = true;
    accept();
}

// Saves with store set for any group and, unlike OK, keeps the window open with the focus on OK.
void ProfileSettingsWindow::saveAsDefaultCommand() {
    if (!checkBoxes())
        return;
    saveProfileOptions(true);
    m_btnOK->setFocus();
}

void ProfileSettingsWindow::applyToAllCommand() {
    saveProfileOptions(false);
    // With a task, its text was just updated by the save above; without one, the updated cell
    // holds the same values.
    const QString profile =
        m_ctx.task ? m_ctx.task->ProfileStr : m_ctx.profiles->cell(groupIndex(), profileIndex());
    // The callback is optional, and an empty profile is not handed to the other tasks.
    if (m_ctx.applyToAll && !profile.isEmpty())
        m_ctx.applyToAll(profile, groupIndex(), profileIndex());
}

// Refills the boxes, then informs the owner. The callback gets the indexes read back from the
// boxes, because fillGroups may have corrected the ones passed in: a group of -1 is reported as
// the last group.
void ProfileSettingsWindow::afterTableChange(int group, int profile) {
    fillGroups(group, profile);
    if (m_ctx.profilesChanged)
        m_ctx.profilesChanged(groupIndex(), profileIndex());
}

void ProfileSettingsWindow::saveAsCommand() {
    const QString source = m_ctx.profiles->cell(groupIndex(), profileIndex());
    if (source.isEmpty())
        return;
    const queue::ProfileFields f = queue::ProfileFields::parse(source);
    // Filled by the callback below through a reference. This works because exec returns before the
    // method does, so saved outlives each use.
    UserProfiles::Saved saved;
    // The title is checked, then stored; an existing one only when the user agrees.
    auto accept = [this, &saved, source](const QString& title) {
        if (!isValidProfileTitle(title)) {
            showInputWrong();
            return false;
        }
        // The callback passed here puts the question to the user before a title in use is
        // overwritten.
        saved = m_users.saveAs(source, title, [&] {
            return skin::messageBox(this, skin::MessageKind::Confirmation,
                                    texts::formatText(tx("Dialog", "SaveProfile"), {title}),
                                    tx("Dialog", "SaveProfileCaption"),
                                    skin::Button::Yes | skin::Button::No) == skin::Button::Yes;
        });
        // Nothing means that no profile was saved, for instance after a No, and the dialog stays
        // open for another title.
        return saved.mode != UserProfiles::SaveMode::Nothing;
    };
    UserDefinedDialog dialog(f.Title, false, accept, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Shown after the dialog has closed; the table is refreshed all the same, with the saved row
    // selected.
    if (!saved.error.isEmpty())
        skin::messageBox(this, skin::MessageKind::Error, saved.error, tx("Dialog", "CaptionError"),
                         skin::Button::Ok);
    // The group's index is asked for after saving and not remembered from before, because the save
    // may have changed the table.
    afterTableChange(m_users.groupIndex(), saved.row);
}

void ProfileSettingsWindow::modifyCommand() {
    if (m_userTitle.isEmpty())
        return;
    // The row is looked up by the old title before the dialog opens; after a rename that title no
    // longer finds it.
    const int row = m_users.rowOf(m_userTitle);
    auto accept = [this, row](const QString& title) {
        if (!isValidProfileTitle(title)) {
            showInputWrong();
            return false;
        }
        // Any title in use is refused, including the profile's own unchanged one. Unlike
        // saveAsCommand, there is no offer to overwrite.
        if (m_users.rowOf(title) >= 0) {
            skin::messageBox(this, skin::MessageKind::Error,
                             texts::formatText(tx("Dialog", "SaveProfile1"), {title}),
                             tx("Dialog", "SaveProfileCaption"), skin::Button::Ok);
            return false;
        }
        QString error;
        // Two outcomes are kept apart: false means no rename, and the dialog stays open. True with
        // an error text counts as renamed, so the message is shown and the dialog closes.
        if (!m_users.rename(row, title, &error))
            return false;
        if (!error.isEmpty())
            skin::messageBox(this, skin::MessageKind::Error, error, tx("Dialog", "CaptionError"),
                             skin::Button::Ok);
        return true;
    };
    UserDefinedDialog dialog(m_userTitle, true, accept, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    afterTableChange(m_users.groupIndex(), row);
}

void ProfileSettingsWindow::deleteCommand() {
    if (m_userTitle.isEmpty())
        return;
    if (skin::messageBox(this, skin::MessageKind::Confirmation, tx("Dialog", "DeleteProfile"),
                         tx("Dialog", "DeleteProfileCaption"),
                         skin::Button::Yes | skin::Button::No) != skin::Button::Yes)
        return;
    // Needed further down too, to choose which profile to select after the removal.
    const int row = m_users.rowOf(m_userTitle);
    QString error;
    // When nothing was removed the boxes still match the table, so no refill is needed.
    if (!m_users.remove(row, &error))
        return;
    if (!error.isEmpty())
        skin::messageBox(this, skin::MessageKind::Error, error, tx("Dialog", "CaptionError"),
                         skin::Button::Ok);
    // The same place, or the one before when the last went; the last group when none is left.
    const int group = m_users.groupIndex();
    // A negative group means that the user's group no longer exists; it must be tested before
    // being used as an index.
    const int left = group < 0 ? 0 : int(m_ctx.profiles->groups[size_t(group)].profiles.size());
    // With three profiles, removing row 1 leaves two and selects row 1 again, the former row 2.
    // Removing row 2 leaves two as well, and as 2 is not below 2, row 1 is selected. std::max
    // keeps the row at 0 when the only profile went.
    afterTableChange(group, row < left ? row : std::max(row - 1, 0));
}

} // namespace options

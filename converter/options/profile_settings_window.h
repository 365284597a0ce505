#pragma once
// "Profile Settings": the chosen profile's video and audio values for the focused task, stored
// as the profile's values, given to every task, or kept as a user-defined profile (save as,
// rename, delete). The rules are in profile_values.h and profile_store.h; the window shows
// them. "Save Profile As" is the small title dialog of the user profiles.
//
// Main thread only. Modal; made and freed by each press of the settings button.

#include "converter/options/profile_store.h"
#include "converter/options/profile_values.h"
#include "converter/queue/out_file_set.h"

#include <QDialog>
#include <QPixmap>
#include <QVector>

#include <functional>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace options {

// What the window works on: the main window's profile table and the list file behind it.
struct ProfileSettingsContext {
    queue::ProfileList* profiles = nullptr;
    ProfileListFile* file = nullptr;
    queue::OutFileSet* task = nullptr; // the focused task; null when none
    bool applyToAllEnabled = false;
    int group = 0;
    int profile = 0;
    QVector<QPixmap> pictures; // the format pictures, by picture index
    QString userCaption;       // the user group's caption
    // The main window's choosers follow a changed table, showing group and profile.
    std::function<void(int group, int profile)> profilesChanged;
    // Apply to All with the profile string and its place in the table.
    std::function<void(const QString& profile, int group, int row)> applyToAll;
};

// The title dialog: a title typed for a new or a renamed user profile. accept() tells whether
// the title is taken (the dialog then closes with it); it shows its own refusals.
class UserDefinedDialog : public QDialog {
    Q_OBJECT
public:
    UserDefinedDialog(const QString& title, bool renameMode,
                      std::function<bool(const QString&)> accept, QWidget* parent = nullptr);
    QString title() const;
    QLineEdit* titleEdit() const { return m_edTitle; }
    QPushButton* okButton() const { return m_btnOk; }

private:
    QLineEdit* m_edTitle = nullptr;
    QPushButton* m_btnOk = nullptr;
    std::function<bool(const QString&)> m_accept;
};

class ProfileSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProfileSettingsWindow(ProfileSettingsContext context, QWidget* parent = nullptr);

    // The group and profile chosen; valid after OK.
    int groupIndex() const;
    int profileIndex() const;
    bool accepted() const { return m_accepted; }

    // The commands, as the buttons and menu entries run them.
    void okCommand();
    void saveAsDefaultCommand();
    void applyToAllCommand();
    void saveAsCommand();
    void modifyCommand();
    void deleteCommand();

    QComboBox* groupBox() const { return m_cbxProfile1; }
    QComboBox* profileBox() const { return m_cbxProfile2; }
    QComboBox* resolutionBox() const { return m_cmbResolution; }
    QComboBox* audioBitRateBox() const { return m_cmbABitRate; }
    QAction* deleteAction() const { return m_deleteAction; }
    QAction* modifyAction() const { return m_modifyAction; }
    QPushButton* applyToAllButton() const { return m_btnApplyToAll; }

protected:
    // Leaving the typed frame size with a text that is no size shows the error and takes the
    // focus back.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillGroups(int group, int profile);
    void groupChanged(int group);
    void showProfile(const QString& profile);
    void updateEditShow();
    ProfileValues boxValues() const;
    // The checks of OK and Save as default; false (with the error box) when a box is wrong.
    bool checkBoxes();
    // The boxes into the table cell (and the task, and with store the list file).
    void saveProfileOptions(bool store);
    bool inUserGroup() const;
    void afterTableChange(int group, int profile);
    void showInputWrong();

    ProfileSettingsContext m_ctx;
    UserProfiles m_users;
    QString m_originalText;
    ProfileValues m_values;
    QString m_userTitle; // the shown user profile's key; empty for a built-in profile
    bool m_accepted = false;
    bool m_opening = true; // the task's own values show until the user picks a profile

    QComboBox* m_cbxProfile1 = nullptr;
    QComboBox* m_cbxProfile2 = nullptr;
    QPushButton* m_btnSaveAs = nullptr;
    QAction* m_saveAsAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_modifyAction = nullptr;
    QGroupBox* m_gbVideo = nullptr;
    QGroupBox* m_gbAudio = nullptr;
    QComboBox* m_cmbResolution = nullptr;
    QComboBox* m_cmbVEncoder = nullptr;
    QComboBox* m_cmbFrameRate = nullptr;
    QComboBox* m_cmbVBitRate = nullptr;
    QComboBox* m_cmbSampleRate = nullptr;
    QComboBox* m_cmbAEncoder = nullptr;
    QComboBox* m_cmbChannel = nullptr;
    QComboBox* m_cmbABitRate = nullptr;
    QPushButton* m_btnDefault = nullptr;
    QPushButton* m_btnApplyToAll = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
};

} // namespace options

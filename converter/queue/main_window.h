#pragma once
// Transvia's main window: menus, picture buttons, the two profile choosers, the queue list, the
// output folder and the launcher hand-shake. Its rules live in ProgramState, the enable rules
// and the profile functions; the window binds controls to them.
//
// Main thread only.

#include "converter/queue/enable_rules.h"
#include "converter/queue/program_state.h"

#include <QMainWindow>
#include <QPixmap>
#include <QVector>

class QAction;
class QMimeData;
class QComboBox;
class QLineEdit;
class QMenu;
class QTreeWidget;
class QGroupBox;
class QLabel;
class QCheckBox;
class QPushButton;

namespace skin {
class PictureButton;
}

namespace queue {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(ProgramState state, QWidget* parent = nullptr);
    ~MainWindow() override;

    ProgramState& state() { return m_state; }

    // The client size of the window: the launcher's home window has the same, so placed on
    // the launcher's top-left corner the converter covers it exactly.
    static constexpr int kClientWidth = 786;
    static constexpr int kClientHeight = 456;

    // Message 2052 from a second instance: restore, raise and activate.
    void activateMe();

    // The output folder shown, with a trailing '/'.
    QString outputFolder() const;
    // True when the output folder exists; else the error box is shown and false returned.
    bool pathExists();

    // Frames of a running conversion are shown when the setting and the window's box agree.
    bool showsRealtimePreview() const;

    int profileGroupIndex() const;
    int profileIndex() const;
    // The profile string of the chosen group and profile; empty when none.
    QString currentProfile() const;

    // Takes the local files of dropped data: filesDropped() reports them (other addresses are
    // left out). Returns whether anything was taken.
    bool takeDrop(const QMimeData& data);

    // Re-applies the enable rules after the queue or the run changed.
    void updateEnables(bool e = true);

Q_SIGNALS:
    // Files or folders dropped on the queue, as local paths.
    void filesDropped(const QStringList& paths);
    // The user chose another profile.
    void profileChosen(int group, int profile);
    void startRequested();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildPanels();
    void loadPictures();
    void updateLanguage();
    void fillProfileGroups();
    void profileGroupChanged(int group);
    void firstActivation();
    void chooseOutputFolder();
    void openOutputFolder();
    void openProductPage();
    void openHelp();
    void setAfterDone(int mode);
    QVector<QPixmap> pictureRow(std::initializer_list<const char*> names) const;

    ProgramState m_state;
    bool m_activatedOnce = false;
    bool m_closing = false;
    QVector<QPixmap> m_formatPictures;

    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_actionsMenu = nullptr;
    QMenu* m_afterDoneMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QMenu* m_addMenu = nullptr;
    QMenu* m_contextMenu = nullptr;
    QList<QAction*> m_addFileActions; // add files, add folder, add folder with sub-folders
    QList<QAction*> m_dvdActions;
    QAction* m_openOutputAction = nullptr;
    QAction* m_fileInfoAction = nullptr;
    QAction* m_exitAction = nullptr;
    QAction* m_editAction = nullptr;
    QAction* m_removeAction = nullptr;
    QAction* m_clearAction = nullptr;
    QAction* m_startAction = nullptr;
    QAction* m_stopAllAction = nullptr;
    QAction* m_stopSelAction = nullptr;
    QAction* m_pauseAction = nullptr;
    QList<QAction*> m_afterDoneActions;
    QAction* m_helpContentAction = nullptr;
    QAction* m_updatesAction = nullptr;
    QAction* m_productPageAction = nullptr;
    QAction* m_aboutAction = nullptr;

    QLabel* m_header = nullptr;
    skin::PictureButton* m_btnAdd = nullptr;
    skin::PictureButton* m_btnAddDown = nullptr;
    skin::PictureButton* m_btnMerge = nullptr;
    skin::PictureButton* m_btnMergeDown = nullptr;
    skin::PictureButton* m_btnRemove = nullptr;
    skin::PictureButton* m_btnEdit = nullptr;
    skin::PictureButton* m_btnOptions = nullptr;
    skin::PictureButton* m_btnStart = nullptr;
    skin::PictureButton* m_btnPauseResume = nullptr;
    skin::PictureButton* m_btnStop = nullptr;
    QTreeWidget* m_queue = nullptr;
    QLabel* m_profileLabel = nullptr;
    QComboBox* m_cbxProfile1 = nullptr;
    QComboBox* m_cbxProfile2 = nullptr;
    QLabel* m_audioLabel = nullptr;
    QComboBox* m_cbxAudio = nullptr;
    QLabel* m_subtitleLabel = nullptr;
    QComboBox* m_cbxSubtitle = nullptr;
    QCheckBox* m_chkDeinterlace = nullptr;
    QGroupBox* m_previewGroup = nullptr;
    QLabel* m_previewPicture = nullptr;
    QCheckBox* m_chkRealtimePreview = nullptr;
    QLabel* m_realtimePreviewCaption = nullptr;
    QLabel* m_outputLabel = nullptr;
    QLineEdit* m_edOutPath = nullptr;
    QPushButton* m_btnOutPath = nullptr;
    QPushButton* m_btnOpenFolder = nullptr;
};

} // namespace queue

#pragma once
// "Options": the converter's preferences (conversions at once, their priority, the multithreaded
// encoding, the action after all conversions, the output and snapshot folders, the snapshot
// format and the switches of the live preview, auto optimize and the subtitles beside a
// video). It starts from the main window's values, and OK writes them back and into the
// settings file; the folders go to the file as soon as they are chosen, and closing is refused
// while either folder is gone.
//
// Main thread only. Modal; made and freed by each command that opens it.

#include "converter/queue/program_state.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace options {

struct MainSettingsContext {
    queue::ConverterSettings* settings = nullptr;
    QString optionsFile;
    int page = 0; // 0 processing, 1 general (the output folder)
    std::function<QString()> outputFolder;
    std::function<void(const QString&)> setOutputFolder;
    std::function<void(int mode)> setAfterDone;
    std::function<void(int priority)> setThreadPriority; // 2 lower, 3 normal, 4 higher
};

class MainSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit MainSettingsWindow(MainSettingsContext context, QWidget* parent = nullptr);

    void okCommand();
    void chooseOutputFolder();
    void chooseSnapshotFolder();

    QTabWidget* pages() const { return m_pages; }
    QComboBox* threadCountBox() const { return m_threadMode; }
    QButtonGroup* priorityGroup() const { return m_priority; }
    QComboBox* afterDoneBox() const { return m_afterDone; }
    QButtonGroup* imageFormatGroup() const { return m_imageFormats; }
    QCheckBox* realtimePreviewBox() const { return m_chkRealtimePreview; }
    QCheckBox* autoOptBox() const { return m_chkAutoOpt; }
    QCheckBox* autoLoadSubtitleBox() const { return m_chkAutoLoadSubtitle; }
    QCheckBox* multiThreadingBox() const { return m_chkMTE; }
    QLineEdit* outputFolderEdit() const { return m_edOutPath; }
    QLineEdit* snapshotFolderEdit() const { return m_edSnapshot; }

protected:
    void done(int result) override;

private:
    // The closing checks of OK and Cancel alike: both folders must exist.
    bool foldersValid();

    MainSettingsContext m_ctx;
    QTabWidget* m_pages = nullptr;
    QComboBox* m_threadMode = nullptr;
    QButtonGroup* m_priority = nullptr;
    QCheckBox* m_chkMTE = nullptr;
    QComboBox* m_afterDone = nullptr;
    QLineEdit* m_edOutPath = nullptr;
    QLineEdit* m_edSnapshot = nullptr;
    QButtonGroup* m_imageFormats = nullptr;
    QCheckBox* m_chkAutoOpt = nullptr;
    QCheckBox* m_chkAutoLoadSubtitle = nullptr;
    QCheckBox* m_chkRealtimePreview = nullptr;
    QCheckBox* m_chkCheckNewVer = nullptr;
};

} // namespace options

#pragma once
// TfrmTemplate: the chooser of transition presets, with an animated preview per preset
// ("Template/T<n>.gif" under the program folder) and the option to apply the preset's
// durations. The rules of what happens after it closes are chooserOutcome(), a plain
// function. Main thread only.

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QLabel;
class QListWidget;
class QMovie;

namespace storyboard {

class ScenePreview;

struct ChooserEntry {
    QString caption;
    int tag = 0; // TemplateID
};

// What the main window does after the chooser closed.
struct ChooserOutcome {
    bool documentModified = false;
    // Click the preset's menu item (apply it and store "Template").
    bool applyPreset = false;
    int templateId = 0;
    // Choosing a transition preset switches the decoration template off.
    bool clearDecorationTemplate = false;
};
ChooserOutcome chooserOutcome(bool accepted, int oldId, int chosenId, bool applyTimes);

// The preview picture of a preset.
QString presetPreviewPath(const QString& programFolder, int tag);

class TemplateChooser : public QDialog {
    Q_OBJECT
public:
    TemplateChooser(const QList<ChooserEntry>& entries, int currentTag, bool applyTimes,
                    const QString& programFolder, QWidget* parent = nullptr);
    int chosenTag() const;
    bool applyTimes() const;
    // The preview shown now (tests).
    QString previewFile() const { return m_previewFile; }
    QListWidget* list() const { return m_list; }
    // The hidden scene page.
    ScenePreview* scenePage() const { return m_scenes; }

Q_SIGNALS:
    // The scene page found a preview video missing.
    void homePageRequested();

private:
    void showPreview(int tag);
    QList<ChooserEntry> m_entries;
    QString m_programFolder;
    QString m_previewFile;
    QListWidget* m_list;
    QLabel* m_preview;
    QMovie* m_movie = nullptr;
    QCheckBox* m_applyTimes;
    ScenePreview* m_scenes = nullptr;
};

} // namespace storyboard

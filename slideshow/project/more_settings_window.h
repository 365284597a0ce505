#pragma once
// The more-settings window: the show-wide header, trailer, album frame, background and the
// watermark's header and trailer boxes, one page at a time (the tab strip is hidden, so the
// caller's page is the only one seen). It keeps no settings of its own: it opens over the
// show-wide settings and its OK writes them back through applyMoreSettings(); Cancel keeps
// only what the browse buttons did at once (the folder keys).
//
// The rules live in more_settings.h; this binds controls to them. Main thread only.

#include "slideshow/project/more_settings.h"
#include "slideshow/project/services.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace project {

// What the window needs of the main window.
struct MoreSettingsContext {
    QString programFolder;
    QString templateName;  // CurTemplateName
    QString frameSizeText; // FrameSizeText of the current profile
    StoryboardDialogs* dialogs = nullptr;
    // The last folder of a browse key ("HOD", "TOD", "BOD", "VBD"), and its store from the
    // file chosen (written at once: Cancel keeps it).
    std::function<QString(const QString& key)> folder;
    std::function<void(const QString& key, const QString& chosenFile)> rememberFolder;
    std::function<int()> pictureCount;
    // The album frame's editing (the editor hand-off in album-frame mode); returns when done.
    std::function<void()> editAlbumFrame;
    std::function<void()> setDocumentModified;
    // The header (true) or trailer picture's editing in the slide editor, modal; writes the
    // part's file, captions, pictures and border at once and returns the editor's preview
    // (null: none).
    std::function<QImage(storyboard::ShowPart& part, bool header, QSize frame)> editPart;
    // The colour dialog: the chosen colour, nothing when cancelled.
    std::function<std::optional<QColor>(const QColor& current)> chooseColour;
    // A message box over the window (the album frame with an empty list).
    std::function<void(QWidget* parent, const QString& text)> inform;
};

class MoreSettingsWindow : public QDialog {
    Q_OBJECT
public:
    enum Page { HeaderPage = 0, TrailerPage, AlbumFramePage, BackgroundPage, WatermarkPage };

    // show outlives the window. page: 0 .. 4; any other value shows page 0.
    MoreSettingsWindow(storyboard::ShowSettings& show, MoreSettingsContext context, int page,
                       QWidget* parent = nullptr);
    ~MoreSettingsWindow() override;

    int currentPage() const;
    // Whether the tab of page is shown (the background and album-frame pages hide under a
    // decoration template; the watermark's always).
    bool pageTabVisible(int page) const;
    // The controls' values as OK would read them.
    MoreSettingsForm form() const;

    // Controls, for tests and the layout.
    struct Part {
        QGroupBox* group = nullptr;
        QLineEdit* file = nullptr;
        QPushButton* browse = nullptr;
        QSpinBox* seconds = nullptr;
        QLabel* preview = nullptr;
        QPushButton* edit = nullptr;
        QPushButton* remove = nullptr;
        QCheckBox* mute = nullptr;
    };
    const Part& headerControls() const { return m_header; }
    const Part& trailerControls() const { return m_trailer; }
    QGroupBox* backgroundGroup() const { return m_bgGroup; }
    QLineEdit* backgroundFile() const { return m_bgFile; }
    QPushButton* backgroundBrowse() const { return m_bgBrowse; }
    QLabel* backgroundPreview() const { return m_bgPreview; }
    QPushButton* colourButton() const { return m_colour; }
    QPushButton* albumFrameButton() const { return m_albumFrame; }
    QCheckBox* showEdgeInHeader() const { return m_edgeInHeader; }
    QCheckBox* showEdgeInTrailer() const { return m_edgeInTrailer; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QWidget* buildPartPage(Part& part, bool header);
    QWidget* buildAlbumFramePage();
    QWidget* buildBackgroundPage();
    QWidget* buildWatermarkPage();
    void setFile(QLineEdit* field, const QString& path);
    void browsePart(bool header);
    void browseBackground();
    void partChanged(bool header);
    void backgroundChanged();
    void chooseColour();
    void albumFrameClick();
    void okClick();
    void editPartClick(bool header);
    void showColour();

    storyboard::ShowSettings& m_show;
    MoreSettingsContext m_context;
    QSize m_frame;
    bool m_templateOn = false;
    int64_t m_colourValue = 0;
    QTabWidget* m_pages = nullptr;
    Part m_header, m_trailer;
    QGroupBox* m_bgGroup = nullptr;
    QLineEdit* m_bgFile = nullptr;
    QPushButton* m_bgBrowse = nullptr;
    QPushButton* m_bgRemove = nullptr;
    QLabel* m_bgPreview = nullptr;
    QPushButton* m_colour = nullptr;
    QString m_bgVideoFile;
    QPushButton* m_albumFrame = nullptr;
    QCheckBox* m_edgeInHeader = nullptr;
    QCheckBox* m_edgeInTrailer = nullptr;
    QCheckBox* m_logoInHeader = nullptr;
    QCheckBox* m_logoInTrailer = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace project

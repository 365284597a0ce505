#pragma once
// What the output, format and program options dialogs share with the main window: the state
// they read and change (OutputState, owned by the main window), the settings they store
// (OptionStore), the main-window calls they make (OutputHost) and the interface texts
// (TextLookup). The dialogs know nothing else of the main window.
//
// Main thread only.

#include "platform/core/result.h"
#include "slideshow/render/output/profile_table.h"

#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace dialogs {

// The interface text of section/key (the language file's value or the built-in English one).
using TextLookup = std::function<QString(QStringView section, QStringView key)>;

// The main window's fields these dialogs read and write.
struct OutputState {
    QString programDir;                       // with a trailing "/"; the format icons live under it
    QString outputPath;                       // OutputPath, with a trailing "/"
    QString outputFileName;                   // OutputFileName: name with extension, no folder
    QString myDoc;                            // MyDOC, the default output folder
    QString currentDocument;                  // CurrentDocument, empty when none is open
    QString appTitle;                         // the application title, for captions
    output::ProfileTable* profiles = nullptr; // the profile column of the parameter table
    int profileIndex = 0;
    QString profile; // the current profile's text
    int afterDoneIndex = 1;
    int picFirstIndex = 0;
    int musicFirstIndex = 0;
    bool autoUpdateChecked = false;
    bool autoSaveLoadList = true;
    bool stretchSmallPictures = false;
    bool autoAddLrc = false;
    bool lrcBig2Gb = false;
    int tensileId = 0;
    bool autoCutImage = false;
    int customWidth = 1280;
    int customHeight = 852;
    bool addHeader = false;
    bool addTrailer = false;
    bool addVideoFrame = false;
    bool addBgImage = false;
    QString logoTexts;
    QString logoImages;
    bool templateInUse = false;
    // For fitted frame sizes: the first landscape picture and the screen.
    std::optional<QSize> firstLandscape;
    QSize screen{1920, 1080};
    QString frameWidthText; // FrameWidthText
    QString frameSizeText;  // FrameSizeText

    // Refreshes frameWidthText and frameSizeText from the current profile.
    void refreshFrameWidth();
};

// Section "options" and "Profile" of the settings file.
class OptionStore {
public:
    virtual ~OptionStore() = default;
    virtual QString readOption(const QString& key, const QString& defaultValue) const = 0;
    virtual core::Status writeOption(const QString& key, const QString& value) = 0;
    // A custom profile as stored (already scrambled) under its row number.
    virtual core::Status writeProfile(int row, const QString& storedValue) = 0;
};

// The settings file itself, one fresh access per call.
class IniOptionStore : public OptionStore {
public:
    explicit IniOptionStore(QString settingsFile);
    QString readOption(const QString& key, const QString& defaultValue) const override;
    core::Status writeOption(const QString& key, const QString& value) override;
    core::Status writeProfile(int row, const QString& storedValue) override;

private:
    QString m_path;
};

// Calls into the main window and into windows that later work provides. The defaults do
// nothing, so the dialogs run before those windows exist.
class OutputHost {
public:
    virtual ~OutputHost() = default;
    // The slideshow preview (the output dialog stays open below it).
    virtual void preview() {}
    // Documents handed over by a second instance wait while off (the main window's one flag;
    // the output dialog turns it off while it is open).
    virtual void setAcceptDocuments(bool accept) { (void)accept; }
    // The more-settings window on a page (0 header, 1 trailer, 2 album frame, 3 background,
    // 4 watermark; -1 none chosen), shown modally.
    virtual void openMoreSettings(int page) { (void)page; }
    // The main window's profile combo follows a profile change made in a dialog.
    virtual void selectProfile(int index) { (void)index; }
    // The main window's format labels after the format dialog accepted (title, size label).
    virtual void showFormatLabels(const QString& title, const QString& sizeText) {
        (void)title;
        (void)sizeText;
    }
    // The update check timer runs exactly when enabled.
    virtual void setUpdateTimerEnabled(bool enabled) { (void)enabled; }
    virtual void setDocumentModified() {}
    // The main window's folder field shows folder.
    virtual void showOutputFolder(const QString& folder) { (void)folder; }
    // The folder chooser: the chosen folder, empty when cancelled.
    virtual QString chooseFolder(QWidget* parent, const QString& title, const QString& start);
    // True when folder lies on an optical disc.
    virtual bool isOpticalFolder(const QString& folder);
    // Opens a folder in the file manager.
    virtual void openFolder(const QString& folder);
};

// Writes settings and reports the first failed write of a dialog in a warning box; later
// failures of the same dialog are not reported again.
class ReportingStore {
public:
    ReportingStore(OptionStore& store, QWidget* parent, QString caption);
    void writeOption(const QString& key, const QString& value);
    void writeProfile(int row, const QString& storedValue);
    bool failed() const { return m_failed; }
    OptionStore& store() { return m_store; }

private:
    void report(const core::Status& status);
    OptionStore& m_store;
    QWidget* m_parent;
    QString m_caption;
    bool m_failed = false;
};

} // namespace dialogs

namespace dialogs {

// The browse step of every output folder field: asks for a folder starting at start; refuses
// (with a warning box) a folder that does not exist or lies on an optical disc; stores a chosen
// folder as OPP at once. Returns the folder with a trailing "/", or empty when nothing changed.
QString browseOutputFolder(QWidget* parent, const QString& start, OutputHost& host,
                           ReportingStore& store, const TextLookup& text, const QString& caption);

// A text of the lookup, or fallback when the lookup has none.
QString textOr(const TextLookup& text, const char* section, const char* key,
               const char* fallback = "");

} // namespace dialogs

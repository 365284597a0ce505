#pragma once
// What the main window uses of the parts that later work fills in: the documents and list
// files, the storyboard, the profile combo and the encoder. Each is a narrow interface with an
// empty stand-in, so the window, its start-up and its close run before those parts exist.
//
// All calls come from the main thread.

#include "platform/core/result.h"
#include "slideshow/project/ui_texts.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QWidget;

namespace project {

// Project documents, list files and the automatic save.
class DocumentService {
public:
    virtual ~DocumentService() = default;
    // The open-document command on path; true when the document was read.
    virtual bool openDocument(const QString& path) = 0;
    // Saves the complete document (".padx") or the settings document (".pad") of the open
    // document, or asks for a name when there is none. Ok only when the file was written; an
    // error's text is what the caller shows the user (empty when there is nothing to tell,
    // e.g. the user cancelled choosing a name).
    virtual core::Status saveCompleteDocument() = 0;
    virtual core::Status saveSettingsDocument() = 0;
    // Reads a list file of the automatic save into the picture list or the music list.
    virtual bool loadPictureList(const QString& path) = 0;
    virtual bool loadMusicList(const QString& path) = 0;
    // Progress of the open or save that is running, 0 to 100.
    virtual int progressPercent() const = 0;

    // The menu's open command: asks whether to save the show first, then for the file.
    virtual void openDocumentCommand() {}
    // The menu's save commands: ask for the name, then save as saveCompleteDocument() does.
    virtual core::Status saveDocumentAs(bool complete) {
        Q_UNUSED(complete);
        return core::fail(QString::fromUtf8(fixed::kSaveError));
    }
    // Returns once an automatic save that is running has ended (before its files go).
    virtual void waitForBackgroundSave() {}
    // The open document is let go: the show-wide parts that belonged to it return to a new
    // show's (no header, trailer, frame, background or watermark; durations 5 s).
    virtual void letDocumentGo() {}
};

// The storyboard: the picture list with its thumbnail board and the music list.
class StoryboardService {
public:
    virtual ~StoryboardService() = default;
    virtual int pictureCount() const = 0;
    virtual int musicCount() const = 0;
    // The board's selected file, else the focused music item's file; empty when none.
    virtual QString selectedFile() const = 0;
    bool hasItems() const { return pictureCount() > 0 || musicCount() > 0; }
};

// The dialogs of the window's commands: file and folder choosers and the template chooser.
// The program shows real dialogs (QtStoryboardDialogs); tests answer them. parent owns the
// dialog.
class StoryboardDialogs {
public:
    virtual ~StoryboardDialogs() = default;
    // Files chosen in an open dialog with the given title, first folder and Qt name filter
    // (";;"-separated); empty when the dialog was cancelled.
    virtual QStringList openFiles(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& filter, bool multiple) = 0;
    // The folder chosen in a folder dialog with the given title, starting at start; empty when
    // it was cancelled. The program's is Qt's folder dialog (storyboard_dialogs.cpp).
    virtual QString chooseFolder(QWidget* parent, const QString& title, const QString& start);
    // The file named in a save dialog with the given title, proposed name (a path) and Qt name
    // filter, with defaultSuffix added when the name has none; empty when it was cancelled.
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& proposed,
                             const QString& filter, const QString& defaultSuffix);

    struct TemplateEntry {
        QString caption;
        int tag = 0;
    };
    struct TemplateChoice {
        int tag = 0;
        bool applyTimes = false;
    };
    // The template chooser over entries (menu order) with currentTag selected; nothing when it
    // was cancelled.
    virtual std::optional<TemplateChoice> chooseTemplate(QWidget* parent,
                                                         const std::vector<TemplateEntry>& entries,
                                                         int currentTag, bool applyTimes,
                                                         const QString& programFolder) = 0;
};

// The encoder of the video being made.
class EncoderService {
public:
    virtual ~EncoderService() = default;
    virtual bool isConverting() const = 0;
    // Detaches the encoder's events and stops it, returning once it has stopped.
    virtual void stopAndWait() = 0;
};

// The commands of the video being made: the start button and its menu entry, pause and resume.
class RenderCommandService {
public:
    virtual ~RenderCommandService() = default;
    // Starts a run; while one is going asks whether to stop it.
    virtual void startConverterClick() = 0;
    // Pause and resume of the run that is going; nothing without one.
    virtual void pauseClick() = 0;
    virtual void resumeClick() = 0;
};

// The output profile combo.
class ProfileService {
public:
    virtual ~ProfileService() = default;
    // Selected row, -1 when none.
    virtual int selectedIndex() const = 0;
};

// The table of output profiles (captions and profile strings) the profile combo shows.
class ProfileTableService {
public:
    virtual ~ProfileTableService() = default;
    virtual int rowCount() const = 0;
    virtual QString caption(int row) const = 0;
    virtual QString profileString(int row) const = 0;
};

class NullProfileTableService : public ProfileTableService {
public:
    int rowCount() const override { return 0; }
    QString caption(int) const override { return {}; }
    QString profileString(int) const override { return {}; }
};

// Documents that cannot be read or written (the program has no document format yet): every
// save fails with the save-error text.
class NullDocumentService : public DocumentService {
public:
    bool openDocument(const QString&) override { return false; }
    core::Status saveCompleteDocument() override { return saveError(); }
    core::Status saveSettingsDocument() override { return saveError(); }
    bool loadPictureList(const QString&) override { return false; }
    bool loadMusicList(const QString&) override { return false; }
    int progressPercent() const override { return 0; }

private:
    static core::Status saveError() { return core::fail(QString::fromUtf8(fixed::kSaveError)); }
};

class NullStoryboardService : public StoryboardService {
public:
    int pictureCount() const override { return 0; }
    int musicCount() const override { return 0; }
    QString selectedFile() const override { return {}; }
};

class NullEncoderService : public EncoderService {
public:
    bool isConverting() const override { return false; }
    void stopAndWait() override {}
};

class NullProfileService : public ProfileService {
public:
    int selectedIndex() const override { return -1; }
};

} // namespace project

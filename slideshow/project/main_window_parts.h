#pragma once

// The main window's nested helpers, complete where the window's members are made and destroyed
// (main_window.cpp and main_window_storyboard.cpp).

#include "platform/draw/bitmap.h"
#include "slideshow/editor/edit_window.h"
#include "slideshow/editor/editor_host.h"
#include "slideshow/project/main_window.h"
#include "slideshow/project/render_link.h"
#include "slideshow/project/ui_texts.h"
#include "slideshow/storyboard/storyboard.h"
#include "slideshow/storyboard/storyboard_list.h"

#include <QComboBox>
#include <QLabel>

#include <memory>

namespace slide {
struct SlideDecoration;
}

namespace project {

// The fields of an item that its decoration reads (main_window_preview.cpp).
slide::SlideDecoration decorationOf(const storyboard::MyRec& rec);

// The profile combo as the close sequence sees it.
class MainWindow::ComboProfiles : public ProfileService {
public:
    explicit ComboProfiles(QComboBox*& combo) : m_combo(combo) {}
    int selectedIndex() const override { return m_combo ? m_combo->currentIndex() : -1; }

private:
    QComboBox*& m_combo;
};

// What the storyboard asks of the window.
class MainWindow::BoardHost : public storyboard::StoryboardHost {
public:
    explicit BoardHost(MainWindow& window) : m_window(window) {}
    QWidget* dialogParent() const override { return &m_window; }
    QString messageCaption() const override { return QString::fromUtf8(fixed::kAppTitle); }
    QString text(QStringView section, QStringView key, const QString& english) const override {
        // Keys the language table does not know keep the storyboard's own wording.
        if (UiTexts::englishDefault(section, key).isEmpty())
            return english;
        return uiText(section, key);
    }
    bool isConverting() const override {
        return m_window.m_services.encoder && m_window.m_services.encoder->isConverting();
    }
    void setDocumentModified() override { m_window.m_session.documentModified = true; }
    void askSaveDocument() override { m_window.askSaveDocument(); }
    void showPreviewPic(int index) override { m_window.showPreviewPic(index); }
    void editImages(int index, int page) override { m_window.editImages(index, page); }
    void setStatusText(const QString& text) override { m_window.m_status->setText(text); }
    void itemsProgress(int position, int maximum) override {
        m_window.onItemsProgress(position, maximum);
    }
    void itemsProgressEnded() override { m_window.onItemsProgress(-1, 0); }
    void log(const QString& line) override { qInfo("fotavia: %s", qUtf8Printable(line)); }
    void listsChanged(bool hasPictures, bool hasMusic, bool opening) override {
        m_window.onListsChanged(hasPictures, hasMusic, opening);
    }
    void statusChanged(const storyboard::StatusTexts& texts,
                       const storyboard::PictureTotals& pictures,
                       const storyboard::MusicTotals& music) override {
        m_window.onStatusChanged(texts, pictures, music);
    }

private:
    MainWindow& m_window;
};

// The window's storyboard as the close sequence and the menus see it.
class MainWindow::BoardService : public StoryboardService {
public:
    explicit BoardService(MainWindow& window) : m_window(window) {}
    int pictureCount() const override { return m_window.m_storyboard->pictures().count(); }
    int musicCount() const override { return m_window.m_storyboard->music().count(); }
    QString selectedFile() const override {
        const QString picture = m_window.m_storyboard->selectedPictureFile();
        if (!picture.isEmpty() || !m_window.m_musicList)
            return picture;
        const QModelIndex focused = m_window.m_musicList->currentIndex();
        const storyboard::StoryboardList& music = m_window.m_storyboard->music();
        if (!focused.isValid() || focused.row() >= music.count())
            return {};
        return music.at(focused.row()).ImageFileName;
    }

private:
    MainWindow& m_window;
};

// The slide editor as the main window opens it: the editor's host, owner of the window and of
// the working picture (SourceBitmap) the editor borrows (main_window_editor.cpp).
class MainWindow::EditorLink : public editor::EditorHost {
public:
    explicit EditorLink(MainWindow& window) : m_window(window) {}
    ~EditorLink() override;

    bool open() const { return m_open; }
    editor::EditWindow* window() const { return m_open ? m_editor.get() : nullptr; }
    // Loads item index into the working picture and shows the editor for kind.
    void show(int index, editor::EditorKind kind, bool transitionOnly);

    QString text(const char* section, const char* key, const char* english) const override;
    QString messageCaption() const override;
    int itemCount() const override;
    storyboard::MyRec* recordAt(int index) override;
    int indexOfId(const QString& id) const override;
    void focusItem(int index) override;
    const draw::Bitmap& workingPicture() const override { return m_sourceBitmap; }
    bool loadWorkingPicture(int index, editor::EditorKind kind) override;
    void setDocumentModified() override { m_window.m_session.documentModified = true; }
    void recordWritten(int index, editor::EditorKind kind) override;
    QStringList recordCopied(int index, editor::EditorKind kind) override;
    void editorClosed() override;
    QString programFolder() const override { return m_window.m_paths.programDir; }
    QString dataFolder() const override { return m_window.m_paths.dataDir; }
    QImage thumbnailAt(int index) const override;
    QString descriptionMarkAt(int index) const override;
    QString pictureFolder() const override { return m_window.rememberedFolder("DOD"); }
    void setPictureFolder(const QString& folder) override {
        m_window.rememberFolder("DOD", folder);
    }

private:
    // The output frame size of the selected profile; empty when it has none.
    QSize outputFrameSize() const;

    MainWindow& m_window;
    draw::Bitmap m_sourceBitmap; // SourceBitmap
    QString m_previewPicId;      // PreviewPicId: Id + "-" + the mode
    std::unique_ptr<editor::EditWindow> m_editor;
    bool m_open = false;
};

} // namespace project

#pragma once
// The added-picture page: the sticker gallery over the program folder's "pictures/adorn/",
// the picture-in-picture button with its open dialog, the list of the slide's added pictures
// and the settings of the selected one. It edits the EditorState's picture string through a
// PictureList and tells the window what to recompose and which entry to frame.
//
// Main thread only. The host and the state outlive the page.

#include "slideshow/editor/editor_host.h"
#include "slideshow/editor/editor_state.h"
#include "slideshow/editor/picture_rules.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace editor {

class PicturePage : public QWidget {
    Q_OBJECT
public:
    // frame answers the frame size W x H the positions are limited by.
    PicturePage(EditorHost& host, EditorState& state, std::function<QSize()> frame,
                QWidget* parent = nullptr);

    // Fills the list from the state's string (and the gallery, once); nothing is selected.
    void load();
    // The state's string was written elsewhere (a mouse drag on the entry drawn at drawIndex):
    // the list follows it and selects that entry's row, its controls show the new values.
    void reloadFromDrag(int drawIndex);
    // The frame size changed (a turn): the position limits follow.
    void frameChanged();

    // The open dialog: a file (empty when cancelled). The page asks Qt's dialog; tests answer.
    using OpenPicture =
        std::function<QString(QWidget* parent, const QString& folder, const QString& filter)>;
    void setOpenPicture(OpenPicture open) { m_openPicture = std::move(open); }
    using ColourChooser = std::function<std::optional<QColor>(QWidget* parent, QColor current)>;
    void setColourChooser(ColourChooser chooser) { m_chooseColour = std::move(chooser); }

    const PictureList& list() const { return m_list; }
    // Controls, for the tests that press them.
    const std::vector<QToolButton*>& stickers() const { return m_stickers; }
    QScrollArea* gallery() const { return m_gallery; }
    QPushButton* addPictureButton() const { return m_addPicture; }
    QListWidget* rows() const { return m_rows; }
    QPushButton* upButton() const { return m_up; }
    QPushButton* downButton() const { return m_down; }
    QPushButton* deleteButton() const { return m_delete; }
    QSpinBox* leftEdit() const { return m_left; }
    QSpinBox* topEdit() const { return m_top; }
    QSpinBox* widthPercent() const { return m_widthPercent; }
    QSpinBox* heightPercent() const { return m_heightPercent; }
    QSpinBox* alphaEdit() const { return m_alpha; }
    QSpinBox* rotationEdit() const { return m_rotation; }
    QComboBox* flipList() const { return m_flip; }
    QComboBox* shapeList() const { return m_shape; }
    QSpinBox* outlineEdit() const { return m_outline; }
    QPushButton* outlineColourButton() const { return m_colour; }
    QCheckBox* keepProportions() const { return m_keep; }

Q_SIGNALS:
    // The string changed: recompose the preview, enable Apply.
    void changed();
    // The entry to frame on the preview, among the enabled ones (-1 none).
    void selectionChanged(int drawIndex);

protected:
    // A click on the page's background lets go of the selected picture.
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGallery();
    void placeStickers();
    void addPicture(const QString& path, bool pictureInPicture);
    void addPictureClick();
    void fillRows();
    // The list changed: the rows, the selected row's controls, the string and the buttons
    // follow, and the window hears of it.
    void listChanged();
    void rowSelected();
    void rowChecked(QListWidgetItem* item);
    void showEntry(const decoration::PictureEntry& entry);
    void resetControls();
    void settingChanged();
    void percentChanged(bool horizontal);
    void deleteClick();
    void moveClick(bool up);
    void colourClick();
    void updateButtons();
    void store();
    bool readable(const QString& path);
    bool pictureInPictureOpen() const;

    EditorHost& m_host;
    EditorState& m_state;
    std::function<QSize()> m_frame;
    PictureList m_list;
    bool m_loading = false;
    bool m_galleryFilled = false;
    OpenPicture m_openPicture;
    ColourChooser m_chooseColour;
    std::int64_t m_outlineColour = 16777215;

    QTabWidget* m_sources = nullptr; // the sticker gallery and the picture-in-picture page
    QScrollArea* m_gallery = nullptr;
    QWidget* m_galleryBody = nullptr;
    std::vector<QToolButton*> m_stickers;
    QPushButton* m_addPicture = nullptr;
    QListWidget* m_rows = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QPushButton* m_delete = nullptr;
    QScrollArea* m_settingsBox = nullptr;
    QSpinBox* m_left = nullptr;
    QSpinBox* m_top = nullptr;
    QSpinBox* m_widthPercent = nullptr;
    QSpinBox* m_heightPercent = nullptr;
    QSpinBox* m_alpha = nullptr;
    QSpinBox* m_rotation = nullptr;
    QComboBox* m_flip = nullptr;
    QComboBox* m_shape = nullptr;
    QSpinBox* m_outline = nullptr;
    QPushButton* m_colour = nullptr;
    QCheckBox* m_keep = nullptr;
};

} // namespace editor

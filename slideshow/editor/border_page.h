#pragma once
// The border page: the shipped border gallery ("pictures/rim/" of the program folder) and the
// imported one ("pictures/rim2/" of the data folder), each with the no-border item first; the
// import button and the imported gallery's menu (import, delete). It edits the EditorState's
// border path and tells the window after each change; the rules are border_gallery's.
//
// Main thread only. The host and the state outlive the page.

#include "slideshow/editor/border_gallery.h"
#include "slideshow/editor/editor_host.h"
#include "slideshow/editor/editor_state.h"

#include <QWidget>

#include <functional>

class QAction;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;

namespace editor {

class BorderPage : public QWidget {
    Q_OBJECT
public:
    BorderPage(EditorHost& host, EditorState& state, QWidget* parent = nullptr);

    // Fills the galleries (once) and selects the state's border where a gallery holds it.
    void load();

    // The import dialog: the chosen files (none when cancelled). The page asks Qt's dialog;
    // tests answer.
    using OpenBorders = std::function<QStringList(QWidget* parent, const QString& folder)>;
    void setOpenBorders(OpenBorders open) { m_openBorders = std::move(open); }
    // The copy attempt of imports (tests make it fail).
    void setCopyAttempt(files::CopyAttempt copy) { m_copy = std::move(copy); }

    QString importedFolder() const;
    // Controls, for the tests that press them. which: 0 shipped, 1 imported.
    QTabWidget* galleries() const { return m_galleries; }
    QListWidget* gallery(int which) const { return which == 0 ? m_shipped : m_imported; }
    QPushButton* importButton() const { return m_import; }
    QAction* importAction() const { return m_importAction; }
    QAction* deleteAction() const { return m_deleteAction; }

Q_SIGNALS:
    // The border changed: recompose the preview, enable Apply.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(QListWidget* list, const std::vector<BorderItem>& items);
    void appendItem(QListWidget* list, const BorderItem& item);
    void itemClicked(QListWidget* list);
    void importClick();
    void deleteClick();
    void showPages();
    void selectBorder();

    EditorHost& m_host;
    EditorState& m_state;
    bool m_filled = false;
    OpenBorders m_openBorders;
    files::CopyAttempt m_copy = files::copyFileOnce;
    QTabWidget* m_galleries = nullptr;
    QListWidget* m_shipped = nullptr;
    QListWidget* m_imported = nullptr;
    QPushButton* m_import = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_importAction = nullptr;
    QAction* m_deleteAction = nullptr;
};

} // namespace editor

#pragma once
// The editor's "apply to all" menu button: a checkable item per ApplyItem, shown by the page
// that is active when the menu opens; each click toggles its own tick and keeps the others.
//
// Main thread only.

#include "slideshow/editor/apply_to_all.h"
#include "slideshow/editor/editor_host.h"

#include <QToolButton>

#include <array>
#include <functional>

class QAction;
class QMenu;

namespace editor {

class ApplyAllButton : public QToolButton {
    Q_OBJECT
public:
    // activePage answers the Page bit of the page on top when the menu opens.
    ApplyAllButton(EditorHost& host, std::function<unsigned()> activePage,
                   QWidget* parent = nullptr);

    // The ticked items (ApplyItem bits).
    unsigned ticks() const;
    void clearTicks();
    QAction* action(ApplyItem item) const;
    QMenu* itemsMenu() const { return m_menu; }
    // Shows the items of the active page, as opening the menu does.
    void showItemsOfPage();

Q_SIGNALS:
    // An item was ticked or unticked.
    void ticksChanged();

private:
    std::function<unsigned()> m_activePage;
    QMenu* m_menu = nullptr;
    std::array<QAction*, 12> m_actions{};
};

} // namespace editor

/*
 * Builds the menu from kApplyItems and keeps each action in m_actions at its table index, so
 * ticks(), action() and showItemsOfPage() can walk both arrays in step. The ticks live only in the
 * actions' checked state. Opening the menu changes visibility alone, so an item ticked on one page
 * still counts in ticks() after another page hides it.
 */
#include "slideshow/editor/apply_all_button.h"

#include <QAction>
#include <QMenu>

namespace editor {

ApplyAllButton::ApplyAllButton(EditorHost& host, std::function<unsigned()> activePage,
                               QWidget* parent)
    : QToolButton(parent), m_activePage(std::move(activePage)) {
    setObjectName(QStringLiteral("btnApplyToAll"));
    setText(host.text("Editfrm", "ApplyToAll", "Apply to all"));
    setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(this);
    for (std::size_t i = 0; i < kApplyItems.size(); ++i) {
        const ApplyItemText& t = kApplyItems[i];
        const QString text =
            t.key ? host.text("Editfrm", t.key, t.english) : QString::fromUtf8(t.english);
        QAction* a = m_menu->addAction(text);
        a->setObjectName(QString::fromLatin1(t.name));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, &ApplyAllButton::ticksChanged);
        m_actions[i] = a;
        if (i == 0)
            m_menu->addSeparator();
    }
    setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &ApplyAllButton::showItemsOfPage);
}

unsigned ApplyAllButton::ticks() const {
    unsigned t = 0;
    for (std::size_t i = 0; i < kApplyItems.size(); ++i)
        if (m_actions[i]->isChecked())
            t |= kApplyItems[i].item;
    return t;
}

// setChecked() does not emit triggered, so clearing the ticks sends no ticksChanged.
void ApplyAllButton::clearTicks() {
    for (QAction* a : m_actions)
        a->setChecked(false);
}

QAction* ApplyAllButton::action(ApplyItem item) const {
    for (std::size_t i = 0; i < kApplyItems.size(); ++i)
        if (kApplyItems[i].item == item)
            return m_actions[i];
    return nullptr;
}

void ApplyAllButton::showItemsOfPage() {
    // Without an activePage function the page is 0, for which applyItemsShown() answers every
    // item.
    const unsigned shown = applyItemsShown(m_activePage ? m_activePage() : 0);
    for (std::size_t i = 0; i < kApplyItems.size(); ++i)
        m_actions[i]->setVisible(shown & kApplyItems[i].item);
}

} // namespace editor

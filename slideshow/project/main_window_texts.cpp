// GetLanguage: the interface texts of the main window's menus, buttons, list and labels.

#include "slideshow/project/main_window.h"
#include "slideshow/project/ui_texts.h"
#include "slideshow/storyboard/storyboard.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace project {

namespace {

// The menus' titles; the entries' and buttons' texts are in the command table.
struct MenuTitle {
    // Object key looked up in m_menus; a menu that is not there is skipped.
    const char* menu;
    // A null section means the key itself is the text, as in the last row of the table.
    TextRef title;
};
constexpr MenuTitle kMenuTitles[] = {
    {"menuFile", {"Menu", "File"}},
    {"menuEdit", {"ToolBar", "EditImage"}},
    {"menuActions", {"Menu", "Actions"}},
    {"menuHelp", {"Menu", "Help"}},
    {"menuTemplate", {nullptr, fixed::kTemplateMenu}},
};

// A hint "title@body" as a tool tip: the title in bold over the body.
QString hintToolTip(const QString& hint) {
    // Only the first '@' splits, so "Save@Mail a@b" gives the title "Save" and the body "Mail
    // a@b".
    const int at = hint.indexOf(QLatin1Char('@'));
    if (at < 0)
        return hint.toHtmlEscaped();
    // Both parts are escaped because the tool tip is rich text. The two-argument arg fills both
    // places in one pass, so a "%2" inside the title is not replaced by the body.
    return QStringLiteral("<b>%1</b><br>%2")
        .arg(hint.left(at).toHtmlEscaped(), hint.mid(at + 1).toHtmlEscaped());
}

// Resolves a table reference: with a section the text is looked up by section and key, without one
// the key is shown as it stands, read as UTF-8.
QString textOf(const TextRef& text) {
    if (!text.section)
        return QString::fromUtf8(text.key);
    return uiText(QString::fromLatin1(text.section), QString::fromLatin1(text.key));
}

} // namespace

// Writes the texts into widgets that already exist, found through the maps, the command table or
// their object names. Whatever is not found is passed over.
void MainWindow::applyTexts() {
    for (const MenuTitle& row : kMenuTitles)
        if (QMenu* menu = m_menus.value(QString::fromLatin1(row.menu)))
            menu->setTitle(textOf(row.title));
    // A command may have a menu entry, a button, both or neither, and a null key leaves the
    // present text alone.
    for (const CommandRow& row : kCommands) {
        QAction* action = menuEntry(row.command);
        if (action && row.menuText.key)
            action->setText(textOf(row.menuText));
        QToolButton* b = button(row.command);
        // A row without a caption ends here, so a button hint takes effect only beside a caption.
        if (!b || !row.buttonCaption.key)
            continue;
        b->setText(textOf(row.buttonCaption));
        if (row.buttonHint.key)
            b->setToolTip(hintToolTip(textOf(row.buttonHint)));
    }
    // The position in the preset list forms the action's key: preset 0 belongs to "menuTemplate0".
    for (int i = 0; i < int(fixed::kTemplatePresets.size()); ++i) {
        if (QAction* action = m_actions.value(QStringLiteral("menuTemplate%1").arg(i)))
            action->setText(QString::fromUtf8(fixed::kTemplatePresets[i]));
    }
    // Comes after the table loop, so these texts replace any that the command's row has set. The
    // caption just set doubles as the hint's title.
    if (QToolButton* share = button(Command::Share)) {
        share->setText(QString::fromUtf8(fixed::kShareCaption));
        share->setToolTip(
            hintToolTip(share->text() + QLatin1Char('@') + uiText(u"Share", u"Hint")));
    }
    if (QToolButton* templ = button(Command::Template)) {
        templ->setText(QString::fromUtf8(fixed::kTemplateButton));
        // Each '@' within the fixed hint becomes a newline before the parts are joined, so none of
        // them shows in the body.
        templ->setToolTip(hintToolTip(QString::fromUtf8(fixed::kTemplateHintTitle) +
                                      QLatin1Char('@') +
                                      QString(QString::fromUtf8(fixed::kTemplateHint))
                                          .replace(QLatin1Char('@'), QLatin1Char('\n'))));
    }
    // Order matters: four looked-up captions come first, then the fixed one as the fifth.
    QStringList columns;
    for (const char* key : {"Columns10", "Columns11", "Columns12", "Columns13"})
        columns << uiText(u"List", QString::fromLatin1(key));
    columns << QString::fromUtf8(fixed::kMusicOperationColumn);
    setMusicColumnCaptions(columns);
    m_storyboard->music().setDragHint(uiText(u"List", u"DrapHint"));
    // Replaces whatever the status label was showing.
    m_status->setText(uiText(u"Status", u"Ready"));
    const std::pair<const char*, const char*> labels[] = {{"lblProfile", "Formats"},
                                                          {"lblOutputForder", "OutputFolder"}};
    for (const auto& [name, key] : labels) {
        // The two labels take their texts from different sections. The QByteArray makes this a
        // comparison of characters, not of pointers.
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
            label->setText(QByteArray(key) == "Formats" ? uiText(u"Selectfrm", u"Formats")
                                                        : uiText(u"Main", u"OutputFolder"));
    }
    // The first of each pair must match the button's object name letter for letter, since
    // findChild searches by it.
    const std::pair<const char*, const char*> previewHints[] = {
        {"btnVertFlip", "Vertical"},     {"btnHoriFlip", "Horizontal"},
        {"btnTurnRigth90", "TurnRight"}, {"btnTurnRigth270", "TurnLeft"},
        {"btnTurnRigth180", "180"},      {"btnAddText", "AddTextHint"},
        {"btnAddEdge", "AddEdgeHint"}};
    for (const auto& [name, key] : previewHints) {
        if (auto* button = findChild<QToolButton*>(QString::fromLatin1(name)))
            button->setToolTip(hintToolTip(uiText(u"Editfrm", QString::fromLatin1(key))));
    }
    m_statusTemplate->setText(m_settings.ctCaption);
    m_imageHelp->setToolTip(QString::fromUtf8(fixed::kOpenTutorial));
    m_savingLabel->setText(QString::fromUtf8(fixed::kSaving));
}

} // namespace project

/*
 * Turns two facts about the lists and the open document's name into the flags of the menu entries.
 */
#include "slideshow/project/menu_rules.h"

#include <QFileInfo>

namespace project {

MenuState menuState(bool hasItems, bool hasSelection, const QString& currentDocument) {
    MenuState state;
    // Letter case is ignored, so "Show.PADX" is complete, while an empty path is not.
    const bool complete =
        QFileInfo(currentDocument).suffix().toLower().contains(QLatin1String("padx"));
    state.saveDocument = hasItems && !complete;
    state.saveCompleteDocument = hasItems;
    state.openFileLocation = hasSelection;
    return state;
}

} // namespace project

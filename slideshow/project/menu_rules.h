#pragma once
// Which main-menu entries are enabled, refreshed when the pointer enters the menu bar.

#include <QString>

namespace project {

struct MenuState {
    bool saveDocument = false;         // settings document: items, and the open one is no ".padx"
    bool saveCompleteDocument = false; // items in a list
    bool openFileLocation = false;     // an item selected in either list
};

MenuState menuState(bool hasItems, bool hasSelection, const QString& currentDocument);

} // namespace project

#pragma once
// Qt's own texts (file dialogs, standard dialog buttons, the edit menu of text boxes) in the
// language of the rest of the interface, from the translations that ship with Qt.

class QCoreApplication;
class QTranslator;

namespace skin {

// Installs Qt's Japanese translation ("qtbase_ja" in Qt's translations folder) on app. Returns
// the installed translator, owned by app (deleting it uninstalls it), or nullptr when the file
// is missing or unreadable, in which case Qt's texts stay English. Main thread, at start-up
// before the first window is built.
QTranslator* useJapaneseQtTexts(QCoreApplication& app);

} // namespace skin

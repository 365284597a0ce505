#pragma once
// The two document types in the user's desktop: a shared-mime-info entry for "*.pad" and
// "*.padx" (compound files), their icons and the program's desktop entry that opens them.
// Nothing system-wide is written.
//
// Main thread; the database refresh runs the desktop's tools and waits for them.

#include <QString>

#include <functional>

namespace project {

// Runs a program with arguments and waits; the program's own runs update-mime-database and
// update-desktop-database when they are installed.
using ToolRunner = std::function<void(const QString& program, const QStringList& arguments)>;

// Writes, under dataHome ($XDG_DATA_HOME), "applications/fotavia.desktop" (Exec: program, the
// absolute path, quoted, then %f), "mime/packages/fotavia-documents.xml" and the two icons,
// each only when it is missing or differs, and refreshes the databases after a write.
// Returns how many files were written.
int registerDocumentTypes(const QString& dataHome, const QString& program,
                          const ToolRunner& run = {});

} // namespace project

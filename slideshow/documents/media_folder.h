#pragma once
// The complete form's media: every file a list names is copied into the document's work
// folder under its own name, fitted into the 31 UTF-16 characters a stream name holds.
//
// Any thread; one object per save.

#include "slideshow/documents/list_file.h"

#include <QHash>
#include <QString>

namespace documents {

// The longest stream name a compound document holds, in UTF-16 code units.
inline constexpr int kMaxStreamName = 31;

// name (no folder) as a stream name: "/", "\", ":" and "!" replaced by "_", no leading ".",
// and when longer than maxLength the part before the extension cut so that it fits (the
// extension is kept when it fits itself).
QString fitStreamName(const QString& name, int maxLength = kMaxStreamName);

class MediaFolder : public MediaSink {
public:
    // folder: where the copies go; it must exist.
    explicit MediaFolder(QString folder);

    // Copies source into the folder (once per source; an identical file already there is
    // reused) and returns the copy's bare name. Fails with "Save file Error: " + source when
    // the copy failed.
    core::Result<QString> store(const QString& source) override;

private:
    QString m_folder;
    QHash<QString, QString> m_stored; // source path -> bare name in the folder
};

} // namespace documents

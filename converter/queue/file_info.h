#pragma once
// The file-information command's rules and contents: which entries show a window, and the
// tree of facts for a media file (from the media-information library) or for a DVD title or
// chapter (from the probe decoder on its "opendvd:" name). Main thread only; no widgets.

#include "converter/queue/task_queue.h"

#include <QString>

#include <optional>
#include <vector>

namespace queue {

// One line of the tree; top-level lines are sections.
struct InfoLine {
    QString text;
    std::vector<InfoLine> children;
};
using InfoTree = std::vector<InfoLine>;

enum class FileInfoKind { None, File, Dvd };
// What the command does for the first selected node: nothing without one and for discs and
// merge groups, a file's tree for files, a DVD tree for titles, chapters and the others.
FileInfoKind fileInfoKindFor(const QueueNode* node);

// The tree of a media file; nothing when the file does not exist.
std::optional<InfoTree> fileInfoTree(const QString& path);
// The tree of a DVD title or chapter node; nothing when the decoder cannot open its names.
std::optional<InfoTree> dvdInfoTree(const MyRec& rec);

} // namespace queue

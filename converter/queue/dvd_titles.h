#pragma once
// DVD sources in the queue: a disc node with one node per title and per chapter, each with its
// own task settings and "opendvd:" input name, and the rules of the title's stream choosers.
// Main thread only: adding reads the source's IFOs and probes its first title.

#include "converter/queue/add_files.h"
#include "converter/queue/task_queue.h"

#include <QString>
#include <QStringList>

namespace queue {

struct DvdAddOutcome {
    QueueNode* disc = nullptr; // the new disc node; null when nothing was added
    // An interface text to show in an error box (no titles found); empty when none.
    QString message;
    // The DVD layer's failure ("DVD plug-in library is not loaded."), shown as an error.
    QString error;
    // Some title was refused because its sectors are scrambled: the window says once that
    // the disc is copy-protected.
    bool copyProtected = false;
};

// The fixed text of the copy-protection box.
QString dvdCopyProtectedText();

// AddDVDTitlesToList: reads the source (a device, a folder with its trailing separator, or an
// ISO image) and appends its disc node. A title that cannot be read becomes an information
// line ("Title #2 is invalid"); the first title the decoder opens gives the facts that later
// titles and every chapter copy.
DvdAddOutcome addDvdTitlesToList(TaskQueue& queue, const QString& path, AddContext& context);

// "DVD  ( path )" without the path's trailing separator.
QString dvdDiscCaption(const QString& path);

// The audio chooser's items of a title or chapter node ("en AC3 2ch[x80]" per stream, then
// Main/NoAudio or Main/DisableAudio) and the item of its chosen stream.
QStringList dvdAudioItems(const DvdItem& item, int* selected = nullptr);
// The subtitle chooser's items ("en[x20]" per stream, then Main/NoSubtitle or
// Main/DisableSubtitle) and the item of its chosen stream.
QStringList dvdSubtitleItems(const DvdItem& item, int* selected = nullptr);

// A chooser's item k applied to a title or chapter node that is not a merge member: the
// record's chosen stream id changes (0 for the last item, which turns the stream off) and so
// do the input name's pair and the task's FileName. False for other nodes.
bool chooseDvdAudio(QueueNode& node, int k);
bool chooseDvdSubtitle(QueueNode& node, int k);
// The deinterlace box of a title or chapter node.
bool setDvdDeinterlace(QueueNode& node, bool on);

// One DVD source entry of the File, add-button and queue menus. The source to open travels as
// the entry's data (never cut back out of its caption).
struct DvdSourceItem {
    enum Kind { Drive, Folder, Image };
    Kind kind = Drive;
    QString caption;
    QString source;              // a drive entry's device or mount point; empty otherwise
    bool enabled = true;         // false for "No DVD Device found"
    int picture = -1;            // in the menus' picture list
    int tag = 0;                 // -1 folder, -2 image
    QList<DvdSourceItem> drives; // a drive entry with several drives: one sub-entry each
};
// The three entries for the drives found: the drive entry (disabled without a drive, a
// sub-menu with several), the folder entry and the image entry.
QList<DvdSourceItem> dvdSourceItems(const QStringList& drives);

} // namespace queue

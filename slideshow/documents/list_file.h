#pragma once
// List files (".lif"): one storyboard list as INI text, one numbered section per item with
// numbered keys, and in the picture list's file the show-wide sections. Reading is two steps:
// parseListFile() turns bytes into records and show-wide values exactly as stored (no file
// system, no board); resolveListFile() then makes paths whole, drops what is missing (with the
// message for each), replaces uninstalled caption fonts and turns stored picture geometry
// upright. writeListFile() is the inverse of both: it builds the whole file in memory.
//
// Files are written as UTF-16 LE with the byte-order mark; UTF-8 and legacy CP932 files are
// read too. Floats are written with 15 significant digits and read with "." or ",".
//
// All functions are pure apart from the FileQuery and MediaSink they are given; any thread.

#include "platform/core/result.h"
#include "slideshow/storyboard/my_rec.h"
#include "slideshow/storyboard/show_settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace documents {

inline constexpr int kListFileVersion = 200;

enum class ListKind { Pictures, Music };

// Settings form: paths as they lie on this computer. Complete form: the media are stored
// beside the list file and named by bare file name ("|Z:|" + name inside added-picture
// strings).
enum class SaveMode { Settings = 0, Complete = 1 };

// One item as stored: paths are the stored texts (full paths, or bare names in the complete
// form); ValueType tells picture (vtNone) from music (vtButton); Id is the stored text.
struct StoredItem {
    int section = 0; // the item's position in its list when it was written
    storyboard::MyRec rec;
};

struct ParsedListFile {
    // The file's version is newer than this program's: nothing else was read.
    bool refused = false;
    int version = kListFileVersion;
    std::vector<StoredItem> items;
    // Show-wide values; only when the file is a picture list's (its last item is a picture).
    bool hasShowWide = false;
    storyboard::ShowSettings show;
    // Options keys 0 and 1 were present (absent keys leave the window's choice alone).
    bool hasProfileId = false;
    bool hasProfileText = false;
};

// frameWidthText: what a music item without key 54 gets (the output frame width text).
ParsedListFile parseListFile(const QByteArray& bytes, const QString& frameWidthText = {});

// What the resolving and writing steps ask of the file system. Each member may be replaced by
// a test; system() answers from the disk, fonts from fontInstalled (which must be set).
struct FileQuery {
    std::function<bool(const QString& path)> exists;
    // The picture's EXIF orientation 1..8 (1 when none or unreadable).
    std::function<int(const QString& path)> orientation;
    std::function<bool(const QString& family)> fontInstalled;
    // Whether the clip at path is stored turned and must be turned upright, as a probe of the
    // clip answers it; when not set, the stored answer stands.
    std::function<bool(const QString& path)> clipNeedsTurn;

    static FileQuery system(std::function<bool(const QString& family)> fontInstalled);
};

struct ResolvedListFile {
    // Items whose file exists, in file order, paths whole, geometry upright.
    std::vector<StoredItem> items;
    bool hasShowWide = false;
    storyboard::ShowSettings show;
    bool hasProfileId = false;
    bool hasProfileText = false;
    // One message per missing file, in the order met (shown one by one).
    QStringList problems;
    // A caption font was not installed and was replaced by "Tahoma".
    bool fontReplaced = false;
};

// folder: the list file's folder (with or without a trailing '/'), used by the complete form.
ResolvedListFile resolveListFile(const ParsedListFile& parsed, SaveMode mode, const QString& folder,
                                 const FileQuery& query);

// Where the complete form puts a medium: stores source beside the list file and returns the
// bare name it got there; an error names the source. Called once per file key.
class MediaSink {
public:
    virtual ~MediaSink() = default;
    virtual core::Result<QString> store(const QString& source) = 0;
};

struct ListWriteResult {
    QByteArray bytes;
    // Saving-error messages for missing files (items left out, other paths kept).
    QStringList problems;
};

// The list file of items (one list, in order). show: the picture list's show-wide values,
// null for the music list. sink: required in the complete form, unused otherwise. Fails only
// when the sink fails (the caller must not write the document then).
core::Result<ListWriteResult> writeListFile(const std::vector<storyboard::MyRec>& items,
                                            ListKind kind, const storyboard::ShowSettings* show,
                                            SaveMode mode, MediaSink* sink, const FileQuery& query);

// The saving-error and opening-error messages for a missing file.
QString missingOnSaveMessage(const QString& path);
QString missingOnOpenMessage(const QString& path);

} // namespace documents

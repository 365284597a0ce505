/*
 * Packs the files of a folder into one compound document, a stream per file, and unpacks such a
 * document into a folder again, using libgsf for the format. Packing builds a temporary file
 * beside the target and renames it over the target as the last step, so a failure before that
 * leaves an existing document as it was. Unpacking first walks the directory and checks each
 * stream it will extract, then writes the files. The reader's complaints arrive through a log
 * handler and a per-thread counter, which must be reset before a document is opened.
 */
#include "slideshow/documents/compound_document.h"

#include "platform/files/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace documents {

namespace {

// Also the step of progress: the hook runs, and the unpacked byte count grows, once per chunk.
constexpr qint64 kChunkBytes = 1024 * 1024;
// Counted in UTF-16 units, as QString::size() does; a compound-file directory entry has room for
// 31 and a terminating null.
constexpr int kMaxStreamUnits = 31;

// Drops one reference, so a GPtr must be given a reference it owns.
struct GObjectUnref {
    void operator()(void* p) const {
        if (p)
            g_object_unref(p);
    }
};
template <typename T> using GPtr = std::unique_ptr<T, GObjectUnref>;

// The compound-file reader skips a directory entry it finds inconsistent (a stream larger
// than the file, for one) with a critical message and goes on without it. Such a document is
// damaged: the messages are counted per thread, and a read that met one is refused.
thread_local int t_readerComplaints = 0;

// GLib runs the handler on the thread that logs, so the count lands with the read that caused it.
void countComplaint(const gchar*, GLogLevelFlags, const gchar*, gpointer) {
    ++t_readerComplaints;
}

void watchReaderComplaints() {
    // The static initializer runs once even when several threads arrive together. The handler
    // itself applies to the whole process and takes the place of GLib's default output for these
    // messages.
    static const bool installed = [] {
        g_log_set_handler("libgsf:msole",
                          GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING |
                                         G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                          countComplaint, nullptr);
        return true;
    }();
    (void)installed;
}

// Takes ownership: the error is freed here and must not be used afterwards. Null is accepted.
QString errorText(GError* error) {
    if (!error)
        return QStringLiteral("unknown error");
    const QString text = QString::fromUtf8(error->message);
    g_error_free(error);
    return text;
}

// The name is appended to the target folder when unpacking, so a separator would lead to another
// place; refusing a leading dot covers "." and ".." as well.
bool acceptableStreamName(const QString& name) {
    if (name.isEmpty() || name.startsWith(u'.'))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

core::Status copyIntoStream(const QString& path, GsfOutput* stream, const QString& name,
                            const PackChunkHook& hook) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return core::fail(QStringLiteral("cannot read ") + path);
    std::vector<char> buffer(static_cast<std::size_t>(kChunkBytes));
    for (;;) {
        const qint64 got = file.read(buffer.data(), kChunkBytes);
        // A negative count is a read error and zero is the end of the file; mixing them up would
        // store a truncated stream as complete. An empty file ends here without a call to the
        // hook.
        if (got < 0)
            return core::fail(QStringLiteral("cannot read ") + path);
        if (got == 0)
            return core::Status{};
        if (!gsf_output_write(stream, std::size_t(got),
                              reinterpret_cast<const guint8*>(buffer.data())))
            return core::fail(QStringLiteral("cannot write the stream ") + name);
        if (hook)
            hook(name);
    }
}

// Packs into target (a fresh file); the caller renames it into place.
core::Status packInto(const QStringList& files, const QString& target, const PackChunkHook& hook) {
    GError* error = nullptr;
    GPtr<GsfOutput> sink(
        GSF_OUTPUT(gsf_output_stdio_new(QFile::encodeName(target).constData(), &error)));
    if (!sink)
        return core::fail(errorText(error));
    GPtr<GsfOutfile> ole(gsf_outfile_msole_new(sink.get()));
    if (!ole)
        return core::fail(QStringLiteral("cannot create the document"));
    core::Status status = core::Status{};
    for (const QString& path : files) {
        const QString name = QFileInfo(path).fileName();
        const QByteArray utf8 = name.toUtf8();
        // FALSE asks for a plain stream and not a sub-storage, which unpacking would take as the
        // end of the files.
        GPtr<GsfOutput> stream(gsf_outfile_new_child(ole.get(), utf8.constData(), FALSE));
        if (!stream) {
            status = core::fail(QStringLiteral("cannot add the stream ") + name);
            break;
        }
        status = copyIntoStream(path, stream.get(), name, hook);
        // The stream is closed even after a failed copy, but a failed close is reported just when
        // the copy went well, so the first error is the one returned.
        const bool closed = gsf_output_close(stream.get());
        if (status.ok() && !closed)
            status = core::fail(QStringLiteral("cannot write the stream ") + name);
        if (!status.ok())
            break;
    }
    // Runs after a failure too. Closing the container completes the document, so its result
    // decides success even when every stream was written.
    const bool oleClosed = gsf_output_close(GSF_OUTPUT(ole.get()));
    if (!gsf_output_is_closed(sink.get()))
        (void)gsf_output_close(sink.get());
    if (status.ok() && !oleClosed)
        status = core::fail(QStringLiteral("cannot finish the document"));
    return status;
}

// The process's file mode mask, read without changing it (umask() would, for every thread).
mode_t processUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // The mask is printed in octal: "0022" must be read in base 8 to give 18, the
                // value of 022.
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    // Used when the status file cannot be opened or has no readable mask line.
    return 022;
}

// Keeps a checked stream open until the writing pass. The owned input makes the entry move-only.
struct StreamEntry {
    QString name;
    qint64 size = 0;
    GPtr<GsfInput> input;
};

} // namespace

core::Status packFolderToDocument(const QString& folder, const QString& document,
                                  const PackChunkHook& hook) {
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        return core::fail(QStringLiteral("no folder ") + folder);
    QStringList files;
    files::findFilesByMask(files, folder, QStringLiteral("*"));
    QStringList kept;
    for (const QString& path : files) {
        const QString name = QFileInfo(path).fileName();
        // Unpacking refuses a whole document over one name with a leading dot, so such files are
        // left out here.
        if (name.startsWith(u'.'))
            continue;
        if (name.size() > kMaxStreamUnits)
            return core::fail(QStringLiteral("the name is too long for a document: ") + name);
        kept << path;
    }
    const QFileInfo target(document);
    if (!QDir().mkpath(target.absolutePath()))
        return core::fail(QStringLiteral("cannot create ") + target.absolutePath());
    // Created in the target's own folder because rename() works just within one file system. Until
    // auto-removal is switched off at the end, each early return deletes this file.
    QTemporaryFile temporary(target.absoluteFilePath() + QStringLiteral(".XXXXXX.part"));
    temporary.setAutoRemove(true);
    if (!temporary.open())
        return core::fail(QStringLiteral("cannot create ") + temporary.fileName());
    // packInto() opens the file again by name; the object keeps the name and the duty to remove
    // it.
    temporary.close();
    const core::Status packed = packInto(kept, temporary.fileName(), hook);
    if (!packed.ok())
        return packed;
    // A new document gets the usual mode for the user's mask, a replaced one keeps its own
    // (the temporary file was made private).
    const mode_t mask = processUmask();
    struct stat old {};
    // An existing document passes on its permission bits; otherwise a mask of 022 turns 0666 into
    // 0644.
    const mode_t mode = ::stat(QFile::encodeName(target.absoluteFilePath()).constData(), &old) == 0
                            ? (old.st_mode & 07777)
                            : (0666 & ~mask);
    ::chmod(QFile::encodeName(temporary.fileName()).constData(), mode);
    const QByteArray from = QFile::encodeName(temporary.fileName());
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    // Replaces an existing target in one step, which QFile::rename() would refuse to do.
    if (std::rename(from.constData(), to.constData()) != 0)
        return core::fail(QStringLiteral("cannot replace ") + document);
    temporary.setAutoRemove(false);
    return core::Status{};
}

core::Status unpackDocumentToFolder(const QString& document, const QString& folder,
                                    std::atomic<qint64>* unpackedBytes) {
    const QFileInfo info(document);
    if (!info.isFile())
        return core::fail(QStringLiteral("no document ") + document);
    if (!QDir().mkpath(folder))
        return core::fail(QStringLiteral("cannot create ") + folder);
    if (unpackedBytes)
        unpackedBytes->store(0);
    watchReaderComplaints();
    // Opening the container already reads the directory, so the reset has to come before it; a
    // count left by an earlier document on this thread would refuse this one.
    t_readerComplaints = 0;
    GError* error = nullptr;
    GPtr<GsfInput> input(gsf_input_stdio_new(QFile::encodeName(document).constData(), &error));
    if (!input)
        return core::fail(errorText(error));
    GPtr<GsfInfile> ole(gsf_infile_msole_new(input.get(), &error));
    if (!ole)
        return core::fail(errorText(error));
    const qint64 documentSize = gsf_input_size(input.get());

    // Every stream is checked before anything is written.
    std::vector<StreamEntry> streams;
    const int count = gsf_infile_num_children(ole.get());
    for (int i = 0; i < count; ++i) {
        GPtr<GsfInput> child(gsf_infile_child_by_index(ole.get(), i));
        if (!child)
            return core::fail(QStringLiteral("unreadable stream"));
        // A plain stream reports -1 children, so zero or more means a storage, even an empty one.
        // Entries after it are not looked at.
        if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0)
            break; // a sub-storage ends the document's files
        const char* rawName = gsf_infile_name_by_index(ole.get(), i);
        const QString name = rawName ? QString::fromUtf8(rawName) : QString();
        if (!acceptableStreamName(name))
            return core::fail(QStringLiteral("a stream name that is no file name"));
        const qint64 size = gsf_input_size(child.get());
        // The size comes from the document itself, so it is checked against the real file length
        // before it controls the copy loop.
        if (size < 0 || size > documentSize)
            return core::fail(QStringLiteral("a stream larger than the document: ") + name);
        streams.push_back(StreamEntry{name, size, std::move(child)});
    }
    // Asked after the loop so that complaints raised while opening the children count as well. A
    // skipped entry would otherwise go unnoticed, as it is simply absent from the list.
    if (t_readerComplaints > 0)
        return core::fail(QStringLiteral("a damaged directory"));

    QString base = folder;
    if (!base.endsWith(u'/'))
        base += QLatin1Char('/');
    // Existing files of the same name are overwritten. A failure from here on leaves the files
    // written so far in the folder.
    for (StreamEntry& s : streams) {
        QFile out(base + s.name);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return core::fail(QStringLiteral("cannot write ") + out.fileName());
        qint64 left = s.size;
        while (left > 0) {
            const qint64 n = std::min(left, kChunkBytes);
            // With no buffer given, the library returns its own, which is valid until the next
            // read, so the data is written out at once. A stream of 2.5 MiB takes three rounds: 1,
            // 1 and 0.5 MiB.
            const guint8* data = gsf_input_read(s.input.get(), std::size_t(n), nullptr);
            if (!data)
                return core::fail(QStringLiteral("the document ends inside ") + s.name);
            if (out.write(reinterpret_cast<const char*>(data), n) != n)
                return core::fail(QStringLiteral("cannot write ") + out.fileName());
            left -= n;
            if (unpackedBytes)
                unpackedBytes->fetch_add(n);
        }
        // QFile buffers its writes, so a full disk may show up just here; the destructor could not
        // report it.
        if (!out.flush())
            return core::fail(QStringLiteral("cannot write ") + out.fileName());
    }
    return core::Status{};
}

} // namespace documents

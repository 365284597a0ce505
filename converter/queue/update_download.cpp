/*
 * Fetches a file in byte ranges, one thread per range, and joins the ranges into one file that
 * gets its final name after the checks have passed. run() reads the manifest on disk first and
 * returns a finished download, continues the piece files or starts clean. The threads share
 * vectors in which each writes just its own slot; apart from the atomic byte counters these are
 * read after the joins. A failed transfer normally leaves pieces and manifest for the next run(),
 * while signs that the pieces belong to another file, or a rejected merge, delete them.
 */
#include "converter/queue/update_download.h"

#include "platform/sys/disk_space.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <mutex>
#include <thread>

namespace queue {

namespace {

// A missing file and a text that does not parse both give nullopt, so the callers treat either as
// no earlier download.
std::optional<UpdateManifest> readManifest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return UpdateManifest::fromText(QString::fromUtf8(f.readAll()));
}

bool writeManifest(const QString& path, const UpdateManifest& m) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(m.toText().toUtf8()) >= 0;
}

UpdateOutcome failed(const QString& error) {
    UpdateOutcome o;
    o.error = error;
    return o;
}

constexpr QFile::Permissions kKeptMode =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther; // 0644

} // namespace

UpdateDownloader::UpdateDownloader(QString folder, http::ClientOptions options)
    : m_folder(std::move(folder)), m_options(std::move(options)) {}

// Names are computed from reply.size and the numbers 1 to count, and missing files are ignored.
// The manifest goes too, since run() would otherwise take the resume path with the pieces gone.
void UpdateDownloader::removePieces(const UpdateReply& reply, int count) const {
    for (int n = 1; n <= count; ++n)
        QFile::remove(updatePieceFileName(m_folder, reply.size, n));
    QFile::remove(manifestPath());
}

// Repeats the manifest test that run() uses for its resume flag, so the two must be changed
// together. The manifest is written before the first byte arrives, which is why a piece file is
// looked for as well.
bool UpdateDownloader::willResume(const UpdateReply& reply) const {
    const int count = int(planUpdatePieces(reply.size, reply.threads).size());
    const std::optional<UpdateManifest> old = readManifest(manifestPath());
    if (!old || old->complete || !old->sameDownload(reply.url, reply.size, count))
        return false;
    for (int n = 1; n <= count; ++n)
        if (QFileInfo::exists(updatePieceFileName(m_folder, reply.size, n)))
            return true;
    return false;
}

UpdateOutcome UpdateDownloader::run(const UpdateReply& reply, std::atomic<bool>* cancel,
                                    const std::function<void(int64_t)>& progress) {
    if (!http::isWebAddress(reply.url) || reply.size <= 0)
        return failed(QStringLiteral("No installer to download"));
    // The folder must exist before the free space is asked for and the manifest is written; the
    // result is not tested here because a missing folder makes the manifest write fail.
    QDir().mkpath(m_folder);
    const std::vector<UpdatePiece> pieces = planUpdatePieces(reply.size, reply.threads);
    const int count = int(pieces.size());
    const std::optional<UpdateManifest> old = readManifest(manifestPath());

    // A complete earlier download of the same installer is kept as it is.
    if (old && old->complete && old->sameDownload(reply.url, reply.size, count) &&
        QFileInfo(installerPath()).size() == reply.size) {
        // Returned before any request is sent. Manifest and file size must both agree, so a
        // deleted or shortened installer leads to a new download.
        UpdateOutcome o;
        o.done = o.reused = true;
        o.file = installerPath();
        return o;
    }
    // Unknown free space counts as too little, and the whole size is required even when pieces are
    // already there.
    const auto free = sys::freeDiskBytes(m_folder);
    if (!free || *free < reply.size)
        return failed(QStringLiteral("Not enough free space for the update"));

    UpdateManifest manifest{reply.url, reply.size, count, {}, false};
    // The piece count is part of the match because it sets the borders: 1000 bytes in 4 pieces
    // start piece 2 at byte 250, in 5 pieces at byte 200, so stored pieces would not fit a changed
    // plan.
    const bool resume = old && !old->complete && old->sameDownload(reply.url, reply.size, count);
    if (resume)
        manifest = *old;
    else
        removePieces(reply, count);
    // QFile::rename() does not replace an existing file, so the final rename depends on this
    // removal.
    QFile::remove(installerPath());
    if (!writeManifest(manifestPath(), manifest))
        return failed(QStringLiteral("The update folder cannot be written"));

    // One thread per piece; each piece keeps its own outcome and validator.
    std::vector<QString> errors(pieces.size()), validators(pieces.size());
    std::vector<int> codes(pieces.size(), 0);
    // Sized once and never grown, because atomics can be neither copied nor moved.
    std::vector<std::atomic<int64_t>> onDisk(pieces.size());
    std::mutex progressMutex;
    // Adds up the counters of all pieces; the mutex keeps calls to progress from overlapping when
    // several threads report together.
    auto report = [&] {
        if (!progress)
            return;
        int64_t total = 0;
        for (const auto& b : onDisk)
            total += b.load();
        std::lock_guard lock(progressMutex);
        progress(total);
    };
    std::vector<std::thread> threads;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // i is captured by value because the loop goes on changing it. The other locals are
        // captured by reference and stay valid because run() joins the threads before it returns.
        threads.emplace_back([&, i] {
            const UpdatePiece& p = pieces[i];
            const QString file = updatePieceFileName(m_folder, reply.size, p.number);
            const int64_t have = resume ? QFileInfo(file).size() : 0;
            const auto point = resumePoint(p, have);
            // No resume point means there is nothing to request: the piece is either complete,
            // which is fine, or too long, which is an error.
            if (!point) {
                if (have != p.length())
                    errors[i] = QStringLiteral("Piece %1 is longer than its range").arg(p.number);
                onDisk[i] = have;
                return;
            }
            // Cuts off the last stored byte, which the range brings again. For a piece of bytes
            // 200 to 399 with 50 bytes stored, the file shrinks to 49 and bytes 249 to 399 are
            // requested: 49 + 151 = 200.
            QFile::resize(file, point->filePosition);
            onDisk[i] = point->filePosition;
            http::ClientOptions options = m_options;
            options.cancel = cancel;
            // now counts the bytes of this request, so base adds what the file held before it.
            options.progress = [&, i, base = point->filePosition](int64_t now, int64_t) {
                onDisk[i] = base + now;
                report();
            };
            http::Client client(options);
            // All threads read manifest.validator without a lock; it must not change until they
            // are joined.
            const auto r =
                client.getRange(reply.url, {point->rangeFirst, p.last}, file, manifest.validator);
            if (!r) {
                errors[i] = r.errorText();
                codes[i] = r.error().code;
                return;
            }
            // The entity tag is preferred, and Last-Modified stands in when the server sends none.
            validators[i] = r->etag.isEmpty() ? r->lastModified : r->etag;
        });
    }
    for (std::thread& t : threads)
        t.join();

    UpdateOutcome o;
    o.resumed = resume;
    // One validator for every answer; another one means another file: start over.
    QString validator = manifest.validator;
    // Failed pieces and pieces that needed no request left an empty entry and are skipped. On a
    // resume the stored validator is the reference, otherwise the first one found.
    for (const QString& v : validators) {
        if (v.isEmpty())
            continue;
        if (!validator.isEmpty() && v != validator) {
            removePieces(reply, count);
            o.error = QStringLiteral("The installer changed during the download");
            return o;
        }
        validator = v;
    }
    // Stored before the errors are looked at, so that an attempt with failed pieces still leaves
    // the validator for its resume.
    manifest.validator = validator;
    (void)writeManifest(manifestPath(), manifest);
    // The lowest-numbered failed piece supplies the error text.
    for (size_t i = 0; i < errors.size(); ++i) {
        if (errors[i].isEmpty())
            continue;
        // A resumed piece answered with something else than its range: the validator sent
        // as If-Range no longer matches, so the pieces belong to another file.
        if (resume && codes[i] == http::kStatus)
            removePieces(reply, count);
        o.error = errors[i]; // else the pieces stay for a resume
        return o;
    }

    // The merge: every piece whole, in order.
    const QString partial = installerPath() + QStringLiteral(".part");
    // Merging under another name keeps a half-written file from ever standing at installerPath().
    QFile out(partial);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failed(QStringLiteral("The installer cannot be written"));
    QCryptographicHash sha(QCryptographicHash::Sha256);
    QByteArray head;
    for (const UpdatePiece& p : pieces) {
        QFile in(updatePieceFileName(m_folder, reply.size, p.number));
        // Leaves the pieces and the manifest in place, unlike reject() below, so the next run()
        // can complete the short piece.
        if (!in.open(QIODevice::ReadOnly) || in.size() != p.length()) {
            out.remove();
            return failed(QStringLiteral("Piece %1 is incomplete").arg(p.number));
        }
        const QByteArray bytes = in.readAll();
        if (head.isEmpty())
            head = bytes.left(2);
        // The digest is fed with the same bytes in the same order as the file, which saves reading
        // the merged file again.
        sha.addData(bytes);
        out.write(bytes);
    }
    // Flushes what is still buffered; the size test below needs the final length. That test also
    // catches a short write, as the results of write() are not looked at one by one.
    out.close();
    // For failures after the merge: the pieces are whole by then, and a resume would only merge
    // the same bytes again.
    auto reject = [&](const QString& why) {
        QFile::remove(partial);
        removePieces(reply, count);
        return failed(why);
    };
    if (QFileInfo(partial).size() != reply.size)
        return reject(QStringLiteral("The installer has not the announced size"));
    if (head != "MZ")
        return reject(QStringLiteral("The download is not a Windows installer"));
    const bool https = QUrl(reply.url).scheme().toLower() == QLatin1String("https");
    if (https && !reply.sha256.isEmpty()) {
        // Compared as text, which works because toHex() writes lower case and parseUpdateReply()
        // lowers the announced digest.
        if (QString::fromLatin1(sha.result().toHex()) != reply.sha256)
            return reject(QStringLiteral("The installer's digest does not match"));
        o.digestChecked = true;
    }
    if (!QFile::rename(partial, installerPath()))
        return reject(QStringLiteral("The installer cannot be kept"));
    QFile::setPermissions(installerPath(), kKeptMode);
    for (const UpdatePiece& p : pieces)
        QFile::remove(updatePieceFileName(m_folder, reply.size, p.number));
    // Marked complete after the rename, so a stop in between leaves a manifest that does not claim
    // a finished installer.
    manifest.complete = true;
    (void)writeManifest(manifestPath(), manifest);
    o.done = true;
    o.file = installerPath();
    return o;
}

} // namespace queue

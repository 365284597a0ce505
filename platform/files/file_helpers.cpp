/*
 * Finds and deletes files by wildcard mask, compares file contents, picks free names and copies
 * files with retries. A mask becomes an anchored, case-insensitive expression that serves both the
 * single-name test and the folder listing, and deletion works on that listing. The naming
 * functions only choose a path and write nothing. The retry function runs whatever copy attempt it
 * is given, so its rules for tries, delays and errors do not depend on copyFileOnce.
 */
#include "platform/files/file_helpers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <vector>

namespace files {

namespace {

QRegularExpression maskExpression(const QString& mask) {
    QString body = mask;
    QString tail;
    // "name.*" also matches "name" without any extension.
    if (body.endsWith(QLatin1String(".*"))) {
        // The dot goes with the star and comes back in an optional group: "movie.*" matches
        // "movie" and "movie.avi" but not "movies.avi".
        body.chop(2);
        tail = QStringLiteral("(?:\\..*)?");
    }
    QString pattern;
    pattern.reserve(body.size() * 2 + 16);
    for (const QChar c : body) {
        if (c == QLatin1Char('*'))
            pattern += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            pattern += QLatin1Char('.');
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    pattern += tail;
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

QString normalisedFolder(const QString& folder) {
    QString result = folder.trimmed();
    // listInto joins folder and name by plain concatenation and relies on this slash.
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

bool nameLess(const QString& a, const QString& b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    if (folded != 0)
        return folded < 0;
    return a < b; // names differing only in case keep a stable order
}

void listInto(QStringList& list, const QString& folder, const QRegularExpression& expression,
              bool recurse) {
    QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    std::vector<QFileInfo> filesFound;
    std::vector<QFileInfo> foldersFound;
    for (const QFileInfo& info : entries) {
        // The mask applies to folder names as well: a recursive search for "*.avi" enters only
        // folders whose own names end in .avi, while "*" lets every name through.
        if (!expression.match(info.fileName()).hasMatch())
            continue;
        if (info.isDir()) {
            // Linked folders are neither listed nor entered, so a link that points back up cannot
            // make the recursion endless.
            if (!info.isSymLink())
                foldersFound.push_back(info);
        } else {
            filesFound.push_back(info);
        }
    }
    const auto byName = [](const QFileInfo& a, const QFileInfo& b) {
        return nameLess(a.fileName(), b.fileName());
    };
    std::sort(filesFound.begin(), filesFound.end(), byName);
    // A folder's own files come before those of its subfolders, each group sorted by name.
    for (const QFileInfo& info : filesFound)
        list.append(folder + info.fileName());
    if (!recurse)
        return;
    std::sort(foldersFound.begin(), foldersFound.end(), byName);
    for (const QFileInfo& info : foldersFound)
        listInto(list, folder + info.fileName() + QLatin1Char('/'), expression, true);
}

} // namespace

bool matchesMask(const QString& name, const QString& mask) {
    if (mask.isEmpty())
        return false;
    return maskExpression(mask).match(name).hasMatch();
}

void findFilesByMask(QStringList& list, const QString& folder, const QString& mask, bool recurse) {
    const QString base = normalisedFolder(folder);
    // A blank folder has to be caught separately, since normalisedFolder turns it into "/", which
    // exists. The list is emptied here, whereas a search that runs appends to what the list
    // already holds.
    if (folder.trimmed().isEmpty() || !QFileInfo(base).isDir()) {
        list.clear();
        return;
    }
    if (mask.isEmpty())
        return;
    listInto(list, base, maskExpression(mask), recurse);
}

int deleteFilesByMask(const QString& folder, const QString& mask) {
    QStringList found;
    // The search is finished before the first removal and stays out of subfolders. A file that
    // cannot be removed is passed over and not counted.
    findFilesByMask(found, folder, mask, false);
    int deleted = 0;
    for (const QString& path : found) {
        if (QFile::remove(path))
            ++deleted;
    }
    return deleted;
}

bool sameFileContent(const QString& fileA, const QString& fileB, qint64 bufferBytes) {
    QFile a(fileA);
    QFile b(fileB);
    if (!QFileInfo(fileA).isFile() || !QFileInfo(fileB).isFile())
        return false;
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    // Two empty files count as different, so uniqueCopyName looks for a new name when the
    // destination is empty instead of returning the source.
    if (a.size() != b.size() || a.size() == 0)
        return false;
    if (bufferBytes <= 0)
        bufferBytes = kDefaultCompareBlockBytes;
    // Never hold more than the file needs: a small file gets a small buffer.
    const qint64 block = std::min(bufferBytes, a.size());
    QByteArray bufferA(block, Qt::Uninitialized);
    QByteArray bufferB(block, Qt::Uninitialized);
    for (;;) {
        const qint64 readA = a.read(bufferA.data(), block);
        const qint64 readB = b.read(bufferB.data(), block);
        if (readA < 0 || readB < 0 || readA != readB)
            return false;
        // Both reads returned the same count, so 0 means that the files ended together without a
        // difference.
        if (readA == 0)
            return true;
        if (std::memcmp(bufferA.constData(), bufferB.constData(), size_t(readA)) != 0)
            return false;
    }
}

QString uniqueName(const QString& path, const PathTaken& taken) {
    if (!taken(path))
        return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash + 1);
    const QString fileName = path.mid(slash + 1);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A leading dot belongs to the name and starts no extension: "clip.avi" becomes "clip_1.avi",
    // but ".profile" becomes ".profile_1".
    const QString extension = dot > 0 ? fileName.mid(dot) : QString();
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    // There is no upper limit; the loop relies on taken turning false for some number.
    for (qint64 n = 1;; ++n) {
        const QString candidate = folder + stem + QLatin1Char('_') + QString::number(n) + extension;
        if (!taken(candidate))
            return candidate;
    }
}

QString uniqueCopyName(const QString& source, const QString& destination) {
    if (!QFileInfo(destination).exists())
        return destination;
    if (sameFileContent(source, destination, kDefaultCompareBlockBytes))
        return source;
    // exists follows links and is false for a dangling one, so the link test keeps such a name
    // from being chosen.
    return uniqueName(destination, [](const QString& candidate) {
        return QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink();
    });
}

core::Status copyFileOnce(const QString& source, const QString& destination) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return core::fail(QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
    // QSaveFile writes to a temporary file and replaces the destination only in commit, so an
    // error on the way leaves an earlier file as it was.
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return core::fail(
            QStringLiteral("cannot write %1: %2").arg(destination, out.errorString()));
    constexpr qint64 kChunk = 1 << 20;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), kChunk);
        if (got < 0) {
            out.cancelWriting();
            return core::fail(QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
        }
        if (got == 0)
            break;
        if (out.write(buffer.constData(), got) != got) {
            out.cancelWriting();
            return core::fail(
                QStringLiteral("cannot write %1: %2").arg(destination, out.errorString()));
        }
    }
    if (!out.commit())
        return core::fail(
            QStringLiteral("cannot write %1: %2").arg(destination, out.errorString()));
    const QDateTime modified = QFileInfo(source).lastModified();
    QFile done(destination);
    // WriteOnly alone would truncate the file just written. The time is set after commit, and
    // failing to set it does not fail the copy.
    if (done.open(QIODevice::ReadWrite))
        done.setFileTime(modified, QFileDevice::FileModificationTime);
    return {};
}

core::Status copyFileRetryWith(const QString& source, const QString& destination,
                               const CopyAttempt& attempt, int tries, int retryDelayMs) {
    // At least one attempt is made, so last holds a real failure when its error is read after the
    // loop.
    tries = std::max(tries, 1);
    core::Status last;
    for (int i = 0; i < tries; ++i) {
        // Waits only between attempts: 3 tries with 500 ms sleep at most twice, 1 second in all,
        // and block the calling thread meanwhile.
        if (i > 0 && retryDelayMs > 0)
            QThread::msleep(static_cast<unsigned long>(retryDelayMs));
        last = attempt(source, destination);
        if (last.ok())
            return last;
    }
    // The last attempt's message is replaced, but its error code is passed on.
    return core::Error{QStringLiteral("Save file Error: ") + source, last.error().code};
}

core::Status copyFileRetry(const QString& source, const QString& destination, int tries,
                           int retryDelayMs) {
    return copyFileRetryWith(source, destination, copyFileOnce, tries, retryDelayMs);
}

} // namespace files

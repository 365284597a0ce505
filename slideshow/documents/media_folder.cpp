#include "slideshow/documents/media_folder.h"

#include "platform/files/file_helpers.h"

#include <QFileInfo>

namespace documents {

namespace {

// Room for "_" and up to three digits of a unique-name counter.
constexpr int kCounterRoom = 4;

QString extensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.mid(dot) : QString();
}

} // namespace

QString fitStreamName(const QString& name, int maxLength) {
    QString out = name;
    for (QChar& c : out) {
        if (c == u'/' || c == u'\\' || c == u':' || c == u'!' || c.unicode() < 0x20)
            c = u'_';
    }
    while (out.startsWith(u'.'))
        out[0] = u'_';
    if (out.isEmpty())
        out = QStringLiteral("_");
    if (out.size() <= maxLength)
        return out;
    QString ext = extensionOf(out);
    if (ext.size() >= maxLength)
        ext.clear();
    QString stem = out.left(out.size() - ext.size()).left(maxLength - ext.size());
    // Never cut a surrogate pair in half.
    if (!stem.isEmpty() && stem.back().isHighSurrogate())
        stem.chop(1);
    return stem + ext;
}

MediaFolder::MediaFolder(QString folder) : m_folder(std::move(folder)) {
    if (!m_folder.endsWith(u'/'))
        m_folder += QLatin1Char('/');
}

core::Result<QString> MediaFolder::store(const QString& source) {
    if (const auto it = m_stored.constFind(source); it != m_stored.constEnd())
        return it.value();
    // The first name that is free or already holds the same bytes.
    const auto taken = [&source](const QString& path) {
        return QFileInfo::exists(path) && !files::sameFileContent(source, path);
    };
    const QString fitted = fitStreamName(QFileInfo(source).fileName());
    QString target = files::uniqueName(m_folder + fitted, taken);
    if (QFileInfo(target).fileName().size() > kMaxStreamName) {
        // The counter made the name too long: cut it so that every counter fits.
        target = files::uniqueName(m_folder + fitStreamName(fitted, kMaxStreamName - kCounterRoom),
                                   taken);
    }
    if (!QFileInfo::exists(target)) {
        const core::Status copied = files::copyFileRetry(source, target);
        if (!copied.ok())
            return core::fail(QStringLiteral("Save file Error: ") + source);
    }
    const QString name = QFileInfo(target).fileName();
    m_stored.insert(source, name);
    return name;
}

} // namespace documents

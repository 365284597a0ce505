/*
 * Carries out a ScriptPlan on disk: the private folder comes first, then the links, then each
 * subtitle copy with its style file, and the script last. A script's path is therefore returned
 * only after the files its plan lists are in place. The first failure ends the save with an error,
 * and what earlier steps made stays in the folder.
 */
#include "converter/queue/script_files.h"

#include "converter/queue/temp_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace queue {

namespace {

// Replaces whatever stands at path (the folder is ours) by a link to target.
core::Status makeLink(const QString& path, const QString& target) {
    // exists() follows links, so it is false for a link whose target has gone; isSymLink() catches
    // that one. The old entry has to go because QFile::link() does not overwrite.
    const QFileInfo at(path);
    if (at.exists() || at.isSymLink())
        QFile::remove(path);
    if (!QFile::link(target, path))
        return core::Status::fail(
            QStringLiteral("cannot make the link %1 to %2.").arg(path, target));
    return {};
}

core::Status writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    // QSaveFile writes beside the target and commit() renames, so after a failure an older file at
    // path is still whole.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return core::Status::fail(QStringLiteral("cannot write %1.").arg(path));
    return {};
}

} // namespace

QString styleEncodingText(const SubtitleCopy& copy, const QByteArray& fileBytes) {
    if (copy.encoding == 100)
        return getEncoding(fileBytes);
    return QString::number(copy.encoding);
}

core::Result<QString> saveScript(const ScriptPlan& plan, const ScriptEnv& env,
                                 ScriptCounters& counters) {
    if (auto ok = makePrivateFolder(env.tempFolder); !ok.ok())
        return ok.error();
    for (const ScriptLink& link : plan.links)
        if (auto ok = makeLink(link.linkPath, link.target); !ok.ok())
            return ok.error();
    for (const SubtitleCopy& copy : plan.subtitles) {
        QFile source(copy.source);
        if (!source.open(QIODevice::ReadOnly))
            return core::Error{
                QStringLiteral("cannot read the subtitle file %1.").arg(copy.source)};
        const QByteArray bytes = source.readAll();
        if (auto ok = writeAtomically(copy.copyPath, bytes); !ok.ok())
            return ok.error();
        const QString encoding = styleEncodingText(copy, bytes);
        if (auto ok = writeAtomically(copy.copyPath + QStringLiteral(".style"),
                                      crlfText(styleFileLines(copy.style, encoding)));
            !ok.ok())
            return ok.error();
    }
    const QByteArray bytes = crlfText(plan.lines);
    // Bounded: a folder holding this many scripts is not one we keep clean.
    constexpr int kMaxTries = 100000;
    // The number is raised before use: -1 makes a preview start at 0, and a counter of 4 makes an
    // encoder script try 5 first.
    int number = plan.preview ? -1 : counters.avsFileCount;
    for (int tries = 0; tries < kMaxTries; ++tries) {
        ++number;
        const QString path = env.tempFolder + QStringLiteral("~temp") + QString::number(number) +
                             QStringLiteral(".avs");
        QFile f(path);
        // A taken name moves on to the next number; another cause, such as a missing right, would
        // fail for each number, so it ends the search.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
                continue;
            return core::Error{QStringLiteral("cannot write %1.").arg(path)};
        }
        // The counter moves once the name is claimed, even if the write below fails.
        if (!plan.preview)
            counters.avsFileCount = number;
        // flush() brings out buffered write errors while the partial script can still be removed.
        if (f.write(bytes) != bytes.size() || !f.flush()) {
            f.close();
            QFile::remove(path);
            return core::Error{QStringLiteral("cannot write %1.").arg(path)};
        }
        return path;
    }
    return core::Error{QStringLiteral("no free script name in %1.").arg(env.tempFolder)};
}

} // namespace queue

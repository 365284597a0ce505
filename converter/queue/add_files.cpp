/*
 * Turns paths into queue nodes. A batch first expands folders into a flat list, then takes the
 * files one by one: probe, build input options, build output options, pick a free output name,
 * append the node. The task is filled along the way and moved into the node at the end, so a
 * failure at an earlier stage leaves the queue untouched. Each node is appended before the next
 * file is handled, so later files are checked against the names already taken.
 */
#include "converter/queue/add_files.h"

#include "converter/queue/media_probe.h"
#include "converter/queue/profile.h"
#include "platform/files/file_helpers.h"

#include <QDir>
#include <QFileInfo>

namespace queue {

namespace {

// QFileInfo::exists() follows links and is false for a dangling one; the isSymLink() test makes
// such a name count as taken too.
bool existsOnDisk(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

// Only the last extension is cut: movie.part1.mkv looks for movie.part1.srt first, and the first
// match in list order wins.
QString findSubtitleBeside(const QString& videoPath) {
    const QFileInfo info(videoPath);
    const QString base = info.path() + u'/' + info.completeBaseName();
    for (const char* ext : {".srt", ".ssa", ".ass"})
        if (QFileInfo(base + QLatin1String(ext)).isFile())
            return base + QLatin1String(ext);
    if (QFileInfo(base + QStringLiteral(".idx")).isFile() &&
        QFileInfo(base + QStringLiteral(".sub")).isFile())
        return base + QStringLiteral(".sub");
    return {};
}

QString getUniqueOutputFileName(const QString& path, const TaskQueue& queue,
                                const QString& outputFolder,
                                const std::function<bool(const QString&)>& exists) {
    // Length of the folder part with its slash: for /out/a.mp4 it is 10 - 5 = 5, so mid(5) gives
    // a.mp4. This relies on the candidates keeping the folder of path.
    const qsizetype folderLength = path.size() - QFileInfo(path).fileName().size();
    return files::uniqueName(path, [&](const QString& candidate) {
        return exists(candidate) || queue.isFileInList(candidate.mid(folderLength), outputFolder);
    });
}

QStringList findFilesByMask(const QString& folder, bool subFolders) {
    QStringList out;
    QDir dir(folder);
    if (!dir.exists())
        return out;
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        out << f.absoluteFilePath();
    // Linked folders are left out, so a link back to a parent cannot make the recursion endless.
    if (subFolders)
        for (const QFileInfo& d :
             dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
            out += findFilesByMask(d.absoluteFilePath(), true);
    return out;
}

AddOutcome addFileToList(TaskQueue& queue, const QString& path, AddContext& context) {
    AddOutcome outcome;
    OutFileSet task = OutFileSet::create(context.defaults);
    task.ProfileStr = context.profile;
    task.cbxProfile1ItemIndex = context.profile1;
    task.cbxProfile2ItemIndex = context.profile2;
    task.FileName = path;
    task.IFP_FileIndex = kNodeFile;
    // Probing works on the task itself and has to precede the option builders, which take that
    // same task. Only a failure here sets openFailed; the two later stages report through message.
    const auto probed = probeMediaFile(path, task);
    if (!probed.ok()) {
        outcome.openFailed = true;
        return outcome;
    }
    const auto in = setInputOptions(task);
    if (!in.ok()) {
        outcome.message = QStringLiteral("File open error! ") + in.errorText();
        return outcome;
    }
    const auto out = setOutputOptions(task, context.options);
    if (!out.ok()) {
        outcome.message = QStringLiteral("Cannot convert, error: ") + out.errorText();
        return outcome;
    }
    const OutputOptions& oo = out->options;
    const int64_t lengthUs = probed->lengthUs > 0 ? probed->lengthUs : task.IFP_IOFileDuration;

    MyRec templ;
    templ.InputFileName = path;
    templ.Length = double(lengthUs);
    // A clipped task is sized by its clip: for 60 s out of a 600 s file the size text is worked
    // out from the 60 s.
    templ.InputLength = oo.EnableCliped ? double(oo.mTimeLength) : double(lengthUs);
    templ.OutputSize = outputSizeText(task.ProfileStr, templ.InputLength);
    templ.FileExt = getProfileFileExt(task.ProfileStr);
    templ.ImageIndex = kNodeFile;
    templ.TitleIndex = -1;
    const QFileInfo info(path);
    // The base name keeps inner dots: a.b.avi with the extension .mp4 becomes a.b.mp4. The folder
    // is joined as it is, so without its trailing slash it would run into the name.
    task.OutputFileName =
        getUniqueOutputFileName(context.outputFolder + info.completeBaseName() + templ.FileExt,
                                queue, context.outputFolder, existsOnDisk);
    // Used when the caller gives no counters; it starts anew for each file, so nothing counted
    // carries over to the next one.
    NodeCounters local;
    MyRec rec = makeQueueNode(templ, context.counters ? *context.counters : local);
    rec.OutputFileName = task.OutputFileName;
    // Taken from the final name, so a file renamed to avoid a clash shows its suffix: a_1.mp4
    // gives a_1.
    rec.Caption = QFileInfo(task.OutputFileName).completeBaseName();
    if (context.autoLoadSubtitle) {
        task.SubtitleFile = findSubtitleBeside(task.FileName);
        task.SubtitleEnabled = !task.SubtitleFile.isEmpty();
    }
    rec.IsH264 = outPutEncoderIsX264(task.ProfileStr);
    // Disabled video is tested first, so a still picture without video output counts as audio
    // only.
    if (oo.mDisableVideo)
        rec.FileType = kFileTypeAudioOnly;
    else if (isStillPictureFormat(probed->formatName))
        rec.FileType = kFileTypeStillPicture;
    else
        rec.FileType = kFileTypeVideo;
    rec.AudioList = probed->audioList;
    // Replaces the InputLength that came with the template; the clipped length has served its
    // purpose in the size text above.
    rec.InputLength = rec.Length;
    // The task is moved away here, so whatever is read from it, such as ProfileStr for IsH264, has
    // to be read above.
    rec.OutFileSet = std::make_unique<OutFileSet>(std::move(task));
    outcome.node = queue.append(std::move(rec));
    return outcome;
}

BatchOutcome
addPathsToList(TaskQueue& queue, const QStringList& paths, AddContext& context, bool subFolders,
               const std::function<void(const QString& name, int done, int total)>& progress) {
    BatchOutcome batch;
    // Folders are expanded before the first file is added, so progress knows the full total from
    // its first call.
    QStringList files;
    for (const QString& p : paths) {
        const QFileInfo info(p);
        if (info.isFile())
            files << p;
        else if (info.isDir())
            files += findFilesByMask(p, subFolders);
    }
    int done = 0;
    for (const QString& f : files) {
        // done counts the files already handled: the first call says 0, and the closing call after
        // the loop passes an empty name with done equal to the total.
        if (progress)
            progress(f, done, int(files.size()));
        AddOutcome one = addFileToList(queue, f, context);
        ++done;
        if (one.openFailed)
            batch.errorFiles << f;
        else if (!one.message.isEmpty())
            batch.messages << one.message;
        if (one.node) {
            batch.lastAdded = one.node;
            ++batch.added;
        }
    }
    if (progress)
        progress(QString(), done, int(files.size()));
    return batch;
}

QList<OpenDialogFilter> openDialogFilters(const QString& allFiles, const QString& videoAudioFiles,
                                          const QString& videoFiles, const QString& audioFiles) {
    // The adjacent literals are joined before the split, so each piece but the last has to end in
    // a blank; otherwise MPE and M2V would become one extension, MPEM2V.
    const QStringList video =
        QStringLiteral("AVI AVM ASF WMV AVS FLV F4V MKV MOV 3GP 3G2 MP4 M4V MPG M1V MPE "
                       "M2V MPEG DAT OGM VOB RM RAM RMVB TS TP NSV SWF DV MTS M2TS QT "
                       "MOD TOD WEBM")
            .split(u' ');
    const QStringList audio = QStringLiteral("MP3 AAC WAV WMA CDA FLAC M4A MID MKA MP2 MPA MPC "
                                             "APE OFR OGG RA WV TTA AC3 DTS AMR AIFF")
                                  .split(u' ');
    auto patterns = [](const QStringList& exts) {
        QStringList out;
        for (const QString& e : exts)
            out << QStringLiteral("*.") + e;
        return out;
    };
    return {{allFiles, {QStringLiteral("*.*")}},
            {videoAudioFiles, patterns(video + audio)},
            {videoFiles, patterns(video)},
            {audioFiles, patterns(audio)}};
}

} // namespace queue

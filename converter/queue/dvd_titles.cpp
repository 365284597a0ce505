#include "converter/queue/dvd_titles.h"

#include "converter/queue/profile.h"
#include "platform/dvd/dvd_input_name.h"
#include "platform/dvd/dvd_plugin.h"
#include "platform/dvd/title_source.h"
#include "platform/media/decoder.h"
#include "texts/texts.h"

#include <QFileInfo>

namespace queue {

using texts::tx;

namespace {

// The facts the first probed title gives every later title and chapter of the source.
struct TitleFacts {
    int width = 0;
    int height = 0;
    int videoBitRate = 0;
    double audioBitRate = 0;
    double frameRate = 0;
    int64_t durationUs = 0;
    bool probed = false;
};

void copyFacts(OutFileSet& task, const TitleFacts& f) {
    task.IFP_VideoWidth = task.IFP_VideoWidth_Original = f.width;
    task.IFP_VideoHeight = task.IFP_VideoHeight_Original = f.height;
    task.IFP_VideoBitRate = f.videoBitRate;
    task.IFP_AudioBitRate = f.audioBitRate;
    task.IFP_VideoFrameRate = f.frameRate;
    if (f.durationUs > 0)
        task.IFP_IOFileDuration = f.durationUs;
}

// Opens the title's input name with the probe decoder; false when it cannot be opened.
bool probeTitle(const QString& inputName, TitleFacts& facts) {
    media::Decoder decoder;
    dvd::InputResolver resolver;
    if (!decoder.open(inputName, {}, &resolver))
        return false;
    const QList<media::StreamFacts> streams = decoder.streams();
    const media::StreamFacts* video = nullptr;
    const media::StreamFacts* audio = nullptr;
    for (const media::StreamFacts& s : streams) {
        if (!video && s.kind == media::StreamKind::Video)
            video = &s;
        if (!audio && s.kind == media::StreamKind::Audio)
            audio = &s;
    }
    facts.width = video ? video->width : 0;
    facts.height = video ? video->height : 0;
    if (facts.height > 0) {
        facts.probed = true;
        // NTSC is 30000/1001 frames a second; everything else here is PAL.
        facts.frameRate = facts.height == 480 ? 30000.0 / 1001.0 : 25.0;
    }
    facts.durationUs = decoder.durationUs();
    const int64_t fileRate = decoder.bitRate();
    const int64_t audioRate = audio ? audio->bitRate : 0;
    if (video && video->bitRate >= 1)
        facts.videoBitRate = int(video->bitRate);
    else if (fileRate < 1)
        facts.videoBitRate = 100000000;
    else if (audioRate < 1)
        facts.videoBitRate = int(fileRate);
    else
        facts.videoBitRate = int(fileRate - audioRate);
    facts.audioBitRate = double(audioRate);
    return true;
}

QString withoutTrailingSeparator(QString path) {
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return path;
}

bool existsOnDisk(const QString& path) {
    return QFileInfo::exists(path);
}

// A title or chapter node: its record, task settings and input name.
MyRec makeDvdNode(const QString& caption, int kind, int titleIndex, double lengthSec,
                  const QString& inputName, std::shared_ptr<DvdItem> item, TaskQueue& queue,
                  AddContext& context) {
    MyRec templ;
    templ.Caption = caption;
    templ.Length = templ.InputLength = lengthSec * 1000000.0;
    templ.OutputSize = outputSizeText(context.profile, templ.InputLength);
    templ.FileExt = getProfileFileExt(context.profile);
    templ.ImageIndex = kind;
    templ.TitleIndex = titleIndex;
    templ.InputFileName = inputName;
    templ.LItem = std::move(item);
    templ.OutputFileName = getUniqueOutputFileName(context.outputFolder + caption + templ.FileExt,
                                                   queue, context.outputFolder, existsOnDisk);
    NodeCounters local;
    MyRec rec = makeQueueNode(templ, context.counters ? *context.counters : local);
    OutFileSet task = OutFileSet::create(context.defaults);
    task.IFP_FileIndex = quint8(kind);
    task.ProfileStr = context.profile;
    task.cbxProfile1ItemIndex = context.profile1;
    task.cbxProfile2ItemIndex = context.profile2;
    task.FileName = inputName;
    task.OutputFileName = rec.OutputFileName;
    task.IFP_Caption = caption;
    rec.IsH264 = outPutEncoderIsX264(context.profile);
    rec.FileType = kFileTypeVideo;
    rec.OutFileSet = std::make_unique<OutFileSet>(std::move(task));
    return rec;
}

QString streamText(const char* language) {
    return QString::fromLatin1(language, int(qstrnlen(language, dvd::kNameSize)));
}

} // namespace

QString dvdCopyProtectedText() {
    return QStringLiteral("This disc is copy-protected. Its titles cannot be read here.");
}

QString dvdDiscCaption(const QString& path) {
    return QStringLiteral("DVD  ( ") + withoutTrailingSeparator(path) + QStringLiteral(" )");
}

DvdAddOutcome addDvdTitlesToList(TaskQueue& queue, const QString& path, AddContext& context) {
    DvdAddOutcome outcome;
    const auto count = dvd::enumTitles(path);
    if (!count) {
        outcome.error = count.errorText();
        return outcome;
    }
    if (count.value() <= 0) {
        outcome.message = tx("Dialog", "ValidDVD");
        return outcome;
    }
    NodeCounters local;
    NodeCounters& counters = context.counters ? *context.counters : local;
    MyRec discTempl;
    discTempl.Caption = dvdDiscCaption(path);
    discTempl.ImageIndex = kNodeDvdDisc;
    QueueNode* disc = queue.append(makeQueueNode(discTempl, counters));
    outcome.disc = disc;

    const QString titleText = tx("Main", "DVDTitle");
    const QString chapterText = tx("Main", "DVDChapter");
    TitleFacts facts;
    double totalUs = 0;
    for (int t = 0; t < count.value(); ++t) {
        auto item = std::make_shared<DvdItem>();
        const auto read = dvd::readTitle(t, item->Title);
        if (!read.ok() || !read.value()) {
            MyRec info;
            info.Caption = QStringLiteral("%1 #%2 is invalid").arg(titleText).arg(t + 1);
            info.ImageIndex = kNodeDvdDisc;
            queue.append(makeQueueNode(info, counters), disc);
            continue;
        }
        const dvd::DvdTitle& title = item->Title;
        dvd::DvdParam& p = item->Param;
        p.Title = uint32_t(t);
        p.FromChapter = 0;
        p.ToChapter = uint32_t(title.ChapterCount);
        p.AudioID = title.AudioCount >= 1 ? title.Audios[0].ID : 0;
        p.SubtitleID = title.SubtitleCount >= 1 ? title.Subtitles[0].ID : 0;
        p.AudioChannels = 2;
        p.Deinterlace = true;
        p.DisableVideo = false;

        const QString caption = titleText + QString::number(t + 1);
        const QString name = dvd::buildInputName(path, p);
        MyRec rec =
            makeDvdNode(caption, kNodeDvdTitle, t + 1, title.Length, name, item, queue, context);
        if (!facts.probed && title.Length > 0)
            probeTitle(name, facts);
        copyFacts(*rec.OutFileSet, facts);
        QueueNode* titleNode = queue.append(std::move(rec), disc);
        totalUs += titleNode->rec.Length;

        for (int c = 0; c < title.ChapterCount; ++c) {
            // Each chapter owns a copy: its choices (deinterlacing) are its own.
            auto copy = std::make_shared<DvdItem>(*item);
            copy->Param.FromChapter = copy->Param.ToChapter = uint32_t(c);
            const QString chapterCaption = caption + u'_' + chapterText + QString::number(c + 1);
            MyRec chapter =
                makeDvdNode(chapterCaption, kNodeDvdChapter, c + 1, title.Chapters[c],
                            dvd::buildInputName(path, copy->Param), copy, queue, context);
            copyFacts(*chapter.OutFileSet, facts);
            queue.append(std::move(chapter), titleNode);
        }
    }
    outcome.copyProtected = dvd::lastSourceScrambled();
    disc->rec.Length = disc->rec.InputLength = totalUs;
    if (queue.nodeChanged)
        queue.nodeChanged(disc);
    return outcome;
}

QStringList dvdAudioItems(const DvdItem& item, int* selected) {
    QStringList items;
    int chosen = -1;
    for (int i = 0; i < std::min(item.Title.AudioCount, dvd::kMaxAudios); ++i) {
        const dvd::DvdAudio& a = item.Title.Audios[i];
        items << QStringLiteral("%1 %2 %3ch[x%4]")
                     .arg(streamText(a.Language), QLatin1String(dvd::streamTypeName(a.Type_)))
                     .arg(a.Channels)
                     .arg(a.ID, 0, 16);
        if (a.ID == item.Param.AudioID && chosen < 0)
            chosen = i;
    }
    items << (items.isEmpty() ? tx("Main", "NoAudio") : tx("Main", "DisableAudio"));
    if (selected)
        *selected = chosen >= 0 ? chosen : int(items.size()) - 1;
    return items;
}

QStringList dvdSubtitleItems(const DvdItem& item, int* selected) {
    QStringList items;
    int chosen = -1;
    for (int i = 0; i < std::min(item.Title.SubtitleCount, dvd::kMaxSubtitles); ++i) {
        const dvd::DvdSubtitle& s = item.Title.Subtitles[i];
        items << QStringLiteral("%1[x%2]").arg(streamText(s.Language)).arg(s.ID, 0, 16);
        if (s.ID == item.Param.SubtitleID && chosen < 0)
            chosen = i;
    }
    items << (items.isEmpty() ? tx("Main", "NoSubtitle") : tx("Main", "DisableSubtitle"));
    if (selected)
        *selected = chosen >= 0 ? chosen : int(items.size()) - 1;
    return items;
}

namespace {

bool isOwnDvdTask(const QueueNode& node) {
    return (node.rec.ImageIndex == kNodeDvdTitle || node.rec.ImageIndex == kNodeDvdChapter) &&
           node.rec.LItem && node.rec.OutFileSet &&
           !(node.parent && node.parent->rec.ImageIndex == kNodeMergeGroup);
}

void setPair(QueueNode& node, const char* key, int value) {
    node.rec.InputFileName = dvd::replacePair(node.rec.InputFileName, QLatin1String(key), value);
    node.rec.OutFileSet->FileName = node.rec.InputFileName;
}

} // namespace

bool chooseDvdAudio(QueueNode& node, int k) {
    if (!isOwnDvdTask(node))
        return false;
    const dvd::DvdTitle& t = node.rec.LItem->Title;
    const uint32_t id = k >= 0 && k < std::min(t.AudioCount, dvd::kMaxAudios) ? t.Audios[k].ID : 0;
    node.rec.LItem->Param.AudioID = id;
    setPair(node, "AudioID", int(id));
    return true;
}

bool chooseDvdSubtitle(QueueNode& node, int k) {
    if (!isOwnDvdTask(node))
        return false;
    const dvd::DvdTitle& t = node.rec.LItem->Title;
    const uint32_t id =
        k >= 0 && k < std::min(t.SubtitleCount, dvd::kMaxSubtitles) ? t.Subtitles[k].ID : 0;
    node.rec.LItem->Param.SubtitleID = id;
    setPair(node, "SubtitleID", int(id));
    return true;
}

bool setDvdDeinterlace(QueueNode& node, bool on) {
    if (!isOwnDvdTask(node))
        return false;
    node.rec.LItem->Param.Deinterlace = on;
    setPair(node, "Deinterlace", on ? 1 : 0);
    return true;
}

QList<DvdSourceItem> dvdSourceItems(const QStringList& drives) {
    DvdSourceItem drive;
    const QString select = tx("Main", "SelectDVDD");
    if (drives.isEmpty()) {
        drive.caption = tx("Main", "NoDVD");
        drive.enabled = false;
    } else if (drives.size() == 1) {
        drive.caption = QString(select).replace(QStringLiteral("%s"), drives.first());
        drive.source = drives.first();
        drive.picture = 0;
    } else {
        QString caption = select;
        const qsizetype at = caption.indexOf(QStringLiteral(" (%s)"));
        if (at >= 0)
            caption.remove(at, 5);
        drive.caption = caption;
        drive.picture = 0;
        for (const QString& d : drives) {
            DvdSourceItem sub;
            sub.caption = d;
            sub.source = d;
            sub.picture = 0;
            drive.drives << sub;
        }
    }
    DvdSourceItem folder;
    folder.kind = DvdSourceItem::Folder;
    folder.caption = tx("Main", "SelectDVDF");
    folder.picture = 1;
    folder.tag = -1;
    DvdSourceItem image;
    image.kind = DvdSourceItem::Image;
    image.caption = tx("Main", "SelectDVDI");
    image.picture = 5;
    image.tag = -2;
    return {drive, folder, image};
}

} // namespace queue

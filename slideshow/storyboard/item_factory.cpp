/*
 * Turns a picture, clip or music file into a filled MyRec and picks the look of a new slide.
 * makePictureRecord parses the board's size text and, for a clip, calls probeVideoFile and then
 * looks for an already converted buffer under the name from makeVideoBufferName. Music takes two
 * calls: probeMusicFile reads format and duration, and makeMusicRecord copies them into a record.
 * applyAddPreset is a separate step on an existing record, drawing from the caller's generator.
 * Durations read from the media facts are multiplied by 1000 to give the record's microseconds.
 */
#include "slideshow/storyboard/item_factory.h"

#include "platform/media/decoder.h"
#include "platform/mediainfo/media_facts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <array>

namespace storyboard {

namespace {

// Leading decimal digits of text (after optional blanks); nullopt when there are none.
bool readLeadingInt(QStringView text, int& out) {
    text = text.trimmed();
    qsizetype n = 0;
    while (n < text.size() && text[n].isDigit())
        ++n;
    if (n == 0)
        return false;
    bool ok = false;
    const int v = text.left(n).toInt(&ok);
    // A run of digits too large for int fails here, and out keeps its earlier value, as it does
    // when there are no digits.
    if (!ok)
        return false;
    out = v;
    return true;
}

// Pan-and-zoom of the random presets: a kind 1..3, then a direction 1..8 for a pan, else 0..8.
void randomPanZoom(MyRec& rec, draw::Random& random) {
    // The kind is drawn first because it decides the range of the second draw: a pan (3) has no
    // direction 0. Swapping the two draws would change what a given seed produces.
    rec.PushPullLen = static_cast<std::uint8_t>(1 + random.nextBelow(3));
    rec.LenDirection = static_cast<std::uint8_t>(rec.PushPullLen == 3 ? 1 + random.nextBelow(8)
                                                                      : random.nextBelow(9));
}

template <std::size_t N> int oneOf(const std::array<int, N>& numbers, draw::Random& random) {
    return numbers[static_cast<std::size_t>(random.nextBelow(static_cast<int>(N)))];
}

} // namespace

// "1920*1080" gives 1920 and 1080. The height is cut to maxHeightChars before blanks are trimmed,
// so blanks after the star use up the limit. Without a star both sizes stay 0 and both read flags
// false; otherwise each side succeeds or fails by itself.
SizeWH parseSizeText(const QString& sizeText, int maxHeightChars) {
    SizeWH size;
    const qsizetype star = sizeText.indexOf(QLatin1Char('*'));
    if (star < 0)
        return size;
    size.widthRead = readLeadingInt(QStringView(sizeText).left(star), size.width);
    size.heightRead =
        readLeadingInt(QStringView(sizeText).mid(star + 1, maxHeightChars), size.height);
    return size;
}

// Motion and both times are reset first, so a preset states just what differs. PictureDelay is
// overwritten on every path, including a clip's playing time from probeVideoFile; a caller that
// needs that value must put it back afterwards.
void applyAddPreset(MyRec& rec, int preset, draw::Random& random) {
    rec.PushPullLen = 0;
    rec.LenDirection = 0;
    rec.PictureDelay = kDefaultPictureDelayUs;
    rec.TransitionDelay = kDefaultTransitionDelayUs;
    switch (preset) {
    case 1:
        randomPanZoom(rec, random);
        rec.TransitionID = 119;
        rec.PictureDelay = 5000000;
        rec.TransitionDelay = 1600000;
        break;
    case 2:
        rec.TransitionID = oneOf(std::array{129, 130, 133, 134}, random);
        break;
    case 3:
        rec.TransitionID = oneOf(std::array{124, 125, 126, 127}, random);
        break;
    case 4:
        rec.PushPullLen = static_cast<std::uint8_t>(1 + random.nextBelow(2));
        rec.LenDirection = static_cast<std::uint8_t>(random.nextBelow(4));
        rec.TransitionID = 168;
        rec.TransitionDelay = 2600000;
        break;
    case 5:
        rec.TransitionID = oneOf(std::array{135, 136, 132, 131}, random);
        break;
    case 6:
        rec.TransitionID = oneOf(std::array{149, 164, 153, 143, 118}, random);
        break;
    case 7:
    case 8:
        // Both presets make the same draws and differ in the transition number alone.
        randomPanZoom(rec, random);
        rec.TransitionID = preset == 7 ? 151 : 172;
        rec.PictureDelay = 5000000;
        break;
    case 9:
        rec.TransitionID = oneOf(std::array{144, 145}, random);
        break;
    case 10:
        rec.TransitionID = oneOf(std::array{139, 140, 141, 142}, random);
        break;
    case 11:
        rec.TransitionID = oneOf(std::array{170, 137, 171, 138}, random);
        break;
    case 12:
        rec.TransitionID = oneOf(std::array{14, 15}, random);
        break;
    case 13:
        randomPanZoom(rec, random);
        // nextBelow starts at 0, so adding 1 gives 1..177. Pan-and-zoom is drawn before this,
        // which fixes the order for a seeded generator.
        rec.TransitionID = 1 + random.nextBelow(kTransitionCount);
        break;
    default: // 0, and numbers only an edited settings file can give
        rec.TransitionID = 1 + random.nextBelow(kTransitionCount);
        break;
    }
}

MyRec makePictureRecord(const NewPictureItem& item, const QString& bufferFolder) {
    MyRec d;
    d.Text = QFileInfo(item.path).fileName();
    d.ImageIndex = 4;
    d.Id = QStringLiteral("Pictrues");
    d.OriginalImageFileName = item.path;
    d.ImageFileName = item.path;
    d.isVideo = item.isVideo;
    d.TextTransitionMode = 0;
    const SizeWH size = parseSizeText(item.sizeText, 4);
    d.ImageSizeW = size.width;
    d.ImageSizeH = size.height;
    d.CutImageMode = -1;
    if (item.isVideo) {
        d.ReadVideoFrameRate = item.frameRate;
        d.CutImageMode = 0;
        // Needs ImageFileName, set above. If the probe gives up early, hasAudio stays false and
        // the volumes below become 0.
        probeVideoFile(d);
        d.VideoBufferFileName = makeVideoBufferName(item.path);
        const QString converted =
            bufferFolder.isEmpty()
                ? QString()
                : QDir(bufferFolder).filePath(d.VideoBufferFileName + QStringLiteral("100.tmp"));
        // Must follow the probe, which would otherwise overwrite NeedConvert and VideoFrameRate.
        // With an existing buffer the rate becomes 25 whatever the source has; without one, the
        // probe's values stand.
        if (!converted.isEmpty() && QFileInfo::exists(converted)) {
            d.hasConvertedFileName = converted;
            d.NeedConvert = true;
            d.hasConverted = true;
            d.VideoFrameRate = 25;
        } else {
            d.hasConvertedFileName.clear();
            d.hasConverted = false;
        }
        d.keepAudio = d.hasAudio;
        d.Volume = d.hasAudio ? 100 : 0;
        d.Volume0 = d.hasAudio ? 50 : 0;
    }
    return d;
}

QString frameRateMissingWarning() {
    return QStringLiteral(
        "エラー：動画ファイル情報が間違いました！音ズレが発生する可能性があります。");
}

void probeVideoFile(MyRec& rec, QString* warning) {
    using mediainfo::StreamKind;
    if (!QFileInfo::exists(rec.ImageFileName))
        return;
    mediainfo::MediaFacts facts;
    if (!facts.open(rec.ImageFileName).ok())
        return;
    facts.setComplete(false);
    const auto text = [&](StreamKind kind, const char* name) {
        return facts.get(kind, 0, QString::fromLatin1(name)).trimmed();
    };
    rec.PictureDelay = facts.getInt(StreamKind::Video, 0, QStringLiteral("Duration"), 0) * 1000;
    // Some clips give no duration on the video stream, so the container's is tried next. If that
    // is missing too, the delay is 0.
    if (rec.PictureDelay == 0)
        rec.PictureDelay =
            facts.getInt(StreamKind::General, 0, QStringLiteral("Duration"), 0) * 1000;
    // Tests the raw text because the numeric read below falls back to 15 and would hide a missing
    // rate. The warning is left untouched when a rate is present.
    if (text(StreamKind::Video, "FrameRate").isEmpty() && warning)
        *warning = frameRateMissingWarning();
    const double rawRate = facts.getDouble(StreamKind::Video, 0, QStringLiteral("FrameRate"), 15);
    rec.hasAudio = facts.getInt(StreamKind::General, 0, QStringLiteral("AudioCount"), 0) > 0;
    rec.AspectRatio =
        facts.getDouble(StreamKind::Video, 0, QStringLiteral("DisplayAspectRatio"), 1.333);
    rec.isVariableFrameRate = text(StreamKind::Video, "FrameRate_Mode")
                                  .compare(QLatin1String("VFR"), Qt::CaseInsensitive) == 0;
    rec.NeedConvert = rec.isVariableFrameRate;
    if (!rec.NeedConvert) {
        const QString format = text(StreamKind::Video, "Format");
        rec.NeedConvert = format.compare(QLatin1String("JPEG"), Qt::CaseInsensitive) == 0 ||
                          format.contains(QLatin1String("RealVideo"));
    }
    // Snaps near-standard rates: 29.97 becomes 30 and 23.976 becomes 24. Exactly 30 needs no
    // conversion by rate, while 59.94 is kept as it is and does.
    double rate = rawRate;
    if (rate > 29.9 && rate < 30)
        rate = 30;
    else if (rate > 23.9 && rate < 24)
        rate = 24;
    rec.VideoFrameRate = rate;
    if (!rec.NeedConvert && rec.VideoFrameRate > 30)
        rec.NeedConvert = true;
    rec.VideoAudioDuration =
        facts.getInt(StreamKind::Audio, 0, QStringLiteral("Duration"), 0) * 1000;
    rec.VideoAudioChannels = static_cast<std::int32_t>(
        facts.getInt(StreamKind::Audio, 0, QStringLiteral("Channels"), 2));
    // toInt rejects a fraction, so "90.000" is cut to "90" first. Empty text fails to parse and
    // counts as no rotation, as does "0.000".
    QString rotation = text(StreamKind::Video, "Rotation");
    const qsizetype dot = rotation.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        rotation.truncate(dot);
    bool ok = false;
    const int degrees = rotation.toInt(&ok);
    rec.VideoRotateNeeded = ok && degrees != 0;
    facts.close();
}

// The path is not part of the hash, so a moved clip with unchanged size and time keeps its name.
// The time is text in the system locale's short format; changing that format, or the order of the
// parts, gives new names and existing buffers are no longer found.
QString makeVideoBufferName(const QString& path) {
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toUpper();
    const qint64 size = info.exists() ? info.size() : -1;
    const QString time = info.exists()
                             ? QLocale::system().toString(info.lastModified(), QLocale::ShortFormat)
                             : QString();
    const QByteArray text = (extension + QString::number(size) + time).toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toLower());
}

std::int64_t getAudioDuration(const QString& path) {
    mediainfo::MediaFacts facts;
    if (!facts.open(path).ok())
        return 0;
    facts.setComplete(false);
    return facts.getInt(mediainfo::StreamKind::Audio, 0, QStringLiteral("Duration"), 0) * 1000;
}

bool isPictureFile(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext.isEmpty())
        return false;
    // Matches by substring, so "jpe" also covers longer extensions that contain it. Just the last
    // suffix counts: "a.jpg.txt" is no picture.
    for (const char* known : {"jpg", "jpeg", "jpe", "bmp", "gif", "png"})
        if (ext.contains(QLatin1String(known)))
            return true;
    return false;
}

core::Result<MusicProbe> probeMusicFile(const QString& path) {
    media::Decoder decoder;
    const core::Status opened = decoder.open(path);
    if (!opened.ok()) {
        QString text = decoder.lastError();
        if (text.isEmpty())
            text = opened.errorText();
        return core::Result<MusicProbe>::fail(text, kMusicOpenFailed);
    }
    const int audio = decoder.firstAudioStream();
    if (audio < 0)
        return core::Result<MusicProbe>::fail(QStringLiteral("no audio stream"), kMusicNoAudio);
    MusicProbe probe;
    for (const media::StreamFacts& s : decoder.streams()) {
        // audio is a stream index, not a position in the list, hence the search.
        if (s.index != audio)
            continue;
        probe.format = s.codecName + QStringLiteral(" (") + s.codecLongName + QLatin1Char(')');
        break;
    }
    decoder.close();
    // An unknown duration comes back as 0 and the probe still succeeds.
    probe.durationUs = getAudioDuration(path);
    return probe;
}

MyRec makeMusicRecord(const QString& path, const MusicProbe& probe) {
    MyRec d;
    d.MusicDuration = probe.durationUs;
    d.MusicFormat = probe.format;
    d.OriginalImageFileName = path;
    d.ImageFileName = path;
    d.Text = QFileInfo(path).fileName();
    d.ImageIndex = 1;
    d.Id = QStringLiteral("Musics");
    return d;
}

// Takes the codec name back out of the text probeMusicFile builds: "mp3 (long name)" gives "MP3",
// with the blank before the parenthesis trimmed.
QString musicFormatColumn(const QString& musicFormat) {
    const qsizetype paren = musicFormat.indexOf(QLatin1Char('('));
    if (paren < 0)
        return {};
    return musicFormat.left(paren).toUpper().trimmed();
}

} // namespace storyboard

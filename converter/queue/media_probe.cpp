/*
 * Turns the text answers of a media-information lookup and the stream list of a decoder into the
 * fields of an OutFileSet. applyMediaInfo() comes first and leaves a usable value or a default in
 * the numeric fields; applyDecoderFacts() then reads those fields to decide which of them the
 * decoder may replace, so the two cannot be swapped. audioLanguages() and audioTrackTexts() work
 * as a pair as well, the first giving one text per stream and the second adding the codec details
 * by position. The remaining functions are small helpers without shared state.
 */
#include "converter/queue/media_probe.h"

#include "converter/queue/profile.h"
#include "converter/queue/time_text.h"

#include <QFileInfo>

#include <cmath>
#include <cstdlib>
#include <numeric>

namespace queue {

namespace {

// Parses in 64 bits and checks the range before narrowing, so "3000000000" gives the fallback and
// not a wrapped negative number.
int intOr(const QString& text, int fallback) {
    const int64_t v = integerOr(text, fallback);
    return v >= INT32_MIN && v <= INT32_MAX ? int(v) : fallback;
}

double doubleOr(const QString& text, double fallback) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : fallback;
}

// The remainder in C++ keeps the sign of the dividend: -90 gives -90 and is lifted to 270, while
// 450 gives 90.
int normalisedRotation(int degrees) {
    const int r = degrees % 360;
    return r < 0 ? r + 360 : r;
}

} // namespace

// An empty lookup function is allowed: every answer is then an empty text and the fallbacks apply.
bool applyMediaInfo(OutFileSet& t, const MediaInfoLookup& info) {
    auto get = [&](InfoKind kind, const char* parameter) {
        return info ? info(kind, 0, QString::fromLatin1(parameter)) : QString();
    };
    t.IFP_IOFileDuration = timeStrToDuration(get(InfoKind::General, "PlayTime/String3"));
    t.IFP_VideoWidth = intOr(get(InfoKind::Video, "Width"), -1);
    t.IFP_VideoWidth_Original = intOr(get(InfoKind::Video, "Width_Original"), -1);
    // A reported original size replaces the plain one; -1 marks an answer that was absent or
    // unreadable. Width and height are decided separately.
    if (t.IFP_VideoWidth_Original != -1)
        t.IFP_VideoWidth = t.IFP_VideoWidth_Original;
    t.IFP_VideoHeight = intOr(get(InfoKind::Video, "Height"), -1);
    t.IFP_VideoHeight_Original = intOr(get(InfoKind::Video, "Height_Original"), -1);
    if (t.IFP_VideoHeight_Original != -1)
        t.IFP_VideoHeight = t.IFP_VideoHeight_Original;
    t.IFP_DisplayAspectRatio = get(InfoKind::Video, "DisplayAspectRatio");
    t.ChangeToDisplayAspectRatio = t.IFP_DisplayAspectRatio;
    t.IFP_ScanType = get(InfoKind::Video, "ScanType/String");
    t.IFP_Format = get(InfoKind::Video, "Format");
    t.IFP_VideoFrameRate = doubleOr(get(InfoKind::Video, "FrameRate"), 25.0);
    t.IFP_VideoBitRate = intOr(get(InfoKind::Video, "BitRate"), 1000000);
    // Has to be taken before the 640 and 480 fallbacks are filled in, because afterwards both
    // sizes are always positive and the result would always be true.
    const bool librarySize = t.IFP_VideoWidth >= 1 && t.IFP_VideoHeight >= 1;
    if (t.IFP_VideoWidth < 1)
        t.IFP_VideoWidth = 640;
    if (t.IFP_VideoHeight < 1)
        t.IFP_VideoHeight = 480;
    if (t.IFP_VideoFrameRate <= 0)
        t.IFP_VideoFrameRate = 25.0;
    // Catches a rate that was readable but zero or negative; an unreadable one has already become
    // 1000000 above.
    if (t.IFP_VideoBitRate < 1)
        t.IFP_VideoBitRate = 128000;
    t.IFP_AudioSampleRate = intOr(get(InfoKind::Audio, "SamplingRate"), 44100);
    const int channels = intOr(get(InfoKind::Audio, "Channels"), 2);
    // Checked before the cast to quint8, where 256 would wrap to 0.
    t.IFP_InputChannels = channels >= 0 && channels <= 255 ? quint8(channels) : 2;
    t.IFP_AudioBitRate = doubleOr(get(InfoKind::Audio, "BitRate"), 128000);
    if (t.IFP_AudioSampleRate < 1)
        t.IFP_AudioSampleRate = 44100;
    if (t.IFP_InputChannels == 0)
        t.IFP_InputChannels = 2;
    if (t.IFP_AudioBitRate <= 0)
        t.IFP_AudioBitRate = 128000.0;
    QString rotation = get(InfoKind::Video, "Rotation").trimmed();
    // Keeps the whole degrees only, so "90.000" is parsed as "90".
    const qsizetype dot = rotation.indexOf(u'.');
    if (dot >= 0)
        rotation.truncate(dot);
    t.IFP_Rotation = normalisedRotation(intOr(rotation, 0));
    const int audioCount = intOr(get(InfoKind::General, "AudioCount"), 0);
    t.IFP_AudioCount = audioCount >= 0 && audioCount <= 255 ? quint8(audioCount) : 0;
    return librarySize;
}

// The list gets exactly one entry per stream, empty ones included, because audioTrackTexts()
// matches texts to streams by position. Without a lookup function the list is empty and durationUs
// is untouched.
QStringList audioLanguages(const MediaInfoLookup& info, int audioStreamCount, int64_t& durationUs) {
    QStringList list;
    if (!info)
        return list;
    const QString playTime = info(InfoKind::General, 0, QStringLiteral("PlayTime/String3"));
    const int64_t d = timeStrToDuration(playTime);
    if (d >= kNoDurationBelowUs)
        durationUs = d;
    for (int i = 0; i < audioStreamCount; ++i) {
        QString text = info(InfoKind::Audio, i, QStringLiteral("Language/String"));
        const QString title = info(InfoKind::Audio, i, QStringLiteral("Title"));
        if (!title.isEmpty())
            text = text.isEmpty() ? title : text + QStringLiteral(" - ") + title;
        list << text;
    }
    return list;
}

// The pointer refers into streams, so it is valid only while that vector lives and is not changed.
const DecoderStream* DecoderFacts::firstOf(QChar type) const {
    for (const DecoderStream& s : streams)
        if (s.type == type)
            return &s;
    return nullptr;
}

int DecoderFacts::countOf(QChar type) const {
    int n = 0;
    for (const DecoderStream& s : streams)
        n += s.type == type;
    return n;
}

void applyDecoderFacts(OutFileSet& t, const DecoderFacts& facts, const QString& fileName,
                       bool librarySize) {
    const DecoderStream* video = facts.firstOf(u'v');
    const DecoderStream* audio = facts.firstOf(u'a');
    // The library's 640x480 stands only for a file without a picture.
    const bool decoderSize = video && video->width > 0 && video->height > 0;
    if ((t.IFP_VideoWidth <= 0 || !librarySize) && decoderSize)
        t.IFP_VideoWidth = video->width;
    // Dividing and multiplying by 2 in integers drops an odd last pixel: 853 becomes 852, 480
    // stays. It applies to sizes from either source.
    t.IFP_VideoWidth = t.IFP_VideoWidth / 2 * 2;
    if ((t.IFP_VideoHeight <= 0 || !librarySize) && decoderSize)
        t.IFP_VideoHeight = video->height;
    t.IFP_VideoHeight = t.IFP_VideoHeight / 2 * 2;
    t.IFP_FirstVideoStreamIndex = video ? video->index : -1;
    t.IFP_FirstAudioStreamIndex = audio ? audio->index : -1;
    // A picture's demuxer reports one frame's time at its default rate; a picture has no
    // length.
    if (t.IFP_IOFileDuration < kNoDurationBelowUs)
        t.IFP_IOFileDuration = isStillPictureFormat(facts.formatName) ? 0 : facts.durationUs;
    // A 0 may be a real answer or the fallback for a missing one; in both cases the decoder's turn
    // is taken.
    if (t.IFP_Rotation == 0 && video)
        t.IFP_Rotation = normalisedRotation(video->rotation);
    t.IFP_ForceFormat = facts.forcedFormat;
    t.IFP_Caption = QFileInfo(fileName).fileName();

    const QString& format = facts.formatName;
    const QString videoCodec = video ? video->codecText : QString();
    const QString audioCodec = audio ? audio->codecText : QString();
    // The first matching branch wins, so at most one of the flags in this chain is set. Matroska
    // is searched for within the name because the demuxer's name is a list, "matroska,webm"; the
    // others are compared whole.
    if (format == QLatin1String("rm")) {
        // RealMedia keeps every flag off.
    } else if (format.contains(QLatin1String("matroska"))) {
        t.IFP_IsMKVVideo = true;
        t.AVSFile.SubTitleCount = facts.countOf(u's');
    } else if (format == QLatin1String("asf") && videoCodec.contains(QLatin1String("WVP2"))) {
        t.IFP_IsAsfWVP2Video = true;
    } else if (format == QLatin1String("asf") &&
               audioCodec.contains(QLatin1String("wmalossless"))) {
        t.IFP_ACodecIswmalossless = true;
    } else if (format == QLatin1String("mpeg")) {
        t.IFP_IsMPEGVideo = true;
    } else if (format == QLatin1String("avi")) {
        t.IFP_IsAVIVideo = true;
    } else if (format == QLatin1String("mpegts") && videoCodec.contains(QLatin1String("h264")) &&
               QFileInfo(fileName).suffix().toLower() != QLatin1String("ts")) {
        t.IFP_IsMTSVideo = true;
    }
    // Tested outside the container chain, so it can be set together with one of the flags above.
    // It applies only when the library counted no audio streams.
    if (t.IFP_AudioCount == 0 && audioCodec.contains(QLatin1String("libfaad")))
        t.IFP_ACodecIslibfaad = true;
}

bool isStillPictureFormat(const QString& formatName) {
    return formatName == QLatin1String("image2") || formatName == QLatin1String("image2pipe") ||
           formatName.endsWith(QLatin1String("_pipe"));
}

QString codecName(const QString& codecText) {
    // A text without a profile or tag ("pcm_s16le, 48000 Hz, 5.1(side), ...") names its codec
    // before the first ",".
    qsizetype p = codecText.indexOf(u'(');
    const qsizetype comma = codecText.indexOf(u',');
    // With neither mark p stays -1, and QString::left() then returns the whole text.
    if (p < 0 || (comma >= 0 && comma < p))
        p = comma;
    return codecText.left(p).trimmed();
}

// Only audio streams advance n, so the first audio stream meets the first language text even when
// its stream number is 1. A short language list is padded with empty texts. "English" with an aac
// stream of 2 channels and number 10 becomes "English, aac, 2ch [xa]".
QStringList audioTrackTexts(const QStringList& languages, const DecoderFacts& facts) {
    QStringList texts = languages;
    int n = 0;
    for (const DecoderStream& s : facts.streams) {
        if (s.type != u'a')
            continue;
        if (n >= texts.size())
            texts << QString();
        QString& text = texts[n++];
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += QStringLiteral("%1, %2ch [x%3]")
                    .arg(codecName(s.codecText))
                    .arg(s.channels)
                    .arg(QString::number(s.index, 16));
    }
    return texts;
}

// 1920 and 1080 give 120, which reduces the pair to 16 and 9.
int greatestCommonDivisor(int a, int b) {
    const int g = std::gcd(std::abs(a), std::abs(b));
    return g == 0 ? 1 : g;
}

QString ratioText(double x) {
    if (!std::isfinite(x))
        return QStringLiteral("0");
    // Whole numbers leave here. That includes every double too large for int64_t, as such values
    // have no fraction, so the cast below stays in range.
    if (x == std::trunc(x))
        return QString::number(x, 'g', 15);
    const double ax = std::fabs(x);
    const bool negative = x < 0;
    // The search runs on the absolute value; the sign is put back at the end.
    const int64_t w = ax > 1 ? int64_t(std::trunc(ax)) : 0;
    const double f = ax > 1 ? ax - std::trunc(ax) : ax;
    int64_t n = 0, d = 1;
    double approximation = 0;
    // Walks n / d towards the fraction, raising d when above it and n when below, until the two
    // differ by at most 0.001. For 1.7778 the whole part is 1 and the walk for 0.7778 ends at 7 /
    // 9; the result is then (1 * 9 + 7) : 9, "16 : 9".
    while (std::fabs(approximation - f) > 0.001) {
        if (approximation > f)
            ++d;
        else
            ++n;
        approximation = double(n) / double(d);
    }
    const QString sign = negative ? QStringLiteral("-") : QString();
    if (ax <= 1)
        return sign + QString::number(n) + QStringLiteral(" : ") + QString::number(d);
    return sign + QString::number(w * d + n) + QStringLiteral(" : ") + QString::number(d);
}

} // namespace queue

/*
 * Builds the text tree of the file-information window: a General section first, then one section
 * per video and audio stream. fileInfoKindFor() decides from a node's ImageIndex whether it gets a
 * tree and which of the two builders fits. fileInfoTree() asks the media-information library and
 * lists the video sections before the audio ones, while dvdInfoTree() opens the record's names
 * with a decoder and keeps the decoder's stream order. Both create their reader on the stack, so
 * nothing is kept between calls, and both return nullopt when the source cannot be opened.
 */
#include "converter/queue/file_info.h"

#include "converter/queue/media_probe.h"
#include "platform/dvd/title_source.h"
#include "platform/files/time_text.h"
#include "platform/media/decoder.h"
#include "platform/mediainfo/media_facts.h"
#include "texts/texts.h"

#include <QFileInfo>

namespace queue {

using texts::tx;

namespace {

using mediainfo::StreamKind;

// True when the whole text reads as a decimal 64-bit integer, as "27" does. An empty text gives
// false, so callers may pass a fact that was not found.
bool isWholeNumber(const QString& s) {
    bool ok = false;
    s.toLongLong(&ok);
    return ok;
}

// Joins up to four facts into one codec text: the codec id with its info, or the format with its
// info when the id side gives nothing. For example "avc1" with the info "Advanced Video Coding"
// gives "avc1 ( Advanced Video Coding )". MPEG-1 and MPEG-2 video and MP2 and MP3 audio get fixed
// names instead, whatever was joined before.
QString codecText(const mediainfo::MediaFacts& facts, StreamKind kind, int stream) {
    QString c = facts.get(kind, stream, QStringLiteral("CodecID"));
    const QString ci = facts.get(kind, stream, QStringLiteral("CodecID/Info"));
    QString f = facts.get(kind, stream, QStringLiteral("Format"));
    const QString fi = facts.get(kind, stream, QStringLiteral("Format/Info"));
    const QString format = f;
    // A bare number says nothing to the reader, so an id such as "27" is dropped and the info or
    // the format has to supply the text. The format gets the same treatment below.
    if (isWholeNumber(c))
        c.clear();
    if (isWholeNumber(f))
        f.clear();
    // With only one of id and info present, that one stands alone here without brackets; with
    // neither, the text stays empty and the format takes over.
    QString text = c.isEmpty() ? ci : (ci.isEmpty() ? c : c + QStringLiteral(" ( ") + ci + " )");
    if (text.isEmpty())
        text = f.isEmpty() ? fi : (fi.isEmpty() ? f : f + QStringLiteral(" ( ") + fi + " )");
    else if (c.isEmpty() || ci.isEmpty()) {
        // Reached when exactly one of id and info was found: the format, or else its info, fills
        // the brackets. An id "V_VP8" without info and the format "VP8" give "V_VP8 ( VP8 )". When
        // both were found the text is complete and the format is not added.
        if (!f.isEmpty())
            text += QStringLiteral(" ( ") + f + " )";
        else if (!fi.isEmpty())
            text += QStringLiteral(" ( ") + fi + " )";
    }
    // The version decides the name here and replaces the text built above. A version that is
    // neither of the two leaves that text as it is.
    if (kind == StreamKind::Video && format == QLatin1String("MPEG Video")) {
        const QString version = facts.get(kind, stream, QStringLiteral("Format_Version"));
        if (version == QLatin1String("Version 2"))
            text = QStringLiteral("MPEG-2 Video");
        else if (version == QLatin1String("Version 1"))
            text = QStringLiteral("MPEG-1 Video");
    }
    if (kind == StreamKind::Audio && format == QLatin1String("MPEG Audio")) {
        const QString profile = facts.get(kind, stream, QStringLiteral("Format_Profile"));
        if (profile == QLatin1String("Layer 3"))
            text = QStringLiteral("MP3");
        else if (profile == QLatin1String("Layer 2"))
            text = QStringLiteral("MP2");
    }
    return text;
}

QString line(const char* section, const char* key, const QString& value) {
    return tx(section, key) + u' ' + value;
}

// i counts from zero and the title from one, so the first of two video streams reads "Video 1" in
// the English sense; a single stream carries no number.
QString sectionTitle(const char* key, int count, int i) {
    return count == 1 ? tx("Settings", key) : tx("Settings", key) + u' ' + QString::number(i + 1);
}

// The codec library's long text with a blank before its first "(".
QString spaced(QString text) {
    // Only the first bracket is treated, and a text without one comes back unchanged because
    // indexOf() then gives -1.
    const qsizetype at = text.indexOf(u'(');
    if (at >= 0)
        text.replace(at, 1, QStringLiteral(" ("));
    return text;
}

QString durationText(int64_t us) {
    return files::formatDuration(files::DurationStyle::ClockMillis, us);
}

} // namespace

// The null test has to come before rec is read. Everything that is not a disc, a merge group or a
// file falls to the default, so a new ImageIndex value gets the DVD tree unless it is given a case
// of its own.
FileInfoKind fileInfoKindFor(const QueueNode* node) {
    if (!node)
        return FileInfoKind::None;
    switch (node->rec.ImageIndex) {
    case kNodeDvdDisc:
    case kNodeMergeGroup:
        return FileInfoKind::None;
    case kNodeFile:
        return FileInfoKind::File;
    default:
        return FileInfoKind::Dvd;
    }
}

// A directory is turned away as well as a missing path, since isFile() is false for both. The
// second nullopt is for a file the library cannot open.
std::optional<InfoTree> fileInfoTree(const QString& path) {
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    mediainfo::MediaFacts facts;
    facts.setComplete(true);
    if (!facts.open(path))
        return std::nullopt;
    // The stream counts steer the rest: they choose the type, decide whether duration and bit rate
    // are shown, and bound the two loops below. A count the library does not give is taken as 0,
    // and a file with neither video nor audio is labelled an image.
    const int v = int(facts.getInt(StreamKind::General, 0, QStringLiteral("VideoCount"), 0));
    const int a = int(facts.getInt(StreamKind::General, 0, QStringLiteral("AudioCount"), 0));
    auto general = [&](const char* parameter) {
        return facts.get(StreamKind::General, 0, QLatin1String(parameter));
    };
    InfoTree tree;
    InfoLine g{tx("FileInfo", "General"), {}};
    g.children.push_back({line("FileInfo", "FileName", path), {}});
    g.children.push_back({line("FileInfo", "Type",
                               v >= 1   ? tx("FileInfo", "Video")
                               : a >= 1 ? tx("FileInfo", "Audio")
                                        : tx("FileInfo", "Image")),
                          {}});
    g.children.push_back({line("FileInfo", "FileSize", general("FileSize/String4")), {}});
    if (v > 0 || a > 0)
        g.children.push_back({line("FileInfo", "Duration", general("PlayTime/String3")), {}});
    // The brackets hold one addition only: the profile when there is one, otherwise the format's
    // long name. Without either the format stands alone.
    QString format = general("Format");
    if (!general("Format_Profile").isEmpty())
        format += QStringLiteral(" ( ") + general("Format_Profile") + " )";
    else if (!general("Format/Info").isEmpty())
        format += QStringLiteral(" ( ") + general("Format/Info") + " )";
    g.children.push_back({line("FileInfo", "Format", format), {}});
    if (v > 0 || a > 0)
        g.children.push_back({line("Settings", "BitRate", general("OverallBitRate/String")), {}});
    tree.push_back(std::move(g));

    // -1 marks a size the library does not report, and the resolution line then falls back to the
    // plain Width or Height. Each dimension falls back on its own.
    const int64_t widthOriginal =
        facts.getInt(StreamKind::Video, 0, QStringLiteral("Width_Original"), -1);
    const int64_t heightOriginal =
        facts.getInt(StreamKind::Video, 0, QStringLiteral("Height_Original"), -1);
    for (int i = 0; i < v; ++i) {
        auto get = [&](const char* p) { return facts.get(StreamKind::Video, i, QLatin1String(p)); };
        InfoLine s{sectionTitle("Video", v, i), {}};
        // arg() with several strings fills all places in one pass, so a percent sign followed by a
        // digit inside a value is not taken for another place.
        s.children.push_back(
            {QStringLiteral("%1 %2 x %3 ( DAR: %4 , PAR: %5 )")
                 .arg(tx("Settings", "Resolution"),
                      widthOriginal >= 0 ? QString::number(widthOriginal) : get("Width"),
                      heightOriginal >= 0 ? QString::number(heightOriginal) : get("Height"),
                      get("DisplayAspectRatio/String"),
                      facts.get(StreamKind::Video, 0, QStringLiteral("PixelAspectRatio"))),
             {}});
        s.children.push_back({line("Settings", "FrameRate", get("FrameRate")), {}});
        s.children.push_back(
            {line("Settings", "Encoder", codecText(facts, StreamKind::Video, i)), {}});
        if (!get("BitRate/String").isEmpty())
            s.children.push_back({line("Settings", "BitRate", get("BitRate/String")) + u' ', {}});
        s.children.push_back({line("FileInfo", "Duration", get("PlayTime/String3")), {}});
        tree.push_back(std::move(s));
    }
    for (int i = 0; i < a; ++i) {
        auto get = [&](const char* p) { return facts.get(StreamKind::Audio, i, QLatin1String(p)); };
        InfoLine s{sectionTitle("Audio", a, i), {}};
        s.children.push_back({line("Settings", "SampleRate", get("SamplingRate/String")), {}});
        s.children.push_back({line("Settings", "Channel", get("Channels")), {}});
        s.children.push_back(
            {line("Settings", "Encoder", codecText(facts, StreamKind::Audio, i)), {}});
        if (!get("BitRate/String").isEmpty())
            s.children.push_back({line("Settings", "BitRate", get("BitRate/String")) + u' ', {}});
        s.children.push_back({line("FileInfo", "Duration", get("PlayTime/String3")), {}});
        tree.push_back(std::move(s));
    }
    return tree;
}

// Takes its facts from the decoder, apart from the caption, the aspect ratio and the frame rate,
// which come from the record and what it points to.
std::optional<InfoTree> dvdInfoTree(const MyRec& rec) {
    // Declared before the decoder, which is handed its address, so that it is destroyed after the
    // decoder.
    dvd::InputResolver resolver;
    media::Decoder decoder;
    if (!decoder.open(rec.InputFileName, {}, &resolver))
        return std::nullopt;
    // When the output set has a different name, that name must open too, and all decoder facts
    // below are read after this second open. A failure of either name gives no tree at all.
    if (rec.OutFileSet && rec.OutFileSet->FileName != rec.InputFileName &&
        !decoder.open(rec.OutFileSet->FileName, {}, &resolver))
        return std::nullopt;
    // "image2" is the FFmpeg name of the still-picture format. Such an input gets the General
    // section alone.
    const bool image = decoder.formatName() == QLatin1String("image2");
    const QList<media::StreamFacts> streams = decoder.streams();
    int videos = 0, audios = 0;
    const media::StreamFacts* firstAudio = nullptr;
    for (const media::StreamFacts& s : streams) {
        videos += s.kind == media::StreamKind::Video;
        // The counter rises for each audio stream, but the test is true only while it was still 0,
        // so firstAudio stays on the first one. It points into streams, which must therefore stay
        // unchanged while the pointer is in use.
        if (s.kind == media::StreamKind::Audio && !audios++)
            firstAudio = &s;
    }
    const int64_t fileRate = decoder.bitRate();
    InfoTree tree;
    InfoLine g{tx("FileInfo", "General"), {}};
    g.children.push_back({line("FileInfo", "FileName", rec.Caption), {}});
    g.children.push_back({line("FileInfo", "Type",
                               image         ? tx("FileInfo", "Image")
                               : videos == 0 ? tx("FileInfo", "Audio")
                                             : tx("FileInfo", "Video")),
                          {}});
    // Bytes are divided by 1024 * 1024, so 734003200 bytes read "700.00 MB". An unknown size
    // leaves the line out.
    if (decoder.fileSize() > 0)
        g.children.push_back({QStringLiteral("%1 %2 MB")
                                  .arg(tx("FileInfo", "FileSize"))
                                  .arg(double(decoder.fileSize()) / 1048576.0, 0, 'f', 2),
                              {}});
    if (decoder.durationUs() > 0)
        g.children.push_back(
            {line("FileInfo", "Duration", durationText(decoder.durationUs())), {}});
    g.children.push_back({line("FileInfo", "Format", spaced(decoder.longFormatName())), {}});
    // The rate is tested after the division, so anything under 1000 bits per second leaves the
    // line out rather than showing 0.
    if (fileRate / 1000 > 0)
        g.children.push_back(
            {QStringLiteral("%1 %2 kpbs").arg(tx("Settings", "BitRate")).arg(fileRate / 1000), {}});
    tree.push_back(std::move(g));
    if (image)
        return tree;
    int vi = 0, ai = 0;
    for (const media::StreamFacts& s : streams) {
        if (s.kind == media::StreamKind::Video) {
            InfoLine section{sectionTitle("Video", videos, vi++), {}};
            // Reduces the stored picture size to a ratio: 720 x 576 has the divisor 144 and gives
            // 5 : 4. This is the ratio of the pixel counts, not the shape on screen, which the
            // next lines work out.
            const int gcd = greatestCommonDivisor(s.width, s.height);
            const bool wide = rec.LItem && rec.LItem->Title.Video.Aspect == dvd::kAspectHdtv;
            // A title's own aspect flag decides between 16:9 and 4:3, because the pixel counts are
            // the same for both. Only a record without a title item derives the ratio from width
            // and height, with 0 for a height of 0.
            const double dar =
                wide ? 16.0 / 9.0
                     : (rec.LItem ? 4.0 / 3.0 : (s.height > 0 ? double(s.width) / s.height : 0));
            section.children.push_back({QStringLiteral("%1 %2 x %3 ( SAR %4 : %5 , DAR %6 )")
                                            .arg(tx("Settings", "Resolution"))
                                            .arg(s.width)
                                            .arg(s.height)
                                            .arg(s.width / gcd)
                                            .arg(s.height / gcd)
                                            .arg(ratioText(dar)),
                                        {}});
            const double rate = rec.OutFileSet ? rec.OutFileSet->IFP_VideoFrameRate : 0.0;
            section.children.push_back(
                {QStringLiteral("%1 %2 fps").arg(tx("Settings", "FrameRate")).arg(rate, 0, 'f', 3),
                 {}});
            section.children.push_back(
                {line("Settings", "Encoder", spaced(s.codecText + u' ')), {}});
            // A video stream without a rate of its own gets what the whole input leaves after the
            // first audio stream: 6000000 less 448000 shows as 5552. With no overall rate either,
            // 0 is shown.
            const int64_t bitRate =
                s.bitRate > 0
                    ? s.bitRate
                    : (fileRate > 0 ? fileRate - (firstAudio ? firstAudio->bitRate : 0) : 0);
            section.children.push_back(
                {QStringLiteral("%1 %2 kpbs").arg(tx("Settings", "BitRate")).arg(bitRate / 1000),
                 {}});
            // The length is that of the whole input, so each section repeats the value of the
            // General section.
            if (decoder.durationUs() > 0)
                section.children.push_back(
                    {line("FileInfo", "Duration", durationText(decoder.durationUs())), {}});
            tree.push_back(std::move(section));
        } else if (s.kind == media::StreamKind::Audio) {
            InfoLine section{sectionTitle("Audio", audios, ai++), {}};
            section.children.push_back(
                {QStringLiteral("%1 %2 Hz").arg(tx("Settings", "SampleRate")).arg(s.sampleRate),
                 {}});
            section.children.push_back(
                {QStringLiteral("%1 %2 Channel(s)").arg(tx("Settings", "Channel")).arg(s.channels),
                 {}});
            section.children.push_back({line("Settings", "Encoder", spaced(s.codecText)), {}});
            // Audio has no fallback as video has: a stream without a rate simply gets no line.
            if (s.bitRate > 0)
                section.children.push_back({QStringLiteral("%1 %2 kpbs")
                                                .arg(tx("Settings", "BitRate"))
                                                .arg(s.bitRate / 1000),
                                            {}});
            if (decoder.durationUs() > 0)
                section.children.push_back(
                    {line("FileInfo", "Duration", durationText(decoder.durationUs())), {}});
            tree.push_back(std::move(section));
        }
    }
    return tree;
}

} // namespace queue

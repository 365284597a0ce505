/*
 * Converts between the text form of a DVD input and its InputName parts, and edits single values
 * inside the text. Both building functions end in the one that lays out the pairs, so order and
 * spelling are decided there, while parsing takes the pairs in any order and any case. Parsing and
 * replacing first ask isInputName whether the text qualifies. Nothing here opens the source or
 * checks that a title, chapter or stream exists.
 */
#include "platform/dvd/dvd_input_name.h"

#include <QStringList>

namespace dvd {

bool isInputName(const QString& name) {
    // sizeof counts the terminating zero, so it is 9 for the 8-character prefix and the bar must
    // stand at index 8 or later. Index 8 itself passes: an empty source still makes an input name.
    return name.startsWith(QLatin1String(kInputPrefix), Qt::CaseInsensitive) &&
           name.lastIndexOf(QLatin1Char('|')) > int(sizeof kInputPrefix) - 2;
}

QString buildInputName(const InputName& p) {
    return QStringLiteral("%1%2|Title=%3,FromChapter=%4,ToChapter=%5,AudioID=%6,SubtitleID=%7,"
                          "AudioChannels=%8,Deinterlace=%9,DisableVideo=%10")
        .arg(QLatin1String(kInputPrefix), p.source)
        .arg(p.title)
        .arg(p.fromChapter)
        .arg(p.toChapter)
        .arg(p.audioId)
        .arg(p.subtitleId)
        .arg(p.audioChannels)
        .arg(p.deinterlace ? 1 : 0)
        .arg(p.disableVideo ? 1 : 0);
}

QString buildInputName(const QString& source, const DvdParam& param) {
    InputName p;
    p.source = source;
    p.title = int(param.Title) + 1;
    p.fromChapter = int(param.FromChapter) + 1;
    p.toChapter = int(param.ToChapter) + 1;
    p.audioId = int(param.AudioID);
    p.subtitleId = int(param.SubtitleID);
    p.audioChannels = int(param.AudioChannels);
    p.deinterlace = param.Deinterlace;
    // Always written as 0: a DVD task always has its picture.
    return buildInputName(p);
}

std::optional<InputName> parseInputName(const QString& name) {
    if (!isInputName(name))
        return std::nullopt;
    const int bar = int(name.lastIndexOf(QLatin1Char('|')));
    InputName p;
    // For "opendvd:/dev/sr0|Title=2" the bar is at 16, so 16 - 9 + 1 = 8 characters are taken from
    // index 8: "/dev/sr0".
    p.source = name.mid(int(sizeof kInputPrefix) - 1, bar - int(sizeof kInputPrefix) + 1);
    const QStringList pairs = name.mid(bar + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        const int eq = int(pair.indexOf(QLatin1Char('=')));
        if (eq < 0)
            return std::nullopt;
        const QString key = pair.left(eq).trimmed();
        bool ok = false;
        const int value = pair.mid(eq + 1).trimmed().toInt(&ok);
        // The number is checked before the key, so an unknown key with a number is ignored, but
        // one with text rejects the whole name. A key given twice keeps its last value.
        if (!ok)
            return std::nullopt;
        if (key.compare(QLatin1String("Title"), Qt::CaseInsensitive) == 0)
            p.title = value;
        else if (key.compare(QLatin1String("FromChapter"), Qt::CaseInsensitive) == 0)
            p.fromChapter = value;
        else if (key.compare(QLatin1String("ToChapter"), Qt::CaseInsensitive) == 0)
            p.toChapter = value;
        else if (key.compare(QLatin1String("AudioID"), Qt::CaseInsensitive) == 0)
            p.audioId = value;
        else if (key.compare(QLatin1String("SubtitleID"), Qt::CaseInsensitive) == 0)
            p.subtitleId = value;
        else if (key.compare(QLatin1String("AudioChannels"), Qt::CaseInsensitive) == 0)
            p.audioChannels = value;
        else if (key.compare(QLatin1String("Deinterlace"), Qt::CaseInsensitive) == 0)
            p.deinterlace = value != 0;
        else if (key.compare(QLatin1String("DisableVideo"), Qt::CaseInsensitive) == 0)
            p.disableVideo = value != 0;
    }
    return p;
}

QString replacePair(const QString& name, const QString& key, int value) {
    const int bar = int(name.lastIndexOf(QLatin1Char('|')));
    if (!isInputName(name))
        return name;
    // Empty pieces are kept here, unlike in parseInputName, so that joining gives back the rest of
    // the text as it was.
    QStringList pairs = name.mid(bar + 1).split(QLatin1Char(','));
    for (QString& pair : pairs) {
        const int eq = int(pair.indexOf(QLatin1Char('=')));
        // Only the text after the equals sign is rewritten; a key that occurs twice is changed in
        // both places.
        if (eq >= 0 && pair.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            pair = pair.left(eq + 1) + QString::number(value);
    }
    return name.left(bar + 1) + pairs.join(QLatin1Char(','));
}

} // namespace dvd

#include "converter/options/profile_values.h"

#include "converter/queue/profile.h"
#include "platform/ini/ini_document.h"

#include <algorithm>

namespace options {

namespace {

constexpr int kListGroups = 8; // the seventh is not read
const QLatin1String kOriginal("Original");

// The eight "&"-separated groups of the choice lists; the last one holds the rest of the text.
QStringList listGroups(const QString& lists) {
    QStringList groups;
    QString rest = lists;
    for (int i = 0; i < kListGroups - 1; ++i) {
        const qsizetype amp = rest.indexOf(u'&');
        if (amp < 0) {
            groups << rest;
            rest.clear();
            continue;
        }
        groups << rest.left(amp);
        rest.remove(0, amp + 1);
    }
    groups << rest;
    return groups;
}

// The items of one list group: the last one only when not empty (unless keepEmptyLast); an
// "Original" that another item follows is shown as originalText.
QStringList listItems(const QString& group, bool keepEmptyLast, bool upper, bool showOriginal,
                      const QString& originalText) {
    QStringList items = group.split(u'|');
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (upper)
            items[i] = items[i].toUpper();
        if (showOriginal && items[i] == kOriginal && i + 1 < items.size())
            items[i] = originalText;
    }
    if (!keepEmptyLast && !items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    return items;
}

QString shown(const QString& value, const QString& originalText) {
    return value == kOriginal ? originalText : value;
}

// A held value that its list lacks is put first into the list.
QString chooseOrInsert(QStringList& list, const QString& value) {
    if (!value.isEmpty() && !list.contains(value))
        list.prepend(value);
    return value;
}

QString chooseEncoder(const QStringList& list, const QString& value) {
    for (const QString& item : list)
        if (item.compare(value, Qt::CaseInsensitive) == 0)
            return item;
    return list.isEmpty() ? QString() : list.first();
}

bool isPositiveNumber(const QString& text) {
    return queue::numberOr(text, -1) > 0;
}

bool isPositiveInteger(const QString& text) {
    return queue::integerOr(text, -1) > 0;
}

// Appends value to the "|"-separated list unless it is an item already.
void appendMissing(QStringList& groups, int group, const QString& value) {
    if (value.isEmpty())
        return;
    QString& list = groups[group];
    if (list.split(u'|').contains(value))
        return;
    if (list.endsWith(u'|')) // an empty last item is no item
        list.chop(1);
    list += list.isEmpty() ? value : u'|' + value;
}

} // namespace

bool ProfileValues::videoEnabled() const {
    return !resolutions.isEmpty() || !videoEncoders.isEmpty() || !frameRates.isEmpty() ||
           !videoBitRates.isEmpty();
}

ProfileValues profileValuesOf(const QString& profile, const QString& originalText) {
    const queue::ProfileFields f = queue::ProfileFields::parse(profile);
    const QStringList g = listGroups(f.lists);
    ProfileValues v;
    v.resolutions = listItems(g[0], false, false, true, originalText);
    v.videoEncoders = listItems(g[1], false, true, false, originalText);
    v.frameRates = listItems(g[2], false, false, true, originalText);
    v.videoBitRates = listItems(g[3], false, false, false, originalText);
    v.sampleRates = listItems(g[4], true, false, false, originalText);
    v.audioEncoders = listItems(g[5], true, true, false, originalText);
    v.audioBitRates = listItems(g[7], true, false, false, originalText);

    v.resolution = shown(f.Resolution, originalText);
    v.videoEncoder = chooseEncoder(v.videoEncoders, f.V_Encoder);
    // An empty frame rate shows the list's first item.
    if (f.V_FrameRate.isEmpty())
        v.frameRate = v.frameRates.isEmpty() ? QString() : v.frameRates.first();
    else
        v.frameRate = chooseOrInsert(v.frameRates, shown(f.V_FrameRate, originalText));
    v.videoBitRate = chooseOrInsert(v.videoBitRates, f.V_BitRate);
    v.sampleRate = chooseOrInsert(v.sampleRates, f.A_SampleRate);
    v.audioEncoder = chooseEncoder(v.audioEncoders, f.A_Encoder);
    const qint64 channel = queue::integerOr(f.A_Channel, 2);
    v.channel = channel >= 0 && channel <= 2 ? int(channel) : 2;
    v.audioBitRate = chooseOrInsert(v.audioBitRates, shown(f.A_BitRate, originalText));
    return v;
}

bool isValidFrameSize(const QString& text) {
    const QStringList parts = text.split(u'*');
    if (parts.size() != 2)
        return false;
    for (const QString& p : parts) {
        if (p.isEmpty() || !std::all_of(p.begin(), p.end(), [](QChar c) { return c.isDigit(); }))
            return false;
        if (queue::integerOr(p, 0) <= 0)
            return false;
    }
    return true;
}

bool isValidProfileTitle(const QString& title) {
    if (title.isEmpty() || !ini::IniDocument::isValidKeyName(title))
        return false;
    // The INI layer trims the blanks around a key: such a title could not be found again.
    if (title.trimmed() != title || title.startsWith(u';') || title.startsWith(u'['))
        return false;
    for (const char* bad : {"||", "&", "@", "+", "|", "]", "=", "\n", "\r"})
        if (title.contains(QLatin1String(bad)))
            return false;
    return true;
}

ValueBox checkProfileValues(const ProfileValues& v, const QString& originalText) {
    if (v.videoEnabled()) {
        if (v.resolution != originalText && !isValidFrameSize(v.resolution))
            return ValueBox::Resolution;
        if (v.frameRate != originalText && !isPositiveNumber(v.frameRate))
            return ValueBox::FrameRate;
        if (v.videoBitRate != originalText && !isPositiveInteger(v.videoBitRate))
            return ValueBox::VideoBitRate;
    }
    if (v.audioBitRate != originalText && !isPositiveNumber(v.audioBitRate))
        return ValueBox::AudioBitRate;
    return ValueBox::None;
}

QString withProfileValues(const QString& profile, const ProfileValues& v,
                          const QString& originalText) {
    queue::ProfileFields f = queue::ProfileFields::parse(profile);
    QStringList g = listGroups(f.lists);
    auto stored = [&](const QString& text) { return text == originalText ? QString() : text; };
    // "Original" stays spelled out in the values, so that the next opening shows it again (an
    // empty size would read as "Original" but show as an empty, refused box).
    auto keepOriginal = [&](const QString& text) {
        return text == originalText ? QString(kOriginal) : text;
    };
    f.Resolution = keepOriginal(v.resolution);
    if (f.Resolution != kOriginal)
        appendMissing(g, 0, f.Resolution);
    f.V_Encoder = stored(v.videoEncoder).toLower();
    f.V_FrameRate = keepOriginal(v.frameRate);
    if (f.V_FrameRate != kOriginal)
        appendMissing(g, 2, f.V_FrameRate);
    f.V_BitRate = v.videoBitRate;
    appendMissing(g, 3, f.V_BitRate);
    f.A_SampleRate = v.sampleRate;
    f.A_Encoder = stored(v.audioEncoder).toLower();
    f.A_Channel = QString::number(v.channel);
    f.A_BitRate = v.audioBitRate;
    appendMissing(g, 7, f.A_BitRate);
    if (f.hasLists)
        f.lists = g.join(u'&');
    return f.toString();
}

QString storedValueOf(const QString& profile) {
    const qsizetype first = profile.indexOf(QLatin1String("||"));
    const qsizetype second = first < 0 ? -1 : profile.indexOf(QLatin1String("||"), first + 2);
    return second < 0 ? profile : profile.mid(second + 2);
}

QString retitledStoredValue(const QString& profile, const QString& title) {
    const QString stored = storedValueOf(profile);
    const qsizetype bars = stored.indexOf(QLatin1String("||"));
    return title + QLatin1String("||") + (bars < 0 ? QString() : stored.mid(bars + 2));
}

} // namespace options

#include "converter/queue/profile_list.h"

#include "converter/queue/profile.h"
#include "platform/ini/ini_document.h"

#include <QFileInfo>

namespace queue {

namespace {

// Key evolution of the scrambler. Any fixed values do, as long as reading and writing agree;
// these are an ordinary linear congruential step.
constexpr quint32 kSeed = 0x5A17C3E9u;
constexpr quint32 kMultiplier = 1664525u;
constexpr quint32 kAddend = 1013904223u;

quint16 keyBits(quint32 key) {
    return static_cast<quint16>((key >> 8) & 0xFFFFu);
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

QString scrambleValue(const QString& plain) {
    QString out;
    out.reserve(plain.size() * 4);
    quint32 key = kSeed;
    for (QChar c : plain) {
        const quint16 p = c.unicode();
        quint16 s = p ^ keyBits(key);
        quint16 stored = s;
        if (s == 0) {
            stored = p;
            s = 0;
        }
        key = (key + s) * kMultiplier + kAddend;
        out += QString::asprintf("%04X", unsigned(stored));
    }
    return out;
}

std::optional<QString> unscrambleValue(QStringView scrambled) {
    if (scrambled.size() % 4 != 0)
        return std::nullopt;
    QString out;
    out.reserve(scrambled.size() / 4);
    quint32 key = kSeed;
    for (qsizetype i = 0; i < scrambled.size(); i += 4) {
        quint32 unit = 0;
        for (int k = 0; k < 4; ++k) {
            const int d = hexDigit(scrambled[i + k]);
            if (d < 0)
                return std::nullopt;
            unit = unit << 4 | quint32(d);
        }
        const quint16 u = static_cast<quint16>(unit);
        const quint16 x = u ^ keyBits(key);
        if (x != 0) {
            out += QChar(x);
            key = (key + u) * kMultiplier + kAddend;
        } else {
            out += QChar(u);
            key = key * kMultiplier + kAddend;
        }
    }
    return out;
}

QString ProfileList::cell(int group, int row) const {
    if (group < 0 || group >= int(groups.size()))
        return {};
    const QStringList& p = groups[size_t(group)].profiles;
    return row >= 0 && row < p.size() ? p[row] : QString();
}

int profileImageIndex(const QString& profile) {
    return static_cast<int>(integerOr(ProfileFields::parse(profile).ImageIndex, 0));
}

ProfileLoad loadProfileList(const ini::IniDocument& doc) {
    ProfileLoad load;
    for (const QString& section : doc.sections()) {
        const QStringList keys = doc.keys(section);
        if (keys.size() < 2)
            continue;
        ProfileGroup group;
        group.caption = section;
        group.imageIndex =
            static_cast<int>(integerOr(doc.value(section, u"ii").value_or(QString()), 0));
        group.keyCount = int(keys.size());
        for (qsizetype k = 1; k < keys.size(); ++k) {
            const std::optional<QString> plain =
                unscrambleValue(doc.value(section, keys[k]).value_or(QString()));
            if (!plain) {
                load.error = QStringLiteral("profile \"%1\" of group \"%2\" is not readable")
                                 .arg(keys[k], section);
                if (!group.profiles.isEmpty())
                    load.list.groups.push_back(std::move(group));
                return load;
            }
            group.profiles << section + QLatin1String("||") + keys[k] + QLatin1String("||") +
                                  *plain;
            group.keys << keys[k];
        }
        load.list.groups.push_back(std::move(group));
    }
    return load;
}

QString profileListReadPath(const QString& shipped, const QString& written) {
    return QFileInfo::exists(written) ? written : shipped;
}

void writeProfileList(ini::IniDocument& doc, const std::vector<ProfileSource>& groups) {
    for (const ProfileSource& g : groups) {
        doc.setValue(g.caption, u"ii", QString::number(g.imageIndex));
        for (const auto& [name, value] : g.profiles)
            doc.setValue(g.caption, name, scrambleValue(value));
    }
}

std::optional<ProfileSelection> initialProfileSelection(const ProfileList& list, int savedGroup,
                                                        int savedProfile) {
    if (list.groups.empty() || savedGroup < 0 || savedProfile < 0)
        return std::nullopt;
    ProfileSelection s;
    s.group = savedGroup < int(list.groups.size()) ? savedGroup : 0;
    const int count = int(list.groups[size_t(s.group)].profiles.size());
    if (count == 0)
        return std::nullopt;
    s.profile = savedProfile < count ? savedProfile : 0;
    return s;
}

std::vector<ProfileItem> profileItemsOfGroup(const ProfileList& list, int group) {
    std::vector<ProfileItem> items;
    if (group < 0 || group >= int(list.groups.size()))
        return items;
    for (const QString& p : list.groups[size_t(group)].profiles) {
        const ProfileFields f = ProfileFields::parse(p);
        items.push_back({f.Title, static_cast<int>(integerOr(f.ImageIndex, 0))});
    }
    return items;
}

} // namespace queue

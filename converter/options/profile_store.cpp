#include "converter/options/profile_store.h"

#include "converter/options/profile_values.h"
#include "platform/ini/ini_document.h"
#include "platform/ini/ini_file.h"
#include "platform/sys/paths.h"

#include <QFile>
#include <QFileInfo>

namespace options {

ProfileListFile::ProfileListFile(QString shipped, QString written)
    : m_shipped(std::move(shipped)), m_written(std::move(written)) {}

ProfileListFile ProfileListFile::ofProgram(const QString& appDir) {
    const QString name = QString::fromLatin1(queue::kProfileListFileName);
    return ProfileListFile(appDir + name, sys::dataPath(name));
}

QString ProfileListFile::readPath() const {
    return queue::profileListReadPath(m_shipped, m_written);
}

core::Status ProfileListFile::change(const std::function<bool(ini::IniDocument&)>& edit) {
    // The first write starts from the shipped list (its encoding and order included).
    if (!QFileInfo::exists(m_written) && QFileInfo::exists(m_shipped) &&
        QFileInfo(m_written).absoluteFilePath() != QFileInfo(m_shipped).absoluteFilePath()) {
        if (!QFile::copy(m_shipped, m_written))
            return core::fail(QStringLiteral("Cannot copy %1 to %2").arg(m_shipped, m_written));
        QFile(m_written).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                        QFile::ReadOther);
    }
    ini::IniFile file(m_written);
    return file.update(edit);
}

core::Status ProfileListFile::storeValue(const QString& section, const QString& key,
                                         const QString& value) {
    return change([&](ini::IniDocument& doc) {
        // A missing section starts with its picture index, which loading skips.
        if (!doc.hasSection(section))
            doc.setValue(section, u"ii", u"0");
        doc.setValue(section, key, queue::scrambleValue(value));
        return true;
    });
}

core::Status ProfileListFile::storeGroup(const queue::ProfileGroup& group) {
    return change([&](ini::IniDocument& doc) {
        doc.removeSection(group.caption);
        queue::ProfileSource source{group.caption, group.imageIndex, {}};
        for (qsizetype i = 0; i < group.profiles.size() && i < group.keys.size(); ++i)
            source.profiles.emplace_back(group.keys[i], storedValueOf(group.profiles[i]));
        queue::writeProfileList(doc, {source});
        return true;
    });
}

UserProfiles::UserProfiles(queue::ProfileList& list, ProfileListFile& file, QString userCaption)
    : m_list(list), m_file(file), m_caption(std::move(userCaption)) {}

int UserProfiles::groupIndex() const {
    for (size_t i = 0; i < m_list.groups.size(); ++i)
        if (m_list.groups[i].caption == m_caption)
            return int(i);
    return -1;
}

queue::ProfileGroup* UserProfiles::group() {
    const int g = groupIndex();
    return g < 0 ? nullptr : &m_list.groups[size_t(g)];
}

int UserProfiles::rowOf(const QString& title) const {
    const int g = groupIndex();
    return g < 0 ? -1 : int(m_list.groups[size_t(g)].keys.indexOf(title));
}

core::Status UserProfiles::store() {
    const queue::ProfileGroup* g = group();
    if (!g)
        return {};
    return m_file.storeGroup(*g);
}

UserProfiles::Saved UserProfiles::saveAs(const QString& source, const QString& title,
                                         const std::function<bool()>& overwrite) {
    Saved saved;
    saved.profile = m_caption + QLatin1String("||") + title + QLatin1String("||") +
                    retitledStoredValue(source, title);
    if (const int row = rowOf(title); row >= 0) {
        if (!overwrite())
            return saved;
        group()->profiles[row] = saved.profile;
        saved.mode = SaveMode::Overwrote;
        saved.row = row;
    } else {
        if (!group()) {
            // The first user profile makes its group, the last one.
            queue::ProfileGroup g;
            g.caption = m_caption;
            g.keyCount = 1;
            m_list.groups.push_back(g);
        }
        queue::ProfileGroup* g = group();
        g->profiles << saved.profile;
        g->keys << title;
        g->keyCount += 1;
        saved.mode = SaveMode::Added;
        saved.row = int(g->profiles.size()) - 1;
    }
    if (auto written = store(); !written.ok())
        saved.error = written.errorText();
    return saved;
}

bool UserProfiles::rename(int row, const QString& title, QString* error) {
    queue::ProfileGroup* g = group();
    if (!g || row < 0 || row >= g->profiles.size() || g->keys.contains(title))
        return false;
    g->profiles[row] = m_caption + QLatin1String("||") + title + QLatin1String("||") +
                       retitledStoredValue(g->profiles[row], title);
    g->keys[row] = title;
    if (auto written = store(); !written.ok() && error)
        *error = written.errorText();
    return true;
}

bool UserProfiles::remove(int row, QString* error) {
    queue::ProfileGroup* g = group();
    if (!g || row < 0 || row >= g->profiles.size())
        return false;
    g->profiles.removeAt(row);
    g->keys.removeAt(row);
    g->keyCount -= 1;
    // The section keeps only its picture index: loading shows no such group.
    const core::Status written = store();
    if (g->profiles.isEmpty())
        m_list.groups.erase(m_list.groups.begin() + groupIndex());
    if (!written.ok() && error)
        *error = written.errorText();
    return true;
}

QString replaceProfile(queue::ProfileList& list, ProfileListFile& file, int group, int row,
                       const QString& profile, bool store, QString* error) {
    if (group < 0 || group >= int(list.groups.size()))
        return profile;
    queue::ProfileGroup& g = list.groups[size_t(group)];
    if (row < 0 || row >= g.profiles.size())
        return profile;
    g.profiles[row] = profile;
    if (store) {
        const QString key = row < g.keys.size() ? g.keys[row] : QString();
        if (auto written = file.storeValue(g.caption, key, storedValueOf(profile));
            !written.ok() && error)
            *error = written.errorText();
    }
    return profile;
}

} // namespace options

#pragma once
// Changes to the profile table (queue::ProfileList) and to the profile list file that holds it:
// a profile's stored values, and the user-defined profiles saved as, renamed and deleted. The
// shipped list lies in the program folder; every write goes to the data folder's copy, which
// the first write makes from the shipped file, so that a read-only program folder keeps its
// file as shipped. Start-up reads the data folder's copy when it exists.
//
// Main thread only. Every operation reads and writes the file once, through the order-keeping
// INI layer; values are stored scrambled.

#include "converter/queue/profile_list.h"
#include "platform/core/result.h"

#include <QString>

#include <functional>

namespace ini {
class IniDocument;
}

namespace options {

class ProfileListFile {
public:
    // shipped: the program folder's list; written: where the program writes its copy.
    ProfileListFile(QString shipped, QString written);
    // The list of a program folder (with a trailing '/'), written into sys::dataPath().
    static ProfileListFile ofProgram(const QString& appDir);

    // The file start-up reads: the written copy when there is one, else the shipped list.
    QString readPath() const;
    const QString& writtenPath() const { return m_written; }

    // Stores the plain stored value of a profile, scrambled.
    core::Status storeValue(const QString& section, const QString& key, const QString& value);
    // Writes the whole group as the last section: "ii" first, then its profiles in table order.
    core::Status storeGroup(const queue::ProfileGroup& group);

private:
    core::Status change(const std::function<bool(ini::IniDocument&)>& edit);

    QString m_shipped;
    QString m_written;
};

// The user-defined profiles: the group whose caption is userCaption, kept last in the table.
class UserProfiles {
public:
    UserProfiles(queue::ProfileList& list, ProfileListFile& file, QString userCaption);

    // The user group's column in the table, -1 when there is none.
    int groupIndex() const;
    // The row of title in the user group, -1 when missing.
    int rowOf(const QString& title) const;

    // Saves the stored profile source (a profile string of the table, not box values) under
    // title. An existing title is overwritten only when overwrite() agrees. The outcome names
    // the row the profile took.
    enum class SaveMode { Nothing, Added, Overwrote };
    struct Saved {
        SaveMode mode = SaveMode::Nothing;
        int row = -1;
        QString profile; // the new profile string
        QString error;   // why the file could not be written
    };
    Saved saveAs(const QString& source, const QString& title,
                 const std::function<bool()>& overwrite);
    // Renames the profile of row; refused (false) when the title exists already, its own
    // included. The file keeps the table's order.
    bool rename(int row, const QString& title, QString* error = nullptr);
    // Deletes the profile of row; the group goes when it holds no profile any more.
    bool remove(int row, QString* error = nullptr);

private:
    queue::ProfileGroup* group();
    core::Status store();

    queue::ProfileList& m_list;
    ProfileListFile& m_file;
    QString m_caption;
};

// The profile string of group, row after its stored values changed; the table takes it and,
// when store is set, the list file too. Returns the new string.
QString replaceProfile(queue::ProfileList& list, ProfileListFile& file, int group, int row,
                       const QString& profile, bool store, QString* error = nullptr);

} // namespace options

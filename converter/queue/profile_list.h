#pragma once
// The profile list file "Velprof.bvq": one INI section per profile group. The first key of a
// section is the group's picture index ("ii", whatever it is called); every further key is one
// profile whose value is the stored part of its profile string, scrambled. The program relies
// on the key order. Sections with fewer than two keys are not shown.

#include "platform/core/result.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace ini {
class IniDocument;
}

namespace queue {

inline constexpr const char* kProfileListFileName = "Velprof.bvq";

// The list the program reads: the copy it wrote into its data folder (written) when there is
// one, else the list shipped in the program folder.
QString profileListReadPath(const QString& shipped, const QString& written);

// Scrambling of stored values: every UTF-16 unit becomes four upper-case hex digits of the unit
// XOR bits 8..23 of a running 32-bit key (the unit itself when that XOR is 0). Values never
// hold U+0000, which would not survive the round trip.
QString scrambleValue(const QString& plain);
// nullopt when the text is not whole groups of four hex digits.
std::optional<QString> unscrambleValue(QStringView scrambled);

struct ProfileGroup {
    QString caption;      // the section name
    int imageIndex = 0;   // picture of the group
    int keyCount = 0;     // keys of the section including the first
    QStringList profiles; // full profile strings: Section "||" Key "||" stored value
    QStringList keys;     // the profile names, as loaded
};

struct ProfileList {
    std::vector<ProfileGroup> groups;
    // The profile string of group column, row; empty when out of range.
    QString cell(int group, int row) const;
    bool isEmpty() const { return groups.empty(); }
};

// Loads the groups of a parsed list file. A value that is not valid hex stops the loading
// there; what was loaded so far is kept (error() of the result then names the place).
struct ProfileLoad {
    ProfileList list;
    QString error; // empty when everything loaded
};
ProfileLoad loadProfileList(const ini::IniDocument& doc);

// Picture index of a profile: the number before the first "&" after the target keyword.
int profileImageIndex(const QString& profile);

// A list file's text from groups: {caption, imageIndex, [(name, stored value)]}.
struct ProfileSource {
    QString caption;
    int imageIndex = 0;
    std::vector<std::pair<QString, QString>> profiles;
};
void writeProfileList(ini::IniDocument& doc, const std::vector<ProfileSource>& groups);

// The selection the main window starts with: the saved group (0 when past the end) and the
// saved profile within it (0 when past the end). nullopt when nothing can be selected or a
// saved index is negative.
struct ProfileSelection {
    int group = 0;
    int profile = 0;
};
std::optional<ProfileSelection> initialProfileSelection(const ProfileList& list, int savedGroup,
                                                        int savedProfile);

// Items of the profile chooser after a group change: caption = title (field 3) and picture.
struct ProfileItem {
    QString caption;
    int imageIndex = 0;
};
std::vector<ProfileItem> profileItemsOfGroup(const ProfileList& list, int group);

} // namespace queue

#pragma once
// Fotavia's settings file "Settings.bvx": the key table with defaults, the start-up reader and
// the one-key writer.
//
// The file is an INI file in UTF-16 LE with a byte-order mark, kept in the suite's data folder;
// section and key names are case-insensitive. Every access opens the file afresh (ini::IniFile
// keeps nothing open), so windows that store an option at once and other programs never see a
// stale copy. Values are text: integers in decimal, Booleans "1"/"0", floats with ".".

#include "platform/core/result.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace project {

inline constexpr const char* kSettingsFileName = "Settings.bvx";
inline constexpr const char* kOptionsSection = "Options";
inline constexpr const char* kProfileSection = "Profile";
// Stored custom profiles of an older version are dropped and the version raised to this.
inline constexpr int kProfileVersion = 110;
// A stored prompt answer at or above this value is remembered: answer = value - 100.
inline constexpr int kRememberedAnswerBase = 100;

enum class SettingKind { Float, Folder, Integer, Text, Boolean };

// Where a folder default starts.
enum class DefaultBase {
    None,       // the default text as it stands
    Home,       // the user's home folder (where the old defaults named the system drive)
    ProgramDir, // the program folder + the default text
    MyDoc,      // the output folder under the user's Documents
};

struct SettingKey {
    const char* key;
    SettingKind kind;
    DefaultBase base;
    const char* defaultText; // UTF-8; for folders the part after the base
};

// Section "Options": every key the program knows, once.
inline constexpr int kOptionKeyCount = 34;
extern const std::array<SettingKey, kOptionKeyCount> kOptionKeys;

// The twelve keys of remembered dialog folders, in table order.
inline constexpr std::array<const char*, 12> kFolderKeys{"IOD", "VOD", "AOD", "LOD", "EOD", "DOD",
                                                         "HOD", "TOD", "BOD", "VBD", "ODD", "SDD"};

// A key of the lyrics style sections, read only.
struct StyleKey {
    const char* section;
    const char* key;
    int defaultValue;
};
extern const std::array<StyleKey, 37> kStyleKeys;
inline constexpr const char* kLyricsFontDefault = "MS 明朝";
inline constexpr const char* kFallbackFont = "Tahoma";

// The folders the defaults are made from; all absolute, with a trailing '/'.
struct SettingsPaths {
    QString settingsFile; // the data folder + "Settings.bvx"
    QString programDir;   // the program folder (resources)
    QString homeDir;      // the user's home folder
    QString myDoc; // Documents + "Brenvik/Brenvikスライドショー作成/" + Main/Output + "/"
};

// The output folder under a Documents folder, with a trailing '/'.
QString myDocFolder(const QString& documentsDir, const QString& outputText);

// The default of one option as text, with the folder bases filled in.
QString optionDefault(const SettingKey& key, const SettingsPaths& paths);
const SettingKey* findOptionKey(QStringView key);

// Everything the start-up reader takes from the file.
struct Settings {
    qint64 pictureDelayUs = 3000000;
    qint64 transitionDelayUs = 1000000;
    QString outputPath; // OPP when that folder exists, else MyDOC
    QString myDoc;      // MyDOC: the default output folder, with a trailing '/'
    int profileIndex = 1;
    int profileVersion = 0;
    int templatePreset = 0;
    QString curTemplate;
    QString ctCaption;
    int customWidth = 1280;
    int customHeight = 852;
    int afterDoneIndex = 1; // job::AfterDone (1: tell the user and open the output folder)
    int picFirstIndex = 0;
    int musicFirstIndex = 0;
    bool autoUpdateChecked = false;
    bool autoSaveLoadList = true;
    int tensileId = 0;
    bool stretchSmallPictures = false; // TensileID = 100
    bool lrcBig2Gb = false;
    bool autoAddLrc = false;
    bool nonNormalExit = false;
    QString lastFileName;
    QString homePage;               // http or https address of the product's page
    QString webService;             // base address of the maker's web service
    QMap<QString, QString> folders; // IOD ... SDD
    // Section Profile as stored (scrambled), by row number; empty when the version was old.
    QMap<int, QString> storedProfiles;
    // The lyrics sections: integers by "Section/Key" and the three font names.
    QMap<QString, int> styles;
    QString lrcFontName;
    QString kscFontName;
    QString kscPhoneticFontName;

    int style(const char* section, const char* key) const;
};

// Tells whether a font family is installed (fontInstalled() of font_check.h in the program).
using FontCheck = std::function<bool(const QString& family)>;

// Creates the settings file when missing: UTF-16 LE with mark holding "[Options]". Fails when
// the file cannot be created.
core::Status createSettingsFile(const QString& settingsFile);

// Reads every option (Init): creates the file when missing, creates MyDOC, drops stored custom
// profiles of an older version (writing ProfileVersion = 110) and checks the lyrics fonts, a
// font that is not installed reading as "Tahoma".
Settings readSettings(const SettingsPaths& paths, const FontCheck& fontInstalled);

// Writes value under key in section "Options" of the settings file (SaveOptionsToINI).
core::Status saveOptionToIni(const QString& settingsFile, const QString& key, const QString& value);

} // namespace project

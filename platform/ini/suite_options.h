#pragma once
// The converter's settings file "Options.bvs", shared by Transvia (which reads and writes it)
// and Portello (which only makes sure it exists and reads the service address). Every key
// of the file is one row of the table below, with its type, default and range; readers go
// through readOption*() so that the default and range rules live in one place. Each read
// and write goes to the file at once (IniFile caches nothing).

#include "platform/core/result.h"
#include "platform/ini/ini_file.h"

#include <QLatin1String>
#include <QString>

#include <array>
#include <span>

namespace ini {

inline constexpr QLatin1String kOptionsFileName{"Options.bvs"};
inline constexpr QLatin1String kOptionsDvdSection{"Options_DVD"};
inline constexpr QLatin1String kOptionsSection{"Options"};

enum class OptionType {
    Integer,
    Boolean, // "1"/"0"; any integer other than 0 reads as true
    Text,
    Colour, // decimal integer of the colour value, red in the lowest byte
    Folder, // a folder path as text
};

// One key of the settings file. Integer-like rows (Integer, Boolean, Colour) use intDefault,
// text rows textDefault. A row with hasRange reads any value outside minimum..maximum as its
// default, exactly as it reads a value that is not a number.
struct OptionsKey {
    QLatin1String section;
    QLatin1String key;
    OptionType type;
    int intDefault = 0;
    QLatin1String textDefault{""};
    bool hasRange = false;
    int minimum = 0;
    int maximum = 0;
};

// Section "Options_DVD": preferences and remembered states.
// Encoders converting at once. 0 would start none and hang a run; more than 20 is no longer
// a sensible machine: both read as 1.
inline constexpr OptionsKey kThreadCount{
    kOptionsDvdSection, QLatin1String("ThreadCount"), OptionType::Integer, 1, {}, true, 1, 20};
// Encoder thread priority: 2 lower, 3 normal, 4 higher; anything else reads as 3.
inline constexpr OptionsKey kThreadPriority{
    kOptionsDvdSection, QLatin1String("ThreadPriority"), OptionType::Integer, 3, {}, true, 2, 4};
inline constexpr OptionsKey kShowRTPreview{kOptionsDvdSection, QLatin1String("ShowRTPreview"),
                                           OptionType::Boolean, 1};
// Action after all conversions: 0 none, 1 open the output folder, 2 exit, 3 shut down,
// 4 hibernate, 5 stand by. Another number names no action and reads as 1.
inline constexpr OptionsKey kAfterDone{
    kOptionsDvdSection, QLatin1String("AfterDone"), OptionType::Integer, 1, {}, true, 0, 5};
inline constexpr OptionsKey kImageFormats{kOptionsDvdSection, QLatin1String("ImageFormats"),
                                          OptionType::Integer, 0};
// Written by the settings window, never read at start (the update timer starts off).
inline constexpr OptionsKey kAutoCheckNewVer{kOptionsDvdSection, QLatin1String("AutoCheckNewVer"),
                                             OptionType::Boolean, 0};
inline constexpr OptionsKey kAutoOpt{kOptionsDvdSection, QLatin1String("AutoOpt"),
                                     OptionType::Boolean, 0};
inline constexpr OptionsKey kAutoLoadSubtitle{kOptionsDvdSection, QLatin1String("AutoLoadSubtitle"),
                                              OptionType::Boolean, 1};
inline constexpr OptionsKey kMTE{kOptionsDvdSection, QLatin1String("MTE"), OptionType::Boolean, 1};
// The converter's program-wide "Hide own subtitle" choice: a Matroska file's own subtitles are
// left out of its conversion.
inline constexpr OptionsKey kHideOwnSubtitle{kOptionsDvdSection, QLatin1String("HideOwnSubtitle"),
                                             OptionType::Boolean, 0};
inline constexpr OptionsKey kProfile1{kOptionsDvdSection, QLatin1String("profile1"),
                                      OptionType::Integer, 0};
inline constexpr OptionsKey kProfile2{kOptionsDvdSection, QLatin1String("profile2"),
                                      OptionType::Integer, 0};
// Start folders of the add-files and add-folder dialogs. Empty: the dialog starts in the
// user's home folder (there is no drive root to start from here).
inline constexpr OptionsKey kLastOpenPath{kOptionsDvdSection, QLatin1String("LastOpenPath"),
                                          OptionType::Folder};
inline constexpr OptionsKey kLastOpenDir{kOptionsDvdSection, QLatin1String("LastOpenDir"),
                                         OptionType::Folder};
inline constexpr OptionsKey kOpenDialogFilterIndex{
    kOptionsDvdSection, QLatin1String("OpenDialogFilterIndex"), OptionType::Integer, 2};
inline constexpr OptionsKey kSubTitleFontSize{kOptionsDvdSection, QLatin1String("SubTitleFontSize"),
                                              OptionType::Integer, 26};
// clang-format off
inline constexpr OptionsKey kSubtitleEncoding{
    kOptionsDvdSection, QLatin1String("SubtitleEncoding"), OptionType::Integer, 100, {},
    true, 0, 255};
// clang-format on
inline constexpr OptionsKey kSubTitleMarginV{kOptionsDvdSection, QLatin1String("SubTitleMarginV"),
                                             OptionType::Integer, 20};
inline constexpr OptionsKey kSubTitleColorValue{
    kOptionsDvdSection, QLatin1String("SubTitleColorValue"), OptionType::Colour, 16777215};
inline constexpr OptionsKey kSubTitleOutlineColorValue{
    kOptionsDvdSection, QLatin1String("SubTitleOutlineColorValue"), OptionType::Colour, 0};
// The maker's web service, in front of the paths that Portello's home button
// ("/kestrova.html") and Transvia's update check request. It is a setting so that an
// installation can point elsewhere; readServiceAddress() accepts only http and https
// addresses and falls back to this default otherwise.
inline constexpr OptionsKey kServiceAddress{kOptionsDvdSection, QLatin1String("ServiceAddress"),
                                            OptionType::Text, 0,
                                            QLatin1String("https://www.brenvik.example")};
// The maker's pages, each a row of its own so that an installation can point them elsewhere:
// the product page (Help > Product Page, Portello's home button, the failed update), the page
// opened at the first start (the request values are appended), and the address the promotion
// request names as its referrer. Missing or unusable: derived from the service address.
inline constexpr OptionsKey kProductPageAddress{
    kOptionsDvdSection, QLatin1String("ProductPageAddress"), OptionType::Text};
inline constexpr OptionsKey kInstallPageAddress{
    kOptionsDvdSection, QLatin1String("InstallPageAddress"), OptionType::Text};
inline constexpr OptionsKey kReferrerAddress{kOptionsDvdSection, QLatin1String("ReferrerAddress"),
                                             OptionType::Text};

// Section "Options": output folders. Their defaults depend on the Documents folder and on an
// interface text: see defaultVideoFolder() and defaultSnapshotFolder().
inline constexpr OptionsKey kVideoOPP{kOptionsSection, QLatin1String("VideoOPP"),
                                      OptionType::Folder};
inline constexpr OptionsKey kImgOPP{kOptionsSection, QLatin1String("ImgOPP"), OptionType::Folder};

// The table: every key of the file once, in the order above. (The per-file defaults of
// section "EditDefaultValue_DVD" belong to the converter's task defaults.)
inline constexpr std::array kOptionsKeys{
    kThreadCount,
    kThreadPriority,
    kShowRTPreview,
    kAfterDone,
    kImageFormats,
    kAutoCheckNewVer,
    kAutoOpt,
    kAutoLoadSubtitle,
    kMTE,
    kHideOwnSubtitle,
    kProfile1,
    kProfile2,
    kLastOpenPath,
    kLastOpenDir,
    kOpenDialogFilterIndex,
    kSubTitleFontSize,
    kSubtitleEncoding,
    kSubTitleMarginV,
    kSubTitleColorValue,
    kSubTitleOutlineColorValue,
    kServiceAddress,
    kProductPageAddress,
    kInstallPageAddress,
    kReferrerAddress,
    kVideoOPP,
    kImgOPP,
};

// The row of section/key (case-insensitive), or nullptr.
const OptionsKey* findOptionsKey(QStringView section, QStringView key);

// Integer-like rows: the file's value, or the row's default when it is missing, not a
// number, or outside the row's range.
int readOptionInt(const IniFile& file, const OptionsKey& key);
bool readOptionBool(const IniFile& file, const OptionsKey& key);
// Text and folder rows: the value as stored (trimmed by the INI rules), or textDefault.
QString readOptionString(const IniFile& file, const OptionsKey& key);

core::Status writeOptionInt(IniFile& file, const OptionsKey& key, int value);
core::Status writeOptionBool(IniFile& file, const OptionsKey& key, bool value);
core::Status writeOptionString(IniFile& file, const OptionsKey& key, const QString& value);

// The service address without a trailing "/": the stored one when it is an absolute http or
// https address with a host, else kServiceAddress's default.
QString readServiceAddress(const IniFile& file);
// The page rows by the same rule (a trailing "/" dropped), else the service address +
// "/kestrova.html", "/myinstall/index.php" or "/".
QString readProductPageAddress(const IniFile& file);
QString readInstallPageAddress(const IniFile& file);
QString readReferrerAddress(const IniFile& file);

// Documents + "/Brenvik/Zelvaマルチメディア変換/" + folderName, the default of VideoOPP (with the
// text Main/OutPutDir) and ImgOPP (with Main/SnapshotDir). folderName comes from the language
// file: one that is not a plain folder name (empty, "." or "..", holding "/", "\" or control
// characters) is replaced by englishName, so a language file cannot steer output elsewhere.
QString defaultOutputFolder(const QString& folderName, const QString& englishName);
QString defaultVideoFolder(const QString& outPutDirText);
QString defaultSnapshotFolder(const QString& snapshotDirText);

// Creates the settings file as UTF-16 LE with the byte-order mark holding the line
// "[Options]" when it does not exist; an existing file is left untouched. True when created.
core::Result<bool> ensureOptionsFile(const QString& path);

} // namespace ini

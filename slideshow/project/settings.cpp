/*
 * Turns the INI settings file into one filled Settings value at start and writes single options
 * back later. Two constant tables drive the reading: one holds the option keys with default texts,
 * the other the lyrics style keys with integer defaults. readSettings() makes sure the file
 * exists, then pulls each value through small typed readers that fall back to those tables.
 * Reading has side effects, since it can create folders and drop stored profiles. Saving goes
 * straight to the file and leaves a Settings value that was already read unchanged.
 */
#include "slideshow/project/settings.h"

#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace project {

// Rows are found by name, so their order does not matter to the reader. A default is kept as text
// and parsed by whichever typed reader asks for it; `kind` plays no part in that. The array length
// is fixed by kOptionKeyCount: a row too many does not compile, while a row too few leaves a
// trailing entry with null pointers, so change both together.
const std::array<SettingKey, kOptionKeyCount> kOptionKeys{{
    {"PictureDelay", SettingKind::Float, DefaultBase::None, "3"},
    {"TransitionDelay", SettingKind::Float, DefaultBase::None, "1"},
    {"OPP", SettingKind::Folder, DefaultBase::MyDoc, ""},
    {"ProfileIndex", SettingKind::Integer, DefaultBase::None, "1"},
    {"ProfileVersion", SettingKind::Integer, DefaultBase::None, "0"},
    {"Template", SettingKind::Integer, DefaultBase::None, "0"},
    {"CurTemplate", SettingKind::Text, DefaultBase::None, "F.zvt"},
    {"CTCaption", SettingKind::Text, DefaultBase::None, "ノーマル"},
    {"CustomWidth", SettingKind::Integer, DefaultBase::None, "1280"},
    {"CustomHeight", SettingKind::Integer, DefaultBase::None, "852"},
    {"AfterDone", SettingKind::Integer, DefaultBase::None, "1"},
    {"PicFirst", SettingKind::Integer, DefaultBase::None, "0"},
    {"MusicFirst", SettingKind::Integer, DefaultBase::None, "0"},
    // Not read at start: the running value starts off.
    {"AutoUpdate", SettingKind::Boolean, DefaultBase::None, "0"},
    {"AutoSaveLoadList", SettingKind::Boolean, DefaultBase::None, "1"},
    {"TensileID", SettingKind::Integer, DefaultBase::None, "0"},
    // Read only by the program options window.
    {"AutoAddLRC", SettingKind::Boolean, DefaultBase::None, "0"},
    {"LRCBig2GB", SettingKind::Boolean, DefaultBase::None, "0"},
    {"NonNormalExit", SettingKind::Boolean, DefaultBase::None, "0"},
    {"LastFileName", SettingKind::Text, DefaultBase::None, ""},
    {"IOD", SettingKind::Folder, DefaultBase::Home, ""},
    {"VOD", SettingKind::Folder, DefaultBase::Home, ""},
    {"AOD", SettingKind::Folder, DefaultBase::ProgramDir, "Music"},
    {"LOD", SettingKind::Folder, DefaultBase::ProgramDir, "Music"},
    {"EOD", SettingKind::Folder, DefaultBase::ProgramDir, "pictures/rim"},
    {"DOD", SettingKind::Folder, DefaultBase::Home, ""},
    {"HOD", SettingKind::Folder, DefaultBase::ProgramDir, "pictures"},
    {"TOD", SettingKind::Folder, DefaultBase::ProgramDir, "pictures"},
    {"BOD", SettingKind::Folder, DefaultBase::ProgramDir, "pictures"},
    {"VBD", SettingKind::Folder, DefaultBase::ProgramDir, "pictures/v"},
    {"ODD", SettingKind::Folder, DefaultBase::Home, ""},
    {"SDD", SettingKind::Folder, DefaultBase::Home, ""},
    // The maker's addresses, kept as settings so that a build can point elsewhere.
    {"HomePage", SettingKind::Text, DefaultBase::None, "https://www.brenvik.example/fotavia/"},
    {"WebService", SettingKind::Text, DefaultBase::None, "https://service.brenvik.example"},
}};

// The same key name may stand under both sections ("Size" is 30 for LRC and 40 for KSC), so a
// value is identified only by section and key together. The spelling "Lrc" in one row does no harm
// in the map, because styleIndex() folds the case.
const std::array<StyleKey, 37> kStyleKeys{{
    {"LRC", "Size", 30},
    {"LRC", "Style", 1},
    {"LRC", "Position", 0},
    {"LRC", "Shadow", 3},
    {"LRC", "fColor", 255},
    {"LRC", "tColor", 128},
    {"LRC", "Direction", 0},
    {"LRC", "AlphaValue", 100},
    {"LRC", "ShadowColor", 16777215},
    {"LRC", "FadeIn", 1},
    {"Lrc", "ShadowMode", 0},
    {"KSC", "fColor", 16777215},
    {"KSC", "tColor", 16777215},
    {"KSC", "ShadowColor", 0},
    {"KSC", "AfterfColor", 255},
    {"KSC", "AftertColor", 128},
    {"KSC", "AfterShadowColor", 16777215},
    {"KSC", "DblfColor", 16777215},
    {"KSC", "DbltColor", 16777215},
    {"KSC", "DblShadowColor", 0},
    {"KSC", "DblManAfterfColor", 16737843},
    {"KSC", "DblManAftertColor", 8388608},
    {"KSC", "DblManAfterShadowColor", 16777215},
    {"KSC", "DblWomenAfterfColor", 8388736},
    {"KSC", "DblWomenAftertColor", 16711935},
    {"KSC", "DblWomenAfterShadowColor", 16777215},
    {"KSC", "DblAllAfterfColor", 65280},
    {"KSC", "DblAllAftertColor", 32768},
    {"KSC", "DblAllAfterShadowColor", 16777215},
    {"KSC", "Size", 40},
    {"KSC", "Style", 1},
    {"KSC", "Shadow", 3},
    {"KSC", "ShadowMode", 0},
    {"KSC", "Direction", 0},
    {"KSC", "AlphaValue", 100},
    {"KSC", "PYStyle", 1},
    {"KSC", "PYSize", 14},
}};

namespace {

// An empty folder stays empty; adding the slash there would turn an unset folder into the root
// "/".
QString withSlash(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Both the filling loop in readSettings() and Settings::style() must build their map keys here, or
// lookups miss. Example: "Lrc" and "ShadowMode" give "LRC/shadowmode".
QString styleIndex(const QString& section, const QString& key) {
    return section.toUpper() + QLatin1Char('/') + key.toLower();
}

} // namespace

// outputText becomes the last folder name. The result always ends in '/', which optionDefault()
// relies on when it appends to paths.myDoc.
QString myDocFolder(const QString& documentsDir, const QString& outputText) {
    return withSlash(documentsDir) + QStringLiteral("Brenvik/Brenvikスライドショー作成/") +
           outputText + QLatin1Char('/');
}

// With programDir "/opt/app", the AOD row gives "/opt/app/Music"; with homeDir "/home/a", the
// empty text of IOD gives "/home/a/". The home and program folders get a missing slash added, but
// myDoc is used as it is and must already end in one.
QString optionDefault(const SettingKey& key, const SettingsPaths& paths) {
    const QString text = QString::fromUtf8(key.defaultText);
    switch (key.base) {
    case DefaultBase::None:
        return text;
    case DefaultBase::Home:
        return withSlash(paths.homeDir) + text;
    case DefaultBase::ProgramDir:
        return withSlash(paths.programDir) + text;
    case DefaultBase::MyDoc:
        return paths.myDoc + text;
    }
    // Reached only when base holds a value outside the enumerators.
    return text;
}

// Returns a pointer into the constant table, so it stays valid and must not be freed. Case is
// ignored, as in the file itself; an unknown key gives null, which callers have to check.
const SettingKey* findOptionKey(QStringView key) {
    for (const SettingKey& row : kOptionKeys) {
        if (key.compare(QString::fromUtf8(row.key), Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

// A pair that is not in kStyleKeys gives 0, as does any pair before readSettings() has filled the
// map. Since 0 is also a regular value, a misspelled name cannot be told from a real setting.
int Settings::style(const char* section, const char* key) const {
    return styles.value(styleIndex(QString::fromUtf8(section), QString::fromUtf8(key)), 0);
}

core::Status createSettingsFile(const QString& settingsFile) {
    // The parent folders must exist before the file can be made. The result of mkpath() is not
    // looked at; success is judged by the creation step below.
    QDir().mkpath(QFileInfo(settingsFile).path());
    const core::Result<bool> created =
        ini::createIfMissing(settingsFile, QStringLiteral("[Options]\r\n"));
    if (!created.ok())
        return created.error();
    return {};
}

// The order matters in two places: the file is created before anything is read, and ProfileVersion
// is read before the Profile section is either loaded or deleted.
Settings readSettings(const SettingsPaths& paths, const FontCheck& fontInstalled) {
    Settings s;
    (void)createSettingsFile(paths.settingsFile);
    ini::IniFile file(paths.settingsFile);
    const QString options = QString::fromUtf8(kOptionsSection);
    // These readers take the default from the table, so a new option needs only its row and one
    // call below. A key without a row falls back to an empty text, 0 or false.
    const auto textOf = [&](const char* key) {
        const SettingKey* row = findOptionKey(QString::fromUtf8(key));
        return file.readString(options, QString::fromUtf8(key),
                               row ? optionDefault(*row, paths) : QString());
    };
    const auto intOf = [&](const char* key) {
        const SettingKey* row = findOptionKey(QString::fromUtf8(key));
        // The table text is parsed to get the number, "1280" giving 1280; a text that is no
        // integer would give 0.
        const int fallback =
            row ? ini::parseInt(QString::fromUtf8(row->defaultText)).value_or(0) : 0;
        return file.readInt(options, QString::fromUtf8(key), fallback);
    };
    const auto boolOf = [&](const char* key) {
        const SettingKey* row = findOptionKey(QString::fromUtf8(key));
        // Only the exact text "1" counts as a true default.
        const bool fallback = row && QByteArray(row->defaultText) == "1";
        return file.readBool(options, QString::fromUtf8(key), fallback);
    };
    // Converts seconds to whole microseconds: 2.5 becomes 2500000. Zero is allowed, but negative,
    // non-finite or over 1000000 seconds gives the fallback. The finite test is needed because NaN
    // would pass both comparisons, and the upper limit keeps the product far inside qint64.
    const auto delayOf = [&](const char* key, double fallbackSeconds) {
        const double seconds = file.readDouble(options, QString::fromUtf8(key), fallbackSeconds);
        if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e6)
            return qint64(std::llround(fallbackSeconds * 1000000.0));
        return qint64(std::llround(seconds * 1000000.0));
    };

    // The fallbacks for the two delays are the numbers given here, not the table's texts, so a
    // changed default has to be changed in both places.
    s.pictureDelayUs = delayOf("PictureDelay", 3);
    s.transitionDelayUs = delayOf("TransitionDelay", 1);

    QDir().mkpath(paths.myDoc);
    s.myDoc = paths.myDoc;
    // A stored folder that no longer exists, or a path that names a file, is replaced by myDoc for
    // this run only; the OPP entry in the file is not rewritten.
    const QString opp = textOf("OPP");
    s.outputPath = QFileInfo(opp).isDir() ? withSlash(opp) : paths.myDoc;

    s.profileIndex = intOf("ProfileIndex");
    s.templatePreset = intOf("Template");

    s.profileVersion = intOf("ProfileVersion");
    const QString profileSection = QString::fromUtf8(kProfileSection);
    // The limit is kProfileVersion - 1 and must move with it. A new file has no version, reads as
    // 0 and takes the other branch, which stamps it with 110; from the next start on its profiles
    // are loaded.
    if (s.profileVersion > 109) {
        for (const QString& key : file.keys(profileSection)) {
            // Keys are row numbers. Names that are not integers and negative numbers are skipped,
            // and if two keys parse to the same number, the one read later wins.
            const std::optional<int> row = ini::parseInt(key);
            if (row && *row >= 0)
                s.storedProfiles.insert(*row, file.readString(profileSection, key));
        }
    } else {
        (void)file.deleteSection(profileSection);
        (void)file.writeInt(options, QStringLiteral("ProfileVersion"), kProfileVersion);
        s.profileVersion = kProfileVersion;
    }

    s.customWidth = intOf("CustomWidth");
    s.customHeight = intOf("CustomHeight");
    s.afterDoneIndex = intOf("AfterDone");
    s.picFirstIndex = intOf("PicFirst");
    s.musicFirstIndex = intOf("MusicFirst");
    // Stored folders are taken as they stand: unlike OPP they are not checked for existence and
    // get no trailing slash, so "Music" and "Music/" are both possible. The map is case-sensitive
    // and keyed by the spelling in kFolderKeys.
    for (const char* key : kFolderKeys)
        s.folders.insert(QString::fromUtf8(key), textOf(key));
    s.autoUpdateChecked = false;
    s.autoSaveLoadList = boolOf("AutoSaveLoadList");
    s.lrcBig2Gb = boolOf("LRCBig2GB");
    s.autoAddLrc = boolOf("AutoAddLRC");
    s.nonNormalExit = boolOf("NonNormalExit");
    s.lastFileName = textOf("LastFileName");
    s.curTemplate = textOf("CurTemplate");
    s.ctCaption = textOf("CTCaption");
    s.homePage = textOf("HomePage");
    s.webService = textOf("WebService");
    s.tensileId = intOf("TensileID");
    // Only 100, the remembered answer 0, switches this on. Both 0 (nothing remembered) and 101 (a
    // different remembered answer) leave it off.
    s.stretchSmallPictures = s.tensileId == kRememberedAnswerBase;

    for (const StyleKey& row : kStyleKeys) {
        const QString section = QString::fromUtf8(row.section);
        const QString key = QString::fromUtf8(row.key);
        s.styles.insert(styleIndex(section, key), file.readInt(section, key, row.defaultValue));
    }
    // An empty fontInstalled must not be called, as std::function would throw; without a checker
    // both lyrics fonts become the fallback.
    const auto checkedFont = [&](const QString& name) {
        return fontInstalled && fontInstalled(name) ? name : QString::fromUtf8(kFallbackFont);
    };
    const QString lyricsDefault = QString::fromUtf8(kLyricsFontDefault);
    s.lrcFontName =
        checkedFont(file.readString(QStringLiteral("LRC"), QStringLiteral("Name"), lyricsDefault));
    s.kscFontName =
        checkedFont(file.readString(QStringLiteral("KSC"), QStringLiteral("Name"), lyricsDefault));
    // This name does not pass through checkedFont, so it may be a font that is not installed.
    s.kscPhoneticFontName =
        file.readString(QStringLiteral("KSC"), QStringLiteral("PYName"), QStringLiteral("Tahoma"));
    return s;
}

// The key is not looked up in the table and the value is not checked, so a misspelled name is
// stored as an entry that no reader asks for. Callers format the value themselves, for example "1"
// for true.
core::Status saveOptionToIni(const QString& settingsFile, const QString& key,
                             const QString& value) {
    return ini::IniFile(settingsFile).writeString(QString::fromUtf8(kOptionsSection), key, value);
}

} // namespace project

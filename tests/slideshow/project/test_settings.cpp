// Settings.bvx: the fresh file, the defaults table, the reading rules (profile version, fonts,
// stretch flag, output folder) and the remembered answers of the choice prompt.

#include "platform/ini/ini_file.h"
#include "slideshow/project/font_check.h"
#include "slideshow/project/select_prompt.h"
#include "slideshow/project/settings.h"

#include "comma_locale.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace project;

namespace {

// Gives each test its own folder tree. Only the data folder is created up front; the settings file
// is absent until a test or the code under test writes it, so the missing-file case is the normal
// starting point.
struct Fixture {
    QTemporaryDir dir;
    SettingsPaths paths;
    Fixture() {
        paths.settingsFile = dir.path() + "/data/Settings.bvx";
        paths.programDir = dir.path() + "/prog/";
        paths.homeDir = dir.path() + "/home/";
        paths.myDoc = myDocFolder(dir.path() + "/docs", "出力");
        QDir().mkpath(dir.path() + "/data");
    }
    // Makes a new IniFile for each call, so a check does not go through an object that was created
    // before readSettings() changed the file.
    ini::IniFile file() const { return ini::IniFile(paths.settingsFile); }
    // The font check is passed in as a function over a fixed list, so the results do not depend on
    // the fonts installed on the machine.
    Settings read(QStringList fonts = {"Tahoma", "MS 明朝"}) const {
        return readSettings(paths,
                            [fonts](const QString& f) { return fontFamilyListed(f, fonts); });
    }
};

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshFileIsUtf16WithOptions();
    void defaults_data();
    void defaults();
    void storedValues_data();
    void storedValues();
    void outputFolderFallsBackToMyDoc();
    void profileVersion_data();
    void profileVersion();
    void fonts_data();
    void fonts();
    void saveOptionWritesOptionsSection();
    void remembered_data();
    void remembered();
    void cancelStoresNothing();
};

void SettingsTest::freshFileIsUtf16WithOptions() {
    Fixture f;
    QVERIFY(createSettingsFile(f.paths.settingsFile).ok());
    QFile file(f.paths.settingsFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xFF\xFE"));
    // Skips the two marker bytes and halves the remaining length, since fromUtf16() counts 16-bit
    // units and not bytes.
    QVERIFY(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                               (bytes.size() - 2) / 2)
                .startsWith("[Options]"));
    // Reading keeps the file UTF-16 even after it writes the profile version.
    f.read();
    // Opened anew so that the bytes come from the file as it is after the read, which has written
    // to it in between.
    QFile again(f.paths.settingsFile);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QVERIFY(again.readAll().startsWith("\xFF\xFE"));
    QCOMPARE(f.file().readInt("options", "ProfileVersion", 0), 110);
}

void SettingsTest::defaults_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // $HOME, $PROG, $MYDOC stand for the fixture folders
    QTest::newRow("PictureDelay") << "PictureDelay"
                                  << "3";
    QTest::newRow("TransitionDelay") << "TransitionDelay"
                                     << "1";
    QTest::newRow("OPP") << "OPP"
                         << "$MYDOC";
    QTest::newRow("ProfileIndex") << "ProfileIndex"
                                  << "1";
    QTest::newRow("CurTemplate") << "CurTemplate"
                                 << "F.zvt";
    QTest::newRow("CTCaption") << "CTCaption"
                               << "ノーマル";
    QTest::newRow("CustomWidth") << "CustomWidth"
                                 << "1280";
    QTest::newRow("CustomHeight") << "CustomHeight"
                                  << "852";
    QTest::newRow("AfterDone") << "AfterDone"
                               << "1";
    // The key is in lower case on purpose: the lookup must find the option whatever its case.
    QTest::newRow("AutoSaveLoadList") << "autosaveloadlist"
                                      << "1";
    QTest::newRow("TensileID") << "TensileID"
                               << "0";
    QTest::newRow("IOD") << "IOD"
                         << "$HOME";
    // The program folder already ends in a slash, so the name follows directly: $PROGMusic becomes
    // .../prog/Music.
    QTest::newRow("AOD") << "AOD"
                         << "$PROGMusic";
    QTest::newRow("EOD") << "EOD"
                         << "$PROGpictures/rim";
    QTest::newRow("VBD") << "VBD"
                         << "$PROGpictures/v";
    QTest::newRow("SDD") << "SDD"
                         << "$HOME";
}

void SettingsTest::defaults() {
    QFETCH(QString, key);
    QFETCH(QString, expected);
    Fixture f;
    // findOptionKey() returns a pointer, so it is checked before the default is taken from the row
    // it points to.
    const SettingKey* row = findOptionKey(key);
    QVERIFY(row);
    expected.replace("$HOME", f.paths.homeDir)
        .replace("$PROG", f.paths.programDir)
        .replace("$MYDOC", f.paths.myDoc);
    QCOMPARE(optionDefault(*row, f.paths), expected);
}

// One qint64 column carries delays in microseconds, flags as 0 or 1, and plain numbers. The field
// column names which member of Settings is compared.
void SettingsTest::storedValues_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored"); // empty: key absent
    QTest::addColumn<QString>("field");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("picture delay default") << "PictureDelay"
                                           << ""
                                           << "picture" << qint64(3000000);
    // 2.5 seconds times 1,000,000 gives 2500000 microseconds. The next row wants the same result
    // from "2,5", so both decimal marks are accepted.
    QTest::newRow("picture delay fraction") << "PictureDelay"
                                            << "2.5"
                                            << "picture" << qint64(2500000);
    QTest::newRow("picture delay comma") << "PictureDelay"
                                         << "2,5"
                                         << "picture" << qint64(2500000);
    // Text that is no number gives the default of 3 seconds and not a delay of 0.
    QTest::newRow("picture delay garbage") << "PictureDelay"
                                           << "abc"
                                           << "picture" << qint64(3000000);
    QTest::newRow("transition default") << "TransitionDelay"
                                        << ""
                                        << "transition" << qint64(1000000);
    QTest::newRow("auto save default on") << "AutoSaveLoadList"
                                          << ""
                                          << "autosave" << qint64(1);
    QTest::newRow("auto save off") << "AutoSaveLoadList"
                                   << "0"
                                   << "autosave" << qint64(0);
    // The stored number is 100 plus the remembered choice, as remembered_data() shows. Only choice
    // 0, stored as 100, switches stretching on; 101 is a remembered answer too, but the other one.
    QTest::newRow("stretch 100") << "TensileID"
                                 << "100"
                                 << "stretch" << qint64(1);
    QTest::newRow("stretch 101 is not") << "TensileID"
                                        << "101"
                                        << "stretch" << qint64(0);
    // The stored 1 must have no effect: this flag stays off whatever the file says.
    QTest::newRow("auto update never read") << "AutoUpdate"
                                            << "1"
                                            << "autoupdate" << qint64(0);
    QTest::newRow("non-normal exit") << "NonNormalExit"
                                     << "1"
                                     << "nonnormal" << qint64(1);
    QTest::newRow("profile index") << "ProfileIndex"
                                   << "7"
                                   << "profile" << qint64(7);
}

void SettingsTest::storedValues() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, field);
    QFETCH(qint64, expected);
    Fixture f;
    if (!stored.isEmpty())
        QVERIFY(f.file().writeString("Options", key, stored).ok());
    const Settings s = f.read();
    // The field names in the table must match these keys. value() returns 0 for an unknown name,
    // which a row expecting 0 could not tell from a real result.
    const QMap<QString, qint64> fields{
        {"picture", s.pictureDelayUs},       {"transition", s.transitionDelayUs},
        {"autosave", s.autoSaveLoadList},    {"stretch", s.stretchSmallPictures},
        {"autoupdate", s.autoUpdateChecked}, {"nonnormal", s.nonNormalExit},
        {"profile", s.profileIndex}};
    QCOMPARE(fields.value(field), expected);
}

void SettingsTest::outputFolderFallsBackToMyDoc() {
    Fixture f;
    // Neither of the two stored folders is created, and the two keys must react differently: the
    // output path falls back, the dialog folder does not.
    QVERIFY(f.file().writeString("Options", "OPP", f.dir.path() + "/gone").ok());
    QVERIFY(f.file().writeString("Options", "IOD", f.dir.path() + "/gone too").ok());
    Settings s = f.read();
    QCOMPARE(s.outputPath, f.paths.myDoc);
    // The fallback has to be there on disk after the read, not merely be named in the settings.
    QVERIFY(QFileInfo(f.paths.myDoc).isDir());
    // A remembered dialog folder that vanished is kept as it is.
    QCOMPARE(s.folders.value("IOD"), f.dir.path() + "/gone too");
    QDir().mkpath(f.dir.path() + "/out");
    QVERIFY(f.file().writeString("Options", "OPP", f.dir.path() + "/out").ok());
    s = f.read();
    // The stored value has no final slash and the result has one, so file names can be appended
    // directly.
    QCOMPARE(s.outputPath, f.dir.path() + "/out/");
    // The default folder stays MyDOC whatever OPP says: it is where a vanished OPP falls back.
    QCOMPARE(s.myDoc, f.paths.myDoc);
}

// -1 means that the version key is not written at all. Absent and 109 both count as older than
// 110.
void SettingsTest::profileVersion_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("kept");
    QTest::newRow("absent") << -1 << false;
    QTest::newRow("109 drops") << 109 << false;
    QTest::newRow("110 keeps") << 110 << true;
}

void SettingsTest::profileVersion() {
    QFETCH(int, version);
    QFETCH(bool, kept);
    Fixture f;
    if (version >= 0)
        QVERIFY(f.file().writeInt("Options", "ProfileVersion", version).ok());
    // The numbers 0 and 3 leave a gap on purpose. Profiles are kept under their stored number, so
    // the second is found at 3 and not at 1.
    QVERIFY(f.file().writeString("Profile", "0", "A1B2").ok());
    QVERIFY(f.file().writeString("Profile", "3", "C3D4").ok());
    const Settings s = f.read();
    // Reading has a side effect: for an older version the whole Profile section is removed from
    // the file, and the version is raised to 110 so that the next read keeps what is stored from
    // then on.
    QCOMPARE(f.file().hasSection("Profile"), kept);
    QCOMPARE(s.storedProfiles.size(), kept ? 2 : 0);
    if (kept)
        QCOMPARE(s.storedProfiles.value(3), QString("C3D4"));
    QCOMPARE(f.file().readInt("Options", "ProfileVersion", 0), kept ? version : 110);
}

void SettingsTest::fonts_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    // Without a stored name the default MS 明朝 is used, because the test's font list contains it.
    QTest::newRow("default installed") << ""
                                       << "MS 明朝";
    // The comparison ignores case, but the name is returned as it was stored, not in the installed
    // spelling.
    QTest::newRow("case differs") << "tahoma"
                                  << "tahoma";
    QTest::newRow("not installed") << "Missing Font"
                                   << "Tahoma";
    // Only Arial Black is in the list. The whole family name has to match, so Arial counts as
    // missing and gives way to Tahoma.
    QTest::newRow("prefix of an installed family") << "Arial"
                                                   << "Tahoma";
}

void SettingsTest::fonts() {
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    Fixture f;
    if (!stored.isEmpty())
        QVERIFY(f.file().writeString("LRC", "Name", stored).ok());
    const Settings s = f.read({"Tahoma", "MS 明朝", "Arial Black"});
    QCOMPARE(s.lrcFontName, expected);
    // None of the style values below was stored, so these are defaults. The mixed spellings Lrc
    // and LRC must lead to the same section.
    QCOMPARE(s.style("KSC", "DblManAfterfColor"), 16737843);
    QCOMPARE(s.style("Lrc", "ShadowMode"), 0);
    QCOMPARE(s.style("LRC", "Size"), 30);
    QVERIFY(!fontFamilyListed("", {"Tahoma"}));
}

void SettingsTest::saveOptionWritesOptionsSection() {
    Fixture f;
    QVERIFY(createSettingsFile(f.paths.settingsFile).ok());
    QVERIFY(saveOptionToIni(f.paths.settingsFile, "DOD", "/x y/写真").ok());
    // The option has to go into the section that the new file already has; a second section, or
    // one in other spelling, would change this list.
    QCOMPARE(f.file().sections(), QStringList{"Options"});
    QCOMPARE(f.file().readString("OPTIONS", "dod"), QString("/x y/写真"));
}

void SettingsTest::remembered_data() {
    QTest::addColumn<QString>("stored"); // empty: key absent
    QTest::addColumn<int>("itemCount");
    QTest::addColumn<int>("userChoice"); // -1 cancels
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("storedAfter");
    // A stored 100 plus n answers with item n without asking: 101 gives 1, although the scripted
    // user would have picked 2.
    QTest::newRow("101 silent") << "101" << 3 << 2 << false << false << 1 << "101";
    QTest::newRow("100 silent") << "100" << 2 << 1 << false << false << 0 << "100";
    // 0 holds no remembered answer, so the prompt appears. Without the tick the choice 2 is
    // returned but the file keeps its 0.
    QTest::newRow("0 asks") << "0" << 3 << 2 << false << true << 2 << "0";
    // With the tick, choice 2 is stored as 100 + 2 = 102.
    QTest::newRow("absent asks, tick stores") << "" << 3 << 2 << true << true << 2 << "102";
    // 102 stands for item 2, but two items allow only 0 and 1, so the stored answer is passed over
    // and the user is asked. It stays in the file because the tick is off.
    QTest::newRow("out of range asks") << "102" << 2 << 1 << false << true << 1 << "102";
}

void SettingsTest::remembered() {
    QFETCH(QString, stored);
    QFETCH(int, itemCount);
    QFETCH(int, userChoice);
    QFETCH(bool, tick);
    QFETCH(bool, asked);
    QFETCH(int, result);
    QFETCH(QString, storedAfter);
    Fixture f;
    if (!stored.isEmpty())
        QVERIFY(f.file().writeString("options", "TensileID", stored).ok());
    bool wasAsked = false;
    int offered = 0;
    // Takes the place of the window. wasAsked stays false if a remembered answer was used, and
    // offered shows that the item count got through.
    setSelectChooserForTesting([&](const SelectRequest& r) {
        wasAsked = true;
        offered = r.itemCount;
        return SelectAnswer{userChoice, tick};
    });
    SelectRequest request{"c", "d", "a", "b", "e", "options", "TensileID", 0, itemCount};
    QCOMPARE(showSelectDialog(nullptr, f.paths.settingsFile, request), result);
    setSelectChooserForTesting({});
    QCOMPARE(wasAsked, asked);
    if (asked)
        QCOMPARE(offered, itemCount);
    QCOMPARE(f.file().readString("options", "TensileID"), storedAfter);
}

void SettingsTest::cancelStoresNothing() {
    Fixture f;
    // The tick is set together with the cancel, so this checks that a cancel wins and the tick
    // stores nothing.
    setSelectChooserForTesting([](const SelectRequest&) { return SelectAnswer{-1, true}; });
    SelectRequest request{"c", "d", "a", "b", "", "Hint", "Stretch", 1, 2};
    QCOMPARE(showSelectDialog(nullptr, f.paths.settingsFile, request), -1);
    setSelectChooserForTesting({});
    QVERIFY(!f.file().hasKey("Hint", "Stretch"));
    // The real window: preselection and the answer it gives.
    SelectDialog dialog(request);
    // Queued, so accept() runs only once exec() has started its event loop. It closes the dialog
    // without a user, which would otherwise block the test.
    QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
    dialog.exec();
    // Nothing was clicked, so the answer is the preselected item 1 from the request, with the tick
    // box still off.
    QCOMPARE(dialog.answer().index, 1);
    QCOMPARE(dialog.answer().dontShowAgain, false);
}

SUITE_TEST_MAIN_WITH_COMMA_LOCALE(SettingsTest, QApplication)
#include "test_settings.moc"

// The interface-text module: the key table of both builds, reading a language file (no file,
// one key, empty values, encodings, case, Transvia's missing keys), release, and the shipped
// Japanese language file.

#include "texts/text_keys.h"
#include "texts/texts.h"

#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using texts::Texts;
using texts::Variant;

namespace {

QString sectionOf(const texts::TextKey& row) {
    return QString::fromLatin1(row.section);
}
QString keyOf(const texts::TextKey& row) {
    return QString::fromLatin1(row.key);
}

// A short write counts as a failure, just like a file that can't be opened.
bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Goes through the INI layer's own encoder, so the tests read exactly the bytes that layer
// produces for this encoding.
QByteArray utf16le(const QString& text) {
    ini::IniDocument doc = ini::IniDocument::fromText(text, ini::Encoding::Utf16Le);
    return doc.encode();
}

// The format specifiers of a text, sorted, "%%" included: what a translation must keep.
QStringList specifiers(const QString& text) {
    // "%%" comes first in the pattern so that it is taken whole and its second "%" can't start a
    // specifier. "%%s" yields "%%" alone, while "%1:s of %.2f" yields "%1:s" and "%.2f".
    static const QRegularExpression re(QStringLiteral("%%|%(\\d+:)?-?\\d*(\\.\\d+)?[sdxfSDXF]"));
    QStringList out;
    for (auto it = re.globalMatch(text); it.hasNext();)
        out << it.next().captured().toLower();
    // Sorting drops the order, so two texts compare equal when the same specifiers occur equally
    // often, and a translation may place indexed ones where its grammar wants them.
    out.sort();
    return out;
}

// Menu accelerators: single "&" not part of "&&".
int accelerators(const QString& text) {
    // Removing the pairs first leaves the single ones: "&Save && Exit" counts 1. The copy is
    // needed because remove() changes the string in place.
    return int(QString(text).remove(QStringLiteral("&&")).count(u'&'));
}

// Every text of texts equals its default except the ones named in changed.
void verifyOnlyChanged(const Texts& texts, const QHash<QString, QString>& changed) {
    // Keys the variant lacks are skipped here, so a test that cares about their absence has to
    // check it separately.
    for (const texts::TextKey& row : texts::textKeys()) {
        if (!texts::hasKey(row, texts.variant()))
            continue;
        const QString name = sectionOf(row) + u'/' + keyOf(row);
        // contains() is asked first because an expected text may be empty, which must not be
        // mistaken for a key that is not named.
        const QString expected = changed.contains(name)
                                     ? changed.value(name)
                                     : texts::englishDefault(row, texts.variant());
        // On a mismatch QCOMPARE returns from this helper only. The calling test is marked as
        // failed but runs on.
        QCOMPARE(texts.text(sectionOf(row), keyOf(row)), expected);
    }
}

} // namespace

// Most checks build their own Texts, read a small language file from the temporary folder and
// compare the whole key table with the defaults, so a change to a text that should have stayed is
// caught too. The store shared by the whole program is used in one test, which releases it again.
class TestTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keyTable_data();
    void keyTable();
    void transviaBuild();
    void noFileGivesDefaults();
    void oneKeyChangesOneText_data();
    void oneKeyChangesOneText();
    void valuesAsTheIniLayerGivesThem_data();
    void valuesAsTheIniLayerGivesThem();
    void transviaIgnoresPortelloKeys();
    void readingAgainOverwrites();
    void malformedFileGivesDefaults();
    void releaseAndProgramStore();
    void shippedJapaneseFile();
    void japaneseSourceMatchesShippedFile();

private:
    // Every call replaces the same file, so a path returned earlier sees the new content. A null
    // array leaves no file at all and the path then names nothing; an empty array that is not null
    // would leave an empty file.
    QString languageFile(const QByteArray& bytes) {
        const QString path = m_dir.filePath(QStringLiteral("jpn.lang"));
        QFile::remove(path);
        if (!bytes.isNull())
            writeAll(path, bytes);
        return path;
    }
    // Lives as long as the test object, so its files outlast a single test function and are
    // deleted at the end.
    QTemporaryDir m_dir;
};

void TestTexts::keyTable_data() {
    // The columns add up to 333 and 326, the totals checked in transviaBuild. The difference of 7
    // is 4 keys in Dialog and 3 in Options. A key added to the table needs its section's count and
    // those totals changed together.
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("portello");
    QTest::addColumn<int>("transvia");
    // In reading order.
    QTest::newRow("Main") << "Main" << 80 << 80;
    QTest::newRow("Dialog") << "Dialog" << 45 << 41;
    QTest::newRow("Hint") << "Hint" << 24 << 24;
    QTest::newRow("Settings") << "Settings" << 19 << 19;
    QTest::newRow("Options") << "Options" << 30 << 27;
    QTest::newRow("OutputSettings") << "OutputSettings" << 91 << 91;
    QTest::newRow("AddFile") << "AddFile" << 6 << 6;
    QTest::newRow("RunningMode") << "RunningMode" << 4 << 4;
    QTest::newRow("Saveas") << "Saveas" << 5 << 5;
    QTest::newRow("Finished") << "Finished" << 4 << 4;
    QTest::newRow("Update") << "Update" << 10 << 10;
    QTest::newRow("FileInfo") << "FileInfo" << 10 << 10;
    QTest::newRow("Progress") << "Progress" << 5 << 5;
}

void TestTexts::keyTable() {
    QFETCH(QString, section);
    QFETCH(int, portello);
    QFETCH(int, transvia);
    static const QStringList order{
        "Main",        "Dialog", "Hint",     "Settings", "Options",  "OutputSettings", "AddFile",
        "RunningMode", "Saveas", "Finished", "Update",   "FileInfo", "Progress"};
    int p = 0;
    int t = 0;
    QSet<QString> keys;
    int lastSection = -1;
    for (const texts::TextKey& row : texts::textKeys()) {
        // A section missing from the list gives -1, which fails the next check once a known
        // section has gone before. The whole table is walked for every data row, so the order is
        // checked even for rows of other sections.
        const int at = int(order.indexOf(sectionOf(row)));
        QVERIFY2(at >= lastSection, row.key); // sections in one block each, in order
        lastSection = at;
        if (sectionOf(row) != section)
            continue;
        // Compared in lower case because lookups ignore case: two keys differing only in case
        // would be the same key.
        QVERIFY2(!keys.contains(keyOf(row).toLower()), row.key);
        keys.insert(keyOf(row).toLower());
        // Every row must have a Portello default, including those Transvia has no key for.
        QVERIFY2(!texts::englishDefault(row, Variant::Portello).isEmpty(), row.key);
        p += texts::hasKey(row, Variant::Portello) ? 1 : 0;
        t += texts::hasKey(row, Variant::Transvia) ? 1 : 0;
    }
    QCOMPARE(p, portello);
    QCOMPARE(t, transvia);
}

void TestTexts::transviaBuild() {
    QCOMPARE(texts::keyCount(Variant::Portello), 333);
    QCOMPARE(texts::keyCount(Variant::Transvia), 326);
    QCOMPARE(Texts(Variant::Transvia).size(), 326);
    const Texts p(Variant::Portello);
    const Texts t(Variant::Transvia);
    // These are the 7 keys that make up the difference between 333 and 326.
    const char* const absent[] = {
        "Dialog/BeforeExit0", "Dialog/CannotMerge1", "Dialog/CannotMerge2", "Dialog/AppAllFinished",
        "Options/AutoOpt0",   "Options/AutoOpt1",    "Options/AutoOpt2"};
    for (const char* name : absent) {
        const QStringList parts = QString::fromLatin1(name).split(u'/');
        QVERIFY2(p.contains(parts[0], parts[1]), name);
        // contains() is needed besides the empty text, because a key that exists may also have an
        // empty value.
        QVERIFY2(!t.contains(parts[0], parts[1]), name);
        QVERIFY(t.text(parts[0], parts[1]).isEmpty());
    }
    // The spelling belongs to the expected default and is compared letter for letter.
    QCOMPARE(t.text(u"Main", u"SeletePluginSubtitle"),
             QStringLiteral("&Selete plug-in subtitle file"));
    QCOMPARE(p.text(u"Main", u"SeletePluginSubtitle"), QStringLiteral("&Add subtitle file"));
    QCOMPARE(t.text(u"Main", u"DeletePluginSubtitle"), QStringLiteral("&Delete plug-in subtitle"));
    QCOMPARE(t.text(u"Main", u"DisableIntSub"), QStringLiteral("&Hide own subtitle"));
    QCOMPARE(t.text(u"Options", u"AutoOpt"),
             QStringLiteral("Automatically optimize,When Output format parameters are higher than "
                            "input format's."));
}

void TestTexts::noFileGivesDefaults() {
    for (Variant v : {Variant::Portello, Variant::Transvia}) {
        Texts texts(v);
        // Neither the file nor its folders exist, so this covers a missing folder as well.
        texts.readLanguageFile(m_dir.filePath(QStringLiteral("Languages/none/jpn.lang")));
        verifyOnlyChanged(texts, {});
    }
    // Blanks of the defaults are kept.
    const Texts texts(Variant::Portello);
    // Written out as literals because verifyOnlyChanged takes its expectation from the table
    // itself and would not notice a blank lost there.
    QCOMPARE(texts.text(u"Progress", u"Task"), QStringLiteral("Task "));
    QCOMPARE(texts.text(u"Dialog", u"LoadLibErr"),
             QStringLiteral(" Cannot find files, Load library error!"));
    QCOMPARE(texts.text(u"Options", u"Priority"),
             QStringLiteral("  Priority in converting background   "));
}

void TestTexts::oneKeyChangesOneText_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QString text = QString::fromUtf8("[Main]\r\nMenu_File=ファイル\r\n");
    QTest::newRow("UTF-16 LE") << utf16le(text);
    // No byte order mark is written here or in the next row, so the reader has to tell UTF-8 and
    // CP932 apart by the bytes.
    QTest::newRow("UTF-8") << text.toUtf8();
    QTest::newRow("CP932") << QByteArray(
        "[Main]\r\nMenu_File=\x83\x74\x83\x40\x83\x43\x83\x8B\r\n");
    // Also has blanks around "=" and bare line feeds, which must not alter the value.
    QTest::newRow("mixed case") << QString::fromUtf8("[MAIN]\nmenu_FILE = ファイル\n").toUtf8();
}

void TestTexts::oneKeyChangesOneText() {
    QFETCH(QByteArray, bytes);
    Texts texts(Variant::Transvia);
    texts.readLanguageFile(languageFile(bytes));
    // One expectation serves all rows: whatever the encoding, the same text arrives and the others
    // stay at their defaults.
    verifyOnlyChanged(texts, {{QStringLiteral("Main/Menu_File"), QString::fromUtf8("ファイル")}});
}

void TestTexts::valuesAsTheIniLayerGivesThem_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    // A key that is present but empty overrides the default "Task "; only an absent key falls back
    // to it.
    QTest::newRow("empty value stays empty") << "Task="
                                             << "";
    QTest::newRow("blank value is empty") << "Task=   "
                                          << "";
    QTest::newRow("trimmed by the INI rules") << "Task =  タスク  "
                                              << "タスク";
    // The quotes are stripped after trimming, so they are the way to keep blanks at the ends of a
    // value.
    QTest::newRow("quotes keep blanks") << "Task=\" タスク \""
                                        << " タスク ";
    // The file holds a backslash followed by the letter n, and both characters come back: escapes
    // are not interpreted at this level.
    QTest::newRow("accelerators and placeholders untouched") << "Task=&&%s&x\\n"
                                                             << "&&%s&x\\n";
}

void TestTexts::valuesAsTheIniLayerGivesThem() {
    QFETCH(QString, line);
    QFETCH(QString, expected);
    Texts texts(Variant::Portello);
    // The line goes last without a line break, so an unterminated final line has to be read too.
    texts.readLanguageFile(languageFile(utf16le(QStringLiteral("[Progress]\r\n") + line)));
    verifyOnlyChanged(texts, {{QStringLiteral("Progress/Task"), expected}});
}

void TestTexts::transviaIgnoresPortelloKeys() {
    // Both keys exist only in the Portello table. The same file is read by both variants, which
    // shows that the variant decides and not the file.
    const QString path = languageFile(utf16le(
        QString::fromUtf8("[Dialog]\r\nAppAllFinished=完了\r\n[Options]\r\nAutoOpt0=毎回\r\n")));
    Texts transvia(Variant::Transvia);
    transvia.readLanguageFile(path);
    verifyOnlyChanged(transvia, {});
    // Needed because verifyOnlyChanged passes over keys that Transvia lacks.
    QVERIFY(transvia.text(u"Dialog", u"AppAllFinished").isEmpty());
    Texts portello(Variant::Portello);
    portello.readLanguageFile(path);
    verifyOnlyChanged(portello,
                      {{QStringLiteral("Dialog/AppAllFinished"), QString::fromUtf8("完了")},
                       {QStringLiteral("Options/AutoOpt0"), QString::fromUtf8("毎回")}});
}

void TestTexts::readingAgainOverwrites() {
    Texts texts(Variant::Portello);
    texts.readLanguageFile(languageFile(QByteArray("[Main]\nMenu_File=X\n")));
    QCOMPARE(texts.text(u"Main", u"Menu_File"), QStringLiteral("X"));
    // The null array removes the file, so the second read finds nothing and must bring back the
    // default instead of keeping "X".
    texts.readLanguageFile(languageFile(QByteArray()));
    verifyOnlyChanged(texts, {});
}

void TestTexts::malformedFileGivesDefaults() {
    QByteArray garbage;
    // A fixed formula keeps a failure repeatable. The multiplier is odd, so each run of 256 steps
    // gives every byte value once, beginning 13, 252, 235, and zero bytes and line breaks are
    // among them.
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919 + 13) & 0xFF);
    Texts texts(Variant::Portello);
    texts.readLanguageFile(languageFile(garbage));
    int defaults = 0;
    for (const texts::TextKey& row : texts::textKeys())
        defaults +=
            texts.text(sectionOf(row), keyOf(row)) == texts::englishDefault(row, Variant::Portello)
                ? 1
                : 0;
    // 333 is the full Portello key count, so not one text may have been taken from the garbage.
    QCOMPARE(defaults, 333);
    // A language file that is a folder, or unreadable, gives the defaults too.
    QDir(m_dir.path()).mkpath(QStringLiteral("dirlang"));
    // The same object is used again, so the failed read also has to leave it with a full set of
    // defaults.
    texts.readLanguageFile(m_dir.filePath(QStringLiteral("dirlang")));
    verifyOnlyChanged(texts, {});
}

void TestTexts::releaseAndProgramStore() {
    // The free functions work on one store for the whole program, and the variant given here is
    // the one it then reports.
    texts::readLanguageFile(languageFile(QByteArray("[FileInfo]\nCaption=Info\n")),
                            Variant::Transvia);
    QCOMPARE(texts::programTexts().variant(), Variant::Transvia);
    // Section and key are given in lower case on purpose.
    QCOMPARE(texts::text(u"fileinfo", u"caption"), QStringLiteral("Info"));
    // The file doesn't name this key, so its default must be there.
    QCOMPARE(texts::text(u"Main", u"Menu_File"), QStringLiteral("&File"));
    QVERIFY(texts::text(u"Main", u"NoSuchKey").isEmpty());
    // The Latin-1 shorthand reads the same texts, case-insensitively.
    QCOMPARE(texts::tx("FileInfo", "Caption"), QStringLiteral("Info"));
    QVERIFY(texts::tx("Main", "NoSuchKey").isEmpty());
    // After a release the texts are empty and do not fall back to the defaults, so nothing should
    // look up a text after this call expecting English.
    texts::releaseTexts();
    for (const texts::TextKey& row : texts::textKeys())
        QVERIFY(texts::text(sectionOf(row), keyOf(row)).isEmpty());
}

void TestTexts::shippedJapaneseFile() {
    const QString path = QStringLiteral(SUITE_SOURCE_DIR "/resources/Languages/jpn.lang");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // FF FE is the UTF-16 little-endian byte order mark, checked on the raw bytes before the INI
    // layer interprets them.
    QVERIFY(file.read(2) == QByteArray("\xFF\xFE"));
    const ini::IniDocument doc = ini::IniFile(path).load();
    QCOMPARE(doc.encoding(), ini::Encoding::Utf16Le);

    Texts japanese(Variant::Portello);
    japanese.readLanguageFile(path);
    for (const texts::TextKey& row : texts::textKeys()) {
        const QString name = sectionOf(row) + u'/' + keyOf(row);
        // Asks the document itself, because a key missing from the file would come back from Texts
        // as its English default and look translated.
        QVERIFY2(doc.value(sectionOf(row), keyOf(row)).has_value(), qPrintable(name));
        const QString english = texts::englishDefault(row, Variant::Portello);
        const QString text = japanese.text(sectionOf(row), keyOf(row));
        QVERIFY2(!text.isEmpty(), qPrintable(name));
        // A specifier dropped or changed in translation would leave an argument unused or unfit
        // when the text is formatted.
        QVERIFY2(specifiers(text) == specifiers(english),
                 qPrintable(name + QStringLiteral(": ") + text));
        QVERIFY2(accelerators(text) == accelerators(english), qPrintable(name + u' ' + text));
        // accelerators() discards the pairs, so a lost "&&" shows up only here: "A && B" against
        // "A B" is 0 and 0 there, but 1 and 0 here.
        QVERIFY2(text.count(QStringLiteral("&&")) == english.count(QStringLiteral("&&")),
                 qPrintable(name));
        // Transvia's defaults differ in wording only: the same translation serves both.
        if (row.transviaDefault)
            QVERIFY(specifiers(text) == specifiers(texts::englishDefault(row, Variant::Transvia)));
    }
    // Nothing in the file that the module does not know (a misspelt key would be ignored).
    for (const QString& section : doc.sections())
        for (const QString& key : doc.keys(section))
            QVERIFY2(texts::findTextKey(section, key, Variant::Portello),
                     qPrintable(section + u'/' + key));
}

void TestTexts::japaneseSourceMatchesShippedFile() {
    QFile source(QStringLiteral(SUITE_SOURCE_DIR "/texts/jpn.lang.in"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QString expected = QString::fromUtf8(source.readAll());
    // The source must use bare line feeds. One saved with CRLF would turn into CR CR LF here and
    // never match.
    expected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const ini::IniDocument shipped =
        ini::IniFile(QStringLiteral(SUITE_SOURCE_DIR "/resources/Languages/jpn.lang")).load();
    // The whole text is compared, so a difference in a comment or blank line fails as well as one
    // in a value.
    QVERIFY2(shipped.text() == expected, "run texts/make_jpn_lang.sh after editing jpn.lang.in");
}

QTEST_GUILESS_MAIN(TestTexts)
#include "test_texts.moc"

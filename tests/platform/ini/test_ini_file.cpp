// INI files read and written key by key: line-preserving round trips, the reading rules,
// encodings (UTF-16 LE/BE, UTF-8, CP932), numbers under a decimal-comma locale, refused
// writes, atomic saves and two processes writing one file at once.

#include "platform/ini/ini_file.h"
#include "platform/ini/legacy_codec.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <cstdio>
#include <sys/stat.h>

using ini::Encoding;
using ini::IniDocument;
using ini::IniFile;

namespace {

// Builds input and expected bytes through the same encoder, so a comparison of the two checks
// lines, endings and encoding choice rather than the codec. The codec itself is checked against
// bytes written by hand, such as kCp932File.
QByteArray encodeAs(const QString& text, Encoding encoding) {
    IniDocument doc = IniDocument::fromText(text, encoding);
    return doc.encode();
}

// An empty result stands for an empty file and for one that cannot be opened, so callers compare
// with non-empty bytes to prove the file is there.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    // WriteOnly truncates, so rows that share a file name do not see the bytes of the row before.
    // The QFile closes on return, which flushes the data before the caller opens the path again.
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// "ファイル" and "①～" in CP932, written out by hand so that the test does not depend on the
// codec it checks.
const QByteArray kCp932File = QByteArray("[Main]\r\nMenu_File=\x83\x74\x83\x40\x83\x43\x83\x8B\r\n"
                                         "Mark=\x87\x40\x81\x60\r\n");

// Child mode: `test_ini_file --writer PATH PREFIX COUNT` writes PREFIX0..PREFIX{COUNT-1}.
int runWriter(const QString& path, const QString& prefix, int count) {
    IniFile file(path);
    for (int i = 0; i < count; ++i) {
        // One write call per key, so the two child processes get many chances to interleave. The
        // prefix keeps their keys apart: "a" with a count of 500 gives a0=0 up to a499=499.
        const core::Status s =
            file.writeInt(QStringLiteral("Race"), prefix + QString::number(i), i);
        if (!s) {
            // The parent forwards this stream and checks the exit code, so a failed write in a
            // child shows up with its reason in the parent's output.
            fprintf(stderr, "%s\n", qPrintable(s.errorText()));
            return 1;
        }
    }
    return 0;
}

} // namespace

// Qt Test runs the private slots in the order declared, once per row of the matching _data slot
// where there is one. Q_OBJECT in a .cpp file is why the .moc file is included below. Two of the
// slots are defined after main().
class TestIniFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTripKeepsLines_data();
    void roundTripKeepsLines();
    void readRules_data();
    void readRules();
    void encodingsReadAlike_data();
    void encodingsReadAlike();
    void cp932WriteKeepsEveryCharacter();
    void codePagesRoundTrip_data();
    void codePagesRoundTrip();
    void writtenValuesReadBack_data();
    void writtenValuesReadBack();
    void numbers_data();
    void numbers();
    void numbersIgnoreLocale();
    void refusedWritesLeaveFile_data();
    void refusedWritesLeaveFile();
    void missingFile();
    void saveIsAtomicAndKeepsMode();
    void createIfMissing();
    void updateChangesManyKeysAtOnce();
    void brokenFilesGiveDefaults_data();
    void brokenFilesGiveDefaults();
    void twoProcessesLoseNothing();

private:
    // One folder for the whole run, removed with the test object. Files stay from one slot to the
    // next, so each test uses its own file name and removes or overwrites the file where it needs
    // a known start.
    QTemporaryDir m_dir;
};

void TestIniFile::roundTripKeepsLines_data() {
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("before");
    // In the rows the parts are separated by "|", so section names, keys and values may hold
    // blanks.
    QTest::addColumn<QString>("op"); // "set S K V" or "del S K" or "delsec S"
    QTest::addColumn<QString>("after");

    // Holds what a rewrite could easily lose: comments, an indented key with blanks around "=", a
    // line that is neither key nor header, and blank lines between and after the sections.
    const QString base = QStringLiteral("; settings\r\n"
                                        "[Options]\r\n"
                                        "  VideoOPP = /old \r\n"
                                        "odd line without equals\r\n"
                                        "\r\n"
                                        "; next\r\n"
                                        "[Options_DVD]\r\n"
                                        "ThreadCount=2\r\n"
                                        "\r\n");
    // The encoding travels as an int because the column is declared as one; the test casts it
    // back. Its number is put in the row name to keep the names distinct.
    for (int e : {int(Encoding::Utf16Le), int(Encoding::Utf8), int(Encoding::Utf16Be)}) {
        const QByteArray tag = QByteArray::number(e);
        // The lookup ignores case, but the written line keeps the file's spelling: videoopp finds
        // VideoOPP. Only that line is normalised, losing its indent and the blanks around "=".
        QTest::newRow("replace value, " + tag)
            << e << base << QStringLiteral("set|options|videoopp|/new")
            << QString(base).replace(QStringLiteral("  VideoOPP = /old "),
                                     QStringLiteral("VideoOPP=/new"));
        // The new key goes directly below ThreadCount=2 and above the blank line that ends the
        // section, so the spacing between sections stays as it was.
        QTest::newRow("add key after the last key of its section, " + tag)
            << e << base << QStringLiteral("set|Options_DVD|MTE|1")
            << QString(base).replace(QStringLiteral("ThreadCount=2\r\n"),
                                     QStringLiteral("ThreadCount=2\r\nMTE=1\r\n"));
        // The text already ends in a blank line. The new header follows as is, with no further
        // blank line put in.
        QTest::newRow("add section at the end, " + tag)
            << e << base << QStringLiteral("set|EditDefaultValue_DVD|101|0")
            << base + QStringLiteral("[EditDefaultValue_DVD]\r\n101=0\r\n");
        QTest::newRow("delete key, " + tag)
            << e << base << QStringLiteral("del|OPTIONS_dvd|threadcount")
            << QString(base).remove(QStringLiteral("ThreadCount=2\r\n"));
    }
    // The last line has to be ended before a key can follow it, or the result would be "x=1y=2".
    // The added ends are LF, taken from the file, not the CRLF that new files get.
    QTest::newRow("LF file without final line end")
        << int(Encoding::Utf8) << QStringLiteral("[A]\nx=1") << QStringLiteral("set|A|y|2")
        << QStringLiteral("[A]\nx=1\ny=2\n");
    // Reading trims the blanks at both ends, so "Task " would come back as "Task" without the
    // quotes.
    QTest::newRow("value with edge blanks is quoted")
        << int(Encoding::Utf8) << QStringLiteral("[A]\n") << QStringLiteral("set|A|Task|Task ")
        << QStringLiteral("[A]\nTask=\"Task \"\n");
    // Deleting what is not there succeeds and leaves the bytes alone. The trailing "x" only fills
    // the key part, which a section delete does not use.
    QTest::newRow("delete a missing section")
        << int(Encoding::Utf8) << QStringLiteral("[P]\n0=a\n[Q]\nk=v\n[p]\n1=b\n")
        << QStringLiteral("delsec|Profile|x") << QStringLiteral("[P]\n0=a\n[Q]\nk=v\n[p]\n1=b\n");
    // [P] and [p] are one section in two parts. Both parts go with their keys, while [Q] between
    // them stays.
    QTest::newRow("delete a section in two parts, matching")
        << int(Encoding::Utf8) << QStringLiteral("[P]\n0=a\n[Q]\nk=v\n[p]\n1=b\n")
        << QStringLiteral("delsec|p|x") << QStringLiteral("[Q]\nk=v\n");
    // With no line to copy an ending from, CRLF is used.
    QTest::newRow("empty file gets section and key")
        << int(Encoding::Utf16Le) << QString() << QStringLiteral("set|Options|A|1")
        << QStringLiteral("[Options]\r\nA=1\r\n");
}

void TestIniFile::roundTripKeepsLines() {
    QFETCH(int, encoding);
    QFETCH(QString, before);
    QFETCH(QString, op);
    QFETCH(QString, after);
    const QString path = m_dir.filePath(QStringLiteral("roundtrip.ini"));
    QVERIFY(writeAll(path, encodeAs(before, Encoding(encoding))));
    IniFile file(path);
    // A "set" gives four parts, the deletes three. An unknown word would run as a section delete,
    // so a new kind of operation needs its own branch.
    const QStringList parts = op.split(u'|');
    if (parts[0] == u"set")
        QVERIFY(file.writeString(parts[1], parts[2], parts[3]).ok());
    else if (parts[0] == u"del")
        QVERIFY(file.deleteKey(parts[1], parts[2]).ok());
    else
        QVERIFY(file.deleteSection(parts[1]).ok());
    // Byte for byte: the same encoding and mark, every other line as it was.
    QCOMPARE(readAll(path), encodeAs(after, Encoding(encoding)));
}

void TestIniFile::readRules_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // "<missing>" when the default comes back

    // Passed as the default when reading, so an absent key can be told from an empty value: "k="
    // must give "" and not this marker.
    const QString missing = QStringLiteral("<missing>");
    QTest::newRow("trimmed") << "[S]\nk =  v w \t\n"
                             << "S"
                             << "k"
                             << "v w";
    // Only one pair is taken off: ""v"" reads as "v" with its quotes still on.
    QTest::newRow("double quotes stripped once") << "[S]\nk=\"\"v\"\"\n"
                                                 << "S"
                                                 << "k"
                                                 << "\"v\"";
    // The order matters: blanks outside the quotes are trimmed first, then the quotes go, and the
    // blanks inside them stay.
    QTest::newRow("single quotes stripped") << "[S]\nk= ' v '\n"
                                            << "S"
                                            << "k"
                                            << " v ";
    // Quotes are removed only as a matching pair at both ends. A lone quote, or two different ones
    // as in the next row, belongs to the value.
    QTest::newRow("unpaired quote kept") << "[S]\nk=\"v\n"
                                         << "S"
                                         << "k"
                                         << "\"v";
    QTest::newRow("mixed quotes kept") << "[S]\nk=\"v'\n"
                                       << "S"
                                       << "k"
                                       << "\"v'";
    QTest::newRow("mixed-case section and key") << "[oPtIoNs]\nThReAdCoUnT=4\n"
                                                << "Options"
                                                << "threadcount"
                                                << "4";
    QTest::newRow("section name blanks") << "[  Main ]\nk=1\n"
                                         << "Main"
                                         << "k"
                                         << "1";
    QTest::newRow("empty value") << "[S]\nk=\n"
                                 << "S"
                                 << "k"
                                 << "";
    // The first "=" splits the line; later ones are part of the value.
    QTest::newRow("value with equals") << "[S]\nk=a=b\n"
                                       << "S"
                                       << "k"
                                       << "a=b";
    QTest::newRow("first key wins") << "[S]\nk=1\nk=2\n"
                                    << "S"
                                    << "k"
                                    << "1";
    // The first part of the section has no k, so the search goes on into [s] further down, passing
    // over the k of [T].
    QTest::newRow("split section searched in order") << "[S]\na=1\n[T]\nk=x\n[s]\nk=2\n"
                                                     << "S"
                                                     << "k"
                                                     << "2";
    QTest::newRow("comment is no key") << "[S]\n;k=1\n"
                                       << "S"
                                       << ";k" << missing;
    QTest::newRow("key before any section") << "k=1\n[S]\n"
                                            << "S"
                                            << "k" << missing;
    QTest::newRow("key of another section") << "[S]\n[T]\nk=1\n"
                                            << "S"
                                            << "k" << missing;
    // Without its "]" the line opens nothing, so k=1 is a key before any section and cannot be
    // found.
    QTest::newRow("unclosed header is no section") << "[S\nk=1\n"
                                                   << "S"
                                                   << "k" << missing;
    // A CR on its own ends a line too. Otherwise the whole text would be one line and j would not
    // exist.
    QTest::newRow("CR line ends") << "[S]\rk=1\rj=2\r"
                                  << "S"
                                  << "j"
                                  << "2";
    QTest::newRow("Japanese value")
        << QString::fromUtf8("[Options]\nVideoOPP=/ホーム/変換 出力\n") << "Options"
        << "VideoOPP" << QString::fromUtf8("/ホーム/変換 出力");
}

void TestIniFile::readRules() {
    QFETCH(QString, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QString path = m_dir.filePath(QStringLiteral("rules.ini"));
    QVERIFY(writeAll(path, text.toUtf8()));
    // The file is written as UTF-8 without a mark, so the Japanese row also relies on the reader
    // recognising UTF-8 by its content.
    QCOMPARE(IniFile(path).readString(section, key, QStringLiteral("<missing>")), expected);
}

void TestIniFile::encodingsReadAlike_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The same text as kCp932File, so one set of expected values serves every row.
    const QString text = QString::fromUtf8("[Main]\r\nMenu_File=ファイル\r\nMark=①～\r\n");
    QTest::newRow("UTF-16 LE with mark") << encodeAs(text, Encoding::Utf16Le);
    QTest::newRow("UTF-16 BE with mark") << encodeAs(text, Encoding::Utf16Be);
    QTest::newRow("UTF-8") << text.toUtf8();
    // The three mark bytes must not become part of the first line, or it would no longer begin
    // with "[" and [Main] would not be found.
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("CP932") << kCp932File;
}

void TestIniFile::encodingsReadAlike() {
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("enc.ini"));
    QVERIFY(writeAll(path, bytes));
    IniFile file(path);
    QCOMPARE(file.readString(QStringLiteral("main"), QStringLiteral("menu_file")),
             QString::fromUtf8("ファイル"));
    QCOMPARE(file.readString(QStringLiteral("Main"), QStringLiteral("Mark")),
             QString::fromUtf8("①～"));
    // Key names come back as spelled in the file and in file order, although the section was asked
    // for in another case.
    QCOMPARE(file.keys(QStringLiteral("MAIN")),
             QStringList({QStringLiteral("Menu_File"), QStringLiteral("Mark")}));
}

void TestIniFile::cp932WriteKeepsEveryCharacter() {
    const QString path = m_dir.filePath(QStringLiteral("legacy.ini"));
    QVERIFY(writeAll(path, kCp932File));
    IniFile file(path);
    // Text that CP932 can hold keeps the file in CP932.
    QVERIFY(
        file.writeString(QStringLiteral("Main"), QStringLiteral("Ok"), QStringLiteral("x")).ok());
    // Parsing the saved bytes afresh shows that the encoding can still be recognised from the
    // content, not just that the writer remembered it.
    QCOMPARE(ini::IniDocument::parse(readAll(path)).encoding(), Encoding::Cp932);
    // The new key is appended after the old bytes, so the original must survive unchanged as a
    // prefix.
    QVERIFY(readAll(path).startsWith(kCp932File));
    // A character CP932 lacks turns the file into UTF-16 LE rather than losing it.
    const QString euro = QString::fromUtf8("€ 😀");
    QVERIFY(file.writeString(QStringLiteral("Main"), QStringLiteral("Euro"), euro).ok());
    QVERIFY(readAll(path).startsWith("\xFF\xFE"));
    QCOMPARE(file.readString(QStringLiteral("Main"), QStringLiteral("Euro")), euro);
    // Text that was there before the change of encoding has to be converted along with the new
    // value.
    QCOMPARE(file.readString(QStringLiteral("Main"), QStringLiteral("Menu_File")),
             QString::fromUtf8("ファイル"));
}

void TestIniFile::writtenValuesReadBack_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QStringLiteral("abc");
    QTest::newRow("empty") << QString();
    QTest::newRow("leading blank") << QStringLiteral(" Cannot find files");
    QTest::newRow("trailing blank") << QStringLiteral("Task ");
    QTest::newRow("tab edges") << QStringLiteral("\tx\t");
    // Reading strips one pair of quotes, so a value that already has a pair at its ends needs
    // another around it when written, or it would come back bare.
    QTest::newRow("enclosed in quotes") << QStringLiteral("\"quoted\"");
    QTest::newRow("enclosed in single quotes") << QStringLiteral("'q'");
    QTest::newRow("inner quotes") << QStringLiteral("The profile \" %s \" is Existing.");
    QTest::newRow("equals and semicolon") << QStringLiteral("a=b;c");
    QTest::newRow("Japanese folder")
        << QString::fromUtf8("/home/ユーザー/Zelvaマルチメディア変換/出力");
}

void TestIniFile::writtenValuesReadBack() {
    QFETCH(QString, value);
    const QString path = m_dir.filePath(QStringLiteral("values.ini"));
    // All rows share this file. A key left from the row before would turn the first write into a
    // replacement instead of a creation.
    QFile::remove(path);
    IniFile file(path);
    QVERIFY(file.writeString(QStringLiteral("S"), QStringLiteral("K"), value).ok());
    QCOMPARE(file.readString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("<d>")),
             value);
    // And the second write of the same key replaces, never duplicates.
    QVERIFY(file.writeString(QStringLiteral("s"), QStringLiteral("k"), value + u'!').ok());
    // The added "!" changes what needs quoting: "Task " has a blank at its end, "Task !" does not.
    // Replacing must drop quotes the old line needed.
    QCOMPARE(file.readString(QStringLiteral("S"), QStringLiteral("K")), value + u'!');
    QCOMPARE(file.keys(QStringLiteral("S")).size(), 1);
}

void TestIniFile::numbers_data() {
    QTest::addColumn<QString>("text");
    // The defaults -7 and -7.5 double as the sign that parsing failed, so no row may use them as a
    // real value.
    QTest::addColumn<int>("asInt");       // with default -7
    QTest::addColumn<double>("asDouble"); // with default -7.5

    QTest::newRow("plain") << "12" << 12 << 12.0;
    QTest::newRow("blanks and sign") << "  -5 " << -5 << -5.0;
    QTest::newRow("plus") << "+7" << 7 << 7.0;
    // The whole text must be a number; a valid start such as 12 is not taken.
    QTest::newRow("leading digits only") << "12abc" << -7 << -7.5;
    QTest::newRow("not a number") << "abc" << -7 << -7.5;
    QTest::newRow("empty") << "" << -7 << -7.5;
    QTest::newRow("int max") << "2147483647" << 2147483647 << 2147483647.0;
    // The LL suffix is there because 2147483648 does not fit an int; the minus sign is applied
    // after the literal has its type.
    QTest::newRow("int min") << "-2147483648" << int(-2147483648LL) << -2147483648.0;
    // One above the largest int: the int reader falls back to its default instead of wrapping to a
    // negative number, while the double reader takes the value.
    QTest::newRow("int overflow") << "2147483648" << -7 << 2147483648.0;
    QTest::newRow("long overflow") << "99999999999999999999999" << -7 << 1e23;
    QTest::newRow("hex") << "0x10" << -7 << -7.5;
    QTest::newRow("full-width digits") << QString::fromUtf8("１２") << -7 << -7.5;
    QTest::newRow("point fraction") << "2.5" << -7 << 2.5;
    // A comma counts as a decimal separator for doubles whatever the locale. Text with both
    // separators, as in "1.234,5", is refused rather than guessed at.
    QTest::newRow("comma fraction") << "2,5" << -7 << 2.5;
    QTest::newRow("exponent") << "1e3" << -7 << 1000.0;
    QTest::newRow("lone point") << "." << -7 << -7.5;
    QTest::newRow("inf") << "inf" << -7 << -7.5;
    QTest::newRow("grouped") << "1.234,5" << -7 << -7.5;
}

void TestIniFile::numbers() {
    QFETCH(QString, text);
    QFETCH(int, asInt);
    QFETCH(double, asDouble);
    const QString path = m_dir.filePath(QStringLiteral("numbers.ini"));
    QVERIFY(writeAll(path, (QStringLiteral("[N]\nv=") + text + u'\n').toUtf8()));
    IniFile file(path);
    QCOMPARE(file.readInt(QStringLiteral("N"), QStringLiteral("v"), -7), asInt);
    QCOMPARE(file.readDouble(QStringLiteral("N"), QStringLiteral("v"), -7.5), asDouble);
    // The expected bool follows from the int: true for a number other than 0, otherwise the
    // default false. So "12" and "-5" give true, while "2.5" is no int and gives false.
    QCOMPARE(file.readBool(QStringLiteral("N"), QStringLiteral("v"), false),
             asInt != -7 && asInt != 0);
}

void TestIniFile::numbersIgnoreLocale() {
    // A German user: "," as decimal separator and "." for grouping, in Qt and in C.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Returns null where the locale is not installed. The Qt half of the test still means
    // something then, so it goes on and reports this at the end.
    const bool cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    const QString path = m_dir.filePath(QStringLiteral("locale.ini"));
    QFile::remove(path);
    IniFile file(path);
    QVERIFY(file.writeDouble(QStringLiteral("N"), QStringLiteral("d"), 2.5).ok());
    QVERIFY(file.writeInt(QStringLiteral("N"), QStringLiteral("i"), -1234567).ok());
    // The stored text is checked before the number, because a writer and a reader that both used
    // "2,5" would agree with each other and hide the locale in the file.
    QCOMPARE(file.readString(QStringLiteral("N"), QStringLiteral("d")), QStringLiteral("2.5"));
    QCOMPARE(file.readString(QStringLiteral("N"), QStringLiteral("i")), QStringLiteral("-1234567"));
    QCOMPARE(file.readDouble(QStringLiteral("N"), QStringLiteral("d"), 0), 2.5);
    QCOMPARE(file.readInt(QStringLiteral("N"), QStringLiteral("i"), 0), -1234567);
    QCOMPARE(ini::parseDouble(u"0,25"), std::optional<double>(0.25));
    // Both locales are process-wide and later slots run in the same process.
    std::setlocale(LC_ALL, "C.UTF-8");
    QLocale::setDefault(saved);
    if (!cLocale)
        qInfo("de_DE.UTF-8 is not installed; the C library part ran in the C locale");
}

void TestIniFile::refusedWritesLeaveFile_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("empty key") << "S"
                               << ""
                               << "v";
    QTest::newRow("blank key") << "S"
                               << "  "
                               << "v";
    // Written out, this would be "a=b=v", which reads back as key a with the value "b=v".
    QTest::newRow("key with equals") << "S"
                                     << "a=b"
                                     << "v";
    // The line "[x=v" would begin like a section header instead of a key.
    QTest::newRow("key starting a section") << "S"
                                            << "[x"
                                            << "v";
    QTest::newRow("key with line break") << "S"
                                         << "a\nb"
                                         << "v";
    QTest::newRow("empty section") << ""
                                   << "k"
                                   << "v";
    // The name would end at its own bracket: "[a]b]" does not read back as the section a]b.
    QTest::newRow("section with bracket") << "a]b"
                                          << "k"
                                          << "v";
    // The text after the break would become a line of its own and could pass for a key or a
    // header. A lone CR, in the next row, ends a line just as well.
    QTest::newRow("value with LF") << "S"
                                   << "k"
                                   << "line1\nline2";
    QTest::newRow("value with CR") << "S"
                                   << "k"
                                   << "line1\rline2";
}

void TestIniFile::refusedWritesLeaveFile() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QString path = m_dir.filePath(QStringLiteral("refused.ini"));
    const QByteArray before("[S]\nk=1\n");
    QVERIFY(writeAll(path, before));
    const core::Status s = IniFile(path).writeString(section, key, value);
    QVERIFY(!s.ok());
    QVERIFY(!s.errorText().isEmpty());
    // A refusal must come before anything is saved, so the old bytes are still there to the last
    // one.
    QCOMPARE(readAll(path), before);
}

void TestIniFile::missingFile() {
    // The folder "missing" does not exist, so the path cannot be opened even though its cleaned
    // form lies inside the test folder.
    const QString path = m_dir.filePath(QStringLiteral("missing/../absent.ini"));
    IniFile file(path);
    // The default is handed back exactly as given; the trimming of values from a file does not
    // apply to it.
    QCOMPARE(file.readString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral(" d ")),
             QStringLiteral(" d "));
    QCOMPARE(file.readInt(QStringLiteral("S"), QStringLiteral("k"), 5), 5);
    QVERIFY(file.sections().isEmpty());
    // Deleting from an absent file has nothing to do and counts as success. The next check makes
    // sure it did not create the file on the way.
    QVERIFY(file.deleteKey(QStringLiteral("S"), QStringLiteral("k")).ok());
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("absent.ini"))));
    // The first write creates it, as UTF-16 LE with the mark.
    const QString created = m_dir.filePath(QStringLiteral("created.ini"));
    QVERIFY(IniFile(created).writeInt(QStringLiteral("S"), QStringLiteral("k"), 3).ok());
    QCOMPARE(readAll(created), encodeAs(QStringLiteral("[S]\r\nk=3\r\n"), Encoding::Utf16Le));
    // A folder that does not exist is an error, not a crash.
    QVERIFY(!IniFile(m_dir.filePath(QStringLiteral("no/such/dir/x.ini")))
                 .writeInt(QStringLiteral("S"), QStringLiteral("k"), 1)
                 .ok());
}

void TestIniFile::saveIsAtomicAndKeepsMode() {
    // A folder of its own, because the test compares the full listing, hidden files included, and
    // files of other tests would break that.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Options.bvs"));
    QVERIFY(writeAll(path, encodeAs(QStringLiteral("[Options]\r\n"), Encoding::Utf16Le)));
    // A mode that a newly created file would not normally get, so finding it after the save shows
    // it was carried over to the replacement.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    struct stat before {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &before) == 0);
    IniFile file(path);
    QVERIFY(file.writeInt(QStringLiteral("Options"), QStringLiteral("A"), 1).ok());
    struct stat after {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &after) == 0);
    // A new file was renamed over the old one (a reader holding the old one sees it whole)...
    QVERIFY(before.st_ino != after.st_ino);
    QCOMPARE(after.st_mode & 0777, mode_t(0640));
    // ...and nothing is left beside it but the lock file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral(".Options.bvs.lock"), QStringLiteral("Options.bvs")}));
    // Writing the value it already has does not touch the file.
    QVERIFY(file.writeInt(QStringLiteral("options"), QStringLiteral("a"), 1).ok());
    struct stat again {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &again) == 0);
    // A save replaces the file and so changes the inode. The same inode means that no save took
    // place, even with section and key in another case.
    QCOMPARE(again.st_ino, after.st_ino);
}

void TestIniFile::createIfMissing() {
    const QString path = m_dir.filePath(QStringLiteral("made.ini"));
    QFile::remove(path);
    core::Result<bool> made = ini::createIfMissing(path, QStringLiteral("[Options]\r\n"));
    QVERIFY(made.ok());
    // The bool tells whether this call made the file: true here, false below where one already
    // exists. Both are successes.
    QVERIFY(*made);
    // The length is needed because the text holds NUL bytes. It is the 2-byte mark plus 11
    // characters of 2 bytes each: 2 + 22 = 24.
    QCOMPARE(readAll(path), QByteArray("\xFF\xFE[\0O\0p\0t\0i\0o\0n\0s\0]\0\r\0\n\0", 24));
    // Not valid INI text on purpose: an existing file must be left alone whatever it contains.
    const QByteArray other("garbage \x01\x02 that is kept");
    QVERIFY(writeAll(path, other));
    made = ini::createIfMissing(path, QStringLiteral("[Options]\r\n"));
    QVERIFY(made.ok());
    QVERIFY(!*made);
    QCOMPARE(readAll(path), other);
}

void TestIniFile::updateChangesManyKeysAtOnce() {
    const QString path = m_dir.filePath(QStringLiteral("update.ini"));
    QFile::remove(path);
    IniFile file(path);
    // Nothing changed: no file is made.
    QVERIFY(file.update([](IniDocument&) { return false; }).ok());
    QVERIFY(!QFile::exists(path));
    // The callback edits the document in memory and its return value decides whether it is saved:
    // true writes all five keys together, false writes nothing.
    QVERIFY(file.update([](IniDocument& doc) {
                    // Each value is twice its key, so key 104 must read back as 208 and a mix-up
                    // between keys would show.
                    for (int key = 101; key <= 105; ++key)
                        doc.setValue(u"EditDefaultValue_DVD", QString::number(key),
                                     QString::number(key * 2));
                    return true;
                })
                .ok());
    QCOMPARE(file.keys(QStringLiteral("EditDefaultValue_DVD")).size(), 5);
    QCOMPARE(file.readInt(QStringLiteral("EditDefaultValue_DVD"), QStringLiteral("104"), 0), 208);
    QCOMPARE(file.load().encoding(), Encoding::Utf16Le);
}

void TestIniFile::brokenFilesGiveDefaults_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good =
        encodeAs(QStringLiteral("[Options_DVD]\r\nThreadCount=4\r\n"), Encoding::Utf16Le);
    // Cuts the last line end in half, leaving an odd number of bytes for an encoding that uses
    // pairs.
    QTest::newRow("UTF-16 truncated mid-character") << good.left(good.size() - 1);
    // The 30 bytes are the 2-byte mark and 14 characters: the 13 of the header and its CR. No key
    // is left, so the default 1 comes back.
    QTest::newRow("UTF-16 truncated mid-key") << good.left(30);
    QTest::newRow("mark only") << QByteArray("\xFF\xFE");
    // The explicit length keeps the bytes after the first NUL; without it the array would be empty
    // here and cut short in the next row.
    QTest::newRow("binary") << QByteArray("\x00\xFF\x81\x00[\x00=\x9F\xFC\xFD\x80\x00", 12);
    QTest::newRow("NULs in UTF-8") << QByteArray("[Options_DVD]\0\nThreadCount\0=4\n", 30);
    // In CP932 this byte starts a two-byte character, and the file ends before the second byte.
    QTest::newRow("lone CP932 lead byte") << QByteArray("[Options_DVD]\nThreadCount=\x83");
}

void TestIniFile::brokenFilesGiveDefaults() {
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("broken.ini"));
    QVERIFY(writeAll(path, bytes));
    IniFile file(path);
    const int n = file.readInt(QStringLiteral("Options_DVD"), QStringLiteral("ThreadCount"), 1);
    // How much of a damaged file can be read depends on the damage. Either the default 1 or the
    // stored 4 is right; another number would mean that garbage was parsed.
    QVERIFY(n == 1 || n == 4);
    // A write still works and does not lose the value it wrote.
    QVERIFY(file.writeInt(QStringLiteral("Options_DVD"), QStringLiteral("AfterDone"), 2).ok());
    QCOMPARE(file.readInt(QStringLiteral("Options_DVD"), QStringLiteral("AfterDone"), 0), 2);
}

void TestIniFile::twoProcessesLoseNothing() {
    constexpr int kCount = 500;
    const QString path = m_dir.filePath(QStringLiteral("race.ini"));
    QFile::remove(path);
    // The file exists before the children start, so both go through updating it and neither has to
    // create it.
    QVERIFY(ini::createIfMissing(path, QStringLiteral("[Race]\r\n")).ok());
    QProcess a;
    QProcess b;
    // The children run this same program; main() sees --writer and calls runWriter() instead of
    // the tests.
    const QString self = QCoreApplication::applicationFilePath();
    a.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    b.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    a.start(self, {QStringLiteral("--writer"), path, QStringLiteral("a"), QString::number(kCount)});
    // Both are started before either is waited for, since they must overlap for the test to mean
    // anything.
    b.start(self, {QStringLiteral("--writer"), path, QStringLiteral("b"), QString::number(kCount)});
    QVERIFY(a.waitForFinished(120000));
    QVERIFY(b.waitForFinished(120000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    const IniDocument doc = IniFile(path).load();
    // If one process saved over a change it had not read, keys would be missing from the 1000
    // expected. The loop below then checks that each key also has its own value.
    QCOMPARE(doc.keys(QStringLiteral("Race")).size(), 2 * kCount);
    for (int i = 0; i < kCount; ++i) {
        QCOMPARE(doc.value(u"Race", QStringLiteral("a%1").arg(i)), QString::number(i));
        QCOMPARE(doc.value(u"Race", QStringLiteral("b%1").arg(i)), QString::number(i));
    }
}

int main(int argc, char** argv) {
    // Checked before Qt Test sees the arguments, since it would reject an option it does not know.
    // The five are program, --writer, path, prefix and count.
    if (argc == 5 && qstrcmp(argv[1], "--writer") == 0) {
        QCoreApplication app(argc, argv);
        return runWriter(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                         QByteArray(argv[4]).toInt());
    }
    // The application object must exist before the tests run, because applicationFilePath() needs
    // it to find the program for the child processes.
    QCoreApplication app(argc, argv);
    TestIniFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_ini_file.moc"

// The code pages subtitle files name decode what they encode, and refuse what they lack.
void TestIniFile::codePagesRoundTrip_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("text");
    // The first bytes are given by hand. A round trip alone would also pass if the encoder and the
    // decoder shared the same wrong table.
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("932") << 932 << QString::fromUtf8("字幕のテスト") << QByteArray("\x8e\x9a");
    QTest::newRow("936") << 936 << QString::fromUtf8("简体中文字幕") << QByteArray("\xbc\xf2");
    QTest::newRow("950") << 950 << QString::fromUtf8("繁體中文字幕") << QByteArray("\xc1\x63");
    QTest::newRow("1252") << 1252 << QString::fromUtf8("Café €") << QByteArray("Caf\xe9");
}

void TestIniFile::codePagesRoundTrip() {
    QFETCH(int, codePage);
    QFETCH(QString, text);
    QFETCH(QByteArray, start);
    QVERIFY(ini::knowsCodePage(codePage));
    const std::optional<QByteArray> bytes = ini::encodeCodePage(codePage, text);
    QVERIFY(bytes.has_value());
    QVERIFY(bytes->startsWith(start));
    QCOMPARE(ini::decodeCodePage(codePage, *bytes), text);
    // Text that a code page cannot hold gives no bytes at all, instead of a replacement character
    // that would lose the text unnoticed.
    QVERIFY(!ini::encodeCodePage(codePage, QString::fromUtf8("\U0001F600")).has_value());
    QVERIFY(!ini::knowsCodePage(65001));
}

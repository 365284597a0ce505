// The settings file "Options.bvs": its key table, the default and range rules, its creation,
// the service address and the default output folders.

#include "platform/ini/suite_options.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace ini;

class TestSuiteOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tableIsConsistent();
    void integerRules_data();
    void integerRules();
    void ensureOptionsFile();
    void japaneseFolderReadsBack();
    void serviceAddress_data();
    void serviceAddress();
    void pageAddresses();
    void defaultFolders_data();
    void defaultFolders();

private:
    // The cases share one folder and one file name. Without the removal, ini::ensureOptionsFile
    // would find the previous case's file and keep the keys stored in it. The result is ignored
    // because on first use there is nothing to remove.
    QString freshPath(const QString& name) {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        return path;
    }
    // Deleted with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestSuiteOptions::tableIsConsistent() {
    QSet<QString> seen;
    for (const OptionsKey& row : kOptionsKeys) {
        // Lower-casing the key makes two rows of one section that differ only in letter case count
        // as duplicates.
        const QString name = QString(row.section) + u'/' + QString(row.key).toLower();
        QVERIFY2(!seen.contains(name), qPrintable(name));
        seen.insert(name);
        // A rejected number is replaced by the default, so the default itself has to lie inside
        // the range, ends included.
        if (row.hasRange)
            QVERIFY2(row.minimum <= row.intDefault && row.intDefault <= row.maximum,
                     qPrintable(name));
        // Section and key are passed in altered case, so the lookup must ignore case. Comparing
        // addresses also demands the table's own row, not an equal copy.
        QCOMPARE(findOptionsKey(QString(row.section).toUpper(), QString(row.key).toLower()), &row);
    }
    QCOMPARE(findOptionsKey(u"Options_DVD", u"NoSuchKey"), nullptr);
}

// A number outside the range falls back to the default and is not clamped to the nearer end:
// ThreadCount 21 gives 1, not 20.
void TestSuiteOptions::integerRules_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored"); // "<none>": key absent
    QTest::addColumn<int>("expected");

    QTest::newRow("ThreadCount missing") << "ThreadCount"
                                         << "<none>" << 1;
    QTest::newRow("ThreadCount 0 would start no encoder") << "ThreadCount"
                                                          << "0" << 1;
    QTest::newRow("ThreadCount negative") << "ThreadCount"
                                          << "-3" << 1;
    QTest::newRow("ThreadCount 21") << "ThreadCount"
                                    << "21" << 1;
    // The upper end belongs to the range.
    QTest::newRow("ThreadCount 20") << "ThreadCount"
                                    << "20" << 20;
    QTest::newRow("ThreadCount 4") << "ThreadCount"
                                   << "4" << 4;
    QTest::newRow("ThreadCount not a number") << "ThreadCount"
                                              << "four" << 1;
    // Together the four ThreadPriority rows pin the range to 2..4: 1 and 5 give the default 3,
    // while 2 and 4 are kept.
    QTest::newRow("ThreadPriority 1") << "ThreadPriority"
                                      << "1" << 3;
    QTest::newRow("ThreadPriority 5") << "ThreadPriority"
                                      << "5" << 3;
    QTest::newRow("ThreadPriority 2") << "ThreadPriority"
                                      << "2" << 2;
    QTest::newRow("ThreadPriority 4") << "ThreadPriority"
                                      << "4" << 4;
    QTest::newRow("AfterDone 6 names no action") << "AfterDone"
                                                 << "6" << 1;
    QTest::newRow("AfterDone 0") << "AfterDone"
                                 << "0" << 0;
    QTest::newRow("SubtitleEncoding 300") << "SubtitleEncoding"
                                          << "300" << 100;
    QTest::newRow("SubtitleEncoding 128") << "SubtitleEncoding"
                                          << "128" << 128;
    QTest::newRow("colour without range") << "SubTitleColorValue"
                                          << "255" << 255;
    // 16777215 is 0xFFFFFF, the default when nothing is stored.
    QTest::newRow("colour missing") << "SubTitleColorValue"
                                    << "<none>" << 16777215;
    QTest::newRow("filter index garbage") << "OpenDialogFilterIndex"
                                          << "2x" << 2;
    // Read as an integer, the stored 5 comes back as it is and is not reduced to 1.
    QTest::newRow("boolean 5 is true") << "MTE"
                                       << "5" << 5;
}

void TestSuiteOptions::integerRules() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(int, expected);
    const QString path = freshPath(QStringLiteral("Options.bvs"));
    // The ini:: prefix is required: inside this class the bare name finds the test slot, which
    // hides the namespace function of the same name.
    QVERIFY(ini::ensureOptionsFile(path).ok());
    IniFile file(path);
    // The section is written in lower case on purpose of the check below: the row's "Options_DVD"
    // must still find it.
    if (stored != u"<none>")
        QVERIFY(file.writeString(QStringLiteral("options_dvd"), key, stored).ok());
    const OptionsKey* row = findOptionsKey(u"Options_DVD", key);
    QVERIFY(row);
    QCOMPARE(readOptionInt(file, *row), expected);
}

void TestSuiteOptions::ensureOptionsFile() {
    const QString path = freshPath(QStringLiteral("Options.bvs"));
    core::Result<bool> made = ini::ensureOptionsFile(path);
    QVERIFY(made.ok());
    // The value tells whether the file was created: true on this first call, false on the second
    // one below.
    QVERIFY(*made);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    QVERIFY(bytes.startsWith("\xFF\xFE"));
    QStringDecoder le(QStringConverter::Utf16LE);
    // The two mark bytes are skipped before decoding. What remains is the bare section header, 11
    // characters in 22 bytes, so a new file stores no defaults and the values read next come from
    // the table.
    QCOMPARE(QString(le.decode(bytes.mid(2))), QStringLiteral("[Options]\r\n"));
    // Defaults of a fresh file.
    IniFile file(path);
    QCOMPARE(readOptionInt(file, kThreadCount), 1);
    QCOMPARE(readOptionBool(file, kShowRTPreview), true);
    QCOMPARE(readOptionBool(file, kAutoOpt), false);
    QCOMPARE(readOptionInt(file, kSubTitleFontSize), 26);
    // A second start leaves the file (and what was written into it) alone.
    QVERIFY(writeOptionInt(file, kThreadCount, 3).ok());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    made = ini::ensureOptionsFile(path);
    QVERIFY(made.ok());
    QVERIFY(!*made);
    QCOMPARE(readOptionInt(file, kThreadCount), 3);
}

// Text outside Latin must survive the write, and the write must not change the file's encoding.
void TestSuiteOptions::japaneseFolderReadsBack() {
    const QString path = freshPath(QStringLiteral("Options.bvs"));
    QVERIFY(ini::ensureOptionsFile(path).ok());
    IniFile file(path);
    const QString folder =
        QString::fromUtf8("/home/山田/ドキュメント/Zelvaマルチメディア変換/出力 ①");
    QVERIFY(writeOptionString(file, kVideoOPP, folder).ok());
    QCOMPARE(readOptionString(file, kVideoOPP), folder);
    // A second IniFile reads the file anew, so the encoding is judged from disk and not from the
    // object that wrote it.
    QCOMPARE(IniFile(path).load().encoding(), Encoding::Utf16Le);
}

// An address is accepted with an http or https scheme and a host, but without user info or a
// query. Anything else yields the fallback as a whole; no part of it is repaired.
void TestSuiteOptions::serviceAddress_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    const QString fallback = QStringLiteral("https://www.brenvik.example");
    QTest::newRow("missing") << "<none>" << fallback;
    QTest::newRow("https, trailing slash dropped") << "https://example.org/"
                                                   << "https://example.org";
    QTest::newRow("http with path") << "http://example.org/jp"
                                    << "http://example.org/jp";
    // The scheme is matched without regard to case, yet the text is returned as stored.
    QTest::newRow("upper-case scheme") << "HTTPS://Example.org"
                                       << "HTTPS://Example.org";
    QTest::newRow("file address") << "file:///etc/passwd" << fallback;
    QTest::newRow("script") << "javascript:alert(1)" << fallback;
    QTest::newRow("no host") << "http://" << fallback;
    QTest::newRow("ftp") << "ftp://example.org" << fallback;
    QTest::newRow("relative") << "example.org" << fallback;
    // The part before '@' is user info and the host follows it, so such an address can look as if
    // it led elsewhere.
    QTest::newRow("user info") << "https://evil@example.org" << fallback;
    QTest::newRow("query") << "https://example.org/?x=1" << fallback;
    // A key that is present but empty counts like a missing one.
    QTest::newRow("empty") << "" << fallback;
}

void TestSuiteOptions::serviceAddress() {
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    const QString path = freshPath(QStringLiteral("Options.bvs"));
    QVERIFY(ini::ensureOptionsFile(path).ok());
    IniFile file(path);
    if (stored != u"<none>")
        QVERIFY(file.writeString(kServiceAddress.section, kServiceAddress.key, stored).ok());
    QCOMPARE(readServiceAddress(file), expected);
}

// The maker's pages: a usable row of their own, else derived from the service address.
void TestSuiteOptions::pageAddresses() {
    const QString path = freshPath(QStringLiteral("Options.bvs"));
    QVERIFY(ini::ensureOptionsFile(path).ok());
    IniFile file(path);
    QCOMPARE(readProductPageAddress(file), QString("https://www.brenvik.example/kestrova.html"));
    // The stored address ends in a slash, yet the derived page addresses below contain just one
    // slash before the page name.
    QVERIFY(writeOptionString(file, kServiceAddress, "http://127.0.0.1:8080/").ok());
    QCOMPARE(readProductPageAddress(file), QString("http://127.0.0.1:8080/kestrova.html"));
    QCOMPARE(readInstallPageAddress(file), QString("http://127.0.0.1:8080/myinstall/index.php"));
    // The derived referrer ends in a slash, unlike one read from its own row, as the last check
    // shows.
    QCOMPARE(readReferrerAddress(file), QString("http://127.0.0.1:8080/"));
    QVERIFY(writeOptionString(file, kProductPageAddress, "https://shop.example/p/").ok());
    // An unusable row does not bring back the built-in address: the install page is still derived
    // from the service address stored above.
    QVERIFY(writeOptionString(file, kInstallPageAddress, "file:///etc/passwd").ok());
    QVERIFY(writeOptionString(file, kReferrerAddress, "https://ref.example").ok());
    QCOMPARE(readProductPageAddress(file), QString("https://shop.example/p"));
    QCOMPARE(readInstallPageAddress(file), QString("http://127.0.0.1:8080/myinstall/index.php"));
    QCOMPARE(readReferrerAddress(file), QString("https://ref.example"));
}

// The text becomes one folder name below a fixed base. Text that is empty, has a separator or
// control character, or names the parent folder is replaced by "OutPut".
void TestSuiteOptions::defaultFolders_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expectedLeaf");
    QTest::newRow("English") << "OutPut"
                             << "OutPut";
    QTest::newRow("translated") << QString::fromUtf8("出力") << QString::fromUtf8("出力");
    QTest::newRow("empty") << ""
                           << "OutPut";
    QTest::newRow("parent") << ".."
                            << "OutPut";
    QTest::newRow("climbs out") << "../../.ssh"
                                << "OutPut";
    QTest::newRow("absolute") << "/tmp/x"
                              << "OutPut";
    QTest::newRow("backslash") << "a\\b"
                               << "OutPut";
    QTest::newRow("control character") << "a\tb"
                                       << "OutPut";
}

void TestSuiteOptions::defaultFolders() {
    QFETCH(QString, text);
    QFETCH(QString, expectedLeaf);
    // The base keeps its trailing slash, so the leaf can simply be appended. The documents folder
    // is asked for at run time because it differs between users.
    const QString base = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                             .filePath(QString::fromUtf8("Brenvik/Zelvaマルチメディア変換/"));
    QCOMPARE(defaultVideoFolder(text), base + expectedLeaf);
    QCOMPARE(defaultSnapshotFolder(QString()), base + QStringLiteral("Snapshot"));
}

// Runs on QCoreApplication, so no display is needed. The moc include after it is required because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestSuiteOptions)
#include "test_suite_options.moc"

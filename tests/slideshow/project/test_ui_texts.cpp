// Fotavia's interface texts: the table, the English defaults, overrides from a language file in
// each of its encodings, and the shipped Japanese file against the table.

#include "platform/ini/ini_document.h"
#include "slideshow/project/ui_texts.h"
#include "texts/text_format.h"

#include "comma_locale.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace project;

namespace {

// The placeholders of a text, in order ("%s", "%.2f", "%%" ...).
QStringList placeholders(const QString& text) {
    // Matches an optional position such as "2:", a minus, a width and a precision, then one
    // conversion letter or a second percent sign. "Progress: %.2f%% , Duration: %s" gives "%.2f",
    // "%%", "%s"; a percent sign followed by a space gives nothing.
    static const QRegularExpression re(QStringLiteral("%(?:\\d+:)?-?\\d*(?:\\.\\d+)?[sdxfSDXF%]"));
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

// The file is closed by f's destructor on return, so the caller can read it back at once. A failed
// QVERIFY leaves only this helper; the calling test runs on with the failure recorded.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class UiTextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableHasEveryKeyOnce();
    void englishDefaults_data();
    void englishDefaults();
    void missingFileGivesDefaults();
    void encodings_data();
    void encodings();
    void longValueIsCut();
    void shippedJapaneseFileCoversTable();
    void convertingTextFormats();
};

void UiTextsTest::tableHasEveryKeyOnce() {
    QSet<QString> seen;
    int errors = 0;
    for (const UiTextKey& row : kUiTextKeys) {
        const QString id = QString("%1/%2").arg(row.section, row.key).toLower();
        // Dialog/Error is the one key expected twice, so it is counted instead of entered in the
        // set. Ids are in lower case, so keys that differ only in case are duplicates.
        if (id == "dialog/error") {
            ++errors;
            continue;
        }
        QVERIFY2(!seen.contains(id), qPrintable(id));
        seen.insert(id);
    }
    QCOMPARE(errors, 2);
}

void UiTextsTest::englishDefaults_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("Converting") << "Status"
                                << "Converting"
                                << "Progress: %.2f%% , Duration: %s , Time Elapsed / Remaining: "
                                   "%s , Size: %.2f MB";
    QTest::newRow("LoadLibErr") << "Dialog"
                                << "LoadLibErr"
                                << " Cannot find files, Load library error!";
    QTest::newRow("ChangeTemplate") << "Dialog"
                                    << "ChangeTemplate"
                                    << "Are you sure to use the setting of the template of \" %s "
                                       "\" to all image ?";
    QTest::newRow("FileExist") << "Selectfrm"
                               << "FileExist"
                               << "File \" %s \" already exists , you need to rename !";
    QTest::newRow("180") << "Editfrm"
                         << "180"
                         << "Rotated 180°";
    QTest::newRow("AudioFiles") << "Main"
                                << "AudioFiles"
                                << "Music Files";
    // Written in another case than in the other tests: the lookup must ignore case for section and
    // key.
    QTest::newRow("Error") << "dialog"
                           << "ERROR"
                           << "Error";
    QTest::newRow("unknown key") << "Dialog"
                                 << "NoSuchKey"
                                 << "";
}

void UiTextsTest::englishDefaults() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QCOMPARE(UiTexts().text(section, key), text);
}

void UiTextsTest::missingFileGivesDefaults() {
    const UiTexts texts = UiTexts::fromFile("/nonexistent/Languages/Mivo_JPN.lang");
    // Dialog/Error is in the table twice but a lookup gives one text for it, so this loop also
    // requires both rows to have the same English.
    for (const UiTextKey& row : kUiTextKeys)
        QCOMPARE(texts.text(QString::fromUtf8(row.section), QString::fromUtf8(row.key)),
                 QString::fromUtf8(row.english));
    QCOMPARE(QString::fromUtf8(fixed::kAppTitle), QString("Brenvikスライドショー作成"));
}

void UiTextsTest::encodings_data() {
    QTest::addColumn<int>("encoding");
    QTest::newRow("utf-16 le") << int(ini::Encoding::Utf16Le);
    QTest::newRow("utf-8") << int(ini::Encoding::Utf8);
    QTest::newRow("cp932") << int(ini::Encoding::Cp932);
}

void UiTextsTest::encodings() {
    QFETCH(int, encoding);
    QTemporaryDir dir;
    const QString text =
        QStringLiteral("[Menu]\r\nFile=ファイル(&F)\r\n[Dialog]\r\nError=エラー\r\nFinished=\r\n"
                       "[Status]\r\nReady=\" 準備 \"\r\n");
    // The row chooses the encoding written, but fromFile below gets only a path, so it has to tell
    // the encoding from the bytes.
    ini::IniDocument doc = ini::IniDocument::fromText(text, ini::Encoding(encoding));
    writeBytes(dir.path() + "/Mivo_JPN.lang", doc.encode());
    const UiTexts texts = UiTexts::fromFile(dir.path() + "/Mivo_JPN.lang");
    QCOMPARE(texts.text(u"Menu", u"File"), QString("ファイル(&F)"));
    QCOMPARE(texts.text(u"Dialog", u"Error"), QString("エラー"));
    // An empty value in the file wins over the English default; only an absent key falls back, as
    // Exit does below.
    QCOMPARE(texts.text(u"Dialog", u"Finished"), QString()); // present but empty
    // The quotes are removed but the spaces inside them stay.
    QCOMPARE(texts.text(u"Status", u"Ready"), QString(" 準備 "));
    QCOMPARE(texts.text(u"Menu", u"Exit"), QString("E&xit")); // missing key
}

void UiTextsTest::longValueIsCut() {
    QTemporaryDir dir;
    const QString longText(5000, QChar('x'));
    writeBytes(dir.path() + "/l.lang", ("[Menu]\nFile=" + longText + "\n").toUtf8());
    // 5000 characters go in and exactly kMaxUiTextLength must come out, so the limit has to stay
    // below 5000 for this to test the cut.
    QCOMPARE(UiTexts::fromFile(dir.path() + "/l.lang").text(u"Menu", u"File").size(),
             kMaxUiTextLength);
}

void UiTextsTest::shippedJapaneseFileCoversTable() {
    const QString path = QStringLiteral(SUITE_SOURCE_DIR "/resources/Languages/Mivo_JPN.lang");
    QVERIFY(QFile::exists(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const ini::IniDocument doc = ini::IniDocument::parse(f.readAll());
    // Takes hiragana and katakana (U+3040 to U+30FF) and also kanji (U+4E00 to U+9FFF).
    static const QRegularExpression kana(
        QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}]"));
    for (const UiTextKey& row : kUiTextKeys) {
        const QString section = QString::fromUtf8(row.section);
        const QString key = QString::fromUtf8(row.key);
        // Read from the document itself: UiTexts would fill a missing key with its English default
        // and hide the gap.
        const std::optional<QString> value = doc.value(section, key);
        const QByteArray id = (section + "/" + key).toUtf8();
        // Has to come before the checks below, which dereference value: a failed QVERIFY2 returns
        // from the test.
        QVERIFY2(value && !value->isEmpty(), id.constData());
        QVERIFY2(value->contains(kana) || key.startsWith("Back") || key.startsWith("Forward"),
                 id.constData());
        // The order counts too: a translation with "%s" and "%.2f" swapped fails here, as the
        // values are passed in one fixed order.
        QVERIFY2(placeholders(*value) == placeholders(QString::fromUtf8(row.english)),
                 id.constData());
    }
}

void UiTextsTest::convertingTextFormats() {
    const QString pattern = UiTexts().text(u"Status", u"Converting");
    // Four values for five placeholders: "%%" takes none and prints one percent sign. 12.345
    // rounds to 12.35 and 3.5 is padded to 3.50.
    const QString out =
        texts::formatText(pattern, {12.345, QString("01:00"), QString("00:10 / 00:50"), 3.5});
    QCOMPARE(out, QString("Progress: 12.35% , Duration: 01:00 , Time Elapsed / Remaining: "
                          "00:10 / 00:50 , Size: 3.50 MB"));
}

SUITE_TEST_MAIN_WITH_COMMA_LOCALE(UiTextsTest, QCoreApplication)
#include "test_ui_texts.moc"

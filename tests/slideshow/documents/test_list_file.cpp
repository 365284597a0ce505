// List files: the edge cases in one table, a fully set item read back field for field (also
// for a photo stored turned), the complete form's copies, under the C and a decimal-comma
// locale, in UTF-16, UTF-8 and CP932 files and with Japanese paths.
#include "platform/ini/ini_document.h"
#include "platform/ini/legacy_codec.h"
#include "slideshow/documents/list_file.h"
#include "slideshow/documents/media_folder.h"
#include "tests/support/comma_locale.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using documents::FileQuery;
using documents::ListKind;
using documents::SaveMode;
using storyboard::MyRec;

namespace {

// Answers from fixed values instead of the disk, so tests can use paths such as /p/a.jpg that
// nobody created. The orientation given here is reported for whatever path is asked, and
// clipNeedsTurn keeps its initial state until a test assigns it.
FileQuery everythingExists(int orientation = 1) {
    FileQuery q;
    // An empty path counts as missing, so a field left empty is not taken for a file that is
    // there.
    q.exists = [](const QString& path) { return !path.isEmpty(); };
    q.orientation = [orientation](const QString&) { return orientation; };
    // Only the fonts a test names are installed: not even the default one.
    q.fontInstalled = [](const QString& family) {
        // This is the same family that fullPicture() puts in PinYinFontName, so the two must be
        // changed together.
        return family == QLatin1String("Noto Sans CJK JP");
    };
    return q;
}

// For tests that copy real files: paths are looked up on the disk, while the callback says yes to
// whatever name it is given.
FileQuery onDisk() {
    FileQuery q = FileQuery::system([](const QString&) { return true; });
    return q;
}

// Writes in Settings mode with no media folder, so nothing is copied. A failed write ends the
// whole run through qFatal, because QVERIFY leaves its function with a bare return and so cannot
// stand in a helper that returns bytes.
QByteArray writeList(const std::vector<MyRec>& items, ListKind kind,
                     const storyboard::ShowSettings* show = nullptr,
                     const FileQuery& query = everythingExists()) {
    const auto written =
        documents::writeListFile(items, kind, show, SaveMode::Settings, nullptr, query);
    if (!written.ok())
        qFatal("write failed: %s", qPrintable(written.errorText()));
    return written.value().bytes;
}

// Parses and resolves in one go. The "720" is the output frame width, which an item without key 54
// takes as its LrcFrameWidth. The folder matters in Complete mode, where bare file names are
// joined to it.
documents::ResolvedListFile readList(const QByteArray& bytes,
                                     const FileQuery& query = everythingExists(),
                                     SaveMode mode = SaveMode::Settings,
                                     const QString& folder = {}) {
    return documents::resolveListFile(documents::parseListFile(bytes, QStringLiteral("720")), mode,
                                      folder, query);
}

// Gives the keys as a list, so comparing the result checks their order as well as their presence.
QStringList keysOf(const QByteArray& bytes, const QString& section) {
    return ini::IniDocument::parse(bytes).keys(section);
}

// An item at the writer's defaults. defaultItemWritesOnlyItsRequiredKeys() relies on that: if a
// value here moves away from its default, the writer adds its key and the expected key lists no
// longer match.
MyRec plainPicture(const QString& path) {
    MyRec r;
    r.Id = QStringLiteral("Pictrues1");
    r.OriginalImageFileName = path;
    r.ImageFileName = path;
    // Delays are in microseconds, so this is 3 seconds and the transition below is 1 second.
    r.PictureDelay = 3'000'000;
    r.TransitionDelay = 1'000'000;
    r.TransitionID = 1;
    // The size goes to keys 10 and 11, which are written even for this smallest size.
    r.ImageSizeW = 1;
    r.ImageSizeH = 1;
    r.Volume = 100;
    r.Volume0 = 50;
    r.VideoShowLogo = true;
    r.CutImageMode = -1;
    r.PinYinFontName = QStringLiteral("Tahoma");
    r.PinYinFontStyle = 1;
    r.PinYinFontSize = 14;
    r.VideoAudioChannels = 2;
    r.VideoAddEffect = 151;
    return r;
}

// Every field that the list file carries set away from its default.
MyRec fullPicture(const QString& path) {
    MyRec r = plainPicture(path);
    r.Text = QStringLiteral("写真 a.jpg");
    r.ImageIndex = 4;
    // More than 32 bits can hold, as are VideoAudioDuration and MusicDuration below, so a value
    // squeezed through an int on the way would not come back equal.
    r.PictureDelay = 123'456'789'012LL;
    r.TransitionDelay = 2'500'000;
    r.TransitionID = 177;
    r.TextTransitionMode = 3;
    r.PushPullLen = 2;
    r.LenDirection = 5;
    r.isVideo = true;
    r.hasAudio = true;
    r.keepAudio = true;
    r.Volume = 80;
    r.Volume0 = 20;
    // Has more digits than the file keeps: at 15 significant digits it becomes 29.9700299700300,
    // written as 29.97002997003. AspectRatio and CutX are chosen for the same reason.
    r.VideoFrameRate = 29.97002997002997;
    r.VideoRotateMode = 2;
    r.VideoShowEdge = true;
    r.VideoShowLogo = false;
    r.VideoAudioDuration = 9'876'543'210LL;
    r.VideoAudioChannels = 6;
    r.VideoRotateNeeded = true;
    r.VideoAddEffect = 7;
    r.NeedConvert = true;
    r.isVariableFrameRate = true;
    r.hasConvertedFileName = QStringLiteral("/conv/x.avi");
    r.VideoBufferFileName = QStringLiteral("0123456789abcdef0123456789abcdef");
    r.AspectRatio = 1.3333333333333333;
    r.AudioPaused = true;
    r.ImageSizeW = 4000;
    r.ImageSizeH = 3000;
    r.MusicDuration = 5'000'000'000LL;
    r.ImageFormat = QStringLiteral("JPEG");
    r.MusicFormat = QStringLiteral("aac (AAC)");
    r.LrcTextProperty = QStringLiteral("prop");
    r.LineMode = 1;
    r.SpaceToBotton = 11;
    r.SpaceToLeftAndRight = 12;
    r.SpaceLines = 13;
    r.PinYinFontName = QStringLiteral("Noto Sans CJK JP");
    r.PinYinFontStyle = 2;
    r.PinYinFontSize = 20;
    r.AddTexts = QStringLiteral("|%|1&Hello|&|10&20&Tahoma&40&3&65280&65535");
    r.AddImages = QStringLiteral("|%|1&/p/sticker.png|&|10&10&100&100&100&0&0&0&0&16777215");
    r.hasAddImage = true;
    r.AddEdgeImage = QStringLiteral("/p/edge.png");
    r.FlipHorizontal = true;
    r.FlipVertical = true;
    r.Rotate = 90;
    r.ImageEfect = 9;
    r.VideoAddTexts = QStringLiteral("|%|1&Timed|&|1&2&Tahoma&30");
    r.CutImageMode = 1;
    r.CutX = 10.123456789012345;
    r.CutY = 20.5;
    r.CutWidth = 300.25;
    r.CutHeight = 200.75;
    r.beEdited = true;
    // Fields the file does not carry, set to see that they do not come back.
    r.LrcFileName = QStringLiteral("/p/a.lrc");
    r.LrcFileNameText = QStringLiteral("a.lrc");
    r.LrcDelayTime = 77;
    r.TaskID = 42;
    r.hasConverted = true;
    r.ReadVideoFrameRate = 25;
    r.Progress = 0.5;
    r.CutRotateMode = 0;
    return r;
}

// Replaces a file already at that path and returns the path. The file is closed when f goes out of
// scope.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
    return path;
}

// Saves a tiny image as PNG whatever the extension says, so a name ending in .jpg holds PNG data
// too. The colour makes the bytes differ, which lets a test have two files with one name and
// different content. The folder must exist already, as save() does not create it.
QString makePicture(const QString& path, QColor colour = Qt::red) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return path;
}

} // namespace

// Qt Test calls each private slot as a test of its own. A slot with a partner ending in _data runs
// once for each row that partner adds and fetches its columns by name, so column names and QFETCH
// names must agree.
class TestListFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultItemWritesOnlyItsRequiredKeys_data();
    void defaultItemWritesOnlyItsRequiredKeys();
    void fullItemReadsBackFieldForField();
    void turnedPhotoKeepsItsStoredGeometry();
    void readerEdgeCases_data();
    void readerEdgeCases();
    void showWideValuesRoundTrip();
    void clipTurnIsProbedAgain_data();
    void clipTurnIsProbedAgain();
    void encodingsAndJapanesePaths_data();
    void encodingsAndJapanesePaths();
    void completeFormCopies();
    void completeFormFitsLongNames();
    void failedCopyFailsTheSave();
};

void TestListFile::defaultItemWritesOnlyItsRequiredKeys_data() {
    // The kind travels as an int and is cast back in the test, so ListKind needs no metatype
    // declaration.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("picture") << int(ListKind::Pictures)
                             << QStringList{"3", "5", "6", "10", "11", "17"};
    // A music list also writes key 54, the LrcFrameWidth, even for an item that never set it.
    QTest::newRow("music") << int(ListKind::Music)
                           << QStringList{"3", "5", "6", "10", "11", "17", "54"};
}

void TestListFile::defaultItemWritesOnlyItsRequiredKeys() {
    QFETCH(int, kind);
    QFETCH(QStringList, keys);
    const QByteArray bytes = writeList({plainPicture(QStringLiteral("/p/a.jpg"))}, ListKind(kind));
    QCOMPARE(keysOf(bytes, QStringLiteral("0")), keys);
    QVERIFY(bytes.startsWith("\xFF\xFE")); // UTF-16 LE with its mark
    // The reader takes 200 and refuses 201, so a writer that raised this number would produce
    // files its own reader turns away.
    QCOMPARE(ini::IniDocument::parse(bytes).value(u"Ver", u"v"), QStringLiteral("200"));
}

// Writes the full item, looks at the raw text of two floats, then compares the whole record that
// comes back. The expected record starts as a copy of the written one and is changed just where
// the file loses something, so a new field that the file does not carry needs its own line there.
void TestListFile::fullItemReadsBackFieldForField() {
    const MyRec written = fullPicture(QStringLiteral("/p/a.jpg"));
    const QByteArray bytes = writeList({written}, ListKind::Pictures);
    // Floats carry 15 significant digits.
    QCOMPARE(ini::IniDocument::parse(bytes).value(u"0", u"48"), QStringLiteral("29.97002997003"));
    QCOMPARE(ini::IniDocument::parse(bytes).value(u"0", u"53"), QStringLiteral("1.33333333333333"));
    const documents::ResolvedListFile read = readList(bytes);
    QCOMPARE(read.items.size(), std::size_t(1));
    QCOMPARE(read.items[0].section, 0);
    QVERIFY(!read.fontReplaced); // Tahoma is the default, never a replacement
    const MyRec got = read.items[0].rec;

    MyRec expected = written;
    // The reader sees the rounded text, so these three expect the double that the 15 digits give
    // and not the one that was set.
    expected.VideoFrameRate = 29.97002997003;
    expected.AspectRatio = 1.33333333333333;
    expected.CutX = 10.1234567890123;
    // Not carried: the item takes its file as ImageFileName, the window makes Id and TaskID,
    // the lyrics are dropped, and the keyless fields keep their initial values.
    expected.ImageFileName = written.OriginalImageFileName;
    expected.LrcFileName.clear();
    expected.LrcFileNameText.clear();
    expected.LrcDelayTime = 0;
    expected.TaskID = 0;
    expected.hasConverted = false;
    expected.ReadVideoFrameRate = 0;
    expected.Progress = 0;
    // The mark of a picture item; the music row of readerEdgeCases() expects vtButton instead.
    expected.ValueType = storyboard::MyValueType::vtNone;
    // A picture list has no key 54: the item takes the output frame width of now.
    expected.LrcFrameWidth = QStringLiteral("720");
    QCOMPARE(got.Id, written.Id); // the stored text, which the window renumbers
    // Compared one by one first because QCOMPARE prints both values, while the check of the whole
    // record below can merely say that something differs.
    QCOMPARE(got.VideoFrameRate, expected.VideoFrameRate);
    QCOMPARE(got.CutX, expected.CutX);
    QVERIFY(got == expected);
}

void TestListFile::turnedPhotoKeepsItsStoredGeometry() {
    // Stored as a program that ignores EXIF wrote it: 4000 x 3000, cropped, turned once.
    const QByteArray stored =
        ini::IniDocument::fromText(QStringLiteral("[Ver]\r\nv=200\r\n[0]\r\n3=Pictrues1\r\n"
                                                  "5=/p/o6.jpg\r\n6=/p/o6.jpg\r\n10=4000\r\n"
                                                  "11=3000\r\n17=\r\n38=90\r\n62=0\r\n63=100\r\n"
                                                  "64=50\r\n65=800\r\n66=600\r\n"),
                                   ini::Encoding::Utf16Le)
            .encode();
    // Orientation 6 means the photo is shown turned by a quarter, so the reader has to convert the
    // stored geometry to the upright view.
    const documents::ResolvedListFile read = readList(stored, everythingExists(6));
    QCOMPARE(read.items.size(), std::size_t(1));
    const MyRec upright = read.items[0].rec;
    // The quarter turn swaps the sides: 4000 x 3000 in the file is 3000 x 4000 in memory.
    QCOMPARE(QSize(upright.ImageSizeW, upright.ImageSizeH), QSize(3000, 4000));
    // The writer needs the same orientation to undo the swap. With the default of 1 it would have
    // no reason to turn 3000 x 4000 back.
    const QByteArray again = writeList({upright}, ListKind::Pictures, nullptr, everythingExists(6));
    const ini::IniDocument doc = ini::IniDocument::parse(again);
    // Size, turn and crop must return as the same text, for example 38=90 and 65=800. A conversion
    // that is off by a rounding step or turns the wrong way shows up here.
    for (const char* key : {"10", "11", "38", "62", "63", "64", "65", "66"}) {
        const QString k = QString::fromLatin1(key);
        QCOMPARE(doc.value(u"0", k), ini::IniDocument::parse(stored).value(u"0", k));
    }
    // The stored file had neither key, so the turn must not come back expressed through them in
    // place of key 38 alone.
    QVERIFY(!doc.value(u"0", u"36") && !doc.value(u"0", u"37"));
}

// Each row is a small list file as text with what reading it must give. The checks column is a
// little language that readerEdgeCases() takes apart; a new field name needs a branch there.
void TestListFile::readerEdgeCases_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("files"); // the items' files, in order
    QTest::addColumn<QString>("checks");    // field=value pairs of the first item
    QTest::addColumn<int>("problems");

    // Has no [Ver] section, which by itself must be accepted; the second row puts version 201 in
    // front of the same item.
    const QString item0 = QStringLiteral("[0]\n3=Pictrues1\n5=/p/a.jpg\n");
    QTest::newRow("no version reads as 200")
        << item0 << false << QStringList{"/p/a.jpg"} << QString() << 0;
    QTest::newRow("version 201 is refused")
        << QStringLiteral("[Ver]\nv=201\n") + item0 << true << QStringList{} << QString() << 0;
    // Small numbers are seconds: 7=3 becomes 3000000. The decimal comma row also lacks a version,
    // yet its 1500000 stays as it is, so a missing version alone does not cause the scaling.
    QTest::newRow("seconds of an old version")
        << QStringLiteral("[0]\n3=Pictrues1\n5=/p/a.jpg\n7=3\n8=1\n") << false
        << QStringList{"/p/a.jpg"} << QStringLiteral("PictureDelay=3000000;TransitionDelay=1000000")
        << 0;
    QTest::newRow("transition 0 reads as 1")
        << QStringLiteral("[0]\n3=Pictrues1\n5=/p/a.jpg\n9=0\n") << false << QStringList{"/p/a.jpg"}
        << QStringLiteral("TransitionID=1") << 0;
    // The comma is read as a decimal point, giving 29.97 for key 48. Key 8 is a whole number and
    // drops the fraction, so 1500000,9 becomes 1500000 and is not rounded up.
    QTest::newRow("decimal comma")
        << QStringLiteral("[0]\n3=Pictrues1\n5=/p/a.jpg\n47=1\n48=29,97\n8=1500000,9\n") << false
        << QStringList{"/p/a.jpg"} << QStringLiteral("VideoFrameRate=29.97;TransitionDelay=1500000")
        << 0;
    // The item with the missing file is left out and counted as one problem, and the third item
    // moves up to second place.
    QTest::newRow("a missing file is reported, the others keep their order")
        << QStringLiteral("[0]\n3=Pictrues1\n5=/p/a.jpg\n[1]\n3=Pictrues2\n5=/gone/b.jpg\n"
                          "[2]\n3=Pictrues3\n5=/p/c.jpg\n")
        << false << QStringList{"/p/a.jpg", "/p/c.jpg"} << QString() << 1;
    // Here the item itself survives; just its added picture is taken out, which leaves AddImages
    // empty, and that still counts as a problem.
    QTest::newRow("a missing added picture disappears")
        << QStringLiteral("[0]\n3=Pictrues1\n5=/p/a.jpg\n41=|%|1&/gone/s.png|&|1&2\n") << false
        << QStringList{"/p/a.jpg"} << QStringLiteral("AddImages=") << 1;
    QTest::newRow("a missing border is reported and cleared")
        << QStringLiteral("[0]\n3=Pictrues1\n5=/p/a.jpg\n34=/gone/e.png\n") << false
        << QStringList{"/p/a.jpg"} << QStringLiteral("AddEdgeImage=") << 1;
    // A replaced font is signalled through fontReplaced and not as a problem, hence the 0 at the
    // end.
    QTest::newRow("an uninstalled caption font becomes Tahoma")
        << QStringLiteral(
               "[0]\n3=Pictrues1\n5=/p/"
               "a.jpg\n40=|%|1&Hi|&|10&10&NoSuchFont&40&3&65280&65535&1&0&100&0&0&0&0&4&50\n")
        << false << QStringList{"/p/a.jpg"} << QStringLiteral("font=Tahoma") << 0;
    // The reader is not told the list kind, so it must recognise music from the file's own text.
    // The duration is over the 32-bit range, and with no key 54 the frame width falls back to the
    // 720 passed in.
    QTest::newRow("music") << QStringLiteral("[0]\n3=Musics4\n5=/m/a.mp3\n12=9000000000\n") << false
                           << QStringList{"/m/a.mp3"}
                           << QStringLiteral("MusicDuration=9000000000;LrcFrameWidth=720;music=1")
                           << 0;
    // 1e400 is larger than a double can hold; the item must still be read, with the delay and the
    // transition at their defaults.
    QTest::newRow("garbage numbers keep defaults")
        << QStringLiteral("[0]\n3=Pictrues1\n5=/p/a.jpg\n7=abc\n9=x\n10=1e400\n") << false
        << QStringList{"/p/a.jpg"} << QStringLiteral("PictureDelay=3000000;TransitionID=1") << 0;
}

void TestListFile::readerEdgeCases() {
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QFETCH(QStringList, files);
    QFETCH(QString, checks);
    QFETCH(int, problems);
    FileQuery query = everythingExists();
    // Paths under /gone play the missing files of the table; other non-empty paths exist.
    query.exists = [](const QString& path) { return !path.isEmpty() && !path.startsWith("/gone"); };
    const QByteArray bytes = ini::IniDocument::fromText(text, ini::Encoding::Utf8).encode();
    // Parsed separately from resolving, unlike in readList(), because the refused flag is on the
    // parsed result.
    const documents::ParsedListFile parsed = documents::parseListFile(bytes, QStringLiteral("720"));
    QCOMPARE(parsed.refused, refused);
    // A refused file is resolved as well and must then yield no items and no problems.
    const documents::ResolvedListFile read =
        documents::resolveListFile(parsed, SaveMode::Settings, {}, query);
    QStringList got;
    for (const auto& item : read.items)
        got << item.rec.OriginalImageFileName;
    QCOMPARE(got, files);
    QCOMPARE(read.problems.size(), problems);
    // An empty checks string gives no parts and so no checks. A name without a branch below fails
    // the test, so a misspelt row cannot pass unnoticed.
    for (const QString& check : checks.split(u';', Qt::SkipEmptyParts)) {
        const QString name = check.section(u'=', 0, 0);
        // Takes all that follows the first equals sign, so "AddImages=" asks for an empty value.
        const QString want = check.section(u'=', 1);
        // Checks look at the first item, so a row that has them must also expect at least one
        // file.
        const MyRec& r = read.items.at(0).rec;
        if (name == u"PictureDelay")
            QCOMPARE(QString::number(r.PictureDelay), want);
        else if (name == u"TransitionDelay")
            QCOMPARE(QString::number(r.TransitionDelay), want);
        else if (name == u"TransitionID")
            QCOMPARE(QString::number(r.TransitionID), want);
        else if (name == u"VideoFrameRate")
            QCOMPARE(r.VideoFrameRate, want.toDouble());
        else if (name == u"AddImages")
            QCOMPARE(r.AddImages, want);
        else if (name == u"AddEdgeImage")
            QCOMPARE(r.AddEdgeImage, want);
        else if (name == u"MusicDuration")
            QCOMPARE(QString::number(r.MusicDuration), want);
        else if (name == u"LrcFrameWidth")
            QCOMPARE(r.LrcFrameWidth, want);
        else if (name == u"music")
            QCOMPARE(r.ValueType, storyboard::MyValueType::vtButton);
        else if (name == u"font") {
            QVERIFY(read.fontReplaced);
            // The ampersands on both sides make the name match a whole field of the text, not a
            // part of a longer font name.
            QVERIFY(r.AddTexts.contains(QLatin1Char('&') + want + QLatin1Char('&')));
        } else
            QFAIL(qPrintable(QStringLiteral("unknown check ") + name));
    }
}

void TestListFile::clipTurnIsProbedAgain_data() {
    QTest::addColumn<int>("rotateMode");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("probed");
    QTest::addColumn<bool>("expected");
    // How often the probe must be called during the read, not just what it answers.
    QTest::addColumn<int>("asked");
    QTest::newRow("turned clip judged unturned: the probe decides")
        << 1 << false << true << true << 1;
    QTest::newRow("the probe also says no") << 2 << false << false << false << 1;
    // The probe would say no here, so the expected true shows that the stored value wins without
    // asking.
    QTest::newRow("already to be turned: kept") << 1 << true << false << true << 0;
    // The reverse case: the probe would say yes, but without a turn mode it must not be called.
    QTest::newRow("no turn mode: not probed") << 0 << false << true << false << 0;
}

void TestListFile::clipTurnIsProbedAgain() {
    QFETCH(int, rotateMode);
    QFETCH(bool, stored);
    QFETCH(bool, probed);
    QFETCH(bool, expected);
    QFETCH(int, asked);
    MyRec clip = plainPicture(QStringLiteral("/v/clip.mp4"));
    clip.isVideo = true;
    clip.VideoRotateMode = rotateMode;
    clip.VideoRotateNeeded = stored;
    FileQuery query = everythingExists();
    QStringList askedFor;
    // Records each path before answering. It captures locals by reference, which holds because the
    // query is used only inside this test.
    query.clipNeedsTurn = [&](const QString& path) {
        askedFor << path;
        return probed;
    };
    // writeList() runs with its own default query, so the calls counted below come from reading
    // alone.
    const documents::ResolvedListFile read = readList(
        writeList({clip, plainPicture(QStringLiteral("/p/a.jpg"))}, ListKind::Pictures), query);
    QCOMPARE(read.items.size(), size_t(2));
    QCOMPARE(read.items[0].rec.VideoRotateNeeded, expected);
    // The list also holds a still picture, so a count of 1 proves that it was not probed along
    // with the clip.
    QCOMPARE(askedFor.size(), asked);
    if (asked)
        QCOMPARE(askedFor.first(), QStringLiteral("/v/clip.mp4"));
    // A still picture is never probed as a clip.
    QVERIFY(!read.items[1].rec.VideoRotateNeeded);
}

// Sends a filled ShowSettings through a file and back, then covers the forms of the template
// value, the music shift of a mute header and the music list, which must drop these settings.
void TestListFile::showWideValuesRoundTrip() {
    storyboard::ShowSettings show;
    show.Header.Add = true;
    show.Header.Mode = 1;
    show.Header.File = QStringLiteral("/p/head.mp4");
    show.Header.Texts = QStringLiteral("|%|1&Title|&|1&2&Tahoma&40");
    show.Header.DurationUs = 7'000'000;
    show.Header.Mute = true;
    show.Header.CarriedFlag = true;
    show.Header.AspectRatio = 1.25;
    show.Header.FrameRate = 30;
    show.Trailer.Add = true;
    show.Trailer.File = QStringLiteral("/p/tail.jpg");
    show.Trailer.Mute = true;
    show.VideoFrameFile = QStringLiteral("/p/frame.png");
    show.AddVideoFrame = true;
    show.ShowEdgeInHeader = true;
    show.BGImageFile = QStringLiteral("/p/bg.jpg");
    show.AddBGImage = true;
    show.BGColor = 0x123456;
    show.LogoTexts = QStringLiteral("|%|1&Logo|&|1&2&Tahoma&20");
    show.ShowLogoInTrailer = false;
    show.ProfileId = 12;
    // Bars also occur in the |_| separators of the file, so this text checks that a value
    // containing them comes back whole.
    show.ProfileText = QStringLiteral("-vcodec mpeg4||x");
    show.LogoFrameSize = QStringLiteral("640x480");
    show.CustomWidth = 1920;
    show.CustomHeight = 1080;
    const QByteArray bytes =
        writeList({plainPicture(QStringLiteral("/p/a.jpg"))}, ListKind::Pictures, &show);
    const ini::IniDocument doc = ini::IniDocument::parse(bytes);
    // The order of the sections is part of the check: items come before the show-wide ones.
    QCOMPARE(doc.sections(),
             (QStringList{"Ver", "0", "Header", "Trailer", "VFrame", "BG", "Logo", "Options"}));
    // The template was left untouched above, so this is its default, written in the two-part form
    // without an id.
    QCOMPARE(doc.value(u"Options", u"6"), QStringLiteral("ノーマル|_|F.zvt"));
    const documents::ResolvedListFile read = readList(bytes);
    QVERIFY(read.hasShowWide);
    storyboard::ShowSettings expected = show;
    // Compared before the whole so that a fault in the header is reported as such.
    QCOMPARE(read.show.Header, expected.Header);
    QCOMPARE(read.show, expected);

    // The template with and without its id.
    for (const auto& [text, id, name] :
         {std::tuple{QStringLiteral("ノーマル|_|3|_|F.zvt"), 3, QStringLiteral("F.zvt")},
          std::tuple{QStringLiteral("ノーマル|_|F.zvt"), 0, QStringLiteral("F.zvt")},
          std::tuple{QStringLiteral("Cap|_|x|_|G.zvt"), 0, QStringLiteral("G.zvt")}}) {
        // The last part is the name in each of the three texts. A number in the middle is the id,
        // so the first gives 3; with no middle part, or with x there, the id is 0.
        QString withTemplate = QString::fromUtf8("[0]\n3=Pictrues1\n5=/p/a.jpg\n[Options]\n6=");
        withTemplate += text;
        const documents::ResolvedListFile t =
            readList(ini::IniDocument::fromText(withTemplate, ini::Encoding::Utf8).encode());
        QCOMPARE(t.show.TemplateId, id);
        QCOMPARE(t.show.TemplateName, name);
    }
    // A mute picture header moves the music.
    storyboard::ShowSettings muted;
    muted.Header.Mute = true;
    muted.Header.DurationUs = 4'000'000;
    const documents::ResolvedListFile m =
        readList(writeList({plainPicture(QStringLiteral("/p/a.jpg"))}, ListKind::Pictures, &muted));
    // The shift is the header's duration with the sign turned: 4 seconds of header give -4000000
    // microseconds.
    QCOMPARE(m.show.HeaderMusicShift, -4'000'000);
    // A music list's file never carries show-wide values.
    QVERIFY(!readList(writeList({plainPicture("/m/a.mp3")}, ListKind::Music, &show)).hasShowWide);
}

void TestListFile::encodingsAndJapanesePaths_data() {
    QTest::addColumn<int>("encoding");
    QTest::newRow("utf-16") << int(ini::Encoding::Utf16Le);
    QTest::newRow("utf-8") << int(ini::Encoding::Utf8);
    QTest::newRow("cp932") << int(ini::Encoding::Cp932);
}

// The writer produces UTF-16, so the test takes the text out and encodes it again for each row.
// The reader is not told which encoding it gets and has to find out from the bytes.
void TestListFile::encodingsAndJapanesePaths() {
    QFETCH(int, encoding);
    const QString path = QStringLiteral("/写真/春の旅行 1.jpg");
    MyRec rec = fullPicture(path);
    rec.Text = QStringLiteral("春の旅行 1.jpg");
    const QByteArray utf16 = writeList({rec}, ListKind::Pictures);
    const QString text = ini::IniDocument::parse(utf16).text();
    QByteArray bytes;
    if (ini::Encoding(encoding) == ini::Encoding::Cp932) {
        // Yields no value when a character has no CP932 code, so text added to fullPicture() must
        // stay within that code page or this row fails.
        const std::optional<QByteArray> cp932 = ini::encodeCp932(text);
        QVERIFY(cp932.has_value());
        bytes = *cp932;
    } else {
        bytes = ini::IniDocument::fromText(text, ini::Encoding(encoding)).encode();
    }
    const documents::ResolvedListFile read = readList(bytes);
    QCOMPARE(read.items.size(), std::size_t(1));
    QCOMPARE(read.items[0].rec.OriginalImageFileName, path);
    QCOMPARE(read.items[0].rec.Text, rec.Text);
    QCOMPARE(read.items[0].rec.PictureDelay, rec.PictureDelay);
}

// Saves in Complete mode, where the pictures are copied beside the list and the file refers to
// them by bare name, and then reads the result back from that folder.
void TestListFile::completeFormCopies() {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("one"));
    QDir().mkpath(dir.filePath("two"));
    QDir().mkpath(dir.filePath("work"));
    const QString a1 = makePicture(dir.filePath("one/a.jpg"), Qt::red);
    // Same file name as a1 but other bytes, which forces the media folder to find a second name.
    const QString a2 = makePicture(dir.filePath("two/a.jpg"), Qt::blue);
    const QString sticker = makePicture(dir.filePath("one/s.png"), Qt::green);
    MyRec first = plainPicture(a1);
    first.AddImages =
        QStringLiteral("|%|1&") + sticker + QStringLiteral("|&|1&2&100&100&100&0&0&0&0&0");
    first.hasAddImage = true;
    MyRec second = plainPicture(a2);
    MyRec again = plainPicture(a1); // the same picture twice: stored once
    documents::MediaFolder media(dir.filePath("work"));
    const auto written = documents::writeListFile({first, second, again}, ListKind::Pictures,
                                                  nullptr, SaveMode::Complete, &media, onDisk());
    QVERIFY2(written.ok(), qPrintable(written.errorText()));
    const ini::IniDocument doc = ini::IniDocument::parse(written.value().bytes);
    // The first picture keeps its name, the different one of the same name becomes a_1.jpg, and
    // the repeated one points to the existing copy instead of making a third.
    QCOMPARE(doc.value(u"0", u"5"), QStringLiteral("a.jpg"));
    // Key 6 holds just the marker, while an added picture has the marker directly in front of its
    // stored name.
    QCOMPARE(doc.value(u"0", u"6"), QStringLiteral("|Z:|"));
    QCOMPARE(doc.value(u"1", u"5"), QStringLiteral("a_1.jpg"));
    QCOMPARE(doc.value(u"2", u"5"), QStringLiteral("a.jpg"));
    QVERIFY(doc.value(u"0", u"41")->startsWith(QStringLiteral("|%|1&|Z:|s.png|&|")));
    QCOMPARE(QDir(dir.filePath("work")).entryList(QDir::Files),
             (QStringList{"a.jpg", "a_1.jpg", "s.png"}));

    // An identical file already beside the list is not copied again, and keeps its name.
    documents::MediaFolder second_save(dir.filePath("work"));
    // A new MediaFolder knows nothing of the first save, so it must compare content on the disk:
    // a.jpg is taken by other bytes, a_1.jpg matches and is used again.
    QCOMPARE(second_save.store(a2).value(), QStringLiteral("a_1.jpg"));
    QCOMPARE(QDir(dir.filePath("work")).entryList(QDir::Files).size(), 3);

    // Read back from the work folder: whole paths, the sticker found.
    writeFile(dir.filePath("work/image.lif"), written.value().bytes);
    const documents::ResolvedListFile read =
        readList(written.value().bytes, onDisk(), SaveMode::Complete, dir.filePath("work"));
    QCOMPARE(read.items.size(), std::size_t(3));
    // The bare a_1.jpg from the file is joined to the folder given to the reader.
    QCOMPARE(read.items[1].rec.OriginalImageFileName, dir.filePath("work/a_1.jpg"));
    QVERIFY(read.items[0].rec.AddImages.contains(dir.filePath("work/s.png")));
    QVERIFY(read.problems.isEmpty());

    // A border that was missing at the save kept its full path, which the reader keeps too.
    const QByteArray kept =
        ini::IniDocument::fromText(QStringLiteral("[0]\n3=Pictrues1\n5=a.jpg\n34=/abs/edge.png\n"),
                                   ini::Encoding::Utf8)
            .encode();
    // The paths under /doc are not on the disk, so this read uses the query that accepts them.
    const documents::ResolvedListFile withBorder =
        readList(kept, everythingExists(), SaveMode::Complete, QStringLiteral("/doc"));
    QCOMPARE(withBorder.items.at(0).rec.OriginalImageFileName, QStringLiteral("/doc/a.jpg"));
    // An absolute path must not be joined to the folder, unlike the bare a.jpg above.
    QCOMPARE(withBorder.items.at(0).rec.AddEdgeImage, QStringLiteral("/abs/edge.png"));
}

void TestListFile::completeFormFitsLongNames() {
    // Names are cut to 31 characters with the extension kept: 26 plus the 5 of ".jpeg".
    QCOMPARE(documents::fitStreamName(QString(60, u'x') + ".jpeg"), QString(26, u'x') + ".jpeg");
    // A leading dot, the colon, the exclamation mark and the backslash each turn into an
    // underscore.
    QCOMPARE(documents::fitStreamName(QStringLiteral(".hidden:a!b\\c")),
             QStringLiteral("_hidden_a_b_c"));
    QCOMPARE(documents::fitStreamName(QStringLiteral("Short.JPG")), QStringLiteral("Short.JPG"));

    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("src1"));
    QDir().mkpath(dir.filePath("src2"));
    QDir().mkpath(dir.filePath("work"));
    // 59 characters, well over the limit of 31, yet 169 bytes in UTF-8 and so short enough for
    // file systems that allow 255 bytes.
    const QString longName = QString(55, u'長') + QStringLiteral(".png");
    const QString p1 = makePicture(dir.filePath("src1/" + longName), Qt::red);
    const QString p2 = makePicture(dir.filePath("src2/" + longName), Qt::blue);
    documents::MediaFolder media(dir.filePath("work"));
    const QString n1 = media.store(p1).value();
    const QString n2 = media.store(p2).value();
    // The limit also holds for the second name, so whatever tells it apart has to replace
    // characters of the base and not be added to a name already full.
    QVERIFY(n1.size() <= 31 && n2.size() <= 31);
    QVERIFY(n1.endsWith(".png") && n2.endsWith(".png"));
    // Both sources shorten to the same text, and without a distinguishing part the second copy
    // would overwrite the first.
    QVERIFY(n1 != n2);
    QVERIFY(QFile::exists(dir.filePath("work/" + n1)) && QFile::exists(dir.filePath("work/" + n2)));
}

void TestListFile::failedCopyFailsTheSave() {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("work"));
    // The picture was there when it was checked and cannot be read now.
    FileQuery query = everythingExists();
    // Never created: the query claims it exists, so the save gets past the check and fails at the
    // copy.
    const QString source = dir.filePath("vanished.jpg");
    documents::MediaFolder media(dir.filePath("work"));
    const auto written = documents::writeListFile({plainPicture(source)}, ListKind::Pictures,
                                                  nullptr, SaveMode::Complete, &media, query);
    // The save must fail as a whole rather than return a list that points to a picture that was
    // not copied.
    QVERIFY(!written.ok());
    // The message has to name the source path, so the user can see which file stopped the save.
    QCOMPARE(written.errorText(), QStringLiteral("Save file Error: ") + source);
}

// Supplies main() for the suite. The .moc include after it is needed because the Q_OBJECT class is
// defined in a .cpp file; without it the meta-object code is missing at link time.
SUITE_TEST_MAIN_WITH_COMMA_LOCALE(TestListFile, QGuiApplication)
#include "test_list_file.moc"

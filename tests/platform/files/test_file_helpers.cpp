// File and time helpers: masks, listing order, copy names, safe copies with retries and the
// duration texts. Every table also runs under a comma locale.

#include "platform/files/file_helpers.h"
#include "platform/files/time_text.h"

#include "comma_locale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates missing parent folders, so a test can name "sub/d.jpg" directly. Existing content is
// truncated, and the file is closed when the helper returns, so the bytes can be read afterwards.
// QVERIFY2 returns only from this helper: a failed open marks the test as failed, but the caller
// carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

// A file that can't be opened reads as empty, so comparing two results doesn't tell a missing file
// from an empty one.
QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

// Qt Test finds the private slots through the meta object and runs a slot once for each row that
// its "_data" partner adds. The slots share no members, and those that touch the disk build their
// own temporary folder, so they can run singly or in any order.
class FileHelpersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void masks_data();
    void masks();
    void listing_data();
    void listing();
    void listingKeepsEarlierEntriesAndClearsOnMissingFolder();
    void recursionSkipsFolderLinks();
    void deleteByMask();
    void sameContent_data();
    void sameContent();
    void uniqueNameRule_data();
    void uniqueNameRule();
    void uniqueNames_data();
    void uniqueNames();
    void copyReplacesAndKeepsTime();
    void copyRetries_data();
    void copyRetries();
    void copyFailureLeavesOldFile();
    void durations_data();
    void durations();
    void japaneseDurations_data();
    void japaneseDurations();
};

void FileHelpersTest::masks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("match");
    // "*.*" covers names without a dot too, so it means every file rather than every file with an
    // extension.
    QTest::newRow("star-dot-star without dot") << "README"
                                               << "*.*" << true;
    QTest::newRow("star-dot-star with dot") << "a.b.c"
                                            << "*.*" << true;
    QTest::newRow("star") << "x"
                          << "*" << true;
    QTest::newRow("extension case") << "PHOTO.JPG"
                                    << "*.jpg" << true;
    QTest::newRow("other extension") << "photo.jpeg"
                                     << "*.jpg" << false;
    // The mask has to cover the whole name: "*.jpg" is not satisfied by a ".jpg" in the middle.
    QTest::newRow("extension as infix") << "a.jpg.txt"
                                        << "*.jpg" << false;
    QTest::newRow("question mark") << "a1.png"
                                   << "a?.png" << true;
    // A question mark stands for exactly one character, never for none.
    QTest::newRow("question needs one") << "a.png"
                                        << "a?.png" << false;
    // A mask ending in ".*" also accepts the bare name with no dot, and upper or lower case makes
    // no difference.
    QTest::newRow("name dot star bare") << "Last"
                                        << "last.*" << true;
    QTest::newRow("name dot star ext") << "Last.pad"
                                       << "last.*" << true;
    // Only the star and the question mark are wildcards. If "+", "(" or "[" reached a regular
    // expression unescaped, this row and the next would fail.
    QTest::newRow("regex chars literal") << "a+b(1).png"
                                         << "a+b(1).*" << true;
    QTest::newRow("brackets literal") << "x[1].png"
                                      << "x[?].png" << true;
    QTest::newRow("japanese") << "写真.PNG"
                              << "写*.png" << true;
    QTest::newRow("empty mask") << "a"
                                << "" << false;
}

void FileHelpersTest::masks() {
    QFETCH(QString, name);
    QFETCH(QString, mask);
    QFETCH(bool, match);
    QCOMPARE(files::matchesMask(name, mask), match);
}

void FileHelpersTest::listing_data() {
    // Filled in by listing() once the temporary folder exists, since its path isn't known when the
    // rows are built.
    QTest::addColumn<QString>("folderForm"); // %1 = the folder
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("recurse");
    QTest::addColumn<QStringList>("expected"); // relative to the folder
    const QStringList flat{"a.png", "B.png", "c.PNG", ".hidden.png"};
    // The order ignores case: "B.png" falls between "a.png" and "c.PNG", where a plain code point
    // sort would put it ahead of "a.png". Hidden files are listed as well.
    const QStringList sortedFlat{".hidden.png", "a.png", "B.png", "c.PNG"};
    QTest::newRow("plain") << "%1"
                           << "*.png" << false << sortedFlat;
    QTest::newRow("trailing slash") << "%1/"
                                    << "*.png" << false << sortedFlat;
    // Blanks around the folder are dropped along with the trailing slash, and the resulting paths
    // still have a single slash before the name.
    QTest::newRow("blanks") << "  %1/  "
                            << "*.png" << false << sortedFlat;
    QTest::newRow("star-dot-star")
        << "%1"
        << "*.*" << false
        << QStringList{".hidden.png", "a.png", "B.png", "c.PNG", "noext", "z.txt"};
    // A folder's own files come before anything from its sub-folders, at each level: "z.txt"
    // precedes "A sub/inner.png", which precedes "A sub/deeper/d.png". Sub-folders follow the same
    // order, "A sub" before "m sub".
    QTest::newRow("recursive, files first")
        << "%1"
        << "*" << true
        << QStringList{".hidden.png", "a.png", "B.png",           "c.PNG",
                       "noext",       "z.txt", "A sub/inner.png", "A sub/deeper/d.png",
                       "m sub/m.png"};
    // Only sub-folders whose own name matches the mask are entered.
    QTest::newRow("recursive, mask on folders") << "%1"
                                                << "*.png" << true << sortedFlat;
}

void FileHelpersTest::listing() {
    QFETCH(QString, folderForm);
    QFETCH(QString, mask);
    QFETCH(bool, recurse);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path();
    // The names are created out of order, so the expected order has to come from the listing
    // itself.
    for (const char* name : {"c.PNG", "a.png", "B.png", ".hidden.png", "z.txt", "noext",
                             "m sub/m.png", "A sub/inner.png", "A sub/deeper/d.png"})
        writeFile(root + "/" + QString::fromUtf8(name), "x");

    QStringList list;
    files::findFilesByMask(list, folderForm.arg(root), mask, recurse);
    QStringList expectedPaths;
    for (const QString& rel : expected)
        expectedPaths << root + "/" + rel;
    QCOMPARE(list, expectedPaths);
}

void FileHelpersTest::listingKeepsEarlierEntriesAndClearsOnMissingFolder() {
    QTemporaryDir dir;
    writeFile(dir.path() + "/one.jpg", "1");
    // Found files are appended to what the list already holds, but a missing folder empties it,
    // earlier entries included.
    QStringList list{"earlier"};
    files::findFilesByMask(list, dir.path(), "*.jpg");
    QCOMPARE(list, (QStringList{"earlier", dir.path() + "/one.jpg"}));
    files::findFilesByMask(list, dir.path() + "/missing", "*.jpg");
    QVERIFY(list.isEmpty());
    // Refilled because the previous call left the list empty, and the next check would then prove
    // nothing.
    list = QStringList{"earlier"};
    // A folder of blanks counts as missing; it doesn't fall back to the current folder.
    files::findFilesByMask(list, "   ", "*.jpg");
    QVERIFY(list.isEmpty());
}

void FileHelpersTest::recursionSkipsFolderLinks() {
    QTemporaryDir dir;
    writeFile(dir.path() + "/sub/f.png", "x");
    // The link sits inside "sub" and points back at the root, so following it would go round in a
    // circle. The link to a file made next is different: it is listed under its own path like a
    // normal file.
    QVERIFY(QFile::link(dir.path(), dir.path() + "/sub/loop"));
    QVERIFY(QFile::link(dir.path() + "/sub/f.png", dir.path() + "/link.png"));
    QStringList list;
    files::findFilesByMask(list, dir.path(), "*", true);
    QCOMPARE(list, (QStringList{dir.path() + "/link.png", dir.path() + "/sub/f.png"}));
}

void FileHelpersTest::deleteByMask() {
    QTemporaryDir dir;
    for (const char* name : {"a.jpg", "b.JPG", "c.png", "sub/d.jpg"})
        writeFile(dir.path() + "/" + name, "x");
    // Two files go, "a.jpg" and "b.JPG". Case is ignored as in the masks, and "sub/d.jpg" stays
    // because deletion doesn't enter sub-folders.
    QCOMPARE(files::deleteFilesByMask(dir.path(), "*.jpg"), 2);
    QVERIFY(!QFile::exists(dir.path() + "/a.jpg"));
    QVERIFY(!QFile::exists(dir.path() + "/b.JPG"));
    QVERIFY(QFile::exists(dir.path() + "/c.png"));
    QVERIFY(QFile::exists(dir.path() + "/sub/d.jpg"));
    QCOMPARE(files::deleteFilesByMask(dir.path() + "/missing", "*"), 0);
}

void FileHelpersTest::sameContent_data() {
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<qint64>("block");
    QTest::addColumn<bool>("same");
    const QByteArray big(10000, 'q');
    QByteArray bigLastDiffers = big;
    // Writing to the copy detaches it, so "big" keeps its last byte. With blocks of 7, 1428 full
    // blocks cover 9996 bytes and the changed byte 9999 lies in the final block of 4, which a loop
    // over full blocks alone would miss.
    bigLastDiffers[9999] = 'r';
    QTest::newRow("equal") << QByteArray("hello") << QByteArray("hello") << qint64(0) << true;
    QTest::newRow("differ") << QByteArray("hello") << QByteArray("hellp") << qint64(0) << false;
    QTest::newRow("sizes") << QByteArray("hello") << QByteArray("hello!") << qint64(0) << false;
    // Two empty files count as different. uniqueNames relies on this: an empty file in the
    // destination leads to a numbered name, not to reuse of the source.
    QTest::newRow("both empty") << QByteArray() << QByteArray() << qint64(0) << false;
    QTest::newRow("small blocks equal") << big << big << qint64(7) << true;
    QTest::newRow("small blocks last byte") << big << bigLastDiffers << qint64(7) << false;
}

void FileHelpersTest::sameContent() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(qint64, block);
    QFETCH(bool, same);
    QTemporaryDir dir;
    writeFile(dir.path() + "/a", a);
    writeFile(dir.path() + "/b", b);
    QCOMPARE(files::sameFileContent(dir.path() + "/a", dir.path() + "/b", block), same);
    QVERIFY(!files::sameFileContent(dir.path() + "/a", dir.path() + "/missing"));
}

// The "first free name_N" rule alone, over a set of taken paths.
void FileHelpersTest::uniqueNameRule_data() {
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const QStringList outputs{"/out/a.mp4", "/out/a_1.mp4"};
    QTest::newRow("taken twice") << outputs << "/out/a.mp4"
                                 << "/out/a_2.mp4";
    QTest::newRow("free") << outputs << "/out/b.mp4"
                          << "/out/b.mp4";
    QTest::newRow("no extension") << QStringList{"/out/a"} << "/out/a"
                                  << "/out/a_1";
    // Only a dot in the last path component starts an extension; the one in "/o.d" must not
    // attract the number.
    QTest::newRow("dot in the folder") << QStringList{"/o.d/a"} << "/o.d/a"
                                       << "/o.d/a_1";
    // The number goes before the last dot only, giving "a.tar_1.gz".
    QTest::newRow("last dot") << QStringList{"/out/a.tar.gz"} << "/out/a.tar.gz"
                              << "/out/a.tar_1.gz";
    // A dot at the very start of a name isn't an extension, so the number goes at the end.
    QTest::newRow("leading dot only") << QStringList{"/out/.profile"} << "/out/.profile"
                                      << "/out/.profile_1";
    QTest::newRow("no folder") << QStringList{"a.jpg"} << "a.jpg"
                               << "a_1.jpg";
}

void FileHelpersTest::uniqueNameRule() {
    QFETCH(QStringList, taken);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // The rule asks this predicate about each candidate instead of the disk. For "/out/a.mp4" it
    // finds the name and "_1" taken and stops at "_2"; a path that is free comes back unchanged.
    QCOMPARE(files::uniqueName(path, [&](const QString& p) { return taken.contains(p); }),
             expected);
}

void FileHelpersTest::uniqueNames_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("present"); // name=content pairs in the destination folder
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("expected"); // "<source>" for the source itself
    QTest::newRow("free") << QByteArray("s") << QStringList{} << "a.jpg"
                          << "a.jpg";
    // If the destination already holds the same bytes, the source path itself is returned, which
    // tells the caller that no new copy is needed.
    QTest::newRow("identical") << QByteArray("s") << QStringList{"a.jpg=s"} << "a.jpg"
                               << "<source>";
    QTest::newRow("different, _1 taken")
        << QByteArray("s") << QStringList{"a.jpg=t", "a_1.jpg=u"} << "a.jpg"
        << "a_2.jpg";
    // Only the unnumbered name is compared by content. "a_1.jpg" equals the source here, yet it
    // merely counts as taken.
    QTest::newRow("identical numbered ignored")
        << QByteArray("s") << QStringList{"a.jpg=t", "a_1.jpg=s"} << "a.jpg"
        << "a_2.jpg";
    QTest::newRow("empty namesakes differ") << QByteArray() << QStringList{"a.jpg="} << "a.jpg"
                                            << "a_1.jpg";
    QTest::newRow("no extension") << QByteArray("s") << QStringList{"a=t"} << "a"
                                  << "a_1";
    // The extension is cut at its last position; replacing the first ".jpg" would give
    // "x_1.jpgfoo.jpg".
    QTest::newRow("extension inside name")
        << QByteArray("s") << QStringList{"x.jpgfoo.jpg=t"} << "x.jpgfoo.jpg"
        << "x.jpgfoo_1.jpg";
    QTest::newRow("blanks and japanese")
        << QByteArray("s") << QStringList{"夏 休み.png=t"} << "夏 休み.png"
        << "夏 休み_1.png";
}

void FileHelpersTest::uniqueNames() {
    QFETCH(QByteArray, source);
    QFETCH(QStringList, present);
    QFETCH(QString, destination);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString src = dir.path() + "/src/" + destination;
    writeFile(src, source);
    for (const QString& entry : present) {
        // Splits at the first "=", so "a.jpg=" creates an empty file.
        const int eq = entry.indexOf('=');
        writeFile(dir.path() + "/dst/" + entry.left(eq), entry.mid(eq + 1).toUtf8());
    }
    // Rows with nothing present haven't created the destination folder yet.
    QDir().mkpath(dir.path() + "/dst");
    const QString result = files::uniqueCopyName(src, dir.path() + "/dst/" + destination);
    QCOMPARE(result, expected == "<source>" ? src : dir.path() + "/dst/" + expected);
}

void FileHelpersTest::copyReplacesAndKeepsTime() {
    QTemporaryDir dir;
    const QString src = dir.path() + "/src.bin";
    const QString dst = dir.path() + "/out/dst.bin";
    // 3 MiB plus three bytes, so the copy has to handle a tail beyond any whole number of
    // megabytes.
    writeFile(src, QByteArray(3 << 20, 'z') + "end");
    writeFile(dst, "old content");
    QFile f(src);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // A whole second far in the past: file systems with coarse time stamps keep it exactly, and it
    // can't be mistaken for the time of the copy.
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1500000000);
    QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    f.close();

    QVERIFY(files::copyFileRetry(src, dst, 3, 0).ok());
    QCOMPARE(readFile(dst), readFile(src));
    QCOMPARE(QFileInfo(dst).lastModified(), stamp);
    // No temporary file is left beside the copy.
    QCOMPARE(QDir(dir.path() + "/out").entryList(QDir::Files | QDir::Hidden),
             QStringList{"dst.bin"});
}

void FileHelpersTest::copyRetries_data() {
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("attempts");
    QTest::newRow("first try") << 0 << true << 1;
    QTest::newRow("second try") << 1 << true << 2;
    QTest::newRow("third try") << 2 << true << 3;
    QTest::newRow("all fail") << 3 << false << 3;
}

void FileHelpersTest::copyRetries() {
    QFETCH(int, failures);
    QFETCH(bool, ok);
    QFETCH(int, attempts);
    int calls = 0;
    const auto attempt = [&](const QString&, const QString&) -> core::Status {
        ++calls;
        if (calls <= failures)
            return core::fail("busy");
        return {};
    };
    const core::Status result = files::copyFileRetryWith("/in/a b.jpg", "/out/x", attempt, 3, 0);
    QCOMPARE(result.ok(), ok);
    QCOMPARE(calls, attempts);
    if (!ok)
        QCOMPARE(result.errorText(), QString("Save file Error: /in/a b.jpg"));
}

// The source is missing, so both attempts fail, and the old destination must survive with its
// bytes intact.
void FileHelpersTest::copyFailureLeavesOldFile() {
    QTemporaryDir dir;
    const QString dst = dir.path() + "/dst.bin";
    writeFile(dst, "keep me");
    const core::Status result = files::copyFileRetry(dir.path() + "/missing.bin", dst, 2, 0);
    QVERIFY(!result.ok());
    QCOMPARE(readFile(dst), QByteArray("keep me"));
}

void FileHelpersTest::durations_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<qint64>("us");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 zero") << 0 << qint64(0) << "00:00:00";
    // 90000 seconds are 25 hours; hours run on past a day instead of wrapping.
    QTest::newRow("0 hours past a day") << 0 << qint64(90000) * 1000000 << "25:00:00";
    // Styles 1 and 2 leave out leading units that are zero but pad the rest to two digits.
    QTest::newRow("1 minutes") << 1 << qint64(65000000) << "01 分 05 秒";
    QTest::newRow("1 hours") << 1 << qint64(3725000000) << "01 時 02 分 05 秒";
    QTest::newRow("1 seconds") << 1 << qint64(5999999) << "05 秒";
    QTest::newRow("2 hours") << 2 << qint64(3725000000) << "01:02:05";
    QTest::newRow("2 minutes") << 2 << qint64(65000000) << "01:05";
    QTest::newRow("3 millis") << 3 << qint64(1500) << "00:00:00.001";
    // Fractions are cut, not rounded: 3725123999 µs is 1 h 2 min 5.123999 s and shows as ".123".
    QTest::newRow("3 full") << 3 << qint64(3725123999) << "01:02:05.123";
    QTest::newRow("3 zero") << 3 << qint64(0) << "00:00:00.000";
    QTest::newRow("3 65.25 s") << 3 << qint64(65250000) << "00:01:05.250";
    QTest::newRow("3 1h2m3.004") << 3 << qint64(3723004000) << "01:02:03.004";
    QTest::newRow("3 100 hours") << 3 << qint64(360000) * 1000000 << "100:00:00.000";
    // One more than the largest signed 32-bit value: 2147.483648 s, or 35 min 47.483 s.
    QTest::newRow("3 over 32 bits") << 3 << qint64(2147483648) << "00:35:47.483";
    // An unknown style gives an empty text.
    QTest::newRow("other style") << 4 << qint64(1000000) << "";
}

void FileHelpersTest::durations() {
    QFETCH(int, style);
    QFETCH(qint64, us);
    QFETCH(QString, text);
    QCOMPARE(files::formatDuration(style, us), text);
}

void FileHelpersTest::japaneseDurations_data() {
    QTest::addColumn<qint64>("us");
    QTest::addColumn<QString>("text");
    QTest::newRow("hours") << qint64(3725400000) << "1 時 2 分 5.4 秒";
    QTest::newRow("minutes") << qint64(125000000) << "2 分 5.0 秒";
    // Rounding would turn 59.99 into "60.0", a count of seconds that belongs to the next minute.
    QTest::newRow("tenths truncated") << qint64(59990000) << "59.9 秒";
    QTest::newRow("zero") << qint64(0) << "0.0 秒";
    // Negative times are shown as zero, while the special "no timestamp" value below has its own
    // text.
    QTest::newRow("negative") << qint64(-5000000) << "0.0 秒";
    QTest::newRow("no timestamp") << files::kNoTimestamp << "N/A";
    // 3000000000 s exceeds a signed 32-bit count; divided by 3600 it leaves 833333 h and 1200 s,
    // which is 20 min.
    QTest::newRow("beyond 32-bit seconds")
        << qint64(3000000000) * 1000000 << "833333 時 20 分 0.0 秒";
}

void FileHelpersTest::japaneseDurations() {
    QFETCH(qint64, us);
    QFETCH(QString, text);
    QCOMPARE(files::durationToText(us), text);
}

// The expected texts use a decimal point, as in "5.4", so formatting that followed the comma
// locale would fail here.
SUITE_TEST_MAIN_WITH_COMMA_LOCALE(FileHelpersTest, QCoreApplication)
#include "test_file_helpers.moc"

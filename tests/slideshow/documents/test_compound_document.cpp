// Compound documents: byte-identical round trips, the refusals of crafted documents (made with
// libgsf here, so that they hold what our packer never writes), and olefile's view.
#include "slideshow/documents/compound_document.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>

namespace {

// Packs folders into compound documents, unpacks them and compares the files byte for byte, then
// hands the unpacker documents it must refuse. Ordinary documents come from packFolderToDocument;
// the odd ones come from craft, which calls libgsf directly and can store names that no file in a
// folder could have. File contents are made from fixed seeds, so a failure repeats with the same
// bytes. Tests work inside their own temporary folder, and several finish by listing it to show
// that nothing unexpected was left behind.
QByteArray randomBytes(qint64 n, quint32 seed) {
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    for (qint64 i = 0; i < n; ++i)
        b[i] = char(gen.generate() & 0xff);
    return b;
}

// WriteOnly truncates, so writing to an existing path replaces the whole file. The file is closed
// when f goes out of scope, before the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// A file that cannot be opened gives a marker text and not an empty array, so a missing file is
// not mistaken for an empty one.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A document written by libgsf directly: streams (name, bytes) and, when storageFirst is not
// empty, a sub-storage of that name holding one stream.
void craft(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& streams,
           const QByteArray& storage = {}) {
    GError* error = nullptr;
    GsfOutput* sink = GSF_OUTPUT(gsf_output_stdio_new(QFile::encodeName(path).constData(), &error));
    QVERIFY(sink);
    GsfOutfile* ole = gsf_outfile_msole_new(sink);
    // The sub-storage is added before the streams. Each child is closed before its parent, because
    // libgsf finishes a child's data on close.
    if (!storage.isEmpty()) {
        GsfOutput* dir = gsf_outfile_new_child(ole, storage.constData(), TRUE);
        GsfOutput* inner = gsf_outfile_new_child(GSF_OUTFILE(dir), "inner", FALSE);
        gsf_output_write(inner, 3, reinterpret_cast<const guint8*>("abc"));
        gsf_output_close(inner);
        g_object_unref(inner);
        gsf_output_close(dir);
        g_object_unref(dir);
    }
    for (const auto& [name, bytes] : streams) {
        GsfOutput* child = gsf_outfile_new_child(ole, name.constData(), FALSE);
        gsf_output_write(child, std::size_t(bytes.size()),
                         reinterpret_cast<const guint8*>(bytes.constData()));
        gsf_output_close(child);
        g_object_unref(child);
    }
    // Closing the outfile writes the directory and allocation tables, so it has to come after all
    // children are closed and before the sink is released.
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    // The sink may already have been closed together with the outfile, so it is closed here only
    // if it is still open.
    if (!gsf_output_is_closed(sink))
        gsf_output_close(sink);
    g_object_unref(sink);
}

// The system's Python, which Debian's python3-olefile serves (a user's own Python may not).
QString python() {
    return QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                             : QStringLiteral("python3");
}

// Hidden and system entries are included, so a leftover temporary file with a leading dot would
// show up in the comparisons.
QStringList allEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

} // namespace

// The _data slot supplies the rows for craftedDocumentsAreRefused; the other tests run once each.
class TestCompoundDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTripsByteIdentical();
    void olefileSeesTheSameStreams();
    void skipsDotFilesAndFolders();
    void refusesNamesTheFormatCannotHold();
    void failedPackKeepsTheOldDocument();
    void craftedDocumentsAreRefused_data();
    void craftedDocumentsAreRefused();
    void subStorageEndsTheDocument();
};

void TestCompoundDocument::roundTripsByteIdentical() {
    QTemporaryDir dir;
    const QString in = dir.filePath("in");
    QDir().mkpath(in);
    // The format keeps streams under 4096 bytes in a separate area of small sectors, so 4095 and
    // 4096 test both sides of that limit. The others cover an empty stream, one of many sectors
    // and a non-Latin name.
    const std::vector<std::pair<QString, qint64>> files = {
        {"empty.bin", 0},    {"hundred.bin", 100},          {"a4095.bin", 4095},
        {"a4096.bin", 4096}, {"five.bin", 5 * 1024 * 1024}, {"春の写真.jpg", 777}};
    quint32 seed = 1;
    // A new seed for each file gives different contents, so streams stored under each other's
    // names would be noticed.
    for (const auto& [name, size] : files)
        writeFile(in + "/" + name, randomBytes(size, seed++));
    const QString document = dir.filePath("show.padx");
    const core::Status packed = documents::packFolderToDocument(in, document);
    QVERIFY2(packed.ok(), qPrintable(packed.errorText()));
    // Starts at -1 so that the final check shows the unpacker set the counter itself. If it only
    // added to it, the result would be one short of the 5251948 bytes in total.
    std::atomic<qint64> counter{-1};
    const QString out = dir.filePath("out");
    const core::Status unpacked = documents::unpackDocumentToFolder(document, out, &counter);
    QVERIFY2(unpacked.ok(), qPrintable(unpacked.errorText()));
    qint64 total = 0;
    for (const auto& [name, size] : files) {
        QCOMPARE(readFile(out + "/" + name), readFile(in + "/" + name));
        total += size;
    }
    QCOMPARE(counter.load(), total);
    // Not left private like the temporary file it was written as.
    QVERIFY(QFileInfo(document).permissions() & QFileDevice::ReadOther);
    // Same count as packed, so nothing was added beside the files compared above.
    QCOMPARE(allEntries(out).size(), int(files.size()));

    // An empty folder makes a document without streams.
    const QString none = dir.filePath("none");
    QDir().mkpath(none);
    QVERIFY(documents::packFolderToDocument(none, dir.filePath("empty.pad")).ok());
    QVERIFY(documents::unpackDocumentToFolder(dir.filePath("empty.pad"), dir.filePath("o2")).ok());
    QVERIFY(allEntries(dir.filePath("o2")).isEmpty());
}

void TestCompoundDocument::olefileSeesTheSameStreams() {
    // A first run only tries the import, so a machine without the module skips the test and does
    // not fail it.
    QProcess probe;
    probe.start(python(), {"-c", "import olefile"});
    probe.waitForFinished();
    if (probe.exitCode() != 0)
        QSKIP("python3-olefile is not installed");
    QTemporaryDir dir;
    const QString in = dir.filePath("in");
    QDir().mkpath(in);
    // Sizes lie on both sides of the 4096-byte limit, so an independent reader has to find streams
    // in both storage areas.
    writeFile(in + "/image.lif", randomBytes(5000, 7));
    writeFile(in + "/music.lif", randomBytes(10, 8));
    writeFile(in + "/写真.jpg", randomBytes(70000, 9));
    const QString document = dir.filePath("show.padx");
    QVERIFY(documents::packFolderToDocument(in, document).ok());
    QProcess ole;
    ole.start(python(), {"-c",
                         "import olefile,sys\n"
                         "o=olefile.OleFileIO(sys.argv[1])\n"
                         "for e in sorted(o.listdir()):\n"
                         "  print('/'.join(e), o.get_size('/'.join(e)))\n",
                         document});
    QVERIFY(ole.waitForFinished(60000));
    QCOMPARE(ole.exitCode(), 0);
    // The script sorts the names, so the expected list does not depend on the order in which the
    // streams are stored.
    QCOMPARE(QString::fromUtf8(ole.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
             (QStringList{"image.lif 5000", "music.lif 10", "写真.jpg 70000"}));
}

void TestCompoundDocument::skipsDotFilesAndFolders() {
    QTemporaryDir dir;
    const QString in = dir.filePath("in");
    // One mkpath call creates both in and its subfolder.
    QDir().mkpath(in + "/sub");
    writeFile(in + "/.hidden", "h");
    writeFile(in + "/sub/inner.txt", "i");
    writeFile(in + "/b.txt", "b");
    writeFile(in + "/A.txt", "a");
    QVERIFY(documents::packFolderToDocument(in, dir.filePath("d.pad")).ok());
    QVERIFY(documents::unpackDocumentToFolder(dir.filePath("d.pad"), dir.filePath("out")).ok());
    // Neither .hidden nor sub, nor the file inside sub, may reach the document; only the two plain
    // files come back.
    QCOMPARE(allEntries(dir.filePath("out")), (QStringList{"A.txt", "b.txt"}));
}

void TestCompoundDocument::refusesNamesTheFormatCannotHold() {
    QTemporaryDir dir;
    const QString in = dir.filePath("in");
    QDir().mkpath(in);
    // A directory entry has room for 32 UTF-16 units including the closing zero, so 31 letters is
    // the longest name and this one is a single letter too long.
    writeFile(in + "/" + QString(32, u'x'), "long");
    const QString document = dir.filePath("d.padx");
    QVERIFY(!documents::packFolderToDocument(in, document).ok());
    QVERIFY(!QFile::exists(document));
    // After the refusal, neither a partial document nor a temporary file may remain beside the
    // input folder.
    QCOMPARE(allEntries(dir.path()), (QStringList{"in"}));
}

void TestCompoundDocument::failedPackKeepsTheOldDocument() {
    QTemporaryDir dir;
    const QString in = dir.filePath("in");
    QDir().mkpath(in);
    writeFile(in + "/image.lif", randomBytes(3 * 1024 * 1024, 3));
    const QString document = dir.filePath("Last.pad");
    // The old document has known bytes, so the callback and the check after packing can tell which
    // version is at that path.
    writeFile(document, "old document");
    // The save is stopped halfway (the program killed, the disk full): the old file stays.
    const core::Status packed = documents::packFolderToDocument(in, document, [&](const QString&) {
        // The callback runs during packing. At that moment the path must still give the old bytes,
        // so the new document cannot be written directly over it.
        QCOMPARE(readFile(document), QByteArray("old document"));
    });
    QVERIFY(packed.ok());
    QVERIFY(readFile(document) != QByteArray("old document"));
    // QDir sorts without regard to case by default, which puts in before Last.pad.
    QCOMPARE(allEntries(dir.path()), (QStringList{"in", "Last.pad"})); // no temporary left
}

void TestCompoundDocument::craftedDocumentsAreRefused_data() {
    // Rows hold either a stream name to store or a word in angle brackets that selects one of the
    // special documents built in the test.
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("parent") << QByteArray("../x");
    QTest::newRow("folder") << QByteArray("a/b");
    QTest::newRow("dot dot") << QByteArray("..");
    QTest::newRow("dot file") << QByteArray(".h");
    QTest::newRow("empty") << QByteArray("");
    // The literal is in two pieces because \x01b would be read as a single hex escape, 0x1b.
    QTest::newRow("control") << QByteArray("a\x01"
                                           "b");
    QTest::newRow("backslash") << QByteArray("a\\b");
    QTest::newRow("truncated") << QByteArray("<truncated>");
    QTest::newRow("size beyond the file") << QByteArray("<oversized>");
    QTest::newRow("text file") << QByteArray("<text>");
    QTest::newRow("zero bytes") << QByteArray("<zero>");
}

void TestCompoundDocument::craftedDocumentsAreRefused() {
    QFETCH(QByteArray, name);
    QTemporaryDir dir;
    const QString document = dir.filePath("doc.pad");
    if (name == "<truncated>") {
        craft(document, {{"image.lif", randomBytes(200000, 5)}});
        QFile f(document);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Half the file is cut away, so the header is still there while much of the stream data it
        // leads to is gone.
        QVERIFY(f.resize(f.size() / 2));
    } else if (name == "<oversized>") {
        // The stream's directory entry (its name in UTF-16 opens the 128-byte entry, the size
        // is at offset 120) claims far more than the file holds.
        craft(document, {{"image.lif", randomBytes(8000, 6)}});
        QByteArray bytes = readFile(document);
        // The length of 18 is given explicitly because the bytes contain zeros: nine letters of
        // two bytes each.
        const QByteArray entryName = QByteArray("i\0m\0a\0g\0e\0.\0l\0i\0f\0", 18);
        const qsizetype at = bytes.indexOf(entryName);
        // Directory entries are 128 bytes long and aligned, so a match at any other offset would
        // not be the start of an entry.
        QVERIFY(at > 0 && at % 128 == 0);
        const quint32 claimed = 0x7ffffff0u;
        // The size is stored with its lowest byte first, so 0x7ffffff0 is written as f0 ff ff 7f.
        for (int i = 0; i < 4; ++i)
            bytes[at + 120 + i] = char((claimed >> (8 * i)) & 0xff);
        writeFile(document, bytes);
    } else if (name == "<text>") {
        writeFile(document, "[Ver]\nv=200\n");
    } else if (name == "<zero>") {
        writeFile(document, {});
    } else {
        // A valid stream goes in beside the bad name, so the empty folder checked below also shows
        // that the good stream is not left behind.
        craft(document, {{"image.lif", "[Ver]\nv=200\n"}, {name, "evil"}});
    }
    // The target lies two levels deep and does not exist yet. A stream named ../x would land in
    // unpack, where the listing below would show it.
    const QString out = dir.filePath("unpack/here");
    QVERIFY(!documents::unpackDocumentToFolder(document, out).ok());
    QCOMPARE(allEntries(dir.path()), (QStringList{"doc.pad", "unpack"}));
    QCOMPARE(allEntries(dir.filePath("unpack")), (QStringList{"here"}));
    // The target folder is created even when the document is refused, but it must hold no files.
    QVERIFY(allEntries(out).isEmpty());
}

void TestCompoundDocument::subStorageEndsTheDocument() {
    QTemporaryDir dir;
    const QString document = dir.filePath("doc.pad");
    craft(document, {{"image.lif", "[Ver]\nv=200\n"}}, "a");
    const QString out = dir.filePath("out");
    // A sub-storage is not an error: unpacking reports success. It does end the reading, so
    // image.lif, which comes after the storage a, is not written.
    QVERIFY(documents::unpackDocumentToFolder(document, out).ok());
    QVERIFY(allEntries(out).isEmpty());
}

// The guiless variant creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestCompoundDocument)
#include "test_compound_document.moc"

// The private temporary folder, its clean-up, and the scrambled log copy.

#include "converter/queue/converter_log.h"
#include "converter/queue/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace queue;

namespace {

int modeOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

void touch(const QString& path, const QByteArray& bytes = "x") {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestTempAndLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void privateFolder() {
        QTemporaryDir root;
        const QString fresh = root.filePath("a/b/Temp");
        QVERIFY(makePrivateFolder(fresh).ok());
        QCOMPARE(modeOf(fresh), 0700);

        const QString open = root.filePath("open");
        QVERIFY(QDir().mkdir(open));
        QFile::setPermissions(open, QFileDevice::Permissions(0x7755));
        QVERIFY(makePrivateFolder(open).ok());
        QCOMPARE(modeOf(open), 0700);

        const QString link = root.filePath("link");
        QVERIFY(QFile::link(open, link));
        QVERIFY(!makePrivateFolder(link).ok());
        touch(root.filePath("file"));
        QVERIFY(!makePrivateFolder(root.filePath("file")).ok());
    }

    void tempDirInDataFolder() {
        QTemporaryDir data;
        qputenv("SUITE_DATA_DIR", data.path().toUtf8());
        const auto dir = converterTempDir();
        QVERIFY2(dir.ok(), qPrintable(dir.errorText()));
        QCOMPARE(*dir, data.path() + "/Temp/transvia/");
        QCOMPARE(modeOf(*dir), 0700);
        qunsetenv("SUITE_DATA_DIR");
    }

    void cleanUpTouchesOnlyOurFiles() {
        QTemporaryDir root;
        const QString temp = root.filePath("Temp/");
        QVERIFY(makePrivateFolder(temp).ok());
        for (const char* name : {"a.avs", "b.srt", "b.srt.style", "c.SSA", "c.SSA.style"})
            touch(temp + name);
        for (const char* name : {"keep.txt", "keep.mp4", "keep.style", "~Tl.tmp"})
            touch(temp + name);
        QVERIFY(QDir().mkdir(temp + "sub"));
        touch(temp + "sub/deep.avs");
        // A file outside, reached through a link that looks like a script.
        const QString outside = root.filePath("outside.avs");
        touch(outside);
        QVERIFY(QFile::link(outside, temp + "planted.avs"));

        QCOMPARE(deleteTempFiles(temp), 5);
        QStringList left = QDir(temp).entryList(QDir::Files | QDir::System | QDir::Hidden);
        left.sort();
        QCOMPARE(left,
                 QStringList({"keep.mp4", "keep.style", "keep.txt", "planted.avs", "~Tl.tmp"}));
        QVERIFY(QFile::exists(outside));
        QVERIFY(QFile::exists(temp + "sub/deep.avs"));

        touch(temp + "d.srt");
        touch(temp + "e.avs");
        QCOMPARE(deleteLeftOverSubtitles(temp), 1);
        QVERIFY(QFile::exists(temp + "e.avs"));
    }

    void logScrambleRoundTrip_data() {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("[Log]\r\nID= velkarniston -  -  ,Version: 20170125");
        QByteArray big(25000, 'a');
        QTest::newRow("three blocks of one letter") << big;
    }
    void logScrambleRoundTrip() {
        QFETCH(QByteArray, plain);
        const QByteArray s = scrambleLog(plain, 0x12, 0xFE);
        QVERIFY(s.startsWith("LOG10\x12\xFE"));
        QCOMPARE(s.size(), plain.size() + 7);
        if (plain.size() > 100)
            QVERIFY(!s.contains(QByteArray(16, 'a'))); // the content does not show
        QCOMPARE(unscrambleLog(s), std::optional<QByteArray>(plain));
        QVERIFY(!unscrambleLog("LOX10ab").has_value());
    }

    void copyLog() {
        QTemporaryDir root;
        const QString source = root.filePath("~Tl.tmp");
        touch(source, "line one\nline two\n");
        const QString target = root.filePath("Converter.Log");
        QVERIFY(copyLogScrambled(source, target).ok());
        QVERIFY(!QFile::exists(source));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(unscrambleLog(f.readAll()), std::optional<QByteArray>("line one\nline two\n"));

        // A target that cannot be written keeps the source.
        touch(source, "again");
        QVERIFY(!copyLogScrambled(source, root.filePath("missing/dir/Converter.Log")).ok());
        QVERIFY(QFile::exists(source));
    }
};

QTEST_GUILESS_MAIN(TestTempAndLog)
#include "test_temp_and_log.moc"

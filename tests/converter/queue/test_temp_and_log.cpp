// The private temporary folder, its clean-up, the run's log and its scrambled copy.

#include "converter/queue/conversion_runner.h"
#include "converter/queue/converter_log.h"
#include "converter/queue/temp_folder.h"
#include "option_cases.h"
#include "platform/media/logger.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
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

    // A real run of two tasks on two encoders writes the engine's lines of each task (the input
    // opened, the options, the output closed, the end) into the temporary log after the ID
    // line, and of the libraries' own messages none below information (no per-packet lines);
    // the finished step switches the log off, so nothing later reaches the stored copy.
    void runLogHoldsTheRunUntilTheFinishedStep() {
        QTemporaryDir root;
        const QString logFile = root.filePath("~Tl.tmp");
        touch(logFile, "[Log]\nID= velkarniston\n");
        TaskQueue queue;
        NodeCounters counters;
        QStringList captions;
        for (const char* name : {"first", "second"}) {
            const QString input = root.filePath(QStringLiteral("%1.mp4").arg(name));
            QVERIFY(testsupport::makeClip(input, 1.0));
            MyRec templ;
            templ.ImageIndex = kNodeFile;
            templ.Caption = QString::fromLatin1(name);
            templ.InputFileName = input;
            MyRec rec = makeQueueNode(templ, counters);
            auto task = std::make_unique<OutFileSet>(optioncases::probedClip());
            task->FileName = input;
            task->ProfileStr = optioncases::profile("avi", "AVI", "320*240", "mpeg4", "25", "400",
                                                    "44100", "mp3", "2", "128");
            task->OutputFileName = root.filePath(QStringLiteral("%1.avi").arg(name));
            rec.OutFileSet = std::move(task);
            captions << queue.append(std::move(rec))->rec.Caption;
        }
        ConversionRunner runner(queue, [] { return media::createEncoder(); });
        QSignalSpy finished(&runner, &ConversionRunner::runFinished);
        ConversionRunner::StartOptions options;
        options.encoders = 2;
        options.options.outputFolder = root.path() + '/';
        options.logFile = logFile;
        QVERIFY(runner.start(options));
        QVERIFY(finished.wait(120000));
        // The finished timer's step.
        runner.enterAfterDone();
        media::Logger::instance().write(media::LogLevel::Error, "after the finished step");
        runLogLine("a run line after the finished step");
        runner.reset();

        const QString stored = root.filePath("Converter.Log");
        QVERIFY(copyLogScrambled(logFile, stored).ok());
        QFile f(stored);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const auto plain = unscrambleLog(f.readAll());
        QVERIFY(plain.has_value());
        const QString log = QString::fromUtf8(*plain);
        QVERIFY2(log.startsWith("[Log]\nID= velkarniston\n"), qPrintable(log.left(200)));
        for (const QString& caption : captions) {
            const QString input = root.filePath(caption + ".mp4");
            QVERIFY2(log.contains(QStringLiteral("from '%1'").arg(input)), qPrintable(log));
            QVERIFY2(log.contains(QStringLiteral("(%1): input \"%2\" with").arg(caption, input)),
                     qPrintable(log));
            QVERIFY2(log.contains(QRegularExpression(QStringLiteral("Output '[^']*%1[^']*\\.avi' "
                                                                    "closed: done")
                                                         .arg(caption))),
                     qPrintable(log));
            QVERIFY2(log.contains(QStringLiteral("(%1) ended: done").arg(caption)),
                     qPrintable(log));
        }
        QVERIFY2(!log.contains("nal_unit_type"), qPrintable(log));
        QVERIFY(!log.contains("after the finished step"));
        QCOMPARE(media::Logger::instance().level(), media::LogLevel::Warning);
    }
};

QTEST_GUILESS_MAIN(TestTempAndLog)
#include "test_temp_and_log.moc"

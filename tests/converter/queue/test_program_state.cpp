// Start-up and exit rules without windows: the settings read at start, the files start-up
// makes, the error box text, the reload argument and the output size estimate.

#include "converter/queue/my_rec.h"
#include "converter/queue/program_state.h"
#include "platform/ini/ini_document.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace queue;

// Runs the start-up and exit rules against real files in temporary folders, with no window.
// Environment variables steer the code to those folders, so they are set before each call that
// looks up a path. Options are written through the ini classes or the setter and read back from
// disk, which checks the stored form and the meaning of each key together. The longest test
// prepares a data folder, starts the program state on it and inspects what start-up left there.
class TestProgramState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exceptionText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("engine");
        QTest::addColumn<QString>("text");
        // A full stop is added only after a letter or digit, then the code in brackets, which
        // depends on the engine flag. Text ending in punctuation or a bracket, and empty text, get
        // the code alone.
        QTest::newRow("letter") << "Cannot open file" << false << "Cannot open file.(001)";
        QTest::newRow("digit") << "Error 5" << true << "Error 5.(FF)";
        QTest::newRow("exclamation") << "Stop!" << false << "Stop!(001)";
        QTest::newRow("full stop") << "Done." << false << "Done.(001)";
        QTest::newRow("bracket") << "failed (x)" << false << "failed (x)(001)";
        QTest::newRow("empty") << "" << false << "(001)";
    }
    void exceptionText() {
        QFETCH(QString, message);
        QFETCH(bool, engine);
        QFETCH(QString, text);
        QCOMPARE(exceptionMessageText(message, engine), text);
    }

    void reloadArgument() {
        // The word counts only as the third argument and only in this exact spelling.
        QVERIFY(isReloadStart({"transvia", "123", "/ReLoad"}));
        QVERIFY(!isReloadStart({"transvia", "/ReLoad"}));
        QVERIFY(!isReloadStart({"transvia", "123", "/reload"}));
    }

    void settingsRead_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << "C";
        QTest::newRow("German") << "de_DE";
    }
    void settingsRead() {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        QTemporaryDir dir;
        // Reading the settings also makes folders, so the home and documents paths are redirected
        // first.
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", dir.filePath("Documents").toUtf8());
        const QString path = dir.filePath("Options.bvs");
        ini::IniFile file(path);
        QVERIFY(file.writeString("Options_DVD", "AutoCheckNewVer", "1").ok());
        QVERIFY(file.writeString("Options_DVD", "ThreadCount", "0").ok());
        QVERIFY(file.writeString("Options_DVD", "AfterDone", "4").ok());
        const QString japanese = dir.filePath(QString::fromUtf8("出力/動画"));
        QVERIFY(file.writeString("Options", "VideoOPP", japanese).ok());
        const ConverterSettings s = readConverterSettings(path, "OutPut", "Snapshot");
        // The 1 stored under this key reads as false, so its sense is the reverse of the member's.
        // A thread count of 0 is raised to 1.
        QVERIFY(!s.AutoCheckNewVer);
        QCOMPARE(s.ThreadCount, 1);
        QCOMPARE(s.AfterConversionDoneMode, 4);
        // None of these four keys was written, so this pins the defaults: three on, AutoOpt off.
        QVERIFY(s.ShowRTPreview && s.AutoLoadSubtitle && s.MultiThreadingEncoding && !s.AutoOpt);
        // The stored folder had no slash at its end; the reader adds it, so file names can be
        // appended directly.
        QCOMPARE(s.outputFolder, japanese + '/');
        QVERIFY(s.snapshotFolder.endsWith("/Snapshot/"));
        QVERIFY(QFileInfo(s.snapshotFolder).isDir());
        QLocale::setDefault(QLocale::c());
    }

    // "Hide own subtitle" is one setting of the program: stored when chosen, read at start.
    void hideOwnSubtitleIsKept() {
        QTemporaryDir dir;
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", dir.filePath("Documents").toUtf8());
        ProgramState st;
        st.OptionsFile = dir.filePath("Options.bvs");
        // Nothing has been stored yet, so this read shows the default. The later reads go back to
        // the file and not to st.settings, which proves that the choice was saved.
        QVERIFY(!readConverterSettings(st.OptionsFile, "OutPut", "Snapshot").HideOwnSubtitle);
        setHideOwnSubtitle(st, true);
        QVERIFY(st.settings.HideOwnSubtitle);
        QVERIFY(readConverterSettings(st.OptionsFile, "OutPut", "Snapshot").HideOwnSubtitle);
        setHideOwnSubtitle(st, false);
        QVERIFY(!readConverterSettings(st.OptionsFile, "OutPut", "Snapshot").HideOwnSubtitle);
    }

    void startMakesItsFiles() {
        QTemporaryDir data;
        qputenv("SUITE_DATA_DIR", data.path().toUtf8());
        qputenv("HOME", data.path().toUtf8());
        // The profile list the settings window wrote into the data folder is the one read.
        ini::IniDocument written;
        writeProfileList(written,
                         {{"Mine", 2, {{"Clip", "Clip||fix||1&MP4@Original&h264&&1&2&a&2&3+"}}}});
        // The file has to be in place before the start, which reads its profiles from this folder.
        QFile list(data.filePath("Velprof.bvq"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(written.encode());
        list.close();
        QStringList warnings;
        auto st = startProgramState({"transvia", "4711", "/ADE"}, &warnings);
        QVERIFY2(st.ok(), qPrintable(st.errorText()));
        // The second argument, "4711", is taken as the id of the launcher's window.
        QCOMPARE(st->LauncherWnd.idValue(), qint64(4711));
        QFile options(data.filePath("Options.bvs"));
        QVERIFY(options.open(QIODevice::ReadOnly));
        QVERIFY(options.readAll().startsWith("\xFF\xFE[\0O\0p\0t\0i\0o\0n\0s\0]"));
        // The word struct is needed because stat is also the name of the function called next.
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(st->TempDir).constData(), &info), 0);
        // The mask takes in the set-id and sticky bits, so the folder must have those clear as
        // well as being open to its owner alone.
        QCOMPARE(int(info.st_mode & 07777), 0700);
        const ini::IniFile log(st->logFile);
        const QString id = log.readString("Log", "ID");
        QVERIFY2(id.startsWith(" velkarniston -  -  ,Version: 20170125 ,WinOS: "), qPrintable(id));
        QVERIFY(st->UpdateUrlFormat.endsWith("/update/index.php?id=50&aid=0&machine=%s&m1=%s&m2="
                                             "%s&sn=%s&ver=%d&os=%s&tid=%d"));
        QVERIFY(st->CPUThreadsCount >= 1);
        QVERIFY(getDiskFreeSize(data.path()) > 0);
        // A single group shows that the list written above was used and not the larger shipped
        // one.
        QCOMPARE(st->profiles.groups.size(), size_t(1));
        QCOMPARE(st->profiles.cell(0, 0).left(16), QString("Mine||Clip||Clip"));
        // Removed so that later tests do not look in a folder that is deleted when this function
        // ends.
        qunsetenv("SUITE_DATA_DIR");
    }

    void totalOutputSize() {
        const QString p = "S||K||T||mp4||0&MP4@Original&H264&Original&1000&44100&AAC&2&24+";
        std::vector<MyRec> nodes(3);
        std::vector<const MyRec*> checked;
        for (MyRec& n : nodes) {
            n.OutFileSet = std::make_unique<OutFileSet>();
            n.OutFileSet->ProfileStr = p;
            n.InputLength = 64e6; // 64 s at 1024 kbit/s: 8192 kB each
            checked.push_back(&n);
        }
        // 8192 / 1024 is 8 MB for each task, and three of them make 24.
        QCOMPARE(getTotalOutputSize(checked), qint64(24));
    }
};

QTEST_GUILESS_MAIN(TestProgramState)
#include "test_program_state.moc"

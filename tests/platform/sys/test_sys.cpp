// Program and data folders, shell open, starting and watching programs, version records and
// free space. The process cases run the helper sys_child for real.
#include "platform/sys/disk_space.h"
#include "platform/sys/paths.h"
#include "platform/sys/power_actions.h"
#include "platform/sys/process.h"
#include "platform/sys/shell.h"
#include "platform/sys/version_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Checks the platform layer against real files, processes and mount tables, swapping in test
// doubles only where a desktop or a disc drive would be needed. Process cases start the helper at
// this path, let it report through files or its exit status, and compare that with what the parent
// sees. Value cases are table driven: a _data method lists the rows and the method of the same
// name runs once for each. Overrides of the data folder, the URL opener and the mount table are
// process-wide, so a case that sets one has to be followed by a reset.
const QString kChild = QStringLiteral(SYS_CHILD_PATH);

// Copies the helper into `folder` under `name` and returns its path.
QString copyChild(const QString& folder, const QString& name) {
    // QFile::copy neither creates folders nor overwrites, so the folder is made first, and a
    // target that already exists gives an empty path back.
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    if (!QFile::copy(kChild, path))
        return {};
    // startProgram needs an executable file, so the copy takes over the helper's own permission
    // bits.
    QFile::setPermissions(path, QFile::permissions(kChild));
    return path;
}

// Reads the NUL-separated "key:value" report written by `sys_child report`.
QMultiMap<QString, QString> readReport(const QString& path) {
    // An unreadable file gives an empty map, so a missing report shows up as failed comparisons in
    // the caller.
    QFile file(path);
    QMultiMap<QString, QString> out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    // The helper ends each item with a NUL, so the split leaves an empty last piece; it has no
    // colon and is dropped below.
    const QList<QByteArray> items = file.readAll().split('\0');
    for (const QByteArray& item : items) {
        // Only the first colon separates, so values may hold colons themselves. "arg:" has its
        // colon at 3 and is kept with an empty value, which is how an empty argument stays
        // visible.
        const qsizetype colon = item.indexOf(':');
        if (colon > 0)
            out.insert(QString::fromUtf8(item.left(colon)), QString::fromUtf8(item.mid(colon + 1)));
    }
    return out;
}

// Blocks until the child ends and reaps it, so it works once per pid and only for direct children
// of this process. Gives the exit status, -1 for an end by signal and -2 when waitpid fails.
int waitExit(qint64 pid) {
    int status = 0;
    if (::waitpid(static_cast<pid_t>(pid), &status, 0) != pid)
        return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The 22 bytes of a version record, assembled here so this file holds no record of its own.
QByteArray recordBytes(quint16 a, quint16 b, quint16 c, quint16 d, bool goodCheck = true) {
    // The marker is joined from pieces at run time; written as one literal it would stand in this
    // program's own file and could upset the "self" row of versionRecordAbsent. It takes 1 + 3 + 5
    // + 3 = 12 bytes, and the five 16-bit values below bring the record to 22.
    QByteArray r = QByteArray("\x7F", 1) + QByteArray("BVR") + QByteArray("ecord") +
                   QByteArray("\x01\xA7\x5C", 3);
    quint16 check = sys::version_record_detail::checkValue(a, b, c, d);
    // Flipping one bit is enough to make the check value differ from the right one, whatever the
    // four numbers are.
    if (!goodCheck)
        check ^= 1;
    // Each value goes out low byte first: 2653 is 0x0A5D and becomes 5D 0A. The check value comes
    // last, so cutting two bytes off the end removes exactly that.
    for (quint16 v : {a, b, c, d, check}) {
        r.append(static_cast<char>(v & 0xFF));
        r.append(static_cast<char>(v >> 8));
    }
    return r;
}

// Replaces any existing content. Empty input writes 0 of 0 bytes and counts as success, which is
// how the empty-file row is made. The file is closed when f goes out of scope, so the content is
// on hand for the code under test after the return.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Qt Test calls init and cleanup around every case and every data row, so rows don't depend on
// each other. A failing QVERIFY or QCOMPARE only returns from the method it stands in, so anything
// that must be undone has to happen before the check or in a place that still runs after it.
class TestSys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A value inherited from the calling shell would otherwise redirect dataDir in the cases that
    // expect the program folder.
    void init() { qunsetenv(sys::kDataDirEnv); }
    // Runs after a failed case too. The URL openers capture local variables by reference and must
    // not outlive the case that installed them.
    void cleanup() {
        qunsetenv(sys::kDataDirEnv);
        sys::setUrlOpenerForTesting({});
    }

    void appDirIsTheExecutableFolder() {
        const QString dir = sys::appDir();
        QVERIFY(dir.endsWith(QLatin1Char('/')));
        // Both sides are resolved to canonical paths, so a symbolic link on the way to the build
        // folder makes no difference.
        QCOMPARE(QFileInfo(dir).canonicalFilePath(),
                 QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
                     .absolutePath());
    }

    // The program folder wins only if it exists and can be written to; otherwise the choice falls
    // to a subfolder of the generic data folder.
    void chooseDataDir_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("usesProgramDir");
        QTest::newRow("writable program folder") << "writable" << true;
        QTest::newRow("read-only program folder") << "readonly" << false;
        QTest::newRow("missing program folder") << "missing" << false;
    }
    void chooseDataDir() {
        QFETCH(QString, mode);
        QFETCH(bool, usesProgramDir);
        // Permission bits don't stop root from writing, so the read-only row can't be set up for
        // that user.
        if (mode == QLatin1String("readonly") && ::geteuid() == 0)
            QSKIP("root may write into read-only folders");
        QTemporaryDir tmp;
        const QString program = tmp.path() + QStringLiteral("/program folder");
        const QString generic = tmp.path() + QStringLiteral("/share");
        if (mode != QLatin1String("missing"))
            QVERIFY(QDir().mkpath(program));
        // Execute permission stays on so that the folder can still be entered; writing is the one
        // thing taken away.
        if (mode == QLatin1String("readonly"))
            QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        const QString chosen = sys::chooseDataDir(program, generic);
        // Write permission comes back before the comparison, which returns early on failure, so
        // the temporary folder can still be cleared away. In the "missing" row the result of this
        // call is ignored.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Either answer ends in a slash, so callers can append a file name directly.
        QCOMPARE(chosen, usesProgramDir ? program + QLatin1Char('/')
                                        : generic + QStringLiteral("/brenvik-suite/"));
    }

    // Two missing folder levels, one with blanks in its name, show that dataDir creates the whole
    // path. The second half shows that the variable is read on each call: the same process gets
    // the program folder as soon as the override is gone.
    void dataDirOverrideIsCreatedAndShared() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/data with spaces/nested");
        qputenv(sys::kDataDirEnv, QFile::encodeName(dir));
        QCOMPARE(sys::dataDir(), dir + QLatin1Char('/'));
        QVERIFY(QFileInfo(dir).isDir());
        QCOMPARE(sys::dataPath(QStringLiteral("Options.bvs")),
                 dir + QStringLiteral("/Options.bvs"));
        qunsetenv(sys::kDataDirEnv);
        // The build folder is writable, so without the override the program folder is used.
        QCOMPARE(sys::dataDir(), sys::appDir());
    }

    // An address passes with the scheme http or https in upper or lower case, a host, and optional
    // blanks around it. The rejected rows cover other schemes, a missing host and text that is no
    // web address at all.
    void openUrl_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("http") << "http://example.com/kestrova.html" << true;
        QTest::newRow("https with query") << "https://example.com/a?b=c&d=e" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://example.com/" << true;
        QTest::newRow("surrounding blanks") << "  http://example.com  " << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:text/html,hi" << false;
        QTest::newRow("ftp") << "ftp://example.com/" << false;
        QTest::newRow("no host") << "http://" << false;
        QTest::newRow("bare path") << "/usr/bin/xterm" << false;
        QTest::newRow("command text") << "xterm -e sh" << false;
        QTest::newRow("empty") << "" << false;
    }
    void openUrl() {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        QList<QUrl> opened;
        sys::setUrlOpenerForTesting([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        const core::Status status = sys::openUrl(address);
        QCOMPARE(status.ok(), opens);
        // A rejected address must not reach the opener at all, even though an error is returned as
        // well.
        QCOMPARE(opened.size(), opens ? 1 : 0);
        // QUrl lower-cases the scheme, so the HTTPS row passes this case-sensitive test. The guard
        // keeps first() off an empty list.
        if (opens)
            QVERIFY(opened.first().scheme().startsWith(QLatin1String("http")));
    }

    void openFolderAndFile() {
        QTemporaryDir tmp;
        const QString file = tmp.path() + QStringLiteral("/a b.txt");
        QVERIFY(writeFile(file, "x"));
        QList<QUrl> opened;
        bool answer = true;
        sys::setUrlOpenerForTesting([&](const QUrl& url) {
            opened.append(url);
            return answer;
        });
        // The two accepted calls reach the opener as local file URLs in call order. The three
        // mismatched ones after them, a file as folder, a folder as file and a missing file, fail
        // without adding to the list.
        QVERIFY(sys::openFolder(tmp.path()).ok());
        QVERIFY(sys::openFile(file).ok());
        QCOMPARE(opened, (QList<QUrl>{QUrl::fromLocalFile(tmp.path()), QUrl::fromLocalFile(file)}));
        QVERIFY(!sys::openFolder(file).ok());
        QVERIFY(!sys::openFile(tmp.path()).ok());
        QVERIFY(!sys::openFile(tmp.path() + QStringLiteral("/missing")).ok());
        QCOMPARE(opened.size(), 2);
        answer = false; // the desktop refuses: reported, not swallowed
        QVERIFY(!sys::openFolder(tmp.path()).ok());
        // A shipped page is missing only when it is not there; a refusing desktop is another
        // answer, and a folder or a missing file is never handed to the desktop.
        opened.clear();
        // The opener is called even when it then refuses, so this attempt and the successful one
        // below leave two entries for the same file.
        QCOMPARE(sys::openShippedPage(file), sys::PageOpen::DesktopFailed);
        answer = true;
        QCOMPARE(sys::openShippedPage(file), sys::PageOpen::Opened);
        QCOMPARE(opened, (QList<QUrl>{QUrl::fromLocalFile(file), QUrl::fromLocalFile(file)}));
        QCOMPARE(sys::openShippedPage(tmp.path()), sys::PageOpen::Missing);
        QCOMPARE(sys::openShippedPage(tmp.path() + QStringLiteral("/missing.html")),
                 sys::PageOpen::Missing);
        // Still two entries: both Missing answers were given without asking the opener.
        QCOMPARE(opened.size(), 2);
        sys::setUrlOpenerForTesting({});
    }

    // The numbers must match the SUITE_VERSION_RECORD line in sys_child.cpp; change both together.
    void versionRecordOfAProgram() {
        quint16 a = 0, b = 0, c = 0, d = 0;
        QVERIFY(sys::readVersionRecord(kChild, a, b, c, d));
        QCOMPARE((QList<quint16>{a, b, c, d}), (QList<quint16>{3, 14, 159, 2653}));
    }

    // In the "self" row the file is this test program, which contains the reader and the pieces of
    // a marker but no complete record.
    void versionRecordAbsent_data() {
        QTest::addColumn<QString>("which");
        QTest::newRow("a program that only reads records") << "self";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("bad check value") << "badcheck";
        QTest::newRow("record cut short at the end") << "truncated";
    }
    void versionRecordAbsent() {
        QFETCH(QString, which);
        QTemporaryDir tmp;
        // The "missing" row has no branch below: the path is simply never created.
        QString path = tmp.path() + QStringLiteral("/file");
        if (which == QLatin1String("self"))
            path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        else if (which == QLatin1String("empty"))
            QVERIFY(writeFile(path, {}));
        else if (which == QLatin1String("badcheck"))
            QVERIFY(writeFile(path, QByteArray(100, 'x') + recordBytes(1, 2, 3, 4, false)));
        else if (which == QLatin1String("truncated"))
            QVERIFY(writeFile(path, QByteArray(100, 'x') + recordBytes(1, 2, 3, 4).left(20)));
        // Starting from 7 instead of 0 shows that a failed read leaves the caller's variables
        // untouched.
        quint16 a = 7, b = 7, c = 7, d = 7;
        QVERIFY(!sys::readVersionRecord(path, a, b, c, d));
        QCOMPARE((QList<quint16>{a, b, c, d}), (QList<quint16>{7, 7, 7, 7}));
    }

    // The offset is where the valid record starts. With a border at 1048576, delta -21 puts 21
    // bytes before it and 1 after, -11 splits the record 11 and 11, -1 leaves a single byte before
    // it, and 0 starts it exactly on the border.
    void versionRecordAcrossReadBlocks_data() {
        QTest::addColumn<int>("offset");
        // The reader works in 1 MiB blocks; records at and around a block border.
        for (int delta : {-21, -11, -1, 0})
            QTest::addRow("border%+d", delta) << (1 << 20) + delta;
        // At 5000 both the decoy and the valid record lie in the first block, so this row tests
        // the search alone, without a border.
        QTest::newRow("after a decoy") << 5000;
    }
    void versionRecordAcrossReadBlocks() {
        QFETCH(int, offset);
        QTemporaryDir tmp;
        const QString path = tmp.path() + QStringLiteral("/big");
        QByteArray bytes(offset, '\0');
        // Replaces 22 bytes by 22, so the length, and with it the offset of the valid record,
        // stays the same. The reader has to go on searching after a marker whose check value
        // fails.
        bytes.replace(100, 22, recordBytes(9, 9, 9, 9, false)); // a decoy with a bad check
        // 65535 is the largest value a field can hold. The 3000 bytes behind the record keep it
        // away from the end of the file.
        bytes += recordBytes(1, 0, 0, 65535) + QByteArray(3000, 'z');
        QVERIFY(writeFile(path, bytes));
        quint16 a = 0, b = 0, c = 0, d = 0;
        QVERIFY(sys::readVersionRecord(path, a, b, c, d));
        QCOMPARE((QList<quint16>{a, b, c, d}), (QList<quint16>{1, 0, 0, 65535}));
    }

    // A missing path is an error here, while freeDiskMB climbs to an existing folder instead.
    void freeDiskBytes() {
        QTemporaryDir tmp;
        const auto free = sys::freeDiskBytes(tmp.path());
        QVERIFY2(free.ok(), qPrintable(free.errorText()));
        QVERIFY(*free > 0);
        QVERIFY(!sys::freeDiskBytes(tmp.path() + QStringLiteral("/missing")).ok());
    }

    void freeDiskMB() {
        QTemporaryDir dir;
        const qint64 here = sys::freeDiskMB(dir.path());
        QVERIFY(here > 0);
        // A path yet to be made reports the space of its nearest existing folder.
        const qint64 later = sys::freeDiskMB(dir.path() + "/not/yet/made.mp4");
        // Other programs may write to the disk between the two readings, so they only have to
        // agree to within 64 MB.
        QVERIFY(qAbs(later - here) < 64);
        QCOMPARE(sys::freeDiskMB(""), qint64(0));
    }

    // Exact halves go to the even neighbour: 1572864 bytes are 1.5 MiB and give 2, and 2621440
    // bytes are 2.5 MiB and also give 2. One byte decides around the first half: 524288 gives 0,
    // 524289 gives 1.
    void rounding_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("mib");
        const qint64 m = 1048576;
        QTest::newRow("zero") << qint64(0) << qint64(0);
        QTest::newRow("negative") << qint64(-1) << qint64(0);
        QTest::newRow("below half") << m / 2 - 1 << qint64(0);
        QTest::newRow("half to even 0") << m / 2 << qint64(0);
        QTest::newRow("one and half to even 2") << m + m / 2 << qint64(2);
        QTest::newRow("two and half to even 2") << 2 * m + m / 2 << qint64(2);
        QTest::newRow("above half") << m / 2 + 1 << qint64(1);
    }
    void rounding() {
        QFETCH(qint64, bytes);
        QFETCH(qint64, mib);
        QCOMPARE(sys::bytesToRoundedMB(bytes), mib);
    }

    // Only shut down, hibernate and stand by ask the login manager.
    void afterDonePowerAction_data() {
        // The number is the stored after-done choice. Values outside 0 to 5 must give no action,
        // so an unknown setting can't switch the machine off.
        QTest::addColumn<int>("afterDone");
        QTest::addColumn<QString>("method"); // empty: no power request
        QTest::newRow("0 nothing") << 0 << QString();
        QTest::newRow("1 open folder") << 1 << QString();
        QTest::newRow("2 close program") << 2 << QString();
        QTest::newRow("3 shut down") << 3 << "PowerOff";
        QTest::newRow("4 hibernate") << 4 << "Hibernate";
        QTest::newRow("5 stand by") << 5 << "Suspend";
        QTest::newRow("6 unknown") << 6 << QString();
        QTest::newRow("-1 unknown") << -1 << QString();
    }
    void afterDonePowerAction() {
        QFETCH(int, afterDone);
        QFETCH(QString, method);
        const auto action = sys::afterDonePowerAction(afterDone);
        QCOMPARE(action.has_value(), !method.isEmpty());
        // The optional is empty for rows without a power request and must not be dereferenced
        // then.
        if (action)
            QCOMPARE(sys::powerActionMethod(*action), method);
    }

    // No optical disc is mounted where tests run: folders and files of the ordinary file
    // systems, and paths that do not exist, are never taken for one.
    void opticalMedium() {
        // Uses the machine's real mount table, as no test table is set here. A missing path and an
        // empty one must answer no as well.
        QTemporaryDir tmp;
        QVERIFY(!sys::isOpticalMedium(tmp.path()));
        QVERIFY(writeFile(tmp.path() + QStringLiteral("/a.mp4"), "x"));
        QVERIFY(!sys::isOpticalMedium(tmp.path() + QStringLiteral("/a.mp4")));
        QVERIFY(!sys::isOpticalMedium(tmp.path() + QStringLiteral("/missing")));
        QVERIFY(!sys::isOpticalMedium(QString()));
    }

    // The mount table decides by the longest mount point holding the path: a disc's file
    // system, an optical drive's device or a read-only mount; a blank in a mount point is
    // written as \040 there.
    void opticalMediumFromTheMountTable_data() {
        // The rows take the criteria apart: udf is writable on an ordinary device, so the file
        // system type alone decides; sr0 has neither a disc type nor ro, so the device decides;
        // the read-only ext4 row has only its mount option.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("optical");
        QTest::newRow("iso9660") << "/dev/loop3 %1 iso9660 ro 0 0" << true;
        QTest::newRow("udf") << "/dev/sdb1 %1 udf rw 0 0" << true;
        QTest::newRow("drive") << "/dev/sr0 %1 auto rw 0 0" << true;
        QTest::newRow("read-only") << "/dev/sdc1 %1 ext4 ro,relatime 0 0" << true;
        QTest::newRow("writable") << "/dev/sdc1 %1 ext4 rw,relatime 0 0" << false;
    }
    void opticalMediumFromTheMountTable() {
        QFETCH(QString, entry);
        QFETCH(bool, optical);
        QTemporaryDir tmp;
        const QString point = tmp.path() + QStringLiteral("/my disc");
        QVERIFY(QDir().mkpath(point + QStringLiteral("/VIDEO_TS")));
        // The canonical path is used because a mount table lists resolved paths, and the temporary
        // folder may be reached through a link. The blank is then written the way the table writes
        // it.
        const QString escaped = QDir(point).canonicalPath().replace(u' ', QLatin1String("\\040"));
        const QString table = tmp.path() + QStringLiteral("/mounts");
        QVERIFY(writeFile(table, ("/dev/sda1 / ext4 rw 0 0\n" + entry.arg(escaped) +
                                  "\n/dev/sda2 " + QDir(point).canonicalPath() + "x ext4 ro 0 0\n")
                                     .toUtf8()));
        sys::setMountTableForTesting(table);
        // VIDEO_TS lies under both "/" and the disc's mount point; the longer one must win, or the
        // writable root entry would answer for each row.
        QCOMPARE(sys::isOpticalMedium(point + QStringLiteral("/VIDEO_TS")), optical);
        // The parent folder lies outside the disc's mount point, so it falls back to the writable
        // root entry.
        QVERIFY(!sys::isOpticalMedium(tmp.path()));
        // Goes back to the system's own table for the cases that follow.
        sys::setMountTableForTesting({});
    }

    // Devices come first; a mounted file system counts only when it holds VIDEO_TS, and a
    // space in the mount table's path is unescaped.
    void dvdSources() {
        QTemporaryDir tmp;
        const QString disc = tmp.path() + QStringLiteral("/my disc");
        const QString plain = tmp.path() + QStringLiteral("/plain");
        QVERIFY(QDir().mkpath(disc + QStringLiteral("/VIDEO_TS")));
        QVERIFY(QDir().mkpath(plain));
        QByteArray escaped = QFile::encodeName(disc);
        escaped.replace(' ', "\\040");
        // The seam replaces both inputs, the list of drives and the text of the mount table, so
        // the result doesn't depend on the machine's hardware.
        sys::DriveSeam seam;
        seam.devices = [] { return QStringList{QStringLiteral("/dev/sr0")}; };
        seam.mountTable = [&] {
            return "/dev/sda1 / ext4 rw 0 0\n/dev/sr1 " + escaped + " udf ro 0 0\n/dev/sdb1 " +
                   QFile::encodeName(plain) + " vfat rw 0 0\n";
        };
        // The drive comes first, then the disc's folder, unescaped and with a slash added. "/" and
        // the plain folder are mounted too but hold no VIDEO_TS, so they are left out.
        QCOMPARE(sys::dvdSources(seam), (QStringList{QStringLiteral("/dev/sr0"), disc + u'/'}));
        seam.devices = [] { return QStringList(); };
        seam.mountTable = [] { return QByteArray(); };
        QVERIFY(sys::dvdSources(seam).isEmpty());
    }

    void startProgramPassesArgumentsExactly() {
        QTemporaryDir tmp;
        const QString folder = tmp.path() + QStringLiteral("/program folder/with spaces");
        const QString program = copyChild(folder, QStringLiteral("child prog"));
        QVERIFY(!program.isEmpty());
        const QString out = tmp.path() + QStringLiteral("/report");
        // Each argument would change if a shell or a joined command line came in between: the
        // empty one would vanish, "two words" would split, and $HOME, the backquotes and * would
        // be expanded.
        const QStringList awkward{QStringLiteral("12345"),
                                  QStringLiteral("/ADE"),
                                  QString(),
                                  QStringLiteral("two words"),
                                  QStringLiteral("\"quoted\" 'single'"),
                                  QStringLiteral("$HOME;echo x|cat `id` *"),
                                  QStringLiteral("変換 ü"),
                                  QStringLiteral("line\nbreak")};

        // Descriptors opened without close-on-exec must still not reach the child.
        const int leaky = ::open("/dev/null", O_RDONLY);
        // Both pipe ends are left inheritable as well, so three stray descriptors are open while
        // the child starts.
        int pipeFds[2];
        QVERIFY(leaky >= 0 && ::pipe(pipeFds) == 0);

        const auto pid = sys::startProgram(
            program, QStringList{QStringLiteral("report"), out} + awkward, tmp.path());
        ::close(leaky);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        QVERIFY2(pid.ok(), qPrintable(pid.errorText()));
        // The report is complete only once the child has ended, so this wait has to come before
        // the file is read. Exit status 0 also means the helper wrote it without an error.
        QCOMPARE(waitExit(*pid), 0);

        const auto report = readReport(out);
        QStringList args = report.values(QStringLiteral("arg"));
        std::reverse(args.begin(), args.end()); // QMultiMap gives the newest first
        QCOMPARE(args, awkward);
        QStringList fds = report.values(QStringLiteral("fd"));
        fds.sort();
        // Only standard input, output and error may be open in the child. The helper leaves out
        // the descriptor it uses for the listing itself, so that one can't cause a false alarm.
        for (const QString& fd : fds)
            QVERIFY2(fd.toInt() <= 2,
                     qPrintable(QStringLiteral("inherited descriptor %1").arg(fd)));
        // A session of its own: the child leads it.
        QCOMPARE(report.value(QStringLiteral("sid")), report.value(QStringLiteral("pid")));
        // getcwd gives the resolved path, so the expected folder is resolved too.
        QCOMPARE(report.value(QStringLiteral("cwd")), QFileInfo(tmp.path()).canonicalFilePath());
    }

    // Each of these must fail in startProgram itself, with an error text. A child that starts and
    // then dies would hand the caller a pid and no reason.
    void startProgramRefuses_data() {
        QTest::addColumn<QString>("which");
        QTest::newRow("missing file") << "missing";
        QTest::newRow("not executable") << "plain";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("missing working folder") << "badcwd";
    }
    void startProgramRefuses() {
        QFETCH(QString, which);
        QTemporaryDir tmp;
        QString program = tmp.path() + QStringLiteral("/missing");
        QString cwd;
        if (which == QLatin1String("plain")) {
            program = tmp.path() + QStringLiteral("/plain");
            // The content is a valid script, so the missing execute permission is the only reason
            // to refuse it.
            QVERIFY(writeFile(program, "#!/bin/sh\n"));
        } else if (which == QLatin1String("folder")) {
            program = tmp.path();
        } else if (which == QLatin1String("badcwd")) {
            // The program itself is fine here, so the error can only come from the working folder.
            program = kChild;
            cwd = tmp.path() + QStringLiteral("/missing");
        }
        const auto pid =
            sys::startProgram(program, {QStringLiteral("exit"), QStringLiteral("0")}, cwd);
        QVERIFY(!pid.ok());
        QVERIFY(!pid.errorText().isEmpty());
    }

    void childOutlivesItsStarter_data() {
        QTest::addColumn<bool>("killStarter");
        QTest::newRow("starter exits") << false;
        QTest::newRow("starter killed with SIGKILL") << true;
    }
    // Three generations take part: this test runs a starter, which starts a grandchild in
    // "outlive" mode. The grandchild polls its parent's pid every 20 ms, up to 500 times or about
    // 10 s, and writes its file only after the starter is gone.
    void childOutlivesItsStarter() {
        QFETCH(bool, killStarter);
        QTemporaryDir tmp;
        const QString alive = tmp.path() + QStringLiteral("/alive");
        const QString pidFile = tmp.path() + QStringLiteral("/pid");
        QProcess starter;
        // No pipes: the grandchild keeps the starter's standard streams open after it is gone.
        starter.setStandardOutputFile(pidFile);
        starter.setStandardErrorFile(QProcess::nullDevice());
        starter.start(kChild, {killStarter ? QStringLiteral("spawn-then-wait")
                                           : QStringLiteral("spawn-then-exit"),
                               kChild, alive});
        QVERIFY(starter.waitForStarted());
        // The starter prints the pid only after startProgram has succeeded, so once the file has
        // content the grandchild exists and the starter may be killed.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pidFile).size() > 0, 10000);
        if (killStarter)
            starter.kill();
        // The wait above may already have noticed the starter's end, and waitForFinished returns
        // false for a process that is no longer running, so the state is asked first.
        QVERIFY(starter.state() == QProcess::NotRunning || starter.waitForFinished(10000));
        if (!killStarter)
            QCOMPARE(starter.exitCode(), 0);
        // The grandchild notices its starter is gone and reports that it still runs.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(alive).size() > 0, 10000);
    }

    // A normal end reports the child's own exit status and an end by signal reports -1. The killed
    // child would sleep for 20 s, longer than the 10 s wait, so its end can only come from the
    // kill.
    void watcherReportsTheEnd_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("kill");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("exit 0") << QStringList{QStringLiteral("exit"), QStringLiteral("0")} << false
                                << 0;
        QTest::newRow("exit 7") << QStringList{QStringLiteral("exit"), QStringLiteral("7")} << false
                                << 7;
        QTest::newRow("killed") << QStringList{QStringLiteral("sleep"), QStringLiteral("20000")}
                                << true << -1;
    }
    void watcherReportsTheEnd() {
        QFETCH(QStringList, args);
        QFETCH(bool, kill);
        QFETCH(int, exitCode);
        const auto pid = sys::startProgram(kChild, args);
        QVERIFY(pid.ok());
        sys::ProcessWatcher watcher(*pid);
        QThread* deliveredOn = nullptr;
        connect(&watcher, &sys::ProcessWatcher::finished, this,
                [&deliveredOn] { deliveredOn = QThread::currentThread(); });
        // The spy is attached before start(), because a child running "exit" may be gone before
        // the watcher begins and its signal must not be missed.
        QSignalSpy spy(&watcher, &sys::ProcessWatcher::finished);
        watcher.start();
        if (kill)
            ::kill(static_cast<pid_t>(*pid), SIGKILL);
        // Waiting here runs the event loop, which a signal coming from another thread needs in
        // order to be delivered.
        QVERIFY(spy.wait(10000));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toLongLong(), *pid);
        QCOMPARE(spy.at(0).at(1).toInt(), exitCode);
        QCOMPARE(deliveredOn, QThread::currentThread());
        QVERIFY(watcher.hasFinished());
        // Reaped: no zombie is left for the launcher to collect.
        errno = 0;
        // The watcher has already collected the exit status, so the system knows no such child any
        // more: waitpid answers -1 with ECHILD.
        QCOMPARE(::waitpid(static_cast<pid_t>(*pid), nullptr, WNOHANG), -1);
        QCOMPARE(errno, ECHILD);
    }

    void destroyingTheWatcherLeavesTheChildAlone() {
        const auto pid =
            sys::startProgram(kChild, {QStringLiteral("sleep"), QStringLiteral("20000")});
        QVERIFY(pid.ok());
        {
            sys::ProcessWatcher watcher(*pid);
            watcher.start();
            // Gives the watcher time to begin waiting, so that it is destroyed in the middle of
            // its work.
            QTest::qWait(50);
        }
        // Signal 0 sends nothing and only asks whether the process exists. A dead child not yet
        // collected would pass this too, so the next line settles it: 0 from waitpid with WNOHANG
        // means the child is still running and still ours to wait for.
        QCOMPARE(::kill(static_cast<pid_t>(*pid), 0), 0);
        QCOMPARE(::waitpid(static_cast<pid_t>(*pid), nullptr, WNOHANG), 0);
        ::kill(static_cast<pid_t>(*pid), SIGKILL);
        // Collects the killed child, which would otherwise stay as a zombie; -1 confirms that the
        // signal ended it and not its own exit.
        QCOMPARE(waitExit(*pid), -1);
    }
};

// Sets up an application object without a GUI: the signal spies and QProcess get their event loop,
// and no display is needed.
QTEST_GUILESS_MAIN(TestSys)
#include "test_sys.moc"

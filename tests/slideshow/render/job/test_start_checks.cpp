// The start command's checks: disk room at the boundary, gone files, and removing the old
// list files without ever touching a folder behind a link.

#include "slideshow/render/job/start_checks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace job;

class TestStartChecks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void diskRoom_data();
    void diskRoom();
    void missingFilesInListOrder();
    void removeFileOrLink_data();
    void removeFileOrLink();
};

// The estimate is fixed at 300 in diskRoom(). Room equal to it is enough, one less is refused, and
// a negative answer means the free space is unknown, which must not block the start.
void TestStartChecks::diskRoom_data() {
    QTest::addColumn<qint64>("freeMb");
    QTest::addColumn<bool>("ok");
    QTest::newRow("exactly the estimate") << qint64(300) << true;
    QTest::newRow("one MiB less") << qint64(299) << false;
    QTest::newRow("unknown") << qint64(-1) << true;
}

void TestStartChecks::diskRoom() {
    QFETCH(qint64, freeMb);
    QFETCH(bool, ok);
    const QString folder = QStringLiteral("/media/Mixed Case/Videos");
    QString asked;
    // The free-space query is passed in, so the test chooses the answer and also sees which path
    // was asked about.
    const core::Status st = checkDiskRoom(
        folder, 300,
        [&](const QString& f) {
            asked = f;
            return freeMb;
        },
        defaultDiskRoomText());
    QCOMPARE(st.ok(), ok);
    QCOMPARE(asked, folder); // the path as it is, not upper-cased
    if (!ok) {
        // A refusal has to name both the folder and the space found there.
        QVERIFY(st.errorText().contains(folder));
        QVERIFY(st.errorText().contains("299"));
    }
}

void TestStartChecks::missingFilesInListOrder() {
    QTemporaryDir dir;
    QFile f(dir.filePath("here.png"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    std::vector<storyboard::MyRec> recs(3);
    recs[0].ImageFileName = dir.filePath("gone1.png");
    recs[1].ImageFileName = dir.filePath("here.png");
    recs[2].ImageFileName = dir.filePath("gone2.png");
    // Existing files are skipped and the rest keep the order of the records: first gone1, then
    // gone2.
    QCOMPARE(missingFiles(recs), (QStringList{recs[0].ImageFileName, recs[2].ImageFileName}));
}

// Success means that nothing is left at the path, so an absent file counts as success. A real
// folder is the one kind that is refused.
void TestStartChecks::removeFileOrLink_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("ok");
    QTest::newRow("file") << "file" << true;
    QTest::newRow("absent") << "absent" << true;
    QTest::newRow("link to a folder") << "dirlink" << true;
    QTest::newRow("dangling link") << "dangling" << true;
    QTest::newRow("folder") << "dir" << false;
}

void TestStartChecks::removeFileOrLink() {
    QFETCH(QString, kind);
    QFETCH(bool, ok);
    QTemporaryDir dir;
    // The link's target holds a file, so that a removal which followed the link would be noticed
    // at the end.
    const QString target = dir.filePath("kept");
    QVERIFY(QDir().mkpath(target));
    QFile inside(target + "/inside.txt");
    QVERIFY(inside.open(QIODevice::WriteOnly));
    inside.close();
    const QString path = dir.filePath("lastimage.lif");
    // The kind "absent" matches no branch, which leaves the path uncreated.
    if (kind == "file") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (kind == "dirlink") {
        QVERIFY(QFile::link(target, path));
    } else if (kind == "dangling") {
        QVERIFY(QFile::link(dir.filePath("nowhere"), path));
    } else if (kind == "dir") {
        // The subfolder shows afterwards that a refused folder kept its content.
        QVERIFY(QDir().mkpath(path + "/sub"));
    }
    // The qualifier is needed: inside this class the plain name finds the test method, which hides
    // the function of the same name.
    const core::Status st = job::removeFileOrLink(path);
    QCOMPARE(st.ok(), ok);
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to prove
    // that the link itself is gone.
    if (ok)
        QVERIFY(!QFileInfo(path).exists() && !QFileInfo(path).isSymLink());
    else
        QVERIFY(QFileInfo(path + "/sub").isDir());
    // What a link pointed to is never touched.
    QVERIFY(QFileInfo::exists(target + "/inside.txt"));
}

QTEST_GUILESS_MAIN(TestStartChecks)
#include "test_start_checks.moc"

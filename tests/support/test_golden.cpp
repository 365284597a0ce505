// The golden-file switch: one variable refreshes every golden, and CI never writes one.

#include "golden.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each row sets the two environment variables, asks the predicate and the writer for their
// verdict, then reads the file back, so a refused write must also leave the old bytes alone.
class TestGolden : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each data row. Without it a row that leaves a variable unset would inherit the
    // value of the row before.
    void cleanup() {
        qunsetenv("SUITE_UPDATE_GOLDEN");
        qunsetenv("CI");
    }

    void refreshOnlyOutsideCi_data() {
        QTest::addColumn<QByteArray>("update"); // empty: unset
        QTest::addColumn<QByteArray>("ci");     // empty: unset
        QTest::addColumn<bool>("writes");
        QTest::newRow("neither") << QByteArray() << QByteArray() << false;
        QTest::newRow("update") << QByteArray("1") << QByteArray() << true;
        // The value of CI counts, not its mere presence: "false" still lets the refresh through.
        QTest::newRow("update, ci false") << QByteArray("1") << QByteArray("false") << true;
        QTest::newRow("update in ci") << QByteArray("1") << QByteArray("true") << false;
        QTest::newRow("update 0") << QByteArray("0") << QByteArray() << false;
        QTest::newRow("ci only") << QByteArray() << QByteArray("true") << false;
    }
    void refreshOnlyOutsideCi() {
        QFETCH(QByteArray, update);
        QFETCH(QByteArray, ci);
        QFETCH(bool, writes);
        if (!update.isEmpty())
            qputenv("SUITE_UPDATE_GOLDEN", update);
        if (!ci.isEmpty())
            qputenv("CI", ci);
        QTemporaryDir dir;
        const QString path = dir.filePath("golden.txt");
        {
            // The inner scope closes and flushes the old file before writeGolden works on the same
            // path.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old\n");
        }
        QCOMPARE(testsupport::updatingGoldens(), writes);
        QCOMPARE(testsupport::writeGolden(path, "new\n"), writes);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), writes ? QByteArray("new\n") : QByteArray("old\n"));
    }
};

QTEST_GUILESS_MAIN(TestGolden)
#include "test_golden.moc"

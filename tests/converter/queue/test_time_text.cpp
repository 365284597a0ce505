// Time texts: the fixed "HH:MM:SS.mmm" form read back from the shared formatter, and the queue's
// short form.

#include "converter/queue/time_text.h"

#include <QTest>

using namespace queue;

class TestTimeText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data() {
        QTest::addColumn<qint64>("us");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00:00.000";
        QTest::newRow("65.25 s") << qint64(65250000) << "00:01:05.250";
        QTest::newRow("1h2m3.004") << qint64(3723004000) << "01:02:03.004";
        QTest::newRow("100 hours") << qint64(360000) * 1000000 << "100:00:00.000";
        QTest::newRow("over 32 bits") << qint64(2147483648) << "00:35:47.483";
    }
    void roundTrip() {
        QFETCH(qint64, us);
        QFETCH(QString, text);
        QCOMPARE(files::formatDuration(files::DurationStyle::ClockMillis, us), text);
        // Sub-millisecond parts are not kept by the text.
        QCOMPARE(timeStrToDuration(text), us / 1000 * 1000);
    }

    void unreadable_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("us");
        QTest::newRow("letters in hours") << "ab:01:05.250" << qint64(1);
        QTest::newRow("letters in seconds") << "00:01:xx.250" << qint64(1);
        QTest::newRow("empty") << "" << qint64(1);
        QTest::newRow("no colon") << "12345" << qint64(1);
        QTest::newRow("short") << "00:01" << qint64(1);
        QTest::newRow("bad millis count as 0") << "00:00:02.abc" << qint64(2000000);
        QTest::newRow("no millis") << "00:00:02" << qint64(2000000);
    }
    void unreadable() {
        QFETCH(QString, text);
        QFETCH(qint64, us);
        QCOMPARE(timeStrToDuration(text), us);
    }

    void shortForm_data() {
        QTest::addColumn<qint64>("us");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::newRow("mm:ss") << qint64(65250000) << 0 << "01:05";
        QTest::newRow("millis") << qint64(65250000) << 1 << "01:05.250";
        QTest::newRow("hour") << qint64(3723004000) << 0 << "1:02:03";
        QTest::newRow("hours millis") << qint64(3723004000) << 1 << "1:02:03.004";
        QTest::newRow("just under an hour") << qint64(3599999999) << 0 << "59:59";
    }
    void shortForm() {
        QFETCH(qint64, us);
        QFETCH(int, mode);
        QFETCH(QString, text);
        QCOMPARE(getTimeStr(us, mode), text);
    }

    void elapsedRemaining() {
        QCOMPARE(elapsedRemainingText(100, 0, 5), QString("00:00 / 00:00"));
        QCOMPARE(elapsedRemainingText(100, 200, 5), QString("00:05 / 00:00"));
        // A quarter done in 10 s leaves 30 s.
        QCOMPARE(elapsedRemainingText(400, 100, 10), QString("00:10 / 00:30"));
        QCOMPARE(elapsedRemainingText(1, 1, 3700), QString("1:01:40 / 00:00"));
    }
};

QTEST_APPLESS_MAIN(TestTimeText)
#include "test_time_text.moc"

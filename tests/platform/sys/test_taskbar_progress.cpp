// Taskbar progress: what each state shows on the launcher entry, the one percentage scale,
// and that an update goes out only when what the icon shows changes.

#include "platform/sys/taskbar_progress.h"

#include <QTest>

// Each slot builds its own bar with a lambda in place of the real sender, so the property maps the
// bar would send are captured and checked directly, and no state carries over between tests.
class TestTaskbarProgress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void states_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("urgent");
        QTest::addColumn<double>("progress");
        // Hiding the bar keeps its share: the 50 percent set beforehand still goes out as 0.5. Id
        // 5 gives the same result as id 0.
        QTest::newRow("0 none") << 0 << false << false << 0.5;
        QTest::newRow("5 none") << 5 << false << false << 0.5;
        // The one row where the share drops to 0.0 although the percentage was set to 50.
        QTest::newRow("1 indeterminate") << 1 << true << false << 0.0;
        QTest::newRow("2 normal") << 2 << true << false << 0.5;
        QTest::newRow("3 error") << 3 << true << true << 0.5;
        QTest::newRow("4 paused") << 4 << true << false << 0.5;
    }
    void states() {
        QFETCH(int, id);
        QFETCH(bool, visible);
        QFETCH(bool, urgent);
        QFETCH(double, progress);
        QVariantMap last;
        sys::TaskbarProgress bar("fotavia.desktop", [&](const QVariantMap& p) { last = p; });
        bar.setState(sys::TaskbarState::Normal);
        bar.setPercent(50);
        // For id 2 the state is already Normal, so last still holds the map sent by
        // setPercent(50).
        bar.setState(sys::taskbarStateFromId(id));
        QCOMPARE(last.value("progress-visible").toBool(), visible);
        QCOMPARE(last.value("urgent").toBool(), urgent);
        QCOMPARE(last.value("progress").toDouble(), progress);
    }

    void percentIsClampedAndSentAsAShare() {
        QList<QVariantMap> sent;
        sys::TaskbarProgress bar("transvia.desktop", [&](const QVariantMap& p) { sent << p; });
        bar.setState(sys::TaskbarState::Normal);
        // 250 is cut to 100 and sent as 1.0; below, -3 becomes 0 and 25 goes out as 0.25.
        bar.setPercent(250);
        QCOMPARE(bar.percent(), 100.0);
        QCOMPARE(sent.last().value("progress").toDouble(), 1.0);
        bar.setPercent(-3);
        QCOMPARE(bar.percent(), 0.0);
        QCOMPARE(sent.last().value("progress").toDouble(), 0.0);
        bar.setPercent(25);
        QCOMPARE(sent.last().value("progress").toDouble(), 0.25);
    }

    void unchangedValuesSendNothing() {
        int updates = 0;
        sys::TaskbarProgress bar("transvia.desktop", [&](const QVariantMap&) { ++updates; });
        // None and 0 are the starting values, so neither call may send.
        bar.setState(sys::TaskbarState::None);
        bar.setPercent(0);
        QCOMPARE(updates, 0);
        bar.setState(sys::TaskbarState::Paused);
        bar.setState(sys::TaskbarState::Paused);
        bar.setPercent(40);
        bar.setPercent(40);
        // One update for the change to Paused and one for 40; the repeats add none.
        QCOMPARE(updates, 2);
        QCOMPARE(bar.state(), sys::TaskbarState::Paused);
    }
};

QTEST_GUILESS_MAIN(TestTaskbarProgress)
#include "test_taskbar_progress.moc"

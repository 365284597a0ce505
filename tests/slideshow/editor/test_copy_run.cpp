// The copy to all slides' worker pool: never more works at once than workers, every store on
// the main thread in finishing order with each problem told once, finishNow() storing what is
// left without the event loop, and a run destroyed mid-way storing nothing more.

#include "slideshow/editor/copy_run.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace editor;

namespace {

// Works that hold until the gate lets them go, counting how many run at once.
struct Gate {
    QSemaphore open;
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    std::atomic<int> started{0};
    int stored = 0;
    bool storedOffMain = false;

    CopyWork work(int index, QStringList problems) {
        return [this, index, problems]() -> CopyStore {
            ++started;
            const int now = ++running;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            open.acquire();
            --running;
            return [this, index, problems] {
                ++stored;
                storedOffMain |= QThread::currentThread() != QCoreApplication::instance()->thread();
                return CopyStored{index, problems};
            };
        };
    }
};

} // namespace

class CopyRunTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void poolAndStores();
    void finishNowAndDestroy();
};

void CopyRunTest::poolAndStores() {
    Gate gate;
    CopyRun run(4);
    QCOMPARE(run.workers(), 4);
    QSignalSpy advanced(&run, &CopyRun::advanced);
    QSignalSpy finished(&run, &CopyRun::finished);
    std::vector<CopyWork> works;
    for (int i = 0; i < 7; ++i)
        works.push_back(gate.work(
            i, {i % 2 ? QStringLiteral("odd") : QStringLiteral("even"), QStringLiteral("every")}));
    run.start(std::move(works));
    QVERIFY(run.running());
    QTRY_COMPARE(gate.running.load(), 4); // the pool fills up, and no further
    gate.open.release(7);
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(gate.most.load(), 4);
    QCOMPARE(gate.stored, 7);
    QVERIFY(!gate.storedOffMain);
    QCOMPARE(advanced.size(), 7);
    QList<int> items;
    for (int i = 0; i < advanced.size(); ++i) {
        QCOMPARE(advanced[i][1].toInt(), i + 1);
        QCOMPARE(advanced[i][2].toInt(), 7);
        items << advanced[i][0].toInt();
    }
    std::sort(items.begin(), items.end());
    QCOMPARE(items, QList<int>({0, 1, 2, 3, 4, 5, 6}));
    QStringList told = finished[0][0].toStringList();
    QCOMPARE(told.size(), 3);
    told.sort();
    QCOMPARE(told, QStringList({"even", "every", "odd"}));
    QVERIFY(!run.running());

    // A second run on the same pool; an empty one finishes at once.
    run.start({});
    QCOMPARE(finished.size(), 2);
    QVERIFY(finished[1][0].toStringList().isEmpty());
}

void CopyRunTest::finishNowAndDestroy() {
    {
        Gate gate;
        CopyRun run(2);
        QSignalSpy finished(&run, &CopyRun::finished);
        std::vector<CopyWork> works;
        for (int i = 0; i < 5; ++i)
            works.push_back(gate.work(i, {}));
        run.start(std::move(works));
        std::thread opener([&] { gate.open.release(5); });
        run.finishNow(); // no event loop: every store runs inside
        opener.join();
        QCOMPARE(gate.stored, 5);
        QCOMPARE(finished.size(), 1);
        QCoreApplication::processEvents(); // the queued notices find nothing more
        QCOMPARE(finished.size(), 1);
    }
    {
        Gate gate;
        auto run = std::make_unique<CopyRun>(2);
        std::vector<CopyWork> works;
        for (int i = 0; i < 6; ++i)
            works.push_back(gate.work(i, {}));
        run->start(std::move(works));
        QTRY_COMPARE(gate.running.load(), 2);
        // Every work may go; the destructor drops those not started and waits for the rest,
        // whose stores are queued to the run and go with it.
        gate.open.release(6);
        run.reset();
        QCoreApplication::processEvents();
        QCOMPARE(gate.stored, 0);
        QVERIFY(gate.started.load() <= 6);
    }
}

QTEST_GUILESS_MAIN(CopyRunTest)
#include "test_copy_run.moc"

// The read-ahead of a clip's frames: whatever order the reader asks in (in order, the same
// frame again, back, forward past the frames made ahead), it gets the very frame asked for,
// and nothing past the clip's end is made.
#include "platform/script/frame_read_ahead.h"

#include <QTest>

#include <atomic>

using namespace script;

namespace {

// A 2 x 2 picture that carries its frame number in its first luma byte.
Picture numbered(int64_t n) {
    Picture p = Picture::black(2, 2);
    p.y[0] = uint8_t(n);
    return p;
}

} // namespace

class TestFrameReadAhead : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void givesTheFrameAsked_data() {
        QTest::addColumn<QList<int>>("asked");
        QTest::newRow("in order") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("the same frame again") << QList<int>{0, 1, 1, 1, 2, 2, 3};
        QTest::newRow("back") << QList<int>{0, 1, 2, 3, 4, 1, 2, 0};
        QTest::newRow("forward past the frames made") << QList<int>{0, 8, 9, 2, 3};
        QTest::newRow("starting late") << QList<int>{7, 8, 9};
        QTest::newRow("the last frame alone") << QList<int>{9, 9};
    }
    void givesTheFrameAsked() {
        QFETCH(QList<int>, asked);
        std::atomic<int64_t> highest{-1};
        std::atomic<bool> outside{false};
        {
            FrameReadAhead ahead(
                [&](int64_t n) {
                    outside = outside || n < 0 || n >= 10;
                    highest = std::max<int64_t>(highest, n);
                    return numbered(n);
                },
                10, 3);
            for (const int n : asked)
                QCOMPARE(int(ahead.take(n).y[0]), n);
        }
        QVERIFY(!outside);
        QVERIFY(highest <= 9);
    }

    // A reader that goes without taking anything does not hang the read-ahead's end.
    void endsWhileFramesWait() {
        FrameReadAhead ahead([](int64_t n) { return numbered(n); }, 1000, 2);
        QCOMPARE(int(ahead.take(0).y[0]), 0);
    }
};

QTEST_GUILESS_MAIN(TestFrameReadAhead)
#include "test_frame_read_ahead.moc"

// Problems found while drawing on the render thread reach the main thread queued, without
// the render thread waiting; log-only problems stay on the log.

#include "slideshow/render/slide/problem_relay.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

// Hands problems to a relay from a worker thread and from the relay's own thread, then checks
// when, where and in what order its signal arrives. The message texts are checked separately.
class TestSlideProblemRelay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void queuedFromAnotherThread() {
        slide::ProblemRelay relay;
        QThread* mainThread = QThread::currentThread();
        QThread* seenOn = nullptr;
        QStringList files;
        // With `this` as context the lambda runs on the main thread, so `files` and `seenOn` need
        // no lock.
        connect(&relay, &slide::ProblemRelay::problemReported, this,
                [&](const slide::DrawProblem& p) {
                    seenOn = QThread::currentThread();
                    files << p.file;
                });
        std::unique_ptr<QThread> worker(QThread::create([&] {
            relay.report({{slide::ProblemKind::MissingFile, QStringLiteral("a.png"), {}},
                          {slide::ProblemKind::BadEntry, QString(), QStringLiteral("x")},
                          {slide::ProblemKind::UnreadableFile, QStringLiteral("b.png"), {}}});
        }));
        worker->start();
        // wait() blocks without processing events, so deliveries are still pending at the next
        // check.
        QVERIFY(worker->wait(5000));
        // Nothing arrives before the main thread's event loop runs.
        QVERIFY(files.isEmpty());
        // Spins the event loop until two arrive: of the three reported, the BadEntry one emits no
        // signal.
        QTRY_COMPARE(files.size(), 2);
        QCOMPARE(files, (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")}));
        QCOMPARE(seenOn, mainThread);
    }

    void directOnItsOwnThread() {
        slide::ProblemRelay relay;
        QSignalSpy spy(&relay, &slide::ProblemRelay::problemReported);
        relay.report({{slide::ProblemKind::ZeroSize, QStringLiteral("item"), {}}});
        // No event loop has run here, so the signal must be emitted inside report() itself.
        QCOMPARE(spy.count(), 1);
    }

    void defaultTexts() {
        // The name leads this text, but closes the ZeroSize one in parentheses.
        QVERIFY(slide::defaultMessage(slide::ProblemKind::MissingFile, QStringLiteral("a.jpg"))
                    .contains(QStringLiteral("a.jpgファイルが見つかりませんでした")));
        QVERIFY(slide::defaultMessage(slide::ProblemKind::ZeroSize, QStringLiteral("S1"))
                    .endsWith(QStringLiteral("You have to add it again.(S1)")));
    }
};

QTEST_GUILESS_MAIN(TestSlideProblemRelay)
#include "test_slide_problem_relay.moc"

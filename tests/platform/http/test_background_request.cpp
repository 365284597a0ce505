// One request on a thread of its own: its ending comes back on the owner's thread, and the two
// contracts of a destruction while it runs (wait for it, or abandon it), against the tests'
// server on 127.0.0.1.

#include "local_http_server.h"
#include "platform/http/background_request.h"
#include "platform/http/http_client.h"
#include "platform/http/http_get.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace http;
using OnDestroy = BackgroundRequest::OnDestroy;
Q_DECLARE_METATYPE(BackgroundRequest::OnDestroy)

namespace {

// Waits (at most ten seconds) until flag is raised.
bool waitFor(const std::atomic<bool>& flag) {
    for (int i = 0; i < 10000 && !flag.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag.load();
}

} // namespace

class TestBackgroundRequest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<testsupport::LocalHttpServer>(m_dir.filePath("requests.log"));
        QVERIFY(!m_server->base().isEmpty());
    }
    void cleanupTestCase() { m_server.reset(); }

    void endingComesBackOnTheOwnersThread_data() { contracts(); }
    // The body reaches done on the owner's thread, one request at a time, and done may start
    // the next one (a retry).
    void endingComesBackOnTheOwnersThread() {
        QFETCH(OnDestroy, onDestroy);
        BackgroundRequest request(onDestroy);
        auto body = std::make_shared<QByteArray>();
        const QString url = m_server->base() + "/file";
        auto work = [url, body, flag = request.cancelFlag()] {
            ClientOptions options;
            options.cancel = flag.get();
            auto reply = Client(options).get(url);
            *body = reply ? reply->body : QByteArray();
        };
        QList<QThread*> doneOn;
        QList<int> sizes;
        std::function<void()> done = [&] {
            doneOn << QThread::currentThread();
            sizes << int(body->size());
            QVERIFY(!request.running());
            if (doneOn.size() == 1)
                QVERIFY(request.start(work, done));
        };
        QVERIFY(request.start(work, done));
        QVERIFY(request.running());
        QVERIFY(!request.start(work, done));
        QTRY_COMPARE_WITH_TIMEOUT(doneOn.size(), 2, 10000);
        QCOMPARE(doneOn, (QList<QThread*>{QThread::currentThread(), QThread::currentThread()}));
        QCOMPARE(sizes, (QList<int>{100000, 100000}));
        QVERIFY(!request.running());
    }

    void destroyedWhileRunning_data() { contracts(); }
    // The destructor raises the cancel flag, which the request sees; waiting, it returns only
    // once the work has ended; abandoning, at once, the work ending later. done never comes.
    void destroyedWhileRunning() {
        QFETCH(OnDestroy, onDestroy);
        struct Shared {
            std::atomic<bool> gate{false}; // the test lets an abandoned work go on
            std::atomic<bool> ended{false};
            int code = 0;
        };
        auto shared = std::make_shared<Shared>();
        int doneCalls = 0;
        auto request = std::make_unique<BackgroundRequest>(onDestroy);
        const QString url = m_server->base() + "/slow";
        const bool abandon = onDestroy == OnDestroy::Abandon;
        // An abandoned work keeps only what it owns: the shared flag and the shared record.
        request->start(
            [url, shared, abandon, flag = request->cancelFlag()] {
                if (!waitFor(*flag) || (abandon && !waitFor(shared->gate)))
                    return;
                GetOptions options;
                options.cancel = flag;
                auto reply = get(url, options);
                shared->code = reply ? 0 : reply.error().code;
                shared->ended = true;
            },
            [&doneCalls] { ++doneCalls; });
        QVERIFY(request->running());
        request.reset();
        if (abandon) {
            QVERIFY(!shared->ended);
            shared->gate = true;
            QTRY_VERIFY_WITH_TIMEOUT(shared->ended, 10000);
        } else {
            QVERIFY(shared->ended);
        }
        QCOMPARE(shared->code, kCancelled);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(doneCalls, 0);
    }

private:
    static void contracts() {
        QTest::addColumn<OnDestroy>("onDestroy");
        QTest::newRow("waits") << OnDestroy::Wait;
        QTest::newRow("abandons") << OnDestroy::Abandon;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<testsupport::LocalHttpServer> m_server;
};

QTEST_MAIN(TestBackgroundRequest)
#include "test_background_request.moc"

// The update check: the request address, the reading of replies and the window's answer to
// them, against a server of the test's own on 127.0.0.1 (no other host is ever asked). The
// window's boxes are answered by the skin's responder and the pages it opens recorded.

#include "message_answers.h"
#include "platform/sys/shell.h"
#include "slideshow/project/main_window.h"
#include "slideshow/project/render_link.h"
#include "slideshow/project/ui_texts.h"
#include "slideshow/project/update_check.h"
#include "slideshow/project/web_service.h"

#include <QAction>
#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest>

using namespace project;

namespace {

// Answers every GET with one reply; silent: reads the request and never answers.
class ReplyServer {
public:
    // Listens on a free port chosen by the system, which base() then reports. The handlers run in
    // the test's own event loop, so a request is answered only while the test waits with events
    // running.
    ReplyServer() {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One newConnection signal can stand for several waiting connections, so all of them
            // are taken.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    // The request line "GET /path HTTP/1.1" split at spaces has the target at
                    // index 1. value() gives an empty string where an index is missing, so an odd
                    // request is recorded as empty instead of crashing the test.
                    const QList<QByteArray> line = request.split('\n').value(0).split(' ');
                    // Recorded before the silent check, so tests can also count requests that get
                    // no answer.
                    m_paths << QString::fromLatin1(line.value(1));
                    if (silent)
                        return;
                    // Content-Length tells the client where the body ends. disconnectFromHost()
                    // sends the pending bytes before it closes, which keeps the promise of
                    // "Connection: close".
                    socket->write("HTTP/1.1 " + QByteArray::number(status) +
                                  " X\r\nContent-Length: " + QByteArray::number(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                // Deferred deletion, because the signal comes from the socket itself, which must
                // not be destroyed inside its own handler.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString base() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    const QStringList& requests() const { return m_paths; }

    // Read when a request arrives, not at construction, so a test may set these three until it
    // starts the check.
    int status = 200;
    QByteArray body;
    bool silent = false;

private:
    QTcpServer m_server;
    QStringList m_paths;
};

// A shown main window in a temporary folder, with its update service set to the given address. The
// window is declared last because it is built from the members above it. Url opener and window
// handlers refer to this object, so it has to stay where it was made.
struct Harness {
    QTemporaryDir dir;
    AppPaths paths;
    NullDocumentService documents;
    LauncherLink launcher{"", [](const ipc::Target&, const ipc::Message&) {}};
    QList<QUrl> opened;
    std::unique_ptr<MainWindow> window;

    explicit Harness(const QString& service) {
        paths.programDir = dir.path() + "/program/";
        paths.dataDir = dir.path() + "/data/";
        paths.userTempFolder = dir.path() + "/private/";
        QDir().mkpath(paths.programDir);
        QDir().mkpath(paths.tempDir());
        Settings settings;
        settings.outputPath = dir.path() + "/";
        settings.webService = service;
        // Set before the window exists, so no page can reach a real browser. Returning true
        // reports the page as opened.
        sys::setUrlOpenerForTesting([this](const QUrl& url) {
            opened << url;
            return true;
        });
        window = std::make_unique<MainWindow>(paths, settings, launcher,
                                              MainWindow::Services{&documents});
        // One second keeps the rows with a silent server short.
        window->setUpdateReadTimeoutMs(1000);
        window->show();
        window->runFirstActivation();
        // Stopped after the first activation, so the welcome timer cannot fire in the middle of a
        // check.
        window->timerWelcome()->stop();
    }
    ~Harness() {
        // The window goes first, while everything it was given still exists; then the opener is
        // cleared, because it holds a pointer to this harness.
        window.reset();
        sys::setUrlOpenerForTesting({});
    }
    // Runs a check as the user or as the timer, and waits until it has been answered.
    bool check(bool automatic) {
        // The timer path restarts the window's own timer with 1 ms, so its real handler starts the
        // check.
        if (automatic)
            window->timerUpdate()->start(1);
        else
            window->runCommand(Command::CheckForUpdates);
        // Both conditions are needed: just after start(1) no check is running yet and only the
        // active timer shows that one is due. Gives false if ten seconds pass first.
        return QTest::qWaitFor(
            [&] { return !window->updateChecking() && !window->timerUpdate()->isActive(); }, 10000);
    }
};

QStringList textsOf(const QList<skin::MessageRequest>& boxes) {
    QStringList out;
    for (const auto& b : boxes)
        out << b.text;
    return out;
}

// Expected texts are looked up by key, so the tests below do not depend on the wording.
QString dialogText(const char16_t* key) {
    return uiText(u"Dialog", key);
}

} // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addressNamesTheInstallation();
    void repliesAreRead_data();
    void repliesAreRead();
    void currentAndNewerVersions_data();
    void currentAndNewerVersions();
    void quitReplyClosesThroughTheCloseSequence_data();
    void quitReplyClosesThroughTheCloseSequence();
    void failuresAreToldOnceAndRetriedOnce_data();
    void failuresAreToldOnceAndRetriedOnce();
    void closingDuringACheckNeitherWaitsNorCrashes();
    void theUsersProxyServesOtherHostsOnly_data();
    void theUsersProxyServesOtherHostsOnly();
};

void TestUpdateCheck::addressNamesTheInstallation() {
    // The space, slash and ampersand test the escaping: a bare "&" would end the os value early
    // and start a new parameter.
    const QString os = QStringLiteral("Debian GNU/Linux 12 (bookworm) & co");
    // The base ends in a slash here and has none for the banner below; the path must still have a
    // single slash before "update".
    const QUrl url(updateAddress(QStringLiteral("https://service.example/"), os));
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    QCOMPARE(url.path(), QStringLiteral("/update/newver.php"));
    const QUrlQuery query(url);
    QStringList keys;
    for (const auto& item : query.queryItems())
        keys << item.first;
    // Compares a list, so the order of the parameters is fixed as well as their names.
    QCOMPARE(keys, (QStringList{"id", "aid", "machine", "m1", "m2", "sn", "ver", "os", "tid"}));
    QCOMPARE(query.queryItemValue("os", QUrl::FullyDecoded), os);
    QCOMPARE(query.queryItemValue("machine"), query.queryItemValue("m1"));
    // The installed build. The replies in the tests below count as current with this number and as
    // newer with 20170109.
    QCOMPARE(query.queryItemValue("ver"), QStringLiteral("20170108"));
    QVERIFY(query.queryItemValue("sn").isEmpty());
    // The banner's page names the installation the same way.
    const QUrlQuery banner(QUrl(bannerAddress(QStringLiteral("https://service.example"), os)));
    for (const char* key : {"machine", "m1", "m2", "sn", "ver"})
        QCOMPARE(banner.queryItemValue(key), query.queryItemValue(key));
    QCOMPARE(banner.queryItemValue("os", QUrl::FullyDecoded), os);
    // Only a web address is a service.
    for (const char* base : {"file:///srv", "ftp://service.example", "service.example", ""})
        QVERIFY(updateAddress(QString::fromLatin1(base), os).isEmpty());
}

void TestUpdateCheck::repliesAreRead_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("build");
    QTest::addColumn<QString>("homePage");
    QTest::addColumn<bool>("quit");
    // Two leading characters are skipped and the next eight digits are the build:
    // "xx20170108|END|" gives 20170108. Parameters may follow it, each after an "&", up to the end
    // marker.
    QTest::newRow("current") << QByteArray("xx20170108|END|") << true << 20170108 << "" << false;
    QTest::newRow("newer with a page") << QByteArray("xx20170109&u=https://a.example/n&x=1|END|")
                                       << true << 20170109 << "https://a.example/n" << false;
    QTest::newRow("quit") << QByteArray("xx20170109&j=1|END|") << true << 20170109 << "" << true;
    // The same parameter as in the row above, but behind the marker, where it no longer counts.
    QTest::newRow("quit after the end marker")
        << QByteArray("xx20170109|END|&j=1") << true << 20170109 << "" << false;
    // Only the page is lost: the reply stays readable and its build still counts.
    QTest::newRow("a file page is dropped")
        << QByteArray("xx20170109&u=file:///x|END|") << true << 20170109 << "" << false;
    QTest::newRow("no end marker") << QByteArray("xx20170109") << false << 0 << "" << false;
    // The fourth digit is the letter O, so the eight characters are not a number.
    QTest::newRow("no number") << QByteArray("xx2017O109|END|") << false << 0 << "" << false;
    QTest::newRow("too short") << QByteArray("xx2017|END|") << false << 0 << "" << false;
}

void TestUpdateCheck::repliesAreRead() {
    QFETCH(QByteArray, body);
    QFETCH(bool, readable);
    QFETCH(int, build);
    QFETCH(QString, homePage);
    QFETCH(bool, quit);
    const std::optional<UpdateReply> reply = parseUpdateReply(body);
    QCOMPARE(reply.has_value(), readable);
    // An unreadable reply has no fields to compare; the line above has already checked that this
    // was expected.
    if (!reply)
        return;
    QCOMPARE(reply->build, build);
    QCOMPARE(reply->homePage, homePage);
    QCOMPARE(reply->quit, quit);
}

void TestUpdateCheck::currentAndNewerVersions_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("autoChecked");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("pages");
    const QString last = dialogText(u"LastVer");
    const QString found = dialogText(u"FindNewVer");
    // %1: the server's address.
    const QByteArray newer = "xx20170109&u=%1/New|END|";
    const QByteArray filePage = "xx20170109&u=file:///x|END|";
    QTest::newRow("current, user")
        << QByteArray("xx20170108|END|") << false << false << QStringList{last} << QStringList{};
    QTest::newRow("current, timer")
        << QByteArray("xx20170108|END|") << true << true << QStringList{} << QStringList{};
    // The user is told of a newer version even with autoChecked off, and the page opens too. Its
    // address is opened in lower case: the reply says "/New", the opened page is "/new".
    QTest::newRow("newer, user") << newer << false << false << QStringList{found}
                                 << QStringList{"%1/new"};
    // With autoChecked off, a newer version found by the timer shows no box and opens no page; the
    // next row differs only in that flag.
    QTest::newRow("newer, timer") << newer << true << false << QStringList{} << QStringList{};
    QTest::newRow("newer, timer, told")
        << newer << true << true << QStringList{found} << QStringList{"%1/new"};
    // The box still appears, but a file address is not opened.
    QTest::newRow("newer, file page")
        << filePage << false << false << QStringList{found} << QStringList{};
}

void TestUpdateCheck::currentAndNewerVersions() {
    QFETCH(QByteArray, body);
    QFETCH(bool, automatic);
    QFETCH(bool, autoChecked);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, pages);
    ReplyServer server;
    // The port is known only once the server listens, so the address is put into the reply here. A
    // body without "%1" stays as it is.
    server.body = QString::fromLatin1(body).arg(server.base()).toLatin1();
    // Made before the harness and destroyed after it, so it is in place for the window's whole
    // life.
    testsupport::MessageAnswers answers;
    Harness h(server.base());
    h.window->render().outputState().autoUpdateChecked = autoChecked;
    QVERIFY(h.check(automatic));
    QCOMPARE(textsOf(answers.asked), boxes);
    QStringList opened;
    for (const QUrl& url : h.opened)
        opened << url.toString();
    for (QString& page : pages)
        page = page.arg(server.base());
    QCOMPARE(opened, pages);
    // One request in all: a check that succeeds is not repeated, and the window sends none of its
    // own while starting.
    QCOMPARE(server.requests().size(), 1);
    QVERIFY(server.requests()[0].startsWith("/update/newver.php?id=200&aid=0&machine="));
}

void TestUpdateCheck::quitReplyClosesThroughTheCloseSequence_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("not saved, closed") << int(skin::Button::No) << true;
    QTest::newRow("refused") << int(skin::Button::Cancel) << false;
}

void TestUpdateCheck::quitReplyClosesThroughTheCloseSequence() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    ReplyServer server;
    server.body = "xx20170109&j=1|END|";
    testsupport::MessageAnswers answers{skin::Button(answer)};
    Harness h(server.base());
    // A modified document makes the close sequence ask a question. Without it there would be
    // nothing for the Cancel row to refuse.
    h.window->session().currentDocument = h.dir.filePath("show.pad");
    h.window->session().documentModified = true;
    QSignalSpy closing(h.window.get(), &MainWindow::closing);
    QVERIFY(h.check(false));
    // The news first, then the close sequence's question about the modified document.
    QVERIFY(answers.asked.size() >= 2);
    QCOMPARE(answers.asked[0].text, dialogText(u"FindNewVer"));
    // The signal must come exactly once when the window closes and not at all when the user
    // cancels; the harness still owns the window, so it can be asked about its visibility
    // afterwards.
    QCOMPARE(closing.count(), closed ? 1 : 0);
    QCOMPARE(h.window->isVisible(), !closed);
}

void TestUpdateCheck::failuresAreToldOnceAndRetriedOnce_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("closedPort");
    QTest::newRow("no end marker") << QByteArray("xx20170109") << 200 << false << false;
    // The body alone would announce a newer version, so this row fails if the status is ignored.
    QTest::newRow("404") << QByteArray("xx20170109|END|") << 404 << false << false;
    // Ends only through the read timeout of one second that the harness sets.
    QTest::newRow("silent server") << QByteArray() << 200 << true << false;
    QTest::newRow("closed port") << QByteArray() << 200 << false << true;
}

void TestUpdateCheck::failuresAreToldOnceAndRetriedOnce() {
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, silent);
    QFETCH(bool, closedPort);
    // Held by pointer so that the closed port row can destroy it. Its address is taken first,
    // which leaves a port number where nobody answers.
    auto server = std::make_unique<ReplyServer>();
    server->body = body;
    server->status = status;
    server->silent = silent;
    QString base = server->base();
    if (closedPort)
        server.reset(); // nothing listens there any more
    testsupport::MessageAnswers answers;
    Harness h(base);
    QVERIFY(h.check(false));
    // The quiet retry runs after the box; wait for it to be answered too.
    QTest::qWait(silent ? 1500 : 300);
    QTRY_VERIFY_WITH_TIMEOUT(!h.window->updateChecking(), 10000);
    // Two requests but one box: the failed retry stays quiet.
    QCOMPARE(textsOf(answers.asked), QStringList{dialogText(u"ConnectErr")});
    if (server)
        QCOMPARE(server->requests().size(), 2);
    // A later check of the same run is told again, but not retried.
    QVERIFY(h.check(false));
    QCOMPARE(answers.asked.size(), 2);
    // Two requests from the first check and one from the second make three.
    if (server)
        QCOMPARE(server->requests().size(), 3);
    QVERIFY(h.opened.isEmpty());
}

void TestUpdateCheck::closingDuringACheckNeitherWaitsNorCrashes() {
    ReplyServer server;
    server.silent = true;
    testsupport::MessageAnswers answers;
    {
        Harness h(server.base());
        // Far longer than the test, so the request can end only because the window closes, and a
        // destructor that waited for it would show as a long stall.
        h.window->setUpdateReadTimeoutMs(30000);
        // Started directly, since check() would wait for an answer that never comes.
        h.window->runCommand(Command::CheckForUpdates);
        // The request has to be on its way before the window goes, or the close would meet nothing
        // to cancel.
        QTRY_COMPARE(server.requests().size(), 1);
        QVERIFY(h.window->updateChecking());
    }                  // the window goes while the request waits
    QTest::qWait(300); // the cancelled request ends and its thread object goes
    // A cancelled request is not a failure to tell the user about.
    QVERIFY(answers.asked.isEmpty());
}

void TestUpdateCheck::theUsersProxyServesOtherHostsOnly_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("throughProxy");
    // The ".invalid" name is never looked up: only the proxy can answer for it.
    QTest::newRow("another host") << "updates.invalid" << true;
    // Both ways of naming this machine must go past the proxy, although the variable is set for
    // them too.
    QTest::newRow("127.0.0.1") << "127.0.0.1" << false;
    QTest::newRow("localhost") << "localhost" << false;
}

void TestUpdateCheck::theUsersProxyServesOtherHostsOnly() {
    QFETCH(QString, host);
    QFETCH(bool, throughProxy);
    // This server plays the proxy and answers by itself, forwarding nothing. Both servers give the
    // same reply, so the box is the same either way and only the recorded requests show which way
    // was taken.
    ReplyServer proxy;
    proxy.body = "xx20170108|END|";
    ReplyServer service;
    service.body = proxy.body;
    // The window reads the user's proxy from the environment when it is made.
    struct ProxyVariable {
        // A member initializer runs before the constructor's body, so the old value is saved
        // before it is replaced.
        const QByteArray old = qgetenv("https_proxy");
        explicit ProxyVariable(const QString& value) { qputenv("https_proxy", value.toUtf8()); }
        // Runs on an early return from a failed check as well, so the setting does not leak into
        // later rows. An empty old value is treated as unset.
        ~ProxyVariable() {
            if (old.isEmpty())
                qunsetenv("https_proxy");
            else
                qputenv("https_proxy", old);
        }
    } variable(proxy.base());
    testsupport::MessageAnswers answers;
    const QString base =
        throughProxy ? QStringLiteral("http://%1").arg(host)
                     : QStringLiteral("http://%1:%2").arg(host).arg(QUrl(service.base()).port());
    Harness h(base);
    // Without this the two local rows would also pass if the window had ignored the variable.
    QCOMPARE(h.window->proxy().host, QStringLiteral("127.0.0.1"));
    QVERIFY(h.check(false));
    QCOMPARE(textsOf(answers.asked), QStringList{dialogText(u"LastVer")});
    // Through a proxy the request names the whole address; straight to the service, its path.
    const QStringList& asked = throughProxy ? proxy.requests() : service.requests();
    QCOMPARE(asked.size(), 1);
    const QString expected = (throughProxy ? base : QString()) + "/update/newver.php?id=200&";
    QVERIFY2(asked[0].startsWith(expected), qPrintable(asked[0]));
    // The server that was not chosen must have seen no request at all.
    QCOMPARE((throughProxy ? service : proxy).requests().size(), 0);
}

QTEST_MAIN(TestUpdateCheck)
#include "test_update_check.moc"

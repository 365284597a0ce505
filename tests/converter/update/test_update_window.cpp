// The update commands through the main window's Help > Check for updates, offscreen, against a
// range-capable server on 127.0.0.1 that also serves the check's reply: the boxes of each
// reply, the download window's pieces, resume and label, the kept installer (mode 0644, its
// folder opened, never the file, nothing started, no message to the launcher, the converter
// left open), the downloads that end not done (the product page on OK), the digest over https,
// and the day marker with the install page.

#include "../queue/update_refusal_rows.h"
#include "converter/queue/program_state.h"
#include "converter/queue/start_day.h"
#include "converter/queue/update_download.h"
#include "converter/ui/main_window.h"
#include "converter/ui/progress_window.h"
#include "converter/update/update_commands.h"
#include "converter/update/update_window.h"
#include "local_http_server.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/registry_file.h"
#include "platform/ini/suite_options.h"
#include "platform/ipc/message_client.h"
#include "platform/ipc/message_server.h"
#include "platform/ipc/single_instance.h"
#include "platform/skin/message_box.h"
#include "platform/sys/process.h"
#include "platform/sys/shell.h"
#include "texts/texts.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <sys/stat.h>

using namespace update;

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray setupBytes() {
    return testsupport::servedSetupBytes();
}

struct Box {
    skin::MessageKind kind;
    QString caption, text;
};

// Counts close requests to the main window (and refuses them, so the window stays).
struct CloseCounter : QObject {
    int closes = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Close)
            return false;
        ++closes;
        e->ignore();
        return true;
    }
};

} // namespace

class TestUpdateWindow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<testsupport::LocalHttpServer> m_server;
    std::unique_ptr<ipc::SingleInstance> m_lock;
    std::unique_ptr<ipc::MessageServer> m_launcher;
    QList<ipc::Message> m_toLauncher;
    QList<Box> m_boxes;
    QList<QUrl> m_opened;
    QString m_log;

    QString docs() const { return m_dir->filePath("docs"); }
    QString folder() const { return m_dir->filePath("data/update/"); }
    QString installer() const { return folder() + "update.exe"; }
    void serveReply(const QString& reply) {
        writeBytes(docs() + "/update/index.php", reply.toUtf8());
    }
    QStringList requests() const {
        return QString::fromUtf8(readBytes(m_log)).split('\n', Qt::SkipEmptyParts);
    }
    int requestsOf(const QString& path) const {
        int n = 0;
        for (const QString& r : requests())
            n += r.startsWith(path) ? 1 : 0;
        return n;
    }
    QString boxTexts() const {
        QStringList t;
        for (const Box& b : m_boxes)
            t << b.text;
        return t.join(" | ") + " / requests: " + requests().join(" | ");
    }

    // The converter as it starts: its settings name the local server as the service.
    queue::ProgramState programState(const QString& service) {
        const QString options = m_dir->filePath("data/Options.bvs");
        (void)ini::ensureOptionsFile(options);
        ini::IniFile file(options);
        (void)ini::writeOptionString(file, ini::kServiceAddress, service);
        auto st = queue::startProgramState({"transvia"});
        if (!st.ok())
            return {};
        st->LauncherWnd = ipc::Target::id(ipc::MessageServer::id());
        return std::move(*st);
    }

    struct Run {
        bool ended = false;        // the check handled its replies
        bool entryEnabled = false; // Check for updates is on again afterwards
        bool entryOffWhileChecking = false;
        int closes = 0;
        QStringList labels;
        bool done = false;
        bool digestChecked = false;
        bool windowOpened = false;
    };
    // Runs the check through the menu entry (or as the automatic check) and answers the
    // download window's OK once it has finished.
    // onOpened, when given, also sees the download window as it opens.
    Run check(const QString& service, bool automatic = false, const QString& caFile = {},
              const std::function<void(UpdateWindow*)>& onOpened = {}) {
        Run run;
        queue::MainWindow w(programState(service));
        CloseCounter counter;
        w.installEventFilter(&counter);
        UpdateCommandSetup setup = programUpdateSetup();
        setup.client.caFile = caFile;
        UpdateCommands commands(w, setup);
        int ended = 0;
        connect(&commands.controller(), &UpdateCheckController::checkEnded, this, [&] { ++ended; });
        connect(&commands, &UpdateCommands::downloadWindowOpened, this, [&](UpdateWindow* u) {
            run.windowOpened = true;
            if (onOpened)
                onOpened(u);
            connect(u, &UpdateWindow::labelChanged, this,
                    [&](const QString& t) { run.labels << t; });
            auto* poll = new QTimer(u);
            connect(poll, &QTimer::timeout, u, [&run, u, poll] {
                if (!u->finished())
                    return;
                poll->stop();
                run.done = u->done();
                run.digestChecked = u->outcome().digestChecked;
                if (u->isVisible())
                    u->okButton()->click();
            });
            poll->start(10);
        });
        if (automatic) {
            commands.checkForUpdates(true);
        } else {
            w.updatesAction()->trigger();
        }
        run.entryOffWhileChecking = !w.updatesCommandEnabled();
        run.ended = QTest::qWaitFor([&] { return ended == 1; }, 60000);
        run.entryEnabled = w.updatesCommandEnabled();
        run.closes = counter.closes;
        return run;
    }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("SUITE_DATA_DIR", m_dir->filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir->filePath("config").toUtf8());
        qputenv("HOME", m_dir->path().toUtf8()); // the default output folders go there
        qputenv("XDG_RUNTIME_DIR", m_dir->path().toUtf8());
        qputenv("RANGE_SERVER_DOCS", docs().toUtf8());
        QDir().mkpath(docs());
        QDir().mkpath(m_dir->filePath("data"));
        m_log = m_dir->filePath("requests.log");
        m_server = std::make_unique<testsupport::LocalHttpServer>(m_log);
        QVERIFY(!m_server->base().isEmpty());
        // The launcher's endpoint, recording what reaches it.
        m_lock = std::make_unique<ipc::SingleInstance>("TransviaUpdateTestLauncher");
        QVERIFY(m_lock->tryAcquire().valueOr(false));
        m_launcher = std::make_unique<ipc::MessageServer>();
        m_launcher->setHandler([this](const ipc::Message& m, const ipc::Peer&) -> qint64 {
            m_toLauncher << m;
            return 1;
        });
        QVERIFY(m_launcher->listen(*m_lock).ok());
        // Not the first start ever (that one opens the install page: startDay).
        queue::markStartDay(ini::registryFilePath(), QDate::currentDate().addDays(-1));
        m_boxes.clear();
        m_opened.clear();
        m_toLauncher.clear();
        skin::setMessageResponder([this](const skin::MessageRequest& r) {
            m_boxes << Box{r.kind, r.caption, r.text};
            return r.buttons.testFlag(skin::Button::Yes) ? skin::Button::Yes : skin::Button::Ok;
        });
        sys::setUrlOpenerForTesting([this](const QUrl& u) {
            m_opened << u;
            return true;
        });
    }
    void cleanup() {
        skin::setMessageResponder({});
        sys::setUrlOpenerForTesting({});
        m_launcher.reset();
        m_lock.reset();
        m_server.reset();
        m_dir.reset();
        qunsetenv("SUITE_DATA_DIR");
        qunsetenv("RANGE_SERVER_DOCS");
    }

    // Replies that lead to no download: a network error is boxed only on a manual check and
    // retried once; the current build is the latest.
    void repliesWithoutDownload_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("box"); // the one box expected; empty: none
        QTest::addColumn<int>("checks");
        QTest::addColumn<int>("closes"); // "&j=1" asks the program to close
        const QString network = "Network connectivity errors";
        QTest::newRow("end alone, manual") << "|END|" << false << network << 2 << 0;
        QTest::newRow("end alone, automatic") << "|END|" << true << "" << 2 << 0;
        QTest::newRow("no such reply") << "" << false << network << 2 << 0;
        QTest::newRow("size abc") << "v=20180101&u=%1/setup.exe&s=abc|END|" << false << network << 2
                                  << 0;
        QTest::newRow("file address")
            << "v=20180101&u=file:///x&s=100000|END|" << false << network << 2 << 0;
        QTest::newRow("latest") << "v=20170125|END|" << false
                                << "Your current software is the latest version. " << 1 << 0;
        QTest::newRow("latest, close") << "v=20170125&j=1|END|" << true << "" << 1 << 1;
        QTest::newRow("latest, automatic") << "v=20170125|END|" << true << "" << 1 << 0;
    }
    void repliesWithoutDownload() {
        QFETCH(QString, reply);
        QFETCH(bool, automatic);
        QFETCH(QString, box);
        QFETCH(int, checks);
        QFETCH(int, closes);
        if (!reply.isEmpty())
            serveReply(reply.contains("%1") ? reply.arg(m_server->base()) : reply);
        writeBytes(installer(), "MZ old"); // a kept installer goes when there is no newer one
        const Run run = check(m_server->base(), automatic);
        QVERIFY(run.ended && run.entryOffWhileChecking && run.entryEnabled);
        QVERIFY(!run.windowOpened);
        QCOMPARE(m_boxes.size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            QVERIFY2(m_boxes[0].text.contains(box), qPrintable(m_boxes[0].text));
            QCOMPARE(m_boxes[0].caption, QString::fromUtf8("Zelvaマルチメディア変換 - Update"));
        }
        QCOMPARE(requestsOf("/update/index.php"), checks);
        QCOMPARE(QFile::exists(installer()), checks == 2);
        QCOMPARE(run.closes, closes);
    }

    // A newer build, downloaded in "&tc=" pieces (five without it or with 0), merged into the
    // served installer and kept, never run.
    void newerBuildKept_data() {
        QTest::addColumn<QString>("threads");
        QTest::addColumn<QStringList>("ranges");
        QTest::newRow("tc=3") << "&tc=3"
                              << QStringList{"bytes=0-33332", "bytes=33333-66665",
                                             "bytes=66666-99999"};
        QTest::newRow("no tc") << "" << QStringList{"bytes=0-19999", "bytes=80000-99999"};
        QTest::newRow("tc=0") << "&tc=0" << QStringList{"bytes=0-19999", "bytes=80000-99999"};
    }
    void newerBuildKept() {
        QFETCH(QString, threads);
        QFETCH(QStringList, ranges);
        serveReply(
            QString("v=20180101&u=%1/setup.exe&s=100000%2|END|").arg(m_server->base(), threads));
        const int started = sys::startProgramCalls();
        const Run run = check(m_server->base());
        QVERIFY(run.ended && run.entryEnabled);
        QVERIFY2(run.windowOpened, qPrintable(boxTexts()));
        QVERIFY(run.done);
        QVERIFY(!run.digestChecked);
        QCOMPARE(readBytes(installer()), setupBytes());
        for (const QString& r : ranges)
            QVERIFY2(requests().contains("/setup.exe " + r), qPrintable(requests().join('|')));
        QCOMPARE(requestsOf("/setup.exe"), ranges.size() == 3 ? 3 : 5);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(installer()).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), 0644);
        // The question, then the box that names the file and says how it was checked.
        QCOMPARE(m_boxes.size(), 2);
        QVERIFY(m_boxes[0].text.startsWith("Find new version of "));
        QVERIFY2(m_boxes[1].text.contains(installer()), qPrintable(m_boxes[1].text));
        QVERIFY(m_boxes[1].text.contains("only its size and byte ranges"));
        QVERIFY(m_boxes[1].text.contains("does not run"));
        QVERIFY(run.labels.contains(texts::tx("Update", "Finished")));
        // Only the update folder was opened; nothing started, the launcher told nothing and the
        // converter left open.
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(QDir::cleanPath(m_opened[0].toLocalFile()), QDir::cleanPath(folder()));
        QCOMPARE(sys::startProgramCalls(), started);
        for (const ipc::Message& m : m_toLauncher)
            QVERIFY(m.number != ipc::kMsgLauncherClose);
        QCOMPARE(run.closes, 0);
    }

    // Downloads that end not done: nothing kept, and OK opens the product page.
    void notDone_data() { testsupport::addUpdateRefusalRows(); }
    void notDone() {
        QFETCH(QString, path);
        QFETCH(qint64, size);
        QFETCH(QString, validator);
        QFETCH(bool, piecesKept);
        const QString url = m_server->base() + path;
        if (!validator.isEmpty()) {
            writeBytes(queue::updatePieceFileName(folder(), size, 1), setupBytes().left(10));
            writeBytes(folder() + "download.ini",
                       queue::UpdateManifest{url, size, 3, validator, false}.toText().toUtf8());
        }
        serveReply(QString("v=20180101&u=%1&s=%2&tc=3|END|").arg(url).arg(size));
        const Run run = check(m_server->base());
        QVERIFY(run.ended);
        QVERIFY2(run.windowOpened, qPrintable(boxTexts()));
        QVERIFY(!run.done);
        QVERIFY(!QFile::exists(installer()));
        QCOMPARE(!QDir(folder()).entryList({"*.tmp"}, QDir::Files).isEmpty(), piecesKept);
        QVERIFY(run.labels.last().startsWith("The update could not be downloaded"));
        QCOMPARE(m_opened, QList<QUrl>{QUrl(m_server->base() + "/kestrova.html")});
        if (size > 100000)
            QCOMPARE(requestsOf(path), 0); // refused before any piece
        QCOMPARE(m_boxes.size(), 1);       // the question alone
    }

    // Pieces cut after two of three continue from their first byte + file size − 1, with
    // "[Resume]" in the label.
    void resumeCutPieces() {
        const QString url = m_server->base() + "/setup.exe";
        const QByteArray all = setupBytes();
        writeBytes(queue::updatePieceFileName(folder(), 100000, 1), all.left(33333));
        writeBytes(queue::updatePieceFileName(folder(), 100000, 2), all.mid(33333, 33333));
        writeBytes(queue::updatePieceFileName(folder(), 100000, 3), all.mid(66666, 500));
        writeBytes(folder() + "download.ini",
                   queue::UpdateManifest{url, 100000, 3, "\"v1\"", false}.toText().toUtf8());
        serveReply(QString("v=20180101&u=%1&s=100000&tc=3|END|").arg(url));
        const Run run = check(m_server->base());
        QVERIFY(run.done);
        QCOMPARE(readBytes(installer()), all);
        QVERIFY2(run.labels.first().contains("[Resume]"), qPrintable(run.labels.join('|')));
        QCOMPARE(requestsOf("/setup.exe"), 1);
        QVERIFY2(requests().contains("/setup.exe bytes=67165-99999"),
                 qPrintable(requests().join('|')));
    }

    // Cancel during the download: answered No, the download goes on and is kept; confirmed,
    // the pieces stop, nothing is kept, and the second question opens the product page.
    void cancelDuringDownload_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void cancelDuringDownload() {
        QFETCH(bool, confirmed);
        serveReply(
            QString("v=20180101&u=%1/slow-setup.exe&s=100000&tc=3|END|").arg(m_server->base()));
        const QString sure = texts::tx("Update", "Confirmation");
        skin::setMessageResponder([&](const skin::MessageRequest& r) {
            m_boxes << Box{r.kind, r.caption, r.text};
            if (r.text == sure && !confirmed)
                return skin::Button::No;
            return r.buttons.testFlag(skin::Button::Yes) ? skin::Button::Yes : skin::Button::Ok;
        });
        bool pressed = false, finishedBeforeCancel = false;
        const Run run = check(m_server->base(), false, {}, [&](UpdateWindow* u) {
            connect(u, &UpdateWindow::labelChanged, u, [&, u] {
                if (pressed)
                    return;
                pressed = true;
                finishedBeforeCancel = u->finished();
                QTimer::singleShot(0, u->cancelButton(), &QPushButton::click);
            });
        });
        QVERIFY(run.ended && pressed && !finishedBeforeCancel);
        QCOMPARE(m_boxes[1].text, sure);
        QCOMPARE(run.done, !confirmed);
        QCOMPARE(QFile::exists(installer()), !confirmed);
        if (!confirmed)
            return;
        QCOMPARE(m_boxes.size(), 3);
        QVERIFY(m_boxes[2].text.startsWith("Automatic update has been terminated"));
        QCOMPARE(m_opened, QList<QUrl>{QUrl(m_server->base() + "/kestrova.html")});
    }

    // While a piece comes slowly, the label gives the speed of the last second.
    void speedInTheLabel() {
        serveReply(
            QString("v=20180101&u=%1/slow-setup.exe&s=100000&tc=1|END|").arg(m_server->base()));
        const Run run = check(m_server->base());
        QVERIFY(run.done);
        const QRegularExpression speed(
            R"(please wait \.\.\.  -  \[ ( *\d+ KB|\d+\.\d\d MB)/s \]$)");
        QVERIFY2(!run.labels.filter(speed).isEmpty(), qPrintable(run.labels.join('|')));
    }

    // A file of the announced size is taken only with a manifest that records it complete;
    // taken, the window closes by itself and nothing is fetched.
    void existingInstaller() {
        const QString url = m_server->base() + "/setup.exe";
        serveReply(QString("v=20180101&u=%1&s=100000&tc=3|END|").arg(url));
        writeBytes(installer(), QByteArray(100000, 'x'));
        Run run = check(m_server->base());
        QVERIFY(run.done);
        QCOMPARE(requestsOf("/setup.exe"), 3);
        QCOMPARE(readBytes(installer()), setupBytes());

        writeBytes(m_log, {});
        m_boxes.clear();
        run = check(m_server->base());
        QVERIFY(run.done);
        QCOMPARE(requestsOf("/setup.exe"), 0);
        QCOMPARE(m_boxes.size(), 2);
    }

    // Over https a digest the reply names is checked: a match is reported as verified, a
    // flipped byte deletes the file; a redirect from https to http is refused.
    void overHttps() {
        QVERIFY(testsupport::makeTestCertificates(m_dir->path()));
        testsupport::LocalHttpServer tls(m_dir->filePath("tls.log"),
                                         {m_dir->filePath("server.pem"),
                                          m_dir->filePath("server.key"),
                                          m_server->base() + "/setup.exe"},
                                         "https");
        QVERIFY(!tls.base().isEmpty());
        const QString ca = m_dir->filePath("ca.pem");
        QByteArray flipped = setupBytes();
        flipped[500] = char(flipped[500] ^ 1);
        auto digest = [](const QByteArray& b) {
            return QString(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
        };

        serveReply(QString("v=20180101&u=%1/setup.exe&s=100000&tc=3&h=%2|END|")
                       .arg(tls.base(), digest(setupBytes())));
        Run run = check(tls.base(), false, ca);
        QVERIFY(run.done && run.digestChecked);
        QVERIFY(m_boxes.last().text.contains("SHA-256 digest matches"));

        QFile::remove(folder() + "download.ini");
        serveReply(QString("v=20180101&u=%1/setup.exe&s=100000&tc=3&h=%2|END|")
                       .arg(tls.base(), digest(flipped)));
        m_opened.clear();
        run = check(tls.base(), false, ca);
        QVERIFY(!run.done);
        QVERIFY(!QFile::exists(installer()));
        QCOMPARE(m_opened, QList<QUrl>{QUrl(tls.base() + "/kestrova.html")});

        serveReply(QString("v=20180101&u=%1/to-plain&s=100000&tc=3|END|").arg(tls.base()));
        writeBytes(m_log, {});
        run = check(tls.base(), false, ca);
        QVERIFY(!run.done);
        QCOMPARE(requestsOf("/setup.exe"), 0);
    }

    // The first start ever opens the install page once, lower-cased; the check's tid is 0 on
    // the first start of a day and 1 on the next start that day.
    void startDay() {
        QFile::remove(ini::registryFilePath());
        serveReply("v=20170125|END|");
        QVERIFY(check(m_server->base(), true).ended);
        QVERIFY(check(m_server->base(), true).ended);
        QCOMPARE(m_opened.size(), 1);
        const QString page = m_opened[0].toString();
        QVERIFY2(page.startsWith(m_server->base() + "/myinstall/index.php?id=50&aid=0&machine="),
                 qPrintable(page));
        QCOMPARE(page, page.toLower());
        QStringList checks = requests();
        checks = checks.filter("/update/index.php");
        QCOMPARE(checks.size(), 2);
        QVERIFY2(checks[0].contains("&ver=20170125&") && checks[0].contains("&tid=0"),
                 qPrintable(checks[0]));
        QVERIFY2(checks[1].contains("&tid=1"), qPrintable(checks[1]));
    }

    // The promotion reply at start: a ".png" picture reaches the banner with tag 100, a ".gif"
    // one with 101 (saved under a fixed name in the temporary folder); a picture address with
    // another extension writes nothing; the caption "不显示" hides the progress window's box.
    void promotion_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("file"); // in the temporary folder; empty: none
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("png") << "|OK|Sale|%1/pics/a.png|"
                             << "promotion.png" << 100 << false;
        QTest::newRow("gif") << "|OK|Sale|%1/pics/b.gif|"
                             << "promotion.gif" << 101 << false;
        QTest::newRow("script") << "|OK|Sale|%1/x/../evil.avs|"
                                << "" << 100 << false;
        QTest::newRow("hidden") << QString::fromUtf8("|OK|不显示|%1/pics/a.png|") << "" << 100
                                << true;
        QTest::newRow("no reply") << ""
                                  << "" << 100 << false;
    }
    void promotion() {
        QFETCH(QString, reply);
        QFETCH(QString, file);
        QFETCH(int, tag);
        QFETCH(bool, hidden);
        QImage png(4, 4, QImage::Format_RGB32);
        png.fill(Qt::red);
        QDir().mkpath(docs() + "/pics");
        QVERIFY(png.save(docs() + "/pics/a.png", "PNG"));
        // A 1 × 1 GIF.
        writeBytes(docs() + "/pics/b.gif",
                   QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c"
                                       "00000000010001000002024401003b"));
        writeBytes(docs() + "/evil.avs", "Import(\"x\")");
        if (!reply.isEmpty())
            writeBytes(docs() + "/myad/product.php", reply.arg(m_server->base()).toUtf8());
        queue::MainWindow w(programState(m_server->base()));
        UpdateCommands commands(w, programUpdateSetup());
        int arrived = 0;
        connect(&commands, &UpdateCommands::promotionArrived, this, [&] { ++arrived; });
        QTRY_COMPARE_WITH_TIMEOUT(arrived, 1, 30000);
        const queue::ProgramState& st = w.state();
        QCOMPARE(st.AdHidden, hidden);
        QCOMPARE(st.AdPictureTag, tag);
        const QStringList saved = QDir(st.TempDir).entryList({"promotion.*", "*.avs"}, QDir::Files);
        if (file.isEmpty()) {
            QVERIFY(st.AdPicture.isEmpty());
            QVERIFY2(saved.isEmpty(), qPrintable(saved.join(' ')));
        } else {
            QCOMPARE(st.AdPicture, st.TempDir + file);
            QCOMPARE(saved, QStringList{file});
            QCOMPARE(readBytes(st.AdPicture),
                     readBytes(docs() + "/pics/" + (tag == 101 ? "b.gif" : "a.png")));
        }
        // The progress window's box: hidden, or with the reply's caption and picture.
        queue::ProgressWindow progress(nullptr, st.AppDir, 0, st.AdHidden, {});
        progress.setPromotion(st.AdCaption, st.AdPicture, st.AdPictureTag);
        auto* picture = qobject_cast<QLabel*>(progress.promotionPicture());
        auto* box = qobject_cast<QGroupBox*>(picture->parentWidget());
        QCOMPARE(box->isVisibleTo(&progress), !hidden);
        QCOMPARE(picture->movie() != nullptr, tag == 101);
        if (tag == 100 && !file.isEmpty())
            QCOMPARE(picture->pixmap().size(), QSize(4, 4));
        if (!reply.isEmpty())
            QCOMPARE(box->title(), hidden ? QString::fromUtf8("不显示") : QString("Sale"));
        const QStringList asked = requests().filter("/myad/product.php?soid=50&aid=0&machine=");
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].contains("&ver=20170125&os="), qPrintable(asked[0]));
    }
};

QTEST_MAIN(TestUpdateWindow)
#include "test_update_window.moc"

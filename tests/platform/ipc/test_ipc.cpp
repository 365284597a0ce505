// Single instance and the suite's messages: the wire format, and real processes (the helper
// ipc_peer) sending, holding locks, hanging and dying. Every case runs in a private runtime
// folder (XDG_RUNTIME_DIR points into a temporary folder), which the helpers inherit.
#include "platform/ipc/message_client.h"
#include "platform/ipc/message_codec.h"
#include "platform/ipc/message_server.h"
#include "platform/ipc/runtime_dir.h"
#include "platform/ipc/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Checks the frame codec with hand-made bytes, then SingleInstance, MessageServer and sendMessage
// with the helper as a second process. initTestCase must set the runtime folder first, since locks
// and sockets are found through it and helpers take it from the environment. Where a server lives
// in this process, its handler runs from this thread's event loop, so waiting for a sender has to
// keep that loop turning. Cases that hold a lock use class names of their own, because they share
// the folder. The metatype declaration lets a message serve as a test data column.
Q_DECLARE_METATYPE(ipc::Message)

namespace {

// IPC_PEER_PATH is a string literal supplied by the build, so the helper has to be built before
// these tests run.
const QString kPeer = QStringLiteral(IPC_PEER_PATH);

struct PeerRun {
    // Stays -1 when the helper did not start, timed out or was killed by a signal. Real exit codes
    // are 0 to 255, so the two cannot be confused.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the helper to its end while this thread's event loop keeps serving our own endpoints.
PeerRun runPeer(const QStringList& args, int timeoutMs = 15000) {
    QProcess p;
    // Connected before the start, so the signal cannot be emitted unseen.
    QSignalSpy done(&p, &QProcess::finished);
    p.start(kPeer, args);
    PeerRun run;
    // The spy's wait runs the event loop. QProcess::waitForFinished would block this thread, and a
    // helper sending to a server in this process would never get its answer.
    if (!p.waitForStarted() || !done.wait(timeoutMs)) {
        // Ends and reaps the process before its QProcess is destroyed; the caller gets exit code
        // -1 and empty texts.
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    run.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return run;
}

// Starts the helper and waits for its first line ("held", "busy", "ready").
std::unique_ptr<QProcess> startPeer(const QStringList& args, QString& firstLine) {
    // A QProcess can be neither copied nor moved, hence the pointer. The caller owns the running
    // helper and ends it with killPeer.
    auto p = std::make_unique<QProcess>();
    p->start(kPeer, args);
    firstLine.clear();
    if (p->waitForStarted()) {
        QElapsedTimer t;
        t.start();
        // Ends on a full line, on the helper's exit or after 10 seconds, looking again at least
        // every 100 ms. These waits do not run the event loop, so this function does not suit a
        // helper that needs an answer from this process first.
        while (!p->canReadLine() && p->state() == QProcess::Running && t.elapsed() < 10000)
            p->waitForReadyRead(100);
        // Output of a helper that has already ended can still be read. Without any output the line
        // is empty and the caller's comparison fails.
        firstLine = QString::fromUtf8(p->readLine()).trimmed();
    }
    return p;
}

void killPeer(QProcess& p) {
    p.kill(); // SIGKILL: nothing of the peer's own clean-up runs
    // The caller goes on to test what the dead process left behind, so it must really be gone: its
    // descriptors, and the lock with them, are released as it ends.
    p.waitForFinished();
}

// Least significant byte first on any host: 2052 (0x804) becomes 04 08 00 00.
QByteArray le32(quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

QByteArray le64(qint64 v) {
    char b[8];
    qToLittleEndian(v, b);
    return QByteArray(b, 8);
}

// A request frame with every field chosen by the caller, for frames our encoder never makes.
QByteArray rawRequest(quint32 magic, quint32 payload, quint32 textBytes, const QByteArray& text) {
    // Magic, payload length, message number, wParam, lParam, text length, text. The payload length
    // counts what follows it: 4 + 8 + 8 + 4 = 24 bytes of fixed fields plus the text. Neither
    // length is checked against the text, so callers can make them disagree.
    return le32(magic) + le32(payload) + le32(2052) + le64(1) + le64(1) + le32(textBytes) + text;
}

} // namespace

// Qt Test calls initTestCase before the other slots, so they can rely on m_dir being filled.
class TestIpc : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;
    QString m_dir; // our runtime folder, with '/'

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_runtime.isValid());
        // Has to precede the first ipc call and the first helper, which would otherwise work in
        // the user's real runtime folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        const auto dir = ipc::runtimeDir();
        QVERIFY2(dir.ok(), qPrintable(dir.errorText()));
        m_dir = *dir;
    }

    // --- wire format -------------------------------------------------------------------------

    void requestRoundTrip_data() {
        QTest::addColumn<ipc::Message>("message");
        QTest::newRow("plain") << ipc::Message{2152, 1, 1, {}};
        QTest::newRow("signed move") << ipc::Message{2154, -20, 30, {}};
        // The number is unsigned 32 bits and the parameters are signed 64 bits; a narrower type or
        // a lost sign on the way would show here.
        QTest::newRow("extremes") << ipc::Message{0xFFFFFFFFu,
                                                  std::numeric_limits<qint64>::min(),
                                                  std::numeric_limits<qint64>::max(),
                                                  {}};
        QTest::newRow("document path")
            << ipc::Message{2053, 0, 0, QStringLiteral("/home/ユーザー/My Shows/旅行 2017.padx")};
        // QStringLiteral takes its length from the array, so the text has three characters. Code
        // that stopped at the NUL would return just "a".
        QTest::newRow("embedded NUL") << ipc::Message{2053, 0, 0, QString(QStringLiteral("a\0b"))};
        // The limit itself is allowed. Each 'x' takes one byte in UTF-8, so characters and bytes
        // agree here.
        QTest::newRow("text at the limit")
            << ipc::Message{2053, 0, 0, QString(ipc::kMaxTextBytes, QLatin1Char('x'))};
    }
    void requestRoundTrip() {
        QFETCH(ipc::Message, message);
        const QByteArray frame = ipc::encodeRequest(message);
        QVERIFY(!frame.isEmpty());
        ipc::Message back;
        qsizetype consumed = 0;
        QCOMPARE(ipc::decodeRequest(frame.constData(), frame.size(), back, consumed),
                 ipc::DecodeStatus::Ok);
        QCOMPARE(back, message);
        QCOMPARE(consumed, frame.size());
        // Every proper prefix is an unfinished frame, never a message and never an error.
        for (qsizetype n = 0; n < frame.size(); n += (n < 64 ? 1 : 997))
            QCOMPARE(ipc::decodeRequest(frame.constData(), n, back, consumed),
                     ipc::DecodeStatus::NeedMore);
        // Two frames back to back come apart at the first one's end.
        const QByteArray two = frame + ipc::encodeRequest(ipc::Message{2155, 1, 1, {}});
        QCOMPARE(ipc::decodeRequest(two.constData(), two.size(), back, consumed),
                 ipc::DecodeStatus::Ok);
        // The offset is computed from the first frame's length before the call overwrites consumed
        // with the second's.
        QCOMPARE(
            ipc::decodeRequest(two.constData() + consumed, two.size() - consumed, back, consumed),
            ipc::DecodeStatus::Ok);
        QCOMPARE(back.number, 2155u);
    }

    void requestRefused_data() {
        QTest::addColumn<QByteArray>("frame");
        const quint32 magic = ipc::kRequestMagic;
        const quint32 fixed = ipc::kRequestFixedPayloadBytes;
        QTest::newRow("wrong magic") << rawRequest(0x12345678, fixed, 0, {});
        // Four bytes are enough to refuse: a wrong magic must not be answered with NeedMore, or
        // the reader would wait for a frame that never comes.
        QTest::newRow("wrong magic, first four bytes only") << QByteArray("GET ");
        QTest::newRow("payload shorter than its fields") << rawRequest(magic, fixed - 1, 0, {});
        // The announced text is absent, so the decoder has to refuse on the length alone, before
        // waiting for that much data.
        QTest::newRow("payload over the limit")
            << rawRequest(magic, fixed + ipc::kMaxTextBytes + 1, ipc::kMaxTextBytes + 1, {});
        // In 32-bit arithmetic, adding the 8 bytes of magic and length to 0xFFFFFFFF would wrap to
        // 7, and the frame would look tiny.
        QTest::newRow("payload of 4 GiB") << rawRequest(magic, 0xFFFFFFFFu, 0, {});
        // The payload has room for two text bytes while the text field claims three; accepting it
        // would read past the frame.
        QTest::newRow("text length larger than payload") << rawRequest(magic, fixed + 2, 3, "ab");
        QTest::newRow("text length smaller than payload") << rawRequest(magic, fixed + 3, 2, "abc");
        // C3 opens a two-byte sequence, but 28 is not a continuation byte.
        QTest::newRow("invalid UTF-8") << rawRequest(magic, fixed + 2, 2, "\xC3\x28");
        // U+0000 has one valid form, the single byte 00. Accepting C0 80 would give a message that
        // encodes to different bytes than it came from.
        QTest::newRow("overlong UTF-8 NUL") << rawRequest(magic, fixed + 2, 2, "\xC0\x80");
        // These bytes would spell U+D800, half of a surrogate pair, which UTF-8 does not allow.
        QTest::newRow("UTF-8 surrogate") << rawRequest(magic, fixed + 3, 3, "\xED\xA0\x80");
    }
    void requestRefused() {
        QFETCH(QByteArray, frame);
        ipc::Message m;
        // A value no successful decode could give, so the last check proves that a refusal leaves
        // consumed untouched.
        qsizetype consumed = -1;
        QCOMPARE(ipc::decodeRequest(frame.constData(), frame.size(), m, consumed),
                 ipc::DecodeStatus::Malformed);
        QCOMPARE(consumed, -1);
    }

    void textOverTheLimitIsNotSent() {
        const ipc::Message big{2053, 0, 0, QString(ipc::kMaxTextBytes + 1, QLatin1Char('x'))};
        // An empty array is how the encoder reports a message it will not encode.
        QVERIFY(ipc::encodeRequest(big).isEmpty());
        // Three bytes per character in UTF-8: the limit is on bytes, not characters.
        QVERIFY(ipc::encodeRequest({2053, 0, 0, QString(ipc::kMaxTextBytes / 3 + 1, QChar(0x5909))})
                    .isEmpty());
        QVERIFY(!ipc::sendMessage(ipc::Target::id(::getpid()), big).ok());
    }

    void replyFrames() {
        for (qint64 v : {qint64(0), qint64(-1), std::numeric_limits<qint64>::min()}) {
            const QByteArray frame = ipc::encodeReply(v);
            // Starts at a value that is not among the tested ones, so a decoder that reports Ok
            // without storing the result fails for 0 too.
            qint64 back = 1;
            qsizetype consumed = 0;
            QCOMPARE(ipc::decodeReply(frame.constData(), frame.size(), back, consumed),
                     ipc::DecodeStatus::Ok);
            QCOMPARE(back, v);
            QCOMPARE(ipc::decodeReply(frame.constData(), frame.size() - 1, back, consumed),
                     ipc::DecodeStatus::NeedMore);
        }
        // Shaped like a reply but carrying the request magic: the two directions must not be
        // mistaken for each other.
        const QByteArray wrong = le32(ipc::kRequestMagic) + le64(5);
        qint64 back = 0;
        qsizetype consumed = 0;
        QCOMPARE(ipc::decodeReply(wrong.constData(), wrong.size(), back, consumed),
                 ipc::DecodeStatus::Malformed);
    }

    // The rectangle has to fit into the one 64-bit result of a message: four fields of 16 bits,
    // with left and top signed and width and height unsigned.
    void rectPacking_data() {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("home window") << QRect(567, 312, 786, 456) << QRect(567, 312, 786, 456);
        QTest::newRow("off the left edge") << QRect(-20, 30, 786, 456) << QRect(-20, 30, 786, 456);
        QTest::newRow("range ends")
            << QRect(-32768, 32767, 65535, 65535) << QRect(-32768, 32767, 65535, 65535);
        // Each field is limited by itself: -40000 becomes -32768, 40000 becomes 32767 and 70000
        // becomes 65535, while the height 1 stays.
        QTest::newRow("clamped") << QRect(-40000, 40000, 70000, 1)
                                 << QRect(-32768, 32767, 65535, 1);
        QTest::newRow("null") << QRect() << QRect();
    }
    void rectPacking() {
        QFETCH(QRect, rect);
        QFETCH(QRect, expected);
        QCOMPARE(ipc::unpackRect(ipc::packRect(rect)), expected);
    }

    // The argument may just as well be a document path or a switch. Whatever is not wholly a
    // positive decimal number gives id 0, which means no target.
    void targetFromCommandLine_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<qint64>("id");
        QTest::newRow("decimal id") << "12345" << qint64(12345);
        QTest::newRow("absent") << "" << qint64(0);
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("negative") << "-5" << qint64(0);
        QTest::newRow("document path") << "/home/u/show.pad" << qint64(0);
        QTest::newRow("trailing letters") << "12a" << qint64(0);
        QTest::newRow("hexadecimal") << "0x10" << qint64(0);
        QTest::newRow("switch") << "/ADE" << qint64(0);
    }
    void targetFromCommandLine() {
        QFETCH(QString, argument);
        QFETCH(qint64, id);
        const ipc::Target t = ipc::Target::fromCommandLine(argument);
        QCOMPARE(t.idValue(), id);
        // Id 0 and a null target must always go together, so callers can test either.
        QCOMPARE(t.isNull(), id == 0);
    }

    // The class name becomes a file name in the runtime folder, so it must not be able to lead out
    // of it. Escaped characters are written as % and the hex value of each UTF-8 byte.
    void safeFileNames_data() {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("name");
        QTest::newRow("class name") << "Portello_Kard_Class"
                                    << "Portello_Kard_Class";
        QTest::newRow("slash") << "a/b"
                               << "a%2Fb";
        // Escaping the first dot is enough: "%2E." is an ordinary name and no longer the parent
        // folder.
        QTest::newRow("parent folder") << ".."
                                       << "%2E.";
        // U+00E9 is the two bytes C3 A9 in UTF-8, and each is escaped separately.
        QTest::newRow("non-ASCII") << "é"
                                   << "%C3%A9";
        QTest::newRow("empty") << ""
                               << "%00";
    }
    void safeFileNames() {
        QFETCH(QString, windowClass);
        QFETCH(QString, name);
        QCOMPARE(ipc::safeFileName(windowClass), name);
    }

    // --- runtime folder ----------------------------------------------------------------------

    void runtimeFolderIsPrivate() {
        QVERIFY(m_dir.startsWith(m_runtime.path() + QLatin1Char('/')));
        struct stat st {};
        // lstat describes the entry itself; stat would follow a symbolic link and report on its
        // target.
        QCOMPARE(::lstat(QFile::encodeName(m_dir).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);

        // A folder others may enter, or a symbolic link in its place, is not used.
        QTemporaryDir other;
        const QByteArray folder =
            QFile::encodeName(other.path() + QStringLiteral("/brenvik-suite"));
        // Group and others can enter with this mode, which is reason enough for runtimeDir to
        // refuse the folder.
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(other.path()));
        QVERIFY(!ipc::runtimeDir().ok());
        // The name has to be free before the link can be created under it.
        QCOMPARE(::rmdir(folder.constData()), 0);
        // The link leads to our own private folder, which was accepted above, so being a link is
        // the one thing left to refuse.
        QCOMPARE(::symlink(QFile::encodeName(m_dir).constData(), folder.constData()), 0);
        QVERIFY(!ipc::runtimeDir().ok());
        // Later cases and the helpers they start need the shared folder again.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    // --- single instance ---------------------------------------------------------------------

    void secondInstanceFailsUntilTheFirstDies() {
        const QString cls = QStringLiteral("Instance_Class");
        QString line;
        auto first = startPeer({QStringLiteral("hold"), cls}, line);
        QCOMPARE(line, QStringLiteral("held"));

        ipc::SingleInstance mine(cls);
        // valueOr(true) turns an error into a failure here: the lock must be reported as taken,
        // not merely as impossible to get.
        QCOMPARE(mine.tryAcquire().valueOr(true), false);
        QVERIFY(ipc::SingleInstance::isHeldByOther(cls));
        QCOMPARE(runPeer({QStringLiteral("hold"), cls}).out, QStringLiteral("busy"));

        killPeer(*first);
        // The same object may try again after a failed attempt. The first holder had no chance to
        // release anything, so its death alone must free the lock.
        QCOMPARE(mine.tryAcquire().valueOr(false), true);
        QVERIFY(mine.isHeld());
        // The roles are now reversed: this process holds the lock and a new helper is turned away.
        QCOMPARE(runPeer({QStringLiteral("hold"), cls}).out, QStringLiteral("busy"));
        mine.release();
        QVERIFY(!ipc::SingleInstance::isHeldByOther(cls));
    }

    void childrenDoNotInheritTheLock() {
        const QString cls = QStringLiteral("Inherit_Class");
        auto mine = std::make_unique<ipc::SingleInstance>(cls);
        QCOMPARE(mine->tryAcquire().valueOr(false), true);
        // QProcess closes nothing by itself: only close-on-exec keeps the lock from the child.
        QProcess child;
        // Started while the lock is held and asleep for 20 seconds, so it outlives the checks
        // below.
        child.start(kPeer, {QStringLiteral("sleep"), QStringLiteral("20000")});
        QVERIFY(child.waitForStarted());
        // Destroying the object gives up the lock while the child is still running. A descriptor
        // inherited by the child would keep it held.
        mine.reset();
        QVERIFY(!ipc::SingleInstance::isHeldByOther(cls));
        QString line;
        // The query above is confirmed by a real attempt from another process.
        auto next = startPeer({QStringLiteral("hold"), cls}, line);
        QCOMPARE(line, QStringLiteral("held"));
        killPeer(*next);
        killPeer(child);
    }

    // --- messages between processes ----------------------------------------------------------

    void messagesReachTheServer_data() {
        QTest::addColumn<bool>("byId");
        QTest::addColumn<QString>("text");
        QTest::newRow("by class") << false << QString();
        QTest::newRow("by id") << true << QString();
        QTest::newRow("by id, document path")
            << true << QStringLiteral("/home/u/My Shows/旅行 \"1\".pad");
        QTest::newRow("by class, text at the limit")
            << false << QString(ipc::kMaxTextBytes, QLatin1Char('p'));
    }
    void messagesReachTheServer() {
        QFETCH(bool, byId);
        QFETCH(QString, text);
        const QString cls = QStringLiteral("Server_Class");
        ipc::SingleInstance instance(cls);
        // The lock comes first, because listen refuses an instance that does not hold it.
        QVERIFY(instance.tryAcquire().valueOr(false));
        ipc::MessageServer server;
        QList<ipc::Message> got;
        QList<ipc::Peer> peers;
        // Mixes all three inputs into the result, so the sender's output shows that each arrived:
        // -20 * 1000 + 30 + 0 = -19970 for an empty text.
        server.setHandler([&](const ipc::Message& m, const ipc::Peer& p) -> qint64 {
            got.append(m);
            peers.append(p);
            return m.wParam * 1000 + m.lParam + m.text.size();
        });
        const core::Status listening = server.listen(instance);
        QVERIFY2(listening.ok(), qPrintable(listening.errorText()));

        // Started by hand rather than through runPeer because the sender's process id is needed.
        QProcess p;
        QSignalSpy done(&p, &QProcess::finished);
        p.start(kPeer,
                {QStringLiteral("send"), byId ? QStringLiteral("id") : QStringLiteral("class"),
                 byId ? QString::number(ipc::MessageServer::id()) : cls, QStringLiteral("2154"),
                 QStringLiteral("-20"), QStringLiteral("30"), text});
        QVERIFY(p.waitForStarted());
        // Must be read now: QProcess reports 0 once the process has ended.
        const qint64 peerPid = p.processId();
        QVERIFY(done.wait(15000));
        QCOMPARE(p.exitCode(), 0);
        // size() counts UTF-16 units, not the bytes sent, so both sides of the comparison use the
        // decoded text.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                 QString::number(-20 * 1000 + 30 + text.size()));
        QCOMPARE(got.size(), 1);
        // The outer parentheses keep the preprocessor from splitting the braces at their commas.
        QCOMPARE(got[0], (ipc::Message{2154, -20, 30, text}));
        // The frame has no field for the sender's process or user, so the server must learn both
        // from the connection.
        QCOMPARE(peers[0].pid, peerPid);
        QCOMPARE(peers[0].uid, static_cast<quint32>(::getuid()));
    }

    void handlersMayNestAndAnswerInOrder() {
        // The first handler runs a nested event loop (as a message box would); a message from a
        // second peer is handled inside it, and each sender gets its own handler's result.
        const QString cls = QStringLiteral("Nested_Class");
        ipc::SingleInstance instance(cls);
        QVERIFY(instance.tryAcquire().valueOr(false));
        ipc::MessageServer server;
        QStringList order;
        // The wParam tells the two senders apart; everything else in their messages is the same.
        auto args = [&](int w) {
            return QStringList{
                QStringLiteral("send"), QStringLiteral("class"), cls,
                QStringLiteral("2052"), QString::number(w),      QStringLiteral("0")};
        };
        QProcess a, b;
        QSignalSpy aDone(&a, &QProcess::finished), bDone(&b, &QProcess::finished);
        server.setHandler([&](const ipc::Message& m, const ipc::Peer&) -> qint64 {
            order << QStringLiteral("begin %1").arg(m.wParam);
            if (m.wParam == 1) {
                // Starting the second sender from inside the first handler guarantees that its
                // message arrives while that handler is unfinished.
                b.start(kPeer, args(2));
                QElapsedTimer waited;
                waited.start();
                // The third entry is "end 2", so the loop lasts until the inner handler is
                // through. qWait turns the nested event loop, and the time limit makes a failure
                // end instead of hang.
                while (order.size() < 3 && waited.elapsed() < 10000)
                    QTest::qWait(10);
            }
            order << QStringLiteral("end %1").arg(m.wParam);
            // 1 gives 11 and 2 gives 22, so swapped replies would be noticed.
            return m.wParam * 11;
        });
        QVERIFY(server.listen(instance).ok());
        a.start(kPeer, args(1));
        QTRY_VERIFY_WITH_TIMEOUT(aDone.size() == 1 && bDone.size() == 1, 15000);
        // The inner handler begins and ends between the outer one's two entries.
        QCOMPARE(order, (QStringList{QStringLiteral("begin 1"), QStringLiteral("begin 2"),
                                     QStringLiteral("end 2"), QStringLiteral("end 1")}));
        QCOMPARE(QString::fromUtf8(a.readAllStandardOutput()).trimmed(), QStringLiteral("11"));
        QCOMPARE(QString::fromUtf8(b.readAllStandardOutput()).trimmed(), QStringLiteral("22"));
    }

    void badFramesDropOnlyTheirConnection_data() {
        QTest::addColumn<QByteArray>("bytes");
        const quint32 magic = ipc::kRequestMagic;
        const quint32 fixed = ipc::kRequestFixedPayloadBytes;
        QTest::newRow("garbage") << QByteArray("GET / HTTP/1.0\r\n\r\n");
        // The two lengths agree with each other, so the size limit is the one rule that can refuse
        // this frame.
        QTest::newRow("announces 2 GiB") << rawRequest(magic, 0x7FFFFFFFu, 0x7FFFFFFFu - fixed, {});
        // Here the whole text is really sent, unlike in the row above, so the server meets the
        // limit with the data arriving behind it.
        QTest::newRow("text over the limit")
            << rawRequest(magic, fixed + ipc::kMaxTextBytes + 1, ipc::kMaxTextBytes + 1,
                          QByteArray(ipc::kMaxTextBytes + 1, 'x'));
        QTest::newRow("lengths disagree") << rawRequest(magic, fixed + 4, 1, "abcd");
        QTest::newRow("invalid UTF-8") << rawRequest(magic, fixed + 1, 1, "\xFF");
        // A valid request earlier on the same connection must not earn the garbage after it any
        // tolerance.
        QTest::newRow("good frame, then garbage")
            << ipc::encodeRequest({2052, 1, 1, {}}) + QByteArray(64, '\xEE');
    }
    void badFramesDropOnlyTheirConnection() {
        QFETCH(QByteArray, bytes);
        const QString cls = QStringLiteral("Robust_Class");
        ipc::SingleInstance instance(cls);
        QVERIFY(instance.tryAcquire().valueOr(false));
        ipc::MessageServer server;
        int handled = 0;
        server.setHandler([&](const ipc::Message&, const ipc::Peer&) -> qint64 {
            ++handled;
            return 5;
        });
        QVERIFY(server.listen(instance).ok());
        QSignalSpy rejected(&server, &ipc::MessageServer::peerRejected);

        // Written to the class's socket directly, since sendMessage could not produce these bytes.
        QLocalSocket raw;
        raw.connectToServer(ipc::classEndpointPath(m_dir, cls));
        QVERIFY(raw.waitForConnected(5000));
        QSignalSpy closed(&raw, &QLocalSocket::disconnected);
        raw.write(bytes);
        // The server has to hang up by itself; this side never closes the connection.
        QVERIFY(closed.wait(5000));
        QCOMPARE(rejected.size(), 1);
        QVERIFY(rejected.at(0).at(0).toString().contains(QLatin1String("malformed")));

        // The server goes on serving others.
        const int before = handled;
        // A well-formed request to the same server, which must still be listening after the
        // rejection.
        const PeerRun run =
            runPeer({QStringLiteral("send"), QStringLiteral("class"), cls, QStringLiteral("2052"),
                     QStringLiteral("1"), QStringLiteral("1")});
        QCOMPARE(run.out, QStringLiteral("5"));
        // Counted from before because the row with a good frame first may already have reached the
        // handler once.
        QCOMPARE(handled, before + 1);
    }

    void stalledFramesAreDropped() {
        const QString cls = QStringLiteral("Stall_Class");
        ipc::SingleInstance instance(cls);
        QVERIFY(instance.tryAcquire().valueOr(false));
        ipc::MessageServer server;
        // Short enough for the case to finish quickly, well within the 5 second wait below.
        server.setStallTimeoutMs(200);
        QVERIFY(server.listen(instance).ok());
        QSignalSpy rejected(&server, &ipc::MessageServer::peerRejected);
        QLocalSocket raw;
        raw.connectToServer(ipc::classEndpointPath(m_dir, cls));
        QVERIFY(raw.waitForConnected(5000));
        QSignalSpy closed(&raw, &QLocalSocket::disconnected);
        // Ten bytes are the magic, the length and two bytes of the number. That is a valid
        // beginning, so the frame can be dropped for its delay but not for its content.
        raw.write(ipc::encodeRequest({2053, 0, 0, QStringLiteral("half")}).left(10));
        QVERIFY(closed.wait(5000));
        QCOMPARE(rejected.size(), 1);
        // The reason must differ from "malformed", which is reported for bytes that can never
        // become a frame.
        QVERIFY(rejected.at(0).at(0).toString().contains(QLatin1String("stalled")));
    }

    void senderGivesUpOnAHungPeer() {
        const QString cls = QStringLiteral("Hung_Class");
        QString line;
        auto peer = startPeer({QStringLiteral("serve"), cls}, line);
        QCOMPARE(line, QStringLiteral("ready"));
        // The helper answers 7 + 1 + 2 = 10. This proves it works, so the failure that follows is
        // due to the hang alone.
        QCOMPARE(ipc::sendMessage(ipc::Target::windowClass(cls), {7, 1, 2, {}}).valueOr(-1), 10);

        QElapsedTimer t;
        t.start();
        // The helper's handler never returns from message 9999, so the 400 ms limit is what ends
        // the call.
        const auto hung = ipc::sendMessage(ipc::Target::windowClass(cls), {9999, 0, 0, {}}, 400);
        QVERIFY(!hung.ok());
        // The lower bound shows that the sender really waited rather than failed at once, with 50
        // ms of slack for the timer. The upper bound is wide to allow for a busy machine.
        QVERIFY2(t.elapsed() >= 350 && t.elapsed() < 5000,
                 qPrintable(QString::number(t.elapsed())));
        // The helper is stuck in its handler and would not end on its own.
        killPeer(*peer);
    }

    void senderFailsWithoutAReceiver() {
        // A default-constructed target names nobody.
        QVERIFY(!ipc::sendMessage(ipc::Target(), {2153, 1, 1, {}}).ok());
        QVERIFY(!ipc::sendMessage(ipc::Target::windowClass(QStringLiteral("Nobody_Class")),
                                  {2153, 1, 1, {}})
                     .ok());
        // A receiver's id whose process is gone.
        QVERIFY(!ipc::sendMessage(ipc::Target::id(999999999), {2153, 1, 1, {}}).ok());
        // A socket file that nobody listens on any more (a crashed receiver).
        const QString stale = ipc::classEndpointPath(m_dir, QStringLiteral("Dead_Class"));
        // bind creates the socket file, and close does not remove it. That leaves what a crashed
        // receiver would leave, without needing a process to crash.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path is a small fixed array; qstrncpy cuts the path to fit and always ends it with a
        // NUL.
        qstrncpy(address.sun_path, QFile::encodeName(stale).constData(), sizeof(address.sun_path));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
        // Makes sure the stale file is there, or the next check would merely repeat the case of a
        // class nobody uses.
        QVERIFY(QFileInfo::exists(stale));
        QVERIFY(!ipc::sendMessage(ipc::Target::windowClass(QStringLiteral("Dead_Class")),
                                  {2153, 1, 1, {}})
                     .ok());
    }

    void aNewInstanceReplacesSocketsOfAKilledOne() {
        const QString cls = QStringLiteral("Crash_Class");
        QString line;
        auto peer = startPeer({QStringLiteral("serve"), cls}, line);
        QCOMPARE(line, QStringLiteral("ready"));
        killPeer(*peer);
        QVERIFY(QFileInfo::exists(ipc::classEndpointPath(m_dir, cls))); // left behind

        ipc::SingleInstance instance(cls);
        // The lock decides who owns the class. Getting it shows that the old holder is gone, so
        // its socket may be replaced.
        QVERIFY(instance.tryAcquire().valueOr(false));
        ipc::MessageServer server;
        server.setHandler(
            [](const ipc::Message& m, const ipc::Peer&) -> qint64 { return -m.wParam; });
        // A Unix socket cannot be bound to a path that exists, so listen has to clear the old file
        // away.
        QVERIFY(server.listen(instance).ok());
        // The answer -4 can come from the new handler alone; the helper's own would have been 2052
        // + 4 + 0 = 2056.
        QCOMPARE(runPeer({QStringLiteral("send"), QStringLiteral("class"), cls,
                          QStringLiteral("2052"), QStringLiteral("4"), QStringLiteral("0")})
                     .out,
                 QStringLiteral("-4"));
    }

    void listeningNeedsTheInstanceLock() {
        const QString cls = QStringLiteral("Lockless_Class");
        // tryAcquire is left out on purpose of the case, so the class is known but its lock is not
        // held.
        ipc::SingleInstance instance(cls);
        ipc::MessageServer server;
        QVERIFY(!server.listen(instance).ok());
        // After the refusal the server must not be left half started.
        QVERIFY(!server.isListening());
    }

    void windowRectangleQuery() {
        const QString cls = QStringLiteral("Rect_Class");
        ipc::SingleInstance instance(cls);
        QVERIFY(instance.tryAcquire().valueOr(false));
        ipc::MessageServer server;
        server.setHandler([](const ipc::Message& m, const ipc::Peer&) -> qint64 {
            // The rectangle travels as the message's result, packed into its 64 bits; the negative
            // left edge must survive the trip.
            return m.number == ipc::kMsgWindowRectQuery ? ipc::packRect(QRect(-20, 30, 786, 456))
                                                        : 0;
        });
        QVERIFY(server.listen(instance).ok());
        // The helper runs queryWindowRect against this process, and runPeer keeps the loop turning
        // so that the handler can answer.
        QCOMPARE(runPeer({QStringLiteral("rect"), QString::number(ipc::MessageServer::id())}).out,
                 QStringLiteral("-20,30,786,456"));
        // No launcher: a null rectangle at (0, 0).
        QCOMPARE(runPeer({QStringLiteral("rect"), QStringLiteral("999999999")}).out,
                 QStringLiteral("0,0,0,0"));
        // A null target gives the same null rectangle as a receiver that is gone, so callers have
        // one case to handle.
        QVERIFY(ipc::queryWindowRect(ipc::Target()).isNull());
    }

    void messageTableIsUnique() {
        QSet<quint32> seen;
        // QSet::insert returns an iterator, so the comma expression supplies true, and one
        // condition both tests the number and records it.
        for (const ipc::MessageInfo& info : ipc::kMessages)
            QVERIFY(!seen.contains(info.number) && (seen.insert(info.number), true));
        // These numbers are written as literals in the cases above and in the helper, so the table
        // must go on containing them.
        QVERIFY(seen.contains(2052) && seen.contains(2053) && seen.contains(2152) &&
                seen.contains(2153) && seen.contains(2154) && seen.contains(2155));
    }
};

// QCoreApplication provides the event loop that the local sockets and processes need, without a
// display.
QTEST_GUILESS_MAIN(TestIpc)
#include "test_ipc.moc"

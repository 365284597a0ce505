// The update check's rules: the reply's fields and refusals, the pieces and their ranges and
// file names, resuming a piece, the manifest, the speed label and the promotion reply.

#include "converter/queue/program_state.h"
#include "converter/queue/start_day.h"
#include "converter/queue/update_plan.h"
#include "platform/ini/registry_file.h"

#include <QTemporaryDir>

#include <QTest>

using namespace queue;

class TestUpdatePlan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replies_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<int>("threads");
        QTest::addColumn<qint64>("size");
        QTest::newRow("end alone") << "|END|" << false << false << 5 << qint64(0);
        QTest::newRow("empty") << "" << false << false << 5 << qint64(0);
        QTest::newRow("latest") << "v=20170125|END|" << true << false << 5 << qint64(0);
        QTest::newRow("newer, 3 threads") << "v=20180101&u=http://h/u.exe&s=1000&tc=3|END|junk"
                                          << true << true << 3 << qint64(1000);
        QTest::newRow("no tc") << "v=20180101&u=https://h/u.exe&s=1000" << true << true << 5
                               << qint64(1000);
        QTest::newRow("tc 0") << "v=20180101&u=https://h/u.exe&s=1000&tc=0" << true << true << 5
                              << qint64(1000);
        QTest::newRow("tc 17") << "v=20180101&u=https://h/u.exe&s=1000&tc=17" << true << true << 5
                               << qint64(1000);
        QTest::newRow("size abc") << "v=20180101&u=https://h/u.exe&s=abc" << false << true << 5
                                  << qint64(0);
        QTest::newRow("size 0") << "v=20180101&u=https://h/u.exe&s=0" << false << true << 5
                                << qint64(0);
        QTest::newRow("file url") << "v=20180101&u=file:///x&s=10" << false << true << 5
                                  << qint64(0);
    }
    void replies() {
        QFETCH(QString, body);
        QFETCH(bool, ok);
        QFETCH(bool, newer);
        QFETCH(int, threads);
        QFETCH(qint64, size);
        const auto r = parseUpdateReply(body, kBuildNumber);
        QCOMPARE(r.ok(), ok);
        if (!ok)
            return;
        QCOMPARE(isNewerBuild(*r, kBuildNumber), newer);
        QCOMPARE(r->threads, threads);
        QCOMPARE(qint64(r->size), size);
    }

    // The boxes of a check: "|END|" alone is a network error, boxed only on a manual check,
    // retried once; the current build is the latest; a newer one asks.
    void checkSteps() {
        const QString title = QString::fromUtf8(kApplicationTitle);
        using K = UpdateCheckStep::Kind;
        auto s = decideUpdateReply("|END|", false, false, kBuildNumber, title);
        QCOMPARE(int(s.kind), int(K::NetworkError));
        QVERIFY(s.showBox && s.retry);
        QVERIFY(s.text.startsWith("Network connectivity errors"));
        QVERIFY(s.text.contains("Internet,\n\nor"));
        s = decideUpdateReply("|END|", true, true, kBuildNumber, title);
        QVERIFY(!s.showBox && !s.retry);
        s = decideUpdateReply("v=20170125|END|", false, false, kBuildNumber, title);
        QCOMPARE(int(s.kind), int(K::Latest));
        QCOMPARE(s.text, QString("Your current software is the latest version. "));
        QCOMPARE(s.caption, QString::fromUtf8("Zelvaマルチメディア変換 - Update"));
        QVERIFY(!decideUpdateReply("v=20170125", true, false, kBuildNumber, title).showBox);
        s = decideUpdateReply("v=20180101&u=https://h/u.exe&s=10&j=1", true, false, kBuildNumber,
                              title);
        QCOMPARE(int(s.kind), int(K::NewerBuild));
        QVERIFY(s.showBox && s.closeProgram);
        QVERIFY(s.text.startsWith("Find new version of " + title));
    }

    // First start: the install page once; tid 0, then 1 at a second start the same day, 0
    // again the next day.
    void startDays() {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        const QString file = ini::registryFilePath();
        QVERIFY(file.startsWith(config.path()));
        const QDate today(2026, 12, 31);
        StartDay d = markStartDay(file, today);
        QVERIFY(d.firstStartEver);
        QCOMPARE(d.tid, 0);
        d = markStartDay(file, today);
        QVERIFY(!d.firstStartEver);
        QCOMPARE(d.tid, 1);
        d = markStartDay(file, today.addDays(1));
        QCOMPARE(d.tid, 0);
        QCOMPARE(ini::registrySection(u"\\Software\\Brenvik\\50"), QString("Software/Brenvik/50"));
        QCOMPARE(installPageAddress("https://Service.example/myinstall/index.php", "Velkar Niston",
                                    "", ""),
                 QString("https://service.example/myinstall/index.php?id=50&aid=0&"
                         "machine=velkar%20niston&m1=&m2="));
        qunsetenv("XDG_CONFIG_HOME");
    }

    void digestAndClose() {
        const QString h(64, u'a');
        auto r = parseUpdateReply("v=20180101&u=https://h/u&s=9&h=" + h.toUpper() + "&j=1",
                                  kBuildNumber);
        QVERIFY(r.ok());
        QCOMPARE(r->sha256, h);
        QVERIFY(r->closeProgram);
        r = parseUpdateReply("v=20180101&u=https://h/u&s=9&h=xyz", kBuildNumber);
        QVERIFY(r->sha256.isEmpty());
    }

    void pieces_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("threads");
        QTest::addColumn<QString>("ranges");
        QTest::newRow("3 of 100") << qint64(100) << 3 << "0-32 33-65 66-99";
        QTest::newRow("5 of 10") << qint64(10) << 5 << "0-1 2-3 4-5 6-7 8-9";
        QTest::newRow("more threads than bytes") << qint64(2) << 5 << "0-0 1-1";
        QTest::newRow("one") << qint64(7) << 1 << "0-6";
    }
    void pieces() {
        QFETCH(qint64, size);
        QFETCH(int, threads);
        QFETCH(QString, ranges);
        QStringList got;
        int n = 0;
        for (const UpdatePiece& p : planUpdatePieces(size, threads)) {
            QCOMPARE(p.number, ++n);
            got << QStringLiteral("%1-%2").arg(p.first).arg(p.last);
        }
        QCOMPARE(got.join(' '), ranges);
    }

    void pieceNamesAndResume() {
        QCOMPARE(updatePieceFileName("/u/", 1048576, 3), QString("/u/10485763.tmp"));
        const UpdatePiece p{2, 100, 199};
        QCOMPARE(resumePoint(p, 0)->rangeFirst, int64_t(100));
        const auto r = resumePoint(p, 40);
        QCOMPARE(r->rangeFirst, int64_t(139));
        QCOMPARE(r->filePosition, int64_t(39));
        QVERIFY(!resumePoint(p, 100).has_value());
    }

    void manifest() {
        UpdateManifest m{"https://h/u.exe", 1000, 3, "\"v1\"", false};
        const auto back = UpdateManifest::fromText(m.toText());
        QVERIFY(back.has_value());
        QCOMPARE(back->validator, m.validator);
        QVERIFY(back->sameDownload("https://h/u.exe", 1000, 3));
        QVERIFY(!back->sameDownload("https://h/u.exe", 1000, 5));
        QVERIFY(!back->sameDownload("https://h/v.exe", 1000, 3));
        QVERIFY(!back->complete);
        QVERIFY(!UpdateManifest::fromText("[Download]\nSize=x\n").has_value());
    }

    void speed_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("resume");
        QTest::addColumn<QString>("text");
        QTest::newRow("MB") << qint64(2000000) << ""
                            << "  -  [ 1.90 MB/s ]";
        QTest::newRow("KB") << qint64(50000) << "[Resume]"
                            << "  - [Resume] [  48 KB/s ]";
        QTest::newRow("edge") << qint64(1054728) << ""
                              << "  -  [ 1026 KB/s ]";
        QTest::newRow("MB edge") << qint64(1054729) << ""
                                 << "  -  [ 1.00 MB/s ]";
    }
    void speed() {
        QFETCH(qint64, bytes);
        QFETCH(QString, resume);
        QFETCH(QString, text);
        QCOMPARE(updateSpeedText(bytes, resume), text);
    }

    void promotion_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("tag");
        QTest::newRow("png") << "|OK|Sale|http://h/a/b.png|" << true << true << "promotion.png"
                             << 100;
        QTest::newRow("gif") << "|OK|Sale|https://h/b.GIF|" << true << true << "promotion.gif"
                             << 101;
        QTest::newRow("script") << "|OK|Sale|http://h/x/../evil.avs|" << true << true << "" << 100;
        QTest::newRow("hidden") << QString::fromUtf8("|OK|不显示|http://h/b.png|") << true << false
                                << "promotion.png" << 100;
        QTest::newRow("not ok") << "|NO|x|y|" << false << false << "" << 0;
    }
    void promotion() {
        QFETCH(QString, body);
        QFETCH(bool, ok);
        QFETCH(bool, shown);
        QFETCH(QString, file);
        QFETCH(int, tag);
        const auto r = parsePromotionReply(body);
        QCOMPARE(r.has_value(), ok);
        if (!ok)
            return;
        QCOMPARE(r->shown, shown);
        QCOMPARE(r->pictureFileName, file);
        QCOMPARE(r->bannerTag, tag);
    }
};

QTEST_GUILESS_MAIN(TestUpdatePlan)
#include "test_update_plan.moc"

// The DVD layer on a disc made at test time: titles and their facts from a folder and an ISO,
// input names, and the sources it must refuse.

#include "platform/dvd/dvd_disc.h"
#include "platform/dvd/dvd_input_name.h"
#include "platform/dvd/dvd_plugin.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

// Runs the DVD layer against a small disc that initTestCase builds once, as a folder and as an ISO
// image. The layer keeps the current source itself: enumTitles selects it and returns the title
// count, then readTitle fills a DvdTitle by zero-based index and lastSourceScrambled reports on
// that same source. Qt Test runs the slots in the order they are declared, so they share the
// layer's state as well as the fixture paths. Slots that patch disc files work on a copy from
// copyOfDisc, which keeps m_disc intact for the others.
class TestDvd : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_disc;
    QString m_iso;

    // Copies the files directly inside VIDEO_TS and returns the new disc folder, without a
    // trailing slash. Each caller needs a name of its own, because QFile::copy does not overwrite
    // a file that already exists.
    QString copyOfDisc(const QString& name) {
        const QString to = m_dir.filePath(name);
        QDir().mkpath(to + QStringLiteral("/VIDEO_TS"));
        const QDir from(m_disc + QStringLiteral("/VIDEO_TS"));
        for (const QString& f : from.entryList(QDir::Files))
            QFile::copy(from.filePath(f), to + QStringLiteral("/VIDEO_TS/") + f);
        return to;
    }

private Q_SLOTS:
    // A failed check here makes Qt Test skip the remaining slots, so none of them has to test for
    // a missing fixture. The layer accepts only the text from buildInitText; layerNotReady shows
    // another text being refused.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(testsupport::makeDvdFixture(m_dir.path()));
        m_disc = m_dir.filePath(QStringLiteral("disc"));
        m_iso = m_dir.filePath(QStringLiteral("disc.iso"));
        QVERIFY(dvd::initialize(dvd::buildInitText()));
    }

    // The sources are relative to m_dir. Both rows run the same checks, so a folder and an image
    // of the disc must give identical facts.
    void titlesOfSource_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("folder") << QStringLiteral("disc/");
        QTest::newRow("image") << QStringLiteral("disc.iso");
    }
    void titlesOfSource() {
        QFETCH(QString, source);
        auto count = dvd::enumTitles(m_dir.filePath(source));
        QVERIFY2(count.ok(), qPrintable(count.errorText()));
        QCOMPARE(count.value(), 3);

        dvd::DvdTitle t;
        QVERIFY(dvd::readTitle(0, t).value());
        QVERIFY(t.IsValid);
        QCOMPARE(t.Video.Norm, dvd::kNormNtsc);
        QCOMPARE(t.Video.Aspect, dvd::kAspectHdtv);
        QCOMPARE(t.Video.Width, 720);
        QCOMPARE(t.Video.Height, 480);
        QCOMPARE(t.Video.Type_, uint32_t(dvd::kStreamMpeg2));
        QCOMPARE(t.AudioCount, 2);
        QCOMPARE(t.Audios[0].ID, 0x80u);
        QCOMPARE(t.Audios[0].Type_, uint32_t(dvd::kStreamAc3));
        QCOMPARE(t.Audios[0].Channels, 2);
        QCOMPARE(QByteArray(t.Audios[0].Language), QByteArray("en"));
        QCOMPARE(t.Audios[1].ID, 0x81u);
        QCOMPARE(t.Audios[1].Channels, 6);
        QCOMPARE(QByteArray(t.Audios[1].Language), QByteArray("ja"));
        QCOMPARE(t.Audios[1].Language[2], '\0');
        QCOMPARE(t.SubtitleCount, 1);
        QCOMPARE(t.Subtitles[0].ID, 0x20u);
        QCOMPARE(t.ChapterCount, 2);
        QVERIFY2(std::abs(t.Length - 10.0) < 0.1, qPrintable(QString::number(t.Length)));
        // The chapter mark falls on the picture group that holds 0:05.
        QVERIFY(std::abs(t.Chapters[0] - 5.0) <= 0.61);
        // Chapters holds lengths, not start times: with the mark near 5 s, two entries of about 5
        // s add up to the title's 10 s.
        QVERIFY(std::abs(t.Chapters[0] + t.Chapters[1] - t.Length) < 0.001);

        // The same t is reused on purpose: the audio count must drop from 2 to 1 and the subtitle
        // count from 1 to 0, so readTitle may not leave the previous title's values behind.
        QVERIFY(dvd::readTitle(1, t).value());
        QCOMPARE(t.Video.Aspect, dvd::kAspectTv);
        QCOMPARE(t.AudioCount, 1);
        QCOMPARE(t.SubtitleCount, 0);
        QCOMPARE(t.ChapterCount, 1);

        QVERIFY(dvd::readTitle(2, t).value());
        QVERIFY2(std::abs(t.Length - 4.0) < 0.1, qPrintable(QString::number(t.Length)));
        // Index 3 is one past the last of three titles and reads as false.
        QVERIFY(!dvd::readTitle(3, t).value());
        QVERIFY(!dvd::lastSourceScrambled());
    }

    // A source that cannot be read as a disc is still an answer, not an error: ok() holds and the
    // count is zero or negative. An error is what layerNotReady expects.
    void badSources() {
        QDir().mkpath(m_dir.filePath(QStringLiteral("plain/sub")));
        QFile empty(m_dir.filePath(QStringLiteral("empty.iso")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QFile iso(m_iso);
        QVERIFY(iso.open(QIODevice::ReadOnly));
        QFile cut(m_dir.filePath(QStringLiteral("cut.iso")));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // 32 KiB is 16 sectors of 2048 bytes, the system area of an ISO 9660 image. The copy
        // therefore ends just before the first volume descriptor.
        cut.write(iso.read(32 * 1024));
        cut.close();
        for (const char* name : {"plain/", "empty.iso", "cut.iso", "missing.iso"}) {
            auto count = dvd::enumTitles(m_dir.filePath(QLatin1String(name)));
            QVERIFY(count.ok());
            QVERIFY2(count.value() <= 0, name);
        }
    }

    // A title whose IFO and backup are both damaged is the only one refused.
    void damagedTitle() {
        const QString copy = copyOfDisc(QStringLiteral("damaged"));
        for (const char* f : {"/VIDEO_TS/VTS_02_0.IFO", "/VIDEO_TS/VTS_02_0.BUP"}) {
            QFile ifo(copy + QLatin1String(f));
            QVERIFY(ifo.open(QIODevice::ReadWrite));
            // ReadWrite does not truncate and writing starts at offset 0, so the file keeps its
            // size and loses all its content.
            ifo.write(QByteArray(int(ifo.size()), '\x5a'));
        }
        // The damaged title still counts, so the indexes of the others do not shift; the refusal
        // comes from readTitle.
        QCOMPARE(dvd::enumTitles(copy).value(), 3);
        dvd::DvdTitle t;
        QVERIFY(dvd::readTitle(0, t).value());
        QVERIFY(!dvd::readTitle(1, t).value());
        // t held title 0's facts until now, so a failed read has to clear IsValid.
        QCOMPARE(t.IsValid, 0);
        QVERIFY(dvd::readTitle(2, t).value());
        QVERIFY(!dvd::lastSourceScrambled());
    }

    // A title set that claims 12 audio streams, with all eight of its program chain's audio
    // control words present, gives eight entries with the physical stream numbers as ids.
    void twelveAudioStreamsGiveEight() {
        const QString copy = copyOfDisc(QStringLiteral("twelve"));
        for (const char* f : {"/VIDEO_TS/VTS_01_0.IFO", "/VIDEO_TS/VTS_01_0.BUP"}) {
            QFile ifo(copy + QLatin1String(f));
            QVERIFY(ifo.open(QIODevice::ReadWrite));
            QByteArray b = ifo.readAll();
            // The uint8_t casts prevent sign extension where char is signed: a byte 0x80 would
            // otherwise enter the sum as -128.
            auto be16 = [&](int at) { return (uint8_t(b[at]) << 8) | uint8_t(b[at + 1]); };
            auto be32 = [&](int at) { return (uint32_t(be16(at)) << 16) | be16(at + 2); };
            b[0x202] = 0;
            b[0x203] = 12; // nr_of_vts_audio_streams
            // The first program chain of the title set's table; its audio control words
            // follow the chain's 12-byte head.
            const int pgcit = int(be32(0xCC)) * 2048;
            // The table starts with an 8-byte head, and each entry has 4 bytes before its offset.
            // That offset counts from the start of the table, hence the added pgcit.
            const int pgc = pgcit + int(be32(pgcit + 8 + 4));
            for (int i = 0; i < 8; ++i) {
                // The top bit marks the stream as present and the low bits give its number, so i =
                // 7 stores 0x87.
                b[pgc + 0x0C + 2 * i] = char(0x80 | i);
                b[pgc + 0x0C + 2 * i + 1] = 0;
            }
            // readAll left the position at the end; without the seek the patched bytes would be
            // appended.
            ifo.seek(0);
            ifo.write(b);
        }
        QCOMPARE(dvd::enumTitles(copy).value(), 3);
        dvd::DvdTitle t;
        QVERIFY(dvd::readTitle(0, t).value());
        QCOMPARE(t.AudioCount, 8);
        QCOMPARE(t.Audios[0].ID, 0x80u);
        QCOMPARE(t.Audios[7].ID, 0x87u);
        QCOMPARE(QByteArray(t.Audios[1].Language), QByteArray("ja"));
    }

    // Scrambling bits on the video packs (never on navigation packs) refuse every title.
    void scrambledTitles() {
        const QString copy = copyOfDisc(QStringLiteral("scrambled"));
        const QDir vts(copy + QStringLiteral("/VIDEO_TS"));
        int marked = 0;
        // This picks the first title VOB of each set; menu VOBs and later parts stay unmarked.
        for (const QString& f : vts.entryList({QStringLiteral("*_1.VOB")}, QDir::Files)) {
            QFile vob(vts.filePath(f));
            QVERIFY(vob.open(QIODevice::ReadWrite));
            QByteArray bytes = vob.readAll();
            for (qsizetype at = 0; at + dvd::kSectorBytes <= bytes.size();
                 at += dvd::kSectorBytes) {
                auto* p = reinterpret_cast<uint8_t*>(bytes.data() + at);
                // A pack header is 14 bytes plus the stuffing counted in the low three bits of
                // byte 13. With 0xF8 there the count is 0 and the packet starts at 14.
                const int pes = 14 + (p[13] & 7);
                // The fourth byte of the start code is the stream id, and 0xE0 to 0xEF are video.
                // A navigation pack has a system header (0xBB) here and is passed over.
                if (p[pes + 3] >= 0xE0 && p[pes + 3] <= 0xEF) {
                    // Sets one of the two scrambling control bits in the PES flags; 0x81 becomes
                    // 0x91.
                    p[pes + 6] |= 0x10;
                    QVERIFY(dvd::isScrambledVideoPack(p));
                    ++marked;
                }
            }
            vob.seek(0);
            vob.write(bytes);
        }
        // Without this, a loop that matched no pack would leave the disc unchanged and blur the
        // cause of the failures below.
        QVERIFY(marked > 0);
        QCOMPARE(dvd::enumTitles(copy).value(), 3);
        dvd::DvdTitle t;
        for (int i = 0; i < 3; ++i)
            QVERIFY(!dvd::readTitle(i, t).value());
        QVERIFY(dvd::lastSourceScrambled());
        // The untouched disc reads again afterwards.
        QCOMPARE(dvd::enumTitles(m_disc).value(), 3);
        // The flag follows the current source, so selecting a clean disc clears it.
        QVERIFY(!dvd::lastSourceScrambled());
    }

    // A refused text also makes a layer that was ready unready, and both calls then return an
    // error instead of a count or false. The layer is initialised again at the end, since its
    // state outlives this slot.
    void layerNotReady() {
        QVERIFY(!dvd::initialize(QStringLiteral("not the build's text")));
        QVERIFY(!dvd::isReady());
        auto count = dvd::enumTitles(m_disc);
        QVERIFY(!count.ok());
        QCOMPARE(count.errorText(), QStringLiteral("DVD plug-in library is not loaded."));
        dvd::DvdTitle t;
        QCOMPARE(dvd::readTitle(0, t).errorText(),
                 QStringLiteral("DVD plug-in library is not loaded."));
        QVERIFY(dvd::initialize(dvd::buildInitText()));
        QCOMPARE(dvd::enumTitles(m_disc).value(), 3);
    }

    // Title and chapters are zero-based here and one-based in the name: 0, 0, 2 becomes Title=1,
    // FromChapter=1, ToChapter=3.
    void inputNames_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("title");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("name");
        QTest::newRow("title") << QStringLiteral("/media/disc/") << 0 << 0 << 2
                               << QStringLiteral("opendvd:/media/disc/|Title=1,FromChapter=1,"
                                                 "ToChapter=3,AudioID=128,SubtitleID=32,"
                                                 "AudioChannels=2,Deinterlace=1,DisableVideo=0");
        QTest::newRow("chapter") << QStringLiteral("/tmp/a.iso") << 2 << 1 << 1
                                 << QStringLiteral("opendvd:/tmp/a.iso|Title=3,FromChapter=2,"
                                                   "ToChapter=2,AudioID=128,SubtitleID=32,"
                                                   "AudioChannels=2,Deinterlace=1,DisableVideo=0");
        // The path contains its own bar and pairs, so the parser must split at the last bar to
        // return the whole source.
        QTest::newRow("bar and pairs in the path")
            << QStringLiteral("/tmp/x|Title=2,AudioID=5/") << 0 << 0 << 0
            << QStringLiteral("opendvd:/tmp/x|Title=2,AudioID=5/|Title=1,FromChapter=1,"
                              "ToChapter=1,AudioID=128,SubtitleID=32,AudioChannels=2,"
                              "Deinterlace=1,DisableVideo=0");
    }
    void inputNames() {
        QFETCH(QString, source);
        QFETCH(int, title);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, name);
        // Only five fields are set below; AudioChannels, Deinterlace and DisableVideo in the
        // expected name come from the defaults.
        dvd::DvdParam p;
        p.Title = uint32_t(title);
        p.FromChapter = uint32_t(from);
        p.ToChapter = uint32_t(to);
        p.AudioID = 0x80;
        p.SubtitleID = 0x20;
        QCOMPARE(dvd::buildInputName(source, p), name);
        auto parsed = dvd::parseInputName(name);
        QVERIFY(parsed);
        QCOMPARE(parsed->source, source);
        QCOMPARE(parsed->title, title + 1);
        QCOMPARE(parsed->fromChapter, from + 1);
        QCOMPARE(parsed->toChapter, to + 1);
        QCOMPARE(parsed->audioId, 0x80);
        // The parsed numbers are already one-based, so this overload must not add one again.
        QCOMPARE(dvd::buildInputName(*parsed), name);

        // Each call returns a new string that feeds the next. In the row with pairs in its path,
        // the AudioID=5 of the path must survive, which the source comparison below confirms.
        const QString changed = dvd::replacePair(
            dvd::replacePair(dvd::replacePair(name, QStringLiteral("AudioID"), 129),
                             QStringLiteral("SubtitleID"), 0),
            QStringLiteral("Deinterlace"), 0);
        auto again = dvd::parseInputName(changed);
        QVERIFY(again);
        QCOMPARE(again->source, source);
        QCOMPARE(again->title, title + 1);
        QCOMPARE(again->audioId, 129);
        QCOMPARE(again->subtitleId, 0);
        QVERIFY(!again->deinterlace);
    }

    // A name needs the prefix, a pair list after a bar and numeric values; each of the first three
    // checks breaks one of these. replacePair returns text without the prefix unchanged.
    void notInputNames() {
        QVERIFY(!dvd::parseInputName(QStringLiteral("/tmp/a.mp4")));
        QVERIFY(!dvd::parseInputName(QStringLiteral("opendvd:/tmp/a.iso")));
        QVERIFY(!dvd::parseInputName(QStringLiteral("opendvd:/a|Title=x")));
        QCOMPARE(dvd::replacePair(QStringLiteral("/a|AudioID=1"), QStringLiteral("AudioID"), 2),
                 QStringLiteral("/a|AudioID=1"));
        QCOMPARE(QLatin1String(dvd::streamTypeName(dvd::kStreamAc3)), QLatin1String("AC3"));
        QCOMPARE(QLatin1String(dvd::streamTypeName(99)), QLatin1String("Unknown"));
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestDvd)
#include "test_dvd.moc"

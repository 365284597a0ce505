// "opendvd:" inputs converted end to end by the media engine: lengths of titles and chapters,
// the chosen audio track and channel count, titles of several VOB files, odd source paths and
// trimming.

#include "../media/media_test_util.h"
#include "platform/dvd/dvd_input_name.h"
#include "platform/dvd/dvd_plugin.h"
#include "platform/dvd/title_source.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

// The tone's frequency from the zero crossings of the first audio stream, mixed to mono.
double toneFrequency(const QString& path) {
    auto run = testsupport::runTool(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
         QStringLiteral("-map"), QStringLiteral("0:a:0"), QStringLiteral("-ac"),
         QStringLiteral("1"), QStringLiteral("-ar"), QStringLiteral("48000"), QStringLiteral("-f"),
         QStringLiteral("s16le"), QStringLiteral("-")});
    const auto* s = reinterpret_cast<const int16_t*>(run.out.constData());
    const qsizetype n = run.out.size() / 2;
    if (!run.ok() || n < 48000)
        return 0;
    int crossings = 0;
    // Skip the first half second (encoder priming, the first packs).
    for (qsizetype i = 24001; i < n; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0))
            ++crossings;
    return crossings / 2.0 / (double(n - 24001) / 48000.0);
}

} // namespace

class TestDvdSource : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_disc;
    dvd::DvdTitle m_title1;

    QString name(const QString& source, int title, int from, int to, int audio, int subtitle = 32,
                 int disableVideo = 0) {
        dvd::InputName n;
        n.source = source;
        n.title = title;
        n.fromChapter = from;
        n.toChapter = to;
        n.audioId = audio;
        n.subtitleId = subtitle;
        n.disableVideo = disableVideo != 0;
        return dvd::buildInputName(n);
    }

    // Converts an input name to out with small, fast settings; returns ffprobe's facts.
    QJsonObject convert(const QString& input, const QString& out,
                        const QString& inputOptions = {}) {
        auto enc = media::createEncoder(std::make_shared<dvd::InputResolver>());
        auto job = mediatest::fileJob(input, inputOptions, out,
                                      QStringLiteral("-c:v mpeg4 -q:v 8 -s 320x240 -c:a aac"));
        auto st = enc->prepare(job);
        if (!st) {
            qWarning("prepare: %s", qPrintable(st.errorText()));
            return {};
        }
        auto r = mediatest::runToEnd(*enc, 120000);
        if (r.info.state != media::FinishState::Done) {
            qWarning("run: %s", qPrintable(r.info.errorText));
            return {};
        }
        return testsupport::probe(out);
    }
    QString out(const char* file) { return m_dir.filePath(QLatin1String(file)); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(testsupport::makeDvdFixture(m_dir.path()));
        m_disc = m_dir.filePath(QStringLiteral("disc/"));
        QVERIFY(dvd::initialize(dvd::buildInitText()));
        QCOMPARE(dvd::enumTitles(m_disc).value(), 3);
        QVERIFY(dvd::readTitle(0, m_title1).value());
    }

    // The whole title and each track: its length within a frame, its own tone.
    void wholeTitle_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("audioId");
        QTest::addColumn<double>("frequency");
        QTest::newRow("folder, en") << QStringLiteral("disc/") << 0x80 << 440.0;
        QTest::newRow("image, ja") << QStringLiteral("disc.iso") << 0x81 << 880.0;
    }
    void wholeTitle() {
        QFETCH(QString, source);
        QFETCH(int, audioId);
        QFETCH(double, frequency);
        const QString file = out("title1.mp4");
        auto facts = convert(name(m_dir.filePath(source), 1, 1, 3, audioId), file);
        QVERIFY(!facts.isEmpty());
        const auto video = testsupport::streamOf(facts, QStringLiteral("video"));
        const double length = testsupport::number(video, "duration");
        QVERIFY2(std::abs(length - m_title1.Length) <= 1.0 / 29.97 + 1e-3,
                 qPrintable(QStringLiteral("%1 vs %2").arg(length).arg(m_title1.Length)));
        const auto audio = testsupport::streamOf(facts, QStringLiteral("audio"));
        QCOMPARE(testsupport::number(audio, "channels"), 2.0);
        const double f = toneFrequency(file);
        QVERIFY2(std::abs(f - frequency) < 10, qPrintable(QString::number(f)));
    }

    void secondChapter() {
        const QString file = out("chapter2.mp4");
        auto facts = convert(name(m_disc, 1, 2, 2, 0x81), file);
        QVERIFY(!facts.isEmpty());
        const auto video = testsupport::streamOf(facts, QStringLiteral("video"));
        const double length = testsupport::number(video, "duration");
        QVERIFY2(std::abs(length - m_title1.Chapters[1]) <= 1.0 / 29.97 + 1e-3,
                 qPrintable(QStringLiteral("%1 vs %2").arg(length).arg(m_title1.Chapters[1])));
        const QStringList rate =
            video.value(QStringLiteral("avg_frame_rate")).toString().split('/');
        QVERIFY2(rate.size() == 2 &&
                     std::abs(rate[0].toDouble() / rate[1].toDouble() - 29.97) < 0.01,
                 qPrintable(rate.join(u'/')));
        const auto audio = testsupport::streamOf(facts, QStringLiteral("audio"));
        QCOMPARE(testsupport::number(audio, "channels"), 2.0);
        const double f = toneFrequency(file);
        QVERIFY2(std::abs(f - 880) < 10, qPrintable(QString::number(f)));
    }

    // Title 3 is two VOB files that both start their clock at 0: the second follows the first.
    void titleOfTwoFiles() {
        dvd::DvdTitle t;
        QCOMPARE(dvd::enumTitles(m_disc).value(), 3);
        QVERIFY(dvd::readTitle(2, t).value());
        const QString file = out("title3.mp4");
        auto facts = convert(name(m_disc, 3, 1, 2, 0x80, 0), file);
        QVERIFY(!facts.isEmpty());
        const double video =
            testsupport::number(testsupport::streamOf(facts, QStringLiteral("video")), "duration");
        const double audio =
            testsupport::number(testsupport::streamOf(facts, QStringLiteral("audio")), "duration");
        // Each file's last picture group ends a little after its cell's stated time: allow
        // a frame for each of the two cells. Without the clock rewrite it is half as long.
        QVERIFY2(std::abs(video - t.Length) <= 2.0 / 29.97 + 1e-3,
                 qPrintable(QStringLiteral("%1 vs %2").arg(video).arg(t.Length)));
        QVERIFY2(std::abs(audio - video) < 0.1,
                 qPrintable(QStringLiteral("%1 vs %2").arg(audio).arg(video)));
    }

    // A folder whose path holds "|", "," and "=" opens the title its name asks for.
    void oddSourcePath() {
        const QString odd = m_dir.filePath(QStringLiteral("x|Title=2,AudioID=5"));
        QVERIFY(QDir().mkpath(odd));
        QVERIFY(
            QDir().rename(m_dir.filePath(QStringLiteral("disc")), odd + QStringLiteral("/disc")));
        const QString file = out("odd.mp4");
        auto facts = convert(name(odd + QStringLiteral("/disc/"), 1, 1, 3, 0x80), file);
        QVERIFY(
            QDir().rename(odd + QStringLiteral("/disc"), m_dir.filePath(QStringLiteral("disc"))));
        QVERIFY(!facts.isEmpty());
        const double length =
            testsupport::number(testsupport::streamOf(facts, QStringLiteral("video")), "duration");
        QVERIFY2(std::abs(length - m_title1.Length) < 0.1, qPrintable(QString::number(length)));
    }

    void trimmed() {
        const QString file = out("trim.mp4");
        auto facts = convert(name(m_disc, 1, 1, 3, 0x80), file,
                             QStringLiteral("-ss 00:00:06.000 -t 00:00:02.000"));
        QVERIFY(!facts.isEmpty());
        const double length =
            testsupport::number(testsupport::streamOf(facts, QStringLiteral("video")), "duration");
        QVERIFY2(std::abs(length - 2.0) <= 1.0 / 29.97 + 1e-3, qPrintable(QString::number(length)));
        // Its first picture is the title's picture at 6 s, not one a second off.
        const QString whole = out("whole_for_trim.mp4");
        QVERIFY(!convert(name(m_disc, 1, 1, 3, 0x80), whole).isEmpty());
        auto difference = [&](double at) {
            const QByteArray a = mediatest::rgbFrameAt(file, 0.0, 160, 120);
            const QByteArray b = mediatest::rgbFrameAt(whole, at, 160, 120);
            if (a.size() != b.size() || a.isEmpty())
                return 1e9;
            double sum = 0;
            for (qsizetype i = 0; i < a.size(); ++i)
                sum += std::abs(int(uint8_t(a[i])) - int(uint8_t(b[i])));
            return sum / double(a.size());
        };
        const double atSix = difference(6.0);
        QVERIFY2(
            atSix < difference(5.0) && atSix < difference(7.0),
            qPrintable(
                QStringLiteral("%1 %2 %3").arg(atSix).arg(difference(5.0)).arg(difference(7.0))));
    }

    void noVideo() {
        const QString file = out("sound.m4a");
        auto facts = convert(name(m_disc, 2, 1, 2, 0x80, 0, 1), file);
        QVERIFY(!facts.isEmpty());
        QCOMPARE(testsupport::streamCount(facts, QStringLiteral("video")), 0);
        QCOMPARE(testsupport::streamCount(facts, QStringLiteral("audio")), 1);
    }

    // The subpicture (red, shown from 1 s to 3 s) is burnt in when the name asks for it, in
    // the title's colours, and only while it is shown.
    void subpictureBurntIn() {
        const QString with = out("with_sub.mp4");
        const QString without = out("without_sub.mp4");
        QVERIFY(!convert(name(m_disc, 1, 1, 3, 0x80, 0x20), with).isEmpty());
        QVERIFY(!convert(name(m_disc, 1, 1, 3, 0x80, 0), without).isEmpty());
        // The subpicture's box (200..520 x 300..380 of 720x480) at 320x240.
        const int x = 160, y = 170;
        auto pixel = [&](const QString& file, double at) {
            const QByteArray rgb = mediatest::rgbFrameAt(file, at, 320, 240);
            const auto* p = reinterpret_cast<const uint8_t*>(rgb.constData()) + (y * 320 + x) * 3;
            return rgb.size() == 320 * 240 * 3 ? QColor(p[0], p[1], p[2]) : QColor();
        };
        auto isRed = [](const QColor& c) {
            return c.isValid() && c.red() > 170 && c.green() < 90 && c.blue() < 90;
        };
        for (double at : {1.1, 2.0, 2.9})
            QVERIFY2(isRed(pixel(with, at)), qPrintable(pixel(with, at).name()));
        for (double at : {0.5, 0.9, 3.1, 6.0}) {
            QVERIFY2(!isRed(pixel(with, at)), qPrintable(QString::number(at)));
            QCOMPARE(pixel(with, at).name().isEmpty(), false);
        }
        for (double at : {1.5, 2.5})
            QVERIFY(!isRed(pixel(without, at)));
        QCOMPARE(dvd::paletteRgb(0x00eb8080), 0xebebebu); // white stays white
    }

    void refusedNames() {
        dvd::InputResolver resolver;
        QVERIFY(!resolver.resolve(QStringLiteral("/tmp/a.mp4")));
        auto missing =
            resolver.resolve(name(m_dir.filePath(QStringLiteral("none/")), 1, 1, 2, 0x80));
        QVERIFY(missing && !missing->ok());
        auto noTitle = resolver.resolve(name(m_disc, 7, 1, 2, 0x80));
        QVERIFY(noTitle && !noTitle->ok());
    }

    // LPCM and MPEG audio take the ids FFmpeg's demuxer gives them (0xA0 + n, 0x1C0 + n),
    // and each id converts its own track.
    void lpcmAndMpegAudio_data() {
        QTest::addColumn<uint32_t>("id");
        QTest::addColumn<uint32_t>("type");
        QTest::addColumn<double>("frequency");
        QTest::newRow("lpcm") << 0xA0u << uint32_t(dvd::kStreamLpcm) << 440.0;
        QTest::newRow("mpeg audio") << 0x1C0u << uint32_t(dvd::kStreamMpa) << 880.0;
    }
    void lpcmAndMpegAudio() {
        QFETCH(uint32_t, id);
        QFETCH(uint32_t, type);
        QFETCH(double, frequency);
        const QString disc = m_dir.filePath(QStringLiteral("pcm"));
        if (!QFile::exists(disc + QStringLiteral("/VIDEO_TS/VTS_01_0.IFO"))) {
            QDir().mkpath(disc);
            const QString mpg = m_dir.filePath(QStringLiteral("pcm.mpg"));
            QVERIFY(testsupport::ffmpeg(
                {"-f",      "lavfi", "-i",      "testsrc=size=720x480:rate=30000/1001:duration=2",
                 "-f",      "lavfi", "-i",      "sine=frequency=440:sample_rate=48000:duration=2",
                 "-f",      "lavfi", "-i",      "sine=frequency=880:sample_rate=48000:duration=2",
                 "-map",    "0:v",   "-map",    "1:a",
                 "-map",    "2:a",   "-target", "ntsc-dvd",
                 "-aspect", "4:3",   "-c:a:0",  "pcm_dvd",
                 "-c:a:1",  "mp2",   "-b:a:1",  "192k",
                 "-ac",     "2",     mpg}));
            QFile xml(m_dir.filePath(QStringLiteral("pcm.xml")));
            QVERIFY(xml.open(QIODevice::WriteOnly));
            xml.write(QStringLiteral("<dvdauthor dest=\"%1\"><vmgm/><titleset><titles>"
                                     "<video format=\"ntsc\" aspect=\"4:3\"/>"
                                     "<audio lang=\"de\"/><audio lang=\"fr\"/>"
                                     "<pgc><vob file=\"%2\"/></pgc></titles></titleset>"
                                     "</dvdauthor>")
                          .arg(disc, mpg)
                          .toUtf8());
            xml.close();
            qputenv("VIDEO_FORMAT", "NTSC");
            QVERIFY(testsupport::runTool(QStringLiteral("dvdauthor"),
                                         {QStringLiteral("-x"), xml.fileName()})
                        .ok());
        }
        QCOMPARE(dvd::enumTitles(disc + '/').value(), 1);
        dvd::DvdTitle t;
        QVERIFY(dvd::readTitle(0, t).value());
        // dvdauthor orders the tracks itself: find this one by its format.
        QCOMPARE(t.AudioCount, 2);
        const int k = t.Audios[0].Type_ == type ? 0 : 1;
        QCOMPARE(t.Audios[k].Type_, type);
        QCOMPARE(t.Audios[k].ID, id);
        QCOMPARE(t.Audios[k].Channels, 2);
        const QString file = out("pcm.mp4");
        auto facts = convert(name(disc + '/', 1, 1, 1, int(id), 0), file);
        QVERIFY(!facts.isEmpty());
        // Two seconds of sound: enough to tell the two tones apart, not for a finer count.
        const double f = toneFrequency(file);
        QVERIFY2(std::abs(f - frequency) < 40, qPrintable(QString::number(f)));
        // The layer reads the shared fixture again for whatever follows.
        QCOMPARE(dvd::enumTitles(m_disc).value(), 3);
    }
};

QTEST_GUILESS_MAIN(TestDvdSource)
#include "test_dvd_source.moc"

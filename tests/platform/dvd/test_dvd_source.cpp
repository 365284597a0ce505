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
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>

namespace {

// The first audio stream mixed to mono 48 kHz s16; empty on failure.
QByteArray monoSound(const QString& path) {
    auto run = testsupport::runTool(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
         QStringLiteral("-map"), QStringLiteral("0:a:0"), QStringLiteral("-ac"),
         QStringLiteral("1"), QStringLiteral("-ar"), QStringLiteral("48000"), QStringLiteral("-f"),
         QStringLiteral("s16le"), QStringLiteral("-")});
    return run.ok() ? run.out : QByteArray();
}

// The tone's frequency from the zero crossings of the first audio stream, mixed to mono.
double toneFrequency(const QString& path) {
    const QByteArray sound = monoSound(path);
    const auto* s = reinterpret_cast<const int16_t*>(sound.constData());
    const qsizetype n = sound.size() / 2;
    if (n < 48000)
        return 0;
    int crossings = 0;
    // Skip the first half second (encoder priming, the first packs).
    for (qsizetype i = 24001; i < n; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0))
            ++crossings;
    return crossings / 2.0 / (double(n - 24001) / 48000.0);
}

// One decoded picture of a converted fixture title and what the band drawn along its top by
// make_dvd_fixture.sh says.
struct FrameMark {
    double time = 0;    // seconds from the file's start
    int frame = -1;     // the fixture's frame number
    bool flash = false; // the picture that starts a second
};

// Every picture of the first video stream with its mark, in decoding order; empty on failure.
QList<FrameMark> frameMarks(const QString& path) {
    constexpr int kW = 360, kH = 240; // half the fixture's size
    auto run = testsupport::runTool(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-hide_banner"), QStringLiteral("-nostats"), QStringLiteral("-i"), path,
         QStringLiteral("-map"), QStringLiteral("0:v:0"), QStringLiteral("-fps_mode"),
         QStringLiteral("passthrough"), QStringLiteral("-vf"),
         QStringLiteral("scale=%1:%2,showinfo").arg(kW).arg(kH), QStringLiteral("-f"),
         QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("gray"),
         QStringLiteral("-")});
    QList<double> times;
    static const QRegularExpression kPts(QStringLiteral("pts_time:(\\S+)"));
    for (const auto& line : QString::fromUtf8(run.err).split(u'\n'))
        if (auto m = kPts.match(line); m.hasMatch() && line.contains(QLatin1String("showinfo")))
            times << m.captured(1).toDouble();
    if (!run.ok() || times.size() != run.out.size() / (kW * kH))
        return {};
    QList<FrameMark> marks;
    for (qsizetype i = 0; i < times.size(); ++i) {
        const auto* p = reinterpret_cast<const uint8_t*>(run.out.constData()) + i * kW * kH;
        // The centre of a box of the fixture's picture, x and y in its 720 x 480.
        auto lit = [&](int x, int y) { return p[(y * kH / 480) * kW + x * kW / 720] > 128; };
        FrameMark m{times[i], 0, lit(696, 28)};
        for (int k = 0; k < 10; ++k)
            m.frame |= lit(40 + 64 * k + 28, 28) ? 1 << k : 0;
        marks << m;
    }
    return marks;
}

// The times of the sound's clicks (a swell to eight times the tone's level at each whole
// second of the fixture), in seconds from the file's start, from the first audio stream.
QList<double> clickTimes(const QString& path) {
    const QJsonObject facts = testsupport::probe(path);
    const double start =
        testsupport::number(testsupport::streamOf(facts, QStringLiteral("audio")), "start_time") -
        facts.value(QStringLiteral("format"))
            .toObject()
            .value(QStringLiteral("start_time"))
            .toString()
            .toDouble();
    const QByteArray sound = monoSound(path);
    const auto* s = reinterpret_cast<const int16_t*>(sound.constData());
    QList<double> clicks;
    // The tone peaks at 0.1 of full scale, a click at 0.8.
    for (qsizetype i = 0; i < sound.size() / 2; ++i) {
        const double at = start + double(i) / 48000;
        if (std::abs(int(s[i])) > 13000 && (clicks.isEmpty() || at - clicks.last() > 0.5))
            clicks << at;
    }
    return clicks;
}

// One sector: a pack header and one AC3 PES packet (substream 0x80) timed pts, whose payload is
// a frame's tail of tail bytes (0xAA) and then frames starting "0B 77".
QByteArray ac3Pack(int64_t pts, int tail) {
    QByteArray b(dvd::kSectorBytes, '\0');
    auto* p = reinterpret_cast<uint8_t*>(b.data());
    const uint8_t pack[14] = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 0x01, 0x89, 0xC3, 0xF8};
    std::memcpy(p, pack, sizeof pack);
    const int length = dvd::kSectorBytes - 14 - 6;
    const uint8_t pes[18] = {0,
                             0,
                             1,
                             0xBD,
                             uint8_t(length >> 8),
                             uint8_t(length),
                             0x81,
                             0x80,
                             5,
                             uint8_t(0x21 | (pts >> 29 & 0x0E)),
                             uint8_t(pts >> 22),
                             uint8_t((pts >> 14 & 0xFE) | 1),
                             uint8_t(pts >> 7),
                             uint8_t((pts << 1 & 0xFE) | 1),
                             0x80,
                             2,
                             uint8_t((tail + 1) >> 8),
                             uint8_t(tail + 1)};
    std::memcpy(p + 14, pes, sizeof pes);
    for (int i = 14 + 18; i < dvd::kSectorBytes; ++i) {
        const int at = i - 14 - 18 - tail;
        p[i] = at < 0 ? 0xAA : at == 0 ? 0x0B : at == 1 ? 0x77 : uint8_t(at);
    }
    return b;
}

// The AC3 packet of a pack as the demuxer reads it (padding skipped): its PTS, its pointer and
// its payload after the pointer; the packets must tile the sector.
struct Ac3Packet {
    int64_t pts = -1;
    int pointer = -1;
    QByteArray payload;
    bool tiled = false;
};
Ac3Packet readAc3(const QByteArray& sector) {
    const auto* p = reinterpret_cast<const uint8_t*>(sector.constData());
    Ac3Packet out;
    int pos = 14 + (p[13] & 7);
    while (pos + 6 <= dvd::kSectorBytes && p[pos] == 0 && p[pos + 1] == 0 && p[pos + 2] == 1) {
        const int length = (p[pos + 4] << 8) | p[pos + 5];
        if (p[pos + 3] == 0xBD) {
            const uint8_t* t = p + pos + 9;
            out.pts = int64_t(t[0] >> 1 & 7) << 30 | int64_t(t[1]) << 22 |
                      int64_t(t[2] >> 1) << 15 | int64_t(t[3]) << 7 | int64_t(t[4] >> 1);
            const int sub = pos + 9 + p[pos + 8];
            out.pointer = (p[sub + 2] << 8) | p[sub + 3];
            out.payload = sector.mid(sub + 4, pos + 6 + length - sub - 4);
        }
        pos += 6 + length;
    }
    out.tiled = pos == dvd::kSectorBytes;
    return out;
}

QString describe(const QList<FrameMark>& marks) {
    QStringList parts;
    for (const auto& m : marks)
        parts << QStringLiteral("%1@%2%3")
                     .arg(m.frame)
                     .arg(m.time, 0, 'f', 3)
                     .arg(m.flash ? QStringLiteral("*") : QString());
    return parts.join(u' ');
}

} // namespace

class TestDvdSource : public QObject {
    Q_OBJECT
    static constexpr double kHalfFrame = 0.5 / 29.97;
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

    // True when marks start at frame first and count up by one picture at a time.
    static bool runsOn(const QList<FrameMark>& marks, int first) {
        for (qsizetype i = 0; i < marks.size(); ++i)
            if (marks[i].frame != first + i)
                return false;
        return !marks.isEmpty();
    }

    // flashes pictures that start a second, each with its click within tolerance seconds of it
    // (a frame unless given).
    static void verifyInStep(const QList<FrameMark>& marks, const QList<double>& clicks,
                             int flashes, double tolerance = 1.0 / 29.97) {
        QList<double> flashTimes;
        for (const auto& m : marks)
            if (m.flash)
                flashTimes << m.time;
        QCOMPARE(flashTimes.size(), flashes);
        QCOMPARE(clicks.size(), flashes);
        for (qsizetype i = 0; i < flashes; ++i)
            QVERIFY2(
                std::abs(clicks[i] - flashTimes[i]) < tolerance,
                qPrintable(
                    QStringLiteral("click %1 s, picture %2 s").arg(clicks[i]).arg(flashTimes[i])));
    }

    // Authors an NTSC disc in the folder disc of one 4:3 title set whose titles' part (the
    // audio entries and the program chains) is titles.
    bool authorDisc(const QString& disc, const QString& titles) {
        QFile xml(disc + QStringLiteral(".xml"));
        if (!QDir().mkpath(disc) || !xml.open(QIODevice::WriteOnly))
            return false;
        xml.write(QStringLiteral("<dvdauthor dest=\"%1\"><vmgm/><titleset><titles>"
                                 "<video format=\"ntsc\" aspect=\"4:3\"/>%2</titles></titleset>"
                                 "</dvdauthor>")
                      .arg(disc, titles)
                      .toUtf8());
        xml.close();
        qputenv("VIDEO_FORMAT", "NTSC");
        return testsupport::runTool(QStringLiteral("dvdauthor"),
                                    {QStringLiteral("-x"), xml.fileName()})
            .ok();
    }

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
        // Every picture once, in order; the sound in step with the picture.
        const auto marks = frameMarks(file);
        QVERIFY2(runsOn(marks, 0) && marks.last().frame == 299, qPrintable(describe(marks)));
        verifyInStep(marks, clickTimes(file), 10, kHalfFrame);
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
        // It starts at the picture where the chapter starts in the title and runs on from
        // there with its sound in step, as closely as the whole title's: its first sound packet
        // begins with the tail of a frame whose start lies before the chapter, which must not
        // take the packet's time (that left the sound 27 ms late).
        const auto marks = frameMarks(file);
        QVERIFY2(runsOn(marks, int(std::lround(m_title1.Chapters[0] * 30000 / 1001))),
                 qPrintable(describe(marks)));
        verifyInStep(marks, clickTimes(file), 5, kHalfFrame);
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
        // The second file's pictures follow the first's, each once, to the last: the first
        // file's last VOBU ends where its sound ends, after its last picture, and joining there
        // left the second file's pictures late (its last one a frame late, the one before it
        // shown twice). The sound is in step across the join within a frame: the first file's
        // sound runs on past its pictures.
        const auto marks = frameMarks(file);
        QVERIFY2(runsOn(marks, 0) && marks.size() == 120, qPrintable(describe(marks)));
        verifyInStep(marks, clickTimes(file), 4);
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
        // Its first picture is the title's first at or after 6 s (frame 180, at 6.006 s).
        const auto marks = frameMarks(file);
        QVERIFY2(runsOn(marks, 180), qPrintable(describe(marks)));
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

    // The first AC3 packet kept of a later chapter loses the tail before its first frame:
    // stuffing for a few bytes, a padding packet for more; a packet after it keeps its bytes.
    void frameTailIsCut_data() {
        QTest::addColumn<int>("tail");
        QTest::addColumn<bool>("first");
        QTest::newRow("no tail") << 0 << true;
        QTest::newRow("3 bytes: stuffing") << 3 << true;
        QTest::newRow("6 bytes: an empty padding packet") << 6 << true;
        QTest::newRow("637 bytes: padding") << 637 << true;
        QTest::newRow("not the first kept") << 637 << false;
    }
    void frameTailIsCut() {
        QFETCH(int, tail);
        QFETCH(bool, first);
        const int64_t pts = 488163;
        QByteArray sector = ac3Pack(pts, tail);
        const Ac3Packet before = readAc3(sector);
        QVERIFY(before.tiled);
        uint64_t dropping = first ? ~uint64_t(0) : 0;
        dvd::trimPack(reinterpret_cast<uint8_t*>(sector.data()), pts - 3003, -1, dropping);
        QCOMPARE(dropping & 1, uint64_t(0));
        const Ac3Packet after = readAc3(sector);
        QVERIFY(after.tiled);
        QCOMPARE(after.pts, pts);
        if (!first) {
            QCOMPARE(sector, ac3Pack(pts, tail));
            return;
        }
        QCOMPARE(after.pointer, 1);
        QCOMPARE(after.payload, before.payload.mid(tail));
        QVERIFY(after.payload.startsWith("\x0b\x77"));
    }

    // The pictures' display time, which places a second VOB file after the first one's last
    // picture: frames, repeated fields (interlaced and progressive), field pictures.
    void displayFields_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("fields");
        // A sequence extension (progressive or not), a picture header, and a picture's coding
        // extension: frame or field, top field first, first field repeated.
        auto sequence = [](bool progressive) {
            return QByteArray::fromHex("000001B514") + char(progressive ? 0x08 : 0) +
                   QByteArray::fromHex("0000");
        };
        auto picture = [](bool frame, bool topFirst, bool repeat) {
            return QByteArray::fromHex("0000010000FFF8FF000001B58FFF") + char(frame ? 0xF3 : 0xF1) +
                   char((topFirst ? 0x80 : 0) | (repeat ? 0x02 : 0)) + QByteArray::fromHex("80FF");
        };
        const QByteArray plain = picture(true, true, false);
        QTest::newRow("frames") << sequence(false) + plain + plain + plain << 6;
        QTest::newRow("a repeated field")
            << sequence(false) + plain + picture(true, true, true) << 5;
        QTest::newRow("progressive, shown three times")
            << sequence(true) + picture(true, true, true) + plain << 8;
        QTest::newRow("progressive, shown twice")
            << sequence(true) + picture(true, false, true) << 4;
        QTest::newRow("field pictures")
            << sequence(false) + picture(false, true, false) + picture(false, true, false) << 2;
        QTest::newRow("no extensions (MPEG-1)")
            << QByteArray::fromHex("0000010000FFF8FF0000010000FFF8FFFFFF") << 4;
        QTest::newRow("no picture") << sequence(false) << 0;
    }
    void displayFields() {
        QFETCH(QByteArray, stream);
        QFETCH(int, fields);
        const std::vector<uint8_t> es(stream.begin(), stream.end());
        QCOMPARE(dvd::displayFields(es), int64_t(fields));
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

    // Two titles of one title set are two program chains in the same VOB file: each title
    // reads its own chain's cells.
    void titlesOfOneSet() {
        const QString disc = m_dir.filePath(QStringLiteral("pgcs"));
        QStringList clips;
        for (const auto& [seconds, tone] : {std::pair{2, 440}, std::pair{3, 880}}) {
            clips << m_dir.filePath(QStringLiteral("pgc%1.mpg").arg(seconds));
            QVERIFY(testsupport::ffmpeg(
                {"-f", "lavfi", "-i",
                 QStringLiteral("testsrc=size=720x480:rate=30000/1001:duration=%1").arg(seconds),
                 "-f", "lavfi", "-i",
                 QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2")
                     .arg(tone)
                     .arg(seconds),
                 "-target", "ntsc-dvd", "-aspect", "4:3", clips.last()}));
        }
        QVERIFY(authorDisc(disc, QStringLiteral("<audio lang=\"en\"/><pgc><vob file=\"%1\"/></pgc>"
                                                "<pgc><vob file=\"%2\"/></pgc>")
                                     .arg(clips[0], clips[1])));
        QCOMPARE(dvd::enumTitles(disc + '/').value(), 2);
        dvd::DvdTitle first, second;
        QVERIFY(dvd::readTitle(0, first).value());
        QVERIFY(dvd::readTitle(1, second).value());
        QVERIFY2(std::abs(first.Length - 2) < 0.1, qPrintable(QString::number(first.Length)));
        QVERIFY2(std::abs(second.Length - 3) < 0.1, qPrintable(QString::number(second.Length)));
        const QString file = out("pgc2.mp4");
        auto facts = convert(name(disc + '/', 2, 1, 1, 0x80, 0), file);
        QVERIFY(!facts.isEmpty());
        const double length =
            testsupport::number(testsupport::streamOf(facts, QStringLiteral("video")), "duration");
        QVERIFY2(std::abs(length - second.Length) <= 1.0 / 29.97 + 1e-3,
                 qPrintable(QString::number(length)));
        const double f = toneFrequency(file);
        QVERIFY2(std::abs(f - 880) < 20, qPrintable(QString::number(f)));
        QCOMPARE(dvd::enumTitles(m_disc).value(), 3);
    }

    // LPCM, MPEG and DTS audio take the ids FFmpeg's demuxer gives them (0xA0 + n,
    // 0x1C0 + n, 0x88 + n), and each id converts its own track.
    void otherAudioFormats_data() {
        QTest::addColumn<uint32_t>("id");
        QTest::addColumn<uint32_t>("type");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<int>("channels");
        QTest::newRow("lpcm") << 0xA0u << uint32_t(dvd::kStreamLpcm) << 440.0 << 2;
        QTest::newRow("mpeg audio") << 0x1C0u << uint32_t(dvd::kStreamMpa) << 880.0 << 2;
        // dvdauthor states 5.1 for every DTS track whatever the stream holds.
        QTest::newRow("dts") << 0x88u << uint32_t(dvd::kStreamDts) << 660.0 << 6;
    }
    void otherAudioFormats() {
        QFETCH(uint32_t, id);
        QFETCH(uint32_t, type);
        QFETCH(double, frequency);
        QFETCH(int, channels);
        const QString disc = m_dir.filePath(QStringLiteral("pcm"));
        if (!QFile::exists(disc + QStringLiteral("/VIDEO_TS/VTS_01_0.IFO"))) {
            const QString mpg = m_dir.filePath(QStringLiteral("pcm.mpg"));
            QVERIFY(
                testsupport::ffmpeg({"-f",      "lavfi",
                                     "-i",      "testsrc=size=720x480:rate=30000/1001:duration=2",
                                     "-f",      "lavfi",
                                     "-i",      "sine=frequency=440:sample_rate=48000:duration=2",
                                     "-f",      "lavfi",
                                     "-i",      "sine=frequency=880:sample_rate=48000:duration=2",
                                     "-f",      "lavfi",
                                     "-i",      "sine=frequency=660:sample_rate=48000:duration=2",
                                     "-map",    "0:v",
                                     "-map",    "1:a",
                                     "-map",    "2:a",
                                     "-map",    "3:a",
                                     "-target", "ntsc-dvd",
                                     "-aspect", "4:3",
                                     "-c:a:0",  "pcm_dvd",
                                     "-c:a:1",  "mp2",
                                     "-b:a:1",  "192k",
                                     "-c:a:2",  "dca",
                                     "-strict", "-2",
                                     "-b:a:2",  "768k",
                                     "-ac",     "2",
                                     mpg}));
            QVERIFY(authorDisc(disc, QStringLiteral("<audio lang=\"de\"/><audio lang=\"fr\"/>"
                                                    "<audio lang=\"it\"/><pgc><vob file=\"%1\"/>"
                                                    "</pgc>")
                                         .arg(mpg)));
        }
        QCOMPARE(dvd::enumTitles(disc + '/').value(), 1);
        dvd::DvdTitle t;
        QVERIFY(dvd::readTitle(0, t).value());
        // dvdauthor orders the tracks itself: find this one by its format.
        QCOMPARE(t.AudioCount, 3);
        int k = 0;
        while (k < 2 && t.Audios[k].Type_ != type)
            ++k;
        QCOMPARE(t.Audios[k].Type_, type);
        QCOMPARE(t.Audios[k].ID, id);
        QCOMPARE(int(t.Audios[k].Channels), channels);
        const QString file = out("pcm.mp4");
        auto facts = convert(name(disc + '/', 1, 1, 1, int(id), 0), file);
        QVERIFY(!facts.isEmpty());
        // Two seconds of sound: enough to tell the three tones apart, not for a finer count.
        const double f = toneFrequency(file);
        QVERIFY2(std::abs(f - frequency) < 40, qPrintable(QString::number(f)));
        // The layer reads the shared fixture again for whatever follows.
        QCOMPARE(dvd::enumTitles(m_disc).value(), 3);
    }
};

QTEST_GUILESS_MAIN(TestDvdSource)
#include "test_dvd_source.moc"

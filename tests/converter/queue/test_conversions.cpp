// The option texts of the golden cases and of every shipped profile, run through the media
// engine on clips generated here, the results checked with ffprobe.

#include "converter/queue/encoder_options.h"
#include "converter/queue/media_probe.h"
#include "converter/queue/my_rec.h"
#include "converter/queue/profile.h"
#include "converter/queue/shipped_profiles.h"
#include "option_cases.h"
#include "platform/media/encoder.h"
#include "platform/media/option_parser.h"
#include "test_support.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace queue;

namespace {

using testsupport::streamOf;

// What ffprobe should report for a converted case. Rows that give five values keep the default
// time limit.
struct Expect {
    QString videoCodec; // empty: no video stream
    int width = 0;
    int height = 0;
    QString audioCodec;
    int channels = 0;
    // Leaves 0.6 s above the 2 s of the generated clips. The "clip" case sets 1.45 instead, 0.2 s
    // above its selection of 1.25 s.
    double maxSeconds = 2.6;
};

// Keys must equal the case names exactly. A name without a row yields a default Expect, whose
// empty codecs and 0 channels make the case fail instead of passing unnoticed.
const QMap<QString, Expect>& expectations() {
    static const QMap<QString, Expect> table{
        {"h264 aac mp4", {"h264", 320, 240, "aac", 2}},
        {"fix container", {"mpeg4", 320, 240, "mp3", 2}},
        {"mono input stereo profile", {"h264", 320, 240, "aac", 1}},
        {"divx", {"mpeg4", 320, 240, "mp3", 2}},
        {"crop and keep size", {"h264", 320, 240, "aac", 2}},
        {"clip", {"h264", 320, 240, "aac", 2, 1.45}},
        {"ntsc dvd target", {"mpeg2video", 720, 480, "ac3", 2}},
        {"pal dvd by norm", {"mpeg2video", 720, 576, "ac3", 2}},
        {"cbr", {"mpeg1video", 320, 240, "mp2", 2}},
        {"ipod main level", {"h264", 320, 240, "aac", 2}},
        {"ipod coded level", {"h264", 320, 240, "aac", 2}},
        {"audio only mp3", {"", 0, 0, "mp3", 2}},
        {"sliders flips turn", {"h264", 320, 240, "aac", 2}},
        {"stored rotation and volume", {"h264", 240, 320, "aac", 2}},
        {"stored half turn", {"h264", 320, 240, "aac", 2}},
        {"automatic black bars", {"h264", 320, 240, "aac", 2}},
        {"automatic side crop", {"h264", 240, 180, "aac", 2}},
        {"3gp", {"h263", 176, 144, "amr_nb", 1}},
    };
    return table;
}

// An H.264/AAC MP4 clip of 2 s with the given size and channel count.
QString clipFor(const QString& folder, int width, int height, int channels) {
    // The name holds each parameter that varies, so two different clips never share a path.
    const QString path =
        QStringLiteral("%1/clip_%2x%3_%4.mp4").arg(folder).arg(width).arg(height).arg(channels);
    // Many cases ask for the same clip; it is encoded once per run of the program and then reused.
    if (QFile::exists(path))
        return path;
    // Colour in yuv420p is stored at half size in both directions, so width and height have to be
    // even for libx264.
    const bool made = testsupport::ffmpeg(
        {"-f", "lavfi", "-i",
         QStringLiteral("testsrc=size=%1x%2:rate=25:duration=2").arg(width).arg(height), "-f",
         "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2", "-ac",
         QString::number(channels), "-pix_fmt", "yuv420p", "-c:v", "libx264", "-c:a", "aac",
         "-shortest", path});
    return made ? path : QString();
}

// A 2 s clip of four coloured quarters (red, green / blue, white) with a tone, encoded with
// the given video encoder arguments.
bool makeQuarters(const QString& path, const QStringList& videoArgs) {
    // Four 160x120 tiles make a 320x240 picture. The green tile is "lime" because that is full
    // green in ffmpeg, the same as Qt::green, while its "green" is darker. The filter sources are
    // not inputs, so 0:a is the sine tone.
    return testsupport::ffmpeg(
        QStringList{"-filter_complex",
                    "color=c=red:s=160x120:r=25:d=2[a];color=c=lime:s=160x120:r=25:d=2[b];"
                    "color=c=blue:s=160x120:r=25:d=2[c];color=c=white:s=160x120:r=25:d=2[d];"
                    "[a][b]hstack[t];[c][d]hstack[u];[t][u]vstack,format=yuv420p[v]",
                    "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2", "-map",
                    "[v]", "-map", "0:a"} +
        videoArgs + QStringList{"-c:a", "aac", "-shortest", path});
}

// The frame at 1 s as a player shows it: the display rotation of the file applied.
QImage shownFrame(const QString& video, const QString& png) {
    // While decoding, ffmpeg applies the display rotation by default, so the saved picture is
    // already upright. A failed run gives a null image, which the caller has to check.
    if (!testsupport::ffmpeg({"-ss", "1", "-i", video, "-frames:v", "1", png}))
        return {};
    return QImage(png);
}

// The colours near the four corners (top-left, top-right, bottom-left, bottom-right) as the
// initials of the nearest of the four quarter colours.
QString cornerColours(const QImage& frame) {
    const int w = frame.width(), h = frame.height();
    // Points an eighth in from the edges lie well inside their quarter, away from the seams where
    // lossy coding mixes colours. In a 320x240 frame the first is (40, 30) and the last (280,
    // 210).
    const QPoint points[] = {
        {w / 8, h / 8}, {w * 7 / 8, h / 8}, {w / 8, h * 7 / 8}, {w * 7 / 8, h * 7 / 8}};
    QString out;
    for (const QPoint& p : points) {
        const QColor c = frame.pixelColor(p);
        const struct {
            char name;
            QColor colour;
        } known[] = {{'r', Qt::red}, {'g', Qt::green}, {'b', Qt::blue}, {'w', Qt::white}};
        char best = '?';
        // Larger than the greatest possible distance, 3 * 255 * 255 = 195075, so the first colour
        // compared always replaces the '?'.
        int bestDistance = 1 << 30;
        for (const auto& k : known) {
            // Squared distance in RGB, which tolerates coding loss: (250, 10, 5) is 150 away from
            // red but 122550 from white.
            const int d = (c.red() - k.colour.red()) * (c.red() - k.colour.red()) +
                          (c.green() - k.colour.green()) * (c.green() - k.colour.green()) +
                          (c.blue() - k.colour.blue()) * (c.blue() - k.colour.blue());
            if (d < bestDistance) {
                bestDistance = d;
                best = k.name;
            }
        }
        out += QLatin1Char(best);
    }
    // The unturned quarters read "rgbw", and a half turn reads "wbgr".
    return out;
}

// "a:b" as a number; 0 when it is not one.
double ratioOf(const QString& text) {
    // "4:3" gives 1.333. A missing text has one part and so gives 0, as does a zero after the
    // colon, which avoids the division.
    const QStringList parts = text.split(u':');
    return parts.size() == 2 && parts[1].toDouble() > 0 ? parts[0].toDouble() / parts[1].toDouble()
                                                        : 0.0;
}

// Runs one job to its end; the error text when it failed.
QString convert(const InputOptions& in, const OutputOptions& out) {
    // Each stage returns its own prefix, so a failed test tells whether the option text was
    // refused or the engine failed later.
    const auto input = media::parseInputOptions(in.FileName, in.Options);
    if (!input.ok())
        return "input options: " + input.errorText();
    const auto output = media::parseOutputOptions(out.FileName, out.Options);
    if (!output.ok())
        return "output options: " + output.errorText();
    media::JobDescription job;
    job.inputs << *input;
    job.output = *output;
    auto encoder = media::createEncoder();
    if (auto prepared = encoder->prepare(job); !prepared.ok())
        return "prepare: " + prepared.errorText();
    // The spy has to be connected before start(), or an early end of the job could be missed.
    QSignalSpy finished(encoder.get(), &media::Encoder::finished);
    if (auto started = encoder->start(); !started.ok())
        return "start: " + started.errorText();
    // Runs an event loop until the signal arrives, for at most 120 s, so that a hung job fails the
    // test instead of blocking it.
    if (!finished.wait(120000))
        return "no end";
    const auto info = finished.at(0).at(0).value<media::FinishInfo>();
    // An empty result means success. The prefix keeps a failure recognisable even when the engine
    // gives no error text.
    return info.state == media::FinishState::Done ? QString() : "failed: " + info.errorText;
}

} // namespace

// The three tests follow one path: build a task, turn it into input and output options, convert,
// then probe the written file. They differ in where the task comes from: the shared cases, a
// probed rotated file or a shipped profile.
class TestConversions : public QObject {
    Q_OBJECT
private:
    // Shared by the tests so that clips can be reused, and deleted with its contents at the end.
    // Subfolders keep the outputs apart.
    QTemporaryDir m_dir;

private Q_SLOTS:
    // The signal spy in convert() stores the signal's argument as a QVariant, which needs this
    // type registered first.
    void initTestCase() { qRegisterMetaType<media::FinishInfo>(); }

    void goldenCases_data() {
        // Only the position goes into the row; goldenCases() builds the table again and picks the
        // same entry.
        QTest::addColumn<int>("index");
        int i = 0;
        for (const auto& c : optioncases::optionCases())
            QTest::newRow(c.name) << i++;
    }
    void goldenCases() {
        QFETCH(int, index);
        const optioncases::OptionCase c = optioncases::optionCases()[size_t(index)];
        OutFileSet t = optioncases::probedClip();
        c.setUp(t);
        // Has to follow setUp, which may change the size or the channel count: the black bar case
        // needs a 320x180 clip and the mono case one channel.
        t.FileName =
            clipFor(m_dir.path(), t.IFP_VideoWidth, t.IFP_VideoHeight, t.IFP_InputChannels);
        QVERIFY(!t.FileName.isEmpty());
        // Cases that share an input clip would otherwise write into the same folder.
        const QString outDir = m_dir.filePath(QString::number(index)) + '/';
        QDir().mkpath(outDir);
        OptionContext ctx;
        ctx.outputFolder = outDir;
        ctx.cpuThreadsCount = 2;
        const auto in = setInputOptions(t);
        const auto out = setOutputOptions(t, ctx);
        // Both results are dereferenced below, so they must hold values first.
        QVERIFY(in.ok() && out.ok());
        const QString error = convert(*in, out->options);
        QVERIFY2(error.isEmpty(), qPrintable(error + " -- " + out->options.Options));

        const Expect e = expectations().value(QString::fromLatin1(c.name));
        const QJsonObject probe = testsupport::probe(out->options.FileName);
        QVERIFY(!probe.isEmpty());
        const QJsonObject video = streamOf(probe, "video");
        if (e.videoCodec.isEmpty()) {
            QVERIFY(video.isEmpty());
        } else {
            QCOMPARE(video.value("codec_name").toString(), e.videoCodec);
            QCOMPARE(video.value("width").toInt(), e.width);
            QCOMPARE(video.value("height").toInt(), e.height);
        }
        const QJsonObject audio = streamOf(probe, "audio");
        QCOMPARE(audio.value("codec_name").toString(), e.audioCodec);
        QCOMPARE(audio.value("channels").toInt(), e.channels);
        // The duration is text in ffprobe's JSON. A missing one becomes 0 and fails the lower
        // limit below.
        const double seconds =
            probe.value("format").toObject().value("duration").toString().toDouble();
        QVERIFY2(seconds > 0.5 && seconds <= e.maxSeconds, qPrintable(QString::number(seconds)));
        // The codec name is mpeg4 for other AVI cases too, so only the tag shows that the DivX
        // choice took effect.
        if (QString(c.name) == "divx")
            QCOMPARE(video.value("codec_tag_string").toString(), QString("DIVX"));
        if (QString(c.name) == "ipod main level")
            QCOMPARE(video.value("profile").toString(), QString("Main"));
    }

    // A phone video stored turned (a display rotation) comes out upright: the converted
    // frame shows the corners and the display aspect a player shows for the input.
    void rotatedInputsComeOutUpright_data() {
        QTest::addColumn<QString>("encoded");
        QTest::addColumn<QStringList>("videoArgs");
        QTest::addColumn<int>("rotate"); // the "rotate" tag written on a stream copy
        const QStringList h264{"-c:v", "libx264", "-preset", "ultrafast"};
        const QStringList hevc{"-c:v",   "libx265", "-x265-params", "log-level=error",
                               "-tag:v", "hvc1"};
        // Rows with the same file name share one encoded source and differ only in the tag.
        QTest::newRow("mp4 90") << "quarters.mp4" << h264 << 90;
        QTest::newRow("mp4 180") << "quarters.mp4" << h264 << 180;
        QTest::newRow("mp4 270") << "quarters.mp4" << h264 << 270;
        QTest::newRow("hevc mov 180") << "quarters.mov" << hevc << 180;
        QTest::newRow("hevc mov 90") << "quarters.mov" << hevc << 90;
    }
    void rotatedInputsComeOutUpright() {
        QFETCH(QString, encoded);
        QFETCH(QStringList, videoArgs);
        QFETCH(int, rotate);
        const QString folder = m_dir.filePath("rotated/");
        QDir().mkpath(folder);
        const QString plain = folder + encoded;
        if (!QFile::exists(plain))
            QVERIFY(makeQuarters(plain, videoArgs));
        // A stream copy leaves the stored picture untouched, so the turn exists only as metadata.
        const QString turned = folder + QString::number(rotate) + '_' + encoded;
        QVERIFY(testsupport::ffmpeg({"-i", plain, "-c", "copy", "-metadata:s:v:0",
                                     QStringLiteral("rotate=%1").arg(rotate), turned}));

        OutFileSet t = OutFileSet::create(TaskDefaults{});
        // With "Original" size and rate the profile forces no frame size, so the output's shape
        // has to follow from the probed file.
        t.ProfileStr = optioncases::profile("mp4", "MP4", "Original", "H264", "Original", "800",
                                            "44100", "AAC", "2", "128");
        t.FileName = turned;
        t.IFP_FileIndex = kNodeFile;
        // The facts come from the file itself here, not from probedClip(), so probing the rotation
        // is tested along with the conversion.
        const auto probed = probeMediaFile(turned, t);
        QVERIFY2(probed.ok(), qPrintable(probed.errorText()));
        // The probed angle counts the opposite way to the tag: 90 becomes 270, 270 becomes 90, and
        // 180 stays.
        QCOMPARE(t.IFP_Rotation, 360 - rotate);
        // The suffix is needed because the same angle occurs for MP4 and MOV, giving "180_mp4" and
        // "180_mov".
        const QString outDir = folder + QString::number(rotate) + '_' + QFileInfo(encoded).suffix();
        QDir().mkpath(outDir);
        OptionContext ctx;
        ctx.outputFolder = outDir + '/';
        const auto in = setInputOptions(t);
        const auto out = setOutputOptions(t, ctx);
        QVERIFY2(in.ok() && out.ok(), qPrintable(in.errorText() + out.errorText()));
        const QString error = convert(*in, out->options);
        QVERIFY2(error.isEmpty(), qPrintable(error + " -- " + out->options.Options));

        // Both frames are taken the same way, so any rotation left in the output file counts as
        // well.
        const QImage upright = shownFrame(turned, outDir + "/input.png");
        const QImage converted = shownFrame(out->options.FileName, outDir + "/output.png");
        QVERIFY(!upright.isNull() && !converted.isNull());
        // The upright view is not the stored picture: the tag did turn it.
        QVERIFY(cornerColours(upright) != "rgbw");
        QCOMPARE(cornerColours(converted), cornerColours(upright));
        const QJsonObject video = streamOf(testsupport::probe(out->options.FileName), "video");
        // A quarter turn shows 240x320, which is 0.75; a half turn keeps 1.333. If the output
        // reports no aspect, ratioOf() gives 0 and the check fails.
        const double shownAspect = double(upright.width()) / upright.height();
        const double aspect = ratioOf(video.value("display_aspect_ratio").toString());
        QVERIFY2(std::abs(aspect - shownAspect) < 0.02,
                 qPrintable(video.value("display_aspect_ratio").toString()));
    }

    void shippedProfiles_data() {
        QTest::addColumn<QString>("profile");
        // A shipped value starts at the title field, so caption and name are put in front as
        // section and key to make a complete profile string.
        for (const ProfileSource& g : queue::shippedProfiles())
            for (const auto& [name, value] : g.profiles)
                QTest::newRow(qPrintable(g.caption + " / " + name))
                    << g.caption + "||" + name + "||" + value;
    }
    void shippedProfiles() {
        QFETCH(QString, profile);
        OutFileSet t = optioncases::probedClip();
        // Size and channels must match the facts in probedClip(), since this file is not probed.
        t.FileName = clipFor(m_dir.path(), 320, 240, 2);
        t.ProfileStr = profile;
        // Profile texts contain characters such as '|' and '*' that do not suit a folder name, so
        // their hash is used.
        const QString outDir = m_dir.filePath("shipped/") + QString::number(qHash(profile)) + '/';
        QDir().mkpath(outDir);
        OptionContext ctx;
        ctx.outputFolder = outDir;
        const auto in = setInputOptions(t);
        const auto out = setOutputOptions(t, ctx);
        QVERIFY2(out.ok(), qPrintable(out.errorText()));
        const QString error = convert(*in, out->options);
        QVERIFY2(error.isEmpty(), qPrintable(error + " -- " + out->options.Options));
        const QJsonObject probe = testsupport::probe(out->options.FileName);
        QVERIFY(!probe.isEmpty());
        // A video stream must be present exactly when the profile names a video encoder, which
        // also covers the audio-only profiles.
        QCOMPARE(streamOf(probe, "video").isEmpty(),
                 parseProfileString(profile).V_Encoder.isEmpty());
        QVERIFY(!streamOf(probe, "audio").isEmpty());
    }
};

// Provides the event loop that waiting for the encoder needs, without a display; QImage works
// without one.
QTEST_GUILESS_MAIN(TestConversions)
#include "test_conversions.moc"

// The option texts of the golden cases and of every shipped profile, run through the media
// engine on clips generated here, the results checked with ffprobe.

#include "converter/queue/encoder_options.h"
#include "converter/queue/profile.h"
#include "converter/queue/shipped_profiles.h"
#include "option_cases.h"
#include "platform/media/encoder.h"
#include "platform/media/option_parser.h"
#include "test_support.h"

#include <QDir>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace queue;

namespace {

using testsupport::streamOf;

struct Expect {
    QString videoCodec; // empty: no video stream
    int width = 0;
    int height = 0;
    QString audioCodec;
    int channels = 0;
    double maxSeconds = 2.6;
};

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
        {"automatic black bars", {"h264", 320, 240, "aac", 2}},
        {"automatic side crop", {"h264", 240, 180, "aac", 2}},
        {"3gp", {"h263", 176, 144, "amr_nb", 1}},
    };
    return table;
}

// An H.264/AAC MP4 clip of 2 s with the given size and channel count.
QString clipFor(const QString& folder, int width, int height, int channels) {
    const QString path =
        QStringLiteral("%1/clip_%2x%3_%4.mp4").arg(folder).arg(width).arg(height).arg(channels);
    if (QFile::exists(path))
        return path;
    const bool made = testsupport::ffmpeg(
        {"-f", "lavfi", "-i",
         QStringLiteral("testsrc=size=%1x%2:rate=25:duration=2").arg(width).arg(height), "-f",
         "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2", "-ac",
         QString::number(channels), "-pix_fmt", "yuv420p", "-c:v", "libx264", "-c:a", "aac",
         "-shortest", path});
    return made ? path : QString();
}

// Runs one job to its end; the error text when it failed.
QString convert(const InputOptions& in, const OutputOptions& out) {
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
    QSignalSpy finished(encoder.get(), &media::Encoder::finished);
    if (auto started = encoder->start(); !started.ok())
        return "start: " + started.errorText();
    if (!finished.wait(120000))
        return "no end";
    const auto info = finished.at(0).at(0).value<media::FinishInfo>();
    return info.state == media::FinishState::Done ? QString() : "failed: " + info.errorText;
}

} // namespace

class TestConversions : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<media::FinishInfo>(); }

    void goldenCases_data() {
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
        t.FileName =
            clipFor(m_dir.path(), t.IFP_VideoWidth, t.IFP_VideoHeight, t.IFP_InputChannels);
        QVERIFY(!t.FileName.isEmpty());
        const QString outDir = m_dir.filePath(QString::number(index)) + '/';
        QDir().mkpath(outDir);
        OptionContext ctx;
        ctx.outputFolder = outDir;
        ctx.cpuThreadsCount = 2;
        const auto in = setInputOptions(t);
        const auto out = setOutputOptions(t, ctx);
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
        const double seconds =
            probe.value("format").toObject().value("duration").toString().toDouble();
        QVERIFY2(seconds > 0.5 && seconds <= e.maxSeconds, qPrintable(QString::number(seconds)));
        if (QString(c.name) == "divx")
            QCOMPARE(video.value("codec_tag_string").toString(), QString("DIVX"));
        if (QString(c.name) == "ipod main level")
            QCOMPARE(video.value("profile").toString(), QString("Main"));
    }

    void shippedProfiles_data() {
        QTest::addColumn<QString>("profile");
        for (const ProfileSource& g : queue::shippedProfiles())
            for (const auto& [name, value] : g.profiles)
                QTest::newRow(qPrintable(g.caption + " / " + name))
                    << g.caption + "||" + name + "||" + value;
    }
    void shippedProfiles() {
        QFETCH(QString, profile);
        OutFileSet t = optioncases::probedClip();
        t.FileName = clipFor(m_dir.path(), 320, 240, 2);
        t.ProfileStr = profile;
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
        QCOMPARE(streamOf(probe, "video").isEmpty(),
                 parseProfileString(profile).V_Encoder.isEmpty());
        QVERIFY(!streamOf(probe, "audio").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestConversions)
#include "test_conversions.moc"

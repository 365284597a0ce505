// Every shipped profile, turned into an encoder output the way a run does it, makes a file the
// media engine writes and ffprobe reads back with the profile's codecs and frame size. Short
// runs (0.4 s) of drawn frames and a tone.

#include "test_support.h"

#include "platform/media/encoder.h"
#include "slideshow/render/output/encoder_output.h"
#include "slideshow/render/output/profile_table.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace output;

namespace {

// Fills each canvas with one colour whose hue moves 20 degrees per frame and comes round after 18
// frames: frame 19 gives 380 % 360 = 20. It never reports an end, so the run's length must come
// from timeLengthUs.
class Frames : public media::FrameSource {
public:
    media::FrameAnswer readFrame(const media::FrameRequest& r, QImage& canvas) override {
        canvas.fill(QColor::fromHsv(int(r.frameNumber * 20 % 360), 200, 200));
        return media::FrameAnswer::Frame;
    }
};

class Tone : public media::PcmSource {
public:
    // Rounds the request down to whole sample frames and returns the bytes written, not the
    // frames: 4098 bytes in stereo give 1024 frames and a result of 4096.
    int readPcm(const media::PcmRequest& r, uint8_t* data) override {
        auto* s = reinterpret_cast<int16_t*>(data);
        const int frames = r.bytesWanted / (2 * r.channels);
        // m_n counts frames across calls, so the sine goes on without a jump at a buffer's edge
        // and the channels of one frame share one value.
        for (int i = 0; i < frames; ++i, ++m_n) {
            const auto v = int16_t(8000 * std::sin(2 * M_PI * 440 * double(m_n) / r.sampleRate));
            for (int c = 0; c < r.channels; ++c)
                *s++ = v;
        }
        return frames * 2 * r.channels;
    }

private:
    int64_t m_n = 0;
};

} // namespace

class TestProfileEncoding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shippedProfileEncodes_data();
    void shippedProfileEncodes();

private:
    // Shared by the rows and deleted with the test object, so each row needs a file name of its
    // own.
    QTemporaryDir m_dir;
};

void TestProfileEncoding::shippedProfileEncodes_data() {
    QTest::addColumn<QString>("profile");
    const ProfileTable t = ProfileTable::fromListFile(SUITE_SOURCE_DIR "/resources/Fotavia.bvm");
    QCOMPARE(t.count(), 15);
    // The index leads the tag: it keeps tags unique, and the test body cuts it off again to name
    // the file.
    for (int i = 0; i < t.count(); ++i)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(i).arg(profileTitle(t.current(i)))))
            << t.current(i);
}

void TestProfileEncoding::shippedProfileEncodes() {
    QFETCH(QString, profile);
    const auto options = checkedOutputOptions(profile, engineSupport());
    QVERIFY2(options.ok(), qPrintable(options.errorText()));
    RunOutput run;
    // Takes the tag up to its first blank, so "8  PAL(*.vob)" gives "8" and the title's blanks and
    // stars stay out of the file name.
    const QString row = QString::fromUtf8(QTest::currentDataTag()).section(u' ', 0, 0);
    run.fileName = m_dir.filePath(QStringLiteral("out%1%2").arg(row, options->fileExt));
    run.frameSize = runFrameSize(options->frameSize, QSize(640, 480), QSize(1920, 1080));
    run.hasMusic = true;
    run.mode = 1;
    // 400000 microseconds, which is 10 frames at 25 frames a second.
    run.timeLengthUs = 400000;
    run.processorCount = 2;
    const auto output = buildOutputDescription(*options, run);
    QVERIFY2(output.ok(), qPrintable(output.errorText()));

    media::JobDescription job;
    media::InputDescription frames;
    frames.kind = media::InputKind::FrameSource;
    frames.inputType = QStringLiteral("canvas");
    frames.pixelFormat = QStringLiteral("bgra");
    frames.width = run.frameSize.width();
    frames.height = run.frameSize.height();
    // The source runs at a whole rate: a profile rate of 30000/1001 becomes 30/1 here, while the
    // output keeps its own rate.
    frames.frameRate = {outputFrameRate(options->frameRate), 1};
    frames.frameSource = std::make_shared<Frames>();
    media::InputDescription sound;
    sound.kind = media::InputKind::PcmSource;
    sound.sampleRate = 44100;
    sound.channels = 2;
    // Must agree with Tone, which writes interleaved 16-bit samples and counts two bytes for each.
    sound.sampleFormat = QStringLiteral("s16");
    sound.pcmSource = std::make_shared<Tone>();
    job.inputs = {frames, sound};
    job.output = *output;

    auto encoder = media::createEncoder();
    // The spy is connected before the run starts, because an earlier finish would be lost and the
    // wait below would last its full 60 seconds.
    QSignalSpy finished(encoder.get(), &media::Encoder::finished);
    const core::Status prepared = encoder->prepare(job);
    QVERIFY2(prepared.ok(), qPrintable(prepared.errorText()));
    QVERIFY(encoder->start().ok());
    QVERIFY(finished.wait(60000));
    const auto info = finished.at(0).at(0).value<media::FinishInfo>();
    QVERIFY2(info.state == media::FinishState::Done, qPrintable(info.errorText));

    const QJsonObject probe = testsupport::probe(run.fileName);
    QString videoCodec;
    QString audioCodec;
    QSize size;
    for (const QJsonValue& s : probe.value("streams").toArray()) {
        const QJsonObject o = s.toObject();
        if (o.value("codec_type") == "video") {
            videoCodec = o.value("codec_name").toString();
            size = QSize(o.value("width").toInt(), o.value("height").toInt());
        } else if (o.value("codec_type") == "audio") {
            audioCodec = o.value("codec_name").toString();
        }
    }
    // A stream that is absent from the file leaves its name empty and fails here, before the names
    // are compared.
    QVERIFY2(!videoCodec.isEmpty() && !audioCodec.isEmpty(), qPrintable(run.fileName));
    QCOMPARE(size, run.frameSize);
    // The job names encoders and ffprobe names codecs. Only names that differ are replaced;
    // "mpeg1video", for instance, passes unchanged. A profile with another library encoder needs
    // its own line here.
    const QString expectedVideo = QString(job.output.videoCodec)
                                      .replace("libx264", "h264")
                                      .replace("libxvid", "mpeg4")
                                      .replace("flv", "flv1");
    QCOMPARE(videoCodec, expectedVideo);
    const QString expectedAudio = QString(job.output.audioCodec)
                                      .replace("libmp3lame", "mp3")
                                      .replace("libopencore_amrnb", "amr_nb");
    QCOMPARE(audioCodec, expectedAudio);
}

QTEST_GUILESS_MAIN(TestProfileEncoding)
#include "test_profile_encoding.moc"

// The file reader: stream facts and codec texts, frames, thumbnails, PCM in a requested
// layout, seeking, and broken files.

#include "platform/media/decoder.h"
#include "platform/media/logger.h"
#include "test_support.h"

#include "platform/media/encoder.h"
#include "platform/media/option_parser.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <QTemporaryDir>
#include <QtTest>
#include <clocale>

using namespace media;

// Makes small media files with the ffmpeg command line, reads them back through Decoder and
// compares the facts, frames and sound with what the files are known to hold. initTestCase runs
// first and writes the clips that the tests open, while some tests derive files of their own from
// them, all in one temporary directory. Each test opens its own Decoder, so read positions are not
// carried over from one to the next. The process-wide Logger and C locale are changed by one test
// each, which sets them again at its end.
class TestDecoder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void facts();
    void codecTextsOfTaggedStreams();
    void displayRotation_data();
    void displayRotation();
    void framesToTheEndAndSeek();
    void thumbnailFitsItsBox();
    void audioInRequestedLayoutWithRewind();
    void deinterlacedFramesKeepTheirCount();
    void brokenFiles_data();
    void brokenFiles();
    void loggerTakesTheLibrariesMessages();
    void japaneseNamesInTheCLocale();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Removed with its files when the test object is destroyed.
    QTemporaryDir m_dir;
};

// If a check fails in here, QtTest runs none of the tests, so they need not look for the files
// themselves.
void TestDecoder::initTestCase() {
    QVERIFY(m_dir.isValid());
    // The tests below count on this clip being 2 s of 320 x 240 video at 25 frames a second with
    // mono AAC sound at 44100 Hz.
    QVERIFY(testsupport::makeClip(path("clip.mp4")));
    QVERIFY(
        testsupport::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2",
                             path("mono48k.wav")}));
    // Matroska with three subtitle streams.
    QFile srt(path("s.srt"));
    QVERIFY(srt.open(QIODevice::WriteOnly));
    srt.write("1\n00:00:00,000 --> 00:00:01,000\nhello\n\n");
    // Closing flushes the text to disk before ffmpeg reads it.
    srt.close();
    // The one subtitle file is given as three inputs, and each is mapped, which makes three
    // separate streams.
    QVERIFY(testsupport::ffmpeg({"-i",
                                 path("clip.mp4"),
                                 "-i",
                                 path("s.srt"),
                                 "-i",
                                 path("s.srt"),
                                 "-i",
                                 path("s.srt"),
                                 "-map",
                                 "0",
                                 "-map",
                                 "1",
                                 "-map",
                                 "2",
                                 "-map",
                                 "3",
                                 "-c:v",
                                 "copy",
                                 "-c:a",
                                 "copy",
                                 "-c:s",
                                 "srt",
                                 path("subs.mkv")}));
    // An ASF whose stream tags say WVP2 video and WMA lossless audio: written with valid tags,
    // then the two tags are patched in the header.
    QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:duration=1", "-f",
                                 "lavfi", "-i", "sine=duration=1", "-c:v", "wmv2", "-c:a", "wmav2",
                                 path("tagged.wmv")}));
    QFile wmv(path("tagged.wmv"));
    // ReadWrite keeps the existing content, where WriteOnly would empty the file.
    QVERIFY(wmv.open(QIODevice::ReadWrite));
    QByteArray bytes = wmv.readAll();
    const int fourcc = bytes.indexOf("WMV2");
    QVERIFY(fourcc > 0);
    // Four bytes replace four, so the sizes and offsets in the header stay true.
    bytes.replace(fourcc, 4, "WVP2");
    const QByteArray audioGuid =
        QByteArray::fromHex("409e69f84d5bcf11a8fd00805f5c442b"); // ASF audio media
    // In an ASF header the audio format follows 54 bytes after the start of this GUID: two GUIDs
    // of 16 bytes, a time offset of 8, two lengths of 4, 2 bytes of flags and 4 reserved. The tag
    // is little-endian, so changing its low byte turns 0x0161 into 0x0163.
    const int audio = bytes.indexOf(audioGuid);
    QVERIFY(audio > 0);
    QCOMPARE(uint8_t(bytes[audio + 54]), uint8_t(0x61)); // wmav2's format tag 0x0161
    bytes[audio + 54] = char(0x63);                      // WMA lossless
    // readAll left the position at the end; without the seek the patched bytes would be appended
    // as a second copy.
    wmv.seek(0);
    wmv.write(bytes);
}

void TestDecoder::facts() {
    Decoder dec;
    QVERIFY2(dec.open(path("clip.mp4")).ok(), qPrintable(dec.lastError()));
    QCOMPARE(dec.formatName(), QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2"));
    QCOMPARE(dec.firstVideoStream(), 0);
    QCOMPARE(dec.firstAudioStream(), 1);
    QCOMPARE(dec.videoFrameRate(), (Rational{25, 1}));
    // AAC comes in blocks of 1024 samples, and 2 s at 44100 Hz make 86.1 of them, so the length
    // may miss 2 s slightly; 50 ms is allowed.
    QVERIFY(std::abs(dec.durationUs() - 2000000) < 50000);
    const auto streams = dec.streams();
    QCOMPARE(streams.size(), 2);
    QVERIFY2(streams[0].codecText.startsWith("h264 (High) (avc1 / 0x31637661), yuv420p"),
             qPrintable(streams[0].codecText));
    QVERIFY2(streams[1].codecText.startsWith("aac (LC) (mp4a / 0x6134706D), 44100 Hz, mono"),
             qPrintable(streams[1].codecText));
    // The audio chooser's text takes the codec text up to its first "(".
    QCOMPARE(streams[1].codecText.left(streams[1].codecText.indexOf('(')), QStringLiteral("aac "));
    QCOMPARE(streams[1].channels, 1);
    QCOMPARE(dec.subtitleStreamCount(), 0);

    Decoder mkv;
    QVERIFY(mkv.open(path("subs.mkv")).ok());
    QVERIFY(mkv.formatName().contains("matroska"));
    QCOMPARE(mkv.subtitleStreamCount(), 3);

    Decoder forced;
    // The second argument names the format to read the file as, instead of having it detected.
    QVERIFY(forced.open(path("mono48k.wav"), "wav").ok());
    QCOMPARE(forced.forcedFormat(), QStringLiteral("wav"));
    // -1 stands for no such stream.
    QCOMPARE(forced.firstVideoStream(), -1);
    // The same object is opened again, and the error must name the unknown format.
    QVERIFY(!forced.open(path("mono48k.wav"), "nosuchformat").ok());
    QVERIFY(forced.lastError().contains("nosuchformat"));
}

// The display matrix a phone writes, read back as the clockwise turn that shows the picture
// upright: 360 minus ffprobe's "rotation", which is the counter-clockwise turn. A stream copy
// with a rotate tag writes the matrix.
void TestDecoder::displayRotation_data() {
    QTest::addColumn<int>("degrees");
    QTest::newRow("none") << 0;
    QTest::newRow("90") << 90;
    QTest::newRow("180") << 180;
    QTest::newRow("270") << 270;
}
void TestDecoder::displayRotation() {
    QFETCH(int, degrees);
    const QString file = path(QStringLiteral("turned%1.mp4").arg(degrees));
    QStringList args{"-i", path("clip.mp4"), "-c", "copy"};
    // Without the tag the copy gets no matrix, which is the case of 0 degrees.
    if (degrees != 0)
        args << "-metadata:s:v:0" << QStringLiteral("rotate=%1").arg(degrees);
    QVERIFY(testsupport::ffmpeg(args << file));
    // Stays 0 when ffprobe lists no display matrix.
    int counterClockwise = 0;
    for (const QJsonValue v :
         testsupport::streamOf(testsupport::probe(file), "video").value("side_data_list").toArray())
        if (v.toObject().value("side_data_type").toString() == "Display Matrix")
            counterClockwise = v.toObject().value("rotation").toInt();
    // Checks the made file first: had ffmpeg written no matrix, a decoder that ignores rotation
    // would pass below.
    QCOMPARE(counterClockwise != 0, degrees != 0);
    Decoder dec;
    QVERIFY2(dec.open(file).ok(), qPrintable(dec.lastError()));
    const auto streams = dec.streams();
    // A "rotation" of -90 gives 450 % 360 = 90 and one of 90 gives 270; the remainder also turns
    // 360 into 0 for the unturned file.
    QCOMPARE(streams.at(dec.firstVideoStream()).rotation, (360 - counterClockwise) % 360);
    QCOMPARE(streams.at(dec.firstAudioStream()).rotation, 0);
}

// Reads only the stream facts. The packets are still WMV2 and wmav2 data under foreign tags, so no
// frame is decoded.
void TestDecoder::codecTextsOfTaggedStreams() {
    Decoder dec;
    QVERIFY2(dec.open(path("tagged.wmv")).ok(), qPrintable(dec.lastError()));
    QCOMPARE(dec.formatName(), QStringLiteral("asf"));
    const auto streams = dec.streams();
    const StreamFacts& video = streams[dec.firstVideoStream()];
    const StreamFacts& audio = streams[dec.firstAudioStream()];
    QVERIFY2(video.codecText.contains("WVP2"), qPrintable(video.codecText));
    QVERIFY2(audio.codecText.startsWith("wmalossless"), qPrintable(audio.codecText));
}

void TestDecoder::framesToTheEndAndSeek() {
    Decoder dec;
    QVERIFY(dec.open(path("clip.mp4")).ok());
    int count = 0;
    // Below the first frame's time of 0, so that the strict comparison in the loop holds for it
    // too.
    int64_t last = -1;
    while (true) {
        auto f = dec.nextVideoFrame();
        if (!f) {
            // The end arrives as an error with its own code; any other code is a real failure and
            // fails the test.
            QCOMPARE(f.error().code, int(kEndOfStream));
            break;
        }
        QCOMPARE(f->image.size(), QSize(320, 240));
        QCOMPARE(f->image.format(), QImage::Format_ARGB32_Premultiplied);
        QVERIFY(f->timeUs > last);
        if (count == 0)
            QCOMPARE(f->timeUs, int64_t(0));
        last = f->timeUs;
        ++count;
    }
    // 2 s at 25 frames a second.
    QCOMPARE(count, 50);
    QVERIFY(!dec.nextVideoFrame().ok()); // stays at the end
    // Seeking must also bring the reader back from the end. Frames are 40 ms apart, so frame 25
    // lies exactly at 1000000 us and is the one expected next.
    QVERIFY(dec.seek(1000000).ok());
    auto f = dec.nextVideoFrame();
    QVERIFY2(f.ok(), qPrintable(f.errorText()));
    QCOMPARE(f->timeUs, int64_t(1000000));
}

void TestDecoder::thumbnailFitsItsBox() {
    Decoder dec;
    QVERIFY(dec.open(path("clip.mp4")).ok());
    (void)dec.nextVideoFrame();
    // One frame has been read by now, so the check for time 0 below shows that thumbnail goes back
    // to the start. 320 x 240 scaled by 100 / 320 gives 100 x 75, keeping the aspect ratio.
    auto thumb = dec.thumbnail(100, 100);
    QVERIFY2(thumb.ok(), qPrintable(thumb.errorText()));
    QCOMPARE(thumb->size(), QSize(100, 75));
    auto first = dec.nextVideoFrame(); // the thumbnail leaves the reader at the start
    QVERIFY(first.ok());
    QCOMPARE(first->timeUs, int64_t(0));

    // A file without video has no picture to give.
    Decoder sound;
    QVERIFY(sound.open(path("mono48k.wav")).ok());
    QVERIFY(!sound.thumbnail().ok());
}

void TestDecoder::audioInRequestedLayoutWithRewind() {
    Decoder dec;
    QVERIFY(dec.open(path("mono48k.wav")).ok());
    QVERIFY(dec.setAudioOutput(44100, 2).ok());
    // Gives the byte count up to the end, -1 for a read error or -2 when left and right differ.
    // The source is mono, so both channels must carry equal samples. The negative results fail the
    // size check below.
    auto readAll = [&] {
        qint64 bytes = 0;
        bool stereoEqual = true;
        while (true) {
            auto block = dec.readAudio();
            if (!block) {
                if (block.error().code != kEndOfStream)
                    return qint64(-1);
                break;
            }
            const auto* s = reinterpret_cast<const int16_t*>(block->constData());
            for (qsizetype i = 0; i + 1 < block->size() / 2; i += 2)
                stereoEqual = stereoEqual && s[i] == s[i + 1];
            bytes += block->size();
        }
        return stereoEqual ? bytes : qint64(-2);
    };
    const qint64 first = readAll();
    // 2 s of stereo s16 at 44100 Hz are 352800 bytes. Resampling from 48000 Hz may gain or lose a
    // little at the ends, so 64 sample frames, 256 bytes, are allowed.
    QVERIFY2(std::abs(first - 2 * 44100 * 4) <= 64 * 4, qPrintable(QString::number(first)));
    QVERIFY(dec.rewind().ok());
    // The second pass must give exactly as many bytes, so nothing of the first may linger after
    // the rewind.
    QCOMPARE(readAll(), first);
    QVERIFY(!dec.setAudioOutput(0, 2).ok());
}

void TestDecoder::deinterlacedFramesKeepTheirCount() {
    Decoder dec;
    QVERIFY(dec.open(path("clip.mp4")).ok());
    dec.setDeinterlace(true);
    int count = 0;
    while (dec.nextVideoFrame().ok())
        ++count;
    // One picture out for each one in; a deinterlacer that gives a picture per field would make
    // 100. The loop stops at any error, so the count also shows that the end was reached.
    QCOMPARE(count, 50);
}

void TestDecoder::brokenFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // A null array means that no file is written, while QByteArray("") is empty but not null and
    // makes a file of 0 bytes. brokenFiles tells the two apart with isNull.
    QTest::newRow("missing") << "missing.mp4" << QByteArray();
    QTest::newRow("empty") << "empty.mp4" << QByteArray("");
    QTest::newRow("text named mp4") << "text.mp4" << QByteArray("hello, not a movie\n");
}

void TestDecoder::brokenFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    if (!content.isNull()) {
        // The file closes at the end of this block, so its content is on disk before the decoder
        // opens it.
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    Decoder dec;
    QVERIFY(!dec.open(path(name)).ok());
    QVERIFY(dec.lastError().contains(name));
    // After a failed open the decoder must count as closed, and reads must answer with an error.
    QVERIFY(!dec.isOpen());
    QVERIFY(!dec.nextVideoFrame().ok());
    QVERIFY(!dec.readAudio().ok());
}

void TestDecoder::loggerTakesTheLibrariesMessages() {
    QFile truncated(path("cut.mp4"));
    QVERIFY(truncated.open(QIODevice::WriteOnly));
    QFile whole(path("clip.mp4"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    truncated.write(whole.read(whole.size() / 2)); // the index at the end is missing
    truncated.close();

    Logger& logger = Logger::instance();
    QStringList lines;
    std::mutex mutex;
    // The lock keeps lines whole should a message come from another thread. Each entry is the
    // level as a number, a space and the text.
    logger.setCallback([&](LogLevel level, const QString& line) {
        std::lock_guard lock(mutex);
        lines << QStringLiteral("%1 %2").arg(int(level)).arg(line);
    });
    QVERIFY(logger.setLogFile(path("media.log")).ok());
    logger.setLevel(LogLevel::Quiet);
    Decoder dec;
    QVERIFY(!dec.open(path("cut.mp4")).ok());
    // The open failed just as it does below, so only the level accounts for the missing lines.
    QVERIFY(lines.isEmpty()); // quiet drops everything
    logger.setLevel(LogLevel::Error);
    QVERIFY(!dec.open(path("cut.mp4")).ok());
    // The callback refers to locals of this test, so it is taken out before they go; from here on
    // lines is read without the lock.
    logger.setCallback({});
    QVERIFY(logger.setLogFile(QString()).ok());
    logger.setLevel(LogLevel::Warning);
    // The 1 is LogLevel::Error as a number. The compared text stops at the "@" because an address
    // that differs from run to run follows.
    QVERIFY2(lines.join('\n').contains("1 [mov,mp4,m4a,3gp,3g2,mj2 @ "),
             qPrintable(lines.join('\n')));
    QFile log(path("media.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("moov atom not found"));
}

void TestDecoder::japaneseNamesInTheCLocale() {
    const QString input = path(QStringLiteral("入力の動画.mp4"));
    const QString output = path(QStringLiteral("出力の動画.mkv"));
    QVERIFY(QFile::copy(path("clip.mp4"), input));
    // Copied into a QByteArray because a later setlocale call may overwrite the string it
    // returned.
    const QByteArray saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    Decoder dec;
    // The results are kept and checked only after the locale is back, since a failing QVERIFY
    // returns at once and would leave the C locale to the rest of the process.
    const bool opened = dec.open(input).ok();
    JobDescription job;
    job.inputs << *parseInputOptions(input, QString());
    job.output = *parseOutputOptions(output, QStringLiteral("-c:v mpeg4 -an"));
    auto enc = createEncoder();
    const bool prepared = enc->prepare(job).ok();
    std::setlocale(LC_ALL, saved.constData());
    QVERIFY2(opened, qPrintable(dec.lastError()));
    QVERIFY(prepared);
    // The spy must be in place before start to catch the signal.
    QSignalSpy finished(enc.get(), &Encoder::finished);
    QVERIFY(enc->start().ok());
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().first().value<FinishInfo>().state, FinishState::Done);
    QVERIFY(QFile::exists(output));
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestDecoder)
#include "test_decoder.moc"

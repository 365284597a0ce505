// Media facts of generated files: a six-channel file, and a Matroska file with three subtitle
// streams and a rotation, under a Japanese name read with the C locale.

#include "platform/mediainfo/media_facts.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

using namespace mediainfo;

// Opens small generated clips through MediaFacts and compares its text and number queries with
// values known from how the clips were made. initTestCase writes the shared media into one
// temporary folder before the other slots run, and they open those files by name, so a stream
// setting changed there must be changed in the checks too. The numeric queries take a fallback as
// their last argument. Where a real value is expected the fallback differs from it, so an
// unanswered query cannot pass for an answer.
class TestMediaFacts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sixChannels();
    void matroskaUnderAJapaneseNameInTheCLocale();
    void rotationOfAnMp4();
    void numbersCutTheirDecimals();
    void missingAndBrokenFiles();

private:
    // Only joins the name to the folder and does not look for the file, so it serves for files
    // still to be written and for one that must not exist.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// A failed check here makes Qt Test skip the remaining test slots, so they may rely on the files
// being there.
void TestMediaFacts::initTestCase() {
    QVERIFY(m_dir.isValid());
    // The sine source is given no rate and so runs at its default of 44100 Hz, the value
    // sixChannels expects; aformat turns its single channel into 5.1.
    QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i", "sine=duration=2,aformat=channel_layouts=5.1",
                                 "-c:a", "ac3", path("six.ac3")}));
    // One cue that ends at 1 s, inside the two-second clip, so the subtitles do not lengthen the
    // file. It is closed before FFmpeg runs because QFile buffers its writes.
    QFile srt(path("s.srt"));
    QVERIFY(srt.open(QIODevice::WriteOnly));
    srt.write("1\n00:00:00,000 --> 00:00:01,000\nhello\n\n");
    srt.close();
    QVERIFY(testsupport::makeClip(path("clip.mp4")));
    const QString mkv = path(QStringLiteral("日本語の動画.mkv"));
    // The same subtitle file is given as inputs 1, 2 and 3 and each is mapped, which makes three
    // text streams. Without the -map options FFmpeg would pick at most one subtitle stream.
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
                                 "-metadata:s:v:0",
                                 "ROTATE=90",
                                 mkv}));
    QVERIFY(testsupport::ffmpeg({"-i", path("clip.mp4"), "-c", "copy", "-metadata:s:v:0",
                                 "rotate=90", path("rotated.mp4")}));
}

void TestMediaFacts::sixChannels() {
    MediaFacts facts;
    QVERIFY2(facts.open(path("six.ac3")).ok(), "cannot open");
    QCOMPARE(facts.streamCount(StreamKind::Audio), 1);
    // The fallback is stereo, so 6 can only come from the file.
    QCOMPARE(facts.getInt(StreamKind::Audio, 0, "Channels", 2), int64_t(6));
    QCOMPARE(facts.getInt(StreamKind::Audio, 0, "SamplingRate", 0), int64_t(44100));
    QCOMPARE(facts.getInt(StreamKind::General, 0, "AudioCount", 0), int64_t(1));
    QCOMPARE(facts.streamCount(StreamKind::Video), 0);
    // A file without video answers the video queries with nothing.
    QCOMPARE(facts.getInt(StreamKind::Video, 0, "Width", -1), int64_t(-1));
}

void TestMediaFacts::matroskaUnderAJapaneseNameInTheCLocale() {
    // setlocale returns a pointer into storage that a later call may overwrite, so the name is
    // copied before the locale is changed.
    const QByteArray saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    MediaFacts facts;
    facts.setComplete(true);
    auto st = facts.open(path(QStringLiteral("日本語の動画.mkv")));
    // Restored before the result is checked: a failing QVERIFY2 returns at once and would leave
    // the C locale set for the slots that follow.
    std::setlocale(LC_ALL, saved.constData());
    QVERIFY2(st.ok(), qPrintable(st.errorText()));
    QCOMPARE(facts.get(StreamKind::General, 0, "Format"), QStringLiteral("Matroska"));
    QCOMPARE(facts.streamCount(StreamKind::Text), 3);
    QCOMPARE(facts.getInt(StreamKind::General, 0, "TextCount", 0), int64_t(3));
    QCOMPARE(facts.getInt(StreamKind::Video, 0, "Width", -1), int64_t(320));
    const int64_t ms = facts.getInt(StreamKind::General, 0, "Duration", -1);
    // The length in the container need not be exactly the clip's two seconds, so 1970 to 2030 ms
    // pass.
    QVERIFY2(std::abs(ms - 2000) <= 30, qPrintable(QString::number(ms)));
    QCOMPARE(facts.getDouble(StreamKind::Video, 0, "FrameRate", 0), 25.0);
    QVERIFY(facts.get(StreamKind::General, 0, "PlayTime/String3").startsWith("00:00:0"));
    // The ROTATE tag written into the Matroska file comes back unchanged as 90, unlike the same
    // number given for the MP4 file.
    QCOMPARE(facts.getInt(StreamKind::Video, 0, "Rotation", 0), int64_t(90));
}

void TestMediaFacts::rotationOfAnMp4() {
    MediaFacts facts;
    QVERIFY(facts.open(path("rotated.mp4")).ok());
    // The library reads the display matrix; FFmpeg's "rotate=90" is a 270 degree matrix.
    QCOMPARE(facts.get(StreamKind::Video, 0, "Rotation"), QStringLiteral("270.000"));
    QCOMPARE(facts.getInt(StreamKind::Video, 0, "Rotation", 0), int64_t(270));
}

void TestMediaFacts::numbersCutTheirDecimals() {
    MediaFacts facts;
    QVERIFY(facts.open(path("clip.mp4")).ok());
    // The stored answer is text with three decimals: "25.000" read through getInt gives 25, while
    // "AVC" holds no number and gives the fallback.
    const QString text = facts.get(StreamKind::Video, 0, "FrameRate");
    QCOMPARE(text, QStringLiteral("25.000"));
    QCOMPARE(facts.getInt(StreamKind::Video, 0, "FrameRate", -1), int64_t(25));
    QCOMPARE(facts.getInt(StreamKind::Video, 0, "Format", -1), int64_t(-1)); // "AVC"
    QCOMPARE(facts.get(StreamKind::Video, 0, "NoSuchParameter"), QString());
}

void TestMediaFacts::missingAndBrokenFiles() {
    MediaFacts facts;
    QVERIFY(!facts.open(path("missing.mkv")).ok());
    QVERIFY(!facts.isOpen());
    // After a failed open a text query answers with an empty string.
    QCOMPARE(facts.get(StreamKind::General, 0, "Duration"), QString());
    QFile text(path("text.mp4"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a movie at all\n");
    text.close();
    // A fresh object, so that nothing here depends on the failed open above.
    MediaFacts broken;
    if (broken.open(path("text.mp4")).ok()) // the library may still describe the bytes
        QCOMPARE(broken.streamCount(StreamKind::Video), 0);
    // Holds whether or not the open succeeded: with no video stream the query gives its fallback.
    QCOMPARE(broken.getInt(StreamKind::Video, 0, "Width", -1), int64_t(-1));
}

QTEST_GUILESS_MAIN(TestMediaFacts)
#include "test_media_facts.moc"

// Probing rules over given answers of the media-information library and the decoder: the
// defaults, the fall-backs, the format flags, the track texts and the aspect helpers.

#include "converter/queue/media_probe.h"

#include <QLocale>
#include <QMap>
#include <QTest>

using namespace queue;

namespace {

using Answers = QMap<QString, QString>; // "kind/stream/parameter" -> text

// The returned function holds its own copy of the answers, so it stays valid after the temporary
// map passed in is gone. A key that is not in the map gives an empty string, which is how these
// tests express "the library has no answer".
MediaInfoLookup lookup(const Answers& answers) {
    return [answers](InfoKind kind, int stream, const QString& parameter) {
        // The key starts with the number of the InfoKind value: in the maps below 0 goes with
        // PlayTime, 1 with Width and 2 with Channels. Renumbering that enumeration would make the
        // lookups miss. Slashes inside a parameter such as "PlayTime/String3" do no harm, as the
        // key is compared whole and not split.
        return answers.value(QString::number(int(kind)) + '/' + QString::number(stream) + '/' +
                             parameter);
    };
}

// The index is stored as given and need not match the position in the list, which
// languagesAndTracks uses. Size and rotation keep the defaults of DecoderStream unless a test sets
// them afterwards.
DecoderStream stream(int index, char type, const QString& codec, int channels = 0) {
    DecoderStream s;
    s.index = index;
    s.type = QChar(type);
    s.codecText = codec;
    s.channels = channels;
    return s;
}

} // namespace

// No clip is opened here: library answers and decoder facts are written out by hand. Tests that
// use both steps run applyMediaInfo first and applyDecoderFacts second, since the decoder step
// completes or corrects what the library step left in the same OutFileSet.
class TestMediaProbeRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void libraryFacts() {
        for (const char* locale : {"C", "de_DE"}) {
            // The default locale is shared by the whole process. German writes a decimal comma, so
            // a number parser that follows the locale would not read "29.970" as 29.97.
            QLocale::setDefault(QLocale(locale));
            OutFileSet t;
            applyMediaInfo(t, lookup({{"0/0/PlayTime/String3", "00:00:02.040"},
                                      {"1/0/Width", "721"},
                                      {"1/0/Height", "480"},
                                      {"1/0/Width_Original", "-1"},
                                      {"1/0/DisplayAspectRatio", "1.778"},
                                      {"1/0/ScanType/String", "Progressive"},
                                      {"1/0/Format", "AVC"},
                                      {"1/0/FrameRate", "29.970"},
                                      {"1/0/BitRate", "1200000"},
                                      {"1/0/Rotation", " 90.000"},
                                      {"2/0/SamplingRate", "48000"},
                                      {"2/0/Channels", "6"},
                                      {"2/0/BitRate", "384000"},
                                      {"0/0/AudioCount", "2"}}));
            // Two seconds and 40 milliseconds are 2000000 + 40000 microseconds.
            QCOMPARE(t.IFP_IOFileDuration, qint64(2040000));
            QCOMPARE(t.IFP_VideoWidth, 721); // made even by the decoder step
            // The width answer is the text "-1" and the height answer is absent, yet both end as
            // -1. That value means "no stored size", so the width stays 721 and is not overwritten
            // with -1.
            QCOMPARE(t.IFP_VideoWidth_Original, -1);
            QCOMPARE(t.IFP_VideoHeight_Original, -1);
            QCOMPARE(t.IFP_DisplayAspectRatio, QString("1.778"));
            QCOMPARE(t.ChangeToDisplayAspectRatio, QString("1.778"));
            QCOMPARE(t.IFP_ScanType, QString("Progressive"));
            QCOMPARE(t.IFP_Format, QString("AVC"));
            QCOMPARE(t.IFP_VideoFrameRate, 29.97); // not 25 under a decimal-comma locale
            QCOMPARE(t.IFP_VideoBitRate, 1200000);
            // The answer has a leading space and decimals, " 90.000", and must still be read as
            // the whole number 90.
            QCOMPARE(t.IFP_Rotation, 90);
            QCOMPARE(t.IFP_AudioSampleRate, 48000);
            QCOMPARE(int(t.IFP_InputChannels), 6);
            QCOMPARE(t.IFP_AudioBitRate, 384000.0);
            QCOMPARE(int(t.IFP_AudioCount), 2);
        }
        // Puts the default back so that the later tests do not run under the German locale.
        QLocale::setDefault(QLocale::c());
    }

    // Each side is replaced on its own when a stored value is given: 1440 becomes 1920 and 1080
    // becomes 1088.
    void storedSizeWins() {
        OutFileSet t;
        applyMediaInfo(t, lookup({{"1/0/Width", "1440"},
                                  {"1/0/Width_Original", "1920"},
                                  {"1/0/Height", "1080"},
                                  {"1/0/Height_Original", "1088"}}));
        QCOMPARE(t.IFP_VideoWidth, 1920);
        QCOMPARE(t.IFP_VideoHeight, 1088);
    }

    // Text that is no number, a count of 0 and a missing answer all end in the default. The
    // channel count therefore becomes 2 and the frame rate 25, and no later step has to cope with
    // a zero.
    void unreadableGivesDefaults() {
        OutFileSet t;
        applyMediaInfo(t, lookup({{"1/0/FrameRate", "abc"}, {"2/0/Channels", "0"}}));
        QCOMPARE(t.IFP_IOFileDuration, qint64(1));
        QCOMPARE(t.IFP_VideoWidth, 640);
        QCOMPARE(t.IFP_VideoHeight, 480);
        QCOMPARE(t.IFP_VideoFrameRate, 25.0);
        QCOMPARE(t.IFP_VideoBitRate, 1000000);
        QCOMPARE(t.IFP_AudioSampleRate, 44100);
        QCOMPARE(int(t.IFP_InputChannels), 2);
        QCOMPARE(t.IFP_AudioBitRate, 128000.0);
        QCOMPARE(t.IFP_Rotation, 0);
        QCOMPARE(t.IFP_VideoWidth_Original, -1);
    }

    void decoderFallbacks() {
        OutFileSet t;
        // A width of 0 is missing and must come from the decoder, whose 321 is then rounded down
        // to 320. The height of 241 comes out as 240, which both rounding it down and taking the
        // decoder's 240 would give.
        t.IFP_VideoWidth = 0;
        t.IFP_VideoHeight = 241;
        // The mark for an unreadable duration, which the decoder's 2000000 has to replace.
        t.IFP_IOFileDuration = 1;
        DecoderFacts f;
        f.formatName = "mov,mp4,m4a,3gp,3g2,mj2";
        f.durationUs = 2000000;
        DecoderStream v = stream(1, 'v', "h264 (High) (avc1 / 0x31637661), yuv420p");
        v.width = 321;
        v.height = 240;
        // Audio comes first and video second, so the expected indexes 0 and 1 show that streams
        // are found by type and not by a fixed place.
        f.streams = {stream(0, 'a', "aac (LC) (mp4a / 0x6134706D), 44100 Hz", 2), v};
        applyDecoderFacts(t, f, "/clips/Holiday.MP4");
        QCOMPARE(t.IFP_VideoWidth, 320);
        QCOMPARE(t.IFP_VideoHeight, 240);
        QCOMPARE(t.IFP_FirstVideoStreamIndex, 1);
        QCOMPARE(t.IFP_FirstAudioStreamIndex, 0);
        QCOMPARE(t.IFP_IOFileDuration, qint64(2000000));
        // The folder is dropped, while the extension and its upper case are kept.
        QCOMPARE(t.IFP_Caption, QString("Holiday.MP4"));
        QVERIFY(!t.IFP_IsMKVVideo && !t.IFP_IsMPEGVideo && !t.IFP_IsAVIVideo);
    }

    // The library's 640x480 stands only for a file without video: a picture (an image stream to
    // the library) takes the decoder's size; the rotation comes from the decoder's display
    // matrix when the library reports none.
    void librarySizeAndRotation_data() {
        QTest::addColumn<QString>("widthText");
        QTest::addColumn<QString>("rotationText");
        QTest::addColumn<bool>("hasVideo");
        QTest::addColumn<int>("decoderRotation");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("rotation");
        // The decoder reports 1001x750; the odd width is rounded down to 1000 and the height
        // stays.
        QTest::newRow("picture") << ""
                                 << "" << true << 0 << 1000 << 750 << 0;
        QTest::newRow("audio only") << ""
                                    << "" << false << 0 << 640 << 480 << 0;
        // Library width and height are both present, so 720x576 stands although the decoder
        // reports 1001x750.
        QTest::newRow("library size wins") << "720"
                                           << "" << true << 0 << 720 << 576 << 0;
        QTest::newRow("upside down, matrix only") << "720"
                                                  << "" << true << 180 << 720 << 576 << 180;
        // The two sources disagree, 90 against 270, and the library's answer is kept; the display
        // matrix counts when the library gives no turn.
        QTest::newRow("library rotation wins") << "720"
                                               << "90.000" << true << 270 << 720 << 576 << 90;
        // A negative turn is brought into the range of a full circle: -90 + 360 = 270.
        QTest::newRow("negative library turn") << "720"
                                               << "-90" << true << 0 << 720 << 576 << 270;
    }
    void librarySizeAndRotation() {
        QFETCH(QString, widthText);
        QFETCH(QString, rotationText);
        QFETCH(bool, hasVideo);
        QFETCH(int, decoderRotation);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, rotation);
        Answers answers{{"1/0/Rotation", rotationText}};
        if (!widthText.isEmpty()) {
            answers.insert("1/0/Width", widthText);
            answers.insert("1/0/Height", "576");
        }
        OutFileSet t;
        // The result tells whether the size was really read. It has to be handed on to
        // applyDecoderFacts, because a 640x480 in the task could be either a true size or the
        // default.
        const bool librarySize = applyMediaInfo(t, lookup(answers));
        QCOMPARE(librarySize, !widthText.isEmpty());
        DecoderFacts f;
        f.formatName = hasVideo ? "png_pipe" : "mp3";
        if (hasVideo) {
            DecoderStream v = stream(0, 'v', "png, rgb24(pc)");
            v.width = 1001;
            v.height = 750;
            v.rotation = decoderRotation;
            f.streams = {v};
        } else {
            // With no video stream there is no decoder size to take, so the 640x480 set by the
            // library step remains.
            f.streams = {stream(0, 'a', "mp3 (mp3float), 44100 Hz", 2)};
        }
        applyDecoderFacts(t, f, "a.png", librarySize);
        QCOMPARE(t.IFP_VideoWidth, width);
        QCOMPARE(t.IFP_VideoHeight, height);
        QCOMPARE(t.IFP_Rotation, rotation);
    }

    // An unreadable duration (1 us) is no duration: the decoder's stays, also when the audio
    // languages are read.
    void unreadableDurationKeepsDecoders_data() {
        QTest::addColumn<QString>("playTime");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("none") << "" << qint64(2000000);
        // Laid out like a time but without digits, so it must count as unreadable just as the
        // empty answer does.
        QTest::newRow("letters") << "ab:cd:ef.ghi" << qint64(2000000);
        // A readable library time of 2.5 seconds wins over the decoder's 2 seconds.
        QTest::newRow("real") << "00:00:02.500" << qint64(2500000);
    }
    void unreadableDurationKeepsDecoders() {
        QFETCH(QString, playTime);
        QFETCH(qint64, expected);
        const MediaInfoLookup info = lookup({{"0/0/PlayTime/String3", playTime}});
        OutFileSet t;
        applyMediaInfo(t, info);
        DecoderFacts f;
        f.formatName = "mov,mp4,m4a,3gp,3g2,mj2";
        f.durationUs = 2000000;
        f.streams = {stream(0, 'a', "aac (LC)", 2)};
        applyDecoderFacts(t, f, "a.mp4");
        // audioLanguages takes the length by reference and may replace it, so it starts from the
        // probed value. With an unreadable play time it must leave the 2000000 alone and not write
        // the 1 us mark over it.
        int64_t length = t.IFP_IOFileDuration;
        audioLanguages(info, 1, length);
        QCOMPARE(length, expected);
        if (playTime.isEmpty())
            QCOMPARE(t.IFP_IOFileDuration, qint64(2000000));
    }

    void stillPictureFormats_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("still");
        QTest::newRow("image2") << "image2" << true;
        QTest::newRow("image2pipe") << "image2pipe" << true;
        QTest::newRow("png_pipe") << "png_pipe" << true;
        QTest::newRow("jpeg_pipe") << "jpeg_pipe" << true;
        QTest::newRow("bmp_pipe") << "bmp_pipe" << true;
        // Other still formats arrive through a demuxer whose name ends in "_pipe", while "gif"
        // handles animations and so is not a still picture.
        QTest::newRow("animated gif") << "gif" << false;
        QTest::newRow("mp4") << "mov,mp4,m4a,3gp,3g2,mj2" << false;
        // The bare word does not count, so a match on "pipe" anywhere in the name would be too
        // wide.
        QTest::newRow("pipe alone") << "pipe" << false;
    }
    void stillPictureFormats() {
        QFETCH(QString, format);
        QFETCH(bool, still);
        QCOMPARE(isStillPictureFormat(format), still);
    }

    void formatFlags_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("videoCodec");
        QTest::addColumn<QString>("audioCodec");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("flag");
        QTest::newRow("rm") << "rm"
                            << "rv40"
                            << "cook"
                            << "a.rm"
                            << "";
        QTest::newRow("mkv") << "matroska,webm"
                             << "h264 (High)"
                             << "aac (LC)"
                             << "a.mkv"
                             << "mkv";
        // Both the video and the audio would qualify for a flag here. The video one is taken and
        // the lossless audio flag must stay off.
        QTest::newRow("asf wvp2 wins") << "asf"
                                       << "vc1 (Advanced) (WVP2 / 0x32505657)"
                                       << "wmalossless (x)"
                                       << "a.wmv"
                                       << "wvp2";
        // The video codec text has no WVP2 in it, so the audio codec decides.
        QTest::newRow("asf lossless") << "asf"
                                      << "wmv3 (Main)"
                                      << "wmalossless (x)"
                                      << "a.wma"
                                      << "wmalossless";
        QTest::newRow("mpeg ps") << "mpeg"
                                 << "mpeg2video (Main)"
                                 << "mp2 (x)"
                                 << "a.mpg"
                                 << "mpeg";
        QTest::newRow("avi") << "avi"
                             << "mpeg4 (Simple)"
                             << "mp3 (x)"
                             << "a.avi"
                             << "avi";
        QTest::newRow("m2ts") << "mpegts"
                              << "h264 (High)"
                              << "ac3 (x)"
                              << "a.m2ts"
                              << "mts";
        // The extension is compared without regard to the format's usual spelling: any name here
        // that does not end in ".ts" keeps the camcorder flag, upper case included.
        QTest::newRow("mts upper") << "mpegts"
                                   << "h264 (High)"
                                   << "ac3 (x)"
                                   << "a.MTS"
                                   << "mts";
        QTest::newRow("ts named ts") << "mpegts"
                                     << "h264 (High)"
                                     << "ac3 (x)"
                                     << "a.ts"
                                     << "";
        // The name and container fit a camcorder stream, but the flag also needs H.264 video, so
        // MPEG-2 leaves it off. The program-stream flag stays off as well, since the container is
        // "mpegts".
        QTest::newRow("ts mpeg2") << "mpegts"
                                  << "mpeg2video (Main)"
                                  << "ac3 (x)"
                                  << "a.m2ts"
                                  << "";
    }
    void formatFlags() {
        QFETCH(QString, format);
        QFETCH(QString, videoCodec);
        QFETCH(QString, audioCodec);
        QFETCH(QString, file);
        QFETCH(QString, flag);
        OutFileSet t;
        DecoderFacts f;
        f.formatName = format;
        // Each row gets the same three subtitle streams, so a difference in the subtitle count can
        // come from the container alone.
        f.streams = {stream(0, 'v', videoCodec), stream(1, 'a', audioCodec, 2),
                     stream(2, 's', "subrip"), stream(3, 's', "ass"), stream(4, 's', "subrip")};
        applyDecoderFacts(t, f, file);
        QCOMPARE(t.IFP_IsMKVVideo, flag == "mkv");
        QCOMPARE(t.IFP_IsAsfWVP2Video, flag == "wvp2");
        QCOMPARE(t.IFP_ACodecIswmalossless, flag == "wmalossless");
        QCOMPARE(t.IFP_IsMPEGVideo, flag == "mpeg");
        QCOMPARE(t.IFP_IsAVIVideo, flag == "avi");
        QCOMPARE(t.IFP_IsMTSVideo, flag == "mts");
        // Subtitles are counted for Matroska and left at 0 for the other containers, even though
        // their streams are there too.
        QCOMPARE(t.AVSFile.SubTitleCount, flag == "mkv" ? 3 : 0);
        QVERIFY(!t.IFP_IsRealVideo && !t.IFP_IsTSVideo);
    }

    // The same decoder facts are applied twice. The flag is set when the task has no audio count
    // from the library, and a count of 1 entered beforehand keeps it off.
    void libfaadOnlyWithoutLibraryCount() {
        DecoderFacts f;
        f.formatName = "mov,mp4,m4a,3gp,3g2,mj2";
        f.streams = {stream(0, 'a', "aac (libfaad) (mp4a)", 2)};
        OutFileSet t;
        applyDecoderFacts(t, f, "a.m4a");
        QVERIFY(t.IFP_ACodecIslibfaad);
        OutFileSet counted;
        counted.IFP_AudioCount = 1;
        applyDecoderFacts(counted, f, "a.m4a");
        QVERIFY(!counted.IFP_ACodecIslibfaad);
    }

    void languagesAndTracks() {
        // Starts at 0 so that the 3500000 checked below can have come from the library's play time
        // alone.
        int64_t duration = 0;
        const QStringList langs = audioLanguages(lookup({{"0/0/PlayTime/String3", "00:00:03.500"},
                                                         {"2/0/Language/String", "English"},
                                                         {"2/1/Language/String", "Japanese"},
                                                         {"2/1/Title", "Commentary"},
                                                         {"2/2/Title", "Music"}}),
                                                 4, duration);
        QCOMPARE(duration, qint64(3500000));
        // The four entries cover language alone, language with title, title alone and neither. The
        // last is an empty string and not left out, because the list is matched to the audio
        // streams by position.
        QCOMPARE(langs, QStringList({"English", "Japanese - Commentary", "Music", ""}));
        DecoderFacts f;
        // The video stream is skipped when languages are paired with tracks, so "English" belongs
        // to stream 1. The codec name ends at the first space or comma: "aac (LC) (mp4a / 0x1)"
        // gives "aac" and "pcm_s16le, 44100 Hz" gives "pcm_s16le".
        f.streams = {stream(0, 'v', "h264 (High)"), stream(1, 'a', "aac (LC) (mp4a / 0x1)", 2),
                     stream(2, 'a', "ac3 (x), 48000 Hz", 6), stream(10, 'a', "mp3 (x)", 1),
                     stream(11, 'a', "pcm_s16le, 44100 Hz", 2)};
        // The number after "x" is the stream index in hexadecimal, so 10 is written "xa" and 11
        // "xb". An empty language entry also drops its comma, so the last text starts with the
        // codec.
        QCOMPARE(audioTrackTexts(langs, f),
                 QStringList({"English, aac, 2ch [x1]", "Japanese - Commentary, ac3, 6ch [x2]",
                              "Music, mp3, 1ch [xa]", "pcm_s16le, 2ch [xb]"}));
    }

    void gcd_data() {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("gcd");
        // 720 leaves 240 over after 480, and 480 divides evenly by 240, so 720x480 reduces to 3:2.
        QTest::newRow("720x480") << 720 << 480 << 240;
        QTest::newRow("coprime") << 641 << 480 << 1;
        QTest::newRow("zero") << 0 << 480 << 480;
        // One instead of zero, so a caller can divide both sides by the result even when no size
        // is known.
        QTest::newRow("both zero") << 0 << 0 << 1;
        // The sign is ignored, so the divisor is positive and does not flip the sign of the
        // numbers it divides.
        QTest::newRow("negative") << -720 << 480 << 240;
    }
    void gcd() {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, gcd);
        QCOMPARE(greatestCommonDivisor(a, b), gcd);
        // Swapping the arguments must change nothing, which also puts the zero and the negative
        // number in the second place.
        QCOMPARE(greatestCommonDivisor(b, a), gcd);
    }

    void ratio_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        // 16 / 9 is 1.77777..., so the rounded input 1.7778 is off by about 0.00002. The search
        // for a fraction needs a tolerance; an exact match would end in much larger numbers.
        QTest::newRow("16:9") << 1.7778 << "16 : 9";
        QTest::newRow("4:3") << 1.3333 << "4 : 3";
        // A ratio to one is written as the bare number, without " : 1".
        QTest::newRow("whole") << 2.0 << "2";
        QTest::newRow("one") << 1.0 << "1";
        QTest::newRow("half") << 0.5 << "1 : 2";
        // The minus sign goes in front of the first number, and the second one stays positive.
        QTest::newRow("negative half") << -0.5 << "-1 : 2";
        QTest::newRow("negative above one") << -1.5 << "-3 : 2";
        QTest::newRow("negative 16:9") << -1.7778 << "-16 : 9";
        // Both numbers can go beyond the usual small ones: 47 / 20 is exactly 2.35.
        QTest::newRow("2.35") << 2.35 << "47 : 20";
    }
    void ratio() {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(ratioText(x), text);
    }
};

// Runs without any application object, which suffices as the tests work on values in memory. A
// test that needs an event loop or the application's paths would need a different main macro.
QTEST_APPLESS_MAIN(TestMediaProbeRules)
#include "test_media_probe_rules.moc"

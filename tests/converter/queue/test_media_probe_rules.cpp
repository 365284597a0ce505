// Probing rules over given answers of the media-information library and the decoder: the
// defaults, the fall-backs, the format flags, the track texts and the aspect helpers.

#include "converter/queue/media_probe.h"

#include <QLocale>
#include <QMap>
#include <QTest>

using namespace queue;

namespace {

using Answers = QMap<QString, QString>; // "kind/stream/parameter" -> text

MediaInfoLookup lookup(const Answers& answers) {
    return [answers](InfoKind kind, int stream, const QString& parameter) {
        return answers.value(QString::number(int(kind)) + '/' + QString::number(stream) + '/' +
                             parameter);
    };
}

DecoderStream stream(int index, char type, const QString& codec, int channels = 0) {
    DecoderStream s;
    s.index = index;
    s.type = QChar(type);
    s.codecText = codec;
    s.channels = channels;
    return s;
}

} // namespace

class TestMediaProbeRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void libraryFacts() {
        for (const char* locale : {"C", "de_DE"}) {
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
            QCOMPARE(t.IFP_IOFileDuration, qint64(2040000));
            QCOMPARE(t.IFP_VideoWidth, 721); // made even by the decoder step
            QCOMPARE(t.IFP_VideoWidth_Original, -1);
            QCOMPARE(t.IFP_VideoHeight_Original, -1);
            QCOMPARE(t.IFP_DisplayAspectRatio, QString("1.778"));
            QCOMPARE(t.ChangeToDisplayAspectRatio, QString("1.778"));
            QCOMPARE(t.IFP_ScanType, QString("Progressive"));
            QCOMPARE(t.IFP_Format, QString("AVC"));
            QCOMPARE(t.IFP_VideoFrameRate, 29.97); // not 25 under a decimal-comma locale
            QCOMPARE(t.IFP_VideoBitRate, 1200000);
            QCOMPARE(t.IFP_Rotation, 90);
            QCOMPARE(t.IFP_AudioSampleRate, 48000);
            QCOMPARE(int(t.IFP_InputChannels), 6);
            QCOMPARE(t.IFP_AudioBitRate, 384000.0);
            QCOMPARE(int(t.IFP_AudioCount), 2);
        }
        QLocale::setDefault(QLocale::c());
    }

    void storedSizeWins() {
        OutFileSet t;
        applyMediaInfo(t, lookup({{"1/0/Width", "1440"},
                                  {"1/0/Width_Original", "1920"},
                                  {"1/0/Height", "1080"},
                                  {"1/0/Height_Original", "1088"}}));
        QCOMPARE(t.IFP_VideoWidth, 1920);
        QCOMPARE(t.IFP_VideoHeight, 1088);
    }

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
        t.IFP_VideoWidth = 0;
        t.IFP_VideoHeight = 241;
        t.IFP_IOFileDuration = 1;
        DecoderFacts f;
        f.formatName = "mov,mp4,m4a,3gp,3g2,mj2";
        f.durationUs = 2000000;
        DecoderStream v = stream(1, 'v', "h264 (High) (avc1 / 0x31637661), yuv420p");
        v.width = 321;
        v.height = 240;
        f.streams = {stream(0, 'a', "aac (LC) (mp4a / 0x6134706D), 44100 Hz", 2), v};
        applyDecoderFacts(t, f, "/clips/Holiday.MP4");
        QCOMPARE(t.IFP_VideoWidth, 320);
        QCOMPARE(t.IFP_VideoHeight, 240);
        QCOMPARE(t.IFP_FirstVideoStreamIndex, 1);
        QCOMPARE(t.IFP_FirstAudioStreamIndex, 0);
        QCOMPARE(t.IFP_IOFileDuration, qint64(2000000));
        QCOMPARE(t.IFP_Caption, QString("Holiday.MP4"));
        QVERIFY(!t.IFP_IsMKVVideo && !t.IFP_IsMPEGVideo && !t.IFP_IsAVIVideo);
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
        QTest::newRow("asf wvp2 wins") << "asf"
                                       << "vc1 (Advanced) (WVP2 / 0x32505657)"
                                       << "wmalossless (x)"
                                       << "a.wmv"
                                       << "wvp2";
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
        f.streams = {stream(0, 'v', videoCodec), stream(1, 'a', audioCodec, 2),
                     stream(2, 's', "subrip"), stream(3, 's', "ass"), stream(4, 's', "subrip")};
        applyDecoderFacts(t, f, file);
        QCOMPARE(t.IFP_IsMKVVideo, flag == "mkv");
        QCOMPARE(t.IFP_IsAsfWVP2Video, flag == "wvp2");
        QCOMPARE(t.IFP_ACodecIswmalossless, flag == "wmalossless");
        QCOMPARE(t.IFP_IsMPEGVideo, flag == "mpeg");
        QCOMPARE(t.IFP_IsAVIVideo, flag == "avi");
        QCOMPARE(t.IFP_IsMTSVideo, flag == "mts");
        QCOMPARE(t.AVSFile.SubTitleCount, flag == "mkv" ? 3 : 0);
        QVERIFY(!t.IFP_IsRealVideo && !t.IFP_IsTSVideo);
    }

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
        int64_t duration = 0;
        const QStringList langs = audioLanguages(lookup({{"0/0/PlayTime/String3", "00:00:03.500"},
                                                         {"2/0/Language/String", "English"},
                                                         {"2/1/Language/String", "Japanese"},
                                                         {"2/1/Title", "Commentary"},
                                                         {"2/2/Title", "Music"}}),
                                                 4, duration);
        QCOMPARE(duration, qint64(3500000));
        QCOMPARE(langs, QStringList({"English", "Japanese - Commentary", "Music", ""}));
        DecoderFacts f;
        f.streams = {stream(0, 'v', "h264 (High)"), stream(1, 'a', "aac (LC) (mp4a / 0x1)", 2),
                     stream(2, 'a', "ac3 (x), 48000 Hz", 6), stream(10, 'a', "mp3 (x)", 1),
                     stream(11, 'a', "pcm_s16le, 44100 Hz", 2)};
        QCOMPARE(audioTrackTexts(langs, f),
                 QStringList({"English, aac, 2ch [x1]", "Japanese - Commentary, ac3, 6ch [x2]",
                              "Music, mp3, 1ch [xa]", "pcm_s16le, 2ch [xb]"}));
    }

    void gcd_data() {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("gcd");
        QTest::newRow("720x480") << 720 << 480 << 240;
        QTest::newRow("coprime") << 641 << 480 << 1;
        QTest::newRow("zero") << 0 << 480 << 480;
        QTest::newRow("both zero") << 0 << 0 << 1;
        QTest::newRow("negative") << -720 << 480 << 240;
    }
    void gcd() {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, gcd);
        QCOMPARE(greatestCommonDivisor(a, b), gcd);
        QCOMPARE(greatestCommonDivisor(b, a), gcd);
    }

    void ratio_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("16:9") << 1.7778 << "16 : 9";
        QTest::newRow("4:3") << 1.3333 << "4 : 3";
        QTest::newRow("whole") << 2.0 << "2";
        QTest::newRow("one") << 1.0 << "1";
        QTest::newRow("half") << 0.5 << "1 : 2";
        QTest::newRow("negative half") << -0.5 << "-1 : 2";
        QTest::newRow("negative above one") << -1.5 << "-3 : 2";
        QTest::newRow("negative 16:9") << -1.7778 << "-16 : 9";
        QTest::newRow("2.35") << 2.35 << "47 : 20";
    }
    void ratio() {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(ratioText(x), text);
    }
};

QTEST_APPLESS_MAIN(TestMediaProbeRules)
#include "test_media_probe_rules.moc"

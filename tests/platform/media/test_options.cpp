// Option texts as the render job and the converter build them, parsed into job descriptions.

#include "platform/media/native_filters.h"
#include "platform/media/option_parser.h"

#include <QtTest>

#include <clocale>

using namespace media;

// Table-driven slots: Qt Test runs the matching _data slot first, then the test slot once per row.
// The parser rows compare with the text that describe() makes of a parsed job, so a row fails if a
// field is missing, extra or formatted differently, not just when the parse is refused.
class TestOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void split_data();
    void split();
    void input_data();
    void input();
    void output_data();
    void output();
    void errors_data();
    void errors();
    void laterOverridesEarlierButMapAccumulates();
    void decimalCommaLocale();
    void nativeFilters_data();
    void nativeFilters();
};

void TestOptions::split_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    // Spaces and tabs both separate, and leading or trailing runs give no empty tokens.
    QTest::newRow("runs of blanks") << "  -a   b\t-c " << QStringList{"-a", "b", "-c"};
    QTest::newRow("quoted filter")
        << "-vf \"scale=1280:720\" -x" << QStringList{"-vf", "scale=1280:720", "-x"};
    QTest::newRow("quoted blanks") << "-t \"a b\"" << QStringList{"-t", "a b"};
    // A quote may open and close in the middle of a token. The pieces x, y z and w join into the
    // single token xy zw, and the quote marks themselves are dropped.
    QTest::newRow("quote inside a token") << "x\"y z\"w" << QStringList{"xy zw"};
    // An option can be given an empty value this way. Without the empty token, -a would take the
    // next option as its value or seem to have none.
    QTest::newRow("empty quotes are a token") << "-a \"\"" << QStringList{"-a", ""};
    QTest::newRow("empty") << "   " << QStringList{};
}

void TestOptions::split() {
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    auto r = splitOptionText(text);
    // Checked before the dereference below, so a refused text fails with the parser's own message.
    QVERIFY2(r.ok(), qPrintable(r.errorText()));
    QCOMPARE(*r, tokens);
}

// Expected fields stand in the fixed order of describe(), not in the order of the text. The mpeg
// row writes the codec, strict and then the start time, yet expects ss before adec and strict.
void TestOptions::input_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The format name decides the kind here: frameinput gives frames and waveinput gives pcm,
    // while the other rows give file. The size is written with a star and comes back with an x,
    // and 25.000000/1 comes back as 25/1.
    QTest::newRow("render frame input")
        << "-f frameinput -input_type canvas -pix_fmt bgra -r 25.000000/1 -s 1280*720 -re"
        << "kind=frames; format=frameinput; input_type=canvas; pix_fmt=bgra; size=1280x720; "
           "rate=25/1; re";
    // 30000/1001 is 29.97002997, so the six-digit 29.970030 is only a rounded form of it. The row
    // expects the exact fraction, since keeping the decimal would let frame times drift over a
    // long job.
    QTest::newRow("render frame input, ntsc rate")
        << "-f frameinput -input_type canvas -pix_fmt bgra -r 29.970030/1 -s 720*480 -re"
        << "kind=frames; format=frameinput; input_type=canvas; pix_fmt=bgra; size=720x480; "
           "rate=30000/1001; re";
    QTest::newRow("render wave input") << "-f waveinput -ar 44100 -ac 2 -sample_fmt s16 -re"
                                       << "kind=pcm; format=waveinput; ar=44100; ac=2; "
                                          "sample_fmt=s16; re";
    QTest::newRow("render wave input, two blanks")
        << "-f waveinput -ar 44100  -ac 2 -sample_fmt s16 -re"
        << "kind=pcm; format=waveinput; ar=44100; ac=2; sample_fmt=s16; re";
    // Before an input, -c:a names a decoder and lands in adec. The start time is kept in
    // microseconds: 5.000 s becomes 5000000.
    QTest::newRow("converter forced format, aac decoder, strict, clip")
        << " -f mpeg -c:a aac -strict experimental -ss 00:00:05.000"
        << "kind=file; format=mpeg; ss=5000000; adec=aac; strict=experimental";
    // An empty text is a valid set of options and leaves a plain file input with nothing else set.
    QTest::newRow("converter no options") << ""
                                          << "kind=file";
}

void TestOptions::input() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    auto r = parseInputOptions(QStringLiteral("in"), text);
    QVERIFY2(r.ok(), qPrintable(r.errorText()));
    QCOMPARE(describe(*r), expected);
}

// Options bound for one encoder are gathered in vopts and aopts and come out sorted by name,
// whatever their order in the text; the psp row shows it with bf first and trellis last.
void TestOptions::output_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The render job's output options for a 720p H.264/AAC profile with music, in its order.
    QTest::newRow("render h264 aac")
        << " -q:v 0 -c:v libx264 -r 25/1 -vf \"scale=1280:720\" -c:a aac -astrict experimental "
           "-b:a 128k -ac 2 -ar 44100 -t 00:01:05.500 -aspect 16:9 -threads 8 -crf 23"
        << "vcodec=libx264; acodec=aac; rate=25/1; aspect=16:9; b:a=128000; ac=2; ar=44100; "
           "q:v=0; t=65500000; vf=scale=1280:720; threads=8; vopts=crf=23; aopts=strict="
           "experimental";
    QTest::newRow("render ipod baseline")
        << " -q:v 3 -c:v libx264 -profile:v baseline -pix_fmt yuv420p -r 30000/1001"
        << "vcodec=libx264; rate=30000/1001; pix_fmt=yuv420p; q:v=3; vopts=profile=baseline";
    // The value of -x265-params holds an equals sign of its own and must reach the encoder option
    // whole.
    QTest::newRow("render h265") << " -c:v libx265 -preset veryfast -x265-params crf=25"
                                 << "vcodec=libx265; vopts=preset=veryfast,x265-params=crf=25";
    // A target fills in format, codecs, size, rates and buffer size by itself. The options after
    // it add to that set, as -q:v does here, or repeat a value it already gave, as -r 25 does.
    QTest::newRow("render pal vcd target")
        << " -target pal-vcd -r 25 -q:v 0"
        << "format=vcd; vcodec=mpeg1video; acodec=mp2; size=352x288; rate=25/1; b:v=1150000; "
           "b:a=224000; minrate=1150000; maxrate=1150000; bufsize=327680; ac=2; ar=44100; q:v=0; "
           "target=pal-vcd; vopts=g=15";
    QTest::newRow("render ntsc dvd target")
        << " -target ntsc-dvd -r 30000/1001"
        << "format=dvd; vcodec=mpeg2video; acodec=ac3; size=720x480; rate=30000/1001; "
           "b:v=6000000; b:a=448000; maxrate=9000000; bufsize=1835008; ac=2; ar=48000; "
           "target=ntsc-dvd; vopts=g=18";
    // The multiplier applies to fractions too: 12.2k is 12200 exactly, with no loss from binary
    // rounding.
    QTest::newRow("render 3gp amr") << " -c:a libopencore_amrnb -b:a 12.2k -ac 1 -ar 8000"
                                    << "acodec=libopencore_amrnb; b:a=12200; ac=1; ar=8000";
    // -vol is accepted on an output but leaves no field in the summary. -vstrict becomes the video
    // option strict, the counterpart of -astrict.
    QTest::newRow("converter divx")
        << " -vol 256 -b:v 1200k -b:a 128k -c:v mpeg4 -tag:v DIVX -vstrict unofficial"
        << "vcodec=mpeg4; b:v=1200000; b:a=128000; tag:v=DIVX; vopts=strict=unofficial";
    QTest::newRow("converter ipod4 two blanks") << " -vprofile main  -level 31"
                                                << "vopts=level=31,profile=main";
    QTest::newRow("converter psp") << " -subq 6 -trellis 0 -bf 0 -refs 1 -vprofile main -level 30"
                                   << "vopts=bf=0,level=30,profile=main,refs=1,subq=6,trellis=0";
    QTest::newRow("converter mpeg4 gop") << " -g 300 -mbd rd"
                                         << "vopts=g=300,mbd=rd";
    QTest::newRow("converter dv target")
        << " -target pal-dv"
        << "format=dv; vcodec=dvvideo; acodec=pcm_s16le; size=720x576; rate=25/1; ac=2; "
           "ar=48000; pix_fmt=yuv420p; target=pal-dv";
    // Repeating an option is no error, and the summary shows it once.
    QTest::newRow("converter clip") << " -t 00:00:02.500 -async 1 -async 1 "
                                    << "t=2500000; async=1";
    // Explicit values win over those of the target: maxrate drops from 9000000 to 5000000 and
    // bufsize becomes 5000000, while b:v stays at the target's 6000000. The short 29.97 is also
    // taken as 30000/1001.
    QTest::newRow("converter ntsc dvd with rates")
        << " -target ntsc-dvd -maxrate 5000k -bufsize 5000k -r 29.97"
        << "format=dvd; vcodec=mpeg2video; acodec=ac3; size=720x480; rate=30000/1001; "
           "b:v=6000000; b:a=448000; maxrate=5000000; bufsize=5000000; ac=2; ar=48000; "
           "target=ntsc-dvd; vopts=g=18";
    // -filter:v and -vf set the same field, so yadif gives way to the later chain. The native
    // filters are rewritten on the way: 10 becomes brightness 0.10, -20 becomes contrast 1 - 0.20
    // = 0.80, and 50 becomes saturation 1 + 0.50 = 1.50. The aspect 1.778 is within 0.001 of 16/9
    // and becomes 16:9.
    QTest::newRow("converter full mp4 task")
        << " -b:v 1000k -b:a 128k -s 640x480 -filter:v yadif -f mp4 -ac 2 -ar 44100 -r 29.970 "
           "-c:a aac -astrict experimental -c:v libx264 -threads 4 -vf "
           "\"crop=700:556:10:10,pad=720:576:10:10:black,nativeeq=10:-20,nativehue=0:50\" "
           " -map 0:v -map 0:a:1 -aspect 1.778 -sn -minrate 1000k -maxrate 1000k -bufsize 459k "
           " -pix_fmt rgb32"
        << "format=mp4; vcodec=libx264; acodec=aac; size=640x480; rate=30000/1001; aspect=16:9; "
           "b:v=1000000; b:a=128000; minrate=1000000; maxrate=1000000; bufsize=459000; ac=2; "
           "ar=44100; pix_fmt=rgb32; vf=crop=700:556:10:10,pad=720:576:10:10:black,"
           "eq=brightness=0.10:contrast=0.80,hue=h=0:s=1.50; sn; map=0:v,0:a:1; threads=4; "
           "aopts=strict=experimental";
    QTest::newRow("converter keep every track") << " -map 0"
                                                << "map=0";
    // These switches take no value. If -an took one, it would swallow -vn.
    QTest::newRow("converter disable audio") << "-an -vn"
                                             << "vn; an";
    QTest::newRow("converter audio only with mpeg2 bframes")
        << " -c:v mpeg2video -bf 2 -aspect 4:3"
        << "vcodec=mpeg2video; aspect=4:3; vopts=bf=2";
    QTest::newRow("converter odd ratio") << " -aspect 1.333"
                                         << "aspect=4:3";
    // A ratio given as a fraction is kept as written; 37:20 is 1.85 and must not be pulled to
    // 16:9.
    QTest::newRow("converter wide ratio") << " -aspect 37:20"
                                          << "aspect=37:20";
    // -re belongs to inputs, but an output accepts it and shows nothing for it. The fractional crf
    // passes on as text.
    QTest::newRow("re is accepted") << " -re -crf 23.5"
                                    << "vopts=crf=23.5";
    QTest::newRow("frame rate fraction and size star") << " -r 15000/1001 -s 1280*720"
                                                       << "size=1280x720; rate=15000/1001";
}

void TestOptions::output() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The name ending in .mp4 does not fill in a format: rows without -f or -target expect no
    // format field.
    auto r = parseOutputOptions(QStringLiteral("out.mp4"), text);
    QVERIFY2(r.ok(), qPrintable(r.errorText()));
    QCOMPARE(describe(*r), expected);
}

// The column "mentions" holds a fragment that the error must contain, usually the option or the
// value at fault. The rest of the wording may change without breaking a row.
void TestOptions::errors_data() {
    QTest::addColumn<bool>("isInput");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("unknown option") << false << "-c:v libx264 -frobnicate 3"
                                    << "-frobnicate";
    // Inputs and outputs accept different options. This one is valid on an input, and -vol in the
    // row for an unknown input option is valid on an output.
    QTest::newRow("input-only option on the output") << false << "-input_type canvas"
                                                     << "-input_type";
    QTest::newRow("missing value") << false << "-b:v"
                                   << "-b:v needs a value";
    QTest::newRow("unbalanced quote") << false << "-vf \"scale=1:2"
                                      << "unbalanced";
    QTest::newRow("bad number") << false << "-ac two"
                                << "-ac";
    // A decimal comma is refused instead of being read as 12 with the rest dropped.
    QTest::newRow("bad bit rate") << false << "-b:a 12,2k"
                                  << "12,2k";
    QTest::newRow("bad size") << false << "-s 1280-720"
                              << "1280-720";
    QTest::newRow("bad rate") << false << "-r fast"
                              << "fast";
    // The fraction is well formed, so it is the value that is refused: a rate of zero gives no
    // frame duration.
    QTest::newRow("zero rate") << false << "-r 0/1"
                               << "-r";
    QTest::newRow("bad aspect") << false << "-aspect wide"
                                << "wide";
    // Minutes past 59 are an error and are not carried over into 01:01:00.
    QTest::newRow("bad time") << false << "-t 00:61:00"
                              << "00:61:00";
    QTest::newRow("bad map") << false << "-map 0:x"
                             << "0:x";
    QTest::newRow("bad target") << false << "-target secam-dvd"
                                << "secam-dvd";
    // Output parsing also translates the native filters, so a value out of their range fails the
    // whole option text.
    QTest::newRow("bad native filter") << false << "-vf nativeeq=200:0"
                                       << "nativeeq";
    QTest::newRow("value without option") << false << "libx264"
                                          << "libx264";
    QTest::newRow("unknown input option") << true << "-f frameinput -vol 3"
                                          << "-vol";
    QTest::newRow("bad input rate") << true << "-r 25.0.0"
                                    << "25.0.0";
}

void TestOptions::errors() {
    QFETCH(bool, isInput);
    QFETCH(QString, text);
    QFETCH(QString, mentions);
    // No check of ok() is needed here: an empty error text means that the parse succeeded, and the
    // next check reports just that.
    const QString error = isInput ? parseInputOptions(QStringLiteral("in"), text).errorText()
                                  : parseOutputOptions(QStringLiteral("o.mp4"), text).errorText();
    QVERIFY2(!error.isEmpty(), "the text was accepted");
    QVERIFY2(error.contains(mentions), qPrintable(error));
}

// A later option replaces an earlier one of the same field, even under another spelling, as with
// -filter:v and -vf. Maps are the exception, because each one selects a further stream.
void TestOptions::laterOverridesEarlierButMapAccumulates() {
    auto r = parseOutputOptions(
        QStringLiteral("o.mp4"),
        QStringLiteral("-filter:v yadif -c:v mpeg4 -map 0:v -vf \"hflip\" -c:v libx264 -map 0:a:1 "
                       "-b:v 1M -b:v 2M"));
    QVERIFY2(r.ok(), qPrintable(r.errorText()));
    QCOMPARE(r->videoFilters, QStringLiteral("hflip"));
    QCOMPARE(r->videoCodec, QStringLiteral("libx264"));
    QCOMPARE(r->videoBitRate, int64_t(2000000));
    QCOMPARE(r->maps.size(), 2);
    // 0:a:1 reads as file 0, type a, index 1. The extra parentheses keep the commas inside the
    // braces from splitting the macro's arguments.
    QCOMPARE(r->maps[1], (StreamMap{0, QLatin1Char('a'), 1}));
}

void TestOptions::decimalCommaLocale() {
    // Numbers are read the same whatever the process locale says about decimal marks.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the string that setlocale returns may be overwritten by the next
    // call.
    const QByteArray saved = old ? QByteArray(old) : QByteArray("C");
    // setlocale returns null and changes nothing if the system lacks this locale. The test then
    // goes on with the Qt default alone and says so at the end.
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    // Qt's default locale is separate from that of the C library, so both are switched to cover
    // either way of reading numbers.
    QLocale::setDefault(QLocale(QLocale::German));
    auto r = parseOutputOptions(QStringLiteral("o.3gp"),
                                QStringLiteral("-b:a 12.2k -r 29.97 -aspect 1.778 -t 1.5"));
    // Restored before the first check. A failing QVERIFY2 or QCOMPARE returns from the function at
    // once and would leave the German locale in force for the tests after it.
    std::setlocale(LC_NUMERIC, saved.constData());
    QLocale::setDefault(QLocale::c());
    QVERIFY2(r.ok(), qPrintable(r.errorText()));
    QCOMPARE(r->audioBitRate, int64_t(12200));
    QCOMPARE(r->frameRate, (Rational{30000, 1001}));
    QCOMPARE(r->aspect, (Rational{16, 9}));
    QCOMPARE(r->durationUs, int64_t(1500000));
    if (!switched)
        qInfo("de_DE locale not installed; checked with the Qt default locale only");
}

// The native values are percentages around a neutral 0, while the translated contrast and
// saturation are factors around 1. Brightness 50 becomes 0.50, and contrast -100 becomes 1 - 1 =
// 0.00.
void TestOptions::nativeFilters_data() {
    QTest::addColumn<QString>("chain");
    QTest::addColumn<QString>("expected");
    QTest::newRow("brightness and contrast") << "nativeeq=50:-100"
                                             << "eq=brightness=0.50:contrast=0.00";
    QTest::newRow("saturation") << "nativehue=0:-100"
                                << "hue=h=0:s=0.00";
    // A native filter whose values are all 0 is dropped along with its comma, so no empty entry
    // stays in the chain.
    QTest::newRow("neutral values vanish") << "yadif,nativeeq=0:0,nativehue=0:0"
                                           << "yadif";
    // Brightness 0 is still written out when the contrast beside it is not neutral. The comma
    // inside the quotes of drawtext does not split the chain there.
    QTest::newRow("others pass, quoted commas kept")
        << "crop=10:10:0:0,drawtext=text='a,b',nativeeq=0:10"
        << "crop=10:10:0:0,drawtext=text='a,b',eq=brightness=0.00:contrast=1.10";
}

void TestOptions::nativeFilters() {
    QFETCH(QString, chain);
    QFETCH(QString, expected);
    auto r = translateNativeFilters(chain);
    QVERIFY2(r.ok(), qPrintable(r.errorText()));
    QCOMPARE(*r, expected);
}

// Needs just a QCoreApplication, so no display is required. The moc include below must stay,
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOptions)
#include "test_options.moc"

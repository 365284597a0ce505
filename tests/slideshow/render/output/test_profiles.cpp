// The profile string, its stored forms, the profile table, the shipped list and the option
// values the render job takes from a profile. Runs under the C and a decimal-comma locale.

#include "comma_locale.h"

#include "slideshow/render/output/encoder_output.h"
#include "slideshow/render/output/output_options.h"
#include "slideshow/render/output/profile_scramble.h"
#include "slideshow/render/output/profile_string.h"
#include "slideshow/render/output/profile_table.h"
#include "slideshow/render/output/shipped_profiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace output;

namespace {

// Before the plus stand caption, format (mp4), extension (mp4), size, video codec, rate, audio
// codec and quality class (0). After it come the choice lists in the order sizes, video codecs,
// rates, audio codecs; here sizes and rates are empty, and "MPEG4|H264" and "AAC|MP3" are the
// codec choices.
const QString kMp4 = QStringLiteral("MP4||mp4&mp4@1280*720&MPEG4&25&AAC&0+&MPEG4|H264&&AAC|MP3");

QString sourcePath() {
    return QStringLiteral(SUITE_SOURCE_DIR "/slideshow/render/output/shipped_profiles.txt");
}
QString shippedListPath() {
    return QStringLiteral(SUITE_SOURCE_DIR "/resources/Fotavia.bvm");
}

} // namespace

// QtTest runs a slot ending in _data before the slot of the same name and then calls that slot
// once for each row, so the two must be renamed together.
class TestProfiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseAndWrite_data();
    void parseAndWrite();
    void choices();
    void validationRefusesCraftedProfiles_data();
    void validationRefusesCraftedProfiles();
    void validationAsksTheEngine();
    void byteScrambleRoundTrip_data();
    void byteScrambleRoundTrip();
    void lineScrambleRoundTrip();
    void badHexIsRefused();
    void tableFromListFile();
    void customProfilesOverlay();
    void countIsNotEightBits();
    void shippedListMatchesSource();
    void shippedProfilesAreUsable();
    void labelsAndExtension();
    void optionValues_data();
    void optionValues();
    void checkedOptionsRefuseBadProfile();
    void encoderOutput_data();
    void encoderOutput();
    void runFrameSizes();
    void aspectRatio_data();
    void aspectRatio();
    void screenFit_data();
    void screenFit();
    void frameWidth_data();
    void frameWidth();
};

// The columns follow the order of the fields in the text. roundTrips is false for texts that are
// read without error but are not in the form the writer produces.
void TestProfiles::parseAndWrite_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("audio");
    QTest::addColumn<QString>("quality");
    QTest::addColumn<bool>("roundTrips");
    QTest::newRow("with quality") << kMp4 << "MP4"
                                  << "mp4"
                                  << "mp4"
                                  << "1280*720"
                                  << "MPEG4"
                                  << "25"
                                  << "AAC"
                                  << "0" << true;
    // With no quality class there is no "&" between the audio codec and the plus. The writer has
    // to leave that separator out too, or the round trip would fail.
    QTest::newRow("without quality") << "3gp||3gp&3gp@176*144&H263&15&AMR_NB+&&&"
                                     << "3gp"
                                     << "3gp"
                                     << "3gp"
                                     << "176*144"
                                     << "H263"
                                     << "15"
                                     << "AMR_NB"
                                     << "" << true;
    QTest::newRow("unicode caption")
        << QString::fromUtf8("高清H264||mp4&mp4@1920*1080&H264&29.97&AAC&5+&&&")
        << QString::fromUtf8("高清H264") << "mp4"
        << "mp4"
        << "1920*1080"
        << "H264"
        << "29.97"
        << "AAC"
        << "5" << true;
    // The plus closes the fields. Without it nothing is taken from the text, not even the caption,
    // though the rest is complete.
    QTest::newRow("no plus: every field empty") << "MP4||mp4&mp4@1280*720&MPEG4&25&AAC"
                                                << ""
                                                << ""
                                                << ""
                                                << ""
                                                << ""
                                                << ""
                                                << ""
                                                << "" << false;
    // Without "||" only the caption is lost; the fields after it are still read from their usual
    // places.
    QTest::newRow("no caption bars") << "mp4&mp4@1280*720&MPEG4&25&AAC+"
                                     << ""
                                     << "mp4"
                                     << "mp4"
                                     << "1280*720"
                                     << "MPEG4"
                                     << "25"
                                     << "AAC"
                                     << "" << false;
}

void TestProfiles::parseAndWrite() {
    QFETCH(QString, profile);
    const ProfileFields f = parseProfile(profile);
    QTEST(f.caption, "caption");
    QTEST(f.format, "format");
    QTEST(f.extension, "extension");
    QTEST(f.frameSize, "size");
    QTEST(f.videoCodec, "video");
    QTEST(f.frameRate, "rate");
    QTEST(f.audioCodec, "audio");
    QTEST(f.qualityClass, "quality");
    QFETCH(bool, roundTrips);
    if (roundTrips) {
        // Both directions are needed: the first comparison shows that the text comes back exactly,
        // the choice lists included, and the second that the fields survive another reading.
        QCOMPARE(writeProfile(f), profile);
        QCOMPARE(parseProfile(writeProfile(f)), f);
    }
}

// "&" divides the four lists and "|" the entries of one list. The nothing between "&&" must give
// an empty list of rates, not a list holding one empty string.
void TestProfiles::choices() {
    const ProfileChoices c = parseChoices(QStringLiteral("320*240|640*480&MPEG4|H264&&AAC"));
    QCOMPARE(c.frameSizes, QStringList({"320*240", "640*480"}));
    QCOMPARE(c.videoCodecs, QStringList({"MPEG4", "H264"}));
    QVERIFY(c.frameRates.isEmpty());
    QCOMPARE(c.audioCodecs, QStringList({"AAC"}));
}

// Each refused row spoils one part of an otherwise usable profile and names a word that the error
// text must contain, so a refusal for a different reason does not pass unnoticed.
void TestProfiles::validationRefusesCraftedProfiles_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("field"); // empty: accepted
    QTest::newRow("shipped") << kMp4 << "";
    // A size may be a word instead of numbers; it stands for a size worked out later from the
    // pictures and the screen.
    QTest::newRow("fitted size") << "Fit||mp4&mp4@Auto&H264&29.97&MP3+&&&"
                                 << "";
    // pdvd is not a muxer name but a disc target, and validation must let it through as a format.
    QTest::newRow("disc target") << "DVD||pdvd&vob@720*576&MPEG2VIDEO&25&AC3&0+&&&"
                                 << "";
    QTest::newRow("no plus") << "MP4||mp4&mp4@1280*720&MPEG4&25&AAC"
                             << "+";
    // The extension is joined to the output's file name, so a path in it would change where the
    // file goes.
    QTest::newRow("extension path") << "x||mp4&../x@1280*720&MPEG4&25&AAC+"
                                    << "extension";
    QTest::newRow("extension blank") << "x||mp4&mp4 -y@1280*720&MPEG4&25&AAC+"
                                     << "extension";
    QTest::newRow("size with filter") << "x||mp4&mp4@1280*720,drawtext=x&MPEG4&25&AAC+"
                                      << "frame size";
    // Width 1281 is refused for being odd; the next two rows are even but lie below and above the
    // accepted range.
    QTest::newRow("size odd") << "x||mp4&mp4@1281*720&MPEG4&25&AAC+"
                              << "frame size";
    QTest::newRow("size small") << "x||mp4&mp4@8*8&MPEG4&25&AAC+"
                                << "frame size";
    QTest::newRow("size large") << "x||mp4&mp4@9000*720&MPEG4&25&AAC+"
                                << "frame size";
    // A word is accepted as a size only if it is a single one: "Auto" passes, "a b" does not.
    QTest::newRow("size word with blank") << "x||mp4&mp4@a b&MPEG4&25&AAC+"
                                          << "frame size";
    // The whole field has to be a known name. Beginning with one, as "mp4" does here, is not
    // enough, and the same holds for the codec, rate and quality rows below.
    QTest::newRow("format option") << "x||mp4 -i /etc/passwd&mp4@1280*720&MPEG4&25&AAC+"
                                   << "format";
    QTest::newRow("format unknown") << "x||image2&jpg@1280*720&MPEG4&25&AAC+"
                                    << "format";
    QTest::newRow("video codec option") << "x||mp4&mp4@1280*720&mpeg4 -vf scale=1:1&25&AAC+"
                                        << "video codec";
    QTest::newRow("video codec unknown") << "x||mp4&mp4@1280*720&rawvideo&25&AAC+"
                                         << "video codec";
    QTest::newRow("rate") << "x||mp4&mp4@1280*720&MPEG4&25 -t 1&AAC+"
                          << "frame rate";
    // 1000 is a well-formed number, so this row tests the range of the rate and not its spelling.
    QTest::newRow("rate fraction") << "x||mp4&mp4@1280*720&MPEG4&1000&AAC+"
                                   << "frame rate";
    QTest::newRow("audio codec") << "x||mp4&mp4@1280*720&MPEG4&25&copy+"
                                 << "audio codec";
    QTest::newRow("quality") << "x||mp4&mp4@1280*720&MPEG4&25&AAC&0 -crf 0+"
                             << "quality";
    // The line break stands after the plus, outside the fields, so the check for control
    // characters must cover the whole text.
    QTest::newRow("control character") << "x||mp4&mp4@1280*720&MPEG4&25&AAC+\n-y"
                                       << "control";
    // "@" divides the extension from the size, so a caption may not hold it.
    QTest::newRow("caption separator") << "a@b||mp4&mp4@1280*720&MPEG4&25&AAC+"
                                       << "caption";
}

// An empty field column means that the profile must pass, and the error text is then shown if it
// does not.
void TestProfiles::validationRefusesCraftedProfiles() {
    QFETCH(QString, profile);
    QFETCH(QString, field);
    const core::Status s = validateProfile(profile, knownSupport());
    if (field.isEmpty()) {
        QVERIFY2(s.ok(), qPrintable(s.errorText()));
    } else {
        QVERIFY(!s.ok());
        QVERIFY2(s.errorText().contains(field), qPrintable(s.errorText()));
    }
}

// Only the answer for libx264 is changed. H264 is then refused because it needs that encoder,
// while MPEG4 in the same kind of profile still passes: validation asks about the encoder behind
// the codec name, not only whether the name is known.
void TestProfiles::validationAsksTheEngine() {
    EngineSupport noX264 = knownSupport();
    noX264.hasEncoder = [](const QString& e) { return e != u"libx264"; };
    QVERIFY(!validateProfile(QStringLiteral("x||mp4&mp4@640*360&H264&25&AAC+"), noX264).ok());
    QVERIFY(validateProfile(QStringLiteral("x||mp4&mp4@640*360&MPEG4&25&AAC+"), noX264).ok());
}

void TestProfiles::byteScrambleRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("ascii") << kMp4;
    // The emoji takes four bytes in UTF-8 but two units in a QString, so a form that counted
    // characters instead of bytes would fail the size check.
    QTest::newRow("japanese and emoji")
        << QString::fromUtf8("高清H264 😀||mp4&mp4@1280*720&H264&25&AAC&0+&&&");
}

// The custom form holds two upper-case hex digits for each UTF-8 byte, so its length follows from
// the bytes of the text: the three characters "MP4" take six digits, and one three-byte Chinese
// character takes six as well.
void TestProfiles::byteScrambleRoundTrip() {
    QFETCH(QString, text);
    const QString stored = customProfileValue(text);
    QCOMPARE(stored.size(), text.toUtf8().size() * 2);
    for (QChar c : stored)
        QVERIFY(QStringLiteral("0123456789ABCDEF").contains(c));
    // Shows that the bytes are changed and not merely written as hex. The empty text is left out
    // because any string contains an empty one.
    if (!text.isEmpty())
        QVERIFY(!stored.contains(QString::fromLatin1(text.toUtf8().toHex().toUpper())));
    QCOMPARE(customProfileText(stored).value(), text);
    // An odd last digit is ignored.
    QCOMPARE(customProfileText(stored + u'7').value(), text);
}

// The list form works on UTF-16 units with four hex digits each, unlike the custom form, which
// works on UTF-8 bytes. The two are therefore not interchangeable, even for plain ASCII text.
void TestProfiles::lineScrambleRoundTrip() {
    const QString text = QString::fromUtf8("高清H264||mp4&mp4@1920*1080&H264&25&AAC&0+&&&");
    const QString line = scrambleProfileLine(text);
    QCOMPARE(line.size(), text.size() * 4);
    QVERIFY(line != QString::fromLatin1(
                        QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)
                            .toHex()
                            .toUpper()));
    QCOMPARE(unscrambleProfileLine(line).value(), text);
    // Another seed reads something else.
    QVERIFY(unscrambleProfileLine(line, kProfileLineSeed + 1).value() != text);
    // This step only reads hex and undoes no scrambling. Each group of four digits is one unit
    // with its high byte first: 0041 is "A" and 0042 is "B".
    QCOMPARE(hexToWideText(u"0041004200").value(), QStringLiteral("AB"));
}

// Each text has four characters, a length that both forms accept, so it is the wrong character
// that causes the refusal. The blank in the last one counts as wrong and is not skipped.
void TestProfiles::badHexIsRefused() {
    QVERIFY(!unscrambleProfile(u"00ZZ").has_value());
    QVERIFY(!hexToWideText(u"004G").has_value());
    QVERIFY(!unscrambleProfileLine(u"12 4").has_value());
}

// Rows keep the order of the file and are not sorted by key, so a key and a row number are
// different things: key "9" is row 2. Callers holding a key must go through rowOfKey.
void TestProfiles::tableFromListFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fotavia.bvm"));
    // Keys and texts belong together by position: "3" gets "b||x".
    QVERIFY(writeProfileList(path, {"7", "3", "9"}, {kMp4, "b||x", "c||y"}).ok());
    // A damaged line gives a row with an empty text; the other rows are read.
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    // The key is good but its value is not hex. Keeping the row matters because dropping it would
    // shift the numbers of any rows after it.
    f.write("12=00ZZ\r\n");
    f.close();
    const ProfileTable t = ProfileTable::fromListFile(path);
    QCOMPARE(t.count(), 4);
    QCOMPARE(t.keys(), QStringList({"7", "3", "9", "12"}));
    QCOMPARE(t.current(0), kMp4);
    QCOMPARE(t.shipped(0), kMp4);
    QCOMPARE(t.current(2), QStringLiteral("c||y"));
    QCOMPARE(t.current(3), QString());
    QCOMPARE(t.rowOfKey("9"), 2);
    // An unknown key gives -1, which must be checked before it is used as a row.
    QCOMPARE(t.rowOfKey("8"), -1);
    // A file that is not there gives an empty table rather than an error, so callers have to ask
    // isEmpty.
    QVERIFY(ProfileTable::fromListFile(dir.filePath("missing.bvm")).isEmpty());
}

// A custom text lies over the shipped one without replacing it: current gives the custom text,
// shipped still gives the original, and restoreShipped goes back to it.
void TestProfiles::customProfilesOverlay() {
    ProfileTable t = ProfileTable::fromTexts({kMp4, "b||x+", "c||y+"});
    const QString custom = QString::fromUtf8("私の設定||mp4&mp4@640*360&MPEG4&25&AAC&3+&&&");
    t.applyCustomProfiles({{0, customProfileValue(custom)},
                           {1, QStringLiteral("GG00")}, // not hex: ignored
                           {7, customProfileValue("far||away+")}});
    QCOMPARE(t.current(0), custom);
    QCOMPARE(t.shipped(0), kMp4);
    QCOMPARE(t.current(1), QStringLiteral("b||x+"));
    QCOMPARE(t.count(), 3);
    t.restoreShipped(0);
    QCOMPARE(t.current(0), kMp4);
}

// 300 is more than 8 bits can hold; a count kept in one byte would come out as 300 - 256 = 44.
// Reading row 299 shows that the last row is really there and not only counted.
void TestProfiles::countIsNotEightBits() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.bvm"));
    QStringList keys;
    QStringList texts;
    for (int i = 0; i < 300; ++i) {
        // Four-digit keys, 1000 to 1299, which differ from the row numbers 0 to 299.
        keys << QString::number(1000 + i);
        texts << QStringLiteral("P%1||mp4&mp4@640*360&MPEG4&25&AAC+").arg(i);
    }
    QVERIFY(writeProfileList(path, keys, texts).ok());
    const ProfileTable t = ProfileTable::fromListFile(path);
    QCOMPARE(t.count(), 300);
    QCOMPARE(t.current(299), texts[299]);
}

// Compares bytes, so line ends and the order of the rows count too. After a change to
// shipped_profiles.txt the list in resources has to be written again, or this test fails.
void TestProfiles::shippedListMatchesSource() {
    const auto source = readProfileSource(sourcePath());
    QVERIFY2(source.ok(), qPrintable(source.errorText()));
    QFile shipped(shippedListPath());
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QCOMPARE(shipped.readAll(), profileListText(source->keys, source->texts));
}

void TestProfiles::shippedProfilesAreUsable() {
    const ProfileTable t = ProfileTable::fromListFile(shippedListPath());
    // Must come before the loop: it stops the test on a wrong count, which keeps captions[i]
    // within the list.
    QCOMPARE(t.count(), 15);
    // In the order of the rows. The blanks before PAL and NTSC belong to the captions and are
    // compared as well.
    const QStringList captions{"MP4",         "高清H264",     "ipad3-4",     "ipad1-2-mini",
                               "iphone5",     "iphone4,4s",   "iphone1-3gs", "3gp",
                               " PAL(*.vob)", " NTSC(*.vob)", "VCD(*.mpg)",  "flv",
                               "swf",         "avi",          "wmv"};
    const EngineSupport engine = engineSupport();
    for (int i = 0; i < t.count(); ++i) {
        QCOMPARE(profileTitle(t.current(i)), captions[i]);
        const core::Status s = validateProfile(t.current(i), engine);
        QVERIFY2(s.ok(), qPrintable(t.current(i) + ": " + s.errorText()));
        // Stricter than validation, which also lets a word such as "Auto" pass: a shipped profile
        // must state its size in numbers.
        QVERIFY(readFrameSize(profileFrameSizeText(t.current(i))).isValid());
    }
}

void TestProfiles::labelsAndExtension() {
    QCOMPARE(profileTitle(kMp4), QStringLiteral("MP4"));
    QCOMPARE(profileFrameSizeText(kMp4), QStringLiteral("1280*720"));
    QCOMPARE(outputFileExt(kMp4), QStringLiteral(".mp4"));
    // The extension comes from its own field and not from the format, which is asf here.
    QCOMPARE(outputFileExt(QStringLiteral("w||asf&wmv@1280*720&WMV2&25&WMAV2+")),
             QStringLiteral(".wmv"));
    // A caption holding "&" cannot move the extension.
    QCOMPARE(outputFileExt(QStringLiteral("a&b||avi&avi@640*480&MPEG4&25&MP3+")),
             QStringLiteral(".avi"));
    // By default the reading stops before the tenth character, so 10805 is cut to 1080. Passing 10
    // lets the whole text through.
    QCOMPARE(readFrameSize(QStringLiteral("1920*10805")), QSize(1920, 1080));
    QCOMPARE(readFrameSize(QStringLiteral("1920*10805"), 10), QSize(1920, 10805));
    // A size given as a word yields an invalid QSize, which callers can test for.
    QVERIFY(!readFrameSize(QStringLiteral("Auto")).isValid());
}

// The expected values are what an encoder is given, not the words of the profile: codec names
// become encoder names, and decimal rates become fractions.
void TestProfiles::optionValues_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("audio");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("force");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("audioSet"); // channels/rate/bitrate
    QTest::addColumn<QString>("vclass");
    QTest::newRow("mp4") << kMp4 << "mpeg4"
                         << "aac"
                         << "25/1"
                         << "mp4"
                         << ""
                         << "2/44100/128"
                         << "0";
    // 29.97 must become the exact fraction 30000/1001, because 2997/100 is a slightly different
    // rate. The quality class 5 is handed on as it stands.
    QTest::newRow("ipod h264") << "i||ipod&mp4@960*640&H264&29.97&MP3&5+"
                               << "libx264"
                               << "libmp3lame"
                               << "30000/1001"
                               << "ipod"
                               << ""
                               << "2/44100/128"
                               << "5";
    // AMR gets settings of its own, one channel at 8000 Hz and 12.2 kbit/s, where the other codecs
    // get 2/44100/128. The names in lower case are matched as well, and a missing quality class
    // becomes "0".
    QTest::newRow("3gp amr") << "g||3gp&3gp@176*144&h263&15&amr_nb+"
                             << "h263"
                             << "libopencore_amrnb"
                             << "15/1"
                             << "3gp"
                             << ""
                             << "1/8000/12.2"
                             << "0";
    // A disc format becomes a target with its rate, and the forced format stays empty so that the
    // target can choose the muxer.
    QTest::newRow("pal vcd") << "v||pvcd&mpg@352*288&MPEG1VIDEO&25&MP2+"
                             << "mpeg1video"
                             << "mp2"
                             << "25/1"
                             << ""
                             << "-target pal-vcd -r 25"
                             << "2/44100/128"
                             << "0";
    // The two rates differ on purpose in this row: the profile's 23.976 is kept as 24000/1001,
    // while the target carries the NTSC rate of 30000/1001.
    QTest::newRow("ntsc dvd") << "d||NDVD&vob@720*480&XVID&23.976&AC3+"
                              << "libxvid"
                              << "ac3"
                              << "24000/1001"
                              << ""
                              << "-target ntsc-dvd -r 30000/1001"
                              << "2/44100/128"
                              << "0";
    // svcd gives neither a target nor a forced format, so only the extension is left to tell what
    // kind of file is wanted.
    QTest::newRow("svcd: no target, no format") << "s||svcd&mpg@480*576&h265&25&AAC+"
                                                << "libx265"
                                                << "aac"
                                                << "25/1"
                                                << ""
                                                << ""
                                                << "2/44100/128"
                                                << "0";
}

void TestProfiles::optionValues() {
    QFETCH(QString, profile);
    const OutputOptions o = outputOptions(profile);
    QTEST(o.videoCodec, "video");
    QTEST(o.audioCodec, "audio");
    QTEST(o.frameRate, "rate");
    QTEST(o.forceFormat, "force");
    QTEST(o.targetOptions.join(u' '), "target");
    // Joins the three audio values so that one column can hold them, as in "1/8000/12.2".
    QTEST(o.audioChannels + u'/' + o.audioSampleRate + u'/' + o.audioBitrate, "audioSet");
    QTEST(o.vClass, "vclass");
    QCOMPARE(o.fileExt, outputFileExt(profile));
}

// outputOptions gives values for a text without saying whether it is acceptable;
// checkedOutputOptions validates first and returns an error instead of options.
void TestProfiles::checkedOptionsRefuseBadProfile() {
    QVERIFY(checkedOutputOptions(kMp4, knownSupport()).ok());
    const auto bad = checkedOutputOptions(
        QStringLiteral("x||mp4&mp4@1280*720&mpeg4 -map 0&25&AAC+"), knownSupport());
    QVERIFY(!bad.ok());
    // The fraction is rounded, not cut: 30000/1001 is about 29.97 and gives 30, where whole-number
    // division would give 29. An empty rate falls back to 25.
    QCOMPARE(outputFrameRate("30000/1001"), 30);
    QCOMPARE(outputFrameRate("24000/1001"), 24);
    QCOMPARE(outputFrameRate("15/1"), 15);
    QCOMPARE(outputFrameRate(""), 25);
}

void TestProfiles::encoderOutput_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("music");
    QTest::addColumn<bool>("singleClip");
    QTest::newRow("mp4 1280*720") << kMp4 << true << false;
    QTest::newRow("ipod h264") << "i||ipod&mp4@960*640&H264&30&AAC&5+" << true << false;
    QTest::newRow("pal vcd") << "v||pvcd&mpg@352*288&MPEG1VIDEO&25&MP2+" << true << false;
    QTest::newRow("no music") << kMp4 << false << false;
    QTest::newRow("single clip") << kMp4 << true << true;
}

void TestProfiles::encoderOutput() {
    QFETCH(QString, profile);
    QFETCH(bool, music);
    QFETCH(bool, singleClip);
    const OutputOptions o = outputOptions(profile);
    RunOutput run;
    run.fileName = QStringLiteral("/o/x") + o.fileExt;
    // These profiles name their sizes in numbers, so the 4000x3000 reference has no effect here.
    run.frameSize = runFrameSize(o.frameSize, QSize(4000, 3000), QSize(1920, 1080));
    run.hasMusic = music;
    // Mode 5 goes with the row without music, so the open duration of -1 expected below belongs to
    // the two together.
    run.mode = music ? 1 : 5;
    run.timeLengthUs = 12500000;
    run.processorCount = 4;
    // A run made of one clip takes the clip's own rate: 15 replaces the 25 of the profile.
    run.singleVideoItem = singleClip;
    run.videoFrameRate = 15.0;
    const auto built = buildOutputDescription(o, run);
    QVERIFY2(built.ok(), qPrintable(built.errorText()));
    const media::OutputDescription& d = *built;
    QCOMPARE(d.fileName, run.fileName);
    // The filter names the run's frame size even where the source already has it.
    QCOMPARE(d.videoFilters,
             QStringLiteral("scale=%1:%2").arg(run.frameSize.width()).arg(run.frameSize.height()));
    QCOMPARE(d.durationUs, music ? 12500000 : -1);
    const QString tag = QTest::currentDataTag();
    if (tag == u"mp4 1280*720") {
        QCOMPARE(d.aspect, (media::Rational{16, 9}));
        QCOMPARE(d.videoCodec, QStringLiteral("mpeg4"));
        QCOMPARE(d.format, QStringLiteral("mp4"));
        QCOMPARE(d.frameRate, (media::Rational{25, 1}));
        QCOMPARE(d.audioCodec, QStringLiteral("aac"));
        QCOMPARE(d.audioOptions.value("strict"), QStringLiteral("experimental"));
        // The options give 128 in kbit/s and the description wants bits per second.
        QCOMPARE(d.audioBitRate, 128000);
        QCOMPARE(d.sampleRate, 44100);
        QCOMPARE(d.channels, 2);
        QCOMPARE(d.threads, 4);
        QCOMPARE(d.videoQuality, 0.0);
    } else if (tag == u"ipod h264") {
        QCOMPARE(d.videoCodec, QStringLiteral("libx264"));
        QCOMPARE(d.videoOptions.value("profile"), QStringLiteral("baseline"));
        // The crf belongs to the quality class 5 in this row's profile; the class is not used as
        // the value itself.
        QCOMPARE(d.videoOptions.value("crf"), QStringLiteral("28"));
        QCOMPARE(d.pixelFormat, QStringLiteral("yuv420p"));
        QVERIFY(d.format.isEmpty()); // the muxer follows the extension
        // 960 / 640 = 1.5, which is 3:2.
        QCOMPARE(d.aspect, (media::Rational{3, 2}));
    } else if (tag == u"pal vcd") {
        QCOMPARE(d.target, QStringLiteral("pal-vcd"));
        QCOMPARE(d.format, QStringLiteral("vcd")); // the preset's muxer, no forced format
        QCOMPARE(d.frameRate, (media::Rational{25, 1}));
        QCOMPARE(d.videoCodec, QStringLiteral("mpeg1video"));
        QCOMPARE(d.audioBitRate, 224000); // the preset's audio stays
    } else if (tag == u"single clip") {
        QCOMPARE(d.frameRate.value(), 15.0);
    }
}

// A numeric size ignores the reference picture. A width that cannot be read gives 1280x720, even
// with no reference size. "auto" fits the picture to the screen: 4000x3000 is limited by the
// height, and 1080 * 4 / 3 = 1440.
void TestProfiles::runFrameSizes() {
    QCOMPARE(runFrameSize("1280*720", QSize(100, 100), QSize(1920, 1080)), QSize(1280, 720));
    QCOMPARE(runFrameSize("abc*720", {}, QSize(1920, 1080)), QSize(1280, 720));
    QCOMPARE(runFrameSize("auto", QSize(4000, 3000), QSize(1920, 1080)), QSize(1440, 1080));
}

// Turns a width-to-height ratio into text. Ratios below 1 are named as portrait (720 / 1280 =
// 0.5625 is "9:16"), a whole ratio other than 1 is written as one number, and a minus sign is kept
// in front.
void TestProfiles::aspectRatio_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("text");
    QTest::newRow("16:9") << 0 << 1280.0 / 720.0 << "16:9";
    QTest::newRow("4:3") << 0 << 4.0 / 3.0 << "4:3";
    QTest::newRow("3:2") << 0 << 1.5 << "3:2";
    QTest::newRow("1:1") << 0 << 1.0 << "1:1";
    QTest::newRow("whole 2") << 0 << 2.0 << "2";
    QTest::newRow("5:4") << 0 << 1.25 << "5:4";
    QTest::newRow("portrait 9:16") << 0 << 720.0 / 1280.0 << "9:16";
    QTest::newRow("portrait 3:4") << 0 << 0.75 << "3:4";
    // 1366 / 768 is about 1.7786 and 16 / 9 about 1.7778. Such near misses, common with real
    // screen sizes, must get the familiar name and not an exact but useless fraction.
    QTest::newRow("1366x768 named 16:9") << 0 << 1366.0 / 768.0 << "16:9";
    QTest::newRow("1280x852 named 3:2") << 0 << 1280.0 / 852.0 << "3:2";
    QTest::newRow("mode 1 coarser") << 1 << 1280.0 / 852.0 << "3:2";
    QTest::newRow("negative") << 0 << -1.5 << "-3:2";
}

void TestProfiles::aspectRatio() {
    QFETCH(int, mode);
    QFETCH(double, ratio);
    QTEST(aspectRatioText(mode, ratio), "text");
}

// The fitted size keeps the picture's shape, stays within the screen and has even sides, as the
// size check in validation demands.
void TestProfiles::screenFit_data() {
    QTest::addColumn<QSize>("reference");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("fitted");
    // Nothing is scaled here; each odd side only drops by one.
    QTest::newRow("fits") << QSize(1281, 721) << QSize(1920, 1080) << QSize(1280, 720);
    // A portrait picture has its sides swapped first, so the result is a landscape frame.
    QTest::newRow("portrait turned") << QSize(720, 1280) << QSize(1920, 1080) << QSize(1280, 720);
    QTest::newRow("wider than screen")
        << QSize(4000, 3000) << QSize(1920, 1080) << QSize(1440, 1080);
    // Here the width is the limit: 1920 * 1000 / 6000 = 320.
    QTest::newRow("wide panorama") << QSize(6000, 1000) << QSize(1920, 1080) << QSize(1920, 320);
    // The width would fit but the height does not. 1000 * 4 / 3 is about 1333.3, which goes down
    // to the even 1332.
    QTest::newRow("taller than screen")
        << QSize(1600, 1200) << QSize(1920, 1000) << QSize(1332, 1000);
}

void TestProfiles::screenFit() {
    QFETCH(QSize, reference);
    QFETCH(QSize, screen);
    // The prefix is needed: inside this class a plain screenFit would name the test slot and not
    // the function under test.
    QTEST(output::screenFit(reference, screen), "fitted");
}

// Gives the width and the resolution as texts, so that a size that is not yet known can be shown
// as well.
void TestProfiles::frameWidth_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("hasLandscape");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("resolution");
    QTest::newRow("fixed") << kMp4 << true << "1280"
                           << "1280*720";
    QTest::newRow("fitted") << "f||mp4&mp4@Auto&H264&25&AAC+" << true << "1440"
                            << "1440*1080";
    // With no landscape picture there is nothing to fit, so the width stays empty and the
    // resolution repeats the profile's own word.
    QTest::newRow("fitted, no landscape") << "f||mp4&mp4@Auto&H264&25&AAC+" << false << ""
                                          << "Auto";
}

void TestProfiles::frameWidth() {
    QFETCH(QString, profile);
    QFETCH(bool, hasLandscape);
    // An empty optional stands for having no landscape picture, which is not the same as a picture
    // of size zero.
    const auto landscape = hasLandscape ? std::optional<QSize>(QSize(4000, 3000)) : std::nullopt;
    const FrameWidth w = outputFrameWidth(profile, landscape, QSize(1920, 1080));
    QTEST(w.width, "width");
    QTEST(w.resolution, "resolution");
}

// Profile texts and encoder values such as 29.97 and 12.2 use a decimal point, and a locale with a
// decimal comma must not change how they are read or written.
SUITE_TEST_MAIN_WITH_COMMA_LOCALE(TestProfiles, QCoreApplication)
#include "test_profiles.moc"

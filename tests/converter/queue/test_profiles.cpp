// Profiles: the scrambled list file, the profile string grammar, the helpers other parts call,
// the size estimate and the automatic lowering of profile values.

#include "converter/queue/auto_optimize.h"
#include "converter/queue/profile.h"
#include "converter/queue/profile_list.h"
#include "converter/queue/shipped_profiles.h"
#include "option_cases.h"
#include "platform/ini/ini_document.h"
#include "platform/ini/suite_options.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace queue;
using optioncases::profile;

// Checks the profile code from stored text to use: values are scrambled to hex and back, split
// into fields, read from a list file, picked for a first selection and lowered to suit an input.
// Most tests work on literal strings and ini text in memory; one loads the shipped list file. A
// slot whose name ends in _data fills the table for the slot it is named after, which Qt Test runs
// once per row. The slots share no members; the default locale is process-wide, so the test that
// changes it puts it back.
class TestProfiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scrambleVectors() {
        // Each UTF-16 unit becomes four hex digits, so three characters give twelve. Both
        // directions are pinned to fixed text, because a round trip alone would still pass if the
        // scheme changed on both sides at once.
        QCOMPARE(scrambleValue("MP4"), QString("178EB5D2F382"));
        QCOMPARE(unscrambleValue(u"178EB5D2F382"), std::optional<QString>("MP4"));
        // A unit equal to the key bits is stored as itself and still reads back.
        const QString awkward = QString(QChar(0x17C3)) + "x";
        // The exception made while writing needs its match while reading, or the stored 17C3 would
        // come back as a different character.
        QVERIFY(scrambleValue(awkward).startsWith("17C3"));
        QCOMPARE(unscrambleValue(scrambleValue(awkward)), std::optional<QString>(awkward));
    }

    void scrambleRoundTrip_data() {
        QTest::addColumn<QString>("plain");
        // Empty text must come back as a present but empty value; an optional without a value is
        // kept for malformed input.
        QTest::newRow("empty") << "";
        QTest::newRow("profile")
            << "MP4 H.264||mp4||0&MP4@Original&H264&Original&1500&44100&AAC&2&128+";
        QTest::newRow("japanese") << QString::fromUtf8("ユーザー定義||fix||3&AVI@640*480");
        // The emoji takes two UTF-16 units, so this text has a size of 8 and must give 32 digits.
        QTest::newRow("surrogates") << QString::fromUtf8("😀 emoji");
    }
    void scrambleRoundTrip() {
        QFETCH(QString, plain);
        const QString s = scrambleValue(plain);
        QCOMPARE(s.size(), plain.size() * 4);
        QCOMPARE(s, s.toUpper());
        QCOMPARE(unscrambleValue(s), std::optional<QString>(plain));
    }

    void unscrambleRejects() {
        // The first text is not a whole group of four digits, the second has a letter beyond F,
        // and the third has the right length but a space inside.
        QVERIFY(!unscrambleValue(u"178").has_value());
        QVERIFY(!unscrambleValue(u"178G").has_value());
        QVERIFY(!unscrambleValue(u"17 8").has_value());
    }

    void parse_data() {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("fileFormats");
        QTest::addColumn<QString>("formats");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QString>("venc");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("vbr");
        QTest::addColumn<int>("sr");
        QTest::addColumn<QString>("aenc");
        QTest::addColumn<int>("ch");
        QTest::addColumn<double>("abr");
        QTest::newRow("full") << profile("mp4", "MP4", "640*480", "H264", "29.97", "1500", "48000",
                                         "AAC", "2", "128")
                              << "mp4"
                              << "MP4"
                              << "640*480"
                              << "H264"
                              << "29.97" << 1500 << 48000 << "AAC" << 2 << 128.0;
        // The word Original comes back as an empty string for both the size and the frame rate.
        QTest::newRow("original") << profile("avi", "AVI", "Original", "xvid", "Original", "800",
                                             "44100", "MP3", "0", "96")
                                  << "avi"
                                  << "AVI"
                                  << ""
                                  << "xvid"
                                  << "" << 800 << 44100 << "MP3" << 0 << 96.0;
        // Unreadable numbers get a fallback that differs by field: 0 for the video rate, 44100, 2
        // channels and 64 for the audio rate. A channel text of "0" is readable and stays 0, as
        // the row before shows.
        QTest::newRow("not numbers")
            << profile("mp3", "MP3", "", "", "", "x", "y", "MP3", "z", "w") << "mp3"
            << "MP3"
            << ""
            << ""
            << "" << 0 << 44100 << "MP3" << 2 << 64.0;
        QTest::newRow("decimal audio rate")
            << profile("3gp", "3GP", "176*144", "h263", "15", "128", "8000", "amr_nb", "1", "12.2")
            << "3gp"
            << "3GP"
            << "176*144"
            << "h263"
            << "15" << 128 << 8000 << "amr_nb" << 1 << 12.2;
        // With no @ the whole part between the first two & signs is taken as the size and the
        // format stays empty; the later fields keep their places.
        QTest::newRow("no at sign") << "S||K||T||fix||1&640*480&mpeg4&25&800&44100&mp3&2&128+"
                                    << "fix"
                                    << ""
                                    << "640*480"
                                    << "mpeg4"
                                    << "25" << 800 << 44100 << "mp3" << 2 << 128.0;
    }
    void parse() {
        // This local hides the profile() helper, which therefore cannot be called inside this
        // function.
        QFETCH(QString, profile);
        QFETCH(QString, fileFormats);
        QFETCH(QString, formats);
        QFETCH(QString, resolution);
        QFETCH(QString, venc);
        QFETCH(QString, rate);
        QFETCH(int, vbr);
        QFETCH(int, sr);
        QFETCH(QString, aenc);
        QFETCH(int, ch);
        QFETCH(double, abr);
        // German writes 12,2 where the profile has 12.2, so number reading that followed the
        // default locale would break in the second pass.
        for (const char* locale : {"C", "de_DE"}) {
            QLocale::setDefault(QLocale(locale));
            const OutputProfileOptions p = parseProfileString(profile);
            QCOMPARE(p.FileFormats, fileFormats);
            QCOMPARE(p.Formats, formats);
            QCOMPARE(p.V_Resolution, resolution);
            QCOMPARE(p.V_Encoder, venc);
            QCOMPARE(p.V_FrameRate, rate);
            QCOMPARE(p.V_BitRate, vbr);
            QCOMPARE(p.A_SampleRate, sr);
            QCOMPARE(p.A_Encoder, aenc);
            QCOMPARE(int(p.A_Channel), ch);
            QCOMPARE(p.A_BitRate, abr);
            // The fields keep their raw text: the row with x, y, z and w is rebuilt letter for
            // letter, although its parsed options hold fallbacks.
            QCOMPARE(ProfileFields::parse(profile).toString(), profile);
        }
        QLocale::setDefault(QLocale::c());
    }

    void helpers() {
        const QString orig =
            profile("avi", "AVI", "Original", "xvid", "Original", "0", "44100", "MP3", "2", "128");
        // For the size Original the width falls back to 640 but the height to 0, and the joined
        // text is empty.
        QCOMPARE(getVedioWidth(orig), 640);
        QCOMPARE(getVedioHeight(orig), 0);
        QCOMPARE(getVedioWidthHeight(orig), QString());
        // The result is the sum of the video and audio rates in bit/s: (0 + 128) * 1000 here, and
        // (2000 + 96.5) * 1000 = 2096500 for the second profile.
        QCOMPARE(getVedioBitRate(orig), qint64(128000));
        QCOMPARE(getProfileFileExt(orig), QString(".avi"));
        // The extension is made from the format in front of the @, not from "fix", so without an @
        // only the dot is left.
        QCOMPARE(getProfileFileExt("S||K||T||fix||1&640*480&a&b&c&d&e&f&g+"), QString("."));
        const QString hd =
            profile("mp4", "MP4", "1280*720", "h264", "25", "2000", "48000", "AAC", "1", "96.5");
        QCOMPARE(getVedioWidthHeight(hd), QString("1280,720"));
        QCOMPARE(getVedioWidth(hd), 1280);
        QCOMPARE(getVedioHeight(hd), 720);
        QCOMPARE(getVedioBitRate(hd), qint64(2096500));
        QVERIFY(outPutEncoderIsX264(hd));
        QCOMPARE(int(getFileOutPutChannels(hd)), 1);
        // 2096.5 kbit/s for 80 s.
        QCOMPARE(outputSizeText(hd, 80e6), QString("20.47MB"));
        QCOMPARE(outputSizeKiB(hd, 80e6), qint64(20965));
    }

    void listFileFirstKeyRule() {
        const QString p1 =
            scrambleValue("One||mp4||4&MP4@Original&H264&Original&1500&44100&AAC&2&128+");
        const QString p2 = scrambleValue("Two||mp3||7&MP3@&&&0&44100&MP3&2&192+");
        // The first section has a single key, which leaves no room for a profile, so it is dropped
        // and Video becomes group 0.
        const QString text = "[Only ii]\r\nii=3\r\n"
                             "[Video]\r\npicture=5\r\nOne=" +
                             p1 +
                             "\r\n"
                             "[Audio]\r\nii=2\r\nTwo=" +
                             p2 + "\r\n";
        const ProfileLoad load =
            loadProfileList(ini::IniDocument::fromText(text, ini::Encoding::Utf16Le));
        QVERIFY(load.error.isEmpty());
        QCOMPARE(int(load.list.groups.size()), 2);
        // The first key counts as the picture index whatever its name; "ii" is read by name.
        QCOMPARE(load.list.groups[0].caption, QString("Video"));
        // "picture=5" uses up the first place but is not named "ii", so its 5 is ignored and the
        // index is 0. It still counts as a key, which makes 2 with the one profile.
        QCOMPARE(load.list.groups[0].imageIndex, 0);
        QCOMPARE(load.list.groups[0].keyCount, 2);
        QCOMPARE(load.list.groups[1].imageIndex, 2);
        QCOMPARE(load.list.cell(0, 0), QString("Video||One||One||mp4||4&MP4@Original&H264&"
                                               "Original&1500&44100&AAC&2&128+"));
        // A profile has a picture index of its own, the number before the first &: 7 here, while
        // its group has 2.
        QCOMPARE(profileImageIndex(load.list.cell(1, 0)), 7);
        // There is no group 2; asking for it gives an empty string.
        QCOMPARE(load.list.cell(2, 0), QString());
        const auto items = profileItemsOfGroup(load.list, 1);
        QCOMPARE(int(items.size()), 1);
        QCOMPARE(items[0].caption, QString("Two"));
        QCOMPARE(items[0].imageIndex, 7);
    }

    void listFileStopsAtBadValue() {
        const QString good = scrambleValue("A||mp4||0&MP4@&H264&&1&1&AAC&2&1+");
        // B has the right length, but X is no hex digit. Reading ends there, so C and the whole of
        // G2 are missing although their values are good, while A is kept beside the error text.
        const QString text = "[G1]\r\nii=0\r\nA=" + good + "\r\nB=XYZ1\r\nC=" + good +
                             "\r\n[G2]\r\nii=1\r\nD=" + good + "\r\n";
        const ProfileLoad load =
            loadProfileList(ini::IniDocument::fromText(text, ini::Encoding::Utf16Le));
        QVERIFY(!load.error.isEmpty());
        QCOMPARE(int(load.list.groups.size()), 1);
        QCOMPARE(load.list.groups[0].profiles.size(), 1);
    }

    void initialSelection() {
        ProfileList list;
        // The third value counts the picture key too: 3 for two profiles, 2 for one.
        list.groups.push_back({"A", 0, 3, {"a1", "a2"}, {}});
        list.groups.push_back({"B", 1, 2, {"b1"}, {}});
        QCOMPARE(initialProfileSelection(list, 1, 0)->group, 1);
        // A group past the end becomes group 0, and profile 1 is kept because that group has it.
        // Profile 4 does not exist in group 1 and becomes 0. A negative group, in contrast, gives
        // no selection at all.
        QCOMPARE(initialProfileSelection(list, 5, 1)->group, 0);
        QCOMPARE(initialProfileSelection(list, 5, 1)->profile, 1);
        QCOMPARE(initialProfileSelection(list, 1, 4)->profile, 0);
        QVERIFY(!initialProfileSelection(list, -1, 0).has_value());
        QVERIFY(!initialProfileSelection(ProfileList{}, 0, 0).has_value());
    }

    // The shipped file is the table, scrambled: loading it gives every profile back.
    void shippedFileMatchesTable() {
        QFile f(QStringLiteral(SUITE_SOURCE_DIR "/resources/Velprof.bvq"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const ProfileLoad load = loadProfileList(ini::IniDocument::parse(f.readAll()));
        QVERIFY(load.error.isEmpty());
        const auto table = shippedProfiles();
        // Checked before the loop, since g indexes both lists; a failed QCOMPARE leaves the
        // function at once.
        QCOMPARE(load.list.groups.size(), table.size());
        for (size_t g = 0; g < table.size(); ++g) {
            QCOMPARE(load.list.groups[g].caption, table[g].caption);
            QCOMPARE(load.list.groups[g].imageIndex, table[g].imageIndex);
            QCOMPARE(size_t(load.list.groups[g].profiles.size()), table[g].profiles.size());
            for (size_t r = 0; r < table[g].profiles.size(); ++r)
                QCOMPARE(load.list.cell(int(g), int(r)), table[g].caption + "||" +
                                                             table[g].profiles[r].first + "||" +
                                                             table[g].profiles[r].second);
        }
    }

    void optimize_data() {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<double>("inputAudioBitRate");
        QTest::addColumn<QString>("expected");
        // Ends just before the size, so a row spells out the fields that can be lowered. In the
        // first row 640*480 becomes Original, 29.97 becomes 25.000, 1500 becomes 408 and 128
        // becomes 96, and the x after the + survives.
        const QString base = "T||K||T||mp4||0&MP4@";
        // Input: 320x240, 25 fps, 400 kbit/s video, the audio rate of the row.
        QTest::newRow("all four lowered")
            << base + "640*480&H264&29.97&1500&44100&AAC&2&128+x" << 96000.0
            << base + "Original&H264&25.000&408&44100&AAC&2&96+x";
        // Values equal to or below the input's keep their spelling: 25 does not turn into 25.000,
        // nor 320*240 into Original.
        QTest::newRow("nothing higher") << base + "320*240&H264&25&300&44100&AAC&2&96+x" << 128000.0
                                        << base + "320*240&H264&25&300&44100&AAC&2&96+x";
        // 128 is both the video and the audio rate, and only the audio one may change, so the
        // replacement has to go by field position and not by text.
        QTest::newRow("same text in two fields")
            << base + "Original&H264&Original&128&44100&AAC&2&128+" << 20000.0
            << base + "Original&H264&Original&128&44100&AAC&2&64+";
        QTest::newRow("low audio becomes 64")
            << base + "Original&H264&Original&300&44100&AAC&2&160+" << 20000.0
            << base + "Original&H264&Original&300&44100&AAC&2&64+";
        // The same input gave 64 in the row before; here 48 is already lower and stays.
        QTest::newRow("never above the profile's audio")
            << base + "Original&H264&Original&300&44100&AAC&2&48+" << 20000.0
            << base + "Original&H264&Original&300&44100&AAC&2&48+";
        QTest::newRow("tiny audio becomes 4")
            << base + "Original&H264&Original&300&44100&AAC&2&32+" << 1000.0
            << base + "Original&H264&Original&300&44100&AAC&2&4+";
        // Size, frame rate and both bit rates all lie above the input's, yet nothing is lowered
        // for this target.
        QTest::newRow("device profile untouched")
            << "T||K||T||ndvd||0&MPG@720*480&mpeg2video&29.97&5000&48000&ac3&2&192+" << 64000.0
            << "T||K||T||ndvd||0&MPG@720*480&mpeg2video&29.97&5000&48000&ac3&2&192+";
        QTest::newRow("audio-only untouched")
            << "T||K||T||mp3||0&MP3@&&&0&44100&MP3&2&320+" << 64000.0
            << "T||K||T||mp3||0&MP3@&&&0&44100&MP3&2&320+";
    }
    void optimize() {
        QFETCH(QString, profile);
        QFETCH(double, inputAudioBitRate);
        QFETCH(QString, expected);
        OutFileSet t = optioncases::probedClip();
        t.IFP_AudioBitRate = inputAudioBitRate;
        t.ProfileStr = profile;
        // With the setting already on, the task is lowered without a question, so no callback for
        // asking is needed.
        OptimizeState state{true, false};
        autoOptimizeTask(t, state, true, nullptr);
        QCOMPARE(t.ProfileStr, expected);
    }

    void optimizeAsks() {
        const QString high = "T||K||T||mp4||0&MP4@640*480&H264&25&1500&44100&AAC&2&128+";
        OutFileSet a = optioncases::probedClip();
        OutFileSet b = optioncases::probedClip();
        a.ProfileStr = b.ProfileStr = high;
        int asked = 0;
        // Both calls share this state. The No leaves the setting off, which is why the first task
        // of the list is asked again.
        OptimizeState state;
        // No leaves the task as it was.
        autoOptimizeTask(a, state, true, [&](const OutFileSet&) {
            ++asked;
            return OptimizeAnswer::No;
        });
        QCOMPARE(a.ProfileStr, high);
        // Yes to all applies and turns the setting on, so the next task is not asked.
        const int memory = autoOptimizeList(
            {&a, &b}, 1000, state, [](const QString&) { return true; },
            [&](const OutFileSet&) {
                ++asked;
                return OptimizeAnswer::YesToAll;
            });
        // One question came from the No and one from the first list entry. Both tasks start from
        // the same clip and profile, so they must end with equal text.
        QCOMPARE(asked, 2);
        QVERIFY(state.autoOpt && state.autoOptTurnedOn);
        QVERIFY(a.ProfileStr != high && b.ProfileStr == a.ProfileStr);
        QCOMPARE(memory, 64);
    }

    // The run's question through the skin's box: Yes to All on the first of three tasks asks
    // nothing more, lowers all three and stores "AutoOpt" = 1; Yes and No ask every task.
    void scriptMemory_data() {
        QTest::addColumn<int>("scripts");
        QTest::addColumn<int>("memory");
        QTest::addColumn<int>("expected");
        QTest::newRow("three, plenty") << 3 << 1000 << 64;
        QTest::newRow("one, 50") << 1 << 50 << 24;
        QTest::newRow("one, 20") << 1 << 20 << 16;
        QTest::newRow("none counts as one") << 0 << 50 << 24;
    }
    void scriptMemory() {
        QFETCH(int, scripts);
        QFETCH(int, memory);
        QFETCH(int, expected);
        std::vector<OutFileSet> tasks(3, optioncases::probedClip());
        std::vector<OutFileSet*> ptrs;
        for (auto& t : tasks)
            ptrs.push_back(&t);
        // The check says yes to its first calls, as many as the row asks for, so script tasks are
        // counted without building real ones.
        int seen = 0;
        OptimizeState state;
        QCOMPARE(autoOptimizeList(ptrs, memory, state, nullptr, nullptr,
                                  [&](const OutFileSet&) { return seen++ < scripts; }),
                 expected);
    }
};

QTEST_APPLESS_MAIN(TestProfiles)
#include "test_profiles.moc"

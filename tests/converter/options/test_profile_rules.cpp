// The output settings window's rules without a window: a profile's boxes and lists, the checks
// of sizes, rates and titles, the values written back, the user profiles and the profile list
// file (scrambled, order kept, the shipped file untouched), and Apply to All.

#include "converter/options/apply_to_all.h"
#include "converter/options/profile_store.h"
#include "converter/options/profile_values.h"
#include "converter/queue/profile.h"
#include "converter/queue/profile_list.h"
#include "platform/ini/ini_document.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace options;

namespace {

// Differs from the stored word "Original", so a comparison can tell the text shown in the boxes
// from the text kept in the profile string.
const QString kOriginalText = QStringLiteral("Keep");
const QString kUser = QStringLiteral("User defined");

// A profile with the choice lists of the window.
QString mp4Profile(const QString& section = "General", const QString& key = "MP4") {
    // Section, key and title are parted by double bars. After the "@" come the held values, and
    // after the "+" one choice list for each of them in the same order, with "&" between fields
    // and "|" between items. Two lists end in a bar on purpose, and "skip" fills the place that
    // matches the channel value 2.
    return section + "||" + key + "||" + key +
           "||fix||3&MP4@640*480&h264&25&1500&44100&aac&2&128"
           "+Original|640*480|1280*720|&H264|MPEG4&Original|25|30&1000|1500|&44100|48000&AAC|MP3"
           "&skip&96|128";
}

// A file that can't be opened reads as empty bytes, so a missing file shows up as a failed
// comparison later and not here.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Goes through the bytes on disk each time, so the result shows what was really saved and nothing
// held in memory.
queue::ProfileList reload(const QString& path) {
    return queue::loadProfileList(ini::IniDocument::parse(readBytes(path))).list;
}

// A shipped list of one group with two profiles, in a read-only program folder.
struct Folders {
    // Both folders are deleted with their contents when the members are destroyed, which happens
    // after the destructor's body has run.
    QTemporaryDir program, data;
    QString shipped;
    Folders() {
        shipped = program.filePath("Velprof.bvq");
        ini::IniDocument doc;
        // The profiles go in through storedValueOf, the stored form, while the tests compare full
        // strings that begin with the section.
        queue::writeProfileList(doc, {{"General",
                                       2,
                                       {{"MP4", storedValueOf(mp4Profile())},
                                        {"AVI", storedValueOf(mp4Profile("General", "AVI"))}}}});
        QFile f(shipped);
        (void)f.open(QIODevice::WriteOnly);
        // The list must be written and closed before the permissions are taken away, as the file
        // can't be opened for writing afterwards.
        f.write(doc.encode());
        f.close();
        f.setPermissions(QFile::ReadOwner);
        // The folder loses its write permission too, so no new file can be put beside the shipped
        // one. The execute permission stays because on Unix a file can't be reached through a
        // folder without it.
        QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner);
    }
    // Gives back the write permission while the folders still exist. Without it, program could not
    // delete the list inside it, since removing an entry needs write access to the folder.
    ~Folders() {
        QFile::setPermissions(program.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile(shipped).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // The second path lies in the empty data folder, so nothing exists there until the first save.
    ProfileListFile file() const { return ProfileListFile(shipped, data.filePath("Velprof.bvq")); }
};

} // namespace

// A queue for the Apply to All rules: files, a disc and a merge group with a member.
struct ApplyQueue {
    queue::TaskQueue tasks;
    // Shared by all nodes of one queue, since each makeQueueNode call takes the same counters.
    queue::NodeCounters counters;
    // Appends one node under parent, or at the top level for nullptr, and returns its address. The
    // tests hold these addresses across later appends, so the queue must not move its nodes.
    queue::QueueNode* node(int kind, const QString& name, queue::QueueNode* parent, bool merged) {
        queue::MyRec t;
        t.ImageIndex = kind;
        t.Caption = name;
        t.Merged = merged;
        t.InputFileName = "/in/" + name + ".mp4";
        // In microseconds: 8 seconds, the length from which applyToAll expects its output size.
        t.InputLength = 8000000;
        t.FileExt = ".mp4";
        queue::MyRec r = queue::makeQueueNode(t, counters);
        r.OutputFileName = "/out/" + name + ".mp4";
        // A disc is given no option set here, so the tests look only at its output name.
        if (kind != queue::kNodeDvdDisc) {
            r.OutFileSet = std::make_unique<queue::OutFileSet>();
            r.OutFileSet->ProfileStr = mp4Profile();
        }
        // The record owns its option set through a unique_ptr, so it can only be moved into the
        // queue.
        return tasks.append(std::move(r), parent);
    }
};

// Each private slot runs as a test of its own. One with a partner ending in _data runs once for
// each row that the partner adds.
class TestProfileRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The boxes of a profile: lists in order, upper-case encoders, "Original" shown as the
    // interface text where another item follows, held values that a list lacks put first.
    void boxesOfAProfile() {
        const ProfileValues v = profileValuesOf(mp4Profile(), kOriginalText);
        // The bar at the end of the stored list adds no empty fourth item.
        QCOMPARE(v.resolutions, (QStringList{kOriginalText, "640*480", "1280*720"}));
        QCOMPARE(v.videoEncoders, (QStringList{"H264", "MPEG4"}));
        QCOMPARE(v.frameRates, (QStringList{kOriginalText, "25", "30"}));
        QCOMPARE(v.videoBitRates, (QStringList{"1000", "1500"}));
        QCOMPARE(v.sampleRates, (QStringList{"44100", "48000"}));
        QCOMPARE(v.audioEncoders, (QStringList{"AAC", "MP3"}));
        // Taken from the eighth list. The seventh, "skip", sits in the channel's place and must
        // not shift the bit rates.
        QCOMPARE(v.audioBitRates, (QStringList{"96", "128"}));
        QCOMPARE(v.resolution, QString("640*480"));
        QCOMPARE(v.videoEncoder, QString("H264"));
        QCOMPARE(v.channel, 2);
        QVERIFY(v.videoEnabled());

        QString odd = mp4Profile();
        // The "+" at the end ties the match to the held values, so only they change and the lists
        // stay as they were. None of the new values is in its list.
        odd.replace("&25&1500&44100&aac&2&128+", "&24&777&22050&vorbis&x&64+");
        const ProfileValues w = profileValuesOf(odd, kOriginalText);
        QCOMPARE(w.frameRates.first(), QString("24"));
        QCOMPARE(w.videoBitRates.first(), QString("777"));
        QCOMPARE(w.sampleRates.first(), QString("22050"));
        QCOMPARE(w.audioBitRates.first(), QString("64"));
        QCOMPARE(w.audioEncoder, QString("AAC")); // not offered: the first item
        QCOMPARE(w.channel, 2);                   // not a number

        // An audio-only profile offers no video values.
        const QString audio = "Audio||MP3||MP3||fix||1&MP3@&&&&44100&mp3&2&128+&&&&44100&MP3&&128";
        // The four empty fields after the "@" are resolution, video encoder, frame rate and video
        // bit rate. The audio fields keep their usual places behind them.
        QVERIFY(!profileValuesOf(audio, kOriginalText).videoEnabled());
    }

    // Each refused row spoils one value and leaves the other three good, so the expected box can
    // come from that value alone.
    void checks_data() {
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QString>("frameRate");
        QTest::addColumn<QString>("videoBitRate");
        QTest::addColumn<QString>("audioBitRate");
        QTest::addColumn<int>("refused");
        using B = ValueBox;
        QTest::newRow("good") << "1280*720"
                              << "29.97"
                              << "1500"
                              << "128" << int(B::None);
        // The interface text counts as a valid size and frame rate. An audio bit rate may have a
        // fraction, unlike the video bit rate in the row vbrFraction.
        QTest::newRow("originals") << kOriginalText << kOriginalText << "1"
                                   << "96.5" << int(B::None);
        QTest::newRow("size*") << "1280*"
                               << "25"
                               << "1500"
                               << "128" << int(B::Resolution);
        QTest::newRow("size3") << "12*34*56"
                               << "25"
                               << "1500"
                               << "128" << int(B::Resolution);
        QTest::newRow("size1") << "1280"
                               << "25"
                               << "1500"
                               << "128" << int(B::Resolution);
        // Two numbers around a star are not enough: a side of zero is refused as well.
        QTest::newRow("size0") << "0*480"
                               << "25"
                               << "1500"
                               << "128" << int(B::Resolution);
        QTest::newRow("*size") << "*480"
                               << "25"
                               << "1500"
                               << "128" << int(B::Resolution);
        QTest::newRow("rate0") << "640*480"
                               << "0"
                               << "1500"
                               << "128" << int(B::FrameRate);
        QTest::newRow("rateText") << "640*480"
                                  << "fast"
                                  << "1500"
                                  << "128" << int(B::FrameRate);
        QTest::newRow("vbrFraction") << "640*480"
                                     << "25"
                                     << "1.5"
                                     << "128" << int(B::VideoBitRate);
        QTest::newRow("abrText") << "640*480"
                                 << "25"
                                 << "1500"
                                 << "x" << int(B::AudioBitRate);
        QTest::newRow("abr0") << "640*480"
                              << "25"
                              << "1500"
                              << "0" << int(B::AudioBitRate);
    }
    void checks() {
        QFETCH(QString, resolution);
        QFETCH(QString, frameRate);
        QFETCH(QString, videoBitRate);
        QFETCH(QString, audioBitRate);
        QFETCH(int, refused);
        // Starts from values that pass, then puts in the four typed ones, so whatever is refused
        // comes from the row.
        ProfileValues v = profileValuesOf(mp4Profile(), kOriginalText);
        v.resolution = resolution;
        v.frameRate = frameRate;
        v.videoBitRate = videoBitRate;
        v.audioBitRate = audioBitRate;
        QCOMPARE(int(checkProfileValues(v, kOriginalText)), refused);
    }

    void titles_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "Mine" << true;
        // Letters beyond ASCII and a space inside the title are allowed; only a space at either
        // end is refused.
        QTest::newRow("japanese") << QString::fromUtf8("私の設定 2") << true;
        // These would break one of the two formats a title is stored in: "|", "&", "@" and "+"
        // part the fields of a profile string, while "=", brackets, a leading ";" and a line break
        // have a meaning in an ini file. Spaces at the ends and an empty title are refused too.
        for (const char* bad : {"a||b", "x=y", "[s]", " Mine", "Mine ", "a&b", "a@b", "a+b", "a|b",
                                "a]b", ";c", "a\nb", ""})
            QTest::newRow(bad) << QString::fromUtf8(bad) << false;
    }
    void titles() {
        QFETCH(QString, title);
        QFETCH(bool, valid);
        QCOMPARE(isValidProfileTitle(title), valid);
    }

    // Written back: values in their fields (encoders lower case), typed values appended to
    // their lists so that the next opening offers them, everything before the values kept.
    void valuesWrittenBack() {
        ProfileValues v = profileValuesOf(mp4Profile(), kOriginalText);
        v.resolution = "1920*1080";
        v.videoEncoder = "MPEG4";
        // The interface text must not reach the profile string: it goes back as "Original", which
        // parseProfileString then reads as an empty frame rate.
        v.frameRate = kOriginalText;
        v.videoBitRate = "2500";
        v.audioBitRate = "192";
        v.channel = 1;
        const QString out = withProfileValues(mp4Profile(), v, kOriginalText);
        // The sample rate and audio encoder were not edited, so 44100 and aac stand as before
        // between the new values.
        QVERIFY(out.startsWith("General||MP4||MP4||fix||3&MP4@1920*1080&mpeg4&Original&2500&"
                               "44100&aac&1&192+"));
        const queue::OutputProfileOptions p = queue::parseProfileString(out);
        QCOMPARE(p.V_Resolution, QString("1920*1080"));
        QCOMPARE(p.V_FrameRate, QString());
        QCOMPARE(p.A_Channel, quint8(1));
        const ProfileValues again = profileValuesOf(out, kOriginalText);
        // A typed value joins the end of its list when written. That differs from reading a held
        // value that its list lacks, which is put first.
        QCOMPARE(again.resolutions.last(), QString("1920*1080"));
        QCOMPARE(again.resolution, QString("1920*1080"));
        QCOMPARE(again.frameRate, kOriginalText);
        QCOMPARE(again.videoBitRates, (QStringList{"1000", "1500", "2500"}));
        QCOMPARE(again.audioBitRates, (QStringList{"96", "128", "192"}));
        // Nothing typed: the same string.
        QCOMPARE(withProfileValues(out, again, kOriginalText), out);
    }

    // Save as, overwrite, rename and delete: each change reaches the table and the data
    // folder's copy (scrambled, reloading to the same table); the shipped file stays as it was.
    void userProfilesRoundTrip() {
        Folders f;
        const QByteArray shipped = readBytes(f.shipped);
        ProfileListFile file = f.file();
        // With no copy in the data folder yet, reading falls back to the shipped list.
        QCOMPARE(file.readPath(), f.shipped);
        queue::ProfileList list = reload(file.readPath());
        QCOMPARE(list.groups.size(), size_t(1));
        // Works on this very list: the checks below read the changes straight from it after each
        // call.
        UserProfiles users(list, file, kUser);
        // -1 means that the list has no user group.
        QCOMPARE(users.groupIndex(), -1);

        // The first save makes the user group (and its section, "ii" first).
        const QString source = list.cell(0, 0);
        // The callback is the question whether to overwrite. It answers no here, yet the profile
        // is added, because no profile has that title.
        auto saved = users.saveAs(source, "Mine", [] { return false; });
        QCOMPARE(int(saved.mode), int(UserProfiles::SaveMode::Added));
        // Adding 2 steps over the bars before "fix", so the expected string takes a new section,
        // key and title and keeps all that follows them in the source.
        QCOMPARE(saved.profile, kUser + "||Mine||Mine||" + source.mid(source.indexOf("||fix") + 2));
        // From the first save on, the copy in the data folder is the one that is read.
        QCOMPARE(file.readPath(), f.data.filePath("Velprof.bvq"));
        QCOMPARE(readBytes(f.shipped), shipped);
        const ini::IniDocument doc = ini::IniDocument::parse(readBytes(file.readPath()));
        QCOMPARE(doc.keys(kUser), (QStringList{"ii", "Mine"}));
        // The stored value starts at the title, without the section, which the ini section already
        // gives. Comparing eight characters keeps the check to that beginning.
        QVERIFY(doc.value(kUser, u"Mine")->startsWith(queue::scrambleValue("Mine||fix").left(8)));
        // Compares the table in memory with the one on disk. The group counts come first, so that
        // the index stays in range for both. A failed QCOMPARE returns from the lambda only; the
        // failure is recorded and the test runs on.
        auto sameAsFile = [&] {
            const queue::ProfileList back = reload(file.readPath());
            QCOMPARE(back.groups.size(), list.groups.size());
            for (size_t g = 0; g < list.groups.size(); ++g) {
                QCOMPARE(back.groups[g].caption, list.groups[g].caption);
                QCOMPARE(back.groups[g].profiles, list.groups[g].profiles);
            }
        };
        sameAsFile();

        // Overwrite only when agreed.
        const QString avi = list.cell(0, 1);
        saved = users.saveAs(avi, "Mine", [] { return false; });
        QCOMPARE(int(saved.mode), int(UserProfiles::SaveMode::Nothing));
        QCOMPARE(list.groups[1].profiles.size(), 1);
        saved = users.saveAs(avi, "Mine", [] { return true; });
        QCOMPARE(int(saved.mode), int(UserProfiles::SaveMode::Overwrote));
        // The overwritten profile keeps its row, while a new title, as in the next save, goes to
        // the end.
        QCOMPARE(saved.row, 0);
        saved = users.saveAs(avi, "Second", [] { return true; });
        QCOMPARE(saved.row, 1);
        sameAsFile();

        // Renaming to an existing title, its own included, changes nothing.
        QVERIFY(!users.rename(0, "Mine"));
        QVERIFY(!users.rename(0, "Second"));
        QVERIFY(users.rename(0, "First"));
        QCOMPARE(list.groups[1].keys, (QStringList{"First", "Second"}));
        // A rename changes both the key and the title inside the profile string, not just the key
        // in the list.
        QVERIFY(list.cell(1, 0).startsWith(kUser + "||First||First||fix"));
        sameAsFile();

        // A built-in profile's stored values.
        QString changed = list.cell(0, 0);
        // Hits the held bit rate only: in the choice list 1500 stands between bars, not between
        // "&" signs.
        changed.replace("&1500&", "&900&");
        replaceProfile(list, file, 0, 0, changed, true);
        sameAsFile();

        // Deleting the last user profile removes the group.
        QVERIFY(users.remove(0));
        sameAsFile();
        // Row 0 again, because "Second" moved up when "First" was removed.
        QVERIFY(users.remove(0));
        QCOMPARE(users.groupIndex(), -1);
        QCOMPARE(list.groups.size(), size_t(1));
        sameAsFile();
        // Even the change to a built-in profile went to the data folder's copy.
        QCOMPARE(readBytes(f.shipped), shipped);
    }

    // Apply to All: every node but discs and merge members takes the profile; another extension
    // keeps the base name, made unique; an audio-only profile: no H.264, size from audio alone.
    void applyToAll() {
        ApplyQueue q;
        auto node = [&q](int kind, const QString& name, queue::QueueNode* parent, bool merged) {
            return q.node(kind, name, parent, merged);
        };
        queue::TaskQueue& tasks = q.tasks;
        queue::QueueNode* a = node(queue::kNodeFile, "a", nullptr, false);
        queue::QueueNode* b = node(queue::kNodeFile, "b", nullptr, false);
        queue::QueueNode* disc = node(queue::kNodeDvdDisc, "disc", nullptr, false);
        queue::QueueNode* group = node(queue::kNodeMergeGroup, "g", nullptr, false);
        queue::QueueNode* member = node(queue::kNodeFile, "m", group, true);
        const QString audio = "Audio||MP3||MP3||fix||1&MP3@&&&&44100&mp3&2&128+&&&&44100&MP3&&128";
        // Stands in for the disk: only b's new name is taken, so b must get a number and a must
        // not.
        auto exists = [](const QString& p) { return p == "/out/b.mp3"; };
        const auto changed = settingsApplyToAll(tasks, audio, 2, 5, "/out/", exists);
        // The nodes come back in queue order, without the disc and the merge member.
        QCOMPARE(changed, (std::vector<queue::QueueNode*>{a, b, group}));
        for (queue::QueueNode* n : changed) {
            QCOMPARE(n->rec.OutFileSet->ProfileStr, audio);
            QCOMPARE(n->rec.OutFileSet->cbxProfile1ItemIndex, 2);
            QCOMPARE(n->rec.OutFileSet->cbxProfile2ItemIndex, 5);
            QVERIFY(!n->rec.IsH264);
            QCOMPARE(n->rec.FileExt, QString(".mp3"));
            // 128 kbit/s over 8 s: 128 000 B = 0.125 MiB-of-kB.
            QCOMPARE(n->rec.OutputSize, QString("0.13MB"));
        }
        QCOMPARE(a->rec.OutputFileName, QString("/out/a.mp3"));
        QCOMPARE(b->rec.OutputFileName, QString("/out/b_1.mp3"));
        QCOMPARE(member->rec.OutFileSet->ProfileStr, mp4Profile());
        QCOMPARE(member->rec.OutputFileName, QString("/out/m.mp4"));
        QCOMPARE(disc->rec.OutputFileName, QString("/out/disc.mp4"));
    }

    // The options window's Apply to All: the edited options reach every node but discs and
    // merge members; each keeps its own trim, subtitles, profile and stream choice, and gets a
    // unique output name in the output folder.
    void editApplyToAll() {
        ApplyQueue q;
        queue::QueueNode* a = q.node(queue::kNodeFile, "a", nullptr, false);
        queue::QueueNode* b = q.node(queue::kNodeFile, "b", nullptr, false);
        queue::QueueNode* disc = q.node(queue::kNodeDvdDisc, "disc", nullptr, false);
        queue::QueueNode* group = q.node(queue::kNodeMergeGroup, "g", nullptr, false);
        queue::QueueNode* member = q.node(queue::kNodeFile, "m", group, true);
        // A reference into the queue: the options being applied belong to node a, which is itself
        // among the targets. The call must therefore cope with source and target being the same
        // object.
        queue::OutFileSet& edited = *a->rec.OutFileSet;
        // The stream choice, in FFmpeg's -map form. It differs from b's, so a copied value would
        // be noticed.
        edited.MyExtOptions = " -map 0:v -map 0:a:2";
        edited.chkNegateChecked = true;
        edited.trbBrightnessPosition = 30;
        edited.edtCropTopText = "8";
        edited.chkAddImageChecked = true;
        edited.edtImageFileText = "/pics/logo.png";
        edited.AddBitmap = QImage(4, 4, QImage::Format_ARGB32);
        edited.trcPreviewSelEnd = 5000000;
        edited.SubtitleFile = "/subs/a.srt";
        queue::OutFileSet& other = *b->rec.OutFileSet;
        other.MyExtOptions = " -map 0:v -map 0:a:1";
        other.cbxProfile1ItemIndex = 7;
        auto exists = [](const QString& p) { return p == "/out/b.mp4"; };
        // The namespace is needed because this test slot has the same name and would hide the
        // function inside the class.
        const auto changed = options::editApplyToAll(q.tasks, edited, "/out/", exists);
        QCOMPARE(changed, (std::vector<queue::QueueNode*>{a, b, group}));
        for (queue::QueueNode* n : changed) {
            QVERIFY(n->rec.OutFileSet->chkNegateChecked);
            QCOMPARE(n->rec.OutFileSet->trbBrightnessPosition, 30);
            QCOMPARE(n->rec.OutFileSet->edtCropTopText, QString("8"));
            QCOMPARE(n->rec.OutFileSet->AddBitmap.size(), QSize(4, 4));
        }
        QCOMPARE(other.MyExtOptions, QString(" -map 0:v -map 0:a:1"));
        // Applying a's options to a itself must leave its own stream choice whole.
        QCOMPARE(edited.MyExtOptions, QString(" -map 0:v -map 0:a:2"));
        QCOMPARE(other.cbxProfile1ItemIndex, 7);
        // The trim end of 5000000 set in the edited options stays with a; b keeps its zero.
        QCOMPARE(other.trcPreviewSelEnd, int64_t(0));
        QVERIFY(other.SubtitleFile.isEmpty());
        QCOMPARE(b->rec.OutputFileName, QString("/out/b_1.mp4"));
        QCOMPARE(a->rec.OutputFileName, QString("/out/a.mp4"));
        QVERIFY(!member->rec.OutFileSet->chkNegateChecked);
        QCOMPARE(disc->rec.OutputFileName, QString("/out/disc.mp4"));
        // Without the picture switched on, the others keep their own picture.
        edited.chkAddImageChecked = false;
        // The first call gave b the 4 by 4 picture, so it is cleared here. The edited options
        // still hold theirs, so a picture in b after the next call could only have been copied.
        other.AddBitmap = QImage();
        options::editApplyToAll(q.tasks, edited, "/out/", exists);
        QVERIFY(other.AddBitmap.isNull());
    }
};

// Runs without a GUI application, which is enough because QImage needs none. The moc file included
// below is required as the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestProfileRules)
#include "test_profile_rules.moc"

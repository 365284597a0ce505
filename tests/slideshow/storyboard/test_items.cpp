// Adding pictures and music: records, ids, sizes, presets, probing and the error paths, with
// media made at test time.

#include "slideshow/storyboard/item_factory.h"
#include "slideshow/storyboard/storyboard.h"
#include "storyboard_fixture.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QtTest>

#include <set>

using namespace storyboard;

// Follows pictures, clips and music from a file path to the finished record. Small functions such
// as size parsing, presets, buffer names and clip probing are called directly. The batch slots
// feed a Storyboard with files made on the spot, wait for the batch to end and compare list, board
// and status texts. Music is added synchronously, so its slots check results without waiting.
// Message boxes are answered and recorded by a responder, and all files go into one temporary
// folder shared by the slots.
class TestItems : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_tmp;
    QDir dir() const { return QDir(m_tmp.path()); }
    // Both conditions are needed: loading() covers the thumbnails, while opening() also covers the
    // stage in which items are made from loaded cells. The macro keeps the event loop running
    // while it waits.
    static void waitForBatch(Storyboard& sb) {
        QTRY_VERIFY_WITH_TIMEOUT(!sb.opening() && !sb.board().loading(), 20000);
    }

private Q_SLOTS:
    // QtTest runs this slot first and skips the others if it fails, so none of them works with a
    // missing folder.
    void initTestCase() { QVERIFY(m_tmp.isValid()); }

    // maxChars limits the characters read after the star: "48000" becomes 4800 with a limit of 4
    // and stays whole with 10. A missing side gives 0.
    void sizeText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("plain") << "1920*1080" << 4 << 1920 << 1080;
        QTest::newRow("height cut to four characters") << "640*48000" << 4 << 640 << 4800;
        QTest::newRow("ten characters on replace") << "640*48000" << 10 << 640 << 48000;
        QTest::newRow("empty") << "" << 4 << 0 << 0;
        QTest::newRow("no height") << "800*" << 4 << 800 << 0;
        QTest::newRow("no width") << "*600" << 4 << 0 << 600;
        // Without a star nothing is read, not even the leading 800, so both sides are 0.
        QTest::newRow("no star") << "800x600" << 4 << 0 << 0;
    }
    void sizeText() {
        QFETCH(QString, text);
        QFETCH(int, maxChars);
        QFETCH(int, w);
        QFETCH(int, h);
        const SizeWH s = parseSizeText(text, maxChars);
        QCOMPARE(s.width, w);
        QCOMPARE(s.height, h);
    }

    // Each preset stays inside its table row for many draws, and a seeded generator repeats.
    void presets_data() {
        // Delays are in microseconds: 3000000 keeps a picture for three seconds, and 1600000 is a
        // transition of 1.6 seconds.
        QTest::addColumn<int>("preset");
        QTest::addColumn<QList<int>>("transitions"); // empty: any 1..177
        QTest::addColumn<int>("panKinds");           // 0 static, 3 kinds 1..3, 2 kinds 1..2
        QTest::addColumn<qint64>("picture");
        QTest::addColumn<qint64>("transition");
        QTest::newRow("0") << 0 << QList<int>{} << 0 << qint64(3000000) << qint64(1000000);
        QTest::newRow("1") << 1 << QList<int>{119} << 3 << qint64(5000000) << qint64(1600000);
        QTest::newRow("2") << 2 << QList<int>{129, 130, 133, 134} << 0 << qint64(3000000)
                           << qint64(1000000);
        QTest::newRow("4") << 4 << QList<int>{168} << 2 << qint64(3000000) << qint64(2600000);
        QTest::newRow("6") << 6 << QList<int>{149, 164, 153, 143, 118} << 0 << qint64(3000000)
                           << qint64(1000000);
        QTest::newRow("8") << 8 << QList<int>{172} << 3 << qint64(5000000) << qint64(1000000);
        QTest::newRow("9") << 9 << QList<int>{144, 145} << 0 << qint64(3000000) << qint64(1000000);
        QTest::newRow("12") << 12 << QList<int>{14, 15} << 0 << qint64(3000000) << qint64(1000000);
        QTest::newRow("13") << 13 << QList<int>{} << 3 << qint64(3000000) << qint64(1000000);
        // A number outside the table must behave like preset 0, with the same delays, any
        // transition and no movement.
        QTest::newRow("edited settings: 40 acts as 0")
            << 40 << QList<int>{} << 0 << qint64(3000000) << qint64(1000000);
    }
    void presets() {
        QFETCH(int, preset);
        QFETCH(QList<int>, transitions);
        QFETCH(int, panKinds);
        QFETCH(qint64, picture);
        QFETCH(qint64, transition);
        // The fixed seed makes the 300 draws the same on each run, so a failure can be repeated.
        draw::Random random(1234);
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            // A new record for each draw, so a field that the preset leaves unset cannot pass with
            // a value from the draw before.
            MyRec rec;
            applyAddPreset(rec, preset, random);
            QCOMPARE(rec.PictureDelay, picture);
            QCOMPARE(rec.TransitionDelay, transition);
            if (transitions.isEmpty())
                QVERIFY(rec.TransitionID >= 1 && rec.TransitionID <= 177);
            else
                QVERIFY2(transitions.contains(rec.TransitionID),
                         qPrintable(QString::number(rec.TransitionID)));
            seen.insert(rec.TransitionID);
            if (panKinds == 0) {
                QCOMPARE(rec.PushPullLen, 0);
                QCOMPARE(rec.LenDirection, 0);
            } else if (panKinds == 3) {
                QVERIFY(rec.PushPullLen >= 1 && rec.PushPullLen <= 3);
                // Kind 3 must come with a direction of at least 1. For kinds 1 and 2 only the
                // upper limit is checked, so direction 0 passes as well.
                if (rec.PushPullLen == 3)
                    QVERIFY(rec.LenDirection >= 1 && rec.LenDirection <= 8);
                else
                    QVERIFY(rec.LenDirection <= 8);
            } else {
                QVERIFY(rec.PushPullLen >= 1 && rec.PushPullLen <= 2);
                QVERIFY(rec.LenDirection <= 3);
            }
        }
        // Every listed transition is drawn at some point: the draws are not stuck.
        if (!transitions.isEmpty())
            QCOMPARE(int(seen.size()), int(transitions.size()));
        else
            QVERIFY(seen.size() > 100);

        // Two generators with equal seeds must stay in step over several calls. Whole records are
        // compared, so a random field that did not come from the given generator would show up
        // too.
        draw::Random a(99), b(99);
        MyRec ra, rb;
        for (int i = 0; i < 5; ++i) {
            applyAddPreset(ra, preset, a);
            applyAddPreset(rb, preset, b);
            QCOMPARE(ra, rb);
        }
    }

    // One batch with good pictures and a corrupt one: items, ids, sizes, presets; the corrupt
    // file vanishes from board and list together; the counters continue after clearing.
    void addPictures() {
        sbtest::RecordingHost host;
        Storyboard sb(&host);
        sb.random().setSeed(7);
        const QStringList files{sbtest::makePicture(dir(), "a.png", 320, 240),
                                sbtest::writeFile(dir(), "broken.jpg", "\xff\xd8\xff garbage"),
                                sbtest::makePicture(dir(), "b.jpg", 640, 480),
                                sbtest::makePicture(dir(), "c.bmp", 200, 300)};
        sb.addPictureFiles(files);
        // The call returns while the batch is still open, so nothing about the items may be
        // checked before waitForBatch.
        QVERIFY(sb.opening());
        waitForBatch(sb);
        QCOMPARE(sb.pictures().count(), 3);
        QCOMPARE(sb.board().count(), 3);
        // The broken file stood at index 1; leaving it out shows that the later paths moved up in
        // their old order.
        const QStringList expectPaths{files[0], files[2], files[3]};
        QCOMPARE(sb.board().paths(), expectPaths);
        const QList<QSize> sizes{{320, 240}, {640, 480}, {200, 300}};
        for (int i = 0; i < 3; ++i) {
            const MyRec& r = sb.pictures().at(i);
            QCOMPARE(r.OriginalImageFileName, expectPaths[i]);
            QCOMPARE(r.ImageFileName, expectPaths[i]);
            QCOMPARE(r.Text, QFileInfo(expectPaths[i]).fileName());
            QCOMPARE(QSize(r.ImageSizeW, r.ImageSizeH), sizes[i]);
            QCOMPARE(sb.board().cell(i).sizeText,
                     QStringLiteral("%1*%2").arg(sizes[i].width()).arg(sizes[i].height()));
            QCOMPARE(r.ImageIndex, 4);
            QCOMPARE(r.CutImageMode, -1);
            QVERIFY(r.VideoShowLogo);
            QCOMPARE(r.PictureDelay, qint64(3000000));
            QCOMPARE(r.TransitionDelay, qint64(1000000));
            QVERIFY(r.TransitionID >= 1 && r.TransitionID <= 177);
            QCOMPARE(sb.board().cell(i).thumbnail.size(), QSize(96, 96));
        }
        // The broken file had item 2 before it was dropped with its cell.
        QCOMPARE(sb.pictures().at(0).Id, QStringLiteral("Pictrues1"));
        QCOMPARE(sb.pictures().at(1).Id, QStringLiteral("Pictrues3"));
        QCOMPARE(sb.pictures().at(2).Id, QStringLiteral("Pictrues4"));
        QVERIFY(host.modified > 0);
        QCOMPARE(host.status.imagePanel, QStringLiteral(" 3 "));

        sb.clearAllLists(false);
        QCOMPARE(sb.board().count(), 0);
        sb.addPictureFiles({files[0]});
        waitForBatch(sb);
        // Clearing the lists does not reset the counter. Four files have used numbers up to 4, so
        // the next item gets 5, in its id as well as in TaskID.
        QCOMPARE(sb.pictures().at(0).Id, QStringLiteral("Pictrues5"));
        QCOMPARE(sb.pictures().at(0).TaskID, 5);
    }

    // A batch flagged as clips goes through the clip thumbnail and probing path.
    void addClipBatch() {
        const QString clip = dir().filePath("batch.mp4");
        // The last argument decides whether the clip has a sound track; it is silent here, which
        // explains the zero volumes below. probeClip makes one with sound and gets 100 and 50.
        QVERIFY(testsupport::makeClip(clip, 2.0, 320, 240, false));
        sbtest::RecordingHost host;
        Storyboard sb(&host);
        // Preset 1 would set a picture time of 5000000 and a transition of 1600000. Neither
        // matches the clip's own values, so the checks below can tell which source won.
        sb.setTemplatePreset(1);
        sb.addPictureFiles({clip}, true);
        waitForBatch(sb);
        QCOMPARE(sb.pictures().count(), 1);
        QCOMPARE(sb.board().count(), 1);
        const MyRec& r = sb.pictures().at(0);
        QVERIFY(r.isVideo);
        QCOMPARE(r.ImageSizeW, 320);
        QCOMPARE(r.ImageSizeH, 240);
        QCOMPARE(r.ReadVideoFrameRate, 25.0);
        QCOMPARE(r.VideoFrameRate, 25.0);
        QVERIFY(qAbs(r.PictureDelay - 2000000) < 100000); // the probe, not the preset
        // A clip's transition time is 0, although the chosen preset has 1.6 seconds.
        QCOMPARE(r.TransitionDelay, qint64(0));
        QVERIFY(!r.hasAudio);
        QVERIFY(!r.keepAudio);
        QCOMPARE(r.Volume, 0);
        QCOMPARE(r.Volume0, 0);
        QCOMPARE(r.VideoAddEffect, 151);
        QCOMPARE(r.CutImageMode, 0);
        QCOMPARE(r.TransitionID, 119); // the preset still chose the transition
        QCOMPARE(sb.board().cell(0).thumbnail.size(), QSize(96, 96));
        // The clip sits in the picture list but is counted in the video panel, and the image panel
        // stays at zero.
        QCOMPARE(host.status.videoPanel, QStringLiteral(" 1 "));
        QCOMPARE(host.status.imagePanel, QStringLiteral(" 0 "));
    }

    // Cancel after the second item: the loaded cells without items go, board and list agree.
    void cancelMidBatch() {
        sbtest::RecordingHost host;
        Storyboard sb(&host);
        QStringList files;
        for (int i = 0; i < 6; ++i)
            files << sbtest::makePicture(dir(), QStringLiteral("cancel%1.png").arg(i), 64, 48);
        int calls = 0;
        // The hook counts only calls made after the thumbnails are loaded while the batch is still
        // open, which is the stage that makes the items. Short-circuit evaluation leaves the
        // counter alone in any other state, and comparing with 3 cancels exactly once, when two
        // items exist.
        host.onProcessEvents = [&] {
            if (sb.opening() && !sb.board().loading() && ++calls == 3)
                sb.progress().cancel();
        };
        sb.addPictureFiles(files);
        waitForBatch(sb);
        // All six cells were loaded by then; the four without an item have to go, or positions on
        // the board would no longer match the list.
        QCOMPARE(sb.pictures().count(), 2);
        QCOMPARE(sb.board().count(), 2);
        QCOMPARE(sb.board().paths(), files.mid(0, 2));
        QVERIFY(!sb.progress().visible());
    }

    void musicFiles() {
        const QString wav = dir().filePath("tone.wav");
        const QString mp3 = dir().filePath("tone.mp3");
        QVERIFY(testsupport::makeTone(wav, 2.0));
        QVERIFY(testsupport::makeTone(mp3, 1.0));
        sbtest::RecordingHost host;
        Storyboard sb(&host);
        // Installed even though no message is expected: an unexpected box is recorded and fails
        // the next check instead of waiting for a click.
        sbtest::Boxes boxes;
        QCOMPARE(sb.addMusicFiles({wav, mp3}), 2);
        QVERIFY(boxes.requests.isEmpty());
        const MyRec& a = sb.music().at(0);
        QCOMPARE(a.Id, QStringLiteral("Musics1"));
        QCOMPARE(sb.music().at(1).Id, QStringLiteral("Musics2"));
        QCOMPARE(a.ImageIndex, 1);
        QCOMPARE(a.ValueType, MyValueType::vtButton);
        // Durations are in microseconds, so the two-second tone may be off by 0.05 s. The MP3 gets
        // twice that, since its sound is stored in whole frames and the length rarely comes out
        // exact.
        QVERIFY(qAbs(a.MusicDuration - 2000000) < 50000);
        QVERIFY(qAbs(sb.music().at(1).MusicDuration - 1000000) < 100000);
        QCOMPARE(a.MusicFormat, QStringLiteral("pcm_s16le (PCM signed 16-bit little-endian)"));
        QCOMPARE(sb.music().at(1).MusicFormat.left(5), QStringLiteral("mp3 ("));
        // The list column shows a short format name, while the record keeps the codec name with
        // its description.
        QCOMPARE(sb.music().cellText(1, kColFormat), QStringLiteral("MP3"));
        QCOMPARE(sb.music().cellText(0, kColName), QStringLiteral("1.tone.wav"));
        QCOMPARE(sb.music().cellText(0, kColDuration), QStringLiteral("00:00:02"));
        QCOMPARE(a.PictureDelay, qint64(3000000));
        QVERIFY(host.modified > 0);
        QCOMPARE(host.status.audioPanel, QStringLiteral(" 2 "));
    }

    // A text file named .mp3 and a video without sound each stop the batch with their box;
    // the files before them stay and the document counts as modified.
    void musicErrors_data() {
        QTest::addColumn<bool>("silentVideo");
        QTest::newRow("text named mp3") << false;
        QTest::newRow("video without audio") << true;
    }
    // The bad file stands between two good ones. A result of 1 shows both that the first stays and
    // that the batch stops at the error; skipping the bad file would give 2.
    void musicErrors() {
        QFETCH(bool, silentVideo);
        const QString good = dir().filePath("good.wav");
        QVERIFY(testsupport::makeTone(good, 1.0));
        QString bad;
        if (silentVideo) {
            bad = dir().filePath("silent.mp4");
            QVERIFY(testsupport::makeClip(bad, 1.0, 160, 120, false));
        } else {
            bad = sbtest::writeFile(dir(), "notes.mp3", "this is no sound at all\n");
        }
        sbtest::RecordingHost host;
        Storyboard sb(&host);
        sbtest::Boxes boxes;
        QCOMPARE(sb.addMusicFiles({good, bad, good}), 1);
        QCOMPARE(sb.music().count(), 1);
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].kind, skin::MessageKind::Error);
        if (silentVideo) {
            QCOMPARE(boxes.requests[0].text, QStringLiteral("No audio stream in the input file !"));
        } else {
            QVERIFY(boxes.requests[0].text.startsWith(QStringLiteral("Error : ")));
            // "Error : " is eight characters long, so a longer text proves that a reason follows
            // it. The same reason must be the single line in the log.
            QVERIFY(boxes.requests[0].text.size() > 8);
            QCOMPARE(host.logLines.size(), 1);
            QVERIFY(boxes.requests[0].text.endsWith(host.logLines[0]));
        }
        QVERIFY(host.modified > 0);
    }

    // The name is 32 lower-case characters and repeatable for the same file. The content need not
    // be a real clip, and a path without a file still gets a name of full length, different from
    // this one.
    void videoBufferName() {
        const QString path = sbtest::writeFile(dir(), "clip.mp4", "not really a clip");
        const QString name = makeVideoBufferName(path);
        QCOMPARE(name.size(), 32);
        QCOMPARE(name, name.toLower());
        QCOMPARE(makeVideoBufferName(path), name);
        QVERIFY(makeVideoBufferName(dir().filePath("missing.mp4")) != name);
        QCOMPARE(makeVideoBufferName(dir().filePath("missing.mp4")).size(), 32);
    }

    // These files do not exist, so the decision rests on the name alone. Case is ignored, and
    // "pngx" is accepted along with the usual endings.
    void pictureFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("picture");
        QTest::newRow("jpg") << "a.JPG" << true;
        QTest::newRow("jpeg") << "a.jpeg" << true;
        QTest::newRow("pngx counts") << "a.pngx" << true;
        QTest::newRow("mp4") << "a.mp4" << false;
        QTest::newRow("none") << "a" << false;
    }
    void pictureFiles() {
        QFETCH(QString, name);
        QFETCH(bool, picture);
        QCOMPARE(isPictureFile(name), picture);
    }

    // Clip probing on a generated clip: duration, rate, audio defaults.
    void probeClip() {
        const QString clip = dir().filePath("probe.mp4");
        QVERIFY(testsupport::makeClip(clip, 2.0, 320, 240, true));
        // The fields are the path, the size text, the clip flag and the frame rate;
        // makePictureRecord takes the folder for converted buffers as its second argument.
        NewPictureItem item{clip, QStringLiteral("320*240"), true, 25.0};
        const MyRec rec = makePictureRecord(item, dir().path());
        QVERIFY(qAbs(rec.PictureDelay - 2000000) < 100000);
        QCOMPARE(rec.VideoFrameRate, 25.0);
        QVERIFY(rec.hasAudio);
        QVERIFY(rec.keepAudio);
        QCOMPARE(rec.Volume, 100);
        QCOMPARE(rec.Volume0, 50);
        QCOMPARE(rec.CutImageMode, 0);
        // No converted buffer lies in the folder yet, so both flags are false. This part has to
        // run before the buffer file is written below.
        QVERIFY(!rec.NeedConvert);
        QVERIFY(!rec.hasConverted);
        QCOMPARE(rec.VideoBufferFileName, makeVideoBufferName(clip));
        QVERIFY(qAbs(rec.AspectRatio - 4.0 / 3.0) < 0.01);

        // A converted buffer already there: taken, rate 25.
        sbtest::writeFile(dir(), rec.VideoBufferFileName + "100.tmp", "x");
        const MyRec again = makePictureRecord(item, dir().path());
        QVERIFY(again.hasConverted);
        // Finding the buffer sets both flags, although the same clip needed no conversion a moment
        // ago.
        QVERIFY(again.NeedConvert);
        QCOMPARE(again.VideoFrameRate, 25.0);
    }
};

QTEST_MAIN(TestItems)
#include "test_items.moc"

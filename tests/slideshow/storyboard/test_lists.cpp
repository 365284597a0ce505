// The storyboard lists: drop rules, the board's reorder, cell texts, status texts, and the
// removal and clear prompts (only a Yes deletes).

#include "slideshow/decoration/decoration_string.h"
#include "slideshow/storyboard/storyboard.h"
#include "slideshow/storyboard/storyboard_list.h"
#include "slideshow/storyboard/storyboard_totals.h"
#include "storyboard_fixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace storyboard;

// Checks the storyboard's lists through three entry points: the free function dropOrder(), a bare
// StoryboardList or its view, and a whole Storyboard. Slots ending in _data fill the rows that the
// slot of the same name fetches, and the metatype declared here lets DropPosition be a column of
// such a row. music() and picture() build records in memory, while tests that go through
// addPictureFiles() write real images and wait for opening and loading to end before they look at
// cells. RecordingHost keeps what the storyboard reports, and Boxes records the message boxes and
// answers them.
Q_DECLARE_METATYPE(storyboard::DropPosition)

namespace {

// Builds a music record from strings alone; the path under /music/ need not exist. The duration is
// in microseconds, so 1000000 is one second, and tests that only care about order pass 1 and an
// empty format.
MyRec music(const QString& name, qint64 durationUs, const QString& format) {
    MyRec r;
    r.Text = name;
    r.ImageFileName = QStringLiteral("/music/") + name;
    r.OriginalImageFileName = r.ImageFileName;
    r.Id = QStringLiteral("Musics");
    r.MusicDuration = durationUs;
    r.MusicFormat = format;
    return r;
}

// The defaults are 3 s on show and 1 s of transition, so a plain picture takes 4 s of the show.
// ImageSizeW and ImageSizeH are not set here; a test that needs a size sets it on the returned
// record.
MyRec picture(const QString& name, qint64 showUs = 3000000, qint64 transitionUs = 1000000) {
    MyRec r;
    r.Text = name;
    r.ImageFileName = r.OriginalImageFileName = QStringLiteral("/pictures/") + name;
    r.Id = QStringLiteral("Pictrues");
    r.PictureDelay = showUs;
    r.TransitionDelay = transitionUs;
    return r;
}

// Reduces a list to its texts in row order, so one comparison checks count, order and that no
// record was lost or doubled.
QStringList names(const StoryboardList& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.at(i).Text;
    return out;
}

} // namespace

// The class has no fields: each test builds its own lists, storyboard and boxes, so the tests do
// not depend on the order they run in.
class TestLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each order row lists the old row numbers in their new sequence: {0, 3, 1, 2, 4} means old
    // row 3 now stands second.
    void drops_data() {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("target");
        QTest::addColumn<DropPosition>("pos");
        QTest::addColumn<QList<int>>("order");
        // Five rows 0..4.
        QTest::newRow("on a row above: before it")
            << QList<int>{3} << 1 << DropPosition::On << QList<int>{0, 3, 1, 2, 4};
        // On picks the side from the direction of the move: a row coming from above the target
        // lands after it, one from below lands before it. Here 1 is above 3, so it ends up behind
        // 3.
        QTest::newRow("on a row below: after it")
            << QList<int>{1} << 3 << DropPosition::On << QList<int>{0, 2, 3, 1, 4};
        QTest::newRow("above") << QList<int>{4} << 0 << DropPosition::Above
                               << QList<int>{4, 0, 1, 2, 3};
        QTest::newRow("below the last")
            << QList<int>{0} << 4 << DropPosition::Below << QList<int>{1, 2, 3, 4, 0};
        // The result equals putting the rows one at a time directly behind the target: 0 gives 1 2
        // 3 0 4, then 1 goes between 3 and 0 and gives 2 3 1 0 4.
        QTest::newRow("several below: reverse list order after the target")
            << QList<int>{0, 1} << 3 << DropPosition::Below << QList<int>{2, 3, 1, 0, 4};
        QTest::newRow("several above keep their order")
            << QList<int>{2, 4} << 0 << DropPosition::Above << QList<int>{2, 4, 0, 1, 3};
        // The side is chosen for each selected row by itself: 0 comes from above 2 and lands after
        // it, 4 comes from below and lands before it.
        QTest::newRow("several on a middle row")
            << QList<int>{0, 4} << 2 << DropPosition::On << QList<int>{1, 4, 2, 0, 3};
        // The target is not moved relative to itself; only row 1 moves, to just behind 2.
        QTest::newRow("target among the selected stays")
            << QList<int>{1, 2} << 2 << DropPosition::Below << QList<int>{0, 2, 1, 3, 4};
        QTest::newRow("no position: no move")
            << QList<int>{0} << 3 << DropPosition::None << QList<int>{0, 1, 2, 3, 4};
        // A target of -1 stands for no row under the drop, and the order must come back unchanged
        // rather than with the rows sent to an end.
        QTest::newRow("no target: no move")
            << QList<int>{0} << -1 << DropPosition::On << QList<int>{0, 1, 2, 3, 4};
    }
    void drops() {
        QFETCH(QList<int>, selected);
        QFETCH(int, target);
        QFETCH(DropPosition, pos);
        QFETCH(QList<int>, order);
        // First the pure order is checked without a model, so a failure here points at the rule
        // and not at the list.
        const std::vector<int> got = dropOrder(5, {selected.begin(), selected.end()}, target, pos);
        QCOMPARE(QList<int>(got.begin(), got.end()), order);

        // The model follows the same order and keeps each record with its row.
        StoryboardList list(ListKind::Music);
        // Each record is named after its starting row, so the names read after the drop are the
        // old row numbers and can be compared with the same order column.
        for (int i = 0; i < 5; ++i)
            list.append(music(QString::number(i), 1, {}));
        list.drop({selected.begin(), selected.end()}, target, pos);
        QStringList expect;
        for (int i : order)
            expect << QString::number(i);
        QCOMPARE(names(list), expect);
    }

    // Moves one item by index, with the same side rule as a drop on a row: 2 to 0 puts c before a,
    // 0 to 2 puts a behind c.
    void changeListItem_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<QString>("order");
        QTest::newRow("third onto first: before it") << 2 << 0 << "c a b d";
        QTest::newRow("first onto third: after it") << 0 << 2 << "b c a d";
        QTest::newRow("same place") << 1 << 1 << "a b c d";
        // Index 7 lies past the four items; the call must leave the order alone.
        QTest::newRow("out of range") << 1 << 7 << "a b c d";
    }
    void changeListItem() {
        QFETCH(int, selected);
        QFETCH(int, inserted);
        QFETCH(QString, order);
        sbtest::RecordingHost host;
        Storyboard sb(&host);
        for (const char* n : {"a", "b", "c", "d"})
            sb.addNodeToList(picture(QString::fromLatin1(n)), 0);
        sb.changeListItem(selected, inserted);
        QCOMPARE(names(sb.pictures()).join(' '), order);
    }

    // The format cell shows what stands between the first and the second opening parenthesis,
    // trimmed: "mp3 (MP3 (MPEG audio layer 3))" gives MP3. Without a parenthesis the cell is
    // empty.
    void cellTexts_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QString>("formatText");
        QTest::addColumn<QString>("durationText");
        // 185000000 microseconds are 185 s, that is 3 minutes and 5 seconds.
        QTest::newRow("mp3") << "mp3 (MP3 (MPEG audio layer 3))" << qint64(185000000) << "MP3"
                             << "00:03:05";
        QTest::newRow("no parenthesis: empty") << "flac" << qint64(3600000000LL) << ""
                                               << "01:00:00";
        // 999999 microseconds is just short of a second and still shows 00:00:00, so the duration
        // is cut to whole seconds and not rounded.
        QTest::newRow("lower case made upper")
            << "aac (AAC (Advanced Audio Coding))" << qint64(999999) << "AAC"
            << "00:00:00";
    }
    void cellTexts() {
        QFETCH(QString, format);
        QFETCH(qint64, duration);
        QFETCH(QString, formatText);
        QFETCH(QString, durationText);
        StoryboardList list(ListKind::Music);
        // A filler row comes first so that the tested record sits at index 1; its name cell then
        // reads "2.", which shows that the number is the row index plus one.
        list.append(music("x.mp3", 1, {}));
        list.append(music("song.mp3", duration, format));
        QCOMPARE(list.cellText(1, kColName), QStringLiteral("2.song.mp3"));
        QCOMPARE(list.cellText(1, kColFormat), formatText);
        QCOMPARE(list.cellText(1, kColDuration), durationText);
        // The delete column has no text; its meaning reaches the user through the tooltip checked
        // next.
        QCOMPARE(list.cellText(1, kColDelete), QString());
        QCOMPARE(list.data(list.index(1, kColDelete), Qt::ToolTipRole).toString(),
                 QStringLiteral("音楽ファイルを削除"));
        // A picture record shows no text, even in the music model.
        StoryboardList pictures(ListKind::Pictures);
        pictures.append(picture("p.jpg"));
        QCOMPARE(pictures.cellText(0, kColName), QString());
    }

    void statusTexts() {
        StoryboardList pictures(ListKind::Pictures);
        pictures.append(picture("a.jpg", 3000000, 1000000));
        pictures.append(picture("b.jpg", 5000000, 1600000));
        // The clip gets no transition time, so it adds exactly its 10 s to the total, and it is
        // the only record with a size.
        MyRec clip = picture("c.mp4", 10000000, 0);
        clip.isVideo = true;
        clip.hasAudio = clip.keepAudio = true;
        clip.ImageSizeW = 640;
        clip.ImageSizeH = 480;
        pictures.append(clip);
        StoryboardList songs(ListKind::Music);
        songs.append(music("s.mp3", 62500000, {}));
        const PictureTotals p = pictureTotals(pictures);
        const MusicTotals m = musicTotals(songs);
        QCOMPARE(p.itemCount, 3);
        QCOMPARE(p.clipCount, 1);
        // Show and transition times of all three items are summed, the clip included: 3 + 1 + 5 +
        // 1.6 + 10 + 0 = 20.6 s.
        QCOMPARE(p.videoDurationUs, qint64(20600000));
        QCOMPARE(p.clipDurationUs, qint64(10000000));
        QCOMPARE(p.keptAudioCount, 1);
        // The two pictures have no size set, so the reference size can only come from the clip.
        QCOMPARE(QSize(p.referenceWidth, p.referenceHeight), QSize(640, 480));
        // The namespace is spelled out because this slot has the same name and would hide the free
        // function.
        const StatusTexts s = storyboard::statusTexts(p, m);
        // The image panel counts pictures without clips: 3 items less 1 clip gives 2. The clip is
        // counted in the video panel instead.
        QCOMPARE(s.imagePanel, QStringLiteral(" 2 "));
        QCOMPARE(s.videoPanel, QStringLiteral(" 1 "));
        QCOMPARE(s.audioPanel, QStringLiteral(" 1 "));
        QCOMPARE(s.inputImageTime, QStringLiteral("画像の表示時間: 20.6 秒 ( 画像 2 枚 )"));
        // 62500000 microseconds are 62.5 s, shown as 1 minute and 2.5 seconds with one decimal.
        QCOMPARE(s.inputAudioTime, QStringLiteral("音楽の再生時間: 1 分 2.5 秒 ( ファイル 1 個 )"));

        // Totals of empty lists must still give a readable 0 and not an empty panel.
        const StatusTexts empty = storyboard::statusTexts({}, {});
        QCOMPARE(empty.audioPanel, QStringLiteral(" 0 "));
    }

    // Every removal and clear: a box closed without Yes deletes nothing; Yes deletes.
    void prompts_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<skin::Button>("answer");
        QTest::addColumn<bool>("removes");
        // The position of a name is the command number used by the switch in prompts(), so both
        // must be kept in the same order; the last one, 6, is handled by the default branch.
        const char* names[] = {"selected pictures", "selected music", "music icon", "hover remove",
                               "clear pictures",    "clear music",    "clear all"};
        for (int c = 0; c < 7; ++c) {
            QTest::newRow(qPrintable(QString::fromLatin1(names[c]) + " / closed"))
                << c << skin::Button::Cancel << false;
            QTest::newRow(qPrintable(QString::fromLatin1(names[c]) + " / No"))
                << c << skin::Button::No << false;
            QTest::newRow(qPrintable(QString::fromLatin1(names[c]) + " / Yes"))
                << c << skin::Button::Yes << true;
        }
    }
    // Every command runs on the same setup of two pictures and two songs, and must ask exactly
    // once, report by its return value whether it deleted, and tell the host of a change only when
    // it did.
    void prompts() {
        QFETCH(int, command);
        QFETCH(skin::Button, answer);
        QFETCH(bool, removes);
        QTemporaryDir tmp;
        sbtest::RecordingHost host;
        Storyboard sb(&host);
        const QStringList files{sbtest::makePicture(QDir(tmp.path()), "a.png", 40, 30),
                                sbtest::makePicture(QDir(tmp.path()), "b.png", 40, 30)};
        sb.addPictureFiles(files);
        // The pictures are opened in the background; going on before both flags are clear could
        // mean running the command on a half filled board.
        QTRY_VERIFY(!sb.opening() && !sb.board().loading());
        sb.addMusicNodeToList(music("m1.mp3", 1000000, {}));
        sb.addMusicNodeToList(music("m2.mp3", 1000000, {}));
        // Gives command 0 its selection: the second cell, b.png. Without it that command would
        // meet the no-selection notice tested in removeWithoutSelection().
        sb.board().setHighlighted(1, true);
        const int picturesBefore = sb.pictures().count();
        const int musicBefore = sb.music().count();
        // Cleared after the setup so that the later check sees only changes made by the command
        // itself.
        host.modified = 0;

        // Created after the setup, so its requests hold only the box of the command under test.
        sbtest::Boxes boxes(answer);
        bool done = false;
        switch (command) {
        case 0:
            done = sb.removeSelectedImages();
            break;
        case 1:
            done = sb.removeSelectedAudio({0});
            break;
        case 2:
            done = sb.deleteMusicByIcon(1);
            break;
        case 3:
            done = sb.removeCellAsked(0);
            break;
        case 4:
            done = sb.clearAllImages();
            break;
        case 5:
            done = sb.clearAllAudios();
            break;
        default:
            done = sb.clearAllLists(true);
            break;
        }
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].kind, skin::MessageKind::Confirmation);
        QCOMPARE(done, removes);
        // The losses of both lists are added up, which lets one check serve commands that touch
        // pictures, music or both. How many records go differs from command to command, so only
        // more than none is required.
        const int removed =
            (picturesBefore - sb.pictures().count()) + (musicBefore - sb.music().count());
        QCOMPARE(removed > 0, removes);
        QCOMPARE(host.modified > 0, removes);
        // Board and picture list stay in step whatever happened.
        QCOMPARE(sb.board().count(), sb.pictures().count());
        // The icon of row 1 was used, so the question must name m2.mp3, the second song.
        if (command == 2 && removes)
            QCOMPARE(boxes.requests[0].text,
                     QStringLiteral("m2.mp3 音楽ファイルを削除してもよろしいですか？"));
        // b.png was the highlighted cell, so a.png must be the one left.
        if (command == 0 && removes)
            QCOMPARE(sb.board().paths(), QStringList{files[0]});
    }

    // With nothing selected the user gets a notice and no question. The answer is set to Yes on
    // purpose: even then nothing may be deleted, and both calls return false.
    void removeWithoutSelection() {
        sbtest::RecordingHost host;
        Storyboard sb(&host);
        sb.addMusicNodeToList(music("m.mp3", 1, {}));
        sbtest::Boxes boxes(skin::Button::Yes);
        QVERIFY(!sb.removeSelectedImages());
        QVERIFY(!sb.removeSelectedAudio({}));
        QCOMPARE(boxes.requests.size(), 2);
        QCOMPARE(boxes.requests[0].kind, skin::MessageKind::Information);
        QCOMPARE(boxes.requests[0].text,
                 QStringLiteral("Select one or more files in the list and then remove them."));
        QCOMPARE(sb.music().count(), 1);
    }

    // The warning of an item a restore could not load counts files from 1.
    void removeImageWarningNumber() {
        sbtest::RecordingHost host;
        Storyboard sb(&host);
        sb.addNodeToList(picture("first.jpg"), 0);
        sb.addNodeToList(picture("second.jpg"), 0);
        sbtest::Boxes boxes;
        // Index 0 must appear as file 1 in the text, and the item is removed although no Yes was
        // given, since this box only informs.
        sb.removeImageFromList(0, true);
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(boxes.requests[0].text.startsWith(
            QStringLiteral("ドキュメントを開く時に、第1 個ファイル“first.jpg”")));
        QVERIFY(boxes.requests[0].text.contains(QStringLiteral("\r\nファイルを改めて")));
        QCOMPARE(names(sb.pictures()), QStringList{"second.jpg"});
    }

    // Deleting the last music item leaves the status showing none.
    void statusAfterLastMusic() {
        sbtest::RecordingHost host;
        Storyboard sb(&host);
        sb.addMusicNodeToList(music("m.mp3", 1, {}));
        sbtest::Boxes boxes(skin::Button::Yes);
        QVERIFY(sb.deleteMusicByIcon(0));
        QCOMPARE(host.status.audioPanel, QStringLiteral(" 0 "));
    }

    // Replacing a picture: a readable file takes the item's place with its size; a broken
    // one shows the error box and changes nothing; a clip is not replaced.
    void replacePicture() {
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        sbtest::RecordingHost host;
        Storyboard sb(&host);
        sb.addPictureFiles({sbtest::makePicture(dir, "old.png", 40, 30)});
        QTRY_VERIFY(!sb.opening() && !sb.board().loading());
        // The size differs from the 40 by 30 of the old file, so a record or cell that kept the
        // old values would be noticed.
        const QString fresh = sbtest::makePicture(dir, "new.png", 640, 360);
        QVERIFY(sb.replaceItemFile(0, fresh));
        QCOMPARE(sb.pictures().at(0).OriginalImageFileName, fresh);
        QCOMPARE(sb.pictures().at(0).ImageFileName, fresh);
        QCOMPARE(QSize(sb.pictures().at(0).ImageSizeW, sb.pictures().at(0).ImageSizeH),
                 QSize(640, 360));
        QCOMPARE(sb.board().cell(0).path, fresh);
        QCOMPARE(sb.board().cell(0).sizeText, QStringLiteral("640*360"));

        sbtest::Boxes boxes;
        // The name ends in .png but the content is plain text, so the failure has to come from
        // reading the file and not from its extension.
        const QString broken = sbtest::writeFile(dir, "broken.png", "no picture");
        QVERIFY(!sb.replaceItemFile(0, broken));
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(boxes.requests[0].text.startsWith(broken));
        // Record and cell must both still hold the earlier replacement; a change to just one would
        // put board and list out of step.
        QCOMPARE(sb.pictures().at(0).ImageFileName, fresh);
        QCOMPARE(sb.board().cell(0).path, fresh);

        // The file passed next is readable and was accepted before, so the refusal can only come
        // from this flag.
        sb.pictures().at(0).isVideo = true;
        QVERIFY(!sb.replaceItemFile(0, fresh));
    }

    // A click on the delete icon of a music row asks the storyboard, it does not delete.
    void deleteIconClick() {
        StoryboardList list(ListKind::Music);
        for (int i = 0; i < 3; ++i)
            list.append(music(QString::number(i), 1, {}));
        StoryboardListView view;
        view.setModel(&list);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy clicked(&view, &StoryboardListView::deleteClicked);
        // Mouse events of an item view go to its viewport, and visualRect() gives viewport
        // coordinates, so the click is sent there.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          view.visualRect(list.index(1, kColDelete)).center());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked[0][0].toInt(), 1);
        // A click in another column selects the row as usual and must not add a second signal.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          view.visualRect(list.index(2, kColName)).center());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(list.count(), 3);
        QCOMPARE(view.selectedRows(), std::vector<int>{2});
    }

    // Description marks: shown with the first enabled timed caption's text, never for clips.
    void descriptionMarks() {
        QTemporaryDir tmp;
        sbtest::RecordingHost host;
        Storyboard sb(&host);
        QStringList files;
        for (int i = 0; i < 3; ++i)
            files << sbtest::makePicture(QDir(tmp.path()), QStringLiteral("d%1.png").arg(i), 30,
                                         20);
        sb.addPictureFiles(files);
        QTRY_VERIFY(!sb.opening() && !sb.board().loading());
        decoration::CaptionEntry off;
        off.enabled = false;
        off.text = QStringLiteral("hidden");
        // Its enabled flag is not touched, so the test relies on a new CaptionEntry being enabled.
        decoration::CaptionEntry on;
        on.text = QStringLiteral("夕焼け");
        // The disabled caption stands first, so showing the second one's text proves that disabled
        // entries are skipped and not just the first one taken.
        const QString texts = decoration::writeCaptions({off, on});
        sb.pictures().at(0).VideoAddTexts = texts;
        sb.pictures().at(1).VideoAddTexts = texts;
        // Item 1 has the same captions as item 0 and differs only in being a clip, while item 2
        // has no captions at all; neither may show a mark.
        sb.pictures().at(1).isVideo = true;
        // The records were edited directly, so the board is brought up to date by this call before
        // the cells are read.
        sb.updateDescription();
        QVERIFY(sb.board().cell(0).markVisible);
        QCOMPARE(sb.board().cell(0).markText, QStringLiteral("夕焼け"));
        QVERIFY(!sb.board().cell(1).markVisible);
        QVERIFY(!sb.board().cell(2).markVisible);
        QVERIFY(sb.checkDescription());
        // The mark moves with its item.
        sb.changeListItem(0, 2);
        QVERIFY(sb.board().cell(2).markVisible);
        QVERIFY(!sb.board().cell(0).markVisible);
    }

    // Checks that Rotate stays a multiple of 90 below 360. Code 2 adds 90, code 3 takes 90 away,
    // code 4 adds 180 and code 0 flips horizontally. The storyboard has no host here, so these
    // calls must work without one.
    void flipsAndTurns() {
        Storyboard sb(nullptr);
        sb.addNodeToList(picture("p.jpg"), 0);
        // Four quarter turns make 360, which must be stored as 0.
        for (int i = 0; i < 4; ++i)
            sb.flipOrRotate(0, 2, false);
        QCOMPARE(sb.pictures().at(0).Rotate, 0);
        // Going back from 0 wraps to 270 and not to -90; the next quarter turn forward brings it
        // to 0 again.
        sb.flipOrRotate(0, 3, false);
        QCOMPARE(sb.pictures().at(0).Rotate, 270);
        sb.flipOrRotate(0, 2, false);
        QCOMPARE(sb.pictures().at(0).Rotate, 0);
        sb.flipOrRotate(0, 4, false);
        QCOMPARE(sb.pictures().at(0).Rotate, 180);
        sb.flipOrRotate(0, 0, true);
        QVERIFY(sb.pictures().at(0).FlipHorizontal);
    }
};

QTEST_MAIN(TestLists)
#include "test_lists.moc"

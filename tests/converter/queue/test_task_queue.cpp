// The queue's rules: ticks and check-all, column texts, renaming with its refusals, reordering,
// removing by node kind, the audio chooser with the options it gives, and a profile choice
// carried into the selected tasks.

#include "converter/queue/profile_change.h"
#include "converter/queue/queue_model.h"
#include "converter/queue/task_queue.h"
#include "option_cases.h"

#include <QMimeData>
#include <QTest>

using namespace queue;

namespace {

// Builds small queues in memory and checks how TaskQueue, QueueModel and the profile and audio
// functions change them. The fixture creates nodes through makeQueueNode and hands them to the
// queue, which owns them, while the tests keep plain pointers to look at the records afterwards.
// Changes go either straight to the queue or through the model, which passes ticks, drags and
// renames on. File existence is given to the functions as a callback, so no real files are needed.
struct Q {
    TaskQueue queue;
    NodeCounters counters;

    // Makes one node whose paths all follow from its caption: "a" reads /in/a.mp4 and writes
    // /out/a.mp4. Tests hold on to the returned pointer while adding and moving more nodes, so a
    // node must keep its address for as long as it is in the queue.
    QueueNode* node(int kind, const QString& caption, QueueNode* parent = nullptr,
                    bool merged = false, double lengthUs = 0) {
        MyRec t;
        t.ImageIndex = kind;
        t.Caption = caption;
        t.Merged = merged;
        t.InputFileName = "/in/" + caption + ".mp4";
        t.InputLength = lengthUs;
        t.Length = lengthUs;
        t.FileExt = ".mp4";
        MyRec r = makeQueueNode(t, counters);
        r.OutputFileName = "/out/" + caption + ".mp4";
        // A disc gets no OutFileSet, so code that walks the nodes must not reach for task settings
        // on it.
        if (kind != kNodeDvdDisc) {
            r.OutFileSet = std::make_unique<OutFileSet>();
            r.OutFileSet->FileName = r.InputFileName;
        }
        // A group or disc lists the input files of its children; the remove test relies on this
        // list shrinking with them. It is filled before the record is moved into the queue, since
        // r is no longer usable after that.
        if (parent)
            parent->rec.InputFileNameList << r.InputFileName;
        return queue.append(std::move(r), parent);
    }
    QStringList captions() const {
        QStringList out;
        // Children are indented by two spaces, so one flat list shows both order and nesting.
        queue.forEach([&](QueueNode& n) { out << QString(n.parent ? "  " : "") + n.rec.Caption; });
        return out;
    }
};

} // namespace

// Each slot starts from a queue and counters of its own, or from a bare record, so the slots do
// not depend on the order in which they run.
class TestTaskQueue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // After a run: waiting, preparing and failed tasks are ready again, a task still handed
    // over is ticked again, counters and stop marks are cleared.
    // A chosen profile reaches the selected tasks (not a disc, not a merge member, not an
    // unselected task): profile and indexes, extension, size, H.264 mark and a new output name,
    // unique against the other outputs and the disk. The node's own old name is no obstacle.
    void profileChoiceReachesSelectedTasks() {
        Q q;
        const QString mp4 = optioncases::profile("mp4", "MP4", "Original", "H264", "Original",
                                                 "1500", "44100", "AAC", "2", "128");
        const QString avi = optioncases::profile("avi", "AVI", "640*480", "mpeg4", "25", "1200",
                                                 "44100", "MP3", "2", "128");
        QueueNode* a = q.node(kNodeFile, "a", nullptr, false, 8000000);
        QueueNode* b = q.node(kNodeFile, "b", nullptr, false, 4000000);
        QueueNode* other = q.node(kNodeFile, "other");
        QueueNode* disc = q.node(kNodeDvdDisc, "disc");
        QueueNode* group = q.node(kNodeMergeGroup, "group");
        QueueNode* member = q.node(kNodeFile, "member", group, true);
        // The disc is left out of this loop because it has no OutFileSet.
        for (QueueNode* n : {a, b, other, group, member})
            n->rec.OutFileSet->ProfileStr = mp4;
        // Another task already writes a.avi, and b.avi exists on disk.
        other->rec.OutputFileName = "/out/a.avi";
        // Only /out/b.avi counts as existing. The callback decides by full path, so the same file
        // name in another folder is free.
        auto exists = [](const QString& path) { return path == "/out/b.avi"; };
        QList<QueueNode*> told;
        q.queue.nodeChanged = [&](QueueNode* n) { told << n; };

        ProfileChoice choice{avi, 0, 3, false};
        // Selected are two files, a disc, a group and a member of that group. The disc and the
        // member are passed over, the rest is returned in order of selection and reported once
        // each through nodeChanged.
        const std::vector<QueueNode*> changed =
            applyProfileChoice(q.queue, {a, b, disc, group, member}, choice, "/new/", exists);
        QCOMPARE(changed, (std::vector<QueueNode*>{a, b, group}));
        QCOMPARE(told, (QList<QueueNode*>{a, b, group}));
        for (QueueNode* n : changed) {
            QCOMPARE(n->rec.OutFileSet->ProfileStr, avi);
            QCOMPARE(n->rec.OutFileSet->cbxProfile1ItemIndex, 0);
            QCOMPARE(n->rec.OutFileSet->cbxProfile2ItemIndex, 3);
            QCOMPARE(n->rec.FileExt, QString(".avi"));
            QVERIFY(!n->rec.IsH264);
            QCOMPARE(n->rec.OutFileSet->OutputFileName, n->rec.OutputFileName);
        }
        // 1328 kbit/s over 8 s and over 4 s.
        QCOMPARE(a->rec.OutputSize, QString("1.30MB"));
        QCOMPARE(b->rec.OutputSize, QString("0.65MB"));
        // The new folder; a.avi is taken by another node only in the old one.
        QCOMPARE(a->rec.OutputFileName, QString("/new/a.avi"));
        QCOMPARE(b->rec.OutputFileName, QString("/new/b.avi"));
        QCOMPARE(member->rec.OutFileSet->ProfileStr, mp4);
        QCOMPARE(other->rec.OutFileSet->ProfileStr, mp4);

        // In the old folder the taken names are stepped around; choosing again keeps a's own.
        applyProfileChoice(q.queue, {a, b}, choice, "/out/", exists);
        // The two tasks are blocked for different reasons: a.avi is the output of another queue
        // entry, b.avi is a file on disk. Both get the suffix _1.
        QCOMPARE(a->rec.OutputFileName, QString("/out/a_1.avi"));
        QCOMPARE(b->rec.OutputFileName, QString("/out/b_1.avi"));
        // The node now holds /out/a_1.avi itself. If its own name counted as taken, every repeated
        // choice would push the number up.
        applyProfileChoice(q.queue, {a}, choice, "/out/", exists);
        QCOMPARE(a->rec.OutputFileName, QString("/out/a_1.avi"));

        // Back to H.264; the settings window's own profile is kept and followed.
        applyProfileChoice(q.queue, {a}, ProfileChoice{mp4, 0, 0, false}, "/out/", exists);
        QVERIFY(a->rec.IsH264);
        // No entry writes /out/a.mp4 and the callback does not report it, yet the suffix stays:
        // the new name follows the current output name, not the caption.
        QCOMPARE(a->rec.OutputFileName, QString("/out/a_1.mp4"));
        // The record is given the other profile by hand, so that it differs from the choice passed
        // next with its last flag set.
        b->rec.OutFileSet->ProfileStr = mp4;
        applyProfileChoice(q.queue, {b}, ProfileChoice{avi, 2, 2, true}, "/out/", exists);
        QCOMPARE(b->rec.OutFileSet->ProfileStr, mp4);
        // The index is still the 0 from the earlier choice, not the 2 passed here. Extension and
        // H.264 mark, however, are worked out again from the kept profile.
        QCOMPARE(b->rec.OutFileSet->cbxProfile1ItemIndex, 0);
        QCOMPARE(b->rec.FileExt, QString(".mp4"));
        QVERIFY(b->rec.IsH264);

        // Of these four combinations only false, true, false lets a choice through; each of the
        // other three changes a single argument and must block it.
        QVERIFY(profileChoiceApplies(false, true, false));
        QVERIFY(!profileChoiceApplies(true, true, false));
        QVERIFY(!profileChoiceApplies(false, false, false));
        QVERIFY(!profileChoiceApplies(false, true, true));
    }

    void resetAfterARun() {
        Q q;
        QueueNode* failed = q.node(kNodeFile, "failed");
        QueueNode* done = q.node(kNodeFile, "done");
        QueueNode* waiting = q.node(kNodeFile, "waiting");
        failed->rec.Progress = -4;
        failed->rec.RetryTimes = 3;
        failed->rec.UseStoped = true;
        done->rec.Progress = 100;
        // An index of 0 or above means the task is still handed over. That, and not its progress
        // of 100, is what brings the tick back.
        done->rec.TaskIndex = 0;
        done->rec.CurSecond = 65000;
        done->rec.checkState = CheckState::Unchecked;
        waiting->rec.Progress = -3;
        q.queue.resetTaskNodes();
        QCOMPARE(failed->rec.Progress, -1.0);
        QCOMPARE(int(failed->rec.RetryTimes), 0);
        QVERIFY(!failed->rec.UseStoped);
        QCOMPARE(waiting->rec.Progress, -1.0);
        QVERIFY(done->isChecked());
        QCOMPARE(done->rec.TaskIndex, -1);
        // A finished task keeps its 100, while -3 and -4 go back to -1, the value for ready.
        QCOMPARE(done->rec.Progress, 100.0);
        // 65000 is in milliseconds and gives 65 s, shown as 01:05. The total is 00:00 because the
        // node was made with length 0.
        QCOMPARE(done->rec.elespTime, QString("01:05 / 00:00"));
    }

    void ticksAndCheckAll() {
        Q q;
        QueueNode* disc = q.node(kNodeDvdDisc, "disc");
        QueueNode* title = q.node(kNodeDvdTitle, "title", disc);
        QueueNode* chapter = q.node(kNodeDvdChapter, "chapter", disc);
        QueueNode* a = q.node(kNodeFile, "a");
        // The disc has no check box and the chapter starts unticked, and neither keeps the queue
        // from counting as fully ticked.
        QVERIFY(q.queue.isCheckedAllRootNode()); // an unticked chapter does not count
        QVERIFY(!chapter->isChecked() && title->isChecked() && !disc->hasCheckBox());
        QVERIFY(q.queue.setChecked(*a, false, false));
        QVERIFY(!q.queue.isCheckedAllRootNode());
        QVERIFY(q.queue.anyChecked());
        // Ticking all brings back the file but leaves the chapter alone, so a chapter is never
        // pulled into a run by check-all.
        q.queue.setAllChecked(true);
        QVERIFY(a->isChecked() && !chapter->isChecked());
        // A task handed to an encoder keeps its tick during the run.
        a->rec.Converted = true;
        // The last argument says whether a run is going on. With it set, unticking a task already
        // marked Converted is refused and the result is false; without it the same call succeeds.
        QVERIFY(!q.queue.setChecked(*a, false, true));
        QVERIFY(q.queue.setChecked(*a, false, false));
        q.queue.setAllChecked(false);
        QVERIFY(!q.queue.anyChecked() || chapter->isChecked());
        QCOMPARE(int(q.queue.checkedTasks().size()), 0);
    }

    void columnTexts() {
        Q q;
        q.node(kNodeFile, "first", nullptr, false, 65500000);
        // 3723000000 microseconds are 3723 s, that is 1 h, 2 min and 3 s.
        QueueNode* b = q.node(kNodeFile, "second", nullptr, false, 3723000000);
        b->rec.OutFileSet->SubtitleEnabled = true;
        b->rec.OutFileSet->SubtitleFile = "/in/second.srt";
        // The number in front is the position in the queue, counted from 1, and not the node's ID.
        QCOMPARE(q.queue.columnText(*b, 0), QString("2.second.mp4"));
        QCOMPARE(q.queue.columnText(*b, 1), QString("1:02:03"));
        QCOMPARE(q.queue.columnText(*b, 2), QString("second.mp4"));
        QCOMPARE(q.queue.columnText(*b, 3), QString("Ready"));
        // Negative progress values are states with their own text: -1 shows Ready, -2 shows
        // initializing. A real percentage such as 40 leaves the text of this column empty.
        b->rec.Progress = -2;
        QCOMPARE(q.queue.columnText(*b, 3), QString("initializing..."));
        b->rec.Progress = 40;
        QCOMPARE(q.queue.columnText(*b, 3), QString());
        QCOMPARE(q.queue.columnText(*b, 6), QString("second.srt"));
        q.queue.setChecked(*b, false, false);
        // An unticked task produces no output, so its output columns show a dash and the output
        // hint is empty. The input hint still gives the full path.
        QCOMPARE(q.queue.columnText(*b, 2), QString("-"));
        QCOMPARE(q.queue.columnText(*b, 4), QString("-"));
        QVERIFY(q.queue.hintText(*b, 2).isEmpty());
        QCOMPARE(q.queue.hintText(*b, 0), QString("/in/second.mp4"));
        // The model shows the same texts and the tick.
        QueueModel model(q.queue);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(0, 0).data().toString(), QString("1.first.mp4"));
        QCOMPARE(model.index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // The tick is set through the model but checked on the node itself, which shows that the
        // model keeps no copy of the state.
        QVERIFY(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(b->isChecked());
    }

    void rename_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("renamed");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain") << "new" << true << "";
        QTest::newRow("japanese") << "変換後" << true << "";
        QTest::newRow("colon") << "a:b" << false << "File name contains invalid characters";
        // A slash would turn the name into a path to another folder, so it is refused like any
        // other forbidden character.
        QTest::newRow("slash") << "a/b" << false << "invalid characters";
        QTest::newRow("empty") << "" << false << "invalid characters";
        QTest::newRow("dot dot") << ".." << false << "invalid characters";
        // Refused because another queue entry already writes /out/other.mp4, even though the
        // callback does not report that file as existing.
        QTest::newRow("other entry") << "other" << false << "other.mp4 : The file has been in";
        QTest::newRow("on disk") << "ondisk" << false << "has been in the list or existed";
        // Entering the current name counts as success, although the name is then taken by this
        // very node.
        QTest::newRow("same name") << "mine" << true << "";
    }
    void rename() {
        QFETCH(QString, text);
        QFETCH(bool, renamed);
        QFETCH(QString, message);
        Q q;
        QueueNode* mine = q.node(kNodeFile, "mine");
        q.node(kNodeFile, "other");
        // The text is a bare name: the queue adds the folder passed here and the extension of the
        // task, then asks the callback about the full path.
        const RenameOutcome r = q.queue.renameOutput(
            *mine, text, "/out/", [](const QString& p) { return p == "/out/ondisk.mp4"; });
        QCOMPARE(r.renamed, renamed);
        QVERIFY2(r.message.contains(message), qPrintable(r.message));
        QCOMPARE(mine->rec.OutputFileName,
                 renamed ? "/out/" + text + ".mp4" : QString("/out/mine.mp4"));
        // The fixture leaves this field empty, so it shows whether the rename wrote to the task
        // settings. Neither a refusal nor an unchanged name may write to it.
        QCOMPARE(mine->rec.OutFileSet->OutputFileName.isEmpty(), !renamed || text == "mine");
    }

    // The view's drag inside the queue and its in-place editor of the output column go
    // through the model to the queue's rules.
    void modelDragAndRename() {
        Q q;
        QueueNode* a = q.node(kNodeFile, "a");
        q.node(kNodeFile, "b");
        QueueNode* c = q.node(kNodeFile, "c");
        QueueModel model(q.queue);
        bool running = false;
        model.converting = [&] { return running; };
        std::unique_ptr<QMimeData> data(model.mimeData({model.indexOf(c)}));
        // The queue moves the node itself, yet the drop returns false. With true, a Qt item view
        // would take the move as finished and remove the dragged row from the source, which here
        // is the same queue.
        QVERIFY(model.dropMimeData(data.get(), Qt::MoveAction, 0, 0, QModelIndex()) == false);
        QCOMPARE(q.captions(), (QStringList{"c", "a", "b"}));
        // No drag starts from the output column; it edits the output's name instead.
        QVERIFY(!(model.flags(model.indexOf(a, 2)) & Qt::ItemIsDragEnabled));
        QVERIFY(model.flags(model.indexOf(a, 2)) & Qt::ItemIsEditable);
        // The editor starts with the bare name: /out/a.mp4 is offered as a, without folder and
        // extension.
        QCOMPARE(model.data(model.indexOf(a, 2), Qt::EditRole).toString(), QString("a"));
        QString asked;
        // The model does not rename by itself. It passes the node and the new text to this
        // callback, whose answer becomes the result of setData.
        model.rename = [&](QueueNode* n, const QString& text) {
            asked = n->rec.Caption + ":" + text;
            return true;
        };
        QVERIFY(model.setData(model.indexOf(a, 2), "holiday", Qt::EditRole));
        QCOMPARE(asked, QString("a:holiday"));
        // While converting nothing moves and nothing is renamed.
        running = true;
        QVERIFY(!(model.flags(model.indexOf(a, 2)) & Qt::ItemIsEditable));
        std::unique_ptr<QMimeData> again(model.mimeData({model.indexOf(a)}));
        model.dropMimeData(again.get(), Qt::MoveAction, 0, 0, QModelIndex());
        QCOMPARE(q.captions(), (QStringList{"c", "a", "b"}));
    }

    void reorder_data() {
        QTest::addColumn<QList<int>>("moving");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("order");
        QTest::newRow("above") << QList<int>{3} << 1 << int(DropPosition::Above) << "adbc";
        // Dropping on a node depends on the direction: coming from below, d lands in front of b.
        QTest::newRow("on, from below") << QList<int>{3} << 1 << int(DropPosition::On) << "adbc";
        // Coming from above, a lands behind c. Both cases leave the moved node in the place the
        // target had.
        QTest::newRow("on, from above") << QList<int>{0} << 2 << int(DropPosition::On) << "bcad";
        // Several nodes move as a block and keep their order: a and b go behind d and give cdab.
        QTest::newRow("below, two") << QList<int>{0, 1} << 3 << int(DropPosition::Below) << "cdab";
        // The -1 stands for the child node x. Dropping a top-level node on a child changes
        // nothing.
        QTest::newRow("onto a child") << QList<int>{0} << -1 << int(DropPosition::On) << "abcd";
    }
    void reorder() {
        QFETCH(QList<int>, moving);
        QFETCH(int, target);
        QFETCH(int, position);
        QFETCH(QString, order);
        Q q;
        std::vector<QueueNode*> tops;
        for (const char* c : {"a", "b", "c", "d"})
            tops.push_back(q.node(kNodeFile, c));
        QueueNode* child = q.node(kNodeFile, "x", tops[1], true);
        std::vector<QueueNode*> sel;
        for (int i : moving)
            sel.push_back(tops[size_t(i)]);
        q.queue.moveNodes(sel, target < 0 ? child : tops[size_t(target)], DropPosition(position));
        QString got;
        for (int i = 0; i < q.queue.topLevelCount(); ++i)
            got += q.queue.topLevel(i)->rec.Caption;
        QCOMPARE(got, order);
    }

    void remove_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QStringList>("left");
        // With its last title gone the disc would be an empty shell, so it goes as well.
        QTest::newRow("only title takes its disc")
            << "t" << QStringList{"a", "g", "  m1", "  m2", "  m3", "h", "  n1", "  n2"};
        QTest::newRow("one of three members")
            << "m1" << QStringList{"disc", "  t", "a", "g", "  m2", "  m3", "h", "  n1", "  n2"};
        // A merge needs at least two files. Removing one of two takes the whole group away,
        // including the member that is left.
        QTest::newRow("one of two members takes the group")
            << "n1" << QStringList{"disc", "  t", "a", "g", "  m1", "  m2", "  m3"};
        QTest::newRow("a file") << "a" << QStringList{"disc", "  t", "g",    "  m1", "  m2",
                                                      "  m3", "h",   "  n1", "  n2"};
    }
    void remove() {
        QFETCH(QString, which);
        QFETCH(QStringList, left);
        Q q;
        QueueNode* disc = q.node(kNodeDvdDisc, "disc");
        q.node(kNodeDvdTitle, "t", disc);
        q.node(kNodeFile, "a");
        // The length of 9 matches three members of 3 each, so the total can be followed when one
        // of them is removed.
        QueueNode* g = q.node(kNodeMergeGroup, "g", nullptr, false, 9);
        for (const char* m : {"m1", "m2", "m3"})
            q.node(kNodeFile, m, g, true, 3);
        QueueNode* h = q.node(kNodeMergeGroup, "h");
        for (const char* m : {"n1", "n2"})
            q.node(kNodeFile, m, h, true, 1);
        QueueNode* target = nullptr;
        q.queue.forEach([&](QueueNode& n) {
            if (n.rec.Caption == which)
                target = &n;
        });
        q.queue.remove({target});
        QCOMPARE(q.captions(), left);
        if (which == "m1") {
            // After m1 is gone the group covers two members: 3 + 3 = 6, with two input files.
            QCOMPARE(g->rec.Length, 6.0);
            QCOMPARE(g->rec.InputFileNameList.size(), 2);
        }
    }

    void audioChooser() {
        QCOMPARE(audioChooserItems({}), QStringList{"No Audio"});
        QCOMPARE(audioChooserItems({"aac, 2ch [x1]"}),
                 (QStringList{"aac, 2ch [x1]", "Disable audio"}));
        // Two tracks give four items: the tracks at 0 and 1, keeping all original tracks at 2 and
        // disabling audio at 3. With a single track there is no keep-all item, so disabling moves
        // up to 1.
        QCOMPARE(audioChooserItems({"a, 2ch [x1]", "b, 6ch [x2]"}).size(), 4);
        // The whole number before "ch" has to be read, 12 and not 2.
        QCOMPARE(channelsOfTrackText("English, dts, 12ch [x1f]"), 12);
        // A track without a language starts with a comma, which must not upset the search for the
        // channel count.
        QCOMPARE(channelsOfTrackText(", aac, 2ch [x1]"), 2);
        QCOMPARE(channelsOfTrackText("no channels"), -1);
        // The number after the x is hexadecimal: x1f is stream 31.
        QCOMPARE(streamOfTrackText("English, dts, 12ch [x1f]"), 0x1f);
    }

    void audioOptions_data() {
        QTest::addColumn<int>("tracks");
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("audioOnly");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("trackIndex");
        QTest::addColumn<QString>("refusal");
        // ffmpeg counts audio streams from 0, so the second track is 0:a:1, while the stored track
        // index is 2. The video has to be mapped by name as well, because an explicit -map
        // switches off ffmpeg's automatic selection.
        QTest::newRow("second track, video") << 2 << 1 << false << ".mp4"
                                             << " -map 0:v -map 0:a:1" << 2 << "";
        QTest::newRow("second track, audio only") << 2 << 1 << true << ".mp3"
                                                  << " -map 0:a:1" << 2 << "";
        // Keeping all tracks depends on the output format: mka can hold several audio tracks,
        // while the mp3 row below is refused.
        QTest::newRow("keep all, mka") << 2 << 2 << true << ".mka"
                                       << " -map 0" << -1 << "";
        QTest::newRow("keep all, mp3 refused") << 2 << 2 << true << ".mp3"
                                               << "" << -1 << "does not support multiple audio";
        // Disabled audio is stored as -2, so it stays distinct from -1, which means that no
        // particular track was chosen.
        QTest::newRow("disable") << 1 << 1 << false << ".mp4"
                                 << "-an" << -2 << "";
        // An output with audio only would have nothing left without its audio, so disabling is
        // refused.
        QTest::newRow("disable, audio only refused") << 1 << 1 << true << ".mp3"
                                                     << "" << -1 << "disable the audio feature";
        // The first track is what the conversion takes anyway, so no mapping option is added and
        // the index stays at -1.
        QTest::newRow("first of one") << 1 << 0 << false << ".mp4"
                                      << "" << -1 << "";
    }
    void audioOptions() {
        QFETCH(int, tracks);
        QFETCH(int, item);
        QFETCH(bool, audioOnly);
        QFETCH(QString, ext);
        QFETCH(QString, options);
        QFETCH(int, trackIndex);
        QFETCH(QString, refusal);
        QStringList list;
        // The second track has ten channels, so a two-digit count also passes through the option
        // builder and not just through the text parser.
        for (int i = 0; i < tracks; ++i)
            list << QStringLiteral("aac, %1ch [x%2]").arg(i == 0 ? 2 : 10).arg(i + 1);
        const AudioChoice c =
            buildAudioMapOptions(audioChooserItems(list), item, audioOnly, ext, false);
        QCOMPARE(c.extOptions, options);
        QCOMPARE(c.audioTrackIndex, trackIndex);
        // A row without an expected refusal demands that there is none; otherwise part of the
        // message is enough.
        QVERIFY2(refusal.isEmpty() ? c.refusal.isEmpty() : c.refusal.contains(refusal),
                 qPrintable(c.refusal));
        // A refused choice falls back to the first item, so the chooser never stays on something
        // that is not in effect.
        if (!refusal.isEmpty())
            QCOMPARE(c.audioIndex, 0);
        if (item == 1 && tracks == 2)
            QCOMPARE(c.inputChannels, 10);
    }

    // Track 2 is chosen, then a choice that is refused: nothing of track 2 stays, the task is
    // as the chooser then shows it (the first track).
    void refusedAudioChoiceLeavesNoTrace_data() {
        QTest::addColumn<bool>("audioOnly");
        QTest::addColumn<bool>("subtitle");
        QTest::addColumn<int>("refused"); // the item: 2 keep the original, 3 disable audio
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("subtitleRefusal");
        QTest::newRow("keep all in mp3")
            << true << false << 2 << "does not support multiple audio" << false;
        QTest::newRow("disable in mp3")
            << true << false << 3 << "disable the audio feature" << false;
        QTest::newRow("keep all with burnt subtitle")
            << false << true << 2 << "multi-track" << true;
    }
    void refusedAudioChoiceLeavesNoTrace() {
        QFETCH(bool, audioOnly);
        QFETCH(bool, subtitle);
        QFETCH(int, refused);
        QFETCH(QString, refusal);
        QFETCH(bool, subtitleRefusal);
        MyRec rec;
        rec.ImageIndex = kNodeFile;
        rec.AudioList = {"English, aac, 2ch [x1]", "Japanese, ac3, 6ch [x2]"};
        rec.OutFileSet = std::make_unique<OutFileSet>();
        OutFileSet& t = *rec.OutFileSet;
        t.ProfileStr = audioOnly ? optioncases::profile("mp3", "MP3", "", "", "", "0", "44100",
                                                        "libmp3lame", "2", "128")
                                 : optioncases::profile("mp4", "MP4", "320*240", "H264", "25",
                                                        "800", "44100", "aac", "2", "128");
        t.SubtitleEnabled = subtitle;

        // A valid choice comes first, so that there is something to undo: the second track sets
        // item 1, track index 2 and six channels.
        AudioChoiceResult r = chooseAudioItem(rec, 1);
        QVERIFY(r.refusal.isEmpty());
        QCOMPARE(rec.AudioIndex, 1);
        QCOMPARE(t.IFP_AudioTrackIndex, 2);
        QCOMPARE(int(t.IFP_InputChannels), 6);
        // With a burnt subtitle the task gets no mapping options here, although track index and
        // channel count are still recorded.
        QCOMPARE(t.MyExtOptions.isEmpty(), subtitle);

        r = chooseAudioItem(rec, refused);
        QVERIFY2(r.refusal.contains(refusal), qPrintable(r.refusal));
        QCOMPARE(r.subtitleRefusal, subtitleRefusal);
        // The refusal must reset every field together. If the options or the six channels of the
        // second track stayed, the task would convert something other than the first track now
        // shown.
        QCOMPARE(r.shownItem, 0);
        QCOMPARE(t.MyExtOptions, QString());
        QCOMPARE(rec.AudioIndex, 0);
        QCOMPARE(t.IFP_AudioTrackIndex, -1);
        QCOMPARE(int(t.IFP_InputChannels), 2);
    }
};

// Creates an application object without a graphical interface, so the model can be tested without
// a display.
QTEST_GUILESS_MAIN(TestTaskQueue)
#include "test_task_queue.moc"

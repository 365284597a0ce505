// Merge groups and segments in the queue, without widgets: which nodes merge and what the
// group takes from them, the group's caption number, segments of a file (joined or one task
// each) and of a DVD title, and undoing segments. DVD nodes are made by hand.

#include "converter/queue/merging.h"
#include "option_cases.h"

#include <QTest>

using namespace queue;

namespace {

struct Facts {
    double fps = 25;
    int width = 640;
    int height = 480;
    int sampleRate = 44100;
    int channels = 2;
    bool trimmed = false;
    bool subtitle = false;
    int audioCount = 1;
};

struct Q {
    TaskQueue queue;
    NodeCounters counters;
    int mergeCount = 0;
    MergeContext context;
    QStringList onDisk; // files that exist

    Q() {
        context.profile = optioncases::profile("mp4", "MP4", "Original", "H264", "Original", "1000",
                                               "44100", "AAC", "2", "128");
        context.outputFolder = QStringLiteral("/out/");
        context.exists = [this](const QString& p) { return onDisk.contains(p); };
    }

    QueueNode* add(int kind, const QString& name, double lengthUs, const Facts& f = {},
                   QueueNode* parent = nullptr) {
        MyRec t;
        t.ImageIndex = kind;
        t.Caption = name;
        t.InputFileName = QStringLiteral("/in/") + name + QStringLiteral(".mp4");
        t.InputLength = lengthUs;
        t.Length = lengthUs;
        t.FileExt = QStringLiteral(".mp4");
        if (kind == kNodeDvdTitle || kind == kNodeDvdChapter) {
            t.LItem = std::make_shared<DvdItem>();
            t.LItem->Title.Length = lengthUs / 1e6;
        }
        MyRec r = makeQueueNode(t, counters);
        r.OutputFileName = QStringLiteral("/out/") + name + QStringLiteral(".mp4");
        if (kind != kNodeDvdDisc) {
            auto task = std::make_unique<OutFileSet>();
            task->FileName = r.InputFileName;
            task->ProfileStr = context.profile;
            task->IFP_FileIndex = quint8(kind);
            task->IFP_VideoFrameRate = f.fps;
            task->IFP_VideoWidth = f.width;
            task->IFP_VideoHeight = f.height;
            task->IFP_AudioSampleRate = f.sampleRate;
            task->IFP_InputChannels = quint8(f.channels);
            task->chkCutClipChecked = f.trimmed;
            task->SubtitleEnabled = f.subtitle;
            task->IFP_AudioCount = quint8(f.audioCount);
            r.OutFileSet = std::move(task);
        }
        return queue.append(std::move(r), parent);
    }
    MergeOutcome mergeAll() { return mergeAllFiles(queue, mergeCount, counters, context); }
    MergeOutcome mergeSelected(const std::vector<QueueNode*>& sel) {
        return mergeSelectedFiles(queue, sel, false, mergeCount, counters, context);
    }
};

} // namespace

class TestMerging : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // "Merge all files" takes a file and a DVD title under its disc; the group holds copies,
    // the merged nodes stay unticked, and a DVD member makes every part whole.
    void mergeAllTakesFilesAndTitles() {
        Q q;
        QueueNode* file = q.add(kNodeFile, "a", 4e6);
        file->rec.OutFileSet->chkCutClipChecked = true;
        file->rec.InputLength = 1e6; // trimmed to 1 s of 4
        QueueNode* disc = q.add(kNodeDvdDisc, "DVD", 0);
        QueueNode* title = q.add(kNodeDvdTitle, "Title1", 10e6, {}, disc);
        q.add(kNodeDvdChapter, "Chapter1", 5e6, {}, title); // not at the top, not a title
        const MergeOutcome out = q.mergeAll();
        QVERIFY(!out.refusal);
        QVERIFY(out.group && out.hasDvds);
        const MyRec& g = out.group->rec;
        QCOMPARE(g.ImageIndex, int(kNodeMergeGroup));
        QCOMPARE(g.Caption, QStringLiteral("Merge1"));
        QCOMPARE(out.group->children.size(), size_t(2));
        QVERIFY(out.group->children[0]->rec.Merged);
        QVERIFY(!out.group->children[0]->hasCheckBox());
        QCOMPARE(g.InputFileNameList,
                 QStringList({QStringLiteral("/in/a.mp4"), QStringLiteral("/in/Title1.mp4")}));
        QCOMPARE(g.InputLength, 14e6);
        QCOMPARE(out.group->children[0]->rec.InputLength, 4e6);
        QVERIFY(g.MergeHasDVDs && !g.MergedUseInCore);
        QVERIFY(!file->isChecked() && !title->isChecked());
        QVERIFY(out.group->isChecked());
        QCOMPARE(g.OutputFileName, QStringLiteral("/out/Merge1.mp4"));
        QCOMPARE(g.OutFileSet->FileName, QStringLiteral("/in/a.mp4"));
        // The members are not candidates any more, and one file alone is refused.
        Q one;
        one.add(kNodeFile, "only", 1e6);
        const MergeOutcome refused = one.mergeAll();
        QCOMPARE(QByteArray(refused.refusal), QByteArray("MergeLess2"));
        QCOMPARE(one.queue.topLevelCount(), 1);
        QCOMPARE(one.mergeCount, 0);
    }

    // What the group takes from its members: the smaller rate and frame size (an unknown or
    // missing fact does not count), and whether the encoder may join the files itself (not
    // with a trimmed member, a subtitle, or files with and without sound).
    void groupFacts_data() {
        QTest::addColumn<Facts>("first");
        QTest::addColumn<Facts>("second");
        QTest::addColumn<double>("fps");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<bool>("inCore");
        Facts f25, f2997, hd, mute, trimmed, titled;
        f2997.fps = 30000.0 / 1001.0;
        hd.width = 1280;
        hd.height = 720;
        hd.fps = 30000.0 / 1001.0;
        mute.sampleRate = 0;
        mute.channels = 0;
        mute.audioCount = 0;
        trimmed.trimmed = true;
        titled.subtitle = true;
        QTest::newRow("25 and 29.97 fps") << f25 << f2997 << 25.0 << 640 << 480 << 44100 << true;
        QTest::newRow("640x480 and 1280x720") << hd << f25 << 25.0 << 640 << 480 << 44100 << true;
        QTest::newRow("a clip without sound")
            << mute << f25 << 25.0 << 640 << 480 << 44100 << false;
        QTest::newRow("a trimmed member") << f25 << trimmed << 25.0 << 640 << 480 << 44100 << false;
        QTest::newRow("a subtitle") << titled << f25 << 25.0 << 640 << 480 << 44100 << false;
    }
    void groupFacts() {
        QFETCH(Facts, first);
        QFETCH(Facts, second);
        Q q;
        QueueNode* a = q.add(kNodeFile, "a", 2e6, first);
        QueueNode* b = q.add(kNodeFile, "b", 3e6, second);
        const MergeOutcome out = q.mergeSelected({b, a});
        QVERIFY(out.group);
        const OutFileSet& g = *out.group->rec.OutFileSet;
        QTEST(g.IFP_VideoFrameRate, "fps");
        QTEST(g.IFP_VideoWidth, "width");
        QTEST(g.IFP_VideoHeight, "height");
        QTEST(g.IFP_AudioSampleRate, "sampleRate");
        QTEST(out.group->rec.MergedUseInCore, "inCore");
        QVERIFY(!out.group->rec.MergeHasDVDs);
        // Members in list order, whatever order they were selected in.
        QCOMPARE(out.group->children[0]->rec.Caption, QStringLiteral("a"));
    }

    // The selection's refusals, and the group number that keeps growing when groups go.
    void selectionRulesAndNumbers() {
        Q q;
        QueueNode* a = q.add(kNodeFile, "a", 1e6);
        QueueNode* b = q.add(kNodeFile, "b", 1e6);
        QueueNode* disc = q.add(kNodeDvdDisc, "DVD", 0);
        QCOMPARE(QByteArray(q.mergeSelected({a}).refusal), QByteArray("MergeMore1"));
        QCOMPARE(QByteArray(q.mergeSelected({a, disc}).refusal), QByteArray("CannotMerge"));
        QVERIFY(!canMerge({a, b}, true)); // not during a run
        QVERIFY(canMerge({a, b}, false));
        QCOMPARE(q.mergeCount, 0);
        QueueNode* first = q.mergeSelected({a, b}).group;
        QCOMPARE(first->rec.Caption, QStringLiteral("Merge1"));
        QVERIFY(!canMerge({first, a}, false));
        q.queue.remove({first});
        // The output name of an existing file is not taken again.
        q.onDisk << QStringLiteral("/out/Merge2.mp4");
        QueueNode* second = q.mergeSelected({a, b}).group;
        QCOMPARE(second->rec.Caption, QStringLiteral("Merge2"));
        QCOMPARE(second->rec.OutputFileName, QStringLiteral("/out/Merge2_1.mp4"));
    }

    // Three clip entries: joined, one ticked task whose segments (no boxes) add up to its
    // length; else three ticked segment tasks under a node without a box. Segment outputs
    // carry the entry with '_' for ':' and step aside from taken names.
    void segmentsOfAFile_data() {
        QTest::addColumn<bool>("mergeAll");
        QTest::newRow("merge all clips") << true;
        QTest::newRow("one task per clip") << false;
    }
    void segmentsOfAFile() {
        QFETCH(bool, mergeAll);
        Q q;
        QueueNode* p = q.add(kNodeFile, "movie", 600e6);
        p->rec.InputFileNameList = {QStringLiteral("00:00:10.000-00:00:20.500"),
                                    QStringLiteral("00:01:00.000-00:02:00.000"),
                                    QStringLiteral("00:03:00.000-00:03:01.000")};
        q.onDisk << QStringLiteral("/out/Trim - movie - Clip2(00_01_00.000-00_02_00.000).mp4");
        QCOMPARE(setTrimItemInList(q.queue, *p, mergeAll, q.counters, q.context), p);
        QCOMPARE(p->rec.ImageIndex, kNodeTrimmed);
        QCOMPARE(p->children.size(), size_t(3));
        double sum = 0;
        for (const auto& s : p->children) {
            QVERIFY(s->rec.Trimed);
            QCOMPARE(s->rec.ImageIndex, int(kNodeFile));
            QCOMPARE(s->hasCheckBox(), !mergeAll);
            QVERIFY(s->rec.OutFileSet->chkCutClipChecked);
            QCOMPARE(s->rec.InputLength, double(s->rec.OutFileSet->trcPreviewSelEnd -
                                                s->rec.OutFileSet->trcPreviewSelStart));
            sum += s->rec.InputLength;
        }
        QCOMPARE(sum, 10.5e6 + 60e6 + 1e6);
        const MyRec& second = p->children[1]->rec;
        QCOMPARE(second.OutFileSet->trcPreviewSelStart, int64_t(60000000));
        QCOMPARE(second.Caption, QStringLiteral("Clip2(00:01:00.000-00:02:00.000) - movie.mp4"));
        QCOMPARE(second.OutputFileName,
                 QStringLiteral("/out/Trim - movie - Clip2(00_01_00.000-00_02_00.000)_1.mp4"));
        QCOMPARE(second.OutFileSet->OutputFileName, second.OutputFileName);
        QCOMPARE(p->hasCheckBox(), mergeAll);
        QCOMPARE(p->isChecked(), mergeAll);
        if (mergeAll) {
            QCOMPARE(p->rec.InputLength, sum);
            QCOMPARE(p->rec.Caption, QStringLiteral("Merge clips - movie.mp4"));
            QCOMPARE(p->rec.OutputFileName, QStringLiteral("/out/Merge clips - movie.mp4"));
        } else {
            QCOMPARE(p->rec.Caption, QStringLiteral("Trim - movie.mp4"));
        }
        QCOMPARE(q.queue.checkedTasks().size(), size_t(mergeAll ? 1 : 3));

        // Removing a segment of three keeps the task shorter; the second-last one makes it a
        // plain file again, converting the whole length, under its own name.
        q.queue.remove({p->children[0].get()}, q.context.outputFolder, q.context.exists);
        QCOMPARE(p->children.size(), size_t(2));
        QCOMPARE(p->rec.InputFileNameList.size(), 2);
        q.queue.remove({p->children[0].get()}, q.context.outputFolder, q.context.exists);
        QVERIFY(p->children.empty());
        QCOMPARE(p->rec.ImageIndex, int(kNodeFile));
        QVERIFY(p->isChecked());
        QCOMPARE(p->rec.InputLength, 600e6);
        QVERIFY(p->rec.InputFileNameList.isEmpty());
        QCOMPARE(p->rec.OutputFileName, QStringLiteral("/out/movie.mp4"));
        QCOMPARE(p->rec.OutFileSet->FileName, QStringLiteral("/in/movie.mp4"));
    }

    // A DVD title's segments go on a copy at the top level that shares the title's record;
    // emptying the copy's clips deletes it, the title stays unticked. Member and segment copies
    // still read the DVD record after the disc node has gone.
    void segmentsOfADvdTitle() {
        Q q;
        QueueNode* disc = q.add(kNodeDvdDisc, "DVD", 0);
        QueueNode* title = q.add(kNodeDvdTitle, "Title1", 100e6, {}, disc);
        q.add(kNodeDvdTitle, "Title2", 50e6, {}, disc);
        QueueNode* file = q.add(kNodeFile, "a", 1e6);
        title->rec.InputFileNameList = {QStringLiteral("00:00:01.000-00:00:02.000"),
                                        QStringLiteral("00:00:03.000-00:00:05.000")};
        QueueNode* copy = setTrimItemInList(q.queue, *title, false, q.counters, q.context);
        QVERIFY(copy && copy != title && copy->isTopLevel());
        QVERIFY(!title->isChecked());
        QCOMPARE(copy->rec.Caption, QStringLiteral("Trim - DVD-Title1"));
        QCOMPARE(copy->children.size(), size_t(2));
        QCOMPARE(copy->children[1]->rec.Caption,
                 QStringLiteral("Clip2(00:00:03.000-00:00:05.000) - DVD-Title1"));
        QCOMPARE(copy->children[1]->rec.OutputFileName,
                 QStringLiteral("/out/Trim - DVD-Title1 - Clip2(00_00_03.000-00_00_05.000).mp4"));
        QVERIFY(copy->children[1]->isChecked());
        QCOMPARE(copy->rec.LItem.get(), title->rec.LItem.get());
        const MergeOutcome merged = q.mergeSelected({title, file});
        QVERIFY(merged.group && merged.hasDvds);

        q.queue.resetTrimNode(copy, q.context.outputFolder, q.context.exists);
        const std::vector<QueueNode*> left = q.queue.nodes();
        QVERIFY(std::find(left.begin(), left.end(), copy) == left.end());
        QVERIFY(std::find(left.begin(), left.end(), title) != left.end());
        QVERIFY(!title->isChecked());

        q.queue.remove({disc});
        QCOMPARE(merged.group->children[0]->rec.LItem->Title.Length, 100.0);
    }
};

QTEST_GUILESS_MAIN(TestMerging)
#include "test_merging.moc"

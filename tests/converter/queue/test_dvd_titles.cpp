// DVD sources in the queue, without windows: the disc, title and chapter nodes of a disc made
// at test time, their input names and facts, the stream choosers' rules, refused sources, and
// a title converted with the options the converter builds for it.

#include "converter/queue/conversion_runner.h"
#include "converter/queue/dvd_titles.h"
#include "converter/queue/encoder_options.h"
#include "converter/queue/merging.h"
#include "option_cases.h"
#include "platform/dvd/dvd_plugin.h"
#include "platform/dvd/title_source.h"
#include "platform/media/encoder.h"
#include "platform/media/option_parser.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace queue;

// The tests share the temporary folder with the disc made in it and the state of the DVD plug-in;
// each test builds its own queue. A test that alters either shared thing has to leave it usable
// for the tests that run after it.
class TestDvdTitles : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Both places that hold an output folder get the same text, ending in a slash. The profile
    // asks for 320x240 H264 at 29.97 fps with two audio channels, which the conversion tests rely
    // on when they check length and channel count.
    AddContext context() {
        AddContext ctx;
        ctx.outputFolder = m_dir.filePath(QStringLiteral("out")) + u'/';
        ctx.options.outputFolder = ctx.outputFolder;
        ctx.options.cpuThreadsCount = 2;
        ctx.profile = optioncases::profile("mp4", "MP4", "320*240", "H264", "29.97", "800", "44100",
                                           "aac", "2", "128");
        return ctx;
    }
    static QStringList childCaptions(const QueueNode* node) {
        QStringList out;
        for (const auto& c : node->children)
            out << c->rec.Caption;
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        // The spy in convertChapter stores the signal's argument as a QVariant and reads it back
        // as this type, so the type must be known to Qt's meta-type system first.
        qRegisterMetaType<media::FinishInfo>();
        QVERIFY(m_dir.isValid());
        QVERIFY(testsupport::makeDvdFixture(m_dir.path()));
        QDir().mkpath(m_dir.filePath(QStringLiteral("out")));
        // The plug-in stays initialized for the tests that follow. Without this step, adding a
        // disc fails with the error that refusedSources checks.
        QVERIFY(dvd::initialize(dvd::buildInitText()));
    }

    // The same disc is read once as a folder and once as an image, and both must give the same
    // nodes. The folder path ends in a slash, the image path does not.
    void discTree_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("folder") << QStringLiteral("disc/");
        QTest::newRow("image") << QStringLiteral("disc.iso");
    }
    void discTree() {
        QFETCH(QString, source);
        const QString path = m_dir.filePath(source);
        TaskQueue queue;
        AddContext ctx = context();
        const DvdAddOutcome added = addDvdTitlesToList(queue, path, ctx);
        QVERIFY2(added.disc, qPrintable(added.message + added.error));
        QVERIFY(!added.copyProtected);
        QCOMPARE(queue.topLevelCount(), 1);
        QueueNode* disc = queue.topLevel(0);
        QString shown = path;
        // The caption drops the folder's trailing slash, while the input name checked further down
        // keeps the path exactly as it was passed in.
        if (shown.endsWith(u'/'))
            shown.chop(1);
        QCOMPARE(disc->rec.Caption, QStringLiteral("DVD  ( %1 )").arg(shown));
        QCOMPARE(disc->rec.ImageIndex, int(kNodeDvdDisc));
        QCOMPARE(childCaptions(disc), (QStringList{"Title1", "Title2", "Title3"}));

        QueueNode* title1 = disc->children[0].get();
        QCOMPARE(childCaptions(title1), (QStringList{"Title1_Chapter1", "Title1_Chapter2"}));
        // The start and the end of the input name are compared, not the whole of it; text between
        // the path and the title options is left open by this test.
        QVERIFY(title1->rec.InputFileName.startsWith(QStringLiteral("opendvd:") + path + u'|'));
        // The stream numbers are decimal here and hexadecimal in the chooser lists: AudioID 128 is
        // the entry [x80] and SubtitleID 32 is [x20]. ToChapter is 3 although the title has two
        // chapter nodes, whereas a chapter's own name has the same number at both ends.
        QVERIFY(title1->rec.InputFileName.endsWith(
            "|Title=1,FromChapter=1,ToChapter=3,AudioID=128,SubtitleID=32,AudioChannels=2,"
            "Deinterlace=1,DisableVideo=0"));
        QCOMPARE(title1->rec.OutFileSet->FileName, title1->rec.InputFileName);
        QVERIFY(title1->isChecked());
        QCOMPARE(title1->rec.OutFileSet->IFP_FileIndex, quint8(1));
        QCOMPARE(title1->rec.OutFileSet->IFP_VideoHeight, 480);
        // Comparing the rate as text with three decimals avoids an exact floating-point match:
        // 30000/1001 is 29.97003 and prints as 29.970.
        QCOMPARE(QString::asprintf("%.3f", title1->rec.OutFileSet->IFP_VideoFrameRate),
                 QStringLiteral("29.970"));
        QVERIFY(title1->rec.OutFileSet->IFP_VideoBitRate > 0);

        QueueNode* chapter2 = title1->children[1].get();
        QVERIFY(chapter2->rec.InputFileName.contains("|Title=1,FromChapter=2,ToChapter=2,"));
        // A fresh title is ticked and its chapter is not, so the whole title is what starts out
        // selected.
        QVERIFY(!chapter2->isChecked());
        QCOMPARE(chapter2->rec.OutFileSet->IFP_FileIndex, quint8(2));
        QCOMPARE(chapter2->rec.OutFileSet->IFP_VideoHeight, 480);
        // This compares the pointers, not what they point to. Were the object shared, a choice
        // made on the chapter would change the title too.
        QVERIFY(chapter2->rec.LItem != title1->rec.LItem);
        // Lengths are whole microseconds and must add up exactly, without a rounding tolerance:
        // chapters to their title here, titles to the disc below.
        QCOMPARE(title1->children[0]->rec.Length + chapter2->rec.Length, title1->rec.Length);
        // Title 2 has no subtitle stream, which the input name writes as 0. Switching a subtitle
        // off in the chooser gives the same 0.
        QVERIFY(disc->children[1]->rec.InputFileName.contains("SubtitleID=0,"));
        QCOMPARE(disc->rec.Length, disc->children[0]->rec.Length + disc->children[1]->rec.Length +
                                       disc->children[2]->rec.Length);

        // No list index is -1, so the 0 expected below proves that the call wrote the value.
        int selected = -1;
        QCOMPARE(dvdAudioItems(*title1->rec.LItem, &selected),
                 (QStringList{"en AC3 2ch[x80]", "ja AC3 6ch[x81]", "Disable audio"}));
        QCOMPARE(selected, 0);
        QCOMPARE(dvdSubtitleItems(*title1->rec.LItem, &selected),
                 (QStringList{"en[x20]", "Disable subtitle"}));
        // A title without subtitles gets this single entry and no "Disable subtitle" entry, so
        // index 1 has no meaning for it.
        QCOMPARE(dvdSubtitleItems(*disc->children[1]->rec.LItem), (QStringList{"No Subtitle"}));
    }

    // The choosers change the record, the input name's pair and the task's name together;
    // a chapter's own copy keeps its title's choices out of reach.
    void choosers() {
        TaskQueue queue;
        AddContext ctx = context();
        QVERIFY(addDvdTitlesToList(queue, m_dir.filePath(QStringLiteral("disc/")), ctx).disc);
        QueueNode* title1 = queue.topLevel(0)->children[0].get();
        QueueNode* chapter1 = title1->children[0].get();
        // Index 1 is the "ja" entry [x81] of the audio list, and 0x81 is 129 in the input name.
        QVERIFY(chooseDvdAudio(*title1, 1));
        QCOMPARE(title1->rec.LItem->Param.AudioID, 0x81u);
        QVERIFY(title1->rec.InputFileName.contains(",AudioID=129,"));
        QCOMPARE(title1->rec.OutFileSet->FileName, title1->rec.InputFileName);
        // The subtitle list holds "en" and then "Disable subtitle", so index 1 switches the
        // subtitle off and the name gets ID 0.
        QVERIFY(chooseDvdSubtitle(*title1, 1));
        QVERIFY(title1->rec.InputFileName.contains(",SubtitleID=0,"));
        QVERIFY(setDvdDeinterlace(*chapter1, false));
        QVERIFY(chapter1->rec.InputFileName.contains(",Deinterlace=0,"));
        QVERIFY(!chapter1->rec.LItem->Param.Deinterlace);
        QVERIFY(title1->rec.LItem->Param.Deinterlace);
        // The title went to 129 above, yet its chapter still has 128: neither node sees a choice
        // made on the other after the disc was added.
        QVERIFY(chapter1->rec.InputFileName.contains(",AudioID=128,"));
        QVERIFY(!chooseDvdAudio(*queue.topLevel(0), 0)); // the disc node has no streams
    }

    void damagedTitle() {
        const QString copy = m_dir.filePath(QStringLiteral("damaged/"));
        QDir().mkpath(copy + QStringLiteral("VIDEO_TS"));
        const QDir from(m_dir.filePath(QStringLiteral("disc/VIDEO_TS")));
        for (const QString& f : from.entryList(QDir::Files))
            QVERIFY(QFile::copy(from.filePath(f), copy + QStringLiteral("VIDEO_TS/") + f));
        // On a DVD the .BUP file is the backup of the .IFO file. Both are overwritten, so that
        // title 2 cannot be read from the backup instead.
        for (const char* f : {"VIDEO_TS/VTS_02_0.IFO", "VIDEO_TS/VTS_02_0.BUP"}) {
            QFile ifo(copy + QLatin1String(f));
            QVERIFY(ifo.open(QIODevice::ReadWrite));
            // Opening with ReadWrite does not truncate, and exactly the old size is written, so
            // the files differ from good ones in content and not in length.
            ifo.write(QByteArray(int(ifo.size()), '\x5a'));
        }
        TaskQueue queue;
        AddContext ctx = context();
        const DvdAddOutcome added = addDvdTitlesToList(queue, copy, ctx);
        QVERIFY(added.disc);
        // The damaged title keeps its place in the list, so title 3 is still named by its own
        // number.
        QCOMPARE(childCaptions(added.disc),
                 (QStringList{"Title1", "Title #2 is invalid", "Title3"}));
        QVERIFY(!added.disc->children[1]->hasCheckBox());
        // The node of an invalid title has no task. Code that walks the children of a disc must
        // test this pointer before using it.
        QVERIFY(!added.disc->children[1]->rec.OutFileSet);
    }

    void refusedSources() {
        QDir().mkpath(m_dir.filePath(QStringLiteral("plain")));
        TaskQueue queue;
        AddContext ctx = context();
        DvdAddOutcome added =
            addDvdTitlesToList(queue, m_dir.filePath(QStringLiteral("plain/")), ctx);
        QVERIFY(!added.disc);
        QCOMPARE(added.message, QStringLiteral("No DVD title(s) found. Maybe not a valid DVD."));
        QVERIFY(queue.isEmpty());

        // A failed call also cancels the earlier successful one, which is how this test gets the
        // plug-in into its not loaded state.
        QVERIFY(!dvd::initialize(QStringLiteral("wrong")));
        added = addDvdTitlesToList(queue, m_dir.filePath(QStringLiteral("disc/")), ctx);
        // The plug-in is restored before the results are checked. QVERIFY leaves the function when
        // it fails, so restoring it later could leave the remaining tests without the plug-in.
        QVERIFY(dvd::initialize(dvd::buildInitText()));
        QVERIFY(!added.disc);
        QCOMPARE(added.error, QStringLiteral("DVD plug-in library is not loaded."));
        QVERIFY(queue.isEmpty());
    }

    // The rows cover no drive, one drive and two. One drive is named in the entry itself, while
    // two move into sub-entries and the entry's caption names neither.
    void sourceMenu_data() {
        QTest::addColumn<QStringList>("drives");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("subEntries");
        QTest::newRow("none") << QStringList() << "No DVD Device found" << false << QStringList();
        QTest::newRow("one") << QStringList{"/dev/sr0"} << "&Select DVD Device (/dev/sr0)" << true
                             << QStringList();
        QTest::newRow("two") << QStringList{"/dev/sr0", "/media/disc/"} << "&Select DVD Device"
                             << true << QStringList{"/dev/sr0", "/media/disc/"};
    }
    void sourceMenu() {
        QFETCH(QStringList, drives);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        QFETCH(QStringList, subEntries);
        const QList<DvdSourceItem> items = dvdSourceItems(drives);
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0].caption, caption);
        QCOMPARE(items[0].enabled, enabled);
        // The first entry can be used directly when there is exactly one drive. With none or with
        // several its source is empty, and a caller must look at the enabled flag and the
        // sub-entries.
        QCOMPARE(items[0].source, drives.size() == 1 ? drives[0] : QString());
        QStringList sub;
        for (const DvdSourceItem& d : items[0].drives) {
            sub << d.caption;
            QCOMPARE(d.source, d.caption);
        }
        QCOMPARE(sub, subEntries);
        QCOMPARE(items[1].caption, QStringLiteral("Se&lect DVD Folder"));
        QCOMPARE(items[1].picture, 1);
        QCOMPARE(items[1].tag, -1);
        QCOMPARE(items[2].caption, QStringLiteral("Select &ISO File"));
        QCOMPARE(items[2].picture, 5);
        QCOMPARE(items[2].tag, -2);
    }

    // Chapter 2 with the "ja" track, through the options the converter builds for the task.
    void convertChapter() {
        TaskQueue queue;
        AddContext ctx = context();
        QVERIFY(addDvdTitlesToList(queue, m_dir.filePath(QStringLiteral("disc.iso")), ctx).disc);
        QueueNode* chapter2 = queue.topLevel(0)->children[0]->children[1].get();
        // The track has to be chosen before the options are built, because the choice rewrites the
        // name of the task that setInputOptions reads.
        QVERIFY(chooseDvdAudio(*chapter2, 1));
        const OutFileSet& task = *chapter2->rec.OutFileSet;
        const auto in = setInputOptions(task);
        const auto out = setOutputOptions(task, ctx.options);
        QVERIFY2(in.ok() && out.ok(), qPrintable(in.errorText() + out.errorText()));
        // The option texts are parsed back into a job, so the test covers the text the converter
        // writes as well as the reading of it.
        const auto input = media::parseInputOptions(in->FileName, in->Options);
        const auto output = media::parseOutputOptions(out->options.FileName, out->options.Options);
        QVERIFY2(input.ok() && output.ok(), qPrintable(in->Options + " / " + out->options.Options));
        media::JobDescription job;
        job.inputs << *input;
        job.output = *output;
        // The task's input is an opendvd: name and not a file path, so the encoder is given the
        // DVD resolver.
        auto encoder = media::createEncoder(std::make_shared<dvd::InputResolver>());
        const auto prepared = encoder->prepare(job);
        QVERIFY2(prepared.ok(), qPrintable(prepared.errorText()));
        // The spy must exist before the start, or a signal sent early would not be recorded.
        QSignalSpy finished(encoder.get(), &media::Encoder::finished);
        QVERIFY(encoder->start().ok());
        QVERIFY(finished.wait(120000));
        QCOMPARE(finished.at(0).at(0).value<media::FinishInfo>().state, media::FinishState::Done);
        const QJsonObject probe = testsupport::probe(out->options.FileName);
        const QJsonObject video = testsupport::streamOf(probe, "video");
        const double length = testsupport::number(video, "duration");
        // The output may differ by one frame plus one millisecond: 1e6 / 29.97 is about 33367,
        // which with 1000 gives some 34367 microseconds.
        QVERIFY2(std::abs(length * 1e6 - chapter2->rec.Length) <= 1e6 / 29.97 + 1e3,
                 qPrintable(QString::number(length)));
        // The chosen track has six channels, so the two found here show that the profile's channel
        // count was applied.
        QCOMPARE(testsupport::streamOf(probe, "audio").value("channels").toInt(), 2);
    }

    // A DVD title and a file merged: the encoder joins them itself, and the output lasts both.
    void titleAndFileMerged() {
        TaskQueue queue;
        AddContext ctx = context();
        NodeCounters counters;
        // Adding and merging use the same counters object, which must outlive the context because
        // the context holds its address.
        ctx.counters = &counters;
        ctx.autoLoadSubtitle = false;
        QVERIFY(addDvdTitlesToList(queue, m_dir.filePath(QStringLiteral("disc/")), ctx).disc);
        const QString file = m_dir.filePath(QStringLiteral("one.mp4"));
        QVERIFY(testsupport::makeClip(file, 1.0));
        QueueNode* clip = addFileToList(queue, file, ctx).node;
        QVERIFY(clip);
        QueueNode* title2 = queue.topLevel(0)->children[1].get();
        MergeContext merge;
        merge.profile = ctx.profile;
        merge.outputFolder = ctx.outputFolder;
        int mergeCount = 0;
        const MergeOutcome made =
            mergeSelectedFiles(queue, {title2, clip}, false, mergeCount, counters, merge);
        QVERIFY(made.group && made.hasDvds);
        ConversionRunner runner(
            queue, [] { return media::createEncoder(std::make_shared<dvd::InputResolver>()); });
        QSignalSpy finished(&runner, &ConversionRunner::runFinished);
        ConversionRunner::StartOptions start;
        start.options = ctx.options;
        QVERIFY(runner.start(start));
        QVERIFY(finished.wait(120000));
        // The failure text joins the errors from preparing with the lines from the run, since the
        // task can fail in either stage.
        QVERIFY2(runner.outcomeOf(made.group->rec.TaskID) == TaskOutcome::Done,
                 qPrintable(runner.prepareErrors().join('\n') + runner.finishedLines().join('\n')));
        const double length = testsupport::number(
            testsupport::probe(made.group->rec.OutputFileName).value("format").toObject(),
            "duration");
        // The clip is 1.0 s long, so the expected 3.0 s leaves 2 s for title 2. Losing either part
        // would miss by far more than the 0.2 s allowed for frame and audio rounding.
        QVERIFY2(std::abs(length - 3.0) < 0.2, qPrintable(QString::number(length)));
    }
};

// The encoder's signals and the spies' wait() need an event loop, so this suite has a core
// application object, though no windows.
QTEST_GUILESS_MAIN(TestDvdTitles)
#include "test_dvd_titles.moc"

// A run over a file with a subtitle ticked: the preparation writes the encoder script into the
// private temporary folder, the encoder reads it through the script reader, and the output
// shows the text burnt in its colour in the bottom band during its time only. A script whose
// input vanished fails its task with the reason the script caught. Merge groups and trimmed
// tasks that join their segments go through their scripts the same way.
#include "converter/queue/conversion_runner.h"
#include "converter/queue/media_probe.h"
#include "converter/queue/merging.h"
#include "option_cases.h"
#include "platform/media/resolver_chain.h"
#include "platform/script/script_input.h"
#include "tests/platform/media/media_test_util.h"
#include "tests/platform/script/script_test_media.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace queue;

using scripttest::redPixels;
using scripttest::whitePixels;

namespace {

// A test picture of w × h at rate ("25", "30000/1001") with, when sound, a 440 Hz stereo tone
// as long as the picture (or soundSeconds long).
bool makePart(const QString& path, int w, int h, const QString& rate, bool sound,
              double seconds = 1.0, double soundSeconds = -1) {
    QStringList args{
        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("testsrc=s=%1x%2:r=%3:d=%4").arg(w).arg(h).arg(rate).arg(seconds)};
    if (sound)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=f=440:d=%1:sample_rate=44100")
                    .arg(soundSeconds < 0 ? seconds : soundSeconds)
             << QStringLiteral("-ac") << QStringLiteral("2") << QStringLiteral("-c:a")
             << QStringLiteral("aac");
    args << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-pix_fmt")
         << QStringLiteral("yuv420p") << path;
    return testsupport::ffmpeg(args);
}

// The loudest sample (0..1) of the output's sound from `from` for `length` seconds.
double peakBetween(const QString& file, double from, double length, const QString& pcm) {
    if (!testsupport::ffmpeg({QStringLiteral("-ss"), QString::number(from), QStringLiteral("-t"),
                              QString::number(length), QStringLiteral("-i"), file,
                              QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-f"),
                              QStringLiteral("s16le"), pcm}))
        return -1;
    QFile f(pcm);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = f.readAll();
    int peak = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        peak = std::max(peak,
                        std::abs(int(int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)))));
    return bytes.isEmpty() ? -1 : peak / 32768.0;
}

// A VobSub pair base + ".idx" / ".sub": one picture, an opaque white 200 × 80 rectangle at
// (100, 400) of a 720 × 576 canvas, shown from 1 s to 2 s. The ".sub" is one MPEG-PS pack with
// the DVD subpicture in private stream 1, substream 0x20.
bool writeVobSub(const QString& base) {
    QByteArray spu;
    auto be16 = [&spu](int v) { spu.append(char(v >> 8)).append(char(v & 0xFF)); };
    const int lines = 40; // per field; each line "colour 1 to the end of the line"
    be16(0);              // the packet's size, set below
    be16(0);              // where the control sequences start, set below
    for (int i = 0; i < lines; ++i)
        be16(0x0001);
    const int first = int(spu.size());
    const int second = first + 24;
    spu[2] = char(first >> 8);
    spu[3] = char(first & 0xFF);
    be16(0);                                                      // shown at once
    be16(second);                                                 // then the next sequence
    spu.append(char(0x01));                                       // start
    spu.append(char(0x03)).append(char(0x00)).append(char(0x10)); // colour 1 is palette entry 1
    spu.append(char(0x04)).append(char(0x00)).append(char(0xF0)); // colour 1 opaque
    // x 100..299, y 400..479.
    spu.append(char(0x05));
    for (int b : {100 >> 4, ((100 & 0xF) << 4) | (299 >> 8), 299 & 0xFF, 400 >> 4,
                  ((400 & 0xF) << 4) | (479 >> 8), 479 & 0xFF})
        spu.append(char(b));
    spu.append(char(0x06));
    be16(4); // both fields read the same lines
    be16(4);
    spu.append(char(0xFF));
    be16(88);                                  // 88 × 1024 / 90000 s later: 1 s
    be16(second);                              // the last sequence
    spu.append(char(0x02)).append(char(0xFF)); // stop
    spu[0] = char(spu.size() >> 8);
    spu[1] = char(spu.size() & 0xFF);

    QByteArray ps = QByteArray::fromHex("000001BA4400040004010189C3F8");
    const int64_t pts = 90000;
    QByteArray pes = QByteArray::fromHex("818005");
    pes.append(char(0x21 | ((pts >> 29) & 0x0E)));
    pes.append(char((pts >> 22) & 0xFF)).append(char(((pts >> 14) & 0xFE) | 1));
    pes.append(char((pts >> 7) & 0xFF)).append(char(((pts << 1) & 0xFE) | 1));
    pes.append(char(0x20)).append(spu);
    ps += QByteArray::fromHex("000001BD");
    ps.append(char(pes.size() >> 8)).append(char(pes.size() & 0xFF)).append(pes);
    QFile sub(base + QStringLiteral(".sub"));
    QFile idx(base + QStringLiteral(".idx"));
    if (!sub.open(QIODevice::WriteOnly) || !idx.open(QIODevice::WriteOnly))
        return false;
    sub.write(ps);
    idx.write("# VobSub index file, v7 (do not modify this line!)\n"
              "size: 720x576\n"
              "palette: 000000, ffffff, 808080, 000000, 000000, 000000, 000000, 000000, "
              "000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000\n"
              "id: en, index: 0\n"
              "timestamp: 00:00:01:000, filepos: 000000000\n");
    return true;
}

void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
}

// A file node of the queue with its probed task.
QueueNode* addProbed(TaskQueue& queue, NodeCounters& counters, const QString& file,
                     const QString& profile) {
    MyRec templ;
    templ.ImageIndex = kNodeFile;
    templ.Caption = QFileInfo(file).completeBaseName();
    templ.InputFileName = file;
    templ.FileExt = QStringLiteral(".avi");
    MyRec rec = makeQueueNode(templ, counters);
    auto task = std::make_unique<OutFileSet>(OutFileSet::create(TaskDefaults{}));
    if (!probeMediaFile(file, *task).ok())
        return nullptr;
    task->FileName = file;
    task->IFP_FileIndex = kNodeFile;
    task->ProfileStr = profile;
    rec.InputLength = rec.Length = double(task->IFP_IOFileDuration);
    rec.OutFileSet = std::move(task);
    return queue.append(std::move(rec));
}

// Runs the ticked tasks of the queue through the script reader; the task's outcome.
TaskOutcome runQueue(TaskQueue& queue, const QString& root, int taskId, QString* errors,
                     bool hideOwnSubtitles = false) {
    const QString temp = root + QStringLiteral("/tmp/");
    auto resolvers = std::make_shared<media::InputResolverChain>();
    auto scripts = std::make_shared<script::ScriptInputResolver>(temp);
    scripts->setOwnSubtitles(!hideOwnSubtitles);
    resolvers->add(scripts);
    ConversionRunner runner(queue, [&] { return media::createEncoder(resolvers); });
    QSignalSpy finished(&runner, &ConversionRunner::runFinished);
    ConversionRunner::StartOptions options;
    options.options.outputFolder = root + u'/';
    options.scripts.programFolder = root + u'/';
    options.scripts.tempFolder = temp;
    options.scripts.memoryMaxMiB = 48;
    options.hideOwnSubtitles = hideOwnSubtitles;
    options.indexFile = script::prepareIndexFile;
    if (!runner.start(options) || !finished.wait(180000))
        return TaskOutcome::NotTaken;
    *errors = runner.prepareErrors().join(u'\n') + runner.finishedLines().join(u'\n');
    return runner.outcomeOf(taskId);
}

} // namespace

class TestScriptRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<media::FinishInfo>(); }

    void subtitleIsBurntInThroughTheScript_data() {
        QTest::addColumn<bool>("inputVanishes");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("converts") << false << QString() << QStringLiteral("clip");
        QTest::newRow("input vanished after the script was written")
            << true << QString() << QStringLiteral("clip");
        // Such names cannot stand between a script's double quotes.
        QTest::newRow("a quote in the name, a line break in the folder")
            << false << QStringLiteral("two\nlines") << QStringLiteral("say \"hi\"");
    }
    void subtitleIsBurntInThroughTheScript() {
        QFETCH(bool, inputVanishes);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QTemporaryDir top;
        QVERIFY(folder.isEmpty() || QDir(top.path()).mkdir(folder));
        const QDir root(folder.isEmpty() ? top.path() : top.filePath(folder));
        const QString clip = root.filePath(name + QStringLiteral(".mkv"));
        QVERIFY(scripttest::makeGreyClip(clip, 3, 44100));
        QFile srt(root.filePath(name + QStringLiteral(".srt")));
        QVERIFY(srt.open(QIODevice::WriteOnly));
        srt.write("1\r\n00:00:01,000 --> 00:00:02,000\r\nWWWWWW\r\n\r\n");
        srt.close();

        TaskQueue queue;
        NodeCounters counters;
        MyRec templ;
        templ.ImageIndex = kNodeFile;
        templ.Caption = QStringLiteral("clip");
        templ.InputFileName = clip;
        MyRec rec = makeQueueNode(templ, counters);
        auto task = std::make_unique<OutFileSet>(OutFileSet::create(TaskDefaults{}));
        QVERIFY(probeMediaFile(clip, *task).ok());
        task->FileName = clip;
        task->SubtitleEnabled = true;
        task->SubtitleFile = srt.fileName();
        task->SubtitleFontSize = 40;
        task->btnPrimaryColourValue = 0x0000FF; // red
        task->ProfileStr = optioncases::profile("avi", "AVI", "320*240", "mpeg4", "25", "3000",
                                                "44100", "mp3", "2", "128");
        const QString output = root.filePath(QStringLiteral("clip.avi"));
        task->OutputFileName = output;
        rec.OutFileSet = std::move(task);
        const int taskId = queue.append(std::move(rec))->rec.TaskID;

        // The program's folders hold no such characters.
        const QString temp = top.filePath(QStringLiteral("tmp")) + u'/';
        auto resolvers = std::make_shared<media::InputResolverChain>();
        resolvers->add(std::make_shared<script::ScriptInputResolver>(temp));
        ConversionRunner runner(queue, [&] {
            // The script is written by now: the input may go before the encoder reads it.
            if (inputVanishes)
                QFile::remove(clip);
            return media::createEncoder(resolvers);
        });
        QSignalSpy finished(&runner, &ConversionRunner::runFinished);
        ConversionRunner::StartOptions options;
        options.options.outputFolder = root.path() + u'/';
        options.scripts.programFolder = top.path() + u'/';
        options.scripts.tempFolder = temp;
        options.scripts.memoryMaxMiB = 48;
        QVERIFY(runner.start(options));
        QVERIFY(finished.wait(120000));

        const QStringList scripts =
            QDir(temp).entryList({QStringLiteral("~temp*.avs")}, QDir::Files | QDir::Hidden);
        QCOMPARE(scripts.size(), 1);
        if (inputVanishes) {
            // A failed conversion of the finished list (so no completion text follows).
            QCOMPARE(runner.outcomeOf(taskId), TaskOutcome::PrepareFailed);
            QVERIFY(runner.prepareErrors().isEmpty());
            const QString lines = runner.finishedLines().join(u'\n');
            QVERIFY2(lines.contains(QStringLiteral("ffindex: cannot open")), qPrintable(lines));
            QVERIFY(!decideAfterDone(kAfterDoneOpenFolder, !lines.isEmpty(), false).showCompletion);
            QVERIFY(!QFile::exists(output));
            return;
        }
        QVERIFY2(runner.outcomeOf(taskId) == TaskOutcome::Done,
                 qPrintable(runner.prepareErrors().join(u'\n')));
        const QByteArray during = mediatest::rgbFrameAt(output, 1.5, 320, 240);
        QCOMPARE(during.size(), 320 * 240 * 3);
        QVERIFY2(redPixels(during, 320, 160, 240) > 40,
                 qPrintable(QString::number(redPixels(during, 320, 160, 240))));
        QCOMPARE(redPixels(during, 320, 0, 120), 0);
        QCOMPARE(redPixels(mediatest::rgbFrameAt(output, 0.5, 320, 240), 320, 0, 240), 0);
        QCOMPARE(redPixels(mediatest::rgbFrameAt(output, 2.5, 320, 240), 320, 0, 240), 0);
        const QJsonObject probe = testsupport::probe(output);
        QVERIFY(std::abs(mediatest::number(mediatest::streamOf(probe, "video"), "duration") - 3.0) <
                0.1);
        QCOMPARE(mediatest::streamOf(probe, "audio").value("channels").toInt(), 2);
    }

    // A merge of a 640 × 480 25 fps clip whose sound ends halfway, a 1280 × 720 29.97 fps clip
    // and a clip without sound goes through its merge script, lasts their sum, and each part's
    // sound stays under its own picture: silence after the first part's sound, the second's
    // tone from its own start, silence in the third part. Without the silent clip the encoder
    // joins the files itself.
    void mergeGroupLastsItsParts_data() {
        QTest::addColumn<bool>("silentPart");
        QTest::newRow("with a silent part: merge script") << true;
        QTest::newRow("joined by the encoder") << false;
    }
    void mergeGroupLastsItsParts() {
        QFETCH(bool, silentPart);
        QTemporaryDir root;
        const QString profile = optioncases::profile("avi", "AVI", "320*240", "mpeg4", "25", "3000",
                                                     "44100", "mp3", "2", "128");
        const QString a = root.filePath(QStringLiteral("a.mkv"));
        const QString b = root.filePath(QStringLiteral("b.mkv"));
        const QString c = root.filePath(QStringLiteral("c.mkv"));
        QVERIFY(makePart(a, 640, 480, QStringLiteral("25"), true, 1.0, silentPart ? 0.5 : -1));
        QVERIFY(makePart(b, 1280, 720, QStringLiteral("30000/1001"), true));
        QVERIFY(makePart(c, 640, 480, QStringLiteral("25"), false));
        QFile srt(root.filePath(QStringLiteral("b.srt")));
        QVERIFY(srt.open(QIODevice::WriteOnly));
        srt.write("1\r\n00:00:00,200 --> 00:00:00,800\r\nWWW\r\n\r\n");
        srt.close();

        TaskQueue queue;
        NodeCounters counters;
        std::vector<QueueNode*> parts;
        const QStringList files = silentPart ? QStringList{a, b, c} : QStringList{a, b};
        for (const QString& f : files) {
            parts.push_back(addProbed(queue, counters, f, profile));
            QVERIFY(parts.back());
        }
        // The subtitle of the second part makes the merge go through its script.
        parts[1]->rec.OutFileSet->SubtitleEnabled = silentPart;
        parts[1]->rec.OutFileSet->SubtitleFile = srt.fileName();
        MergeContext context;
        context.profile = profile;
        context.outputFolder = root.path() + u'/';
        int mergeCount = 0;
        const MergeOutcome merged =
            mergeSelectedFiles(queue, parts, false, mergeCount, counters, context);
        QVERIFY(merged.group);
        QCOMPARE(merged.group->rec.MergedUseInCore, !silentPart);
        QCOMPARE(merged.group->rec.OutFileSet->IFP_VideoFrameRate, 25.0);

        QString errors;
        QVERIFY2(runQueue(queue, root.path(), merged.group->rec.TaskID, &errors) ==
                     TaskOutcome::Done,
                 qPrintable(errors));
        const QStringList scripts =
            QDir(root.filePath(QStringLiteral("tmp")))
                .entryList({QStringLiteral("~temp*.avs")}, QDir::Files | QDir::Hidden);
        QCOMPARE(scripts.size(), silentPart ? 1 : 0);
        const QString output = merged.group->rec.OutputFileName;
        QVERIFY2(output.endsWith(QLatin1String("/Merge1.avi")), qPrintable(output));
        const QJsonObject probe = testsupport::probe(output);
        const double length = mediatest::number(mediatest::streamOf(probe, "video"), "duration");
        QVERIFY2(std::abs(length - files.size()) <= 0.04 * files.size() + 0.001,
                 qPrintable(QString::number(length)));
        const QString pcm = root.filePath(QStringLiteral("part.pcm"));
        QVERIFY(peakBetween(output, 0.1, 0.3, pcm) > 0.05);
        QVERIFY(peakBetween(output, 1.1, 0.8, pcm) > 0.05);
        if (silentPart)
            QVERIFY2(peakBetween(output, 0.62, 0.33, pcm) < 0.01,
                     qPrintable(QString::number(peakBetween(output, 0.62, 0.33, pcm))));
        if (silentPart)
            QCOMPARE(peakBetween(output, 2.2, 0.6, pcm), 0.0);
    }

    // A Matroska file whose second subtitle stream is the default one: with the hide setting
    // off its text is burnt in (bottom band, during its time), the first stream's (top) is
    // not; with the setting on the file converts without a script and without text.
    void ownSubtitlesOfAMatroskaFile_data() {
        QTest::addColumn<bool>("hide");
        QTest::newRow("shown") << false;
        QTest::newRow("hidden") << true;
    }
    void ownSubtitlesOfAMatroskaFile() {
        QFETCH(bool, hide);
        QTemporaryDir root;
        const QString grey = root.filePath(QStringLiteral("grey.mkv"));
        QVERIFY(scripttest::makeGreyClip(grey, 3, 44100));
        writeText(root.filePath(QStringLiteral("first.srt")),
                  "1\r\n00:00:01,000 --> 00:00:02,000\r\n{\\an8}TTTTTT\r\n\r\n");
        writeText(root.filePath(QStringLiteral("second.srt")),
                  "1\r\n00:00:01,000 --> 00:00:02,000\r\nWWWWWW\r\n\r\n");
        const QString file = root.filePath(QStringLiteral("own.mkv"));
        QVERIFY(testsupport::ffmpeg({QStringLiteral("-i"),
                                     grey,
                                     QStringLiteral("-i"),
                                     root.filePath("first.srt"),
                                     QStringLiteral("-i"),
                                     root.filePath("second.srt"),
                                     QStringLiteral("-map"),
                                     QStringLiteral("0"),
                                     QStringLiteral("-map"),
                                     QStringLiteral("1"),
                                     QStringLiteral("-map"),
                                     QStringLiteral("2"),
                                     QStringLiteral("-c:v"),
                                     QStringLiteral("copy"),
                                     QStringLiteral("-c:a"),
                                     QStringLiteral("copy"),
                                     QStringLiteral("-c:s"),
                                     QStringLiteral("srt"),
                                     QStringLiteral("-disposition:s:0"),
                                     QStringLiteral("0"),
                                     QStringLiteral("-disposition:s:1"),
                                     QStringLiteral("default"),
                                     file}));
        const QString profile = optioncases::profile("avi", "AVI", "320*240", "mpeg4", "25", "3000",
                                                     "44100", "mp3", "2", "128");
        TaskQueue queue;
        NodeCounters counters;
        QueueNode* n = addProbed(queue, counters, file, profile);
        QVERIFY(n);
        QVERIFY(n->rec.OutFileSet->IFP_IsMKVVideo);
        QCOMPARE(n->rec.OutFileSet->AVSFile.SubTitleCount, 2);
        n->rec.OutFileSet->OutputFileName = root.filePath(QStringLiteral("own.avi"));
        QString errors;
        QVERIFY2(runQueue(queue, root.path(), n->rec.TaskID, &errors, hide) == TaskOutcome::Done,
                 qPrintable(errors));
        const QString output = n->rec.OutputFileName;
        const QByteArray during = mediatest::rgbFrameAt(output, 1.5, 320, 240);
        QCOMPARE(during.size(), 320 * 240 * 3);
        QCOMPARE(whitePixels(during, 320, 0, 80), 0);
        if (hide) {
            QCOMPARE(whitePixels(during, 320, 0, 240), 0);
        } else {
            QVERIFY2(whitePixels(during, 320, 160, 240) > 40,
                     qPrintable(QString::number(whitePixels(during, 320, 160, 240))));
            QCOMPARE(whitePixels(mediatest::rgbFrameAt(output, 0.5, 320, 240), 320, 0, 240), 0);
        }
    }

    // An .idx/.sub pair's picture is burnt in during its time window only.
    void vobSubPictureDuringItsTime() {
        QTemporaryDir root;
        const QString grey = root.filePath(QStringLiteral("grey.mkv"));
        QVERIFY(scripttest::makeGreyClip(grey, 3, 44100));
        const QString base = root.filePath(QStringLiteral("pictures"));
        QVERIFY(writeVobSub(base));
        const QString profile = optioncases::profile("avi", "AVI", "320*240", "mpeg4", "25", "3000",
                                                     "44100", "mp3", "2", "128");
        TaskQueue queue;
        NodeCounters counters;
        QueueNode* n = addProbed(queue, counters, grey, profile);
        QVERIFY(n);
        n->rec.OutFileSet->SubtitleEnabled = true;
        n->rec.OutFileSet->SubtitleFile = base + QStringLiteral(".idx");
        n->rec.OutFileSet->OutputFileName = root.filePath(QStringLiteral("grey.avi"));
        QString errors;
        QVERIFY2(runQueue(queue, root.path(), n->rec.TaskID, &errors) == TaskOutcome::Done,
                 qPrintable(errors));
        const QString output = n->rec.OutputFileName;
        // 200 × 80 of 720 × 576 at (100, 400): about 89 × 33 at (44, 167) of 320 × 240.
        const QByteArray during = mediatest::rgbFrameAt(output, 1.5, 320, 240);
        QVERIFY2(whitePixels(during, 320, 160, 205) > 2000,
                 qPrintable(QString::number(whitePixels(during, 320, 160, 205))));
        QCOMPARE(whitePixels(during, 320, 0, 150), 0);
        QCOMPARE(whitePixels(mediatest::rgbFrameAt(output, 0.5, 320, 240), 320, 0, 240), 0);
        QCOMPARE(whitePixels(mediatest::rgbFrameAt(output, 2.5, 320, 240), 320, 0, 240), 0);
    }

    // Three clips of one file joined into one task last their sum (a frame each for the
    // inclusive ends).
    void trimmedTaskJoinsItsClips() {
        QTemporaryDir root;
        const QString profile = optioncases::profile("avi", "AVI", "320*240", "mpeg4", "25", "3000",
                                                     "44100", "mp3", "2", "128");
        const QString file = root.filePath(QStringLiteral("long.mkv"));
        QVERIFY(makePart(file, 320, 240, QStringLiteral("25"), true, 4.0));
        TaskQueue queue;
        NodeCounters counters;
        QueueNode* p = addProbed(queue, counters, file, profile);
        QVERIFY(p);
        p->rec.InputFileNameList = {QStringLiteral("00:00:00.000-00:00:01.000"),
                                    QStringLiteral("00:00:01.500-00:00:02.000"),
                                    QStringLiteral("00:00:02.500-00:00:03.500")};
        MergeContext context;
        context.profile = profile;
        context.outputFolder = root.path() + u'/';
        QCOMPARE(setTrimItemInList(queue, *p, true, counters, context), p);
        QCOMPARE(queue.checkedTasks().size(), size_t(1));
        QString errors;
        QVERIFY2(runQueue(queue, root.path(), p->rec.TaskID, &errors) == TaskOutcome::Done,
                 qPrintable(errors));
        // 62.5 frames at 25 fps; each inclusive end adds up to a frame.
        const int frames = mediatest::countVideoFrames(p->rec.OutputFileName);
        QVERIFY2(frames >= 62 && frames <= 66, qPrintable(QString::number(frames)));
    }
};

QTEST_GUILESS_MAIN(TestScriptRun)
#include "test_script_run.moc"

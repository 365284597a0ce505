// A run over a file with a subtitle ticked: the preparation writes the encoder script into the
// private temporary folder, the encoder reads it through the script reader, and the output
// shows the text burnt in its colour in the bottom band during its time only. A script whose
// input vanished fails its task with the reason the script caught.
#include "converter/queue/conversion_runner.h"
#include "converter/queue/media_probe.h"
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

class TestScriptRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<media::FinishInfo>(); }

    void subtitleIsBurntInThroughTheScript_data() {
        QTest::addColumn<bool>("inputVanishes");
        QTest::newRow("converts") << false;
        QTest::newRow("input vanished after the script was written") << true;
    }
    void subtitleIsBurntInThroughTheScript() {
        QFETCH(bool, inputVanishes);
        QTemporaryDir root;
        const QString clip = root.filePath(QStringLiteral("clip.mkv"));
        QVERIFY(scripttest::makeGreyClip(clip, 3, 44100));
        QFile srt(root.filePath(QStringLiteral("clip.srt")));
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

        const QString temp = root.filePath(QStringLiteral("tmp")) + u'/';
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
        options.scripts.programFolder = root.path() + u'/';
        options.scripts.tempFolder = temp;
        options.scripts.memoryMaxMiB = 48;
        QVERIFY(runner.start(options));
        QVERIFY(finished.wait(120000));

        const QStringList scripts =
            QDir(temp).entryList({QStringLiteral("~temp*.avs")}, QDir::Files | QDir::Hidden);
        QCOMPARE(scripts.size(), 1);
        if (inputVanishes) {
            QCOMPARE(runner.outcomeOf(taskId), TaskOutcome::PrepareFailed);
            const QString lines = runner.prepareErrors().join(u'\n');
            QVERIFY2(lines.contains(QStringLiteral("ffindex: cannot open")), qPrintable(lines));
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
};

QTEST_GUILESS_MAIN(TestScriptRun)
#include "test_script_run.moc"

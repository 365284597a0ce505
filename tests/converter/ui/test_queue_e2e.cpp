// The converter's main road, end to end through its main window, headless: generated clips
// are dropped on the window, probed into the queue and converted by two real encoders. Message
// boxes are answered by a responder, modal windows are looked at instead of waited on, and the
// after-done action and the folder opener are recorded instead of carried out.
//
// One fixture serves every case; a case that needs a task setting of its own (an overlay, a
// channel choice) sets it on the queued task before it starts the run.

#include "converter/queue/converter_log.h"
#include "converter/queue/profile.h"
#include "converter/queue/profile_list.h"
#include "converter/queue/queue_model.h"
#include "converter/ui/main_window.h"
#include "converter/ui/progress_window.h"
#include "converter/ui/small_windows.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/suite_options.h"
#include "platform/skin/attention.h"
#include "platform/skin/message_box.h"
#include "platform/sys/power_actions.h"
#include "platform/sys/shell.h"
#include "test_support.h"
#include "texts/text_format.h"
#include "texts/texts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMimeData>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

using namespace queue;

namespace {

using texts::tx;

// A clip with a stereo tone, its index at the front (so that a cut copy still opens).
bool makeStereoClip(const QString& path, double seconds) {
    return testsupport::ffmpeg(
        {"-f",        "lavfi",
         "-i",        QString("testsrc=size=320x240:rate=25:duration=%1").arg(seconds),
         "-f",        "lavfi",
         "-i",        QString("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds),
         "-ac",       "2",
         "-c:v",      "libx264",
         "-preset",   "ultrafast",
         "-pix_fmt",  "yuv420p",
         "-c:a",      "aac",
         "-movflags", "+faststart",
         "-shortest", path});
}

double durationOf(const QJsonObject& probe) {
    return probe.value("format").toObject().value("duration").toString().toDouble();
}

bool hasStream(const QJsonObject& probe, const QString& type) {
    for (const QJsonValue& s : probe.value("streams").toArray())
        if (s.toObject().value("codec_type").toString() == type)
            return true;
    return false;
}

// What the window showed and asked during a case.
struct Recorder {
    QList<skin::MessageRequest> boxes;
    QStringList addFileHeadings;
    QList<QStringList> addFileLines;
    QList<QStringList> finishedLists;
    QList<QUrl> opened;
    QList<sys::PowerAction> power;
    QList<bool> convertingWhenOpened;

    bool askedText(const QString& text) const {
        for (const auto& b : boxes)
            if (b.text == text)
                return true;
        return false;
    }
};

} // namespace

class TestQueueEndToEnd : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_out;
    QStringList m_clips;
    QString m_broken;
    QString m_truncated;
    Recorder m_rec;
    std::unique_ptr<MainWindow> m_window;

    ProgramState state() {
        ProgramState st;
        st.AppDir = QStringLiteral(SUITE_SOURCE_DIR "/resources/");
        st.TempDir = m_dir.filePath("Temp/");
        QDir().mkpath(st.TempDir);
        st.OptionsFile = m_dir.filePath("Options.bvs");
        (void)ini::ensureOptionsFile(st.OptionsFile);
        st.settings.outputFolder = m_out;
        st.settings.ThreadCount = 2;
        st.settings.AutoOpt = true;
        st.settings.AfterConversionDoneMode = 1;
        st.settings.ShowRTPreview = true;
        // General video, AVI MPEG-4: not H.264, so both encoders work side by side.
        st.settings.profile1 = 0;
        st.settings.profile2 = 3;
        QFile list(st.AppDir + "Velprof.bvq");
        if (list.open(QIODevice::ReadOnly))
            st.profiles = loadProfileList(ini::IniDocument::parse(list.readAll())).list;
        return st;
    }

    // Runs the start command and waits for the end of the run; samples what happens meanwhile.
    struct RunLog {
        int maxEncoding = 0;
        int maxPages = 0;
        int ended = -1;
        int flashes = 0; // the window asked the desktop for attention at the run's end
    };
    RunLog runToEnd(const std::function<void()>& duringRun = {}) {
        RunLog log;
        QSignalSpy ended(m_window.get(), &MainWindow::runEnded);
        QTimer sampler;
        sampler.setInterval(5);
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            log.maxEncoding = std::max(log.maxEncoding, m_window->runner().encodingCount());
            if (ProgressWindow* p = m_window->progressWindow())
                log.maxPages = std::max(log.maxPages, p->pageCount());
        });
        sampler.start();
        skin::setAttentionObserverForTesting([&](QWidget* w) {
            if (w == m_window.get())
                ++log.flashes;
        });
        m_window->startConversion();
        if (duringRun)
            duringRun();
        if (ended.wait(50000))
            log.ended = ended.at(0).at(0).toInt();
        // The finished step (and its flash) follows the end on a timer.
        (void)QTest::qWaitFor([&] { return log.flashes > 0; }, 5000);
        skin::setAttentionObserverForTesting({});
        return log;
    }

    QueueNode* nodeOfInput(const QString& input) {
        for (QueueNode* n : m_window->tasks().nodes())
            if (n->rec.InputFileName == input)
                return n;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_out = m_dir.filePath("out/");
        QDir().mkpath(m_out);
        for (int i = 0; i < 3; ++i) {
            m_clips << m_dir.filePath(QString("clip%1.mp4").arg(i));
            QVERIFY(makeStereoClip(m_clips.last(), 2.0));
        }
        // A clip that breaks off a third of the way: it opens, and fails while converting.
        const QString whole = m_dir.filePath("long.mp4");
        QVERIFY(makeStereoClip(whole, 8.0));
        m_truncated = m_dir.filePath("cut.mp4");
        QFile src(whole), dst(m_truncated);
        QVERIFY(src.open(QIODevice::ReadOnly) && dst.open(QIODevice::WriteOnly));
        dst.write(src.read(src.size() / 3));
        dst.close();
        m_broken = m_dir.filePath("broken.mp4");
        QFile broken(m_broken);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("this is not a movie\n");
        broken.close();

        skin::setMessageResponder([this](const skin::MessageRequest& r) {
            m_rec.boxes << r;
            return r.buttons.testFlag(skin::Button::Yes) ? skin::Button::Yes : skin::Button::Ok;
        });
        setModalObserver([this](QDialog& d) {
            if (auto* add = qobject_cast<AddFileWindow*>(&d)) {
                m_rec.addFileHeadings << add->heading();
                m_rec.addFileLines << add->errorLines();
            } else if (auto* fin = qobject_cast<FinishedWindow*>(&d)) {
                m_rec.finishedLists << fin->lines();
            }
            d.accept();
        });
        sys::setUrlOpenerForTesting([this](const QUrl& url) {
            m_rec.opened << url;
            m_rec.convertingWhenOpened << m_window->state().Converting;
            return true;
        });
        sys::setPowerActionRunner([this](sys::PowerAction a) -> core::Status {
            m_rec.power << a;
            return {};
        });
        m_window = std::make_unique<MainWindow>(state());
        m_window->show();
    }

    void cleanupTestCase() {
        m_window.reset();
        skin::setMessageResponder({});
        setModalObserver({});
        sys::setUrlOpenerForTesting({});
        sys::setPowerActionRunner({});
    }

    // Dropped files are probed into the queue; the one that cannot be opened is listed.
    void dropAddsProbedTasks() {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& f : m_clips + QStringList{m_broken, m_truncated})
            urls << QUrl::fromLocalFile(f);
        data.setUrls(urls);
        QVERIFY(m_window->takeDrop(data));
        QCOMPARE(m_window->tasks().topLevelCount(), 4);
        QCOMPARE(m_rec.addFileHeadings, QStringList{tx("AddFile", "ErrFiles")});
        QCOMPARE(m_rec.addFileLines.value(0), QStringList{m_broken});
        for (const QString& clip : m_clips) {
            QueueNode* n = nodeOfInput(clip);
            QVERIFY(n);
            QVERIFY(n->isChecked());
            QCOMPARE(n->rec.ImageIndex, int(kNodeFile));
            QVERIFY(n->rec.OutputFileName.startsWith(m_out));
            QVERIFY(n->rec.OutputFileName.endsWith(".avi"));
            QVERIFY2(n->rec.AudioList.value(0).contains("2ch [x1]"),
                     qPrintable(n->rec.AudioList.value(0)));
        }
        QVERIFY(m_window->findChild<QAction*>() != nullptr);
    }

    // Two encoders convert the clips; the cut clip fails while converting and is the only line
    // of the finished list, with the engine's error; no completion text and no action follow.
    void runConvertsAndListsTheBrokenClip() {
        m_rec.boxes.clear();
        const RunLog log = runToEnd();
        QCOMPARE(log.ended, 0);
        QCOMPARE(log.flashes, 1);
        QCOMPARE(log.maxEncoding, 2);
        QVERIFY2(log.maxPages >= 1, "no preview page was shown");
        for (const QString& clip : m_clips) {
            const QString out = nodeOfInput(clip)->rec.OutputFileName;
            const QJsonObject p = testsupport::probe(out);
            QVERIFY2(hasStream(p, "video") && hasStream(p, "audio"), qPrintable(out));
            QVERIFY2(std::abs(durationOf(p) - 2.0) < 0.2,
                     qPrintable(QString::number(durationOf(p))));
            QCOMPARE(nodeOfInput(clip)->rec.Progress, 100.0);
        }
        QCOMPARE(m_rec.finishedLists.size(), 1);
        const QStringList lines = m_rec.finishedLists.value(0);
        QCOMPARE(lines.size(), 1);
        QueueNode* cut = nodeOfInput(m_truncated);
        QVERIFY(lines[0].startsWith("1. " + cut->rec.Caption + " -- "));
        // The engine's own text, naming the input.
        QVERIFY2(lines[0].contains(m_truncated), qPrintable(lines[0]));
        // Failed in this run, and ready again for the next one.
        QCOMPARE(m_window->runner().outcomeOf(cut->rec.TaskID), TaskOutcome::EncodeFailed);
        QCOMPARE(cut->rec.Progress, -1.0);
        QVERIFY(!m_rec.askedText(tx("Dialog", "Finished")));
        QVERIFY(!m_rec.askedText(texts::formatText(tx("Dialog", "DVDCount"), {"\n"})));
        QVERIFY(m_rec.opened.isEmpty());
        QVERIFY(m_rec.power.isEmpty());
        QVERIFY(!m_window->state().Converting);
    }

    // Pausing holds every encoder; after resuming the outputs are whole. A run without failures
    // shows the completion text and then, at the very end, opens the output folder.
    void pauseResumeKeepsOutputsWhole() {
        nodeOfInput(m_truncated)->rec.checkState = CheckState::Unchecked;
        m_rec.boxes.clear();
        bool pausedSeen = false;
        const RunLog log = runToEnd([&] {
            QTRY_VERIFY_WITH_TIMEOUT(m_window->runner().encodingCount() > 0, 20000);
            m_window->pauseResume();
            QCOMPARE(m_window->runner().state(), RunState::Paused);
            // Progress already on its way to the window arrives first.
            QTest::qWait(150);
            QMap<int, double> before;
            for (QueueNode* n : m_window->tasks().checkedTasks())
                before[n->rec.TaskID] = n->rec.Progress;
            QTest::qWait(700);
            pausedSeen = m_window->runner().state() == RunState::Paused &&
                         m_window->taskbar().state() == sys::TaskbarState::Paused;
            for (QueueNode* n : m_window->tasks().checkedTasks())
                QCOMPARE(n->rec.Progress, before[n->rec.TaskID]);
            m_window->pauseResume();
        });
        QVERIFY(pausedSeen);
        QCOMPARE(log.ended, 1);
        QCOMPARE(m_window->taskbar().state(), sys::TaskbarState::None);
        QCOMPARE(m_window->taskbar().percent(), 100.0);
        // The outputs existed: replacing them was asked.
        QVERIFY(m_rec.askedText(texts::formatText(tx("Dialog", "ReConConfirmatiom"), {"\n"})));
        for (const QString& clip : m_clips) {
            const QString out = nodeOfInput(clip)->rec.OutputFileName;
            const QJsonObject p = testsupport::probe(out);
            QVERIFY2(std::abs(durationOf(p) - 2.0) < 0.2,
                     qPrintable(QString::number(durationOf(p))));
            QVERIFY(hasStream(p, "video") && hasStream(p, "audio"));
        }
        QVERIFY(m_rec.askedText(tx("Dialog", "Finished")));
        QCOMPARE(m_rec.opened.size(), 1);
        QCOMPARE(m_rec.opened[0].toLocalFile().chopped(
                     m_rec.opened[0].toLocalFile().endsWith('/') ? 1 : 0),
                 m_out.chopped(1));
        QCOMPARE(m_rec.convertingWhenOpened, QList<bool>{false});
        QVERIFY(m_rec.power.isEmpty());
    }

    // Stopping one selected task lists it as stopped by the user; the others finish, and the
    // list takes the place of the completion text and the action.
    void stopSelectedIsListed() {
        m_rec.boxes.clear();
        m_rec.opened.clear();
        m_rec.finishedLists.clear();
        QString stoppedName;
        const RunLog log = runToEnd([&] {
            QTRY_VERIFY_WITH_TIMEOUT(m_window->runner().encodingCount() > 0, 20000);
            // Held, so that the task is still encoding when it is stopped.
            m_window->pauseResume();
            QueueNode* running = nullptr;
            for (QueueNode* n : m_window->tasks().checkedTasks())
                if (m_window->runner().encoderOfTask(n->rec.TaskID))
                    running = n;
            QVERIFY(running);
            stoppedName = running->rec.Caption;
            m_window->selectNode(running);
            m_window->stopSelected();
            m_window->pauseResume();
        });
        QCOMPARE(log.ended, 0);
        QCOMPARE(m_rec.finishedLists.size(), 1);
        QCOMPARE(m_rec.finishedLists.value(0),
                 QStringList{"1. " + stoppedName + " -- " + tx("Finished", "UserStop")});
        QVERIFY(!m_rec.askedText(tx("Dialog", "Finished")));
        QVERIFY(m_rec.opened.isEmpty());
    }

    // Stop all ends every encoder; the queue stays usable and nothing is listed.
    void stopAllLeavesTheQueueUsable() {
        m_rec.opened.clear();
        m_rec.finishedLists.clear();
        const RunLog log = runToEnd([&] {
            QTRY_VERIFY_WITH_TIMEOUT(m_window->runner().encodingCount() > 0, 20000);
            QVERIFY(m_window->stopAll());
        });
        QVERIFY(log.ended >= 0);
        QCOMPARE(m_window->runner().encodingCount(), 0);
        QCOMPARE(m_window->runner().state(), RunState::Idle);
        QVERIFY(m_rec.finishedLists.isEmpty());
        QVERIFY(m_rec.power.isEmpty());
        QVERIFY(!m_window->state().Converting);
        QCOMPARE(m_window->tasks().topLevelCount(), 4);
        // Usable: the cut clip goes, and a new run starts and ends.
        m_window->selectNode(nodeOfInput(m_truncated));
        m_window->removeSelected();
        QCOMPARE(m_window->tasks().topLevelCount(), 3);
        const RunLog again = runToEnd();
        QCOMPARE(again.ended, 1);
    }

    // A profile chosen with two of the three clips selected: those two take it (the queue's
    // output name, size and H.264 mark follow) and convert into its container, codec and size;
    // the third keeps the first profile. Focusing a task shows its own profile in the choosers.
    void chosenProfileReachesTheSelectedTasks() {
        QCOMPARE(m_window->tasks().topLevelCount(), 3);
        QueueNode* kept = nodeOfInput(m_clips[0]);
        QueueNode* changed[] = {nodeOfInput(m_clips[1]), nodeOfInput(m_clips[2])};
        QTreeView* view = m_window->queueView();
        m_window->selectNode(changed[0]);
        view->selectionModel()->select(m_window->model()->indexOf(changed[1]),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(m_window->selectedNodes().size(), size_t(2));
        QMap<QueueNode*, QString> bases;
        for (QueueNode* n : changed)
            bases[n] = QFileInfo(n->rec.OutputFileName).completeBaseName();
        const QString first = kept->rec.OutFileSet->ProfileStr;
        auto* groups = m_window->findChildren<QComboBox*>().value(0);
        auto* profiles = m_window->findChildren<QComboBox*>().value(1);
        // What the selected tasks and their queue lines show for the chosen profile.
        auto followChoice = [&](int group, int index, const QString& ext, bool h264) {
            QCOMPARE(m_window->profileGroupIndex(), group);
            QCOMPARE(m_window->profileIndex(), index);
            const QString chosen = m_window->currentProfile();
            QVERIFY(chosen != first);
            const TaskQueue& q = m_window->tasks();
            for (QueueNode* n : changed) {
                QCOMPARE(n->rec.OutFileSet->ProfileStr, chosen);
                QCOMPARE(n->rec.OutFileSet->cbxProfile1ItemIndex, group);
                QCOMPARE(n->rec.OutFileSet->cbxProfile2ItemIndex, index);
                QCOMPARE(n->rec.IsH264, h264);
                QCOMPARE(q.columnText(*n, int(QueueColumn::Output)), bases[n] + ext);
                QCOMPARE(q.columnText(*n, int(QueueColumn::Size)),
                         outputSizeText(chosen, n->rec.InputLength));
            }
        };
        // As a user picks with the keyboard: the group of devices (its first profile), then
        // three profiles down to the PSP's H.264, then one more to the mobile 3GP of 176x144.
        // (The PSP's larger frame would be lowered to the input's by the run's optimising.)
        QCOMPARE(groups->currentIndex(), 0);
        QTest::keyClick(groups, Qt::Key_Down);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(profiles, Qt::Key_Down);
        followChoice(1, 3, ".mp4", true);
        QTest::keyClick(profiles, Qt::Key_Down);
        followChoice(1, 4, ".3gp", false);
        const TaskQueue& q = m_window->tasks();
        QVERIFY(q.columnText(*kept, int(QueueColumn::Output)).endsWith(".avi"));
        QCOMPARE(kept->rec.OutFileSet->ProfileStr, first);
        QCOMPARE(kept->rec.OutFileSet->cbxProfile2ItemIndex, 3);

        // The choosers follow the focused task.
        m_window->selectNode(kept);
        QCOMPARE(m_window->profileGroupIndex(), 0);
        QCOMPARE(m_window->profileIndex(), 3);
        QCOMPARE(profiles->currentText(), m_window->state().profiles.groups[0].keys[3]);
        m_window->selectNode(changed[1]);
        QCOMPARE(m_window->profileGroupIndex(), 1);
        QCOMPARE(m_window->profileIndex(), 4);

        m_rec.boxes.clear();
        const RunLog log = runToEnd();
        QCOMPARE(log.ended, 1);
        for (QueueNode* n : changed) {
            QVERIFY(n->rec.OutputFileName.endsWith(".3gp"));
            const QJsonObject p = testsupport::probe(n->rec.OutputFileName);
            const QJsonObject format = p.value("format").toObject();
            QVERIFY2(
                format.value("tags").toObject().value("major_brand").toString().startsWith("3g"),
                qPrintable(n->rec.OutputFileName));
            const QJsonObject v = testsupport::streamOf(p, "video");
            QCOMPARE(v.value("codec_name").toString(), QString("h263"));
            QCOMPARE(v.value("width").toInt(), 176);
            QCOMPARE(v.value("height").toInt(), 144);
        }
        const QJsonObject p = testsupport::probe(kept->rec.OutputFileName);
        QCOMPARE(p.value("format").toObject().value("format_name").toString(), QString("avi"));
        const QJsonObject v = testsupport::streamOf(p, "video");
        QCOMPARE(v.value("codec_name").toString(), QString("mpeg4"));
        QCOMPARE(v.value("width").toInt(), 320);
        QCOMPARE(v.value("height").toInt(), 240);
    }

    // Closing the window during a two-encoder run (and confirming) ends the run with it: the
    // window waits, responsive, for both encoders to end, then closes by itself. Both outputs
    // are closed files, nothing of ours is left in the temporary folder, and the stored log
    // holds each task's lines up to its end.
    void closingDuringARunWaitsForItsEncoders() {
        m_window.reset();
        QTemporaryDir data;
        qputenv("SUITE_DATA_DIR", data.path().toUtf8());
        const QString clip = m_dir.filePath("long20.mp4");
        QVERIFY(makeStereoClip(clip, 20.0));
        ProgramState st = state();
        st.logFile = st.TempDir + "~Tl.tmp";
        {
            QFile log(st.logFile);
            QVERIFY(log.open(QIODevice::WriteOnly));
            log.write("[Log]\nID=e2e\n");
        }
        const QString temp = st.TempDir;
        m_window = std::make_unique<MainWindow>(std::move(st));
        m_window->show();
        QMimeData drop;
        drop.setUrls({QUrl::fromLocalFile(clip), QUrl::fromLocalFile(clip)});
        QVERIFY(m_window->takeDrop(drop));
        QCOMPARE(m_window->tasks().topLevelCount(), 2);
        m_window->startConversion();
        QTRY_COMPARE_WITH_TIMEOUT(m_window->runner().encodingCount(), 2, 20000);
        // Held mid-way, so that both are still encoding when the window closes.
        m_window->pauseResume();
        QStringList outputs;
        for (QueueNode* n : m_window->tasks().nodes())
            outputs << n->rec.OutputFileName;
        QVERIFY(!m_window->close());
        QVERIFY(!m_window->progressWindow());
        QVERIFY(m_window->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), 20000);
        QCOMPARE(m_window->runner().encodingCount(), 0);
        QVERIFY(!m_window->state().Converting);
        for (const QString& out : outputs) {
            const QJsonObject p = testsupport::probe(out);
            QVERIFY2(hasStream(p, "video") && durationOf(p) > 0, qPrintable(out));
        }
        QCOMPARE(QDir(temp).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{});
        QFile stored(data.filePath("Converter.Log"));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const auto plain = unscrambleLog(stored.readAll());
        QVERIFY(plain);
        const QString log = QString::fromUtf8(*plain);
        for (QueueNode* n : m_window->tasks().nodes()) {
            const QString task = QString("Task %1 (%2)").arg(n->rec.TaskID).arg(n->rec.Caption);
            QVERIFY2(log.contains(task + ": input"), qPrintable(log));
            QVERIFY2(log.contains(task + " ended: stopped"), qPrintable(log));
        }
        for (const QString& out : outputs)
            QVERIFY2(log.contains(QString("Output '%1' closed: stopped").arg(out)),
                     qPrintable(log));
        qunsetenv("SUITE_DATA_DIR");
    }
};

QTEST_MAIN(TestQueueEndToEnd)
#include "test_queue_e2e.moc"

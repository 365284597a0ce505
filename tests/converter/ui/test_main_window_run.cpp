// The main window's run under fake encoders: the stop question of a paused run, closing the
// window during a run (it waits for the encoders' ends before the log and the temporary files
// are handled), the stop button's menu and its pressed picture, and the progress window's
// promotion picture.

#include "../queue/option_cases.h"
#include "converter/queue/converter_log.h"
#include "converter/queue/profile_list.h"
#include "converter/ui/main_window.h"
#include "converter/ui/progress_window.h"
#include "fake_encoder.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/suite_options.h"
#include "platform/skin/message_box.h"
#include "platform/skin/picture_button.h"
#include "platform/sys/shell.h"
#include "texts/texts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace queue;

namespace {

using texts::tx;

// A window over a temporary program folder with `tasks` ticked clips, run by fake encoders,
// `encoders` at a time, without the progress window.
struct Fixture {
    QTemporaryDir dir;
    testsupport::FakeEncoderFactory fakes;
    std::unique_ptr<MainWindow> window;
    std::vector<int> ids;

    explicit Fixture(int tasks, int encoders = 1) {
        qputenv("SUITE_DATA_DIR", dir.path().toUtf8());
        ProgramState st;
        st.AppDir = QStringLiteral(SUITE_SOURCE_DIR "/resources/");
        st.TempDir = dir.filePath("Temp/");
        QDir().mkpath(st.TempDir);
        st.OptionsFile = dir.filePath("Options.bvs");
        (void)ini::ensureOptionsFile(st.OptionsFile);
        st.settings.outputFolder = dir.path() + '/';
        st.settings.ThreadCount = encoders;
        st.settings.AutoOpt = true;
        st.settings.ShowRTPreview = false;
        st.settings.AfterConversionDoneMode = 0;
        st.logFile = st.TempDir + "~Tl.tmp";
        QFile log(st.logFile);
        (void)log.open(QIODevice::WriteOnly);
        log.write("[Log]\nID=test\n");
        log.close();
        window = std::make_unique<MainWindow>(std::move(st));
        window->setEncoderFactory(fakes.factory());
        for (int i = 0; i < tasks; ++i) {
            MyRec rec = optioncases::fileTask(QDir(dir.path()), QStringLiteral("clip%1").arg(i),
                                              optioncases::mpeg4AviProfile(), ".avi",
                                              window->state().counters);
            ids.push_back(window->tasks().append(std::move(rec))->rec.TaskID);
        }
        window->updateEnables();
    }
    ~Fixture() {
        window.reset();
        qunsetenv("SUITE_DATA_DIR");
    }

    testsupport::FakeEncoder* encoderOf(int taskId) {
        for (int waited = 0; !window->runner().encoderOfTask(taskId) && waited < 5000; waited += 5)
            QTest::qWait(5);
        return static_cast<testsupport::FakeEncoder*>(window->runner().encoderOfTask(taskId));
    }
    skin::PictureButton* button(const char* name) {
        return window->findChild<skin::PictureButton*>(QLatin1String(name));
    }
};

// Answers every box with Yes (or Ok), the stop question with `stopAnswer`, and calls `during`
// while the stop question is open.
struct Answers {
    skin::Button stopAnswer = skin::Button::Yes;
    std::function<void()> during;
    int stopQuestions = 0;
    Answers() {
        skin::setMessageResponder([this](const skin::MessageRequest& r) {
            if (r.text == tx("Dialog", "BeforeStop")) {
                ++stopQuestions;
                if (during)
                    during();
                return stopAnswer;
            }
            return r.buttons.testFlag(skin::Button::Yes) ? skin::Button::Yes : skin::Button::Ok;
        });
    }
    ~Answers() { skin::setMessageResponder({}); }
};

} // namespace

class TestMainWindowRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The stop question of a paused run: the encoders stay paused while it is open; No leaves
    // the run paused, Yes stops the encoders where they stand, without resuming them.
    void stopQuestionKeepsAPausedRunPaused_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void stopQuestionKeepsAPausedRunPaused() {
        QFETCH(bool, yes);
        Fixture fx(1);
        Answers answers;
        answers.stopAnswer = yes ? skin::Button::Yes : skin::Button::No;
        fx.window->startConversion();
        auto* enc = fx.encoderOf(fx.ids[0]);
        QVERIFY(enc);
        fx.window->pauseResume();
        QVERIFY(enc->isPaused());
        bool pausedWhileAsked = false;
        answers.during = [&] {
            QCoreApplication::processEvents(); // whatever the run does meanwhile
            pausedWhileAsked = enc->isPaused() && fx.window->runner().state() == RunState::Paused;
        };
        QCOMPARE(fx.window->stopAll(), yes);
        QCOMPARE(answers.stopQuestions, 1);
        QVERIFY(pausedWhileAsked);
        QVERIFY(!enc->calls.contains("resume"));
        if (!yes) {
            QVERIFY(enc->isPaused());
            QCOMPARE(fx.window->runner().state(), RunState::Paused);
            QCOMPARE(fx.button("btnPauseResume")->tag(), 3); // still offers Resume
            QVERIFY(!enc->calls.contains("stop"));
            fx.window->pauseResume();
            enc->sendFinished(media::FinishState::Done);
            return;
        }
        QCOMPARE(enc->calls.last(), QString("stop"));
        QCOMPARE(fx.button("btnPauseResume")->tag(), 0);
        QSignalSpy ended(fx.window.get(), &MainWindow::runEnded);
        enc->sendFinished(media::FinishState::Stopped);
        QVERIFY(ended.wait(5000));
        QCOMPARE(fx.window->runner().outcomeOf(fx.ids[0]), TaskOutcome::Stopped);
    }

    // Closing during a two-encoder run: the window stays (and keeps serving events) until both
    // encoders have reported their end; only then is the log stored and the temporary folder
    // cleaned, and the window closes by itself. The log holds both tasks' lines and ends.
    void closeWaitsForEveryEncoder() {
        Fixture fx(3, 2);
        Answers answers;
        const QString temp = fx.window->state().TempDir;
        QFile(temp + "left.avs").open(QIODevice::WriteOnly);
        fx.window->show();
        fx.window->startConversion();
        auto* a = fx.encoderOf(fx.ids[0]);
        auto* b = fx.encoderOf(fx.ids[1]);
        QVERIFY(a && b);
        QVERIFY(!fx.window->close());
        QVERIFY(fx.window->isVisible());
        QVERIFY(a->calls.contains("stop") && b->calls.contains("stop"));
        // Nothing is handled before the ends.
        QVERIFY(QFile::exists(temp + "~Tl.tmp"));
        QVERIFY(QFile::exists(temp + "left.avs"));
        QVERIFY(!QFile::exists(fx.dir.filePath("Converter.Log")));
        // No command while waiting, and a second close asks nothing and waits as well.
        QVERIFY(!fx.button("btnStart")->isEnabled() && !fx.button("btnStop")->isEnabled());
        QVERIFY(!fx.window->close());
        a->sendFinished(media::FinishState::Stopped);
        QTest::qWait(50);
        QVERIFY(fx.window->isVisible());
        QVERIFY(!QFile::exists(fx.dir.filePath("Converter.Log")));
        b->sendFinished(media::FinishState::Stopped);
        QTRY_VERIFY_WITH_TIMEOUT(!fx.window->isVisible(), 5000);
        QVERIFY(!QFile::exists(temp + "~Tl.tmp"));
        QVERIFY(!QFile::exists(temp + "left.avs"));
        QFile stored(fx.dir.filePath("Converter.Log"));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const auto plain = unscrambleLog(stored.readAll());
        QVERIFY(plain);
        const QString log = QString::fromUtf8(*plain);
        for (int i = 0; i < 2; ++i) {
            const QString task = QString("Task %1 (clip%2)").arg(fx.ids[size_t(i)]).arg(i);
            QVERIFY2(log.contains(task + ": input"), qPrintable(log));
            QVERIFY2(log.contains(task + " ended: stopped"), qPrintable(log));
        }
        QVERIFY(!log.contains(QString("Task %1").arg(fx.ids[2]))); // never taken
    }

    // The stop button's menu holds Stop All and Stop Selected under the enable rules; Stop
    // Selected stops the selected encoding task only.
    void stopButtonMenu() {
        Fixture fx(2, 2);
        Answers answers;
        fx.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(fx.window.get()));
        skin::PictureButton* stop = fx.button("btnStop");
        QVERIFY(!stop->isEnabled());
        fx.window->startConversion();
        auto* a = fx.encoderOf(fx.ids[0]);
        auto* b = fx.encoderOf(fx.ids[1]);
        QVERIFY(a && b);
        QVERIFY(stop->isEnabled());
        QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(5, 5),
                               stop->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(stop, &open);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QList<QAction*> entries = menu->actions();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0]->text(), tx("Main", "Menu_Actions_StopAll"));
        QCOMPARE(entries[1]->text(), tx("Main", "Menu_Actions_StopSel"));
        QVERIFY(entries[0]->isEnabled());
        QVERIFY(!entries[1]->isEnabled()); // nothing selected
        menu->close();
        for (QueueNode* n : fx.window->tasks().nodes())
            if (n->rec.TaskID == fx.ids[1])
                fx.window->selectNode(n);
        QVERIFY(entries[1]->isEnabled());
        entries[1]->trigger();
        QVERIFY(b->calls.contains("stop"));
        QVERIFY(!a->calls.contains("stop"));
        QCOMPARE(answers.stopQuestions, 0);
        QCOMPARE(fx.window->finishedLinesOfRun(),
                 QStringList{"1. clip1 -- " + tx("Finished", "UserStop")});
        // Stop All from the same menu asks first.
        entries[0]->trigger();
        QCOMPARE(answers.stopQuestions, 1);
        QVERIFY(a->calls.contains("stop"));
        QSignalSpy ended(fx.window.get(), &MainWindow::runEnded);
        a->sendFinished(media::FinishState::Stopped);
        b->sendFinished(media::FinishState::Stopped);
        QVERIFY(ended.wait(5000));
    }

    // The stop button stays pressed after its click, through its question, until the pointer
    // leaves it; leaving the start button returns the pause and stop buttons to idle too.
    void stopButtonStaysDown() {
        Fixture fx(1);
        Answers answers;
        answers.stopAnswer = skin::Button::No;
        fx.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(fx.window.get()));
        fx.window->startConversion();
        auto* enc = fx.encoderOf(fx.ids[0]);
        QVERIFY(enc);
        skin::PictureButton* stop = fx.button("btnStop");
        skin::PictureButton* start = fx.button("btnStart");
        int shownWhileAsked = -1;
        answers.during = [&] { shownWhileAsked = stop->shownIndex(); };
        QTest::mouseMove(stop, QPoint(10, 10));
        QCOMPARE(stop->shownIndex(), 7);
        QTest::mousePress(stop, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(stop->shownIndex(), 8);
        QTest::mouseRelease(stop, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(answers.stopQuestions, 1);
        QCOMPARE(shownWhileAsked, 8);
        QCOMPARE(stop->shownIndex(), 8);
        QTest::mouseMove(stop, QPoint(12, 12)); // a move does not lift it
        QCOMPARE(stop->shownIndex(), 8);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(start, &leave); // leaving any of the three lifts all
        QCOMPARE(stop->shownIndex(), 6);
        fx.window->pauseResume();
        fx.window->pauseResume();
        enc->sendFinished(media::FinishState::Done);
    }

    // A click on the progress window's promotion picture opens its page, http or https only.
    void promotionPictureOpensItsPage_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("opened");
        QTest::newRow("https") << "https://ads.example/myad/index.php?machine=%s&m1=%s&m2=%s"
                                  "&sn=%s&ver=%d&os=%s"
                               << "https://ads.example/myad/"
                                  "index.php?machine=velkarniston&m1=&m2=&sn=&ver=20170125&os=6.1";
        QTest::newRow("not a web address") << "file:///etc/passwd?%s%s%s%s%d%s"
                                           << "";
        QTest::newRow("no service address") << "/myad/index.php?machine=%s"
                                            << "";
    }
    void promotionPictureOpensItsPage() {
        QFETCH(QString, format);
        QFETCH(QString, opened);
        ProgramState st;
        st.AdClickUrlFormat = format;
        st.OSVersion = "6.1";
        QList<QUrl> urls;
        sys::setUrlOpenerForTesting([&](const QUrl& url) {
            urls << url;
            return true;
        });
        ProgressWindow w(nullptr, QStringLiteral(SUITE_SOURCE_DIR "/resources/"), 0, false, {});
        w.setPromotionAddress(promotionClickAddress(st));
        QTest::mouseClick(w.promotionPicture(), Qt::LeftButton);
        sys::setUrlOpenerForTesting({});
        if (opened.isEmpty())
            QVERIFY(urls.isEmpty());
        else
            QCOMPARE(urls, QList<QUrl>{QUrl(opened)});
    }
};

QTEST_MAIN(TestMainWindowRun)
#include "test_main_window_run.moc"

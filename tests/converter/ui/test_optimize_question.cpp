// The auto-optimise question in the skin's box: Yes to All asks once and stores the setting.

#include "../queue/option_cases.h"
#include "converter/queue/auto_optimize.h"
#include "converter/ui/optimize_question.h"
#include "platform/ini/ini_document.h"
#include "platform/ini/suite_options.h"
#include "platform/skin/message_box.h"

#include <QTemporaryDir>
#include <QTest>

using namespace queue;

// Each data row runs the optimising pass over three tasks with the same profile string, while a
// responder gives every message box the row's answer. The recorded requests, the tasks' profiles,
// the flag and the options file then show what that answer did.
class TestOptimizeQuestion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void optimizeRunStoresYesToAll_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("lowered");
        QTest::addColumn<bool>("stored");
        // With three tasks, Yes to All is asked once and covers the rest, while a plain Yes or No
        // comes up 3 times. Yes still changes the profiles but leaves the option off.
        QTest::newRow("yes to all") << int(skin::Button::YesToAll) << 1 << true << true;
        QTest::newRow("yes") << int(skin::Button::Yes) << 3 << true << false;
        QTest::newRow("no") << int(skin::Button::No) << 3 << false << false;
    }
    void optimizeRunStoresYesToAll() {
        QFETCH(int, answer);
        QFETCH(int, asked);
        QFETCH(bool, lowered);
        QFETCH(bool, stored);
        QTemporaryDir dir;
        const QString optionsFile = dir.filePath("Options.bvs");
        QVERIFY(ini::ensureOptionsFile(optionsFile).ok());
        const QString high = "T||K||T||mp4||0&MP4@640*480&H264&25&1500&44100&AAC&2&128+";
        // Sized up front and never grown, so the pointers collected below stay valid.
        std::vector<OutFileSet> tasks(3, optioncases::probedClip());
        std::vector<OutFileSet*> ptrs;
        for (auto& t : tasks) {
            t.ProfileStr = high;
            ptrs.push_back(&t);
        }
        tasks[0].IFP_Caption = "first clip.mp4";
        QList<skin::MessageRequest> requests;
        skin::setMessageResponder([&](const skin::MessageRequest& r) {
            requests << r;
            return skin::Button(answer);
        });
        bool autoOpt = false;
        autoOptimizeRun(ptrs, autoOpt, optionsFile, skinOptimizeQuestion(nullptr), 1000);
        // Cleared before the first check: the responder holds references to locals, and a failing
        // check returns at once.
        skin::setMessageResponder({});
        QCOMPARE(int(requests.size()), asked);
        // There is a first request here, since the count has matched and no row expects fewer than
        // 1.
        const skin::MessageRequest& first = requests.front();
        QVERIFY(first.buttons.testFlag(skin::Button::Yes) &&
                first.buttons.testFlag(skin::Button::No) &&
                first.buttons.testFlag(skin::Button::YesToAll));
        QCOMPARE(first.caption, QStringLiteral("Zelvaマルチメディア変換"));
        // The caption with a blank, a double quote and a blank on each side, in the text's own
        // blanks.
        QVERIFY2(first.text.contains(QStringLiteral("input file of  \" first clip.mp4 \" ,")),
                 qPrintable(first.text));
        for (const OutFileSet& t : tasks)
            QCOMPARE(t.ProfileStr != high, lowered);
        QCOMPARE(autoOpt, stored);
        // Read back from disk, so a flag changed only in memory would fail the Yes to All row.
        QCOMPARE(ini::readOptionBool(ini::IniFile(optionsFile), ini::kAutoOpt), stored);
    }
};

QTEST_MAIN(TestOptimizeQuestion)
#include "test_optimize_question.moc"

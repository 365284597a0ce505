// The clip settings window, offscreen, through the hand-off's ClipSettings on clip records:
// the crop each mode and turn gives, the edits that follow, the limits of small clips, the
// sound box, the effect's stored number, the variable-rate warning, Cancel, and the texts.

#include "message_answers.h"
#include "slideshow/editor/video_item_window.h"
#include "slideshow/project/clip_settings_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace editor;
using storyboard::MyRec;

namespace {

// Builds a clip with sound whose two volumes differ, so that mixing them up shows in a test. A
// height of 0 gives aspect 0.0 instead of a division by zero.
MyRec clip(int w, int h) {
    MyRec r;
    r.Id = "clip";
    r.isVideo = true;
    r.hasAudio = true;
    r.keepAudio = true;
    r.Volume = 80;
    r.Volume0 = 40;
    r.ImageSizeW = w;
    r.ImageSizeH = h;
    r.AspectRatio = h ? double(w) / h : 0.0;
    r.CutImageMode = 0;
    r.VideoAddEffect = 151;
    return r;
}

// Reads the crop from the edits themselves, so the result includes whatever their ranges have
// clamped. The order must match the fields of ClipCrop.
ClipCrop shownCrop(const VideoItemWindow& w) {
    return {w.cropEdit(CropEdit::X)->value(), w.cropEdit(CropEdit::Y)->value(),
            w.cropEdit(CropEdit::Width)->value(), w.cropEdit(CropEdit::Height)->value()};
}

// Opens the window on rec through the hand-off's record, lets act press its controls, and
// confirms (ok) or cancels; returns what the opener wrote back.
MyRec run(MyRec rec, const QString& frameSize, const std::function<void(VideoItemWindow&)>& act,
          bool ok = true) {
    // rec is a copy, so the caller's clip stays as it was and only the returned record carries the
    // edits.
    project::ClipSettingsRecord record = project::clipSettingsFor(rec, frameSize);
    project::ClipSettingsWindow settings;
    // The callback set here stands in for the user's session with the window, and its result says
    // whether the edits were confirmed. It captures by reference, which holds because exec runs
    // before this function returns.
    settings.setRun([&](VideoItemWindow& window) {
        window.show();
        act(window);
        return ok;
    });
    settings.exec(record);
    // This runs after a cancel too, so a cancelled clip keeps its values only if exec has left the
    // record alone.
    project::applyClipSettings(record, rec);
    return rec;
}

} // namespace

// Needed for the ClipCrop column of crops_data and the QFETCH that reads it.
Q_DECLARE_METATYPE(editor::ClipCrop)

class VideoItemWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void crops_data();
    void crops();
    void turnedWidthFollows();
    void smallClip();
    void sound();
    void effectAndCancel();
    void variableRateWarning();
    void texts();
};

void VideoItemWindowTest::crops_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("turn");
    QTest::addColumn<ClipCrop>("crop");
    // The output aspect is 1440 / 1080 = 4:3, so the full height keeps 1080 * 4 / 3 = 1440
    // columns, centred at (1920 - 1440) / 2 = 240.
    QTest::newRow("4:3, no turn") << "1440*1080" << 1 << 0 << ClipCrop{240, 0, 1440, 1080};
    // The crop is measured on the unturned picture, so a quarter turn swaps the aspect to 9:16:
    // 1080 * 9 / 16 = 607.5 gives 608, centred at (1920 - 608) / 2 = 656.
    QTest::newRow("16:9, quarter turn") << "1280*720" << 1 << 1 << ClipCrop{656, 0, 608, 1080};
    QTest::newRow("16:9 within 0.01") << "1280*720" << 1 << 0 << ClipCrop{0, 0, 1920, 1080};
    QTest::newRow("no crop") << "1440*1080" << 0 << 0 << ClipCrop{0, 0, 1920, 1080};
    // A free crop starts from the whole picture, and the turn does not alter it.
    QTest::newRow("free crop") << "1440*1080" << 2 << 1 << ClipCrop{0, 0, 1920, 1080};
}

void VideoItemWindowTest::crops() {
    QFETCH(QString, frame);
    QFETCH(int, mode);
    QFETCH(int, turn);
    QFETCH(ClipCrop, crop);
    ClipCrop seen;
    const MyRec out = run(clip(1920, 1080), frame, [&](VideoItemWindow& w) {
        // The turn is set before the mode, so the mode's crop is worked out for the turned
        // picture. turnedWidthFollows takes the opposite order.
        w.rotateList()->setCurrentIndex(turn);
        w.cropModeList()->setCurrentIndex(mode);
        seen = shownCrop(w);
    });
    QCOMPARE(seen, crop);
    QCOMPARE(out.CutImageMode, mode);
    // QCOMPARE wants the same type on both sides, hence the cast to the record's field type.
    QCOMPARE(out.VideoRotateMode, std::uint8_t(turn));
    QCOMPARE(QRectF(out.CutX, out.CutY, out.CutWidth, out.CutHeight),
             QRectF(crop.x, crop.y, crop.width, crop.height));
}

void VideoItemWindowTest::turnedWidthFollows() {
    ClipCrop afterMode;
    ClipCrop afterTurn;
    ClipCrop afterWidth;
    run(clip(1920, 1080), "1280*720", [&](VideoItemWindow& w) {
        w.cropModeList()->setCurrentIndex(1);
        afterMode = shownCrop(w);
        w.rotateList()->setCurrentIndex(2); // a quarter turn re-applies the mode at once
        afterTurn = shownCrop(w);
        // The height follows the width at the turned aspect: 500 * 16 / 9 = 888.9 gives 889. The
        // left and top stay where they were, so the crop is not centred again.
        w.cropEdit(CropEdit::Width)->setValue(500);
        afterWidth = shownCrop(w);
    });
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(afterMode, (ClipCrop{0, 0, 1920, 1080}));
    QCOMPARE(afterTurn, (ClipCrop{656, 0, 608, 1080}));
    QCOMPARE(afterWidth, (ClipCrop{656, 0, 500, 889}));
}

void VideoItemWindowTest::smallClip() {
    MyRec small = clip(80, 60);
    run(small, "1280*720", [&](VideoItemWindow& w) {
        // A failed check inside the lambda leaves only the lambda; the window is still closed and
        // the rest of the test runs on, already marked as failed.
        QCOMPARE(w.cropEdit(CropEdit::X)->maximum(), 0);
        QCOMPARE(w.cropEdit(CropEdit::Y)->maximum(), 0);
        // The width cannot go beyond the clip's own 80 pixels, and with both position limits at 0
        // the crop cannot be moved.
        QCOMPARE(w.cropEdit(CropEdit::Width)->maximum(), 80);
    });
    // Without an output aspect the output-aspect crop keeps the whole picture.
    ClipCrop seen;
    run(small, "", [&](VideoItemWindow& w) {
        w.cropModeList()->setCurrentIndex(1);
        seen = shownCrop(w);
    });
    QCOMPARE(seen, (ClipCrop{0, 0, 80, 60}));
}

void VideoItemWindowTest::sound() {
    MyRec silent = clip(640, 480);
    // keepAudio is still true in this record. The window must open with the box unticked all the
    // same, and confirming must write false back.
    silent.hasAudio = false;
    // Starts as true so that the check after the run fails if the lambda was never called.
    bool enabled = true;
    const MyRec out = run(silent, "1280*720", [&](VideoItemWindow& w) {
        enabled = w.keepAudioBox()->isEnabled();
        QVERIFY(!w.keepAudioBox()->isChecked());
        QVERIFY(!w.volumeEdit(false)->isEnabled());
    });
    QVERIFY(!enabled);
    QVERIFY(!out.keepAudio);

    const MyRec louder = run(clip(640, 480), "1280*720", [&](VideoItemWindow& w) {
        QVERIFY(w.volumeEdit(true)->isEnabled());
        // volumeEdit(false) ends up in Volume and volumeEdit(true) in Volume0; the different
        // values 100 and 10 would show a swap.
        w.volumeEdit(false)->setValue(100);
        w.volumeEdit(true)->setValue(10);
    });
    QVERIFY(louder.keepAudio);
    QCOMPARE(louder.Volume, 100);
    QCOMPARE(louder.Volume0, 10);
}

void VideoItemWindowTest::effectAndCancel() {
    const MyRec out = run(clip(640, 480), "1280*720", [](VideoItemWindow& w) {
        QVERIFY(w.effectBox()->isChecked());
        // The box opens ticked for the stored 151, and this click unticks it, which is stored as
        // 177. The number carries the box's state, so there is no separate flag to check.
        w.effectBox()->click();
        w.edgeBox()->click();
        w.logoBox()->click();
    });
    QCOMPARE(out.VideoAddEffect, 177);
    QVERIFY(out.VideoShowEdge);
    QVERIFY(out.VideoShowLogo);

    const MyRec before = clip(640, 480);
    // The edits touch three separate controls, and the final false cancels, so each of the three
    // fields must come back with the value clip gave it.
    const MyRec cancelled = run(
        before, "1280*720",
        [](VideoItemWindow& w) {
            w.effectBox()->click();
            w.cropModeList()->setCurrentIndex(2);
            w.volumeEdit(false)->setValue(3);
        },
        false);
    QCOMPARE(cancelled.VideoAddEffect, 151);
    QCOMPARE(cancelled.CutImageMode, 0);
    QCOMPARE(cancelled.Volume, 80);
}

void VideoItemWindowTest::variableRateWarning() {
    testsupport::MessageAnswers boxes;
    MyRec variable = clip(640, 480);
    // The warning depends on three things together: a variable frame rate, sound that is kept, and
    // the conversion box being unticked. The later runs each take one of the first two away.
    variable.isVariableFrameRate = true;
    variable.NeedConvert = true;
    run(variable, "1280*720", [](VideoItemWindow& w) {
        w.convertBox()->click(); // unticked: warned
        w.convertBox()->click(); // ticked again: no word
    });
    // The count is checked first because a failure returns from the test before asked[0] could
    // read an empty list.
    QCOMPARE(boxes.asked.size(), 1);
    QCOMPARE(boxes.asked[0].text, VideoItemWindow::variableRateWarning());

    // The same collector serves the next two runs, so the first warning must go or the final check
    // would find it.
    boxes.asked.clear();
    variable.keepAudio = false; // no sound kept: nothing to get out of step
    run(variable, "1280*720", [](VideoItemWindow& w) { w.convertBox()->click(); });
    MyRec steady = clip(640, 480);
    steady.NeedConvert = true;
    // This clip keeps its sound but has a steady rate, so unticking the box asks nothing.
    run(steady, "1280*720", [](VideoItemWindow& w) { w.convertBox()->click(); });
    QVERIFY(boxes.asked.isEmpty());
}

void VideoItemWindowTest::texts() {
    ClipValues v;
    // The window is built straight from default values here, without the record or exec, since
    // only its fixed texts are read.
    VideoItemWindow w(v);
    QCOMPARE(w.windowTitle(), QString::fromUtf8("ビデオパラメータを設定"));
    QCOMPARE(w.keepAudioBox()->text(), QString::fromUtf8("動画の音声を保持"));
    QCOMPARE(w.cropGroup()->title(), QString::fromUtf8("トリミング"));
    QCOMPARE(w.rotateList()->itemText(0), QString::fromUtf8("回転しない"));
    QCOMPARE(w.cropModeList()->itemText(1),
             QString::fromUtf8("出力縦横比に合わせてトリミング(黒枠なし)"));
    QCOMPARE(w.effectBox()->text(), QString::fromUtf8("ビデオ切替効果表示"));
    // The button is found by its object name, so renaming it would make findChild return null and
    // crash here. text() keeps the ampersand that marks the shortcut key, so the expected text has
    // it too.
    QCOMPARE(w.findChild<QPushButton*>("btnCancel")->text(), QString::fromUtf8("キャンセル(&C)"));
}

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(VideoItemWindowTest)
#include "test_video_item_window.moc"

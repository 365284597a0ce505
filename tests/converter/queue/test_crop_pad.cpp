// Crop and pad of a task's picture: the crop texts and the bars that keep the size, the
// automatic black bars and side crop that fit the profile's proportion, and the cases where
// nothing may happen (already fitted, an encoder script, no picture).

#include "converter/queue/crop_pad.h"

#include <QSize>
#include <QTest>

using namespace queue;

namespace {

// "W:H:X:Y", or empty when there is no area.
QString areaText(const std::optional<CropPad::Area>& a) {
    // Left comes before top, the order in which ffmpeg's crop and pad filters take their numbers.
    // No area gives a null string, which compares equal to the "" in the rows.
    return a ? QStringLiteral("%1:%2:%3:%4").arg(a->width).arg(a->height).arg(a->left).arg(a->top)
             : QString();
}

// "left,right,top,bottom"
void setSides(const QString& sides, QString& left, QString& right, QString& top, QString& bottom) {
    // Empty parts are kept, so "abc,99999999,,6" gives an empty top and a bottom of "6".
    const QStringList s = sides.split(u',');
    left = s.value(0);
    right = s.value(1);
    top = s.value(2);
    bottom = s.value(3);
}

} // namespace

// One table-driven test: a row holds the task's settings and the profile's frame size, then the
// areas, aspect and reset flag that cropPad() must return.
class TestCropPad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cropAndPad_data() {
        QTest::addColumn<QSize>("input");
        QTest::addColumn<QString>("crop"); // the crop texts, left,right,top,bottom
        QTest::addColumn<QString>("pad");  // the pad texts
        QTest::addColumn<bool>("cropOn");  // the task's crop box
        QTest::addColumn<bool>("bars");    // bars are added
        // The rows use 0 for neither, 1 for black bars and 2 for the side crop.
        QTest::addColumn<int>("mode");     // AutoPadBlackBarOrCropLeftRight
        // Space-separated: fitted (bars or sides already applied), script (an encoder script
        // crops), noVideo.
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QSize>("out"); // the profile's frame size
        QTest::addColumn<QString>("cropArea");
        // Width and height are those of the whole padded frame; the last two numbers are the
        // picture's place in it.
        QTest::addColumn<QString>("padArea");
        // Empty when the aspect is not to be changed.
        QTest::addColumn<QString>("aspect");
        QTest::addColumn<bool>("resetPad");

        const QSize clip(320, 240), wide(320, 180), out(320, 240);
        const QString none = "0,0,0,0";
        QTest::newRow("nothing asked")
            << clip << none << none << false << true << 0 << "" << out << ""
            << ""
            << "" << false;
        // 320 - 20 = 300 and 240 - 20 = 220; the bars then restore 320x240 with the picture at
        // 10,10.
        QTest::newRow("crop keeps the size with bars")
            << clip << "10,10,10,10" << none << true << true << 0 << "" << out << "300:220:10:10"
            << "320:240:10:10"
            << "" << false;
        QTest::newRow("crop without bars")
            << clip << "10,10,10,10" << none << true << false << 0 << "" << out << "300:220:10:10"
            << ""
            << "" << false;
        // The crop leaves 320 - 9 = 311 by 240 - 13 = 227. The bars add 8 and 12, the even numbers
        // below 9 and 13, and the picture sits in the middle of them, at 4 and 6.
        QTest::newRow("odd crop: bars rounded down to even")
            << clip << "6,3,4,9" << none << true << true << 0 << "" << out << "311:227:6:4"
            << "319:239:4:6"
            << "" << false;
        QTest::newRow("pad texts need the crop box or black bars")
            << clip << none << "8,3,5,7" << false << true << 0 << "" << out << ""
            << ""
            << "" << false;
        // With the box on, the bars follow the crop texts. These are 0 here, so no pad results
        // despite the pad texts.
        QTest::newRow("crop box replaces the pad texts")
            << clip << none << "8,3,5,7" << true << true << 0 << "" << out << ""
            << ""
            << "" << false;
        // 99999999 is a number but counts as 0 too, so only the bottom 6 is cut: 240 - 6 = 234.
        QTest::newRow("texts that are not numbers count as 0")
            << clip << "abc,99999999,,6" << none << true << false << 0 << "" << out << "320:234:0:0"
            << ""
            << "" << false;
        // The cuts add up to -5 + 10 = 5, leaving 235 lines. The bars add the even 4, giving 239
        // with the picture at 2.
        QTest::newRow("negative crop text")
            << clip << "0,0,-5,10" << none << true << true << 0 << "" << out << "320:235:0:-5"
            << "320:239:0:2"
            << "" << false;
        // No crop area is returned because the script cuts, but the pad starts from the 300x220 it
        // leaves. The left pad text applies here even with the crop box on: 300 + 4 = 304.
        QTest::newRow("encoder script crops; bars around what it leaves")
            << clip << "10,10,10,10"
            << "4,0,0,0" << true << true << 0 << "script" << out << ""
            << "304:220:4:0"
            << "" << false;
        QTest::newRow("no picture")
            << clip << "10,10,10,10" << none << true << true << 1 << "noVideo" << out << ""
            << ""
            << "" << false;

        // At width 320 the 4:3 frame is 240 high, so 60 lines are missing and 30 go above the
        // picture.
        QTest::newRow("black bars fit a wide input")
            << wide << none << none << false << true << 1 << "" << out << ""
            << "320:240:0:30"
            << "1.333" << true;
        // Each bar is 30 + 8 = 38 high, and 180 + 2 * 38 = 256.
        QTest::newRow("black bars on top of the pad text")
            << wide << none << "0,0,8,0" << false << true << 1 << "" << out << ""
            << "320:256:0:38"
            << "1.333" << true;
        QTest::newRow("black bars asked, bars off: aspect only")
            << wide << none << none << false << false << 1 << "" << out << ""
            << ""
            << "1.333" << true;
        QTest::newRow("black bars already applied")
            << wide << none << none << false << true << 1 << "fitted" << out << ""
            << ""
            << "" << false;
        // Black bars go above and below only, which cannot help an input that is already taller
        // than the frame's proportion.
        QTest::newRow("black bars: a taller input needs none")
            << clip << none << none << false << true << 1 << "" << QSize(320, 180) << ""
            << ""
            << "" << false;
        // The proportions differ as in the first black bar row, but an input narrower than the
        // profile's 640 gets no bars.
        QTest::newRow("black bars: profile wider than the input")
            << wide << none << none << false << true << 1 << "" << QSize(640, 480) << ""
            << ""
            << "" << false;
        // A height of 0 gives no proportion to fit, so the mode must do nothing.
        QTest::newRow("black bars: original size (640 by 0)")
            << QSize(720, 576) << none << none << false << true << 1 << "" << QSize(640, 0) << ""
            << ""
            << "" << false;

        // 640 - 480 = 160 columns are too many, 80 on each side.
        QTest::newRow("side crop of a wide input")
            << QSize(640, 360) << none << none << false << true << 2 << "" << QSize(480, 360)
            << "480:360:80:0"
            << ""
            << "1.333" << false;
        // Half of 642 - 480 = 162 is 81, cut down to 80, so the width left is 642 - 160 = 482.
        QTest::newRow("side crop: odd share rounded down to even")
            << QSize(642, 360) << none << none << false << true << 2 << "" << QSize(480, 360)
            << "482:360:80:0"
            << ""
            << "1.333" << false;
        // At height 320 a 4:3 picture is about 426.7 wide, so each side lacks about 93.3. The even
        // 92 is used: 240 + 184 = 424.
        QTest::newRow("side crop of a narrow input pads the sides")
            << QSize(240, 320) << none << none << true << true << 2 << "" << out << ""
            << "424:320:92:0"
            << "1.333" << false;
        // The crop box is off, yet the top 10 is cut: this mode alone is enough to apply the
        // texts. The cut lines get no bars.
        QTest::newRow("side crop mode applies the crop texts")
            << clip << "0,0,10,0" << none << false << true << 2 << "" << out << "320:230:0:10"
            << ""
            << "" << false;
        QTest::newRow("side crop already applied") << QSize(640, 360) << none << none << false
                                                   << true << 2 << "fitted" << QSize(480, 360) << ""
                                                   << ""
                                                   << "" << false;
    }
    void cropAndPad() {
        QFETCH(QSize, input);
        QFETCH(QString, crop);
        QFETCH(QString, pad);
        QFETCH(bool, cropOn);
        QFETCH(bool, bars);
        QFETCH(int, mode);
        QFETCH(QString, flags);
        QFETCH(QSize, out);
        QFETCH(QString, cropArea);
        QFETCH(QString, padArea);
        QFETCH(QString, aspect);
        QFETCH(bool, resetPad);

        OutFileSet t = OutFileSet::create(TaskDefaults{});
        t.IFP_VideoWidth = input.width();
        t.IFP_VideoHeight = input.height();
        // A stream index of -1 marks a file without a picture, even though the width and height
        // are still set.
        t.IFP_FirstVideoStreamIndex = flags.contains("noVideo") ? -1 : 0;
        setSides(crop, t.edtCropLeftText, t.edtCropRightText, t.edtCropTopText,
                 t.edtCropBottomText);
        setSides(pad, t.edtPadLeftText, t.edtPadRightText, t.edtPadTopText, t.edtPadBottomText);
        t.chkCropChecked = cropOn;
        t.chkCropAddBarChecked = bars;
        t.AutoPadBlackBarOrCropLeftRight = quint8(mode);
        // Both marks are set together because a row runs one mode and needs only the mark
        // belonging to it.
        t.hasAutoPadBlackBar = t.hasAutoCropLeftRight = flags.contains("fitted");
        t.toAVSFile = flags.contains("script");

        const CropPad r = cropPad(t, out.width(), out.height());
        QCOMPARE(areaText(r.crop), cropArea);
        QCOMPARE(areaText(r.pad), padArea);
        QCOMPARE(r.aspect, aspect);
        QCOMPARE(r.resetPadTopBottom, resetPad);

        // Crop has to come before pad, as the padded frame is measured around the cropped picture.
        // An empty area adds no filter, so the list may be empty.
        QStringList filters;
        if (!cropArea.isEmpty())
            filters << "crop=" + cropArea;
        if (!padArea.isEmpty())
            filters << "pad=" + padArea + ":black";
        QCOMPARE(cropPadFilters(r), filters);
    }
};

// These checks need no event loop, so no application object is created.
QTEST_APPLESS_MAIN(TestCropPad)
#include "test_crop_pad.moc"

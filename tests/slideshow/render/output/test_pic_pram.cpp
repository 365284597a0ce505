// The render parameter table and its totals, the fit of picture times to the music, the size
// estimate, the output-mode plans and the lyrics and logo services.

#include "comma_locale.h"

#include "slideshow/render/output/lyrics_logo.h"
#include "slideshow/render/output/output_mode.h"
#include "slideshow/render/output/pic_pram.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace output;
using storyboard::MyRec;

namespace {

// One second in microseconds, the unit of the duration fields. As a qint64 it also makes products
// such as 3 * kS match the qint64 columns of the data tables.
constexpr qint64 kS = 1000000;

// The path carries the duration, so records of different lengths can be told apart in the table.
// The values 12, 3 and 4 are distinct so that rowsAndTotals can see each one land in its own
// column.
MyRec picture(qint64 pictureUs, qint64 transitionUs, int w = 640, int h = 480) {
    MyRec r;
    r.ImageFileName = QStringLiteral("/p/%1.jpg").arg(pictureUs);
    r.PictureDelay = pictureUs;
    r.TransitionDelay = transitionUs;
    r.TransitionID = 12;
    r.PushPullLen = 3;
    r.LenDirection = 4;
    r.ImageSizeW = w;
    r.ImageSizeH = h;
    return r;
}

// A clip has no transition, so it adds just its own length to the total. keptSound sets hasAudio
// and keepAudio together, which makes the record count as a clip whose sound is kept.
MyRec clip(qint64 us, bool keptSound = false) {
    MyRec r = picture(us, 0);
    r.isVideo = true;
    r.hasAudio = keptSound;
    r.keepAudio = keptSound;
    r.VideoFrameRate = 29.97;
    return r;
}

// The file name comes from the length, so two songs of equal length share a path. By default the
// lyrics file is empty, and lyricsWidth relies on such songs being ignored.
MyRec music(qint64 us, QString lrc = {}, QString width = {}) {
    MyRec r;
    r.ValueType = storyboard::MyValueType::vtButton;
    r.ImageFileName = QStringLiteral("/m/%1.mp3").arg(us);
    r.MusicDuration = us;
    r.LrcFileName = lrc;
    r.LrcFrameWidth = width;
    r.LrcTextProperty = QStringLiteral("0|1,2");
    return r;
}

// The records a list hands out, as pointers in list order.
struct List {
    std::vector<MyRec> records;
    std::vector<MyRec*> pointers;
    // The pointers are taken after the records have moved into place. Anything that reallocates
    // the vector later, such as a push_back, would leave them dangling; changing a record in place
    // is fine. A copied List would still point at the records of its source, so pass it by
    // reference.
    explicit List(std::vector<MyRec> r) : records(std::move(r)) {
        for (MyRec& x : records)
            pointers.push_back(&x);
    }
    // The pointers are to non-const records even though view() is const. That is how
    // autoChangeVideoDuration and outputPlan can change durations that the tests then read back
    // from records.
    RecordList view() const { return pointers; }
};

using Durations = QList<qint64>;
// Reads the owned records, not the table, so after a fit it shows the values that were written
// through view().
Durations pictureDelays(const List& l) {
    Durations d;
    for (const MyRec& r : l.records)
        d << r.PictureDelay;
    return d;
}
Durations transitionDelays(const List& l) {
    Durations d;
    for (const MyRec& r : l.records)
        d << r.TransitionDelay;
    return d;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. The class has no members, so no table, totals or record carries over from
// one test to the next.
class TestPicPram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyListsWriteEnd();
    void rowsAndTotals();
    void referenceSize_data();
    void referenceSize();
    void endMarkerFollowsShorterRun();
    void lengthen();
    void shorten_data();
    void shorten();
    void previewInterval();
    void sizeEstimate_data();
    void sizeEstimate();
    void outputPlans_data();
    void outputPlans();
    void withoutMusicModeIsFive();
    void lyricsWidth();
    void lrcProperty_data();
    void lrcProperty();
    void logoPictures();
};

void TestPicPram::emptyListsWriteEnd() {
    PicPram t;
    RenderTotals totals;
    // A leftover value that getMusicPara has to reset: with no songs the music length must read 0,
    // not 5.
    totals.audioDurationUs = 5;
    QCOMPARE(getPictruePara({}, t, totals), 0);
    QCOMPARE(getMusicPara({}, t, totals), 0);
    QCOMPARE(t.cell(0, 0), QStringLiteral("END"));
    QCOMPARE(t.cell(8, 0), QStringLiteral("END"));
    QCOMPARE(totals.audioDurationUs, 0);
    QCOMPARE(totals.imageSize, QSize(0, 0));
}

void TestPicPram::rowsAndTotals() {
    // Pictures and clips alternate, and one clip keeps its sound while the other does not, so each
    // total below picks out a different subset of the same four records.
    List pics({picture(3 * kS, 1 * kS), clip(2 * kS, true), picture(4 * kS, 500000), clip(kS)});
    // Set through records after the list was built; the stored pointers see the change because the
    // element stays where it is.
    pics.records[3].AudioPaused = true;
    pics.records[1].ReadVideoFrameRate = 0; // falls back to VideoFrameRate
    List songs({music(5 * kS), music(7 * kS)});
    PicPram t;
    RenderTotals totals;
    QCOMPARE(getPictruePara(pics.view(), t, totals), 4);
    QCOMPARE(getMusicPara(songs.view(), t, totals), 2);

    // cell takes the column first, then the row. Pictures and songs share one table from row 0 but
    // use different columns, so each has its own END: row 4 in column 0 after four pictures, row 2
    // in column 8 after two songs.
    QCOMPARE(t.cell(0, 0), QStringLiteral("/p/3000000.jpg"));
    QCOMPARE(t.cell(1, 0), QStringLiteral("12"));
    QCOMPARE(t.cell(2, 0), QStringLiteral("1000000"));
    QCOMPARE(t.cell(3, 0), QStringLiteral("3000000"));
    QCOMPARE(t.cell(14, 0), QStringLiteral("3"));
    QCOMPARE(t.cell(15, 0), QStringLiteral("4"));
    QCOMPARE(t.cell(0, 4), QStringLiteral("END"));
    QCOMPARE(t.cell(8, 1), QStringLiteral("/m/7000000.mp3"));
    QCOMPARE(t.cell(9, 1), QStringLiteral("7000000"));
    QCOMPARE(t.cell(13, 1), QStringLiteral("0|1,2"));
    QCOMPARE(t.cell(8, 2), QStringLiteral("END"));

    // The sum of every picture and transition time: 3 + 1 + 2 + 0 + 4 + 0.5 + 1 + 0 = 11.5 s.
    // vDurationUs below counts the two clips alone, 2 + 1 = 3 s.
    QCOMPARE(totals.videoDurationUs, 11500000);
    QCOMPARE(totals.vDurationUs, 3 * kS);
    QCOMPARE(totals.audioDurationUs, 12 * kS);
    QCOMPARE(totals.addVideoCount, 2);
    QCOMPARE(totals.pictureOnlyCount(), 2);
    QCOMPARE(totals.audioFileStr, QStringList({"/m/5000000.mp3", "/m/7000000.mp3"}));
    QCOMPARE(totals.firstVideoFrameRate, 29.97);
    QVERIFY(totals.hasKeptVideoAudio);
    QCOMPARE(totals.keptAudioCount, 1);
    QCOMPARE(totals.pausedAudioCount, 1);
    QCOMPARE(totals.keptClips.size(), size_t(1));
    QCOMPARE(totals.keptClips[0].beginDecodeTimeUs, -1);
    QCOMPARE(totals.keptClips[0].mixVolumes[0], 50);
    QCOMPARE(totals.pausedMusic.size(), size_t(1));
    QCOMPARE(totals.pausedMusic[0].beginUs, -1);

    // A rebuild with a shorter list leaves nothing of the old one.
    List one({picture(kS, kS)});
    // The same table and totals are passed again, so counters and clip lists must start afresh
    // instead of adding up. Row 1 now holds END, and row 2, filled by the earlier run, must be
    // empty.
    getPictruePara(one.view(), t, totals);
    QCOMPARE(t.cell(0, 1), QStringLiteral("END"));
    QCOMPARE(t.cell(0, 2), QString());
    QCOMPARE(totals.keptAudioCount, 0);
    QVERIFY(totals.keptClips.empty());
}

// The reference is the first picture wider than it is high, or the last picture if there is none.
// In the first row 600x800 is skipped, 1024x768 is taken and the larger 1920x1080 no longer
// matters. In the third, counting a square as landscape would give 500x500.
void TestPicPram::referenceSize_data() {
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<QSize>("reference");
    QTest::newRow("first landscape")
        << QList<QSize>{{600, 800}, {1024, 768}, {1920, 1080}} << QSize(1024, 768);
    QTest::newRow("portrait only: last") << QList<QSize>{{600, 800}, {300, 400}} << QSize(300, 400);
    QTest::newRow("square is not landscape")
        << QList<QSize>{{500, 500}, {400, 300}} << QSize(400, 300);
}

void TestPicPram::referenceSize() {
    QFETCH(QList<QSize>, sizes);
    std::vector<MyRec> recs;
    for (QSize s : sizes)
        recs.push_back(picture(kS, kS, s.width(), s.height()));
    List pics(recs);
    PicPram t;
    RenderTotals totals;
    getPictruePara(pics.view(), t, totals);
    QTEST(totals.imageSize, "reference");
    QTEST(totals.orgImageSize, "reference");
}

// The second run has to move END from row 3 up to row 1. Length and file list must also be
// replaced, not extended: 2 s and one file, not 5 s and four.
void TestPicPram::endMarkerFollowsShorterRun() {
    PicPram t;
    RenderTotals totals;
    List three({music(kS), music(kS), music(kS)});
    getMusicPara(three.view(), t, totals);
    List one({music(2 * kS)});
    getMusicPara(one.view(), t, totals);
    QCOMPARE(t.cell(8, 1), QStringLiteral("END"));
    QCOMPARE(totals.audioDurationUs, 2 * kS);
    QCOMPARE(totals.audioFileStr.size(), 1);
}

void TestPicPram::lengthen() {
    List pics({picture(kS, kS), clip(2 * kS), picture(kS, kS)});
    PicPram t;
    RenderTotals totals;
    getPictruePara(pics.view(), t, totals);
    // Set by hand, as no music list is read here. The pictures last 1 + 1 + 2 + 1 + 1 = 6 s. Steps
    // of 0.2 s go to the first picture, the last and the first again, giving 6.6 s, the first
    // total to reach 6.5 s.
    totals.audioDurationUs = 6 * kS + 500000; // 0.5 s more than the pictures
    QVERIFY(autoChangeVideoDuration(pics.view(), totals, true));
    // Three steps, taken picture after picture; the clip is never changed.
    QCOMPARE(pictureDelays(pics), Durations({1400000, 2 * kS, 1200000}));
    QCOMPARE(totals.videoDurationUs, 6600000);
    // The table keeps the durations read before the fit.
    QCOMPARE(t.slides[0].pictureDelayUs, kS);

    // With no picture to stretch, the call must still return and report success, although the
    // music is 8 s longer than the clip.
    List clipsOnly({clip(kS)});
    getPictruePara(clipsOnly.view(), t, totals);
    totals.audioDurationUs = 9 * kS;
    QVERIFY(autoChangeVideoDuration(clipsOnly.view(), totals, true));
    QCOMPARE(clipsOnly.records[0].PictureDelay, kS);
}

// Each value streamed into a row must have exactly the type of its column, in column order. That
// is why bare literals are wrapped in qint64, while products with kS already have the type.
void TestPicPram::shorten_data() {
    QTest::addColumn<Durations>("pictures");
    QTest::addColumn<Durations>("transitions");
    QTest::addColumn<qint64>("musicUs");
    QTest::addColumn<bool>("result");
    QTest::addColumn<Durations>("picturesAfter");
    QTest::addColumn<Durations>("transitionsAfter");
    QTest::addColumn<qint64>("totalAfter");
    // Parentheses give ten equal elements; braces would give a list of the two values 10 and
    // 3000000.
    const Durations tenOf3(10, 3 * kS);
    const Durations tenOf1(10, kS);
    // A fit that cannot succeed returns false and leaves everything as it was. Ten pictures at the
    // 0.2 s floor would still need 2 s before any transition is counted.
    QTest::newRow("10 pictures, 3 s of music")
        << tenOf3 << tenOf1 << 3 * kS << false << tenOf3 << tenOf1 << 40 * kS;
    // Five steps of 0.2 s, on pictures 1, 2, 3, 1, 2, bring 6 s down to 5 s. The expected total is
    // 5.2 s because a successful shortening reports the sum of the times plus 0.2 s.
    QTest::newRow("pictures first, from the top")
        << Durations{kS, kS, kS} << Durations{kS, kS, kS} << 5 * kS << true
        << Durations{600000, 600000, 800000} << Durations{kS, kS, kS} << qint64(5200000);
    // Both pictures reach 0.2 s while the sum is still 2.4 s, so one step is taken from each
    // transition to reach 2 s.
    QTest::newRow("then transitions")
        << Durations{400000, 400000} << Durations{kS, kS} << 2 * kS << true
        << Durations{200000, 200000} << Durations{800000, 800000} << qint64(2200000);
    // The first picture can give up only 0.1 s, so the second carries the rest: 1.8 s falls to 1.7
    // s, then by five steps to 0.7 s, the first sum within 0.8 s.
    QTest::newRow("never below 0.2 s")
        << Durations{300000, 1500000} << Durations{0, 0} << qint64(800000) << true
        << Durations{200000, 500000} << Durations{0, 0} << qint64(900000);
    // No time is changed, yet the total still gains the 0.2 s: 1 s becomes 1.2 s.
    QTest::newRow("already fits") << Durations{kS} << Durations{0} << 2 * kS << true
                                  << Durations{kS} << Durations{0} << qint64(1200000);
}

void TestPicPram::shorten() {
    QFETCH(Durations, pictures);
    QFETCH(Durations, transitions);
    std::vector<MyRec> recs;
    for (qsizetype i = 0; i < pictures.size(); ++i)
        recs.push_back(picture(pictures[i], transitions[i]));
    List pics(recs);
    PicPram t;
    RenderTotals totals;
    getPictruePara(pics.view(), t, totals);
    QFETCH(qint64, musicUs);
    totals.audioDurationUs = musicUs;
    // The last argument picks the direction: false shortens the pictures to the music, true
    // lengthens them as in lengthen().
    QTEST(autoChangeVideoDuration(pics.view(), totals, false), "result");
    QTEST(pictureDelays(pics), "picturesAfter");
    QTEST(transitionDelays(pics), "transitionsAfter");
    QTEST(totals.videoDurationUs, "totalAfter");
}

void TestPicPram::previewInterval() {
    List pics({picture(3 * kS, 1500000), picture(2500 * 1000, 0)});
    // The index passed in is the current picture and the result describes the next one, so -1
    // starts at the first. Units differ: 1500000 us of transition becomes 15 tenths of a second,
    // 3000000 us of picture becomes 3000 ms.
    PreviewInterval p = setPreviewInterval(pics.view(), -1);
    QCOMPARE(p.index, 0);
    QCOMPARE(p.transitionTenths, 15);
    QCOMPARE(p.pictureMs, 3000);
    QCOMPARE(setPreviewInterval(pics.view(), 0).index, 1);
    QCOMPARE(setPreviewInterval(pics.view(), 1).index, 0); // the last wraps to the first
    // An empty list has no next picture, which is reported as index -1.
    QCOMPARE(setPreviewInterval({}, 0).index, -1);
}

void TestPicPram::sizeEstimate_data() {
    QTest::addColumn<qint64>("pictureUs");
    QTest::addColumn<qint64>("clipUs");
    QTest::addColumn<int>("clipState"); // 0 no conversion, 1 needs it, 2 converted file exists
    QTest::addColumn<qint64>("mib");
    // 6000 kbit/s: 8000000 us * 6000 / 8000000 = 6000 -> 6000 / 1024 = 5.86 -> 6
    QTest::newRow("pictures") << 8 * kS << qint64(0) << 0 << qint64(6);
    // The two clip rows differ only in whether a converted file exists. With one, the clip counts
    // at the picture rate: 12000 / 1024 = 11.72, so 12. Without it, the estimate is higher.
    QTest::newRow("clip needs conversion") << 8 * kS << 8 * kS << 1 << qint64(20);
    QTest::newRow("clip converted") << 8 * kS << 8 * kS << 2 << qint64(12);
    // 1024 * 8000000 / 6000 us gives exactly 1024 before the division; halves go to even:
    // 2.5 -> 2 (2560 kB), 3.5 -> 4 (3584 kB).
    QTest::newRow("half to even down")
        << qint64(2560) * 8000000 / 6000 << qint64(0) << 0 << qint64(2);
    // The cast comes first because 3584 * 8000000 does not fit in an int. The division cuts the
    // time to 4778666 us, worth 3583.9995 kB, so the tie at 3.5 is met only once that figure is
    // rounded to whole kB.
    QTest::newRow("half to even up")
        << qint64(3584) * 8000000 / 6000 << qint64(0) << 0 << qint64(4);
}

void TestPicPram::sizeEstimate() {
    QFETCH(qint64, pictureUs);
    QFETCH(qint64, clipUs);
    QFETCH(int, clipState);
    std::vector<MyRec> recs{picture(pictureUs, 0)};
    if (clipUs > 0) {
        MyRec c = clip(clipUs);
        // State 2 keeps NeedConvert set and adds a file name, so it is the existing file alone
        // that lowers the estimate.
        c.NeedConvert = clipState >= 1;
        c.hasConvertedFileName = clipState == 2 ? QStringLiteral("/there") : QString();
        recs.push_back(c);
    }
    List pics(recs);
    // The file check is passed in, so the test decides which file exists and needs nothing on
    // disk.
    const auto exists = [](const QString& f) { return f == u"/there"; };
    QTEST(getTotalOutputSize(pics.view(), exists), "mib");
}

void TestPicPram::outputPlans_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<qint64>("musicUs");
    QTest::addColumn<qint64>("timeLength");
    QTest::addColumn<qint64>("outputDuration");
    QTest::addColumn<bool>("loopMusic");
    QTest::addColumn<int>("arTimes");
    QTest::addColumn<int>("vrTimes");
    // Pictures last 12 s (three of 3 s + 1 s).
    QTest::newRow("1 loop music") << 1 << 5 * kS << 12 * kS << 12 * kS << true << 3 << 1;
    QTest::newRow("2 end with music") << 2 << 5 * kS << 5 * kS << 5 * kS << false << 1 << 1;
    // The fit brings 12 s down to 10 s and reports 0.2 s more, and the plan takes over that total
    // of 10.2 s.
    QTest::newRow("3 shorten") << 3 << 10 * kS << qint64(10200000) << qint64(10200000) << false << 1
                               << 1;
    // The one row where the two lengths differ: the time length follows the pictures, 12 s, while
    // the output duration follows the music, 5 s.
    QTest::newRow("4 silence after") << 4 << 5 * kS << 12 * kS << 5 * kS << false << 1 << 1;
    QTest::newRow("5 pictures") << 5 << 20 * kS << 12 * kS << 12 * kS << false << 1 << 1;
    QTest::newRow("6 loop pictures") << 6 << 25 * kS << 25 * kS << 25 * kS << false << 1 << 3;
    QTest::newRow("7 lengthen") << 7 << 13 * kS << 13 * kS << 13 * kS << false << 1 << 1;
}

void TestPicPram::outputPlans() {
    // Built anew for every row, because modes 3 and 7 change the picture times in the records.
    List pics({picture(3 * kS, kS), picture(3 * kS, kS), picture(3 * kS, kS)});
    QFETCH(qint64, musicUs);
    List songs({music(musicUs)});
    PicPram t;
    RenderTotals totals;
    getPictruePara(pics.view(), t, totals);
    getMusicPara(songs.view(), t, totals);
    QFETCH(int, mode);
    const auto plan = outputPlan(mode, pics.view(), totals);
    // Checked before the plan is dereferenced, so that a failed plan shows its error text.
    QVERIFY2(plan.ok(), qPrintable(plan.errorText()));
    QCOMPARE(plan->mode, mode);
    QTEST(plan->timeLengthUs, "timeLength");
    QTEST(plan->outputDurationUs, "outputDuration");
    QTEST(plan->loopMusic, "loopMusic");
    QTEST(plan->arTimes, "arTimes");
    QTEST(plan->vrTimes, "vrTimes");
    // The mode table must stay ordered by mode, starting at 1, so that mode - 1 is its index.
    QCOMPARE(kOutputModes[size_t(mode - 1)].mode, mode);
}

void TestPicPram::withoutMusicModeIsFive() {
    List pics({picture(3 * kS, kS)});
    PicPram t;
    RenderTotals totals;
    getPictruePara(pics.view(), t, totals);
    getMusicPara({}, t, totals);
    // Mode 2 would end with the music, but there is none, so the plan falls back to mode 5 and
    // lasts as long as the pictures: 3 + 1 = 4 s.
    const auto plan = outputPlan(2, pics.view(), totals);
    QCOMPARE(plan->mode, 5);
    QCOMPARE(plan->timeLengthUs, 4 * kS);

    // Mode 3 with too many pictures fails with its text and changes nothing.
    List many({picture(3 * kS, kS), picture(3 * kS, kS), picture(3 * kS, kS)});
    List song({music(kS)});
    getPictruePara(many.view(), t, totals);
    getMusicPara(song.view(), t, totals);
    const auto failed = outputPlan(3, many.view(), totals);
    QVERIFY(!failed.ok());
    QCOMPARE(failed.errorText(), shortenFitErrorText());
    QCOMPARE(many.records[0].PictureDelay, 3 * kS);
}

// A reset is needed as soon as one song with lyrics has a frame width other than the one asked
// for. Songs without a lyrics file do not count, even though their width is empty and so differs
// too.
void TestPicPram::lyricsWidth() {
    List none({music(kS), music(kS)});
    QVERIFY(!neetToResetLrc(none.view(), QStringLiteral("1280")));
    List same({music(kS, "/a.lrc", "1280"), music(kS)});
    QVERIFY(!neetToResetLrc(same.view(), QStringLiteral("1280")));
    List other({music(kS, "/a.lrc", "1280"), music(kS, "/b.lrc", "720")});
    QVERIFY(neetToResetLrc(other.view(), QStringLiteral("1280")));
}

void TestPicPram::lrcProperty_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("karaoke");
    QTest::addColumn<int>("layout");
    QTest::addColumn<quint32>("outlineColour");
    QTest::addColumn<quint32>("colour3");
    QTest::addColumn<quint32>("colour11");
    QTest::newRow("karaoke, one group")
        << "1|2" << true << 2 << 0xFFFFFFu << 16737843u << 0xFFFFFFu;
    // The outline colour is the second number of the third group, here 255. Without that group it
    // stays at 0xFFFFFF, as in the row above.
    QTest::newRow("karaoke, two groups")
        << "1|2|3,255,1" << true << 2 << 255u << 16737843u << 0xFFFFFFu;
    // The fourth group fills the colours in order from index 0, so index 3 reads 4 and index 11
    // reads 12.
    QTest::newRow("karaoke, colours")
        << "2|1|0,0,0|1,2,3,4,5,6,7,8,9,10,11,12" << true << 1 << 0u << 4u << 12u;
    // Text that is not a number gives 0, not the default: the outline becomes 0 because its group
    // is present, while the colours of the absent fourth group keep their defaults.
    QTest::newRow("karaoke, garbage reads 0")
        << "1|x|y,z" << true << 0 << 0u << 16737843u << 0xFFFFFFu;
    // Plain lyrics leave the karaoke style at its defaults. The groups after the leading 0 go to
    // styles.lrc instead.
    QTest::newRow("plain") << "0|10,20|30" << false << 0 << 0xFFFFFFu << 16737843u << 0xFFFFFFu;
}

void TestPicPram::lrcProperty() {
    QFETCH(QString, text);
    LyricsStyles styles;
    QVERIFY(setLrcProperty(text, styles));
    QTEST(styles.karaoke, "karaoke");
    QTEST(styles.ksc.layout, "layout");
    QTEST(styles.ksc.outlineColour, "outlineColour");
    QTEST(styles.ksc.colours[3], "colour3");
    QTEST(styles.ksc.colours[11], "colour11");
    if (!styles.karaoke)
        QCOMPARE(styles.lrc.groups, (QList<QList<qint64>>{{10, 20}, {30}}));

    // An empty text is refused and must leave the karaoke style as it was, so a caller can keep
    // using it.
    LyricsStyles before = styles;
    QVERIFY(!setLrcProperty(QString(), styles));
    QCOMPARE(styles.ksc, before.ksc);
}

void TestPicPram::logoPictures() {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.png");
    const QString b = dir.filePath("b.png");
    const QString broken = dir.filePath("broken.png");
    QImage img(4, 4, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(a));
    img.fill(Qt::blue);
    QVERIFY(img.save(b));
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    // Closing writes out the buffered bytes, so the loader finds a file that exists but cannot be
    // read as an image.
    f.close();

    QStringList missing;
    QStringList unreadable;
    // The callbacks hold references to the two lists, which therefore have to outlive the
    // reporter.
    const LogoReporter report{[&](const QString& n) { missing << n; },
                              [&](const QString& n) { unreadable << n; }};
    // A disabled entry first: the enabled one after it keeps its enabled head.
    QString entries = "|%|0&" + a + "|&|1&2|%|1&" + dir.filePath("gone.png") + "|&|3|%|1&" +
                      broken + "|&|4|%|1&" + b + "|&|5&6|%|1&" + a + "|&|7";
    std::vector<QImage> images;
    loadLogoImages(entries, images, report);
    // A missing file is reported with its full path, an unreadable one with its bare file name.
    QCOMPARE(missing, QStringList({dir.filePath("gone.png")}));
    QCOMPARE(unreadable, QStringList({"broken.png"}));
    QCOMPARE(images.size(), size_t(2));
    QCOMPARE(QColor(images[0].pixel(0, 0)), QColor(Qt::blue));
    QCOMPARE(QColor(images[1].pixel(0, 0)), QColor(Qt::red));
    // The text is rewritten to the entries that loaded, in the same order as the images, so entry
    // i belongs to image i. The tail 5&6 survives whole, although & also separates the flag from
    // the path.
    QCOMPARE(entries, "|%|1&" + b + "|&|5&6|%|1&" + a + "|&|7");

    // Freeing empties each image but keeps the vector's size, so indices into it remain valid.
    freeLogoImages(images);
    QCOMPARE(images.size(), size_t(2));
    QVERIFY(images[0].isNull());

    QString disabledOnly = "|%|0&" + a + "|&|1";
    // Loading replaces the earlier contents: the two null images go, and since no entry is enabled
    // the text ends up empty as well.
    loadLogoImages(disabledOnly, images, report);
    QVERIFY(images.empty());
    QVERIFY(disabledOnly.isEmpty());
}

// The test class is declared in a .cpp file, so the generated .moc file has to be included after
// it; without that its meta-object would be undefined at link time.
SUITE_TEST_MAIN_WITH_COMMA_LOCALE(TestPicPram, QGuiApplication)
#include "test_pic_pram.moc"

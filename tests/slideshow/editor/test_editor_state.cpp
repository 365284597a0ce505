// The editor's rules without a window: the modes table, the display-mode map both ways, the
// transition list, durations, loading a record and writing it back per mode, and the caption
// entry list.

#include "slideshow/editor/caption_list.h"
#include "slideshow/editor/editor_mode.h"
#include "slideshow/editor/editor_state.h"

#include <QtTest>

using namespace editor;
using storyboard::MyRec;

namespace {

// Each call builds a fresh record, so a test can change one copy and compare it with a second
// call. TransitionID 12 loads as list item 11, and the pair PushPullLen 1, LenDirection 3 loads as
// display item 13.
MyRec slideRecord() {
    MyRec r;
    r.Id = "Pictrues1";
    r.OriginalImageFileName = "/pictures/a.jpg";
    r.ImageFileName = r.OriginalImageFileName;
    r.TransitionID = 12;
    r.PushPullLen = 1;
    r.LenDirection = 3;
    // 4.123456 s falls between two 0.1 s steps, so a write-back that rounded to tenths would
    // change this field and fail the equality checks.
    r.PictureDelay = 4123456;
    r.TransitionDelay = 1000000;
    // The two caption strings differ in text ("old" and "timed"), which shows which field a mode
    // loaded into addTexts and which one it wrote.
    r.AddTexts = "|%|1&old|&|10&10&Tahoma&40&3&65280&65535&1&0&100&0&0&0&0&4&50";
    r.VideoAddTexts = "|%|1&timed|&|1&2&Tahoma&40&3&65280&65535&1&0&100&0&0&0&0&4&50@16@17";
    r.AddImages = "";
    r.CutImageMode = 2;
    // CutX and CutWidth are the two edges given here, so slideWriteBack expects the loaded
    // rectangle to be (5, 0, 100, 0).
    r.CutX = 5;
    r.CutWidth = 100;
    r.TextTransitionMode = 2;
    return r;
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot named X_data fills a table first,
// then X runs once per row, so the two names of a pair must stay in step.
class EditorStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modes_data();
    void modes();
    void editIndex_data();
    void editIndex();
    void displayMapRoundTrip();
    void transitionList();
    void durations_data();
    void durations();
    void slideWriteBack();
    void untouchedRecordStaysEqual();
    void timedCaptionsWriteOnlyTheirFields();
    void clipIsNeverWritten();
    void headerAndWatermarkWrites();
    void bordersLoaded_data();
    void bordersLoaded();
    void sizeHint_data();
    void sizeHint();
    void captionRows();
};

// Column types must match the streamed values and the later fetches exactly, hence the casts of
// enum values to int and page masks to unsigned. In each row exactly one of modal and disablesMain
// is true: an editor that is not modal disables the main window instead.
void EditorStateTest::modes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("transitionOnly");
    QTest::addColumn<unsigned>("pages");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("modal");
    QTest::addColumn<bool>("disablesMain");
    QTest::addColumn<int>("setMode");
    QTest::addColumn<bool>("effects");
    const unsigned slidePages = kPageRotation | kPageCaptions | kPagePictures | kPageBorder;
    QTest::newRow("slide") << int(EditorKind::Slide) << false << slidePages << "Image Editing"
                           << false << true << 0 << false;
    // Same kind as the row above: the transitionOnly flag alone narrows the pages to one and
    // changes the title.
    QTest::newRow("transition") << int(EditorKind::Slide) << true << unsigned(kPageTransition)
                                << "Transition effects" << false << true << 0 << false;
    QTest::newRow("header") << int(EditorKind::Header) << false
                            << unsigned(kPageCaptions | kPagePictures | kPageBorder)
                            << "オープニング画像を編集" << true << false << 0 << true;
    QTest::newRow("trailer") << int(EditorKind::Trailer) << false
                             << unsigned(kPageCaptions | kPagePictures | kPageBorder)
                             << "エンディング画像を編集" << true << false << 0 << true;
    QTest::newRow("watermark") << int(EditorKind::Watermark) << false
                               << unsigned(kPageCaptions | kPagePictures) << "透かし" << true
                               << false << 0 << false;
    // Shares its title with the watermark row but also offers the border page, so the title cannot
    // tell the two apart.
    QTest::newRow("kind 3") << int(EditorKind::Other) << false
                            << unsigned(kPageCaptions | kPagePictures | kPageBorder) << "透かし"
                            << true << false << 0 << false;
    QTest::newRow("timed") << int(EditorKind::TimedCaption) << false << unsigned(kPageCaptions)
                           << "Image Editing" << false << true << 1 << true;
    QTest::newRow("album") << int(EditorKind::AlbumFrame) << false << unsigned(kPageBorder)
                           << "フレームを設定" << true << false << 2 << false;
}

void EditorStateTest::modes() {
    QFETCH(int, kind);
    QFETCH(bool, transitionOnly);
    const ModeRules r = modeRules(static_cast<EditorKind>(kind), transitionOnly);
    QTEST(r.pages, "pages");
    // The Japanese titles are compared as UTF-8; a Latin-1 conversion would garble them and fail
    // those rows.
    QTEST(QString::fromUtf8(r.title), "title");
    QTEST(r.modal, "modal");
    QTEST(r.disablesMainWindow, "disablesMain");
    QTEST(r.setMode, "setMode");
    QTEST(r.captionEffects, "effects");
    // Checks that the page opened first is among those offered. A zero activePage fails too, since
    // the masked result would be 0.
    QVERIFY(r.pages & r.activePage);
    // Taken from the kind instead of a column: both Slide rows expect rebakes, transition-only
    // included, and the other kinds expect it off.
    QCOMPARE(r.rebakes, static_cast<EditorKind>(kind) == EditorKind::Slide);
}

// One integer carries both kind and item. The rows pin both ends of the album range, 999999 and
// 9999998, where item is 0. Timed captions start at 9999999 and count from there: 10000002 -
// 9999999 = item 3.
void EditorStateTest::editIndex_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("item");
    QTest::newRow("slide 0") << 0 << int(EditorKind::Slide) << 0;
    QTest::newRow("slide 7") << 7 << int(EditorKind::Slide) << 7;
    QTest::newRow("album") << 999999 << int(EditorKind::AlbumFrame) << 0;
    QTest::newRow("album top") << 9999998 << int(EditorKind::AlbumFrame) << 0;
    QTest::newRow("timed 0") << 9999999 << int(EditorKind::TimedCaption) << 0;
    QTest::newRow("timed 3") << 10000002 << int(EditorKind::TimedCaption) << 3;
}

void EditorStateTest::editIndex() {
    QFETCH(int, index);
    // No row expects -1, so a kind that left the output argument unset would fail.
    int item = -1;
    QTEST(int(kindOfEditIndex(index, item)), "kind");
    QTEST(item, "item");
}

void EditorStateTest::displayMapRoundTrip() {
    for (int item = 0; item < kDisplayItems; ++item)
        QCOMPARE(displayItemOf(panZoomOfDisplayItem(item)), item);
    // The loop above would accept any consistent one-to-one numbering. These literal pairs fix the
    // actual values, which matter because they are stored in the record.
    QCOMPARE(panZoomOfDisplayItem(12).pushPullLen, 1);
    QCOMPARE(panZoomOfDisplayItem(12).lenDirection, 2);
    QCOMPARE(panZoomOfDisplayItem(1).pushPullLen, 2);
    QCOMPARE(panZoomOfDisplayItem(26).pushPullLen, 3);
    QCOMPARE(panZoomOfDisplayItem(26).lenDirection, 8);
    // Values a document may hold that the list has no item for load as static.
    QCOMPARE(displayItemOf({3, 200}), 0);
    QCOMPARE(displayItemOf({7, 1}), 0);
    // Indexes on either side of the list, -1 and 27, give the static pair instead of reading out
    // of bounds.
    QCOMPARE(panZoomOfDisplayItem(-1).pushPullLen, 0);
    QCOMPARE(panZoomOfDisplayItem(27).pushPullLen, 0);
}

// Labels count from one and are padded to three digits, so item 4 reads "005 - " and item 176
// reads "177 - None".
void EditorStateTest::transitionList() {
    QVERIFY(transitionItemText(0).startsWith("001 - "));
    QVERIFY(transitionItemText(4).startsWith("005 - "));
    QVERIFY(transitionItemText(176).startsWith("177 - "));
    QCOMPARE(transitionItemText(176), QStringLiteral("177 - None"));
    // The prefix "005 - " is six characters long, so a longer string proves that a name follows
    // it.
    QVERIFY(transitionItemText(4).size() > 6);
}

void EditorStateTest::durations_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<qint64>("us");
    QTest::newRow("3 s") << 3.0 << qint64(3000000);
    QTest::newRow("1.4 s") << 1.4 << qint64(1400000);
    QTest::newRow("0.2 s") << 0.2 << qint64(200000);
    QTest::newRow("1000 s") << 1000.0 << qint64(1000000000);
}

void EditorStateTest::durations() {
    QFETCH(double, seconds);
    // 1.4 and 0.2 have no exact binary form, yet the microsecond count must match to the unit. The
    // cast gives the result the column's type, which the comparison requires.
    QTEST(qint64(usOfSeconds(seconds)), "us");
    QFETCH(qint64, us);
    // The way back compares doubles, for which QCOMPARE allows a tiny relative error.
    QCOMPARE(secondsOfUs(us), seconds);
}

// Runs with the transition-only rules, yet load still fills captions and crop, not just the fields
// of the offered page.
void EditorStateTest::slideWriteBack() {
    const ModeRules rules = modeRules(EditorKind::Slide, true);
    MyRec rec = slideRecord();
    EditorState s;
    s.load(rec, rules);
    QCOMPARE(s.transitionItem, 11);
    QCOMPARE(s.displayItem, 13);
    QCOMPARE(s.addTexts, rec.AddTexts);
    QVERIFY(s.enableCutImage);
    QCOMPARE(s.cut, QRectF(5, 0, 100, 0));

    s.transitionItem = 4;
    s.displayItem = 12;
    s.pictureDelaySeconds = 3.0;
    s.transitionDelaySeconds = 1.4;
    const MyRec before = rec;
    QVERIFY(s.applyTo(rec, rules));
    // Starting from the untouched copy and comparing whole records also catches a write to a field
    // outside this list. Item 4 becomes ID 5, and display item 12 becomes the pair 1, 2.
    MyRec expected = before;
    expected.TransitionID = 5;
    expected.PushPullLen = 1;
    expected.LenDirection = 2;
    expected.PictureDelay = 3000000;
    expected.TransitionDelay = 1400000;
    QCOMPARE(rec, expected);
}

// Loading and writing back without a change leaves every field as it was, a picture duration
// that is no multiple of 0.1 s included.
void EditorStateTest::untouchedRecordStaysEqual() {
    for (EditorKind kind : {EditorKind::Slide, EditorKind::TimedCaption, EditorKind::Header,
                            EditorKind::Watermark, EditorKind::Other, EditorKind::AlbumFrame}) {
        const ModeRules rules = modeRules(kind);
        MyRec rec = slideRecord();
        EditorState s;
        s.load(rec, rules);
        // True here means the record accepted the write, not that a value changed.
        QVERIFY(s.applyTo(rec, rules));
        QCOMPARE(rec, slideRecord());
    }
}

// In this mode load swaps the roles of the caption strings: addTexts receives VideoAddTexts, and
// bAddTexts receives AddTexts. Clearing addTexts must therefore empty VideoAddTexts and leave
// AddTexts alone.
void EditorStateTest::timedCaptionsWriteOnlyTheirFields() {
    const ModeRules rules = modeRules(EditorKind::TimedCaption);
    MyRec rec = slideRecord();
    EditorState s;
    s.load(rec, rules);
    QCOMPARE(s.addTexts, rec.VideoAddTexts);
    QCOMPARE(s.bAddTexts, rec.AddTexts);
    s.addTexts = "";
    s.textTransitionMode = 3;
    s.transitionItem = 100; // not this mode's field
    QVERIFY(s.applyTo(rec, rules));
    MyRec expected = slideRecord();
    expected.VideoAddTexts = "";
    expected.TextTransitionMode = 3;
    QCOMPARE(rec, expected);
}

// The state comes from a picture record and holds real edits, so the refusal depends on isVideo in
// the target. applyTo returns false and leaves the record as it was.
void EditorStateTest::clipIsNeverWritten() {
    MyRec clip = slideRecord();
    clip.isVideo = true;
    const MyRec before = clip;
    EditorState s;
    s.load(slideRecord(), modeRules(EditorKind::Slide));
    s.addTexts = "|%|1&x|&|1&1&Tahoma&40&3&0&0&1&0&100&0&0&0&0&4&50";
    s.pictureDelaySeconds = 9;
    QVERIFY(!s.applyTo(clip, modeRules(EditorKind::Slide)));
    QVERIFY(!s.applyTo(clip, modeRules(EditorKind::TimedCaption)));
    QCOMPARE(clip, before);
}

// One state, loaded once under the header rules, is applied to three fresh records. The rules
// passed to applyTo, not those used for loading, decide which fields are written.
void EditorStateTest::headerAndWatermarkWrites() {
    EditorState s;
    s.load(slideRecord(), modeRules(EditorKind::Header));
    s.addTexts = "";
    s.edgeFileName = "/rim/a.png";
    s.flipVertical = true;
    s.transitionItem = 50;

    MyRec header = slideRecord();
    QVERIFY(s.applyTo(header, modeRules(EditorKind::Header)));
    QCOMPARE(header.AddTexts, QString());
    QCOMPARE(header.AddEdgeImage, QStringLiteral("/rim/a.png"));
    QVERIFY(header.FlipVertical);
    // Item 50 would be stored as 51; staying at 12 shows that the header mode skips the
    // transition.
    QCOMPARE(header.TransitionID, 12);

    MyRec watermark = slideRecord();
    QVERIFY(s.applyTo(watermark, modeRules(EditorKind::Watermark)));
    QCOMPARE(watermark.AddTexts, QString());
    // The watermark takes the captions but neither the border nor the flip, although the state
    // holds both.
    QCOMPARE(watermark.AddEdgeImage, QString());
    QVERIFY(!watermark.FlipVertical);

    MyRec other = slideRecord();
    QVERIFY(s.applyTo(other, modeRules(EditorKind::Other)));
    QCOMPARE(other.AddEdgeImage, QStringLiteral("/rim/a.png"));
}

// The border each kind starts from: the record's own, or the show's album frame for the album
// frame and for the watermark without a template.
void EditorStateTest::bordersLoaded_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("templateOn");
    QTest::addColumn<QString>("border");
    const QString own = "/rim/own.png";
    const QString album = "/frames/album.png";
    QTest::newRow("slide") << int(EditorKind::Slide) << false << own;
    // The template flag is on here and in the album row without effect; it changes the outcome for
    // the watermark alone.
    QTest::newRow("header") << int(EditorKind::Header) << true << own;
    QTest::newRow("kind 3") << int(EditorKind::Other) << false << own;
    QTest::newRow("timed captions") << int(EditorKind::TimedCaption) << false << QString();
    QTest::newRow("watermark") << int(EditorKind::Watermark) << false << album;
    // With a template active the watermark starts with no border at all; it does not fall back to
    // the record's own.
    QTest::newRow("watermark, template") << int(EditorKind::Watermark) << true << QString();
    QTest::newRow("album frame") << int(EditorKind::AlbumFrame) << true << album;
}

void EditorStateTest::bordersLoaded() {
    MyRec rec = slideRecord();
    // The record's border and the album frame get different paths, so the result shows which
    // source load used.
    rec.AddEdgeImage = "/rim/own.png";
    ShowFacts facts;
    facts.albumFramePicture = "/frames/album.png";
    QFETCH(bool, templateOn);
    facts.templateActive = templateOn;
    QFETCH(int, kind);
    EditorState s;
    s.load(rec, modeRules(static_cast<EditorKind>(kind)), facts);
    QTEST(s.edgeFileName, "border");
}

// The hint needs two things at once: items of differing sizes, and at least one ticked caption or
// picture. The digit after "|%|" is the tick, 1 for on and 0 for off.
void EditorStateTest::sizeHint_data() {
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<QString>("texts");
    QTest::addColumn<QString>("images");
    QTest::addColumn<bool>("hint");
    const QString caption = "|%|1&a|&|1&1&T&40&3&0&0&1&0&100&0&0&0&0&4&50";
    const QString unticked = "|%|0&a|&|1&1&T&40&3&0&0&1&0&100&0&0&0&0&4&50";
    const QString picture = "|%|1&/p/a.png|&|0&0&100&100&100&0&0&0&0&0&0";
    // The odd size comes last, so comparing just the first two items would miss it.
    const QList<QSize> mixed{QSize(400, 300), QSize(400, 300), QSize(1280, 1000)};
    const QList<QSize> same{QSize(400, 300), QSize(400, 300)};
    QTest::newRow("mixed, caption") << mixed << caption << QString() << true;
    QTest::newRow("mixed, picture") << mixed << QString() << picture << true;
    QTest::newRow("mixed, unticked") << mixed << unticked << QString() << false;
    QTest::newRow("same sizes") << same << caption << picture << false;
    QTest::newRow("no items") << QList<QSize>() << caption << QString() << false;
}

void EditorStateTest::sizeHint() {
    QFETCH(QList<QSize>, sizes);
    QFETCH(QString, texts);
    QFETCH(QString, images);
    // The table holds a QList, while needsSizeHint is given a std::vector, so the sizes are copied
    // across.
    const std::vector<QSize> items(sizes.begin(), sizes.end());
    QTEST(needsSizeHint(items, texts, images), "hint");
}

// Rows run opposite to the stored text: the entries a, b, c appear as rows 2, 1, 0. The draw index
// runs in text order and counts ticked entries, so a row number must not be used in its place.
void EditorStateTest::captionRows() {
    CaptionList list;
    list.load("|%|1&a|&|1&1&T&40&3&0&0&1&0&100&0&0&0&0&4&50"
              "|%|0&b|&|2&2&T&40&3&0&0&1&0&100&0&0&0&0&4&50"
              "|%|1&c|&|3&3&T&40&3&0&0&1&0&100&0&0&0&0&4&50");
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.row(0).text, QStringLiteral("c")); // row 0 is the last entry
    QCOMPARE(list.row(2).text, QStringLiteral("a"));
    list.select(0);
    QCOMPARE(list.selectedDrawIndex(), 1); // "a" is enabled entry 0, "c" entry 1
    list.select(1);
    QCOMPARE(list.selectedDrawIndex(), -1); // unticked
    list.setChecked(1, true);
    // Ticking "b" puts it between "a" (0) and "c", which shifts to 2. The selection stays on row
    // 1.
    QCOMPARE(list.selectedDrawIndex(), 1);

    // Moving up a row means moving later in the text: the order becomes a, c, b, and the selection
    // follows the entry to row 0.
    QVERIFY(list.moveUp(1));
    QCOMPARE(list.selectedRow(), 0);
    QCOMPARE(list.row(0).text, QStringLiteral("b"));
    QVERIFY(!list.moveUp(0));
    // Puts "b" back between the others, so the text checks below see the order a, b, c again.
    // Moves past either end return false.
    QVERIFY(list.moveDown(0));
    QVERIFY(!list.moveDown(2));
    QVERIFY(list.text().startsWith("|%|1&a|&|"));
    QVERIFY(list.text().endsWith("|%|1&c|&|3&3&T&40&3&0&0&1&0&100&0&0&0&0&4&50"));

    decoration::CaptionEntry added;
    added.text = "new";
    // A new entry takes row 0, the end of the text, and becomes selected. With three ticked
    // entries before it, its draw index is 3.
    list.add(added);
    QCOMPARE(list.selectedRow(), 0);
    QCOMPARE(list.row(0).text, QStringLiteral("new"));
    QCOMPARE(list.selectedDrawIndex(), 3);
    list.remove(0);
    // Removing the selected row clears the selection; it does not pass to the neighbour.
    QCOMPARE(list.selectedRow(), -1);
    QCOMPARE(list.count(), 3);
    // Rows renumber after each removal, so removing row 0 three times empties the list, and its
    // text is then empty too.
    list.remove(0);
    list.remove(0);
    list.remove(0);
    QCOMPARE(list.text(), QString());
    list.remove(0); // nothing left: no effect
}

// This main creates a QCoreApplication, so the tests run without a display; a test that needs
// widgets or fonts would require a different main. The moc include below is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(EditorStateTest)
#include "test_editor_state.moc"

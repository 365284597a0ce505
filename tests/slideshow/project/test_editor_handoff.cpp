// The editor hand-off: the set-up tables (preview geometry, transition entries, movement,
// crop and rotation states, border lists, one node, the transition page, the album frame),
// the working picture read once per key, the board and main window while the editor is open,
// and the clip settings record with its divisions guarded.

#include "slideshow/project/editor_handoff.h"
#include "slideshow/render/transitions/transition_table.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace project;

namespace {

// Records the set-up and the node it is opened with; answers Cancel when told, or stays open.
class ScriptedEditor : public SlideEditor {
public:
    // The calls are logged before anything is changed, so opened holds the node as it was handed
    // over, without answerTexts. closed() has to come last: the texts must already be in the node
    // when the caller hears that the editor has ended. With closeAtOnce set, that happens before
    // open returns.
    void open(const EditorSetup& setup, storyboard::MyRec& node, bool modal) override {
        setups << setup;
        nodes << &node;
        opened << node; // a copy: a temporary item is gone after the call
        modals << modal;
        if (!answerTexts.isEmpty())
            node.AddTexts = answerTexts; // as the editor's OK writes the node
        if (closeAtOnce)
            closed();
    }
    QImage previewPicture() const override { return preview; }
    // Left empty, the node passes through the editor untouched.
    QString answerTexts;
    // A null image unless a test sets one.
    QImage preview;
    // Ends a session that open left running, which is how the modeless openings are finished from
    // a test.
    void close() { closed(); }
    QList<EditorSetup> setups;
    // Kept to compare addresses, which shows that the editor works on the caller's own item and
    // not on a copy. An entry for a temporary item must not be read after the call; opened has the
    // contents.
    QList<storyboard::MyRec*> nodes;
    QList<storyboard::MyRec> opened;
    QList<bool> modals;
    bool closeAtOnce = false;
};

// Stands in for the clip settings window: it keeps what it was shown and gives back a prepared
// result in the same call.
class ScriptedClip : public ClipSettings {
public:
    // The incoming record is saved first because the next assignment replaces all of it. Fields a
    // test does not set in answer therefore go back with their default values, not with the values
    // that came in.
    void exec(ClipSettingsRecord& record) override {
        seen = record;
        record = answer;
    }
    ClipSettingsRecord seen;
    // The tag decides what the caller does with the rest: in the tests below 0 leaves the clip as
    // it was and 1 has the fields written to it.
    ClipSettingsRecord answer;
};

// A still picture with no crop, since a CutImageMode of -1 stands for none. The delays are in
// microseconds, so 3000000 shows up as 3.0 seconds in the set-up. The file name leads nowhere, so
// a test that needs pixels supplies a load hook or a file of its own.
storyboard::MyRec picture(const QString& id) {
    storyboard::MyRec r;
    r.Id = id;
    r.OriginalImageFileName = r.ImageFileName = QStringLiteral("/nowhere/%1.png").arg(id);
    r.TransitionID = 5;
    r.PictureDelay = 3000000;
    r.TransitionDelay = 1500000;
    r.CutImageMode = -1;
    return r;
}

} // namespace

// The tests share the folder tree that initTestCase builds and otherwise keep their state in
// locals, so none relies on another having run.
class TestEditorHandoff : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void previewLayout_data();
    void previewLayout();
    void movement_data();
    void movement();
    void transitionEntries();
    void cropStates();
    void rotationBoxes();
    void borders_data();
    void borders();
    void oneNodeAndTransitionPage();
    void albumFrameSetup();
    void workingPictureReadOncePerKey();
    void clipGoesToItsSettings();
    void clipSettings_data();
    void clipSettings();
    void clipSettingsWrittenOnOkOnly();
    void albumFrameOfAClipIsItsFirstFrame();
    void headerEditWorksOnATemporaryItem();

private:
    // The folder and all that was written in it go when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_program;
};

// Qt Test runs this before the other slots, so m_program is set and the border folders are filled
// by the time a test reads them.
void TestEditorHandoff::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_program = m_dir.filePath("program");
    for (const char* sub : {"pictures/rim", "pictures/rim1", "pictures/rim2", "elsewhere"})
        QVERIFY(QDir(m_program).mkpath(QString::fromLatin1(sub)));
    // Two files are called Gold.png on purpose: the one in elsewhere must not be taken for the
    // entry of the same name in rim. Lace.png gives rim1 a real file, so its empty list cannot be
    // put down to an empty folder.
    for (const char* f :
         {"pictures/rim/Gold.png", "pictures/rim/Silver.png", "pictures/rim1/Lace.png",
          "pictures/rim2/Mine.png", "elsewhere/Gold.png"}) {
        QFile file(QDir(m_program).filePath(QString::fromLatin1(f)));
        // Opening for writing creates the file with no content, which is enough because the border
        // lists are checked by name. The file is closed when the loop pass ends.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

// The rows are worked out for a 690 x 420 box. For 2000 x 1000 the width decides: 690 / 2000 gives
// a height of 345, and the spare 75 rows put the top at 37, rounded down. For 1000 x 2000 the
// height decides: the width becomes 210 and the left edge (690 - 210) / 2 = 240. A 400 x 300
// picture is not enlarged.
void TestEditorHandoff::previewLayout_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QRect>("panel");
    QTest::newRow("wide: fitted, at top 37")
        << QSize(2000, 1000) << QSize(690, 345) << QRect(0, 37, 690, 345);
    QTest::newRow("small: own size, centred")
        << QSize(400, 300) << QSize(400, 300) << QRect(145, 60, 400, 300);
    QTest::newRow("tall: fitted, centred across")
        << QSize(1000, 2000) << QSize(210, 420) << QRect(240, 0, 210, 420);
    // A zero size must give an invalid size and a null rectangle, not a division by zero.
    QTest::newRow("nothing loaded") << QSize(0, 0) << QSize() << QRect();
}

void TestEditorHandoff::previewLayout() {
    QFETCH(QSize, picture);
    QFETCH(QSize, image);
    QFETCH(QRect, panel);
    const PreviewLayout l = editorPreviewLayout(picture, QSize(690, 420));
    QCOMPARE(l.image, image);
    QCOMPARE(l.panel, panel);
}

// The entry depends on both numbers: direction 4 is entry 14 with push 1 but entry 5 with push 2.
// With push 0 the direction is ignored, so (0, 7) is still entry 0.
void TestEditorHandoff::movement_data() {
    QTest::addColumn<int>("push");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("entry");
    QTest::newRow("pan (3, 1)") << 3 << 1 << 19;
    QTest::newRow("still (0, 7)") << 0 << 7 << 0;
    QTest::newRow("zoom out (1, 4)") << 1 << 4 << 14;
    QTest::newRow("zoom in (2, 4)") << 2 << 4 << 5;
}

// The mapping is checked twice, once by itself and once through a whole set-up, so that a set-up
// filling movementIndex some other way would be noticed. The node stores both numbers as single
// bytes, hence the casts.
void TestEditorHandoff::movement() {
    QFETCH(int, push);
    QFETCH(int, direction);
    QFETCH(int, entry);
    QCOMPARE(movementEntry(push, direction), entry);
    storyboard::MyRec r = picture("Pictrues1");
    r.PushPullLen = std::uint8_t(push);
    r.LenDirection = std::uint8_t(direction);
    QCOMPARE(buildEditorSetup(r, {}).movementIndex, entry);
}

// Transition ids count from 1 while the table counts from 0, so id 1 must show the name of
// entries()[0]. The captions begin with the id padded to three digits, and the last of the 177
// entries is the one for no transition.
void TestEditorHandoff::transitionEntries() {
    storyboard::MyRec r = picture("Pictrues1");
    r.TransitionID = 177;
    EditorSetup s = buildEditorSetup(r, {});
    QCOMPARE(s.transitions.size(), 177);
    QCOMPARE(s.transitions[s.transitionIndex], QStringLiteral("177 - None"));
    r.TransitionID = 1;
    s = buildEditorSetup(r, {});
    QCOMPARE(s.transitions[s.transitionIndex],
             QStringLiteral("001 - ") +
                 QString::fromUtf8(transitions::TransitionTable::entries()[0].name));
    QCOMPARE(s.pictureSeconds, 3.0);
    QCOMPARE(s.transitionSeconds, 1.5);
    SetupContext c;
    // The size text uses a star between the numbers; the label shown to the user has to turn it
    // into a spaced x.
    c.frameSizeText = QStringLiteral("1280*720");
    QCOMPARE(buildEditorSetup(r, c).resolutionLabel,
             QString::fromUtf8("現在の出力解像度：1280 x 720"));
    QCOMPARE(buildEditorSetup(r, c).width, 896);
}

// The crop controls have two states that exclude each other. Without a crop the mode and the cut
// button can be used and cancel cannot; with one it is the other way round, so an existing crop
// has to be cancelled before another is begun.
void TestEditorHandoff::cropStates() {
    storyboard::MyRec r = picture("Pictrues1");
    EditorSetup s = buildEditorSetup(r, {});
    QVERIFY(!s.enableCutImage);
    QVERIFY(s.cutModeEnabled);
    QVERIFY(s.cutButtonEnabled);
    QVERIFY(!s.cancelCutEnabled);
    // An empty optional keeps the case of no crop apart from a crop whose numbers happen to be
    // zero.
    QVERIFY(!s.cutEdits);
    r.CutImageMode = 2;
    r.CutX = 10;
    r.CutY = 20;
    r.CutWidth = 300;
    r.CutHeight = 200;
    s = buildEditorSetup(r, {});
    QVERIFY(s.enableCutImage);
    QCOMPARE(s.cutEdits, std::optional<QRectF>(QRectF(10, 20, 300, 200)));
    QCOMPARE(s.cutMode, 2);
    QVERIFY(!s.cutModeEnabled);
    QVERIFY(!s.cutButtonEnabled);
    QVERIFY(s.cancelCutEnabled);
}

// A stored angle of 180 ticks the turn box and the second of the three angle flags, while
// editorRotation stays 0. Going back to 0 must clear the flags and disable the boxes again.
void TestEditorHandoff::rotationBoxes() {
    storyboard::MyRec r = picture("Pictrues1");
    r.Rotate = 180;
    EditorSetup s = buildEditorSetup(r, {});
    QVERIFY(s.turnRight);
    QVERIFY(s.angleBoxesEnabled);
    QCOMPARE(s.turnAngle, (std::array<bool, 3>{false, true, false}));
    QCOMPARE(s.editorRotation, 0);
    r.Rotate = 0;
    s = buildEditorSetup(r, {});
    QVERIFY(!s.turnRight);
    QVERIFY(!s.angleBoxesEnabled);
    QCOMPARE(s.turnAngle, (std::array<bool, 3>{}));
}

// The list number says which of the folders the border came from, 0 for rim and 2 for rim2, with
// -1 for none. Entry 0 of a list is the caption for no border, so files start at 1: Silver follows
// Gold and is entry 2. The first row differs from the disk in letter case and must still match.
void TestEditorHandoff::borders_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("entry");
    QTest::newRow("rim, other case") << "pictures/RIM/silver.PNG" << 0 << 2;
    QTest::newRow("rim2") << "pictures/rim2/Mine.png" << 2 << 1;
    QTest::newRow("rim1: its list stays empty") << "pictures/rim1/Lace.png" << -1 << -1;
    QTest::newRow("elsewhere") << "elsewhere/Gold.png" << -1 << -1;
}

void TestEditorHandoff::borders() {
    QFETCH(QString, path);
    QFETCH(int, list);
    QFETCH(int, entry);
    SetupContext c;
    c.programFolder = m_program;
    c.borders = readBorderLists(m_program);
    QCOMPARE(c.borders.captions[0], (QStringList{QString::fromUtf8("なし"), "Gold", "Silver"}));
    // The one caption is the entry for no border: Lace.png exists in rim1 but is not listed.
    QCOMPARE(c.borders.captions[1].size(), 1);
    storyboard::MyRec r = picture("Pictrues1");
    r.AddEdgeImage = QDir(m_program).filePath(path);
    const EditorSetup s = buildEditorSetup(r, c);
    QCOMPARE(s.border.list, list);
    QCOMPARE(s.border.entry, entry);
    // The node's path is passed on exactly as stored, also when no list contains it, so a border
    // from another folder is not lost by opening the editor.
    QCOMPARE(s.edgeFileName, r.AddEdgeImage);
}

// With a single node there is nowhere to step to and nothing else to apply settings to, so those
// three buttons are off. The transition request replaces the normal pages by the effect page
// alone.
void TestEditorHandoff::oneNodeAndTransitionPage() {
    storyboard::MyRec r = picture("Pictrues1");
    SetupContext c;
    c.nodeCount = 1;
    c.activeRequest = kTransitionPageRequest;
    EditorSetup s = buildEditorSetup(r, c);
    QVERIFY(!s.previousEnabled && !s.nextEnabled && !s.applyToAllEnabled);
    QCOMPARE(s.pages, QList<EditorPage>{EditorPage::Effect});
    QCOMPARE(s.activePage, EditorPage::Effect);
    QCOMPARE(s.caption, QStringLiteral("Transition effects"));
    c.nodeCount = 2;
    // These requests do not change the page the set-up starts on, which is RotationFlip for all
    // three; the request itself travels along in activeRequest.
    for (int request : {0, kCaptionPageRequest, kBorderPageRequest}) {
        c.activeRequest = request;
        s = buildEditorSetup(r, c);
        QVERIFY(s.previousEnabled && s.nextEnabled && s.applyToAllEnabled);
        QVERIFY(!s.pages.contains(EditorPage::Effect));
        QVERIFY(!s.pages.contains(EditorPage::Cut));
        QCOMPARE(s.activePage, EditorPage::RotationFlip);
        QCOMPARE(s.activeRequest, request);
    }
}

// In this mode the border selection comes from videoFrameFile, not from the node, whose edge image
// is unset here. Gold.png is entry 1 of list 0 because entry 0 is the one for no border.
void TestEditorHandoff::albumFrameSetup() {
    const QString frame = QDir(m_program).filePath("pictures/rim/Gold.png");
    SetupContext c;
    c.mode = kAlbumFrameMode;
    c.programFolder = m_program;
    c.borders = readBorderLists(m_program);
    c.videoFrameFile = frame;
    const EditorSetup s = buildEditorSetup(picture("Pictrues1"), c);
    QCOMPARE(s.pages, QList<EditorPage>{EditorPage::AddEdge});
    QCOMPARE(s.activePageCaption, QStringLiteral("Album frame"));
    QCOMPARE(s.caption, QString::fromUtf8("フレームを設定"));
    QVERIFY(!s.applyToAllVisible);
    QCOMPARE(s.videoFrameFile, frame);
    QVERIFY(s.addVideoFrame);
    QCOMPARE(s.border.list, 0);
    QCOMPARE(s.border.entry, 1);
}

void TestEditorHandoff::workingPictureReadOncePerKey() {
    std::vector<storyboard::MyRec> items{picture("Pictrues1"), picture("Pictrues2"),
                                         picture("Pictrues3")};
    WorkingPicture working;
    int loads = 0;
    QStringList events;
    HandoffHost h;
    // An index outside the list gives null, which the hand-off has to take as no item. The
    // pointers lead into the vector, so it must not grow while an editor is open.
    h.item = [&](int i) { return i >= 0 && i < 3 ? &items[std::size_t(i)] : nullptr; };
    h.count = [] { return 3; };
    // The size tells the two kinds of loading apart later on: the output frame for the album frame
    // mode, 400 x 300 for others. The counter shows whether the cached picture was used.
    h.load = [&](const storyboard::MyRec&, int mode, QSize frame) {
        ++loads;
        return draw::Bitmap(mode == kAlbumFrameMode ? frame.width() : 400,
                            mode == kAlbumFrameMode ? frame.height() : 300);
    };
    h.setBoardEnabled = [&](bool on) { events << (on ? "board on" : "board off"); };
    h.setMainEnabled = [&](bool on) { events << (on ? "main on" : "main off"); };
    h.refreshStatus = [&] { events << "status"; };
    EditorHandoff handoff(h, working);
    ScriptedEditor editor;
    handoff.setSlideEditor(&editor);

    // A double click on cell 2: item 2 on page 0, modeless; board and window off meanwhile.
    handoff.editImages(2, 0);
    QCOMPARE(loads, 1);
    // The key is the item's id followed by a number for the kind of opening: 0 for a slide, 1 for
    // timed captions and 2 for the album frame. The same picture prepared in another way therefore
    // counts as a different one.
    QCOMPARE(working.key, QStringLiteral("Pictrues3-0"));
    QCOMPARE(handoff.focusedIndex(), 2);
    QCOMPARE(editor.nodes.last(), &items[2]);
    QCOMPARE(editor.modals.last(), false);
    QCOMPARE(editor.setups.last().preview.image, QSize(400, 300));
    QCOMPARE(events, (QStringList{"board off", "main off"}));
    editor.close();
    // The modeless editor leaves both windows disabled after editImages has returned; it is the
    // close that enables them again and then refreshes the status.
    QCOMPARE(events, (QStringList{"board off", "main off", "board on", "main on", "status"}));

    // The same item again: the file is not read again; the transition button asks page 2.
    handoff.editImages(2, kTransitionPageRequest);
    QCOMPARE(loads, 1);
    QCOMPARE(editor.setups.last().pages, QList<EditorPage>{EditorPage::Effect});
    editor.close();
    // After the focus loader took the bitmap (its key is the bare id), the next opening reads.
    working.key = QStringLiteral("Pictrues3");
    handoff.editImages(2, 0);
    QCOMPARE(loads, 2);
    editor.close();
    // No item there: nothing happens.
    events.clear();
    handoff.editImages(7, 0);
    // The caption id carries the item index as an offset, so 7 is out of range here too and must
    // be refused before any window is disabled.
    handoff.editImages(kTimedCaptionId + 7, 0);
    QVERIFY(events.isEmpty());
    // Three openings have got through so far, all for item 2.
    QCOMPARE(editor.setups.size(), 3);
    // The timed captions of item 1: slide mode on its picture at output size, keyed apart.
    handoff.editImages(kTimedCaptionId + 1, 0);
    QVERIFY(editor.setups.last().timedCaptions);
    QCOMPARE(editor.nodes.last(), &items[1]);
    QCOMPARE(handoff.focusedIndex(), 1);
    QCOMPARE(working.key, QStringLiteral("Pictrues2-1"));
    QCOMPARE(working.picture.image().size(), QSize(1280, 720));
    // One editor at a time.
    handoff.editImages(2, 0);
    // The count of 4 includes the timed captions but not the call just made, which was turned away
    // because that editor is still open. The event list below confirms that the refused call
    // switched nothing off or on.
    QCOMPARE(editor.setups.size(), 4);
    editor.close();
    QCOMPARE(events, (QStringList{"board off", "main off", "board on", "main on", "status"}));
    events.clear();

    // The album frame: item 0 at output size, modal, the main window left on.
    editor.closeAtOnce = true;
    // The editor closes inside its own open call here, so the hand-off must be ready for the close
    // before open returns.
    handoff.editImages(kAlbumFrameId, 0);
    QCOMPARE(editor.modals.last(), true);
    QCOMPARE(editor.nodes.last(), &items[0]);
    QCOMPARE(working.key, QStringLiteral("Pictrues1-2"));
    QCOMPARE(working.picture.image().size(), QSize(1280, 720));
    QCOMPARE(events, (QStringList{"board off", "board on"}));
}

// A clip must not reach the slide editor, and its picture must not be loaded. The single event
// shows that the board is enabled afterwards even though it was not disabled through the hook
// before.
void TestEditorHandoff::clipGoesToItsSettings() {
    storyboard::MyRec clip = picture("Pictrues1");
    clip.isVideo = true;
    WorkingPicture working;
    QStringList events;
    HandoffHost h;
    h.item = [&](int i) { return i == 0 ? &clip : nullptr; };
    h.load = [&](const storyboard::MyRec&, int, QSize) {
        events << "load";
        return draw::Bitmap(2, 2);
    };
    h.setBoardEnabled = [&](bool on) { events << (on ? "board on" : "board off"); };
    EditorHandoff handoff(h, working);
    ScriptedEditor editor;
    handoff.setSlideEditor(&editor);
    // Until the clip window exists its stand-in cancels; the board is enabled after it.
    handoff.editImages(0, 0);
    QCOMPARE(events, QStringList{"board on"});
    QVERIFY(editor.setups.isEmpty());
}

// The shown height is the width divided by the aspect ratio: 1440 / 1.7778 rounds to 810. A ratio
// of 0 falls back on the stored height, and if that is 0 as well the height stays 0. A frame
// height of 0 gives an output aspect of 0.0 instead of a division by zero.
void TestEditorHandoff::clipSettings_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<QString>("frameSize");
    QTest::addColumn<QSize>("display");
    QTest::addColumn<double>("rRate");
    QTest::newRow("1440x1080 shown at 16:9")
        << 1440 << 1080 << 1.7778 << "1280*720" << QSize(1440, 810) << 1280.0 / 720;
    QTest::newRow("no aspect ratio: its own height")
        << 1440 << 1080 << 0.0 << "1280*720" << QSize(1440, 1080) << 1280.0 / 720;
    QTest::newRow("no height: from the aspect")
        << 1440 << 0 << 1.7778 << "1280*720" << QSize(1440, 810) << 1280.0 / 720;
    QTest::newRow("neither: no height")
        << 1440 << 0 << 0.0 << "1280*720" << QSize(1440, 0) << 1280.0 / 720;
    QTest::newRow("no frame height: no output aspect")
        << 1440 << 1080 << 1.7778 << "1280*0" << QSize(1440, 810) << 0.0;
}

void TestEditorHandoff::clipSettings() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(double, aspect);
    QFETCH(QString, frameSize);
    QFETCH(QSize, display);
    QFETCH(double, rRate);
    storyboard::MyRec clip;
    clip.isVideo = true;
    clip.ImageSizeW = w;
    clip.ImageSizeH = h;
    clip.AspectRatio = aspect;
    const ClipSettingsRecord r = clipSettingsFor(clip, frameSize);
    QCOMPARE(r.display, display);
    QCOMPARE(r.rRate, rRate);
    // The rectangle is used as a carrier for four numbers: the size less 100 each way, then the
    // full size. For 1440 x 810 that is 1340, 710, 1440, 810.
    QCOMPARE(r.limits, QRect(display.width() - 100, display.height() - 100, display.width(),
                             display.height()));
    // Without a crop the crop is the whole picture.
    QCOMPARE(r.cut, QRectF(QPointF(0, 0), QSizeF(display)));
}

void TestEditorHandoff::clipSettingsWrittenOnOkOnly() {
    storyboard::MyRec clip;
    clip.isVideo = true;
    clip.hasAudio = true;
    clip.keepAudio = true;
    clip.ImageSizeW = 1440;
    clip.ImageSizeH = 1080;
    clip.AspectRatio = 1.7778;
    clip.VideoAddEffect = 151;
    WorkingPicture working;
    int modified = 0;
    HandoffHost h;
    h.frameSizeText = [] { return QStringLiteral("1280*720"); };
    h.setDocumentModified = [&] { ++modified; };
    EditorHandoff handoff(h, working);
    ScriptedClip window;
    handoff.setClipSettings(&window);

    const storyboard::MyRec before = clip;
    // The volume differs from the clip's on purpose, so that a cancelled window whose values were
    // written all the same would break the comparison with before.
    window.answer.tag = 0;
    window.answer.volume = 50;
    handoff.editVideo(clip);
    QVERIFY(window.seen.audioEnabled && window.seen.audioChecked && window.seen.addEffect);
    QCOMPARE(window.seen.limits, QRect(1340, 710, 1440, 810));
    QVERIFY(clip == before);
    QCOMPARE(modified, 0);

    // With the effect ticked the clip has 151 afterwards, the value it began with; unticked it
    // gets 177, the id of the entry for no transition.
    for (bool effect : {true, false}) {
        ClipSettingsRecord& a = window.answer;
        // Starting from the record the window was last shown keeps the fields that are not set
        // below at real values instead of defaults.
        a = window.seen;
        a.tag = 1;
        a.needConvert = true;
        a.audioChecked = false;
        a.volume = 40;
        a.volume0 = 60;
        a.rotateMode = 3;
        a.showEdge = true;
        a.showLogo = true;
        a.cut = QRectF(10, 20, 640, 360);
        a.cutMode = 2;
        a.addEffect = effect;
        handoff.editVideo(clip);
        QVERIFY(clip.NeedConvert);
        QVERIFY(!clip.keepAudio);
        QCOMPARE(clip.Volume, 40);
        QCOMPARE(clip.Volume0, 60);
        QCOMPARE(int(clip.VideoRotateMode), 3);
        QVERIFY(clip.VideoShowEdge && clip.VideoShowLogo);
        QCOMPARE(QRectF(clip.CutX, clip.CutY, clip.CutWidth, clip.CutHeight),
                 QRectF(10, 20, 640, 360));
        QCOMPARE(clip.CutImageMode, 2);
        QCOMPARE(clip.VideoAddEffect, effect ? 151 : 177);
    }
    // One mark for each of the two OK passes and none for the cancelled one.
    QCOMPARE(modified, 2);
}

// This goes through the real loader with a one-second clip of a single colour. The centre of the
// frame is sampled because the 4:3 clip covers it however it is fitted into 16:9.
void TestEditorHandoff::albumFrameOfAClipIsItsFirstFrame() {
    const QString file = m_dir.filePath("first.mp4");
    QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i", "color=c=0x20c040:s=320x240:r=25:d=1", "-c:v",
                                 "libx264", "-pix_fmt", "yuv420p", file}));
    storyboard::MyRec clip;
    clip.isVideo = true;
    clip.Id = QStringLiteral("Pictrues1");
    clip.OriginalImageFileName = clip.ImageFileName = file;
    clip.CutImageMode = -1;
    const draw::Bitmap b = loadWorkingPicture(clip, kAlbumFrameMode, QSize(1280, 720));
    QCOMPARE(b.image().size(), QSize(1280, 720));
    const QRgb c = b.image().pixel(640, 360);
    // Encoding to yuv420p and back shifts the colour a little, so each channel may be off by up to
    // 23.
    QVERIFY2(std::abs(qRed(c) - 0x20) < 24 && std::abs(qGreen(c) - 0xc0) < 24 &&
                 std::abs(qBlue(c) - 0x40) < 24,
             qPrintable(QString::number(c, 16)));
}

void TestEditorHandoff::headerEditWorksOnATemporaryItem() {
    // A two-colour picture: left half red, right half blue.
    QImage two(200, 100, QImage::Format_RGB32);
    two.fill(qRgb(220, 20, 20));
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            two.setPixel(x, y, qRgb(20, 20, 220));
    const QString file = m_dir.filePath("Header.png");
    QVERIFY(two.save(file));
    std::vector<storyboard::MyRec> items{picture("Pictrues1")};
    WorkingPicture working;
    int asked = 0;
    HandoffHost h;
    // Counting the calls proves that the header edit does not go through the picture list. No load
    // hook is set either, so the pixels checked below come from the file.
    h.item = [&](int i) {
        ++asked;
        return i == 0 ? &items[0] : nullptr;
    };
    h.programFolder = [this] { return m_program; };
    EditorHandoff handoff(h, working);
    ScriptedEditor editor;
    // The opening is modal and editPart returns the editor's picture, so the editor has to finish
    // within the call.
    editor.closeAtOnce = true;
    editor.answerTexts = QStringLiteral("|%|1&HELLO|&|10&10&Tahoma&40&0&255&255&1&0&100");
    editor.preview = QImage(32, 18, QImage::Format_RGB32);
    editor.preview.fill(Qt::green);
    handoff.setSlideEditor(&editor);

    storyboard::ShowPart part;
    part.File = file;
    part.Images = QStringLiteral("|%|1&x.png|&|1");
    const QImage preview = handoff.editPart(part, true, QSize(1280, 720));
    QCOMPARE(editor.setups.size(), 1);
    const EditorSetup& s = editor.setups[0];
    QCOMPARE(s.caption, QString::fromUtf8("オープニング画像を編集"));
    // A header has no transition to choose, so the list is a single filler entry instead of the
    // 177 captions.
    QCOMPARE(s.transitions, QStringList{"0"});
    QCOMPARE(s.pages,
             (QList<EditorPage>{EditorPage::AddText, EditorPage::AddImage, EditorPage::AddEdge}));
    QCOMPARE(s.activePage, EditorPage::AddText);
    QVERIFY(!s.previousEnabled && !s.nextEnabled && !s.applyToAllEnabled);
    QVERIFY(editor.modals[0]);
    // The temporary item carries the part's decorations; the lists are never asked.
    QCOMPARE(editor.opened[0].AddImages, part.Images);
    QCOMPARE(editor.opened[0].Id, QStringLiteral("Header"));
    QCOMPARE(asked, 0);
    QCOMPARE(items.size(), std::size_t(1));
    // The working picture: the file stretched over the whole 1280 x 720 frame.
    QCOMPARE(working.key, QStringLiteral("HT"));
    QCOMPARE(working.picture.image().size(), QSize(1280, 720));
    // The colours meet at x = 640 once the picture fills the width, so 300 lies well inside the
    // red half and 980 well inside the blue one, away from pixels blended by scaling.
    QCOMPARE(qRed(working.picture.image().pixel(300, 360)), 220);
    QCOMPARE(qBlue(working.picture.image().pixel(980, 360)), 220);
    // The captions came back into the header; the editor's preview is returned.
    QCOMPARE(part.Texts, editor.answerTexts);
    QCOMPARE(part.File, file);
    QCOMPARE(preview, editor.preview);
}

// The test class is declared in this source file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TestEditorHandoff)
#include "test_editor_handoff.moc"

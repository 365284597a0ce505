// The editor window over a host that holds a few records: the transition-only opening, the
// caption page's string, the caption drag on the preview, navigation with its question and
// the clip, OK and Cancel. Offscreen; boxes are answered by the skin's responder.

#include "message_answers.h"
#include "platform/skin/message_box.h"
#include "slideshow/decoration/effect_list.h"
#include "slideshow/editor/edit_window.h"
#include "slideshow/editor/picture_page.h"
#include "slideshow/render/slide/stored_colour.h"
#include "slideshow/render/transitions/transition_player.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace editor;
using storyboard::MyRec;

namespace {

// The window reaches records, pictures and texts through this object alone, so a test can compare
// the records before and after and see each call in the order it came. It must outlive the window,
// which is built with a reference to it.
class FakeHost : public EditorHost {
public:
    std::vector<MyRec> records;
    draw::Bitmap picture;
    // One entry for each record the window reports as written: the item's index, then the editor
    // kind. An empty list is how the tests state that nothing has been saved yet.
    std::vector<std::pair<int, EditorKind>> written;
    int focused = -1;
    int closedCount = 0;
    // Indices in the order the window asked for their pictures. The item it opens on does not
    // appear here, because Fixture fills the picture itself before the window exists.
    QList<int> loaded;

    // Texts answer "section/key" when keyed is set, else the English default.
    bool keyed = false;
    // Answering with the key instead of the text lets texts() see which entry of the language file
    // each control asks for.
    QString text(const char* section, const char* key, const char* english) const override {
        return keyed ? QString::fromLatin1(section) + '/' + QString::fromLatin1(key)
                     : QString::fromUtf8(english);
    }
    QString messageCaption() const override { return "Fotavia"; }
    int itemCount() const override { return static_cast<int>(records.size()); }
    // The pointer goes straight into the vector, so records must not grow while a window is open:
    // a reallocation would leave the pointer dangling. An index outside 0 to itemCount() - 1 gives
    // null.
    MyRec* recordAt(int index) override {
        return index >= 0 && index < itemCount() ? &records[static_cast<std::size_t>(index)]
                                                 : nullptr;
    }
    // A linear search that returns the first match, or -1 when no record has the id.
    int indexOfId(const QString& id) const override {
        for (int i = 0; i < itemCount(); ++i)
            if (records[static_cast<std::size_t>(i)].Id == id)
                return i;
        return -1;
    }
    void focusItem(int index) override { focused = index; }
    // Counts the calls rather than keeping a flag, so a test can tell one mark per change from
    // none at all after loading.
    int modified = 0;
    void setDocumentModified() override { ++modified; }
    const draw::Bitmap& workingPicture() const override { return picture; }
    // Notes the index and reports success but leaves the bitmap alone, so after navigation each
    // item shows the same filled picture.
    bool loadWorkingPicture(int index, EditorKind) override {
        loaded << index;
        return true;
    }
    // Only notes the call. The changed fields reach the record through the pointer from
    // recordAt(), so tests check this list and the record separately.
    void recordWritten(int index, EditorKind kind) override { written.emplace_back(index, kind); }
    void editorClosed() override { ++closedCount; }
    ShowFacts facts;
    QStringList albumFrames; // what the album frame's OK chose
    ShowFacts showFacts() const override { return facts; }
    void albumFrameChosen(const QString& file) override { albumFrames << file; }
};

// A plain picture record with an id of its own and a file that does not exist, since the pixels
// come from the host's bitmap. Delays are stored in millionths of the unit on the page: 5000000 is
// 5.0 in the spin box, as transitionOnly() shows when 3.0 comes back as 3000000.
MyRec picture(int n) {
    MyRec r;
    r.Id = QStringLiteral("Pictrues%1").arg(n);
    r.OriginalImageFileName = QStringLiteral("/nowhere/%1.png").arg(n);
    r.ImageFileName = r.OriginalImageFileName;
    r.TransitionID = 1;
    r.PictureDelay = 5000000;
    r.TransitionDelay = 2000000;
    r.CutImageMode = -1;
    return r;
}

using Boxes = testsupport::MessageAnswers;

// Three items with the window open on item 0: two pictures, then a clip at index 2. The host is
// declared before the window because members are destroyed in reverse order, so the window goes
// first while its host still exists.
struct Fixture {
    FakeHost host;
    std::unique_ptr<EditWindow> window;
    // The texts, facts, records and bitmap are all in place before the window is built, because it
    // already uses them while opening: missingBorderToldOnce() finds its message as soon as the
    // fixture exists. A record passed as first replaces item 0 only.
    explicit Fixture(QSize size = QSize(400, 300), EditorKind kind = EditorKind::Slide,
                     bool transitionOnly = false, bool keyedTexts = false,
                     std::optional<MyRec> first = std::nullopt, ShowFacts facts = {}) {
        host.keyed = keyedTexts;
        host.facts = facts;
        host.records = {picture(1), picture(2)};
        MyRec clip = picture(3);
        clip.isVideo = true;
        host.records.push_back(clip);
        if (first)
            host.records[0] = *first;
        host.picture = draw::Bitmap(size.width(), size.height());
        // Opaque, with alpha in the top byte. dragPicture() reads this colour back from the
        // preview as 0x40, 0x60, 0x80 to prove that nothing is drawn over it.
        host.picture.fill(0xFF406080u);
        window = std::make_unique<EditWindow>(host, kind, 0, transitionOnly);
        window->resize(EditWindow::kWidth, 1000);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // setText() emits textChanged but not textEdited, so it does not pass for typing.
    // captionEditing() depends on that: entering "two" while "one" is selected leaves "one" as it
    // was. The new caption is selected afterwards.
    void addCaption(const QString& text) {
        window->captionEdit()->setText(text);
        window->addCaptionButton()->click();
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself: it fills the rows for the slot of the same name, which then runs once per row, so
// the two names must be changed together.
class EditWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void transitionOnly();
    void captionString();
    void captionEditing();
    void dragCaption_data();
    void dragCaption();
    void okWithoutChangeWritesNothing();
    void cancelWritesNothing();
    void navigation();
    void clipIsNotEdited();
    void emptyPicture();
    void transitionPreviewPlays();
    void timedCaptions();
    void texts();
    void hiddenNeighbourButtons();
    void dragPicture_data();
    void dragPicture();
    void colours();
    void missingBorderToldOnce();
    void badRecords_data();
    void badRecords();
    void partKinds_data();
    void partKinds();
    void albumFrame();
    void shading_data();
    void shading();
    void sizeHint();
};

void EditWindowTest::transitionOnly() {
    Fixture f(QSize(400, 300), EditorKind::Slide, true);
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Transition effects"));
    QCOMPARE(f.window->width(), 896);
    QCOMPARE(f.window->minimumSize(), QSize(600, 400));
    QCOMPARE(f.window->pages()->count(), 1);
    QCOMPARE(f.window->pages()->currentWidget(), f.window->page(kPageTransition));
    // The list counts from 0 and the styles from 1, so entry 4 reads "005 - " and is stored as
    // TransitionID 5.
    QCOMPARE(f.window->transitionList()->count(), 177);
    QVERIFY(f.window->transitionList()->itemText(4).startsWith("005 - "));
    QVERIFY(!f.window->applyEnabled());

    f.window->transitionList()->setCurrentIndex(4);
    // This one list fills two fields of the record: entry 12 becomes PushPullLen 1 together with
    // LenDirection 2.
    f.window->displayList()->setCurrentIndex(12);
    f.window->pictureDelay()->setValue(3.0);
    f.window->transitionDelay()->setValue(1.4);
    QVERIFY(f.window->applyEnabled());
    QCOMPARE(f.host.modified, 4); // every change marks the document
    // Copied before OK, which writes into the host's own record.
    const MyRec before = f.host.records[0];
    f.window->okButton()->click();
    QCOMPARE(f.host.closedCount, 1);
    QCOMPARE(f.host.written.size(), std::size_t(1));
    // Starting from the old record and changing only these five fields makes the comparison cover
    // the rest as well: a field that OK touched by mistake would fail it.
    MyRec expected = before;
    expected.TransitionID = 5;
    expected.PushPullLen = 1;
    expected.LenDirection = 2;
    expected.PictureDelay = 3000000;
    expected.TransitionDelay = 1400000;
    QCOMPARE(f.host.records[0], expected);
}

void EditWindowTest::captionString() {
    Fixture f(QSize(1280, 1000));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Image Editing"));
    QCOMPARE(f.window->pages()->currentWidget(), f.window->page(kPageCaptions));
    // indexOf() gives -1 for a widget that is not among the tabs. The transition page still exists
    // and its controls still work, which is why other tests can set pictureDelay() in a slide's
    // window.
    QVERIFY(f.window->pages()->indexOf(f.window->page(kPageTransition)) < 0);
    f.addCaption(QString::fromUtf8("テスト"));
    // A new caption takes the first font in the list. Which one that is depends on the machine, so
    // the expected string is put together from the list.
    const QString family = f.window->fontList()->itemText(0);
    QCOMPARE(f.window->fontList()->currentText(), family);
    // The whole string is compared because the order of its fields is the storage format. It
    // starts with the tick (1), the text and the position 74, 60. 16777215 after the 12 is the
    // start colour, white, and 12810270 the end colour, which is 0xC3781E or red 30, green 120,
    // blue 195.
    QCOMPARE(f.window->captions().text(),
             QString::fromUtf8("|%|1&テスト|&|74&60&") + family +
                 "&80&12&16777215&12810270&1&0&100&0&0&0&16777215&0&50");
    QVERIFY(f.window->applyEnabled());
    f.window->okButton()->click();
    QCOMPARE(f.host.records[0].AddTexts, f.window->captions().text());
}

void EditWindowTest::captionEditing() {
    Fixture f(QSize(1280, 1000));
    // A blank text adds nothing but still moves the position on.
    f.addCaption("   ");
    QCOMPARE(f.window->captions().count(), 0);
    QCOMPARE(f.window->captionLeft()->value(), 74);
    f.addCaption("one");
    // Each press of the button moves the left position on by 64 before the caption is placed: the
    // blank text took it to 74, so "one" stands at 74 + 64 = 138.
    QCOMPARE(f.window->captionLeft()->value(), 138);
    f.addCaption("two");
    // New captions go in at the top, so "two" is row 0 and "one" has moved down to row 1. The rows
    // of captions() count the same way as the list.
    QCOMPARE(f.window->captionRows()->item(0)->text(), QStringLiteral("two"));
    // Typing edits the selected caption; CR LF pairs go.
    f.window->captionRows()->setCurrentRow(1);
    QCOMPARE(f.window->captionEdit()->text(), QStringLiteral("one"));
    // Key clicks go through the line edit as real typing, with the cursor at the end of the loaded
    // text, so the selected caption follows at once without the add button.
    QTest::keyClicks(f.window->captionEdit(), "!");
    QCOMPARE(f.window->captions().row(1).text, QStringLiteral("one!"));
    // Unticking keeps the entry, disabled.
    f.window->captionRows()->item(1)->setCheckState(Qt::Unchecked);
    // "one!" is the lower row yet comes first in the string: captions are stored from the bottom
    // of the list upwards, the oldest first.
    QVERIFY(f.window->captions().text().startsWith("|%|0&one!|&|"));
    // Positions are limited to one frame size either way.
    QCOMPARE(f.window->captionLeft()->minimum(), -1280);
    QCOMPARE(f.window->captionTop()->maximum(), 1000);
    f.window->captionRows()->setCurrentRow(0);
    f.window->deleteCaptionButton()->click();
    QCOMPARE(f.window->captions().count(), 1);
    // The row is chosen again so that the second deletion does not depend on what the list selects
    // after the first.
    f.window->captionRows()->setCurrentRow(0);
    f.window->deleteCaptionButton()->click();
    // With no captions left the string is empty, without even the opening marker, and the edit
    // line goes back to its prompt.
    QCOMPARE(f.window->captions().text(), QString());
    QCOMPARE(f.window->captionEdit()->text(), QStringLiteral("Please enter the text in here"));
}

void EditWindowTest::dragCaption_data() {
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QPoint>("stored");
    QTest::newRow("inside") << QPoint(40, 30) << QPoint(50, 20) << QPoint(90, 50);
    // 40 - 300 = -260 would put the caption out of sight, so its left goes to 0 while the top
    // keeps its 30. The next row does the same for the other axis: 30 - 250 = -220 becomes 0.
    QTest::newRow("off the left") << QPoint(40, 30) << QPoint(-300, 0) << QPoint(0, 30);
    QTest::newRow("off the top") << QPoint(40, 30) << QPoint(0, -250) << QPoint(40, 0);
}

void EditWindowTest::dragCaption() {
    Fixture f;
    QFETCH(QPoint, start);
    QFETCH(QPoint, delta);
    // At rate 1.0 one pixel on the preview is one pixel of the picture, so the rows can add the
    // mouse's delta straight to the stored position.
    QCOMPARE(f.window->previewRate(), 1.0);
    QCOMPARE(f.window->preview()->size(), QSize(400, 300)); // its own size, centred
    f.addCaption("drag");
    // Set by hand because a new caption's default place depends on how many were added before it.
    f.window->captionLeft()->setValue(start.x());
    f.window->captionTop()->setValue(start.y());
    QCOMPARE(f.window->selection().textRect.topLeft(), start);
    QLabel* overlay = f.window->captionOverlay();
    // The overlay may need a turn of the event loop before it shows, so it is waited for instead
    // of checked once.
    QTRY_VERIFY(overlay->isVisible());
    // Its dashed frame runs one pixel outside the caption's bounds.
    const QRect bounds = f.window->selection().textFrameRect;
    // The left and top move out by 1, the right and bottom by 2, so a caption 100 wide gets an
    // overlay 103 wide. The bounds count from the preview's corner; adding its position gives the
    // overlay's coordinates.
    QCOMPARE(overlay->geometry(),
             bounds.adjusted(-1, -1, 2, 2).translated(f.window->preview()->pos()));
    // A point just inside the overlay's corner, so the press lands on the caption itself. Only the
    // distance moved from there counts, not where the caption was gripped.
    const QPoint grip(3, 3);
    QTest::mousePress(overlay, Qt::LeftButton, {}, grip);
    QVERIFY(f.window->selection().captionDragging);
    QTest::mouseMove(overlay, grip + delta);
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, grip + delta);
    QVERIFY(!f.window->selection().captionDragging);
    QFETCH(QPoint, stored);
    QCOMPARE(QPoint(f.window->captions().row(0).left, f.window->captions().row(0).top), stored);
    QVERIFY(f.window->applyEnabled());
    QVERIFY(f.host.written.empty()); // nothing written before OK
}

void EditWindowTest::okWithoutChangeWritesNothing() {
    Fixture f;
    QCOMPARE(f.host.modified, 0); // loading is no change
    // A copy of the whole vector, so a write to any of the three items would show, not only one to
    // the open item.
    const auto before = f.host.records;
    f.window->okButton()->click();
    QVERIFY(f.host.written.empty());
    QCOMPARE(f.host.records, before);
    QCOMPARE(f.host.closedCount, 1);
}

void EditWindowTest::cancelWritesNothing() {
    Fixture f;
    f.addCaption("x");
    // One change on the caption page and one in a control whose page is not shown: Cancel has to
    // drop both.
    f.window->pictureDelay()->setValue(9.0);
    const auto before = f.host.records;
    f.window->cancelButton()->click();
    QVERIFY(f.host.written.empty());
    QCOMPARE(f.host.records, before);
    QCOMPARE(f.host.closedCount, 1);
}

void EditWindowTest::navigation() {
    {
        // Declared before the fixture so that it can answer boxes for the window's whole life.
        // Without it a modal box would hold the test up.
        Boxes no(skin::Button::No);
        Fixture f;
        f.addCaption("unsaved");
        QCOMPARE(f.window->skipToImage(1), 0);
        // The unsaved caption brings the question exactly once. With No, the record keeps its
        // empty string and the window moves on all the same.
        QCOMPARE(no.asked.size(), 1);
        QCOMPARE(no.asked[0].text,
                 QStringLiteral("Do you want to save the changes have been made ?"));
        QCOMPARE(f.host.records[0].AddTexts, QString());
        QCOMPARE(f.host.focused, 1);
        QCOMPARE(f.host.loaded, QList<int>{1});
        // Captions of the item left behind must not stay in the window, or the next OK would store
        // them in the wrong record.
        QCOMPARE(f.window->captions().count(), 0);
        // A caption there and OK write item 1, not item 0.
        f.addCaption("second");
        f.window->okButton()->click();
        QCOMPARE(f.host.written.size(), std::size_t(1));
        QCOMPARE(f.host.written[0].first, 1);
        QVERIFY(f.host.records[1].AddTexts.contains("second"));
        QCOMPARE(f.host.records[0].AddTexts, QString());
    }
    {
        Boxes yes(skin::Button::Yes);
        Fixture f;
        f.addCaption("kept");
        f.window->skipToImage(1);
        // With Yes the caption is stored in the item being left, before the window turns to item
        // 1. That one starts unchanged, so Apply is off again.
        QVERIFY(f.host.records[0].AddTexts.contains("kept"));
        QVERIFY(!f.window->applyEnabled());
    }
}

void EditWindowTest::clipIsNotEdited() {
    Boxes boxes(skin::Button::No);
    Fixture f;
    f.addCaption("before the clip");
    f.window->skipToImage(2);
    // The first box asks about the unsaved caption and the second says that clips are not edited,
    // so leaving an item comes before the check of the new one.
    QCOMPARE(boxes.asked.size(), 2);
    QCOMPARE(boxes.asked[1].text, QString::fromUtf8("   ビデオの編集に対応しません！  "));
    QVERIFY(f.window->editingClip());
    QCOMPARE(f.window->pages()->count(), 0);
    const MyRec clip = f.host.records[2];
    // With no pages left the control can still be set from code. The change must not count, or OK
    // would write a picture's delay into the clip's record.
    f.window->pictureDelay()->setValue(20.0);
    QVERIFY(!f.window->applyEnabled());
    f.window->okButton()->click();
    QCOMPARE(f.host.records[2], clip);
    QVERIFY(f.host.written.empty());
}

void EditWindowTest::emptyPicture() {
    // A 0 x 0 bitmap leaves nothing to divide by when the preview's rate is worked out, and 1 x 1
    // is the smallest real picture. In both cases there must still be a preview to show, and OK
    // must still store the caption.
    for (const QSize size : {QSize(1, 1), QSize(0, 0)}) {
        Fixture f(size);
        f.addCaption("on nothing");
        QVERIFY(!f.window->preview()->pixmap().isNull());
        f.window->okButton()->click();
        QCOMPARE(f.host.written.size(), std::size_t(1));
    }
}

void EditWindowTest::transitionPreviewPlays() {
    Fixture f(QSize(400, 300), EditorKind::Slide, true);
    // The spy has to be connected before the click, or an early stop would be missed.
    QSignalSpy stopped(f.window->player(), &transitions::TransitionPlayer::stopped);
    f.window->transitionList()->setCurrentIndex(4);
    f.window->previewButton()->click();
    QVERIFY(f.window->player()->isVisible());
    QVERIFY(!f.window->previewButton()->isEnabled());
    // The player takes the stored number, not the list's position: entry 4 plays style 5.
    QCOMPARE(f.window->player()->style(), 5);
    // The time is only an upper limit; the wait ends as soon as the signal comes. By then the
    // player is hidden and the preview is back.
    QVERIFY(stopped.wait(20000));
    QVERIFY(!f.window->player()->isVisible());
    QVERIFY(f.window->preview()->isVisible());
    QVERIFY(f.window->previewButton()->isEnabled());
}

void EditWindowTest::timedCaptions() {
    Fixture f(QSize(1280, 720), EditorKind::TimedCaption);
    QCOMPARE(f.window->pages()->count(), 1);
    QCOMPARE(f.window->pages()->currentWidget(), f.window->page(kPageCaptions));
    QVERIFY(f.window->resolutionLabel()->isVisible());
    QCOMPARE(f.window->resolutionLabel()->text(),
             QString::fromUtf8("現在の出力解像度：1280 x 720"));
    // These lists have no accessor on the window, so they are found by object name. Renaming them
    // in the window makes this lookup return null.
    auto* enter = f.window->findChild<QComboBox*>("cmbDynamicText1");
    auto* exit = f.window->findChild<QComboBox*>("cmbDynamicText2");
    QVERIFY(enter && exit && enter->isVisible());
    QCOMPARE(enter->count(), 59);
    QCOMPARE(exit->count(), 59);
    for (int i = 0; i < 59; ++i) {
        QCOMPARE(enter->itemText(i), decoration::effectText(i, decoration::EffectList::Enter));
        QCOMPARE(exit->itemText(i), decoration::effectText(i, decoration::EffectList::Exit));
    }
    // The position in the list is not the stored number: entry 30 is stored as 16, and entry 26,
    // chosen below, as 11. The string ends with the entry effect, then the exit effect.
    QCOMPARE(enter->currentIndex(), 30);
    f.addCaption("timed");
    QVERIFY(f.window->captions().text().endsWith("@16@17"));
    exit->setCurrentIndex(26);
    const QString stored = f.window->captions().text();
    QVERIFY2(stored.endsWith("@16@11"), qPrintable(stored));
    QTest::keyClicks(f.window->captionEdit(), "!");
    QCOMPARE(f.window->captions().row(0).text, QStringLiteral("timed!"));
    // Typing rewrites the caption's text, and the chosen effects must survive that.
    QVERIFY(f.window->captions().text().endsWith("@16@11"));
    // Each preview button plays its effect to the end, then the preview and both buttons are
    // back.
    for (const bool exitButton : {false, true}) {
        QPushButton* button = f.window->captionPreviewButton(exitButton);
        QVERIFY(button->isVisible());
        QSignalSpy stopped(f.window->player(), &transitions::TransitionPlayer::stopped);
        button->click();
        QVERIFY(!f.window->captionPreviewButton(false)->isEnabled());
        QVERIFY(!f.window->captionPreviewButton(true)->isEnabled());
        QVERIFY(f.window->player()->isVisible());
        QVERIFY(stopped.wait(20000));
        // An exit effect is its style played backwards, so it runs from 100 down to 0 and is over
        // at progress 0. An entry effect ends at 100.
        QCOMPARE(f.window->player()->isReverse(), exitButton);
        QCOMPARE(f.window->player()->progress(), exitButton ? 0 : 100);
        QCOMPARE(f.window->player()->style(), exitButton ? 11 : 16);
        // The buttons may come back a little after the player's stop signal, so the first is
        // waited for. Once it is enabled, the other must be as well.
        QTRY_VERIFY_WITH_TIMEOUT(f.window->captionPreviewButton(exitButton)->isEnabled(), 5000);
        QVERIFY(f.window->captionPreviewButton(!exitButton)->isEnabled());
        QVERIFY(!f.window->player()->isVisible());
        QVERIFY(f.window->preview()->isVisible());
    }
    f.window->okButton()->click();
    QCOMPARE(f.host.records[0].VideoAddTexts, f.window->captions().text());
    QCOMPARE(f.host.records[0].AddTexts, QString()); // the static captions stay
    QCOMPARE(f.host.written[0].second, EditorKind::TimedCaption);

    // A slide's caption page has no animation lists.
    Fixture slide;
    // The list exists in each window and is only hidden here, so findChild() still returns it.
    QVERIFY(!slide.window->findChild<QComboBox*>("cmbDynamicText1")->isVisible());
    QCOMPARE(slide.window->resolutionLabel()->isVisible(), false);
}

void EditWindowTest::texts() {
    // The last argument turns on the keyed answers, so each control shows the section and key it
    // asked for.
    Fixture f(QSize(400, 300), EditorKind::Slide, true, true);
    QCOMPARE(f.window->windowTitle(), QStringLiteral("List/Columns03"));
    QCOMPARE(f.window->applyButton()->text(), QStringLiteral("Editfrm/Apply(&A)"));
    QCOMPARE(f.window->displayList()->count(), 27);
    for (int i = 0; i < 27; ++i)
        QCOMPARE(f.window->displayList()->itemText(i), QStringLiteral("Editfrm/Display%1").arg(i));
    QCOMPARE(f.window->pages()->tabText(0), QStringLiteral("Editfrm/tab1Caption"));
    auto* styles = f.window->findChild<QComboBox*>("combFontStyle");
    auto* gradients = f.window->findChild<QComboBox*>("cmbDirection");
    for (int i = 0; i < 4; ++i) {
        // The lists count from 0 but their keys from 1: entry 0 asks for Style1 and GD1.
        QCOMPARE(styles->itemText(i), QStringLiteral("LRC/Style%1").arg(i + 1));
        QCOMPARE(gradients->itemText(i), QStringLiteral("LRC/GD%1").arg(i + 1));
    }
    QStringList labels;
    // findChildren() goes down through all the pages, so labels on tabs that are not shown are
    // covered too.
    for (auto* label : f.window->findChildren<QLabel*>())
        labels << label->text();
    for (const char* keyed : {"Editfrm/Left", "Editfrm/Top", "LRC/FName", "LRC/BeginCold",
                              "LRC/TextStroke", "Previewfrm/Imagedisplaytime", "Editfrm/Text"})
        QVERIFY2(labels.contains(QString::fromLatin1(keyed)), keyed);
    // Without a language file no control is blank.
    Fixture english;
    for (int i = 0; i < 27; ++i)
        QVERIFY(!english.window->displayList()->itemText(i).isEmpty());
    for (auto* button : english.window->findChildren<QPushButton*>())
        QVERIFY2(!button->text().isEmpty(), qPrintable(button->objectName()));
}

void EditWindowTest::hiddenNeighbourButtons() {
    Fixture f;
    QVERIFY(!f.window->previousButton()->isVisible());
    QVERIFY(!f.window->nextButton()->isVisible());
    // click() works on a hidden button as long as it is enabled, so the move can be tested
    // although the user cannot see the button.
    f.window->nextButton()->click(); // item 1
    QCOMPARE(f.window->itemIndex(), 1);
    f.window->nextButton()->click(); // past the clip, round to item 0
    QCOMPARE(f.window->itemIndex(), 0);
    f.window->previousButton()->click(); // back over the clip to item 1
    QCOMPARE(f.window->itemIndex(), 1);
    // Index 2 is missing from the list: the clip is stepped over before any picture is loaded, in
    // both directions. Nothing was changed, so no question comes up either.
    QCOMPARE(f.host.loaded, (QList<int>{1, 0, 1}));
}

void EditWindowTest::dragPicture_data() {
    QTest::addColumn<QPoint>("grip");
    QTest::addColumn<QPoint>("delta");
    // The rectangle only carries four numbers. The picture starts at (40, 30) and its file is 100
    // x 50, so one percent is one pixel across but half a pixel down.
    QTest::addColumn<QRect>("stored"); // left, top, width %, height %
    QTest::newRow("move") << QPoint(60, 40) << QPoint(50, 20) << QRect(90, 50, 100, 100);
    // 40 - 200 = -160 leaves the right edge at -60, out of sight, so the left goes to 0. In the
    // next row 40 - 80 = -40 leaves 60 columns visible and the negative position is kept.
    QTest::newRow("wholly off the left")
        << QPoint(60, 40) << QPoint(-200, 0) << QRect(0, 30, 100, 100);
    QTest::newRow("partly off the left")
        << QPoint(60, 40) << QPoint(-80, 0) << QRect(-40, 30, 100, 100);
    // The grip is the bottom right corner. Ten pixels more each way give 110 of 100 and 60 of 50,
    // so 110 and 120 percent. The middle top handle below moves the top up to 20 and gives the
    // same 60 rows.
    QTest::newRow("corner") << QPoint(140, 80) << QPoint(10, 10) << QRect(40, 30, 110, 120);
    QTest::newRow("middle top") << QPoint(90, 30) << QPoint(0, -10) << QRect(40, 20, 100, 120);
}

void EditWindowTest::dragPicture() {
    // Declared before the fixture so that the file is still there while the window lives.
    QTemporaryDir dir;
    QImage file(100, 50, QImage::Format_ARGB32);
    file.fill(Qt::yellow);
    const QString path = dir.filePath("sticker.png");
    QVERIFY(file.save(path));
    decoration::PictureEntry entry;
    entry.path = path;
    entry.left = 40;
    entry.top = 30;
    MyRec rec = picture(1);
    rec.hasAddImage = true;
    rec.AddImages = decoration::writePictures({entry}).value();
    Fixture f(QSize(400, 300), EditorKind::Slide, false, false, rec);
    f.window->pages()->setCurrentWidget(f.window->page(kPagePictures));
    // With the proportions kept, width and height would change together and the corner row could
    // not end at 110 and 120 percent.
    f.window->picturePage()->keepProportions()->setChecked(false); // free sizes
    f.window->selectPicture(0);
    QCOMPARE(f.window->selection().selRect, QRect(40, 30, 100, 50));
    for (QLabel* handle : f.window->handleImages()) {
        QVERIFY(handle->isVisible());
        QCOMPARE(handle->size(), QSize(7, 7));
        // The handles lie over the preview but let the mouse through, so a press on a handle
        // reaches the preview, which works out from the point what was gripped.
        QVERIFY(handle->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    // The dashed sides run between the handles: the top left half from x 45 for 42 pixels.
    const QPoint at = f.window->preview()->pos();
    // A half side starts 5 past the corner and ends 3 short of the middle, which leaves room for
    // the handles. Across: 40 + 5 = 45 to 90 - 3 = 87, length 42. Down the left side: 30 + 5 = 35
    // to 55 - 3 = 52, length 17.
    QCOMPARE(f.window->frameLineImages()[7]->geometry(), QRect(45, 30, 42, 1).translated(at));
    QCOMPARE(f.window->frameLineImages()[0]->geometry(), QRect(40, 35, 1, 17).translated(at));
    for (QLabel* line : f.window->frameLineImages()) {
        QVERIFY(line->isVisible());
        QVERIFY(line->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    QFETCH(QPoint, grip);
    QFETCH(QPoint, delta);
    QLabel* preview = f.window->preview();
    QLabel* overlay = f.window->pictureOverlay();
    const QPoint origin = preview->pos(); // the picture fills its control
    QVERIFY(!overlay->isVisible());
    QTest::mousePress(preview, Qt::LeftButton, {}, grip);
    // While the mouse holds it the picture is the overlay's: the preview shows the slide
    // without it.
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->geometry(), QRect(40, 30, 100, 50).translated(origin));
    // (50, 25) is the middle of the picture on its overlay, and (90, 55) is the same spot on the
    // preview, where only the background may show.
    QCOMPARE(overlay->pixmap().toImage().pixel(50, 25), qRgb(255, 255, 0));
    QCOMPARE(preview->pixmap().toImage().pixel(90, 55), qRgb(0x40, 0x60, 0x80));
    // Two moves, halfway and then all the way. The result has to come from where the press began:
    // adding each move's full distance to the last position would carry the picture too far.
    QTest::mouseMove(preview, grip + delta / 2);
    QTest::mouseMove(preview, grip + delta);
    QCOMPARE(overlay->geometry().topLeft(), f.window->selection().selRect.topLeft() + origin);
    QTest::mouseRelease(preview, Qt::LeftButton, {}, grip + delta);
    QVERIFY(!overlay->isVisible());
    const auto entries = decoration::parsePictures(f.window->state().addImages);
    QCOMPARE(entries.size(), std::size_t(1));
    const decoration::PictureEntry& e = entries[0];
    QTEST(QRect(e.left, e.top, e.widthPercent, e.heightPercent), "stored");
    // The preview draws the picture again, where it now stands.
    const QRect drawn(e.left, e.top, e.widthPercent, e.heightPercent / 2);
    QCOMPARE(preview->pixmap().toImage().pixel(drawn.center()), qRgb(255, 255, 0));
    QVERIFY(f.window->applyEnabled());
    QCOMPARE(f.host.records[0], rec); // nothing written before OK
}

// Colours are stored as Windows colour values, red in the low byte.
void EditWindowTest::colours() {
    QCOMPARE(slide::storedColourValue(QColor(1, 2, 3)), qint64(0x030201));
    // Value to colour and back must lose nothing. 65280 is 0x00FF00, pure green, which swapping
    // red and blue would not change; 12810270 has three different bytes and would show a swap.
    for (const qint64 v : {qint64(0), qint64(16777215), qint64(12810270), qint64(65280)})
        QCOMPARE(slide::storedColourValue(slide::storedColour(v)), v);
    Fixture f(QSize(1280, 1000));
    f.addCaption("colour");
    // The chooser below captures this by reference, so giving it a new value changes what the next
    // click gets without setting the chooser again.
    std::optional<QColor> answer = QColor(255, 0, 0);
    QColor asked;
    // Takes the place of the colour dialog and records the colour it was offered, which must be
    // the caption's present one.
    f.window->setColourChooser([&](QWidget*, QColor current) {
        asked = current;
        return answer;
    });
    f.window->colourButton(0)->click();
    QCOMPARE(asked, QColor(255, 255, 255));
    // Red is the low byte, so pure red is 255, and the pure blue further down is 0xFF0000. Button
    // 0 sets the start colour, 1 the end colour and 2 the box.
    QCOMPARE(f.window->captions().row(0).startColour, qint64(255));
    answer = QColor(0, 0, 255);
    f.window->colourButton(2)->click();
    QCOMPARE(f.window->captions().row(0).boxColour, qint64(0xFF0000));
    answer = std::nullopt; // cancelled: no change
    f.window->colourButton(1)->click();
    QCOMPARE(f.window->captions().row(0).endColour, qint64(12810270));
}

void EditWindowTest::missingBorderToldOnce() {
    Boxes boxes;
    MyRec rec = picture(1);
    rec.AddEdgeImage = "/nowhere/rim/gone.png";
    Fixture f(QSize(400, 300), EditorKind::Slide, false, false, rec);
    // The message comes while the window opens. The caption and the ten keys after it each change
    // what is shown, and none of them may bring it up again.
    QCOMPARE(boxes.asked.size(), 1);
    QVERIFY(boxes.asked[0].text.contains("gone.png"));
    f.addCaption("a");
    QTest::keyClicks(f.window->captionEdit(), "0123456789");
    QCOMPARE(f.window->captions().row(0).text, QStringLiteral("a0123456789"));
    QCOMPARE(boxes.asked.size(), 1);
    f.window->cancelButton()->click();
    // A border that could not be loaded is still the record's border: Cancel must not clear the
    // file name.
    QCOMPARE(f.host.records[0], rec);
}

void EditWindowTest::badRecords_data() {
    QTest::addColumn<QString>("texts");
    QTest::addColumn<int>("transition");
    QTest::addColumn<int>("pushPull");
    // Letters where numbers belong. The transitions in these rows try the ends of the list of 177:
    // 0 and -5 lie below it, 999 above, and 177 is its last entry.
    QTest::newRow("non-numbers") << "|%|1&a|&|x&y&T&z&3&0&0&1&0&100&0&0&0&0&4&50" << 0 << 9;
    QTest::newRow("cut body") << "|%|1&a|&|10&" << 999 << 3;
    // 99999999999 does not fit a 32-bit int, whose limit is 2147483647, so reading the position
    // must cope with a failed conversion.
    QTest::newRow("huge") << "|%|1&a|&|99999999999&99999999999&T&99999999999&3&0&0&1&0&100&0&0"
                             "&0&0&4&50"
                          << -5 << 1;
    // The caption's own text holds the separators, so splitting the string gives more pieces than
    // there are captions.
    QTest::newRow("markers") << "|%|1&|%||&||&|1&1&T&40&3&0&0&1&0&100&0&0&0&0&4&50|%" << 177 << 2;
}

void EditWindowTest::badRecords() {
    QFETCH(QString, texts);
    MyRec rec = picture(1);
    rec.AddTexts = texts;
    QFETCH(int, transition);
    rec.TransitionID = transition;
    QFETCH(int, pushPull);
    rec.PushPullLen = static_cast<std::uint8_t>(pushPull);
    rec.LenDirection = 250;
    Fixture f(QSize(400, 300), EditorKind::Slide, false, false, rec);
    // Some of these strings may give no captions at all. Choosing row 0 of an empty list does
    // nothing in Qt, so the same steps serve each row.
    f.window->captionRows()->setCurrentRow(0);
    f.addCaption("more");
    QVERIFY(f.host.written.empty()); // nothing before OK
    // Reading a broken record must not quietly repair it: the record stays as it was until OK,
    // which then writes exactly once.
    QCOMPARE(f.host.records[0], rec);
    f.window->okButton()->click();
    QCOMPARE(f.host.written.size(), std::size_t(1));
}

// The more-settings window's kinds: titles and pages, the exit effect a header's caption gets,
// and the watermark's border, which is the album frame unless a template is on.
void EditWindowTest::partKinds_data() {
    // The kind travels as an int and is cast back in partKinds().
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("templateOn");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QString>("ending"); // of a new caption
    QTest::addColumn<bool>("framed");    // the album frame drawn as the border
    const QStringList part{"Add Text", "Add Image", "Border"};
    const QStringList watermark{QString::fromUtf8("透かし文字"), QString::fromUtf8("透かし画像")};
    // A header's or trailer's new caption carries effects as a timed one does, but with 177 for
    // the exit where the timed caption page starts with 17.
    QTest::newRow("header") << int(EditorKind::Header) << false
                            << QString::fromUtf8("オープニング画像を編集") << part << "@16@177"
                            << false;
    QTest::newRow("trailer") << int(EditorKind::Trailer) << false
                             << QString::fromUtf8("エンディング画像を編集") << part << "@16@177"
                             << false;
    // A watermark's caption ends like a slide's, with no effects after the last field.
    QTest::newRow("watermark") << int(EditorKind::Watermark) << false << QString::fromUtf8("透かし")
                               << watermark << "&0&50" << true;
    QTest::newRow("watermark, template")
        << int(EditorKind::Watermark) << true << QString::fromUtf8("透かし") << watermark << "&0&50"
        << false;
    QTest::newRow("kind 3") << int(EditorKind::Other) << false << QString::fromUtf8("透かし")
                            << (watermark + QStringList{"Border"}) << "&0&50" << false;
}

void EditWindowTest::partKinds() {
    QTemporaryDir dir;
    QImage rim(40, 30, QImage::Format_RGB32);
    // One solid colour with the 4:3 shape of the 400 x 300 picture, so the centre pixel alone
    // tells whether the border was drawn.
    rim.fill(qRgb(255, 0, 0));
    const QString rimFile = dir.filePath("frame.png");
    QVERIFY(rim.save(rimFile));
    ShowFacts facts;
    facts.albumFramePicture = rimFile;
    QFETCH(bool, templateOn);
    facts.templateActive = templateOn;
    QFETCH(int, kind);
    Fixture f(QSize(400, 300), static_cast<EditorKind>(kind), false, false, std::nullopt, facts);
    QVERIFY(f.window->isModal());
    QTEST(f.window->windowTitle(), "title");
    QStringList tabs;
    for (int i = 0; i < f.window->pages()->count(); ++i)
        tabs << f.window->pages()->tabText(i);
    QTEST(tabs, "tabs");
    QCOMPARE(f.window->pages()->currentWidget(), f.window->page(kPageCaptions));
    QVERIFY(!f.window->applyButton()->isVisible());
    QFETCH(bool, framed);
    // The window's state names the album frame as its border, yet OK must not put it in the
    // record, which the last line of this test checks.
    QCOMPARE(f.window->state().edgeFileName, framed ? rimFile : QString());
    const QImage shown = f.window->preview()->pixmap().toImage();
    QCOMPARE(shown.pixel(200, 150) == qRgb(255, 0, 0), framed);

    f.addCaption("part");
    const QString texts = f.window->captions().text();
    QFETCH(QString, ending);
    QVERIFY2(texts.endsWith(ending), qPrintable(texts));
    f.window->okButton()->click();
    // Each of these kinds keeps its captions in AddTexts; only the timed captions go to
    // VideoAddTexts.
    QCOMPARE(f.host.records[0].AddTexts, texts);
    QCOMPARE(f.host.records[0].AddEdgeImage, QString()); // the watermark keeps no border
}

// The album frame: modal, its one page, the show's album frame as the border with the show's
// watermark over it; OK hands the chosen picture back and leaves the record alone.
void EditWindowTest::albumFrame() {
    QTemporaryDir dir;
    QImage rim(40, 30, QImage::Format_RGB32);
    rim.fill(qRgb(0, 255, 0));
    const QString first = dir.filePath("first.png");
    const QString second = dir.filePath("second.png");
    // Both files hold the same picture, so only the file name tells which frame came back from OK.
    QVERIFY(rim.save(first) && rim.save(second));
    // The show's watermark: a blue picture at (200, 100).
    QImage mark(50, 40, QImage::Format_RGB32);
    mark.fill(qRgb(0, 0, 255));
    decoration::PictureEntry logo;
    logo.path = dir.filePath("logo.png");
    QVERIFY(mark.save(logo.path));
    // The mark is 50 x 40 and covers columns 200 to 249 and rows 100 to 139. (225, 120) is
    // therefore inside it, and (10, 10) shows the frame alone.
    logo.left = 200;
    logo.top = 100;
    ShowFacts facts;
    facts.albumFramePicture = first;
    facts.watermarkPictures = decoration::writePictures({logo}).value();
    Fixture f(QSize(400, 300), EditorKind::AlbumFrame, false, false, std::nullopt, facts);
    QCOMPARE(f.window->windowModality(), Qt::ApplicationModal);
    QCOMPARE(f.window->windowTitle(), QString::fromUtf8("フレームを設定"));
    QCOMPARE(f.window->pages()->count(), 1);
    QCOMPARE(f.window->pages()->tabText(0), QStringLiteral("Album frame"));
    QVERIFY(f.window->resolutionLabel()->isVisible());
    QCOMPARE(f.window->state().edgeFileName, first);
    const QImage shown = f.window->preview()->pixmap().toImage();
    QCOMPARE(shown.pixel(10, 10), qRgb(0, 255, 0));
    QCOMPARE(shown.pixel(225, 120), qRgb(0, 0, 255)); // the watermark over the frame
    const MyRec before = f.host.records[0];
    // Changes the border as a user's choice would, but without a file dialog.
    f.window->setBorderFile(second);
    QVERIFY(f.window->applyEnabled());
    f.window->okButton()->click();
    QCOMPARE(f.host.albumFrames, QStringList{second});
    QCOMPARE(f.host.records[0], before);

    // No change: OK hands nothing back.
    Fixture unchanged(QSize(400, 300), EditorKind::AlbumFrame, false, false, std::nullopt, facts);
    unchanged.window->okButton()->click();
    QVERIFY(unchanged.host.albumFrames.isEmpty());
}

// The parts the output cuts off are shaded over the preview: for a slide only, when a template
// or the automatic cutting is on, and never without an aspect.
void EditWindowTest::shading_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("autoCut");
    QTest::addColumn<bool>("templateOn");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<QRect>("first"); // in preview-area coordinates; empty: hidden
    QTest::addColumn<QRect>("second");
    // 400 x 300 centred at (145, 60) in the 690 x 420 area: a 16:9 output keeps 225 rows.
    const QRect top(145, 60, 400, 37);
    const QRect bottom(145, 60 + 262, 400, 38);
    QTest::newRow("auto cut") << int(EditorKind::Slide) << true << false << 16.0 / 9 << top
                              << bottom;
    QTest::newRow("template") << int(EditorKind::Slide) << false << true << 16.0 / 9 << top
                              << bottom;
    // A square output keeps 300 of the 400 columns, so the bands stand at the sides, 50 wide each,
    // the second from column 350.
    QTest::newRow("tall output") << int(EditorKind::Slide) << true << false << 1.0
                                 << QRect(145, 60, 50, 300) << QRect(145 + 350, 60, 50, 300);
    QTest::newRow("neither") << int(EditorKind::Slide) << false << false << 16.0 / 9 << QRect()
                             << QRect();
    // An aspect of 0 says nothing about the output's shape and cannot be divided by, so both bands
    // stay hidden although cutting is on.
    QTest::newRow("no height") << int(EditorKind::Slide) << true << false << 0.0 << QRect()
                               << QRect();
    // The picture is 4:3 itself, so nothing is cut and there is no band, not even an empty visible
    // one.
    QTest::newRow("same aspect") << int(EditorKind::Slide) << true << false << 4.0 / 3 << QRect()
                                 << QRect();
    QTest::newRow("header") << int(EditorKind::Header) << true << true << 16.0 / 9 << QRect()
                            << QRect();
}

void EditWindowTest::shading() {
    ShowFacts facts;
    QFETCH(bool, autoCut);
    QFETCH(bool, templateOn);
    QFETCH(double, aspect);
    facts.autoCut = autoCut;
    facts.templateActive = templateOn;
    facts.outputAspect = aspect;
    QFETCH(int, kind);
    Fixture f(QSize(400, 300), static_cast<EditorKind>(kind), false, false, std::nullopt, facts);
    f.window->resize(EditWindow::kWidth, 1000);
    QCOMPARE(f.window->preview()->geometry().size(), QSize(400, 300));
    // The rows assume that the preview stands at ((690 - 400) / 2, (420 - 300) / 2) = (145, 60).
    // Taking that from its real position gives the area's corner, so the test holds wherever the
    // layout puts the area.
    const QPoint origin = f.window->preview()->pos() - QPoint(145, 60);
    QFETCH(QRect, first);
    QFETCH(QRect, second);
    const QRect expected[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        // Band 0 is the upper or left one, band 1 the lower or right one, in the order of the
        // row's two rectangles.
        QLabel* band = f.window->shadingBands()[static_cast<std::size_t>(i)];
        QCOMPARE(band->isVisible(), !expected[i].isEmpty());
        if (!expected[i].isEmpty()) {
            QCOMPARE(band->geometry(), expected[i].translated(origin));
            QVERIFY(band->testAttribute(Qt::WA_TransparentForMouseEvents));
        }
    }
}

// Items of different sizes: copying a caption to all of them first warns, under the window's
// title; items of one size do not.
void EditWindowTest::sizeHint() {
    for (const bool mixed : {true, false}) {
        Boxes boxes;
        MyRec first = picture(1);
        // The check goes by the sizes kept in the records, not by the bitmap, which all the items
        // share here. 1280 sets item 0 apart from the others, which keep the default width.
        first.ImageSizeW = mixed ? 1280 : 0;
        Fixture f(QSize(400, 300), EditorKind::Slide, false, false, first);
        // Even with mixed sizes there is no warning while there is no caption that could land in
        // the wrong place.
        f.window->notSameSizeHint(); // nothing to copy yet
        QVERIFY(boxes.asked.isEmpty());
        f.addCaption("everywhere");
        f.window->notSameSizeHint();
        QCOMPARE(boxes.asked.size(), mixed ? 1 : 0);
        if (mixed) {
            QCOMPARE(boxes.asked[0].text,
                     QStringLiteral("When adding text or image to all files, they perhaps appear "
                                    "on different positions, since they have different sizes."));
            QCOMPARE(boxes.asked[0].caption, f.window->windowTitle());
            // It only informs and offers no choice.
            QCOMPARE(boxes.asked[0].kind, skin::MessageKind::Information);
        }
    }
}

// Widgets need a full QApplication, which this macro creates before it runs the slots.
QTEST_MAIN(EditWindowTest)
#include "test_edit_window.moc"

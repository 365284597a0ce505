// The editor's decoration pages pressed through the window, offscreen: rotation, flips and
// filters; stickers and pictures in picture with their settings; the border galleries with
// import and delete. Each control is pressed and its effect checked in the record the window
// writes and in the picture it composes. Program and data folders are temporary; every
// picture is generated here.

#include "message_answers.h"
#include "slideshow/editor/apply_all_button.h"
#include "slideshow/editor/border_page.h"
#include "slideshow/editor/edit_window.h"
#include "slideshow/editor/picture_page.h"
#include "slideshow/editor/rotation_page.h"
#include "slideshow/editor/strip_rules.h"
#include "slideshow/editor/thumbnail_strip.h"
#include "slideshow/project/main_window_parts.h"
#include "slideshow/render/slide/slide_picture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

using namespace editor;
using storyboard::MyRec;

namespace {

// A host with one picture record and the two folders of the galleries.
class PagesHost : public EditorHost {
public:
    // recordAt hands out pointers into this vector. They stay valid only until it grows or is
    // filled anew, so tests should set up their records before opening a window on them.
    std::vector<MyRec> records;
    draw::Bitmap picture;
    QString program;
    QString data;
    QString remembered; // the "DOD" folder
    // Counts the times a window stored its record, so a test can tell one write from several.
    int written = 0;

    // Gives the English wording whatever the first two arguments are, so the texts do not depend
    // on a language setting.
    QString text(const char*, const char*, const char* english) const override {
        return QString::fromUtf8(english);
    }
    QString messageCaption() const override { return QStringLiteral("Fotavia"); }
    int itemCount() const override { return static_cast<int>(records.size()); }
    // Any index outside the list gives null and not the nearest record.
    MyRec* recordAt(int i) override {
        return i >= 0 && i < itemCount() ? &records[static_cast<std::size_t>(i)] : nullptr;
    }
    int indexOfId(const QString& id) const override {
        for (int i = 0; i < itemCount(); ++i)
            if (records[static_cast<std::size_t>(i)].Id == id)
                return i;
        return -1;
    }
    void focusItem(int) override {}
    const draw::Bitmap& workingPicture() const override { return picture; }
    // Reports success without loading anything. Whichever item is opened, the window works on the
    // same two-colour picture.
    bool loadWorkingPicture(int, EditorKind) override { return true; }
    void setDocumentModified() override {}
    void recordWritten(int, EditorKind) override { ++written; }
    QList<int> copied;   // records told to rebake or refresh after a copy
    QString copyProblem; // what every rebake after a copy reports
    // Notes the index and returns the problems met. An empty list means that the record was
    // refreshed without trouble.
    QStringList recordCopied(int index, EditorKind) override {
        copied << index;
        return copyProblem.isEmpty() ? QStringList() : QStringList{copyProblem};
    }
    void editorClosed() override {}
    QString programFolder() const override { return program; }
    QString dataFolder() const override { return data; }
    QString pictureFolder() const override { return remembered; }
    QImage thumbnailAt(int index) const override {
        QImage t(96, 96, QImage::Format_RGB32);
        // Each index gets its own hue, 40 degrees from the next, so neighbouring thumbnails look
        // different. The hues repeat after nine items.
        t.fill(QColor::fromHsv(index * 40 % 360, 200, 200));
        return t;
    }
    // Only item 0 has a description, so a test can check one item with a mark and one without.
    QString descriptionMarkAt(int index) const override {
        return index == 0 ? QStringLiteral("first") : QString();
    }
    void setPictureFolder(const QString& folder) override { remembered = folder; }
};

void writePng(const QString& path, QRgb colour, QSize size = QSize(40, 30)) {
    // QImage::save does not create folders, so the path is made first. The data is PNG whatever
    // the name ends in, which also allows names such as d.jpg for files that must be passed over.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "PNG"));
}

// Returns bare names from all levels below the folder. They are sorted because the iterator
// promises no order, and hidden files are included so that temporary files left behind are found.
QStringList filesUnder(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QFileInfo(it.next()).fileName();
    found.sort();
    return found;
}

// The order of the members matters: they are destroyed from the last to the first, so the window
// goes before the host it was built on, and the temporary folder is removed last.
struct Fixture {
    QTemporaryDir dir;
    PagesHost host;
    std::unique_ptr<EditWindow> window;

    // A two-colour slide of size: the left half red, the right half blue.
    explicit Fixture(QSize size = QSize(400, 300)) {
        // The folder names end in a slash because the code appends "pictures/..." to them
        // directly.
        host.program = dir.path() + "/program/";
        host.data = dir.path() + "/data/";
        QDir().mkpath(host.program);
        QDir().mkpath(host.data);
        MyRec r;
        r.Id = QStringLiteral("Pictrues1");
        r.TransitionID = 1;
        // The record holds times in millionths of a second while the pages show seconds: 5000000
        // is 5.0.
        r.PictureDelay = 5000000;
        r.TransitionDelay = 2000000;
        r.CutImageMode = -1;
        host.records = {r};
        // Filled with opaque blue first, then red is painted over the left half. With different
        // halves a horizontal flip can be seen in a single pixel.
        host.picture = draw::Bitmap(size.width(), size.height());
        host.picture.fill(0xFF0000FFu);
        QPainter p(&host.picture.image());
        p.fillRect(0, 0, size.width() / 2, size.height(), QColor(255, 0, 0));
    }
    // The new window is built before the assignment destroys the one it replaces. Waiting until it
    // is exposed matters, since the tests read visibility, positions and sizes that are only
    // settled then.
    void open(EditorKind kind = EditorKind::Slide, int index = 0) {
        window = std::make_unique<EditWindow>(host, kind, index, false);
        window->resize(EditWindow::kWidth, 1000);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    QImage shown() const { return window->preview()->pixmap().toImage(); }
    // Always the record at index 0. Tests with several items that edit another one have to read
    // host.records themselves.
    const MyRec& record() const { return host.records[0]; }
    void ok() { window->okButton()->click(); }
};

bool mirrored(const QImage& a, const QImage& b) {
    // Compares every pixel exactly, so both images must have the same size and come from the same
    // drawing path.
    return a.mirrored(true, false) == b;
}

} // namespace

class EditorPagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rotationSwitchAndChoices();
    void flipAndFilter();
    void stickerGallery();
    void pictureStringFromButtons();
    void unreadablePicture();
    void pictureSettings();
    void resizeKeepsProportions_data();
    void resizeKeepsProportions();
    void shippedBorder();
    void importAndDeleteBorders();
    void bakedRecord();
    void applyToAllSlides();
    void applyToAllWhileBaking();
    void applyToAllMenus();
    void applyToAllTimedCaptions();
    void strip();
};

void EditorPagesTest::rotationSwitchAndChoices() {
    // The sides differ, so that a quarter turn shows in the frame size: 1280 x 720 becomes 720 x
    // 1280.
    Fixture f(QSize(1280, 720));
    f.open();
    RotationPage* page = f.window->rotationPage();
    f.window->activatePage(kPageRotation);
    const QImage before = f.shown();
    // The angles cannot be chosen until the switch is on.
    QVERIFY(!page->choice(90)->isEnabled());

    page->rotationSwitch()->click();
    QVERIFY(page->choice(90)->isEnabled());
    QCOMPARE(f.shown(), before); // the switch alone turns nothing
    QCOMPARE(f.window->state().rotate, 0);

    page->choice(90)->click();
    QCOMPARE(f.window->frameSize(), QSize(720, 1280));
    // 270 replaces the 90 chosen before. If the two were added the sum would be 360, and the
    // picture would stand upright again.
    page->choice(270)->click();
    QCOMPARE(f.window->state().rotate, 270);
    // The caption positions are limited by the turned frame.
    QCOMPARE(f.window->captionLeft()->minimum(), -720);
    QCOMPARE(f.window->captionLeft()->maximum(), 720);
    QCOMPARE(f.window->captionTop()->maximum(), 1280);
    QVERIFY(f.window->applyEnabled());
    // Apply stores the record and leaves the window open, so the test can go on pressing controls
    // in it.
    f.window->applyButton()->click();
    QCOMPARE(f.record().Rotate, 270);

    // Switching off clears the chosen angle and locks the choices. The preview must match the
    // first image exactly, with nothing left of the earlier turns.
    page->rotationSwitch()->click();
    QVERIFY(!page->choice(270)->isChecked());
    QVERIFY(!page->choice(270)->isEnabled());
    QCOMPARE(f.shown(), before);
    f.ok();
    QCOMPARE(f.record().Rotate, 0);

    // Reopened on the stored angle, the page shows it.
    f.host.records[0].Rotate = 180;
    f.open();
    QVERIFY(f.window->rotationPage()->rotationSwitch()->isChecked());
    QVERIFY(f.window->rotationPage()->choice(180)->isChecked());
}

void EditorPagesTest::flipAndFilter() {
    Fixture f;
    f.open();
    RotationPage* page = f.window->rotationPage();
    const QImage plain = f.shown();
    QVERIFY(plain.pixelColor(5, 5) == QColor(255, 0, 0));

    // The argument picks the direction: false is the left-right flip, true the top-bottom one.
    page->flipBox(false)->click();
    QVERIFY(mirrored(plain, f.shown()));
    page->flipBox(true)->click();
    // With both flips on, undoing the vertical one in the test must leave exactly the horizontal
    // mirror image.
    QVERIFY(mirrored(plain, f.shown().mirrored(false, true)));
    // A second click takes the vertical flip off again, so only the horizontal one may be in the
    // record at the end.
    page->flipBox(true)->click();

    page->filterList()->setCurrentIndex(4); // colours inverted
    // The mirrored red half lies on the right now; inverted it turns cyan.
    const QColor inverted = f.shown().pixelColor(f.shown().width() - 5, 5);
    // Red 255, 0, 0 inverted is 0, 255, 255. The limits leave a little room on each channel.
    QVERIFY(inverted.red() < 10 && inverted.green() > 245 && inverted.blue() > 245);
    page->filterList()->setCurrentIndex(0);
    QVERIFY(mirrored(plain, f.shown())); // filter 0 is no filter again
    f.ok();
    QVERIFY(f.record().FlipHorizontal);
    QVERIFY(!f.record().FlipVertical);
    QCOMPARE(f.record().ImageEfect, std::uint8_t(0));
    // None of the clicks above wrote to the record; only OK did, and it did so once.
    QCOMPARE(f.host.written, 1);
}

void EditorPagesTest::stickerGallery() {
    Fixture f(QSize(1280, 720));
    // Mixed order, mixed case and one jpg: the gallery must sort without regard to case and take
    // only the PNG files. The picture in the subfolder below must stay out as well.
    for (const char* name : {"c.png", "a.png", "B.PNG", "d.jpg"})
        writePng(f.host.program + "pictures/adorn/" + name, qRgb(0, 200, 0));
    writePng(f.host.program + "pictures/adorn/sub/e.png", qRgb(0, 200, 0));
    f.open();
    f.window->activatePage(kPagePictures);
    PicturePage* page = f.window->picturePage();
    const auto& stickers = page->stickers();
    QCOMPARE(stickers.size(), std::size_t(3));
    QStringList order;
    for (QToolButton* s : stickers)
        order << QFileInfo(s->property("file").toString()).fileName();
    QCOMPARE(order, QStringList({"a.png", "B.PNG", "c.png"}));
    // The expected places are worked out with the same rules the gallery uses and from its real
    // width, so the check holds whatever space the style leaves for the scroll bar.
    const int columns = galleryColumns(page->gallery()->viewport()->width());
    for (std::size_t i = 0; i < stickers.size(); ++i)
        QCOMPARE(stickers[i]->pos(), galleryCell(static_cast<int>(i), columns));
    QCOMPARE(stickers[0]->size(), QSize(46, 46));
}

void EditorPagesTest::pictureStringFromButtons() {
    Fixture f(QSize(1280, 720));
    const QString s = f.host.program + "pictures/adorn/s.png";
    writePng(s, qRgb(0, 200, 0), QSize(100, 80));
    const QString p = f.dir.path() + "/mine/p.png";
    writePng(p, qRgb(250, 250, 0), QSize(120, 90));
    f.open();
    f.window->activatePage(kPagePictures);
    PicturePage* page = f.window->picturePage();
    QString asked;
    // Takes the place of the file dialog, which would wait for a user. It returns a fixed path and
    // keeps the filter it was given for the check below.
    page->setOpenPicture([&](QWidget*, const QString& folder, const QString& filter) {
        asked = filter;
        Q_UNUSED(folder);
        return p;
    });
    QCOMPARE(page->stickers().size(), std::size_t(1));
    // The order decides the string: the sticker is added first and so drawn first, and the picture
    // is placed one cascade step further on.
    page->stickers()[0]->click();
    page->addPictureButton()->click();
    QVERIFY(asked.contains("*.jpeg *.JPEG"));
    const QString expected = "|%|1&" + s + "|&|74&46&100&100&100&0&0&0&0&16777215|%|1&" + p +
                             "|&|138&82&100&100&100&0&0&1&6&16777215";
    QCOMPARE(f.window->state().addImages, expected);
    QCOMPARE(page->rows()->item(0)->text(), QStringLiteral("p.png")); // P above S
    // The folder the picture came from is handed to the host, so that the next dialog can start
    // there.
    QCOMPARE(f.host.remembered, f.dir.path() + "/mine/");
    // This index counts in drawing order. The picture just added is drawn second and so has index
    // 1, although it is row 0 in the list.
    QCOMPARE(f.window->selection().pictureIndex, 1);

    // The buttons act on the selected row, which is the picture just added. Down and then up must
    // bring back the same string.
    page->downButton()->click();
    QVERIFY(f.window->state().addImages != expected);
    page->upButton()->click();
    QCOMPARE(f.window->state().addImages, expected);

    // Unticked, S keeps its entry with flag 0 and has no frame when selected.
    QListWidgetItem* sRow = page->rows()->item(1);
    page->rows()->setCurrentRow(1);
    sRow->setCheckState(Qt::Unchecked);
    QCOMPARE(f.window->selection().pictureIndex, -1);
    QVERIFY(f.window->state().addImages.startsWith("|%|0&" + s));
    // An unticked picture is not drawn, so there is nothing to take hold of and the resize handles
    // must all be hidden.
    for (QLabel* h : f.window->handleImages())
        QVERIFY(!h->isVisible());
    // Ticking it again must restore flag 1 and leave the entry's settings untouched, or the stored
    // string below would differ.
    sRow->setCheckState(Qt::Checked);

    f.ok();
    QCOMPARE(f.record().AddImages, expected);
    QVERIFY(f.record().hasAddImage);
}

void EditorPagesTest::unreadablePicture() {
    Fixture f;
    const QString bad = f.dir.path() + "/broken/p.png";
    QDir().mkpath(QFileInfo(bad).absolutePath());
    QFile junk(bad);
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("no picture here");
    junk.close();
    f.open();
    f.window->activatePage(kPagePictures);
    // Collects the messages the window would show, so that the test is not stopped by a box
    // waiting for an answer. It has to exist before the click that causes the message.
    testsupport::MessageAnswers boxes;
    f.window->picturePage()->setOpenPicture(
        [&](QWidget*, const QString&, const QString&) { return bad; });
    f.window->picturePage()->addPictureButton()->click();
    QCOMPARE(boxes.asked.size(), 1);
    QVERIFY(boxes.asked[0].text.startsWith("p.pngファイルの読込中にエラーが発生しました。"));
    // A refused picture leaves no trace: no entry, no row, no remembered folder, and no change for
    // Apply to store.
    QVERIFY(f.window->state().addImages.isEmpty());
    QCOMPARE(f.window->picturePage()->rows()->count(), 0);
    QVERIFY(f.host.remembered.isEmpty());
    QVERIFY(!f.window->applyEnabled());
}

void EditorPagesTest::pictureSettings() {
    Fixture f(QSize(1280, 720));
    const QString s = f.host.program + "pictures/adorn/s.png";
    writePng(s, qRgb(0, 200, 0), QSize(100, 80));
    f.open();
    f.window->activatePage(kPagePictures);
    PicturePage* page = f.window->picturePage();
    page->stickers()[0]->click();

    // 1280 - 100 = 1180. The edit field shows the corrected number, and the string gets the same
    // one.
    page->leftEdit()->setValue(1280); // at the frame's width: pulled 100 inside
    QCOMPARE(page->leftEdit()->value(), 1180);
    QVERIFY(f.window->state().addImages.contains("|&|1180&46&"));

    page->widthPercent()->setValue(150); // keep proportions: both follow
    QCOMPARE(page->heightPercent()->value(), 150);
    // With the box cleared the two percentages are independent: the height changes to 113 and the
    // width stays at 150.
    page->keepProportions()->setChecked(false);
    page->heightPercent()->setValue(113);
    QCOMPARE(page->widthPercent()->value(), 150);
    page->rotationEdit()->setValue(359);
    page->rotationEdit()->stepUp(); // past 359 wraps to 0
    QCOMPARE(page->rotationEdit()->value(), 0);
    page->shapeList()->setCurrentIndex(3);
    page->outlineEdit()->setValue(4);
    page->alphaEdit()->setValue(50);
    page->flipList()->setCurrentIndex(2);
    // The numbers after the path are left, top, width, height, alpha, rotation, flip, shape and
    // outline, followed by a last one that the page leaves alone here.
    QVERIFY(f.window->state().addImages.endsWith("|&|1180&46&150&113&50&0&2&3&4&16777215"));

    // A click on the page's background lets go of the picture; the string stays.
    const QString kept = f.window->state().addImages;
    QCOMPARE(f.window->selection().pictureIndex, 0);
    // Two pixels from the bottom right corner, where the page has no control, so the click reaches
    // the page itself.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(page->width() - 2, page->height() - 2));
    QCOMPARE(f.window->selection().pictureIndex, -1);
    QCOMPARE(page->rows()->currentRow(), -1);
    // With nothing selected the fields return to the values for a new picture. Setting them back
    // must not be taken for an edit, or it would overwrite the entry just released.
    QCOMPARE(page->leftEdit()->value(), 10);
    QVERIFY(!page->deleteButton()->isEnabled());
    QCOMPARE(f.window->state().addImages, kept);

    page->rows()->setCurrentRow(0);
    QVERIFY(page->deleteButton()->isEnabled());
    page->deleteButton()->click();
    QVERIFY(f.window->state().addImages.isEmpty());
    // The flag has to go with the last entry, as the record stores it beside the string.
    QVERIFY(!f.window->state().hasAddImage);
    QVERIFY(!page->deleteButton()->isEnabled());
}

// The drag of 50, 10 turns 100 x 80 into 150 x 90, which is 150 % and 112.5 %, rounded to 113.
// With proportions kept the height follows the width to 150 %.
void EditorPagesTest::resizeKeepsProportions_data() {
    QTest::addColumn<bool>("keep");
    QTest::addColumn<bool>("shift");         // held while pressing and moving
    QTest::addColumn<bool>("shiftReleased"); // let go before the button
    QTest::addColumn<QPoint>("percents");
    QTest::newRow("shift") << false << true << false << QPoint(150, 150);
    QTest::newRow("keep-proportions") << true << false << false << QPoint(150, 150);
    QTest::newRow("free") << false << false << false << QPoint(150, 113);
    // Shift counts as it is at each step and not as it was at the press. Let go before the button,
    // it no longer applies to the final size.
    QTest::newRow("shift released first") << false << true << true << QPoint(150, 113);
}

void EditorPagesTest::resizeKeepsProportions() {
    // A 100 x 80 picture at 20, 20 on a 400 x 300 slide shown at its own size; its bottom
    // right handle dragged by 50, 10.
    QFETCH(bool, keep);
    QFETCH(bool, shift);
    QFETCH(bool, shiftReleased);
    QFETCH(QPoint, percents);
    Fixture f(QSize(400, 300));
    const QString s = f.dir.path() + "/s.png";
    writePng(s, qRgb(0, 200, 0), QSize(100, 80));
    decoration::PictureEntry entry;
    entry.path = s;
    entry.left = 20;
    entry.top = 20;
    // The entry goes through the program's own writer, so the test does not repeat the string
    // format.
    f.host.records[0].AddImages = decoration::writePictures({entry}).value();
    f.host.records[0].hasAddImage = true;
    f.open();
    // The drag is given in window pixels. Only at a preview rate of 1 are they also slide pixels,
    // and the expected percentages rest on that.
    QCOMPARE(f.window->previewRate(), 1.0);
    f.window->activatePage(kPagePictures);
    f.window->picturePage()->keepProportions()->setChecked(keep);
    f.window->selectPicture(0);
    QCOMPARE(f.window->selection().selRect, QRect(20, 20, 100, 80));
    const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    QLabel* preview = f.window->preview();
    // The bottom right corner of the selection: 20 + 100 and 20 + 80.
    const QPoint grip(120, 100);
    QTest::mousePress(preview, Qt::LeftButton, mods, grip);
    // One step halfway, as a real drag would send. The sizes must be worked out from where the
    // drag began, or the two steps would add up to more than 50, 10.
    QTest::mouseMove(preview, grip + QPoint(25, 5));
    // The last step is taken with the keys held at the release.
    QTest::mouseRelease(preview, Qt::LeftButton, shiftReleased ? Qt::NoModifier : mods,
                        grip + QPoint(50, 10));
    const auto e = decoration::parsePictures(f.window->state().addImages).at(0);
    QCOMPARE(QPoint(e.widthPercent, e.heightPercent), percents);
    // The page's settings follow the drag.
    QCOMPARE(f.window->picturePage()->widthPercent()->value(), percents.x());
}

void EditorPagesTest::shippedBorder() {
    Fixture f;
    writePng(f.host.program + "pictures/rim/frame.png", qRgba(0, 255, 0, 255), QSize(40, 30));
    f.open();
    f.window->activatePage(kPageBorder);
    BorderPage* page = f.window->borderPage();
    QListWidget* shipped = page->gallery(0);
    // The first row stands for no border, so one file makes two rows.
    QCOMPARE(shipped->count(), 2);
    QCOMPARE(shipped->item(0)->text(), QString::fromUtf8("なし"));
    QCOMPARE(shipped->iconSize(), QSize(96, 72));
    const QImage plain = f.shown();
    shipped->setCurrentRow(1);
    // Setting the row in code is not a click. The page takes a border when an item is clicked, so
    // the signal is sent by hand.
    Q_EMIT shipped->itemClicked(shipped->item(1));
    QCOMPARE(f.window->state().edgeFileName, f.host.program + "pictures/rim/frame.png");
    QCOMPARE(f.shown().pixelColor(5, 5), QColor(0, 255, 0)); // stretched over the slide
    // Choosing the first row takes the border off and must give back the plain slide exactly.
    shipped->setCurrentRow(0);
    Q_EMIT shipped->itemClicked(shipped->item(0));
    QCOMPARE(f.shown(), plain);
    shipped->setCurrentRow(1);
    Q_EMIT shipped->itemClicked(shipped->item(1));
    f.ok();
    QCOMPARE(f.record().AddEdgeImage, f.host.program + "pictures/rim/frame.png");

    // A stored border that no gallery holds selects nothing and stays the border (the
    // preview tells once that it cannot draw it).
    testsupport::MessageAnswers boxes;
    // The file does not exist, and its folder belongs to no gallery. The message box collector is
    // made before opening, because the message comes as the window first draws the slide.
    f.host.records[0].AddEdgeImage = f.host.program + "pictures/rim1/old.png";
    f.open();
    QCOMPARE(f.window->borderPage()->gallery(0)->currentRow(), -1);
    QCOMPARE(f.window->state().edgeFileName, f.host.program + "pictures/rim1/old.png");
    QCOMPARE(boxes.asked.size(), 1);
}

void EditorPagesTest::importAndDeleteBorders() {
    Fixture f;
    // Two pictures with the same base name and different colours, so the second import meets a
    // taken name with other content.
    writePng(f.dir.path() + "/in/b.PNG", qRgba(255, 0, 255, 200));
    writePng(f.dir.path() + "/in2/b.png", qRgba(0, 255, 255, 200));
    // The program folder is made read-only: an import must write into the data folder and get by
    // without changing the program folder.
    QFile::setPermissions(f.host.program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    f.open();
    f.window->activatePage(kPageBorder);
    BorderPage* page = f.window->borderPage();
    QStringList answer{f.dir.path() + "/in/b.PNG"};
    page->setOpenBorders([&](QWidget*, const QString& folder) {
        Q_UNUSED(folder);
        return answer;
    });
    // Answers Yes to every question, which is what the deletions further down need.
    testsupport::MessageAnswers boxes(skin::Button::Yes);
    const QString rim2 = f.host.data + "pictures/rim2/";

    page->importButton()->click();
    QVERIFY(QFile::exists(rim2 + "b.png"));
    // The imported border is put on the slide at once, and the gallery that received it comes to
    // the front.
    QCOMPARE(f.window->state().edgeFileName, rim2 + "b.png");
    QCOMPARE(page->gallery(1)->count(), 2);
    QCOMPARE(page->galleries()->currentWidget(), page->gallery(1));
    QVERIFY(boxes.asked.isEmpty());

    page->importButton()->click(); // the same file again: told, not copied
    QCOMPARE(boxes.asked.size(), 1);
    QCOMPARE(boxes.asked[0].text, QString::fromUtf8("このフレームはすでに追加されています！"));
    QCOMPARE(filesUnder(rim2), QStringList{"b.png"});

    // The same name with other content gets a number. It is also chosen, so b_1 is the border when
    // b is deleted below.
    answer = {f.dir.path() + "/in2/b.png"};
    page->importAction()->trigger(); // the gallery's menu imports as well
    QCOMPARE(filesUnder(rim2), QStringList({"b.png", "b_1.png"}));
    QCOMPARE(f.window->state().edgeFileName, rim2 + "b_1.png");

    // The failing copy stays in place for the rest of the test. The unreadable file at the end
    // must therefore be refused before any copy is tried, or its message would be the save error.
    page->setCopyAttempt([](const QString&, const QString&) {
        return core::Status::fail(QStringLiteral("no room"));
    });
    writePng(f.dir.path() + "/in/c.png", qRgb(1, 2, 3));
    answer = {f.dir.path() + "/in/c.png"};
    boxes.asked.clear();
    page->importButton()->click();
    QCOMPARE(boxes.asked.size(), 1);
    QCOMPARE(boxes.asked[0].text, "Save file Error: " + f.dir.path() + "/in/c.png");
    QCOMPARE(filesUnder(rim2), QStringList({"b.png", "b_1.png"}));

    // With b_1 chosen, deleting b keeps b_1 as the border.
    QListWidget* imported = page->gallery(1);
    // Row 0 is the entry for no border, so b is row 1 and b_1 row 2.
    const QRect bRect = imported->visualItemRect(imported->item(1));
    // The right click has to select the row under the pointer first, since the delete action works
    // on the current row. Without that it could delete a border other than the one pointed at.
    QTest::mouseClick(imported->viewport(), Qt::RightButton, {}, bRect.center());
    QCOMPARE(imported->currentRow(), 1);
    QVERIFY(page->deleteAction()->isEnabled());
    boxes.asked.clear();
    page->deleteAction()->trigger();
    QCOMPARE(boxes.asked.size(), 1);
    QCOMPARE(boxes.asked[0].text, QString::fromUtf8("フレーム b を削除しますか？"));
    QCOMPARE(boxes.asked[0].caption, QString::fromUtf8("Brenvikスライドショー作成"));
    QCOMPARE(filesUnder(rim2), QStringList{"b_1.png"});
    QCOMPARE(f.window->state().edgeFileName, rim2 + "b_1.png");

    // With b gone, b_1 has moved up to row 1, so its rectangle has to be asked for again.
    QCOMPARE(imported->item(1)->text(), QStringLiteral("b_1"));
    QTest::mouseClick(imported->viewport(), Qt::RightButton, {},
                      imported->visualItemRect(imported->item(1)).center());
    page->deleteAction()->trigger();
    // This time the deleted file is the slide's own border, so the border is cleared and does not
    // point at a missing file.
    QVERIFY(f.window->state().edgeFileName.isEmpty());
    QVERIFY(filesUnder(rim2).isEmpty());
    // Only the tab is taken out. The list widget still exists, which is why the pointer can still
    // be used here.
    QCOMPARE(page->galleries()->indexOf(imported), -1); // an empty gallery is hidden

    // Unreadable imports are refused; nothing is left behind anywhere.
    QFile junk(f.dir.path() + "/in/x.png");
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("junk");
    junk.close();
    answer = {junk.fileName()};
    boxes.asked.clear();
    page->importButton()->click();
    QCOMPARE(boxes.asked.size(), 1);
    QVERIFY(boxes.asked[0].text.startsWith("x.pngファイルの読込中"));
    QVERIFY(filesUnder(rim2).isEmpty());
    QVERIFY(!filesUnder(f.dir.path()).contains("~MivoEFN.tmp"));
    // Write permission is given back before the fixture removes its temporary folder with
    // everything in it.
    QFile::setPermissions(f.host.program,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void EditorPagesTest::bakedRecord() {
    // The slide's file is the two-colour picture; the record the pages write bakes it.
    Fixture f(QSize(400, 300));
    const QString file = f.dir.path() + "/slide.png";
    QVERIFY(f.host.picture.image().save(file));
    // The bake reads the slide from a file, while the editor takes the host's picture. Both must
    // show the same image for the comparisons below.
    f.host.records[0].OriginalImageFileName = file;
    f.host.records[0].ImageFileName = file;
    const QString s = f.host.program + "pictures/adorn/s.png";
    writePng(s, qRgb(0, 200, 0), QSize(60, 40));
    // Reads the record at the moment of the call, so the same lambda serves both states. If
    // nothing was baked it returns a null image, and the size check after it fails.
    const auto bake = [&] {
        const slide::BakeOutcome out =
            slide::showPreviewPic(project::decorationOf(f.record()), f.dir.path() + "/Temp/");
        return out.baked ? QImage(out.imageFileName).convertToFormat(QImage::Format_RGB32)
                         : QImage();
    };
    // Up to 39 steps of difference per channel are allowed. The colours compared here are far
    // further apart, so one cannot pass for another.
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
               std::abs(qBlue(a) - qBlue(b)) < 40;
    };

    f.open();
    f.window->rotationPage()->flipBox(false)->click();
    f.ok();
    const QImage mirroredBake = bake();
    QCOMPARE(mirroredBake.size(), QSize(400, 300));
    QVERIFY(near(mirroredBake.pixel(5, 150), qRgb(0, 0, 255)));
    QVERIFY(near(mirroredBake.pixel(395, 150), qRgb(255, 0, 0)));

    // The flip is taken back in the record, so the second bake differs from the plain slide only
    // by the sticker.
    f.host.records[0].FlipHorizontal = false;
    f.open();
    f.window->activatePage(kPagePictures);
    f.window->picturePage()->stickers()[0]->click(); // cascaded to 30, 25 of 400 x 300
    f.ok();
    const QImage decorated = bake();
    QCOMPARE(decorated.size(), QSize(400, 300));
    // The cascade puts it at 10 + 400 / 20 = 30 and 10 + 300 / 20 = 25. At 100 % it keeps its own
    // 60 x 40.
    const QRect sticker(30, 25, 60, 40);
    const QImage plain = f.host.picture.image().convertToFormat(QImage::Format_RGB32);
    // Every fifth pixel in both directions is enough to find a sticker that is misplaced or
    // scaled.
    for (int y = 0; y < 300; y += 5)
        for (int x = 0; x < 400; x += 5) {
            const QPoint at(x, y);
            // Inside, the sticker's colour is expected; outside, the plain slide. A band of two
            // pixels on each side of its edge is left out, and so is the line at x = 200 where red
            // meets blue, because colours may blend there.
            if (sticker.adjusted(2, 2, -2, -2).contains(at))
                QVERIFY(near(decorated.pixel(at), qRgb(0, 200, 0)));
            else if (!sticker.adjusted(-2, -2, 2, 2).contains(at) && std::abs(x - 200) > 3)
                QVERIFY2(near(decorated.pixel(at), plain.pixel(at)),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
}

namespace {

// Picture, clip, the edited picture, picture.
void fourItems(Fixture& f) {
    // A copy and not a reference: the next line destroys the record it is taken from.
    MyRec base = f.host.records[0];
    f.host.records.clear();
    for (const char* id : {"P0", "C1", "E2", "P3"}) {
        MyRec r = base;
        r.Id = QString::fromLatin1(id);
        // The letter at the start of the id decides whether an item is a clip, so C1 at index 1 is
        // the only one. Each item also gets its own id as timed caption, which shows later whether
        // a copy replaced it.
        r.isVideo = r.Id.startsWith('C');
        r.VideoAddTexts = r.Id;
        f.host.records.push_back(r);
    }
}

} // namespace

void EditorPagesTest::applyToAllSlides() {
    Fixture f;
    writePng(f.host.program + "pictures/rim/frame.png", qRgb(0, 255, 0));
    fourItems(f);
    f.open(EditorKind::Slide, 2);
    ApplyAllButton* all = f.window->applyAllButton();
    QVERIFY(all->isVisibleTo(f.window.get()));
    all->action(kApplyBorder)->trigger();
    all->action(kApplyFlipHorizontal)->trigger();
    all->action(kApplyPictureDelay)->trigger();
    // Ticks alone are something to apply, even before the edited item itself is changed.
    QVERIFY(f.window->applyEnabled());
    f.window->rotationPage()->flipBox(false)->click();
    f.window->rotationPage()->flipBox(true)->click(); // not ticked: stays with the edited item
    QListWidget* rim = f.window->borderPage()->gallery(0);
    rim->setCurrentRow(1);
    Q_EMIT rim->itemClicked(rim->item(1));
    // 7.0 seconds are stored as 7000000.
    f.window->pictureDelay()->setValue(7.0);

    f.window->applyButton()->click();
    // The fields are copied at once; the bakes run while the wait panel shows over a
    // disabled editor.
    QCOMPARE(f.host.records[3].PictureDelay, std::int64_t(7000000));
    // The bakes finish through the event loop, which has not run again since the click, so this
    // state can be checked reliably. QTRY_VERIFY below lets the loop run until they are done.
    QVERIFY(f.window->copyRunning());
    QVERIFY(f.window->waitPanel()->isVisible());
    QCOMPARE(f.window->gauge()->maximum(), 3);
    QVERIFY(!f.window->pages()->isEnabled());
    QVERIFY(!f.window->okButton()->isEnabled());
    QTRY_VERIFY(!f.window->copyRunning());
    QCOMPARE(f.window->gauge()->value(), 2);
    QVERIFY(!f.window->waitPanel()->isVisible());
    QVERIFY(f.window->pages()->isEnabled());
    QVERIFY(f.window->okButton()->isEnabled());
    QVERIFY(!f.window->applyEnabled());
    QCOMPARE(all->ticks(), 0u); // no tick is left
    QVERIFY(f.window->isVisible());
    std::sort(f.host.copied.begin(), f.host.copied.end()); // in the order the bakes finish
    // Two records were refreshed: not the clip at 1, and not the edited item at 2, which is stored
    // in the ordinary way.
    QCOMPARE(f.host.copied, QList<int>({0, 3}));
    for (int i : {0, 3}) {
        const MyRec& r = f.host.records[static_cast<std::size_t>(i)];
        QCOMPARE(r.AddEdgeImage, f.host.program + "pictures/rim/frame.png");
        QVERIFY(r.FlipHorizontal);
        QVERIFY(!r.FlipVertical);
        QCOMPARE(r.PictureDelay, std::int64_t(7000000));
    }
    const MyRec& clip = f.host.records[1];
    // The clip keeps its border, flip and duration although all three were ticked.
    QVERIFY(clip.AddEdgeImage.isEmpty());
    QVERIFY(!clip.FlipHorizontal);
    QCOMPARE(clip.PictureDelay, std::int64_t(5000000));
    // The vertical flip was made but not ticked, so it is found in the edited record alone.
    QVERIFY(f.host.records[2].FlipVertical);

    // A problem every rebake meets is told once, after the whole copy.
    f.host.copyProblem = QStringLiteral("frame.pngファイルの読込中にエラーが発生しました。");
    // The ticks were cleared by the first run, so this copies the filter only. It is drawn into
    // the picture, so both targets are baked again.
    all->action(kApplyFilter)->trigger();
    {
        testsupport::MessageAnswers boxes;
        f.window->applyButton()->click();
        QVERIFY(boxes.asked.isEmpty()); // nothing is told while the bakes run
        QTRY_VERIFY(!f.window->copyRunning());
        QCOMPARE(boxes.asked.size(), 1);
        QCOMPARE(boxes.asked[0].text, f.host.copyProblem);
        // The list was not emptied after the first copy: two entries from then and two from now.
        QCOMPARE(f.host.copied.size(), 4);
    }
    f.host.copyProblem.clear();

    // Timing alone copies without baking anything again; OK then closes the window.
    f.host.copied.clear();
    all->action(kApplyTransitionDelay)->trigger();
    f.window->transitionDelay()->setValue(4.0);
    f.ok();
    QVERIFY(!f.window->isVisible());
    // The duration of a transition is not part of the picture, so no record is told to refresh and
    // there are no bakes for OK to wait for.
    QVERIFY(f.host.copied.isEmpty());
    QCOMPARE(f.host.records[3].TransitionDelay, std::int64_t(4000000));
    QCOMPARE(f.host.records[1].TransitionDelay, std::int64_t(2000000));
}

// A close while the bakes run waits for them; a window destroyed mid-run stores nothing more.
void EditorPagesTest::applyToAllWhileBaking() {
    Fixture f;
    fourItems(f);
    f.open(EditorKind::Slide, 2);
    ApplyAllButton* all = f.window->applyAllButton();
    all->action(kApplyFlipVertical)->trigger();
    f.window->rotationPage()->flipBox(true)->click();
    // OK stores and copies at once, but the window stays until the bakes are finished.
    f.ok();
    QVERIFY(f.window->copyRunning());
    // The close is put off, not lost: the window is still there now and goes away by itself when
    // the last bake is done.
    f.window->close();
    QVERIFY(f.window->isVisible());
    QTRY_VERIFY(!f.window->isVisible());
    QCOMPARE(f.host.copied.size(), 2);
    QVERIFY(f.host.records[3].FlipVertical);

    f.host.copied.clear();
    // The item opened here already has the vertical flip from the first half, so the click below
    // takes it off, and that is what gets copied.
    f.open(EditorKind::Slide, 2);
    f.window->applyAllButton()->action(kApplyFlipVertical)->trigger();
    f.window->rotationPage()->flipBox(true)->click(); // off again
    f.window->applyButton()->click();
    QVERIFY(f.window->copyRunning());
    // Destroys the window in the middle of the run. The event loop is then turned once, so that a
    // result already on its way would arrive and show up in the copied list.
    f.window.reset();
    QCoreApplication::processEvents();
    QVERIFY(f.host.copied.isEmpty());
    QVERIFY(!f.host.records[3].FlipVertical); // the fields were copied before the bakes
}

void EditorPagesTest::applyToAllMenus() {
    Fixture f;
    f.open();
    ApplyAllButton* all = f.window->applyAllButton();
    // Asks the button to fit its menu to the current page, then lists the object names of the
    // visible entries in menu order. Hidden entries still exist, so visibility has to be checked
    // for each one.
    const auto shown = [&] {
        all->showItemsOfPage();
        QStringList names;
        for (QAction* a : all->itemsMenu()->actions())
            if (a->isVisible() && !a->isSeparator())
                names << a->objectName();
        return names;
    };
    f.window->activatePage(kPageRotation);
    QCOMPARE(shown(),
             QStringList({"popupAll", "popupHori", "popupVert", "popupRatate", "popupEffects"}));
    f.window->activatePage(kPageBorder);
    QCOMPARE(shown(), QStringList({"popupAll", "popAddEdge"}));
    f.window->activatePage(kPageCaptions);
    QCOMPARE(shown(), QStringList({"popupAll", "popupAddText"}));
    f.window->activatePage(kPagePictures);
    QCOMPARE(shown(), QStringList({"popupAll", "popupAddImage"}));
    // An entry's text can be read on any page. The filter entry is hidden on the pictures page
    // that is current here.
    QCOMPARE(all->action(kApplyFilter)->text(), QString::fromUtf8("すべての画像にフィルター適用"));
}

void EditorPagesTest::applyToAllTimedCaptions() {
    Fixture f;
    fourItems(f);
    f.host.records[2].VideoAddTexts = "|%|1&timed|&|10&10&Tahoma&40&3&0&0&1&0&100&0&0&0&0&4&50";
    f.host.records[2].TextTransitionMode = 2;
    // The warning compares the sizes held in the records, so changing one width is enough to cause
    // it.
    f.host.records[3].ImageSizeW = 640; // one item of another size: the copy warns first
    f.open(EditorKind::TimedCaption, 2);
    ApplyAllButton* all = f.window->applyAllButton();
    // In this kind of window a tick on everything means the timed captions only, which the loop
    // below confirms by finding AddTexts empty.
    all->action(kApplyAll)->trigger();
    testsupport::MessageAnswers boxes;
    f.ok();
    QCOMPARE(boxes.asked.size(), 1);
    QVERIFY(boxes.asked[0].text.startsWith("When adding text or image to all files"));
    QCOMPARE(f.host.copied, QList<int>({0, 3})); // description marks refreshed, nothing baked
    for (int i : {0, 3}) {
        const MyRec& r = f.host.records[static_cast<std::size_t>(i)];
        // Before the copy the string was just the item's id, so finding the caption proves that it
        // was replaced.
        QVERIFY(r.VideoAddTexts.contains("timed"));
        QCOMPARE(r.TextTransitionMode, 2);
        QVERIFY(r.AddTexts.isEmpty());
    }
    // The clip still has its own id here, so it was passed over as in slide mode.
    QCOMPARE(f.host.records[1].VideoAddTexts, QStringLiteral("C1"));
}

void EditorPagesTest::strip() {
    Fixture f;
    fourItems(f); // picture, clip, edited picture, picture
    f.open(EditorKind::Slide, 2);
    ThumbnailStrip* strip = f.window->strip();
    QVERIFY(strip->isVisible());
    // Four items need no scroll bar, so the strip has its narrow width.
    QCOMPARE(strip->width(), 111);
    QCOMPARE(strip->selected(), 2);
    // The point is given from the top of the whole list, 50 pixels into the third thumbnail.
    // Taking off the scroll position turns it into a place in the visible strip.
    QCOMPARE(strip->hintAt(QPoint(50, 6 + 102 * 2 + 50 - strip->scrollPosition())),
             QString::fromUtf8("順  番：3"));
    QVERIFY(!strip->showsMark(0)); // slide mode shows no marks
    // The strip follows next and previous, over the clip.
    f.window->nextButton()->click();
    QCOMPARE(strip->selected(), 3);
    // From the last item the next one is the first, and previous goes back the same way. In both
    // directions the clip at index 1 is never stopped at.
    f.window->nextButton()->click();
    QCOMPARE(strip->selected(), 0);
    f.window->previousButton()->click();
    QCOMPARE(strip->selected(), 3);
    f.window->previousButton()->click();
    QCOMPARE(strip->selected(), 2);

    testsupport::MessageAnswers boxes;
    // stripThumbRect counts from the top of the whole list, so the scroll position is taken off to
    // hit the thumbnail where it is shown.
    const auto click = [&](int index) {
        QTest::mouseClick(strip, Qt::LeftButton, {},
                          stripThumbRect(index).center() - QPoint(0, strip->scrollPosition()));
    };
    // Back to the top, so that the first three thumbnails lie inside the strip and can be clicked.
    strip->scrollBar()->setValue(0);
    click(2); // the selected item: nothing happens
    QCOMPARE(f.window->itemIndex(), 2);
    QVERIFY(boxes.asked.isEmpty());
    click(1); // the clip: told, and the frame stays on it
    QCOMPARE(boxes.asked.size(), 1);
    QCOMPARE(strip->selected(), 1);
    QVERIFY(f.window->editingClip());
    click(0);
    QCOMPARE(f.window->itemIndex(), 0);
    QVERIFY(!f.window->editingClip());

    // Five items want the scroll bar; the wheel stops at both ends.
    f.host.records.push_back(f.host.records[0]);
    f.host.records.back().Id = "P4";
    f.open(EditorKind::Slide, 0);
    strip = f.window->strip();
    QCOMPARE(strip->width(), 110 + strip->scrollBar()->sizeHint().width());
    // Made lower than its list, so that there is something to scroll.
    strip->resize(strip->width(), 300);
    // One notch is 120 units in Qt, and a negative value turns the wheel towards the user. With
    // the sign changed here, positive notches move down the list.
    const auto wheel = [&](int notches) {
        QWheelEvent e(QPointF(50, 50), strip->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(strip, &e);
    };
    wheel(-3);
    QCOMPARE(strip->scrollPosition(), 0);
    wheel(2);
    // Two notches of 20 pixels each.
    QCOMPARE(strip->scrollPosition(), 40);
    // Fifty notches would go 1000 pixels further. The position stops at the scroll range less the
    // strip's height, 414 - 300 = 114.
    wheel(50);
    QCOMPARE(strip->scrollPosition(), stripScrollRange(5) - 300);

    // Timed captions mark the items that have a description.
    f.open(EditorKind::TimedCaption, 0);
    // The host gives a description for item 0 only, so item 2 must stay without a mark.
    QVERIFY(f.window->strip()->showsMark(0));
    QVERIFY(!f.window->strip()->showsMark(2));
}

// The tests open real widgets, so they need a full QApplication and not just the core one.
QTEST_MAIN(EditorPagesTest)
#include "test_editor_pages.moc"

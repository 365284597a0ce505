// The decoration pages' rules without windows: the rotation choices, the added-picture list
// against its string, placement and limits, the dialog filter, the border galleries' import
// and delete on a temporary folder, and the clip crop rules.

#include "slideshow/editor/apply_to_all.h"
#include "slideshow/editor/border_gallery.h"
#include "slideshow/editor/clip_crop.h"
#include "slideshow/editor/picture_rules.h"
#include "slideshow/editor/rotation_rules.h"
#include "slideshow/editor/strip_rules.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace editor;

namespace {

// QVERIFY returns only from this helper when the save fails. The failure is recorded, but the
// calling test runs on without the file.
void writePng(const QString& path, QRgb colour, QSize size = QSize(40, 30)) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "PNG"));
}

// Hidden files are listed too, so a half-written or temporary file left in the folder shows up in
// the comparison. The list is sorted by name, and a folder that does not exist gives an empty
// list.
QStringList names(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// The data tables carry ClipCrop in a column, and QTest::addColumn and QFETCH need it as a
// metatype. The macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(editor::ClipCrop)

class PageRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rotation();
    void pictureString();
    void pictureRowsKeepTheString();
    void placement();
    void fileFilter();
    void borderGallery();
    void shippedDecorations();
    void borderImport();
    void borderDelete();
    // Qt Test pairs this slot with cropForMode by the _data ending: it fills the table first and
    // the test then runs once for each row. Renaming one of the two without the other breaks the
    // pair.
    void cropForMode_data();
    void cropForMode();
    void cropEdits_data();
    void cropEdits();
    void cropLimits();
    void copyTicked_data();
    void copyTicked();
    void applyMenuPerPage();
    void stripGeometry();
};

// Walks one RotationChoice through its states by hand, then checks the way back from a stored
// angle, which is how a saved record becomes a choice again.
void PageRulesTest::rotation() {
    RotationChoice c;
    c.setOn(true);
    QCOMPARE(c.angle(), 0); // the switch alone turns nothing
    c.choose(90);
    QCOMPARE(c.angle(), 90);
    c.choose(270); // the other choice replaces the first, it does not add to it
    QCOMPARE(c.angle(), 270);
    c.setOn(false);
    QCOMPARE(c.angle(), 0);
    c.setOn(true);
    QCOMPARE(c.angle(), 0); // turning it off cleared the choice
    for (int degrees : {90, 180, 270})
        QCOMPARE(RotationChoice::fromAngle(degrees).angle(), degrees);
    // A stored 0 reads back as the switch being off, not as a switch that is on with nothing
    // chosen.
    QVERIFY(!RotationChoice::fromAngle(0).on);
    // An angle that is none of the choices keeps the switch on but turns nothing: 45 is not
    // rounded to 0 or 90 and does not come back from angle().
    const RotationChoice odd = RotationChoice::fromAngle(45);
    QVERIFY(odd.on);
    QCOMPARE(odd.angle(), 0);
}

void PageRulesTest::pictureString() {
    // A sticker, then a picture in picture placed by the cascade from the page's defaults.
    const QSize frame(1280, 720);
    PictureList list;
    decoration::PictureEntry sticker = pictureDefaults(false);
    // The cascade adds a twentieth of the frame in each direction: 1280 / 20 = 64 and 720 / 20 =
    // 36, so a start at 10, 10 gives 74, 46.
    QPoint at = cascadedPosition(QPoint(sticker.left, sticker.top), frame);
    sticker.left = at.x();
    sticker.top = at.y();
    sticker.path = "S";
    QVERIFY(list.addEntry(sticker));
    decoration::PictureEntry pip = pictureDefaults(true);
    // The second step starts from the sticker's place and not from the defaults, which gives 74 +
    // 64 = 138 and 46 + 36 = 82.
    at = cascadedPosition(at, frame);
    pip.left = at.x();
    pip.top = at.y();
    pip.path = "P";
    QVERIFY(list.addEntry(pip));
    // An entry is "|%|", the tick flag, "&", the path, "|&|" and then the numbers, beginning with
    // left, top, width and height in percent. Entries stand in the order they are drawn, so the
    // later one covers the earlier one.
    const QString expected = "|%|1&S|&|74&46&100&100&100&0&0&0&0&16777215"
                             "|%|1&P|&|138&82&100&100&100&0&0&1&6&16777215";
    QCOMPARE(list.text(), expected);
    QCOMPARE(list.row(0).path, QStringLiteral("P")); // the last added is on top
    QCOMPARE(list.selectedRow(), 0);

    // Loading and writing again must give the same string to the letter, or opening a record and
    // storing it unchanged would alter it.
    PictureList reread;
    reread.load(expected);
    QCOMPARE(reread.text(), expected);
    // A path the string cannot hold is never added.
    decoration::PictureEntry bad = pictureDefaults(false);
    // "|&|" is the mark that ends the path inside an entry. A path containing it would be cut off
    // when the string is read back, so addEntry refuses it and the count stays at 2.
    bad.path = "a|&|b";
    QVERIFY(!reread.addEntry(bad));
    QCOMPARE(reread.count(), 2);
}

// Rows run against the string: the last entry is row 0. For A, B, C the rows are C, B, A, and
// every row number below has to be read that way.
void PageRulesTest::pictureRowsKeepTheString() {
    const QString text = "|%|1&A|&|10&10&100&100&100&0&0&0&0&16777215"
                         "|%|1&B|&|20&20&100&100&100&0&0&0&0&16777215"
                         "|%|1&C|&|30&30&100&100&100&0&0&0&0&16777215";
    PictureList list;
    list.load(text);
    // Moving B up from row 1 swaps it with C and makes the string A, C, B. Moving row 0 down is
    // the exact reverse, so the text must return unchanged.
    QVERIFY(list.moveUp(1));
    QVERIFY(list.text() != text);
    QVERIFY(list.moveDown(0));
    QCOMPARE(list.text(), text);
    // The top row cannot go up nor the bottom row down. Both calls return false instead of
    // wrapping round.
    QVERIFY(!list.moveUp(0));
    QVERIFY(!list.moveDown(2));

    // Row 1 is B, the second of three drawn entries; unticked it draws nothing and has no
    // index, and A above it moves down to index 0.
    list.select(1);
    QCOMPARE(list.selectedDrawIndex(), 1);
    list.setChecked(1, false);
    QCOMPARE(list.selectedDrawIndex(), -1);
    QVERIFY(list.text().contains("|%|0&B|&|"));
    list.select(2);
    QCOMPARE(list.selectedDrawIndex(), 0);
    // rowOfDrawIndex is the reverse of selectedDrawIndex. With B unticked only A and C are drawn,
    // so 0 leads to row 2, 1 to row 0, and 2 is past the end and gives -1.
    QCOMPARE(list.rowOfDrawIndex(0), 2);
    QCOMPARE(list.rowOfDrawIndex(1), 0); // B's row is unticked: C is drawn second
    QCOMPARE(list.rowOfDrawIndex(2), -1);
    list.setChecked(0, false);
    list.setChecked(2, false);
    // hasEnabled asks about ticks, not entries: all three entries are still in the list here, but
    // none of them would be drawn.
    QVERIFY(!list.hasEnabled());
    // After a removal no row is selected, although the last select was for row 2 and row 1 is the
    // one removed. A kept number could otherwise point at a different picture, as the rows below
    // move up.
    list.remove(1);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.selectedRow(), -1);
}

void PageRulesTest::placement() {
    // The cascade wraps back to a twentieth once it would pass 95 % of the frame.
    QCOMPARE(cascadedPosition(QPoint(10, 10), QSize(1280, 720)), QPoint(74, 46));
    // 1200 + 64 = 1264 is past 95 % of 1280, which is 1216, and 680 + 36 = 716 is past 684, so
    // both coordinates restart at one twentieth: 64 and 36.
    QCOMPARE(cascadedPosition(QPoint(1200, 680), QSize(1280, 720)), QPoint(64, 36));
    // A typed position at the frame's size or beyond comes 100 pixels inside, never below 0.
    QCOMPARE(pulledInside(1280, 1280), 1180);
    QCOMPARE(pulledInside(1279, 1280), 1279);
    // Only the far end is pulled in. A negative position stays as typed, so a picture may hang
    // over the left or top edge.
    QCOMPARE(pulledInside(-1280, 1280), -1280);
    // Here the position equals a size below 100: 80 - 100 would be -20, and the result stops at 0.
    QCOMPARE(pulledInside(80, 80), 0);
    QCOMPARE(galleryColumns(310), 6);
    // A width of 20 is less than one sticker button, yet the answer is one column and not zero.
    QCOMPARE(galleryColumns(20), 1);
    // Index 7 in six columns is the second cell of the second row, so x and y come out equal.
    QCOMPARE(galleryCell(7, 6), QPoint(60, 60));
}

void PageRulesTest::fileFilter() {
    // The input alternates label and patterns, split by "|". The list in the label's brackets is
    // rebuilt from the patterns, with each one in lower and upper case so that files such as A.PNG
    // are also offered where names are case sensitive.
    QCOMPARE(qtFileFilter("All (*.gif;*.png)|*.gif;*.png|Bitmaps (*.bmp)|*.bmp"),
             QStringLiteral("All (*.gif *.GIF *.png *.PNG);;Bitmaps (*.bmp *.BMP)"));
    // The "|" at the end must not produce an empty second filter, and a label without brackets
    // gets them added.
    QCOMPARE(qtFileFilter("PNG|*.png|"), QStringLiteral("PNG (*.png *.PNG)"));
}

void PageRulesTest::borderGallery() {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/rim/";
    QVERIFY(QDir().mkpath(folder));
    // Written in the order b, a, so that the sorted result below cannot come from the order of
    // creation.
    writePng(folder + "b.png", qRgba(255, 0, 0, 128), QSize(400, 300));
    writePng(folder + "a.png", qRgba(0, 255, 0, 255));
    // This file matches by name but holds no image data. It has to be listed all the same, with a
    // null thumbnail, so the gallery shows three items.
    QFile junk(folder + "c.png");
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    const std::vector<BorderItem> items = readBorderGallery(folder);
    QCOMPARE(items.size(), std::size_t(3));
    QCOMPARE(items[0].caption, QStringLiteral("a"));
    QCOMPARE(items[1].path, folder + "b.png");
    // 400 x 300 has the same proportions as the 96 x 72 thumbnail, so the scaled picture fills it
    // exactly: both sides are multiplied by 0.24.
    QCOMPARE(items[1].thumbnail.size(), QSize(96, 72));
    QCOMPARE(qAlpha(items[1].thumbnail.pixel(10, 10)), 128); // transparency kept
    QVERIFY(items[2].thumbnail.isNull());
    // A missing folder is an empty gallery and not an error.
    QVERIFY(readBorderGallery(dir.path() + "/missing/").empty());
    QCOMPARE(names(folder), QStringList({"a.png", "b.png", "c.png"})); // nothing left behind
}

void PageRulesTest::shippedDecorations() {
    // The program folder ships stickers and borders the galleries can read; a border keeps
    // the slide's middle clear, or it would hide the picture it frames.
    const QString program = QStringLiteral(SUITE_DIST_DIR) + '/';
    // The counts here and for the borders are lower limits, so adding decorations does not break
    // the test but losing some does.
    QStringList stickers;
    files::findFilesByMask(stickers, program + "pictures/adorn/", "*.png");
    QVERIFY(stickers.size() >= 12);
    for (const QString& s : stickers) {
        const QImage image(s);
        QVERIFY2(!image.isNull() && image.hasAlphaChannel(), qPrintable(s));
        // A sticker must be transparent in its top left corner. An opaque background would cover
        // the slide with a rectangle.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }
    const std::vector<BorderItem> borders = readBorderGallery(program + kRimFolder);
    QVERIFY(borders.size() >= 6);
    for (const BorderItem& b : borders) {
        QVERIFY2(!b.thumbnail.isNull(), qPrintable(b.path));
        // The full picture is loaded again because the thumbnail is scaled down, and the middle
        // has to be clear in the file that is drawn over the slide.
        const QImage image(b.path);
        QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 0);
    }
}

// The imports share one folder and build on each other: the later steps rely on b.png and then
// b_1.png being there already, so their order matters.
void PageRulesTest::borderImport() {
    QTemporaryDir dir;
    const QString rim2 = dir.path() + "/data/pictures/rim2/";
    writePng(dir.path() + "/b.PNG", qRgb(255, 0, 0));
    QVERIFY(QDir().mkpath(dir.path() + "/other"));
    writePng(dir.path() + "/other/b.png", qRgb(0, 0, 255));
    // The content is readable PNG data in spite of the name. The file is still not imported, and
    // it appears in neither the added nor the already present list.
    writePng(dir.path() + "/c.jpg", qRgb(0, 0, 255));
    QFile junk(dir.path() + "/x.png");
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();

    // rim2 does not exist yet, so the import has to create it. The copy's extension comes out in
    // lower case: b.PNG becomes b.png.
    BorderImport first = importBorders({dir.path() + "/b.PNG", dir.path() + "/c.jpg"}, rim2);
    QCOMPARE(first.added, QStringList{rim2 + "b.png"});
    QVERIFY(first.alreadyThere.isEmpty());
    QCOMPARE(names(rim2), QStringList{"b.png"});

    // Importing the same picture again adds nothing and reports it by caption, without folder or
    // extension. The next call does the same with the gallery's own file as source.
    const BorderImport again = importBorders({dir.path() + "/b.PNG"}, rim2);
    QVERIFY(again.added.isEmpty());
    QCOMPARE(again.alreadyThere, QStringLiteral("b"));
    const BorderImport fromThere = importBorders({rim2 + "b.png"}, rim2);
    QCOMPARE(fromThere.alreadyThere, QStringLiteral("b"));

    // The name is taken, but the picture differs: blue here, red in the gallery. It is kept as a
    // new border with a number added and does not replace the first.
    const BorderImport other = importBorders({dir.path() + "/other/b.png"}, rim2);
    QCOMPARE(other.added, QStringList{rim2 + "b_1.png"});

    const BorderImport unreadable = importBorders({dir.path() + "/x.png"}, rim2);
    QCOMPARE(unreadable.unreadable, QStringList{dir.path() + "/x.png"});
    QVERIFY(unreadable.added.isEmpty());

    // A copy that fails leaves no file, half or whole, and says which source failed.
    writePng(dir.path() + "/d.png", qRgb(9, 9, 9));
    // The third argument stands in for the file copy, so a full disk can be tested without filling
    // one.
    const BorderImport failed =
        importBorders({dir.path() + "/d.png"}, rim2, [](const QString&, const QString&) {
            return core::Status::fail(QStringLiteral("disk full"));
        });
    QCOMPARE(failed.copyErrors, QStringList{"Save file Error: " + dir.path() + "/d.png"});
    QCOMPARE(names(rim2), QStringList({"b.png", "b_1.png"}));
}

void PageRulesTest::borderDelete() {
    QTemporaryDir dir;
    const QString rim2 = dir.path() + "/";
    writePng(rim2 + "b.png", qRgb(1, 2, 3));
    QVERIFY(deleteImportedBorder(rim2, "b"));
    QVERIFY(!QFile::exists(rim2 + "b.png"));
    // The file is already gone, so the second call returns false.
    QVERIFY(!deleteImportedBorder(rim2, "b"));
    // The first argument is the border in use, the second the file deleted. The border survives
    // unless the two are the same, and then it becomes empty, which means no border.
    QCOMPARE(borderAfterDelete(rim2 + "b_1.png", rim2 + "b.png"), rim2 + "b_1.png");
    QCOMPARE(borderAfterDelete(rim2 + "b.png", rim2 + "b.png"), QString());
}

// Mode 1 cuts the picture to the output's proportions, centred. Turns 1 and 2 are quarter turns,
// for which the rate is inverted because the cut is made before the picture is turned.
void PageRulesTest::cropForMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<double>("rate");
    QTest::addColumn<ClipCrop>("crop");
    // 1080 x 4 / 3 = 1440 wide, and the 480 left over are split evenly, so x is 240.
    QTest::newRow("4:3 of 16:9") << 1 << 0 << 1920 << 1080 << 4.0 / 3
                                 << ClipCrop{240, 0, 1440, 1080};
    // Turned, the cut needs 9:16: 1080 x 9 / 16 = 607.5, rounded to 608, and (1920 - 608) / 2 =
    // 656.
    QTest::newRow("16:9 turned") << 1 << 1 << 1920 << 1080 << 16.0 / 9
                                 << ClipCrop{656, 0, 608, 1080};
    QTest::newRow("16:9 turned left")
        << 1 << 2 << 1920 << 1080 << 16.0 / 9 << ClipCrop{656, 0, 608, 1080};
    QTest::newRow("half turn as none")
        << 1 << 3 << 1920 << 1080 << 4.0 / 3 << ClipCrop{240, 0, 1440, 1080};
    // The picture is narrower than the output, so the full width stays and the height is cut: 1440
    // x 9 / 16 = 810, with (1080 - 810) / 2 = 135 above.
    QTest::newRow("taller than output")
        << 1 << 0 << 1440 << 1080 << 16.0 / 9 << ClipCrop{0, 135, 1440, 810};
    // 1920 / 1082 is about 1.774 against 1.778. So small a difference is left alone instead of
    // cutting off a pixel or two.
    QTest::newRow("within 0.01") << 1 << 0 << 1920 << 1082 << 16.0 / 9
                                 << ClipCrop{0, 0, 1920, 1082};
    QTest::newRow("no crop") << 0 << 0 << 1920 << 1080 << 4.0 / 3 << ClipCrop{0, 0, 1920, 1080};
    QTest::newRow("free crop") << 2 << 1 << 1920 << 1080 << 4.0 / 3 << ClipCrop{0, 0, 1920, 1080};
    // With a rate or a height of 0 there are no proportions to work out, so the whole picture
    // comes back and nothing is divided by zero.
    QTest::newRow("rate 0") << 1 << 0 << 80 << 60 << 0.0 << ClipCrop{0, 0, 80, 60};
    QTest::newRow("no height") << 1 << 1 << 80 << 0 << 4.0 / 3 << ClipCrop{0, 0, 80, 0};
}

void PageRulesTest::cropForMode() {
    QFETCH(int, mode);
    QFETCH(int, turn);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(double, rate);
    QFETCH(ClipCrop, crop);
    // The namespace is needed here: inside the class the plain name means this test slot, which
    // hides the function under test.
    const ClipCrop got = editor::cropForMode(mode, turn, w, h, rate);
    QCOMPARE(got.x, crop.x);
    QCOMPARE(got.y, crop.y);
    QCOMPARE(got.width, crop.width);
    QCOMPARE(got.height, crop.height);
}

void PageRulesTest::cropEdits_data() {
    QTest::addColumn<ClipCrop>("typed");
    QTest::addColumn<int>("edit");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("turn");
    QTest::addColumn<ClipCrop>("crop");
    // The column holds int, which Qt already knows as a metatype. The test casts the number back
    // to CropEdit.
    const auto e = [](CropEdit x) { return static_cast<int>(x); };
    // 1920 x 1080 at an output of 16:9.
    QTest::newRow("turned width 500") << ClipCrop{656, 0, 500, 1080} << e(CropEdit::Width) << 1 << 1
                                      << ClipCrop{656, 0, 500, 889};
    // The edited field wins and the others give way: y stays at 100, which leaves 980 of height,
    // and the width follows with 980 x 9 / 16 = 551.
    QTest::newRow("turned y shortens height keeping aspect")
        << ClipCrop{656, 100, 608, 1080} << e(CropEdit::Y) << 1 << 1
        << ClipCrop{656, 100, 551, 980};
    // The same numbers as in the row before, but now the height is the edited field. It keeps
    // 1080, and y has to go back to 0 to make room.
    QTest::newRow("turned height moves y back")
        << ClipCrop{656, 100, 608, 1080} << e(CropEdit::Height) << 1 << 1
        << ClipCrop{656, 0, 608, 1080};
    QTest::newRow("unturned width follows")
        << ClipCrop{0, 0, 960, 1080} << e(CropEdit::Width) << 1 << 0 << ClipCrop{0, 0, 960, 540};
    // Free crop has no proportions to keep. The typed width of 1000 stays, and x moves back to
    // 1920 - 1000 = 920.
    QTest::newRow("grown width moves x back") << ClipCrop{1500, 0, 1000, 1080} << e(CropEdit::Width)
                                              << 2 << 0 << ClipCrop{920, 0, 1000, 1080};
    // With x as the edited field, 1500 stays and the width shrinks to the 420 that remain.
    QTest::newRow("moved x shortens width") << ClipCrop{1500, 0, 1000, 1080} << e(CropEdit::X) << 2
                                            << 0 << ClipCrop{1500, 0, 420, 1080};
    // x stops 100 pixels before the right edge, at 1820, so that some width is always left.
    QTest::newRow("x limit") << ClipCrop{5000, 0, 100, 1080} << e(CropEdit::X) << 2 << 0
                             << ClipCrop{1820, 0, 100, 1080};
}

void PageRulesTest::cropEdits() {
    QFETCH(ClipCrop, typed);
    QFETCH(int, edit);
    QFETCH(int, mode);
    QFETCH(int, turn);
    QFETCH(ClipCrop, crop);
    const ClipCrop got =
        followCropEdit(typed, static_cast<CropEdit>(edit), mode, turn, 1920, 1080, 16.0 / 9);
    QCOMPARE(got.x, crop.x);
    QCOMPARE(got.y, crop.y);
    QCOMPARE(got.width, crop.width);
    QCOMPARE(got.height, crop.height);
    // Whatever was typed, the rectangle stays inside the picture.
    QVERIFY(got.x >= 0 && got.y >= 0);
    QVERIFY(got.x + got.width <= 1920 && got.y + got.height <= 1080);
}

void PageRulesTest::cropLimits() {
    // Under 100 pixels the corner limits stop at 0 instead of going negative.
    const ClipCropLimits small = clipCropLimits(80, 60);
    QCOMPARE(small.maxX, 0);
    QCOMPARE(small.maxY, 0);
    QCOMPARE(small.maxWidth, 80);
    const ClipCropLimits big = clipCropLimits(1920, 1080);
    QCOMPARE(big.maxX, 1820);
    QCOMPARE(big.maxY, 980);
    // On an 80 x 60 picture both corner limits are 0, so the typed 30, 20 goes back to the corner.
    // The size then fits whole.
    const ClipCrop typed =
        followCropEdit(ClipCrop{30, 20, 80, 60}, CropEdit::X, kFreeCrop, 0, 80, 60, 4.0 / 3);
    // The extra brackets keep the commas inside the braces from being read as further arguments of
    // the macro.
    QCOMPARE(typed, (ClipCrop{0, 0, 80, 60}));
}

namespace {

// The source record of the copies. Every field that copyTicked may copy is set to something other
// than a new record's value, because changedFields could not see a copy of an equal value.
storyboard::MyRec edited() {
    storyboard::MyRec r;
    r.Id = "E";
    r.TransitionID = 7;
    r.PushPullLen = 2;
    r.LenDirection = 3;
    r.PictureDelay = 9000000;
    r.TransitionDelay = 3000000;
    r.AddTexts = "|%|1&caption|&|1";
    r.VideoAddTexts = "|%|1&timed|&|1";
    r.TextTransitionMode = 2;
    r.AddImages = "|%|1&s.png|&|1";
    r.hasAddImage = true;
    r.AddEdgeImage = "/rim/r.png";
    r.FlipHorizontal = true;
    r.FlipVertical = true;
    r.Rotate = 90;
    r.ImageEfect = 3;
    return r;
}

// The fields copyTicked may touch, named, as they differ between two records.
QStringList changedFields(const storyboard::MyRec& a, const storyboard::MyRec& b) {
    QStringList out;
    const auto check = [&](bool differs, const char* name) {
        if (differs)
            out << QString::fromLatin1(name);
    };
    check(a.TransitionID != b.TransitionID, "TransitionID");
    check(a.PushPullLen != b.PushPullLen || a.LenDirection != b.LenDirection, "display");
    check(a.PictureDelay != b.PictureDelay, "PictureDelay");
    check(a.TransitionDelay != b.TransitionDelay, "TransitionDelay");
    check(a.AddTexts != b.AddTexts, "AddTexts");
    check(a.VideoAddTexts != b.VideoAddTexts || a.TextTransitionMode != b.TextTransitionMode,
          "timed");
    check(a.AddImages != b.AddImages || a.hasAddImage != b.hasAddImage, "AddImages");
    check(a.AddEdgeImage != b.AddEdgeImage, "AddEdgeImage");
    check(a.FlipHorizontal != b.FlipHorizontal, "FlipHorizontal");
    check(a.FlipVertical != b.FlipVertical, "FlipVertical");
    check(a.Rotate != b.Rotate, "Rotate");
    check(a.ImageEfect != b.ImageEfect, "ImageEfect");
    return out;
}

} // namespace

void PageRulesTest::copyTicked_data() {
    QTest::addColumn<unsigned>("ticks");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<bool>("bakes");
    // The regular captions are in this list but "timed" is not: in mode 0 even a tick on
    // everything leaves the timed captions alone.
    const QStringList all{"TransitionID", "display",   "PictureDelay", "TransitionDelay",
                          "AddTexts",     "AddImages", "AddEdgeImage", "FlipHorizontal",
                          "FlipVertical", "Rotate",    "ImageEfect"};
    QTest::newRow("all") << unsigned(kApplyAll) << 0 << all << true;
    QTest::newRow("timing") << unsigned(kApplyTransition | kApplyDisplayMode |
                                        kApplyTransitionDelay)
                            << 0 << QStringList{"TransitionID", "display", "TransitionDelay"}
                            << false;
    QTest::newRow("picture duration")
        << unsigned(kApplyPictureDelay) << 0 << QStringList{"PictureDelay"} << false;
    // The last column is what copyTicked returns: whether the target's picture must be made again.
    // One ticked item that is drawn into the picture is enough, whatever timing goes with it.
    QTest::newRow("caption and border") << unsigned(kApplyCaptions | kApplyBorder) << 0
                                        << QStringList{"AddTexts", "AddEdgeImage"} << true;
    QTest::newRow("rotation page")
        << unsigned(kApplyFlipHorizontal | kApplyRotation | kApplyFilter) << 0
        << QStringList{"FlipHorizontal", "Rotate", "ImageEfect"} << true;
    QTest::newRow("pictures with timing") << unsigned(kApplyPictures | kApplyTransition) << 0
                                          << QStringList{"TransitionID", "AddImages"} << true;
    // In mode 1 the caption tick copies the timed captions and their transition mode instead of
    // AddTexts. These are not part of the baked picture, so the result is false.
    QTest::newRow("timed captions")
        << unsigned(kApplyCaptions) << 1 << QStringList{"timed"} << false;
    QTest::newRow("all in timed captions")
        << unsigned(kApplyAll) << 1 << QStringList{"timed"} << false;
    // A tick that has no meaning in mode 1 copies nothing at all.
    QTest::newRow("border in timed captions")
        << unsigned(kApplyBorder) << 1 << QStringList{} << false;
}

void PageRulesTest::copyTicked() {
    QFETCH(unsigned, ticks);
    QFETCH(int, mode);
    QFETCH(QStringList, changed);
    QFETCH(bool, bakes);
    storyboard::MyRec target;
    target.Id = "T";
    // Taken before the call, so the comparison shows exactly what the copy changed. The target's
    // Id must survive it, because records are looked up by Id.
    const storyboard::MyRec before = target;
    QCOMPARE(editor::copyTicked(edited(), target, ticks, mode), bakes);
    QCOMPARE(changedFields(before, target), changed);
    QCOMPARE(target.Id, QStringLiteral("T"));
}

void PageRulesTest::applyMenuPerPage() {
    QCOMPARE(applyItemsShown(kPageTransition),
             unsigned(kApplyAll | kApplyTransition | kApplyDisplayMode | kApplyPictureDelay |
                      kApplyTransitionDelay));
    QCOMPARE(applyItemsShown(kPageCaptions), unsigned(kApplyAll | kApplyCaptions));
    QCOMPARE(applyItemsShown(kPagePictures), unsigned(kApplyAll | kApplyPictures));
    QCOMPARE(applyItemsShown(kPageBorder), unsigned(kApplyAll | kApplyBorder));
    QCOMPARE(applyItemsShown(kPageRotation),
             unsigned(kApplyAll | kApplyFlipHorizontal | kApplyFlipVertical | kApplyRotation |
                      kApplyFilter));
    // The crop page shows all twelve items: the lowest twelve bits set, which is 4095.
    QCOMPARE(applyItemsShown(kPageCrop), (1u << 12) - 1);
    // True only when something is ticked and all of it is timing. An empty set counts as false.
    QVERIFY(timingOnly(kApplyPictureDelay));
    QVERIFY(!timingOnly(kApplyPictureDelay | kApplyFilter));
    QVERIFY(!timingOnly(0));
    storyboard::MyRec clip;
    clip.Id = "C";
    clip.isVideo = true;
    // A copy passes over clips and the edited record itself, which is recognised by its Id:
    // edited() has the Id E.
    QVERIFY(!receivesCopy(clip, "E"));
    QVERIFY(!receivesCopy(edited(), "E"));
    QVERIFY(receivesCopy(edited(), "X"));

    // The size warning: captions or pictures copied onto pictures of other sizes.
    const QString caption = "|%|1&c|&|1";
    const std::vector<QSize> mixed{{400, 300}, {400, 300}, {640, 480}};
    const std::vector<QSize> same{{400, 300}, {400, 300}};
    // The warning needs three things together: a tick on captions or pictures, an enabled entry in
    // the matching string, and targets of more than one size. Each negative case below takes one
    // of them away.
    QVERIFY(sizeWarningNeeded(kApplyCaptions, caption, {}, mixed));
    QVERIFY(sizeWarningNeeded(kApplyAll, {}, "|%|1&p.png|&|1", mixed));
    QVERIFY(!sizeWarningNeeded(kApplyCaptions, caption, {}, same));
    QVERIFY(!sizeWarningNeeded(kApplyBorder, caption, {}, mixed));
    // Pictures are ticked, but there is no picture entry, and the caption entry has flag 0.
    QVERIFY(!sizeWarningNeeded(kApplyPictures, "|%|0&c|&|1", {}, mixed));
}

void PageRulesTest::stripGeometry() {
    QCOMPARE(stripWidth(4, 17), 111);
    QCOMPARE(stripWidth(5, 17), 127);
    // Thumbnails are 96 pixels high with a gap of 6, so one starts every 102: 6 + 3 x 102 = 312.
    QCOMPARE(stripThumbRect(3), QRect(6, 312, 96, 96));
    QCOMPARE(stripItemAt(QPoint(50, 320), 4), 3);
    // The thumbnail at index 2 covers 210 to 305 and the next starts at 312, so 308 falls into the
    // gap and hits nothing.
    QCOMPARE(stripItemAt(QPoint(50, 308), 4), -1); // between two thumbnails
    QCOMPARE(stripItemAt(QPoint(50, 420), 4), -1); // past the last
    QCOMPARE(stripScrollRange(5), 414);
    QCOMPARE(stripScrollRange(0), 0);
    // A wheel notch moves 20 pixels: 10 - 20 stops at 0, and 100 + 20 stops at 414 - 300 = 114.
    QCOMPARE(stripWheel(10, -1, 414, 300), 0);
    QCOMPARE(stripWheel(100, 1, 414, 300), 114);
    QCOMPARE(stripWheel(0, 1, 100, 300), 0); // shorter than the box: no scrolling
    // The index counts from 0, the number shown to the user from 1.
    QCOMPARE(stripHint(2), QString::fromUtf8("順  番：3"));
}

// No windows are opened, so a core application is enough and the test needs no display. QImage
// works without a GUI application.
QTEST_GUILESS_MAIN(PageRulesTest)
#include "test_editor_page_rules.moc"

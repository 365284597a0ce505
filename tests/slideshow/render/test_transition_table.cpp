// The transition table: numbering, names as given, lookups by number and by name, and the
// framework's progress-scaled extents.

#include "slideshow/render/transitions/drawing.h"
#include "slideshow/render/transitions/transition_table.h"

#include <QSet>
#include <QTest>

using transitions::Family;
using transitions::TransitionTable;

// Pins a table of 177 numbered transitions from the outside: its numbering, its lookups, its
// families and the step function that plays an entry. Each slot ending in _data fills rows for the
// slot of the same name, which QtTest then runs once per row with QFETCH reading the columns. The
// table slots compare lookups by number and by name with literal values, and the extent slot
// checks pure arithmetic. The last slot plays transitions on 7 x 5 bitmaps and compares whole
// images. The slots share no state, so they can run alone or in any order.
class TransitionTableTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numberedInOrder();
    void names_data();
    void names();
    void byNumberOutOfRange_data();
    void byNumberOutOfRange();
    void byName_data();
    void byName();
    void families();
    void scaledExtent_data();
    void scaledExtent();
    void noneIsExactCopy();
};

void TransitionTableTest::numberedInOrder() {
    const auto entries = TransitionTable::entries();
    // A failed QCOMPARE returns from the slot, so a table of another size ends the test here,
    // before the loop indexes entries by the fixed count.
    QCOMPARE(static_cast<int>(entries.size()), 177);
    QSet<transitions::EffectProc> procs;
    for (int i = 0; i < 177; ++i) {
        QCOMPARE(entries[static_cast<size_t>(i)].number, i + 1);
        QVERIFY(entries[static_cast<size_t>(i)].proc != nullptr);
        QVERIFY(qstrlen(entries[static_cast<size_t>(i)].name) > 0);
        procs.insert(entries[static_cast<size_t>(i)].proc);
        // Compares addresses, not contents: byNumber has to return the table's own entry, so index
        // 0 answers to number 1 and index 176 to number 177.
        QCOMPARE(&TransitionTable::byNumber(i + 1), &entries[static_cast<size_t>(i)]);
    }
    QCOMPARE(procs.size(), 177); // no two entries share a procedure
}

// Spellings are expected letter for letter: "sqeeze" in 135 and 136 stands beside "squeeze" in
// 132, so tidying a name in the table fails here. Numbers 18 and 33 share one name, as do 25 and
// 34, so a name does not identify an entry.
void TransitionTableTest::names_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("1") << 1 << "Expand from right";
    QTest::newRow("18") << 18 << "Expand from bottom";
    QTest::newRow("25") << 25 << "Expand in from top";
    QTest::newRow("33 twin of 18") << 33 << "Expand from bottom";
    QTest::newRow("34 twin of 25") << 34 << "Expand in from top";
    QTest::newRow("67") << 67 << "Uneven shred out from middle (horizontal)";
    QTest::newRow("76 Unven") << 76 << "Unven shred from bottom";
    QTest::newRow("114") << 114 << "Diagonal sweep from top left bottom right anticlockwise";
    QTest::newRow("116 center") << 116 << "Starburst clockwise from center";
    QTest::newRow("135 sqeeze") << 135 << "Push and sqeeze down";
    QTest::newRow("136 sqeeze") << 136 << "Push and sqeeze up";
    QTest::newRow("132 squeeze") << 132 << "Push and squeeze left";
    QTest::newRow("146 apear disapear")
        << 146 << "Rectangles apear from left and disapear to right";
    QTest::newRow("149") << 149 << "Rectangles apear from bottom and disapear to up";
    QTest::newRow("158") << 158 << "Bow Tie Horizontal";
    QTest::newRow("169") << 169 << "Dissolve";
    QTest::newRow("176") << 176 << "Slide out from top";
    QTest::newRow("177") << 177 << "None";
}

void TransitionTableTest::names() {
    QFETCH(int, number);
    QFETCH(QString, name);
    QCOMPARE(QString::fromLatin1(TransitionTable::byNumber(number).name), name);
}

// 0 and 178 are the nearest misses on either side of 1..177. The int limits catch arithmetic done
// before the range check, since subtracting 1 from the smallest int overflows.
void TransitionTableTest::byNumberOutOfRange_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("0") << 0;
    QTest::newRow("-1") << -1;
    QTest::newRow("178") << 178;
    QTest::newRow("int max") << std::numeric_limits<int>::max();
    QTest::newRow("int min") << std::numeric_limits<int>::min();
}

// byNumber returns a reference and so cannot report a miss; a number outside the table gives the
// last entry, 177, instead.
void TransitionTableTest::byNumberOutOfRange() {
    QFETCH(int, number);
    const auto& e = TransitionTable::byNumber(number);
    QCOMPARE(e.number, 177);
    QCOMPARE(QString::fromLatin1(e.name), QStringLiteral("None"));
}

// Matching ignores case but takes the whole name, so "Fade out" does not find "Fade". Where two
// entries share a name, the lower number wins: 18 before 33, 25 before 34.
void TransitionTableTest::byName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number"); // 0: no match
    QTest::newRow("exact") << "Fade" << 119;
    QTest::newRow("case") << "fADE" << 119;
    QTest::newRow("first of the twins 18/33") << "expand from bottom" << 18;
    QTest::newRow("first of the twins 25/34") << "EXPAND IN FROM TOP" << 25;
    QTest::newRow("typo kept") << "unven shred from bottom" << 76;
    QTest::newRow("none") << "None" << 177;
    QTest::newRow("unknown") << "Fade out" << 0;
    QTest::newRow("corrected spelling is not a name") << "Push and squeeze down" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TransitionTableTest::byName() {
    QFETCH(QString, name);
    QFETCH(int, number);
    const auto* e = TransitionTable::byName(name);
    // Numbers start at 1, which leaves 0 free to mean that a null pointer is expected; the return
    // keeps the null from being dereferenced below.
    if (number == 0) {
        QVERIFY(e == nullptr);
        return;
    }
    QVERIFY(e != nullptr);
    QCOMPARE(e->number, number);
}

void TransitionTableTest::families() {
    auto familyOf = [](int n) { return TransitionTable::byNumber(n).family; };
    QCOMPARE(familyOf(1), Family::Rects);
    QCOMPARE(familyOf(57), Family::Rects);
    QCOMPARE(familyOf(129), Family::Rects);
    QCOMPARE(familyOf(176), Family::Rects);
    QCOMPARE(familyOf(58), Family::Shapes);
    QCOMPARE(familyOf(60), Family::Regions);
    QCOMPARE(familyOf(128), Family::Regions);
    QCOMPARE(familyOf(144), Family::Shapes);
    QCOMPARE(familyOf(149), Family::Regions);
    QCOMPARE(familyOf(119), Family::Blends);
    QCOMPARE(familyOf(172), Family::Blends);
    QCOMPARE(familyOf(177), Family::None);
    // The enumerator values serve as indexes, so they must stay within 0..4; a sixth family needs
    // a larger array.
    int counts[5] = {};
    for (const auto& e : TransitionTable::entries())
        ++counts[static_cast<int>(e.family)];
    // The five counts add up to the whole table: 69 + 58 + 39 + 10 + 1 = 177. Moving an entry to
    // another family therefore upsets two of them.
    QCOMPARE(counts[static_cast<int>(Family::Rects)], 69);
    QCOMPARE(counts[static_cast<int>(Family::Regions)], 58);
    QCOMPARE(counts[static_cast<int>(Family::Shapes)], 39);
    QCOMPARE(counts[static_cast<int>(Family::Blends)], 10);
    QCOMPARE(counts[static_cast<int>(Family::None)], 1);
}

// The longer side is scaled by the percentage and rounded, and the shorter side then follows from
// that rounded value, not from the exact one.
void TransitionTableTest::scaledExtent_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("landscape") << 1920 << 1080 << 50 << 960 << 540;
    QTest::newRow("landscape rounding") << 720 << 480 << 1 << 7 << 5; // 7.2, then 4.67
    // The height leads here: 1 percent of 720 is 7.2, rounded to 7, and 7 * 480 / 720 = 4.67
    // rounds to 5 for x.
    QTest::newRow("portrait carries to x") << 480 << 720 << 1 << 5 << 7;
    QTest::newRow("square") << 100 << 100 << 99 << 99 << 99;
    QTest::newRow("half rounds away from zero") << 50 << 10 << 1 << 1 << 0; // 0.5 -> 1, 0.2
    // 0.49 rounds to 0, so an extent can still be empty at a progress well above zero; one percent
    // more gives 0.5 and a full pixel.
    QTest::newRow("tiny") << 1 << 1 << 49 << 0 << 0;
    QTest::newRow("tiny at 50") << 1 << 1 << 50 << 1 << 1;
}

void TransitionTableTest::scaledExtent() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, progress);
    QFETCH(int, x);
    QFETCH(int, y);
    const auto e = transitions::scaledExtent(w, h, progress);
    QCOMPARE(e.x, x);
    QCOMPARE(e.y, y);
}

void TransitionTableTest::noneIsExactCopy() {
    QImage a(7, 5, QImage::Format_ARGB32_Premultiplied);
    a.fill(0xFF102030u);
    QImage b(7, 5, QImage::Format_ARGB32_Premultiplied);
    // The value is at most 6 * 31 + 4 * 7 = 214, so it stays within the blue byte. No two pixels
    // are equal, which makes a shifted or mirrored copy fail the comparison.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            b.setPixel(x, y, 0xFF000000u | static_cast<uint32_t>(x * 31 + y * 7));
    const draw::Bitmap image(b);
    draw::Random random(1);
    transitions::EffectContext ctx{&random, 0};
    for (int p = 1; p <= 99; ++p) {
        // A fresh outgoing picture for each step; otherwise every step after the first would start
        // from a display that already equals the incoming one.
        draw::Bitmap display(a);
        transitions::runTransition(177, display, image, p, ctx);
        QCOMPARE(display.image(), image.image());
    }
    // Outside 1..99 the framework calls nothing: 0 keeps the outgoing picture, 100 shows the
    // incoming one; an unknown number plays "None".
    draw::Bitmap display(a);
    transitions::runTransition(5, display, image, 0, ctx);
    QCOMPARE(display.image(), a);
    transitions::runTransition(5, display, image, 100, ctx);
    QCOMPARE(display.image(), image.image());
    // display already shows the incoming picture after the call with 100, so only a new bitmap can
    // prove that number 500 copies anything.
    draw::Bitmap other(a);
    transitions::runTransition(500, other, image, 10, ctx);
    QCOMPARE(other.image(), image.image());
}

QTEST_GUILESS_MAIN(TransitionTableTest)
#include "test_transition_table.moc"

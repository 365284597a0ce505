// The decoration-string codec: golden strings parse to stated fields and write back byte for
// byte; legacy short forms read with their defaults and are rewritten in full; disabled and
// broken entries survive a rewrite; texts that would break the form are cleaned; the
// animation lists map by position.

#include "comma_locale.h"
#include "slideshow/decoration/decoration_string.h"
#include "slideshow/decoration/effect_list.h"

#include <QCoreApplication>
#include <QtTest>

using decoration::CaptionEntry;
using decoration::EffectList;
using decoration::PictureEntry;

// Runs stored strings through the caption and picture readers and writers, then compares the
// parsed fields, the rewritten text or both. Qt Test pairs a _data slot with the slot of the same
// name and runs that slot once per row. Rows carry whole entries as expected values, which is why
// both entry types are registered as metatypes here. Fields a row does not set keep the entry
// type's defaults, so changing a default in the codec changes what many rows expect. The last
// tests check the animation table, which ties list positions to stored numbers.
Q_DECLARE_METATYPE(CaptionEntry)
Q_DECLARE_METATYPE(PictureEntry)

namespace {

// Sets only the leading fields. The rest stay at the CaptionEntry defaults, which the golden
// strings spell out as 3&65280&65535&1&0&100&0&0&0&0&4&50, from outline to box alpha.
CaptionEntry caption(const QString& text, int left, int top, const QString& font, int size) {
    CaptionEntry e;
    e.text = text;
    e.left = left;
    e.top = top;
    e.fontName = font;
    e.fontSize = size;
    return e;
}

} // namespace

// There are no member variables and no init or cleanup slots, so no test depends on another having
// run first.
class TestDecorationString : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void captionGolden_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<CaptionEntry>("expected");

        // Every field after the size is moved off its default, so a field the reader skips cannot
        // pass by accident.
        CaptionEntry full =
            caption(QStringLiteral("桜の季節"), 120, -30, QStringLiteral("Noto Sans CJK JP"), 64);
        full.outline = 7;
        full.startColour = 255;
        full.endColour = 16711680;
        full.fontStyle = 3;
        full.gradientDirection = 2;
        full.alpha = 80;
        full.textDirection = 1;
        full.rotation = 45;
        full.box = true;
        full.boxColour = 8421504;
        full.boxBorder = 6;
        full.boxAlpha = 40;
        QTest::newRow("static, all fields")
            << QStringLiteral("|%|1&桜の季節|&|120&-30&Noto Sans CJK JP&64&7&255&16711680&3&2&80&1&"
                              "45&1&8421504&6&40")
            << full;

        // Animation numbers follow the last field, each after an @. In 50@119@177 the box alpha is
        // 50, the enter number 119 and the exit number 177. The other rows have hasEffects unset
        // and end without this suffix.
        CaptionEntry timed = caption(QStringLiteral("Fin"), 10, 10, QStringLiteral("Tahoma"), 40);
        timed.hasEffects = true;
        timed.enterEffect = 119;
        timed.exitEffect = 177;
        QTest::newRow("timed with animation numbers")
            << QStringLiteral(
                   "|%|1&Fin|&|10&10&Tahoma&40&3&65280&65535&1&0&100&0&0&0&0&4&50@119@177")
            << timed;

        // The digit after the entry marker is the enabled flag. A 0 must not stop the reader from
        // filling in the other fields, or the rewrite would lose them.
        CaptionEntry off = caption(QStringLiteral("hidden"), 1, 2, QStringLiteral("Arial"), 12);
        off.enabled = false;
        QTest::newRow("disabled entry kept")
            << QStringLiteral("|%|0&hidden|&|1&2&Arial&12&3&65280&65535&1&0&100&0&0&0&0&4&50")
            << off;

        // The text ends at |&| and not at the first &, so "mail@home & co" stays whole. The @ in
        // the font name must not be taken for the start of the animation suffix.
        CaptionEntry at =
            caption(QStringLiteral("mail@home & co"), 5, 6, QStringLiteral("Font@Name"), 20);
        QTest::newRow("@ and & in the text and @ in the font stay plain text")
            << QStringLiteral(
                   "|%|1&mail@home & co|&|5&6&Font@Name&20&3&65280&65535&1&0&100&0&0&0&0&4&50")
            << at;

        // With an empty text the |&| follows directly after 1&, and this still has to count as a
        // valid entry.
        CaptionEntry empty = caption(QString(), 0, 0, QStringLiteral("Tahoma"), 40);
        empty.startColour = -16777201; // a system colour, stored as a negative value
        QTest::newRow("empty text, system colour")
            << QStringLiteral("|%|1&|&|0&0&Tahoma&40&3&-16777201&65535&1&0&100&0&0&0&0&4&50")
            << empty;
    }
    void captionGolden() {
        QFETCH(QString, stored);
        QFETCH(CaptionEntry, expected);
        const auto entries = decoration::parseCaptions(stored);
        QCOMPARE(entries.size(), size_t(1));
        // Checked before the field comparison so that a rejected entry prints the reader's own
        // reason.
        QVERIFY2(entries[0].valid, qPrintable(entries[0].problem));
        QCOMPARE(entries[0], expected);
        // Byte equality is what lets an unchanged entry be saved again without altering the stored
        // string.
        QCOMPARE(decoration::writeCaptions(entries), stored);
    }

    // Older entries stop early: they read with the table's defaults and are written in full.
    void captionLegacy_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<int>("textDirection");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QString>("rewritten");
        // The head holds the nine required fields, left to gradient direction. Seven optional ones
        // can follow: alpha, text direction, rotation, box, box colour, box border and box alpha.
        const QString head = QStringLiteral("|%|1&A|&|10&10&Tahoma&40&3&65280&65535&1&0");
        QTest::newRow("ends after direction")
            << head << 100 << 0 << 0 << head + QStringLiteral("&100&0&0&0&0&4&50");
        // The closing & leaves an empty tenth field, which must read as the default alpha of 100
        // and not as 0.
        QTest::newRow("ends after direction with its &")
            << head + QStringLiteral("&") << 100 << 0 << 0
            << head + QStringLiteral("&100&0&0&0&0&4&50");
        QTest::newRow("ends after alpha") << head + QStringLiteral("&60") << 60 << 0 << 0
                                          << head + QStringLiteral("&60&0&0&0&0&4&50");
        QTest::newRow("ends after text direction") << head + QStringLiteral("&60&1") << 60 << 1 << 0
                                                   << head + QStringLiteral("&60&1&0&0&0&4&50");
        QTest::newRow("ends after rotation") << head + QStringLiteral("&60&1&30") << 60 << 1 << 30
                                             << head + QStringLiteral("&60&1&30&0&0&4&50");
        // Each bad field falls back alone: x gives alpha 100, y rotation 0, z box colour 0, q
        // border 4 and w box alpha 50, while the valid text direction 1 between them is kept.
        QTest::newRow("non-numbers in optional fields take defaults")
            << head + QStringLiteral("&x&1&y&0&z&q&w") << 100 << 1 << 0
            << head + QStringLiteral("&100&1&0&0&0&4&50");
    }
    void captionLegacy() {
        QFETCH(QString, stored);
        const auto entries = decoration::parseCaptions(stored);
        QCOMPARE(entries.size(), size_t(1));
        QVERIFY(entries[0].valid);
        QTEST(entries[0].alpha, "alpha");
        QTEST(entries[0].textDirection, "textDirection");
        QTEST(entries[0].rotation, "rotation");
        QVERIFY(!entries[0].box);
        QTEST(decoration::writeCaptions(entries), "rewritten");
    }

    // A required number that is missing or not a number makes the entry invalid; it is not
    // drawn but written back verbatim, and its neighbours are unaffected.
    void captionInvalidEntriesKept_data() {
        // The body is what follows |%|1& in the stored string, so a row can damage the text end or
        // the fields but not the enabled flag.
        QTest::addColumn<QString>("body");
        QTest::newRow("left not a number")
            << QStringLiteral("A|&|ten&10&Tahoma&40&3&65280&65535&1&0&100");
        QTest::newRow("size not a number")
            << QStringLiteral("A|&|1&10&Tahoma&big&3&65280&65535&1&0&100");
        QTest::newRow("colour not a number")
            << QStringLiteral("A|&|1&10&Tahoma&40&3&red&65535&1&0&100");
        QTest::newRow("style not a digit")
            << QStringLiteral("A|&|1&10&Tahoma&40&3&65280&65535&b&0&100");
        // Only four of the nine required fields are there.
        QTest::newRow("too few fields") << QStringLiteral("A|&|1&10&Tahoma&40");
        // Without |&| the reader cannot tell where the text stops and the fields begin.
        QTest::newRow("no end of text") << QStringLiteral("A&1&10&Tahoma&40&3&1&1&1&0");
        // 99999999999 is above 2147483647, the largest 32-bit signed value, so it counts as not a
        // number and is not clamped.
        QTest::newRow("left beyond 32 bits")
            << QStringLiteral("A|&|99999999999&10&Tahoma&40&3&65280&65535&1&0&100");
    }
    void captionInvalidEntriesKept() {
        QFETCH(QString, body);
        const QString good =
            QStringLiteral("|%|1&ok|&|10&10&Tahoma&40&3&65280&65535&1&0&100&0&0&0&0&4&50");
        // The damaged entry sits between two good ones. If it swallowed text from its neighbour or
        // ended early, the count would not be three.
        const QString stored = good + QStringLiteral("|%|1&") + body + good;
        const auto entries = decoration::parseCaptions(stored);
        QCOMPARE(entries.size(), size_t(3));
        QVERIFY(entries[0].valid);
        QVERIFY(!entries[1].valid);
        QVERIFY(!entries[1].problem.isEmpty());
        // The flag stands before the damaged part, so it is still read for an invalid entry.
        QVERIFY(entries[1].enabled);
        QVERIFY(entries[2].valid);
        // This covers the verbatim copy of the middle entry as well as the normal writing of the
        // outer two.
        QCOMPARE(decoration::writeCaptions(entries), stored);
    }

    // Numbers that parse but lie out of range are pulled to the nearest limit and leave the entry
    // valid: font size 5 to 999, outline 0 to 150, both alphas at most 100.
    void captionClamps() {
        // Upper limits: size 2000000000 still fits 32 bits and becomes 999, outline 900000 becomes
        // 150, alpha 300 becomes 100 and box alpha 1000 becomes 100. The border of -5 is raised to
        // 0.
        const auto e = decoration::parseCaptions(
            QStringLiteral("|%|1&A|&|10&10&Tahoma&2000000000&900000&1&1&1&0&300&0&0&1&0&-5&1000"));
        QCOMPARE(e.size(), size_t(1));
        QCOMPARE(e[0].fontSize, 999);
        QCOMPARE(e[0].outline, 150);
        QCOMPARE(e[0].alpha, 100);
        QCOMPARE(e[0].boxBorder, 0);
        QCOMPARE(e[0].boxAlpha, 100);
        // Lower limits: size 1 becomes 5, outline -3 becomes 0 and alpha -10 becomes 0.
        const auto small =
            decoration::parseCaptions(QStringLiteral("|%|1&A|&|10&10&Tahoma&1&-3&1&1&1&0&-10"));
        QCOMPARE(small[0].fontSize, 5);
        QCOMPARE(small[0].outline, 0);
        QCOMPARE(small[0].alpha, 0);
    }

    void entrySplitting() {
        // An empty string and an empty list correspond to each other, so having no captions needs
        // no special stored form.
        QCOMPARE(decoration::parseCaptions(QString()).size(), size_t(0));
        QCOMPARE(decoration::writeCaptions({}), QString());
        // Text before the first marker belongs to no entry.
        QCOMPARE(decoration::parseCaptions(QStringLiteral("junk")).size(), size_t(0));
        QVERIFY(!decoration::hasEnabledEntry(QStringLiteral("|%|0&a|&|1&1&T&9&0&0&0&0&0")));
        // One enabled entry is enough, even behind a disabled one. Its body has a single field,
        // far short of the required nine, so the answer rests on the flag and not on whether the
        // entry is valid.
        QVERIFY(decoration::hasEnabledEntry(QStringLiteral("|%|0&x|%|1&a|&|1")));
        // Order is kept: later entries lie on top.
        const auto two = decoration::parseCaptions(
            QStringLiteral("|%|1&A|&|1&1&T&9&0&0&0&0&0|%|1&B|&|2&2&T&9&0&0&0&0&0"));
        QCOMPARE(two.size(), size_t(2));
        QCOMPARE(two[0].text, QStringLiteral("A"));
        QCOMPARE(two[1].text, QStringLiteral("B"));
    }

    // Texts that would break the stored form lose the offending pieces, and what is written
    // reads back as exactly one entry with that cleaned text.
    void captionTextSanitized_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        // Line breaks are dropped without a space in their place, so the two words join.
        QTest::newRow("CR LF") << QStringLiteral("one\r\ntwo\n") << QStringLiteral("onetwo");
        QTest::newRow("entry marker") << QStringLiteral("a|%|b") << QStringLiteral("ab");
        QTest::newRow("text end marker") << QStringLiteral("a|&|b") << QStringLiteral("ab");
        // Removing the marker in the middle of ||%|%|x leaves |%|x, which is a marker again. A
        // single pass would therefore not be enough; cleaning has to repeat until none is left.
        QTest::newRow("marker made by removal") << QStringLiteral("||%|%|x") << QStringLiteral("x");
        // The writer puts |&| after the text, so ab|& would be stored as ab|&|&| and the reader
        // would find the end marker one piece too early.
        QTest::newRow("trailing |&") << QStringLiteral("ab|&") << QStringLiteral("ab");
        // Here the stored form would be ab|%|&|, where the tail of the text and the first bar of
        // the end marker make an entry marker.
        QTest::newRow("trailing |%") << QStringLiteral("ab|%") << QStringLiteral("ab");
        // Once |%| is removed, ab% is left. A % with no bar before it cannot form a marker, so it
        // stays.
        QTest::newRow("marker then trailing %")
            << QStringLiteral("ab|%|%") << QStringLiteral("ab%");
        // A closing bar is harmless: |a|b| followed by |&| still has its first |&| right after the
        // text.
        QTest::newRow("harmless bars") << QStringLiteral("|a|b|") << QStringLiteral("|a|b|");
    }
    void captionTextSanitized() {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        CaptionEntry e;
        e.text = text;
        // The entry is written twice, so a text that breaks out of its place would change the
        // entry count or damage the second copy.
        const QString written = decoration::writeCaptions({e, e});
        const auto back = decoration::parseCaptions(written);
        QCOMPARE(back.size(), size_t(2));
        QVERIFY(back[0].valid);
        QCOMPARE(back[0].text, stored);
        QCOMPARE(back[1].text, stored);
        // A default size read from the second entry shows that its fields were still split at the
        // right places.
        QCOMPARE(back[1].fontSize, 40);
    }

    void fontNameSanitized() {
        CaptionEntry e;
        // Fields are separated by &, so a font name cannot hold one, and the |%| would start a new
        // entry. Both are removed, which gives BadFont.
        e.fontName = QStringLiteral("Bad&Font|%|");
        const auto back = decoration::parseCaptions(decoration::writeCaptions({e}));
        QCOMPARE(back.size(), size_t(1));
        QCOMPARE(back[0].fontName, QStringLiteral("BadFont"));
        QVERIFY(back[0].valid);
    }

    void pictureGolden_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<PictureEntry>("expected");
        // The path holds " & " and non-Latin letters. As with captions, only |&| ends it, and ten
        // numbers follow.
        PictureEntry full;
        full.path = QStringLiteral("/home/u/ステッカー/heart & star.png");
        full.left = -40;
        full.top = 300;
        full.widthPercent = 50;
        full.heightPercent = 75;
        full.alpha = 60;
        full.rotation = 90;
        full.flip = 2;
        full.shape = 3;
        full.outlineWidth = 8;
        full.outlineColour = 255;
        QTest::newRow("all eleven fields")
            << QStringLiteral(
                   "|%|1&/home/u/ステッカー/heart & star.png|&|-40&300&50&75&60&90&2&3&8&255")
            << full;
        // With only the path and flag set, this row fixes the picture defaults: position 10, 10,
        // scale and alpha 100, rotation, flip, shape and outline width 0, colour 16777215.
        PictureEntry off;
        off.enabled = false;
        off.path = QStringLiteral("/p/a.png");
        QTest::newRow("disabled") << QStringLiteral(
                                         "|%|0&/p/a.png|&|10&10&100&100&100&0&0&0&0&16777215")
                                  << off;
    }
    void pictureGolden() {
        QFETCH(QString, stored);
        QFETCH(PictureEntry, expected);
        const auto entries = decoration::parsePictures(stored);
        QCOMPARE(entries.size(), size_t(1));
        QVERIFY2(entries[0].valid, qPrintable(entries[0].problem));
        QCOMPARE(entries[0], expected);
        // Unlike writeCaptions, writePictures returns a result that can fail, because it refuses
        // some paths.
        QCOMPARE(decoration::writePictures(entries).value(), stored);
    }

    // Old picture entries: 4, 5 or 7 fields. Without shape fields they are drawn as a
    // parallelogram with a white outline 20 wide, and that is what the full rewrite stores.
    void pictureLegacy_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("rewritten");
        // Missing alpha, rotation and flip become 100, 0 and 0. Missing shape fields become 8, 20
        // and 16777215, which differ from the defaults of a new PictureEntry.
        QTest::newRow("4 fields") << QStringLiteral("|%|1&/a.png|&|1&2&30&40")
                                  << QStringLiteral(
                                         "|%|1&/a.png|&|1&2&30&40&100&0&0&8&20&16777215");
        QTest::newRow("5 fields") << QStringLiteral("|%|1&/a.png|&|1&2&30&40&70")
                                  << QStringLiteral("|%|1&/a.png|&|1&2&30&40&70&0&0&8&20&16777215");
        QTest::newRow("7 fields") << QStringLiteral("|%|1&/a.png|&|1&2&30&40&70&15&1")
                                  << QStringLiteral(
                                         "|%|1&/a.png|&|1&2&30&40&70&15&1&8&20&16777215");
        // Here the shape fields are present but unreadable, so shape and outline width become 0
        // and 0, not the 8 and 20 used when they are missing.
        QTest::newRow("non-number optional fields take defaults")
            << QStringLiteral("|%|1&/a.png|&|1&2&30&40&x&y&z&s&w&c")
            << QStringLiteral("|%|1&/a.png|&|1&2&30&40&100&0&0&0&0&16777215");
        // Width 0 becomes 1, height 5000 becomes 1000, alpha -1 becomes 0 and outline width 99999
        // becomes 10000.
        QTest::newRow("clamped") << QStringLiteral("|%|1&/a.png|&|1&2&0&5000&-1&0&0&1&99999&0")
                                 << QStringLiteral("|%|1&/a.png|&|1&2&1&1000&0&0&0&1&10000&0");
    }
    void pictureLegacy() {
        QFETCH(QString, stored);
        const auto entries = decoration::parsePictures(stored);
        QCOMPARE(entries.size(), size_t(1));
        QVERIFY(entries[0].valid);
        QTEST(decoration::writePictures(entries).value(), "rewritten");
    }

    void pictureInvalid_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("scale not a number") << QStringLiteral("|%|1&/a.png|&|1&2&x&40");
        // In the five-field form a bad alpha makes the entry invalid, whereas in the full form it
        // takes the default of 100.
        QTest::newRow("alpha of 5-field form") << QStringLiteral("|%|1&/a.png|&|1&2&30&40&x");
        // Position and both scales are required, so four numbers are the least an entry can have.
        QTest::newRow("three fields") << QStringLiteral("|%|1&/a.png|&|1&2&30");
        QTest::newRow("no path end") << QStringLiteral("|%|1&/a.png&1&2&30&40");
    }
    void pictureInvalid() {
        QFETCH(QString, stored);
        const auto entries = decoration::parsePictures(stored);
        QCOMPARE(entries.size(), size_t(1));
        QVERIFY(!entries[0].valid);
        QCOMPARE(decoration::writePictures(entries).value(), stored);
    }

    // Paths are refused where caption texts are cleaned, since a path with pieces cut out would
    // name a different file.
    void picturePathRefused_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("storable");
        QTest::newRow("plain") << QStringLiteral("/a/b c&d@e.png") << true;
        QTest::newRow("entry marker") << QStringLiteral("/a|%|b.png") << false;
        QTest::newRow("text end marker") << QStringLiteral("/a|&|b.png") << false;
        // Followed by the writer's |&|, this ending would close the path too early, just as it
        // would for a caption text.
        QTest::newRow("trailing |&") << QStringLiteral("/a/b|&") << false;
        QTest::newRow("trailing |%") << QStringLiteral("/a/b|%") << false;
    }
    void picturePathRefused() {
        QFETCH(QString, path);
        QFETCH(bool, storable);
        QCOMPARE(decoration::isStorablePath(path), storable);
        PictureEntry e;
        e.path = path;
        const auto written = decoration::writePictures({e});
        // isStorablePath and the writer have to agree, so that a caller can test a path beforehand
        // and rely on the answer.
        QCOMPARE(written.ok(), storable);
        if (storable)
            QCOMPARE(decoration::parsePictures(written.value()).at(0).path, path);
    }

    // The lists map by position. Positions 30..33 show the same texts as 20..23 but keep
    // their own numbers; exit position 26 shares its text with position 0.
    void effectMapping_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("number");
        QTest::newRow("first") << 0 << 52;
        QTest::newRow("20") << 20 << 7;
        QTest::newRow("26") << 26 << 11;
        QTest::newRow("30") << 30 << 16;
        QTest::newRow("31") << 31 << 17;
        QTest::newRow("32") << 32 << 33;
        QTest::newRow("33") << 33 << 34;
        QTest::newRow("last") << 58 << 177;
    }
    void effectMapping() {
        QFETCH(int, position);
        QFETCH(int, number);
        // Both lists use the same numbers at these positions, and the lookup is checked in both
        // directions.
        for (EffectList list : {EffectList::Enter, EffectList::Exit}) {
            QCOMPARE(decoration::effectNumberAt(position, list), number);
            QCOMPARE(decoration::effectPosition(number, list), position);
        }
    }
    void effectMappingFallbacks() {
        // Positions outside 0 to 58 give a fixed number for each list: 16 for enter and 17 for
        // exit.
        QCOMPARE(decoration::effectNumberAt(-1, EffectList::Enter), 16);
        QCOMPARE(decoration::effectNumberAt(59, EffectList::Exit), 17);
        // Numbers that are not in the table go to position 30 for enter and 31 for exit, the very
        // rows that hold 16 and 17, so both directions share one fallback.
        QCOMPARE(decoration::effectPosition(999, EffectList::Enter), 30);
        QCOMPARE(decoration::effectPosition(13, EffectList::Exit), 31);
        // Equal texts at two positions mean that a text cannot identify a row; only the position
        // or the number can.
        QCOMPARE(decoration::effectText(26, EffectList::Exit),
                 decoration::effectText(0, EffectList::Exit));
        QCOMPARE(decoration::effectText(30, EffectList::Enter), QStringLiteral("右から引く"));
        // Every number appears once, so position and number map one to one.
        QSet<int> seen;
        for (const auto& row : decoration::effectListRows())
            seen.insert(row.number);
        // A set drops duplicates, so it reaches the full table size only if no number repeats.
        QCOMPARE(seen.size(), decoration::kEffectListSize);
    }
};

SUITE_TEST_MAIN_WITH_COMMA_LOCALE(TestDecorationString, QCoreApplication)
#include "test_decoration_string.moc"

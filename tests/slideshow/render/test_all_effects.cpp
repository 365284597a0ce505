// Every entry of the table under the calling contract: at tiny sizes and every progress it
// returns and touches only its own pixels (the sanitizer build turns a stray access into a
// failure), it never changes the incoming picture, and it gives the same frame for the same
// arguments and the same state of the caller's generator.

#include "effect_fixture.h"

#include <QTest>

using transitions::TransitionTable;

class AllEffectsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tinySizes_data();
    void tinySizes();
    void contract_data();
    void contract();
};

namespace {

// The ragged shreds and the speckles, whose pattern changes from frame to frame.
bool drawsFromCaller(int n) {
    return (n >= 65 && n <= 68) || (n >= 76 && n <= 79) || (n >= 100 && n <= 109) ||
           (n >= 124 && n <= 127);
}

void entryRows() {
    QTest::addColumn<int>("entry");
    for (const auto& e : TransitionTable::entries())
        QTest::addRow("%03d %s", e.number, e.name) << e.number;
}

} // namespace

void AllEffectsTest::tinySizes_data() {
    entryRows();
}

void AllEffectsTest::tinySizes() {
    QFETCH(int, entry);
    const auto& effect = TransitionTable::byNumber(entry);
    for (const QSize s : {QSize(1, 1), QSize(2, 3), QSize(3, 2), QSize(7, 5), QSize(1, 9)}) {
        const int w = s.width(), h = s.height();
        const draw::Bitmap image(testsupport::coordPicture(w, h, 1));
        const draw::Bitmap outgoing(testsupport::coordPicture(w, h, 0));
        draw::Random random(99);
        transitions::EffectContext ctx{&random, entry};
        for (int p = 1; p <= 99; ++p) {
            draw::Bitmap display;
            display.assign(outgoing);
            const auto e = transitions::scaledExtent(w, h, p);
            effect.proc(display, image, w, h, e.x, e.y, p, ctx);
            QCOMPARE(display.width(), w);
            QCOMPARE(display.height(), h);
        }
        QCOMPARE(image.image(), testsupport::coordPicture(w, h, 1));
    }
}

void AllEffectsTest::contract_data() {
    entryRows();
}

void AllEffectsTest::contract() {
    QFETCH(int, entry);
    const auto& effect = TransitionTable::byNumber(entry);
    const int w = 48, h = 36;
    const QImage incoming = testsupport::coordPicture(w, h, 1);
    const draw::Bitmap image(incoming);
    for (int p = 1; p <= 99; p += 7) {
        const auto e = transitions::scaledExtent(w, h, p);
        QImage frames[2];
        for (QImage& frame : frames) {
            draw::Bitmap display(testsupport::coordPicture(w, h, 0));
            draw::Random random(2024);
            transitions::EffectContext ctx{&random, 6};
            effect.proc(display, image, w, h, e.x, e.y, p, ctx);
            frame = display.image();
            // Only the shreds and speckles draw from the caller's generator; every other
            // effect (the seeded ones use a generator of their own) leaves it as it was.
            if (!drawsFromCaller(entry))
                QCOMPARE(random.seed(), 2024u);
        }
        QCOMPARE(frames[0], frames[1]);
        QCOMPARE(image.image(), incoming);
        // Every pixel is still opaque (no effect leaves a hole in the frame).
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                QCOMPARE(frames[0].pixel(x, y) >> 24, 0xFFu);
    }
}

QTEST_GUILESS_MAIN(AllEffectsTest)
#include "test_all_effects.moc"

// The pixel family: the fade formula, the seeded dissolve and random bars (against a plain
// single-generator reference, deterministic and monotone), the channel mix, the pixelating
// zoom's two halves and the pivots' corners.

#include "effect_fixture.h"

#include <QRandomGenerator>
#include <QTest>

using effecttest::isIncoming;
using effecttest::runEntry;
using testsupport::coordPixel;

namespace {

int channel(uint32_t p, int i) {
    return static_cast<int>((p >> (8 * i)) & 0xFF);
}

// Two pictures of arbitrary opaque pixels.
struct Noise {
    draw::Bitmap out, in;
    Noise(int w, int h, quint32 seed) : out(w, h), in(w, h) {
        QRandomGenerator g(seed);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                out.setPixel(x, y, 0xFF000000u | (g.generate() & 0xFFFFFFu));
                in.setPixel(x, y, 0xFF000000u | (g.generate() & 0xFFFFFFu));
            }
    }
};

void call(int entry, draw::Bitmap& display, const draw::Bitmap& image, int progress,
          int pictureIndex = 5) {
    draw::Random random(1);
    transitions::EffectContext ctx{&random, pictureIndex};
    const auto e = transitions::scaledExtent(display.width(), display.height(), progress);
    transitions::TransitionTable::byNumber(entry).proc(display, image, display.width(),
                                                       display.height(), e.x, e.y, progress, ctx);
}

int blendByte(int d, int s, int k) {
    // d + floor(k (s - d) / 256), written with the floor spelled out.
    const int num = k * (s - d);
    const int q = num >= 0 ? num / 256 : -((-num + 255) / 256);
    return d + q;
}

} // namespace

class EffectsBlendsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fadeFormula_data();
    void fadeFormula();
    void seededMatchReference_data();
    void seededMatchReference();
    void seededGrowMonotonically_data();
    void seededGrowMonotonically();
    void channelMix_data();
    void channelMix();
    void pixelateHalves_data();
    void pixelateHalves();
    void pivots_data();
    void pivots();
};

void EffectsBlendsTest::fadeFormula_data() {
    QTest::addColumn<int>("progress");
    for (int p : {1, 37, 50, 99})
        QTest::addRow("%d", p) << p;
}

void EffectsBlendsTest::fadeFormula() {
    QFETCH(int, progress);
    Noise n(37, 11, 77);
    draw::Bitmap display;
    display.assign(n.out);
    call(119, display, n.in, progress);
    const int k = draw::mulDiv(256, progress, 100);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 37; ++x) {
            const uint32_t d = n.out.pixel(x, y), s = n.in.pixel(x, y), got = display.pixel(x, y);
            for (int c = 0; c < 3; ++c)
                QCOMPARE(channel(got, c), blendByte(channel(d, c), channel(s, c), k));
            QCOMPARE(channel(got, 3), 255);
        }
    // At 50 (k = 128) a channel one step above the image ends on the image's value, and one
    // step below stays: floor of a negative half goes down.
    draw::Bitmap a(1, 1), b(1, 1);
    a.setPixel(0, 0, 0xFF000001u);
    b.setPixel(0, 0, 0xFF000100u);
    call(119, a, b, 50);
    QCOMPARE(a.pixel(0, 0), 0xFF000000u);
}

void EffectsBlendsTest::seededMatchReference_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("seed");
    for (int e : {169, 170, 171})
        for (QSize s : {QSize(13, 7), QSize(8, 3), QSize(1, 1), QSize(65, 9)})
            for (int p : {1, 50, 99})
                QTest::addRow("%d %dx%d @%d", e, s.width(), s.height(), p) << e << s << p << 11;
    QTest::newRow("169 other seed") << 169 << QSize(17, 5) << 40 << 123456;
    QTest::newRow("169 negative index") << 169 << QSize(17, 5) << 40 << -3;
}

void EffectsBlendsTest::seededMatchReference() {
    // One draw of a generator seeded with the picture index per pixel (dissolve), per row
    // (horizontal bars, bottom row first) or per column (vertical bars), in memory order.
    QFETCH(int, entry);
    QFETCH(QSize, size);
    QFETCH(int, progress);
    QFETCH(int, seed);
    const int w = size.width(), h = size.height();
    const auto run = runEntry(entry, w, h, progress, seed);
    draw::Random ref(static_cast<uint32_t>(seed));
    std::vector<bool> colShown(static_cast<size_t>(w));
    if (entry == 171)
        for (int x = 0; x < w; ++x)
            colShown[static_cast<size_t>(x)] = ref.nextBelow(100) < progress;
    for (int r = 0; r < h; ++r) {
        const int y = h - 1 - r;
        const bool rowShown = entry == 170 && ref.nextBelow(100) < progress;
        for (int x = 0; x < w; ++x) {
            bool shown = false;
            if (entry == 169)
                shown = ref.nextBelow(100) < progress;
            else if (entry == 170)
                shown = rowShown;
            else
                shown = colShown[static_cast<size_t>(x)];
            QCOMPARE(run.display.pixel(x, y), coordPixel(x, y, shown ? 1 : 0));
        }
    }
}

void EffectsBlendsTest::seededGrowMonotonically_data() {
    QTest::addColumn<int>("entry");
    for (int e : {169, 170, 171})
        QTest::addRow("%d", e) << e;
}

void EffectsBlendsTest::seededGrowMonotonically() {
    // The same picture index gives the same pattern on every call, and a pixel shown at one
    // progress stays shown at every higher progress; the generator of the caller is untouched.
    QFETCH(int, entry);
    const int w = 40, h = 30;
    std::vector<bool> shown(static_cast<size_t>(w * h), false);
    int previous = 0;
    for (int p = 1; p <= 99; ++p) {
        const auto a = runEntry(entry, w, h, p, 9, 1);
        const auto b = runEntry(entry, w, h, p, 9, 2);
        QCOMPARE(a.display.image(), b.display.image());
        int count = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool now = isIncoming(a.display.pixel(x, y));
                QVERIFY(!shown[static_cast<size_t>(y * w + x)] || now);
                shown[static_cast<size_t>(y * w + x)] = now;
                count += now;
            }
        QVERIFY(count >= previous);
        previous = count;
    }
    QVERIFY(previous > w * h / 2);
    // Another picture index gives another pattern.
    QVERIFY(runEntry(entry, w, h, 50, 9).display.image() !=
            runEntry(entry, w, h, 50, 10).display.image());
    draw::Random random(555);
    transitions::EffectContext ctx{&random, 4};
    draw::Bitmap display(testsupport::coordPicture(w, h, 0));
    const draw::Bitmap image(testsupport::coordPicture(w, h, 1));
    transitions::TransitionTable::byNumber(entry).proc(display, image, w, h, 20, 15, 50, ctx);
    QCOMPARE(random.seed(), 555u);
}

void EffectsBlendsTest::channelMix_data() {
    QTest::addColumn<int>("pictureIndex");
    for (int i : {0, 1, 2, 3, 17, 1000, -5})
        QTest::addRow("%d", i) << i;
}

void EffectsBlendsTest::channelMix() {
    // Channel one moves first, then two, then three; each is complete at 33, 66 and 99, the
    // others untouched until their turn; alpha is never touched.
    QFETCH(int, pictureIndex);
    // 9 x 2: the four-pixel vector path and the scalar tail both run.
    draw::Bitmap out(9, 2), in(9, 2);
    out.fill(0x7F102030u);
    in.fill(0x7FF0E0D0u);
    auto at = [&](int p) {
        draw::Bitmap d;
        d.assign(out);
        call(172, d, in, p, pictureIndex);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 9; ++x)
                if (d.pixel(x, y) != d.pixel(0, 0))
                    return 0u; // all pixels of a flat picture move alike
        return d.pixel(0, 0);
    };
    auto done = [&](uint32_t p, int c) { return channel(p, c) == channel(in.pixel(0, 0), c); };
    auto kept = [&](uint32_t p, int c) { return channel(p, c) == channel(out.pixel(0, 0), c); };
    const uint32_t p33 = at(33), p66 = at(66), p10 = at(10);
    int first = -1, second = -1;
    for (int c = 0; c < 3; ++c) {
        if (done(p33, c))
            first = c;
    }
    QVERIFY(first >= 0);
    for (int c = 0; c < 3; ++c)
        if (c != first && done(p66, c))
            second = c;
    QVERIFY(second >= 0 && second != first);
    const int third = 3 - first - second;
    QVERIFY(kept(p33, second) && kept(p33, third));
    QVERIFY(kept(p66, third) && done(p66, first));
    QVERIFY(done(at(99), third));
    QVERIFY(!done(p10, first) && !kept(p10, first));
    QVERIFY(kept(p10, second) && kept(p10, third));
    QCOMPARE(channel(p10, 3), 0x7F);
    QCOMPARE(channel(p66, 3), 0x7F);
    // The moving channel follows the blend formula.
    const int k = draw::mulDiv(256, 10, 33);
    QCOMPARE(channel(p10, first),
             blendByte(channel(out.pixel(0, 0), first), channel(in.pixel(0, 0), first), k));
}

void EffectsBlendsTest::pixelateHalves_data() {
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("shows"); // 0 outgoing only, 1 incoming only, 2 a mix
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("40") << 40 << 0;
    QTest::newRow("50") << 50 << 2;
    QTest::newRow("51") << 51 << 2;
    QTest::newRow("60") << 60 << 1;
    QTest::newRow("99") << 99 << 1;
}

void EffectsBlendsTest::pixelateHalves() {
    QFETCH(int, progress);
    QFETCH(int, shows);
    const int w = 64, h = 48;
    const auto run = runEntry(168, w, h, progress);
    int incoming = 0, outgoing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = run.display.pixel(x, y);
            if (p == coordPixel(testsupport::coordX(p), testsupport::coordY(p), 1))
                ++incoming;
            else if (p == coordPixel(testsupport::coordX(p), testsupport::coordY(p), 0))
                ++outgoing;
        }
    if (shows == 0)
        QCOMPARE(outgoing, w * h);
    else if (shows == 1)
        QCOMPARE(incoming, w * h);
    // The centre of the frame shows the centre of the magnified picture.
    const uint32_t c = run.display.pixel(w / 2, h / 2);
    if (shows != 2) {
        QVERIFY(std::abs(testsupport::coordX(c) - w / 2) <= 2);
        QVERIFY(std::abs(testsupport::coordY(c) - h / 2) <= 2);
    }
    // On flat pictures: one colour, the other, or around the middle their blend everywhere
    // (5 x progress - 200 percent of the incoming picture, magnified over the frame).
    draw::Bitmap display(w, h), image(w, h);
    display.fill(0xFF204060u);
    image.fill(0xFFE0C0A0u);
    call(168, display, image, progress);
    const int k = draw::mulDiv(256, 5 * progress - 200, 100);
    const uint32_t expected =
        shows == 0   ? 0xFF204060u
        : shows == 1 ? 0xFFE0C0A0u
                     : 0xFF000000u | static_cast<uint32_t>(blendByte(0x20, 0xE0, k)) << 16 |
                           static_cast<uint32_t>(blendByte(0x40, 0xC0, k)) << 8 |
                           static_cast<uint32_t>(blendByte(0x60, 0xA0, k));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            QCOMPARE(display.pixel(x, y), expected);
}

void EffectsBlendsTest::pivots_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("rightEdge");
    QTest::addColumn<bool>("widestAtTop");
    QTest::newRow("120 from top left") << 120 << false << true;
    QTest::newRow("121 from bottom left") << 121 << false << false;
    QTest::newRow("122 from top right") << 122 << true << true;
    QTest::newRow("123 from bottom right") << 123 << true << false;
}

void EffectsBlendsTest::pivots() {
    // Early on the turning picture is a wedge along one edge, widest at one end; every pixel
    // shown is an incoming pixel, and the shown part grows until nearly all is covered.
    QFETCH(int, entry);
    QFETCH(bool, rightEdge);
    QFETCH(bool, widestAtTop);
    const int w = 60, h = 40;
    const auto early = runEntry(entry, w, h, 20);
    auto width = [&](const draw::Bitmap& b, int y) {
        int n = 0;
        for (int x = 0; x < w; ++x)
            n += isIncoming(b.pixel(x, y));
        return n;
    };
    const int top = width(early.display, 0), bottom = width(early.display, h - 1);
    QVERIFY2(widestAtTop ? top > bottom : bottom > top,
             qPrintable(QStringLiteral("top %1 bottom %2").arg(top).arg(bottom)));
    const int row = widestAtTop ? 0 : h - 1;
    QVERIFY(isIncoming(early.display.pixel(rightEdge ? w - 1 : 0, row)));
    QVERIFY(!isIncoming(early.display.pixel(rightEdge ? 0 : w - 1, row)));
    int previous = 0;
    for (int p : {10, 40, 70, 99}) {
        const auto run = runEntry(entry, w, h, p);
        int covered = 0;
        for (int y = 0; y < h; ++y)
            covered += width(run.display, y);
        QVERIFY(covered >= previous);
        previous = covered;
    }
    QVERIFY(previous >= w * h * 9 / 10);
}

QTEST_GUILESS_MAIN(EffectsBlendsTest)
#include "test_effects_blends.moc"

// The direct BGRA to YUV 4:2:0 conversion of drawn frames: the BT.601 limited-range values of
// known colours, chroma as the mean of each 2 x 2 block, bands of rows converted apart
// giving the same planes as the whole picture at once, and the vector path agreeing with the
// plain per-pixel sums at every width (groups of eight pixels and the columns left over).

#include "platform/media/yuv_convert.h"

#include <QTest>

#include <cstdint>
#include <random>
#include <vector>

using namespace media;

namespace {

struct Picture {
    int width, height;
    std::vector<uint8_t> bgra, y, u, v;
    Picture(int w, int h)
        : width(w), height(h), bgra(size_t(w * h * 4)), y(size_t(w * h)), u(size_t(w * h / 4)),
          v(size_t(w * h / 4)) {}
    void set(int x, int row, QRgb c) {
        uint8_t* p = &bgra[size_t((row * width + x) * 4)];
        p[0] = uint8_t(qBlue(c));
        p[1] = uint8_t(qGreen(c));
        p[2] = uint8_t(qRed(c));
        p[3] = 255;
    }
    void fill(QRgb c) {
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x)
                set(x, row, c);
    }
    YuvPlanes planes() { return {y.data(), u.data(), v.data(), width, width / 2, width / 2}; }
    void convert(int first = 0, int end = -1) {
        bgraToYuv420(bgra.data(), width * 4, width, height, planes(), first, end);
    }
};

// The conversion's integer sums written out per pixel, for comparing the vector path with.
void referenceConvert(const Picture& p, std::vector<uint8_t>& y, std::vector<uint8_t>& u,
                      std::vector<uint8_t>& v) {
    const auto at = [&](int x, int row, int c) {
        return int(p.bgra[size_t((row * p.width + x) * 4 + c)]);
    };
    for (int row = 0; row < p.height; ++row)
        for (int x = 0; x < p.width; ++x)
            y[size_t(row * p.width + x)] = uint8_t(
                16 +
                ((16829 * at(x, row, 2) + 33039 * at(x, row, 1) + 6416 * at(x, row, 0) + 32768) >>
                 16));
    for (int row = 0; row < p.height; row += 2)
        for (int x = 0; x < p.width; x += 2) {
            int s[3];
            for (int c = 0; c < 3; ++c)
                s[c] =
                    at(x, row, c) + at(x + 1, row, c) + at(x, row + 1, c) + at(x + 1, row + 1, c);
            const size_t i = size_t(row / 2 * (p.width / 2) + x / 2);
            u[i] = uint8_t(128 + ((-9714 * s[2] - 19070 * s[1] + 28784 * s[0] + (1 << 17)) >> 18));
            v[i] = uint8_t(128 + ((28784 * s[2] - 24103 * s[1] - 4681 * s[0] + (1 << 17)) >> 18));
        }
}

} // namespace

class TestYuvConvert : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void knownColours_data() {
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("u");
        QTest::addColumn<int>("v");
        QTest::newRow("black") << qRgb(0, 0, 0) << 16 << 128 << 128;
        QTest::newRow("white") << qRgb(255, 255, 255) << 235 << 128 << 128;
        QTest::newRow("red") << qRgb(255, 0, 0) << 81 << 90 << 240;
        QTest::newRow("green") << qRgb(0, 255, 0) << 145 << 54 << 34;
        QTest::newRow("blue") << qRgb(0, 0, 255) << 41 << 240 << 110;
        QTest::newRow("grey") << qRgb(128, 128, 128) << 126 << 128 << 128;
    }
    void knownColours() {
        QFETCH(QRgb, colour);
        QFETCH(int, y);
        QFETCH(int, u);
        QFETCH(int, v);
        Picture p(6, 4);
        p.fill(colour);
        p.convert();
        for (uint8_t got : p.y)
            QCOMPARE(int(got), y);
        for (size_t i = 0; i < p.u.size(); ++i) {
            QCOMPARE(int(p.u[i]), u);
            QCOMPARE(int(p.v[i]), v);
        }
    }

    void chromaIsTheMeanOfItsBlock() {
        // Left block: two black and two white pixels, the chroma of mid grey; right block
        // red; luma stays per pixel.
        Picture p(4, 2);
        p.set(0, 0, qRgb(0, 0, 0));
        p.set(1, 0, qRgb(255, 255, 255));
        p.set(0, 1, qRgb(255, 255, 255));
        p.set(1, 1, qRgb(0, 0, 0));
        for (int x = 2; x < 4; ++x)
            for (int row = 0; row < 2; ++row)
                p.set(x, row, qRgb(255, 0, 0));
        p.convert();
        QCOMPARE(int(p.y[0]), 16);
        QCOMPARE(int(p.y[1]), 235);
        QCOMPARE(int(p.y[4]), 235);
        QCOMPARE(int(p.u[0]), 128);
        QCOMPARE(int(p.v[0]), 128);
        QCOMPARE(int(p.u[1]), 90);
        QCOMPARE(int(p.v[1]), 240);
    }

    void bandsMatchTheWhole() {
        Picture whole(34, 10);
        for (int row = 0; row < whole.height; ++row)
            for (int x = 0; x < whole.width; ++x)
                whole.set(x, row, qRgb((x * 7 + row * 3) % 256, (x * x + row) % 256, row * 25));
        Picture bands = whole;
        whole.convert();
        std::fill(bands.y.begin(), bands.y.end(), 0);
        bands.convert(0, 4);
        bands.convert(4, 6);
        bands.convert(6, 10);
        QVERIFY(bands.y == whole.y);
        QVERIFY(bands.u == whole.u);
        QVERIFY(bands.v == whole.v);
    }

    void everyWidthMatchesThePlainSums() {
        std::mt19937 random(7);
        for (int width = 2; width <= 42; width += 2) {
            Picture p(width, 6);
            for (size_t i = 0; i < p.bgra.size(); ++i) {
                // Mostly random bytes, with runs of the extremes where sums overflow first.
                const unsigned r = random();
                p.bgra[i] = (r & 0x700) == 0 ? 255 : (r & 0x700) == 0x100 ? 0 : uint8_t(r);
            }
            std::vector<uint8_t> y(p.y.size()), u(p.u.size()), v(p.v.size());
            referenceConvert(p, y, u, v);
            p.convert();
            QVERIFY2(p.y == y, qPrintable(QStringLiteral("luma at width %1").arg(width)));
            QVERIFY2(p.u == u, qPrintable(QStringLiteral("blue chroma at width %1").arg(width)));
            QVERIFY2(p.v == v, qPrintable(QStringLiteral("red chroma at width %1").arg(width)));
        }
    }
};

QTEST_APPLESS_MAIN(TestYuvConvert)
#include "test_yuv_convert.moc"

// Checked-in hashes of every entry's frame at progress 25, 50 and 75 on the two sample
// pictures (the pictures of the contact sheet). A change of any effect's output shows here;
// after looking at the contact sheet (tools/transition-sheet), refresh the file with
//   SUITE_UPDATE_GOLDEN=1 test_transition_hashes
// which rewrites golden/transition_hashes.txt in the source tree. Never done in CI.

#include "golden.h"
#include "slideshow/render/transitions/drawing.h"
#include "slideshow/render/transitions/sample_pictures.h"
#include "slideshow/render/transitions/transition_table.h"

#include <QFile>
#include <QMap>
#include <QTest>

namespace {

// The hashes depend on the size, the progress steps, the picture index and the seed. The header
// line written in matchGolden() repeats these values as plain text, so change both together and
// then rewrite the golden file.
constexpr int kWidth = 96;
constexpr int kHeight = 64;
constexpr int kProgress[] = {25, 50, 75};

QString goldenPath() {
    return QStringLiteral(SUITE_TEST_SOURCE_DIR "/golden/transition_hashes.txt");
}

// FNV-1a over the pixel bytes, row by row.
quint64 hashOf(const draw::Bitmap& b) {
    quint64 h = 1469598103934665603ull;
    for (int y = 0; y < b.height(); ++y) {
        // Walks width * 4 bytes from the start of each row, so padding between rows never enters
        // the hash.
        const auto* bytes = reinterpret_cast<const uchar*>(b.row(y));
        for (int i = 0; i < b.width() * 4; ++i) {
            h ^= bytes[i];
            h *= 1099511628211ull;
        }
    }
    return h;
}

// The number is padded to three digits, as in "005 25", so that the map's string order is also
// numeric order and the golden file keeps a stable order of lines.
QString key(int number, int progress) {
    return QStringLiteral("%1 %2").arg(number, 3, 10, QLatin1Char('0')).arg(progress);
}

QMap<QString, QString> computeAll() {
    QMap<QString, QString> out;
    const draw::Bitmap outgoing(transitions::samplePicture(0, kWidth, kHeight));
    const draw::Bitmap image(transitions::samplePicture(1, kWidth, kHeight));
    for (const auto& e : transitions::TransitionTable::entries()) {
        for (int p : kProgress) {
            draw::Bitmap display;
            display.assign(outgoing);
            // A new display and a newly seeded generator for each frame make a hash independent of
            // the frames before it. With a shared generator, adding one entry would change the
            // random effects after it.
            draw::Random random(12345);
            transitions::EffectContext ctx{&random, 1};
            transitions::runTransition(e.number, display, image, p, ctx);
            out.insert(key(e.number, p), QString::number(hashOf(display), 16));
        }
    }
    return out;
}

} // namespace

class TransitionHashesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matchGolden();
};

void TransitionHashesTest::matchGolden() {
    const auto now = computeAll();
    if (testsupport::updatingGoldens()) {
        QByteArray text("# entry progress fnv1a64 of the frame; 96x64 sample pictures, picture "
                        "index 1, generator seed 12345\n");
        for (auto it = now.begin(); it != now.end(); ++it)
            text += QStringLiteral("%1 %2\n").arg(it.key(), it.value()).toUtf8();
        QVERIFY(testsupport::writeGolden(goldenPath(), text));
        // QSKIP leaves the function here, so a rewriting run shows up as skipped and never as a
        // passed comparison.
        QSKIP("golden file rewritten");
    }
    QFile f(goldenPath());
    QVERIFY2(f.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(goldenPath()));
    QMap<QString, QString> golden;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // A line has the form number, progress, hash; the first two are joined again into the form
        // that key() builds. Lines with another number of parts are ignored.
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() == 3)
            golden.insert(parts[0] + QLatin1Char(' ') + parts[1], parts[2]);
    }
    QStringList changed;
    for (auto it = now.begin(); it != now.end(); ++it) {
        // A key missing from the file yields an empty string, so a new entry is listed as changed
        // too. The loop collects the names instead of stopping at the first.
        if (golden.value(it.key()) != it.value())
            changed << it.key();
    }
    QVERIFY2(changed.isEmpty(),
             qPrintable(QStringLiteral("frames differ from the checked-in hashes (entry "
                                       "progress): %1")
                            .arg(changed.join(QStringLiteral(", ")))));
    // The loop above walks the computed frames alone; the count catches lines left over from
    // entries that are no longer in the table.
    QCOMPARE(golden.size(), now.size());
}

QTEST_GUILESS_MAIN(TransitionHashesTest)
#include "test_transition_hashes.moc"

// transition-sheet: renders a contact sheet of the transition table, every entry (or a range)
// at progress 25, 50 and 75 between the two sample pictures, labelled with number and name,
// so that a person can check at a glance that each effect looks like its name.
//
//   transition-sheet [--out FILE.png] [--cell WxH] [--columns N] [--first N] [--last N]

#include "slideshow/render/transitions/drawing.h"
#include "slideshow/render/transitions/sample_pictures.h"
#include "slideshow/render/transitions/transition_table.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

namespace {

// Options are parsed and range-checked first, then the two sample pictures are made once at cell
// size and shared by all frames. The entries are laid out row by row as blocks on a single image,
// each block a label strip above three frames side by side. A frame is rendered into its own
// bitmap and then painted onto the sheet, which is saved only after the last block. The exit code
// is 2 for bad arguments and 1 when the PNG cannot be written. The array holds the progress of the
// frames from left to right; its length must match the 3 in the block width and in the frame loop.
constexpr int kProgress[] = {25, 50, 75};

} // namespace

int main(int argc, char** argv) {
    // Qt reads this variable when the application object is constructed, so it has to be set
    // before that. A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Contact sheet of the transitions at progress 25, 50 and 75."));
    cli.addHelpOption();
    const QCommandLineOption outOpt(QStringLiteral("out"), QStringLiteral("PNG file to write."),
                                    QStringLiteral("file"), QStringLiteral("transition-sheet.png"));
    const QCommandLineOption cellOpt(QStringLiteral("cell"), QStringLiteral("Frame size WxH."),
                                     QStringLiteral("size"), QStringLiteral("120x80"));
    const QCommandLineOption colsOpt(QStringLiteral("columns"), QStringLiteral("Entries per row."),
                                     QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption firstOpt(QStringLiteral("first"), QStringLiteral("First entry."),
                                      QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption lastOpt(QStringLiteral("last"), QStringLiteral("Last entry."),
                                     QStringLiteral("n"), QStringLiteral("177"));
    cli.addOptions({outOpt, cellOpt, colsOpt, firstOpt, lastOpt});
    cli.process(app);

    // A missing or non-numeric part becomes 0, so "120" alone fails the lower bound of 8 below.
    const QStringList size = cli.value(cellOpt).split(QLatin1Char('x'));
    const int cw = size.value(0).toInt();
    const int ch = size.value(1).toInt();
    const int columns = cli.value(colsOpt).toInt();
    // The range is clamped to the table, but a non-numeric last becomes 0 and is rejected because
    // first is at least 1.
    const int first = std::max(1, cli.value(firstOpt).toInt());
    const int last = std::min(transitions::TransitionTable::kCount, cli.value(lastOpt).toInt());
    if (cw < 8 || ch < 8 || cw > 2000 || ch > 2000 || columns < 1 || columns > 50 || first > last) {
        std::fprintf(stderr, "transition-sheet: bad --cell, --columns or entry range\n");
        return 2;
    }

    const draw::Bitmap outgoing(transitions::samplePicture(0, cw, ch));
    const draw::Bitmap incoming(transitions::samplePicture(1, cw, ch));
    const int gap = 4, label = 16;
    const int blockW = 3 * cw + 2 * gap, blockH = label + ch;
    const int count = last - first + 1;
    // Rounds up so a partly filled last row gets its space: 177 entries in 5 columns give 181 / 5
    // = 36 rows.
    const int rows = (count + columns - 1) / columns;
    QImage sheet(gap + columns * (blockW + 3 * gap), gap + rows * (blockH + 2 * gap),
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(40, 40, 40));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (int i = 0; i < count; ++i) {
        const auto& effect = transitions::TransitionTable::byNumber(first + i);
        // With the default sizes a block is 368x96, so i = 7 falls in column 2, row 1, at x = 4 +
        // 2 * 380 = 764 and y = 4 + 104 = 108.
        const int bx = gap + (i % columns) * (blockW + 3 * gap);
        const int by = gap + (i / columns) * (blockH + 2 * gap);
        const QString text =
            QStringLiteral("%1 %2").arg(effect.number).arg(QString::fromLatin1(effect.name));
        painter.drawText(QRect(bx, by, blockW, label), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, blockW));
        for (int k = 0; k < 3; ++k) {
            // Each frame starts again from the outgoing picture and a generator with the same
            // seed, so it doesn't depend on the frames drawn before it or on the chosen range.
            draw::Bitmap display;
            display.assign(outgoing);
            draw::Random random(12345);
            transitions::EffectContext ctx{&random, 1};
            transitions::runTransition(effect.number, display, incoming, kProgress[k], ctx);
            painter.drawImage(bx + k * (cw + gap), by + label, display.image());
        }
    }
    // Painting must be finished before the image is saved, as the painter itself lives until main
    // returns.
    painter.end();
    const QString out = cli.value(outOpt);
    if (!sheet.save(out, "PNG")) {
        std::fprintf(stderr, "transition-sheet: cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s: %d entries, %dx%d\n", qPrintable(out), count, sheet.width(), sheet.height());
    return 0;
}

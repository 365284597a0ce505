// transition-bench: times every entry of the transition table on the sample pictures. Each
// entry's figure is the mean time of one effect call over progress 1..99; resetting the
// display to the outgoing picture before each call is not timed. Prints one line per entry,
// "entry <number> <milliseconds> <name>", then a summary line. Run it pinned to one CPU for
// figures that compare with single-threaded peers.
//
// Each sweep is repeated (--repeat, default 3) and the least mean kept, which filters out
// the time other work on the machine steals.
//
//   transition-bench [--size WxH] [--entries 1,5,119] [--repeat N]

#include "slideshow/render/transitions/drawing.h"
#include "slideshow/render/transitions/sample_pictures.h"
#include "slideshow/render/transitions/transition_table.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addHelpOption();
    const QCommandLineOption sizeOpt(QStringLiteral("size"), QStringLiteral("Frame size WxH."),
                                     QStringLiteral("size"), QStringLiteral("1920x1080"));
    const QCommandLineOption entriesOpt(QStringLiteral("entries"),
                                        QStringLiteral("Comma list of entries (default all)."),
                                        QStringLiteral("list"));
    const QCommandLineOption repeatOpt(QStringLiteral("repeat"),
                                       QStringLiteral("Sweeps per entry (least mean kept)."),
                                       QStringLiteral("n"), QStringLiteral("3"));
    cli.addOptions({sizeOpt, entriesOpt, repeatOpt});
    cli.process(app);
    const QStringList size = cli.value(sizeOpt).split(QLatin1Char('x'));
    const int w = size.value(0).toInt(), h = size.value(1).toInt();
    if (w < 1 || h < 1 || w > 8192 || h > 8192) {
        std::fprintf(stderr, "transition-bench: bad --size\n");
        return 2;
    }
    const int repeat = std::clamp(cli.value(repeatOpt).toInt(), 1, 100);
    std::vector<int> entries;
    if (cli.isSet(entriesOpt)) {
        for (const QString& s : cli.value(entriesOpt).split(QLatin1Char(','))) {
            const int n = s.toInt();
            if (n >= 1 && n <= transitions::TransitionTable::kCount)
                entries.push_back(n);
        }
    } else {
        for (int n = 1; n <= transitions::TransitionTable::kCount; ++n)
            entries.push_back(n);
    }

    const draw::Bitmap outgoing(transitions::samplePicture(0, w, h));
    const draw::Bitmap incoming(transitions::samplePicture(1, w, h));
    draw::Bitmap display(w, h);
    draw::Random random(12345);
    std::vector<double> means;
    for (int n : entries) {
        const auto& effect = transitions::TransitionTable::byNumber(n);
        double ms = 0;
        for (int run = 0; run < repeat; ++run) {
            qint64 totalNs = 0;
            for (int p = 1; p <= 99; ++p) {
                display.assign(outgoing);
                transitions::EffectContext ctx{&random, 1};
                const auto e = transitions::scaledExtent(w, h, p);
                QElapsedTimer t;
                t.start();
                effect.proc(display, incoming, w, h, e.x, e.y, p, ctx);
                totalNs += t.nsecsElapsed();
            }
            const double mean = totalNs / 99.0 / 1e6;
            ms = run == 0 ? mean : std::min(ms, mean);
        }
        means.push_back(ms);
        std::printf("entry %d %.3f %s\n", n, ms, effect.name);
    }
    if (means.empty())
        return 0;
    std::vector<double> sorted = means;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double m : means)
        sum += m;
    const size_t k = sorted.size();
    const double median = k % 2 ? sorted[k / 2] : (sorted[k / 2 - 1] + sorted[k / 2]) / 2;
    std::printf("summary mean %.3f median %.3f slowest %.3f\n", sum / static_cast<double>(k),
                median, sorted.back());
    return 0;
}

// Build step: writes the chooser's animated preset previews "Template/T<n>.gif", one per
// transition preset, by playing the preset's transitions from our own transition table between
// the two sample pictures. Qt writes no GIF, so the frames go to the ffmpeg command line,
// which makes a palette and the looping GIF.
//
// Usage: make_preset_previews <output folder> [ffmpeg program]

#include "slideshow/render/transitions/drawing.h"
#include "slideshow/render/transitions/sample_pictures.h"
#include "slideshow/storyboard/template.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 108;
// Each transition in a preset costs 6 + 14 = 20 frames, so at the 12 frames per second given to
// ffmpeg a preset of three transitions runs 60 frames, or 5 seconds.
constexpr int kHoldFrames = 6;
constexpr int kTransitionFrames = 14;

// Expects the folder to hold f0000.png, f0001.png and so on without gaps. False covers a program
// that did not start, a run over 60 seconds, a crash and a non-zero exit code.
bool writeGif(const QString& ffmpeg, const QString& frames, const QString& gif) {
    QProcess p;
    // The stream is split because palettegen has to read every frame before it yields the palette,
    // which paletteuse then applies to the second copy. Without -y an existing GIF would not be
    // overwritten.
    p.start(ffmpeg,
            {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
             QStringLiteral("-y"), QStringLiteral("-framerate"), QStringLiteral("12"),
             QStringLiteral("-i"), frames + QStringLiteral("/f%04d.png"),
             QStringLiteral("-filter_complex"),
             QStringLiteral("split[a][b];[a]palettegen=max_colors=96:stats_mode=diff[p];"
                            "[b][p]paletteuse=dither=bayer:bayer_scale=4:diff_mode=rectangle"),
             QStringLiteral("-loop"), QStringLiteral("0"), gif});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make_preset_previews <output folder> [ffmpeg]\n");
        return 2;
    }
    const QDir out(args[1]);
    const QString ffmpeg = args.size() > 2 ? args[2] : QStringLiteral("ffmpeg");
    if (!QDir().mkpath(out.path()))
        return 1;
    const draw::Bitmap pictures[2] = {draw::Bitmap(transitions::samplePicture(0, kWidth, kHeight)),
                                      draw::Bitmap(transitions::samplePicture(1, kWidth, kHeight))};
    for (int tag = 0; tag < storyboard::kTemplateMenuCount; ++tag) {
        // A fresh folder per preset, deleted at the end of the pass, keeps the last frames of a
        // longer preset out of the next GIF.
        QTemporaryDir frames;
        if (!frames.isValid())
            return 1;
        int frame = 0;
        const auto save = [&](const draw::Bitmap& b) {
            return b.image().save(
                QDir(frames.path())
                    .filePath(QStringLiteral("f%1.png").arg(frame++, 4, 10, QLatin1Char('0'))));
        };
        const std::vector<int> numbers = storyboard::presetPreviewTransitions(tag);
        // The fixed seed per preset makes random transitions come out the same on every build.
        draw::Random random(static_cast<std::uint32_t>(tag + 1));
        transitions::EffectContext ctx{&random, 1};
        int from = 0;
        for (int number : numbers) {
            for (int i = 0; i < kHoldFrames; ++i)
                if (!save(pictures[from]))
                    return 1;
            // Starts at 1 because the hold frames already show the untouched picture. Progress
            // runs from 1 * 99 / 14 = 7 up to 14 * 99 / 14 = 99.
            for (int i = 1; i <= kTransitionFrames; ++i) {
                // Each step draws on a new copy of the outgoing picture, so nothing of the step
                // before remains under it.
                draw::Bitmap display(pictures[from].image().copy());
                const int progress = i * 99 / kTransitionFrames;
                transitions::runTransition(number, display, pictures[1 - from],
                                           std::max(1, progress), ctx);
                if (!save(display))
                    return 1;
            }
            // The picture just brought in is the one held and left next, so the two samples
            // alternate through the preset.
            from = 1 - from;
        }
        const QString gif = out.filePath(QStringLiteral("T%1.gif").arg(tag));
        if (!writeGif(ffmpeg, frames.path(), gif)) {
            std::fprintf(stderr, "ffmpeg failed for %s\n", qPrintable(gif));
            return 1;
        }
    }
    return 0;
}

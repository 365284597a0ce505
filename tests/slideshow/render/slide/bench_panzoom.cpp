// Speed of pan-and-zoom frames, for bench/panzoom.sh: loads one photo, prepares it for a
// 1920 x 1080 frame with fill on and off, and draws zoom-in, zoom-out and pan frames in all
// directions. Prints one line: "panzoom: M ms per frame, max X ms, prepare P ms per slide".

#include "slideshow/render/slide/pan_zoom.h"
#include "slideshow/render/slide/picture_loader.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_panzoom PHOTO [FRAMES_PER_MOVE]\n");
        return 2;
    }
    const int frames = argc > 2 ? std::max(2, atoi(argv[2])) : 40;
    auto picture = slide::getBitmap(QString::fromLocal8Bit(argv[1]), {});
    if (!picture) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    double prepareMs = 0, totalMs = 0, maxMs = 0;
    int prepares = 0, drawn = 0;
    draw::Bitmap out(1920, 1080);
    for (bool fill : {true, false}) {
        const slide::FrameLayout layout{QSize(1920, 1080), fill, false};
        QElapsedTimer t;
        t.start();
        const slide::PreparedSlide prepared = slide::prepareSlide(*picture, layout);
        prepareMs += t.nsecsElapsed() / 1e6;
        ++prepares;
        for (int motion = 0; motion < 10; ++motion) {
            for (int f = 0; f <= frames; ++f) {
                QElapsedTimer ft;
                ft.start();
                if (motion == 0)
                    slide::drawPanZoomFrame(out, prepared, true, 4, frames, f);
                else if (motion == 1)
                    slide::drawPanZoomFrame(out, prepared, false, 2, frames, f);
                else
                    slide::drawPanZoomFrameEx(out, prepared, frames, motion - 1, f);
                const double ms = ft.nsecsElapsed() / 1e6;
                totalMs += ms;
                maxMs = std::max(maxMs, ms);
                ++drawn;
            }
        }
    }
    std::printf("panzoom: %.2f ms per frame, max %.2f ms, prepare %.1f ms per slide\n",
                totalMs / drawn, maxMs, prepareMs / prepares);
    return 0;
}

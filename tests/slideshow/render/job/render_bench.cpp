// The driver of bench/render.sh (not a test): renders a show of the given photos with the
// render job and prints its figures.
//
//   render-bench --out FILE [--music FILE] [--fps 30] [--size 1920*1080] [--picture-ms 3000]
//                [--transition-ms 1000] [--threads N] [--options] [--raw] photo...
//
// Prints "options: <output option text>" with --options (and exits), else one line
// "frames F seconds S peak_kb K". With --raw, FILE gets the frames the job draws unencoded:
// raw YUV 4:2:0 at the output size, converted by the encoder's own input path (the job runs
// with a raw video output in place of the profile's codecs, and without sound), so an
// encoder given that file encodes exactly the pictures the render encodes.

#include "slideshow/render/job/render_job.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString out, music, size = QStringLiteral("1920*1080");
    int fps = 30, pictureMs = 3000, transitionMs = 1000, threads = 0;
    bool optionsOnly = false, raw = false;
    QStringList photos;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto next = [&] { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == "--out")
            out = next();
        else if (a == "--music")
            music = next();
        else if (a == "--fps")
            fps = next().toInt();
        else if (a == "--size")
            size = next();
        else if (a == "--picture-ms")
            pictureMs = next().toInt();
        else if (a == "--transition-ms")
            transitionMs = next().toInt();
        else if (a == "--threads")
            threads = next().toInt();
        else if (a == "--options")
            optionsOnly = true;
        else if (a == "--raw")
            raw = true;
        else
            photos << a;
    }
    if (out.isEmpty() || photos.isEmpty()) {
        std::fprintf(stderr, "usage: render-bench --out FILE [options] photo...\n");
        return 2;
    }

    job::RenderRequest r;
    int n = 0;
    for (const QString& p : photos) {
        storyboard::MyRec rec;
        rec.ImageFileName = rec.OriginalImageFileName = p;
        rec.PictureDelay = int64_t(pictureMs) * 1000;
        rec.TransitionDelay = int64_t(transitionMs) * 1000;
        rec.TransitionID = 119;
        rec.PushPullLen = std::uint8_t(1 + n % 3); // zoom out, zoom in, pan
        rec.LenDirection = std::uint8_t(1 + n % 8);
        rec.ImageSizeW = 4000;
        rec.ImageSizeH = 3000;
        r.pictures.push_back(rec);
        ++n;
    }
    int64_t showUs = 0;
    for (const auto& p : r.pictures)
        showUs += p.PictureDelay + p.TransitionDelay;
    if (!music.isEmpty()) {
        storyboard::MyRec m;
        m.ValueType = storyboard::MyValueType::vtButton;
        m.ImageFileName = music;
        m.MusicDuration = showUs; // the loop decides; the length is the pictures'
        r.music.push_back(m);
    }
    r.profile = QStringLiteral("HD||mp4&mp4@%1&H264&%2&AAC&0+").arg(size).arg(fps);
    r.outputFile = out;
    r.outputMode = 1;
    r.fill = true;
    r.threads = threads;
    auto plan = job::planRender(r);
    if (!plan) {
        std::fprintf(stderr, "plan: %s\n", qPrintable(plan.errorText()));
        return 1;
    }
    if (optionsOnly) {
        std::printf("options:%s\n", qPrintable(plan->options.output));
        return 0;
    }
    if (raw) {
        plan->options.output = QStringLiteral(" -c:v rawvideo -pix_fmt yuv420p -f rawvideo");
        plan->options.waveInput.clear();
    }
    job::RenderJob jobRun(*plan);
    const core::Status st = jobRun.prepare();
    if (!st) {
        std::fprintf(stderr, "prepare: %s\n", qPrintable(st.errorText()));
        return 1;
    }
    int64_t frames = 0;
    int rc = 0;
    QObject::connect(&jobRun, &job::RenderJob::progress,
                     [&](const media::Progress& p) { frames = p.frames; });
    QObject::connect(&jobRun, &job::RenderJob::finished, [&](const media::FinishInfo& info) {
        if (info.state != media::FinishState::Done) {
            std::fprintf(stderr, "render: %s\n", qPrintable(info.errorText));
            rc = 1;
        }
        app.quit();
    });
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(0, [&] {
        const core::Status s = jobRun.start();
        if (!s) {
            std::fprintf(stderr, "start: %s\n", qPrintable(s.errorText()));
            rc = 1;
            app.quit();
        }
    });
    app.exec();
    const double seconds = wall.elapsed() / 1000.0;
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("frames %lld seconds %.3f peak_kb %ld\n", static_cast<long long>(frames), seconds,
                usage.ru_maxrss);
    return rc;
}

// Driver of bench/player.sh: plays a clip to its end through media::Player into a 667 x 300
// sink (no widgets), moving brightness and saturation every second and mirroring every frame
// in the video hook, as Transvia's options window does. A picture counts as late when it is
// handed to the sink more than 40 ms after its time on the playback clock, which is taken as
// the wall clock from the first picture on (the sound device paces the playback).
//   player-bench CLIP
// Prints "frames=N late=N cpu_ms=N" (user and system time of the whole process).

#include "platform/media/player.h"

#include <QCoreApplication>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>

using namespace media;

namespace {

using Clock = std::chrono::steady_clock;

class TimingSink : public FrameSink {
public:
    ~TimingSink() override { detachPlayer(); }
    void presentFrame(const QImage&, const QRect&, int64_t timeUs) override {
        const int64_t nowUs =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
                .count();
        if (m_frames.fetch_add(1) == 0)
            m_startUs = nowUs - timeUs;
        if (nowUs - (m_startUs + timeUs) > 40000)
            m_late.fetch_add(1);
    }
    void clearFrame() override {}
    QSize sinkSize() const override { return {667, 300}; }
    int frames() const { return m_frames.load(); }
    int late() const { return m_late.load(); }

private:
    std::atomic<int> m_frames{0};
    std::atomic<int> m_late{0};
    int64_t m_startUs = 0; // written by the first picture, read by the later ones (one thread)
};

int64_t cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: player-bench CLIP\n");
        return 2;
    }
    Player player;
    TimingSink sink;
    PlayerHooks hooks;
    hooks.video.inputFrame = [](QImage& frame, int64_t) {
        // Mirrored in place, row by row.
        for (int y = 0; y < frame.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(frame.scanLine(y));
            std::reverse(row, row + frame.width());
        }
    };
    player.setHooks(hooks);
    QTimer adjust;
    int second = 0;
    QObject::connect(&adjust, &QTimer::timeout, [&] {
        ++second;
        player.adjustments().setBrightness((second % 5) * 20 - 40);
        player.adjustments().setSaturation((second % 3) * 50 - 50);
    });
    QObject::connect(&player, &Player::stateChanged, &app, [&](PlayState state) {
        if (state == PlayState::End)
            app.quit();
    });
    if (!player.open(PlayerInput::file(QString::fromLocal8Bit(argv[1])), &sink).ok()) {
        std::fprintf(stderr, "player-bench: %s\n", qPrintable(player.lastError()));
        return 1;
    }
    adjust.start(1000);
    app.exec();
    player.stop();
    std::printf("frames=%d late=%d cpu_ms=%lld\n", sink.frames(), sink.late(),
                static_cast<long long>(cpuMs()));
    return 0;
}

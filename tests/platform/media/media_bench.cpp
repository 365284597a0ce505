// Driver of bench/media.sh: runs our encoder job on a file or on frames from a frame source,
// and writes the same frames as a raw BGRA stream for the ffmpeg command line to read.
//   media-bench convert IN OUT "OUTPUT OPTIONS"
//   media-bench frames COUNT WIDTH HEIGHT OUT "INPUT OPTIONS" "OUTPUT OPTIONS" [pcm]
//   media-bench raw COUNT WIDTH HEIGHT          (to stdout)
// The job modes print "wall_ms=N peak_kb=N" (peak resident memory of the process).

#include "platform/media/encoder.h"
#include "platform/media/logger.h"
#include "platform/media/option_parser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace media;

namespace {

// A few prepared pictures with motion between them; "drawing" a frame copies one.
std::vector<QImage> makePictures(int w, int h) {
    std::vector<QImage> pictures;
    for (int i = 0; i < 8; ++i) {
        // QImage leaves the pixels of a new image unset; the fill below covers the whole of it.
        // All colours are opaque, so premultiplied values equal plain ones, and on a little-endian
        // machine the bytes lie in memory as B, G, R, A, the order the raw mode promises.
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        QLinearGradient g(0, 0, w, h);
        g.setColorAt(0, QColor::fromHsv((i * 40) % 360, 200, 220));
        g.setColorAt(1, QColor::fromHsv((i * 40 + 180) % 360, 180, 90));
        p.fillRect(img.rect(), g);
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 12; ++k) {
            p.setBrush(QColor::fromHsv((k * 30) % 360, 255, 255));
            // The shift grows by a sixtieth of the width per picture: at w = 600 that is 10
            // pixels, 70 at i = 7, then back to 0 as the cycle restarts.
            p.drawEllipse(QPointF(w * (0.1 + 0.07 * k) + i * w / 60.0, h * (0.3 + 0.03 * k)),
                          w / 20.0, h / 12.0);
        }
        pictures.push_back(img);
    }
    return pictures;
}

class CopyFrames : public FrameSource {
public:
    // The pictures are painted here, before runJob starts its clock, so painting adds to peak_kb
    // but not to wall_ms.
    CopyFrames(int count, int w, int h) : m_count(count), m_pictures(makePictures(w, h)) {}
    FrameAnswer readFrame(const FrameRequest& r, QImage& canvas) override {
        // Numbers from 0 up to m_count - 1 get a picture; with a count of 100, frame 99 is the
        // last and 100 ends the input.
        if (r.frameNumber >= m_count)
            return FrameAnswer::Ended;
        const QImage& src = m_pictures[size_t(r.frameNumber) % m_pictures.size()];
        // Rows of 32-bit pixels have no padding, so one copy moves the whole picture. The canvas
        // must have the same size and pixel format, so the size in the input options has to agree
        // with WIDTH and HEIGHT.
        memcpy(canvas.bits(), src.constBits(), size_t(src.sizeInBytes()));
        return FrameAnswer::Frame;
    }

private:
    int m_count;
    std::vector<QImage> m_pictures;
};

class TonePcm : public PcmSource {
public:
    explicit TonePcm(int64_t samples) : m_samples(samples) {}
    // Returns the number of bytes written, or -1 once all samples are out.
    int readPcm(const PcmRequest& r, uint8_t* data) override {
        if (m_done >= m_samples)
            return -1;
        // One stereo s16 frame takes 4 bytes: a request for 4096 bytes gives 1024 frames, or fewer
        // when the tone ends sooner.
        const int frames = int(std::min<int64_t>(r.bytesWanted / 4, m_samples - m_done));
        auto* s = reinterpret_cast<int16_t*>(data);
        // The phase comes from the position in the whole tone, not in this block, so the wave runs
        // on without a jump between calls.
        for (int i = 0; i < frames; ++i)
            s[2 * i] = s[2 * i + 1] =
                int16_t(6000 * std::sin(2 * M_PI * 440 * double(m_done + i) / 44100));
        m_done += frames;
        return frames * 4;
    }

private:
    int64_t m_samples;
    int64_t m_done = 0;
};

// Takes the number out of a line such as "VmHWM:   51200 kB", giving 51200; -1 where Linux's /proc
// is not there.
long peakKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

int runJob(const JobDescription& job) {
    auto enc = createEncoder();
    if (auto st = enc->prepare(job); !st) {
        std::fprintf(stderr, "prepare: %s\n", qPrintable(st.errorText()));
        return 1;
    }
    QEventLoop loop;
    FinishInfo info;
    // Connected before start so that a short job's end is not missed. With the loop as context, a
    // signal from another thread is queued to this one and handled inside exec.
    QObject::connect(enc.get(), &Encoder::finished, &loop, [&](const FinishInfo& i) {
        info = i;
        loop.quit();
    });
    // Started after prepare, so wall_ms covers the run alone.
    QElapsedTimer timer;
    timer.start();
    if (auto st = enc->start(); !st) {
        std::fprintf(stderr, "start: %s\n", qPrintable(st.errorText()));
        return 1;
    }
    loop.exec();
    const qint64 ms = timer.elapsed();
    if (info.state != FinishState::Done) {
        std::fprintf(stderr, "job: %s\n", qPrintable(info.errorText));
        return 1;
    }
    std::printf("wall_ms=%lld peak_kb=%ld\n", static_cast<long long>(ms), peakKb());
    return 0;
}

} // namespace

// Exit codes: 0 for success, 1 for a failed job or write, 2 for bad options or usage.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Logger::instance().setLevel(LogLevel::Error);
    const QStringList a = app.arguments();
    if (a.size() >= 5 && a[1] == QLatin1String("convert")) {
        JobDescription job;
        job.inputs << *parseInputOptions(a[2], QString());
        auto out = parseOutputOptions(a[3], a[4]);
        if (!out) {
            std::fprintf(stderr, "%s\n", qPrintable(out.errorText()));
            return 2;
        }
        job.output = *out;
        return runJob(job);
    }
    if (a.size() >= 8 && a[1] == QLatin1String("frames")) {
        const int count = a[2].toInt(), w = a[3].toInt(), h = a[4].toInt();
        JobDescription job;
        auto in = parseInputOptions(QStringLiteral("1"), a[6]);
        auto out = parseOutputOptions(a[5], a[7]);
        if (!in || !out) {
            std::fprintf(stderr, "%s%s\n", qPrintable(in.errorText()), qPrintable(out.errorText()));
            return 2;
        }
        in->frameSource = std::make_shared<CopyFrames>(count, w, h);
        job.inputs << *in;
        if (a.size() >= 9 && a[8] == QLatin1String("pcm")) {
            auto wave = parseInputOptions(QStringLiteral("2"),
                                          QStringLiteral("-f waveinput -ar 44100 -ac 2 "
                                                         "-sample_fmt s16 -re"));
            // The tone lasts as long as the pictures: 300 frames at 30 a second are 10 s, or
            // 441000 samples. The rate and layout in the options above must match what TonePcm
            // writes.
            const double seconds = count / in->frameRate.value();
            wave->pcmSource = std::make_shared<TonePcm>(int64_t(seconds * 44100));
            job.inputs << *wave;
        }
        job.output = *out;
        return runJob(job);
    }
    if (a.size() >= 5 && a[1] == QLatin1String("raw")) {
        const int count = a[2].toInt(), w = a[3].toInt(), h = a[4].toInt();
        const std::vector<QImage> pictures = makePictures(w, h);
        for (int i = 0; i < count; ++i) {
            // The same cycle as in CopyFrames, so frame i is the same picture in both modes.
            const QImage& img = pictures[size_t(i) % pictures.size()];
            if (std::fwrite(img.constBits(), 1, size_t(img.sizeInBytes()), stdout) !=
                size_t(img.sizeInBytes()))
                return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: media-bench convert|frames|raw ...\n");
    return 2;
}

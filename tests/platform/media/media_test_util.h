#pragma once
// Helpers of the media tests: running a job to its end and reading ffprobe facts.

#include "platform/media/encoder.h"
#include "platform/media/option_parser.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace mediatest {

struct RunResult {
    media::FinishInfo info;
    QList<media::Progress> progress;
    QStringList log;
    bool timedOut = false;
};

// Runs a prepared encoder to its finished event, up to timeoutMs.
inline RunResult runToEnd(media::Encoder& enc, int timeoutMs = 60000) {
    RunResult r;
    bool done = false;
    QObject ctx;
    QObject::connect(&enc, &media::Encoder::finished, &ctx, [&](const media::FinishInfo& i) {
        r.info = i;
        done = true;
    });
    QObject::connect(&enc, &media::Encoder::progress, &ctx,
                     [&](const media::Progress& p) { r.progress << p; });
    QObject::connect(&enc, &media::Encoder::logLine, &ctx,
                     [&](int, const QString& line) { r.log << line; });
    auto st = enc.start();
    if (!st) {
        r.info.state = media::FinishState::Failed;
        r.info.errorText = st.errorText();
        return r;
    }
    r.timedOut = !QTest::qWaitFor([&] { return done; }, timeoutMs);
    return r;
}

// A job of one file input and one output from option texts.
inline media::JobDescription fileJob(const QString& input, const QString& inputOptions,
                                     const QString& output, const QString& outputOptions) {
    media::JobDescription job;
    auto in = media::parseInputOptions(input, inputOptions);
    auto out = media::parseOutputOptions(output, outputOptions);
    if (!in || !out)
        qFatal("bad test options: %s %s", qPrintable(in.errorText()), qPrintable(out.errorText()));
    job.inputs << *in;
    job.output = *out;
    return job;
}

using testsupport::number;
using testsupport::streamCount;
using testsupport::streamOf;

// Frames counted by decoding the whole stream (exact, unlike the header's estimate).
inline int countVideoFrames(const QString& path) {
    auto run = testsupport::runTool(
        QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
         QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
         QStringLiteral("stream=nb_read_frames"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
         path});
    return run.ok() ? QString::fromUtf8(run.out).trimmed().toInt() : -1;
}

// Decodes one frame at timeSec to raw RGB24 of the given size via the ffmpeg command line.
inline QByteArray rgbFrameAt(const QString& path, double timeSec, int w, int h) {
    auto run = testsupport::runTool(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-ss"),
         QString::number(timeSec, 'f', 3), QStringLiteral("-i"), path, QStringLiteral("-frames:v"),
         QStringLiteral("1"), QStringLiteral("-s"), QStringLiteral("%1x%2").arg(w).arg(h),
         QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"),
         QStringLiteral("rgb24"), QStringLiteral("-")});
    return run.ok() ? run.out : QByteArray();
}

// Mean of each channel of raw s16 PCM decoded from an audio stream (absolute values).
inline QList<double> channelLevels(const QString& path, int channels, const QString& map = {}) {
    QStringList args{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path};
    if (!map.isEmpty())
        args << QStringLiteral("-map") << map;
    args << QStringLiteral("-f") << QStringLiteral("s16le") << QStringLiteral("-acodec")
         << QStringLiteral("pcm_s16le") << QStringLiteral("-");
    auto run = testsupport::runTool(QStringLiteral("ffmpeg"), args);
    QList<double> sums(channels, 0.0);
    if (!run.ok())
        return {};
    const auto* s = reinterpret_cast<const int16_t*>(run.out.constData());
    const qsizetype n = run.out.size() / 2 / channels;
    for (qsizetype i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
            sums[c] += std::abs(int(s[i * channels + c]));
    for (double& v : sums)
        v /= std::max<qsizetype>(n, 1);
    return sums;
}

} // namespace mediatest

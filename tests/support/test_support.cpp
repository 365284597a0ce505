/*
 * Runs command-line tools as child processes to make test media and to read ffprobe's JSON. Every
 * process is started by runTool, whose result begins with exit code -1, so a tool that is missing,
 * hangs or crashes reads as a failure. probe turns a good run into an object that streamOf,
 * streamCount and number then search without starting anything more.
 */
#include "test_support.h"

#include <QJsonArray>

#include <QJsonDocument>
#include <QProcess>

namespace testsupport {

ToolRun runTool(const QString& program, const QStringList& args, int timeoutMs) {
    ToolRun run;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return run;
    // On a timeout the second wait collects the killed process before p is destroyed. Its output
    // is dropped and the exit code stays -1.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    // An exit code means something only after a normal exit, so a crash is mapped to -1.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}

bool ffmpeg(const QStringList& args) {
    QStringList all{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                    QStringLiteral("error"), QStringLiteral("-y")};
    all += args;
    return runTool(QStringLiteral("ffmpeg"), all).ok();
}

bool makeClip(const QString& path, double seconds, int width, int height, bool withAudio) {
    const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
    // The defaults give "testsrc=size=320x240:rate=25:duration=2", which is 50 frames.
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc=size=%1:rate=25:duration=%2").arg(size).arg(seconds)};
    if (withAudio)
        args += {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                 QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds)};
    // These are output options, so they have to stand after the inputs and before the path.
    args +=
        {QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-shortest"), path};
    return ffmpeg(args);
}

bool makeDvdFixture(const QString& dir) {
    const ToolRun run = runTool(QStringLiteral("sh"),
                                {QStringLiteral(SUITE_SUPPORT_DIR "/make_dvd_fixture.sh"), dir});
    if (!run.ok())
        qWarning("make_dvd_fixture.sh: %s", run.err.constData());
    return run.ok();
}

bool makeTone(const QString& path, double seconds, int sampleRate) {
    return ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2")
                       .arg(sampleRate)
                       .arg(seconds),
                   path});
}

QJsonObject probe(const QString& path) {
    ToolRun run = runTool(QStringLiteral("ffprobe"),
                          {QStringLiteral("-v"), QStringLiteral("error"),
                           QStringLiteral("-print_format"), QStringLiteral("json"),
                           QStringLiteral("-show_format"), QStringLiteral("-show_streams"), path});
    if (!run.ok())
        return {};
    // Output that is not JSON parses to a null document, whose object is empty, the same result as
    // a failed run.
    return QJsonDocument::fromJson(run.out).object();
}

QString distDir() {
    return QStringLiteral(SUITE_DIST_DIR);
}

QJsonObject streamOf(const QJsonObject& probe, const QString& type, int n) {
    int seen = 0;
    for (const auto& v : probe.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject s = v.toObject();
        // seen advances only on a matching type, so n counts within the type: with video, audio,
        // audio, asking for audio 1 returns the third stream.
        if (s.value(QStringLiteral("codec_type")).toString() == type && seen++ == n)
            return s;
    }
    return {};
}

int streamCount(const QJsonObject& probe, const QString& type) {
    int n = 0;
    for (const auto& v : probe.value(QStringLiteral("streams")).toArray())
        if (v.toObject().value(QStringLiteral("codec_type")).toString() == type)
            ++n;
    return n;
}

double number(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    // "2.000000" gives 2.0. A missing key or text such as "N/A" gives 0, so callers can't tell
    // those from a real zero.
    return v.isString() ? v.toString().toDouble() : v.toDouble();
}

} // namespace testsupport

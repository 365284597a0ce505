#pragma once
// A stand-in for media::Encoder in tests of code that drives encoders (the converter's runner,
// the render job): it records what it is asked and sends the events the test tells it to.
// Everything happens on the calling thread; no media library is touched.

#include "platform/media/encoder.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

namespace testsupport {

class FakeEncoder : public media::Encoder {
public:
    using media::Encoder::Encoder;

    // What prepare() answers; the job it was given is kept either way.
    core::Status prepareResult;
    media::JobDescription job;
    QList<media::InputInfo> inputs;
    QStringList calls; // "prepare", "start", "pause", "resume", "stop", in order
    media::Hooks hooks;
    media::PreviewSink preview;
    media::LogLevel logLevel = media::LogLevel::Info;

    core::Status prepare(const media::JobDescription& j) override {
        calls << QStringLiteral("prepare");
        job = j;
        return prepareResult;
    }
    QList<media::InputInfo> inputInfo() const override { return inputs; }
    void setHooks(const media::Hooks& h) override { hooks = h; }
    void setPreview(media::PreviewSink sink, int64_t) override { preview = std::move(sink); }
    void setProgressInterval(int) override {}
    void setThreadPriority(QThread::Priority) override {}
    void setLogLevel(media::LogLevel level) override { logLevel = level; }
    core::Status start() override {
        calls << QStringLiteral("start");
        m_running = true;
        return {};
    }
    void pause() override {
        calls << QStringLiteral("pause");
        m_paused = m_running;
    }
    void resume() override {
        calls << QStringLiteral("resume");
        m_paused = false;
    }
    bool isPaused() const override { return m_paused; }
    bool isRunning() const override { return m_running; }
    void stop() override { calls << QStringLiteral("stop"); }

    // Events as the real encoder sends them.
    void sendProgress(const media::Progress& p) { Q_EMIT progress(p); }
    void sendLog(const QString& line) { Q_EMIT logLine(int(media::LogLevel::Info), line); }
    void sendFinished(media::FinishState state, const QString& error = {}) {
        m_running = false;
        m_paused = false;
        Q_EMIT finished(media::FinishInfo{state, error, job.output.fileName});
    }

private:
    bool m_running = false;
    bool m_paused = false;
};

// Makes fake encoders for code that asks for them on other threads (the runner's preparation
// workers) and keeps them, in order of creation, for the test to drive. The encoders belong to
// the code that asked for them.
struct FakeEncoderFactory {
    std::mutex lock; // guards made
    QList<FakeEncoder*> made;

    std::function<std::unique_ptr<media::Encoder>()> factory() {
        return [this]() -> std::unique_ptr<media::Encoder> {
            auto e = std::make_unique<FakeEncoder>();
            std::lock_guard g(lock);
            made << e.get();
            return e;
        };
    }
};

} // namespace testsupport

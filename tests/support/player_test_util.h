#pragma once
// Helpers of the player tests: a frame sink that records what it is given, the grey clips whose
// frame number n is coded as luma 16 + 4n, and a wait for a player state.

#include "platform/media/player.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QList>
#include <QTest>
#include <QThread>

#include <mutex>

namespace playertest {

// The frame number of a grey picture (full-range RGB of limited-range luma 16 + 4n).
inline int greyFrameNumber(const QImage& picture) {
    if (picture.isNull())
        return -1;
    const QRgb c = picture.pixel(picture.width() / 2, picture.height() / 2);
    const double luma = 16 + qGreen(c) * 219.0 / 255.0;
    return int(std::lround((luma - 16) / 4));
}

// 25 fps 320 x 240 frames of grey level 16 + 4n, key frames every 5, optionally with a tone.
inline bool makeGreyClip(const QString& path, double seconds, bool withTone = true) {
    QStringList args{"-f", "lavfi", "-i",
                     QStringLiteral("color=black:s=320x240:r=25:d=%1,format=yuv420p,"
                                    "geq=lum='16+4*N':cb=128:cr=128")
                         .arg(seconds)};
    if (withTone)
        args << QStringList{
            "-f", "lavfi", "-i",
            QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds)};
    args << QStringList{"-c:v", "libx264", "-qp", "0", "-g", "5", "-pix_fmt", "yuv420p"};
    if (withTone)
        args << QStringList{"-c:a", "aac", "-shortest"};
    args << path;
    return testsupport::ffmpeg(args);
}

struct Shown {
    int64_t timeUs = 0;
    QRect rect;
    int number = -1;
    QImage picture;
};

// Records every picture, its rectangle, time and grey frame number; detaches when destroyed.
class RecordingSink : public media::FrameSink {
public:
    explicit RecordingSink(QSize size = QSize(320, 240), bool keepPictures = false)
        : m_size(size), m_keep(keepPictures) {}
    ~RecordingSink() override { detachPlayer(); }

    void presentFrame(const QImage& picture, const QRect& rect, int64_t timeUs) override {
        std::lock_guard lock(m_mutex);
        m_shown << Shown{timeUs, rect, greyFrameNumber(picture), m_keep ? picture : QImage()};
        m_last = picture;
        m_wrongThread |= QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    void clearFrame() override {
        std::lock_guard lock(m_mutex);
        ++m_cleared;
    }
    QSize sinkSize() const override { return m_size; }

    QList<Shown> shown() const {
        std::lock_guard lock(m_mutex);
        return m_shown;
    }
    int count() const {
        std::lock_guard lock(m_mutex);
        return int(m_shown.size());
    }
    QImage last() const {
        std::lock_guard lock(m_mutex);
        return m_last;
    }
    bool presentedOnMainThread() const {
        std::lock_guard lock(m_mutex);
        return m_wrongThread;
    }
    int cleared() const {
        std::lock_guard lock(m_mutex);
        return m_cleared;
    }

private:
    QSize m_size;
    bool m_keep;
    mutable std::mutex m_mutex;
    QList<Shown> m_shown;
    QImage m_last;
    bool m_wrongThread = false;
    int m_cleared = 0;
};

inline bool waitForState(const QList<media::PlayState>& states, media::PlayState state,
                         int timeoutMs = 10000) {
    return QTest::qWaitFor([&] { return states.contains(state); }, timeoutMs);
}

} // namespace playertest

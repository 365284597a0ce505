#pragma once
// Reading what SDL's disk audio driver wrote (every device buffer, interleaved s16) and
// measuring it: frequency by zero crossings, loudness, the span that is not silent.

#include <QFile>
#include <QPair>
#include <QVector>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace testsupport {

// Interleaved s16 samples of a disk driver's output file.
inline QVector<int16_t> readSamples(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    QVector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * 2);
    return samples;
}

// The frequency of one channel over frames [from, to) by its rising zero crossings.
inline double frequencyOf(const QVector<int16_t>& s, int channels, int channel, qsizetype from,
                          qsizetype to, int rate) {
    int crossings = 0;
    qsizetype first = -1, last = -1;
    for (qsizetype i = from + 1; i < to; ++i)
        if (s[(i - 1) * channels + channel] < 0 && s[i * channels + channel] >= 0) {
            if (first < 0)
                first = i;
            last = i;
            ++crossings;
        }
    return crossings > 1 ? double(crossings - 1) * rate / double(last - first) : 0;
}

inline double rmsOf(const QVector<int16_t>& s, int channels, int channel) {
    double sum = 0;
    const qsizetype frames = s.size() / channels;
    for (qsizetype i = 0; i < frames; ++i)
        sum += double(s[i * channels + channel]) * s[i * channels + channel];
    return frames ? std::sqrt(sum / frames) : 0;
}

// The first and one past the last frame that is not silent.
inline QPair<qsizetype, qsizetype> soundingFrames(const QVector<int16_t>& s, int channels) {
    const qsizetype frames = s.size() / channels;
    qsizetype first = 0, last = frames;
    auto loud = [&](qsizetype i) {
        for (int c = 0; c < channels; ++c)
            if (std::abs(s[i * channels + c]) > 200)
                return true;
        return false;
    };
    while (first < frames && !loud(first))
        ++first;
    while (last > first && !loud(last - 1))
        --last;
    return {first, last};
}

} // namespace testsupport

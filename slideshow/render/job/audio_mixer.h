#pragma once
// The audio of a render: the music files in list order as the media engine decodes them
// (interleaved signed 16-bit, 2 channels, 44.1 kHz), looping or advancing as the output mode
// says, silent inside the windows where a slide pauses the music and inside a picture header
// or trailer, the sound of a video header or trailer inside its window (the music does not
// advance there), and ended (-1) at the output's audio length.
//
// Time is counted from the samples delivered, not from the request's time stamp, so every
// answer is whole sample frames and the audio ends on the exact sample of its end time.
//
// Threads: open() runs on the main thread before the encoder starts; readPcm() and
// inputClosed() run on the encoder's thread. ended(), errorText() and musicStartUs() may be
// read from any thread.

#include "platform/core/result.h"
#include "platform/media/decoder.h"
#include "platform/media/sources.h"

#include <QMutex>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace job {

// A span of output time, begin inclusive, end exclusive, microseconds.
struct TimeWindow {
    int64_t beginUs = 0;
    int64_t endUs = 0;
    bool contains(int64_t t) const { return t >= beginUs && t < endUs; }
    bool operator==(const TimeWindow&) const = default;
};

struct MixerPlan {
    QStringList musicFiles; // in list order; empty: silence until endUs
    bool loopMusic = false; // start again from the first file after the last
    // Where the audio ends; 0 means only when the music runs out (with music) or at once.
    int64_t endUs = 0;
    // Silent windows in which the music does not advance: paused slides, a picture header or
    // trailer. Any order; they may overlap.
    std::vector<TimeWindow> silentWindows;
    // Video headers and trailers whose sound plays from the start of their window; silence
    // after the sound ends or when it cannot be decoded. Windows do not overlap.
    struct PartSound {
        QString file;
        TimeWindow window;
        bool operator==(const PartSound&) const = default;
    };
    std::vector<PartSound> partSounds;
    int sampleRate = 44100;
    int channels = 2;
};

class AudioMixer : public media::PcmSource {
public:
    explicit AudioMixer(MixerPlan plan);
    ~AudioMixer() override;

    // Opens the first music file and the header and trailer sounds. A music file that cannot
    // be read fails with the decoder's text; a part sound that cannot be read is silent.
    core::Status open();

    int readPcm(const media::PcmRequest& request, uint8_t* data) override;
    void inputClosed() override;

    // True once the audio has ended (the -1 answer was given).
    bool ended() const { return m_ended.load(); }
    // The failure that ended the audio early (a music file that could not be decoded after a
    // switch); empty when none. The main thread shows it after the run.
    QString errorText() const;
    // Output time at which the music file now playing began (for the lyrics display).
    int64_t musicStartUs() const { return m_musicStartUs.load(); }
    int64_t samplesDelivered() const { return m_samples.load(); }

private:
    int64_t timeOfSample(int64_t sample) const;
    int64_t sampleOfTime(int64_t timeUs) const;
    // Fills m_block with the next block of music; false at the end of the music (or on failure,
    // with m_error set).
    bool nextBlock();
    bool openMusic(int index);
    int finish();
    // Delivers the part sound whose window holds sample (up to the window's end); -1 when no
    // window holds it.
    int readPart(int64_t sample, int64_t wantFrames, uint8_t* data);
    void setError(const QString& text);

    struct PartPlayer;

    MixerPlan m_plan;
    media::Decoder m_decoder;
    std::vector<std::unique_ptr<PartPlayer>> m_parts; // one per plan.partSounds entry
    int m_frameBytes = 4;
    int m_musicIndex = 0; // files started so far - 1; the file is index mod count
    QByteArray m_block;
    int m_blockPos = 0;
    std::atomic<int64_t> m_samples{0};
    std::atomic<int64_t> m_musicStartUs{0};
    std::atomic<bool> m_ended{false};
    mutable QMutex m_errorLock;
    QString m_error;
};

} // namespace job

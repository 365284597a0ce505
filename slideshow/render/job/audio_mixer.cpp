/*
 * Produces the sound track as PCM on demand, using m_samples, the count of sample frames already
 * delivered, as its clock. For each request readPcm checks the end of the plan, then a part's own
 * sound, then silence, then music. One call fills a single run that stops at the next boundary, so
 * callers must accept short reads. open() has to come first, since readPart indexes the players it
 * creates.
 */
#include "slideshow/render/job/audio_mixer.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstring>

namespace job {

// Decoder state of one part sound; pos is the byte offset of the first undelivered byte in block.
struct AudioMixer::PartPlayer {
    media::Decoder decoder;
    QByteArray block;
    int pos = 0;
    bool ended = false; // the sound is over (or never opened): silence
};

AudioMixer::AudioMixer(MixerPlan plan) : m_plan(std::move(plan)) {
    // Two bytes per channel, so a stereo frame is 4 bytes. At least one channel is assumed, which
    // keeps the later divisions valid.
    m_frameBytes = 2 * std::max(1, m_plan.channels);
}

AudioMixer::~AudioMixer() = default;

core::Status AudioMixer::open() {
    m_parts.clear();
    for (const MixerPlan::PartSound& part : m_plan.partSounds) {
        auto player = std::make_unique<PartPlayer>();
        // A part that cannot be opened does not fail the mixer; it plays as silence. Its player is
        // still added, because m_parts must match partSounds index by index.
        player->ended = !player->decoder.open(part.file).ok() ||
                        player->decoder.firstAudioStream() < 0 ||
                        !player->decoder.setAudioOutput(m_plan.sampleRate, m_plan.channels).ok();
        m_parts.push_back(std::move(player));
    }
    if (m_plan.musicFiles.isEmpty())
        return {};
    if (!openMusic(0))
        return core::fail(errorText());
    return {};
}

bool AudioMixer::openMusic(int index) {
    // m_musicIndex keeps growing while music loops, so the modulo wraps it: with 3 files, index 4
    // opens file 1.
    const QString& file = m_plan.musicFiles.at(index % m_plan.musicFiles.size());
    m_decoder.close();
    core::Status st = m_decoder.open(file);
    if (st)
        st = m_decoder.setAudioOutput(m_plan.sampleRate, m_plan.channels);
    if (!st) {
        setError(QStringLiteral("%1: %2").arg(file, st.errorText()));
        return false;
    }
    m_block.clear();
    m_blockPos = 0;
    return true;
}

int64_t AudioMixer::timeOfSample(int64_t sample) const {
    // Rounds down while sampleOfTime rounds up, so a sample survives the round trip: at 44100 Hz
    // sample 1 becomes 22 us, and 22 us becomes sample 1 again.
    return sample * 1000000 / m_plan.sampleRate;
}

int64_t AudioMixer::sampleOfTime(int64_t timeUs) const {
    // The first sample at or after timeUs.
    return (timeUs * m_plan.sampleRate + 999999) / 1000000;
}

void AudioMixer::setError(const QString& text) {
    QMutexLocker lock(&m_errorLock);
    // The first error is kept, as later ones are often just its consequences.
    if (m_error.isEmpty())
        m_error = text;
}

QString AudioMixer::errorText() const {
    QMutexLocker lock(&m_errorLock);
    return m_error;
}

int AudioMixer::finish() {
    // Latched, so later readPcm calls return -1 at once without touching the decoders.
    m_ended.store(true);
    return -1;
}

bool AudioMixer::nextBlock() {
    auto block = m_decoder.readAudio();
    if (block) {
        m_block = std::move(block.value());
        m_blockPos = 0;
        return true;
    }
    // Only the end of the stream leads on to the next file; any other decoder error ends the music
    // and is recorded.
    if (block.error().code != media::kEndOfStream) {
        setError(block.errorText());
        return false;
    }
    // The file has ended: the next file, or the same one again when music loops.
    const int count = int(m_plan.musicFiles.size());
    const int64_t now = timeOfSample(m_samples.load());
    if (count > 1) {
        ++m_musicIndex;
        // The list running out without looping is a normal end, so no error is set.
        if (!m_plan.loopMusic && m_musicIndex >= count)
            return false;
        if (!openMusic(m_musicIndex))
            return false;
    } else {
        if (!m_plan.loopMusic)
            return false;
        const core::Status st = m_decoder.rewind();
        if (!st) {
            setError(st.errorText());
            return false;
        }
    }
    // Stored only after the switch succeeded; it is the output time at which the new file, or the
    // new round of the same one, begins.
    m_musicStartUs.store(now);
    block = m_decoder.readAudio();
    if (!block) {
        // A file that gives not even one block after a switch ends the audio with an error.
        setError(block.errorText().isEmpty() ? QStringLiteral("no audio") : block.errorText());
        return false;
    }
    m_block = std::move(block.value());
    m_blockPos = 0;
    return true;
}

// Returns the bytes written, or -1 when no part window covers the sample, which lets readPcm go on
// to silence or music.
int AudioMixer::readPart(int64_t sample, int64_t wantFrames, uint8_t* data) {
    const int64_t t = timeOfSample(sample);
    for (size_t i = 0; i < m_plan.partSounds.size(); ++i) {
        const TimeWindow& w = m_plan.partSounds[i].window;
        if (!w.contains(t))
            continue;
        PartPlayer& part = *m_parts[i];
        // Cut at the window's end: at 44100 Hz a window ending at 2 s ends at sample 88200, so
        // from sample 88000 at most 200 frames are given.
        const int64_t frames = std::min(wantFrames, sampleOfTime(w.endUs) - sample);
        if (frames <= 0)
            return -1;
        if (!part.ended && part.block.size() - part.pos < m_frameBytes) {
            auto block = part.decoder.readAudio();
            if (block) {
                part.block = std::move(block.value());
                part.pos = 0;
            } else {
                // Final for this part: the rest of its window is filled with silence.
                part.ended = true;
                part.decoder.close();
            }
        }
        const int64_t ready = part.ended ? 0 : (part.block.size() - part.pos) / m_frameBytes;
        if (ready <= 0) {
            // A sound shorter than its window, or one that cannot be decoded.
            std::memset(data, 0, size_t(frames * m_frameBytes));
            m_samples.store(sample + frames);
            return int(frames * m_frameBytes);
        }
        // May be less than asked for; the rest of the block waits at pos for the next call.
        const int bytes = int(std::min(frames, ready) * m_frameBytes);
        std::memcpy(data, part.block.constData() + part.pos, size_t(bytes));
        part.pos += bytes;
        m_samples.store(sample + bytes / m_frameBytes);
        return bytes;
    }
    return -1;
}

int AudioMixer::readPcm(const media::PcmRequest& request, uint8_t* data) {
    if (m_ended.load())
        return -1;
    const int64_t sample = m_samples.load();
    const int64_t t = timeOfSample(sample);
    const bool hasMusic = !m_plan.musicFiles.isEmpty();

    // Whole frames only: 4097 bytes in stereo make 1024 frames, and a request smaller than one
    // frame returns 0 without ending the audio.
    int64_t wantFrames = std::max(0, request.bytesWanted) / m_frameBytes;
    if (wantFrames == 0)
        return 0;
    // Without music endUs is the only limit, so 0 ends at once; with music, an endUs of 0 means
    // the music itself decides the end.
    if (m_plan.endUs > 0 || !hasMusic) {
        const int64_t endSample = sampleOfTime(m_plan.endUs);
        if (sample >= endSample)
            return finish();
        wantFrames = std::min(wantFrames, endSample - sample);
    }

    // A video header's or trailer's own sound inside its window.
    if (const int part = readPart(sample, wantFrames, data); part >= 0)
        return part;
    // Parts start on their exact sample.
    for (const MixerPlan::PartSound& p : m_plan.partSounds)
        if (p.window.beginUs > t)
            wantFrames =
                std::min(wantFrames, std::max<int64_t>(1, sampleOfTime(p.window.beginUs) - sample));

    // Silence inside a window, up to its end so that the music resumes on the exact sample.
    int64_t silentUntil = -1;
    // The earliest silent window still ahead; music must stop there even if more was requested.
    int64_t nextWindowSample = -1;
    for (const TimeWindow& w : m_plan.silentWindows) {
        if (w.contains(t))
            silentUntil = std::max(silentUntil, sampleOfTime(w.endUs));
        else if (w.beginUs > t) {
            const int64_t s = sampleOfTime(w.beginUs);
            if (nextWindowSample < 0 || s < nextWindowSample)
                nextWindowSample = s;
        }
    }
    if (!hasMusic || silentUntil > sample) {
        int64_t frames = wantFrames;
        // Without music silentUntil may still be -1 and must not limit the run.
        if (hasMusic)
            frames = std::min(frames, silentUntil - sample);
        std::memset(data, 0, size_t(frames * m_frameBytes));
        // Only the clock moves; the music block and its position stay put, so music pauses here
        // and continues where it stopped.
        m_samples.store(sample + frames);
        return int(frames * m_frameBytes);
    }
    if (nextWindowSample > sample)
        wantFrames = std::min(wantFrames, nextWindowSample - sample);

    // A block always holds whole sample frames; a stray tail smaller than one is dropped.
    if (m_block.size() - m_blockPos < m_frameBytes && !nextBlock())
        return finish();
    const int64_t blockFrames = (m_block.size() - m_blockPos) / m_frameBytes;
    if (blockFrames <= 0)
        return finish();
    const int64_t frames = std::min(wantFrames, blockFrames);
    const int bytes = int(frames * m_frameBytes);
    std::memcpy(data, m_block.constData() + m_blockPos, size_t(bytes));
    m_blockPos += bytes;
    m_samples.store(sample + frames);
    return bytes;
}

// Closes the decoders only; the sample count and the error text stay readable.
void AudioMixer::inputClosed() {
    m_decoder.close();
    for (auto& part : m_parts)
        part->decoder.close();
}

} // namespace job

#pragma once
// The player's master clock: the time of the sound being heard while the sound device drives
// it, else the wall clock. Private to the player. Every method may be called from any thread.

#include <chrono>
#include <cstdint>
#include <mutex>

namespace media::detail {

class PlaybackClock {
public:
    using Clock = std::chrono::steady_clock;

    // Starts again at positionUs; audio: the sound device will drive the clock (until then it
    // stands, for at most kAudioWaitUs, so the first pictures wait for the first sound).
    void reset(int64_t positionUs, bool audio);
    void setPaused(bool paused);
    bool isPaused() const;
    // The sound device's callback: the sample at positionUs is being heard now.
    void audioTick(int64_t positionUs);
    // The sound has ended or failed: the wall clock goes on from the current time.
    void stopAudio();
    bool audioDriving() const;
    int64_t nowUs() const;

    // How long the clock waits for the first sound after a reset, and how far it runs on
    // between two device callbacks.
    static constexpr int64_t kAudioWaitUs = 500000;
    static constexpr int64_t kAudioRunOnUs = 100000;

private:
    int64_t nowLocked(Clock::time_point now) const;

    mutable std::mutex m_mutex;
    int64_t m_baseUs = 0;
    Clock::time_point m_baseTime = Clock::now();
    bool m_paused = false;
    bool m_audio = false;
    bool m_heard = false; // a device callback came since the reset
};

} // namespace media::detail

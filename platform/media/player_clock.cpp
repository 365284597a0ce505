/*
 * Keeps the playback position as a base plus the time elapsed since that base was set, under one
 * mutex. Audio ticks move the base while sound drives; otherwise the wall clock runs on from it.
 */
#include "platform/media/player_clock.h"

#include <algorithm>

namespace media::detail {

namespace {
int64_t microseconds(PlaybackClock::Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
}
} // namespace

// Leaves the paused state alone: a reset while paused holds at positionUs.
void PlaybackClock::reset(int64_t positionUs, bool audio) {
    std::lock_guard lock(m_mutex);
    m_baseUs = positionUs;
    m_baseTime = Clock::now();
    m_audio = audio;
    m_heard = false;
}

void PlaybackClock::setPaused(bool paused) {
    std::lock_guard lock(m_mutex);
    if (paused == m_paused)
        return;
    const auto now = Clock::now();
    // Must precede the change of m_paused: pausing freezes the elapsed time, resuming drops the
    // time spent paused.
    m_baseUs = nowLocked(now);
    m_baseTime = now;
    m_paused = paused;
}

bool PlaybackClock::isPaused() const {
    std::lock_guard lock(m_mutex);
    return m_paused;
}

void PlaybackClock::audioTick(int64_t positionUs) {
    std::lock_guard lock(m_mutex);
    if (!m_audio || m_paused)
        return;
    m_baseUs = positionUs;
    m_baseTime = Clock::now();
    m_heard = true;
}

void PlaybackClock::stopAudio() {
    std::lock_guard lock(m_mutex);
    if (!m_audio)
        return;
    const auto now = Clock::now();
    // Taken while m_audio is still set, so the wall clock continues from the capped position
    // without a jump.
    m_baseUs = nowLocked(now);
    m_baseTime = now;
    m_audio = false;
}

bool PlaybackClock::audioDriving() const {
    std::lock_guard lock(m_mutex);
    return m_audio;
}

int64_t PlaybackClock::nowUs() const {
    std::lock_guard lock(m_mutex);
    return nowLocked(Clock::now());
}

int64_t PlaybackClock::nowLocked(Clock::time_point now) const {
    if (m_paused)
        return m_baseUs;
    const int64_t elapsed = microseconds(now - m_baseTime);
    if (!m_audio)
        return m_baseUs + elapsed;
    if (!m_heard)
        return m_baseUs + std::max<int64_t>(0, elapsed - kAudioWaitUs);
    // Without further ticks the position halts kAudioRunOnUs past the last one.
    return m_baseUs + std::min(elapsed, kAudioRunOnUs);
}

} // namespace media::detail

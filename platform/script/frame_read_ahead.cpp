/*
 * Makes frames in order on one worker thread and hands each out when its turn comes. One mutex
 * guards the queue, the position and the restart count, and one condition variable carries news
 * both ways, so each side checks its own condition again after waking. The lock is let go while a
 * frame renders, which is why a restart must be able to disown that frame.
 */
#include "platform/script/frame_read_ahead.h"

namespace script {

FrameReadAhead::FrameReadAhead(Render render, int64_t frames, int depth)
    : m_render(std::move(render)), m_frames(frames), m_depth(size_t(depth < 1 ? 1 : depth)) {}

FrameReadAhead::~FrameReadAhead() {
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

Picture FrameReadAhead::take(int64_t n) {
    std::unique_lock lock(m_mutex);
    if (!m_thread.joinable())
        m_thread = std::thread([this] { loop(); });
    for (;;) {
        while (!m_ready.empty() && m_ready.front().first < n) {
            m_ready.pop_front();
            m_changed.notify_all();
        }
        if (!m_ready.empty() && m_ready.front().first == n)
            break;
        // n comes when it is being made now or is the next to be made; else (a seek, a frame
        // asked again, the first request) the thread starts again from n.
        const bool coming = m_ready.empty() && (m_rendering == n || m_next == n);
        if (!coming) {
            m_ready.clear();
            m_next = n;
            m_rendering = -1;
            ++m_restarts;
            m_changed.notify_all();
        }
        m_changed.wait(lock);
    }
    Picture p = std::move(m_ready.front().second);
    m_ready.pop_front();
    m_changed.notify_all();
    return p;
}

void FrameReadAhead::loop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock,
                       [&] { return m_quit || (m_ready.size() < m_depth && m_next < m_frames); });
        if (m_quit)
            return;
        const int64_t n = m_next++;
        // Remembered before unlocking: if take(50) restarts while frame 3 renders, the count has
        // moved on, and frame 3 is dropped instead of landing ahead of 50 in the queue.
        const uint64_t round = m_restarts;
        m_rendering = n;
        lock.unlock();
        Picture p = m_render(n);
        lock.lock();
        if (round == m_restarts) {
            m_rendering = -1;
            m_ready.emplace_back(n, std::move(p));
        }
        m_changed.notify_all();
    }
}

} // namespace script

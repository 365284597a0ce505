#pragma once
// Renders a clip's frames in order on a thread of its own, a few ahead of the reader, so that
// decoding and scaling the next frames overlap the encoder's work on this one.
//
// Threads: take() on one reader thread at a time; `render` runs only on the read-ahead thread
// (started by the first take()), never after the destructor returns.

#include "platform/script/picture.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace script {

class FrameReadAhead {
public:
    using Render = std::function<Picture(int64_t frame)>;

    // `frames` is the clip's length; at most `depth` frames are kept made ahead.
    FrameReadAhead(Render render, int64_t frames, int depth = 3);
    ~FrameReadAhead();
    FrameReadAhead(const FrameReadAhead&) = delete;
    FrameReadAhead& operator=(const FrameReadAhead&) = delete;

    // Frame n (0 <= n < frames), waiting for it when it is not made yet. Asking for any frame
    // but the next in order drops the frames made ahead and goes on from n.
    Picture take(int64_t n);

private:
    void loop();

    Render m_render;
    const int64_t m_frames;
    const size_t m_depth;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<int64_t, Picture>> m_ready; // in frame order
    int64_t m_next = 0;                              // the next frame the thread makes
    int64_t m_rendering = -1; // the frame the thread makes now for the current round, or -1
    uint64_t m_restarts = 0;  // a frame made before the last restart is dropped
    bool m_quit = false;
    std::thread m_thread;
};

} // namespace script

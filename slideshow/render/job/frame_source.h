#pragma once
// The frame input of a render as a pipeline: a drawing thread composes the frames of the
// schedule in order into a small bounded queue ahead of the encoder, while a loader prepares
// the next slide's picture (decoded and scaled once) during the current one. A frame that
// equals the one before it (a still slide, a transition step whose percentage has not
// changed) is handed on again without drawing.
//
// Frames are served as BGRA canvases (readFrame) or, for an encoder that takes 4:2:0, as
// planes (readYuvFrame): the drawing thread then converts each drawn frame itself, so the
// queue holds 4:2:0 pictures (three eighths of a canvas's bytes) and the drawing needs a
// single canvas. The first read decides which of the two a run serves.
//
// Memory: at most two slide pictures are held (the outgoing one only until the transition
// into the next slide has ended; the loader starts on the slide after it then), besides the
// canvases and the queue's frames, which are drawn into again rather than allocated anew.
//
// The source reads only the schedule (an immutable snapshot); it never touches the lists. A
// picture that cannot be read when its slide comes shows the slide before it (or black); its
// file is reported once the run has ended, in missingFiles() when the file is gone and in
// unreadableFiles() when it is there but cannot be decoded (each file once).
//
// Threads: readFrame(), readYuvFrame() and inputClosed() run on the encoder's thread; the
// drawing thread (which also converts) and the loaders are the source's own; missingFiles()
// may be called from any thread.

#include "platform/media/sources.h"
#include "slideshow/render/job/frame_composer.h"
#include "slideshow/render/job/frame_schedule.h"

#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace job {

class SlideFrameSource : public media::FrameSource {
public:
    SlideFrameSource(FrameSchedule schedule, ComposerConfig config, int queueDepth = 2);
    ~SlideFrameSource() override;

    media::FrameAnswer readFrame(const media::FrameRequest& request, QImage& canvas) override;
    bool servesYuv420() const override { return true; }
    media::FrameAnswer readYuvFrame(const media::FrameRequest& request,
                                    const media::YuvPlanes& planes) override;
    void inputClosed() override;

    const FrameSchedule& schedule() const { return m_schedule; }
    QStringList missingFiles() const;
    QStringList unreadableFiles() const;
    // Frames drawn (not reused), for the benchmark's figures.
    int64_t framesDrawn() const { return m_drawn.load(); }

    // Tests: called on the loader before a slide's picture is read.
    void setBeforeLoad(std::function<void(int slide)> hook) { m_beforeLoad = std::move(hook); }

private:
    // One drawn frame as 4:2:0 planes, tightly packed (strides width and width / 2).
    struct YuvPicture {
        int width = 0;
        int height = 0;
        std::unique_ptr<uint8_t[]> bytes;
        uint8_t* y() const { return bytes.get(); }
        uint8_t* u() const { return bytes.get() + std::ptrdiff_t(width) * height; }
        uint8_t* v() const { return u() + std::ptrdiff_t(width / 2) * (height / 2); }
    };
    using YuvPtr = std::shared_ptr<const YuvPicture>;
    struct Drawn {
        int64_t frame;
        QImage image; // BGRA runs
        YuvPtr yuv;   // 4:2:0 runs
    };
    // Waits for the next frame at or after frameNumber; false once the source has stopped.
    bool nextDrawn(int64_t frameNumber, Drawn& out);
    void startThread(bool yuv);
    void run();
    SlidePicturePtr picture(int slide);
    void prefetch(int slide);
    void keepOnly(std::initializer_list<int> slides);
    void stopThread();

    FrameSchedule m_schedule;
    ComposerConfig m_config;
    int m_depth;
    std::function<void(int)> m_beforeLoad;

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Drawn> m_queue;
    bool m_stop = false;
    bool m_started = false;
    bool m_yuv = false; // set before the drawing thread starts
    std::thread m_thread;

    std::mutex m_cacheLock;
    std::map<int, std::shared_future<SlidePicturePtr>> m_cache;
    slide::FrameLayout m_layout;
    mutable std::mutex m_missingLock;
    QStringList m_missing;
    QStringList m_unreadable;
    std::atomic<int64_t> m_drawn{0};
};

} // namespace job

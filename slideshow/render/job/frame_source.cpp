#include "slideshow/render/job/frame_source.h"

#include <QFileInfo>

#include <pthread.h>

#include <utility>

namespace job {

namespace {

// What makes two consecutive frames differ; equal keys draw the same pixels.
struct VisualKey {
    FramePart part = FramePart::End;
    int occurrence = -1;
    bool inTransition = false;
    bool finalFade = false;
    int progress = 0;
    int panPosition = 0;
    int outgoingPanPosition = 0; // the last slide moves on under the final fade
    bool moving = true;
    bool operator==(const VisualKey&) const = default;
};

VisualKey keyOf(const FramePlan& p, const FrameSchedule& s, bool backgroundMoves) {
    VisualKey k;
    k.part = p.part;
    k.occurrence = p.occurrence;
    k.inTransition = p.inTransition;
    k.finalFade = p.finalFade;
    k.progress = p.progress;
    k.outgoingPanPosition = p.outgoingPanPosition;
    const bool pan = p.slide >= 0 && s.input().slides[size_t(p.slide)].pushPullLen >= 1 &&
                     s.input().slides[size_t(p.slide)].pushPullLen <= 3;
    // Header, trailer and moving slides change every frame.
    k.moving = p.part != FramePart::Slide || (pan && !p.finalFade) || backgroundMoves;
    k.panPosition = k.moving ? int(p.frame) : 0;
    return k;
}

} // namespace

SlideFrameSource::SlideFrameSource(FrameSchedule schedule, ComposerConfig config, int queueDepth)
    : m_schedule(std::move(schedule)), m_config(std::move(config)),
      m_depth(std::max(1, queueDepth)) {}

SlideFrameSource::~SlideFrameSource() {
    stopThread();
}

void SlideFrameSource::startThread(bool yuv) {
    // The layout the loaders prepare for is known before the first picture is asked for.
    FrameComposer probe(m_config, m_schedule, {});
    m_layout = probe.slideLayout();
    m_yuv = yuv;
    m_started = true;
    m_thread = std::thread([this] {
        // Named, so that a look at the threads of a slow render shows the drawing one.
        pthread_setname_np(pthread_self(), "render-frames");
        run();
    });
}

void SlideFrameSource::stopThread() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> lock(m_cacheLock);
    for (auto& [slide, f] : m_cache)
        f.wait();
    m_cache.clear();
}

void SlideFrameSource::prefetch(int slide) {
    if (slide < 0 || slide >= int(m_schedule.input().slides.size()))
        return;
    std::lock_guard<std::mutex> lock(m_cacheLock);
    if (m_cache.count(slide))
        return;
    const SlideEntry entry = m_schedule.input().slides[size_t(slide)];
    const slide::FrameLayout layout = m_layout;
    auto hook = m_beforeLoad;
    m_cache[slide] = std::async(std::launch::async, [entry, layout, hook, slide] {
                         if (hook)
                             hook(slide);
                         return loadSlidePicture(entry, layout);
                     }).share();
}

SlidePicturePtr SlideFrameSource::picture(int slide) {
    prefetch(slide);
    std::shared_future<SlidePicturePtr> f;
    {
        std::lock_guard<std::mutex> lock(m_cacheLock);
        f = m_cache[slide];
    }
    SlidePicturePtr pic = f.get();
    if (pic && pic->failed) {
        const QString name = m_schedule.input().slides[size_t(slide)].fileName;
        std::lock_guard<std::mutex> lock(m_missingLock);
        QStringList& list = pic->vanished ? m_missing : m_unreadable;
        if (!list.contains(name))
            list << name;
    }
    return pic;
}

void SlideFrameSource::keepOnly(std::initializer_list<int> slides) {
    std::lock_guard<std::mutex> lock(m_cacheLock);
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (std::find(slides.begin(), slides.end(), it->first) == slides.end() &&
            it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            it = m_cache.erase(it);
        else
            ++it;
    }
}

void SlideFrameSource::run() {
    FrameComposer composer(m_config, m_schedule, [this](int slide) { return picture(slide); });
    const auto& windows = m_schedule.windows();
    VisualKey lastKey;
    // BGRA runs: frames handed to the encoder come back here once it has let go of them (the
    // pool's copy is then the only reference) and are drawn into again: no allocation, and no
    // fresh pages to fault in, per frame.
    QImage last;
    std::vector<QImage> pool;
    const std::size_t poolSize = std::size_t(m_depth) + 5;
    auto reusable = [&pool]() -> QImage {
        for (QImage& img : pool)
            if (!img.isNull() && img.isDetached())
                return std::exchange(img, QImage());
        return QImage();
    };
    auto keep = [&pool, poolSize](const QImage& img) {
        for (QImage& slot : pool)
            if (slot.isNull()) {
                slot = img;
                return;
            }
        if (pool.size() < poolSize)
            pool.push_back(img);
    };
    // 4:2:0 runs: one canvas is drawn into over and over; its conversions come back the same
    // way once the encoder has copied them (the queue bounds how many are out at once).
    QImage work;
    YuvPtr lastYuv;
    std::vector<std::shared_ptr<YuvPicture>> yuvPool;
    auto freeYuv = [&yuvPool, this]() -> std::shared_ptr<YuvPicture> {
        for (const auto& p : yuvPool)
            if (p.use_count() == 1) {
                // The reader's copy happened before it let go.
                std::atomic_thread_fence(std::memory_order_acquire);
                return p;
            }
        auto p = std::make_shared<YuvPicture>();
        p->width = m_config.frame.width();
        p->height = m_config.frame.height();
        p->bytes =
            std::make_unique_for_overwrite<uint8_t[]>(std::size_t(p->width) * p->height * 3 / 2);
        yuvPool.push_back(p);
        return p;
    };
    int lastOccurrence = -2;
    bool nextStarted = false;
    auto slideAt = [&windows](int occ) {
        return occ >= 0 && occ < int(windows.size()) ? windows[size_t(occ)].slide : -1;
    };
    for (int64_t f = 0; f < m_schedule.frameCount(); ++f) {
        const FramePlan plan = m_schedule.at(f);
        if (plan.part == FramePart::Slide && plan.occurrence != lastOccurrence) {
            // A new slide window: its transition needs this slide's picture and the one before.
            lastOccurrence = plan.occurrence;
            nextStarted = false;
            keepOnly({slideAt(plan.occurrence - 1), slideAt(plan.occurrence)});
            prefetch(slideAt(plan.occurrence));
        }
        if (plan.part == FramePart::Slide && !plan.inTransition && !nextStarted) {
            // The transition is over: the outgoing picture goes, and the loader starts on the
            // next slide while this one shows.
            nextStarted = true;
            keepOnly({slideAt(plan.occurrence)});
            prefetch(slideAt(plan.occurrence + 1));
        }
        const VisualKey key = keyOf(plan, m_schedule, !m_config.backgroundVideo.isEmpty());
        const bool repeat = f > 0 && key == lastKey && !key.moving;
        lastKey = key;
        Drawn d{f, {}, {}};
        if (m_yuv) {
            if (!repeat) {
                composer.compose(plan, work);
                ++m_drawn;
                auto yuv = freeYuv();
                const media::YuvPlanes planes{yuv->y(),   yuv->u(),       yuv->v(),
                                              yuv->width, yuv->width / 2, yuv->width / 2};
                media::bgraToYuv420(work.constBits(), int(work.bytesPerLine()), yuv->width,
                                    yuv->height, planes);
                lastYuv = std::move(yuv);
            }
            d.yuv = lastYuv; // shared, not copied
        } else {
            if (!repeat) {
                QImage image = reusable();
                composer.compose(plan, image);
                keep(image);
                ++m_drawn;
                last = std::move(image);
            }
            d.image = last; // shared, not copied
        }

        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [&] { return m_stop || int(m_queue.size()) < m_depth; });
        if (m_stop)
            return;
        m_queue.push_back(std::move(d));
        m_changed.notify_all();
    }
}

bool SlideFrameSource::nextDrawn(int64_t frameNumber, Drawn& out) {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty())
            return false;
        out = std::move(m_queue.front());
        m_queue.pop_front();
        m_changed.notify_all();
        if (out.frame >= frameNumber)
            return true;
        // the encoder skipped ahead
    }
}

media::FrameAnswer SlideFrameSource::readFrame(const media::FrameRequest& request, QImage& canvas) {
    if (request.frameNumber >= m_schedule.frameCount())
        return media::FrameAnswer::Ended;
    if (!m_started)
        startThread(false);
    Drawn d;
    if (m_yuv || !nextDrawn(request.frameNumber, d))
        return media::FrameAnswer::Ended;
    canvas = std::move(d.image);
    return media::FrameAnswer::Frame;
}

media::FrameAnswer SlideFrameSource::readYuvFrame(const media::FrameRequest& request,
                                                  const media::YuvPlanes& planes) {
    if (request.frameNumber >= m_schedule.frameCount())
        return media::FrameAnswer::Ended;
    if (!m_started)
        startThread(true);
    Drawn d;
    if (!m_yuv || !nextDrawn(request.frameNumber, d))
        return media::FrameAnswer::Ended;
    const YuvPicture& p = *d.yuv;
    if (request.width != p.width || request.height != p.height)
        return media::FrameAnswer::Stop; // the job's frame size is the composer's
    media::copyPackedYuv420(p.y(), p.u(), p.v(), p.width, p.height, planes);
    return media::FrameAnswer::Frame;
}

void SlideFrameSource::inputClosed() {
    stopThread();
}

QStringList SlideFrameSource::missingFiles() const {
    std::lock_guard<std::mutex> lock(m_missingLock);
    return m_missing;
}

QStringList SlideFrameSource::unreadableFiles() const {
    std::lock_guard<std::mutex> lock(m_missingLock);
    return m_unreadable;
}

} // namespace job

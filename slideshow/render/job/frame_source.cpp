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

void SlideFrameSource::startThread() {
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
    QImage last;
    // Frames handed to the encoder come back here once it has let go of them (the pool's
    // copy is then the only reference) and are drawn into again: no allocation, and no
    // fresh pages to fault in, per frame.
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
    int lastOccurrence = -2;
    for (int64_t f = 0; f < m_schedule.frameCount(); ++f) {
        const FramePlan plan = m_schedule.at(f);
        if (plan.part == FramePart::Slide && plan.occurrence != lastOccurrence) {
            // A new slide window: keep the pictures it and its transition need and start on
            // the next one while this one shows.
            lastOccurrence = plan.occurrence;
            const int o = plan.occurrence;
            auto slideAt = [&](int occ) {
                return occ >= 0 && occ < int(windows.size()) ? windows[size_t(occ)].slide : -1;
            };
            keepOnly({slideAt(o - 1), slideAt(o), slideAt(o + 1)});
            prefetch(slideAt(o));
            prefetch(slideAt(o + 1));
        }
        const VisualKey key = keyOf(plan, m_schedule, !m_config.backgroundVideo.isEmpty());
        QImage image;
        if (f > 0 && key == lastKey && !key.moving) {
            image = last; // shared, not copied
        } else {
            image = reusable();
            composer.compose(plan, image);
            keep(image);
            ++m_drawn;
        }
        lastKey = key;
        last = image;

        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [&] { return m_stop || int(m_queue.size()) < m_depth; });
        if (m_stop)
            return;
        m_queue.push_back({f, std::move(image)});
        m_changed.notify_all();
    }
}

media::FrameAnswer SlideFrameSource::readFrame(const media::FrameRequest& request, QImage& canvas) {
    if (request.frameNumber >= m_schedule.frameCount())
        return media::FrameAnswer::Ended;
    if (!m_started) {
        // The layout the loaders prepare for is known before the first picture is asked for.
        FrameComposer probe(m_config, m_schedule, {});
        m_layout = probe.slideLayout();
        startThread();
    }
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty())
            return media::FrameAnswer::Ended;
        Drawn d = std::move(m_queue.front());
        m_queue.pop_front();
        m_changed.notify_all();
        if (d.frame < request.frameNumber)
            continue; // the encoder skipped ahead
        canvas = std::move(d.image);
        return media::FrameAnswer::Frame;
    }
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

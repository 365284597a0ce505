#pragma once
// Small pieces the render tests share: a music item and a watch on a run's end.

#include "slideshow/render/job/render_controller.h"

#include <QObject>

namespace jobtest {

// A music item of the given file and length.
inline storyboard::MyRec musicRec(const QString& file, int64_t durationUs) {
    storyboard::MyRec m;
    m.ValueType = storyboard::MyValueType::vtButton;
    m.ImageFileName = file;
    m.MusicDuration = durationUs;
    return m;
}

// What the controller's run reported when it finished; done turns true then.
struct FinishWatch {
    explicit FinishWatch(job::RenderController& controller) {
        QObject::connect(&controller, &job::RenderController::runFinished, &controller,
                         [this](const media::FinishInfo& i, bool stopped) {
                             info = i;
                             userStopped = stopped;
                             done = true;
                         });
    }
    FinishWatch(const FinishWatch&) = delete;
    FinishWatch& operator=(const FinishWatch&) = delete;

    bool done = false;
    bool userStopped = false;
    media::FinishInfo info;
};

} // namespace jobtest

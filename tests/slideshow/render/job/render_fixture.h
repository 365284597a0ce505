#pragma once
// Small pieces the render tests share: a music item, a show of still pictures, a colour
// comparison and a watch on a run's end.

#include "slideshow/render/job/render_controller.h"

#include <QColor>
#include <QImage>
#include <QObject>

#include <cstdlib>

namespace jobtest {

// A music item of the given file and length.
inline storyboard::MyRec musicRec(const QString& file, int64_t durationUs) {
    storyboard::MyRec m;
    m.ValueType = storyboard::MyValueType::vtButton;
    m.ImageFileName = file;
    m.MusicDuration = durationUs;
    return m;
}

// Inputs of count pictures of file (size pixels), each shown pictureUs with a half-second cut
// ("None") to the next, and no after-done action.
inline job::StartInputs stillShow(const QString& file, int count, QSize size,
                                  int64_t pictureUs = 2000000) {
    job::StartInputs in;
    for (int i = 0; i < count; ++i) {
        storyboard::MyRec r;
        r.ImageFileName = r.OriginalImageFileName = file;
        r.PictureDelay = pictureUs;
        r.TransitionDelay = 500000;
        r.TransitionID = 177;
        r.ImageSizeW = size.width();
        r.ImageSizeH = size.height();
        in.pictures.push_back(r);
    }
    in.afterDoneIndex = int(job::AfterDone::Nothing);
    return in;
}

// An opaque picture of one colour.
inline QImage solid(QSize size, QRgb colour) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Each channel of a within tolerance of b's (decoded video is not exact).
inline bool nearRgb(QRgb a, QRgb b, int tolerance = 28) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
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

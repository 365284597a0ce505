#pragma once
// What a render shows while it runs, as RenderController sees it: the progress view (the
// progress window implements it, tests give a fake) and the requests the view forwards from the
// user. The view only watches and forwards: it never starts, pauses or stops the job itself;
// the controller owns the run and tells the view what happened.
//
// Main thread.

#include "platform/media/encoder.h"
#include "slideshow/render/job/progress_clock.h"

#include <QString>

#include <cstdint>

namespace job {

// The interface texts of a run's view and questions, with their English defaults.
struct ProgressTexts {
    QString caption = QStringLiteral("Progress");
    QString pause = QStringLiteral("Pause");
    QString resume = QStringLiteral("Resume");
    QString stop = QStringLiteral("Stop");
    QString converting = defaultConvertingFormat();
    QString stopQuestion =
        QStringLiteral("The current conversion is not yet complete, stop it  now?");
    // The folder and the free MiB.
    QString lowDisk = QStringLiteral(
        "Only %2 MB are left on the disk of the output folder %1. Making the video is paused: "
        "free some space, then click OK.");
    QString applicationTitle = QStringLiteral("Fotavia");
};

// What the view forwards; RenderController implements it.
class ProgressRequests {
public:
    virtual ~ProgressRequests() = default;
    // The view is on screen (its first show or activation). The first report starts the
    // encoder; later ones do nothing.
    virtual void viewShown() = 0;
    // The pause button: pauses a running job, resumes a paused one.
    virtual void pauseRequested() = 0;
    // The stop button or closing the view: the stop question, and the stop on yes.
    virtual void stopRequested() = 0;
};

// One run's view. The controller calls these in this order: previewSink, present, then
// runStarted once the view reported viewShown, showGauge and showPaused while running, the
// questions when they come up, runEnded last.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    // Where the encoder's preview frames go (called on the encoder's thread); empty for none.
    virtual media::PreviewSink previewSink() = 0;
    // Shows the view; it reports viewShown() when it is on screen.
    virtual void present() = 0;
    // The encoder has started: pause and stop act from now on.
    virtual void runStarted() = 0;
    virtual void showGauge(const GaugeState& gauge) = 0;
    virtual void showPaused(bool paused) = 0;
    // The stop question, asked while the job is held paused; true for yes.
    virtual bool askStop() = 0;
    // The low-disk warning with the output folder and its free MiB, while the job is held
    // paused; returns when the user dismissed it.
    virtual void warnLowDisk(const QString& folder, int64_t freeMb) = 0;
    // The run has ended: the view closes for good.
    virtual void runEnded() = 0;
};

} // namespace job

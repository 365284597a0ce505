#pragma once
// Carries drawing problems from the render thread to the main thread, which shows them; the
// render thread never waits for the user. Problems that are only logged (BadEntry) are not
// passed on.

#include "slideshow/render/slide/draw_problem.h"

#include <QObject>

namespace slide {

class ProblemRelay : public QObject {
    Q_OBJECT

public:
    // Lives on the thread that receives problemReported, normally the main thread.
    explicit ProblemRelay(QObject* parent = nullptr);

    // Any thread; returns at once. Each problem arrives as one problemReported, queued to the
    // relay's own thread when called from another.
    void report(const DrawProblems& problems);

Q_SIGNALS:
    void problemReported(const slide::DrawProblem& problem);

private:
    Q_INVOKABLE void deliver(const slide::DrawProblem& problem);
};

} // namespace slide

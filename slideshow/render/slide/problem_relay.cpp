/*
 * Sends each reportable drawing problem out as a signal on the relay's own thread, directly or
 * through a queued call to deliver().
 */
#include "slideshow/render/slide/problem_relay.h"

#include <QMetaObject>
#include <QThread>

namespace slide {

ProblemRelay::ProblemRelay(QObject* parent) : QObject(parent) {
    // A queued call stores its argument by type name, so the type must be registered before
    // report() first queues one.
    qRegisterMetaType<slide::DrawProblem>();
}

void ProblemRelay::report(const DrawProblems& problems) {
    for (const DrawProblem& p : problems) {
        if (p.kind == ProblemKind::BadEntry)
            continue;
        if (QThread::currentThread() == thread())
            Q_EMIT problemReported(p);
        else
            QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection,
                                      Q_ARG(slide::DrawProblem, p));
    }
}

void ProblemRelay::deliver(const DrawProblem& problem) {
    Q_EMIT problemReported(problem);
}

} // namespace slide
